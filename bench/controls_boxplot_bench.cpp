// The box plot's update of 30 columns of 10^6 rows (statistics, figures and labels) against the
// quartiles of the same cells by three std::nth_element calls per column; the plot should take
// at most twice as long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "controls/Quor_boxplot.h"
#include "platform/backend/Headless.h"
#include "platform/core/Random.h"

namespace {

using namespace quor;

void BM_BoxPlotUpdate(benchmark::State& state) {
  UseHeadless();
  constexpr int kCols = 30, kRows = 1000000;
  TDataTable table(nullptr);
  table.Resize(kCols, kRows);
  RandSeed = 11;
  for (int c = 1; c <= kCols; ++c)
    for (int r = 1; r <= kRows; ++r) table.SetElem(c, r, Random() * c);
  TBoxPlot plot(nullptr);
  plot.SetSuppressUpdate(false);
  plot.SetSuppressUpdate(true);
  plot.AssignDataTable(&table);
  plot.SetSuppressUpdate(false);
  std::vector<double> x;
  double sink = 0;
  bench::ReportRatio(
      state, {nullptr, [&] { plot.UpdatePlot(); }},
      {nullptr, [&] {
         for (int c = 1; c <= kCols; ++c) {
           x.clear();
           for (int r = 1; r <= kRows; ++r)
             if (table.IsNumber(c, r)) x.push_back(table.Elem(c, r));
           for (double f : {0.25, 0.5, 0.75}) {
             auto k = x.begin() + static_cast<std::ptrdiff_t>(f * (x.size() - 1));
             std::nth_element(x.begin(), k, x.end());
             sink += *k;
           }
         }
       }},
      5, 0.0);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_BoxPlotUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
