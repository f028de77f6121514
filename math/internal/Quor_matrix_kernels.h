// The inner loops of TMatrix's products, cross-product matrix and LU decomposition, compiled for
// each instruction path. Every sum keeps the order of the plain loop (from 0, or from the
// element's value, in increasing order of the summation index), so each path gives its bits.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "base/Quor_quorbase.h"

namespace quor::detail {

// A matrix seen through column arrays: element (x, y) is Cols[x][y] when Transposed, else
// Cols[y][x] (so an untransposed view of TMatrix::Mat has A(r, c) = Mat[c][r]).
struct TMatView {
  const TDouble2DArray* Cols;
  bool Transposed;
  double At(int x, int y) const {
    return Transposed ? (*Cols)[static_cast<size_t>(x)][static_cast<size_t>(y)]
                      : (*Cols)[static_cast<size_t>(y)][static_cast<size_t>(x)];
  }
};

// C(r, c) = sum over i of A(r, i) * B(i, c), for A rows x inner and B inner x cols, into the
// columns C[c] (rows values each).
void MatMul(TMatView A, TMatView B, int rows, int cols, int inner, double* const* C);

// y[r] = sum over c of A(r, c) * x[c], with A(r, c) = a[c][r].
void MatVec(const TDouble2DArray& a, int rows, int cols, const double* x, double* y);
// y[c] = sum over r of A(r, c) * x[r].
void MatTVec(const TDouble2DArray& a, int rows, int cols, const double* x, double* y);

// The rows of A for the cross-product kernel, copied once for all its workers: in blocks of
// rows as the kernel sums them, and in each block in panels of as many columns as the tile of
// the path it was made for has rows, each row's values of a panel together (zeros beyond the
// last column). So each tile reads its part of A^T in order, and the tiles of one block of rows
// read the panels one after another.
struct TRowMajor {
  std::unique_ptr<double[]> Data;
  int Rows = 0, Cols = 0;
  int Panel = 1;
  int Path = 0;  // the TKernelPath it was made for; the kernel follows it, not a later limit
};
TRowMajor ToRowMajor(const TDouble2DArray& a, int rows, int cols);
// Columns per block of the cross-product matrix: wide enough for the tiles to run at full speed
// on one thread, narrower for several so that the early, heavier blocks do not hold the rest up.
int CrossProductsBlockWidth(const TRowMajor& a, int threads);
// s[t][j - k] = sum over r of A(r, j) * A(r, k + t) for t < w (k + w <= Cols) and
// j = k + t..Cols-1, each from 0 in row order, whatever the block and the path. The elements
// above k + t are left as they were or hold the same sums; nothing before s[t] is touched.
void CrossProductsBlock(const TRowMajor& a, int k, int w, double* const* s);

// For i in [from, n) and each of the ncols (at most 4) target columns t: cols[t][i] -=
// x[t * kScaledGroup + k] * src[k][i] for k = 0..count-1 (count <= kScaledGroup) in turn: the
// left-looking update of columns of the LU decomposition by earlier columns.
constexpr int kScaledGroup = 8;
constexpr int kScaledTargets = 4;
void SubtractScaledColumns(double* const* cols, int ncols, const double* const* src,
                           const double* x, int count, int from, int n);

// w[b] -= coef[k] * rows[k * width + b] for k = 0..count-1 in turn, b < width (a multiple of
// 8): one step of the substitutions of Invert for width right-hand sides at once.
void SubtractRowCombination(double* w, const double* coef, const double* rows, int count,
                            int width);

}  // namespace quor::detail
