// SortArray (comb sort) against std::sort on the same random doubles, at 1e4 to 1e7 elements:
// the median ratio std::sort time / SortArray time over interleaved rounds (target: at least
// 0.5, that is at most twice the time of std::sort). Each timing starts from a fresh copy.
#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "BenchRatio.h"
#include "math/Quor_math1.h"

namespace {

std::vector<double> RandomData(size_t n) {
  std::vector<double> v(n);
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  for (auto& x : v) x = d(g);
  return v;
}

void BM_SortArrayVsStdSort(benchmark::State& state) {
  const auto data = RandomData(static_cast<size_t>(state.range(0)));
  std::vector<double> ours, ref;
  quor::bench::ReportRatio(
      state, {[&] { ours = data; }, [&] { quor::SortArray(std::span<double>(ours), true); }},
      {[&] { ref = data; }, [&] { std::sort(ref.begin(), ref.end()); }});
  state.counters["sorted"] = std::is_sorted(ours.begin(), ours.end()) && ours == ref;
}
BENCHMARK(BM_SortArrayVsStdSort)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
