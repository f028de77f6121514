// TByteMatrix, a resizable raster of bytes with bit access, mirroring and logical combination,
// and TStringAccu, a frequency table of strings in order of first appearance.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

// Shared by the handlers below, so that a failed allocation reaches callers as the component's own
// error type with its name in the text.
[[noreturn]] void OutOfMemory(const TComponent* C) {
  throw EQuorDStructError("Component \"" + C->Name() + "\": not enough memory on heap");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TByteMatrix

TByteMatrix::TByteMatrix(TComponent* AOwner) : TComponent(AOwner) {
  try {
    // One column holding one row: the outer vector runs over columns, the inner one over rows.
    // Resize refuses sizes below 1, so at least one cell exists at all times.
    FByteMat.assign(1, TBytes(1, 0));
  } catch (const std::bad_alloc&) {
    OutOfMemory(this);
  }
}

TByteMatrix::~TByteMatrix() = default;

void TByteMatrix::Assign(TPersistent* Source) {
  if (auto* Src = dynamic_cast<TByteMatrix*>(Source)) {
    if (Src == this) return;
    try {
      // The copy is made before anything is touched; if it fails, the old bytes and the old sizes
      // still belong together.
      std::vector<TBytes> copy = Src->FByteMat;
      FByteMat.swap(copy);
    } catch (const std::bad_alloc&) {
      OutOfMemory(this);
    }
    FNrCols = Src->FNrCols;
    FNrRows = Src->FNrRows;
    // The handler is taken over with the data, so later changes here call the handler of Source.
    OnChange = Src->OnChange;
    return;
  }
  TComponent::Assign(Source);
}

void TByteMatrix::AssignTo(TPersistent* Dest) {
  if (auto* D = dynamic_cast<TByteMatrix*>(Dest)) {
    D->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

// Values below 1 become 1 here, while Resize itself refuses them.
void TByteMatrix::SetNrOfColumns(int Value) { Resize(std::max(Value, 1), FNrRows); }

void TByteMatrix::SetNrOfRows(int Value) { Resize(FNrCols, std::max(Value, 1)); }

// Returns false for an unchanged size as well as for a refused one; a failed allocation throws
// instead. Going from 3 columns by 2 rows to 5 by 1 keeps row 1 of columns 1 to 3 and sets columns
// 4 and 5 to 0.
bool TByteMatrix::Resize(int NrColumns, int NrRows) {
  if (NrColumns <= 0 || NrRows <= 0) return false;
  if (NrColumns == FNrCols && NrRows == FNrRows) return false;
  // The new storage is built aside, so that a failed allocation leaves the matrix as it was.
  const auto nc = static_cast<std::size_t>(NrColumns);
  const auto nr = static_cast<std::size_t>(NrRows);
  const std::size_t keepRows = std::min(nr, static_cast<std::size_t>(FNrRows));
  try {
    std::vector<TBytes> mat(nc);
    for (std::size_t c = 0; c < nc; ++c) {
      mat[c].assign(nr, 0);
      if (c < FByteMat.size())
        std::copy_n(FByteMat[c].begin(), keepRows, mat[c].begin());
    }
    FByteMat.swap(mat);
  } catch (const std::bad_alloc&) {
    OutOfMemory(this);
  } catch (const std::length_error&) {
    // A vector throws length_error, not bad_alloc, when a size exceeds what it can ever hold.
    OutOfMemory(this);
  }
  FNrCols = NrColumns;
  FNrRows = NrRows;
  Changed();
  return true;
}

// Columns and rows count from 1, hence the subtraction; a position outside reads as 0.
uint8_t TByteMatrix::GetByte(int ix, int iy) const {
  if (!Inside(ix, iy)) return 0;
  return FByteMat[static_cast<std::size_t>(ix - 1)][static_cast<std::size_t>(iy - 1)];
}

void TByteMatrix::SetByte(int ix, int iy, uint8_t Value) {
  if (!Inside(ix, iy)) return;
  FByteMat[static_cast<std::size_t>(ix - 1)][static_cast<std::size_t>(iy - 1)] = Value;
  Changed();
}

// Bits count from 0, the lowest, unlike columns and rows. A cell outside gives false through the 0
// of GetByte.
bool TByteMatrix::GetBit(int ix, int iy, int ixBit) const {
  if (ixBit < 0 || ixBit > 7) return false;
  return (GetByte(ix, iy) >> ixBit) & 1;
}

void TByteMatrix::SetBit(int ix, int iy, int ixBit, bool Value) {
  if (!Inside(ix, iy) || ixBit < 0 || ixBit > 7) return;
  const uint8_t mask = static_cast<uint8_t>(1u << ixBit);
  const uint8_t b = GetByte(ix, iy);
  // With byte 5 and bit 1, the mask is 2: setting gives 7. Clearing bit 2 of 5 gives 1. SetByte
  // does the notification.
  SetByte(ix, iy, Value ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask));
}

void TByteMatrix::ToggleBit(int col, int row, int ixBit) {
  if (!Inside(col, row) || ixBit < 0 || ixBit > 7) return;
  SetByte(col, row, static_cast<uint8_t>(GetByte(col, row) ^ (1u << ixBit)));
}

void TByteMatrix::Fill(uint8_t Value) {
  for (auto& column : FByteMat) std::fill(column.begin(), column.end(), Value);
  Changed();
}

void TByteMatrix::MirrorColumns() {
  // Whole column vectors change places; no single byte is copied.
  std::reverse(FByteMat.begin(), FByteMat.end());
  Changed();
}

void TByteMatrix::MirrorRows() {
  for (auto& column : FByteMat) std::reverse(column.begin(), column.end());
  Changed();
}

// Both sizes must match, which lets the loop index the other column without a check.
void TByteMatrix::CombineWith(const TByteMatrix* SecondByteMatrix, TLogicOp Operation) {
  if (SecondByteMatrix == nullptr || SecondByteMatrix->FNrCols != FNrCols ||
      SecondByteMatrix->FNrRows != FNrRows)
    return;
  for (std::size_t c = 0; c < FByteMat.size(); ++c) {
    const TBytes& other = SecondByteMatrix->FByteMat[c];
    TBytes& mine = FByteMat[c];
    for (std::size_t r = 0; r < mine.size(); ++r)
      mine[r] = detail::CombineBits(mine[r], other[r], Operation);
  }
}

void TByteMatrix::Changed() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TStringAccu

TStringAccu::TStringAccu(TComponent* AOwner) : TComponent(AOwner) {}

TStringAccu::~TStringAccu() = default;

// Positions count from 1. An empty result may be a stored empty string; Count tells them apart, as
// stored counts start at 1.
std::string TStringAccu::Elem(int ix) const {
  if (ix < 1 || ix > FSize) return {};
  return FStrArray[static_cast<std::size_t>(ix - 1)];
}

int TStringAccu::Count(int ix) const {
  if (ix < 1 || ix > FSize) return 0;
  return FCntArray[static_cast<std::size_t>(ix - 1)];
}

void TStringAccu::Add(const std::string& AString) {
  if (auto it = FIndex.find(AString); it != FIndex.end()) {
    int& cnt = FCntArray[static_cast<std::size_t>(it->second)];
    // A count that has reached the largest integer stays there rather than wrapping.
    if (cnt < INT32_MAX) ++cnt;
    return;
  }
  // FIndex holds positions from 0, and FSize before its increment is the one the two push_back
  // calls fill. All three containers must grow together. Adding "b", "a", "b" gives Elem(1) "b"
  // with count 2 and Elem(2) "a" with count 1.
  FIndex.emplace(AString, FSize);
  FStrArray.push_back(AString);
  FCntArray.push_back(1);
  ++FSize;
}

void TStringAccu::Clear() {
  FStrArray.clear();
  FCntArray.clear();
  FIndex.clear();
  FSize = 0;
}

}  // namespace quor
