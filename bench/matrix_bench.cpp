// Benchmarks of TMatrix's column statistics and percentiles and of SortRows, each next to a
// plain loop over std::vector<double> doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

namespace {

using namespace quor;

constexpr int kStatRows = 10'000;
constexpr int kStatCols = 500;
constexpr int kSortRows = 100'000;
constexpr int kSortCols = 10;

TMatrix* FilledMatrix(TComponent* owner, int nc, int nr) {
  auto* m = new TMatrix(owner);
  m->Resize(nc, nr);
  RandSeed = 1;
  m->FillRandomUniform(-1, 1);
  return m;
}

// The same values as FilledMatrix, column by column.
std::vector<std::vector<double>> FilledPlain(int nc, int nr) {
  std::vector<std::vector<double>> cols(static_cast<size_t>(nc),
                                        std::vector<double>(static_cast<size_t>(nr)));
  RandSeed = 1;
  for (auto& col : cols)
    for (double& x : col) x = -1 + Random() * 2;
  return cols;
}

// ---- column statistics: mean, variance and median of every column

void BM_MatrixColumnStats(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner, kStatCols, kStatRows);
  for (auto _ : state) {
    double acc = 0;
    for (int c = 1; c <= kStatCols; ++c) {
      double mean, var;
      m->MeanVar(c, 1, c, kStatRows, mean, var);
      acc += mean + var + m->Percentile(50, c, 1, c, kStatRows);
    }
    benchmark::DoNotOptimize(acc);
  }
}
void BM_PlainColumnStats(benchmark::State& state) {
  const auto cols = FilledPlain(kStatCols, kStatRows);
  std::vector<double> work;
  for (auto _ : state) {
    double acc = 0;
    for (const auto& col : cols) {
      double s = 0, q = 0;
      for (double x : col) {
        s += x;
        q += x * x;
      }
      const double n = static_cast<double>(col.size());
      const double mean = s / n, var = (q - s * s / n) / (n - 1);
      work.assign(col.begin(), col.end());
      const auto mid = work.begin() + static_cast<std::ptrdiff_t>(work.size() / 2);
      std::nth_element(work.begin(), mid, work.end());
      acc += mean + var + *mid;
    }
    benchmark::DoNotOptimize(acc);
  }
}

// Percentiles alone: three per column.
void BM_MatrixColumnPercentiles(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner, kStatCols, kStatRows);
  for (auto _ : state) {
    double acc = 0;
    for (int c = 1; c <= kStatCols; ++c)
      for (double p : {10.0, 50.0, 90.0}) acc += m->Percentile(p, c, 1, c, kStatRows);
    benchmark::DoNotOptimize(acc);
  }
}
void BM_PlainColumnPercentiles(benchmark::State& state) {
  const auto cols = FilledPlain(kStatCols, kStatRows);
  std::vector<double> work;
  for (auto _ : state) {
    double acc = 0;
    for (const auto& col : cols)
      for (double p : {10.0, 50.0, 90.0}) {
        work.assign(col.begin(), col.end());
        const auto k =
            work.begin() + static_cast<std::ptrdiff_t>(std::lround((work.size() - 1) * p / 100));
        std::nth_element(work.begin(), k, work.end());
        acc += *k;
      }
    benchmark::DoNotOptimize(acc);
  }
}

// ---- sorting rows by a key column

void BM_MatrixSortRows(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* start = FilledMatrix(&owner, kSortCols, kSortRows);
  auto* m = new TMatrix(&owner);
  for (auto _ : state) {
    state.PauseTiming();
    m->Assign(start);
    state.ResumeTiming();
    m->SortRows(1, true, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
}
void BM_PlainSortRows(benchmark::State& state) {
  const auto start = FilledPlain(kSortCols, kSortRows);
  auto cols = start;
  std::vector<int> idx(kSortRows);
  std::vector<double> tmp(kSortRows);
  for (auto _ : state) {
    state.PauseTiming();
    cols = start;
    state.ResumeTiming();
    std::iota(idx.begin(), idx.end(), 0);
    const auto& key = cols[0];
    std::sort(idx.begin(), idx.end(), [&](int a, int b) {
      return key[static_cast<size_t>(a)] < key[static_cast<size_t>(b)];
    });
    for (auto& col : cols) {
      for (size_t i = 0; i < idx.size(); ++i) tmp[i] = col[static_cast<size_t>(idx[i])];
      std::copy(tmp.begin(), tmp.end(), col.begin());
    }
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_MatrixColumnStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainColumnStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixColumnPercentiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainColumnPercentiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixSortRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSortRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
