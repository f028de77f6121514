// The report list's data store: sizes and names, the check-state character, sorting through the
// string array's order, Assign, and the list file written and read back (escapes, radio
// columns, identifiers, bounds, damaged bodies), checked by xmllint where it is installed.
#include "controls/Quor_replist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestSupport.h"

namespace quor::test {
namespace {

// Exercises the store without any view, first in memory and then through files in a temporary
// folder. Cells are addressed by column and row from 1, with column 0 as an extra hidden text, and
// a check state is kept as the first character of the stored cell. Sorting goes through Cells(),
// while the sort column is recorded on the store separately. The file tests fill one store, write
// it, load it into a second one and compare the two, or feed hand-written bodies to the loader.
std::string Slurp(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RLDataFile : public TempFolderTest {};

TEST(RLData, NewStoreAndColumnCount) {
  TRLData d(nullptr);
  EXPECT_EQ(d.NrOfColumns(), 1);
  EXPECT_EQ(d.NrOfRows(), 0);
  EXPECT_EQ(d.ColumnName(1), "C-1");
  EXPECT_EQ(d.CommonHeader(), "Quor Report Listview");
  EXPECT_EQ(d.SortColumn(), -1);
  // A store keeps at least one column, whereas the row count may fall to 0 and a negative count is
  // taken as 0.
  d.SetNrOfColumns(0);
  EXPECT_EQ(d.NrOfColumns(), 1);
  d.SetNrOfColumns(2);
  d.SetColumnName(2, "Kept");
  // Growing keeps the names already set, and new columns are named after their own number.
  d.SetNrOfColumns(4);
  EXPECT_EQ(d.ColumnName(2), "Kept");
  EXPECT_EQ(d.ColumnName(3), "C-3");
  EXPECT_EQ(d.ColumnName(4), "C-4");
  d.SetNrOfRows(-3);
  EXPECT_EQ(d.NrOfRows(), 0);
}

TEST(RLData, InvalidIndicesAndCuts) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  // Writes outside the range are dropped and reads there give an empty text. Row 0 is outside, but
  // column 0 is valid, as the last lines show.
  d.SetElem(3, 1, "x");
  d.SetElem(1, 3, "x");
  EXPECT_EQ(d.Elem(3, 1), "");
  EXPECT_EQ(d.Elem(1, 0), "");
  EXPECT_EQ(d.CheckMode(0), cmNone);
  EXPECT_FALSE(d.Checked(9, 1));
  // Names are cut to 50 characters and formats to 80, without an error.
  d.SetColumnName(1, std::string(60, 'n'));
  d.SetColumnFormat(1, std::string(90, 'f'));
  EXPECT_EQ(d.ColumnName(1).size(), 50u);
  EXPECT_EQ(d.ColumnFormat(1).size(), 80u);
  d.SetElem(0, 1, "hidden");
  EXPECT_EQ(d.Elem(0, 1), "hidden");
}

TEST(RLData, ClearingRowsForgetsTheirTexts) {
  TRLData d(nullptr);
  d.SetNrOfRows(2);
  d.SetElem(1, 1, "old");
  // Going through zero rows must discard the texts. If only the count changed, "old" would come
  // back with the next row.
  d.SetNrOfRows(0);
  d.SetNrOfRows(1);
  EXPECT_EQ(d.Elem(1, 1), "");
}

TEST(RLData, CheckModeConversions) {
  TRLData d(nullptr);
  d.SetNrOfRows(3);
  d.SetElem(1, 1, "a");
  d.SetElem(1, 3, "b");
  int changes = 0;
  d.Cells()->OnChange = [&](TObject*) { ++changes; };
  d.SetCheckMode(1, cmBox);
  // The conversion rewrites the stored cells with a state character in front, yet it must not be
  // reported as an edit.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(d.StoredCell(1, 1), " a");
  // An empty cell gets no state character and counts as unchecked. Checking it later stores a lone
  // X, which still reads as an empty text.
  EXPECT_EQ(d.StoredCell(1, 2), "");
  EXPECT_EQ(d.StoredCell(1, 3), " b");
  EXPECT_EQ(d.Elem(1, 1), "a");
  EXPECT_EQ(d.Elem(1, 2), "");
  EXPECT_TRUE(d.CheckedColumn(1));
  EXPECT_FALSE(d.Checked(1, 2));
  d.SetChecked(1, 2, true);
  EXPECT_EQ(d.StoredCell(1, 2), "X");
  d.SetChecked(1, 1, true);
  d.SetElem(1, 1, "new");  // keeps the state character
  EXPECT_EQ(d.StoredCell(1, 1), "Xnew");
  d.SetCheckMode(1, cmRadio);  // box to radio unchecks all
  for (int r = 1; r <= 3; ++r) EXPECT_FALSE(d.Checked(1, r)) << r;
  d.SetChecked(1, 3, true);
  // In a radio column, checking row 1 clears row 3.
  d.SetChecked(1, 1, true);
  EXPECT_TRUE(d.Checked(1, 1));
  EXPECT_FALSE(d.Checked(1, 3));
  d.SetCheckMode(1, cmBox);  // radio to box keeps the cells
  EXPECT_TRUE(d.Checked(1, 1));
  // Leaving check mode strips the state character, so the plain texts return.
  d.SetCheckMode(1, cmNone);
  EXPECT_EQ(d.Elem(1, 1), "new");
  EXPECT_EQ(d.Elem(1, 3), "b");
}

TEST(RLData, SortMovesRowsWithTheirAttributes) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(3);
  const char* names[] = {"bob", "Carl", "anna"};
  for (int r = 1; r <= 3; ++r) {
    d.SetElem(1, r, names[r - 1]);
    d.SetElem(2, r, std::to_string(r));
  }
  d.SetRowAttrib(2, kRLSelectedBit);
  // The expected order anna, bob, Carl ignores case; a plain byte order would put Carl first.
  d.Cells()->Sort(1, -1, true);
  EXPECT_EQ(d.Elem(1, 1), "anna");
  EXPECT_EQ(d.Elem(1, 3), "Carl");
  EXPECT_EQ(d.Elem(2, 3), "2");
  // The selected bit was set on row 2, Carl's row, and has moved with it to row 3.
  EXPECT_EQ(d.RowAttrib(3), kRLSelectedBit);
  d.SetSortColumn(1);
  // Undoing the sort brings back the entry order along with the attributes, so the bit is on row 2
  // again.
  d.UnSort();
  EXPECT_EQ(d.SortColumn(), -1);
  EXPECT_EQ(d.Elem(1, 1), "bob");
  EXPECT_EQ(d.RowAttrib(2), kRLSelectedBit);
}

TEST(RLData, ResizingDropsTheRecordedSort) {
  TRLData d(nullptr);
  d.SetNrOfRows(2);
  d.SetElem(1, 1, "b");
  d.SetElem(1, 2, "a");
  d.Cells()->Sort(1, -1, true);
  d.SetSortColumn(1);
  d.SetNrOfRows(3);  // the store is back in entry order
  EXPECT_EQ(d.SortColumn(), -1);
  EXPECT_EQ(d.Elem(1, 1), "b");
}

TEST(RLData, SortKeysPassTheExchangeHook) {
  TRLData d(nullptr);
  d.SetNrOfRows(3);
  d.SetElem(1, 1, "10");
  d.SetElem(1, 2, "9");
  d.SetElem(1, 3, "100");
  // Numbers padded to equal width sort numerically.
  d.OnBeforeSortExchange = [](TObject*, const std::string& In, std::string& Out) {
    // Only the key is changed: "9" is compared as 00000009 and "10" as 00000010, while the cells
    // keep their own text. Unpadded, the order would be 10, 100, 9.
    Out = std::string(8 - In.size(), '0') + In;
  };
  d.Cells()->Sort(1, -1, true);
  EXPECT_EQ(d.Elem(1, 1), "9");
  EXPECT_EQ(d.Elem(1, 3), "100");
}

TEST(RLData, AssignCopiesOrderAttributesAndMetadata) {
  TRLData a(nullptr);
  a.SetNrOfColumns(2);
  a.SetNrOfRows(3);
  // The rows are entered as c, b, a, so the ascending sort below reverses them and makes sorted
  // order and entry order differ.
  for (int r = 1; r <= 3; ++r) a.SetElem(1, r, std::string(1, char('d' - r)));
  a.SetElem(0, 2, "h2");
  a.SetRowAttrib(1, kRLDisabledBit);
  a.SetCheckMode(2, cmBox);
  a.SetChecked(2, 3, true);
  a.SetColumnFormat(1, "[i][60]");
  a.SetComment("note");
  a.SetDataID("abc");
  a.Cells()->Sort(1, -1, true);
  a.SetSortColumn(1);
  TRLData b(nullptr);
  b.Assign(&a);
  EXPECT_EQ(b.NrOfRows(), 3);
  EXPECT_EQ(b.SortColumn(), 1);
  EXPECT_EQ(b.Comment(), "note");
  EXPECT_EQ(b.DataID(), "abc");
  EXPECT_EQ(b.ColumnFormat(1), "[i][60]");
  EXPECT_EQ(b.CheckMode(2), cmBox);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(b.Elem(1, r), a.Elem(1, r)) << r;
    EXPECT_EQ(b.Elem(0, r), a.Elem(0, r)) << r;
    EXPECT_EQ(b.RowAttrib(r), a.RowAttrib(r)) << r;
    EXPECT_EQ(b.Checked(2, r), a.Checked(2, r)) << r;
  }
  b.UnSort();  // the copy keeps the entry order too
  EXPECT_EQ(b.Elem(1, 1), "c");
  // The disabled bit belongs to the row entered first, so it must return to row 1 with its text
  // "c".
  EXPECT_EQ(b.RowAttrib(1), kRLDisabledBit);
}

// A list with every kind of text the file has to carry.
void FillSample(TRLData& d) {
  d.SetNrOfColumns(4);
  d.SetNrOfRows(3);
  d.SetColumnName(1, "Name & \"Co\"");
  d.SetColumnName(2, "Ok?");
  d.SetColumnName(3, "Pick");
  d.SetColumnName(4, "Größe");
  d.SetColumnFormat(1, "[s][120]<a & b>");
  d.SetColumnFormat(4, "[l][80]x|\"y\"|");
  d.SetCheckMode(2, cmBox);
  d.SetCheckMode(3, cmRadio);
  d.SetComment("a < b > c & \"d\"");
  d.SetCommonHeader("Köpfe & Zahlen");
  // The first text looks like an entity but is literal, so its ampersand has to be escaped again
  // on writing. The third covers characters of two and three bytes.
  const char* texts[] = {"&lt; typed", "5 > 3 & \"q\"", "Zoë ≈ 日本"};
  for (int r = 1; r <= 3; ++r) {
    d.SetElem(1, r, texts[r - 1]);
    d.SetElem(2, r, "box" + std::to_string(r));
    // The empty radio cell in row 2 checks that a cell without text or state survives the trip.
    d.SetElem(3, r, r == 2 ? "" : "radio" + std::to_string(r));
    d.SetElem(4, r, "ü" + std::to_string(r));
    d.SetElem(0, r, "h<" + std::to_string(r));
  }
  d.SetChecked(2, 1, true);
  d.SetChecked(2, 2, true);
  d.SetChecked(3, 3, true);
}

// The size checks come first because the loops rely on equal counts; a failure there leaves this
// helper but not the calling test. DataID is not compared, since a list may be saved under another
// identifier than its own.
void ExpectSameList(const TRLData& a, const TRLData& b) {
  ASSERT_EQ(a.NrOfColumns(), b.NrOfColumns());
  ASSERT_EQ(a.NrOfRows(), b.NrOfRows());
  EXPECT_EQ(a.Comment(), b.Comment());
  EXPECT_EQ(a.CommonHeader(), b.CommonHeader());
  for (int c = 1; c <= a.NrOfColumns(); ++c) {
    EXPECT_EQ(a.ColumnName(c), b.ColumnName(c)) << c;
    EXPECT_EQ(a.ColumnFormat(c), b.ColumnFormat(c)) << c;
    EXPECT_EQ(a.CheckMode(c), b.CheckMode(c)) << c;
  }
  // Columns start at 0 here so that the hidden text of each row is compared too.
  for (int r = 1; r <= a.NrOfRows(); ++r)
    for (int c = 0; c <= a.NrOfColumns(); ++c) {
      EXPECT_EQ(a.Elem(c, r), b.Elem(c, r)) << c << "," << r;
      EXPECT_EQ(a.Checked(c, r), b.Checked(c, r)) << c << "," << r;
    }
}

TEST_F(RLDataFile, RoundTripKeepsEscapedTextsUtf8AndRadioColumns) {
  TRLData a(nullptr);
  FillSample(a);
  // The identifier given here goes into the file with its case kept, but the loaded store reports
  // it in lower case.
  a.SaveAsXMLFile(Path("l.xml"), "MyList");
  const std::string text = Slurp(Path("l.xml"));
  EXPECT_NE(text.find("<replist sig=\"QuorSuite\" vers=\"1021\" id=\"MyList\">"), std::string::npos);
  EXPECT_NE(text.find("<colname ix=\"3\" checkmode=\"radio\">Pick</colname>"), std::string::npos);
  EXPECT_NE(text.find("<checkedcolumn ix=\"2\" />"), std::string::npos);
  EXPECT_NE(text.find("&amp;lt; typed"), std::string::npos);
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  TRLData b(nullptr);
  // An empty identifier accepts the first list in the file.
  ASSERT_TRUE(b.LoadFromXMLFile(Path("l.xml"), ""));
  EXPECT_EQ(b.DataID(), "mylist");
  ExpectSameList(a, b);
  EXPECT_EQ(b.Elem(1, 1), "&lt; typed");
}

TEST_F(RLDataFile, WrittenFilesAreWellFormedXml) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint missing";
  TRLData a(nullptr);
  FillSample(a);
  a.SetDataID("quote\"id & <x>");
  // With no identifier given, the store's own DataID is written, here with a quote, an ampersand
  // and angle brackets that must be escaped inside an attribute.
  a.SaveAsXMLFile(Path("x.xml"), "");
  const std::string cmd = "xmllint --noout '" + Path("x.xml") + "' 2>" + Path("err.txt");
  EXPECT_EQ(std::system(cmd.c_str()), 0) << Slurp(Path("err.txt"));
  TRLData b(nullptr);
  ASSERT_TRUE(b.LoadFromXMLFile(Path("x.xml"), "QUOTE\"ID & <X>"));
  ExpectSameList(a, b);
}

TEST_F(RLDataFile, FindsListsByIdentifierInAnyCase) {
  TTextFile f;
  AssignFile(f, Path("many.xml"));
  Rewrite(f);
  WriteLn(f, "<?xml version=\"1.0\"?>");
  WriteLn(f, "<lists>");
  const char* ids[] = {"First", "Test", "Third"};
  // Three separate stores are written one after another into the same open file, inside a root
  // element that the test writes itself.
  for (int i = 0; i < 3; ++i) {
    TRLData d(nullptr);
    d.SetNrOfRows(1);
    d.SetElem(1, 1, std::string("row of ") + ids[i]);
    d.WriteToOpenXMLFile(f, false, ids[i]);
  }
  WriteLn(f, "</lists>");
  CloseFile(f);
  struct Case {
    const char* Wanted;
    bool Found;
    const char* Text;
  } cases[] = {{"test", true, "row of Test"}, {"THIRD", true, "row of Third"},
               {"", true, "row of First"}, {"fourth", false, ""}};
  for (const Case& c : cases) {
    TRLData d(nullptr);
    EXPECT_EQ(d.LoadFromXMLFile(Path("many.xml"), c.Wanted), c.Found) << c.Wanted;
    if (c.Found) EXPECT_EQ(d.Elem(1, 1), c.Text) << c.Wanted;
  }
}

// The closing tag is left to the body, so a case can end in the middle of an element.
std::string Header(const std::string& Body) {
  return "<?xml version=\"1.0\"?>\n<replist sig=\"QuorSuite\" vers=\"1021\" id=\"t\">\n" + Body;
}

TEST_F(RLDataFile, DamagedOrOversizedBodies) {
  // Cols and Rows are the sizes expected after the load, even a failed one, since what was read
  // before the stop is kept. For example, 1000 columns are accepted, but the 100000 rows that
  // follow would make 100 million cells, so the load fails with 1000 columns and the old row
  // count.
  struct Case {
    const char* Name;
    std::string Body;
    bool Ok;
    int Cols, Rows;
    const char* Cell11;
  } cases[] = {
      {"zero rows keep the count", "<numcols>2</numcols><numrows>0</numrows></replist>", true, 2, 5, ""},
      {"unknown element stops", "<numcols>2</numcols><numrows>2</numrows><cell ix=\"1\" iy=\"1\">a</cell>"
                                "<bogus>x</bogus><cell ix=\"2\" iy=\"1\">b</cell></replist>", false, 2, 2, "a"},
      {"cut off", "<numcols>3</numcols><numrows>2</numrows><cell ix=\"1\" iy=\"1\">kept</cell><cell ix=", false, 3, 2, "kept"},
      {"bad indices ignored", "<numrows>1</numrows><cell ix=\"9\" iy=\"1\">x</cell><cell ix=\"1\" iy=\"-4\">y</cell>"
                              "<cell ix=\"1\" iy=\"1\">z</cell></replist>", true, 1, 1, "z"},
      {"too many columns", "<numcols>5000</numcols></replist>", false, 1, 5, ""},
      {"too many rows", "<numrows>2000000000</numrows></replist>", false, 1, 5, ""},
      {"too many cells", "<numcols>1000</numcols><numrows>100000</numrows></replist>", false, 1000, 5, ""},
      {"no list at all", "", false, 1, 5, ""},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(c.Name) == "no list at all" ? "<other/>\n" : Header(c.Body);
    WriteFileBytes(Path("d.xml"), text);
    TRLData d(nullptr);
    // Five rows beforehand reveal whether the loader touched the count: a row count of 0 or a
    // refused one leaves it at 5.
    d.SetNrOfRows(5);
    EXPECT_EQ(d.LoadFromXMLFile(Path("d.xml"), ""), c.Ok) << c.Name;
    EXPECT_EQ(d.NrOfColumns(), c.Cols) << c.Name;
    EXPECT_EQ(d.NrOfRows(), c.Rows) << c.Name;
    EXPECT_EQ(d.Elem(1, 1), c.Cell11) << c.Name;
  }
  TRLData d(nullptr);
  EXPECT_FALSE(d.LoadFromXMLFile(Path("missing.xml"), ""));
}

TEST_F(RLDataFile, ProgressRunsFromZeroToHundred) {
  TRLData a(nullptr);
  a.SetNrOfColumns(3);
  a.SetNrOfRows(400);
  for (int r = 1; r <= 400; ++r) a.SetElem(1, r, "r" + std::to_string(r));
  std::vector<int> seen;
  a.OnPercentDone = [&](TObject*, int p) { seen.push_back(p); };
  a.SaveAsXMLFile(Path("p.xml"), "p");
  // At least three reports mean that something is reported between the first 0 and the final 100.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  for (int p : seen) EXPECT_TRUE(p >= 0 && p <= 100) << p;
  // The second store gets a copy of the same handler, which still appends to this vector, so the
  // values from saving must go first.
  seen.clear();
  TRLData b(nullptr);
  b.OnPercentDone = a.OnPercentDone;
  ASSERT_TRUE(b.LoadFromXMLFile(Path("p.xml"), "P"));
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
}

}  // namespace
}  // namespace quor::test
