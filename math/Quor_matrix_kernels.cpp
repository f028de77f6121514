// Inner loops of the matrix products, the cross-product matrix and the LU decomposition, for
// each instruction path. Vectors run across output elements only, so every element's sum is
// still formed one product after another in increasing order of the summation index.
#include "math/internal/Quor_matrix_kernels.h"

#include <algorithm>
#include <vector>

#include "math/internal/Quor_kernels.h"

namespace quor::detail {

namespace {

constexpr int kDepth = 256;     // summation indices per block (the packed panels stay in cache)
constexpr int kRowBlock = 192;  // rows of A per packed block: a multiple of every tile height

size_t RoundUp(size_t v, size_t m) { return (v + m - 1) / m * m; }

// Rows r0..r0+mc (zeros beyond rows) and indices i0..i0+kc of A, as panels of MR rows, each
// index's MR values together.
template <int MR>
void PackA(TMatView A, int rows, int r0, int mc, int i0, int kc, double* buf) {
  for (int p = 0; p < mc; p += MR) {
    double* panel = buf + static_cast<size_t>(p) * kc;
    for (int rr = 0; rr < MR; ++rr) {
      const int r = r0 + p + rr;
      for (int i = 0; i < kc; ++i)
        panel[static_cast<size_t>(i) * MR + rr] = r < rows ? A.At(r, i0 + i) : 0.0;
    }
  }
}

// Indices i0..i0+kc of B for all columns (zeros beyond cols), as panels of NR columns.
template <int NR>
void PackB(TMatView B, int cols, int colsPad, int i0, int kc, double* buf) {
  for (int q = 0; q < colsPad; q += NR) {
    double* panel = buf + static_cast<size_t>(q) * kc;
    for (int cc = 0; cc < NR; ++cc) {
      const int c = q + cc;
      for (int i = 0; i < kc; ++i)
        panel[static_cast<size_t>(i) * NR + cc] = c < cols ? B.At(i0 + i, c) : 0.0;
    }
  }
}

// One MR x NR tile of C over kc indices: starts from 0 (first block) or from the tile's sums so
// far, and adds the products in index order.
template <typename V, int MV, int NR>
__attribute__((always_inline)) inline void Tile(const double* pa, const double* pb, int kc,
                                                double* c, size_t ldc, bool first) {
  constexpr int L = kLanes<V>, MR = MV * L;
  V acc[NR][MV];
#pragma GCC unroll 16
  for (int j = 0; j < NR; ++j)
#pragma GCC unroll 4
    for (int m = 0; m < MV; ++m) acc[j][m] = first ? V{} : LoadU<V>(c + j * ldc + m * L);
  for (int i = 0; i < kc; ++i) {
    V a[MV];
#pragma GCC unroll 4
    for (int m = 0; m < MV; ++m) a[m] = LoadU<V>(pa + i * MR + m * L);
#pragma GCC unroll 16
    for (int j = 0; j < NR; ++j) {
      const double b = pb[i * NR + j];
#pragma GCC unroll 4
      for (int m = 0; m < MV; ++m) acc[j][m] = acc[j][m] + a[m] * b;
    }
  }
#pragma GCC unroll 16
  for (int j = 0; j < NR; ++j)
#pragma GCC unroll 4
    for (int m = 0; m < MV; ++m) StoreU(c + j * ldc + m * L, acc[j][m]);
}

template <typename V, int MV, int NR>
__attribute__((always_inline)) inline void MatMulT(TMatView A, TMatView B, int rows, int cols,
                                                   int inner, double* C) {
  constexpr int MR = MV * kLanes<V>;
  static_assert(kRowBlock % MR == 0);
  const size_t rowsPad = RoundUp(static_cast<size_t>(rows), MR);
  const size_t colsPad = RoundUp(static_cast<size_t>(cols), NR);
  std::vector<double> c(rowsPad * colsPad, 0.0);
  std::vector<double> pa(static_cast<size_t>(kRowBlock) * kDepth);
  std::vector<double> pb(colsPad * kDepth);
  for (int i0 = 0; i0 < inner; i0 += kDepth) {
    const int kc = std::min(kDepth, inner - i0);
    PackB<NR>(B, cols, static_cast<int>(colsPad), i0, kc, pb.data());
    for (int r0 = 0; r0 < static_cast<int>(rowsPad); r0 += kRowBlock) {
      const int mc = std::min(kRowBlock, static_cast<int>(rowsPad) - r0);
      PackA<MR>(A, rows, r0, mc, i0, kc, pa.data());
      for (size_t q = 0; q < colsPad; q += NR)
        for (int p = 0; p < mc; p += MR)
          Tile<V, MV, NR>(pa.data() + static_cast<size_t>(p) * kc, pb.data() + q * kc, kc,
                          c.data() + q * rowsPad + r0 + p, rowsPad, i0 == 0);
    }
  }
  for (int col = 0; col < cols; ++col)
    std::copy_n(c.data() + static_cast<size_t>(col) * rowsPad, rows,
                C + static_cast<size_t>(col) * rows);
}

// y[r] for a block of MV vectors of rows at once, over all columns in order.
template <typename V>
__attribute__((always_inline)) inline void MatVecT(const TDouble2DArray& a, int rows, int cols,
                                                   const double* x, double* y) {
  constexpr int L = kLanes<V>, MV = 4;
  int r0 = 0;
  for (; r0 + MV * L <= rows; r0 += MV * L) {
    V acc[MV] = {};
    for (int c = 0; c < cols; ++c) {
      const double* col = a[static_cast<size_t>(c)].data() + r0;
#pragma GCC unroll 4
      for (int m = 0; m < MV; ++m) acc[m] = acc[m] + LoadU<V>(col + m * L) * x[c];
    }
    for (int m = 0; m < MV; ++m) StoreU(y + r0 + m * L, acc[m]);
  }
  for (int r = r0; r < rows; ++r) {
    double s = 0.0;
    for (int c = 0; c < cols; ++c) s += a[static_cast<size_t>(c)][static_cast<size_t>(r)] * x[c];
    y[r] = s;
  }
}

// y[c] for four columns at once: four rows of each column are loaded and transposed, so that
// each product joins its own column's sum, in row order.
template <typename V>
__attribute__((always_inline)) inline void MatTVecT(const TDouble2DArray& a, int rows, int cols,
                                                    const double* x, double* y) {
  int c0 = 0;
  for (; c0 + 4 <= cols; c0 += 4) {
    const double* p[4];
    for (int j = 0; j < 4; ++j) p[j] = a[static_cast<size_t>(c0 + j)].data();
    V4d acc{};
    int r = 0;
    for (; r + 4 <= rows; r += 4) {
      const V4d q0 = LoadU<V4d>(p[0] + r), q1 = LoadU<V4d>(p[1] + r), q2 = LoadU<V4d>(p[2] + r),
                q3 = LoadU<V4d>(p[3] + r);
      const V4d t0 = __builtin_shufflevector(q0, q1, 0, 4, 2, 6);  // rows r, r+2 of c0, c0+1
      const V4d t1 = __builtin_shufflevector(q0, q1, 1, 5, 3, 7);
      const V4d t2 = __builtin_shufflevector(q2, q3, 0, 4, 2, 6);
      const V4d t3 = __builtin_shufflevector(q2, q3, 1, 5, 3, 7);
      const V4d r0v = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);  // row r of the four columns
      const V4d r1v = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
      const V4d r2v = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
      const V4d r3v = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
      acc = acc + r0v * x[r];
      acc = acc + r1v * x[r + 1];
      acc = acc + r2v * x[r + 2];
      acc = acc + r3v * x[r + 3];
    }
    for (; r < rows; ++r) {
      const V4d row = {p[0][r], p[1][r], p[2][r], p[3][r]};
      acc = acc + row * x[r];
    }
    StoreU(y + c0, acc);
  }
  for (int c = c0; c < cols; ++c) {
    const double* col = a[static_cast<size_t>(c)].data();
    double s = 0.0;
    for (int r = 0; r < rows; ++r) s += col[r] * x[r];
    y[c] = s;
  }
}

// s[j - k] over the padded rows: four rows at a time, each sum taking them in order.
template <typename V>
__attribute__((always_inline)) inline void CrossProductsT(const TRowMajor& a, int k, double* s) {
  constexpr int L = kLanes<V>;
  const int n = a.Cols - k;
  const int nPad = static_cast<int>(RoundUp(static_cast<size_t>(n), L));
  std::vector<double> acc(static_cast<size_t>(nPad), 0.0);
  const double* base = a.Data.data() + k;
  int r = 0;
  for (; r + 4 <= a.Rows; r += 4) {
    const double* q0 = base + static_cast<size_t>(r) * a.Stride;
    const double* q1 = q0 + a.Stride;
    const double* q2 = q1 + a.Stride;
    const double* q3 = q2 + a.Stride;
    const double b0 = q0[0], b1 = q1[0], b2 = q2[0], b3 = q3[0];
    for (int j = 0; j < nPad; j += L) {
      V v = LoadU<V>(acc.data() + j);
      v = v + LoadU<V>(q0 + j) * b0;
      v = v + LoadU<V>(q1 + j) * b1;
      v = v + LoadU<V>(q2 + j) * b2;
      v = v + LoadU<V>(q3 + j) * b3;
      StoreU(acc.data() + j, v);
    }
  }
  for (; r < a.Rows; ++r) {
    const double* q = base + static_cast<size_t>(r) * a.Stride;
    const double b = q[0];
    for (int j = 0; j < nPad; j += L) StoreU(acc.data() + j, LoadU<V>(acc.data() + j) + LoadU<V>(q + j) * b);
  }
  std::copy_n(acc.data(), n, s);
}

// NT target columns at once, so that each source element is loaded once for all of them.
template <typename V, int NT>
__attribute__((always_inline)) inline void SubtractScaledNT(double* const* cols,
                                                            const double* const* src,
                                                            const double* x, int count, int from,
                                                            int n) {
  constexpr int L = kLanes<V>;
  int i = from;
  for (; i + L <= n; i += L) {
    V v[NT];
#pragma GCC unroll 4
    for (int t = 0; t < NT; ++t) v[t] = LoadU<V>(cols[t] + i);
    for (int k = 0; k < count; ++k) {
      const V a = LoadU<V>(src[k] + i);
#pragma GCC unroll 4
      for (int t = 0; t < NT; ++t) v[t] = v[t] - a * x[t * kScaledGroup + k];
    }
#pragma GCC unroll 4
    for (int t = 0; t < NT; ++t) StoreU(cols[t] + i, v[t]);
  }
  for (; i < n; ++i)
    for (int t = 0; t < NT; ++t) {
      double v = cols[t][i];
      for (int k = 0; k < count; ++k) v -= src[k][i] * x[t * kScaledGroup + k];
      cols[t][i] = v;
    }
}

template <typename V>
__attribute__((always_inline)) inline void SubtractScaledT(double* const* cols, int ncols,
                                                           const double* const* src,
                                                           const double* x, int count, int from,
                                                           int n) {
  switch (ncols) {
    case 1: return SubtractScaledNT<V, 1>(cols, src, x, count, from, n);
    case 2: return SubtractScaledNT<V, 2>(cols, src, x, count, from, n);
    case 3: return SubtractScaledNT<V, 3>(cols, src, x, count, from, n);
    default: return SubtractScaledNT<V, 4>(cols, src, x, count, from, n);
  }
}

template <typename V>
__attribute__((always_inline)) inline void RowCombinationT(double* w, const double* coef,
                                                           const double* rows, int count,
                                                           int width) {
  constexpr int L = kLanes<V>, MV = 32 / L > 8 ? 8 : 32 / L;
  int b = 0;
  for (; b + MV * L <= width; b += MV * L) {
    V acc[MV];
#pragma GCC unroll 8
    for (int m = 0; m < MV; ++m) acc[m] = LoadU<V>(w + b + m * L);
    for (int k = 0; k < count; ++k) {
      const double* row = rows + static_cast<size_t>(k) * width + b;
#pragma GCC unroll 8
      for (int m = 0; m < MV; ++m) acc[m] = acc[m] - LoadU<V>(row + m * L) * coef[k];
    }
#pragma GCC unroll 8
    for (int m = 0; m < MV; ++m) StoreU(w + b + m * L, acc[m]);
  }
  for (; b < width; b += L) {
    V acc = LoadU<V>(w + b);
    for (int k = 0; k < count; ++k)
      acc = acc - LoadU<V>(rows + static_cast<size_t>(k) * width + b) * coef[k];
    StoreU(w + b, acc);
  }
}

// The instantiations of one path; Path names the vector and the tile.
#define QUOR_MATRIX_PATH(Suffix, Target, V, MV, NR)                                              \
  Target void MatMul##Suffix(TMatView A, TMatView B, int rows, int cols, int inner, double* C) { \
    MatMulT<V, MV, NR>(A, B, rows, cols, inner, C);                                              \
  }                                                                                              \
  Target void MatVec##Suffix(const TDouble2DArray& a, int rows, int cols, const double* x,       \
                             double* y) {                                                        \
    MatVecT<V>(a, rows, cols, x, y);                                                             \
  }                                                                                              \
  Target void MatTVec##Suffix(const TDouble2DArray& a, int rows, int cols, const double* x,      \
                              double* y) {                                                       \
    MatTVecT<V>(a, rows, cols, x, y);                                                            \
  }                                                                                              \
  Target void CrossProducts##Suffix(const TRowMajor& a, int k, double* s) {                      \
    CrossProductsT<V>(a, k, s);                                                                  \
  }                                                                                              \
  Target void SubtractScaled##Suffix(double* const* cols, int ncols, const double* const* src,   \
                                     const double* x, int count, int from, int n) {              \
    SubtractScaledT<V>(cols, ncols, src, x, count, from, n);                                     \
  }                                                                                              \
  Target void RowCombination##Suffix(double* w, const double* coef, const double* rows,          \
                                     int count, int width) {                                     \
    RowCombinationT<V>(w, coef, rows, count, width);                                             \
  }

QUOR_MATRIX_PATH(Portable, , V2d, 2, 6)
#if defined(__x86_64__)
QUOR_MATRIX_PATH(Avx2, __attribute__((target("avx2"))), V4d, 2, 6)
QUOR_MATRIX_PATH(Avx512, __attribute__((target("avx512f"))), V8d, 3, 8)
#define QUOR_DISPATCH(Name, ...)                                            \
  switch (KernelPath()) {                                                   \
    case TKernelPath::avx512: return Name##Avx512(__VA_ARGS__);             \
    case TKernelPath::avx2: return Name##Avx2(__VA_ARGS__);                 \
    default: return Name##Portable(__VA_ARGS__);                            \
  }
#else
#define QUOR_DISPATCH(Name, ...) return Name##Portable(__VA_ARGS__);
#endif

}  // namespace

void MatMul(TMatView A, TMatView B, int rows, int cols, int inner, double* C) {
  QUOR_DISPATCH(MatMul, A, B, rows, cols, inner, C)
}

void MatVec(const TDouble2DArray& a, int rows, int cols, const double* x, double* y) {
  QUOR_DISPATCH(MatVec, a, rows, cols, x, y)
}

void MatTVec(const TDouble2DArray& a, int rows, int cols, const double* x, double* y) {
  QUOR_DISPATCH(MatTVec, a, rows, cols, x, y)
}

TRowMajor ToRowMajor(const TDouble2DArray& a, int rows, int cols) {
  TRowMajor m;
  m.Rows = rows;
  m.Cols = cols;
  m.Stride = RoundUp(static_cast<size_t>(cols), 8) + 8;  // room for a padded vector past any k
  m.Data.assign(m.Stride * static_cast<size_t>(rows), 0.0);
  for (int c = 0; c < cols; ++c) {
    const double* col = a[static_cast<size_t>(c)].data();
    for (int r = 0; r < rows; ++r) m.Data[static_cast<size_t>(r) * m.Stride + c] = col[r];
  }
  return m;
}

void CrossProducts(const TRowMajor& a, int k, double* s) { QUOR_DISPATCH(CrossProducts, a, k, s) }

void SubtractScaledColumns(double* const* cols, int ncols, const double* const* src,
                           const double* x, int count, int from, int n) {
  QUOR_DISPATCH(SubtractScaled, cols, ncols, src, x, count, from, n)
}

void SubtractRowCombination(double* w, const double* coef, const double* rows, int count,
                            int width) {
  QUOR_DISPATCH(RowCombination, w, coef, rows, count, width)
}

}  // namespace quor::detail
