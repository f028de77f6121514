// TMatrix's kernels against reference libraries doing the same work, as median speed ratios
// (reference time / our time) over interleaved rounds: the three matrix products against
// OpenBLAS dgemm on one thread (250, 1000, 2000), the matrix-vector products against dgemv, the
// cross-product matrix against dsyrk with the same thread count (1000 columns of 1000 and of
// 10000 rows), LU decomposition, determinant and inversion against LAPACK dgetrf and dgetri
// (500), and the column statistics, percentiles and row sorting against plain loops over
// std::vector<double>.
#include <cblas.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BlasReference.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

extern "C" {
// LAPACK's Fortran interface, declared by hand: every argument goes by pointer, matrices are
// column-major, and the pivot indices in ipiv count from 1.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
             const int* lwork, int* info);
}

namespace {

using namespace quor;
using bench::Dense;
using bench::ReportRatio;

TMatrix* FilledMatrix(TComponent* owner, int nc, int nr, int seed = 1) {
  auto* m = new TMatrix(owner);
  m->Resize(nc, nr);
  // Seeding the global generator right before the fill makes the values depend on seed alone. Two
  // operands need different seeds or they would be equal, and FilledPlain relies on the default of
  // 1.
  RandSeed = seed;
  m->FillRandomUniform(-1, 1);
  return m;
}

// ---- products against dgemm on one thread

enum TProduct { kAB, kABt, kAtB };

void BM_ProductVsDgemm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto kind = static_cast<TProduct>(state.range(1));
  TComponent owner(nullptr);
  TMatrix* a = FilledMatrix(&owner, n, n, 1);
  TMatrix* b = FilledMatrix(&owner, n, n, 2);
  auto* res = new TMatrix(&owner);
  const std::vector<double> da = Dense(a), db = Dense(b);
  std::vector<double> dc(static_cast<size_t>(n) * n);
  // The thread count is a global setting of OpenBLAS, so it is set here and not inherited from an
  // earlier benchmark.
  openblas_set_num_threads(1);
  auto ours = [&] {
    if (kind == kAB) a->Multiply(b, res);
    if (kind == kABt) a->MultiplyTransposed(b, res);
    if (kind == kAtB) a->TransposeAndMultiply(b, res);
  };
  auto ref = [&] {
    // kAtB transposes the first operand and kABt the second. With beta 0.0 the old contents of dc
    // do not enter the result, so it needs no reset between rounds.
    cblas_dgemm(CblasColMajor, kind == kAtB ? CblasTrans : CblasNoTrans,
                kind == kABt ? CblasTrans : CblasNoTrans, n, n, n, 1.0, da.data(), n, db.data(), n,
                0.0, dc.data(), n);
  };
  ReportRatio(state, {{}, ours}, {{}, ref}, 5, 0.0);
}
BENCHMARK(BM_ProductVsDgemm)
    ->ArgsProduct({{250, 1000, 2000}, {kAB, kABt, kAtB}})
    ->ArgNames({"n", "AB|ABt|AtB"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_MatrixVectorVsDgemv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool transposed = state.range(1) != 0;
  TComponent owner(nullptr);
  TMatrix* a = FilledMatrix(&owner, n, n, 1);
  auto* x = new TVector(&owner);
  auto* y = new TVector(&owner);
  x->Resize(n);
  x->FillRandomUniform(-1, 1);
  const std::vector<double> da = Dense(a);
  std::vector<double> dx(static_cast<size_t>(n)), dy(static_cast<size_t>(n));
  // GetVal counts from 1 while the plain vector counts from 0; both sides multiply by the same x.
  for (int i = 0; i < n; ++i) dx[static_cast<size_t>(i)] = x->GetVal(i + 1);
  openblas_set_num_threads(1);
  auto ours = [&] { transposed ? a->TransposeAndMultiply(x, y) : a->Multiply(x, y); };
  auto ref = [&] {
    cblas_dgemv(CblasColMajor, transposed ? CblasTrans : CblasNoTrans, n, n, 1.0, da.data(), n,
                dx.data(), 1, 0.0, dy.data(), 1);
  };
  ReportRatio(state, {{}, ours}, {{}, ref});
}
BENCHMARK(BM_MatrixVectorVsDgemv)
    ->ArgsProduct({{250, 1000, 2000}, {0, 1}})
    ->ArgNames({"n", "Atx"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- A^T A against dsyrk with the same number of threads

void BM_SquareVsDsyrk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  TComponent owner(nullptr);
  TMatrix* a = FilledMatrix(&owner, n, rows, 1);
  auto* res = new TMatrix(&owner);
  const std::vector<double> da = Dense(a);
  std::vector<double> dc(static_cast<size_t>(n) * n);
  openblas_set_num_threads(threads);
  // The 3.0 divides the cross products, which the reference matches with its factor 1.0 / 3.0.
  auto ours = [&] { a->Square(res, 3.0, threads); };
  auto ref = [&] {
    // da holds rows values per column, hence the leading dimension rows, and CblasTrans makes the
    // result n x n. dsyrk uses the symmetry and fills the upper triangle only.
    cblas_dsyrk(CblasColMajor, CblasUpper, CblasTrans, n, rows, 1.0 / 3.0, da.data(), rows, 0.0,
                dc.data(), n);
  };
  ReportRatio(state, {{}, ours}, {{}, ref}, 5, 0.0);
  // Puts the global setting back to one thread, so that the count of this case does not carry
  // over.
  openblas_set_num_threads(1);
}
// 1000 x 1000, and 10 times the rows for the growth with the size.
BENCHMARK(BM_SquareVsDsyrk)
    ->ArgsProduct({{1000}, {1000, 10000}, {1, 8}})
    ->ArgNames({"n", "rows", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- LU decomposition, determinant and inversion against LAPACK on one thread

enum TFactor { kLU, kDet, kInv };

void BM_FactorVsLapack(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto kind = static_cast<TFactor>(state.range(1));
  TComponent owner(nullptr);
  TMatrix* a = FilledMatrix(&owner, n, n, 1);
  auto* work = new TMatrix(&owner);
  auto* l = new TMatrix(&owner);
  auto* u = new TMatrix(&owner);
  const std::vector<double> da = Dense(a);
  std::vector<double> dw;
  std::vector<int> ipiv(static_cast<size_t>(n));
  // dgetri needs a workspace of at least n; a larger one lets it work in blocks, which is the
  // faster way.
  const int lwork = 64 * n;
  std::vector<double> scratch(static_cast<size_t>(lwork));
  openblas_set_num_threads(1);
  double sink = 0;
  // The decomposition and the determinant read a, while Invert replaces the contents of work and
  // therefore needs the fresh copy made before the timing.
  auto ours = [&] {
    int perm;
    if (kind == kLU) a->LUdecomposition(l, u, perm);
    if (kind == kDet) sink += a->Determinant();
    if (kind == kInv) work->Invert();
  };
  auto ref = [&] {
    int info;
    // dgetrf overwrites dw with both factors and fills ipiv, which the determinant and dgetri
    // below depend on. Running it again without restoring dw would factor a different matrix.
    dgetrf_(&n, &n, dw.data(), &n, ipiv.data(), &info);
    if (kind == kDet) {
      double det = 1;
      // The determinant is the product of U's diagonal, negated once per row exchange; ipiv[i]
      // equal to i + 1 means no exchange. For the rows (0, 1) and (1, 0), ipiv is (2, 2) and the
      // diagonal (1, 1), giving -1.
      for (int i = 0; i < n; ++i) det *= (ipiv[static_cast<size_t>(i)] != i + 1 ? -1 : 1) *
                                         dw[static_cast<size_t>(i) * n + i];
      sink += det;
    }
    if (kind == kInv) dgetri_(&n, dw.data(), &n, ipiv.data(), scratch.data(), &lwork, &info);
  };
  // Both start each timing from the original matrix (copied untimed).
  ReportRatio(state, {[&] { work->Assign(a); }, ours}, {[&] { dw = da; }, ref}, 7, 0.0);
  // Keeps the determinants in use, so that their computation cannot be dropped as dead code.
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FactorVsLapack)
    ->ArgsProduct({{500}, {kLU, kDet, kInv}})
    ->ArgNames({"n", "LU|Det|Inv"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- column statistics: mean, variance and median of every column, against plain loops

constexpr int kStatRows = 10'000;
constexpr int kStatCols = 500;
// The sort carries 10 columns along, a million values in total, so moving the rows counts as well
// as ordering the keys.
constexpr int kSortRows = 100'000;
constexpr int kSortCols = 10;

// The same values as FilledMatrix, column by column.
std::vector<std::vector<double>> FilledPlain(int nc, int nr) {
  std::vector<std::vector<double>> cols(static_cast<size_t>(nc),
                                        std::vector<double>(static_cast<size_t>(nr)));
  // Must equal the default seed of FilledMatrix, and no other draw may come between this and the
  // loop, or the two data sets differ. Random() * 2 - 1 spreads the values over -1 to 1.
  RandSeed = 1;
  for (auto& col : cols)
    for (double& x : col) x = -1 + Random() * 2;
  return cols;
}

// Mean and sample variance in two passes, as the matrix computes them: the mean first, then
// the squared deviations from it, corrected by their sum.
void PlainMeanVar(const std::vector<double>& col, double& mean, double& var) {
  double s = 0;
  for (double x : col) s += x;
  const double n = static_cast<double>(col.size());
  mean = s / n;
  // In exact arithmetic sd would be zero; what remains is the rounding error of the first mean,
  // which corrects both results. For 1, 2, 3, 6 the mean is 3, sd is 0, sdd is 14 and the variance
  // 14 / 3. The column needs at least two values because of the division by n - 1.
  double sd = 0, sdd = 0;
  for (double x : col) {
    const double d = x - mean;
    sd += d;
    sdd += d * d;
  }
  mean += sd / n;
  var = (sdd - sd * sd / n) / (n - 1);
}

void BM_ColumnStatsVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner, kStatCols, kStatRows);
  const auto cols = FilledPlain(kStatCols, kStatRows);
  std::vector<double> work;
  double acc = 0;
  auto ours = [&] {
    for (int c = 1; c <= kStatCols; ++c) {
      double mean, var;
      m->MeanVar(c, 1, c, kStatRows, mean, var);
      // Columns and rows count from 1, and the range from (c, 1) to (c, kStatRows) is one whole
      // column.
      acc += mean + var + m->Percentile(50, c, 1, c, kStatRows);
    }
  };
  auto ref = [&] {
    for (const auto& col : cols) {
      double mean, var;
      PlainMeanVar(col, mean, var);
      // nth_element reorders its range, so it works on a copy; assign reuses the buffer from the
      // column before.
      work.assign(col.begin(), col.end());
      // For 10,000 values this is index 5000, the upper of the two middle ones, without averaging
      // them. The accumulated results are not compared, so a small difference in definition does
      // not matter here.
      const auto mid = work.begin() + static_cast<std::ptrdiff_t>(work.size() / 2);
      std::nth_element(work.begin(), mid, work.end());
      acc += mean + var + *mid;
    }
  };
  ReportRatio(state, {{}, ours}, {{}, ref});
  benchmark::DoNotOptimize(acc);
}
BENCHMARK(BM_ColumnStatsVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

// Percentiles alone: three per column.
void BM_ColumnPercentilesVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* m = FilledMatrix(&owner, kStatCols, kStatRows);
  const auto cols = FilledPlain(kStatCols, kStatRows);
  std::vector<double> work;
  double acc = 0;
  auto ours = [&] {
    for (int c = 1; c <= kStatCols; ++c)
      for (double p : {10.0, 50.0, 90.0}) acc += m->Percentile(p, c, 1, c, kStatRows);
  };
  auto ref = [&] {
    for (const auto& col : cols)
      for (double p : {10.0, 50.0, 90.0}) {
        // Copied anew for each percentile, so that no selection profits from the partial order
        // left by the one before.
        work.assign(col.begin(), col.end());
        // Nearest rank, counted from 0: for 10,000 values 10 percent gives 999.9 and index 1000,
        // 50 percent gives 4999.5 and index 5000, and 90 percent gives 8999.1 and index 8999.
        const auto k =
            work.begin() + static_cast<std::ptrdiff_t>(std::lround((work.size() - 1) * p / 100));
        std::nth_element(work.begin(), k, work.end());
        acc += *k;
      }
  };
  ReportRatio(state, {{}, ours}, {{}, ref});
  benchmark::DoNotOptimize(acc);
}
BENCHMARK(BM_ColumnPercentilesVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- sorting rows by a key column

void BM_SortRowsVsPlain(benchmark::State& state) {
  TComponent owner(nullptr);
  TMatrix* start = FilledMatrix(&owner, kSortCols, kSortRows);
  auto* m = new TMatrix(&owner);
  const auto plainStart = FilledPlain(kSortCols, kSortRows);
  auto cols = plainStart;
  std::vector<int> idx(kSortRows);
  std::vector<double> tmp(kSortRows);
  auto ref = [&] {
    std::iota(idx.begin(), idx.end(), 0);
    const auto& key = cols[0];
    // Sorts row numbers instead of rows. The keys stay in place until the sort is done, and key is
    // not read after cols[0] is rewritten below.
    std::sort(idx.begin(), idx.end(), [&](int a, int b) {
      return key[static_cast<size_t>(a)] < key[static_cast<size_t>(b)];
    });
    // Gathers each column in sorted order through tmp, as writing in place would destroy values
    // still to be read. With keys 5, 9, 1 idx is 2, 0, 1 and the column becomes 1, 5, 9.
    for (auto& col : cols) {
      for (size_t i = 0; i < idx.size(); ++i) tmp[i] = col[static_cast<size_t>(idx[i])];
      std::copy(tmp.begin(), tmp.end(), col.begin());
    }
  };
  // Both sides get the unsorted data back before a timing; otherwise later rounds would sort rows
  // already in order.
  ReportRatio(state, {[&] { m->Assign(start); }, [&] { m->SortRows(1, true, 0, 0, 0, 0); }},
              {[&] { cols = plainStart; }, ref});
}
BENCHMARK(BM_SortRowsVsPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Takes the place of BENCHMARK_MAIN(); the helper's return value becomes the exit code.
int main(int argc, char** argv) { return quor::bench::RunWithOpenBlasDefaults(argc, argv); }
