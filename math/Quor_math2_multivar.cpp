// Multivariate building blocks on data matrices (objects in rows, variables in columns):
// covariance-type matrices, the cyclic Jacobi eigen decomposition with its one stored result,
// principal components, the pseudo-inverse, Mahalanobis distance and Fisher's ratio.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "math/Quor_math2.h"
#include "math/internal/Quor_kernels.h"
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

// ---- Covariance-type sums.
//
// Each entry is a sum over the objects in their order, as the definition reads it; entries of
// neighbouring variables are formed side by side in vector lanes from a row-major copy of the
// (centred) data, two columns j at a time, so that every lane keeps its own sum in that order.

// The sums of variables i0 .. i0 + NV * lanes - 1 with j0 and with j1: products, or squared
// differences with Diff.
template <typename V, int NV, bool Diff>
__attribute__((always_inline)) inline void CrossSumsT(const double* X, size_t ld, int N, int i0,
                                                      int j0, int j1, double* s0, double* s1) {
  constexpr int L = detail::kLanes<V>;
  V a0[NV], a1[NV];
#pragma GCC unroll 4
  for (int v = 0; v < NV; ++v) a0[v] = a1[v] = detail::Splat<V>(0.0);
  for (int r = 0; r < N; ++r) {
    const double* xr = X + static_cast<size_t>(r) * ld;
    const V b0 = detail::Splat<V>(xr[j0]), b1 = detail::Splat<V>(xr[j1]);
#pragma GCC unroll 4
    for (int v = 0; v < NV; ++v) {
      const V x = detail::LoadU<V>(xr + i0 + v * L);
      if constexpr (Diff) {
        const V d0 = x - b0, d1 = x - b1;
        a0[v] += d0 * d0;
        a1[v] += d1 * d1;
      } else {
        a0[v] += x * b0;
        a1[v] += x * b1;
      }
    }
  }
#pragma GCC unroll 4
  for (int v = 0; v < NV; ++v) {
    detail::StoreU(s0 + i0 + v * L, a0[v]);
    detail::StoreU(s1 + i0 + v * L, a1[v]);
  }
}

constexpr int kSumLanes = 16;  // variables per pass over the objects; the copy's rows are padded

// The sums of variables 0 .. j1 with j0 and with j1.
template <typename V, bool Diff>
__attribute__((always_inline)) inline void CrossSums(const double* X, size_t ld, int N, int j0,
                                                     int j1, double* s0, double* s1) {
  constexpr int NV = kSumLanes / detail::kLanes<V>;
  for (int i0 = 0; i0 <= j1; i0 += kSumLanes)
    CrossSumsT<V, NV, Diff>(X, ld, N, i0, j0, j1, s0, s1);
}

void CrossSumsPortable(const double* X, size_t ld, int N, int j0, int j1, double* s0, double* s1,
                       bool Diff) {
  if (Diff) return CrossSums<detail::V2d, true>(X, ld, N, j0, j1, s0, s1);
  CrossSums<detail::V2d, false>(X, ld, N, j0, j1, s0, s1);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void CrossSumsAvx2(const double* X, size_t ld, int N, int j0,
                                                   int j1, double* s0, double* s1, bool Diff) {
  if (Diff) return CrossSums<detail::V4d, true>(X, ld, N, j0, j1, s0, s1);
  CrossSums<detail::V4d, false>(X, ld, N, j0, j1, s0, s1);
}
#endif

void CrossSumsOf(const double* X, size_t ld, int N, int j0, int j1, double* s0, double* s1,
                 bool Diff) {
#if defined(__x86_64__)
  if (detail::KernelPath() != detail::TKernelPath::portable)
    return CrossSumsAvx2(X, ld, N, j0, j1, s0, s1, Diff);
#endif
  CrossSumsPortable(X, ld, N, j0, j1, s0, s1, Diff);
}

// The entry of variables i and j from their sum.
double CovarEntry(double s, int Mode, int N, const std::vector<double>& Var, int i, int j) {
  const double N1 = N - 1;
  if (Mode == 0 || Mode == 1 || Mode == 4) return s / N1;
  if (Mode != 2 && Mode != 3) return 0;
  double sd = std::sqrt(Var[static_cast<size_t>(i)] * Var[static_cast<size_t>(j)]);
  if (sd == 0) sd = 1e-38;
  const double r = s / sd / N1;
  return Mode == 2 ? (i == j ? 1 : r) : r * r;
}

// ---- The cyclic Jacobi sweep.
//
// Each rotation (p, q) combines line p (column p above row p, row p right of column p, and
// vector p of V) with line q; element by element the updates are independent, so they may be
// applied in any order as long as every element sees its rotations in the order of the sweep.
// The work array keeps, for each k, vector k of V followed by column k of the upper triangle
// (element (i, k) at position n + i, i < k). During round p, row p is gathered into the unused
// part of column p below the diagonal, so that line p becomes one contiguous run: V, column p,
// a spare slot at the diagonal, row p. Rotations are taken in blocks of four consecutive q: what
// a block's rotation needs (a_pq and the short triangle inside the block) is brought up to date
// at once, while the long lines are updated after the block, four rotations per element loaded:
// line p up to the block against the same run of each of the block's lines in one pass (the
// spare slot meets the stale copy of a_pq in column q, which the round's end overwrites), and the
// strided part, row q right of the block, reading four consecutive elements of each column,
// turned into vectors across columns by a transposition.
//
// Planning a rotation is a serial chain of divisions and square roots, each rotation waiting for
// the one before, which leaves the vector units idle. So line p up to a block is not rotated
// right after the block: nothing reads it before the next block is planned, and its vectors are
// worked off a few at a time between the steps of the next block's chain (in portions small
// enough for the processor to run them beside the chain), the rest before the block after.

constexpr int kBlock = 4;

// Sine and tau = s / (1 + c) of one rotation.
struct TRotation {
  double s, tau;
};

template <typename T>
__attribute__((always_inline)) inline void Rotate(T& g, T& h, T s, T tau) {
  const T gg = g, hh = h;
  g = gg - s * (hh + gg * tau);
  h = hh + s * (gg - hh * tau);
}

__attribute__((always_inline)) inline void Rotate(double& g, double& h, const TRotation& r) {
  Rotate(g, h, r.s, r.tau);
}

// x[j] with y[0][j], then y[1][j], ... for j in [Lo, Hi): the M rotations in order per element.
template <typename V, int M>
__attribute__((always_inline)) inline void RotateLinesT(double* x, double* const* y,
                                                        const TRotation* rot, int Lo, int Hi) {
  using detail::LoadU;
  using detail::StoreU;
  constexpr int L = detail::kLanes<V>;
  V s[M], tau[M];
  for (int k = 0; k < M; ++k) {
    s[k] = detail::Splat<V>(rot[k].s);
    tau[k] = detail::Splat<V>(rot[k].tau);
  }
  double* yk[M];
  for (int k = 0; k < M; ++k) yk[k] = y[k];
  int j = Lo;
  // Four vectors at a time: the M rotations of one element form a chain as long as several
  // rotations' throughput, so independent elements have to fill it.
  for (; j + 4 * L <= Hi; j += 4 * L) {
    V g[4];
#pragma GCC unroll 4
    for (int u = 0; u < 4; ++u) g[u] = LoadU<V>(x + j + u * L);
#pragma GCC unroll 4
    for (int k = 0; k < M; ++k) {
      V h[4];
#pragma GCC unroll 4
      for (int u = 0; u < 4; ++u) h[u] = LoadU<V>(yk[k] + j + u * L);
#pragma GCC unroll 4
      for (int u = 0; u < 4; ++u) Rotate(g[u], h[u], s[k], tau[k]);
#pragma GCC unroll 4
      for (int u = 0; u < 4; ++u) StoreU(yk[k] + j + u * L, h[u]);
    }
#pragma GCC unroll 4
    for (int u = 0; u < 4; ++u) StoreU(x + j + u * L, g[u]);
  }
  for (; j + 2 * L <= Hi; j += 2 * L) {
    V g0 = LoadU<V>(x + j), g1 = LoadU<V>(x + j + L);
#pragma GCC unroll 4
    for (int k = 0; k < M; ++k) {
      V h0 = LoadU<V>(yk[k] + j), h1 = LoadU<V>(yk[k] + j + L);
      Rotate(g0, h0, s[k], tau[k]);
      Rotate(g1, h1, s[k], tau[k]);
      StoreU(yk[k] + j, h0);
      StoreU(yk[k] + j + L, h1);
    }
    StoreU(x + j, g0);
    StoreU(x + j + L, g1);
  }
  for (; j + L <= Hi; j += L) {
    V g = LoadU<V>(x + j);
#pragma GCC unroll 4
    for (int k = 0; k < M; ++k) {
      V h = LoadU<V>(yk[k] + j);
      Rotate(g, h, s[k], tau[k]);
      StoreU(yk[k] + j, h);
    }
    StoreU(x + j, g);
  }
  for (; j < Hi; ++j)
    for (int k = 0; k < M; ++k) Rotate(x[j], y[k][j], rot[k]);
}

// The same for the m (1 to 4) rotations of a block that rotate.
template <typename V>
__attribute__((always_inline)) inline void RotateLines(double* x, double* const* y,
                                                       const TRotation* rot, int m, int Lo,
                                                       int Hi) {
  switch (m) {
    case 1: return RotateLinesT<V, 1>(x, y, rot, Lo, Hi);
    case 2: return RotateLinesT<V, 2>(x, y, rot, Lo, Hi);
    case 3: return RotateLinesT<V, 3>(x, y, rot, Lo, Hi);
    default: return RotateLinesT<V, 4>(x, y, rot, Lo, Hi);
  }
}

// Elements q0 .. q0 + 3 of the columns j .. j + 3 as four vectors across the columns, and back:
// pairs of rows from two columns meet in one vector, and an in-lane interleave finishes.
__attribute__((always_inline)) inline void LoadAcross(detail::V4d (&t)[kBlock], const double* a,
                                                      size_t ld) {
  using detail::LoadU;
  using detail::V2d;
  using detail::V4d;
  for (int h = 0; h < 2; ++h) {
    const V4d c02 = __builtin_shufflevector(LoadU<V2d>(a + 2 * h), LoadU<V2d>(a + 2 * ld + 2 * h),
                                            0, 1, 2, 3);
    const V4d c13 = __builtin_shufflevector(LoadU<V2d>(a + ld + 2 * h),
                                            LoadU<V2d>(a + 3 * ld + 2 * h), 0, 1, 2, 3);
    t[2 * h] = __builtin_shufflevector(c02, c13, 0, 4, 2, 6);
    t[2 * h + 1] = __builtin_shufflevector(c02, c13, 1, 5, 3, 7);
  }
}

__attribute__((always_inline)) inline void StoreAcross(detail::V4d (&t)[kBlock], double* a,
                                                       size_t ld) {
  using detail::StoreU;
  using detail::V4d;
  for (int h = 0; h < 2; ++h) {
    const V4d c02 = __builtin_shufflevector(t[2 * h], t[2 * h + 1], 0, 4, 2, 6);
    const V4d c13 = __builtin_shufflevector(t[2 * h], t[2 * h + 1], 1, 5, 3, 7);
    StoreU(a + 2 * h, __builtin_shufflevector(c02, c02, 0, 1));
    StoreU(a + 2 * ld + 2 * h, __builtin_shufflevector(c02, c02, 2, 3));
    StoreU(a + ld + 2 * h, __builtin_shufflevector(c13, c13, 0, 1));
    StoreU(a + 3 * ld + 2 * h, __builtin_shufflevector(c13, c13, 2, 3));
  }
}

// Two columns: halves q0, q0 + 1 and q0 + 2, q0 + 3 of each, paired across the columns.
__attribute__((always_inline)) inline void LoadAcross(detail::V2d (&t)[kBlock], const double* a,
                                                      size_t ld) {
  using detail::LoadU;
  using detail::V2d;
  for (int h = 0; h < 2; ++h) {
    const V2d c0 = LoadU<V2d>(a + 2 * h), c1 = LoadU<V2d>(a + ld + 2 * h);
    t[2 * h] = __builtin_shufflevector(c0, c1, 0, 2);
    t[2 * h + 1] = __builtin_shufflevector(c0, c1, 1, 3);
  }
}

__attribute__((always_inline)) inline void StoreAcross(detail::V2d (&t)[kBlock], double* a,
                                                       size_t ld) {
  using detail::V2d;
  for (int h = 0; h < 2; ++h) {
    detail::StoreU(a + 2 * h, __builtin_shufflevector(t[2 * h], t[2 * h + 1], 0, 2));
    detail::StoreU(a + ld + 2 * h, __builtin_shufflevector(t[2 * h], t[2 * h + 1], 1, 3));
  }
}

// x[j] with a[j * ld + q0 + k] for the k of a full block set in Mask, j in [Lo, Hi),
// Lo > q0 + 3. The mask is fixed at compile time so that the four transposed vectors stay in
// registers; two groups of columns at a time, since the rotations of one element depend on each
// other.
template <typename V, unsigned Mask>
__attribute__((always_inline)) inline void RotateAcrossT(double* x, double* a, size_t ld, int q0,
                                                         const TRotation* rot, int Lo, int Hi) {
  constexpr int L = detail::kLanes<V>;
  V s[kBlock], tau[kBlock];
  for (int k = 0; k < kBlock; ++k) {
    s[k] = detail::Splat<V>(rot[k].s);
    tau[k] = detail::Splat<V>(rot[k].tau);
  }
  int j = Lo;
  for (; j + 2 * L <= Hi; j += 2 * L) {
    double* col0 = a + static_cast<size_t>(j) * ld + q0;
    double* col1 = col0 + L * ld;
    V t0[kBlock], t1[kBlock];
    LoadAcross(t0, col0, ld);
    LoadAcross(t1, col1, ld);
    V g0 = detail::LoadU<V>(x + j), g1 = detail::LoadU<V>(x + j + L);
#pragma GCC unroll 4
    for (int k = 0; k < kBlock; ++k)
      if (Mask >> k & 1) {
        Rotate(g0, t0[k], s[k], tau[k]);
        Rotate(g1, t1[k], s[k], tau[k]);
      }
    detail::StoreU(x + j, g0);
    detail::StoreU(x + j + L, g1);
    StoreAcross(t0, col0, ld);
    StoreAcross(t1, col1, ld);
  }
  for (; j + L <= Hi; j += L) {
    double* col = a + static_cast<size_t>(j) * ld + q0;
    V t[kBlock];
    LoadAcross(t, col, ld);
    V g = detail::LoadU<V>(x + j);
#pragma GCC unroll 4
    for (int k = 0; k < kBlock; ++k)
      if (Mask >> k & 1) Rotate(g, t[k], s[k], tau[k]);
    detail::StoreU(x + j, g);
    StoreAcross(t, col, ld);
  }
  for (; j < Hi; ++j)
    for (int k = 0; k < kBlock; ++k)
      if (Mask >> k & 1) Rotate(x[j], a[static_cast<size_t>(j) * ld + q0 + k], rot[k]);
}

// The same for the mask at run time (never 0: such a block has nothing to do).
template <typename V, unsigned Mask = 1>
__attribute__((always_inline)) inline void RotateAcross(double* x, double* a, size_t ld, int q0,
                                                        unsigned Active, const TRotation* rot,
                                                        int Lo, int Hi) {
  if constexpr (Mask < (1u << kBlock)) {
    if (Active == Mask) return RotateAcrossT<V, Mask>(x, a, ld, q0, rot, Lo, Hi);
    return RotateAcross<V, Mask + 1>(x, a, ld, q0, Active, rot, Lo, Hi);
  }
}

struct TJacobi {
  int n;
  size_t S;   // stride of the lines, 2 n
  double* w;  // line k: vector k of V, then column k of the upper triangle
  double* d;  // current diagonal
  double* z;  // diagonal changes of the sweep
  double* Line(int k) const { return w + static_cast<size_t>(k) * S; }
  // Column k: element (i, k) at [i], i < k; during round k, element (k, j) at [j], j > k.
  double* Col(int k) const { return Line(k) + n; }
};

// hypot(x, 1) by the same operations as the GNU C library's hypot (2.35 on: a square root and
// one correction step), so with the same bits; inlined because the call sat in the serial chain
// of every rotation. Arguments outside its plain range still go to the library.
__attribute__((always_inline)) inline double HypotOne(double x) {
  const double ax0 = std::fabs(x);
  const double ax = ax0 < 1 ? 1 : ax0, ay = ax0 < 1 ? ax0 : 1;
  if (!(ax <= 0x1p+511) || ay < 0x1p-511 || ay <= ax * 0x1p-54) return std::hypot(x, 1.0);
  double h = std::sqrt(ax * ax + ay * ay), t1, t2;
  if (h <= 2.0 * ay) {
    const double delta = h - ay;
    t1 = ax * (2.0 * delta - ax);
    t2 = (delta - 2.0 * (ax - ay)) * delta;
  } else {
    const double delta = h - ax;
    t1 = 2.0 * delta * (ax - 2.0 * ay);
    t2 = (4.0 * delta - ay) * ay + delta * delta;
  }
  return h - (t1 + t2) / (2.0 * h);
}

// Keeps v computed at this point of the program, so that the work after it can run while the
// chain that v ends is still in flight.
__attribute__((always_inline)) inline void KeepHere(double& v) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("" : "+x"(v));
#else
  (void)v;
#endif
}

// The decision and the rotation for pair (p, q) with apq its element, which becomes 0 when the
// pair is settled; false when nothing is to rotate. Fill() runs independent work between the
// steps of the chain.
template <typename TFill>
__attribute__((always_inline)) inline bool PlanRotation(double& apq, double& dp, double& dq,
                                                        double& zp, double& zq, int Pass,
                                                        double Threshold, TRotation& rot,
                                                        TFill& Fill) {
  const double g = 200 * std::fabs(apq);
  if (Pass > 4 && std::fabs(dp) + g == std::fabs(dp) && std::fabs(dq) + g == std::fabs(dq)) {
    apq = 0;
    return false;
  }
  if (!(std::fabs(apq) > Threshold)) return false;
  double h = dq - dp, t;
  if (std::fabs(h) + g == std::fabs(h)) {
    t = apq / h;
  } else {
    double theta = h / (2 * apq);
    KeepHere(theta);
    Fill();
    double r = HypotOne(theta);
    KeepHere(r);
    Fill();
    t = 1 / (std::fabs(theta) + r);
    if (theta < 0) t = -t;
  }
  KeepHere(t);
  Fill();
  double r = HypotOne(t);
  KeepHere(r);
  Fill();
  const double c = 1 / r, s = t * c;
  rot = {s, s / (1 + c)};
  h = t * apq;
  zp -= h;
  zq += h;
  dp -= h;
  dq += h;
  apq = 0;
  return true;
}

// Line p up to a block against the block's active lines, not yet rotated: elements [j, hi).
struct TPendingLines {
  double* x = nullptr;
  double* y[kBlock] = {};
  TRotation r[kBlock] = {};
  int m = 0, j = 0, hi = 0;
};

template <typename V>
__attribute__((always_inline)) inline void WorkOffT(TPendingLines& P) {
  RotateLines<V>(P.x, P.y, P.r, P.m, P.j, P.hi);
  P.j = P.hi;
}

// All that is left of it; out of line, as it runs once a block.
__attribute__((noinline)) void WorkOffPortable(TPendingLines& P) { WorkOffT<detail::V2d>(P); }

#if defined(__x86_64__)
__attribute__((target("avx2"), noinline)) void WorkOffAvx2(TPendingLines& P) {
  WorkOffT<detail::V4d>(P);
}
#endif

template <typename V>
__attribute__((always_inline)) inline void WorkOff(TPendingLines& P) {
  if (P.j >= P.hi) return;
#if defined(__x86_64__)
  if constexpr (sizeof(V) == 32) return WorkOffAvx2(P);
#endif
  WorkOffPortable(P);
}

// Two vectors of the pending lines, when all four rotations of their block rotate: more at a
// time would fill the processor's window before the chain's next step gets in.
template <typename V>
struct TFillFromPending {
  TPendingLines& P;
  V s[kBlock] = {}, tau[kBlock] = {};
  void Start() {
    for (int k = 0; k < kBlock; ++k) {
      s[k] = detail::Splat<V>(P.r[k].s);
      tau[k] = detail::Splat<V>(P.r[k].tau);
    }
  }
  __attribute__((always_inline)) void operator()() {
    constexpr int L = detail::kLanes<V>;
    if (P.m != kBlock || P.j + 2 * L > P.hi) return;
    double* const xp = P.x + P.j;
    V g0 = detail::LoadU<V>(xp), g1 = detail::LoadU<V>(xp + L);
#pragma GCC unroll 4
    for (int k = 0; k < kBlock; ++k) {
      double* const yp = P.y[k] + P.j;
      V h0 = detail::LoadU<V>(yp), h1 = detail::LoadU<V>(yp + L);
      Rotate(g0, h0, s[k], tau[k]);
      Rotate(g1, h1, s[k], tau[k]);
      detail::StoreU(yp, h0);
      detail::StoreU(yp + L, h1);
    }
    detail::StoreU(xp, g0);
    detail::StoreU(xp + L, g1);
    P.j += 2 * L;
  }
};

// The long lines of the first Count rotations of the block at q0 in round p: row p right of the
// block against the rows of the block now (the next block's planning reads it), and line p up to
// the block left pending in P.
template <typename V>
__attribute__((always_inline)) inline void FinishBlock(TJacobi& J, int p, int q0, int Count,
                                                       const bool* active,
                                                       const TRotation* rot,
                                                       TPendingLines& P) {
  P.m = 0;
  for (int k = 0; k < Count; ++k)
    if (active[k]) {
      P.y[P.m] = J.Line(q0 + k);
      P.r[P.m++] = rot[k];
    }
  P.j = P.hi = 0;
  if (P.m == 0) return;
  double* row = J.Col(p);
  if (Count == kBlock) {
    unsigned mask = 0;
    for (int k = 0; k < kBlock; ++k) mask |= active[k] ? 1u << k : 0u;
    RotateAcross<V>(row, J.w + J.n, J.S, q0, mask, rot, q0 + kBlock, J.n);  // rows q
  } else {
    for (int j = q0 + Count; j < J.n; ++j)
      for (int k = 0; k < Count; ++k)
        if (active[k]) Rotate(row[j], J.Col(j)[q0 + k], rot[k]);
  }
  P.x = J.Line(p);
  P.hi = J.n + q0;
}

// One sweep over all pairs p < q, row by row; false when aborted.
template <typename V>
__attribute__((always_inline)) inline bool JacobiSweepT(TJacobi& J, int Pass, double Threshold) {
  const int n = J.n;
  TPendingLines pending;
  TFillFromPending<V> fill{pending};
  for (int p = 0; p < n - 1; ++p) {
    // Without a feedback procedure nobody sees the steps one by one, so a round adds them to
    // ProcStat at once instead of an atomic addition, a full memory barrier, per pair.
    const bool stepEach = MathFeedBackProc.load() != nullptr;
    double steps = 0;
    double* row = J.Col(p);
    for (int j = p + 1; j < n; ++j) row[j] = J.Col(j)[p];
    row[p] = 0;
    bool aborted = false;
    for (int q0 = p + 1; q0 < n && !aborted; q0 += kBlock) {
      const int nb = std::min(kBlock, n - q0);
      TRotation rot[kBlock] = {};
      bool active[kBlock] = {};
      int done = 0;
      for (; done < nb; ++done) {
        if (stepEach ? MathProcStep() : (steps += 1, AbortMathProc.load())) {
          aborted = true;
          break;
        }
        const int q = q0 + done;
        double* aq = J.Col(q);
        // Row q's elements in the block were left for later by the block's earlier rotations.
        for (int i = 0; i < done; ++i)
          if (active[i]) Rotate(row[q], aq[q0 + i], rot[i]);
        active[done] = PlanRotation(row[q], J.d[p], J.d[q], J.z[p], J.z[q], Pass, Threshold,
                                    rot[done], fill);
        if (active[done])
          for (int j = q0; j < q; ++j) Rotate(row[j], aq[j], rot[done]);
      }
      WorkOff<V>(pending);
      FinishBlock<V>(J, p, q0, done, active, rot, pending);
      fill.Start();
    }
    WorkOff<V>(pending);
    for (int j = p + 1; j < n; ++j) J.Col(j)[p] = row[j];
    if (steps > 0) ProcStat.fetch_add(steps);
    if (aborted) return false;
  }
  return true;
}

bool JacobiSweepPortable(TJacobi& J, int Pass, double Threshold) {
  return JacobiSweepT<detail::V2d>(J, Pass, Threshold);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) bool JacobiSweepAvx2(TJacobi& J, int Pass, double Threshold) {
  return JacobiSweepT<detail::V4d>(J, Pass, Threshold);
}
#endif

// Every element takes the same operations on every path, so all give the same bits. Processors
// with wider vectors take the four-lane path: the strided part is transposed four by four.
bool JacobiSweep(TJacobi& J, int Pass, double Threshold) {
#if defined(__x86_64__)
  if (detail::KernelPath() != detail::TKernelPath::portable)
    return JacobiSweepAvx2(J, Pass, Threshold);
#endif
  return JacobiSweepPortable(J, Pass, Threshold);
}

double OffDiagonalSum(const TJacobi& J) {
  double sum = 0;
  for (int q = 1; q < J.n; ++q) {
    const double* col = J.Col(q);
    for (int p = 0; p < q; ++p) sum += std::fabs(col[p]);
  }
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
  // The objects' rows of the block, centred for the modes that centre.
  const bool centred = Mode >= 1 && Mode <= 3;
  const size_t ld = (static_cast<size_t>(p) + kSumLanes - 1) / kSumLanes * kSumLanes;
  std::vector<double> X(ld * static_cast<size_t>(N), 0.0);
  for (int i = 0; i < p; ++i) {
    const TDoubleArray& col = InMat->Mat[static_cast<size_t>(LowCol + i) - 1];
    const double m = centred ? mean[static_cast<size_t>(i)] : 0;
    for (int r = 0; r < N; ++r) {
      const double x = col[static_cast<size_t>(LowRow - 1 + r)];
      X[static_cast<size_t>(r) * ld + i] = centred ? x - m : x;
    }
  }
  std::vector<double> sums0(ld), sums1(ld);
  for (int j = 0; j < p && !AbortMathProc; ++j) {
    if (j % 2 == 0)
      CrossSumsOf(X.data(), ld, N, j, std::min(j + 1, p - 1), sums0.data(), sums1.data(),
                  Mode == 4);
    const std::vector<double>& sums = j % 2 == 0 ? sums0 : sums1;
    for (int i = 0; i <= j; ++i) {
      if (ReportSteps(N)) return false;
      const double e = CovarEntry(sums[static_cast<size_t>(i)], Mode, N, var, i, j);
      CovMat->SetVal(i + 1, j + 1, e);
      CovMat->SetVal(j + 1, i + 1, e);
    }
  }
  return !AbortMathProc;
}

bool CalcEigVec(TMatrix* SymMat) { return detail::CalcEigVecPasses(SymMat, 100); }

bool detail::CalcEigVecPasses(TMatrix* SymMat, int MaxPasses) {
  const int n = SymMat->NrOfColumns();
  if (n > 10000 || n != SymMat->NrOfRows()) return false;
  TEigenResult& E = Eigen();
  const size_t un = static_cast<size_t>(n);
  std::vector<double> w, d, z;
  try {
    E.values.assign(un, 0.0);
    E.vectors.assign(un * un, 0.0);
    w.assign(2 * un * un, 0.0);
    d.resize(un);
    z.assign(un, 0.0);
  } catch (const std::bad_alloc&) {
    E = TEigenResult();
    throw EQuorMath2Error("CalcEigVec: not enough memory");
  }
  E.n = n;
  AbortMathProc = false;
  TJacobi J{n, 2 * un, w.data(), d.data(), z.data()};
  for (int q = 0; q < n; ++q) {
    const TDoubleArray& col = SymMat->Mat[static_cast<size_t>(q)];
    std::copy(col.begin(), col.begin() + q, J.Col(q));
    d[static_cast<size_t>(q)] = col[static_cast<size_t>(q)];
    J.Line(q)[q] = 1;
  }
  std::vector<double> b = d;
  bool converged = false;
  for (int pass = 1; pass <= MaxPasses && !converged; ++pass) {
    if (MathProcStep()) break;
    const double sum = OffDiagonalSum(J);
    if (sum == 0) {
      converged = true;
      break;
    }
    const double threshold = pass <= 3 ? 0.2 * sum / (static_cast<double>(n) * n) : 0;
    if (!JacobiSweep(J, pass, threshold)) break;
    for (size_t i = 0; i < un; ++i) {
      b[i] += z[i];
      d[i] = b[i];
      z[i] = 0;
    }
    // The last pass may have finished the work; it counts.
    if (pass == MaxPasses) converged = OffDiagonalSum(J) == 0;
  }
  E.values = d;
  for (int k = 0; k < n; ++k)
    std::copy(J.Line(k), J.Line(k) + n, E.vectors.begin() + static_cast<ptrdiff_t>(k) * n);
  // The input keeps what the rotations left above its diagonal.
  for (int q = 1; q < n; ++q)
    std::copy(J.Col(q), J.Col(q) + q, SymMat->Mat[static_cast<size_t>(q)].begin());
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
