// Tests of TDataTable's statistics over cells: which cells count by scale and state, means,
// extremes, quartiles and percentiles, normalisations, covariance modes and the checksums.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "math/Quor_datatable.h"

namespace quor {
namespace {

// Builds small tables from lists of numbers, runs TDataTable's statistics on them and compares the
// results with known values. The fixture passes owner_ as owner to the tables, vectors and
// matrices, and tables built by Make report their changes to one shared counter. Cells are
// addressed as column, then row, both from 1. Range calls take first column, first row, last
// column, last row, and a pair of zeros leaves that direction unrestricted. A cell's state is a
// set of bits: 2 means empty, 1 means not a number, and the higher bits serve as marks.
constexpr uint8_t kEmpty = 2;

class DataTableStatsTest : public ::testing::Test {
 protected:
  // One column per list of values; NaN in a list marks an empty cell.
  TDataTable* Make(const std::vector<std::vector<double>>& cols) {
    // The raw pointer is never deleted here; the table is registered with owner_, and
    // DestroyComponents() can drop it earlier.
    auto* t = new TDataTable(&owner_);
    // Only the first table alive under owner_ gets the name. A test that checks a message
    // containing "tab" must therefore build its table while no other holds that name.
    if (owner_.FindComponent("tab") == nullptr) t->SetName("tab");  // names are unique
    size_t nr = 0;
    for (const auto& c : cols) nr = std::max(nr, c.size());
    // The longest list sets the row count. Cells below a shorter list are not marked empty; they
    // stay number cells holding 0 and so enter the statistics.
    t->Resize(static_cast<int>(cols.size()), static_cast<int>(nr));
    for (size_t c = 0; c < cols.size(); ++c)
      for (size_t r = 0; r < cols[c].size(); ++r) {
        const int ci = static_cast<int>(c) + 1, ri = static_cast<int>(r) + 1;
        if (std::isnan(cols[c][r]))
          t->SetCellState(ci, ri, kEmpty);
        else
          t->SetElem(ci, ri, cols[c][r]);
      }
    // Attached after filling, so building the table does not raise the counter. Later setup calls
    // can, which is why tests set changes to 0 just before the call they measure.
    t->OnChange = [this](TObject*) { ++changes; };
    return t;
  }
  // Copies the 1-based vector into a 0-based std::vector, so that a whole result can be compared
  // in one expectation.
  static std::vector<double> Values(const TVector* v) {
    std::vector<double> r;
    for (int i = 1; i <= v->NrOfElem(); ++i) r.push_back(v->GetVal(i));
    return r;
  }
  TVector* Vec(int n) {
    auto* v = new TVector(&owner_);
    v->Resize(n);
    return v;
  }
  // Runs f and returns the message of the exception it raises. Only type E is caught: any other
  // type escapes and fails the test, and a silent return gives a text that matches no expected
  // message.
  template <typename E, typename F>
  static std::string MessageOf(F f) {
    try {
      f();
    } catch (const E& e) {
      return e.Message();
    }
    return "(nothing raised)";
  }

  TComponent owner_{nullptr};
  int changes = 0;
};

// Marks an empty cell in the lists given to Make. NaN compares unequal even to itself, so Make has
// to detect it with std::isnan. Inside MessageOf the template parameter of the same name hides
// this constant.
const double E = std::nan("");

// The same cells count differently in a numeric and in a nominal column.
TEST_F(DataTableStatsTest, CountsByScaleAndState) {
  TDataTable* t = Make({{2, 4, E}, {2, 4, E}});
  t->SetMScaleType(2, stNominal);
  t->SetIsImputed(1, 2, true);
  // Only the 2 and 4 of column 1 count as numeric. Valid cells include the nominal column as well,
  // giving 4, and each column adds one empty cell.
  EXPECT_EQ(t->CountNumCells(0, 0, 0, 0), 2);
  EXPECT_EQ(t->CountValidCells(0, 0, 0, 0), 4);
  EXPECT_EQ(t->CountEmptyCells(0, 0, 0, 0), 2);
  EXPECT_EQ(t->CountImputedCells(0, 0, 0, 0), 1);
  // The range is column 2, rows 1 to 3: its two filled cells are valid, but none is numeric
  // because the column is nominal.
  EXPECT_EQ(t->CountValidCells(2, 1, 2, 3), 2);
  EXPECT_EQ(t->CountNumCells(2, 1, 2, 3), 0);
  double lo, hi;
  EXPECT_EQ(t->MinMaxOfValidCells(2, 0, 2, 0, lo, hi), 2);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 4);
  int n;
  // The sum is 2 + 4 from column 1; including the nominal column would give 12.
  EXPECT_EQ(t->SumOfNumCells(0, 0, 0, 0, n), 6);
  EXPECT_EQ(n, 2);
  // A cell that is not a number counts neither.
  t->SetCellState(1, 1, 1);
  EXPECT_EQ(t->CountNumCells(0, 0, 0, 0), 1);
  EXPECT_EQ(t->CountEmptyCells(0, 0, 0, 0), 2);
}

TEST_F(DataTableStatsTest, MeanAndVarianceRule) {
  struct Case {
    std::vector<double> values;
    int n;
    double mean, variance;
  };
  const Case cases[] = {
      {{2, 4, E}, 2, 3, 2},  // two values: their sample variance
      {{7, 7}, 2, 7, 0},
      {{2, 4, 6}, 3, 4, 4},
      {{5}, 1, 5, 1},  // a single value: the stand-in 1
      {{E, E}, 0, 0, 1},
      {{1, 2, 3, 4}, 4, 2.5, 5.0 / 3},
      // A large common offset: raw sums of squares would lose every digit of the variance.
      {{1e9 + 1, 1e9 + 2, 1e9 + 3}, 3, 1e9 + 2, 1},
  };
  for (const auto& k : cases) {
    TDataTable* t = Make({k.values});
    // Start values that no case expects show that both results are written even when no cell
    // counts, where they become 0 and 1.
    double mean = -1, var = -1;
    EXPECT_EQ(t->MeanVarOfNumCells(0, 0, 0, 0, mean, var), k.n);
    EXPECT_DOUBLE_EQ(mean, k.mean);
    EXPECT_DOUBLE_EQ(var, k.variance);
  }
}

TEST_F(DataTableStatsTest, ExtremesFindValuesBeyondStartValues) {
  TDataTable* t = Make({{1e300, -1e300, 5}});
  double lo, hi;
  EXPECT_EQ(t->MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 3);
  EXPECT_EQ(lo, -1e300);
  EXPECT_EQ(hi, 1e300);
  // Bit 64 is a mark and leaves bits 1 and 2 clear, so the cells remain numbers and the marked and
  // valid scans both see all three.
  t->SetAllCellStates(64);
  EXPECT_EQ(t->MinMaxOfMarkedCells(0, 0, 0, 0, 64, lo, hi), 3);
  EXPECT_EQ(hi, 1e300);
  EXPECT_EQ(t->MinMaxOfValidCells(0, 0, 0, 0, lo, hi), 3);
  EXPECT_EQ(lo, -1e300);
  // Without a contributing cell the start values remain.
  t->SetAllCellStates(kEmpty);
  EXPECT_EQ(t->MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 0);
  EXPECT_EQ(lo, 1.7e38);
  EXPECT_EQ(hi, -1.7e38);
}

// A NaN stored in a number cell counts but takes neither extreme, wherever it stands.
TEST_F(DataTableStatsTest, ExtremesPassOverNaNValues) {
  // Puts the NaN first, in the middle and last. The first place matters most: a NaN taken as the
  // starting extreme would stay there, since every comparison with it is false.
  for (int at = 1; at <= 3; ++at) {
    TDataTable* t = Make({{4, 9, 2}});
    t->SetElem(1, at, std::nan(""));
    double lo, hi;
    EXPECT_EQ(t->MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 3) << at;
    // The two values that remain. With the NaN in row 1 these are 9 and 2, so the extremes must be
    // 2 and 9 although the count is still 3.
    const std::vector<double> rest = at == 1 ? std::vector<double>{9, 2}
                                   : at == 2 ? std::vector<double>{4, 2}
                                             : std::vector<double>{4, 9};
    EXPECT_EQ(lo, std::min(rest[0], rest[1])) << at;
    EXPECT_EQ(hi, std::max(rest[0], rest[1])) << at;
  }
}

TEST_F(DataTableStatsTest, MarkedCellsUseBitsTwoToSeven) {
  TDataTable* t = Make({{1, 2, 3, 4}, {10, 20, 30, 40}});
  t->SetCellState(1, 1, 64);
  t->SetCellState(1, 2, 64 | 1);  // marked but not a number
  t->SetCellState(1, 3, 128);
  t->SetCellState(1, 4, 4);
  t->SetCellState(2, 1, 64);
  t->SetMScaleType(2, stOrdinal);
  int n;
  // Three cells carry bit 64, but the 2 is not a number and the 10 stands in an ordinal column,
  // which leaves only the 1.
  EXPECT_EQ(t->SumOfMarkedCells(0, 0, 0, 0, 64, n), 1);
  EXPECT_EQ(n, 1);
  // The three masks together add the cells in state 128 and 4: 1 + 3 + 4 = 8.
  EXPECT_EQ(t->SumOfMarkedCells(0, 0, 0, 0, 64 | 128 | 4, n), 8);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(t->SumOfMarkedCells(0, 0, 0, 0, 1 | 2, n), 0);  // bits 0 and 1 never mark
  EXPECT_EQ(n, 0);
  double mean, var;
  EXPECT_EQ(t->MeanVarOfMarkedCells(0, 0, 0, 0, 255, mean, var), 3);
  EXPECT_DOUBLE_EQ(mean, 8.0 / 3);
  double lo, hi;
  // Extremes of marked cells take categorical columns too.
  EXPECT_EQ(t->MinMaxOfMarkedCells(0, 0, 0, 0, 64, lo, hi), 2);
  EXPECT_EQ(hi, 10);
  // The row and column counts use all eight bits.
  EXPECT_EQ(t->CountMarkedCellsInRow(2, 1), 1);
  EXPECT_EQ(t->CountMarkedCellsInRow(1, 64), 2);
  EXPECT_EQ(t->CountMarkedCellsInColumn(1, 0xFF), 4);
  // A column beyond the table gives 0 rather than an error.
  EXPECT_EQ(t->CountMarkedCellsInColumn(3, 0xFF), 0);
  // The marked numbers are 1, 3 and 4, so the median is 3.
  EXPECT_EQ(t->PercentileOfMarkedCells(50, 0, 0, 0, 0, 64 | 128 | 4, n), 3);
  EXPECT_EQ(n, 3);
}

TEST_F(DataTableStatsTest, GeometricAndHarmonicMeans) {
  int n = -1;
  // A zero makes the geometric mean 0 without an error, and the returned count leaves that cell
  // out.
  EXPECT_EQ(Make({{1, 4, 0}})->GeometricMeanOfNumCells(0, 0, 0, 0, n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(Make({{1, 4, E}})->GeometricMeanOfNumCells(0, 0, 0, 0, n), 2);
  EXPECT_EQ(n, 2);
  // Two values over the sum of their reciprocals: 2 / (1 + 1/4) = 1.6.
  EXPECT_DOUBLE_EQ(Make({{1, 4}})->HarmonicMeanOfNumCells(0, 0, 0, 0, n), 1.6);
  EXPECT_EQ(n, 2);
  // Also destroys the tables made above, so no pointer to them may be used from here on.
  owner_.DestroyComponents();  // so that the next table is the one named "tab"
  TDataTable* neg = Make({{1, -4}});
  EXPECT_EQ(MessageOf<EQuorMatrixError>([&] { neg->GeometricMeanOfNumCells(0, 0, 0, 0, n); }),
            "Component \"tab\": negative argument passed to GeometricMean");
  owner_.DestroyComponents();
  TDataTable* zero = Make({{1, 0}});
  EXPECT_EQ(MessageOf<EQuorMatrixError>([&] { zero->HarmonicMeanOfNumCells(0, 0, 0, 0, n); }),
            "Component \"tab\": negative or zero argument passed to HarmonicMean");
  // A negative value in a nominal column is not a numeric cell.
  TDataTable* cat = Make({{-1, 4}});
  cat->SetMScaleType(1, stNominal);
  EXPECT_EQ(cat->GeometricMeanOfNumCells(0, 0, 0, 0, n), 0);
  EXPECT_EQ(n, 0);
}

// Quartiles at (n + 1) f, percentiles by linear interpolation at (n - 1) p / 100.
TEST_F(DataTableStatsTest, QuartilesAndPercentilesOfOneToTen) {
  TDataTable* t = Make({{10, 3, 7, 1, E, 5}, {2, 8, 6, 4, 9, E}});
  t->NumericData->SetVal(1, 5, 99);  // an empty cell's value never counts
  double q1, q2, q3;
  int n;
  // The values of both columns are pooled and sorted to 1..10. The first quartile lies at position
  // 11 × 0.25 = 2.75, between 2 and 3, hence 2.75; the third lies at 8.25.
  EXPECT_TRUE(t->QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n));
  EXPECT_EQ(n, 10);
  EXPECT_DOUBLE_EQ(q1, 2.75);
  EXPECT_DOUBLE_EQ(q2, 5.5);
  EXPECT_DOUBLE_EQ(q3, 8.25);
  // For 90 the 0-based position is 9 × 0.9 = 8.1, which gives 9 + 0.1 × (10 - 9) = 9.1. The 25th
  // percentile is 3.25, not the quartile's 2.75, because the two rules differ. Percentages outside
  // 0..100 are held to the nearest end.
  const std::pair<double, double> percentiles[] = {{0, 1}, {25, 3.25}, {50, 5.5}, {75, 7.75},
                                                   {90, 9.1}, {100, 10}, {-5, 1}, {150, 10}};
  for (auto [p, want] : percentiles) {
    EXPECT_DOUBLE_EQ(t->PercentileOfNumCells(p, 0, 0, 0, 0, n), want) << p;
    EXPECT_EQ(n, 10);
  }
}

TEST_F(DataTableStatsTest, QuartilesAndPercentilesOfSmallSamples) {
  struct Case {
    std::vector<double> values;
    double q1, q2, q3;
  };
  // Positions outside the sample are held to its ends. For two values the quartiles would lie at
  // 0.75 and 2.25, so they become the smallest and the largest. Without any value the quartiles
  // are 0 and the call still returns true.
  const Case cases[] = {{{4, 1, 3, 2}, 1.25, 2.5, 3.75},
                        {{3, 1, 2}, 1, 2, 3},
                        {{2, 1}, 1, 1.5, 2},
                        {{7}, 7, 7, 7},
                        {{E}, 0, 0, 0}};
  for (const auto& k : cases) {
    double q1, q2, q3;
    int n;
    EXPECT_TRUE(Make({k.values})->QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n));
    EXPECT_DOUBLE_EQ(q1, k.q1);
    EXPECT_DOUBLE_EQ(q2, k.q2);
    EXPECT_DOUBLE_EQ(q3, k.q3);
  }
  TDataTable* t = Make({{4, 1, 3, 2}});
  int n;
  // With four values, 25 percent falls at 0-based position 0.75, giving 1.75, where the quartile
  // rule gives 1.25.
  const std::pair<double, double> percentiles[] = {{50, 2.5}, {25, 1.75}, {100, 4}, {-5, 1}};
  for (auto [p, want] : percentiles) EXPECT_DOUBLE_EQ(t->PercentileOfNumCells(p, 0, 0, 0, 0, n), want) << p;
  // The median of three values is the middle one.
  EXPECT_EQ(Make({{9, 1, 5}})->PercentileOfNumCells(50, 0, 0, 0, 0, n), 5);
  EXPECT_EQ(Make({{E}})->PercentileOfNumCells(50, 0, 0, 0, 0, n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Make({{6}})->PercentileOfNumCells(30, 0, 0, 0, 0, n), 6);
}

TEST_F(DataTableStatsTest, CopyCellsToVectorAndFillMarkedCells) {
  TDataTable* t = Make({{1, 2, E}, {4, 5, 6}});
  t->SetMScaleType(2, stNominal);
  t->SetCellState(2, 2, 64);
  TVector* v = Vec(1);
  // Mask 255 also takes cells without any mark. The one-element vector grows to the five copied
  // values, which arrive column by column.
  EXPECT_EQ(t->CopyCellsToVector(0, 0, 0, 0, 255, v), 5);  // any column, number cells only
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 4, 5, 6}));
  EXPECT_EQ(t->CopyCellsToVector(0, 0, 0, 0, 64, v), 1);
  EXPECT_EQ(Values(v), (std::vector<double>{5}));
  EXPECT_EQ(t->CopyCellsToVector(0, 0, 0, 0, 8, v), 0);
  EXPECT_EQ(t->CopyCellsToVector(0, 0, 0, 0, 255, nullptr), 0);

  changes = 0;
  // The mask matches the empty cell in column 1 and the marked cell in the nominal column 2. Both
  // are overwritten, yet only one change event is raised for the call.
  EXPECT_EQ(t->FillMarkedCells(-1, 64 | kEmpty), 2);  // any state, any column
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(t->NumericData->Elem(1, 3), -1);
  EXPECT_EQ(t->NumericData->Elem(2, 2), -1);
  // Filling replaces the value but not the state, so the cell still counts as empty.
  EXPECT_EQ(t->CellState(1, 3), kEmpty);
  changes = 0;
  EXPECT_EQ(t->FillMarkedCells(7, 16), 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(DataTableStatsTest, StandardizeColumns) {
  TDataTable* t = Make({{1, 2, 3, E}, {5, 5, 5, 5}, {1, 3}, {7, 8, 9, 10}});
  t->SetMScaleType(4, stNominal);
  t->NumericData->SetVal(1, 4, 100);  // empty cell: untouched
  TVector* means = Vec(4);
  TVector* sds = Vec(4);
  changes = 0;
  // Column 1 has mean 2 and deviation 1, so 1, 2, 3 become -1, 0, 1. Three of the four columns
  // take part, and two are rescaled under a single event.
  t->StandardizeNumCellColumns(means, sds);
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(t->Elem(1, 1), -1);
  EXPECT_DOUBLE_EQ(t->Elem(1, 3), 1);
  EXPECT_EQ(t->NumericData->Elem(1, 4), 100);
  EXPECT_EQ(t->Elem(2, 1), 5);  // constant column: left alone, deviation 0
  // The unset cells of column 3 hold the number 0: its mean is (1 + 3 + 0 + 0) / 4.
  EXPECT_EQ(Values(means), (std::vector<double>{2, 5, 1, 0}));
  EXPECT_EQ(Values(sds)[1], 0);
  EXPECT_EQ(t->Elem(4, 1), 7);  // categorical column untouched
  // Nothing rescaled: no event.
  TDataTable* c = Make({{5, 5, 5}});
  changes = 0;
  // Both result vectors are optional.
  c->StandardizeNumCellColumns(nullptr, nullptr);
  EXPECT_EQ(changes, 0);
}

TEST_F(DataTableStatsTest, RowNormalisationsRefuseCategoricalColumns) {
  TDataTable* t = Make({{1, 2}, {3, 6}, {5, 10}});
  TVector* means = Vec(2);
  // The row means are (1 + 3 + 5) / 3 = 3 and (2 + 6 + 10) / 3 = 6, so row 2 becomes -4, 0, 4.
  t->MeanCenterNumCellRows(means);
  EXPECT_EQ(Values(means), (std::vector<double>{3, 6}));
  EXPECT_EQ(t->Elem(1, 2), -4);
  EXPECT_EQ(t->Elem(3, 2), 4);
  t->StandardizeNumCellRows(nullptr, nullptr);
  // After centring, row 1 holds -2, 0, 2 with variance 8 / 2 = 4, so its first cell becomes -1.
  EXPECT_DOUBLE_EQ(t->Elem(1, 1), -2.0 / std::sqrt(4.0));
  // One categorical column is enough to refuse both row operations, since a row mixes values from
  // different columns.
  t->SetMScaleType(2, stOrdinal);
  EXPECT_EQ(MessageOf<EQuorDataTableError>([&] { t->StandardizeNumCellRows(nullptr, nullptr); }),
            "standardization of rows is not possible with nominal or ordinal variables");
  EXPECT_EQ(MessageOf<EQuorDataTableError>([&] { t->MeanCenterNumCellRows(nullptr); }),
            "mean centering of rows is not possible with nominal or ordinal variables");
  TDataTable* c = Make({{1, 3, E}, {2, 2, 2}});
  TVector* cm = Vec(2);
  c->MeanCenterNumCellColumns(cm);
  EXPECT_EQ(Values(cm), (std::vector<double>{2, 2}));
  EXPECT_EQ(c->Elem(1, 1), -1);
  // Centring turns a constant column into zeros, whereas standardizing leaves it alone.
  EXPECT_EQ(c->Elem(2, 3), 0);
}

TEST_F(DataTableStatsTest, DichotomousAndConstantColumns) {
  struct Case {
    std::vector<double> values;
    bool dichotomous;
    double v1, v2;
  };
  // A third value makes the column not dichotomous, but the first two distinct values are still
  // returned. With one distinct value the second result is 0, and a single cell yields 0 for both.
  const Case cases[] = {{{5, 5, 7, 5}, true, 5, 7},
                        {{5, 7, 8}, false, 5, 7},
                        {{5, 5}, false, 5, 0},
                        {{3}, false, 0, 0}};
  for (const auto& k : cases) {
    double v1 = -1, v2 = -1;
    TDataTable* t = Make({k.values});
    EXPECT_EQ(t->CheckDichotomousColumn(1, v1, v2), k.dichotomous);
    EXPECT_EQ(v1, k.v1);
    EXPECT_EQ(v2, k.v2);
    // A column with a single cell counts as constant too.
    EXPECT_EQ(t->IsConstantColumn(1), k.values.size() < 2 || k.values == (std::vector<double>{5, 5}));
  }
  double v1, v2;
  // Column numbers outside the table, here 2 and 0, give false; 0 does not mean all columns in
  // these calls.
  EXPECT_FALSE(Make({{1, 2}})->CheckDichotomousColumn(2, v1, v2));
  EXPECT_FALSE(Make({{1, 1}})->IsConstantColumn(0));
}

TEST_F(DataTableStatsTest, AttributeExtremesLevelsAndScales) {
  TDataTable* t = Make({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const int att[] = {3, 1, 3};
  for (int r = 1; r <= 3; ++r) t->SetRowAttrib(r, att[r - 1]);
  int row = 0;
  // The 3 occurs in rows 1 and 3; the first of them is reported.
  EXPECT_EQ(t->MaxRowAttrib(0, 0, row), 3);
  EXPECT_EQ(row, 1);
  // Bounds given in reverse order still cover rows 1 to 3, and the 9 in the next range is cut to
  // the last row.
  EXPECT_EQ(t->MinRowAttrib(3, 1, row), 1);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(t->MaxRowAttrib(2, 9, row), 3);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(t->RowAttribLevels(), 2);
  t->SetColAttrib(2, 300);  // outside 0..255: not a level
  t->SetColAttrib(3, -4);
  int col = 0;
  EXPECT_EQ(t->MaxColAttrib(0, 0, col), 300);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(t->MinColAttrib(0, 0, col), -4);
  EXPECT_EQ(col, 3);
  // Only the untouched attribute 0 of column 1 lies within the range, though the extremes above do
  // take 300 and -4.
  EXPECT_EQ(t->ColAttribLevels(), 1);

  for (int c = 1; c <= 3; ++c) t->SetMScaleType(c, stUnknown);
  // With only unknown scales the highest level is reported as nominal, while the lowest stays
  // unknown.
  EXPECT_EQ(t->FindHighestMLevel(0, 0), stNominal);
  EXPECT_EQ(t->FindLowestMLevel(0, 0), stUnknown);
  t->SetMScaleType(2, stRatio);
  t->SetMScaleType(3, stOrdinal);
  EXPECT_EQ(t->FindHighestMLevel(0, 0), stRatio);
  EXPECT_EQ(t->FindLowestMLevel(2, 3), stOrdinal);
}

// Three columns whose covariances are worked out by hand: x = 1..4, y = 1, 3, 2, 6, z = 4, 2, 2, 0.
TEST_F(DataTableStatsTest, CovarianceMatrixOfSmallTable) {
  TDataTable* t = Make({{1, 2, 3, 4}, {1, 3, 2, 6}, {4, 2, 2, 0}});
  auto* cov = new TMatrix(&owner_);
  cov->Resize(3, 3);
  // The arguments after the matrix are first and last column, first and last row, then the mode.
  // For x and y the products of the deviations are 3 + 0 - 0.5 + 4.5 = 7, divided by n - 1 = 3.
  ASSERT_TRUE(t->CalcCovar(cov, 1, 3, 0, 0, 1));
  const double want[3][3] = {{5.0 / 3, 7.0 / 3, -2}, {7.0 / 3, 14.0 / 3, -10.0 / 3}, {-2, -10.0 / 3, 8.0 / 3}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cov->Elem(i + 1, k + 1), want[i][k], 1e-12) << i << "," << k;

  ASSERT_TRUE(t->CalcCovar(cov, 1, 2, 0, 0, 0));  // raw cross products / (n - 1)
  EXPECT_DOUBLE_EQ(cov->Elem(1, 1), 10);
  EXPECT_DOUBLE_EQ(cov->Elem(2, 1), 37.0 / 3);
  // The differences 0, -1, 1, -2 have squares summing to 6; divided by n - 1 = 3 this gives 2.
  ASSERT_TRUE(t->CalcCovar(cov, 1, 2, 0, 0, 4));  // mean squared difference
  EXPECT_DOUBLE_EQ(cov->Elem(1, 2), 2);
  EXPECT_EQ(cov->Elem(1, 1), 0);
  // Mode 3 is the squared correlation, here 49 / 70 = 0.7.
  ASSERT_TRUE(t->CalcCovar(cov, 1, 2, 0, 0, 3));
  EXPECT_EQ(cov->Elem(1, 1), 1);
  EXPECT_NEAR(cov->Elem(1, 2), (7.0 / 3) * (7.0 / 3) / (5.0 / 3 * 14.0 / 3), 1e-12);
  // A mode without a rule of its own still succeeds and gives 0 off the diagonal.
  ASSERT_TRUE(t->CalcCovar(cov, 1, 2, 0, 0, 9));
  EXPECT_EQ(cov->Elem(1, 2), 0);
  // Rows 1..2 only: x 1, 2 and y 1, 3.
  ASSERT_TRUE(t->CalcCovar(cov, 1, 2, 1, 2, 1));
  EXPECT_DOUBLE_EQ(cov->Elem(1, 2), 1);
}

// Pairs with a missing cell are left out; each column's mean still uses all its numbers.
TEST_F(DataTableStatsTest, CovarianceSkipsRowsWithoutBothNumbers) {
  TDataTable* t = Make({{1, 2, 3, 4}, {1, 3, 2, E}});
  auto* cov = new TMatrix(&owner_);
  cov->Resize(2, 2);
  ASSERT_TRUE(t->CalcCovar(cov, 1, 2, 0, 0, 1));
  // The mean of x is 2.5 over four rows and that of y is 2 over three. Rows 1 to 3 contribute 1.5
  // - 0.5 + 0 = 1, divided by 3 - 1 pairs.
  EXPECT_DOUBLE_EQ(cov->Elem(1, 2), 0.5);
  EXPECT_DOUBLE_EQ(cov->Elem(2, 2), 1);
  EXPECT_DOUBLE_EQ(cov->Elem(1, 1), 5.0 / 3);
  // Columns beyond the table have no numbers.
  auto* big = new TMatrix(&owner_);
  big->Resize(3, 3);
  ASSERT_TRUE(t->CalcCovar(big, 1, 3, 0, 0, 1));
  EXPECT_EQ(big->Elem(3, 1), 0);
  ASSERT_TRUE(t->CalcCovar(big, 1, 3, 0, 0, 2));
  // In correlation mode the diagonal is 1 even for a column without numbers.
  EXPECT_EQ(big->Elem(3, 3), 1);
  EXPECT_EQ(big->Elem(3, 2), 0);
}

// Four data sets of very different shape share nearly the same correlation, so one expected value
// serves them all.
TEST_F(DataTableStatsTest, AnscombeQuartetCorrelations) {
  const std::vector<double> x123 = {10, 8, 13, 9, 11, 14, 6, 4, 12, 7, 5};
  const std::vector<double> x4 = {8, 8, 8, 8, 8, 8, 8, 19, 8, 8, 8};
  const std::vector<std::vector<double>> y = {
      {8.04, 6.95, 7.58, 8.81, 8.33, 9.96, 7.24, 4.26, 10.84, 4.82, 5.68},
      {9.14, 8.14, 8.74, 8.77, 9.26, 8.10, 6.13, 3.10, 9.13, 7.26, 4.74},
      {7.46, 6.77, 12.74, 7.11, 7.81, 8.84, 6.08, 5.39, 8.15, 6.42, 5.73},
      {6.58, 5.76, 7.71, 8.84, 8.47, 7.04, 5.25, 12.50, 5.56, 7.91, 6.89}};
  for (int set = 0; set < 4; ++set) {
    SCOPED_TRACE(set + 1);
    TDataTable* t = Make({set == 3 ? x4 : x123, y[static_cast<size_t>(set)]});
    auto* cor = new TMatrix(&owner_);
    cor->Resize(2, 2);
    ASSERT_TRUE(t->CalcCovar(cor, 1, 2, 0, 0, 2));
    EXPECT_NEAR(cor->Elem(1, 2), 0.816, 1e-3);  // 0.8164, 0.8162, 0.8163, 0.8165
    EXPECT_EQ(cor->Elem(2, 1), cor->Elem(1, 2));
    EXPECT_EQ(cor->Elem(1, 1), 1);
  }
}

TEST_F(DataTableStatsTest, CovarianceEdgeCases) {
  TDataTable* t = Make({{1, 2, 3}, {1, 2, 3}});
  auto* cor = new TMatrix(&owner_);
  cor->Resize(2, 2);
  ASSERT_TRUE(t->CalcCovar(cor, 1, 2, 0, 0, 2));
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= 2; ++k) EXPECT_DOUBLE_EQ(cor->Elem(i, k), 1);
  // Too small a result matrix: false, unchanged.
  auto* small = new TMatrix(&owner_);
  small->Resize(2, 1);
  small->Fill(7);
  EXPECT_FALSE(t->CalcCovar(small, 1, 2, 0, 0, 1));
  EXPECT_EQ(small->Elem(2, 1), 7);
  EXPECT_FALSE(t->CalcCovar(nullptr, 1, 2, 0, 0, 1));
  // Two rows are too few for a correlation.
  ASSERT_TRUE(t->CalcCovar(cor, 1, 2, 1, 2, 2));
  EXPECT_EQ(cor->Elem(1, 2), 0);
}

std::atomic<int> feedbackCalls{0};
// Requests the stop from inside the calculation, at the second progress report. The count lives
// outside the function, so a test must reset it before use.
void AbortAtSecondStep(double) {
  if (++feedbackCalls == 2) AbortMathProc = true;
}

TEST_F(DataTableStatsTest, CovarianceReportsProgressAndStops) {
  TDataTable* t = Make({{1, 2, 3}, {3, 1, 2}, {2, 2, 5}});
  auto* cov = new TMatrix(&owner_);
  cov->Resize(3, 3);
  // The progress value keeps growing from call to call, so only differences from this start are
  // compared.
  const double before = ProcStat;
  ASSERT_TRUE(t->CalcCovar(cov, 1, 3, 0, 0, 1));
  EXPECT_EQ(ProcStat - before, 6);  // three means and three rows of entries
  // Raw cross products need no means, so this run adds only three steps, one for each row of
  // entries.
  ASSERT_TRUE(t->CalcCovar(cov, 1, 3, 0, 0, 0));
  EXPECT_EQ(ProcStat - before, 9);
  // The value -1 marks entries not yet written. Stopping at the second of three row steps leaves
  // entry (3, 3) untouched while the first entries are already replaced.
  cov->Fill(-1);
  feedbackCalls = 0;
  MathFeedBackProc = &AbortAtSecondStep;
  AbortMathProc = true;  // cleared at the start
  EXPECT_FALSE(t->CalcCovar(cov, 1, 3, 0, 0, 0));
  // The hook and the flag are global, so both are put back before later tests run calculations.
  MathFeedBackProc = nullptr;
  AbortMathProc = false;
  EXPECT_NE(cov->Elem(1, 1), -1);
  EXPECT_NE(cov->Elem(1, 2), -1);
  EXPECT_EQ(cov->Elem(3, 3), -1);
}

TEST_F(DataTableStatsTest, ChecksumsOfNewTable) {
  auto* t = new TDataTable(&owner_);
  // One state byte 0 at row 1 lands in register 1: the CRC-32 of a single zero byte.
  EXPECT_EQ(t->CRCofCellStates(),
            "00000000D202EF8D000000000000000000000000000000000000000000000000");
  // Register 1: "C", attribute 0, "R", attribute 0, scale 3; register 2: "--"; register 3: "11".
  EXPECT_EQ(t->CRCofNamesAndAttributes(),
            "000000002F407EE0242C1465D65A157700000000000000000000000000000000");
  t->SetCellState(1, 1, 1);
  EXPECT_EQ(t->CRCofCellStates().size(), 64u);
  EXPECT_NE(t->CRCofCellStates(), "00000000D202EF8D000000000000000000000000000000000000000000000000");
}

TEST_F(DataTableStatsTest, NamesChecksumNoticesEveryHeaderChange) {
  auto* t = new TDataTable(&owner_);
  t->Resize(2, 2);
  const std::string base = t->CRCofNamesAndAttributes();
  const std::vector<std::function<void(TDataTable*)>> edits = {
      [](TDataTable* x) { x->SetComment("c"); },
      [](TDataTable* x) { x->SetColName(2, "C-3"); },
      [](TDataTable* x) { x->SetRowName(1, "r"); },
      [](TDataTable* x) { x->SetColAttrib(1, 1); },
      [](TDataTable* x) { x->SetRowAttrib(2, 256 + 1); },
      [](TDataTable* x) { x->SetMScaleType(2, stRatio); },
      [](TDataTable* x) { x->AddNominalID(1, "a"); x->SetMScaleType(1, stInterval); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    // Each edit gets a fresh table of the same size as the base, so edits cannot add up or cancel
    // out, and a failure names the index of the edit that went unnoticed.
    auto* u = new TDataTable(&owner_);
    u->Resize(2, 2);
    edits[i](u);
    EXPECT_NE(u->CRCofNamesAndAttributes(), base) << i;
  }
  // Values and states do not enter it.
  t->SetElem(1, 1, 5);
  t->SetCellState(1, 1, 64);
  EXPECT_EQ(t->CRCofNamesAndAttributes(), base);
}

}  // namespace
}  // namespace quor
