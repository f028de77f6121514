// Small helpers of the numerics tests: a matrix filled from rows written out in the test.
#pragma once

#include <vector>

#include "math/Quor_matrix.h"

namespace quor::test {

using Rows = std::vector<std::vector<double>>;

// M becomes R.size() rows of R[0].size() columns holding R.
inline void FillRows(TMatrix& M, const Rows& R) {
  M.Resize(static_cast<int>(R[0].size()), static_cast<int>(R.size()));
  for (size_t r = 0; r < R.size(); ++r)
    for (size_t c = 0; c < R[r].size(); ++c)
      M.SetVal(static_cast<int>(c) + 1, static_cast<int>(r) + 1, R[r][c]);
}

}  // namespace quor::test
