// Tests of the string array: cells and their pool, numbers, sizes, row editing through the
// sort order, searching, the comb sort with its key event and progress, and compaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

// Column 1 of logical rows 1..n.
std::vector<std::string> Column1(const TStringArray& a) {
  // Reads through the current sort order, so after a Sort it shows the sorted sequence, not the
  // stored one.
  std::vector<std::string> v;
  for (int r = 1; r <= a.NrOfRows(); ++r) v.push_back(a.GetString(1, r));
  return v;
}

// Keeps the column count and replaces the rows. The vector must not be empty, since Resize refuses
// zero rows.
void SetColumn1(TStringArray& a, const std::vector<std::string>& v) {
  a.Resize(a.NrOfColumns(), static_cast<int>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) a.SetString(1, static_cast<int>(i) + 1, v[i]);
}

TEST(StringArray, CellsAndBounds) {
  TStringArray a(nullptr);
  EXPECT_EQ(a.NrOfColumns(), 1);
  EXPECT_EQ(a.NrOfRows(), 1);
  int Changes = 0;
  a.OnChange = [&](TObject*) { ++Changes; };
  a.SetString(0, 1, "title");
  a.SetString(1, 1, "x");
  a.SetString(2, 1, "ignored");
  a.SetString(1, 0, "ignored");
  // Only the two writes inside the array notify. Column 0 can be written although NrOfColumns does
  // not count it; row 0 cannot.
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(a.GetString(0, 1), "title");
  EXPECT_EQ(a.Elem(1, 1), "x");
  EXPECT_EQ(a.GetString(2, 1), "");
  EXPECT_EQ(a.GetString(-1, 1), "");
  // At most 255 bytes, cut at a character boundary.
  a.SetString(1, 1, std::string(254, 'a') + "\xC3\xA9");
  // The text has 256 bytes, and a plain cut at 255 would split the two-byte last character, so the
  // whole character goes and 254 bytes stay.
  EXPECT_EQ(a.GetString(1, 1), std::string(254, 'a'));
  // A shorter text reuses the slot.
  a.SetString(1, 1, std::string(10, 'b'));
  a.SetString(1, 1, "ccc");
  EXPECT_EQ(a.GetString(1, 1), "ccc");
  EXPECT_EQ(a.NumBuffers(), 1);

  a.SetColAttrib(1, 7);
  a.SetColAttrib(0, 9);
  a.SetRowAttrib(1, 5);
  a.SetRowAttrib(2, 5);
  EXPECT_EQ(a.ColAttrib(1), 7);
  // Column 0 holds texts but no attribute, so the write above was ignored.
  EXPECT_EQ(a.ColAttrib(0), 0);
  EXPECT_EQ(a.RowAttrib(1), 5);
  EXPECT_EQ(a.RowAttrib(2), 0);
  EXPECT_EQ(a.SortOrder(1), 1);
  EXPECT_EQ(a.SortOrder(2), -1);
}

TEST(StringArray, PoolGrowsAndCompacts) {
  TStringArray a(nullptr);
  ASSERT_TRUE(a.Resize(1, 200));
  // 200 texts of 200 bytes make 40,000 bytes, more than one pool buffer takes.
  for (int r = 1; r <= 200; ++r) a.SetString(1, r, std::string(200, static_cast<char>('A' + r % 26)));
  EXPECT_GT(a.NumBuffers(), 1);
  const int Before = a.FirstFree(1);
  // Emptying every other row leaves gaps in the pool, which GarbageCollection then closes. The
  // even rows must still find their texts after the move.
  for (int r = 1; r <= 200; r += 2) a.SetString(1, r, "");
  a.GarbageCollection();
  EXPECT_LT(a.FirstFree(1), Before);
  for (int r = 2; r <= 200; r += 2)
    ASSERT_EQ(a.GetString(1, r), std::string(200, static_cast<char>('A' + r % 26))) << r;
  a.Clear();
  // Clear empties the cells and shrinks the pool to one buffer, but keeps the number of rows.
  EXPECT_EQ(a.NumBuffers(), 1);
  EXPECT_EQ(a.FirstFree(1), 1);
  EXPECT_EQ(a.NrOfRows(), 200);
  EXPECT_TRUE(a.ColumnEmpty(1));
}

TEST(StringArray, Numbers) {
  TStringArray a(nullptr);
  a.Resize(2, 4);
  // Point and comma both serve as decimal sign, surrounding blanks are ignored, and an empty cell
  // counts as 0.
  const std::pair<const char*, double> ok[] = {{" 3,5 ", 3.5}, {"", 0}, {"-1e3", -1000}, {"2.5", 2.5}};
  for (const auto& [t, v] : ok) {
    a.SetString(1, 1, t);
    EXPECT_DOUBLE_EQ(a.AsNumber(1, 1), v) << t;
  }
  // Halves round to the even neighbour: 2.5 gives 2, but 3.5 gives 4. Values out of range are
  // clamped, at the lower end to -2147483647, one above the smallest 32-bit integer.
  const std::pair<const char*, int> ints[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"1E12", 2147483647},
                                              {"-1E12", -2147483647}};
  for (const auto& [t, v] : ints) {
    a.SetString(2, 3, t);
    EXPECT_EQ(a.AsInteger(2, 3), v) << t;
  }
  // "nan" and "inf" are refused although common library parsers accept them, and 1e999 overflows a
  // double.
  const char* bad[] = {"x1", "1.2.3", "nan", "inf", "1e999"};
  for (const char* t : bad) {
    a.SetString(2, 3, t);
    EXPECT_THROW(a.AsInteger(2, 3), EQuorDStructError) << t;
  }
  a.SetString(2, 3, "x1");
  try {
    a.AsNumber(2, 3);
  } catch (const EQuorDStructError& e) {
    // The brackets hold column, then row, in the order of the arguments.
    EXPECT_STREQ(e.what(), "Class TStringArray: invalid numeric string: [2,3]: x1");
  }
}

TEST(StringArray, ResizeKeepsCells) {
  TStringArray a(nullptr);
  int Changes = 0;
  a.OnChange = [&](TObject*) { ++Changes; };
  EXPECT_TRUE(a.Resize(1, 1));
  EXPECT_FALSE(a.Resize(0, 5));
  EXPECT_FALSE(a.Resize(2, 0));
  EXPECT_EQ(Changes, 0);
  // A small allocation step makes 11 rows outgrow the memory held, while the later change from 3
  // to 2 rows and back stays inside it.
  a.SetAllocRowsBy(4);
  SetColumn1(a, {"a", "b", "c"});
  a.SetRowAttrib(3, 9);
  // The descending sort makes the order c, b, a, so the check after Resize can tell that the
  // stored order is back.
  a.Sort(1, 0, false);
  EXPECT_TRUE(a.Resize(3, 11));  // more rows than allocated, and a new column count
  EXPECT_EQ(a.SortOrder(1), 1);  // sort order reset
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"a", "b", "c", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(a.RowAttrib(3), 9);
  EXPECT_TRUE(a.Resize(3, 2));  // shrinking within the allocation empties the rows dropped
  EXPECT_TRUE(a.Resize(3, 3));
  EXPECT_EQ(a.GetString(1, 3), "");
  // The attribute 9 of the dropped row must not reappear when the row comes back.
  EXPECT_EQ(a.RowAttrib(3), 0);
  EXPECT_EQ(a.AddRow(), 4);
  a.SetNrOfColumns(1);
  EXPECT_EQ(a.NrOfColumns(), 1);
  EXPECT_EQ(a.GetString(1, 2), "b");
}

TEST(StringArray, RowEditingKeepsTheOrder) {
  TStringArray a(nullptr);
  SetColumn1(a, {"c", "a", "b"});
  // Sorting first makes logical and stored rows differ: "a" is logical row 1 but stored row 2. Row
  // editing has to work on logical rows.
  a.Sort(1, 0, true);
  ASSERT_EQ(Column1(a), (std::vector<std::string>{"a", "b", "c"}));
  a.InsertRow(1);
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"", "a", "b", "c"}));
  a.RemoveRow(3);
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"", "a", "c"}));
  a.CopyRow(3, 1);
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"c", "a", "c"}));
  a.InsertRow(4);  // appending is AddRow's job
  EXPECT_EQ(a.NrOfRows(), 3);
  // Makes the current order the stored one: each row then maps to itself and the visible sequence
  // stays the same.
  a.CommitSorting();
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(a.SortOrder(r), r);
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"c", "a", "c"}));

  TStringArray one(nullptr);
  one.SetString(1, 1, "x");
  one.SetRowAttrib(1, 3);
  // An array keeps at least one row, so removing the last one empties its cells and attribute
  // instead.
  one.RemoveRow(1);
  EXPECT_EQ(one.NrOfRows(), 1);
  EXPECT_EQ(one.GetString(1, 1), "");
  EXPECT_EQ(one.RowAttrib(1), 0);
  EXPECT_TRUE(one.RowEmpty(1));
}

TEST(StringArray, SortIgnoresCaseAndUsesTheKeyEvent) {
  TStringArray a(nullptr);
  a.Resize(2, 3);
  SetColumn1(a, {"b", "A", "a"});
  a.Sort(1, 0, true);
  // The gap-2 pass swaps b and a; the equal keys A and a are never exchanged after that.
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"a", "A", "b"}));
  a.UnSort();
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"b", "A", "a"}));

  // Secondary column, descending.
  a.SetString(2, 1, "1");
  a.SetString(2, 2, "1");
  a.SetString(2, 3, "2");
  // "A" and "a" tie in column 1, so column 2 decides. The descending direction applies there too,
  // which puts the row with "2" first.
  a.Sort(1, 2, false);
  EXPECT_EQ(Column1(a), (std::vector<std::string>{"b", "a", "A"}));

  // The key event sees every compared text and may change the key: by length here.
  TStringArray k(nullptr);
  SetColumn1(k, {"ccc", "a", "bb", "dddd", "e"});
  int Calls = 0;
  k.OnBeforeSortExchange = [&](TObject*, const std::string& In, std::string& Out) {
    EXPECT_EQ(Out, In);
    ++Calls;
    // Keys of equal letters compare by length alone, so the order of texts with the same length is
    // left open in the check below.
    Out = std::string(In.size(), 'x');
  };
  std::vector<int> Progress;
  k.OnPercentDone = [&](TObject*, int p) { Progress.push_back(p); };
  int Changes = 0;
  k.OnChange = [&](TObject*) { ++Changes; };
  k.Sort(1, 0, true);
  EXPECT_GT(Calls, 0);
  const auto v = Column1(k);
  for (size_t i = 1; i < v.size(); ++i) EXPECT_LE(v[i - 1].size(), v[i].size());
  ASSERT_GE(Progress.size(), 3u);
  EXPECT_EQ(Progress.front(), 0);
  EXPECT_EQ(Progress.back(), 100);
  // A whole sort notifies once, however many rows it exchanges. Sorting a single row, below, does
  // not notify.
  EXPECT_EQ(Changes, 1);

  TStringArray single(nullptr);
  single.OnChange = [&](TObject*) { ++Changes; };
  single.Sort(1, 0, true);
  EXPECT_EQ(Changes, 1);
}

TEST(StringArray, SortsLargeTablesCompletely) {
  TStringArray a(nullptr);
  std::vector<std::string> v;
  uint32_t x = 12345;
  for (int i = 0; i < 500; ++i) {
    // A fixed start value gives the same 500 texts on each run. They sort as texts, "10" before
    // "9", which is also how std::sort orders them.
    x = x * 1103515245u + 12345u;
    v.push_back(std::to_string(x % 1000));
  }
  SetColumn1(a, v);
  a.Sort(1, 0, true);
  auto s = Column1(a);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(s, v);
}

// A plain comb sort over the stored rows, folding both keys on every comparison: the order
// equal keys end in depends on the exact sequence of exchanges, so this pins it.
std::vector<int> CombOrder(const std::vector<std::vector<std::string>>& Cols, std::vector<int> Order,
                           int Col, int ColSec, bool Ascending) {
  // Columns count from 1, stored rows from 0. Only ASCII capitals are folded.
  auto Key = [&](int c, int Row) {
    std::string s = Cols[static_cast<size_t>(c - 1)][static_cast<size_t>(Row)];
    for (char& ch : s)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return s;
  };
  const int n = static_cast<int>(Order.size());
  int Gap = n;
  bool Exchanged = true;
  // The loop ends only after a pass with gap 1 that exchanged nothing, which proves the order
  // complete.
  while (Gap > 1 || Exchanged) {
    // For 700 rows the gaps run 538, 413 and so on down to 1, where max keeps them from reaching
    // 0.
    Gap = std::max(static_cast<int>(Gap / 1.3), 1);
    Exchanged = false;
    for (int d = 0; d + Gap < n; ++d) {
      std::string a = Key(Col, Order[static_cast<size_t>(d)]);
      std::string b = Key(Col, Order[static_cast<size_t>(d + Gap)]);
      // The second column is consulted only on a tie. 0 or a negative number means there is none.
      if (a == b && ColSec >= 1) {
        a = Key(ColSec, Order[static_cast<size_t>(d)]);
        b = Key(ColSec, Order[static_cast<size_t>(d + Gap)]);
      }
      // The comparison is strict in both directions. Exchanging equal keys would keep Exchanged
      // set, and the loop would not end.
      if (Ascending ? a > b : a < b) {
        std::swap(Order[static_cast<size_t>(d)], Order[static_cast<size_t>(d + Gap)]);
        Exchanged = true;
      }
    }
  }
  return Order;
}

TEST(StringArray, SortKeepsTheCombSortOrderOfEqualKeys) {
  // Many equal keys in two columns, differing in case; column 3 tells the rows apart.
  const char* k1[] = {"a", "A", "b", "B", "ab", "", "Ab", "b "};
  const char* k2[] = {"x", "X", "y", ""};
  std::vector<std::vector<std::string>> Cols(3);
  uint32_t x = 99;
  for (int i = 0; i < 700; ++i) {
    x = x * 1103515245u + 12345u;
    // The low bits of this generator repeat in short cycles, so the choices use higher bits, and
    // different ones for each column.
    Cols[0].push_back(k1[(x >> 16) % 8]);
    Cols[1].push_back(k2[(x >> 20) % 4]);
    Cols[2].push_back(std::to_string(i));
  }
  struct Case {
    int Col, ColSec;
    bool Ascending;
  } Cases[] = {{1, 0, true}, {1, 2, true}, {1, 2, false}, {2, -1, false}, {2, 1, true}, {3, 0, false}};
  TStringArray a(nullptr);
  a.Resize(3, 700);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 700; ++r) a.SetString(c, r, Cols[static_cast<size_t>(c - 1)][static_cast<size_t>(r - 1)]);
  std::vector<int> Start(700);
  for (int i = 0; i < 700; ++i) Start[static_cast<size_t>(i)] = i;
  for (const Case& c : Cases) {
    // Each sort starts from the order the one before left, as the array's does.
    const std::vector<int> Want = CombOrder(Cols, Start, c.Col, c.ColSec, c.Ascending);
    a.Sort(c.Col, c.ColSec, c.Ascending);
    std::vector<int> Got;
    // Column 3 holds each row's starting index, so reading it in logical order gives the
    // permutation directly.
    for (int r = 1; r <= 700; ++r) Got.push_back(std::stoi(a.GetString(3, r)));
    EXPECT_EQ(Got, Want) << c.Col << "," << c.ColSec << "," << c.Ascending;
    Start = Want;
  }
}

TEST(StringArray, Find) {
  TStringArray a(nullptr);
  a.Resize(2, 4);
  const char* col1[] = {"a", "b", "b", "c"};
  // The column is entered in ascending order, as FindCellInSortedColumn requires.
  for (int r = 1; r <= 4; ++r) a.SetString(1, r, col1[r - 1]);
  a.SetString(2, 2, "Hello World");
  int c = 0, r = 0;
  // FindCell matches part of a cell, while FindCellExact needs the whole text. A bound of -1
  // leaves that side of the range open.
  EXPECT_TRUE(a.FindCell("WORLD", false, -1, -1, -1, -1, c, r));
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 2);
  EXPECT_FALSE(a.FindCell("WORLD", true, -1, -1, -1, -1, c, r));
  EXPECT_FALSE(a.FindCellExact("hello", false, -1, -1, -1, -1, c, r));
  // The search is limited to column 1 and starts at row 3, so the "b" in row 2 is passed over. The
  // end row 99 lies beyond the array and is tolerated.
  EXPECT_TRUE(a.FindCellExact("B", false, 1, 1, 3, 99, c, r));
  EXPECT_EQ(r, 3);

  EXPECT_TRUE(a.FindCellInSortedColumn("b", true, 1, -1, -1, true, r));
  EXPECT_EQ(r, 2);
  EXPECT_TRUE(a.FindCellInSortedColumn("c", true, 1, -1, -1, true, r));
  EXPECT_EQ(r, 4);
  EXPECT_FALSE(a.FindCellInSortedColumn("bb", true, 1, -1, -1, true, r));
  // The first equal row within the range, never one above it.
  EXPECT_TRUE(a.FindCellInSortedColumn("b", true, 1, 3, 4, true, r));
  EXPECT_EQ(r, 3);
  // The bounds may be given in reverse: 4 to 2 searches rows 2 to 4.
  EXPECT_TRUE(a.FindCellInSortedColumn("B", false, 1, 4, 2, true, r));
  EXPECT_EQ(r, 2);
}

TEST(StringArray, FillAndEmptiness) {
  TStringArray a(nullptr);
  a.Resize(2, 2);
  a.Fill("z");
  // Fill covers column 0 as well.
  EXPECT_EQ(a.GetString(0, 2), "z");
  EXPECT_FALSE(a.ColumnEmpty(2));
  a.Fill("");
  EXPECT_TRUE(a.ColumnEmpty(0));
  a.SetString(0, 1, "title");
  a.SetString(1, 1, "   ");
  // A cell of blanks counts as empty, and RowEmpty leaves the title in column 0 out of account.
  // ColumnEmpty does see it.
  EXPECT_TRUE(a.RowEmpty(1));
  EXPECT_FALSE(a.ColumnEmpty(0));
}

}  // namespace
}  // namespace quor
