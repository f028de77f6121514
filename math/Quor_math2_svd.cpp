// Golub-Reinsch singular value decomposition on TMatrix columns and the least-squares solver
// built on it. The matrices are worked on in place through their column arrays; every inner
// loop runs down a column, so the access stays contiguous.
#include <algorithm>
#include <cmath>
#include <vector>

#include "math/internal/Quor_math2_svd.h"

namespace quor {

namespace {

// |b| with the sign of a.
double SignOf(double a, double b) { return a < 0 ? -std::fabs(b) : std::fabs(b); }

// The working state of one decomposition: a[j][i] is element (row i, column j) of the m x n
// matrix, v[j][i] likewise of the n x n matrix.
class TSvdWork {
 public:
  TSvdWork(TMatrix* A, TMatrix* V, double* w, int m, int n)
      : m_(m), n_(n), w_(w), rv1_(static_cast<size_t>(n)), tmp_(static_cast<size_t>(m)) {
    for (int j = 0; j < n; ++j) {
      a_.push_back(A->Mat[static_cast<size_t>(j)].data());
      v_.push_back(V->Mat[static_cast<size_t>(j)].data());
    }
  }

  // False when aborted; Converged tells whether every value converged.
  bool Run(bool& Converged) {
    Converged = true;
    return Householder() && AccumulateRight() && AccumulateLeft() && Diagonalise(Converged);
  }

 private:
  double& A(int i, int j) { return a_[static_cast<size_t>(j)][i]; }
  double& V(int i, int j) { return v_[static_cast<size_t>(j)][i]; }

  bool Householder();
  void ColumnTransform(int i);
  void RowTransform(int i);
  bool AccumulateRight();
  bool AccumulateLeft();
  bool Diagonalise(bool& Converged);
  void CancelAndTestSplit(int k, int& l);
  void QrSweep(int l, int k);
  void RotateColumns(std::vector<double*>& M, int rows, int c1, int c2, double c, double s);

  int m_, n_;
  double* w_;
  std::vector<double*> a_, v_;
  std::vector<double> rv1_, tmp_;
  double g_ = 0, scale_ = 0, anorm_ = 0;
};

bool TSvdWork::Householder() {
  for (int i = 0; i < n_; ++i) {
    rv1_[static_cast<size_t>(i)] = scale_ * g_;
    ColumnTransform(i);
    w_[i] = scale_ * g_;
    RowTransform(i);
    anorm_ = std::max(anorm_, std::fabs(w_[i]) + std::fabs(rv1_[static_cast<size_t>(i)]));
    if (MathProcStep()) return false;
  }
  return true;
}

// Zeroes column i below the diagonal.
void TSvdWork::ColumnTransform(int i) {
  g_ = scale_ = 0;
  double* ci = a_[static_cast<size_t>(i)];
  for (int k = i; k < m_; ++k) scale_ += std::fabs(ci[k]);
  if (scale_ == 0) return;
  double s = 0;
  for (int k = i; k < m_; ++k) {
    ci[k] /= scale_;
    s += ci[k] * ci[k];
  }
  const double f = ci[i];
  g_ = -SignOf(f, std::sqrt(s));
  const double h = f * g_ - s;
  ci[i] = f - g_;
  for (int j = i + 1; j < n_; ++j) {
    double* cj = a_[static_cast<size_t>(j)];
    double sum = 0;
    for (int k = i; k < m_; ++k) sum += ci[k] * cj[k];
    const double fj = sum / h;
    for (int k = i; k < m_; ++k) cj[k] += fj * ci[k];
  }
  for (int k = i; k < m_; ++k) ci[k] *= scale_;
}

// Zeroes row i right of the super-diagonal. The row sums are gathered column by column, each
// in the order of its terms, so the result is that of the row-wise loop.
void TSvdWork::RowTransform(int i) {
  g_ = scale_ = 0;
  const int l = i + 1;
  if (i == n_ - 1) return;
  for (int k = l; k < n_; ++k) scale_ += std::fabs(A(i, k));
  if (scale_ == 0) return;
  double s = 0;
  for (int k = l; k < n_; ++k) {
    A(i, k) /= scale_;
    s += A(i, k) * A(i, k);
  }
  const double f = A(i, l);
  g_ = -SignOf(f, std::sqrt(s));
  const double h = f * g_ - s;
  A(i, l) = f - g_;
  for (int k = l; k < n_; ++k) rv1_[static_cast<size_t>(k)] = A(i, k) / h;
  std::fill(tmp_.begin() + l, tmp_.end(), 0.0);
  for (int k = l; k < n_; ++k) {
    const double* ck = a_[static_cast<size_t>(k)];
    const double aik = ck[i];
    for (int j = l; j < m_; ++j) tmp_[static_cast<size_t>(j)] += ck[j] * aik;
  }
  for (int k = l; k < n_; ++k) {
    double* ck = a_[static_cast<size_t>(k)];
    const double r = rv1_[static_cast<size_t>(k)];
    for (int j = l; j < m_; ++j) ck[j] += tmp_[static_cast<size_t>(j)] * r;
  }
  for (int k = l; k < n_; ++k) A(i, k) *= scale_;
}

bool TSvdWork::AccumulateRight() {
  int l = n_;
  double g = 0;
  for (int i = n_ - 1; i >= 0; --i) {
    if (i < n_ - 1) {
      if (g != 0) {
        double* vi = v_[static_cast<size_t>(i)];
        for (int k = l; k < n_; ++k) tmp_[static_cast<size_t>(k)] = A(i, k);
        for (int j = l; j < n_; ++j) vi[j] = (tmp_[static_cast<size_t>(j)] / A(i, l)) / g;
        for (int j = l; j < n_; ++j) {
          double* vj = v_[static_cast<size_t>(j)];
          double s = 0;
          for (int k = l; k < n_; ++k) s += tmp_[static_cast<size_t>(k)] * vj[k];
          for (int k = l; k < n_; ++k) vj[k] += s * vi[k];
        }
      }
      for (int j = l; j < n_; ++j) V(i, j) = V(j, i) = 0;
    }
    V(i, i) = 1;
    g = rv1_[static_cast<size_t>(i)];
    l = i;
    if (MathProcStep()) return false;
  }
  return true;
}

bool TSvdWork::AccumulateLeft() {
  for (int i = n_ - 1; i >= 0; --i) {
    const int l = i + 1;
    double g = w_[i];
    for (int j = l; j < n_; ++j) A(i, j) = 0;
    double* ci = a_[static_cast<size_t>(i)];
    if (g != 0) {
      g = 1 / g;
      for (int j = l; j < n_; ++j) {
        double* cj = a_[static_cast<size_t>(j)];
        double s = 0;
        for (int k = l; k < m_; ++k) s += ci[k] * cj[k];
        const double f = (s / ci[i]) * g;
        for (int k = i; k < m_; ++k) cj[k] += f * ci[k];
      }
      for (int j = i; j < m_; ++j) ci[j] *= g;
    } else {
      for (int j = i; j < m_; ++j) ci[j] = 0;
    }
    ++ci[i];
    if (MathProcStep()) return false;
  }
  return true;
}

// Columns c1 and c2 of M become c * c1 + s * c2 and c * c2 - s * c1.
void TSvdWork::RotateColumns(std::vector<double*>& M, int rows, int c1, int c2, double c,
                             double s) {
  double* p = M[static_cast<size_t>(c1)];
  double* q = M[static_cast<size_t>(c2)];
  for (int r = 0; r < rows; ++r) {
    const double y = p[r], z = q[r];
    p[r] = y * c + z * s;
    q[r] = z * c - y * s;
  }
}

// Finds the start l of the unreduced block ending at k; where a diagonal element is negligible
// the super-diagonal element above it is rotated away. rv1[0] is always 0; testing l = 0 by
// index also holds when a NaN makes every comparison fail.
void TSvdWork::CancelAndTestSplit(int k, int& l) {
  for (l = k; l >= 0; --l) {
    if (l == 0 || std::fabs(rv1_[static_cast<size_t>(l)]) + anorm_ == anorm_) return;
    if (std::fabs(w_[l - 1]) + anorm_ == anorm_) break;
  }
  const int nm = l - 1;
  double c = 0, s = 1;
  for (int i = l; i <= k; ++i) {
    const double f = s * rv1_[static_cast<size_t>(i)];
    rv1_[static_cast<size_t>(i)] *= c;
    if (std::fabs(f) + anorm_ == anorm_) break;
    const double g = w_[i];
    double h = std::hypot(f, g);
    w_[i] = h;
    h = 1 / h;
    c = g * h;
    s = -f * h;
    RotateColumns(a_, m_, nm, i, c, s);
  }
}

void TSvdWork::QrSweep(int l, int k) {
  double x = w_[l];
  const int nm = k - 1;
  double y = w_[nm], z = w_[k];
  double g = rv1_[static_cast<size_t>(nm)], h = rv1_[static_cast<size_t>(k)];
  double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
  g = std::hypot(f, 1.0);
  f = ((x - z) * (x + z) + h * ((y / (f + SignOf(f, g))) - h)) / x;
  double c = 1, s = 1;
  for (int j = l; j <= nm; ++j) {
    const int i = j + 1;
    g = rv1_[static_cast<size_t>(i)];
    y = w_[i];
    h = s * g;
    g = c * g;
    z = std::hypot(f, h);
    rv1_[static_cast<size_t>(j)] = z;
    c = f / z;
    s = h / z;
    f = x * c + g * s;
    g = g * c - x * s;
    h = y * s;
    y *= c;
    RotateColumns(v_, n_, j, i, c, s);
    z = std::hypot(f, h);
    w_[j] = z;
    if (z != 0) {
      z = 1 / z;
      c = f * z;
      s = h * z;
    }
    f = c * g + s * y;
    x = c * y - s * g;
    RotateColumns(a_, m_, j, i, c, s);
  }
  rv1_[static_cast<size_t>(l)] = 0;
  rv1_[static_cast<size_t>(k)] = f;
  w_[k] = x;
}

bool TSvdWork::Diagonalise(bool& Converged) {
  constexpr int kMaxSweeps = 29;
  for (int k = n_ - 1; k >= 0; --k) {
    for (int sweeps = 0;; ++sweeps) {
      int l = 0;
      CancelAndTestSplit(k, l);
      if (l == k) {
        if (w_[k] < 0) {
          w_[k] = -w_[k];
          double* vk = v_[static_cast<size_t>(k)];
          for (int j = 0; j < n_; ++j) vk[j] = -vk[j];
        }
        break;
      }
      if (sweeps == kMaxSweeps) {
        Converged = false;
        break;
      }
      QrSweep(l, k);
    }
    if (MathProcStep()) return false;
  }
  return true;
}

// Entries so large or small that their squares and products leave the double range are
// scaled by a power of two first (exact, so the factors come out as they would unscaled);
// the result is the exponent to apply to the singular values afterwards.
int ScaleIntoRange(TMatrix* A, int m, int n) {
  double big = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) big = std::max(big, std::fabs(A->Mat[static_cast<size_t>(j)][static_cast<size_t>(i)]));
  if (!(big > 0) || std::isinf(big)) return 0;
  const int e = std::ilogb(big);
  if (std::abs(e) < 256) return 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) {
      double& x = A->Mat[static_cast<size_t>(j)][static_cast<size_t>(i)];
      x = std::ldexp(x, -e);
    }
  return e;
}

}  // namespace

bool SvdDecompose(TMatrix* A, TMatrix* V, TVector* w) {
  const int n = A->NrOfColumns(), m = A->NrOfRows();
  // Zero rows added below change neither the singular values nor V; U loses them again.
  const bool padded = m < n;
  if (padded) A->Resize(n, n);
  if (V->NrOfColumns() != n || V->NrOfRows() != n) V->Resize(n, n);
  std::vector<double> wv(static_cast<size_t>(n));
  bool converged = true;
  const int exponent = ScaleIntoRange(A, std::max(m, n), n);
  TSvdWork work(A, V, wv.data(), std::max(m, n), n);
  const bool done = work.Run(converged);
  for (double& x : wv) x = std::ldexp(x, exponent);
  if (padded) A->Resize(n, m);
  if (w->NrOfElem() != n) w->Resize(n);
  for (int j = 1; j <= n; ++j) w->SetVal(j, wv[static_cast<size_t>(j) - 1]);
  A->Changed();
  V->Changed();
  return done && converged;
}

bool SvdBackSubstitute(const TMatrix* U, const TMatrix* V, const TVector* w, const TVector* b,
                       TVector* x, TVector* Errors) {
  const int n = U->NrOfColumns(), m = U->NrOfRows();
  std::vector<double> t(static_cast<size_t>(n), 0.0);
  for (int j = 1; j <= n; ++j) {
    const double wj = w->GetVal(j);
    if (wj == 0) continue;
    const TDoubleArray& uj = U->Mat[static_cast<size_t>(j) - 1];
    double s = 0;
    for (int r = 1; r <= m; ++r) s += uj[static_cast<size_t>(r) - 1] * b->GetVal(r);
    t[static_cast<size_t>(j) - 1] = s / wj;
  }
  if (x->NrOfElem() != n) x->Resize(n);
  for (int r = 1; r <= n; ++r) {
    double s = 0;
    for (int c = 1; c <= n; ++c) s += V->GetVal(c, r) * t[static_cast<size_t>(c) - 1];
    x->SetVal(r, s);
  }
  if (Errors == nullptr) return true;
  if (Errors->NrOfElem() != n) Errors->Resize(n);
  for (int r = 1; r <= n; ++r) {
    double s = 0;
    for (int c = 1; c <= n; ++c) {
      const double wc = w->GetVal(c);
      if (wc != 0) s += V->GetVal(c, r) * V->GetVal(c, r) / (wc * wc);
    }
    Errors->SetVal(r, std::sqrt(s));
  }
  return true;
}

bool SvdSolveLeastSquares(TMatrix* A, const TVector* b, TVector* x, TVector* Errors,
                          bool& NearSingular) {
  NearSingular = false;
  const int n = A->NrOfColumns(), m = A->NrOfRows();
  if (b == nullptr || b->NrOfElem() != m) return false;
  for (int r = 1; r <= m; ++r)
    if (!std::isfinite(b->GetVal(r))) return false;
  // Each column is brought to a magnitude of about 1 by a power of two (exact), so that columns
  // of very different scales lose no digits to one another; x and its errors are scaled back.
  std::vector<int> scale(static_cast<size_t>(n), 0);
  for (int j = 0; j < n; ++j) {
    TDoubleArray& col = A->Mat[static_cast<size_t>(j)];
    double big = 0;
    for (int r = 0; r < m; ++r) {
      if (!std::isfinite(col[static_cast<size_t>(r)])) return false;
      big = std::max(big, std::fabs(col[static_cast<size_t>(r)]));
    }
    if (big == 0) continue;
    scale[static_cast<size_t>(j)] = std::ilogb(big);
    for (int r = 0; r < m; ++r)
      col[static_cast<size_t>(r)] = std::ldexp(col[static_cast<size_t>(r)], -scale[static_cast<size_t>(j)]);
  }
  TMatrix V(nullptr);
  TVector w(nullptr);
  V.Resize(n, n);
  w.Resize(n);
  if (!SvdDecompose(A, &V, &w)) return false;
  double wmax = 0;
  for (int j = 1; j <= n; ++j) wmax = std::max(wmax, w.GetVal(j));
  const double limit = 1e-14 * wmax;
  for (int j = 1; j <= n; ++j) {
    if (!(w.GetVal(j) >= limit) || w.GetVal(j) == 0) {
      w.SetVal(j, 0);
      NearSingular = true;
    }
  }
  TVector y(nullptr), err(nullptr);
  SvdBackSubstitute(A, &V, &w, b, &y, Errors != nullptr ? &err : nullptr);
  for (int j = 1; j <= n; ++j) {
    const int e = scale[static_cast<size_t>(j) - 1];
    y.SetVal(j, std::ldexp(y.GetVal(j), -e));
    if (!std::isfinite(y.GetVal(j))) return false;  // overflow on scaling back
    if (Errors != nullptr) err.SetVal(j, std::ldexp(err.GetVal(j), -e));
  }
  if (x->NrOfElem() != n) x->Resize(n);
  for (int j = 1; j <= n; ++j) x->SetVal(j, y.GetVal(j));
  if (Errors != nullptr) {
    if (Errors->NrOfElem() != n) Errors->Resize(n);
    for (int j = 1; j <= n; ++j) Errors->SetVal(j, err.GetVal(j));
  }
  return true;
}

}  // namespace quor
