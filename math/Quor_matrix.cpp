// TMatrix core: storage and resizing, element access and ranges, copying between containers,
// filling, elementwise arithmetic and the data fingerprint.
#include "math/Quor_matrix.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "base/Quor_dstruct.h"
#include "math/Quor_math1.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

// The range rule of the matrix, applied step by step so that a dimension of 0 stays harmless:
// (0, 0) is the whole dimension; otherwise each end is clamped into 1..Count, then a reversed
// pair is exchanged.
void MakeValidRange(int& Low, int& High, int Count) {
  // A dimension with Count 0 turns (0, 0) into 1..0, which loops treat as empty. With Count 5, (0,
  // 3) becomes 1..3, and (7, -2) is clamped to (5, 1) and then exchanged to 1..5.
  if (Low == 0 && High == 0) {
    Low = 1;
    High = Count;
    return;
  }
  auto clampEnd = [Count](int& x) {
    if (x <= 0) x = 1;
    if (x > Count) x = Count;
  };
  clampEnd(Low);
  clampEnd(High);
  if (High < Low) std::swap(Low, High);
}

// Source block of CopyFrom: like MakeValidRange without the (0, 0) rule.
void NormaliseBlock(int& Low, int& High, int Count) {
  // Here (0, 0) selects just the first row or column, 1..1, and not the whole dimension. A Count
  // of 0 leaves both ends at 0.
  if (Low <= 0) Low = 1;
  if (High <= 0) High = 1;
  Low = std::min(Low, Count);
  High = std::min(High, Count);
  if (High < Low) std::swap(Low, High);
}

// Target positions are computed in 64 bits, because a destination near the limits of int plus an
// offset would overflow. This test must pass before such a position is cast back to int.
bool InInt(int64_t x) { return x >= INT32_MIN && x <= INT32_MAX; }

}  // namespace

TMatrix::TMatrix(TComponent* AOwner) : TComponent(AOwner) {
  try {
    // Storage starts with one column of one element. Resize and Transpose also keep at least one
    // of each, so Mat[0][0] exists even when a dimension is 0. Loops must therefore be bounded by
    // FNCol and FNRow, not by the vector sizes.
    Mat.assign(1, TDoubleArray(1, 0.0));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
}

TMatrix::~TMatrix() = default;

// Does not return: it throws with the component's context put around Tail. The catch blocks that
// call it rely on this, since the code after them assumes that the new storage is in place.
void TMatrix::Error(const std::string& Tail) const {
  throw EQuorMatrixError(detail::ComponentMessage(*this, Tail));
}

// Takes over the values, dimensions, data ID, precision settings and event handlers. A source that
// is not a TMatrix is left to the base class. Unlike Clone, this does not call Changed.
void TMatrix::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TMatrix*>(Source);
  if (src == nullptr) {
    TComponent::Assign(Source);
    return;
  }
  if (src == this) return;
  TDouble2DArray copy = src->Mat;  // may throw; nothing changed yet
  Mat.swap(copy);
  FNCol = src->FNCol;
  FNRow = src->FNRow;
  FDataID = src->FDataID;
  FPrecis[0] = src->FPrecis[0];
  FPrecis[1] = src->FPrecis[1];
  OnChange = src->OnChange;
  OnSortExchange = src->OnSortExchange;
  OnCalcDistance = src->OnCalcDistance;
}

void TMatrix::AssignTo(TPersistent* Dest) {
  // The receiver must be a Dest's class or derived from it; for a TMatrix that means Dest is a
  // plain TMatrix or of the receiver's own class.
  auto* dm = dynamic_cast<TMatrix*>(Dest);
  // The typeid test compares exact classes, so a Dest of some other class derived from TMatrix
  // goes to the base class even though the cast succeeded.
  if (dm != nullptr && (typeid(*dm) == typeid(TMatrix) || typeid(*dm) == typeid(*this)))
    dm->Assign(this);
  else
    TComponent::AssignTo(Dest);
}

// Copies just dimensions and values; handlers, data ID and precision stay those of the receiver.
// OnChange can fire twice, once from Resize if the dimensions differ and once at the end.
void TMatrix::Clone(const TMatrix* MatSource) {
  if (MatSource == nullptr) return;
  Resize(MatSource->FNCol, MatSource->FNRow);
  for (int c = 1; c <= FNCol; ++c)
    for (int r = 1; r <= FNRow; ++r) SetVal(c, r, MatSource->GetVal(c, r));
  Changed();
}

// ---- dimensions

bool TMatrix::Resize(int Nc, int Nr) {
  // Negative dimensions count as 0 before the comparison, so that only a real change of the
  // dimensions is reported.
  Nc = std::max(Nc, 0);
  Nr = std::max(Nr, 0);
  // Unchanged dimensions count as success, but the values stay and OnChange does not fire.
  if (Nc == FNCol && Nr == FNRow) return true;
  const size_t sc = static_cast<size_t>(std::max(Nc, 1));
  const size_t sr = static_cast<size_t>(std::max(Nr, 1));
  // A block larger than any array can hold is refused before anything is allocated.
  if (sc > TDoubleArray().max_size() / sr) Error(": not enough memory on heap");
  // Columns whose row count stays are moved; all others are built fresh first, so a failed
  // allocation leaves the matrix as it was.
  const bool keepColumns = Nr == FNRow;
  // Growing 2 x 3 (columns x rows) to 4 x 3 moves columns 0 and 1 and builds 2 and 3 as zeros.
  // Going from 2 x 3 to 2 x 5 rebuilds both columns, copies three values into each and leaves the
  // last two rows 0.
  const size_t oldCols = static_cast<size_t>(FNCol);
  const size_t keepRows = static_cast<size_t>(std::min(Nr, FNRow));
  try {
    TDouble2DArray m(sc);
    for (size_t c = 0; c < sc; ++c) {
      if (keepColumns && c < oldCols) continue;
      m[c].assign(sr, 0.0);
      if (c < oldCols) std::copy_n(Mat[c].begin(), keepRows, m[c].begin());
    }
    // The moves come after the last allocation. Swapping column buffers cannot fail, so from here
    // on the old matrix may be taken apart.
    if (keepColumns)
      for (size_t c = 0; c < std::min(sc, oldCols); ++c) m[c].swap(Mat[c]);
    Mat.swap(m);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  FNCol = Nc;
  FNRow = Nr;
  Changed();
  return true;
}

bool TMatrix::ResizeAndClear(int Nc, int Nr) {
  const bool ok = Resize(Nc, Nr);
  // Resize keeps the overlapping part, and keeps everything when the dimensions are unchanged, so
  // the old values have to be overwritten explicitly.
  if (ok) Fill(0);
  return ok;
}

// Builds the result in a separate array and swaps it in at the end, so a failed allocation leaves
// the matrix untouched. A matrix of 2 columns and 3 rows becomes 3 columns of 2 rows, with element
// [c][r] landing at [r][c].
bool TMatrix::Transpose() {
  const size_t nc = static_cast<size_t>(FNCol), nr = static_cast<size_t>(FNRow);
  try {
    TDouble2DArray t(std::max<size_t>(nr, 1), TDoubleArray(std::max<size_t>(nc, 1), 0.0));
    // Blocks of 64 x 64 keep both the read and the write side in the cache.
    constexpr size_t B = 64;
    for (size_t c0 = 0; c0 < nc; c0 += B)
      for (size_t r0 = 0; r0 < nr; r0 += B)
        for (size_t c = c0; c < std::min(nc, c0 + B); ++c) {
          const double* col = Mat[c].data();
          for (size_t r = r0; r < std::min(nr, r0 + B); ++r) t[r][c] = col[r];
        }
    Mat.swap(t);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  std::swap(FNCol, FNRow);
  Changed();
  return true;
}

void TMatrix::MirrorColumns() {
  // Swapping the vectors exchanges their buffers without copying elements. With 5 columns the
  // pairs are 0-4 and 1-3, and column 2 stays where it is.
  for (int c = 0; c < FNCol / 2; ++c) Mat[static_cast<size_t>(c)].swap(Mat[static_cast<size_t>(FNCol - 1 - c)]);
  Changed();
}

void TMatrix::MirrorRows() {
  for (int c = 0; c < FNCol; ++c) {
    auto& col = Mat[static_cast<size_t>(c)];
    // The end is begin() + FNRow and not end(), because a column still stores one element when
    // FNRow is 0.
    std::reverse(col.begin(), col.begin() + FNRow);
  }
  Changed();
}

void TMatrix::ExchangeColumns(int c1, int c2) {
  // Indices outside the matrix exchange nothing.
  if (static_cast<uint32_t>(c1) - 1u >= static_cast<uint32_t>(FNCol) ||
      static_cast<uint32_t>(c2) - 1u >= static_cast<uint32_t>(FNCol))
    return;
  Mat[static_cast<size_t>(c1) - 1].swap(Mat[static_cast<size_t>(c2) - 1]);
  Changed();
}

void TMatrix::ExchangeRows(int r1, int r2) {
  // One unsigned comparison checks both limits: index 0 minus 1 wraps to 4294967295, and negative
  // indices also become huge, so they fail the test just like an index above FNRow.
  if (static_cast<uint32_t>(r1) - 1u >= static_cast<uint32_t>(FNRow) ||
      static_cast<uint32_t>(r2) - 1u >= static_cast<uint32_t>(FNRow))
    return;
  // A row is spread over the column vectors, so one element pair is exchanged per column, whereas
  // ExchangeColumns can swap whole buffers.
  for (int c = 0; c < FNCol; ++c) {
    auto& col = Mat[static_cast<size_t>(c)];
    std::swap(col[static_cast<size_t>(r1) - 1], col[static_cast<size_t>(r2) - 1]);
  }
  Changed();
}

// ---- access and ranges

void TMatrix::MakeValidColRange(int& LowCol, int& HighCol) const {
  MakeValidRange(LowCol, HighCol, FNCol);
}

void TMatrix::MakeValidRowRange(int& LowRow, int& HighRow) const {
  MakeValidRange(LowRow, HighRow, FNRow);
}

// Runs the handler synchronously with this matrix as the sender, so callers must have data and
// dimensions consistent before they call it.
void TMatrix::Changed() {
  if (OnChange) OnChange(this);
}

void TMatrix::SortExchange(uint8_t ExchgWhat, int index1, int index2, int first, int last) {
  if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

void TMatrix::SetFPrecis(int ix, int Value) {
  // An index of 1 or less selects the first setting and a larger one the second. Values are
  // limited to -1..25, so 40 is stored as 25.
  FPrecis[ix <= 1 ? 0 : 1] = std::clamp(Value, -1, 25);
}

// ---- copying between containers

void TMatrix::CopyFrom(const TMatrix* MatSource, int SourceColLo, int SourceRowLo,
                       int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
  if (MatSource == nullptr) return;
  NormaliseBlock(SourceColLo, SourceColHi, MatSource->FNCol);
  NormaliseBlock(SourceRowLo, SourceRowHi, MatSource->FNRow);
  // The offsets are taken from the normalised bounds, so DestCol and DestRow name the target of
  // the block's lowest corner. Source columns given as 3..1 become 1..3, and with DestCol 5 the
  // offset is 4: column 1 goes to 5 and column 3 to 7.
  const int64_t dc = int64_t{DestCol} - SourceColLo, dr = int64_t{DestRow} - SourceRowLo;
  // A copy within this matrix reads a snapshot, so overlapping blocks move intact.
  TDouble2DArray snapshot;
  if (MatSource == this) {
    snapshot.resize(static_cast<size_t>(SourceColHi - SourceColLo + 1));
    for (int c = SourceColLo; c <= SourceColHi; ++c)
      for (int r = SourceRowLo; r <= SourceRowHi; ++r)
        snapshot[static_cast<size_t>(c - SourceColLo)].push_back(GetVal(c, r));
  }
  for (int c = SourceColLo; c <= SourceColHi; ++c) {
    const int64_t tc = c + dc;
    for (int r = SourceRowLo; r <= SourceRowHi; ++r) {
      const int64_t tr = r + dr;
      if (!InInt(tc) || !InInt(tr)) continue;
      // The snapshot has at least one column whenever source and target are the same matrix, so
      // being empty reliably means that the source is a different one.
      const double v = snapshot.empty()
                           ? MatSource->GetVal(c, r)
                           : snapshot[static_cast<size_t>(c - SourceColLo)][static_cast<size_t>(r - SourceRowLo)];
      SetVal(static_cast<int>(tc), static_cast<int>(tr), v);
    }
  }
  Changed();
}

// Copies the normalised source block through SetVal, reading each element with get(c, r).
template <typename Get>
void TMatrix::CopyBlockFrom(int SrcCols, int SrcRows, Get get, int SourceColLo, int SourceRowLo,
                            int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
  NormaliseBlock(SourceColLo, SourceColHi, SrcCols);
  NormaliseBlock(SourceRowLo, SourceRowHi, SrcRows);
  // For an empty source NormaliseBlock yields 0..0, which the loops would still run through once,
  // so the dimensions are tested separately.
  if (SrcCols > 0 && SrcRows > 0)
    for (int c = SourceColLo; c <= SourceColHi; ++c) {
      const int64_t tc = int64_t{c} + DestCol - SourceColLo;
      for (int r = SourceRowLo; r <= SourceRowHi; ++r) {
        const int64_t tr = int64_t{r} + DestRow - SourceRowLo;
        if (InInt(tc) && InInt(tr)) SetVal(static_cast<int>(tc), static_cast<int>(tr), get(c, r));
      }
    }
  Changed();
}

void TMatrix::CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo,
                       int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
  if (MatSource == nullptr) return;
  // The shared helper handles ranges and targets; the lambda only supplies the element, widened
  // from integer to double.
  CopyBlockFrom(
      MatSource->NrOfColumns(), MatSource->NrOfRows(),
      [MatSource](int c, int r) { return static_cast<double>(MatSource->GetVal(c, r)); },
      SourceColLo, SourceRowLo, SourceColHi, SourceRowHi, DestCol, DestRow);
}

void TMatrix::CopyFrom(const TMat3D* MatSource, int SourceColLo, int SourceRowLo,
                       int SourceColHi, int SourceRowHi, int SourceLayer, int DestCol,
                       int DestRow) {
  if (MatSource == nullptr) return;
  // A layer out of range is moved to the nearest existing one: with 4 layers, 0 reads layer 1 and
  // 9 reads layer 4.
  const int layer = std::clamp(SourceLayer, 1, MatSource->NrOfLayers());
  CopyBlockFrom(
      MatSource->NrOfColumns(), MatSource->NrOfRows(),
      [MatSource, layer](int c, int r) { return MatSource->GetVal(c, r, layer); }, SourceColLo,
      SourceRowLo, SourceColHi, SourceRowHi, DestCol, DestRow);
}

void TMatrix::CopyFromVec(TDims Dim, const TVector* VecSource, int Source1stElem,
                          int SourceLastElem, int DestCol, int DestRow) {
  if (VecSource == nullptr) return;
  VecSource->MakeValidElemRange(Source1stElem, SourceLastElem);
  // dimX lays the elements along a row and dimY down a column. Elements 3..5 with dimX, DestCol 2
  // and DestRow 1 go to (2, 1), (3, 1) and (4, 1). Any other Dim writes nothing, yet Changed still
  // runs.
  if (Dim == dimX || Dim == dimY) {
    for (int e = Source1stElem; e <= SourceLastElem; ++e) {
      const int64_t off = int64_t{e} - Source1stElem;
      const int64_t c = Dim == dimX ? DestCol + off : DestCol;
      const int64_t r = Dim == dimY ? DestRow + off : DestRow;
      if (InInt(c) && InInt(r)) SetVal(static_cast<int>(c), static_cast<int>(r), VecSource->GetVal(e));
    }
  }
  Changed();
}

void TMatrix::CopyFromVec(const TVector* VecSource, int Source1stElem, int SourceLastElem,
                          int DestCol, int DestRow) {
  CopyFromVec(dimY, VecSource, Source1stElem, SourceLastElem, DestCol, DestRow);
}

void TMatrix::CopyRowToVec(TVector* DestVec, int Row, int FirstCol, int LastCol) const {
  if (DestVec == nullptr) return;
  MakeValidColRange(FirstCol, LastCol);
  if (Row < 1) Row = 1;
  if (Row > FNRow) Row = FNRow;
  // The vector is not resized; the range is cut to what it can hold. Columns 2..9 into 3 elements
  // become 2..4, and an empty vector gives 2..1, so nothing is copied.
  if (DestVec->NrOfElem() < LastCol - FirstCol + 1) LastCol = FirstCol + DestVec->NrOfElem() - 1;
  // Clearing first makes the elements beyond the copied range 0 instead of leaving old values
  // there.
  DestVec->Fill(0);
  for (int c = FirstCol; c <= LastCol; ++c) DestVec->SetVal(c - FirstCol + 1, GetVal(c, Row));
}

void TMatrix::CopyColToVec(TVector* DestVec, int Col, int FirstRow, int LastRow) const {
  if (DestVec == nullptr) return;
  MakeValidRowRange(FirstRow, LastRow);
  if (Col < 1) Col = 1;
  if (Col > FNCol) Col = FNCol;
  // As in CopyRowToVec, the vector's length limits the range, and the copied part always starts at
  // element 1.
  if (DestVec->NrOfElem() < LastRow - FirstRow + 1) LastRow = FirstRow + DestVec->NrOfElem() - 1;
  DestVec->Fill(0);
  for (int r = FirstRow; r <= LastRow; ++r) DestVec->SetVal(r - FirstRow + 1, GetVal(Col, r));
}

void TMatrix::CopyToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                          int HighRow) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // The array is zero-based, so its [0][0] holds the element at (LowCol, LowRow). An empty
  // dimension requested as (0, 0) arrives here as 1..0 and clears the array.
  CopyMatrixToArray(this, DestArray, LowCol, HighCol, LowRow, HighRow);
}

void TMatrix::CopyFromArray(const TDouble2DArray& SrcArray, int Col, int Row) {
  if (SrcArray.empty()) return;
  // The first sub-array sets the upper limit for all the others: lengths 3, 5 and 2 are copied as
  // 3, 3 and 2 elements.
  const size_t inner = SrcArray[0].size();
  for (size_t i = 0; i < SrcArray.size(); ++i) {
    const int64_t c = Col + static_cast<int64_t>(i);
    // A shorter sub-array is copied as far as it goes.
    const size_t len = std::min(inner, SrcArray[i].size());
    for (size_t j = 0; j < len; ++j) {
      const int64_t r = Row + static_cast<int64_t>(j);
      if (InInt(c) && InInt(r)) SetVal(static_cast<int>(c), static_cast<int>(r), SrcArray[i][j]);
    }
  }
}

void CopyMatrixToArray(const TMatrix* Mat, TDouble2DArray& Data, int LowCol, int HighCol,
                       int LowRow, int HighRow) {
  // Reversed bounds would ask for a negative size: they give an empty array.
  if (HighCol < LowCol || HighRow < LowRow) {
    Data.clear();
    return;
  }
  // Widening before the subtraction keeps the size correct even for bounds so far apart that their
  // difference exceeds int.
  const size_t nc = static_cast<size_t>(int64_t{HighCol} - LowCol + 1);
  const size_t nr = static_cast<size_t>(int64_t{HighRow} - LowRow + 1);
  Data.assign(nc, TDoubleArray(nr, 0.0));
  // Without a matrix the caller still gets an array of the requested size, filled with zeros.
  if (Mat == nullptr) return;
  for (size_t i = 0; i < nc; ++i)
    for (size_t j = 0; j < nr; ++j)
      Data[i][j] = Mat->GetVal(static_cast<int>(LowCol + static_cast<int64_t>(i)),
                               static_cast<int>(LowRow + static_cast<int64_t>(j)));
}

// ---- filling and elementwise arithmetic

template <typename Op>
void TMatrix::ForEachElem(Op op) {
  // Visits the logical elements column by column and hands op a reference, so op can modify them
  // in place. It does not report the change; callers run Changed once afterwards.
  const size_t nr = static_cast<size_t>(FNRow);
  for (size_t c = 0; c < static_cast<size_t>(FNCol); ++c) {
    double* col = Mat[c].data();
    for (size_t r = 0; r < nr; ++r) op(col[r]);
  }
}

void TMatrix::Fill(double value) {
  ForEachElem([value](double& x) { x = value; });
  Changed();
}

void TMatrix::FillDiag(double value) {
  // Only the diagonal is written and the other elements keep their values. A 3 x 5 matrix has
  // three diagonal elements.
  for (int i = 0; i < std::min(FNCol, FNRow); ++i) Mat[static_cast<size_t>(i)][static_cast<size_t>(i)] = value;
  Changed();
}

void TMatrix::FillRandomUniform(double RangeLow, double RangeHigh) {
  const double span = RangeHigh - RangeLow;
  // Each element gets its own draw, scaled linearly: a draw of 0.25 with the range 2..6 gives 2 +
  // 0.25 * 4 = 3.
  ForEachElem([&](double& x) { x = RangeLow + Random() * span; });
  Changed();
}

void TMatrix::FillRandomGauss(double Mean, double StdDev) {
  // The draw is scaled and then shifted: 1.5 with StdDev 2 and Mean 10 gives 13.
  ForEachElem([&](double& x) { x = GRandom() * StdDev + Mean; });
  Changed();
}

void TMatrix::SMult(double Scalar) {
  ForEachElem([Scalar](double& x) { x *= Scalar; });
  Changed();
}

void TMatrix::SAdd(double Scalar) {
  ForEachElem([Scalar](double& x) { x += Scalar; });
  Changed();
}

bool TMatrix::Add(const TMatrix* MatB) {
  // The dimensions are compared before anything is written, so a false result means an unchanged
  // matrix and no OnChange. Passing the matrix itself is allowed and doubles each element.
  if (MatB == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow) return false;
  for (size_t c = 0; c < static_cast<size_t>(FNCol); ++c) {
    double* a = Mat[c].data();
    const double* b = MatB->Mat[c].data();
    for (size_t r = 0; r < static_cast<size_t>(FNRow); ++r) a[r] += b[r];
  }
  Changed();
  return true;
}

bool TMatrix::Subtract(const TMatrix* MatB) {
  if (MatB == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow) return false;
  for (size_t c = 0; c < static_cast<size_t>(FNCol); ++c) {
    double* a = Mat[c].data();
    const double* b = MatB->Mat[c].data();
    for (size_t r = 0; r < static_cast<size_t>(FNRow); ++r) a[r] -= b[r];
  }
  Changed();
  return true;
}

bool TMatrix::EMult(const TMatrix* MatB, TMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || MatB->FNCol != FNCol || MatB->FNRow != FNRow)
    return false;
  // If MatRes is this matrix or MatB, the dimensions already match and Resize does nothing. Each
  // product is read before its own position is written, so the result may replace an operand.
  MatRes->Resize(FNCol, FNRow);
  for (int c = 1; c <= FNCol; ++c)
    for (int r = 1; r <= FNRow; ++r) MatRes->SetVal(c, r, GetVal(c, r) * MatB->GetVal(c, r));
  Changed();
  return true;
}

// Runs eight CRC registers side by side, where register j sees only byte j of each element, lowest
// byte first. Values are taken in column order and their dimensions are not included, so 2 x 3 and
// 1 x 6 matrices with the same sequence give the same string.
std::string TMatrix::CRCofData() const {
  uint32_t reg[8];
  std::fill(reg, reg + 8, 0xFFFFFFFFu);
  for (size_t c = 0; c < static_cast<size_t>(FNCol); ++c)
    for (size_t r = 0; r < static_cast<size_t>(FNRow); ++r) {
      uint64_t bits;
      // Copying the bits makes the fingerprint depend on the exact representation, so 0.0 and -0.0
      // count as different data. The shifts then pick the bytes by significance, whatever the
      // machine's byte order.
      std::memcpy(&bits, &Mat[c][r], sizeof bits);
      for (int j = 0; j < 8; ++j)
        reg[j] = CalcNextCRC32(static_cast<uint8_t>(bits >> (8 * j)), reg[j]);
    }
  std::string s;
  // The final inversion undoes the all-ones start value, so for a matrix without elements each
  // register contributes 0.
  for (uint32_t r : reg) s += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
  return s;
}

}  // namespace quor
