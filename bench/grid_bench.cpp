// Grid repaint: a full repaint of a 1024 x 768 form filled by a draw grid of 1,000,000 rows and
// 100 columns scrolled to the middle, beside the same grid with 100 rows scrolled to its
// middle. The ratio shows whether the cost depends on the row count (target: within 1.2x, so
// a ratio of at least 0.83) and the big grid's repaint should stay under 3 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

namespace {

using namespace quor;

// A form whose client area is one draw grid of Rows x 100 cells, one fixed row and column,
// the top row in the middle. Cells are captioned with their place on the screen, so that both
// grids draw the same pixels and only the row count differs.
struct TGridScene {
  std::unique_ptr<TForm> Form;
  TDrawGrid* Grid = nullptr;

  explicit TGridScene(int Rows) : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetClientWidth(1024);
    Form->SetClientHeight(768);
    Grid = new TDrawGrid(Form.get());
    Grid->SetBounds(0, 0, 1024, 768);
    Grid->SetParent(Form.get());
    Grid->SetColCount(100);
    Grid->SetRowCount(Rows);
    Grid->OnDrawCell = [this](TObject*, int C, int R, TRect Rc, TGridDrawState) {
      Grid->Canvas()->TextRect(Rc, Rc.Left + 2, Rc.Top + 3, std::to_string(R - Grid->TopRow()) + ":" + std::to_string(C));
    };
    Form->Show();
    Grid->SetTopRow(Rows / 2);
    Form->UpdateNow();
  }
  void Repaint() {
    Form->InvalidateAll();
    Form->UpdateNow();
  }
};

double g_big_ms = 0, g_ratio = 0;

void BM_GridRepaintMillionRowsVsHundred(benchmark::State& State) {
  UseHeadless();
  TGridScene big(1000000), small(100);
  quor::bench::ReportRatio(State, {nullptr, [&] { big.Repaint(); }}, {nullptr, [&] { small.Repaint(); }});
  g_big_ms = State.counters["ours_ms"];
  g_ratio = State.counters["ratio"];
}
BENCHMARK(BM_GridRepaintMillionRowsVsHundred)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\ngrid repaint, 1,000,000 rows: %.2f ms (limit 3 ms: %s)\n", g_big_ms, g_big_ms <= 3 ? "met" : "MISSED");
  std::printf("100 rows / 1,000,000 rows time ratio: %.3f (limit 0.83, within 1.2x: %s)\n", g_ratio,
              g_ratio >= 1 / 1.2 ? "met" : "MISSED");
  return 0;
}
