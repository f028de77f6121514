// Tests of TDataTable's structural editing: insert, remove, exchange, mirror, the sorts, clearing,
// copying, name search and serialising. Each value must travel with its state and its headers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "math/Quor_datatable.h"

namespace quor {
namespace {

// Fixture shared by the tests below. Tables are built with owner_ as their owner, so the tests
// hold plain pointers and delete none. All attached tables write into the same two logs, events
// and exchanges, so a test that makes a second table or wants one call's events alone clears the
// log first.
class DataTableEditTest : public ::testing::Test {
 protected:
  // A table whose cell (c, r) holds 10 c + r with state c + r, column c named "c<c>" with
  // attribute c, row r named "r<r>" with attribute 100 + r.
  TDataTable* Make(int nc, int nr) {
    auto* t = new TDataTable(&owner_);
    t->Resize(nc, nr);
    for (int c = 1; c <= nc; ++c) {
      t->SetColName(c, "c" + std::to_string(c));
      t->SetColAttrib(c, c);
      for (int r = 1; r <= nr; ++r) {
        t->SetElem(c, r, 10 * c + r);
        // States repeat along the diagonals, so the value is what identifies a cell: (1, 2) holds
        // 12 and (2, 1) holds 21, both with state 3. Checked as pairs, a value that moves without
        // its state, or a state without its value, shows up.
        t->SetCellState(c, r, static_cast<uint8_t>(c + r));
      }
    }
    for (int r = 1; r <= nr; ++r) {
      t->SetRowName(r, "r" + std::to_string(r));
      t->SetRowAttrib(r, 100 + r);
    }
    // Attached last, so that filling the table leaves no entries and a test's log starts with its
    // own first call.
    Attach(t);
    return t;
  }
  // The handlers capture the fixture, so a table attached here must not outlive it. Event names
  // are logged in firing order, which lets a test compare whole sequences; a resize also logs old
  // columns, old rows, new columns and new rows.
  void Attach(TDataTable* t) {
    t->OnChange = [this](TObject*) { events.push_back("change"); };
    t->OnChangeSetup = [this](TObject*) { events.push_back("setup"); };
    t->OnChangeNames = [this](TObject*) { events.push_back("names"); };
    t->OnChangeAttrib = [this](TObject*) { events.push_back("attrib"); };
    t->OnChangeCellState = [this](TObject*) { events.push_back("cellstate"); };
    t->OnResize = [this](TObject*, int oc, int orr, int nc, int nr) {
      events.push_back("resize " + std::to_string(oc) + " " + std::to_string(orr) + " " +
                       std::to_string(nc) + " " + std::to_string(nr));
    };
    // In the sorts below, what is 1 when columns are exchanged and 2 when rows are. i and j are
    // the two exchanged indices, while first and last bound the range in the other direction:
    // sorting the rows of a two-column table reports 1 and 2.
    t->OnSortExchange = [this](TObject* s, uint8_t what, int i, int j, int first, int last) {
      exchanges.push_back({what, i, j, first, last});
      // The sender has to be the table itself. The matrix inside has a sort event of its own, and
      // passing that sender through would make this cast give null.
      EXPECT_NE(dynamic_cast<TDataTable*>(s), nullptr);
    };
  }
  int Count(const std::string& n) const {
    int k = 0;
    for (const auto& s : events) k += s == n;
    return k;
  }
  // (value, state) of each row of a column: values and states must stay together.
  static std::vector<std::pair<double, int>> Column(const TDataTable* t, int c) {
    std::vector<std::pair<double, int>> v;
    for (int r = 1; r <= t->NrOfRows(); ++r) v.push_back({t->Elem(c, r), t->CellState(c, r)});
    return v;
  }
  static std::vector<std::string> RowNames(const TDataTable* t) {
    std::vector<std::string> v;
    for (int r = 1; r <= t->NrOfRows(); ++r) v.push_back(t->RowName(r));
    return v;
  }
  static std::vector<std::string> ColNames(const TDataTable* t) {
    std::vector<std::string> v;
    for (int c = 1; c <= t->NrOfColumns(); ++c) v.push_back(t->ColName(c));
    return v;
  }
  struct Exchange {
    int what, i, j, first, last;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of exchanges, order included.
    bool operator==(const Exchange&) const = default;
  };

  TComponent owner_{nullptr};
  std::vector<std::string> events;
  std::vector<Exchange> exchanges;
};

using Cells = std::vector<std::pair<double, int>>;
using Names = std::vector<std::string>;

// Inserting before row 2 of three moves r2 and r3 down together with their states, names and
// attributes, so attribute 103 ends in row 4. The new row starts with zeros and an empty name.
TEST_F(DataTableEditTest, InsertRowShiftsRowsWithStatesAndHeaders) {
  TDataTable* t = Make(2, 3);
  t->InsertRow(2);
  ASSERT_EQ(t->NrOfRows(), 4);
  EXPECT_EQ(Column(t, 1), (Cells{{11, 2}, {0, 0}, {12, 3}, {13, 4}}));
  EXPECT_EQ(Column(t, 2), (Cells{{21, 3}, {0, 0}, {22, 4}, {23, 5}}));
  EXPECT_EQ(RowNames(t), (Names{"r1", "", "r2", "r3"}));
  EXPECT_EQ(t->RowAttrib(2), 0);
  EXPECT_EQ(t->RowAttrib(4), 103);
  // Just the ends of the sequence are pinned: the resize comes first and a single setup last. How
  // many change and names events lie between them is left open.
  EXPECT_EQ(events.front(), "resize 2 3 2 4");
  EXPECT_EQ(events.back(), "setup");
  EXPECT_EQ(Count("setup"), 1);
  EXPECT_GT(Count("change"), 0);
  EXPECT_GT(Count("names"), 0);
}

TEST_F(DataTableEditTest, InsertRowAtEndAndOutside) {
  TDataTable* t = Make(2, 2);
  // One past the last row is still a valid place to insert and appends a row.
  t->InsertRow(3);
  ASSERT_EQ(t->NrOfRows(), 3);
  EXPECT_EQ(t->RowName(3), "");  // not "R-3"
  EXPECT_EQ(t->RowAttrib(3), 0);
  EXPECT_EQ(Column(t, 2).back(), (std::pair<double, int>{0, 0}));
  events.clear();
  // The limits differ by one: with three rows, inserting accepts 1 to 4, so 5 is the first index
  // refused, whereas removing accepts 1 to 3 and refuses 4. Likewise the two columns refuse an
  // insert at 4 and a removal at 3. A refused call fires no event.
  for (int ix : {0, 5, -1}) t->InsertRow(ix);
  for (int ix : {0, 4}) t->RemoveRow(ix);
  for (int ix : {0, 4}) t->InsertColumn(ix);
  for (int ix : {0, 3}) t->RemoveColumn(ix);
  EXPECT_EQ(t->NrOfRows(), 3);
  EXPECT_EQ(t->NrOfColumns(), 2);
  EXPECT_TRUE(events.empty());
}

TEST_F(DataTableEditTest, RemoveRowAndColumn) {
  TDataTable* t = Make(3, 3);
  t->RemoveRow(1);
  EXPECT_EQ(Column(t, 3), (Cells{{32, 5}, {33, 6}}));
  EXPECT_EQ(RowNames(t), (Names{"r2", "r3"}));
  EXPECT_EQ(t->RowAttrib(1), 102);
  t->RemoveColumn(2);
  EXPECT_EQ(ColNames(t), (Names{"c1", "c3"}));
  EXPECT_EQ(t->ColAttrib(2), 3);
  EXPECT_EQ(Column(t, 2), (Cells{{32, 5}, {33, 6}}));
  // The matrix keeps its own column count, which has to shrink with the table's.
  EXPECT_EQ(t->NumericData->NrOfColumns(), 2);
  // A single column or row stays.
  auto* one = new TDataTable(&owner_);
  one->RemoveColumn(1);
  one->RemoveRow(1);
  EXPECT_EQ(one->NrOfColumns(), 1);
  EXPECT_EQ(one->NrOfRows(), 1);
}

TEST_F(DataTableEditTest, InsertAndRemoveColumnCarryScalesAndCategories) {
  TDataTable* t = Make(3, 2);
  // Adding a category is enough to make column 2 nominal; no scale type is set for it here, yet
  // stNominal is expected further down.
  t->AddNominalID(2, "red");
  t->AddNominalID(2, "blue");
  t->SetMScaleType(3, stRatio);
  t->InsertColumn(1);
  ASSERT_EQ(t->NrOfColumns(), 4);
  EXPECT_EQ(ColNames(t), (Names{"", "c1", "c2", "c3"}));
  EXPECT_EQ(t->MScaleType(1), stInterval);
  EXPECT_EQ(t->MScaleType(3), stNominal);
  EXPECT_EQ(t->NominalID(3, 2), "blue");
  EXPECT_EQ(t->MScaleType(4), stRatio);
  EXPECT_EQ(t->ColAttrib(1), 0);
  EXPECT_EQ(Column(t, 1), (Cells{{0, 0}, {0, 0}}));
  EXPECT_EQ(Column(t, 3), (Cells{{21, 3}, {22, 4}}));
  // This takes away c1, which the insertion had pushed to column 2. The nominal column returns
  // from 3 to 2 and the ratio column from 4 to 3, each with its cells and scale.
  t->RemoveColumn(2);
  EXPECT_EQ(t->MScaleType(2), stNominal);
  EXPECT_EQ(t->NominalID(2, 1), "red");
  EXPECT_EQ(t->MScaleType(3), stRatio);
  EXPECT_EQ(Column(t, 3), (Cells{{31, 4}, {32, 5}}));
}

TEST_F(DataTableEditTest, ExchangeColumnsAndRowsFireFiveEvents) {
  TDataTable* t = Make(3, 2);
  t->AddNominalID(1, "a");
  events.clear();
  t->ExchangeColumns(1, 3);
  EXPECT_EQ(events, (Names{"change", "cellstate", "attrib", "names", "setup"}));
  EXPECT_EQ(ColNames(t), (Names{"c3", "c2", "c1"}));
  EXPECT_EQ(t->MScaleType(3), stNominal);
  EXPECT_EQ(t->NominalID(3, 1), "a");
  EXPECT_EQ(t->ColAttrib(1), 3);
  EXPECT_EQ(Column(t, 1), (Cells{{31, 4}, {32, 5}}));
  events.clear();
  t->ExchangeRows(1, 2);
  EXPECT_EQ(events, (Names{"change", "cellstate", "attrib", "names", "setup"}));
  EXPECT_EQ(Column(t, 2), (Cells{{22, 4}, {21, 3}}));
  EXPECT_EQ(RowNames(t), (Names{"r2", "r1"}));
  EXPECT_EQ(t->RowAttrib(1), 102);
  // Indices outside the table exchange nothing.
  events.clear();
  // One index outside is enough to refuse the exchange, even though the other is valid: column 4
  // does not exist and neither does row 0.
  t->ExchangeColumns(1, 4);
  t->ExchangeRows(0, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Column(t, 2), (Cells{{22, 4}, {21, 3}}));
}

TEST_F(DataTableEditTest, MirrorColumnsAndRows) {
  TDataTable* t = Make(3, 4);
  // With three columns the middle one stays in place and c1 and c3 change sides, cells and states
  // included.
  t->MirrorColumns();
  EXPECT_EQ(ColNames(t), (Names{"c3", "c2", "c1"}));
  EXPECT_EQ(Column(t, 3), (Cells{{11, 2}, {12, 3}, {13, 4}, {14, 5}}));
  t->MirrorRows();
  EXPECT_EQ(RowNames(t), (Names{"r4", "r3", "r2", "r1"}));
  EXPECT_EQ(Column(t, 3), (Cells{{14, 5}, {13, 4}, {12, 3}, {11, 2}}));
  auto* four = Make(4, 1);
  events.clear();
  four->MirrorColumns();
  EXPECT_EQ(ColNames(four), (Names{"c4", "c3", "c2", "c1"}));
  // Two exchanges, then the five events once more.
  EXPECT_EQ(Count("setup"), 3);
}

TEST_F(DataTableEditTest, SortRowsMovesStatesAndOptionallyHeaders) {
  for (bool withHeaders : {false, true}) {
    SCOPED_TRACE(withHeaders);
    TDataTable* t = Make(2, 3);
    t->SetElem(1, 1, 3);
    t->SetElem(1, 2, 1);
    t->SetElem(1, 3, 2);
    events.clear();
    exchanges.clear();
    // Four zeros as range stand for the whole table; the exchanges logged below report columns 1
    // to 2. The keys 3, 1, 2 carry states 2, 3, 4, so ascending order gives 1 with 3, 2 with 4 and
    // 3 with 2, and column 2 follows the same rows.
    t->SortRows(1, true, 0, 0, 0, 0, withHeaders);
    EXPECT_EQ(Column(t, 1), (Cells{{1, 3}, {2, 4}, {3, 2}}));
    EXPECT_EQ(Column(t, 2), (Cells{{22, 4}, {23, 5}, {21, 3}}));
    if (withHeaders) {
      EXPECT_EQ(RowNames(t), (Names{"r2", "r3", "r1"}));
      EXPECT_EQ(t->RowAttrib(1), 102);
      EXPECT_EQ(events, (Names{"change", "names", "attrib"}));
    } else {
      // Without headers the names and attributes stay at their positions while the cells beneath
      // them move, so no names or attrib event is due.
      EXPECT_EQ(RowNames(t), (Names{"r1", "r2", "r3"}));
      EXPECT_EQ(t->RowAttrib(1), 101);
      EXPECT_EQ(events, (Names{"change"}));
    }
    ASSERT_FALSE(exchanges.empty());
    for (const auto& e : exchanges) {
      EXPECT_EQ(e.what, 2);
      EXPECT_EQ(e.first, 1);
      EXPECT_EQ(e.last, 2);
    }
  }
}

// The matrix moves the key column along when it lies outside the sorted columns; its states
// must move too.
TEST_F(DataTableEditTest, SortRowsKeyOutsideRangeKeepsKeyStates) {
  TDataTable* t = Make(2, 3);
  t->SetElem(2, 1, 30);
  t->SetElem(2, 2, 10);
  t->SetElem(2, 3, 20);
  // The range reads first column, first row, last column, last row: here column 1, rows 1 to 3,
  // with column 2 as key outside it. The keys 30, 10, 20 have states 3, 4, 5, which must end as 4,
  // 5, 3 beside 10, 20, 30.
  t->SortRows(2, true, 1, 1, 1, 3, false);
  EXPECT_EQ(Column(t, 2), (Cells{{10, 4}, {20, 5}, {30, 3}}));
  EXPECT_EQ(Column(t, 1), (Cells{{12, 3}, {13, 4}, {11, 2}}));
}

// The exchange handler is public: indices outside the table move nothing and still reach the
// table's own event.
TEST_F(DataTableEditTest, ExchangeDuringSortChecksIndices) {
  TDataTable* t = Make(2, 2);
  t->ExchangeDuringSort(nullptr, 2, 0, 9, -3, 100);
  t->ExchangeDuringSort(nullptr, 1, 1, 3, 1, 2);
  EXPECT_EQ(exchanges, (std::vector<Exchange>{{2, 0, 9, -3, 100}, {1, 1, 3, 1, 2}}));
  EXPECT_EQ(Column(t, 1), (Cells{{11, 2}, {12, 3}}));
  // Valid rows with a range beyond the table: states of all columns move, values stay.
  t->ExchangeDuringSort(nullptr, 2, 1, 2, -3, 100);
  // Called directly, the handler swaps states 3 and 4 but leaves 21 and 22 where they are, because
  // moving values is the matrix's part of a sort. The range from -3 to 100 is cut to the columns
  // that exist.
  EXPECT_EQ(Column(t, 2), (Cells{{21, 4}, {22, 3}}));
}

TEST_F(DataTableEditTest, SortColsCarriesColumnHeaders) {
  TDataTable* t = Make(3, 2);
  t->AddNominalID(1, "x");
  t->NumericData->SetVal(1, 1, 9);  // key of column 1; categorical reads stay 9
  t->SetElem(2, 1, 5);
  t->SetElem(3, 1, 7);
  // Row 1 holds the keys 9, 5, 7, so the columns end in the order c2, c3, c1. The scale type,
  // category and attribute of the old column 1 must arrive in column 3 with its cells.
  t->SortCols(1, true, 0, 0, 0, 0, true);
  EXPECT_EQ(ColNames(t), (Names{"c2", "c3", "c1"}));
  EXPECT_EQ(t->MScaleType(3), stNominal);
  EXPECT_EQ(t->NominalID(3, 1), "x");
  EXPECT_EQ(t->ColAttrib(1), 2);
  EXPECT_EQ(Column(t, 1), (Cells{{5, 3}, {22, 4}}));
  EXPECT_EQ(Column(t, 3), (Cells{{9, 2}, {12, 3}}));
  for (const auto& e : exchanges) EXPECT_EQ(e.what, 1);
}

TEST_F(DataTableEditTest, SortRowNamesCaseRules) {
  for (bool ignoreCase : {false, true}) {
    SCOPED_TRACE(ignoreCase);
    TDataTable* t = Make(1, 3);
    t->SetRowName(1, "b");
    t->SetRowName(2, "A");
    t->SetRowName(3, "a");
    events.clear();
    // Both rules give the same order for different reasons. With case respected, "A" sorts before
    // "a"; with case ignored the two are equal and keep their earlier order, row 2 before row 3.
    t->SortRowNames(true, ignoreCase, 0, 0, 0, 0);
    EXPECT_EQ(RowNames(t), (Names{"A", "a", "b"}));
    EXPECT_EQ(Column(t, 1), (Cells{{12, 3}, {13, 4}, {11, 2}}));
    // Attributes travel with the names, although the events below announce just change and names.
    EXPECT_EQ(t->RowAttrib(3), 101);
    EXPECT_EQ(events, (Names{"change", "names"}));
  }
  TDataTable* t = Make(1, 3);
  t->SetRowName(1, "ab");
  t->SetRowName(2, "b");
  t->SetRowName(3, "a");
  // The overload without a case argument, sorting downwards: "ab" ranks above its own prefix "a".
  t->SortRowNames(false, 0, 0, 0, 0);
  EXPECT_EQ(RowNames(t), (Names{"b", "ab", "a"}));
}

TEST_F(DataTableEditTest, SortNamesAndAttributesOfColumns) {
  TDataTable* t = Make(3, 2);
  t->SetColName(1, "z");
  t->SetColName(2, "y");
  t->SetColName(3, "x");
  exchanges.clear();
  events.clear();
  t->SortColNames(true, 0, 0, 0, 0);
  EXPECT_EQ(ColNames(t), (Names{"x", "y", "z"}));
  EXPECT_EQ(Column(t, 1), (Cells{{31, 4}, {32, 5}}));
  EXPECT_EQ(t->ColAttrib(1), 3);
  // The sort works by exchanging neighbours, and the exact steps are pinned: z y x becomes y z x,
  // then y x z, then x y z. Another algorithm with the same result would fail here.
  EXPECT_EQ(exchanges, (std::vector<Exchange>{{1, 1, 2, 1, 2}, {1, 2, 3, 1, 2}, {1, 1, 2, 1, 2}}));
  EXPECT_EQ(events, (Names{"change", "names"}));
  events.clear();
  // After the name sort the attributes stand as 3, 2, 1, so sorting them upwards brings back the
  // original column order.
  t->SortColAttributes(true, 0, 0, 0, 0);
  EXPECT_EQ(ColNames(t), (Names{"z", "y", "x"}));
  EXPECT_EQ(events, (Names{"change", "attrib"}));
  t->SortRowAttributes(false, 0, 0, 0, 0);
  EXPECT_EQ(RowNames(t), (Names{"r2", "r1"}));
  EXPECT_EQ(Column(t, 3), (Cells{{32, 5}, {31, 4}}));
  // A single-row range sorts nothing and fires nothing.
  events.clear();
  t->SortRowAttributes(true, 0, 2, 0, 2);
  t->SortColNames(true, 2, 0, 2, 0);
  EXPECT_TRUE(events.empty());
}

// Only the cells of the column range move with the sorted rows.
TEST_F(DataTableEditTest, SortRowNamesMovesOnlyColumnRange) {
  TDataTable* t = Make(2, 2);
  t->SetRowName(1, "b");
  t->SetRowName(2, "a");
  t->SortRowNames(true, 1, 0, 1, 0);
  EXPECT_EQ(Column(t, 1), (Cells{{12, 3}, {11, 2}}));
  EXPECT_EQ(Column(t, 2), (Cells{{21, 3}, {22, 4}}));
}

TEST_F(DataTableEditTest, ClearRestoresStartValues) {
  TDataTable* t = Make(2, 2);
  t->AddNominalID(2, "q");
  t->SetComment("note");
  events.clear();
  t->Clear();
  EXPECT_EQ(ColNames(t), (Names{"C-1", "C-2"}));
  EXPECT_EQ(RowNames(t), (Names{"R-1", "R-2"}));
  EXPECT_EQ(Column(t, 2), (Cells{{0, 0}, {0, 0}}));
  EXPECT_EQ(t->MScaleType(2), stInterval);
  // The column is made nominal again before its category is read, so that the empty text shows the
  // slot was cleared and does not merely reflect the interval scale.
  t->SetMScaleType(2, stNominal);
  EXPECT_EQ(t->NominalID(2, 1), "");
  EXPECT_EQ(t->ColAttrib(1), 0);
  EXPECT_EQ(t->RowAttrib(1), 0);
  EXPECT_EQ(t->Comment(), "");
  // The log is not cleared after Clear, so this list also covers the SetMScaleType call above.
  EXPECT_EQ(events, (Names{"change", "names", "attrib", "cellstate", "setup", "setup"}));
}

TEST_F(DataTableEditTest, CopyContentsFromMakesAnExactCopy) {
  TDataTable* src = Make(2, 3);
  src->AddNominalID(2, "lo");
  src->AddNominalID(2, "hi");
  src->NumericData->SetVal(2, 1, 1.6);  // categorical: arrives rounded
  src->SetComment("copied");
  auto* dst = new TDataTable(&owner_);
  // A leftover category in the target's first column, to check that the copy empties slots as well
  // as filling them.
  dst->AddNominalID(1, "stale");
  Attach(dst);
  events.clear();
  dst->CopyContentsFrom(src);
  // A copy that changes the size reports the resize twice, both times with the old size 1 by 1:
  // first when the table is resized and again as the closing event.
  EXPECT_EQ(events, (Names{"resize 1 1 2 3", "change", "cellstate", "setup", "names", "attrib",
                           "resize 1 1 2 3"}));
  EXPECT_EQ(dst->Comment(), "copied");
  EXPECT_EQ(ColNames(dst), ColNames(src));
  EXPECT_EQ(RowNames(dst), RowNames(src));
  EXPECT_EQ(dst->Elem(2, 1), 2);
  EXPECT_EQ(dst->NumericData->Elem(2, 1), 2);
  EXPECT_EQ(Column(dst, 1), Column(src, 1));
  EXPECT_EQ(dst->NominalID(2, 2), "hi");
  EXPECT_EQ(dst->MScaleType(1), stInterval);
  dst->SetMScaleType(1, stNominal);
  EXPECT_EQ(dst->NominalID(1, 1), "");  // a numeric column arrives with empty slots
  EXPECT_EQ(dst->RowAttrib(3), 103);
  EXPECT_EQ(dst->CRCofCellStates(), src->CRCofCellStates());
  // The same size still reports the resize at the end.
  events.clear();
  dst->CopyContentsFrom(src);
  EXPECT_EQ(events.back(), "resize 2 3 2 3");
  EXPECT_EQ(Count("resize 2 3 2 3"), 1);
}

TEST_F(DataTableEditTest, CopyCellStatesFromNeedsSameSize) {
  TDataTable* a = Make(2, 2);
  auto* b = new TDataTable(&owner_);
  EXPECT_FALSE(a->CopyCellStatesFrom(b));
  EXPECT_FALSE(a->CopyCellStatesFrom(nullptr));
  // A refused copy leaves the states as they were; cell (2, 2) still has 2 + 2.
  EXPECT_EQ(a->CellState(2, 2), 4);
  b->Resize(2, 2);
  b->SetCellState(1, 2, 128);
  EXPECT_TRUE(a->CopyCellStatesFrom(b));
  EXPECT_EQ(a->CellState(1, 2), 128);
  EXPECT_EQ(a->CellState(2, 2), 0);
}

TEST_F(DataTableEditTest, CopyFromBlockClampsAndSkipsOutside) {
  TDataTable* src = Make(3, 3);
  auto* dst = new TDataTable(&owner_);
  dst->Resize(3, 3);
  Attach(dst);
  events.clear();
  // Bounds reversed and beyond the source; the target block partly outside.
  dst->CopyFrom(src, 3, 3, 2, 9, 2, 2);
  EXPECT_EQ(events, (Names{"change", "cellstate"}));
  EXPECT_EQ(Column(dst, 1), (Cells{{0, 0}, {0, 0}, {0, 0}}));
  // Columns 3 to 2 are read as 2 to 3, and rows 3 to 9 leave row 3 alone. Source cells (2, 3) and
  // (3, 3), holding 23 and 33, therefore land in row 2 from column 2 on, with their states 5 and
  // 6.
  EXPECT_EQ(Column(dst, 2), (Cells{{0, 0}, {23, 5}, {0, 0}}));
  EXPECT_EQ(Column(dst, 3), (Cells{{0, 0}, {33, 6}, {0, 0}}));
  dst->CopyFrom(nullptr, 1, 1, 1, 1, 1, 1);
  // Overlapping copy within one table moves the block intact.
  src->CopyFrom(src, 1, 1, 1, 2, 1, 2);
  // Rows 1 and 2 move down by one onto themselves. Copying in place from the top would overwrite
  // 12 before it was read and give 11 three times.
  EXPECT_EQ(Column(src, 1), (Cells{{11, 2}, {11, 2}, {12, 3}}));
}

TEST_F(DataTableEditTest, FindIndexAndNameLengths) {
  auto* t = new TDataTable(&owner_);
  t->Resize(3, 2);
  EXPECT_EQ(t->FindColIndex("  c-2  "), 2);
  EXPECT_EQ(t->FindColIndex("c-4"), 0);
  EXPECT_EQ(t->FindColIndex("\tc-2"), 0);  // only blanks are stripped
  t->SetRowName(2, " Mixed Case ");
  EXPECT_EQ(t->FindRowIndex("MIXED case"), 2);
  // Blanks around a name are ignored in the search but count towards its length: " Mixed Case "
  // has 12 characters.
  EXPECT_EQ(t->MaxRowNameLength(), 12);
  t->SetColName(3, "\xC3\xA4\xC3\xA4");
  // Length is counted in characters: the new name has two characters in four bytes, so the longest
  // is still "C-1" with three.
  EXPECT_EQ(t->MaxColNameLength(), 3);
}

TEST_F(DataTableEditTest, SerializeWithHeadsAndIndices) {
  TDataTable* t = Make(2, 3);
  t->SetMScaleType(1, stRatio);
  // The cells are laid out column by column, so cell (c, r) of this table of three rows goes to
  // row (c - 1) * 3 + r; cell (2, 1) gives row 4. The source's row name and attribute are repeated
  // for each of its cells, and cell states go to the data column.
  t->Serialize(true, true);
  ASSERT_EQ(t->NrOfColumns(), 4);
  ASSERT_EQ(t->NrOfRows(), 6);
  EXPECT_EQ(ColNames(t), (Names{"(column)", "(col. index)", "(row index)", "(data)"}));
  // Row 4 is cell (2, 1).
  EXPECT_EQ(t->Elem(1, 4), 2);
  EXPECT_EQ(t->Elem(2, 4), 2);
  EXPECT_EQ(t->Elem(3, 4), 1);
  EXPECT_EQ(t->Elem(4, 4), 21);
  EXPECT_EQ(t->CellState(4, 4), 3);
  EXPECT_EQ(t->CellState(2, 4), 0);
  EXPECT_EQ(t->RowName(4), "r1");
  EXPECT_EQ(t->RowAttrib(6), 103);
  EXPECT_EQ(t->MScaleType(1), stNominal);
  // The first column holds the source column's number as a category code, and its category text
  // joins that number and the column name.
  EXPECT_EQ(t->NominalID(1, 1), "1:c1");
  EXPECT_EQ(t->NominalID(1, 2), "2:c2");
  EXPECT_EQ(t->ElemNominal(1, 4), "2:c2");
  EXPECT_EQ(t->MScaleType(4), stRatio);
  EXPECT_EQ(t->NumericData->NrOfRows(), 6);
  EXPECT_EQ(events.back(), "change");
}

// Column 1 can name 150 categories; the data of further columns still arrive complete.
TEST_F(DataTableEditTest, SerializeBeyondCategoryLimit) {
  auto* t = new TDataTable(&owner_);
  t->Resize(151, 1);
  t->SetElem(151, 1, 5);
  t->Serialize(true, false);
  ASSERT_EQ(t->NrOfRows(), 151);
  EXPECT_EQ(t->NominalID(1, 150), "150:C-150");
  // Code 151 has no category slot, so the cell reads as its plain number.
  EXPECT_EQ(t->ElemNominal(1, 151), "151");
  EXPECT_EQ(t->Elem(2, 151), 5);
}

TEST_F(DataTableEditTest, SerializeDataOnly) {
  TDataTable* t = Make(2, 2);
  t->Serialize(false, false);
  ASSERT_EQ(t->NrOfColumns(), 1);
  EXPECT_EQ(Column(t, 1), (Cells{{11, 2}, {12, 3}, {21, 3}, {22, 4}}));
  EXPECT_EQ(t->ColName(1), "(data)");
  EXPECT_EQ(t->MScaleType(1), stInterval);
  // Only stUnknown columns still give a nominal data column.
  auto* u = Make(1, 1);
  u->SetMScaleType(1, stUnknown);
  u->Serialize(false, true);
  // Indices without heads leave out the "(column)" column, which puts the data in column 3.
  EXPECT_EQ(ColNames(u), (Names{"(col. index)", "(row index)", "(data)"}));
  EXPECT_EQ(u->MScaleType(3), stNominal);
}

}  // namespace
}  // namespace quor
