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
// index's MR values together. The loops run along the direction A is stored in.
template <int MR>
void PackA(TMatView A, int rows, int r0, int mc, int i0, int kc, double* buf) {
  for (int p = 0; p < mc; p += MR) {
    double* panel = buf + static_cast<size_t>(p) * kc;
    const int have = std::clamp(rows - (r0 + p), 0, MR);
    if (A.Transposed) {
      for (int rr = 0; rr < MR; ++rr)
        for (int i = 0; i < kc; ++i)
          panel[static_cast<size_t>(i) * MR + rr] = rr < have ? A.At(r0 + p + rr, i0 + i) : 0.0;
    } else {
      for (int i = 0; i < kc; ++i) {
        const double* col = (*A.Cols)[static_cast<size_t>(i0 + i)].data() + r0 + p;
        double* dst = panel + static_cast<size_t>(i) * MR;
        for (int rr = 0; rr < MR; ++rr) dst[rr] = rr < have ? col[rr] : 0.0;
      }
    }
  }
}

// Indices i0..i0+kc of B for all columns (zeros beyond cols), as panels of NR columns.
template <int NR>
void PackB(TMatView B, int cols, int colsPad, int i0, int kc, double* buf) {
  for (int q = 0; q < colsPad; q += NR) {
    double* panel = buf + static_cast<size_t>(q) * kc;
    const int have = std::clamp(cols - q, 0, NR);
    if (B.Transposed) {
      for (int i = 0; i < kc; ++i) {
        const double* row = (*B.Cols)[static_cast<size_t>(i0 + i)].data() + q;
        double* dst = panel + static_cast<size_t>(i) * NR;
        for (int cc = 0; cc < NR; ++cc) dst[cc] = cc < have ? row[cc] : 0.0;
      }
    } else {
      for (int cc = 0; cc < NR; ++cc)
        for (int i = 0; i < kc; ++i)
          panel[static_cast<size_t>(i) * NR + cc] = cc < have ? B.At(i0 + i, q + cc) : 0.0;
    }
  }
}

// One MR x NR tile of C over kc indices, column j of the tile at c[j]: starts from 0 (first
// block) or from the tile's sums so far, and adds the products in index order.
template <typename V, int MV, int NR>
__attribute__((always_inline)) inline void Tile(const double* pa, const double* pb, int kc,
                                                double* const* c, bool first) {
  constexpr int L = kLanes<V>, MR = MV * L;
  V acc[NR][MV];
#pragma GCC unroll 16
  for (int j = 0; j < NR; ++j)
#pragma GCC unroll 4
    for (int m = 0; m < MV; ++m) acc[j][m] = first ? V{} : LoadU<V>(c[j] + m * L);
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
    for (int m = 0; m < MV; ++m) StoreU(c[j] + m * L, acc[j][m]);
}

// The tile at rows r.., columns q.. of C: in place when it lies inside C, else through a
// scratch tile holding the part inside.
template <typename V, int MV, int NR>
__attribute__((always_inline)) inline void TileOf(const double* pa, const double* pb, int kc,
                                                  double* const* C, int rows, int cols, int r,
                                                  int q, bool first) {
  constexpr int MR = MV * kLanes<V>;
  double* cc[NR];
  if (r + MR <= rows && q + NR <= cols) {
    for (int j = 0; j < NR; ++j) cc[j] = C[q + j] + r;
    return Tile<V, MV, NR>(pa, pb, kc, cc, first);
  }
  double scratch[NR * MR] = {};
  const int nr = std::min(MR, rows - r), nc = std::min(NR, cols - q);
  for (int j = 0; j < NR; ++j) {
    cc[j] = scratch + j * MR;
    if (!first && j < nc) std::copy_n(C[q + j] + r, nr, cc[j]);
  }
  Tile<V, MV, NR>(pa, pb, kc, cc, first);
  for (int j = 0; j < nc; ++j) std::copy_n(cc[j], nr, C[q + j] + r);
}

// Packing buffers kept by each thread between products: a product of small matrices would
// otherwise spend much of its time having fresh pages mapped.
std::vector<double>& PackBuffer(int which, size_t size) {
  thread_local std::vector<double> buffers[2];
  std::vector<double>& b = buffers[which];
  if (b.size() < size) b.resize(size);
  return b;
}

template <typename V, int MV, int NR>
__attribute__((always_inline)) inline void MatMulT(TMatView A, TMatView B, int rows, int cols,
                                                   int inner, double* const* C) {
  constexpr int MR = MV * kLanes<V>;
  static_assert(kRowBlock % MR == 0);
  const int rowsPad = static_cast<int>(RoundUp(static_cast<size_t>(rows), MR));
  const int colsPad = static_cast<int>(RoundUp(static_cast<size_t>(cols), NR));
  if (inner == 0)
    for (int col = 0; col < cols; ++col) std::fill_n(C[col], rows, 0.0);
  double* pa = PackBuffer(0, static_cast<size_t>(kRowBlock) * kDepth).data();
  double* pb = PackBuffer(1, static_cast<size_t>(colsPad) * kDepth).data();
  for (int i0 = 0; i0 < inner; i0 += kDepth) {
    const int kc = std::min(kDepth, inner - i0);
    PackB<NR>(B, cols, colsPad, i0, kc, pb);
    for (int r0 = 0; r0 < rowsPad; r0 += kRowBlock) {
      const int mc = std::min(kRowBlock, rowsPad - r0);
      PackA<MR>(A, rows, r0, mc, i0, kc, pa);
      for (int q = 0; q < colsPad; q += NR)
        for (int p = 0; p < mc; p += MR)
          TileOf<V, MV, NR>(pa + static_cast<size_t>(p) * kc, pb + static_cast<size_t>(q) * kc,
                            kc, C, rows, cols, r0 + p, q, i0 == 0);
    }
  }
}

// y[r0..] for MV vectors of rows at once, over all columns in order.
template <typename V, int MV>
__attribute__((always_inline)) inline void RowBlock(const TDouble2DArray& a, int r0, int cols,
                                                    const double* x, double* y) {
  constexpr int L = kLanes<V>;
  V acc[MV] = {};
  for (int c = 0; c < cols; ++c) {
    const double* col = a[static_cast<size_t>(c)].data() + r0;
#pragma GCC unroll 4
    for (int m = 0; m < MV; ++m) acc[m] = acc[m] + LoadU<V>(col + m * L) * x[c];
  }
  for (int m = 0; m < MV; ++m) StoreU(y + r0 + m * L, acc[m]);
}

template <typename V>
__attribute__((always_inline)) inline void MatVecT(const TDouble2DArray& a, int rows, int cols,
                                                   const double* x, double* y) {
  constexpr int L = kLanes<V>, MV = 4;
  int r0 = 0;
  for (; r0 + MV * L <= rows; r0 += MV * L) RowBlock<V, MV>(a, r0, cols, x, y);
  for (; r0 + L <= rows; r0 += L) RowBlock<V, 1>(a, r0, cols, x, y);
  // The last few rows side by side, so that their sums run in parallel.
  double s[L] = {};
  const int rest = rows - r0;
  for (int c = 0; c < cols; ++c) {
    const double* col = a[static_cast<size_t>(c)].data() + r0;
    for (int m = 0; m < rest; ++m) s[m] += col[m] * x[c];
  }
  std::copy_n(s, rest, y + r0);
}

// y[c] for G groups of four columns at once: four rows of each column are loaded and
// transposed, so that each product joins its own column's sum, in row order.
template <int G>
__attribute__((always_inline)) inline void DotColumns(const TDouble2DArray& a, int rows, int c0,
                                                      const double* x, double* y) {
  const double* p[G][4];
  for (int g = 0; g < G; ++g)
    for (int j = 0; j < 4; ++j) p[g][j] = a[static_cast<size_t>(c0 + 4 * g + j)].data();
  V4d acc[G] = {};
  int r = 0;
  for (; r + 4 <= rows; r += 4)
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
      V4d row[4];
      Transpose4(p[g], r, row);
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) acc[g] = acc[g] + row[k] * x[r + k];
    }
  for (; r < rows; ++r)
    for (int g = 0; g < G; ++g) {
      const V4d row = {p[g][0][r], p[g][1][r], p[g][2][r], p[g][3][r]};
      acc[g] = acc[g] + row * x[r];
    }
  for (int g = 0; g < G; ++g) StoreU(y + c0 + 4 * g, acc[g]);
}

template <typename V>
__attribute__((always_inline)) inline void MatTVecT(const TDouble2DArray& a, int rows, int cols,
                                                    const double* x, double* y) {
  int c0 = 0;
  for (; c0 + 16 <= cols; c0 += 16) DotColumns<4>(a, rows, c0, x, y);
  for (; c0 + 4 <= cols; c0 += 4) DotColumns<1>(a, rows, c0, x, y);
  for (int c = c0; c < cols; ++c) {
    const double* col = a[static_cast<size_t>(c)].data();
    double s = 0.0;
    for (int r = 0; r < rows; ++r) s += col[r] * x[r];
    y[c] = s;
  }
}

// Where the packed rows i0..i0+kc-1 (a block of kDepth, or the last one) of the columns of
// panel p begin: the blocks lie one after another, and in each the panels.
size_t PanelStart(const TRowMajor& a, int i0, int p) {
  const int kc = std::min(kDepth, a.Rows - i0);
  return static_cast<size_t>(i0) * RoundUp(static_cast<size_t>(a.Cols), a.Panel) +
         static_cast<size_t>(p) * kc * a.Panel;
}

// Indices i0..i0+kc of the columns k..k+w-1 of A (zeros beyond w and beyond the last column),
// as panels of NR columns, read from the packed rows.
template <int NR>
void PackStrip(const TRowMajor& a, int k, int w, int wPad, int i0, int kc, double* buf) {
  for (int q = 0; q < wPad; q += NR) {
    double* dst = buf + static_cast<size_t>(q) * kc;
    for (int cc = 0; cc < NR; ++cc) {
      const int c = k + q + cc;
      if (q + cc >= w || c >= a.Cols) {
        for (int i = 0; i < kc; ++i) dst[static_cast<size_t>(i) * NR + cc] = 0.0;
        continue;
      }
      const double* src = a.Data.get() + PanelStart(a, i0, c / a.Panel) + c % a.Panel;
      for (int i = 0; i < kc; ++i)
        dst[static_cast<size_t>(i) * NR + cc] = src[static_cast<size_t>(i) * a.Panel];
    }
  }
}

// The columns k..k+w-1 of A^T A as a product of A^T's rows j >= k with those columns, tile by
// tile as in MatMulT, the rows of A^T taken straight from their packed panels. A tile reaching
// over the strip's edges (above k, past the last column, past w) goes through a scratch tile.
// Only the sums on and below each column's diagonal are written.
template <typename V, int MV, int NR>
__attribute__((always_inline)) inline void CrossProductsBlockT(const TRowMajor& a, int k, int w,
                                                               double* const* s) {
  constexpr int MR = MV * kLanes<V>;
  const int n = a.Cols;
  if (a.Rows == 0) {
    for (int t = 0; t < w; ++t) std::fill_n(s[t], n - k, 0.0);
    return;
  }
  const int k0 = k - k % MR;
  const int wPad = static_cast<int>(RoundUp(static_cast<size_t>(w), NR));
  // The strip's own buffer, not the thread's packing buffer: this runs on workers, and a
  // thread-local object first touched there under memory pressure aborts the process (glibc
  // cannot register its destructor) where a failed allocation here is reported.
  std::vector<double> strip(static_cast<size_t>(wPad) * kDepth);
  double* pb = strip.data();
  for (int i0 = 0; i0 < a.Rows; i0 += kDepth) {
    const int kc = std::min(kDepth, a.Rows - i0);
    const bool first = i0 == 0;
    PackStrip<NR>(a, k, w, wPad, i0, kc, pb);
    // The panels of the rows from k0 on lie one after another.
    const double* pa = a.Data.get() + PanelStart(a, i0, k0 / MR);
    for (int p = k0; p < n; p += MR, pa += static_cast<size_t>(kc) * MR) {
      for (int q = 0; q < wPad; q += NR) {
        // Rows wholly above the tile's first column are the mirror of sums made elsewhere.
        if (p + MR <= k + q) continue;
        const double* pq = pb + static_cast<size_t>(q) * kc;
        double* cc[NR];
        if (p >= k && p + MR <= n && q + NR <= w) {
          for (int j = 0; j < NR; ++j) cc[j] = s[q + j] + (p - k);
          Tile<V, MV, NR>(pa, pq, kc, cc, first);
          continue;
        }
        // Rows lo..hi-1 and columns up to nc of the tile lie inside the strip.
        double scratch[NR * MR] = {};
        const int lo = std::max(p, k), hi = std::min(p + MR, n), nc = std::min(NR, w - q);
        for (int j = 0; j < NR; ++j) {
          cc[j] = scratch + j * MR;
          if (!first && j < nc)
            std::copy(s[q + j] + (lo - k), s[q + j] + (hi - k), cc[j] + (lo - p));
        }
        Tile<V, MV, NR>(pa, pq, kc, cc, first);
        for (int j = 0; j < nc; ++j)
          std::copy(cc[j] + (lo - p), cc[j] + (hi - p), s[q + j] + (lo - k));
      }
    }
  }
}

// NT target columns at once, so that each source element is loaded once for all of them, and
// two vectors of rows, so that each factor is too. Count is fixed when Count > 0.
template <typename V, int NT, int Count>
__attribute__((always_inline)) inline void SubtractScaledNT(double* const* cols,
                                                            const double* const* src,
                                                            const double* x, int count, int from,
                                                            int n) {
  constexpr int L = kLanes<V>;
  if constexpr (Count > 0) count = Count;
  int i = from;
  for (; i + 2 * L <= n; i += 2 * L) {
    V v[NT][2];
#pragma GCC unroll 4
    for (int t = 0; t < NT; ++t) {
      v[t][0] = LoadU<V>(cols[t] + i);
      v[t][1] = LoadU<V>(cols[t] + i + L);
    }
#pragma GCC unroll 8
    for (int k = 0; k < count; ++k) {
      const V a0 = LoadU<V>(src[k] + i), a1 = LoadU<V>(src[k] + i + L);
#pragma GCC unroll 4
      for (int t = 0; t < NT; ++t) {
        const double f = x[t * kScaledGroup + k];
        v[t][0] = v[t][0] - a0 * f;
        v[t][1] = v[t][1] - a1 * f;
      }
    }
#pragma GCC unroll 4
    for (int t = 0; t < NT; ++t) {
      StoreU(cols[t] + i, v[t][0]);
      StoreU(cols[t] + i + L, v[t][1]);
    }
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
  if (ncols == kScaledTargets && count == kScaledGroup)
    return SubtractScaledNT<V, kScaledTargets, kScaledGroup>(cols, src, x, count, from, n);
  switch (ncols) {
    case 1: return SubtractScaledNT<V, 1, 0>(cols, src, x, count, from, n);
    case 2: return SubtractScaledNT<V, 2, 0>(cols, src, x, count, from, n);
    case 3: return SubtractScaledNT<V, 3, 0>(cols, src, x, count, from, n);
    default: return SubtractScaledNT<V, 4, 0>(cols, src, x, count, from, n);
  }
}

template <typename V>
__attribute__((always_inline)) inline void RowCombinationT(double* w, const double* coef,
                                                           const double* rows, int count,
                                                           int width) {
  constexpr int L = kLanes<V>, MV = 64 / L > 8 ? 8 : 64 / L;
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

// A path's tile: its height (rows of C) and width (columns of C).
struct TTileShape {
  int Height, Width;
};

// The instantiations of one path; Path names the vector and the tile.
#define QUOR_MATRIX_PATH(Suffix, Target, V, MV, NR)                                              \
  constexpr TTileShape kShape##Suffix{MV * kLanes<V>, NR};                                       \
  Target void CrossProductsBlock##Suffix(const TRowMajor& a, int k, int w, double* const* s) {   \
    CrossProductsBlockT<V, MV, NR>(a, k, w, s);                                                  \
  }                                                                                              \
  Target void MatMul##Suffix(TMatView A, TMatView B, int rows, int cols, int inner,            \
                             double* const* C) {                                                 \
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

void MatMul(TMatView A, TMatView B, int rows, int cols, int inner, double* const* C) {
  QUOR_DISPATCH(MatMul, A, B, rows, cols, inner, C)
}

void MatVec(const TDouble2DArray& a, int rows, int cols, const double* x, double* y) {
  QUOR_DISPATCH(MatVec, a, rows, cols, x, y)
}

void MatTVec(const TDouble2DArray& a, int rows, int cols, const double* x, double* y) {
  QUOR_DISPATCH(MatTVec, a, rows, cols, x, y)
}

namespace {

// The tallest tile of any path.
constexpr int kMaxPanel = 24;
static_assert(kShapePortable.Height <= kMaxPanel);
#if defined(__x86_64__)
static_assert(kShapeAvx2.Height <= kMaxPanel && kShapeAvx512.Height <= kMaxPanel);
#endif

TTileShape TileShape(TKernelPath path) {
  switch (path) {
#if defined(__x86_64__)
    case TKernelPath::avx512: return kShapeAvx512;
    case TKernelPath::avx2: return kShapeAvx2;
#endif
    default: return kShapePortable;
  }
}

}  // namespace

TRowMajor ToRowMajor(const TDouble2DArray& a, int rows, int cols) {
  TRowMajor m;
  const TKernelPath path = KernelPath();
  m.Path = static_cast<int>(path);
  m.Panel = TileShape(path).Height;
  m.Rows = rows;
  m.Cols = cols;
  const int p = m.Panel;
  // Every value is written below, so the storage needs no clearing first.
  m.Data.reset(new double[RoundUp(static_cast<size_t>(cols), p) * rows]);
  // A panel at a time, so that its columns are read side by side and it is written in order.
  for (int c0 = 0; c0 < cols; c0 += p) {
    const int have = std::min(p, cols - c0);
    const double* col[kMaxPanel];
    for (int j = 0; j < have; ++j) col[j] = a[static_cast<size_t>(c0 + j)].data();
    for (int i0 = 0; i0 < rows; i0 += kDepth) {
      double* dst = m.Data.get() + PanelStart(m, i0, c0 / p);
      for (int r = i0; r < std::min(rows, i0 + kDepth); ++r, dst += p) {
        for (int j = 0; j < have; ++j) dst[j] = col[j][r];
        for (int j = have; j < p; ++j) dst[j] = 0.0;
      }
    }
  }
  return m;
}

// The packed block of the strip's columns (width x kDepth values) stays within half of a level 2
// cache at the widest; with several threads about three blocks per thread.
int CrossProductsBlockWidth(const TRowMajor& a, int threads) {
  const int nr = TileShape(static_cast<TKernelPath>(a.Path)).Width;
  const int widest = 16 * nr;
  if (threads <= 1) return widest;
  const int share = (a.Cols + 3 * threads - 1) / (3 * threads);
  return std::clamp(static_cast<int>(RoundUp(static_cast<size_t>(std::max(share, 1)), nr)), nr,
                    widest);
}

void CrossProductsBlock(const TRowMajor& a, int k, int w, double* const* s) {
#if defined(__x86_64__)
  switch (static_cast<TKernelPath>(a.Path)) {
    case TKernelPath::avx512: return CrossProductsBlockAvx512(a, k, w, s);
    case TKernelPath::avx2: return CrossProductsBlockAvx2(a, k, w, s);
    default: break;
  }
#endif
  CrossProductsBlockPortable(a, k, w, s);
}

void SubtractScaledColumns(double* const* cols, int ncols, const double* const* src,
                           const double* x, int count, int from, int n) {
  QUOR_DISPATCH(SubtractScaled, cols, ncols, src, x, count, from, n)
}

void SubtractRowCombination(double* w, const double* coef, const double* rows, int count,
                            int width) {
  QUOR_DISPATCH(RowCombination, w, coef, rows, count, width)
}

}  // namespace quor::detail
