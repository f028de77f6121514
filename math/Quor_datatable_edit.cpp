// TDataTable editing: inserting, removing, exchanging and mirroring rows and columns, sorting by
// values, names and attributes, clearing, copying from another table, name search and turning
// the table into one long data column. Every value moves together with its cell state.
#include <algorithm>
#include <memory>

#include "base/Quor_stringl.h"
#include "math/Quor_datatable.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace {

constexpr uint8_t kExchgColumns = 1;
constexpr uint8_t kExchgRows = 2;

// Holds the five change events of a table off while a bulk copy works, and puts them back
// however the copy ends.
class TChangeEventsOff {
 public:
  explicit TChangeEventsOff(TDataTable& T)
      : t_(T),
        change_(std::move(T.OnChange)),
        setup_(std::move(T.OnChangeSetup)),
        names_(std::move(T.OnChangeNames)),
        attrib_(std::move(T.OnChangeAttrib)),
        cellState_(std::move(T.OnChangeCellState)) {
    // Moving from an event need not leave it empty, so each one is cleared explicitly; otherwise a
    // Changed call during the copy could still reach a handler.
    T.OnChange = nullptr;
    T.OnChangeSetup = nullptr;
    T.OnChangeNames = nullptr;
    T.OnChangeAttrib = nullptr;
    T.OnChangeCellState = nullptr;
  }
  // Leaving the scope overwrites whatever was assigned to the events meanwhile. A caller that
  // wants its Changed calls heard has to make them after the guard is gone.
  ~TChangeEventsOff() {
    t_.OnChange = std::move(change_);
    t_.OnChangeSetup = std::move(setup_);
    t_.OnChangeNames = std::move(names_);
    t_.OnChangeAttrib = std::move(attrib_);
    t_.OnChangeCellState = std::move(cellState_);
  }
  TChangeEventsOff(const TChangeEventsOff&) = delete;
  TChangeEventsOff& operator=(const TChangeEventsOff&) = delete;

 private:
  TDataTable& t_;
  TNotifyEvent change_, setup_, names_, attrib_, cellState_;
};

std::string Numbered(const char* Prefix, int k) { return Prefix + strff(k, 1, 0); }

void FireFive(TDataTable& T) {
  T.ChangedData();
  T.ChangedCellStates();
  T.ChangedAttrib();
  T.ChangedNames();
  T.ChangedSetup();
}

}  // namespace

// ---- insert and remove

void TDataTable::InsertRow(int ix) {
  if (ix < 1 || ix > FNrOfRows + 1) return;
  Resize(FNrOfCols, FNrOfRows + 1);
  DetachMatrixChange();
  // Rows move down from the bottom up, so each is read before it is overwritten. FNrOfRows already
  // counts the new row: with 4 rows and ix = 2, a runs 5, 4, 3 and copies row 4 to 5, 3 to 4 and 2
  // to 3. The vectors count from 0, so index a - 2 is row a - 1.
  for (int a = FNrOfRows; a > ix; --a) {
    SetRowAttrib(a, FRowAtt[static_cast<size_t>(a) - 2]);
    SetRowName(a, FRowName[static_cast<size_t>(a) - 2]);
    for (int c = 1; c <= FNrOfCols; ++c) {
      PutValue(c, a, Value(c, a - 1));
      SetCellState(c, a, State(c, a - 1));
    }
  }
  // After the shift, row ix still holds what now also stands in ix + 1, so its attribute, name,
  // values and states are all reset.
  SetRowAttrib(ix, 0);
  SetRowName(ix, "");
  for (int c = 1; c <= FNrOfCols; ++c) {
    PutValue(c, ix, 0);
    SetCellState(c, ix, 0);
  }
  AttachMatrixHandlers();
  ChangedSetup();
}

void TDataTable::RemoveRow(int ix) {
  if (!ValidRow(ix) || FNrOfRows == 1) return;
  DetachMatrixChange();
  // The rows below close the gap from the top down. Removing row 2 of 4 copies row 3 to 2 and 4 to
  // 3; the old row 4 is then surplus and Resize cuts it off. Index a is row a + 1, because the
  // vectors count from 0.
  for (int a = ix; a < FNrOfRows; ++a) {
    SetRowAttrib(a, FRowAtt[static_cast<size_t>(a)]);
    SetRowName(a, FRowName[static_cast<size_t>(a)]);
    for (int c = 1; c <= FNrOfCols; ++c) {
      PutValue(c, a, Value(c, a + 1));
      SetCellState(c, a, State(c, a + 1));
    }
  }
  Resize(FNrOfCols, FNrOfRows - 1);
  AttachMatrixHandlers();
  ChangedSetup();
}

// Works like InsertRow, moving from the right so that no column is overwritten before it is read,
// and in addition carries the scale type and category names along.
void TDataTable::InsertColumn(int ix) {
  if (ix < 1 || ix > FNrOfCols + 1) return;
  Resize(FNrOfCols + 1, FNrOfRows);
  DetachMatrixChange();
  for (int a = FNrOfCols; a > ix; --a) {
    SetColAttrib(a, FColAtt[static_cast<size_t>(a) - 2]);
    SetColName(a, FColName[static_cast<size_t>(a) - 2]);
    const TVTypeSpec& from = FVType[static_cast<size_t>(a) - 2];
    TVTypeSpec& to = FVType[static_cast<size_t>(a) - 1];
    // The scale type has to arrive first: the following IsCategorical(a) asks about column a as it
    // stands now.
    to.MScaleType = from.MScaleType;
    // Only a categorical column brings its category names.
    if (IsCategorical(a))
      to.IDs = from.IDs;
    else
      for (auto& id : to.IDs.Items) id.clear();
    for (int r = 1; r <= FNrOfRows; ++r) {
      PutValue(a, r, Value(a - 1, r));
      SetCellState(a, r, State(a - 1, r));
    }
  }
  SetColAttrib(ix, 0);
  SetColName(ix, "");
  FVType[static_cast<size_t>(ix) - 1] = TVTypeSpec{};
  for (int r = 1; r <= FNrOfRows; ++r) {
    PutValue(ix, r, 0);
    SetCellState(ix, r, 0);
  }
  AttachMatrixHandlers();
  ChangedSetup();
}

void TDataTable::RemoveColumn(int ix) {
  if (!ValidCol(ix) || FNrOfCols == 1) return;
  DetachMatrixChange();
  for (int a = ix; a < FNrOfCols; ++a) {
    SetColAttrib(a, FColAtt[static_cast<size_t>(a)]);
    SetColName(a, FColName[static_cast<size_t>(a)]);
    const TVTypeSpec& from = FVType[static_cast<size_t>(a)];
    TVTypeSpec& to = FVType[static_cast<size_t>(a) - 1];
    to.MScaleType = from.MScaleType;
    if (IsCategorical(a)) to.IDs = from.IDs;
    for (int r = 1; r <= FNrOfRows; ++r) {
      PutValue(a, r, Value(a + 1, r));
      SetCellState(a, r, State(a + 1, r));
    }
  }
  Resize(FNrOfCols - 1, FNrOfRows);
  AttachMatrixHandlers();
  ChangedSetup();
}

// ---- exchange and mirror

void TDataTable::ExchangeColumns(int c1, int c2) {
  if (!ValidCol(c1) || !ValidCol(c2)) return;
  DetachMatrixChange();
  // The matrix exchanges only the numbers. What the table keeps per column is swapped by hand
  // below, and all of it has to go together or a column would end up with another's name, type or
  // states.
  NumericData->ExchangeColumns(c1, c2);
  const size_t i = static_cast<size_t>(c1) - 1, j = static_cast<size_t>(c2) - 1;
  std::swap(FColAtt[i], FColAtt[j]);
  std::swap(FColName[i], FColName[j]);
  std::swap(FVType[i], FVType[j]);
  FCState[i].swap(FCState[j]);
  AttachMatrixHandlers();
  FireFive(*this);
}

void TDataTable::ExchangeRows(int r1, int r2) {
  if (!ValidRow(r1) || !ValidRow(r2)) return;
  DetachMatrixChange();
  NumericData->ExchangeRows(r1, r2);
  const size_t i = static_cast<size_t>(r1) - 1, j = static_cast<size_t>(r2) - 1;
  std::swap(FRowAtt[i], FRowAtt[j]);
  std::swap(FRowName[i], FRowName[j]);
  // A row's states lie spread over the column vectors, one element in each, so here the swap goes
  // through every column.
  for (auto& col : FCState) std::swap(col[i], col[j]);
  AttachMatrixHandlers();
  FireFive(*this);
}

void TDataTable::MirrorColumns() {
  // The two indices close in from the ends: with 5 columns the pairs are 5 and 1, then 4 and 2,
  // and column 3 stays. Each exchange fires the five events itself; the call after the loop fires
  // them once more, also for a table of one column.
  for (int l = FNrOfCols, r = 1; l > r; --l, ++r) ExchangeColumns(l, r);
  FireFive(*this);
}

void TDataTable::MirrorRows() {
  for (int l = 1, r = FNrOfRows; r > l; ++l, --r) ExchangeRows(l, r);
  FireFive(*this);
}

// ---- sorting by values

void TDataTable::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
  // ExchangeDuringSort reads these two fields to learn what its arguments do not tell: whether
  // names and attributes move too, and which column is the key. They have to be set before the
  // matrix starts sorting.
  FSortIncludeHd = IncludeHeaders;
  FSortKeyIx = SortColIx;
  NumericData->SortRows(SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow);
  FSortIncludeHd = false;
  FSortKeyIx = 0;
  if (IncludeHeaders) {
    ChangedNames();
    ChangedAttrib();
  }
}

void TDataTable::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
  FSortIncludeHd = IncludeHeaders;
  FSortKeyIx = SortRowIx;
  NumericData->SortCols(SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow);
  FSortIncludeHd = false;
  FSortKeyIx = 0;
  if (IncludeHeaders) {
    ChangedNames();
    ChangedAttrib();
  }
}

// Keeps the states, and on request the headers, in step with one exchange of values made by the
// matrix. For a column exchange first and last are rows, for a row exchange they are columns.
void TDataTable::ExchangeDuringSort(TObject* Sender, uint8_t ExchgWhat, int index1, int index2,
                                    int first, int last) {
  if (ExchgWhat == kExchgColumns) {
    if (ValidCol(index1) && ValidCol(index2)) {
      const size_t i = static_cast<size_t>(index1) - 1, j = static_cast<size_t>(index2) - 1;
      if (FSortIncludeHd) {
        std::swap(FColAtt[i], FColAtt[j]);
        std::swap(FVType[i], FVType[j]);
        std::swap(FColName[i], FColName[j]);
      }
      int lo = first, hi = last;
      MakeValidRowRange(lo, hi);
      for (int r = lo; r <= hi; ++r) std::swap(State(index1, r), State(index2, r));
      // The matrix moves the key row along when it lies outside the range; so do its states.
      if (ValidRow(FSortKeyIx) && (FSortKeyIx < lo || FSortKeyIx > hi))
        std::swap(State(index1, FSortKeyIx), State(index2, FSortKeyIx));
    }
  } else if (ValidRow(index1) && ValidRow(index2)) {
    const size_t i = static_cast<size_t>(index1) - 1, j = static_cast<size_t>(index2) - 1;
    if (FSortIncludeHd) {
      std::swap(FRowAtt[i], FRowAtt[j]);
      std::swap(FRowName[i], FRowName[j]);
    }
    int lo = first, hi = last;
    MakeValidColRange(lo, hi);
    for (int c = lo; c <= hi; ++c) std::swap(State(c, index1), State(c, index2));
    // Sorting rows by column 5 over columns 1 to 3 leaves the key column outside the loop; without
    // this swap its states would stay in place while its values moved.
    if (ValidCol(FSortKeyIx) && (FSortKeyIx < lo || FSortKeyIx > hi))
      std::swap(State(FSortKeyIx, index1), State(FSortKeyIx, index2));
  }
  if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

// ---- sorting by names and attributes

void TDataTable::SwapRowsIntern(int r1, int r2, int LowCol, int HighCol) {
  // Name and attribute change places whatever the column range is; only values and states are
  // limited to it. The sorts below depend on this, since the name or attribute is their key and
  // has to move for a comparison to come out differently next time. Indices are not checked here.
  const size_t i = static_cast<size_t>(r1) - 1, j = static_cast<size_t>(r2) - 1;
  std::swap(FRowName[i], FRowName[j]);
  std::swap(FRowAtt[i], FRowAtt[j]);
  for (int c = LowCol; c <= HighCol; ++c) {
    std::swap(Value(c, r1), Value(c, r2));
    std::swap(State(c, r1), State(c, r2));
  }
}

void TDataTable::SwapColsIntern(int c1, int c2, int LowRow, int HighRow) {
  const size_t i = static_cast<size_t>(c1) - 1, j = static_cast<size_t>(c2) - 1;
  std::swap(FColName[i], FColName[j]);
  std::swap(FColAtt[i], FColAtt[j]);
  std::swap(FVType[i], FVType[j]);
  for (int r = LowRow; r <= HighRow; ++r) {
    std::swap(Value(c1, r), Value(c2, r));
    std::swap(State(c1, r), State(c2, r));
  }
}

namespace {

// The comb sort of the containers (shrink factor 1.3) over Low..High; Less(i, j) compares the
// keys at i and j, Swap(i, j) exchanges. Returns false when the range holds one element.
template <typename Less, typename Swap>
bool CombSortRange(int Low, int High, bool Ascending, Less less, Swap swap) {
  int gap = High - Low;
  if (gap <= 0) return false;
  bool swapped;
  do {
    // Distances shrink by truncated division: a range of 11 elements starts from 10 and is combed
    // at 7, 5, 3, 2 and 1. Large steps carry far misplaced elements most of the way early.
    gap = static_cast<int>(gap / 1.3);
    // A distance of 0 would compare elements with themselves and never satisfy the end test, so 1
    // is the floor.
    if (gap == 0) gap = 1;
    swapped = false;
    // Only a strict difference leads to a swap. Equal keys therefore do not keep the passes going,
    // though swaps over larger distances can change their order among each other.
    for (int i = Low; i + gap <= High; ++i)
      if (Ascending ? less(i + gap, i) : less(i, i + gap)) {
        swap(i, i + gap);
        swapped = true;
      }
  } while (gap != 1 || swapped);
  // Reached after a pass at distance 1 without a swap, that is, when each neighbouring pair is in
  // order. True is also returned when nothing had to move.
  return true;
}

}  // namespace

template <typename Less>
bool TDataTable::CombSortRowsBy(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                                Less less) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  const bool sorted = CombSortRange(LowRow, HighRow, Ascending, less, [&](int i, int j) {
    SwapRowsIntern(i, j, LowCol, HighCol);
    if (OnSortExchange) OnSortExchange(this, kExchgRows, i, j, LowCol, HighCol);
  });
  if (sorted) ChangedData();
  return sorted;
}

template <typename Less>
bool TDataTable::CombSortColsBy(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                                Less less) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  const bool sorted = CombSortRange(LowCol, HighCol, Ascending, less, [&](int i, int j) {
    SwapColsIntern(i, j, LowRow, HighRow);
    if (OnSortExchange) OnSortExchange(this, kExchgColumns, i, j, LowRow, HighRow);
  });
  if (sorted) ChangedData();
  return sorted;
}

void TDataTable::SortRowNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
  SortRowNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow,
                              int HighCol, int HighRow) {
  auto name = [&](int r) -> const std::string& { return FRowName[static_cast<size_t>(r) - 1]; };
  // The two comparisons are different lambda types, hence two calls. Plain comparison goes by
  // bytes, so "Zeta" comes before "alpha"; with IgnoreCase both are lowered first and "alpha"
  // leads.
  const bool sorted =
      IgnoreCase
          ? CombSortRowsBy(Ascending, LowCol, LowRow, HighCol, HighRow,
                           [&](int i, int j) { return LowerCase(name(i)) < LowerCase(name(j)); })
          : CombSortRowsBy(Ascending, LowCol, LowRow, HighCol, HighRow,
                           [&](int i, int j) { return name(i) < name(j); });
  if (sorted) ChangedNames();
}

void TDataTable::SortColNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
  SortColNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
}

void TDataTable::SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow,
                              int HighCol, int HighRow) {
  auto name = [&](int c) -> const std::string& { return FColName[static_cast<size_t>(c) - 1]; };
  const bool sorted =
      IgnoreCase
          ? CombSortColsBy(Ascending, LowCol, LowRow, HighCol, HighRow,
                           [&](int i, int j) { return LowerCase(name(i)) < LowerCase(name(j)); })
          : CombSortColsBy(Ascending, LowCol, LowRow, HighCol, HighRow,
                           [&](int i, int j) { return name(i) < name(j); });
  if (sorted) ChangedNames();
}

void TDataTable::SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol,
                                   int HighRow) {
  if (CombSortRowsBy(Ascending, LowCol, LowRow, HighCol, HighRow, [&](int i, int j) {
        return FRowAtt[static_cast<size_t>(i) - 1] < FRowAtt[static_cast<size_t>(j) - 1];
      }))
    ChangedAttrib();
}

void TDataTable::SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol,
                                   int HighRow) {
  if (CombSortColsBy(Ascending, LowCol, LowRow, HighCol, HighRow, [&](int i, int j) {
        return FColAtt[static_cast<size_t>(i) - 1] < FColAtt[static_cast<size_t>(j) - 1];
      }))
    ChangedAttrib();
}

// ---- clearing and copying

void TDataTable::Clear() {
  for (int c = 1; c <= FNrOfCols; ++c) FColName[static_cast<size_t>(c) - 1] = Numbered("C-", c);
  for (int r = 1; r <= FNrOfRows; ++r) FRowName[static_cast<size_t>(r) - 1] = Numbered("R-", r);
  for (auto& col : FCState) std::fill(col.begin(), col.end(), 0);
  std::fill(FRowAtt.begin(), FRowAtt.end(), 0);
  std::fill(FColAtt.begin(), FColAtt.end(), 0);
  std::fill(FVType.begin(), FVType.end(), TVTypeSpec{});
  FComment.clear();
  NumericData->Fill(0);
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
  ChangedSetup();
}

void TDataTable::CopyContentsFrom(TDataTable* ExtTab) {
  if (ExtTab == nullptr || ExtTab == this) return;
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  {
    // The guard lives only in this inner block. The Changed calls after it depend on that: inside
    // the block they would find the events empty.
    TChangeEventsOff off(*this);
    Resize(ExtTab->FNrOfCols, ExtTab->FNrOfRows);
    FComment = ExtTab->FComment;
    for (int c = 1; c <= FNrOfCols; ++c) {
      const size_t i = static_cast<size_t>(c) - 1;
      FColName[i] = ExtTab->FColName[i];
      FColAtt[i] = ExtTab->FColAtt[i];
      FVType[i].MScaleType = ExtTab->FVType[i].MScaleType;
      if (ExtTab->IsCategorical(c))
        FVType[i].IDs = ExtTab->FVType[i].IDs;
      else
        for (auto& id : FVType[i].IDs.Items) id.clear();
      for (int r = 1; r <= FNrOfRows; ++r) Value(c, r) = ExtTab->GetElem(c, r);
    }
    FRowName = ExtTab->FRowName;
    FRowAtt = ExtTab->FRowAtt;
    FCState = ExtTab->FCState;
  }
  ChangedData();
  ChangedCellStates();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  FireResize(oldCols, oldRows);
}

bool TDataTable::CopyCellStatesFrom(TDataTable* ExtTab) {
  if (ExtTab == nullptr || ExtTab->FNrOfCols != FNrOfCols || ExtTab->FNrOfRows != FNrOfRows)
    return false;
  if (ExtTab != this) FCState = ExtTab->FCState;
  ChangedCellStates();
  return true;
}

void TDataTable::CopyFrom(TDataTable* ExtTab, int SourceColLo, int SourceRowLo, int SourceColHi,
                          int SourceRowHi, int DestCol, int DestRow) {
  if (ExtTab == nullptr) return;
  // Each bound is limited on its own and the pair then put in order: 7 and -2 with 5 columns
  // become 5 and 1, then 1 to 5. The count has to be at least 1 for std::clamp.
  auto clampPair = [](int& lo, int& hi, int count) {
    lo = std::clamp(lo, 1, count);
    hi = std::clamp(hi, 1, count);
    if (hi < lo) std::swap(lo, hi);
  };
  clampPair(SourceColLo, SourceColHi, ExtTab->FNrOfCols);
  clampPair(SourceRowLo, SourceRowHi, ExtTab->FNrOfRows);
  // A block copied within one table is read before it is written, so overlaps move intact.
  const int nc = SourceColHi - SourceColLo + 1, nr = SourceRowHi - SourceRowLo + 1;
  std::vector<double> vals;
  std::vector<uint8_t> states;
  vals.reserve(static_cast<size_t>(nc) * static_cast<size_t>(nr));
  states.reserve(vals.capacity());
  for (int c = SourceColLo; c <= SourceColHi; ++c)
    for (int r = SourceRowLo; r <= SourceRowHi; ++r) {
      vals.push_back(ExtTab->GetElem(c, r));
      states.push_back(ExtTab->State(c, r));
    }
  {
    TChangeEventsOff off(*this);
    // k runs in the same column by column order in which the block was read. It advances in the
    // loop header, so a cell skipped by continue does not shift the ones after it.
    size_t k = 0;
    for (int c = 0; c < nc; ++c)
      for (int r = 0; r < nr; ++r, ++k) {
        // The target may stick out on any side; 64 bits keep the sum from overflowing. With
        // DestCol = 0 and a block of 3 columns, the first is dropped and the others land in
        // columns 1 and 2.
        const int64_t tc = int64_t{DestCol} + c, tr = int64_t{DestRow} + r;
        if (tc < 1 || tc > FNrOfCols || tr < 1 || tr > FNrOfRows) continue;
        Value(static_cast<int>(tc), static_cast<int>(tr)) = vals[k];
        State(static_cast<int>(tc), static_cast<int>(tr)) = states[k];
      }
  }
  ChangedData();
  ChangedCellStates();
}

// ---- names

int TDataTable::FindColIndex(const TDTNameStr& ColID) const {
  // The search key is cut to 50 characters and compared without regard to case. The first match
  // wins and 0 means none.
  const std::string key = UpperCase(StripLTBlanks(detail::CutToChars(ColID, 50)));
  for (int c = 1; c <= FNrOfCols; ++c)
    if (UpperCase(StripLTBlanks(FColName[static_cast<size_t>(c) - 1])) == key) return c;
  return 0;
}

int TDataTable::FindRowIndex(const TDTNameStr& RowID) const {
  const std::string key = UpperCase(StripLTBlanks(detail::CutToChars(RowID, 50)));
  for (int r = 1; r <= FNrOfRows; ++r)
    if (UpperCase(StripLTBlanks(FRowName[static_cast<size_t>(r) - 1])) == key) return r;
  return 0;
}

int TDataTable::MaxColNameLength() const {
  size_t m = 0;
  for (const auto& n : FColName) m = std::max(m, Utf8Length(n));
  return static_cast<int>(m);
}

int TDataTable::MaxRowNameLength() const {
  size_t m = 0;
  for (const auto& n : FRowName) m = std::max(m, Utf8Length(n));
  return static_cast<int>(m);
}

// ---- serialising

void TDataTable::Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers) {
  TNotifyEvent saveChange = std::move(OnChange);
  OnChange = nullptr;
  try {
    SerializeIntern(ColHeadsAsVar, IncludeColRowNumbers);
  } catch (...) {
    OnChange = std::move(saveChange);
    throw;
  }
  OnChange = std::move(saveChange);
  ChangedData();
}

void TDataTable::SerializeIntern(bool ColHeadsAsVar, bool IncludeColRowNumbers) {
  const TMScaleType s = FindHighestMLevel(0, 0);
  // The table is both source and target, so the source is read from a full copy.
  auto copy = std::make_unique<TDataTable>(nullptr);
  copy->CopyContentsFrom(this);
  const int cols = copy->FNrOfCols, rows = copy->FNrOfRows;
  // The data column is the last one, q. With both options q = 4: column names, column index, row
  // index, data. With only the indices q = 3 and they move to columns 1 and 2.
  const int q = 1 + (ColHeadsAsVar ? 1 : 0) + (IncludeColRowNumbers ? 2 : 0);
  // The product is formed in 64 bits, since the row count of the result can exceed an int, and
  // tested before Resize while the table is still whole.
  const int64_t total = int64_t{cols} * rows;
  if (total > INT32_MAX) Error(": not enough memory on heap");
  Resize(q, static_cast<int>(total));

  // The index columns start clean: interval scale, no categories, attribute 0, state 0.
  for (int c = 1; c < q; ++c) {
    const size_t i = static_cast<size_t>(c) - 1;
    FVType[i] = TVTypeSpec{};
    FColAtt[i] = 0;
    std::fill(FCState[i].begin(), FCState[i].end(), 0);
  }
  if (ColHeadsAsVar) {
    ClearNominalIDs(1);
    // Column 1 can name 150 categories; further columns keep their numbers unnamed.
    for (int c = 1; c <= std::min(cols, 150); ++c)
      AddNominalID(1, strff(c, 1, 0) + ":" + copy->FColName[static_cast<size_t>(c) - 1]);
    SetColName(1, "(column)");
  }
  if (IncludeColRowNumbers) {
    SetColName(q - 2, "(col. index)");
    SetColName(q - 1, "(row index)");
  }
  SetColName(q, "(data)");
  // One column has to hold all values, so it takes the highest scale found among the old columns.
  SetMScaleType(q, s);

  int n = 0;
  for (int c = 1; c <= cols; ++c)
    for (int r = 1; r <= rows; ++r) {
      // n equals (c - 1) * rows + r: with 3 rows, the cell in column 2, row 1 goes to row 4.
      ++n;
      if (ColHeadsAsVar) Value(1, n) = c;
      if (IncludeColRowNumbers) {
        Value(q - 1, n) = r;
        Value(q - 2, n) = c;
      }
      Value(q, n) = copy->GetElem(c, r);
      // Row names and attributes are repeated for each source column, so every value keeps the
      // label of the row it came from.
      SetRowName(n, copy->FRowName[static_cast<size_t>(r) - 1]);
      SetRowAttrib(n, copy->FRowAtt[static_cast<size_t>(r) - 1]);
      SetCellState(q, n, copy->State(c, r));
    }
}

}  // namespace quor
