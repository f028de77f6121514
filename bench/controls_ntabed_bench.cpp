// The numeric table editor: a full repaint of a 1024 x 768 form filled by an editor of
// 1,000,000 x 100 cells scrolled to the middle beside the same editor on 100 rows (target:
// within 1.2x and under 5 ms); "Copy" of a 100,000 x 10 block beside a plain std::to_chars
// writer of the same cells (at least 0.5x); "Extract from Clipboard" of 10^6 numbers beside
// std::from_chars over the same text (at least 0.5x).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "controls/Quor_NTabEd.h"
#include "math/Quor_matrix.h"
#include "platform/backend/Headless.h"
#include "platform/core/Random.h"
#include "platform/graphics/Clipboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace {

using namespace quor;

// Three benchmarks each build an editor on a shown form, time one of its operations against a
// reference through ReportRatio, and leave the result in a global. After all of them have run,
// main prints those globals against their limits. A scene owns its form, and the editor is created
// with that form as owner, so the editor pointer is valid only as long as the scene. Ratios are
// reference time over editor time, so larger is better for the editor.
struct TEditorScene {
  std::unique_ptr<TForm> Form;
  TNTabEd* Editor = nullptr;

  TEditorScene(int Cols, int Rows) : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetClientWidth(1024);
    Form->SetClientHeight(768);
    Editor = new TNTabEd(Form.get());
    Editor->SetBounds(0, 0, 1024, 768);
    Editor->SetParent(Form.get());
    // Painting stays off while the table is sized and its cells are written, up to 100 million of
    // them, and comes back before the form is shown.
    Editor->SuppressPaint(true);
    Editor->SetNrOfColumns(Cols);
    Editor->SetNrOfRows(Rows);
    // Every cell of a row the same, so both editors draw the same texts.
    TMatrix* m = Editor->DataTable()->NumericData;
    for (int c = 1; c <= Cols; ++c)
      for (int r = 1; r <= Rows; ++r) m->SetVal(c, r, (r % 97) * 0.125 + c);
    Editor->SuppressPaint(false);
    Form->Show();
    // Scrolls to row 500,000 of the large table or row 50 of the small one; the UpdateNow after it
    // gets that first paint done before anything is timed.
    Editor->SetTopRow(Rows / 2);
    Form->UpdateNow();
  }
  void Repaint() {
    Form->InvalidateAll();
    Form->UpdateNow();
  }
};

// Carry the results from the benchmarks to main; one that a filter leaves out keeps its 0.
double g_paint_ms = 0, g_paint_ratio = 0, g_copy_ratio = 0, g_extract_ratio = 0;

void BM_RepaintMillionRowsVsHundred(benchmark::State& State) {
  UseHeadless();
  // Both scenes exist side by side with the same form size and column count, so the row count is
  // the difference under test.
  TEditorScene big(100, 1000000), small(100, 100);
  bench::ReportRatio(State, {nullptr, [&] { big.Repaint(); }}, {nullptr, [&] { small.Repaint(); }});
  g_paint_ms = State.counters["ours_ms"];
  g_paint_ratio = State.counters["ratio"];
}
BENCHMARK(BM_RepaintMillionRowsVsHundred)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CopyVsToChars(benchmark::State& State) {
  UseHeadless();
  TEditorScene scene(10, 100000);
  TNTabEd* e = scene.Editor;
  // CopyBlock works on the selection, so the whole 10 x 100,000 block has to be selected first.
  e->SelectAll();
  TMatrix* m = e->DataTable()->NumericData;
  std::string out;
  auto reference = [&] {
    // Clearing keeps the string's capacity, so later runs do not pay for growing it again.
    out.clear();
    char buf[64];
    for (int r = 1; r <= 100000; ++r) {
      for (int c = 1; c <= 10; ++c) {
        out += c == 1 ? ' ' : '\t';
        // Without a precision std::to_chars writes the shortest text that reads back as the same
        // double, well within 64 characters.
        const auto res = std::to_chars(buf, buf + sizeof buf, m->GetVal(c, r));
        out.append(buf, res.ptr);
      }
      out += "\r\n";
    }
    Clipboard().SetAsText(out);
  };
  bench::ReportRatio(State, {nullptr, [&] { e->CopyBlock(); }}, {nullptr, reference}, 5);
  g_copy_ratio = State.counters["ratio"];
}
BENCHMARK(BM_CopyVsToChars)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExtractVsFromChars(benchmark::State& State) {
  UseHeadless();
  TEditorScene scene(10, 100000);
  TNTabEd* e = scene.Editor;
  RandSeed = 1;
  std::string text;
  char buf[64];
  for (int r = 0; r < 100000; ++r) {
    for (int c = 0; c < 10; ++c) {
      if (c > 0) text += '\t';
      const auto res = std::to_chars(buf, buf + sizeof buf, Random() * 2000 - 1000);
      text.append(buf, res.ptr);
    }
    text += "\r\n";
  }
  // The text is put on the clipboard once; both sides then read it from there on each run.
  Clipboard().SetAsText(text);
  TMatrix* m = e->DataTable()->NumericData;
  auto reference = [&] {
    // The editor too writes with the table's change report detached.
    TNotifyEvent saved = std::move(e->DataTable()->OnChange);
    // A moved-from handler need not be empty, so it is cleared explicitly.
    e->DataTable()->OnChange = nullptr;
    const std::string t = Clipboard().AsText();
    const char* p = t.data();
    const char* end = p + t.size();
    int c = 1, r = 1;
    // Walks the text with a column and row cursor: "1.5\t-2\r\n3" stores 1.5 at column 1, row 1,
    // then -2 at column 2, row 1, then 3 at column 1, row 2.
    while (p < end) {
      if (*p == '\t') { ++p; ++c; continue; }
      // A CR followed by LF counts as one line break; taken separately they would advance two
      // rows.
      if (*p == '\r' || *p == '\n') { p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1; ++r; c = 1; continue; }
      double v = 0;
      const auto res = std::from_chars(p, end, v);
      // When no number starts here, from_chars returns its start pointer; stepping over one
      // character keeps the loop from standing still.
      if (res.ptr == p) { ++p; continue; }
      m->SetVal(c, r, v);
      p = res.ptr;
    }
    e->DataTable()->OnChange = std::move(saved);
  };
  auto ours = [&] {
    // Selecting the same single cell before each run makes every extraction start alike, whatever
    // the previous one left selected.
    e->SetSelection(TGridRect{2, 1, 2, 1});
    e->ExtractFromClipboard();
  };
  bench::ReportRatio(State, {nullptr, ours}, {nullptr, reference}, 5);
  g_extract_ratio = State.counters["ratio"];
}
BENCHMARK(BM_ExtractVsFromChars)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The benchmarks must run before the lines below, which read the globals they fill.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nrepaint, 1,000,000 rows: %.2f ms (limit 5 ms: %s)\n", g_paint_ms, g_paint_ms <= 5 ? "met" : "MISSED");
  // The limit 1 / 1.2 is about 0.833: 3.0 ms for 100 rows against 3.5 ms for the million gives
  // 0.857 and is met.
  std::printf("100 rows / 1,000,000 rows time ratio: %.3f (limit 0.83, within 1.2x: %s)\n", g_paint_ratio,
              g_paint_ratio >= 1 / 1.2 ? "met" : "MISSED");
  std::printf("Copy against a to_chars writer: %.3f (limit 0.5: %s)\n", g_copy_ratio, g_copy_ratio >= 0.5 ? "met" : "MISSED");
  std::printf("Extract against from_chars: %.3f (limit 0.5: %s)\n", g_extract_ratio,
              g_extract_ratio >= 0.5 ? "met" : "MISSED");
  // A missed limit shows only in the printed text; the exit code stays 0.
  return 0;
}
