// Golub-Reinsch singular value decomposition on TMatrix columns and the least-squares solver
// built on it. The matrices are worked on in place through their column arrays; every inner
// loop runs down a column, so the access stays contiguous. The kernels vectorise across
// columns or rows without changing the order of any sum, so every path gives the same bits.
#include <algorithm>
#include <cmath>
#include <vector>

#include "math/internal/Quor_kernels.h"
#include "math/internal/Quor_math2_svd.h"

namespace quor {

namespace {

using detail::LoadU;
using detail::StoreU;
using detail::Transpose4;
using detail::V4d;

// ---- kernels, one set per instruction-set path

// out[c] := sum over k in [from, to) of x[k] * col[c][k], each sum in the order of k.
using TDotsFn = void (*)(const double* x, double* const* cols, int count, int from, int to,
                         double* out);
// col[c][k] += f[c] * y[k] for k in [from, to).
using TAxpysFn = void (*)(const double* y, double* const* cols, int count, const double* f,
                          int from, int to);
// t[j] += col[c][j] * f[c] for c = 0, 1, ... in turn, for j in [from, to).
using TGatherFn = void (*)(double* t, double* const* cols, int count, const double* f, int from,
                           int to);
// Axpys(y, cols, count, f, from, to) then Dots(x, cols, count, from, to, out), in one pass, so
// that each column is read once for both.
using TPendingDotsFn = void (*)(const double* y, const double* f, const double* x,
                                double* const* cols, int count, int from, int to, double* out);

// A chain of count rotations, rotation t turning columns t and t + 1 of cols by c[t], s[t]:
// column t + 1 as rotation t leaves it is the one rotation t + 1 takes, so it stays in
// registers from one to the next.
using TRotateChainFn = void (*)(double* const* cols, const double* c, const double* s,
                                int count, int from, int to);

struct TSvdKernels {
  TDotsFn Dots;
  TAxpysFn Axpys;
  TGatherFn Gather;
  TRotateChainFn RotateChain;
  TPendingDotsFn PendingDots;
};

void DotsPortable(const double* x, double* const* cols, int count, int from, int to,
                  double* out) {
  int c = 0;
  for (; c + 4 <= count; c += 4) {
    const double *p0 = cols[c], *p1 = cols[c + 1], *p2 = cols[c + 2], *p3 = cols[c + 3];
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int k = from; k < to; ++k) {
      s0 += x[k] * p0[k];
      s1 += x[k] * p1[k];
      s2 += x[k] * p2[k];
      s3 += x[k] * p3[k];
    }
    out[c] = s0;
    out[c + 1] = s1;
    out[c + 2] = s2;
    out[c + 3] = s3;
  }
  for (; c < count; ++c) {
    double s = 0;
    for (int k = from; k < to; ++k) s += x[k] * cols[c][k];
    out[c] = s;
  }
}

void AxpysPortable(const double* y, double* const* cols, int count, const double* f, int from,
                   int to) {
  for (int c = 0; c < count; ++c) {
    double* p = cols[c];
    const double fc = f[c];
    for (int k = from; k < to; ++k) p[k] += fc * y[k];
  }
}

void GatherPortable(double* t, double* const* cols, int count, const double* f, int from,
                    int to) {
  for (int c = 0; c < count; ++c) {
    const double* p = cols[c];
    const double fc = f[c];
    for (int j = from; j < to; ++j) t[j] += p[j] * fc;
  }
}

// Columns p and q become c * p + s * q and c * q - s * p on rows [from, to).
void RotatePortable(double* p, double* q, double c, double s, int from, int to) {
  for (int r = from; r < to; ++r) {
    const double y = p[r], z = q[r];
    p[r] = y * c + z * s;
    q[r] = z * c - y * s;
  }
}

void PendingDotsPortable(const double* y, const double* f, const double* x, double* const* cols,
                         int count, int from, int to, double* out) {
  AxpysPortable(y, cols, count, f, from, to);
  DotsPortable(x, cols, count, from, to, out);
}

void RotateChainPortable(double* const* cols, const double* c, const double* s, int count,
                         int from, int to) {
  for (int t = 0; t < count; ++t) RotatePortable(cols[t], cols[t + 1], c[t], s[t], from, to);
}

#if defined(__x86_64__)
#define QUOR_AVX2 __attribute__((target("avx2")))

// G groups of four columns; each lane of a group's accumulator is one column's sum.
template <int G>
__attribute__((always_inline)) inline void DotGroups(const double* x,
                                                               double* const* cols, int from,
                                                               int to, double* out) {
  V4d acc[G] = {};
  int k = from;
  for (; k + 4 <= to; k += 4)
#pragma GCC unroll 2
    for (int g = 0; g < G; ++g) {
      V4d row[4];
      Transpose4(cols + 4 * g, k, row);
#pragma GCC unroll 4
      for (int q = 0; q < 4; ++q) acc[g] = acc[g] + row[q] * x[k + q];
    }
  for (; k < to; ++k)
    for (int g = 0; g < G; ++g) {
      const double* const* p = cols + 4 * g;
      const V4d row = {p[0][k], p[1][k], p[2][k], p[3][k]};
      acc[g] = acc[g] + row * x[k];
    }
  for (int g = 0; g < G; ++g) StoreU(out + 4 * g, acc[g]);
}

// DotGroups on columns that first receive col[c][k] += f[c] * y[k]: the four rows are updated,
// stored and transposed from the registers.
template <int G>
__attribute__((always_inline)) inline void PendingDotGroups(const double* y, const double* f,
                                                            const double* x, double* const* cols,
                                                            int from, int to, double* out) {
  V4d acc[G] = {};
  int k = from;
  for (; k + 4 <= to; k += 4) {
    const V4d yk = LoadU<V4d>(y + k);
#pragma GCC unroll 2
    for (int g = 0; g < G; ++g) {
      double* const* p = cols + 4 * g;
      const double* fg = f + 4 * g;
      const V4d q0 = LoadU<V4d>(p[0] + k) + fg[0] * yk;
      const V4d q1 = LoadU<V4d>(p[1] + k) + fg[1] * yk;
      const V4d q2 = LoadU<V4d>(p[2] + k) + fg[2] * yk;
      const V4d q3 = LoadU<V4d>(p[3] + k) + fg[3] * yk;
      StoreU(p[0] + k, q0);
      StoreU(p[1] + k, q1);
      StoreU(p[2] + k, q2);
      StoreU(p[3] + k, q3);
      const V4d t0 = __builtin_shufflevector(q0, q1, 0, 4, 2, 6);
      const V4d t1 = __builtin_shufflevector(q0, q1, 1, 5, 3, 7);
      const V4d t2 = __builtin_shufflevector(q2, q3, 0, 4, 2, 6);
      const V4d t3 = __builtin_shufflevector(q2, q3, 1, 5, 3, 7);
      acc[g] = acc[g] + __builtin_shufflevector(t0, t2, 0, 1, 4, 5) * x[k];
      acc[g] = acc[g] + __builtin_shufflevector(t1, t3, 0, 1, 4, 5) * x[k + 1];
      acc[g] = acc[g] + __builtin_shufflevector(t0, t2, 2, 3, 6, 7) * x[k + 2];
      acc[g] = acc[g] + __builtin_shufflevector(t1, t3, 2, 3, 6, 7) * x[k + 3];
    }
  }
  for (; k < to; ++k)
    for (int g = 0; g < G; ++g) {
      double* const* p = cols + 4 * g;
      const double* fg = f + 4 * g;
      for (int q = 0; q < 4; ++q) p[q][k] += fg[q] * y[k];
      const V4d row = {p[0][k], p[1][k], p[2][k], p[3][k]};
      acc[g] = acc[g] + row * x[k];
    }
  for (int g = 0; g < G; ++g) StoreU(out + 4 * g, acc[g]);
}

QUOR_AVX2 void PendingDotsAvx2(const double* y, const double* f, const double* x,
                               double* const* cols, int count, int from, int to, double* out) {
  int c = 0;
  for (; c + 8 <= count; c += 8) PendingDotGroups<2>(y, f + c, x, cols + c, from, to, out + c);
  for (; c + 4 <= count; c += 4) PendingDotGroups<1>(y, f + c, x, cols + c, from, to, out + c);
  if (c < count) PendingDotsPortable(y, f + c, x, cols + c, count - c, from, to, out + c);
}

QUOR_AVX2 void DotsAvx2(const double* x, double* const* cols, int count, int from, int to,
                        double* out) {
  int c = 0;
  for (; c + 8 <= count; c += 8) DotGroups<2>(x, cols + c, from, to, out + c);
  for (; c + 4 <= count; c += 4) DotGroups<1>(x, cols + c, from, to, out + c);
  if (c < count) DotsPortable(x, cols + c, count - c, from, to, out + c);
}

// The bodies hold the vector code; the target functions only call them, so that no vector value
// passes between functions of different instruction sets (clang refuses that ABI change).
__attribute__((always_inline)) inline void AxpysBody(const double* y, double* const* cols,
                                                     int count, const double* f, int from,
                                                     int to) {
  int c0 = 0;
  // Four columns at a time, so that y is loaded once for them.
  for (; c0 + 4 <= count; c0 += 4) {
    double *p0 = cols[c0], *p1 = cols[c0 + 1], *p2 = cols[c0 + 2], *p3 = cols[c0 + 3];
    const double f0 = f[c0], f1 = f[c0 + 1], f2 = f[c0 + 2], f3 = f[c0 + 3];
    int k = from;
    for (; k + 4 <= to; k += 4) {
      const V4d yk = LoadU<V4d>(y + k);
      StoreU(p0 + k, LoadU<V4d>(p0 + k) + f0 * yk);
      StoreU(p1 + k, LoadU<V4d>(p1 + k) + f1 * yk);
      StoreU(p2 + k, LoadU<V4d>(p2 + k) + f2 * yk);
      StoreU(p3 + k, LoadU<V4d>(p3 + k) + f3 * yk);
    }
    for (; k < to; ++k) {
      p0[k] += f0 * y[k];
      p1[k] += f1 * y[k];
      p2[k] += f2 * y[k];
      p3[k] += f3 * y[k];
    }
  }
  for (int c = c0; c < count; ++c) {
    double* p = cols[c];
    const double fc = f[c];
    int k = from;
    for (; k + 4 <= to; k += 4) StoreU(p + k, LoadU<V4d>(p + k) + fc * LoadU<V4d>(y + k));
    for (; k < to; ++k) p[k] += fc * y[k];
  }
}

// Four columns at a time, so that t is loaded and stored once for them.
__attribute__((always_inline)) inline void GatherBody(double* t, double* const* cols, int count,
                                                      const double* f, int from, int to) {
  int c = 0;
  for (; c + 4 <= count; c += 4) {
    const double *p0 = cols[c], *p1 = cols[c + 1], *p2 = cols[c + 2], *p3 = cols[c + 3];
    const double f0 = f[c], f1 = f[c + 1], f2 = f[c + 2], f3 = f[c + 3];
    int j = from;
    for (; j + 4 <= to; j += 4) {
      V4d v = LoadU<V4d>(t + j);
      v = v + LoadU<V4d>(p0 + j) * f0;
      v = v + LoadU<V4d>(p1 + j) * f1;
      v = v + LoadU<V4d>(p2 + j) * f2;
      v = v + LoadU<V4d>(p3 + j) * f3;
      StoreU(t + j, v);
    }
    for (; j < to; ++j) {
      double v = t[j];
      v += p0[j] * f0;
      v += p1[j] * f1;
      v += p2[j] * f2;
      v += p3[j] * f3;
      t[j] = v;
    }
  }
  if (c < count) GatherPortable(t, cols + c, count - c, f + c, from, to);
}

QUOR_AVX2 void AxpysAvx2(const double* y, double* const* cols, int count, const double* f,
                         int from, int to) {
  AxpysBody(y, cols, count, f, from, to);
}

QUOR_AVX2 void GatherAvx2(double* t, double* const* cols, int count, const double* f, int from,
                          int to) {
  GatherBody(t, cols, count, f, from, to);
}

// R vectors of rows at once, so that the chain's dependence on the carried column is hidden.
template <int R>
__attribute__((always_inline)) inline void RotateChainRows(double* const* cols,
                                                                     const double* c,
                                                                     const double* s, int count,
                                                                     int r) {
  V4d x[R];
  for (int v = 0; v < R; ++v) x[v] = LoadU<V4d>(cols[0] + r + 4 * v);
  for (int t = 0; t < count; ++t) {
    double* p = cols[t];
    const double* q = cols[t + 1];
    const double ct = c[t], st = s[t];
#pragma GCC unroll 4
    for (int v = 0; v < R; ++v) {
      const V4d z = LoadU<V4d>(q + r + 4 * v);
      StoreU(p + r + 4 * v, x[v] * ct + z * st);
      x[v] = z * ct - x[v] * st;
    }
  }
  for (int v = 0; v < R; ++v) StoreU(cols[count] + r + 4 * v, x[v]);
}

QUOR_AVX2 void RotateChainAvx2(double* const* cols, const double* c, const double* s, int count,
                               int from, int to) {
  int r = from;
  for (; r + 16 <= to; r += 16) RotateChainRows<4>(cols, c, s, count, r);
  for (; r + 4 <= to; r += 4) RotateChainRows<1>(cols, c, s, count, r);
  if (r < to) RotateChainPortable(cols, c, s, count, r, to);
}
#undef QUOR_AVX2
#endif

const TSvdKernels& Kernels() {
  static const TSvdKernels portable{DotsPortable, AxpysPortable, GatherPortable,
                                    RotateChainPortable, PendingDotsPortable};
#if defined(__x86_64__)
  static const TSvdKernels avx2{DotsAvx2, AxpysAvx2, GatherAvx2, RotateChainAvx2,
                                PendingDotsAvx2};
  if (detail::KernelPath() != detail::TKernelPath::portable) return avx2;
#endif
  return portable;
}

// |b| with the sign of a.
double SignOf(double a, double b) { return a < 0 ? -std::fabs(b) : std::fabs(b); }

// The rotations and sign changes of one matrix's columns, kept until they are applied in one
// go, band of rows by band of rows: each row sees the same operations in the same order as
// when applied at once. A band is copied into one contiguous block, which stays in the
// first-level cache for all of them (the columns themselves lie apart, so that their rows
// would crowd a few cache sets).
class TColumnOps {
 public:
  TColumnOps(std::vector<double*>& M, int rows, const TSvdKernels& k)
      : m_(M), rows_(rows), k_(k) {}

  void Rotate(int p, int q, double c, double s) {
    ops_.push_back({p, q, c, s});
    if (ops_.size() >= MaxOps()) Apply();
  }
  void Negate(int p) { Rotate(p, -1, 0, 0); }

  void Apply() {
    if (ops_.empty()) return;
    const int cols = static_cast<int>(m_.size());
    band_ = std::min(rows_, std::max(16, (kBandDoubles / std::max(cols, 1)) & ~15));
    block_.resize(static_cast<size_t>(cols) * static_cast<size_t>(band_));
    BuildChains();
    for (int r0 = 0; r0 < rows_; r0 += band_) {
      const int h = std::min(rows_ - r0, band_);
      for (int j = 0; j < cols; ++j)
        std::copy_n(m_[static_cast<size_t>(j)] + r0, h, Column(j));
      for (const TChain& ch : chains_) {
        double* const* p = cols_.data() + ch.first;
        if (ch.count == 0) {
          for (int r = 0; r < h; ++r) p[0][r] = -p[0][r];
        } else {
          k_.RotateChain(p, c_.data() + ch.first, s_.data() + ch.first, ch.count, 0, h);
        }
      }
      for (int j = 0; j < cols; ++j)
        std::copy_n(Column(j), h, m_[static_cast<size_t>(j)] + r0);
    }
    ops_.clear();
  }

 private:
  struct TOp {
    int p, q;  // q < 0: negate column p
    double c, s;
  };
  // A chain holds count rotations of the columns cols_[first .. first + count], rotation t
  // with c_[first + t], s_[first + t]; count 0 negates cols_[first].
  struct TChain {
    int first, count;
  };

  // Column j's part of the band in the block.
  double* Column(int j) { return block_.data() + static_cast<size_t>(j) * static_cast<size_t>(band_); }

  // Consecutive rotations of a QR sweep, each taking the second column of the one before with
  // the next column up, form one chain.
  void BuildChains() {
    chains_.clear();
    cols_.clear();
    c_.clear();
    s_.clear();
    for (size_t t = 0; t < ops_.size();) {
      const TChain ch{static_cast<int>(cols_.size()), 0};
      cols_.push_back(Column(ops_[t].p));
      if (ops_[t].q < 0) {
        c_.push_back(0);
        s_.push_back(0);
        chains_.push_back(ch);
        ++t;
        continue;
      }
      size_t u = t;
      do {
        cols_.push_back(Column(ops_[u].q));
        c_.push_back(ops_[u].c);
        s_.push_back(ops_[u].s);
        ++u;
      } while (u < ops_.size() && ops_[u].q > ops_[u].p && ops_[u].p == ops_[u - 1].q &&
               ops_[u - 1].q > ops_[u - 1].p);
      c_.push_back(0);
      s_.push_back(0);
      chains_.push_back({ch.first, static_cast<int>(u - t)});
      t = u;
    }
  }

  // Each round passes over the whole matrix, so a large one keeps more rotations per round;
  // the cap keeps the list, which every band reads, within the second-level cache's reach.
  size_t MaxOps() const {
    const size_t elems = static_cast<size_t>(rows_) * m_.size();
    return std::clamp<size_t>(elems / 16, 8192, 65536);
  }
  static constexpr int kBandDoubles = 3072;  // a band of 24 KB, for the first-level cache
  std::vector<double*>& m_;
  int rows_;
  const TSvdKernels& k_;
  std::vector<TOp> ops_;
  std::vector<double> block_;
  int band_ = 0;
  std::vector<TChain> chains_;
  std::vector<double*> cols_;
  std::vector<double> c_, s_;
};

// The working state of one decomposition: a[j][i] is element (row i, column j) of the m x n
// matrix, v[j][i] likewise of the n x n matrix. Given b (m elements), the left-hand
// transformations go to b instead of into U, which is never formed: b[0 .. n) becomes U^T b.
class TSvdWork {
 public:
  TSvdWork(TMatrix* A, TMatrix* V, double* w, int m, int n, double* b)
      : m_(m), n_(n), w_(w), b_(b), k_(Kernels()), rv1_(static_cast<size_t>(n)),
        tmp_(static_cast<size_t>(std::max(m, n))), f_(static_cast<size_t>(n)),
        pend_(static_cast<size_t>(n)), uOps_(b != nullptr ? bcols_ : a_, b != nullptr ? 1 : m, k_),
        vOps_(v_, n, k_) {
    for (int j = 0; j < n; ++j) {
      a_.push_back(A->Mat[static_cast<size_t>(j)].data());
      v_.push_back(V->Mat[static_cast<size_t>(j)].data());
      if (b != nullptr) bcols_.push_back(b + j);
    }
  }

  // False when aborted; Converged tells whether every value converged.
  bool Run(bool& Converged) {
    Converged = true;
    return Householder() && AccumulateRight() &&
           (b_ != nullptr ? ReflectRightHandSide() : AccumulateLeft()) && Diagonalise(Converged);
  }

 private:
  double& A(int i, int j) { return a_[static_cast<size_t>(j)][i]; }
  double& V(int i, int j) { return v_[static_cast<size_t>(j)][i]; }

  bool Householder();
  void ColumnTransform(int i);
  void RowTransform(int i);
  bool AccumulateRight();
  bool AccumulateLeft();
  void ReflectOuterColumns(int lo, int hi);
  bool ReflectRightHandSide();
  bool Diagonalise(bool& Converged);
  void CancelAndTestSplit(int k, int& l);
  void QrSweep(int l, int k);
  void ApplyPendingRowUpdate(int first, int last);
  template <typename TCoef>
  void ReflectColumns(std::vector<double*>& M, int first, int last, const double* x, int dfrom,
                      const double* y, int afrom, int to, TCoef coef, bool pending = false);

  int m_, n_;
  double* w_;
  double* b_;
  const TSvdKernels& k_;
  std::vector<double*> a_, v_, bcols_;  // bcols_[j] = b + j: b as a matrix of one row
  std::vector<double> rv1_, tmp_, f_, pend_;
  std::vector<double> saved_;  // AccumulateLeft's reflectors of one block, before their scaling
  TColumnOps uOps_, vOps_;
  double g_ = 0, scale_ = 0, anorm_ = 0;
  int pendingFrom_ = -1;  // first row of the pending row update, -1 for none
};

// For each column j in [first, last): s := x . M[j] over [dfrom, to), then M[j] += coef(s) * y
// over [afrom, to). Columns go in groups, whose update follows while they are in the cache;
// with pending, a group first receives the pending row update.
template <typename TCoef>
void TSvdWork::ReflectColumns(std::vector<double*>& M, int first, int last, const double* x,
                              int dfrom, const double* y, int afrom, int to, TCoef coef,
                              bool pending) {
  constexpr int kGroup = 8;
  double s[kGroup];
  for (int j0 = first; j0 < last; j0 += kGroup) {
    const int count = std::min(kGroup, last - j0);
    double* const* cols = M.data() + j0;
    if (pending && pendingFrom_ == dfrom && to == m_) {
      k_.PendingDots(tmp_.data(), pend_.data() + j0, x, cols, count, dfrom, to, s);
    } else {
      if (pending) ApplyPendingRowUpdate(j0, j0 + count);
      k_.Dots(x, cols, count, dfrom, to, s);
    }
    for (int c = 0; c < count; ++c) s[c] = coef(s[c]);
    k_.Axpys(y, cols, count, s, afrom, to);
  }
}

bool TSvdWork::Householder() {
  for (int i = 0; i < n_; ++i) {
    rv1_[static_cast<size_t>(i)] = scale_ * g_;
    ColumnTransform(i);
    w_[i] = scale_ * g_;
    RowTransform(i);
    anorm_ = std::max(anorm_, std::fabs(w_[i]) + std::fabs(rv1_[static_cast<size_t>(i)]));
    if (MathProcStep()) {
      ApplyPendingRowUpdate(i + 1, n_);
      return false;
    }
  }
  return true;
}

// Columns [first, last) receive the pending update of the last row transformation.
void TSvdWork::ApplyPendingRowUpdate(int first, int last) {
  if (pendingFrom_ < 0 || first >= last) return;
  k_.Axpys(tmp_.data(), a_.data() + first, last - first, pend_.data() + first, pendingFrom_, m_);
}

// Zeroes column i below the diagonal. The update of the row transformation before it is
// applied to each column just before the column's own update, while it is in the cache.
void TSvdWork::ColumnTransform(int i) {
  g_ = scale_ = 0;
  double* ci = a_[static_cast<size_t>(i)];
  ApplyPendingRowUpdate(i, i + 1);
  for (int k = i; k < m_; ++k) scale_ += std::fabs(ci[k]);
  if (scale_ == 0) {
    ApplyPendingRowUpdate(i + 1, n_);
    pendingFrom_ = -1;
    return;
  }
  double s = 0;
  for (int k = i; k < m_; ++k) {
    ci[k] /= scale_;
    s += ci[k] * ci[k];
  }
  const double f = ci[i];
  g_ = -SignOf(f, std::sqrt(s));
  const double h = f * g_ - s;
  ci[i] = f - g_;
  ReflectColumns(a_, i + 1, n_, ci, i, ci, i, m_, [h](double d) { return d / h; }, true);
  pendingFrom_ = -1;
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
  for (int k = l; k < n_; ++k) {
    rv1_[static_cast<size_t>(k)] = A(i, k) / h;
    f_[static_cast<size_t>(k)] = A(i, k);
  }
  std::fill(tmp_.begin() + l, tmp_.begin() + m_, 0.0);
  double* const* cols = a_.data() + l;
  k_.Gather(tmp_.data(), cols, n_ - l, f_.data() + l, l, m_);
  // A(j, k) += tmp[j] * rv1[k] for the rows and columns from l on: left to the next column
  // transformation, which passes over the same columns.
  std::copy(rv1_.begin() + l, rv1_.end(), pend_.begin() + l);
  pendingFrom_ = l;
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
        ReflectColumns(v_, l, n_, tmp_.data(), l, vi, l, n_, [](double d) { return d; });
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

// Steps go in blocks of kLeftBlock: within a block each step reflects only the block's own
// columns; the columns right of the block then take the block's reflections one after the other
// while they are in the cache. Each column sees the same reflections in the same order.
constexpr int kLeftBlock = 4;

bool TSvdWork::AccumulateLeft() {
  saved_.resize(static_cast<size_t>(kLeftBlock) * static_cast<size_t>(m_));
  for (int hi = n_ - 1; hi >= 0; hi -= kLeftBlock) {
    const int lo = std::max(0, hi - kLeftBlock + 1);
    for (int i = hi; i >= lo; --i) {
      const int l = i + 1;
      double g = w_[i];
      for (int j = l; j < n_; ++j) A(i, j) = 0;
      double* ci = a_[static_cast<size_t>(i)];
      if (g != 0) {
        g = 1 / g;
        const double cii = ci[i];
        ReflectColumns(a_, l, hi + 1, ci, l, ci, i, m_,
                       [cii, g](double d) { return (d / cii) * g; });
        double* keep = saved_.data() + static_cast<size_t>(hi - i) * static_cast<size_t>(m_);
        std::copy(ci + i, ci + m_, keep + i);
        for (int j = i; j < m_; ++j) ci[j] *= g;
      } else {
        for (int j = i; j < m_; ++j) ci[j] = 0;
      }
      ++ci[i];
      if (MathProcStep()) {
        ReflectOuterColumns(i, hi);
        return false;
      }
    }
    ReflectOuterColumns(lo, hi);
  }
  return true;
}

// The reflections of steps hi down to lo applied to the columns right of hi.
void TSvdWork::ReflectOuterColumns(int lo, int hi) {
  constexpr int kGroup = 8;
  double s[kGroup];
  for (int j0 = hi + 1; j0 < n_; j0 += kGroup) {
    const int count = std::min(kGroup, n_ - j0);
    double* const* cols = a_.data() + j0;
    for (int i = hi; i >= lo; --i) {
      if (w_[i] == 0) continue;
      const double g = 1 / w_[i];
      const double* x = saved_.data() + static_cast<size_t>(hi - i) * static_cast<size_t>(m_);
      const double cii = x[i];
      k_.Dots(x, cols, count, i + 1, m_, s);
      for (int c = 0; c < count; ++c) s[c] = (s[c] / cii) * g;
      k_.Axpys(x, cols, count, s, i, m_);
    }
  }
}

// The left-hand transformations applied to b in the order U^T applies them, the first one
// first: the reflection of column i is b += (u . b) / (u_i w_i) u over the rows from i on.
bool TSvdWork::ReflectRightHandSide() {
  for (int i = 0; i < n_; ++i) {
    const double g = w_[i];
    if (g != 0) {
      const double* ci = a_[static_cast<size_t>(i)];
      double* bp = b_;
      double s;
      k_.Dots(ci, &bp, 1, i, m_, &s);
      s = (s / ci[i]) * (1 / g);
      k_.Axpys(ci, &bp, 1, &s, i, m_);
    }
    if (MathProcStep()) return false;
  }
  return true;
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
    uOps_.Rotate(nm, i, c, s);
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
    vOps_.Rotate(j, i, c, s);
    z = std::hypot(f, h);
    w_[j] = z;
    if (z != 0) {
      z = 1 / z;
      c = f * z;
      s = h * z;
    }
    f = c * g + s * y;
    x = c * y - s * g;
    uOps_.Rotate(j, i, c, s);
  }
  rv1_[static_cast<size_t>(l)] = 0;
  rv1_[static_cast<size_t>(k)] = f;
  w_[k] = x;
}

// The rotations of U and V are only recorded here (nothing in the sweeps reads those
// matrices) and applied before the phase ends, also when it is aborted.
bool TSvdWork::Diagonalise(bool& Converged) {
  constexpr int kMaxSweeps = 29;
  bool aborted = false;
  for (int k = n_ - 1; k >= 0 && !aborted; --k) {
    for (int sweeps = 0;; ++sweeps) {
      int l = 0;
      CancelAndTestSplit(k, l);
      if (l == k) {
        if (w_[k] < 0) {
          w_[k] = -w_[k];
          vOps_.Negate(k);
        }
        break;
      }
      if (sweeps == kMaxSweeps) {
        Converged = false;
        break;
      }
      QrSweep(l, k);
    }
    aborted = MathProcStep();
  }
  uOps_.Apply();
  vOps_.Apply();
  return !aborted;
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

// x * 2^-e, exactly as std::ldexp gives it, by one multiplication where the power is a normal
// number.
class TPowerOfTwo {
 public:
  explicit TPowerOfTwo(int e) : e_(e), f_(std::abs(e) < 1000 ? std::ldexp(1.0, -e) : 0) {}
  double Apply(double x) const { return f_ != 0 ? x * f_ : std::ldexp(x, -e_); }

 private:
  int e_;
  double f_;
};

// SvdDecompose; with ub given (A's row count of elements), U is not formed and ub becomes
// U^T ub (n elements).
bool Decompose(TMatrix* A, TMatrix* V, TVector* w, std::vector<double>* ub) {
  const int n = A->NrOfColumns(), m = A->NrOfRows();
  // Zero rows added below change neither the singular values nor V; U loses them again.
  const bool padded = m < n;
  if (padded) A->Resize(n, n);
  if (V->NrOfColumns() != n || V->NrOfRows() != n) V->Resize(n, n);
  if (ub != nullptr) ub->resize(static_cast<size_t>(std::max(m, n)), 0.0);
  std::vector<double> wv(static_cast<size_t>(n));
  bool converged = true;
  const int exponent = ScaleIntoRange(A, std::max(m, n), n);
  TSvdWork work(A, V, wv.data(), std::max(m, n), n, ub != nullptr ? ub->data() : nullptr);
  const bool done = work.Run(converged);
  for (double& x : wv) x = std::ldexp(x, exponent);
  if (padded) A->Resize(n, m);
  if (ub != nullptr) ub->resize(static_cast<size_t>(n));
  if (w->NrOfElem() != n) w->Resize(n);
  for (int j = 1; j <= n; ++j) w->SetVal(j, wv[static_cast<size_t>(j) - 1]);
  A->Changed();
  V->Changed();
  return done && converged;
}

// x := V * t with t_j = ub_j / w_j (0 for a zero w_j), and the errors, ub being U^T b.
void SolveFromProjection(const TMatrix* V, const TVector* w, const std::vector<double>& ub,
                         TVector* x, TVector* Errors) {
  const int n = V->NrOfColumns();
  std::vector<double> t(static_cast<size_t>(n), 0.0);
  for (int j = 1; j <= n; ++j) {
    const double wj = w->GetVal(j);
    if (wj != 0) t[static_cast<size_t>(j) - 1] = ub[static_cast<size_t>(j) - 1] / wj;
  }
  if (x->NrOfElem() != n) x->Resize(n);
  for (int r = 1; r <= n; ++r) {
    double s = 0;
    for (int c = 1; c <= n; ++c) s += V->GetVal(c, r) * t[static_cast<size_t>(c) - 1];
    x->SetVal(r, s);
  }
  if (Errors == nullptr) return;
  if (Errors->NrOfElem() != n) Errors->Resize(n);
  for (int r = 1; r <= n; ++r) {
    double s = 0;
    for (int c = 1; c <= n; ++c) {
      const double wc = w->GetVal(c);
      if (wc != 0) s += V->GetVal(c, r) * V->GetVal(c, r) / (wc * wc);
    }
    Errors->SetVal(r, std::sqrt(s));
  }
}

}  // namespace

bool SvdDecompose(TMatrix* A, TMatrix* V, TVector* w) { return Decompose(A, V, w, nullptr); }

bool SvdBackSubstitute(const TMatrix* U, const TMatrix* V, const TVector* w, const TVector* b,
                       TVector* x, TVector* Errors) {
  const int n = U->NrOfColumns(), m = U->NrOfRows();
  std::vector<double> ub(static_cast<size_t>(n), 0.0);
  for (int j = 1; j <= n; ++j) {
    if (w->GetVal(j) == 0) continue;
    const TDoubleArray& uj = U->Mat[static_cast<size_t>(j) - 1];
    double s = 0;
    for (int r = 1; r <= m; ++r) s += uj[static_cast<size_t>(r) - 1] * b->GetVal(r);
    ub[static_cast<size_t>(j) - 1] = s;
  }
  SolveFromProjection(V, w, ub, x, Errors);
  return true;
}

bool SvdSolveLeastSquares(TMatrix* A, const TVector* b, TVector* x, TVector* Errors,
                          bool& NearSingular) {
  NearSingular = false;
  const int n = A->NrOfColumns(), m = A->NrOfRows();
  if (b == nullptr || b->NrOfElem() != m) return false;
  std::vector<double> ub(static_cast<size_t>(m));
  for (int r = 1; r <= m; ++r) {
    ub[static_cast<size_t>(r) - 1] = b->GetVal(r);
    if (!std::isfinite(ub[static_cast<size_t>(r) - 1])) return false;
  }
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
    const TPowerOfTwo p(scale[static_cast<size_t>(j)]);
    for (int r = 0; r < m; ++r) col[static_cast<size_t>(r)] = p.Apply(col[static_cast<size_t>(r)]);
  }
  TMatrix V(nullptr);
  TVector w(nullptr);
  V.Resize(n, n);
  w.Resize(n);
  // U^T b comes from the same transformations as U, applied to b itself.
  if (!Decompose(A, &V, &w, &ub)) return false;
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
  SolveFromProjection(&V, &w, ub, &y, Errors != nullptr ? &err : nullptr);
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
