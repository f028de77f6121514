// Benchmarks of the hot routines of TVector and TMatrix (element access, fills, arithmetic, sums,
// statistics, resizing), each next to a plain loop over std::vector<double> doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/Random.h"

namespace {

using namespace quor;

constexpr int kVecSize = 10'000'000;
constexpr int kMatSide = 2000;

TVector* FilledVector(TComponent* owner, int n) {
  auto* v = new TVector(owner);
  v->Resize(n);
  RandSeed = 1;
  v->FillRandomUniform(-1, 1);
  return v;
}

std::vector<double> FilledPlain(int n) {
  std::vector<double> p(static_cast<size_t>(n));
  RandSeed = 1;
  for (double& x : p) x = -1 + Random() * 2;
  return p;
}

// ---- vector

void BM_VectorGetVal(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  for (auto _ : state) {
    double s = 0;
    for (int i = 1; i <= kVecSize; ++i) s += v->GetVal(i);
    benchmark::DoNotOptimize(s);
  }
}
void BM_PlainIndex(benchmark::State& state) {
  const std::vector<double> p = FilledPlain(kVecSize);
  for (auto _ : state) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) s += p[i];
    benchmark::DoNotOptimize(s);
  }
}

void BM_VectorFill(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  for (auto _ : state) {
    v->Fill(1.5);
    benchmark::ClobberMemory();
  }
}
void BM_PlainFill(benchmark::State& state) {
  std::vector<double> p = FilledPlain(kVecSize);
  for (auto _ : state) {
    for (double& x : p) x = 1.5;
    benchmark::ClobberMemory();
  }
}

void BM_VectorSMultAdd(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  TVector* w = FilledVector(&owner, kVecSize);
  for (auto _ : state) {
    v->SMult(0.5);
    v->Add(w);
    benchmark::ClobberMemory();
  }
}
void BM_PlainSMultAdd(benchmark::State& state) {
  std::vector<double> p = FilledPlain(kVecSize), q = FilledPlain(kVecSize);
  for (auto _ : state) {
    for (double& x : p) x *= 0.5;
    for (size_t i = 0; i < p.size(); ++i) p[i] += q[i];
    benchmark::ClobberMemory();
  }
}

void BM_VectorSum(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  for (auto _ : state) benchmark::DoNotOptimize(v->Sum(0, 0));
}
void BM_PlainSum(benchmark::State& state) {
  const std::vector<double> p = FilledPlain(kVecSize);
  for (auto _ : state) {
    double s = 0;
    for (double x : p) s += x;
    benchmark::DoNotOptimize(s);
  }
}

void BM_VectorMeanVar(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  for (auto _ : state) {
    double mean, var;
    v->MeanVar(0, 0, mean, var);
    benchmark::DoNotOptimize(mean);
    benchmark::DoNotOptimize(var);
  }
}
// The one-pass textbook loop: sums of x and x^2.
void BM_PlainMeanVar(benchmark::State& state) {
  const std::vector<double> p = FilledPlain(kVecSize);
  for (auto _ : state) {
    double s = 0, q = 0;
    for (double x : p) {
      s += x;
      q += x * x;
    }
    const double n = static_cast<double>(p.size());
    double mean = s / n, var = (q - s * s / n) / (n - 1);
    benchmark::DoNotOptimize(mean);
    benchmark::DoNotOptimize(var);
  }
}

void BM_VectorMinMax(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  for (auto _ : state) {
    double lo, hi;
    v->MinMax(0, 0, lo, hi);
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
  }
}

void BM_PlainMinMax(benchmark::State& state) {
  const std::vector<double> p = FilledPlain(kVecSize);
  for (auto _ : state) {
    double lo = p[0], hi = p[0];
    for (double x : p) {
      if (x < lo) lo = x;
      if (x > hi) hi = x;
    }
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
  }
}

void BM_VectorPercentile(benchmark::State& state) {
  TComponent owner(nullptr);
  TVector* v = FilledVector(&owner, kVecSize);
  for (auto _ : state) benchmark::DoNotOptimize(v->Percentile(90, 0, 0));
}
// A copy, the value at the position and its successor, interpolated.
void BM_PlainPercentile(benchmark::State& state) {
  const std::vector<double> p = FilledPlain(kVecSize);
  std::vector<double> work;
  for (auto _ : state) {
    work.assign(p.begin(), p.end());
    const double pos = static_cast<double>(work.size() - 1) * 0.9;
    const auto k = work.begin() + static_cast<std::ptrdiff_t>(pos);
    std::nth_element(work.begin(), k, work.end());
    const double a = *k, b = *std::min_element(k + 1, work.end());
    benchmark::DoNotOptimize(a + (pos - std::floor(pos)) * (b - a));
  }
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

void BM_MatrixFill(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner);
  for (auto _ : state) {
    m->Fill(2.5);
    benchmark::ClobberMemory();
  }
}
void BM_PlainMatrixFill(benchmark::State& state) {
  std::vector<double> p = FilledPlain(kMatSide * kMatSide);
  for (auto _ : state) {
    for (double& x : p) x = 2.5;
    benchmark::ClobberMemory();
  }
}

void BM_MatrixSMultAdd(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* a = FilledMatrix(&owner);
  TMatrix* b = FilledMatrix(&owner);
  for (auto _ : state) {
    a->SMult(0.5);
    a->Add(b);
    benchmark::ClobberMemory();
  }
}
void BM_PlainMatrixSMultAdd(benchmark::State& state) {
  std::vector<double> p = FilledPlain(kMatSide * kMatSide), q = FilledPlain(kMatSide * kMatSide);
  for (auto _ : state) {
    for (double& x : p) x *= 0.5;
    for (size_t i = 0; i < p.size(); ++i) p[i] += q[i];
    benchmark::ClobberMemory();
  }
}

void BM_MatrixGetVal(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner);
  for (auto _ : state) {
    double s = 0;
    for (int c = 1; c <= kMatSide; ++c)
      for (int r = 1; r <= kMatSide; ++r) s += m->GetVal(c, r);
    benchmark::DoNotOptimize(s);
  }
}

void BM_MatrixTranspose(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner);
  for (auto _ : state) m->Transpose();
}

}  // namespace

BENCHMARK(BM_VectorGetVal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorSMultAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSMultAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorMeanVar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMeanVar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorMinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMinMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorPercentile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPercentile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMatrixFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixSMultAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMatrixSMultAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixGetVal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixTranspose)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
