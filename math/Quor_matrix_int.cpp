// TIntMatrix: the integer matrix in its array form (columns of 32-bit integers, like TMatrix)
// and its sparse form (a list of the stored elements sorted by column, then row, found by
// binary search inside their bounding box). Integer arithmetic wraps around in 32 bits.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "base/Quor_dstruct.h"
#include "math/Quor_math1.h"
#include "math/Quor_matrix.h"
#include "math/internal/Quor_matrix_nd_impl.h"
#include "math/internal/Quor_vector_impl.h"
#include "platform/core/Random.h"

namespace quor {

namespace {

constexpr int kNoLow = std::numeric_limits<int>::max();
constexpr uint8_t kExchgColumns = 1;
constexpr uint8_t kExchgRows = 2;

int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int WrapMul(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

bool KeyLess(const TSpMatElemInt& e, int Nc, int Nr) {
  return e.colidx < Nc || (e.colidx == Nc && e.rowidx < Nr);
}

bool ValidIndex(int ix, int count) { return ix >= 1 && ix <= count; }

}  // namespace

// ---- construction and form

TIntMatrix::TIntMatrix(TComponent* AOwner) : TComponent(AOwner) {
  try {
    Mat.assign(1, TIntArray(1, 0));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
}

TIntMatrix::TIntMatrix(TComponent* AOwner, int AllocBy, SparseTag) : TComponent(AOwner) {
  FIsSparse = true;
  FNCol = 0;
  FNRow = 0;
  FAllocBy = std::max(AllocBy, 1);
  ResetSparseList();
}

TIntMatrix* TIntMatrix::CreateSparse(TComponent* AOwner, int AllocBy) {
  return new TIntMatrix(AOwner, AllocBy, SparseTag{});
}

TIntMatrix::~TIntMatrix() = default;

void TIntMatrix::Error(const std::string& Tail) const {
  throw EQuorMatrixError(detail::ComponentMessage(*this, Tail));
}

void TIntMatrix::ResetSparseList() {
  std::vector<TSpMatElemInt>().swap(SpMat);
  ReserveSparse(static_cast<size_t>(FAllocBy));
  FSparseLowCol = FSparseLowRow = kNoLow;
  FSparseHighCol = FSparseHighRow = 1;
}

// Grows the list's capacity in steps of FAllocBy until Count elements fit.
void TIntMatrix::ReserveSparse(size_t Count) {
  if (Count <= static_cast<size_t>(FNumAllocated) && SpMat.capacity() >= Count) return;
  const size_t step = static_cast<size_t>(FAllocBy);
  const size_t want = (Count + step - 1) / step * step;
  try {
    if (want > static_cast<size_t>(std::numeric_limits<int>::max())) throw std::bad_alloc();
    SpMat.reserve(want);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  FNumAllocated = static_cast<int>(want);
}

void TIntMatrix::WidenBox(int Nc, int Nr) {
  FSparseLowCol = std::min(FSparseLowCol, Nc);
  FSparseHighCol = std::max(FSparseHighCol, Nc);
  FSparseLowRow = std::min(FSparseLowRow, Nr);
  FSparseHighRow = std::max(FSparseHighRow, Nr);
}

void TIntMatrix::RecomputeBox() {
  FSparseLowCol = FSparseLowRow = kNoLow;
  FSparseHighCol = FSparseHighRow = 1;
  for (const TSpMatElemInt& e : SpMat) WidenBox(e.colidx, e.rowidx);
}

void TIntMatrix::ArrayToSparse(int AllocBy) {
  if (FIsSparse) return;
  std::vector<TSpMatElemInt> list;
  FAllocBy = std::max(AllocBy, 1);
  size_t count = 0;
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r)
      count += Mat[static_cast<size_t>(c)][static_cast<size_t>(r)] != 0;
  FNumAllocated = 0;
  SpMat.clear();
  FIsSparse = true;
  FSparseLowCol = FSparseLowRow = kNoLow;
  FSparseHighCol = FSparseHighRow = 1;
  ReserveSparse(std::max<size_t>(count, 1));
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r)
      if (const int v = Mat[static_cast<size_t>(c)][static_cast<size_t>(r)]; v != 0) {
        SpMat.push_back({c + 1, r + 1, v});
        WidenBox(c + 1, r + 1);
      }
  TInt2DArray().swap(Mat);
}

void TIntMatrix::SparseToArray() {
  if (!FIsSparse) return;
  // The reported dimensions always hold the stored elements, so they are kept.
  const size_t sc = static_cast<size_t>(std::max(FNCol, 1));
  const size_t sr = static_cast<size_t>(std::max(FNRow, 1));
  TInt2DArray m;
  try {
    if (sc > TIntArray().max_size() / sr) throw std::bad_alloc();
    m.assign(sc, TIntArray(sr, 0));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  for (const TSpMatElemInt& e : SpMat)
    m[static_cast<size_t>(e.colidx) - 1][static_cast<size_t>(e.rowidx) - 1] = e.value;
  Mat.swap(m);
  std::vector<TSpMatElemInt>().swap(SpMat);
  FNumAllocated = 0;
  FIsSparse = false;
}

// ---- element access

size_t TIntMatrix::SparseLowerBound(int Nc, int Nr) const {
  const auto it =
      std::lower_bound(SpMat.begin(), SpMat.end(), 0,
                       [Nc, Nr](const TSpMatElemInt& e, int) { return KeyLess(e, Nc, Nr); });
  return static_cast<size_t>(it - SpMat.begin());
}

int TIntMatrix::GetVal(int Nc, int Nr) const {
  if (!FIsSparse)
    return InRange(Nc, Nr) ? Mat[static_cast<size_t>(Nc) - 1][static_cast<size_t>(Nr) - 1] : 0;
  // The bounding box answers reads outside the stored area without a search.
  if (Nc < FSparseLowCol || Nc > FSparseHighCol || Nr < FSparseLowRow || Nr > FSparseHighRow)
    return 0;
  const size_t i = SparseLowerBound(Nc, Nr);
  return i < SpMat.size() && SpMat[i].colidx == Nc && SpMat[i].rowidx == Nr ? SpMat[i].value : 0;
}

void TIntMatrix::SetVal(int Nc, int Nr, int Value) {
  if (!FIsSparse) {
    if (!InRange(Nc, Nr)) return;
    Mat[static_cast<size_t>(Nc) - 1][static_cast<size_t>(Nr) - 1] = Value;
    Changed();
    return;
  }
  if (Nc < 1 || Nr < 1) return;
  const size_t i = SparseLowerBound(Nc, Nr);
  if (i < SpMat.size() && SpMat[i].colidx == Nc && SpMat[i].rowidx == Nr) {
    SpMat[i].value = Value;  // a stored element stays, even at 0
  } else {
    ReserveSparse(SpMat.size() + 1);
    SpMat.insert(SpMat.begin() + static_cast<std::ptrdiff_t>(i), TSpMatElemInt{Nc, Nr, Value});
    WidenBox(Nc, Nr);
    // The dimensions only grow: a larger size set by Resize survives the insertion.
    FNCol = std::max(FNCol, Nc);
    FNRow = std::max(FNRow, Nr);
  }
  Changed();
}

void TIntMatrix::MakeValidColRange(int& LowCol, int& HighCol) const {
  detail::MakeValidNdRange(LowCol, HighCol, FNCol);
}

void TIntMatrix::MakeValidRowRange(int& LowRow, int& HighRow) const {
  detail::MakeValidNdRange(LowRow, HighRow, FNRow);
}

void TIntMatrix::Changed() {
  if (OnChange) OnChange(this);
}

void TIntMatrix::SortExchange(uint8_t ExchgWhat, int index1, int index2, int first, int last) {
  if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

void TIntMatrix::PercDone(TObject*, int PercentDone) {
  if (OnPercentDone) OnPercentDone(this, PercentDone);
}

// ---- dimensions

bool TIntMatrix::ResizeArray(int Nc, int Nr) {
  const size_t sc = static_cast<size_t>(std::max(Nc, 1));
  const size_t sr = static_cast<size_t>(std::max(Nr, 1));
  try {
    if (sc > TIntArray().max_size() / sr) throw std::bad_alloc();
    TInt2DArray m(sc);
    const size_t keepRows = static_cast<size_t>(std::min(Nr, FNRow));
    for (size_t c = 0; c < sc; ++c) {
      m[c].assign(sr, 0);
      if (c < static_cast<size_t>(FNCol)) std::copy_n(Mat[c].begin(), keepRows, m[c].begin());
    }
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

bool TIntMatrix::Resize(int Nc, int Nr) {
  Nc = std::max(Nc, 0);
  Nr = std::max(Nr, 0);
  if (Nc == FNCol && Nr == FNRow) return false;
  if (!FIsSparse) return ResizeArray(Nc, Nr);
  FNCol = Nc;
  FNRow = Nr;
  std::erase_if(SpMat, [Nc, Nr](const TSpMatElemInt& e) { return e.colidx > Nc || e.rowidx > Nr; });
  RecomputeBox();
  return true;
}

bool TIntMatrix::ResizeAndClear(int Nc, int Nr) {
  const bool changed = Resize(Nc, Nr);
  if (changed) Fill(0);
  return changed;
}

bool TIntMatrix::Transpose() {
  if (FIsSparse) {
    for (TSpMatElemInt& e : SpMat) std::swap(e.colidx, e.rowidx);
    std::swap(FSparseLowCol, FSparseLowRow);
    std::swap(FSparseHighCol, FSparseHighRow);
    std::swap(FNCol, FNRow);
    // Keys are unique, so any sort gives the one sorted order.
    std::sort(SpMat.begin(), SpMat.end(), [](const TSpMatElemInt& a, const TSpMatElemInt& b) {
      return KeyLess(a, b.colidx, b.rowidx);
    });
    Changed();
    return true;
  }
  const size_t nc = static_cast<size_t>(FNCol), nr = static_cast<size_t>(FNRow);
  try {
    TInt2DArray t(std::max<size_t>(nr, 1), TIntArray(std::max<size_t>(nc, 1), 0));
    for (size_t c = 0; c < nc; ++c)
      for (size_t r = 0; r < nr; ++r) t[r][c] = Mat[c][r];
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

void TIntMatrix::Clone(const TIntMatrix* MatSource) {
  if (MatSource == nullptr || MatSource->FIsSparse != FIsSparse || MatSource == this) return;
  if (!FIsSparse) {
    Resize(MatSource->FNCol, MatSource->FNRow);
    for (int c = 1; c <= FNCol; ++c)
      for (int r = 1; r <= FNRow; ++r) SetVal(c, r, MatSource->GetVal(c, r));
  } else {
    std::vector<TSpMatElemInt> copy;
    try {
      copy = MatSource->SpMat;
    } catch (const std::bad_alloc&) {
      Error(": not enough memory on heap");
    }
    SpMat.swap(copy);
    FAllocBy = MatSource->FAllocBy;
    FNumAllocated = std::max(MatSource->FNumAllocated, static_cast<int>(SpMat.size()));
    FSparseLowCol = MatSource->FSparseLowCol;
    FSparseHighCol = MatSource->FSparseHighCol;
    FSparseLowRow = MatSource->FSparseLowRow;
    FSparseHighRow = MatSource->FSparseHighRow;
    FNCol = MatSource->FNCol;
    FNRow = MatSource->FNRow;
  }
  Changed();
}

// ---- filling and arithmetic

void TIntMatrix::Fill(int value) {
  if (FIsSparse) {
    if (value == 0)
      ResetSparseList();
    else
      for (TSpMatElemInt& e : SpMat) e.value = value;
  } else {
    for (int c = 0; c < FNCol; ++c) std::fill_n(Mat[static_cast<size_t>(c)].begin(), FNRow, value);
  }
  Changed();
}

void TIntMatrix::FillDiag(int value) {
  if (FIsSparse) return;
  for (int i = 0; i < std::min(FNCol, FNRow); ++i)
    Mat[static_cast<size_t>(i)][static_cast<size_t>(i)] = value;
  Changed();
}

void TIntMatrix::SMult(int Scalar) {
  if (FIsSparse) {
    for (TSpMatElemInt& e : SpMat) e.value = WrapMul(e.value, Scalar);
  } else {
    for (int c = 0; c < FNCol; ++c)
      for (int r = 0; r < FNRow; ++r) {
        int& x = Mat[static_cast<size_t>(c)][static_cast<size_t>(r)];
        x = WrapMul(x, Scalar);
      }
  }
  Changed();
}

void TIntMatrix::SAdd(int Scalar) {
  if (FIsSparse) return;  // would fill every absent element
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r) {
      int& x = Mat[static_cast<size_t>(c)][static_cast<size_t>(r)];
      x = WrapAdd(x, Scalar);
    }
  Changed();
}

bool TIntMatrix::Add(const TIntMatrix* MatB) {
  if (MatB == nullptr || FIsSparse) return false;
  if (MatB->FIsSparse) {
    if (FNCol < MatB->FSparseHighCol || FNRow < MatB->FSparseHighRow) return false;
    for (const TSpMatElemInt& e : MatB->SpMat) {
      int& x = Mat[static_cast<size_t>(e.colidx) - 1][static_cast<size_t>(e.rowidx) - 1];
      x = WrapAdd(x, e.value);
    }
  } else {
    if (MatB->FNCol != FNCol || MatB->FNRow != FNRow) return false;
    for (int c = 0; c < FNCol; ++c)
      for (int r = 0; r < FNRow; ++r) {
        int& x = Mat[static_cast<size_t>(c)][static_cast<size_t>(r)];
        x = WrapAdd(x, MatB->Mat[static_cast<size_t>(c)][static_cast<size_t>(r)]);
      }
  }
  Changed();
  return true;
}

bool TIntMatrix::Subtract(const TIntMatrix* MatB) {
  if (MatB == nullptr || FIsSparse || MatB->FIsSparse || MatB->FNCol != FNCol ||
      MatB->FNRow != FNRow)
    return false;
  for (int c = 0; c < FNCol; ++c)
    for (int r = 0; r < FNRow; ++r) {
      int& x = Mat[static_cast<size_t>(c)][static_cast<size_t>(r)];
      x = WrapSub(x, MatB->Mat[static_cast<size_t>(c)][static_cast<size_t>(r)]);
    }
  Changed();
  return true;
}

bool TIntMatrix::EMult(const TIntMatrix* MatB, TIntMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FIsSparse || MatB->FIsSparse || MatRes->FIsSparse ||
      MatB->FNCol != FNCol || MatB->FNRow != FNRow)
    return false;
  MatRes->Resize(FNCol, FNRow);
  for (int c = 1; c <= FNCol; ++c)
    for (int r = 1; r <= FNRow; ++r)
      MatRes->SetVal(c, r, WrapMul(GetVal(c, r), MatB->GetVal(c, r)));
  Changed();
  return true;
}

namespace {

// Writes a computed block into Res through SetVal after resizing it; the block is computed
// first so that Res may be one of the operands.
void StoreResult(TIntMatrix* Res, const TInt2DArray& block, int nc, int nr) {
  Res->Resize(nc, nr);
  for (int c = 1; c <= nc; ++c)
    for (int r = 1; r <= nr; ++r)
      Res->SetVal(c, r, block[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1]);
}

// A(r, i) * B(i, c) summed over i with wrapping, for the orientation given by the accessors.
template <typename A, typename B>
TInt2DArray Product(int nc, int nr, int inner, A a, B b) {
  TInt2DArray res(static_cast<size_t>(std::max(nc, 1)),
                  TIntArray(static_cast<size_t>(std::max(nr, 1)), 0));
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) {
      uint32_t s = 0;
      for (int i = 0; i < inner; ++i)
        s += static_cast<uint32_t>(a(r, i)) * static_cast<uint32_t>(b(i, c));
      res[static_cast<size_t>(c)][static_cast<size_t>(r)] = static_cast<int>(s);
    }
  return res;
}

}  // namespace

bool TIntMatrix::Multiply(const TIntMatrix* MatB, TIntMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FIsSparse || MatB->FIsSparse || MatRes->FIsSparse ||
      FNCol != MatB->FNRow)
    return false;
  const TInt2DArray res = Product(
      MatB->FNCol, FNRow, FNCol,
      [this](int r, int i) { return Mat[static_cast<size_t>(i)][static_cast<size_t>(r)]; },
      [MatB](int i, int c) { return MatB->Mat[static_cast<size_t>(c)][static_cast<size_t>(i)]; });
  StoreResult(MatRes, res, MatB->FNCol, FNRow);
  Changed();
  return true;
}

bool TIntMatrix::MultiplyTransposed(const TIntMatrix* MatB, TIntMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FIsSparse || MatB->FIsSparse || MatRes->FIsSparse ||
      FNCol != MatB->FNCol)
    return false;
  const TInt2DArray res = Product(
      MatB->FNRow, FNRow, FNCol,
      [this](int r, int i) { return Mat[static_cast<size_t>(i)][static_cast<size_t>(r)]; },
      [MatB](int i, int c) { return MatB->Mat[static_cast<size_t>(i)][static_cast<size_t>(c)]; });
  StoreResult(MatRes, res, MatB->FNRow, FNRow);
  Changed();
  return true;
}

bool TIntMatrix::TransposeAndMultiply(const TIntMatrix* MatB, TIntMatrix* MatRes) {
  if (MatB == nullptr || MatRes == nullptr || FIsSparse || MatB->FIsSparse || MatRes->FIsSparse ||
      FNRow != MatB->FNRow)
    return false;
  const TInt2DArray res = Product(
      MatB->FNCol, FNCol, FNRow,
      [this](int r, int i) { return Mat[static_cast<size_t>(r)][static_cast<size_t>(i)]; },
      [MatB](int i, int c) { return MatB->Mat[static_cast<size_t>(c)][static_cast<size_t>(i)]; });
  StoreResult(MatRes, res, MatB->FNCol, FNCol);
  Changed();
  return true;
}

bool TIntMatrix::Multiply(const TIntVector* VecB, TIntVector* VecRes) {
  if (VecB == nullptr || VecRes == nullptr || FIsSparse || FNCol != VecB->NrOfElem()) return false;
  TIntArray res(static_cast<size_t>(FNRow), 0);
  for (int r = 0; r < FNRow; ++r) {
    uint32_t s = 0;
    for (int c = 0; c < FNCol; ++c)
      s += static_cast<uint32_t>(Mat[static_cast<size_t>(c)][static_cast<size_t>(r)]) *
           static_cast<uint32_t>(VecB->GetVal(c + 1));
    res[static_cast<size_t>(r)] = static_cast<int>(s);
  }
  VecRes->SetIntVecSize(FNRow);
  for (int r = 1; r <= FNRow; ++r) VecRes->SetVal(r, res[static_cast<size_t>(r) - 1]);
  Changed();
  return true;
}

bool TIntMatrix::TransposeAndMultiply(const TIntVector* VecB, TIntVector* VecRes) {
  if (VecB == nullptr || VecRes == nullptr || FIsSparse || FNRow != VecB->NrOfElem()) return false;
  TIntArray res(static_cast<size_t>(FNCol), 0);
  for (int c = 0; c < FNCol; ++c) {
    uint32_t s = 0;
    for (int r = 0; r < FNRow; ++r)
      s += static_cast<uint32_t>(Mat[static_cast<size_t>(c)][static_cast<size_t>(r)]) *
           static_cast<uint32_t>(VecB->GetVal(r + 1));
    res[static_cast<size_t>(c)] = static_cast<int>(s);
  }
  VecRes->SetIntVecSize(FNCol);
  for (int c = 1; c <= FNCol; ++c) VecRes->SetVal(c, res[static_cast<size_t>(c) - 1]);
  Changed();
  return true;
}

// ---- reading blocks

// Calls f(c, r, v) for every element of the normalised block, column by column; nothing when
// the matrix reports no element.
template <typename F>
void TIntMatrix::ForEachInBlock(int LowCol, int LowRow, int HighCol, int HighRow, F f) const {
  if (FNCol == 0 || FNRow == 0) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  if (!FIsSparse) {
    for (int c = LowCol; c <= HighCol; ++c) {
      const int* col = Mat[static_cast<size_t>(c) - 1].data();
      for (int r = LowRow; r <= HighRow; ++r) f(c, r, col[r - 1]);
    }
    return;
  }
  // The sparse form walks its sorted list beside the block, filling the gaps with zeros.
  size_t i = SparseLowerBound(LowCol, LowRow);
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r) {
      while (i < SpMat.size() && KeyLess(SpMat[i], c, r)) ++i;
      const bool hit = i < SpMat.size() && SpMat[i].colidx == c && SpMat[i].rowidx == r;
      f(c, r, hit ? SpMat[i].value : 0);
    }
}

// The elements of a sparse block without the dense box: the stored ones, sorted, and the count
// of implicit zeros among them. Value(k) reads the k-th smallest (0-based) of all of them.
struct TIntMatrix::TSparseBlock {
  TDoubleArray stored;
  double zeros = 0;
  size_t negatives = 0;

  double Count() const { return static_cast<double>(stored.size()) + zeros; }
  double Value(double k) const {
    if (k < static_cast<double>(negatives)) return stored[static_cast<size_t>(k)];
    if (k < static_cast<double>(negatives) + zeros) return 0;
    return stored[static_cast<size_t>(k - zeros)];
  }
};

namespace {
constexpr double kDenseCopyLimit = 1 << 20;
}  // namespace

double TIntMatrix::BlockCount(int LowCol, int LowRow, int HighCol, int HighRow) const {
  if (FNCol == 0 || FNRow == 0) return 0;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  return static_cast<double>(HighCol - LowCol + 1) * (HighRow - LowRow + 1);
}

TIntMatrix::TSparseBlock TIntMatrix::SparseBlockOf(int LowCol, int LowRow, int HighCol,
                                                   int HighRow) const {
  TSparseBlock b;
  if (FNCol == 0 || FNRow == 0) return b;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  for (const TSpMatElemInt& e : SpMat)
    if (e.colidx >= LowCol && e.colidx <= HighCol && e.rowidx >= LowRow && e.rowidx <= HighRow)
      b.stored.push_back(static_cast<double>(e.value));
  std::sort(b.stored.begin(), b.stored.end());
  b.negatives = static_cast<size_t>(
      std::lower_bound(b.stored.begin(), b.stored.end(), 0.0) - b.stored.begin());
  b.zeros = static_cast<double>(HighCol - LowCol + 1) * (HighRow - LowRow + 1) -
            static_cast<double>(b.stored.size());
  return b;
}

TDoubleArray TIntMatrix::BlockValues(int LowCol, int LowRow, int HighCol, int HighRow) const {
  TDoubleArray values;
  try {
    int lc = LowCol, hc = HighCol, lr = LowRow, hr = HighRow;
    MakeValidColRange(lc, hc);
    MakeValidRowRange(lr, hr);
    if (FNCol > 0 && FNRow > 0)
      detail::ReserveValues(values,
                            static_cast<size_t>(hc - lc + 1) * static_cast<size_t>(hr - lr + 1));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  ForEachInBlock(LowCol, LowRow, HighCol, HighRow,
                 [&](int, int, int v) { values.push_back(static_cast<double>(v)); });
  return values;
}

// ---- statistics and searching


int TIntMatrix::Sum(int LoC, int LoR, int HiC, int HiR) const {
  uint32_t s = 0;
  if (FIsSparse) {
    if (FNCol == 0 || FNRow == 0) return 0;
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    for (const TSpMatElemInt& e : SpMat)
      if (e.colidx >= LoC && e.colidx <= HiC && e.rowidx >= LoR && e.rowidx <= HiR)
        s += static_cast<uint32_t>(e.value);
    return static_cast<int>(s);
  }
  ForEachInBlock(LoC, LoR, HiC, HiR, [&](int, int, int v) { s += static_cast<uint32_t>(v); });
  return static_cast<int>(s);
}

int TIntMatrix::Trace() const {
  if (FNCol != FNRow || FNCol <= 0) return 0;
  uint32_t s = 0;
  if (FIsSparse) {
    for (const TSpMatElemInt& e : SpMat)
      if (e.colidx == e.rowidx) s += static_cast<uint32_t>(e.value);
  } else {
    for (int i = 0; i < FNCol; ++i)
      s += static_cast<uint32_t>(Mat[static_cast<size_t>(i)][static_cast<size_t>(i)]);
  }
  return static_cast<int>(s);
}

void TIntMatrix::MinMax(int LowCol, int LowRow, int HighCol, int HighRow, int& Minimum,
                        int& Maximum) const {
  // The full integer range as start values, so that no element is missed.
  Minimum = std::numeric_limits<int>::max();
  Maximum = std::numeric_limits<int>::min();
  int lo = Minimum, hi = Maximum;
  auto take = [&](int v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  if (FIsSparse) {
    if (FNCol == 0 || FNRow == 0) return;
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    for (const TSpMatElemInt& e : SpMat)
      if (e.colidx >= LowCol && e.colidx <= HighCol && e.rowidx >= LowRow && e.rowidx <= HighRow)
        take(e.value);
  } else {
    ForEachInBlock(LowCol, LowRow, HighCol, HighRow, [&](int, int, int v) { take(v); });
  }
  Minimum = lo;
  Maximum = hi;
}

void TIntMatrix::MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                         double& Variance) const {
  Mean = 0;
  Variance = 1;
  if (FIsSparse && BlockCount(LowCol, LowRow, HighCol, HighRow) > kDenseCopyLimit) {
    // Over the stored elements; the implicit zeros enter by their count. A smaller block takes
    // the dense copy below, so that both forms give the same bits.
    const auto b = SparseBlockOf(LowCol, LowRow, HighCol, HighRow);
    const double n = b.Count();
    if (n == 0) return;
    double s = 0;
    for (double v : b.stored) s += v;
    Mean = s / n;
    if (n < 2) return;
    double sd = -Mean * b.zeros, sdd = Mean * Mean * b.zeros;
    for (double v : b.stored) {
      sd += v - Mean;
      sdd += (v - Mean) * (v - Mean);
    }
    Variance = std::max(0.0, (sdd - sd * sd / n) / (n - 1));
    return;
  }
  // Integer sums are exact in 64 bits; the variance is taken about the mean.
  const TDoubleArray x = BlockValues(LowCol, LowRow, HighCol, HighRow);
  if (x.empty()) return;
  double s = 0;
  for (double v : x) s += v;
  const double n = static_cast<double>(x.size());
  Mean = s / n;
  if (x.size() < 2) return;  // one value has no sample variance: the stand-in 1, as TMatrix
  double sd = 0, sdd = 0;
  for (double v : x) {
    sd += v - Mean;
    sdd += (v - Mean) * (v - Mean);
  }
  Variance = std::max(0.0, (sdd - sd * sd / n) / (n - 1));
}

void TIntMatrix::SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                          double& Kurtosis) const {
  Skewness = 0;
  Kurtosis = 0;
  const TDoubleArray x = BlockValues(LowCol, LowRow, HighCol, HighRow);
  if (x.size() < 2) return;
  double s = 0;
  for (double v : x) s += v;
  const double n = static_cast<double>(x.size());
  detail::CentralSums sums;
  sums.Add(x.data(), x.size(), s / n);
  sums.Moments(n, Skewness, Kurtosis);
}

void TIntMatrix::SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                                double& Kurtosis) const {
  double g, k;
  SkewKurt(LowCol, LowRow, HighCol, HighRow, g, k);
  Skewness = 0;
  Kurtosis = 0;
  double n = 0;
  if (FNCol > 0 && FNRow > 0) {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    n = static_cast<double>(HighCol - LowCol + 1) * (HighRow - LowRow + 1);
  }
  if (n < 4) return;
  Kurtosis = n * ((k + 3) * n) * (n + 1) / (n - 1) / (n - 2) / (n - 3) -
             3 * (n - 1) * (n - 1) / (n - 2) / (n - 3);
  Skewness = n * (g * n) / (n - 1) / (n - 2);
}

double TIntMatrix::GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  bool zero = false, negative = false;
  double s = 0;
  size_t n = 0;
  ForEachInBlock(LowCol, LowRow, HighCol, HighRow, [&](int, int, int v) {
    ++n;
    if (v < 0)
      negative = true;
    else if (v == 0)
      zero = true;
    else
      s += std::log(static_cast<double>(v));
  });
  if (negative) Error(": negative argument passed to GeometricMean");
  if (zero || n == 0) return 0;
  return std::exp(s / static_cast<double>(n));
}

double TIntMatrix::HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const {
  bool bad = false;
  double s = 0;
  size_t n = 0;
  ForEachInBlock(LowCol, LowRow, HighCol, HighRow, [&](int, int, int v) {
    ++n;
    if (v <= 0)
      bad = true;
    else
      s += 1.0 / v;
  });
  if (bad) Error(": negative or zero argument passed to HarmonicMean");
  return n == 0 ? 0 : static_cast<double>(n) / s;
}

bool TIntMatrix::Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                           double& Q3) const {
  Q1 = Q2 = Q3 = 0;
  if (FIsSparse) {
    const auto b = SparseBlockOf(LowCol, LowRow, HighCol, HighRow);
    const double n = b.Count();
    if (n == 0) return false;
    if (n < 2) {
      Q1 = Q2 = Q3 = b.Value(0);
      return true;
    }
    // The block may hold more elements than size_t positions of a dense copy would allow.
    auto quartile = [&](double p) {
      const double pos = (n + 1) * p;
      double k = std::floor(pos), f = pos - k;
      if (k == 0) k = 1, f = 0;
      if (k >= n) return b.Value(n - 1);
      const double lo = b.Value(k - 1);
      return f == 0 ? lo : lo + (b.Value(k) - lo) * f;
    };
    Q1 = quartile(0.25);
    Q2 = quartile(0.5);
    Q3 = quartile(0.75);
    return true;
  }
  TDoubleArray x = BlockValues(LowCol, LowRow, HighCol, HighRow);
  const size_t n = x.size();
  if (n == 0) return false;
  std::sort(x.begin(), x.end());
  if (n < 2) {
    Q1 = Q2 = Q3 = x[0];
    return true;
  }
  detail::QuartilesAt(
      n, [&](size_t k, double f) { return f == 0 ? x[k - 1] : x[k - 1] + (x[k] - x[k - 1]) * f; },
      Q1, Q2, Q3);
  return true;
}

double TIntMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const {
  if (FIsSparse) {
    const auto b = SparseBlockOf(LowCol, LowRow, HighCol, HighRow);
    const double n = b.Count();
    if (n == 0) return 0;
    double p = prob;
    if (!(p >= 0)) p = 0;
    if (p > 100) p = 100;
    return b.Value(static_cast<double>(Round(static_cast<long double>(n - 1) * p / 100)));
  }
  TDoubleArray x = BlockValues(LowCol, LowRow, HighCol, HighRow);
  if (x.empty()) return 0;
  return detail::SelectRank(x, detail::PercentileRankOf(prob, x.size()));
}

double TIntMatrix::Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                              int SampleSize) const {
  if (FNCol == 0 || FNRow == 0) return 0;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  const int nc = HighCol - LowCol + 1, nr = HighRow - LowRow + 1;
  if (SampleSize <= 0 || static_cast<double>(SampleSize) >= static_cast<double>(nc) * nr)
    return Percentile(prob, LowCol, LowRow, HighCol, HighRow);
  TDoubleArray drawn;
  try {
    drawn.resize(static_cast<size_t>(SampleSize));
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  Randomize();
  for (double& v : drawn) {
    const int c = LowCol + Random(nc);
    v = GetVal(c, LowRow + Random(nr));
  }
  return detail::SelectRank(drawn, detail::PercentileRankOf(prob, drawn.size()));
}

int TIntMatrix::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int RangeLow,
                            int RangeHigh) const {
  int count = 0;
  ForEachInBlock(LowCol, LowRow, HighCol, HighRow,
                 [&](int, int, int v) { count += v >= RangeLow && v <= RangeHigh; });
  return count;
}

int TIntMatrix::CountMaskedZeros(int LowCol, int HighCol, int LowRow, int HighRow,
                                 uint32_t Bitmask) const {
  int count = 0;
  ForEachInBlock(LowCol, LowRow, HighCol, HighRow,
                 [&](int, int, int v) { count += (static_cast<uint32_t>(v) & Bitmask) == 0; });
  return count;
}

void TIntMatrix::MeanVec(TDims Dim, TVector* Means) const {
  if (Means == nullptr || (Dim != dimX && Dim != dimY)) return;
  const bool byCol = Dim == dimX;
  const int lines = byCol ? FNCol : FNRow, across = byCol ? FNRow : FNCol;
  std::vector<double> sums(static_cast<size_t>(lines), 0.0);
  ForEachInBlock(0, 0, 0, 0,
                 [&](int c, int r, int v) { sums[static_cast<size_t>(byCol ? c : r) - 1] += v; });
  Means->Resize(lines);
  for (int i = 1; i <= lines; ++i)
    Means->SetVal(i, across == 0 ? 0 : sums[static_cast<size_t>(i) - 1] / across);
}

void TIntMatrix::EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const {
  if (DestVec == nullptr) return;
  const bool vert = Orient == orVert;
  const int lines = vert ? FNRow : FNCol, across = vert ? FNCol : FNRow;
  DestVec->SetVecSize(lines);
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> acc(static_cast<size_t>(lines), EdgeOp == eopMin   ? inf
                                                      : EdgeOp == eopMax ? -inf
                                                                         : 0.0);
  ForEachInBlock(0, 0, 0, 0, [&](int c, int r, int v) {
    double& a = acc[static_cast<size_t>(vert ? r : c) - 1];
    if (EdgeOp == eopMin)
      a = std::min(a, static_cast<double>(v));
    else if (EdgeOp == eopMax)
      a = std::max(a, static_cast<double>(v));
    else
      a += v;
  });
  for (int i = 1; i <= lines; ++i) {
    double v = acc[static_cast<size_t>(i) - 1];
    if (across == 0)
      v = 0;
    else if (EdgeOp == eopMean)
      v /= across;
    DestVec->SetVal(i, v);
  }
}

void TIntMatrix::Find(int LowCol, int HighCol, int LowRow, int HighRow, int Value, int& ColIx,
                      int& RowIx) const {
  ColIx = 0;
  RowIx = 0;
  // Distances in 64 bits: |v - Value| does not fit 32 bits for values of opposite signs.
  int64_t best = std::numeric_limits<int64_t>::max();
  ForEachInBlock(LowCol, LowRow, HighCol, HighRow, [&](int c, int r, int v) {
    const int64_t d = std::abs(int64_t{v} - Value);
    if (d < best) {
      best = d;
      ColIx = c;
      RowIx = r;
    }
  });
}

int TIntMatrix::FindInSortedColumn(int Col, bool ColIsAscending, int Value) const {
  if (!ValidIndex(Col, FNCol) || FNRow == 0) return 0;
  auto a = [this, Col](int r) { return int64_t{GetVal(Col, r)}; };
  int L = 1, U = FNRow;
  while (U - L > 1) {
    const int M = L + (U - L) / 2;
    if (a(M) == Value) return M;
    if (ColIsAscending ? Value > a(M) : Value < a(M))
      L = M;
    else
      U = M;
  }
  return std::abs(a(L) - Value) < std::abs(a(U) - Value) ? L : U;
}

// ---- reordering

void TIntMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow) {
  if (FIsSparse || !ValidIndex(SortColIx, FNCol) || FNRow == 0) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  std::vector<size_t> cols;
  for (int c = LowCol; c <= HighCol; ++c) cols.push_back(static_cast<size_t>(c) - 1);
  if (SortColIx < LowCol || SortColIx > HighCol) cols.push_back(static_cast<size_t>(SortColIx) - 1);
  const int* key = Mat[static_cast<size_t>(SortColIx) - 1].data() - 1;
  detail::CombSortRange(
      LowRow, HighRow, Ascending, [key](int r) { return key[r]; },
      [&](int i, int j) {
        for (size_t c : cols)
          std::swap(Mat[c][static_cast<size_t>(i) - 1], Mat[c][static_cast<size_t>(j) - 1]);
        SortExchange(kExchgRows, i, j, LowCol, HighCol);
      });
  Changed();
}

void TIntMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow) {
  if (FIsSparse || !ValidIndex(SortRowIx, FNRow) || FNCol == 0) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  detail::CombSortColumns(Mat, SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow,
                          [this](int i, int j, int Lo, int Hi) {
                            SortExchange(kExchgColumns, i, j, Lo, Hi);
                          });
  Changed();
}

void TIntMatrix::MirrorColumns() {
  if (FIsSparse) return;
  for (int c = 0; c < FNCol / 2; ++c)
    Mat[static_cast<size_t>(c)].swap(Mat[static_cast<size_t>(FNCol - 1 - c)]);
  Changed();
}

void TIntMatrix::MirrorRows() {
  if (FIsSparse) return;
  for (int c = 0; c < FNCol; ++c) {
    auto& col = Mat[static_cast<size_t>(c)];
    std::reverse(col.begin(), col.begin() + FNRow);
  }
  Changed();
}

void TIntMatrix::ExchangeColumns(int c1, int c2) {
  if (FIsSparse || !ValidIndex(c1, FNCol) || !ValidIndex(c2, FNCol)) return;
  Mat[static_cast<size_t>(c1) - 1].swap(Mat[static_cast<size_t>(c2) - 1]);
  Changed();
}

void TIntMatrix::ExchangeRows(int r1, int r2) {
  if (FIsSparse || !ValidIndex(r1, FNRow) || !ValidIndex(r2, FNRow)) return;
  for (int c = 0; c < FNCol; ++c) {
    auto& col = Mat[static_cast<size_t>(c)];
    std::swap(col[static_cast<size_t>(r1) - 1], col[static_cast<size_t>(r2) - 1]);
  }
  Changed();
}

// ---- copying

void TIntMatrix::CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo,
                          int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
  if (MatSource == nullptr) return;
  detail::NormaliseCopyRange(SourceColLo, SourceColHi, MatSource->FNCol);
  detail::NormaliseCopyRange(SourceRowLo, SourceRowHi, MatSource->FNRow);
  if (MatSource->FNCol > 0 && MatSource->FNRow > 0) {
    // A snapshot first, so that a copy within this matrix moves overlapping blocks intact.
    TInt2DArray block(static_cast<size_t>(SourceColHi - SourceColLo + 1));
    for (int c = SourceColLo; c <= SourceColHi; ++c)
      for (int r = SourceRowLo; r <= SourceRowHi; ++r)
        block[static_cast<size_t>(c - SourceColLo)].push_back(MatSource->GetVal(c, r));
    for (int c = SourceColLo; c <= SourceColHi; ++c)
      for (int r = SourceRowLo; r <= SourceRowHi; ++r) {
        const int64_t tc = int64_t{c} + DestCol - SourceColLo,
                      tr = int64_t{r} + DestRow - SourceRowLo;
        if (detail::FitsInt(tc) && detail::FitsInt(tr))
          SetVal(static_cast<int>(tc), static_cast<int>(tr),
                 block[static_cast<size_t>(c - SourceColLo)][static_cast<size_t>(r - SourceRowLo)]);
      }
  }
  Changed();
}

void TIntMatrix::CopyRowToVec(TIntVector* DestVec, int Row, int FirstCol, int LastCol) const {
  if (DestVec == nullptr) return;
  MakeValidColRange(FirstCol, LastCol);
  Row = std::clamp(Row, 1, std::max(FNRow, 1));
  if (DestVec->NrOfElem() < LastCol - FirstCol + 1) LastCol = FirstCol + DestVec->NrOfElem() - 1;
  DestVec->Fill(0);
  for (int c = FirstCol; c <= LastCol; ++c) DestVec->SetVal(c - FirstCol + 1, GetVal(c, Row));
}

void TIntMatrix::CopyColToVec(TIntVector* DestVec, int Col, int FirstRow, int LastRow) const {
  if (DestVec == nullptr) return;
  MakeValidRowRange(FirstRow, LastRow);
  Col = std::clamp(Col, 1, std::max(FNCol, 1));
  if (DestVec->NrOfElem() < LastRow - FirstRow + 1) LastRow = FirstRow + DestVec->NrOfElem() - 1;
  DestVec->Fill(0);
  for (int r = FirstRow; r <= LastRow; ++r) DestVec->SetVal(r - FirstRow + 1, GetVal(Col, r));
}

std::string TIntMatrix::CRCofData() const {
  uint32_t reg[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  ForEachInBlock(0, 0, 0, 0, [&](int, int, int v) {
    const uint32_t bits = static_cast<uint32_t>(v);
    for (int j = 0; j < 4; ++j)
      reg[j] = CalcNextCRC32(static_cast<uint8_t>(bits >> (8 * j)), reg[j]);
  });
  std::string s;
  for (uint32_t r : reg) s += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
  return s;
}

}  // namespace quor
