// Multivariate building blocks on data matrices (objects in rows, variables in columns):
// covariance-type matrices, the cyclic Jacobi eigen decomposition with its one stored result,
// principal components, the pseudo-inverse, Mahalanobis distance and Fisher's ratio.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "math/Quor_math2.h"
#include "math/internal/Quor_math2_eigen.h"
#include "math/internal/Quor_math2_svd.h"

namespace quor {

namespace {

// The one eigen result of the unit; components[(k - 1) * n + (c - 1)] is component c of
// eigenvector k.
struct TEigenResult {
  int n = 0;
  std::vector<double> values;
  std::vector<double> vectors;
};

TEigenResult& Eigen() {
  static TEigenResult result;
  return result;
}

// Routines of the unit start with no abort request pending.
const bool kAbortCleared = (AbortMathProc = false, true);

// Adds Count steps to ProcStat and reports them; true when asked to stop.
bool ReportSteps(double Count) {
  ProcStat = ProcStat + Count - 1;
  return MathProcStep();
}

double CovarEntry(const TMatrix* M, int ci, int cj, int LowRow, int HighRow, int Mode,
                  const std::vector<double>& Mean, const std::vector<double>& Var, int i,
                  int j) {
  const TDoubleArray& a = M->Mat[static_cast<size_t>(ci) - 1];
  const TDoubleArray& b = M->Mat[static_cast<size_t>(cj) - 1];
  const double mi = Mean[static_cast<size_t>(i)], mj = Mean[static_cast<size_t>(j)];
  const double N1 = HighRow - LowRow;  // N - 1
  double s = 0;
  for (int r = LowRow - 1; r < HighRow; ++r) {
    const double x = a[static_cast<size_t>(r)], y = b[static_cast<size_t>(r)];
    switch (Mode) {
      case 0: s += x * y; break;
      case 4: s += (x - y) * (x - y); break;
      default: s += (x - mi) * (y - mj); break;
    }
  }
  if (Mode == 0 || Mode == 1 || Mode == 4) return s / N1;
  if (Mode != 2 && Mode != 3) return 0;
  double sd = std::sqrt(Var[static_cast<size_t>(i)] * Var[static_cast<size_t>(j)]);
  if (sd == 0) sd = 1e-38;
  const double r = s / sd / N1;
  return Mode == 2 ? (i == j ? 1 : r) : r * r;
}

// One sweep of the cyclic Jacobi method over all pairs p < q. a[q][p] is element (row p,
// column q); v[k][i] component i of vector k. False when aborted.
bool JacobiSweep(std::vector<double*>& a, std::vector<double>& v, std::vector<double>& d,
                 std::vector<double>& z, int n, int Pass, double Threshold) {
  auto V = [&](int i, int k) -> double& { return v[static_cast<size_t>(k) * n + i]; };
  auto A = [&](int p, int q) -> double& { return a[static_cast<size_t>(q)][p]; };
  auto rotate = [](double& g, double& h, double s, double tau) {
    const double gg = g, hh = h;
    g = gg - s * (hh + gg * tau);
    h = hh + s * (gg - hh * tau);
  };
  for (int p = 0; p < n - 1; ++p)
    for (int q = p + 1; q < n; ++q) {
      if (MathProcStep()) return false;
      const double apq = A(p, q);
      const double g = 200 * std::fabs(apq);
      double& dp = d[static_cast<size_t>(p)];
      double& dq = d[static_cast<size_t>(q)];
      if (Pass > 4 && std::fabs(dp) + g == std::fabs(dp) && std::fabs(dq) + g == std::fabs(dq)) {
        A(p, q) = 0;
        continue;
      }
      if (!(std::fabs(apq) > Threshold)) continue;
      double h = dq - dp, t;
      if (std::fabs(h) + g == std::fabs(h)) {
        t = apq / h;
      } else {
        const double theta = h / (2 * apq);
        t = 1 / (std::fabs(theta) + std::hypot(theta, 1.0));
        if (theta < 0) t = -t;
      }
      const double c = 1 / std::hypot(t, 1.0), s = t * c, tau = s / (1 + c);
      h = t * apq;
      z[static_cast<size_t>(p)] -= h;
      z[static_cast<size_t>(q)] += h;
      dp -= h;
      dq += h;
      A(p, q) = 0;
      for (int j = 0; j < p; ++j) rotate(A(j, p), A(j, q), s, tau);
      for (int j = p + 1; j < q; ++j) rotate(A(p, j), A(j, q), s, tau);
      for (int j = q + 1; j < n; ++j) rotate(A(p, j), A(q, j), s, tau);
      for (int j = 0; j < n; ++j) rotate(V(j, p), V(j, q), s, tau);
    }
  return true;
}

double OffDiagonalSum(const std::vector<double*>& a, int n) {
  double sum = 0;
  for (int q = 1; q < n; ++q)
    for (int p = 0; p < q; ++p) sum += std::fabs(a[static_cast<size_t>(q)][p]);
  return sum;
}

}  // namespace

bool CalcCovar(const TMatrix* InMat, TMatrix* CovMat, int LowCol, int HighCol, int LowRow,
               int HighRow, int Mode) {
  AbortMathProc = false;
  InMat->MakeValidColRange(LowCol, HighCol);
  InMat->MakeValidRowRange(LowRow, HighRow);
  const int p = HighCol - LowCol + 1, N = HighRow - LowRow + 1;
  if (CovMat->NrOfColumns() < p || CovMat->NrOfRows() < p) return false;
  // A single object has no spread to divide by.
  if (N < 2) return false;
  std::vector<double> mean(static_cast<size_t>(p), 0.0), var(static_cast<size_t>(p), 0.0);
  if (Mode >= 1 && Mode <= 4) {
    for (int j = 0; j < p; ++j) {
      const TDoubleArray& col = InMat->Mat[static_cast<size_t>(LowCol + j) - 1];
      double s = 0, ss = 0;
      for (int r = LowRow - 1; r < HighRow; ++r) s += col[static_cast<size_t>(r)];
      const double m = s / N;
      for (int r = LowRow - 1; r < HighRow; ++r)
        ss += (col[static_cast<size_t>(r)] - m) * (col[static_cast<size_t>(r)] - m);
      mean[static_cast<size_t>(j)] = m;
      var[static_cast<size_t>(j)] = ss / (N - 1);
    }
    // One report per object row, so that an abort asked for during the means is seen.
    for (int r = 0; r < N; ++r)
      if (ReportSteps(1)) return false;
  }
  for (int j = 0; j < p && !AbortMathProc; ++j)
    for (int i = 0; i <= j; ++i) {
      if (ReportSteps(N)) return false;
      const double e = CovarEntry(InMat, LowCol + i, LowCol + j, LowRow, HighRow, Mode, mean,
                                  var, i, j);
      CovMat->SetVal(i + 1, j + 1, e);
      CovMat->SetVal(j + 1, i + 1, e);
    }
  return !AbortMathProc;
}

bool CalcEigVec(TMatrix* SymMat) { return detail::CalcEigVecPasses(SymMat, 100); }

bool detail::CalcEigVecPasses(TMatrix* SymMat, int MaxPasses) {
  const int n = SymMat->NrOfColumns();
  if (n > 10000 || n != SymMat->NrOfRows()) return false;
  TEigenResult& E = Eigen();
  try {
    E.values.assign(static_cast<size_t>(n), 0.0);
    E.vectors.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
  } catch (const std::bad_alloc&) {
    E = TEigenResult();
    throw EQuorMath2Error("CalcEigVec: not enough memory");
  }
  E.n = n;
  AbortMathProc = false;
  std::vector<double*> a;
  for (int q = 0; q < n; ++q) a.push_back(SymMat->Mat[static_cast<size_t>(q)].data());
  for (int i = 0; i < n; ++i) E.vectors[static_cast<size_t>(i) * n + i] = 1;
  std::vector<double> d(static_cast<size_t>(n)), b, z(static_cast<size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) d[static_cast<size_t>(i)] = a[static_cast<size_t>(i)][i];
  b = d;
  bool converged = false;
  for (int pass = 1; pass <= MaxPasses && !converged; ++pass) {
    if (MathProcStep()) break;
    const double sum = OffDiagonalSum(a, n);
    if (sum == 0) {
      converged = true;
      break;
    }
    const double threshold = pass <= 3 ? 0.2 * sum / (static_cast<double>(n) * n) : 0;
    if (!JacobiSweep(a, E.vectors, d, z, n, pass, threshold)) break;
    for (int i = 0; i < n; ++i) {
      b[static_cast<size_t>(i)] += z[static_cast<size_t>(i)];
      d[static_cast<size_t>(i)] = b[static_cast<size_t>(i)];
      z[static_cast<size_t>(i)] = 0;
    }
    // The last pass may have finished the work; it counts.
    if (pass == MaxPasses) converged = OffDiagonalSum(a, n) == 0;
  }
  E.values = d;
  SymMat->Changed();
  return converged && !AbortMathProc;
}

double GetEigenResult(int EigenIndex, int ComponentIndex) {
  const TEigenResult& E = Eigen();
  if (EigenIndex < 1 || EigenIndex > E.n || ComponentIndex < 0 || ComponentIndex > E.n)
    return 0;
  const size_t k = static_cast<size_t>(EigenIndex) - 1;
  if (ComponentIndex == 0) return E.values[k];
  return E.vectors[k * static_cast<size_t>(E.n) + static_cast<size_t>(ComponentIndex) - 1];
}

int GetEigenSize() { return Eigen().n; }

void RemoveEigenMatrix() { Eigen() = TEigenResult(); }

bool CalcPrincComp(const TMatrix* DataMat, int LowCol, int HighCol, int LowRow, int HighRow,
                   int Mode, bool Normalise) {
  DataMat->MakeValidColRange(LowCol, HighCol);
  const int p = HighCol - LowCol + 1;
  {
    TMatrix cov(nullptr);
    cov.Resize(p, p);
    if (!CalcCovar(DataMat, &cov, LowCol, HighCol, LowRow, HighRow, Mode)) return false;
    if (!CalcEigVec(&cov)) return false;
  }
  TEigenResult& E = Eigen();
  const size_t n = static_cast<size_t>(E.n);
  double total = 0;
  for (double v : E.values) total += std::fabs(v);
  if (Normalise && total != 0)
    for (double& v : E.values) v /= total;
  for (size_t i = 0; i < n; ++i) {
    size_t best = n;
    for (size_t j = i; j < n; ++j)
      if (E.values[j] > 0 && (best == n || E.values[j] > E.values[best])) best = j;
    if (best == n || best == i) continue;
    std::swap(E.values[i], E.values[best]);
    std::swap_ranges(E.vectors.begin() + static_cast<ptrdiff_t>(i * n),
                     E.vectors.begin() + static_cast<ptrdiff_t>((i + 1) * n),
                     E.vectors.begin() + static_cast<ptrdiff_t>(best * n));
  }
  return true;
}

bool PseudoInverse(const TMatrix* InMat, TMatrix* OutMat, double Threshold) {
  const int m = InMat->NrOfRows(), n = InMat->NrOfColumns();
  // A negative or NaN threshold keeps no singular value, or every one; neither is an inverse.
  if (!(Threshold >= 0) || std::isinf(Threshold)) return false;
  for (const TDoubleArray& col : InMat->Mat)
    for (size_t r = 0; r < static_cast<size_t>(m); ++r)
      if (!std::isfinite(col[r])) return false;
  TMatrix U(nullptr), V(nullptr);
  TVector w(nullptr);
  U.Clone(InMat);
  const bool ok = SvdDecompose(&U, &V, &w);
  OutMat->Resize(m, n);
  double wmax = 0;
  for (int k = 1; k <= n; ++k) wmax = std::max(wmax, w.GetVal(k));
  if (Threshold == 0) Threshold = std::max(m, n) * wmax * 1.2e-16;
  for (int k = 1; k <= n; ++k) {
    const double wk = w.GetVal(k);
    const double f = std::fabs(wk) > Threshold ? 1 / wk : 0;
    for (double& e : V.Mat[static_cast<size_t>(k) - 1]) e *= f;
  }
  V.MultiplyTransposed(&U, OutMat);
  return ok;
}

double MahalanobisDistance(const TVector* Vec1, const TVector* Vec2, const TMatrix* InvCovar) {
  const int n = Vec1->NrOfElem();
  if (n != Vec2->NrOfElem())
    throw EQuorVectorError("MahalanobisDistance: dimensions of vectors do not match");
  if (InvCovar->NrOfColumns() != InvCovar->NrOfRows())
    throw EQuorVectorError("MahalanobisDistance: inverse covariance matrix is not quadratric");
  if (InvCovar->NrOfColumns() != n)
    throw EQuorVectorError(
        "MahalanobisDistance: dimension of vectors and inverse covariance matrix do not match");
  std::vector<double> d(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) d[static_cast<size_t>(i) - 1] = Vec1->GetVal(i) - Vec2->GetVal(i);
  double d2 = 0;
  for (int i = 1; i <= n; ++i) {
    double s = 0;
    for (int j = 1; j <= n; ++j) s += InvCovar->GetVal(j, i) * d[static_cast<size_t>(j) - 1];
    d2 += d[static_cast<size_t>(i) - 1] * s;
  }
  if (d2 < 0)
    throw EQuorVectorError(
        "MahalanobisDistance: the inverse covariance matrix must be symmetric and positive "
        "definite");
  return std::sqrt(d2);
}

double CalcFishQ(double Mean1, double Mean2, double Spread1, double Spread2) {
  return (Mean1 - Mean2) * (Mean1 - Mean2) / std::max(Spread1 * Spread1 + Spread2 * Spread2, 1e-6);
}

}  // namespace quor
