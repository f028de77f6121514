// TMatrix linear algebra: products with and without transposition, the cross-product matrix on
// worker threads, LU and Cholesky decompositions, the determinant, in-place inversion,
// balancing and the matrix norms (the spectral one through a singular value decomposition).
// A(r, c) below is the element in row r and column c, stored as Mat[c - 1][r - 1].
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#include "math/Quor_matrix.h"
#include "math/internal/Quor_matrix_kernels.h"
#include "platform/core/System.h"

namespace quor {

namespace {

constexpr double kTinyPivot = 1E-100;

// Serialises the workers' updates of ProcStat (its read-add-write must not interleave with
// the caller's own reports).
TCriticalSection& ProcStatLock() {
  static TCriticalSection lock;
  return lock;
}

void ReportFeedBack() {
  if (FeedBackProcType proc = MathFeedBackProc.load()) proc(ProcStat.load());
}

// Column c and row c of A^T A / Norm from the sums of column c, sums[j - k] for j >= c (c, k
// 0-based); sums may be the column itself.
void StoreSquareColumn(const double* sums, int k, int c, double norm, TDouble2DArray& res) {
  double* col = res[static_cast<size_t>(c)].data();
  for (size_t j = static_cast<size_t>(c); j < res.size(); ++j) {
    const double v = sums[j - static_cast<size_t>(k)] / norm;
    col[j] = v;
    res[j][static_cast<size_t>(c)] = v;
  }
}

// Columns k..k+count-1 of A^T A / Norm (k 0-based), with their mirror rows, from the packed rows
// of A, summed at once into scratch storage; before(t) runs ahead of storing column k + t and
// stops the work when it returns false, so a stop leaves the later columns unwritten. Each sum is
// formed in the same order whatever the block, so workers and the caller's thread give the same
// bits.
template <typename Before>
bool SquareColumns(const detail::TRowMajor& a, int k, int count, double norm, TDouble2DArray& res,
                   std::vector<double>& sums, Before before) {
  const size_t len = static_cast<size_t>(a.Cols - k);
  sums.resize(static_cast<size_t>(count) * len);
  std::vector<double*> cols(static_cast<size_t>(count));
  for (int t = 0; t < count; ++t) cols[static_cast<size_t>(t)] = sums.data() + t * len;
  detail::CrossProductsBlock(a, k, count, cols.data());
  for (int t = 0; t < count; ++t) {
    if (!before(t)) return false;
    StoreSquareColumn(cols[static_cast<size_t>(t)], k, k + t, norm, res);
  }
  return true;
}

// The same on a worker, which has nothing to stop for: the sums gather in the block's own
// columns from row k on, where no other worker writes (theirs reach these columns above row k).
void SquareColumnsInPlace(const detail::TRowMajor& a, int k, int count, double norm,
                          TDouble2DArray& res) {
  std::vector<double*> cols(static_cast<size_t>(count));
  for (int t = 0; t < count; ++t)
    cols[static_cast<size_t>(t)] = res[static_cast<size_t>(k + t)].data() + k;
  detail::CrossProductsBlock(a, k, count, cols.data());
  for (int t = 0; t < count; ++t)
    StoreSquareColumn(cols[static_cast<size_t>(t)], k, k + t, norm, res);
}

// The product A * B (nr x nc, summing over inner) into MatRes, resized to fit. Every element
// goes through SetVal; when MatRes has no OnChange handler that is a plain store, so the
// product is written straight into its columns, unless MatRes is also an operand.
void ProductInto(const TMatrix* a, const TMatrix* b, TMatrix* MatRes, bool transA, bool transB,
                 int nr, int nc, int inner) {
  const detail::TMatView A{&a->Mat, transA}, B{&b->Mat, transB};
  std::vector<double*> cols(static_cast<size_t>(nc));
  if (!MatRes->OnChange && MatRes != a && MatRes != b) {
    MatRes->Resize(nc, nr);
    for (int c = 0; c < nc; ++c) cols[static_cast<size_t>(c)] = MatRes->Mat[static_cast<size_t>(c)].data();
    detail::MatMul(A, B, nr, nc, inner, cols.data());
    return;
  }
  const size_t rows = static_cast<size_t>(nr);
  std::vector<double> v(static_cast<size_t>(nc) * rows);
  for (int c = 0; c < nc; ++c) cols[static_cast<size_t>(c)] = v.data() + static_cast<size_t>(c) * rows;
  detail::MatMul(A, B, nr, nc, inner, cols.data());
  MatRes->Resize(nc, nr);
  for (int c = 1; c <= nc; ++c)
    for (int r = 1; r <= nr; ++r) MatRes->SetVal(c, r, v[static_cast<size_t>(c - 1) * rows + r - 1]);
}

TDoubleArray VectorValues(const TVector* v, int n) {
  TDoubleArray x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = v->GetVal(i + 1);
  return x;
}

TDouble2DArray NewBlock(int nCols, int nRows) {
  return TDouble2DArray(static_cast<size_t>(std::max(nCols, 0)),
                        TDoubleArray(static_cast<size_t>(std::max(nRows, 0)), 0.0));
}

// Implicit row scaling: v[i] = 1 / max |A(i, c)|, the maxima gathered column by column. False
// at the first row of zeros, or when stop() asks for it before a row.
template <typename Stop>
bool RowScales(const TDouble2DArray& a, int n, std::vector<double>& v, Stop stop) {
  std::fill(v.begin(), v.end(), 0.0);
  for (int c = 0; c < n; ++c) {
    const double* col = a[static_cast<size_t>(c)].data();
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = std::max(v[static_cast<size_t>(i)], std::fabs(col[i]));
  }
  for (int i = 0; i < n; ++i) {
    if (stop()) return false;
    if (v[static_cast<size_t>(i)] == 0.0) return false;
    v[static_cast<size_t>(i)] = 1.0 / v[static_cast<size_t>(i)];
  }
  return true;
}

enum class CroutResult { ok, singular, aborted };

// The sums of Crout's elimination for columns jt..jt+nt-1 over the earlier columns k in
// [kb, ke): U(i, j) -= U(i, k) * U(k, j) for k < min(i, j), k increasing, as column updates a
// group of sources at a time. In each group the few elements whose sums end inside the group
// go first, one by one.
void UpdateColumns(TDouble2DArray& a, int n, int jt, int nt, int kb, int ke) {
  constexpr int kGroup = detail::kScaledGroup;
  double* cols[detail::kScaledTargets];
  const double* src[kGroup];
  double x[detail::kScaledTargets * kGroup];
  for (int t = 0; t < nt; ++t) cols[t] = a[static_cast<size_t>(jt + t)].data();
  for (int k0 = kb; k0 < ke; k0 += kGroup) {
    const int count = std::min(kGroup, ke - k0);
    for (int k = 0; k < count; ++k) src[k] = a[static_cast<size_t>(k0 + k)].data();
    for (int t = 0; t < nt; ++t) {
      double* col = cols[t];
      for (int i = k0 + 1; i < k0 + count; ++i)
        for (int k = k0; k < i; ++k) col[i] -= src[k - k0][i] * col[k];
      std::copy_n(col + k0, count, x + t * kGroup);
    }
    detail::SubtractScaledColumns(cols, nt, src, x, count, k0 + count, n);
  }
}

// Crout's elimination with partial pivoting on the n x n block a, in place: afterwards the
// unit lower factor sits below the diagonal and the upper factor on and above it. perm[j] is
// the row exchanged with row j. A pivot below 1E-100 is replaced by 1E-100 so the work can
// finish; stop() is asked before each column and ends the work at once.
template <typename Stop>
CroutResult CroutEliminate(TDouble2DArray& a, int n, std::vector<double>& v,
                           std::vector<int>& perm, int& NumPerm, Stop stop) {
  auto at = [&a](int r, int c) -> double& {
    return a[static_cast<size_t>(c)][static_cast<size_t>(r)];
  };
  // Columns in blocks: the earlier columns update a whole block in one sweep (a row exchange
  // moves the partial sums along with the values, so it may come later), then each column of
  // the block takes the rest of its sums and its pivot in turn.
  CroutResult result = CroutResult::ok;
  for (int j = 0; j < n; ++j) {
    const int j0 = j - j % detail::kScaledTargets;
    const int nt = std::min(detail::kScaledTargets, n - j0);
    if (stop()) return CroutResult::aborted;
    if (j == j0) {
      // The row exchanges so far reach the block's columns only now, each within its column.
      for (int t = j0; t < j0 + nt; ++t) {
        double* col = a[static_cast<size_t>(t)].data();
        for (int s = 0; s < j0; ++s) std::swap(col[s], col[perm[static_cast<size_t>(s)]]);
      }
      UpdateColumns(a, n, j0, nt, 0, j0);
    }
    UpdateColumns(a, n, j, 1, j0, j);
    double big = 0.0;
    int p = j;
    for (int i = j; i < n; ++i) {
      const double dum = v[static_cast<size_t>(i)] * std::fabs(at(i, j));
      if (dum >= big) {  // ties go to the later row
        big = dum;
        p = i;
      }
    }
    if (p != j) {
      for (int c = 0; c < j0 + nt; ++c) std::swap(at(p, c), at(j, c));
      NumPerm = -NumPerm;
      v[static_cast<size_t>(p)] = v[static_cast<size_t>(j)];
    }
    perm[static_cast<size_t>(j)] = p;
    if (std::fabs(at(j, j)) < kTinyPivot) {
      at(j, j) = kTinyPivot;
      result = CroutResult::singular;
    }
    if (j < n - 1) {
      const double d = at(j, j);
      for (int i = j + 1; i < n; ++i) at(i, j) /= d;
    }
  }
  return result;
}

// ---- Golub-Reinsch singular value decomposition, used for the spectral norm

class SvdFailed {};

double Pythag(double a, double b) {
  const double absa = std::fabs(a), absb = std::fabs(b);
  if (absa > absb) return absa * std::sqrt(1.0 + (absb / absa) * (absb / absa));
  return absb == 0.0 ? 0.0 : absb * std::sqrt(1.0 + (absa / absb) * (absa / absb));
}

double SignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// One progress step of the decomposition; an abort ends it.
void SvdStep() {
  if (MathProcStep()) throw SvdFailed();
}

// Decomposes the m x n matrix a (row-major, a[i * n + j]) into U (left in a), the singular
// values w and V (n x n, row-major). Throws SvdFailed when aborted or not converging.
class Svd {
 public:
  Svd(std::vector<double>& a, int m, int n)
      : w(static_cast<size_t>(n)), v(static_cast<size_t>(n) * n), a_(a), m_(m), n_(n),
        rv1_(static_cast<size_t>(n)) {}

  void Run() {
    Bidiagonalise();
    AccumulateRight();
    AccumulateLeft();
    Diagonalise();
  }

  std::vector<double> w, v;

 private:
  double& A(int i, int j) { return a_[static_cast<size_t>(i) * n_ + j]; }
  double& V(int i, int j) { return v[static_cast<size_t>(i) * n_ + j]; }
  double& W(int i) { return w[static_cast<size_t>(i)]; }
  double& R(int i) { return rv1_[static_cast<size_t>(i)]; }

  // Householder reduction to bidiagonal form.
  void Bidiagonalise() {
    double g = 0.0, scale = 0.0;
    for (int i = 0; i < n_; ++i) {
      SvdStep();
      const int l = i + 1;
      R(i) = scale * g;
      g = scale = 0.0;
      double s = 0.0;
      if (i < m_) {
        for (int k = i; k < m_; ++k) scale += std::fabs(A(k, i));
        if (scale != 0.0) {
          for (int k = i; k < m_; ++k) {
            A(k, i) /= scale;
            s += A(k, i) * A(k, i);
          }
          double f = A(i, i);
          g = -SignOf(std::sqrt(s), f);
          const double h = f * g - s;
          A(i, i) = f - g;
          for (int j = l; j < n_; ++j) {
            s = 0.0;
            for (int k = i; k < m_; ++k) s += A(k, i) * A(k, j);
            f = s / h;
            for (int k = i; k < m_; ++k) A(k, j) += f * A(k, i);
          }
          for (int k = i; k < m_; ++k) A(k, i) *= scale;
        }
      }
      W(i) = scale * g;
      g = s = scale = 0.0;
      if (i < m_ && i != n_ - 1) {
        for (int k = l; k < n_; ++k) scale += std::fabs(A(i, k));
        if (scale != 0.0) {
          for (int k = l; k < n_; ++k) {
            A(i, k) /= scale;
            s += A(i, k) * A(i, k);
          }
          const double f = A(i, l);
          g = -SignOf(std::sqrt(s), f);
          const double h = f * g - s;
          A(i, l) = f - g;
          for (int k = l; k < n_; ++k) R(k) = A(i, k) / h;
          for (int j = l; j < m_; ++j) {
            s = 0.0;
            for (int k = l; k < n_; ++k) s += A(j, k) * A(i, k);
            for (int k = l; k < n_; ++k) A(j, k) += s * R(k);
          }
          for (int k = l; k < n_; ++k) A(i, k) *= scale;
        }
      }
      anorm_ = std::max(anorm_, std::fabs(W(i)) + std::fabs(R(i)));
    }
  }

  void AccumulateRight() {
    double g = 0.0;
    int l = n_;
    for (int i = n_ - 1; i >= 0; --i) {
      SvdStep();
      if (i < n_ - 1) {
        if (g != 0.0) {
          for (int j = l; j < n_; ++j) V(j, i) = (A(i, j) / A(i, l)) / g;
          for (int j = l; j < n_; ++j) {
            double s = 0.0;
            for (int k = l; k < n_; ++k) s += A(i, k) * V(k, j);
            for (int k = l; k < n_; ++k) V(k, j) += s * V(k, i);
          }
        }
        for (int j = l; j < n_; ++j) V(i, j) = V(j, i) = 0.0;
      }
      V(i, i) = 1.0;
      g = R(i);
      l = i;
    }
  }

  void AccumulateLeft() {
    for (int i = std::min(m_, n_) - 1; i >= 0; --i) {
      SvdStep();
      const int l = i + 1;
      double g = W(i);
      for (int j = l; j < n_; ++j) A(i, j) = 0.0;
      if (g != 0.0) {
        g = 1.0 / g;
        for (int j = l; j < n_; ++j) {
          double s = 0.0;
          for (int k = l; k < m_; ++k) s += A(k, i) * A(k, j);
          const double f = (s / A(i, i)) * g;
          for (int k = i; k < m_; ++k) A(k, j) += f * A(k, i);
        }
        for (int j = i; j < m_; ++j) A(j, i) *= g;
      } else {
        for (int j = i; j < m_; ++j) A(j, i) = 0.0;
      }
      A(i, i) += 1.0;
    }
  }

  // Implicit-shift QR on the bidiagonal form, at most 30 iterations per singular value.
  void Diagonalise() {
    for (int k = n_ - 1; k >= 0; --k) {
      SvdStep();
      for (int its = 1;; ++its) {
        bool flag = true;
        int l = k, nm = 0;
        for (; l >= 0; --l) {
          nm = l - 1;
          // R(0) is always 0, so the scan stops at l = 0 before reading W(-1).
          if (std::fabs(R(l)) + anorm_ == anorm_) {
            flag = false;
            break;
          }
          if (std::fabs(W(nm)) + anorm_ == anorm_) break;
        }
        if (flag) CancelSuperdiagonal(l, k, nm);
        const double z = W(k);
        if (l == k) {
          if (z < 0.0) {
            W(k) = -z;
            for (int j = 0; j < n_; ++j) V(j, k) = -V(j, k);
          }
          break;
        }
        if (its == 30) throw SvdFailed();
        QrSweep(l, k);
      }
    }
  }

  void CancelSuperdiagonal(int l, int k, int nm) {
    double c = 0.0, s = 1.0;
    for (int i = l; i <= k; ++i) {
      const double f = s * R(i);
      R(i) = c * R(i);
      if (std::fabs(f) + anorm_ == anorm_) break;
      const double g = W(i);
      double h = Pythag(f, g);
      W(i) = h;
      h = 1.0 / h;
      c = g * h;
      s = -f * h;
      for (int j = 0; j < m_; ++j) {
        const double y = A(j, nm), z = A(j, i);
        A(j, nm) = y * c + z * s;
        A(j, i) = z * c - y * s;
      }
    }
  }

  void QrSweep(int l, int k) {
    double x = W(l);
    const int nm = k - 1;
    double y = W(nm), g = R(nm), h = R(k), z = W(k);
    double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
    g = Pythag(f, 1.0);
    f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
    double c = 1.0, s = 1.0;
    for (int j = l; j <= nm; ++j) {
      const int i = j + 1;
      g = R(i);
      y = W(i);
      h = s * g;
      g = c * g;
      z = Pythag(f, h);
      R(j) = z;
      c = f / z;
      s = h / z;
      f = x * c + g * s;
      g = g * c - x * s;
      h = y * s;
      y *= c;
      for (int jj = 0; jj < n_; ++jj) {
        x = V(jj, j);
        z = V(jj, i);
        V(jj, j) = x * c + z * s;
        V(jj, i) = z * c - x * s;
      }
      z = Pythag(f, h);
      W(j) = z;
      if (z != 0.0) {
        z = 1.0 / z;
        c = f * z;
        s = h * z;
      }
      f = c * g + s * y;
      x = c * y - s * g;
      for (int jj = 0; jj < m_; ++jj) {
        y = A(jj, j);
        z = A(jj, i);
        A(jj, j) = y * c + z * s;
        A(jj, i) = z * c - y * s;
      }
    }
    R(l) = 0.0;
    R(k) = f;
    W(k) = x;
  }

  std::vector<double>& a_;
  const int m_, n_;
  std::vector<double> rv1_;
  double anorm_ = 0.0;
};


// ---- the substitutions of Invert

// Column i of the inverse from the factors in lu, as the plain substitutions read: forward from
// the first non-zero of the permuted unit vector, then backward.
void SubstituteOneColumn(const TDouble2DArray& lu, int n, const std::vector<int>& perm, int i,
                         std::vector<double>& w) {
  auto at = [&lu](int r, int c) { return lu[static_cast<size_t>(c)][static_cast<size_t>(r)]; };
  std::fill(w.begin(), w.end(), 0.0);
  w[static_cast<size_t>(i)] = 1.0;
  int first = -1;
  for (int j = 0; j < n; ++j) {
    const size_t pj = static_cast<size_t>(perm[static_cast<size_t>(j)]);
    double t = w[pj];
    w[pj] = w[static_cast<size_t>(j)];
    if (first >= 0) {
      for (int k = first; k < j; ++k) t -= at(j, k) * w[static_cast<size_t>(k)];
    } else if (t != 0.0) {
      first = j;
    }
    w[static_cast<size_t>(j)] = t;
  }
  for (int j = n - 1; j >= 0; --j) {
    double t = w[static_cast<size_t>(j)];
    for (int k = j + 1; k < n; ++k) t -= at(j, k) * w[static_cast<size_t>(k)];
    w[static_cast<size_t>(j)] = t / at(j, j);
  }
}

// Where the 1 of unit vector i stands once the row exchanges of the decomposition are applied:
// the first position the forward substitution has to work on.
std::vector<int> FirstNonZeros(const std::vector<int>& perm, int n) {
  std::vector<int> where(static_cast<size_t>(n)), at(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) where[static_cast<size_t>(i)] = at[static_cast<size_t>(i)] = i;
  for (int j = 0; j < n; ++j) {
    const int p = perm[static_cast<size_t>(j)];
    std::swap(at[static_cast<size_t>(j)], at[static_cast<size_t>(p)]);
    where[static_cast<size_t>(at[static_cast<size_t>(j)])] = j;
    where[static_cast<size_t>(at[static_cast<size_t>(p)])] = p;
  }
  return where;
}

// The columns of the inverse kWidth at a time, those whose forward substitution starts near
// each other together. With finite factors the products of the skipped leading zeros are zeros
// of either sign, and subtracting them leaves every value's bits as they are, so each column
// comes out as from SubstituteOneColumn.
constexpr int kWidth = 64;

void SubstituteColumns(const std::vector<double>& rowsLU, int n, const int* cols,
                       const std::vector<int>& first, int width, TDouble2DArray& res) {
  std::vector<double> w(static_cast<size_t>(n) * kWidth, 0.0);
  int from = n;
  for (int b = 0; b < width; ++b) {
    const int f = first[static_cast<size_t>(cols[b])];
    w[static_cast<size_t>(f) * kWidth + b] = 1.0;
    from = std::min(from, f);
  }
  const double* row = rowsLU.data();
  for (int j = from + 1; j < n; ++j)
    detail::SubtractRowCombination(w.data() + static_cast<size_t>(j) * kWidth,
                                   row + static_cast<size_t>(j) * n + from,
                                   w.data() + static_cast<size_t>(from) * kWidth, j - from,
                                   kWidth);
  for (int j = n - 1; j >= 0; --j) {
    double* wj = w.data() + static_cast<size_t>(j) * kWidth;
    detail::SubtractRowCombination(wj, row + static_cast<size_t>(j) * n + j + 1,
                                   wj + kWidth, n - 1 - j, kWidth);
    const double d = row[static_cast<size_t>(j) * n + j];
    for (int b = 0; b < kWidth; ++b) wj[b] /= d;
  }
  for (int b = 0; b < width; ++b)
    for (int j = 0; j < n; ++j)
      res[static_cast<size_t>(cols[b])][static_cast<size_t>(j)] =
          w[static_cast<size_t>(j) * kWidth + b];
}

// Every column of the inverse, counting a progress step (and asking about an abort) per column.
bool InvertFromLU(const TDouble2DArray& lu, int n, const std::vector<int>& perm,
                  TDouble2DArray& res) {
  bool finite = true;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) finite &= std::isfinite(lu[static_cast<size_t>(c)][static_cast<size_t>(r)]);
  if (!finite) {
    std::vector<double> w(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (MathProcStep()) return false;
      SubstituteOneColumn(lu, n, perm, i, w);
      res[static_cast<size_t>(i)] = w;
    }
    return true;
  }
  std::vector<double> rowsLU(static_cast<size_t>(n) * n);
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r)
      rowsLU[static_cast<size_t>(r) * n + c] = lu[static_cast<size_t>(c)][static_cast<size_t>(r)];
  const std::vector<int> first = FirstNonZeros(perm, n);
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&first](int a, int b) {
    return first[static_cast<size_t>(a)] < first[static_cast<size_t>(b)];
  });
  for (int i0 = 0; i0 < n; i0 += kWidth) {
    const int width = std::min(kWidth, n - i0);
    for (int b = 0; b < width; ++b)
      if (MathProcStep()) return false;
    SubstituteColumns(rowsLU, n, order.data() + i0, first, width, res);
  }
  return true;
}

}  // namespace

// ---- products

bool TMatrix::Multiply(const TMatrix* MatB, TMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FNCol != MatB->FNRow) return false;
  ProductInto(this, MatB, MatRes, false, false, FNRow, MatB->FNCol, FNCol);
  Changed();
  return true;
}

bool TMatrix::MultiplyTransposed(const TMatrix* MatB, TMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FNCol != MatB->FNCol) return false;
  ProductInto(this, MatB, MatRes, false, true, FNRow, MatB->FNRow, FNCol);
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TMatrix* MatB, TMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FNRow != MatB->FNRow) return false;
  ProductInto(this, MatB, MatRes, true, false, FNCol, MatB->FNCol, FNRow);
  Changed();
  return true;
}

bool TMatrix::Multiply(const TVector* VecB, TVector* VecRes) {
  if (VecB == nullptr || VecRes == nullptr || FNCol != VecB->NrOfElem()) return false;
  const TDoubleArray b = VectorValues(VecB, FNCol);
  TDoubleArray res(static_cast<size_t>(FNRow), 0.0);
  detail::MatVec(Mat, FNRow, FNCol, b.data(), res.data());
  VecRes->SetVecSize(FNRow);
  for (int r = 1; r <= FNRow; ++r) VecRes->SetVal(r, res[static_cast<size_t>(r) - 1]);
  Changed();
  return true;
}

bool TMatrix::TransposeAndMultiply(const TVector* VecB, TVector* VecRes) {
  if (VecB == nullptr || VecRes == nullptr || FNRow != VecB->NrOfElem()) return false;
  const TDoubleArray b = VectorValues(VecB, FNRow);
  TDoubleArray res(static_cast<size_t>(FNCol), 0.0);
  detail::MatTVec(Mat, FNRow, FNCol, b.data(), res.data());
  VecRes->SetVecSize(FNCol);
  for (int c = 1; c <= FNCol; ++c) VecRes->SetVal(c, res[static_cast<size_t>(c) - 1]);
  Changed();
  return true;
}

// ---- the cross-product matrix

namespace detail {
// Lets the caller of Square sleep until a worker finishes instead of polling without pause.
struct TSquareDone {
  std::mutex Lock;
  std::condition_variable Signal;
  int Finished = 0;
  std::atomic<bool> OutOfMemory{false};  // a worker could not get its working storage
};
}  // namespace detail

TMatSq1ColThread::~TMatSq1ColThread() {
  // Execute reads this object's fields, so it must have ended before they go.
  if (!Suspended()) WaitFor();
}

void TMatSq1ColThread::Execute() {
  // The caller must hear of the end in any case, or it would wait for this worker for ever.
  try {
    SquareColumnsInPlace(*FRows, Column - 1, Count, Norm, ResMat->Mat);
  } catch (const std::bad_alloc&) {
    FDone->OutOfMemory = true;
  }
  ProcStatLock().Enter();
  ProcStat.store(ProcStat.load() + Count);
  ProcStatLock().Leave();
  Terminate();
  {
    std::lock_guard<std::mutex> hold(FDone->Lock);
    ++FDone->Finished;
  }
  FDone->Signal.notify_one();
}

namespace {

// Hands out the columns from next on to the workers as they finish, until all are done.
template <typename NewWorker>
void RunSquareWorkers(std::vector<std::unique_ptr<TMatSq1ColThread>>& slots, int& next, int n,
                      detail::TSquareDone& done, NewWorker newWorker) {
  for (;;) {
    ReportFeedBack();
    int seen;
    {
      std::lock_guard<std::mutex> hold(done.Lock);
      seen = done.Finished;
    }
    bool allDone = true;
    for (auto& w : slots) {
      if (!w->Terminated()) {
        allDone = false;
      } else if (next <= n) {
        // Terminated is set inside Execute: wait until the thread has left the object.
        w->WaitFor();
        w.reset();
        w = newWorker();
        w->Start();
        allDone = false;
      }
    }
    if (allDone) break;
    // A worker that finished since `seen` was read ends the wait at once.
    std::unique_lock<std::mutex> hold(done.Lock);
    done.Signal.wait_for(hold, std::chrono::milliseconds(1),
                         [&] { return done.Finished != seen; });
  }
}

}  // namespace

bool TMatrix::Square(TMatrix* MatRes, double Norm, int NThreads) const {
  if (MatRes == nullptr) return false;
  const int n = FNCol;
  // The rows are copied before MatRes is resized, so squaring into the receiver itself works.
  detail::TRowMajor rows;
  try {
    rows = detail::ToRowMajor(Mat, FNRow, n);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  MatRes->Resize(n, n);
  // Columns go in blocks (the last may be shorter), each block to one worker; the feedback still
  // comes once per column.
  const int width = detail::CrossProductsBlockWidth(rows, NThreads);
  if (NThreads <= 1) {
    const auto before = [](int) {
      if (AbortMathProc.load()) return false;
      ProcStatLock().Enter();
      ProcStat.store(ProcStat.load() + 1.0);
      ProcStatLock().Leave();
      ReportFeedBack();
      return true;
    };
    std::vector<double> sums;
    try {
      for (int i = 0; i < n; i += width)
        if (!SquareColumns(rows, i, std::min(width, n - i), Norm, MatRes->Mat, sums, before))
          return false;
    } catch (const std::bad_alloc&) {
      Error(": not enough memory on heap");
    }
    return true;
  }

  detail::TSquareDone done;
  int next = 1;  // the next column to hand out
  auto newWorker = [&]() {
    auto w = std::make_unique<TMatSq1ColThread>();
    w->Column = next;
    w->Count = std::min(width, n - next + 1);
    next += w->Count;
    w->Norm = Norm;
    w->SrcMat = this;
    w->ResMat = MatRes;
    w->FRows = &rows;
    w->FDone = &done;
    return w;
  };
  std::vector<std::unique_ptr<TMatSq1ColThread>> slots;
  try {
    const int t = std::min(NThreads, (n + width - 1) / width);
    for (int i = 0; i < t; ++i) slots.push_back(newWorker());
    for (auto& w : slots) w->Start();
    RunSquareWorkers(slots, next, n, done, newWorker);
  } catch (const std::system_error&) {
    // A thread that could not start: the started ones finish (each destructor waits) first.
    slots.clear();
    Error(": not enough memory on heap");
  } catch (const std::bad_alloc&) {
    slots.clear();
    Error(": not enough memory on heap");
  }
  slots.clear();
  if (done.OutOfMemory) Error(": not enough memory on heap");
  ReportFeedBack();
  return true;
}

bool TMatrix::Square(TMatrix* MatRes, double Norm) const { return Square(MatRes, Norm, CPUCount); }

// ---- decompositions and the determinant

bool TMatrix::LUdecomposition(TMatrix* MatL, TMatrix* MatU, int& NumPerm) const {
  NumPerm = 1;
  if (FNCol != FNRow || MatL == nullptr || MatU == nullptr) return false;
  const int n = FNCol;
  // A receiver that is also one of the factors is read before either factor is written.
  std::unique_ptr<TMatrix> copy;
  const TMatrix* src = this;
  if (MatL == this) {
    copy = std::make_unique<TMatrix>(nullptr);
    copy->Clone(this);
    src = copy.get();
  }
  MatL->ResizeAndClear(n, n);
  MatU->Clone(src);
  std::vector<double> v(static_cast<size_t>(n));
  auto never = [] { return false; };
  if (!RowScales(MatU->Mat, n, v, never)) return false;
  std::vector<int> perm(static_cast<size_t>(n));
  if (CroutEliminate(MatU->Mat, n, v, perm, NumPerm, never) != CroutResult::ok) return false;
  for (int c = 1; c < n; ++c) {
    MatL->SetVal(c, c, 1.0);
    for (int r = c + 1; r <= n; ++r) {
      MatL->SetVal(c, r, MatU->GetVal(c, r));
      MatU->SetVal(c, r, 0.0);
    }
  }
  MatL->SetVal(n, n, 1.0);
  return true;
}

double TMatrix::Determinant() const {
  TMatrix l(nullptr), u(nullptr);
  int numPerm = 1;
  if (!LUdecomposition(&l, &u, numPerm)) return 0.0;
  double det = numPerm;
  for (int i = 1; i <= FNCol; ++i) det *= u.GetVal(i, i);
  return det;
}

bool TMatrix::CholeskyDecomp(TMatrix* MatL) {
  if (FNCol != FNRow || MatL == nullptr) return false;
  const int n = FNCol;
  auto at = [this](int r, int c) -> double& {
    return Mat[static_cast<size_t>(c)][static_cast<size_t>(r)];
  };
  std::vector<double> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      double s = at(j, i);
      for (int k = i - 1; k >= 0; --k) s -= at(k, i) * at(k, j);
      if (j == i) {
        // Not positive definite: stop before dividing by the missing root; MatL stays as it was.
        if (!(s > 0.0)) return false;
        p[static_cast<size_t>(i)] = std::sqrt(s);
      } else {
        at(i, j) = s / p[static_cast<size_t>(i)];
      }
    }
  MatL->Resize(n, n);
  for (int c = 0; c < n; ++c) {
    for (int r = c + 1; r < n; ++r) MatL->SetVal(c + 1, r + 1, at(c, r));
    MatL->SetVal(c + 1, c + 1, p[static_cast<size_t>(c)]);
  }
  return true;
}

// ---- inversion and balancing

bool TMatrix::Invert() {
  if (FNCol != FNRow || FNCol == 0) return false;
  const int n = FNCol;
  std::vector<int> perm;
  std::vector<double> v;
  TDouble2DArray lu, res;
  try {
    perm.resize(static_cast<size_t>(n));
    v.resize(static_cast<size_t>(n));
    // The decomposition works on a copy, so a singular or aborted inversion keeps the matrix.
    lu.assign(Mat.begin(), Mat.begin() + n);
    for (auto& col : lu) col.resize(static_cast<size_t>(n));
    res = NewBlock(n, n);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  auto aborted = [] { return AbortMathProc.load(); };
  auto stepAndAborted = [] { return MathProcStep(); };
  int numPerm = 1;
  bool ok = RowScales(lu, n, v, aborted) &&
            CroutEliminate(lu, n, v, perm, numPerm, stepAndAborted) == CroutResult::ok &&
            InvertFromLU(lu, n, perm, res);
  if (ok)
    for (int c = 0; c < n; ++c)
      std::copy(res[static_cast<size_t>(c)].begin(), res[static_cast<size_t>(c)].end(),
                Mat[static_cast<size_t>(c)].begin());
  Changed();
  return ok;
}

bool TMatrix::Balance() {
  if (FNCol != FNRow) return false;
  const int n = FNCol;
  auto at = [this](int r, int c) -> double& {
    return Mat[static_cast<size_t>(c)][static_cast<size_t>(r)];
  };
  // Each step balances one row against its column and lowers the off-diagonal sum, so the
  // factors approach 1 and the sweeps end.
  for (;;) {
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
      double R = 0.0, C = 0.0;
      for (int j = 0; j < n; ++j)
        if (j != i) {
          R += std::fabs(at(i, j));
          C += std::fabs(at(j, i));
        }
      // R = 0 would give a factor of 0; such a row has nothing to balance.
      if (C == 0.0 || R == 0.0) continue;
      const double f = std::sqrt(R / C);
      for (int j = 0; j < n; ++j)
        if (j != i) {
          at(i, j) /= f;
          at(j, i) *= f;
        }
      largest = std::max(largest, f);
    }
    if (!(largest >= 1.05)) return true;
  }
}

// ---- norms

namespace {

// The exponent that brings Largest near 1 when it lies beyond 2^+-400, else 0.
int PowerOfTwoOutsideRange(double Largest) {
  if (!(Largest > 0) || std::isinf(Largest)) return 0;
  const int e = std::ilogb(Largest);
  return e > 400 || e < -400 ? e : 0;
}

double MaxAbsElement(const TDouble2DArray& Columns) {
  double m = 0.0;
  for (const auto& col : Columns)
    for (double x : col) m = std::max(m, std::fabs(x));
  return m;
}

}  // namespace

double TMatrix::Norm(TNormType nt) const {
  switch (nt) {
    case ntColwise: {
      double best = 0.0;
      for (int c = 0; c < FNCol; ++c) {
        double s = 0.0;
        const double* col = Mat[static_cast<size_t>(c)].data();
        for (int r = 0; r < FNRow; ++r) s += std::fabs(col[r]);
        best = std::max(best, s);
      }
      return best;
    }
    case ntRowwise: {
      double best = 0.0;
      for (int r = 0; r < FNRow; ++r) {
        double s = 0.0;
        for (int c = 0; c < FNCol; ++c)
          s += std::fabs(Mat[static_cast<size_t>(c)][static_cast<size_t>(r)]);
        best = std::max(best, s);
      }
      return best;
    }
    case ntFrobenius: {
      // Squares of entries beyond about 1e154 overflow and those below 1e-154 vanish: then the
      // sum is taken again over entries scaled by an exact power of two.
      const auto sumOfSquares = [this](double Scale) {
        double s = 0.0;
        for (int c = 0; c < FNCol; ++c)
          for (int r = 0; r < FNRow; ++r) {
            const double x = Mat[static_cast<size_t>(c)][static_cast<size_t>(r)] * Scale;
            s += x * x;
          }
        return s;
      };
      const double s = sumOfSquares(1.0);
      const int e = PowerOfTwoOutsideRange(MaxAbsElement(Mat));
      if (e == 0 || !(std::isinf(s) || s < 0x1p-900)) return std::sqrt(s);
      return std::ldexp(std::sqrt(sumOfSquares(std::ldexp(1.0, -e))), e);
    }
    case ntSpectral: {
      const int m = FNRow, n = FNCol;
      if (m == 0 || n == 0) return 0.0;
      std::vector<double> a(static_cast<size_t>(m) * n);
      for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
          a[static_cast<size_t>(r) * n + c] = Mat[static_cast<size_t>(c)][static_cast<size_t>(r)];
      // Entries far from 1 are scaled by an exact power of two first, so the decomposition's
      // squares neither overflow nor vanish; ordinary matrices are taken as they are.
      const int e = PowerOfTwoOutsideRange(MaxAbsElement(Mat));
      if (e != 0)
        for (double& x : a) x = std::ldexp(x, -e);
      Svd svd(a, m, n);
      try {
        svd.Run();
      } catch (const SvdFailed&) {
        throw EQuorMatrixError("near singular covariance matrix");
      }
      double best = 0.0;
      for (double x : svd.w) best = std::max(best, x);
      return std::ldexp(best, e);
    }
  }
  return 0.0;
}

}  // namespace quor
