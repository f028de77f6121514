// The singular value decomposition and least-squares solver behind the pseudo-inverse, the
// polynomial fits and the local regression of the nearest-neighbour estimator. The library's
// own: callers outside math/ use those routines instead.
#pragma once

#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"

namespace quor {

// A (m rows x n columns) = U * diag(w) * V^T by the Golub-Reinsch method; U replaces A, V
// (n x n) and w (n elements) are resized when their sizes differ. A with fewer rows than
// columns is decomposed as if padded with zero rows. False when aborted through AbortMathProc
// or when a singular value did not converge within 29 sweeps; the singular values are not
// sorted.
bool SvdDecompose(TMatrix* A, TMatrix* V, TVector* w);
// x := V * diag(1/w) * U^T * b, a zero w leaving its term out. Errors (when given) receives the
// standard error of each x for unit variance of b.
bool SvdBackSubstitute(const TMatrix* U, const TMatrix* V, const TVector* w, const TVector* b,
                       TVector* x, TVector* Errors);
// Minimum-norm least-squares solution of A x = b, singular values below 1e-14 of the largest
// (after scaling each column by a power of two to a magnitude of about 1) left out
// (NearSingular then true). The decomposition's left-hand transformations are applied to b
// rather than accumulated into U, so A is left overwritten with the reduction, not with U; the
// progress steps are those of SvdDecompose. False, with x untouched, when the decomposition
// failed, when b's length is not A's row count or when A, b or x holds a value that is not
// finite.
bool SvdSolveLeastSquares(TMatrix* A, const TVector* b, TVector* x, TVector* Errors,
                          bool& NearSingular);

}  // namespace quor
