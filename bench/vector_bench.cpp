// Benchmarks of the hot routines of TVector and TMatrix (element access, fills, arithmetic, sums,
// statistics, resizing). Each routine with a plain loop over std::vector<double> doing the same
// work is measured beside it, interleaved over several rounds, and reported as the median ratio
// plain time / our time; resizing, matrix element access and transposition are timed alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchRatio.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/Random.h"

namespace {

using namespace quor;
using bench::ReportRatio;

// Sets container routines against plain loops. A benchmark builds its TVector or TMatrix under a
// local owner, and the comparing ones add a std::vector of the same length, started from the same
// seed. Both pieces of work go as lambdas to ReportRatio; the benchmarks without a plain side loop
// over state instead. Sums are handed to DoNotOptimize and stores are followed by ClobberMemory,
// so that the measured work is not optimised away. RandSeed is shared global state, which the fill
// helpers set themselves.
constexpr int kVecSize = 10'000'000;
constexpr int kMatSide = 2000;

// The seed is set right before the fill, so two calls start from the same generator state. The
// vector is handed to owner and no benchmark deletes it.
TVector* FilledVector(TComponent* owner, int n) {
  auto* v = new TVector(owner);
  v->Resize(n);
  RandSeed = 1;
  v->FillRandomUniform(-1, 1);
  return v;
}

// Maps Random's 0 to 1 onto -1 to 1: 0.75 becomes -1 + 1.5 = 0.5. The seed matches FilledVector's,
// which keeps the inputs of the two sides alike.
std::vector<double> FilledPlain(int n) {
  std::vector<double> p(static_cast<size_t>(n));
  RandSeed = 1;
  for (double& x : p) x = -1 + Random() * 2;
  return p;
}

// ---- vector

void BM_VectorGetValVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  const std::vector<double> p = FilledPlain(kVecSize);
  // Lives outside both lambdas, so the sums have an effect beyond the call and the loops are not
  // dead code.
  double sink = 0;
  ReportRatio(state, {{}, [&] {
                        double s = 0;
                        // GetVal counts from 1, hence the inclusive end; the plain loop covers the
                        // same elements from 0.
                        for (int i = 1; i <= kVecSize; ++i) s += v->GetVal(i);
                        sink += s;
                      }},
              {{}, [&] {
                 double s = 0;
                 for (size_t i = 0; i < p.size(); ++i) s += p[i];
                 sink += s;
               }});
  benchmark::DoNotOptimize(sink);
}

void BM_VectorFillVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  std::vector<double> p = FilledPlain(kVecSize);
  ReportRatio(state, {{}, [&] {
                        v->Fill(1.5);
                        // Makes the compiler assume that memory is read here, so the stores of the
                        // fill have to be carried out.
                        benchmark::ClobberMemory();
                      }},
              {{}, [&] {
                 for (double& x : p) x = 1.5;
                 benchmark::ClobberMemory();
               }});
}

void BM_VectorSMultAddVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  TVector* w = FilledVector(&owner, kVecSize);
  std::vector<double> p = FilledPlain(kVecSize), q = FilledPlain(kVecSize);
  // The rounds go on from the changed data, yet the values stay bounded: p and q start equal, and
  // halving plus adding tends to twice the addend. An element of 0.4 goes to 0.6, 0.7, 0.75 and on
  // towards 0.8.
  ReportRatio(state, {{}, [&] {
                        v->SMult(0.5);
                        v->Add(w);
                        benchmark::ClobberMemory();
                      }},
              {{}, [&] {
                 for (double& x : p) x *= 0.5;
                 for (size_t i = 0; i < p.size(); ++i) p[i] += q[i];
                 benchmark::ClobberMemory();
               }});
}

void BM_VectorSumVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  const std::vector<double> p = FilledPlain(kVecSize);
  double sink = 0;
  ReportRatio(state, {{}, [&] { sink += v->Sum(0, 0); }}, {{}, [&] {
                                                           double s = 0;
                                                           for (double x : p) s += x;
                                                           sink += s;
                                                         }});
  benchmark::DoNotOptimize(sink);
}

// Mean and sample variance in two passes, as the vector computes them: the mean first, then
// the squared deviations from it, corrected by their sum.
void PlainMeanVar(const std::vector<double>& p, double& mean, double& var) {
  double s = 0;
  for (double x : p) s += x;
  const double n = static_cast<double>(p.size());
  mean = s / n;
  double sd = 0, sdd = 0;
  for (double x : p) {
    const double d = x - mean;
    sd += d;
    sdd += d * d;
  }
  // In exact arithmetic sd would be 0; what is left comes from the rounding of the mean, and sd /
  // n takes it out.
  mean += sd / n;
  // Needs at least two elements because of n - 1. For 1, 2, 3, 4 the mean is 2.5, sd is 0, sdd is
  // 5 and the variance 5 / 3, about 1.667.
  var = (sdd - sd * sd / n) / (n - 1);
}

void BM_VectorMeanVarVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  const std::vector<double> p = FilledPlain(kVecSize);
  double sink = 0;
  ReportRatio(state, {{}, [&] {
                        double mean, var;
                        v->MeanVar(0, 0, mean, var);
                        sink += mean + var;
                      }},
              {{}, [&] {
                 double mean, var;
                 PlainMeanVar(p, mean, var);
                 sink += mean + var;
               }});
  benchmark::DoNotOptimize(sink);
}

void BM_VectorMinMaxVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  const std::vector<double> p = FilledPlain(kVecSize);
  double sink = 0;
  ReportRatio(state, {{}, [&] {
                        double lo, hi;
                        v->MinMax(0, 0, lo, hi);
                        sink += lo + hi;
                      }},
              {{}, [&] {
                 // Starting from the first element needs a non-empty p but works whatever the sign
                 // of the data.
                 double lo = p[0], hi = p[0];
                 for (double x : p) {
                   if (x < lo) lo = x;
                   if (x > hi) hi = x;
                 }
                 sink += lo + hi;
               }});
  benchmark::DoNotOptimize(sink);
}

// A copy, the value at the position and its successor, interpolated.
void BM_VectorPercentileVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  const std::vector<double> p = FilledPlain(kVecSize);
  std::vector<double> work;
  double sink = 0;
  ReportRatio(state, {{}, [&] { sink += v->Percentile(90, 0, 0); }},
              {{}, [&] {
                 // nth_element reorders its input, so a round needs a fresh copy. As work outlives
                 // the lambda, assign can reuse its memory after the first round.
                 work.assign(p.begin(), p.end());
                 // For 10,000,000 elements this is 9,999,999 * 0.9 = 8,999,999.1: k points at
                 // index 8,999,999 and the result lies a tenth of the way from a to b.
                 const double pos = static_cast<double>(work.size() - 1) * 0.9;
                 const auto k = work.begin() + static_cast<std::ptrdiff_t>(pos);
                 std::nth_element(work.begin(), k, work.end());
                 // Nothing behind k is smaller than *k after nth_element, so the least element of
                 // the tail is the next in sorted order. The tail must not be empty, which holds
                 // at this size.
                 const double a = *k, b = *std::min_element(k + 1, work.end());
                 sink += a + (pos - std::floor(pos)) * (b - a);
               }});
  benchmark::DoNotOptimize(sink);
}

void BM_VectorResize(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  for (auto _ : state) {
    v->Resize(kVecSize / 2);
    v->Resize(kVecSize);
  }
}

// ---- matrix

TMatrix* FilledMatrix(TComponent* owner) {
  auto* m = new TMatrix(owner);
  m->Resize(kMatSide, kMatSide);
  RandSeed = 1;
  m->FillRandomUniform(-1, 1);
  return m;
}

void BM_MatrixFillVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner);
  std::vector<double> p = FilledPlain(kMatSide * kMatSide);
  ReportRatio(state, {{}, [&] {
                        m->Fill(2.5);
                        benchmark::ClobberMemory();
                      }},
              {{}, [&] {
                 for (double& x : p) x = 2.5;
                 benchmark::ClobberMemory();
               }});
}

void BM_MatrixSMultAddVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* a = FilledMatrix(&owner);
  TMatrix* b = FilledMatrix(&owner);
  std::vector<double> p = FilledPlain(kMatSide * kMatSide), q = FilledPlain(kMatSide * kMatSide);
  ReportRatio(state, {{}, [&] {
                        a->SMult(0.5);
                        a->Add(b);
                        benchmark::ClobberMemory();
                      }},
              {{}, [&] {
                 for (double& x : p) x *= 0.5;
                 for (size_t i = 0; i < p.size(); ++i) p[i] += q[i];
                 benchmark::ClobberMemory();
               }});
}

void BM_MatrixGetVal(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner);
  for (auto _ : state) {
    double s = 0;
    // Both indices count from 1 and the second argument changes fastest. Swapping the loops would
    // change the order of access and so the time measured.
    for (int c = 1; c <= kMatSide; ++c)
      for (int r = 1; r <= kMatSide; ++r) s += m->GetVal(c, r);
    // s is local to the iteration, so it has to be marked as used in here.
    benchmark::DoNotOptimize(s);
  }
}

void BM_MatrixTranspose(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner);
  for (auto _ : state) m->Transpose();
}

}  // namespace

// One iteration, since ReportRatio repeats the work in rounds of its own; left open, the library
// could choose to repeat the whole set of rounds.
BENCHMARK(BM_VectorGetValVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorFillVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorSMultAddVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorSumVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorMeanVarVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorMinMaxVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorPercentileVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixFillVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixSMultAddVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixGetVal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixTranspose)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
