// The Jacobi eigen decomposition and the principal components built on it, against LAPACK's
// dsyevd (divide and conquer, eigenvectors wanted) on one OpenBLAS thread, as median speed ratios
// (reference time / our time) over interleaved rounds. The matrix is the covariance of 200
// correlated variables, and of 431 for about ten times the work (the Jacobi sweeps and the
// reference both grow as n^3); the pipeline adds the covariance itself, beside dsyrk on the
// centred data.
#include <cblas.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BlasReference.h"
#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

extern "C" {
void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
             double* w, double* work, const int* lwork, int* iwork, const int* liwork, int* info,
             size_t, size_t);
}

namespace {

using namespace quor;
using bench::Dense;
using bench::ReportRatio;

constexpr int kObjects = 1000;

// kObjects rows of p variables that share eight hidden factors plus their own noise, so that the
// covariance is full and its spectrum spread, as in measured data.
TMatrix* CorrelatedData(TComponent* owner, int p) {
  auto* m = new TMatrix(owner);
  m->Resize(p, kObjects);
  RandSeed = 7;
  constexpr int kFactors = 8;
  std::vector<double> load(static_cast<size_t>(kFactors) * p);
  for (double& l : load) l = 2 * Random() - 1;
  std::vector<double> f(kFactors);
  for (int r = 1; r <= kObjects; ++r) {
    for (double& x : f) x = 2 * Random() - 1;
    for (int c = 1; c <= p; ++c) {
      double v = 0.3 * (2 * Random() - 1);
      for (int k = 0; k < kFactors; ++k)
        v += f[static_cast<size_t>(k)] * load[static_cast<size_t>(k) * p + c - 1];
      m->SetVal(c, r, v);
    }
  }
  return m;
}

// The reference's eigen decomposition of the column-major n x n matrix a, in place.
struct TDsyevd {
  int n;
  std::vector<double> w, work;
  std::vector<int> iwork;
  explicit TDsyevd(int N) : n(N), w(static_cast<size_t>(N)) {
    double lw = 0;
    int liw = 0, info = 0, query = -1;
    std::vector<double> a(static_cast<size_t>(n) * n);
    dsyevd_("V", "U", &n, a.data(), &n, w.data(), &lw, &query, &liw, &query, &info, 1, 1);
    work.resize(static_cast<size_t>(lw));
    iwork.resize(static_cast<size_t>(liw));
  }
  void operator()(std::vector<double>& a) {
    const int lw = static_cast<int>(work.size()), liw = static_cast<int>(iwork.size());
    int info = 0;
    dsyevd_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lw, iwork.data(), &liw, &info, 1,
            1);
    benchmark::DoNotOptimize(w.data());
  }
};

void BM_EigVecVsDsyevd(benchmark::State& state) {
  const int p = static_cast<int>(state.range(0));
  TComponent owner(nullptr);
  TMatrix* data = CorrelatedData(&owner, p);
  auto* cov = new TMatrix(&owner);
  cov->Resize(p, p);
  CalcCovar(data, cov, 0, 0, 0, 0, 1);
  auto* work = new TMatrix(&owner);
  const std::vector<double> dense = Dense(cov);
  std::vector<double> a;
  TDsyevd dsyevd(p);
  openblas_set_num_threads(1);
  ReportRatio(state, {[&] { work->Assign(cov); }, [&] { CalcEigVec(work); }},
              {[&] { a = dense; }, [&] { dsyevd(a); }}, 5);
  // One step per pass and one per pair of each sweep.
  work->Assign(cov);
  const double before = ProcStat;
  CalcEigVec(work);
  state.counters["sweeps"] = std::floor((ProcStat - before) / (p * (p - 1) / 2.0));
}
BENCHMARK(BM_EigVecVsDsyevd)->Arg(200)->Arg(431)->ArgName("p")->Iterations(1)->Unit(
    benchmark::kMillisecond);

// Covariance (mode 1), eigen decomposition, eigenvalues as fractions of their sum, sorted.
void BM_PrincCompVsDsyrkDsyevd(benchmark::State& state) {
  const int p = static_cast<int>(state.range(0));
  TComponent owner(nullptr);
  TMatrix* data = CorrelatedData(&owner, p);
  const std::vector<double> x = Dense(data);
  std::vector<double> xc(x.size()), c(static_cast<size_t>(p) * p);
  TDsyevd dsyevd(p);
  openblas_set_num_threads(1);
  auto ref = [&] {
    for (int j = 0; j < p; ++j) {
      const double* col = &x[static_cast<size_t>(j) * kObjects];
      double s = 0;
      for (int r = 0; r < kObjects; ++r) s += col[r];
      const double m = s / kObjects;
      for (int r = 0; r < kObjects; ++r) xc[static_cast<size_t>(j) * kObjects + r] = col[r] - m;
    }
    cblas_dsyrk(CblasColMajor, CblasUpper, CblasTrans, p, kObjects, 1.0 / (kObjects - 1),
                xc.data(), kObjects, 0.0, c.data(), p);
    dsyevd(c);
    double total = 0;
    for (double w : dsyevd.w) total += std::abs(w);
    for (double& w : dsyevd.w) w /= total;  // ascending: read backwards for the sorted order
  };
  ReportRatio(state, {{}, [&] { CalcPrincComp(data, 0, 0, 0, 0, 1); }}, {{}, ref}, 5, 0.0);
}
BENCHMARK(BM_PrincCompVsDsyrkDsyevd)->Arg(200)->Arg(431)->ArgName("p")->Iterations(1)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return quor::bench::RunWithOpenBlasDefaults(argc, argv); }
