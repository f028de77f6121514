// The report list: sorting 100,000 rows by one column beside std::sort of the same texts with
// the same comparison (target: at most 2x, a ratio of at least 0.5); repainting a view of
// 1,000,000 rows scrolled to the middle beside one of 100 rows (within 1.2x, under 5 ms); and
// loading a list file of 100,000 x 6 cells beside libxml2's text reader walking the same file
// (at least 0.5x), when libxml2 is there. The save time is reported too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "controls/Quor_replist.h"
#include "platform/backend/Headless.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "tests/TestSupport.h"

#ifdef QUOR_HAVE_LIBXML2
#include <libxml/xmlreader.h>
#endif

namespace {

using namespace quor;

std::string Word(std::mt19937& g) {
  static const char* syll[] = {"ka", "Lo", "mi", "Ter", "su", "Ba", "ne", "ro", "Vi", "da"};
  std::string s;
  for (int k = 0, n = 2 + int(g() % 3); k < n; ++k) s += syll[g() % 10];
  return s;
}

void FillList(TRLData& d, int Rows, int Cols) {
  std::mt19937 g(7);
  d.SetNrOfColumns(Cols);
  d.SetNrOfRows(Rows);
  for (int r = 1; r <= Rows; ++r)
    for (int c = 1; c <= Cols; ++c) d.SetElem(c, r, Word(g) + (c == 1 ? std::to_string(r) : ""));
}

// The string array's order: A..Z folded to lower case, then bytewise.
bool LessFolded(const std::string& a, const std::string& b) {
  std::string x = a, y = b;
  for (char& ch : x) ch = (ch >= 'A' && ch <= 'Z') ? char(ch + 32) : ch;
  for (char& ch : y) ch = (ch >= 'A' && ch <= 'Z') ? char(ch + 32) : ch;
  return x < y;
}

double g_sort_ratio = 0, g_paint_ratio = 0, g_paint_ms = 0, g_load_ratio = -1, g_save_ms = 0;

void BM_SortColumnVsStdSort(benchmark::State& State) {
  TRLData d(nullptr);
  FillList(d, 100000, 2);
  std::vector<std::string> texts, ref;
  for (int r = 1; r <= d.NrOfRows(); ++r) texts.push_back(d.Elem(2, r));
  bench::ReportRatio(State, {[&] { d.UnSort(); }, [&] { d.Cells()->Sort(2, -1, true); }},
                     {[&] { ref = texts; }, [&] { std::sort(ref.begin(), ref.end(), LessFolded); }}, 5);
  g_sort_ratio = State.counters["ratio"];
}
BENCHMARK(BM_SortColumnVsStdSort)->Iterations(1)->Unit(benchmark::kMillisecond);

// A form filled by one report list of Rows rows, the top row in the middle; the rows on screen
// hold the same texts in both, so only the row count differs.
struct TListScene {
  std::unique_ptr<TForm> Form;
  TReportListView* List = nullptr;
  explicit TListScene(int Rows) : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetClientWidth(800);
    Form->SetClientHeight(600);
    List = new TReportListView(Form.get());
    List->SetBounds(0, 0, 800, 600);
    List->SetParent(Form.get());
    List->SetNrOfColumns(6);
    List->SetNrOfRows(Rows);
    const int top = Rows / 2;
    for (int r = top; r < top + 60 && r <= Rows; ++r)
      for (int c = 1; c <= 6; ++c) List->SetElem(c, r, "cell " + std::to_string(r - top) + ":" + std::to_string(c));
    Form->Show();
    List->SetDataTopRow(top);
    Form->UpdateNow();
  }
  void Repaint() {
    Form->InvalidateAll();
    Form->UpdateNow();
  }
};

void BM_RepaintMillionRowsVsHundred(benchmark::State& State) {
  UseHeadless();
  TListScene big(1000000), small(100);
  bench::ReportRatio(State, {nullptr, [&] { big.Repaint(); }}, {nullptr, [&] { small.Repaint(); }});
  g_paint_ms = State.counters["ours_ms"];
  g_paint_ratio = State.counters["ratio"];
}
BENCHMARK(BM_RepaintMillionRowsVsHundred)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadVsLibxml2Reader(benchmark::State& State) {
  test::ScopedTempFolder dir("quor-replist-bench");
  const std::string file = dir.Path("list.xml");
  TRLData d(nullptr);
  FillList(d, 100000, 6);
  const auto t0 = std::chrono::steady_clock::now();
  d.SaveAsXMLFile(file, "bench");
  g_save_ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
  TRLData back(nullptr);
  bench::TTimed ours{nullptr, [&] {
                       if (!back.LoadFromXMLFile(file, "")) State.SkipWithError("load failed");
                     }};
#ifdef QUOR_HAVE_LIBXML2
  std::vector<std::string> texts;
  bench::TTimed ref{nullptr, [&] {
                      texts.clear();
                      xmlTextReaderPtr rd = xmlReaderForFile(file.c_str(), nullptr, 0);
                      while (xmlTextReaderRead(rd) == 1)
                        if (xmlTextReaderNodeType(rd) == XML_READER_TYPE_TEXT)
                          texts.emplace_back(reinterpret_cast<const char*>(xmlTextReaderConstValue(rd)));
                      xmlFreeTextReader(rd);
                    }};
  bench::ReportRatio(State, ours, ref, 5);
  g_load_ratio = State.counters["ratio"];
#else
  for (auto _ : State) State.counters["ours_ms"] = bench::Seconds(ours, 1) * 1e3;
#endif
  State.counters["save_ms"] = g_save_ms;
}
BENCHMARK(BM_LoadVsLibxml2Reader)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nsort of 100,000 rows, std::sort / ours: %.3f (limit 0.5: %s)\n", g_sort_ratio,
              g_sort_ratio >= 0.5 ? "met" : "MISSED");
  std::printf("repaint of 1,000,000 rows: %.2f ms (limit 5 ms: %s); 100 rows / 1,000,000 rows: %.3f "
              "(limit 0.83: %s)\n",
              g_paint_ms, g_paint_ms <= 5 ? "met" : "MISSED", g_paint_ratio,
              g_paint_ratio >= 1 / 1.2 ? "met" : "MISSED");
  if (g_load_ratio >= 0)
    std::printf("load of 100,000 x 6 cells, libxml2 reader / ours: %.3f (limit 0.5: %s); save %.0f ms\n",
                g_load_ratio, g_load_ratio >= 0.5 ? "met" : "MISSED", g_save_ms);
  return 0;
}
