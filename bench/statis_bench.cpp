// Two statistics routines against references doing the same work, as median ratios reference
// time / our time over interleaved rounds:
// - 10^6, 10^7 and 10^8 standard normal deviates from TRandGen (500 cells over [-5, 5]) against
//   std::normal_distribution over std::mt19937_64 (target: ratio at least 1);
// - nDistriQuantile at 10^6 probabilities against the classic bisection from the same start
//   value to |Phi(x) - p| / p < 1e-8, with Phi by std::erfc; "max_resid" reports our largest
//   residual |Phi(x) - p| / p.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "math/Quor_statis.h"
#include "platform/core/Random.h"

namespace {

constexpr int kPoints = 1'000'000;

void BM_RandGenNormalVsStdNormal(benchmark::State& state) {
  const int deviates = static_cast<int>(state.range(0));
  quor::TRandGen gen(nullptr);
  gen.SetLowBorder(-5);
  gen.SetHighBorder(5);
  gen.NormalDistri(0, 1);
  quor::RandSeed = 1;
  std::mt19937_64 engine(1);
  std::normal_distribution<double> normal;
  double sumOurs = 0, sumRef = 0;
  quor::bench::ReportRatio(
      state, {{}, [&] {
                for (int i = 0; i < deviates; ++i) sumOurs += gen.Random();
              }},
      {{}, [&] {
         for (int i = 0; i < deviates; ++i) sumRef += normal(engine);
       }},
      5);
  benchmark::DoNotOptimize(sumOurs + sumRef);
}
BENCHMARK(BM_RandGenNormalVsStdNormal)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Arg(100'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The bisection that the quantile's start value and bracket come from.
double BisectionQuantile(double p) {
  const double q = p >= 0.5 ? p : 1 - p;
  const double t = std::sqrt(-2 * std::log(1 - q));
  double x0 = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                      (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  if (p < 0.5) x0 = -x0;
  const double w = 0.1 * std::max(std::fabs(x0), 0.1);
  double lo = x0 - w, hi = x0 + w, x = x0;
  for (int i = 0; i < 200; ++i) {
    x = (lo + hi) / 2;
    const double f = Phi(x);
    if (std::fabs(f - p) / p < 1e-8) break;
    (p >= f ? lo : hi) = x;
  }
  return x;
}

void BM_NormalQuantileVsBisection(benchmark::State& state) {
  std::vector<double> p(kPoints), ours(kPoints), ref(kPoints);
  for (int i = 0; i < kPoints; ++i) p[i] = (i + 0.5) / kPoints;
  quor::bench::ReportRatio(
      state, {{}, [&] {
                for (int i = 0; i < kPoints; ++i) ours[i] = quor::nDistriQuantile(p[i]);
              }},
      {{}, [&] {
         for (int i = 0; i < kPoints; ++i) ref[i] = BisectionQuantile(p[i]);
       }},
      5);
  double worst = 0;
  for (int i = 0; i < kPoints; ++i)
    worst = std::max(worst, std::fabs(quor::nDistriIntegral(ours[i]) - p[i]) / p[i]);
  state.counters["max_resid"] = worst;
}
BENCHMARK(BM_NormalQuantileVsBisection)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
