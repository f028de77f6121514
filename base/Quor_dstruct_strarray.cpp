// TStringArray: texts in a pool of 32 KiB blocks, each cell holding the pool address of its
// text (a length byte, then the bytes), so a table of many small texts needs few allocations.
#include <algorithm>
#include <cmath>
#include <new>

#include "base/Quor_dstruct.h"
#include "base/Quor_stringl.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SysUtils.h"

namespace quor {
namespace {

// Texts are appended to byte blocks of this size, and a cell stores only an address: (block + 1) *
// 65536 + offset, with 0 for a cell that never got a text. The first text of a fresh pool lands at
// offset 1 of block 0 and so has address 65537. Rows have two numberings: callers use logical
// rows, which FSortIx maps to stored rows, the index into the address columns and FRowAttrib.
// Sorting changes only that mapping.
constexpr int kBlockSize = 32768;
// The length of a text is kept in one byte, so no longer text can be stored.
constexpr std::size_t kMaxText = 255;
// Far beyond any table this container suits; larger requests count as exhausted memory.
constexpr int64_t kMaxCells = int64_t{1} << 28;

// At most 255 bytes, cut before a UTF-8 continuation byte so no character is split.
std::string Cut(const std::string& s) {
  // s[n] is the first byte that would be dropped. If it continues a character, n moves back to
  // that character's lead byte: a two-byte character at positions 254 and 255 gives n = 254 and is
  // dropped whole.
  if (s.size() <= kMaxText) return s;
  std::size_t n = kMaxText;
  while (n > 0 && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// Folds only the ASCII letters; other bytes, such as those of accented UTF-8 letters, stay as they
// are and compare exactly.
std::string LowerAZ(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// True for an empty text too, while a tab counts as content.
bool AllBlanks(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

TStringArray::TStringArray(TComponent* AOwner) : TComponent(AOwner) {
  try {
    // Columns 0 and 1 are made. Each has one entry more than the allocated rows, because rows
    // count from 1 and entry 0 stays unused.
    FPoiArray.assign(2, std::vector<int32_t>(static_cast<std::size_t>(FRAllocated) + 1, 0));
    FRowAttrib.assign(static_cast<std::size_t>(FRAllocated) + 1, 0);
    FColAttrib.assign(2, 0);
    FStgPool.assign(1, TBlock(kBlockSize, 0));
    // Holds for each block the offset where the next text goes, beginning at 1. It must always
    // have as many entries as FStgPool.
    FFirstFree.assign(1, 1);
    ResetSortOrder();
  } catch (const std::bad_alloc&) {
    throw EQuorDStructError("Class TStringArray: failed to initialize (out of memory)");
  }
}

TStringArray::~TStringArray() = default;

void TStringArray::Changed() {
  if (OnChange) OnChange(this);
}

// A step of at least 1 keeps the division in Reallocate valid.
void TStringArray::SetAllocRowsBy(int Value) { FAllocRowsBy = std::max(Value, 1); }

// Makes logical and stored rows equal. Entry 0 is only a filler, so that row numbers can index the
// vector directly.
void TStringArray::ResetSortOrder() {
  FSortIx.resize(static_cast<std::size_t>(FNRow) + 1);
  for (int r = 0; r <= FNRow; ++r) FSortIx[static_cast<std::size_t>(r)] = r;
}

// ---- cells ----------------------------------------------------------------------------------

std::string TStringArray::TextAt(int32_t Addr) const {
  // Splits the address again: 65541 / 65536 - 1 is block 0 and 65541 % 65536 is offset 5. The
  // length byte is there and the text follows it.
  if (Addr == 0) return std::string();
  const TBlock& b = FStgPool[static_cast<std::size_t>(Addr / 65536 - 1)];
  const std::size_t Off = static_cast<std::size_t>(Addr % 65536);
  return std::string(reinterpret_cast<const char*>(&b[Off + 1]), b[Off]);
}

// Stores s at the end of the first block with room and returns its address. The caller must have
// cut s to 255 bytes, or the length byte would wrap.
int32_t TStringArray::Place(const std::string& s) {
  const int L = static_cast<int>(s.size());
  std::size_t b = 0;
  while (b < FStgPool.size() && FFirstFree[b] + L >= kBlockSize) ++b;
  if (b == FStgPool.size()) {
    // FStgPool may move its blocks when it grows, so references to a block taken before this call
    // are no longer valid after it.
    FStgPool.emplace_back(kBlockSize, 0);
    FFirstFree.push_back(1);
  }
  const int Off = FFirstFree[b];
  TBlock& Block = FStgPool[b];
  Block[static_cast<std::size_t>(Off)] = static_cast<uint8_t>(L);
  std::copy(s.begin(), s.end(), Block.begin() + Off + 1);
  // The length byte takes one place more than the text: "abc" at offset 1 fills 1 to 4 and the
  // next text starts at 5.
  FFirstFree[b] = Off + L + 1;
  return static_cast<int32_t>((b + 1) * 65536 + static_cast<std::size_t>(Off));
}

std::string TStringArray::GetString(int c, int r) const {
  if (!Inside(c, r)) return std::string();
  return TextAt(Address(c, Stored(r)));
}

// Overwrites the old text where the new one fits and otherwise places a new copy. The bytes given
// up stay occupied until GarbageCollection. A cell outside the table is ignored without a
// notification.
void TStringArray::SetString(int c, int r, const std::string& Text) {
  if (!Inside(c, r)) return;
  const std::string s = Cut(Text);
  int32_t& Addr = Address(c, Stored(r));
  if (Addr != 0) {
    TBlock& b = FStgPool[static_cast<std::size_t>(Addr / 65536 - 1)];
    const std::size_t Off = static_cast<std::size_t>(Addr % 65536);
    // The room is judged by the current length byte, not by the first length. After "abcdef" is
    // replaced by "ab", a later "abc" no longer fits and gets a new place.
    if (b[Off] >= s.size()) {
      b[Off] = static_cast<uint8_t>(s.size());
      std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(Off) + 1);
    } else {
      Addr = Place(s);
    }
  } else if (!s.empty()) {
    Addr = Place(s);
  }
  Changed();
}

// Accepts a decimal comma as well as a point. An empty cell, or one outside the table, gives 0;
// text that is no finite number raises an error that quotes the cell and its unchanged text.
double TStringArray::AsNumber(int c, int r) const {
  const std::string Raw = GetString(c, r);
  const std::string s = ReplaceCharInString(StripLTBlanks(Raw), ',', '.');
  if (s.empty()) return 0.0;
  TFormatSettings Point;
  Point.DecimalSeparator = '.';
  double v = 0;
  if (!TryStrToFloat(s, v, Point) || !std::isfinite(v))
    throw EQuorDStructError("Class TStringArray: invalid numeric string: [" + std::to_string(c) +
                            "," + std::to_string(r) + "]: " + Raw);
  return v;
}

int TStringArray::AsInteger(int c, int r) const {
  const double v = AsNumber(c, r);
  // The limits are tested before rounding, so the cast cannot overflow: 3e9 gives 2147483647. The
  // lower limit is -2147483647, one above the smallest int.
  if (v < -2147483647.0) return -2147483647;
  if (v > 2147483647.0) return 2147483647;
  return static_cast<int>(Round(v));
}

uint8_t TStringArray::ColAttrib(int c) const {
  return c >= 1 && c <= FNCol ? FColAttrib[static_cast<std::size_t>(c)] : 0;
}

void TStringArray::SetColAttrib(int c, uint8_t Value) {
  if (c < 1 || c > FNCol) return;
  FColAttrib[static_cast<std::size_t>(c)] = Value;
  Changed();
}

uint8_t TStringArray::RowAttrib(int r) const {
  // Row attributes belong to stored rows and so follow their row through a sort.
  return r >= 1 && r <= FNRow ? FRowAttrib[static_cast<std::size_t>(Stored(r))] : 0;
}

void TStringArray::SetRowAttrib(int r, uint8_t Value) {
  if (r < 1 || r > FNRow) return;
  FRowAttrib[static_cast<std::size_t>(Stored(r))] = Value;
  Changed();
}

int TStringArray::SortOrder(int ix) const { return ix >= 1 && ix <= FNRow ? Stored(ix) : -1; }

// Sets one entry of the mapping. A caller who sets several must end with each stored row used
// once, because RemoveRow and CommitSorting rely on a permutation.
void TStringArray::SetSortOrder(int ix, int Position) {
  if (ix >= 1 && ix <= FNRow && Position >= 1 && Position <= FNRow)
    FSortIx[static_cast<std::size_t>(ix)] = Position;
}

void TStringArray::Fill(const std::string& s) {
  // An empty text takes the short way through Clear, which also resets attributes and sort order.
  // Any other text leaves those alone and notifies once for each cell.
  if (s.empty()) {
    Clear();
    return;
  }
  for (int c = 0; c <= FNCol; ++c)
    for (int r = 1; r <= FNRow; ++r) SetString(c, r, s);
}

void TStringArray::Clear() {
  // Every address must go to 0 because the blocks they point into are dropped or wiped below.
  for (auto& Column : FPoiArray) std::fill(Column.begin(), Column.end(), 0);
  std::fill(FRowAttrib.begin(), FRowAttrib.end(), 0);
  std::fill(FColAttrib.begin(), FColAttrib.end(), 0);
  FStgPool.resize(1);
  std::fill(FStgPool[0].begin(), FStgPool[0].end(), 0);
  FFirstFree.assign(1, 1);
  ResetSortOrder();
}

// A column outside the table also counts as empty, since GetString returns an empty text there.
bool TStringArray::ColumnEmpty(int ACol) const {
  for (int r = 1; r <= FNRow; ++r)
    if (!AllBlanks(GetString(ACol, r))) return false;
  return true;
}

bool TStringArray::RowEmpty(int ARow) const {
  // Column 0 is not looked at, so a row with text only there counts as empty.
  for (int c = 1; c <= FNCol; ++c)
    if (!AllBlanks(GetString(c, ARow))) return false;
  return true;
}

// ---- size and rows --------------------------------------------------------------------------

bool TStringArray::Reallocate(int Nc, int Nr) {
  // Rounds up to a whole number of steps: with a step of 10, 10 rows allocate 10 and 11 rows
  // allocate 20.
  const int Rows = FAllocRowsBy * ((Nr - 1) / FAllocRowsBy + 1);
  if ((int64_t{Nc} + 1) * (int64_t{Rows} + 1) > kMaxCells) return false;
  try {
    // Everything is built in new vectors and moved in only at the end, so running out of memory
    // leaves the table as it was.
    std::vector<std::vector<int32_t>> Poi(static_cast<std::size_t>(Nc) + 1,
                                          std::vector<int32_t>(static_cast<std::size_t>(Rows) + 1));
    std::vector<uint8_t> RowAttr(static_cast<std::size_t>(Rows) + 1, 0);
    std::vector<uint8_t> ColAttr(static_cast<std::size_t>(Nc) + 1, 0);
    const int KeepRows = std::min(Nr, FNRow);
    // Copies addresses by stored row; the texts stay where they are in the pool. Entries beyond
    // the kept rows start as 0.
    for (int c = 0; c <= std::min(Nc, FNCol); ++c)
      for (int r = 1; r <= KeepRows; ++r)
        Poi[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = Address(c, r);
    for (int r = 1; r <= KeepRows; ++r)
      RowAttr[static_cast<std::size_t>(r)] = FRowAttrib[static_cast<std::size_t>(r)];
    for (int c = 1; c <= std::min(Nc, FNCol); ++c)
      ColAttr[static_cast<std::size_t>(c)] = FColAttrib[static_cast<std::size_t>(c)];
    FPoiArray = std::move(Poi);
    FRowAttrib = std::move(RowAttr);
    FColAttrib = std::move(ColAttr);
    FRAllocated = Rows;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Changes the table size and gives up any sort order. Shrinking cuts off the last stored rows,
// which in a sorted table need not be the last ones the caller sees.
bool TStringArray::Resize(int Nc, int Nr) {
  if (Nc == FNCol && Nr == FNRow) return true;
  if (Nc <= 0 || Nr <= 0) return false;
  if (Nc != FNCol || Nr > FRAllocated) {
    if (!Reallocate(Nc, Nr)) {
      Changed();
      return false;
    }
  } else {
    // Entries beyond FNRow must be 0, because a later growth within FRAllocated takes them over as
    // they are.
    for (int r = Nr + 1; r <= FNRow; ++r) {
      for (int c = 0; c <= FNCol; ++c) Address(c, r) = 0;
      FRowAttrib[static_cast<std::size_t>(r)] = 0;
    }
  }
  FNCol = Nc;
  FNRow = Nr;
  ResetSortOrder();
  Changed();
  return true;
}

// Returns the number of the new row, or the unchanged row count if memory ran out. As Resize does,
// it drops the sort order.
int TStringArray::AddRow() {
  Resize(FNCol, FNRow + 1);
  return FNRow;
}

void TStringArray::InsertRow(int r) {
  if (r < 1 || r > FNRow) return;
  // Resize resets the mapping, so the old one is kept and put back with the new row added. With
  // three unsorted rows, inserting at 2 gives the order 1, 4, 2, 3.
  const std::vector<int> Order = FSortIx;
  if (!Resize(FNCol, FNRow + 1)) return;
  // The new stored row is the last one; it goes to logical position r.
  FSortIx = Order;
  FSortIx.insert(FSortIx.begin() + r, FNRow);
  for (int c = 0; c <= FNCol; ++c) SetString(c, r, std::string());
  SetRowAttrib(r, 0);
}

void TStringArray::RemoveRow(int r) {
  if (r < 1 || r > FNRow) return;
  // The last row is emptied rather than removed, since Scan needs at least one row for its limits.
  if (FNRow == 1) {
    for (int c = 0; c <= FNCol; ++c) SetString(c, 1, std::string());
    SetRowAttrib(1, 0);
    return;
  }
  // The row is taken out of the stored data, and the rows behind it move up by one.
  const int p = Stored(r);
  for (int c = 0; c <= FNCol; ++c) {
    auto& Column = FPoiArray[static_cast<std::size_t>(c)];
    std::move(Column.begin() + p + 1, Column.begin() + FNRow + 1, Column.begin() + p);
    Column[static_cast<std::size_t>(FNRow)] = 0;
  }
  std::move(FRowAttrib.begin() + p + 1, FRowAttrib.begin() + FNRow + 1, FRowAttrib.begin() + p);
  FRowAttrib[static_cast<std::size_t>(FNRow)] = 0;
  FSortIx.erase(FSortIx.begin() + r);
  // Stored rows above p have moved down by one. With the order 2, 3, 1, removing logical row 1
  // takes out stored row 2 and leaves 3, 1, which becomes 2, 1.
  for (std::size_t i = 1; i < FSortIx.size(); ++i)
    if (FSortIx[i] > p) --FSortIx[i];
  --FNRow;
  Changed();
}

void TStringArray::CopyRow(int Source, int Target) {
  if (Source < 1 || Source > FNRow || Target < 1 || Target > FNRow) return;
  for (int c = 0; c <= FNCol; ++c) SetString(c, Target, GetString(c, Source));
  SetRowAttrib(Target, RowAttrib(Source));
}

// ---- searching ------------------------------------------------------------------------------

template <typename Match>
bool TStringArray::Scan(int ColLow, int ColHigh, int RowLow, int RowHigh, int& Col, int& Row,
                        const Match& Hit) const {
  // One column limit of -1 is enough to search all columns, including column 0, but the row limits
  // must both be -1 to mean all rows.
  if (ColLow == -1 || ColHigh == -1) {
    ColLow = 0;
    ColHigh = FNCol;
  }
  if (RowLow == -1 && RowHigh == -1) {
    RowLow = 1;
    RowHigh = FNRow;
  }
  ColLow = std::clamp(ColLow, 0, FNCol);
  ColHigh = std::clamp(ColHigh, 0, FNCol);
  RowLow = std::clamp(RowLow, 1, FNRow);
  RowHigh = std::clamp(RowHigh, 1, FNRow);
  // Goes row by row, so the hit is the leftmost one in the topmost logical row. Limits in the
  // wrong order find nothing, and Col and Row are then left unchanged.
  for (int r = RowLow; r <= RowHigh; ++r)
    for (int c = ColLow; c <= ColHigh; ++c)
      if (Hit(GetString(c, r))) {
        Col = c;
        Row = r;
        return true;
      }
  return false;
}

bool TStringArray::FindCell(const std::string& FindStr, bool MatchCase, int ColLow, int ColHigh,
                            int RowLow, int RowHigh, int& Col, int& Row) const {
  const std::string f = MatchCase ? FindStr : LowerAZ(FindStr);
  return Scan(ColLow, ColHigh, RowLow, RowHigh, Col, Row, [&](const std::string& s) {
    return (MatchCase ? s : LowerAZ(s)).find(f) != std::string::npos;
  });
}

bool TStringArray::FindCellExact(const std::string& FindStr, bool MatchCase, int ColLow,
                                 int ColHigh, int RowLow, int RowHigh, int& Col,
                                 int& Row) const {
  const std::string f = MatchCase ? FindStr : LowerAZ(FindStr);
  return Scan(ColLow, ColHigh, RowLow, RowHigh, Col, Row,
              [&](const std::string& s) { return (MatchCase ? s : LowerAZ(s)) == f; });
}

// Binary search over logical rows. The column must be in byte order of the compared texts; Sort
// orders by lowercase keys, which fits a search with MatchCase false. Row is changed even when
// nothing is found.
bool TStringArray::FindCellInSortedColumn(const std::string& FindStr, bool MatchCase, int ColIx,
                                          int RowLow, int RowHigh, bool ColIsAscending,
                                          int& Row) const {
  if (RowLow == -1 && RowHigh == -1) {
    RowLow = 1;
    RowHigh = FNRow;
  }
  ColIx = std::clamp(ColIx, 0, FNCol);
  int lo = std::clamp(RowLow, 1, FNRow);
  int hi = std::clamp(RowHigh, 1, FNRow);
  if (lo > hi) std::swap(lo, hi);
  const int First = lo;
  const std::string f = MatchCase ? FindStr : LowerAZ(FindStr);
  auto Cell = [&](int r) { return MatchCase ? GetString(ColIx, r) : LowerAZ(GetString(ColIx, r)); };
  bool Found = false;
  while (lo < hi && !Found) {
    const int mid = (lo + hi) / 2;
    Row = mid;
    const std::string s = Cell(mid);
    if (s == f)
      Found = true;
    else if ((f < s) == ColIsAscending)
      hi = mid;
    else
      lo = mid + 1;
  }
  // The loop can end with one row not yet compared. Searching "g" in a, c, e, g looks at rows 2
  // and 3, then stops with lo = hi = 4, and only this test finds it.
  if (!Found) {
    Row = lo;
    Found = Cell(lo) == f;
  }
  if (!Found) return false;
  // Up to the first of equal rows, but not above the searched range.
  while (Row > First && Cell(Row - 1) == f) --Row;
  return true;
}

// ---- sorting and the pool -------------------------------------------------------------------

std::string TStringArray::SortKey(int c, int StoredRow) const {
  const std::string In = c >= 0 && c <= FNCol ? TextAt(Address(c, StoredRow)) : std::string();
  std::string Out = In;
  if (OnBeforeSortExchange) OnBeforeSortExchange(const_cast<TStringArray*>(this), In, Out);
  return LowerAZ(Out);
}

std::vector<int64_t> TStringArray::SortRanks(int Col, int ColSec) const {
  // Dense ranks of the keys by stored row: equal keys share a rank, so comparing ranks orders
  // the rows exactly as comparing the keys would, and each key is built once, not per compare.
  auto Ranks = [this](int c) {
    std::vector<std::string> Keys(static_cast<std::size_t>(FNRow) + 1);
    for (int r = 1; r <= FNRow; ++r) Keys[static_cast<std::size_t>(r)] = SortKey(c, r);
    std::vector<int> ByKey(static_cast<std::size_t>(FNRow));
    for (int r = 1; r <= FNRow; ++r) ByKey[static_cast<std::size_t>(r - 1)] = r;
    std::sort(ByKey.begin(), ByKey.end(), [&Keys](int x, int y) {
      return Keys[static_cast<std::size_t>(x)] < Keys[static_cast<std::size_t>(y)];
    });
    std::vector<int64_t> Rank(static_cast<std::size_t>(FNRow) + 1, 0);
    int64_t Next = 0;
    // Keys b, a, b in rows 1 to 3 get the ranks 1, 0, 1.
    for (std::size_t i = 0; i < ByKey.size(); ++i) {
      if (i > 0 && Keys[static_cast<std::size_t>(ByKey[i])] != Keys[static_cast<std::size_t>(ByKey[i - 1])]) ++Next;
      Rank[static_cast<std::size_t>(ByKey[i])] = Next;
    }
    return Rank;
  };
  std::vector<int64_t> Rank = Ranks(Col);
  // The secondary key only decides between equal primary keys: (primary, secondary) in order.
  if (ColSec >= 1) {
    const std::vector<int64_t> Sec = Ranks(ColSec);
    // A secondary rank is below FNRow + 1, so it can never outweigh the primary one. With 3 rows,
    // ranks (1, 2) give 6 and (2, 0) give 8.
    for (std::size_t r = 1; r < Rank.size(); ++r) Rank[r] = Rank[r] * (FNRow + 1) + Sec[r];
  }
  return Rank;
}

void TStringArray::Sort(int Col, int ColSec, bool Ascending) {
  auto Percent = [this](int p) {
    if (OnPercentDone) OnPercentDone(this, p);
  };
  Percent(0);
  double Total = FNRow;
  // Adds up the comparisons of each planned pass for the progress display. For 10 rows the gaps
  // are 7, 5, 3, 2, 1, and the total is 10 + 3 + 5 + 7 + 8 + 9 = 42.
  for (int g = static_cast<int>(FNRow / 1.3);; g = static_cast<int>(g / 1.3)) {
    g = std::max(g, 1);
    Total += FNRow - g;
    if (g == 1) break;
  }
  if (FNRow > 1) {
    const std::vector<int64_t> RankOf = SortRanks(Col, ColSec);
    // The ranks in logical order, exchanged along with the sort order.
    std::vector<int64_t> Key(static_cast<std::size_t>(FNRow) + 1);
    for (int r = 1; r <= FNRow; ++r) Key[static_cast<std::size_t>(r)] = RankOf[static_cast<std::size_t>(Stored(r))];
    int Gap = FNRow;
    double Done = 0;
    bool Exchanged = true;
    // A comb sort: the gap shrinks by 1.3 each pass. It may end only after a pass with gap 1 and
    // no exchange, which proves the order. Rows with equal keys may change places among
    // themselves.
    while (Gap > 1 || Exchanged) {
      Gap = std::max(static_cast<int>(Gap / 1.3), 1);
      Exchanged = false;
      for (int d = 1; d + Gap <= FNRow; ++d) {
        const std::size_t i = static_cast<std::size_t>(d), j = static_cast<std::size_t>(d + Gap);
        if (Ascending ? Key[i] > Key[j] : Key[i] < Key[j]) {
          std::swap(FSortIx[i], FSortIx[j]);
          std::swap(Key[i], Key[j]);
          Exchanged = true;
        }
      }
      Done += FNRow - Gap;
      Percent(static_cast<int>(Round(100.0 * Done / Total)));
    }
    Changed();
  }
  Percent(100);
}

void TStringArray::UnSort() {
  ResetSortOrder();
  Changed();
}

// Makes the present logical order the stored one by moving addresses and row attributes. What the
// caller sees stays the same, but UnSort can no longer bring back the earlier order.
void TStringArray::CommitSorting() {
  for (auto& Column : FPoiArray) {
    std::vector<int32_t> Old = Column;
    for (int r = 1; r <= FNRow; ++r) Column[static_cast<std::size_t>(r)] = Old[static_cast<std::size_t>(Stored(r))];
  }
  const std::vector<uint8_t> OldAttr = FRowAttrib;
  for (int r = 1; r <= FNRow; ++r)
    FRowAttrib[static_cast<std::size_t>(r)] = OldAttr[static_cast<std::size_t>(Stored(r))];
  ResetSortOrder();
}

// Packs the texts still in use to the front of their block and corrects the cell addresses. Texts
// do not change blocks, so the number of blocks stays the same.
void TStringArray::GarbageCollection() {
  for (std::size_t b = 0; b < FStgPool.size(); ++b) {
    TBlock Image(kBlockSize, 0);
    int Next = 1;
    for (auto& Column : FPoiArray)
      for (int32_t& Addr : Column) {
        if (Addr == 0 || static_cast<std::size_t>(Addr / 65536 - 1) != b) continue;
        const std::size_t Off = static_cast<std::size_t>(Addr % 65536);
        const int L = FStgPool[b][Off];
        std::copy_n(FStgPool[b].begin() + static_cast<std::ptrdiff_t>(Off), L + 1, Image.begin() + Next);
        // If only "de" at offset 5 of block 0 is still used, it moves to offset 1, its address
        // goes from 65541 to 65537, and the next free offset becomes 4.
        Addr = static_cast<int32_t>((b + 1) * 65536 + static_cast<std::size_t>(Next));
        Next += L + 1;
      }
    FStgPool[b] = std::move(Image);
    FFirstFree[b] = Next;
  }
}

// Blocks are numbered from 1 here, unlike in the pool vector; 0 means there is no such block.
int TStringArray::FirstFree(int b) const {
  return b >= 1 && b <= NumBuffers() ? FFirstFree[static_cast<std::size_t>(b - 1)] : 0;
}

}  // namespace quor
