// Tests of TDataTable's cells, names, scales, nominal coding, cell states, resizing and events.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "math/Quor_datatable.h"
#include "tests/math/DataTableEvents.h"

namespace quor {
namespace {

using test::EventLog;

// Checks the table from outside: a test builds one, writes through its setters, reads the cells
// back and compares the event names collected in log. Most tests go through Make, which sets size
// and name before log starts listening. Tests clear log.names after their own preparation, so that
// a comparison covers only the step in question. Columns, rows and category ordinals count from 1.
class DataTableTest : public ::testing::Test {
 protected:
  // Attaches the log last, so the naming and the resize leave no entries and a test can compare
  // the log from its first own action.
  TDataTable* Make(int nc, int nr) {
    auto* t = new TDataTable(&owner_);
    t->SetName("tab");
    t->Resize(nc, nr);
    log.Attach(t);
    return t;
  }
  // Turns a raised table error into its text, so one comparison checks both that f raised and what
  // it said. The placeholder text makes a missing exception show up as a mismatch; exceptions of
  // other types pass through and fail the test.
  template <typename F>
  static std::string MessageOf(F f) {
    try {
      f();
    } catch (const EQuorDataTableError& e) {
      return e.Message();
    }
    return "(nothing raised)";
  }

  TComponent owner_{nullptr};
  EventLog log;
};

TEST_F(DataTableTest, NewTableStartState) {
  // Built without Make, which would already have changed the size and the name.
  auto* t = new TDataTable(&owner_);
  EXPECT_EQ(t->NrOfColumns(), 1);
  EXPECT_EQ(t->NrOfRows(), 1);
  EXPECT_EQ(t->ColName(1), "C-1");
  EXPECT_EQ(t->RowName(1), "R-1");
  EXPECT_EQ(t->MScaleType(1), stInterval);
  EXPECT_EQ(t->CellState(1, 1), 0);
  EXPECT_TRUE(t->IsNumber(1, 1));
  EXPECT_EQ(t->Comment(), "");
  ASSERT_NE(t->NumericData, nullptr);
  EXPECT_EQ(t->NumericData->NrOfColumns(), 1);
  EXPECT_EQ(t->NumericData->NrOfRows(), 1);
}

// Every accessor outside the table reads its neutral value and ignores writes without an event.
TEST_F(DataTableTest, OutsideTheTableIsSilent) {
  TDataTable* t = Make(2, 2);
  // Gives column 1 a category, so the lookups of "red" below have something they could wrongly
  // find through a bad column index.
  t->AddNominalID(1, "red");
  log.names.clear();
  // One step past each edge, then both indices wrong. The INT_MIN and INT_MAX pair would overflow
  // in an offset computed before the range check.
  const std::vector<std::pair<int, int>> outside = {{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-1, -1}, {INT_MIN, INT_MAX}};
  for (auto [c, r] : outside) {
    SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
    t->SetElem(c, r, 5);
    t->SetElemNominal(c, r, "blue");
    t->SetCellState(c, r, 3);
    t->SetIsEmpty(c, r, true);
    t->SetIsImputed(c, r, true);
    EXPECT_EQ(t->Elem(c, r), 0);
    EXPECT_EQ(t->ElemNominal(c, r), "");
    EXPECT_EQ(t->CellState(c, r), 0);
    EXPECT_FALSE(t->IsNumber(c, r));
    EXPECT_FALSE(t->IsEmpty(c, r));
    EXPECT_FALSE(t->IsImputed(c, r));
  }
  // The table is 2 by 2, so the same index is outside for rows and for columns alike.
  for (int ix : {0, 3, -5}) {
    t->SetRowAttrib(ix, 7);
    t->SetColAttrib(ix, 7);
    t->SetColName(ix, "x");
    t->SetRowName(ix, "x");
    t->SetMScaleType(ix, stRatio);
    t->SetNominalID(ix, 1, "x");
    t->ClearNominalIDs(ix);
    EXPECT_EQ(t->RowAttrib(ix), 0);
    EXPECT_EQ(t->ColAttrib(ix), 0);
    EXPECT_EQ(t->ColName(ix), "");
    EXPECT_EQ(t->RowName(ix), "");
    EXPECT_EQ(t->MScaleType(ix), stUnknown);
    EXPECT_EQ(t->AddNominalID(ix, "x"), 0);
    EXPECT_EQ(t->OrdinalOfNominalID(ix, "red", true), 0);
    EXPECT_FALSE(t->IfRowHasCellState(ix, 255));
    EXPECT_FALSE(t->IfColHasCellState(ix, 255));
  }
  // Ordinals run from 1 to 150; 0 and 151 are the nearest values outside.
  for (int ord : {0, 151, -1}) {
    t->SetNominalID(1, ord, "x");
    EXPECT_EQ(t->NominalID(1, ord), "");
  }
  // Covers the writes of all three loops at once, since the log was cleared before the first of
  // them.
  EXPECT_TRUE(log.names.empty());
  EXPECT_EQ(t->NominalID(1, 1), "red");
}

// The matrix relays its change; the table fires once more after writing Elem.
TEST_F(DataTableTest, ElemWriteFiresChangeFromMatrixAndTable) {
  TDataTable* t = Make(2, 2);
  t->SetElem(2, 1, 1.5);
  EXPECT_EQ(t->Elem(2, 1), 1.5);
  EXPECT_EQ(t->NumericData->Elem(2, 1), 1.5);
  // The inner parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ(log.names, (std::vector<std::string>{"change", "change"}));
  log.names.clear();
  // Writing to the matrix directly bypasses the table's setter, so only the relayed event remains.
  t->NumericData->SetVal(1, 1, 3);
  EXPECT_EQ(log.names, (std::vector<std::string>{"change"}));
}

// Both columns get the same stored numbers: column 1 is nominal and reads rounded, column 2 stays
// interval and shows that the matrix itself keeps the raw value.
TEST_F(DataTableTest, CategoricalCellsReadRounded) {
  TDataTable* t = Make(2, 1);
  t->SetMScaleType(1, stNominal);
  t->SetNominalID(1, 2, "two");
  struct Case {
    double stored;
    double elem;
    const char* nominal;
  };
  // Halves round to the even neighbour: 2.5 and 1.5 both give 2 and find "two", while 2.6 gives 3,
  // which has no ID. Numbers outside 1..150 read as digits, as with 200 or -3. For 1e15 the text
  // stops at ten characters although Elem still returns the full value.
  const Case cases[] = {{2.6, 3, ""}, {2.5, 2, "two"}, {1.5, 2, "two"}, {200, 200, "200"},
                        {0, 0, "0"},  {-3, -3, "-3"},  {1e15, 1e15, "1000000000"}};
  // NaN stands apart from the cases because it compares unequal to itself. Turning it into an
  // ordinal must not throw, and Elem must hand it back as NaN.
  t->NumericData->SetVal(1, 1, std::nan(""));
  EXPECT_NO_THROW(t->ElemNominal(1, 1));
  EXPECT_TRUE(std::isnan(t->Elem(1, 1)));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stored);
    t->NumericData->SetVal(1, 1, k.stored);
    t->NumericData->SetVal(2, 1, k.stored);
    EXPECT_EQ(t->Elem(1, 1), k.elem);
    EXPECT_EQ(t->ElemNominal(1, 1), k.nominal);
    EXPECT_EQ(t->Elem(2, 1), k.stored);  // interval column: raw value
    EXPECT_EQ(t->ElemNominal(2, 1), "");
  }
}

TEST_F(DataTableTest, AddNominalIDSearchesCaseBlindAndMakesColumnNominal) {
  TDataTable* t = Make(2, 1);
  EXPECT_EQ(t->AddNominalID(1, "red"), 1);
  EXPECT_EQ(t->MScaleType(1), stNominal);
  EXPECT_EQ(log.Count("setup"), 1);
  EXPECT_EQ(t->AddNominalID(1, "RED"), 1);
  EXPECT_EQ(log.Count("setup"), 1);  // found: nothing changes
  EXPECT_EQ(t->AddNominalID(1, "green"), 2);
  // The last argument chooses whether case is ignored: the exact search misses "red", the
  // case-blind one on the next line finds it.
  EXPECT_EQ(t->OrdinalOfNominalID(1, "RED", false), 0);
  EXPECT_EQ(t->OrdinalOfNominalID(1, "RED", true), 1);
  EXPECT_EQ(t->OrdinalOfNominalID(1, "", true), 0);
  // An ID of 12 characters keeps its first 10; the long text still finds it.
  EXPECT_EQ(t->AddNominalID(1, "abcdefghijKL"), 3);
  EXPECT_EQ(t->NominalID(1, 3), "abcdefghij");
  // The searched text is cut to ten characters as well, so names that differ only after the tenth
  // count as the same category.
  EXPECT_EQ(t->OrdinalOfNominalID(1, "abcdefghijXY", false), 3);
  // An ordinal column becomes nominal when a category is added.
  t->SetMScaleType(2, stOrdinal);
  EXPECT_EQ(t->AddNominalID(2, "lo"), 1);
  EXPECT_EQ(t->MScaleType(2), stNominal);
  EXPECT_EQ(t->ListOfCategorialVars(), (TIntArray{1, 2}));
}

// The scale acts as a gate on the IDs: an interval column neither finds nor shows them, yet they
// survive the change and reappear as soon as the column is categorical again.
TEST_F(DataTableTest, OrdinalOfNominalIDIgnoresNonCategoricalColumns) {
  TDataTable* t = Make(1, 1);
  t->AddNominalID(1, "red");
  t->SetMScaleType(1, stInterval);
  EXPECT_EQ(t->OrdinalOfNominalID(1, "red", true), 0);
  EXPECT_EQ(t->NominalID(1, 1), "");  // hidden, but kept
  t->SetMScaleType(1, stOrdinal);
  EXPECT_EQ(t->NominalID(1, 1), "red");
  EXPECT_TRUE(t->ListOfCategorialVars() == TIntArray{1});
}

TEST_F(DataTableTest, SetNominalIDStoresOnlyInCategoricalColumns) {
  TDataTable* t = Make(1, 1);
  t->SetNominalID(1, 5, "x");  // interval: not stored, still announced
  EXPECT_EQ(log.Count("setup"), 1);
  t->SetMScaleType(1, stNominal);
  // The check has to wait for a categorical scale. While the column was interval, an ID that was
  // stored but hidden would have looked the same as one that was not stored.
  EXPECT_EQ(t->NominalID(1, 5), "");
  t->SetNominalID(1, 5, "fifth-long-name");
  EXPECT_EQ(t->NominalID(1, 5), "fifth-long");
  t->SetMScaleType(1, stRatio);
  t->SetNominalID(1, 5, "");  // empty clears whatever the scale
  // Back to nominal for the same reason: under the ratio scale the ID would be hidden whether or
  // not it had been cleared.
  t->SetMScaleType(1, stNominal);
  EXPECT_EQ(t->NominalID(1, 5), "");
  t->AddNominalID(1, "a");
  t->ClearNominalIDs(1);
  EXPECT_EQ(t->NominalID(1, 1), "");
  EXPECT_EQ(t->MScaleType(1), stNominal);
}

TEST_F(DataTableTest, ElemNominalWriteFindsOrAddsCategory) {
  TDataTable* t = Make(1, 3);
  t->AddNominalID(1, "red");
  t->AddNominalID(1, "blue");
  log.names.clear();
  // The cell stores the ordinal, here 2, not the text, so reading it back gives the spelling in
  // the list, "blue".
  t->SetElemNominal(1, 1, "BLUE");
  EXPECT_EQ(t->Elem(1, 1), 2);
  EXPECT_EQ(t->ElemNominal(1, 1), "blue");
  EXPECT_EQ(log.names, (std::vector<std::string>{"change", "change"}));
  // Cells refer to slots by number, so reusing slot 1 also renames any cell that still holds 1.
  t->SetNominalID(1, 1, "");  // free slot 1: the next new name goes there
  t->SetElemNominal(1, 2, "green");
  EXPECT_EQ(t->Elem(1, 2), 1);
  EXPECT_EQ(t->NominalID(1, 1), "green");
  EXPECT_EQ(t->MScaleType(1), stNominal);
}

TEST_F(DataTableTest, FullCategoryListRaisesAndChangesNothing) {
  TDataTable* t = Make(1, 1);
  // Fills every slot. Name "n" plus k lands at ordinal k, which the lookup of "N3" at the end
  // relies on.
  for (int k = 1; k <= 150; ++k) ASSERT_EQ(t->AddNominalID(1, "n" + std::to_string(k)), k);
  t->SetElem(1, 1, 7);
  const std::string expected = "Component \"tab\": number of available nominal values exceeded";
  EXPECT_EQ(MessageOf([&] { t->AddNominalID(1, "extra"); }), expected);
  // The category has to be found or added before the cell is written; otherwise the failure would
  // overwrite the 7 checked below.
  EXPECT_EQ(MessageOf([&] { t->SetElemNominal(1, 1, "extra"); }), expected);
  EXPECT_EQ(t->Elem(1, 1), 7);
  EXPECT_EQ(t->OrdinalOfNominalID(1, "extra", true), 0);
  EXPECT_EQ(t->NominalID(1, 150), "n150");
  // An existing name still works.
  t->SetElemNominal(1, 1, "N3");
  EXPECT_EQ(t->Elem(1, 1), 3);
}

// The state is a set of bits: 2 marks an empty cell and 32 an imputed one. Starting from 64, the
// flags give 64 + 2 = 66 and then 98, and clearing both returns to 64, so unrelated bits must
// survive.
TEST_F(DataTableTest, CellStateEventsOnlyOnChange) {
  TDataTable* t = Make(2, 2);
  t->SetCellState(1, 1, 0);
  EXPECT_TRUE(log.names.empty());
  t->SetCellState(1, 1, 64);
  EXPECT_EQ(log.names, (std::vector<std::string>{"cellstate"}));
  log.names.clear();
  t->SetIsEmpty(1, 1, true);
  EXPECT_EQ(t->CellState(1, 1), 66);
  EXPECT_EQ(log.names, (std::vector<std::string>{"cellstate", "change"}));
  EXPECT_TRUE(t->IsEmpty(1, 1));
  EXPECT_FALSE(t->IsNumber(1, 1));
  log.names.clear();
  t->SetIsEmpty(1, 1, true);  // unchanged state: only OnChange
  EXPECT_EQ(log.names, (std::vector<std::string>{"change"}));
  t->SetIsImputed(1, 1, true);
  EXPECT_EQ(t->CellState(1, 1), 98);
  t->SetIsEmpty(1, 1, false);
  t->SetIsImputed(1, 1, false);
  EXPECT_EQ(t->CellState(1, 1), 64);
  // Bit 1 alone also stops the cell from counting as a number, without making it empty.
  t->SetCellState(2, 2, 1);
  EXPECT_FALSE(t->IsNumber(2, 2));
  EXPECT_FALSE(t->IsEmpty(2, 2));
}

TEST_F(DataTableTest, BulkCellStateOperations) {
  TDataTable* t = Make(2, 1);
  struct Case {
    uint8_t before;
    uint8_t exchanged;
    uint8_t unmarked;
  };
  // The two top bits, 64 and 128, are the markings. Exchanging swaps them and keeps the rest: 65 =
  // 64 + 1 becomes 128 + 1 = 129, while 192 has both and stays. Unmarking clears both, so 129
  // drops to 1 and 0x3F is untouched.
  const Case cases[] = {{65, 129, 1}, {192, 192, 0}, {128, 64, 0}, {0x3F, 0x3F, 0x3F}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.before));
    t->SetCellState(1, 1, k.before);
    t->ExchangeMarkings();
    EXPECT_EQ(t->CellState(1, 1), k.exchanged);
    t->UnmarkAllCells();
    EXPECT_EQ(t->CellState(1, 1), k.unmarked);
  }
  log.names.clear();
  t->SetAllCellStates(5);
  EXPECT_EQ(t->CellState(2, 1), 5);
  // Flips just the bits in the mask: 5 xor 15 = 10, that is 8 + 2, which the row checks below
  // build on.
  t->InvertCellStates(0x0F);
  EXPECT_EQ(t->CellState(1, 1), 10);
  // One event for each bulk call, not one for each of the two cells.
  EXPECT_EQ(log.Count("cellstate"), 2);
  EXPECT_TRUE(t->IfRowHasCellState(1, 8));
  EXPECT_FALSE(t->IfRowHasCellState(1, 1));
  t->SetCellState(2, 1, 128);
  EXPECT_TRUE(t->IfColHasCellState(2, 128));
  EXPECT_FALSE(t->IfColHasCellState(1, 128));
}

TEST_F(DataTableTest, NamesAttributesAndComment) {
  TDataTable* t = Make(2, 2);
  t->SetColName(1, std::string(60, 'x'));
  EXPECT_EQ(t->ColName(1), std::string(50, 'x'));
  // A multi-byte character at the cut is kept whole or dropped whole.
  t->SetRowName(1, std::string(49, 'a') + "\xC3\xA4\xC3\xA4");
  // The result has 50 characters but 51 bytes, since the last one takes two bytes in UTF-8.
  EXPECT_EQ(t->RowName(1), std::string(49, 'a') + "\xC3\xA4");
  t->SetComment("one\r\ntwo\tthree");
  EXPECT_EQ(t->Comment(), "onetwothree");
  EXPECT_EQ(log.names, (std::vector<std::string>{"names", "names", "setup"}));

  t->SetRowAttrib(1, 0x0F);
  t->SetRowAttrib(2, 0xF0);
  // The second argument is a mask of the bits to replace. Row 1: 0x0F without 0x18 leaves 0x07,
  // plus 0x3C and 0x18 = 0x18 gives 0x1F. Row 2: 0xE0 plus 0x18 gives 0xF8.
  t->SetRowAttributes(0x3C, 0x18);
  EXPECT_EQ(t->RowAttrib(1), 0x1F);
  EXPECT_EQ(t->RowAttrib(2), 0xF8);
  t->SetColAttributes(-1);
  EXPECT_EQ(t->ColAttrib(2), -1);
  t->SetColAttributes(0, 0xFFFFFF00u);
  EXPECT_EQ(t->ColAttrib(1), 0xFF);
  // Two single writes and three calls over all rows or columns; each of the latter counts once.
  EXPECT_EQ(log.Count("attrib"), 5);
}

TEST_F(DataTableTest, GrowingKeepsValuesAndNamesNewOnes) {
  TDataTable* t = Make(2, 2);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) {
      // The value spells out its position, 21 for column 2, row 1, so a cell copied to the wrong
      // place shows at once.
      t->SetElem(c, r, 10 * c + r);
      t->SetCellState(c, r, static_cast<uint8_t>(c + r));
    }
  t->SetColName(2, "b");
  t->SetRowAttrib(2, 9);
  t->AddNominalID(2, "x");
  log.names.clear();
  t->Resize(4, 3);
  // The entry lists old columns and rows, then new ones. Growing reports only this, although names
  // and cells are added too.
  EXPECT_EQ(log.names, (std::vector<std::string>{"resize 2 2 4 3"}));
  EXPECT_EQ(t->NumericData->NrOfColumns(), 4);
  EXPECT_EQ(t->NumericData->NrOfRows(), 3);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) {
      EXPECT_EQ(t->Elem(c, r), 10 * c + r);
      EXPECT_EQ(t->CellState(c, r), c + r);
    }
  EXPECT_EQ(t->ColName(1), "C-1");
  EXPECT_EQ(t->ColName(2), "b");
  EXPECT_EQ(t->ColName(3), "C-3");
  EXPECT_EQ(t->ColName(4), "C-4");
  EXPECT_EQ(t->RowName(3), "R-3");
  EXPECT_EQ(t->RowAttrib(2), 9);
  EXPECT_EQ(t->NominalID(2, 1), "x");
  EXPECT_EQ(t->MScaleType(4), stInterval);
  EXPECT_EQ(t->Elem(4, 3), 0);
  EXPECT_EQ(t->CellState(4, 3), 0);
  log.names.clear();
  t->Resize(4, 3);
  t->SetNrOfColumns(4);
  EXPECT_TRUE(log.names.empty());
  // Shrinking below one keeps one column and one row.
  t->Resize(0, -3);
  EXPECT_EQ(t->NrOfColumns(), 1);
  EXPECT_EQ(t->NrOfRows(), 1);
  EXPECT_EQ(t->Elem(1, 1), 11);
  t->SetNrOfRows(2);
  EXPECT_EQ(t->RowName(2), "R-2");
  // The relay still works after resizing.
  log.names.clear();
  t->NumericData->SetVal(1, 2, 1);
  EXPECT_EQ(log.Count("change"), 1);
}

// A resize that cannot allocate must leave counts, arrays and matrix together.
TEST_F(DataTableTest, FailedResizeLeavesTableInStep) {
#if defined(__SANITIZE_ADDRESS__)
  // GCC announces the sanitizer by a macro, Clang through __has_feature. The nested #if keeps
  // compilers without __has_feature from having to parse the call.
  GTEST_SKIP() << "the sanitizer aborts on huge allocations instead of throwing";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer aborts on huge allocations instead of throwing";
#endif
#endif
  TDataTable* t = Make(2, 3);
  t->SetElem(2, 3, 4);
  log.names.clear();
  EXPECT_EQ(MessageOf([&] { t->Resize(2, INT_MAX); }), "Component \"tab\": not enough memory on heap");
  EXPECT_EQ(t->NrOfColumns(), 2);
  EXPECT_EQ(t->NrOfRows(), 3);
  // The matrix is a separate object with its own size, so it is checked apart from the table's
  // counts.
  EXPECT_EQ(t->NumericData->NrOfRows(), 3);
  EXPECT_EQ(t->Elem(2, 3), 4);
  EXPECT_EQ(t->RowName(3), "R-3");
  // Writes to the last cell of the old shape, which works only if the state array still fits the
  // counts. The log then shows that the failed resize fired nothing.
  t->SetCellState(2, 3, 1);
  EXPECT_EQ(t->CellState(2, 3), 1);
  EXPECT_TRUE(log.names == std::vector<std::string>{"cellstate"});
}

TEST_F(DataTableTest, MakeValidRanges) {
  TDataTable* t = Make(5, 3);
  struct Case {
    int lo, hi, wantLo, wantHi;
  };
  // Reversed limits are exchanged and then clamped: 7,-2 becomes -2,7 and then 1,5, and 6,7
  // collapses to 5,5. The pair 0,0 is a case of its own and means the whole range, where clamping
  // alone would give 1,1.
  const Case cols[] = {{0, 0, 1, 5}, {7, -2, 1, 5}, {4, 2, 2, 4}, {0, 3, 1, 3}, {6, 7, 5, 5}};
  for (const auto& k : cols) {
    int lo = k.lo, hi = k.hi;
    t->MakeValidColRange(lo, hi);
    EXPECT_EQ(lo, k.wantLo) << k.lo << "," << k.hi;
    EXPECT_EQ(hi, k.wantHi) << k.lo << "," << k.hi;
  }
  int lo = 0, hi = 0;
  t->MakeValidRowRange(lo, hi);
  EXPECT_EQ(hi, 3);
}

TEST_F(DataTableTest, AssignAnotherDataMatrix) {
  TDataTable* t = Make(1, 1);
  t->AddNominalID(1, "x");
  auto ext = std::make_unique<TMatrix>(nullptr);
  ext->Resize(3, 2);
  ext->SetVal(3, 2, 8.5);
  log.names.clear();
  t->AssignAnotherDataMatrix(ext.get());
  EXPECT_EQ(t->NumericData, ext.get());
  EXPECT_EQ(t->NrOfColumns(), 3);
  EXPECT_EQ(t->NrOfRows(), 2);
  EXPECT_EQ(t->Elem(3, 2), 8.5);
  // Column 1 was nominal before; taking over a matrix resets the scale along with the shape.
  EXPECT_EQ(t->MScaleType(1), stInterval);
  EXPECT_EQ(log.names, (std::vector<std::string>{"resize 1 1 3 2", "resize 1 1 3 2", "change",
                                                 "setup", "names", "attrib", "cellstate"}));
  log.names.clear();
  ext->SetVal(1, 1, 2);
  EXPECT_EQ(log.names, (std::vector<std::string>{"change"}));
  // A second matrix replaces the first, which keeps its shape and loses the table's handlers.
  auto ext2 = std::make_unique<TMatrix>(nullptr);
  ext2->Resize(1, 4);
  t->AssignAnotherDataMatrix(ext2.get());
  EXPECT_EQ(t->NrOfRows(), 4);
  EXPECT_EQ(ext->NrOfColumns(), 3);
  EXPECT_EQ(ext->NrOfRows(), 2);
  // A handler left behind would make the table report changes of a matrix it no longer shows.
  EXPECT_FALSE(ext->OnChange);
  // The table leaves a caller's matrix alive and detached.
  delete t;
  EXPECT_FALSE(ext2->OnChange);
  EXPECT_FALSE(ext2->OnSortExchange);
  // With a handler still attached, this write would call into the deleted table.
  ext2->SetVal(1, 1, 3);
  EXPECT_EQ(ext2->GetVal(1, 1), 3);
}

// A caller's matrix freed while the table shows it: the table keeps its shape with zeros of its
// own instead of reading freed memory, and works on as before.
TEST_F(DataTableTest, ForeignMatrixFreedFirstLeavesZerosOfItsOwn) {
  TDataTable* t = Make(1, 1);
  auto* ext = new TMatrix(nullptr);
  ext->Resize(3, 2);
  ext->SetVal(3, 2, 8.5);
  t->AssignAnotherDataMatrix(ext);
  log.names.clear();
  // The table still points at this matrix, so it has to learn of the deletion and replace the
  // pointer before anything reads through it.
  delete ext;
  ASSERT_NE(t->NumericData, nullptr);
  EXPECT_EQ(t->NumericData->NrOfColumns(), 3);
  EXPECT_EQ(t->NumericData->NrOfRows(), 2);
  EXPECT_EQ(t->Elem(3, 2), 0);
  EXPECT_EQ(log.names, (std::vector<std::string>{"change"}));
  t->SetElem(1, 2, 4.25);
  EXPECT_EQ(t->Elem(1, 2), 4.25);
  // Resizing checks that the replacement matrix follows the table's shape like an original one.
  t->Resize(4, 4);
  EXPECT_EQ(t->NumericData->NrOfColumns(), 4);
  // The matrix now is the table's own; one handed over later is watched afresh.
  auto ext2 = std::make_unique<TMatrix>(nullptr);
  ext2->Resize(2, 2);
  t->AssignAnotherDataMatrix(ext2.get());
  EXPECT_EQ(t->NumericData, ext2.get());
  delete t;
  ext2->SetVal(1, 1, 3);
  EXPECT_EQ(ext2->GetVal(1, 1), 3);
}

TEST_F(DataTableTest, PercDoneAndChangedReportTheTable) {
  TDataTable* t = Make(1, 1);
  TObject* sender = nullptr;
  int pct = -1;
  t->OnPercentDone = [&](TObject* s, int p) {
    sender = s;
    pct = p;
  };
  TComponent other(nullptr);
  // The table passes the percentage on but names itself as sender, not the component that reported
  // it.
  t->PercDone(&other, 42);
  EXPECT_EQ(sender, t);
  EXPECT_EQ(pct, 42);
  t->OnChange = [&](TObject* s) { sender = s; };
  // Reset first, because sender already equals the table from the check above and would hide a
  // missing event.
  sender = nullptr;
  t->NumericData->SetVal(1, 1, 1);
  EXPECT_EQ(sender, t);
}

}  // namespace
}  // namespace quor
