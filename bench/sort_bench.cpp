// SortArray (comb sort) on a million doubles against std::sort on the same data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "math/Quor_math1.h"

namespace {

std::vector<double> RandomData() {
  std::vector<double> v(1'000'000);
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  for (auto& x : v) x = d(g);
  return v;
}

void BM_SortArray(benchmark::State& state) {
  const auto data = RandomData();
  for (auto _ : state) {
    state.PauseTiming();
    auto v = data;
    state.ResumeTiming();
    quor::SortArray(std::span<double>(v), true);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_SortArray)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State& state) {
  const auto data = RandomData();
  for (auto _ : state) {
    state.PauseTiming();
    auto v = data;
    state.ResumeTiming();
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
