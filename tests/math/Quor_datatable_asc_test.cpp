// Tests of TDataTable's ASC file: the exact layout written, round trips of names, cell states,
// imputed values and scale types, the cell formatter against strff, every result code of the
// import and what the table holds after it, and files that lie about their size.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "base/Quor_stringl.h"
#include "math/Quor_datatable.h"
#include "tests/math/DataTableEvents.h"
#include "platform/core/Random.h"
#include "platform/core/SafeSave.h"
#include "platform/core/TextFile.h"

namespace quor {
namespace {

constexpr uint8_t kNaN = 1, kEmpty = 2, kImputed = 32;
constexpr const char* kLine4 = "\t;row attributes, column names, row names, nominal variables\r\n";

using test::EventLog;

// Everything an ASC file carries, as text, so that a mismatch shows where it lies.
std::string Snapshot(const TDataTable* t) {
  std::ostringstream s;
  s.precision(17);
  s << "comment [" << t->Comment() << "] " << t->NrOfColumns() << "x" << t->NrOfRows() << "\n";
  for (int c = 1; c <= t->NrOfColumns(); ++c) {
    s << "col " << c << " [" << t->ColName(c) << "] scale " << int{t->MScaleType(c)};
    for (int k = 1; k <= 150; ++k)
      if (!t->NominalID(c, k).empty()) s << " " << k << "=" << t->NominalID(c, k);
    s << "\n";
  }
  for (int r = 1; r <= t->NrOfRows(); ++r) {
    s << "row " << r << " [" << t->RowName(r) << "] att " << t->RowAttrib(r) << ":";
    for (int c = 1; c <= t->NrOfColumns(); ++c)
      s << " " << t->NumericData->GetVal(c, r) << "/" << int{t->CellState(c, r)};
    s << "\n";
  }
  return s.str();
}

class DataTableAsc : public test::TempFolderTest {
 protected:
  DataTableAsc() : TempFolderTest("quor-dtasc") {}
  std::string WriteFile(const std::string& Bytes, const std::string& Name = "in.asc") const {
    const std::string name = Path(Name);
    test::WriteFileBytes(name, Bytes);
    return name;
  }
  TDataTable* Make(int nc, int nr) {
    auto* t = new TDataTable(&owner_);
    t->Resize(nc, nr);
    return t;
  }
  // A 3 x 2 table with values 1..6, names and attributes, to see what an import keeps.
  TDataTable* Filled() {
    TDataTable* t = Make(3, 2);
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r) t->SetElem(c, r, c * 10 + r);
    t->SetColName(2, "kept");
    t->SetRowAttrib(2, 7);
    t->SetComment("before");
    return t;
  }

  TComponent owner_{nullptr};
};

// The documented small table, byte for byte, and what reading it back gives.
TEST_F(DataTableAsc, TwoByOneTableLayoutAndReadBack) {
  TDataTable* t = Make(2, 1);
  t->SetColName(1, "a");
  t->SetColName(2, "b c");
  t->SetRowName(1, "r1");
  t->SetElem(1, 1, 1.5);
  t->SetIsEmpty(2, 1, true);
  const std::string file = Path("small.asc");
  ASSERT_EQ(t->ExportAsASC(file, 2), "");
  EXPECT_EQ(Contents(file), "Exported by Quor DataTable component: " + file + "\r\n" +
                                "2\t;nr. of columns\r\n1\t;nr. of rows\r\nTRUE TRUE TRUE FALSE" +
                                kLine4 + "\ta\t\"b c\"\r\n0\tr1\t        1.50\t###\r\n");

  TDataTable* u = Make(1, 1);
  u->SetComment("other");
  EXPECT_EQ(u->ImportASC(file), 0);
  EXPECT_EQ(u->NrOfColumns(), 2);
  EXPECT_EQ(u->NrOfRows(), 1);
  EXPECT_EQ(u->ColName(1), "a");
  EXPECT_EQ(u->ColName(2), "b c");
  EXPECT_EQ(u->RowName(1), "r1");
  EXPECT_EQ(u->Elem(1, 1), 1.5);
  EXPECT_EQ(u->CellState(1, 1), 0);
  EXPECT_EQ(u->CellState(2, 1), kEmpty);
  EXPECT_EQ(u->Comment(), "Exported by Quor DataTable component: " + file);
}

TEST_F(DataTableAsc, ScaleBlockListsNonIntervalColumnsWithCategories) {
  TDataTable* t = Make(4, 2);
  t->SetName("tab");
  t->SetComment("scales");
  t->AddNominalID(2, "red");
  t->AddNominalID(2, "blue");
  t->SetMScaleType(3, stOrdinal);
  t->SetNominalID(3, 5, "high");
  t->SetMScaleType(4, stRatio);
  const std::string file = Path("scales.asc");
  ASSERT_EQ(t->ExportAsASC(file, 0), "");
  const std::string text = Contents(file);
  EXPECT_NE(text.find("TRUE TRUE TRUE TRUE\t"), std::string::npos);
  EXPECT_NE(text.find("\r\n<VARTYPES>\r\n2 Nominal <1=red><2=blue>\r\n3 Ordinal <5=high>\r\n"
                      "4 Ratio \r\n</VARTYPES>\r\n"),
            std::string::npos)
      << text;

  TDataTable* u = Make(1, 1);
  ASSERT_EQ(u->ImportASC(file), 0);
  EXPECT_EQ(Snapshot(u), Snapshot(t));
  EXPECT_EQ(u->MScaleType(1), stInterval);
  EXPECT_EQ(u->NominalID(2, 2), "blue");
  EXPECT_EQ(u->MScaleType(3), stOrdinal);
}

// A table with every kind of name and cell, written and read back whole.
TEST_F(DataTableAsc, ExportThenImportGivesTheSameTable) {
  const std::vector<std::string> names = {
      "plain",       "a\"b",          "\"lead",   "trail\"",        "a \"b",
      "say \"hi\" now", "\"\"",       "two  blanks", "",            "\"quoted blank\"",
      "\xC3\xA4 \xC3\xB6", "x(.;#;.)",  "a\"\" b",
  };
  TDataTable* t = Make(static_cast<int>(names.size()), static_cast<int>(names.size()));
  t->SetComment("round trip; \"quotes\" and\ttabs stay");
  for (size_t i = 0; i < names.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    t->SetColName(k, names[i]);
    t->SetRowName(k, names[names.size() - 1 - i]);
    t->SetRowAttrib(k, k % 3 == 0 ? -k * 1000 : k);
  }
  for (int c = 1; c <= t->NrOfColumns(); ++c)
    for (int r = 1; r <= t->NrOfRows(); ++r) {
      switch ((c + 2 * r) % 5) {
        case 0: t->SetCellState(c, r, kEmpty); break;
        case 1: t->SetCellState(c, r, kNaN); break;
        case 2:
          t->SetElem(c, r, -(c * 100.0 + r) / 8);
          t->SetCellState(c, r, kImputed);
          break;
        default: t->SetElem(c, r, (c - r) * 1234.125); break;
      }
    }
  t->SetElem(1, 1, -123456789012.5);  // wider than the field
  t->SetCellState(1, 1, kImputed);
  t->AddNominalID(3, "lo");
  t->AddNominalID(3, "hi mid");
  t->SetNominalID(3, 150, "last<slot");
  t->SetMScaleType(5, stOrdinal);
  t->SetNominalID(5, 2, "b");
  t->SetMScaleType(6, stUnknown);
  t->SetMScaleType(7, stRatio);

  const std::string file = Path("all.asc");
  ASSERT_EQ(t->ExportAsASC(file, 3), "");
  TDataTable* u = Make(2, 30);
  EventLog log;
  log.Attach(u);
  ASSERT_EQ(u->ImportASC(file), 0);
  EXPECT_EQ(Snapshot(u), Snapshot(t));
  EXPECT_EQ(u->ColName(7), "\"\"");
  EXPECT_EQ(u->ColName(8), "two  blanks");
  EXPECT_EQ(u->ColName(9), "");
  EXPECT_EQ(u->ColName(10), "\"quoted blank\"");
  EXPECT_EQ(log.Tail(6), (std::vector<std::string>{"change", "cellstate", "attrib", "names",
                                                    "setup", "resize 2 30 13 13"}));
  // A second export of the copy writes the same bytes.
  const std::string again = Path("again.asc");
  u->SetComment(t->Comment());
  ASSERT_EQ(u->ExportAsASC(again, 3), "");
  EXPECT_EQ(Contents(again), Contents(file));
}

TEST_F(DataTableAsc, NamesAreStrippedAndCut) {
  TDataTable* t = Make(3, 1);
  t->SetColName(1, "  padded  ");
  t->SetColName(2, std::string(50, 'x'));
  t->SetColName(3, "\ttab\tand\rcr");  // control characters would end the name
  const std::string file = Path("names.asc");
  ASSERT_EQ(t->ExportAsASC(file, 1), "");
  TDataTable* u = Make(1, 1);
  ASSERT_EQ(u->ImportASC(file), 0);
  EXPECT_EQ(u->ColName(1), "padded");
  EXPECT_EQ(u->ColName(2), std::string(50, 'x'));
  EXPECT_EQ(u->ColName(3), "tab and cr");
  EXPECT_EQ(u->NrOfColumns(), 3);
  // Longer names in a file are cut to 50 characters, multi-byte characters kept whole.
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += "\xC3\xA4";
  ASSERT_EQ(u->ImportASC(WriteFile("c\n1\n1\nTRUE TRUE TRUE\n\"" + longName + " x\"\n0 " +
                                   longName + " 4\n")),
            0);
  EXPECT_EQ(u->ColName(1), longName.substr(0, 100));
  EXPECT_EQ(u->RowName(1), longName.substr(0, 100));
  EXPECT_EQ(u->Elem(1, 1), 4);
}

// The cell field is strff(value, 12, Precision) for every value and precision.
TEST_F(DataTableAsc, CellValuesAreFormattedAsStrff) {
  std::vector<double> values = {
      0, -0.0, 1.5, -1.5, 0.125, 0.375, 2.5, -2.5, 1.005, 9.995, 0.045, 0.0005, -0.0004,
      999999.9996, 123456789012345678.0, 1e20, 1e300, -1.7976931348623157e308, 5e-324,
      2.2250738585072014e-308, std::ldexp(1.0, -27), std::ldexp(3.0, -40), 0.1, 0.7, 1.0 / 3,
      2.0 / 3, 0.95, 0.05, 99.5, 0.5, 1e-7, 4.35, 8.345, 1234.5678949999, 9.9999999999999995,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  RandSeed = 11;
  for (int i = 0; i < 400; ++i) {
    const double m = Random() * 2 - 1;
    values.push_back(std::ldexp(m, static_cast<int>(Random() * 140) - 70));
    values.push_back(std::round(m * 1e6) / 1000 + 0.0005);  // near halves of the last decimal
  }
  // Just either side of a half in the digit after the last shown, at the distances where the
  // writer changes its way of rounding, and at the widest fields it rounds directly.
  for (double d : {2e-3, 1.001e-3, 0.999e-3, 1e-6, 1e-9, 1e-12})
    for (double scale : {1.0, 1e3, 1e8})
      for (double sign : {1.0, -1.0}) values.push_back(sign * (12345.5 + d * sign) / scale);
  for (double v : {999999999999.4, 999999999999.5, 999999999999.6, 99999999999.96, 0.96, 1.04})
    values.push_back(v);
  TDataTable* t = Make(1, static_cast<int>(values.size()));
  t->SetRowName(1, "r");
  for (size_t i = 0; i < values.size(); ++i) t->NumericData->Mat[0][i] = values[i];
  for (int precision : {0, 1, 2, 3, 5, 8, 12, 17, 18, 19, 25, -2, -1}) {
    const std::string file = Path("fmt.asc");
    ASSERT_EQ(t->ExportAsASC(file, precision), "");
    std::istringstream in(Contents(file));
    std::string line;
    for (int i = 0; i < 5; ++i) std::getline(in, line);
    for (size_t i = 0; i < values.size(); ++i) {
      ASSERT_TRUE(std::getline(in, line));
      const std::string field = line.substr(line.rfind('\t') + 1, std::string::npos);
      ASSERT_EQ(field, strff(values[i], 12, precision) + "\r")
          << "value " << values[i] << " precision " << precision;
    }
  }
}

// A table of awkward values and names, exported with precision 6: the bytes are those of an
// earlier writer kept in tests/math/data, and reading them back gives the values the text holds.
TEST_F(DataTableAsc, AwkwardTableKeepsItsBytesAndReadsBack) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string longName =
      "a \"long\" column name that runs well past the fifty characters kept";
  TDataTable* t = Make(5, 6);
  t->SetComment("two\r\nlines");
  t->SetColName(1, longName);
  t->SetColName(2, "");
  t->SetColName(3, "  x  ");
  t->SetColName(4, "q\"q");
  t->SetColName(5, std::string(80, 'w'));
  const int atts[] = {0, -1, INT_MIN, INT_MAX, 7, 12345};
  for (int r = 1; r <= 6; ++r) {
    t->SetRowAttrib(r, atts[r - 1]);
    t->SetRowName(r, r == 2 ? "" : r == 3 ? longName : "row " + std::to_string(r));
  }
  // Column by column, six rows each; state 0 cells hold NaN and infinities too.
  const double values[5][6] = {
      {-0.0, 1e-300, 1e300, -1e300, 5e-324, 1.7976931348623157e308},
      {0.5, 2.5, -0.0000004, -0.0000005, 123456.7890125, 999999.9999995},
      {nan, inf, -inf, 1.0 / 3, -2.0 / 3, 0.1},
      {1e15, 123456789012.25, -9.9999995, 4.35, 8.345, 1e-6},
      {0, 1, -1, 2.2250738585072014e-308, 1e22, 0.0000015},
  };
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 6; ++r) t->NumericData->Mat[c - 1][r - 1] = values[c - 1][r - 1];
  t->SetCellState(5, 2, kNaN);
  t->SetCellState(5, 3, kEmpty);
  t->SetCellState(4, 5, kImputed);
  t->SetCellState(1, 6, kImputed);
  t->SetMScaleType(2, stNominal);
  t->SetNominalID(2, 1, "red");
  t->SetNominalID(2, 150, "blue sky");
  t->SetMScaleType(4, stRatio);

  const std::string file = Path("awkward.asc");
  ASSERT_EQ(t->ExportAsASC(file, 6), "");
  const std::string pinned = test::FileContents(std::string(QUOR_SOURCE_DIR) +
                                                "/tests/math/data/datatable_awkward.asc");
  ASSERT_FALSE(pinned.empty());
  EXPECT_EQ(Contents(file), pinned);

  TDataTable* u = Make(1, 1);
  ASSERT_EQ(u->ImportASC(file), 0);
  EXPECT_EQ(u->Comment(), "twolines");
  EXPECT_EQ(u->ColName(1), longName.substr(0, 50));
  EXPECT_EQ(u->ColName(2), "");
  EXPECT_EQ(u->ColName(3), "x");
  EXPECT_EQ(u->ColName(4), "q\"q");
  EXPECT_EQ(u->ColName(5), std::string(50, 'w'));
  EXPECT_EQ(u->RowName(2), "");
  EXPECT_EQ(u->RowName(3), longName.substr(0, 50));
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(u->RowAttrib(r), atts[r - 1]);
  // Texts of 18 digits read back as the doubles they came from; six decimals lose the rest.
  const struct {
    int c, r;
    double v;
    uint8_t state;
  } cells[] = {
      {1, 1, 0, 0},       {1, 2, 0, 0},        {1, 3, 1e300, 0},     {1, 4, -1e300, 0},
      {1, 5, 0, 0},       {1, 6, 1.7976931348623157e308, kImputed},  {2, 1, 0.5, 0},
      {2, 3, 0, 0},       {2, 5, 123456.789012, 0},                  {3, 2, inf, 0},
      {3, 3, -inf, 0},    {3, 4, 0.333333, 0}, {4, 5, 8.345, kImputed}, {5, 2, 0, kNaN},
      {5, 3, 0, kEmpty},  {5, 5, 1e22, 0},     {5, 6, 0.000002, 0},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(std::to_string(c.c) + "," + std::to_string(c.r));
    EXPECT_EQ(u->NumericData->GetVal(c.c, c.r), c.v);
    EXPECT_FALSE(std::signbit(u->NumericData->GetVal(c.c, c.r)) && c.v == 0);
    EXPECT_EQ(u->CellState(c.c, c.r), c.state);
  }
  EXPECT_TRUE(std::isnan(u->NumericData->GetVal(3, 1)));
  EXPECT_EQ(u->CellState(3, 1), 0);
  EXPECT_EQ(u->MScaleType(2), stNominal);
  EXPECT_EQ(u->NominalID(2, 150), "blue sky");
  EXPECT_EQ(u->MScaleType(4), stRatio);
  // What was read writes the same bytes again.
  const std::string again = Path("again.asc");
  ASSERT_EQ(u->ExportAsASC(again, 6), "");
  EXPECT_EQ(Contents(again), pinned);
}

// The reader takes its file in blocks of 64 KiB; words cut by a block's end read whole.
TEST_F(DataTableAsc, CellsAcrossBlockEndsReadWhole) {
  constexpr int kCells = 14000;
  std::string cells;
  for (int i = 0; i < kCells; ++i) cells += std::to_string(i) + (i % 3 ? " " : "\r\n");
  ASSERT_GT(cells.size(), 70000u);
  for (int shift = 0; shift < 8; ++shift) {
    SCOPED_TRACE(shift);
    const std::string text = "c\r\n1\r\n" + std::to_string(kCells) +
                             "\r\nFALSE FALSE FALSE FALSE\r\n" + std::string(shift, ' ') + cells;
    TDataTable* t = Make(1, 1);
    ASSERT_EQ(t->ImportASC(WriteFile(text)), 0);
    ASSERT_EQ(t->NrOfRows(), kCells);
    for (int i = 0; i < kCells; ++i) ASSERT_EQ(t->Elem(1, i + 1), i) << i;
  }
}

// Every code, with the state the table is left in.
TEST_F(DataTableAsc, ResultCodesAndWhatTheTableKeeps) {
  const std::string h3 = "c\r\n3\r\n2\r\nTRUE TRUE TRUE\r\n a b c\r\n";
  struct Case {
    const char* what;
    std::string text;
    int code;
    int cols, rows;  // after the import; 0 for an unchanged table
    double elem21;   // cell (2, 1) after a change
  };
  const Case cases[] = {
      {"complete", h3 + "1 r1 1 2 3\r\n2 r2 4 5 6\r\n", 0, 3, 2, 2},
      {"columns not a number", "c\r\nx\r\n2\r\nTRUE TRUE TRUE\r\n", -1, 0, 0, 0},
      {"rows not a number", "c\r\n3\r\n\r\nTRUE TRUE TRUE\r\n", -2, 0, 0, 0},
      {"flag word", "c\r\n3\r\n2\r\nTRUE MAYBE TRUE\r\n", -3, 0, 0, 0},
      {"line feed in comment", "c\nd\r\n3\r\n2\r\nTRUE TRUE TRUE\r\n", -4, 0, 0, 0},
      {"no columns", "c\r\n0\r\n2\r\nTRUE TRUE TRUE\r\n", -1, 0, 0, 0},
      {"no rows", "c\r\n3\r\n-4\r\nTRUE TRUE TRUE\r\n", -2, 0, 0, 0},
      {"columns beyond the file", "c\n1000000000\n1000000000\nTRUE TRUE TRUE\n", -1, 0, 0, 0},
      {"cells beyond the file", "c\n3\n1000000000\nTRUE TRUE TRUE\na b c\n0 r 1 2 3\n", -2, 0, 0,
       0},
      {"attribute not a number", h3 + "1 r1 1 2 3\r\nx2 r2 4 5 6\r\n", -5, 3, 2, 2},
      {"attribute beyond Integer", h3 + "1e10 r1 1 2 3\r\n2 r2 4 5 6\r\n", -5, 3, 1, 0},
      {"comma as decimal point", h3 + "1 r1 1 2 3\r\n2 r2 4 1,5 6\r\n", -6, 3, 2, 2},
      {"value missing at the end", h3 + "1 r1 1 2 3\r\n2 r2 4 5", -6, 3, 2, 2},
      {"rows missing at the end", "c\n3\n3\nTRUE TRUE TRUE\na b c\n1 r1 1 2 3\n", -5, 3, 2, 2},
      {"name and values missing", "c\n3\n1\nTRUE TRUE TRUE\na b c\n1", -6, 3, 1, 0},
      {"broken imputed value", h3 + "1 r1 1 ( x) 3\r\n2 r2 4 5 6\r\n", -6, 3, 1, 0},
      {"empty file", "", -1, 0, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TDataTable* t = Filled();
    const std::string before = Snapshot(t);
    EventLog log;
    log.Attach(t);
    EXPECT_EQ(t->ImportASC(WriteFile(k.text)), k.code);
    if (k.cols == 0) {
      EXPECT_EQ(Snapshot(t), before);
      EXPECT_EQ(log.Tail(1), std::vector<std::string>{"resize 3 2 3 2"});
    } else {
      EXPECT_EQ(t->NrOfColumns(), k.cols);
      EXPECT_EQ(t->NrOfRows(), k.rows);
      EXPECT_EQ(t->ColName(2), "b");
      EXPECT_EQ(t->Comment(), "c");
      EXPECT_EQ(t->Elem(2, 1), k.elem21);
    }
    // Whatever happened, the table relays its matrix's changes again.
    t->NumericData->SetVal(1, 1, 99);
    EXPECT_EQ(log.names.back(), "change");
  }

  // The failing row keeps what it had read; the rest of it is 0.
  TDataTable* t = Filled();
  ASSERT_EQ(t->ImportASC(WriteFile(h3 + "1 r1 1 2 3\r\n2 r2 4 1,5 6\r\n7 r3 7 8 9\r\n")), -6);
  EXPECT_EQ(t->RowName(2), "r2");
  EXPECT_EQ(t->RowAttrib(2), 2);
  EXPECT_EQ(t->Elem(1, 2), 4);
  EXPECT_EQ(t->Elem(2, 2), 0);
  EXPECT_EQ(t->Elem(3, 1), 3);

  // A missing file changes nothing and fires nothing.
  EventLog log;
  log.Attach(t);
  const std::string before = Snapshot(t);
  EXPECT_EQ(t->ImportASC(Path("missing.asc")), -8);
  EXPECT_EQ(Snapshot(t), before);
  EXPECT_TRUE(log.names.empty());
}

// Files from other writers: LF or CR line ends, rows over several lines, no final line break,
// rounded attributes, no optional parts.
TEST_F(DataTableAsc, LenientLayoutsOfHandWrittenFiles) {
  TDataTable* t = Make(1, 1);
  ASSERT_EQ(t->ImportASC(WriteFile("c\r2\r3\rtrue false true true\r2.5 x 1\r\n2\r3.5 y 3e2 4\r"
                                   "-2.5 z -0.125 .5")),
            0);
  EXPECT_EQ(t->NrOfColumns(), 2);
  EXPECT_EQ(t->NrOfRows(), 3);
  EXPECT_EQ(t->ColName(1), "C-1");
  EXPECT_EQ((std::vector<int>{t->RowAttrib(1), t->RowAttrib(2), t->RowAttrib(3)}),
            (std::vector<int>{2, 4, -2}));
  EXPECT_EQ(t->RowName(3), "z");
  EXPECT_EQ(t->Elem(1, 1), 1);
  EXPECT_EQ(t->Elem(2, 1), 2);
  EXPECT_EQ(t->Elem(1, 2), 300);
  EXPECT_EQ(t->Elem(2, 2), 4);
  EXPECT_EQ(t->Elem(1, 3), -0.125);
  EXPECT_EQ(t->Elem(2, 3), 0.5);  // the last value without a line break is complete

  // Three words: no names at all and no scale block.
  ASSERT_EQ(t->ImportASC(WriteFile("c\n2\n1\nFALSE FALSE FALSE ;comment\n7 8\n<VARTYPES>\n"
                                   "1 Nominal <1=a>\n</VARTYPES>\n")),
            0);
  EXPECT_EQ(t->RowName(1), "R-1");
  EXPECT_EQ(t->Elem(2, 1), 8);
  EXPECT_EQ(t->MScaleType(1), stInterval);
  // NAN and ### are exact tokens; other spellings are values or errors.
  ASSERT_EQ(t->ImportASC(WriteFile("c\n3\n1\nFALSE FALSE FALSE\nNAN ### inf\n")), 0);
  EXPECT_EQ(t->CellState(1, 1), kNaN);
  EXPECT_EQ(t->CellState(2, 1), kEmpty);
  EXPECT_EQ(t->CellState(3, 1), 0);
  EXPECT_EQ(t->Elem(3, 1), std::numeric_limits<double>::infinity());
  EXPECT_EQ(t->ImportASC(WriteFile("c\n1\n1\nFALSE FALSE FALSE\nNaN#\n")), -6);
}

TEST_F(DataTableAsc, ScaleBlockLinesAreReadForgivingly) {
  const std::string head = "c\n3\n1\nFALSE FALSE FALSE TRUE\n1 2 3\n";
  TDataTable* t = Make(1, 1);
  ASSERT_EQ(t->ImportASC(WriteFile(head + "1 Nominal <1=outside>\n  <vartypes>  \n\n"
                                   "  1   nominal <1=a b><x=bad><3><2=c=d><150=z><151=no>\n"
                                   "2 INTERVAL <1=q>\n3 ordinal <2=unfinished\n9 Nominal <1=a>\n"
                                   "</VarTypes>\n1 Ratio\n")),
            0);
  EXPECT_EQ(t->MScaleType(1), stNominal);
  EXPECT_EQ(t->NominalID(1, 1), "a b");
  EXPECT_EQ(t->NominalID(1, 2), "c=d");
  EXPECT_EQ(t->NominalID(1, 3), "");
  EXPECT_EQ(t->NominalID(1, 150), "z");
  EXPECT_EQ(t->MScaleType(2), stInterval);
  EXPECT_EQ(t->MScaleType(3), stOrdinal);
  EXPECT_EQ(t->NominalID(3, 2), "");

  // A column number that is no integer raises; the table is loaded and relays changes again.
  EventLog log;
  log.Attach(t);
  EXPECT_THROW(t->ImportASC(WriteFile(head + "<VARTYPES>\nx Nominal <1=a>\n</VARTYPES>\n")),
               EConvertError);
  EXPECT_EQ(t->Elem(3, 1), 3);
  EXPECT_EQ(log.names.back(), "resize 3 1 3 1");
  t->NumericData->SetVal(1, 1, 5);
  EXPECT_EQ(log.names.back(), "change");
}

// The import gives the table a matrix of its own; a caller's matrix is left alive, detached.
TEST_F(DataTableAsc, ImportReplacesTheMatrix) {
  auto* ext = new TMatrix(&owner_);
  ext->Resize(2, 2);
  ext->SetVal(1, 1, 42);
  TDataTable* t = Make(1, 1);
  t->AssignAnotherDataMatrix(ext);
  int cellEvents = 0;
  t->OnChangeCellState = [&](TObject*) { ++cellEvents; };
  ASSERT_EQ(t->ImportASC(WriteFile("c\n3\n1\nFALSE FALSE FALSE\nNAN 1 ###\n")), 0);
  EXPECT_NE(t->NumericData, ext);
  EXPECT_FALSE(ext->OnChange);
  EXPECT_FALSE(ext->OnSortExchange);
  EXPECT_EQ(ext->GetVal(1, 1), 42);
  EXPECT_EQ(ext->NrOfColumns(), 2);
  EXPECT_EQ(cellEvents, 3);  // one per cell that became 1 or 2, one at the end
  delete t;                  // frees its own matrix, not the caller's
  EXPECT_EQ(ext->GetVal(1, 1), 42);
}

TEST_F(DataTableAsc, ExportFailures) {
  TDataTable* t = Make(2, 2);
  const std::string noDir = Path("no/such/dir.asc");
  EXPECT_NE(t->ExportAsASC(noDir, 2), "");
  EXPECT_FALSE(std::filesystem::exists(noDir));
  // A write that fails midway raises, keeps the old file and leaves no partial one beside it.
  const std::string kept = Path("kept.asc");
  ASSERT_EQ(t->ExportAsASC(kept, 2), "");
  const std::string old = Contents(kept);
  t->Resize(50, 2000);
  {
    TSaveByteLimit full(4096);
    EXPECT_THROW(t->ExportAsASC(kept, 2), EInOutError);
  }
  EXPECT_EQ(Contents(kept), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()), 1);
  // A caller's matrix shrunk behind the table's back: its missing cells are written as 0.
  auto* ext = new TMatrix(&owner_);
  ext->Resize(2, 2);
  TDataTable* v = Make(1, 1);
  v->AssignAnotherDataMatrix(ext);
  ext->Resize(1, 1);
  ext->SetVal(1, 1, 3);
  const std::string file = Path("shrunk.asc");
  ASSERT_EQ(v->ExportAsASC(file, 0), "");
  TDataTable* w = Make(1, 1);
  ASSERT_EQ(w->ImportASC(file), 0);
  EXPECT_EQ(w->NrOfColumns(), 2);
  EXPECT_EQ(w->Elem(1, 1), 3);
  EXPECT_EQ(w->Elem(2, 2), 0);
  // A line break in the file name of the default comment would split the header.
  const std::string odd = Path("line\nbreak.asc");
  ASSERT_EQ(Make(1, 1)->ExportAsASC(odd, 0), "");
  ASSERT_EQ(w->ImportASC(odd), 0);
  EXPECT_EQ(w->Comment(), "Exported by Quor DataTable component: " + dir_ + "line break.asc");
}

// Endless input (a device) ends the import in its error codes within a memory and time limit,
// and so does a run of separators or a cell token beyond what any real file holds.
TEST_F(DataTableAsc, EndlessOrOverlongInputEndsInAnErrorCode) {
  if (std::filesystem::exists("/dev/zero"))
    test::ExpectBounded([] { TDataTable t(nullptr); return -t.ImportASC("/dev/zero"); }, 1);
  const std::string header = "c\r\n2\r\n1\r\nFALSE FALSE FALSE\r\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"separators", header + "1" + std::string((16 << 20) + 10, ' ') + "2\r\n"},
      {"cell", header + "1 " + std::string((16 << 20) + 10, '7') + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TDataTable* t = Make(1, 1);
    EXPECT_EQ(t->ImportASC(WriteFile(c.text)), -6);
    EXPECT_EQ(t->Elem(1, 1), 1);
  }
}

}  // namespace
}  // namespace quor
