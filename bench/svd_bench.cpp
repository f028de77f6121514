// The singular value decomposition and the least squares built on it against LAPACK on one
// OpenBLAS thread, as median speed ratios (reference time / our time) over interleaved rounds:
// - SvdDecompose (U in place of A, V and the singular values) against dgesvd with U overwriting
//   A and V^T apart, at 500, 5000 and 50000 rows of 200 columns;
// - SvdSolveLeastSquares (one right-hand side) against dgelsd at the same sizes;
// - PseudoInverse of 500 x 200 and 5000 x 200 against dgelsd solving A X = I, and against
//   dgesvd followed by dgemm for V diag(1/w) U^T;
// - CalcPolyFit of order 9 through 10^4 and 10^5 points against dgelsd on the same design.
// Each group ends with the growth: the time at 10 times the size over the time at the size,
// ours beside the reference's.
// OpenBLAS picks its kernels by the processor unless OPENBLAS_CORETYPE or OPENBLAS_L2_SIZE
// hold it to another's: the program runs itself again without them, and says so.
#include <cblas.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BlasReference.h"
#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "math/internal/Quor_math2_svd.h"

extern "C" {
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
             const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
             double* work, const int* lwork, int* info);
void dgelsd_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
             const int* ldb, double* s, const double* rcond, int* rank, double* work,
             const int* lwork, int* iwork, int* info);
}

namespace {

using namespace quor;
using bench::ReportRatio;

// Median times of each measured case, for the growth figures at the end of each group.
std::map<std::string, std::pair<double, double>>& Medians() {
  static std::map<std::string, std::pair<double, double>> m;
  return m;
}

void Remember(benchmark::State& state, const std::string& key) {
  Medians()[key] = {state.counters["ours_ms"], state.counters["ref_ms"]};
}

void ReportGrowth(benchmark::State& state, const std::string& small, const std::string& large) {
  for (auto _ : state) {
  }
  const auto s = Medians().find(small), l = Medians().find(large);
  if (s == Medians().end() || l == Medians().end()) {
    state.SkipWithError("run the sizes first");
    return;
  }
  state.counters["ours_growth"] = l->second.first / s->second.first;
  state.counters["ref_growth"] = l->second.second / s->second.second;
}

std::vector<double> Uniform(size_t count, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> v(count);
  for (auto& x : v) x = u(gen);
  return v;
}

// src in column-major order into A (n columns of m rows).
void Load(TMatrix& A, const std::vector<double>& src, int m, int n) {
  A.Resize(n, m);
  for (int j = 0; j < n; ++j)
    std::copy(src.begin() + static_cast<ptrdiff_t>(j) * m,
              src.begin() + static_cast<ptrdiff_t>(j + 1) * m, A.Mat[static_cast<size_t>(j)].begin());
}

int WorkSize(double query) { return static_cast<int>(query) + 1; }

// ---- the decomposition against dgesvd

struct TGesvd {
  int m, n, lwork = 0, info = 0;
  std::vector<double> a, s, vt, work;
  TGesvd(int m_, int n_) : m(m_), n(n_), s(static_cast<size_t>(n_)), vt(static_cast<size_t>(n_) * n_) {
    double q = 0;
    int query = -1;
    a.resize(static_cast<size_t>(m) * n);
    dgesvd_("O", "S", &m, &n, a.data(), &m, s.data(), nullptr, &m, vt.data(), &n, &q, &query,
            &info);
    lwork = WorkSize(q);
    work.resize(static_cast<size_t>(lwork));
  }
  void Run() {
    dgesvd_("O", "S", &m, &n, a.data(), &m, s.data(), nullptr, &m, vt.data(), &n, work.data(),
            &lwork, &info);
  }
};

void BM_SvdDecomposeVsDgesvd(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  const std::vector<double> src = Uniform(static_cast<size_t>(m) * n, 3);
  openblas_set_num_threads(1);
  TMatrix A(nullptr), V(nullptr);
  TVector w(nullptr);
  TGesvd ref(m, n);
  bool ok = true;
  ReportRatio(state, {[&] { Load(A, src, m, n); }, [&] { ok = SvdDecompose(&A, &V, &w) && ok; }},
              {[&] { ref.a = src; }, [&] { ref.Run(); }}, 7);
  // Both found the same singular values.
  std::vector<double> ours;
  for (int j = 1; j <= n; ++j) ours.push_back(w.GetVal(j));
  std::sort(ours.begin(), ours.end(), std::greater<>());
  double diff = 0;
  for (int j = 0; j < n; ++j)
    diff = std::max(diff, std::fabs(ours[static_cast<size_t>(j)] - ref.s[static_cast<size_t>(j)]) / ref.s[0]);
  state.counters["max_rel_sv_diff"] = diff;
  if (!ok || ref.info != 0) state.SkipWithError("a decomposition failed");
  Remember(state, "svd" + std::to_string(m));
}
BENCHMARK(BM_SvdDecomposeVsDgesvd)
    ->Args({500, 200})
    ->Args({5000, 200})
    ->Args({50000, 200})
    ->ArgNames({"m", "n"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SvdGrowth(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  ReportGrowth(state, "svd" + std::to_string(m), "svd" + std::to_string(m * 10));
}
BENCHMARK(BM_SvdGrowth)->Arg(500)->Arg(5000)->ArgName("m")->Iterations(1);

// ---- least squares against dgelsd

struct TGelsd {
  int m, n, nrhs, ldb, lwork = 0, rank = 0, info = 0;
  double rcond;
  std::vector<double> a, b, s, work;
  std::vector<int> iwork;
  TGelsd(int m_, int n_, int nrhs_, double rcond_)
      : m(m_), n(n_), nrhs(nrhs_), ldb(std::max(m_, n_)), rcond(rcond_), s(static_cast<size_t>(n_)) {
    a.resize(static_cast<size_t>(m) * n);
    b.resize(static_cast<size_t>(ldb) * nrhs);
    double q = 0;
    int query = -1, iq = 0;
    dgelsd_(&m, &n, &nrhs, a.data(), &m, b.data(), &ldb, s.data(), &rcond, &rank, &q, &query, &iq,
            &info);
    lwork = WorkSize(q);
    work.resize(static_cast<size_t>(lwork));
    iwork.resize(static_cast<size_t>(std::max(iq, 1)));
  }
  void Run() {
    dgelsd_(&m, &n, &nrhs, a.data(), &m, b.data(), &ldb, s.data(), &rcond, &rank, work.data(),
            &lwork, iwork.data(), &info);
  }
};

void BM_SolveLeastSquaresVsDgelsd(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  const std::vector<double> src = Uniform(static_cast<size_t>(m) * n, 5);
  const std::vector<double> rhs = Uniform(static_cast<size_t>(m), 6);
  openblas_set_num_threads(1);
  TMatrix A(nullptr);
  TVector b(nullptr), x(nullptr);
  b.Resize(m);
  for (int i = 1; i <= m; ++i) b.SetVal(i, rhs[static_cast<size_t>(i) - 1]);
  TGelsd ref(m, n, 1, 1e-14);
  bool ok = true, ns = false;
  ReportRatio(state,
              {[&] { Load(A, src, m, n); }, [&] { ok = SvdSolveLeastSquares(&A, &b, &x, nullptr, ns) && ok; }},
              {[&] {
                 ref.a = src;
                 std::copy(rhs.begin(), rhs.end(), ref.b.begin());
               },
               [&] { ref.Run(); }},
              7);
  double diff = 0, big = 0;
  for (int j = 0; j < n; ++j) {
    diff = std::max(diff, std::fabs(x.GetVal(j + 1) - ref.b[static_cast<size_t>(j)]));
    big = std::max(big, std::fabs(ref.b[static_cast<size_t>(j)]));
  }
  state.counters["max_rel_x_diff"] = diff / big;
  if (!ok || ref.info != 0) state.SkipWithError("a solver failed");
  Remember(state, "lsq" + std::to_string(m));
}
BENCHMARK(BM_SolveLeastSquaresVsDgelsd)
    ->Args({500, 200})
    ->Args({5000, 200})
    ->Args({50000, 200})
    ->ArgNames({"m", "n"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LeastSquaresGrowth(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  ReportGrowth(state, "lsq" + std::to_string(m), "lsq" + std::to_string(m * 10));
}
BENCHMARK(BM_LeastSquaresGrowth)->Arg(500)->Arg(5000)->ArgName("m")->Iterations(1);

// The pseudo-inverse is the solution of A X = I in the least-squares sense, with minimum norm.
void BM_PseudoInverseVsDgelsd(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  const std::vector<double> src = Uniform(static_cast<size_t>(m) * n, 7);
  openblas_set_num_threads(1);
  TMatrix A(nullptr), P(nullptr);
  Load(A, src, m, n);
  TGelsd ref(m, n, m, -1);
  bool ok = true;
  ReportRatio(state, {{}, [&] { ok = PseudoInverse(&A, &P, 0) && ok; }},
              {[&] {
                 ref.a = src;
                 std::fill(ref.b.begin(), ref.b.end(), 0.0);
                 for (int i = 0; i < m; ++i) ref.b[static_cast<size_t>(i) * ref.ldb + i] = 1;
               },
               [&] { ref.Run(); }},
              7, 0.0);
  double diff = 0, big = 0;
  for (int c = 0; c < m; ++c)
    for (int r = 0; r < n; ++r) {
      const double e = ref.b[static_cast<size_t>(c) * ref.ldb + r];
      diff = std::max(diff, std::fabs(P.GetVal(c + 1, r + 1) - e));
      big = std::max(big, std::fabs(e));
    }
  state.counters["max_rel_diff"] = diff / big;
  if (!ok || ref.info != 0) state.SkipWithError("a pseudo-inverse failed");
  Remember(state, "pinv" + std::to_string(m));
}
BENCHMARK(BM_PseudoInverseVsDgelsd)
    ->Args({500, 200})
    ->Args({5000, 200})
    ->ArgNames({"m", "n"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PseudoInverseGrowth(benchmark::State& state) { ReportGrowth(state, "pinv500", "pinv5000"); }
BENCHMARK(BM_PseudoInverseGrowth)->Iterations(1);

// The pseudo-inverse as one builds it from LAPACK: dgesvd, then V diag(1/w) U^T by dgemm, with
// the same threshold as ours.
void BM_PseudoInverseVsDgesvdDgemm(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  const std::vector<double> src = Uniform(static_cast<size_t>(m) * n, 7);
  openblas_set_num_threads(1);
  TMatrix A(nullptr), P(nullptr);
  Load(A, src, m, n);
  TGesvd svd(m, n);
  std::vector<double> pinv(static_cast<size_t>(n) * m);
  auto ref = [&] {
    svd.Run();
    const double limit = std::max(m, n) * svd.s[0] * 1.2e-16;
    // Row j of V^T becomes row j of diag(1/w) V^T; then pinv = (diag(1/w) V^T)^T U^T.
    for (int j = 0; j < n; ++j) {
      const double f = svd.s[static_cast<size_t>(j)] > limit ? 1 / svd.s[static_cast<size_t>(j)] : 0;
      for (int c = 0; c < n; ++c) svd.vt[static_cast<size_t>(c) * n + j] *= f;
    }
    cblas_dgemm(CblasColMajor, CblasTrans, CblasTrans, n, m, n, 1.0, svd.vt.data(), n,
                svd.a.data(), m, 0.0, pinv.data(), n);
  };
  bool ok = true;
  ReportRatio(state, {{}, [&] { ok = PseudoInverse(&A, &P, 0) && ok; }}, {[&] { svd.a = src; }, ref},
              7, 0.0);
  double diff = 0, big = 0;
  for (int c = 0; c < m; ++c)
    for (int r = 0; r < n; ++r) {
      const double e = pinv[static_cast<size_t>(c) * n + r];
      diff = std::max(diff, std::fabs(P.GetVal(c + 1, r + 1) - e));
      big = std::max(big, std::fabs(e));
    }
  state.counters["max_rel_diff"] = diff / big;
  if (!ok || svd.info != 0) state.SkipWithError("a pseudo-inverse failed");
  Remember(state, "pinvsvd" + std::to_string(m));
}
BENCHMARK(BM_PseudoInverseVsDgesvdDgemm)
    ->Args({500, 200})
    ->Args({5000, 200})
    ->ArgNames({"m", "n"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PseudoInverseVsDgesvdDgemmGrowth(benchmark::State& state) {
  ReportGrowth(state, "pinvsvd500", "pinvsvd5000");
}
BENCHMARK(BM_PseudoInverseVsDgesvdDgemmGrowth)->Iterations(1);

// Order 9 through points on a noisy cubic, design rows (x, x^2, ..., x^9, 1) as the fit builds
// them.
void BM_CalcPolyFitVsDgelsd(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0)), order = 9, n = order + 1;
  const std::vector<double> noise = Uniform(static_cast<size_t>(points), 9);
  TComponent owner(nullptr);
  auto* fit = new TCurveFit(&owner);
  std::vector<double> design(static_cast<size_t>(points) * n), ys(static_cast<size_t>(points));
  for (int i = 0; i < points; ++i) {
    const double x = -1 + 2.0 * i / (points - 1), y = x * (x - 0.5) * (x + 0.3) + 0.01 * noise[static_cast<size_t>(i)];
    fit->EnterStatValue(x, y);
    double p = 1;
    for (int j = 0; j < order; ++j) design[static_cast<size_t>(j) * points + i] = p *= x;
    design[static_cast<size_t>(order) * points + i] = 1;
    ys[static_cast<size_t>(i)] = y;
  }
  openblas_set_num_threads(1);
  TGelsd ref(points, n, 1, 1e-14);
  TDoubleArray k(static_cast<size_t>(n));
  double q = 0;
  bool ns = false, ok = true;
  ReportRatio(state, {{}, [&] { ok = fit->CalcPolyFit(order, k, q, ns) && ok; }},
              {[&] {
                 ref.a = design;
                 std::copy(ys.begin(), ys.end(), ref.b.begin());
               },
               [&] { ref.Run(); }},
              7, 0.0);
  double diff = std::fabs(k[0] - ref.b[static_cast<size_t>(order)]);
  for (int j = 1; j <= order; ++j) diff = std::max(diff, std::fabs(k[static_cast<size_t>(j)] - ref.b[static_cast<size_t>(j) - 1]));
  state.counters["max_coeff_diff"] = diff;
  if (!ok || ref.info != 0) state.SkipWithError("a fit failed");
  Remember(state, "poly" + std::to_string(points));
}
BENCHMARK(BM_CalcPolyFitVsDgelsd)->Arg(10000)->Arg(100000)->ArgName("points")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CalcPolyFitGrowth(benchmark::State& state) { ReportGrowth(state, "poly10000", "poly100000"); }
BENCHMARK(BM_CalcPolyFitGrowth)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return quor::bench::RunWithOpenBlasDefaults(argc, argv); }
