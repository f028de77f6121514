// The Jacobi eigen decomposition behind CalcEigVec with its pass limit open, so that tests can
// reach the last pass. The library's own.
#pragma once

#include "math/Quor_matrix.h"

namespace quor::detail {

// CalcEigVec with at most MaxPasses passes (CalcEigVec uses 100).
bool CalcEigVecPasses(TMatrix* SymMat, int MaxPasses);

}  // namespace quor::detail
