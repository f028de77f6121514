// TDataTable.CalcCovar (covariance mode) on 10,000 rows x 100 columns next to a plain two-pass
// covariance over one std::vector<double>; the second benchmark reports the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "math/Quor_datatable.h"
#include "platform/core/Random.h"

namespace {

using namespace quor;

constexpr int kRows = 10'000;
constexpr int kCols = 100;

// Written by BM_TableCalcCovar and read by BM_PlainTwoPassCovar. It stays 0 when the first has not
// run, for example when a filter leaves it out.
double table_seconds = 0;  // mean seconds per CalcCovar, for the ratio

double Seconds(std::chrono::steady_clock::duration D) {
  return std::chrono::duration<double>(D).count();
}

// Column-major values, the same for both benchmarks.
std::vector<double> Data() {
  std::vector<double> x(static_cast<size_t>(kRows) * kCols);
  // Seeding on each call restarts the sequence, so both benchmarks get identical values whichever
  // runs first.
  RandSeed = 7;
  for (double& v : x) v = -1 + 2 * Random();
  return x;
}

void BM_TableCalcCovar(benchmark::State& state) {
  TComponent owner(nullptr);
  auto* t = new TDataTable(&owner);
  t->Resize(kCols, kRows);
  const std::vector<double> x = Data();
  // Mat is indexed column first and from 0, so column 2, row 5 takes x[20005].
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r)
      t->NumericData->Mat[static_cast<size_t>(c)][static_cast<size_t>(r)] =
          x[static_cast<size_t>(c) * kRows + static_cast<size_t>(r)];
  auto* cov = new TMatrix(&owner);
  // Sized before the loop, so the first timed call does not start from an unsized matrix.
  cov->Resize(kCols, kCols);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(t->CalcCovar(cov, 1, kCols, 0, 0, 1));
    // Only the call lies between the two clock readings; the loop's own overhead stays out of the
    // mean.
    total += Seconds(std::chrono::steady_clock::now() - t0);
    benchmark::DoNotOptimize(cov->Mat[1][0]);
  }
  // The library may call this function several times while it settles the iteration count; the
  // last call's mean is the one kept.
  table_seconds = total / static_cast<double>(state.iterations());
  state.counters["ms"] = table_seconds * 1e3;
  state.SetLabel("10,000 rows x 100 columns, target <= 2x plain");
}
BENCHMARK(BM_TableCalcCovar)->Unit(benchmark::kMillisecond);

void BM_PlainTwoPassCovar(benchmark::State& state) {
  const std::vector<double> x = Data();
  std::vector<double> cov(static_cast<size_t>(kCols) * kCols);
  std::vector<double> mean(kCols);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < kCols; ++c) {
      const double* col = x.data() + static_cast<size_t>(c) * kRows;
      double s = 0;
      for (int r = 0; r < kRows; ++r) s += col[r];
      // The means must be complete before the second pass, which needs two of them for each pair.
      mean[static_cast<size_t>(c)] = s / kRows;
    }
    for (int i = 0; i < kCols; ++i) {
      const double* a = x.data() + static_cast<size_t>(i) * kRows;
      const double ma = mean[static_cast<size_t>(i)];
      // Covariance is symmetric, so 5,050 pairs are summed instead of 10,000 and each result is
      // stored at both (i, k) and (k, i).
      for (int k = 0; k <= i; ++k) {
        const double* b = x.data() + static_cast<size_t>(k) * kRows;
        const double mb = mean[static_cast<size_t>(k)];
        double s = 0;
        for (int r = 0; r < kRows; ++r) s += (a[r] - ma) * (b[r] - mb);
        cov[static_cast<size_t>(i) * kCols + static_cast<size_t>(k)] =
            cov[static_cast<size_t>(k) * kCols + static_cast<size_t>(i)] = s / (kRows - 1);
      }
    }
    total += Seconds(std::chrono::steady_clock::now() - t0);
    benchmark::DoNotOptimize(cov.data());
  }
  const double plain = total / static_cast<double>(state.iterations());
  state.counters["ms"] = plain * 1e3;
  // Above 1 the table is slower: 30 ms against 20 ms gives 1.5. The guard drops the counter when
  // there is no table time.
  if (table_seconds > 0) state.counters["table_over_plain"] = table_seconds / plain;
  state.SetLabel("same values and mode, std::vector<double>");
}
// Registered after the table benchmark because benchmarks run in this order by default and the
// ratio needs the earlier time.
BENCHMARK(BM_PlainTwoPassCovar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
