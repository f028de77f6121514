// The inner loops of TMatrix's products, cross-product matrix and LU decomposition, compiled for
// each instruction path. Every sum keeps the order of the plain loop (from 0, or from the
// element's value, in increasing order of the summation index), so each path gives its bits.
#pragma once

#include <cstddef>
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

// The rows of A, contiguous for the cross-product kernel: row r at r * Stride.
struct TRowMajor {
  std::vector<double> Data;
  size_t Stride = 0;
  int Rows = 0, Cols = 0;
};
TRowMajor ToRowMajor(const TDouble2DArray& a, int rows, int cols);
// s[j - k] = sum over r of A(r, k) * A(r, j) for j = k..cols-1, each from 0 in row order.
void CrossProducts(const TRowMajor& a, int k, double* s);
// The same for the columns k..k+w-1 (k + w <= cols, w <= 8): s[t][j - k] for column k + t, with
// the bits CrossProducts gives, for j = k + t..cols-1 (and the mirror values below k + t when w
// is the path's block width, CrossProductsBlockWidth(), 4 or 8; other widths, as when the path
// changed between the two calls, go column by column).
int CrossProductsBlockWidth();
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
