// TMatrix: comb sorting of rows and columns by a key with exchange notification, nearest-value
// and binary search, distances between rows and the distance matrix, edge vectors and repeated
// differences down the columns.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "math/Quor_matrix.h"
#include "math/internal/Quor_vector_impl.h"

namespace quor {

namespace {

constexpr uint8_t kExchgColumns = 1;
constexpr uint8_t kExchgRows = 2;

bool ValidIndex(int ix, int count) { return ix >= 1 && ix <= count; }

// The same sequence of comparisons and exchanges on a copy of the keys, carrying the original
// positions along: perm[i] is the offset of the row (column) that ends at offset i.
std::vector<int> CombSortPermutation(std::vector<double>& keys, bool Ascending) {
  std::vector<int> perm(keys.size());
  std::iota(perm.begin(), perm.end(), 0);
  const int n = static_cast<int>(keys.size());
  int gap = n - 1;
  bool swapped;
  double* k = keys.data();
  int* p = perm.data();
  do {
    gap = static_cast<int>(gap / 1.3);
    if (gap == 0) gap = 1;
    swapped = false;
    // Written without branches so that random keys do not stall on mispredicted exchanges.
    for (int i = 0; i + gap < n; ++i) {
      const double a = k[i], b = k[i + gap];
      const int pa = p[i], pb = p[i + gap];
      const bool s = Ascending ? a > b : a < b;
      k[i] = s ? b : a;
      k[i + gap] = s ? a : b;
      p[i] = s ? pb : pa;
      p[i + gap] = s ? pa : pb;
      swapped |= s;
    }
  } while (gap != 1 || swapped);
  return perm;
}

}  // namespace

void TMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
  // A key column outside the matrix would be read outside the storage: nothing to sort by.
  if (!ValidIndex(SortColIx, FNCol) || FNRow == 0) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  if (HighRow - LowRow <= 0) return;
  // The columns that move: the range, and the key column when it lies outside.
  std::vector<size_t> cols;
  for (int c = LowCol; c <= HighCol; ++c) cols.push_back(static_cast<size_t>(c) - 1);
  if (SortColIx < LowCol || SortColIx > HighCol) cols.push_back(static_cast<size_t>(SortColIx) - 1);
  double* key = Mat[static_cast<size_t>(SortColIx) - 1].data() - 1;  // 1-based rows

  if (OnSortExchange) {
    // A handler sees every exchange as it happens, with the matrix in step.
    detail::CombSortRange(
        LowRow, HighRow, Ascending, [key](int r) { return key[r]; },
        [&](int i, int j) {
          for (size_t c : cols)
            std::swap(Mat[c][static_cast<size_t>(i) - 1], Mat[c][static_cast<size_t>(j) - 1]);
          SortExchange(kExchgRows, i, j, LowCol, HighCol);
        });
  } else {
    // Without a handler the same exchanges are played on the keys alone and the rows are
    // moved once at the end, which touches each column only once.
    std::vector<double> keys(key + LowRow, key + HighRow + 1);
    const std::vector<int> perm = CombSortPermutation(keys, Ascending);
    std::vector<double> tmp(perm.size());
    for (size_t c : cols) {
      double* col = Mat[c].data() + (LowRow - 1);
      for (size_t i = 0; i < perm.size(); ++i) tmp[i] = col[perm[i]];
      std::copy(tmp.begin(), tmp.end(), col);
    }
  }
  Changed();
}

void TMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
  if (!ValidIndex(SortRowIx, FNRow) || FNCol == 0) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  if (HighCol - LowCol <= 0) return;
  detail::CombSortColumns(Mat, SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow,
                          [this](int i, int j, int Lo, int Hi) {
                            SortExchange(kExchgColumns, i, j, Lo, Hi);
                          });
  Changed();
}

// ---- searching

void TMatrix::Find(int LowCol, int HighCol, int LowRow, int HighRow, double Value, int& ColIx,
                   int& RowIx) const {
  ColIx = 0;
  RowIx = 0;
  if (FNCol == 0 || FNRow == 0) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  double best = std::numeric_limits<double>::infinity();
  for (int c = LowCol; c <= HighCol; ++c) {
    const double* col = Mat[static_cast<size_t>(c) - 1].data();
    for (int r = LowRow; r <= HighRow; ++r) {
      const double d = std::fabs(col[r - 1] - Value);
      if (d < best) {
        best = d;
        ColIx = c;
        RowIx = r;
      }
    }
  }
}

int TMatrix::FindInSortedColumn(int Col, bool ColIsAscending, double Value) const {
  // No column to search, or no rows in it: no row number.
  if (!ValidIndex(Col, FNCol) || FNRow == 0) return 0;
  const double* a = Mat[static_cast<size_t>(Col) - 1].data() - 1;  // 1-based rows
  int L = 1, U = FNRow;
  while (U - L > 1) {
    const int M = L + (U - L) / 2;
    if (a[M] == Value) return M;
    if (ColIsAscending ? Value > a[M] : Value < a[M])
      L = M;
    else
      U = M;
  }
  return std::fabs(a[L] - Value) < std::fabs(a[U] - Value) ? L : U;
}

// ---- distances

double TMatrix::DistanceOfObjects(TDistMode Mode, int obj1, int obj2) const {
  if (Mode == dmUserDef) {
    double distance = 0;
    if (OnCalcDistance) OnCalcDistance(const_cast<TMatrix*>(this), obj1, obj2, distance);
    return distance;
  }
  double sxy = 0, sxx = 0, syy = 0, sabs = 0, ssq = 0;
  for (int c = 1; c <= FNCol; ++c) {
    const double x = GetVal(c, obj1), y = GetVal(c, obj2);
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
    sabs += std::fabs(x - y);
    ssq += (x - y) * (x - y);
  }
  switch (Mode) {
    // Two rows of zeros are identical: similarity 1 rather than 0 / 0.
    case dmJaccard: return sxx + syy == 0 ? 1 : sxy / (sxx + syy - sxy);
    case dmDice: return sxx + syy == 0 ? 1 : 2 * sxy / (sxx + syy);
    case dmManhattan: return sabs;
    case dmEuclid: return std::sqrt(ssq);
    case dmEuclidSqr: return ssq;
    default: return 0;
  }
}

int TMatrix::CalcDistMat(TDistMode Mode, TMatrix* DMat) {
  if (DMat == nullptr) return -1;
  const int n = FNRow;
  if (DMat->NrOfColumns() != n) return -2;
  if (DMat->NrOfColumns() != DMat->NrOfRows()) return -1;
  for (int i = 1; i < n; ++i) {
    DMat->SetVal(i, i, 0);
    for (int j = i + 1; j <= n; ++j) {
      const double d = DistanceOfObjects(Mode, i, j);
      DMat->SetVal(i, j, d);
      DMat->SetVal(j, i, d);
    }
  }
  DMat->SetVal(n, n, 0);
  return 0;
}

// ---- edge vectors and differences

void TMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const {
  if (DestVec == nullptr) return;
  const bool vert = Orient == orVert;
  const int lines = vert ? FNRow : FNCol;  // one value per row (orVert) or column
  const int across = vert ? FNCol : FNRow;
  DestVec->SetVecSize(lines);
  // Infinite start values, so that no finite element is missed by the extremes.
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> acc(static_cast<size_t>(lines), EdgeOp == eopMin   ? inf
                                                      : EdgeOp == eopMax ? -inf
                                                                         : 0.0);
  for (int c = 0; c < FNCol; ++c) {
    const double* col = Mat[static_cast<size_t>(c)].data();
    for (int r = 0; r < FNRow; ++r) {
      double& a = acc[static_cast<size_t>(vert ? r : c)];
      const double x = col[r];
      switch (EdgeOp) {
        case eopMin:
          if (x < a) a = x;
          break;
        case eopMax:
          if (x > a) a = x;
          break;
        default: a += x;
      }
    }
  }
  for (int i = 1; i <= lines; ++i) {
    double v = acc[static_cast<size_t>(i) - 1];
    if (across == 0)
      v = 0;  // nothing combined
    else if (EdgeOp == eopMean)
      v /= across;
    DestVec->SetVal(i, v);
  }
}

void TMatrix::Diff(int Order) {
  if (Order < 1 || Order > 10 || Order >= FNRow) return;
  for (int pass = 0; pass < Order; ++pass)
    for (int c = 0; c < FNCol; ++c) {
      double* col = Mat[static_cast<size_t>(c)].data();
      for (int r = 0; r + 1 < FNRow; ++r) col[r] = col[r + 1] - col[r];
    }
  Resize(FNCol, FNRow - Order);
}

}  // namespace quor
