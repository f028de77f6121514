// Tests of TMatrix's block statistics, column and row normalisations and the correlation of two
// matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "math/Quor_matrix.h"
#include "tests/math/VectorFixture.h"

namespace quor {
namespace {

using test::Cols;

class MatrixStatsTest : public test::ComponentTest {
 protected:
  TMatrix* Make(const Cols& cols, const std::string& name = "") { return MakeMatrix(cols, name); }
  // One column holding the values.
  TMatrix* Column(const std::vector<double>& values) { return Make({values}); }
  static Cols Values(const TMatrix* m) { return test::ColumnsOf(m); }
  TVector* Vec(int n) {
    auto* v = new TVector(&owner_);
    v->Resize(n);
    return v;
  }
  static std::vector<double> Values(const TVector* v) { return test::ValuesOf(v); }
  template <typename F>
  static std::string MessageOf(F f) {
    return test::MessageOfError<EQuorMatrixError>(f);
  }
};

TEST_F(MatrixStatsTest, CountsExtremesSumsAndTrace) {
  // Columns 1..3 of rows 1..2.
  auto* m = Make({{1, 5}, {-2, 8}, {4, 0}});
  // CountValues takes (LowCol, HighCol, LowRow, HighRow), the others (LowCol, LowRow, ...).
  EXPECT_EQ(m->CountValues(0, 0, 0, 0, 0, 5), 4);
  EXPECT_EQ(m->CountValues(2, 3, 2, 2, 0, 8), 2);
  EXPECT_EQ(m->CountValues(1, 1, 0, 0, 1, 1), 1);  // both limits included
  double lo, hi;
  m->MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 8);
  m->MinMax(3, 1, 2, 1, lo, hi);  // columns 2..3 of row 1
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 4);
  EXPECT_EQ(m->Sum(0, 0, 0, 0), 16);
  EXPECT_EQ(m->Sum(2, 2, 9, 9), 8);
  // Values beyond +-1.7E+38 are extremes too.
  auto* big = Make({{1e300, -1e300, 5}});
  big->MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, -1e300);
  EXPECT_EQ(hi, 1e300);
  EXPECT_EQ(Make({{1, 2}, {3, 4}})->Trace(), 5);
  EXPECT_EQ(m->Trace(), 0);  // not square
  auto* empty = Make({{1, 2}});
  empty->Resize(0, 2);
  EXPECT_EQ(empty->Trace(), 0);
  EXPECT_EQ(empty->Sum(0, 0, 0, 0), 0);
  EXPECT_EQ(empty->CountValues(0, 0, 0, 0, -1, 1), 0);
}

TEST_F(MatrixStatsTest, MeanVar) {
  struct Case { Cols data; double mean, var; };
  const Case cases[] = {
      {{{1, 2}, {3, 4}}, 2.5, 5.0 / 3},
      // Two values have a sample variance of their own; one has none and keeps the stand-in 1.
      {{{1}, {3}}, 2, 2},
      {{{7}}, 7, 1},
      {{{5, 5, 5}}, 5, 0},
  };
  for (const Case& c : cases) {
    double mean, var;
    Make(c.data)->MeanVar(0, 0, 0, 0, mean, var);
    EXPECT_DOUBLE_EQ(mean, c.mean);
    EXPECT_DOUBLE_EQ(var, c.var);
  }
  // Data far from 0 (the NumAcc4 reference set) keep their spread.
  std::vector<double> acc4 = {10000001.2};
  for (int i = 0; i < 500; ++i) {
    acc4.push_back(10000001.1);
    acc4.push_back(10000001.3);
  }
  double mean, var;
  Column(acc4)->MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_NEAR(std::sqrt(var), 0.1, 1e-8);
  // A block of no elements.
  auto* empty = Make({{1, 2}});
  empty->Resize(2, 0);
  empty->MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(var, 1);
  // An infinite element has no finite spread: the variance says so instead of reading 0.
  Make({{1, INFINITY, 3}})->MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, INFINITY);
  EXPECT_TRUE(std::isnan(var));
  // Values near the largest double: the sum overflows, the mean must not.
  Make({{1e308, 1e308, 1e308}})->MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 1e308);
  EXPECT_EQ(var, 0);
}

TEST_F(MatrixStatsTest, GeometricAndHarmonicMeans) {
  auto* m = Make({{1, 2}, {4, 8}}, "gm");
  EXPECT_DOUBLE_EQ(m->GeometricMean(0, 0, 0, 0), std::pow(64.0, 0.25));
  EXPECT_DOUBLE_EQ(m->HarmonicMean(0, 0, 0, 0), 4 / (1 + 0.5 + 0.25 + 0.125));
  EXPECT_EQ(Make({{0, 2}, {4, 8}})->GeometricMean(0, 0, 0, 0), 0);
  // A negative element after a zero still raises.
  auto* neg = Make({{0, 2}, {4, -8}}, "neg");
  EXPECT_EQ(MessageOf([&] { neg->GeometricMean(0, 0, 0, 0); }),
            "Component \"neg\": negative argument passed to GeometricMean");
  EXPECT_EQ(MessageOf([&] { neg->HarmonicMean(0, 0, 0, 0); }),
            "Component \"neg\": negative or zero argument passed to HarmonicMean");
  EXPECT_EQ(neg->GeometricMean(2, 1, 2, 1), 4);  // only the block counts
}

TEST_F(MatrixStatsTest, SkewnessAndKurtosis) {
  // The same eight values as the vector's test, spread over two columns.
  auto* m = Make({{2, 8, 0, 4}, {1, 9, 9, 0}});
  double skew, kurt;
  m->SkewKurt(0, 0, 0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0.21694455589273343, 1e-13);
  EXPECT_NEAR(kurt, -1.978657073264198, 1e-13);
  m->SkewKurtSample(0, 0, 0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0.3305821804079749, 1e-13);
  EXPECT_NEAR(kurt, -2.0986022580960855, 1e-13);
  m->SkewKurtSample(1, 1, 1, 3, skew, kurt);  // three values
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(kurt, 0);
  m->SkewKurt(1, 1, 1, 1, skew, kurt);  // one value
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(kurt, 0);
  Make({{3, 3, 3, 3, 3}})->SkewKurt(0, 0, 0, 0, skew, kurt);  // no spread: the raw sums, 0
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(kurt, 0);
}

TEST_F(MatrixStatsTest, QuartilesAndPercentilesOfOneToTen) {
  // 1..10 over two columns, unordered.
  auto* m = Make({{10, 9, 8, 7, 6}, {1, 2, 3, 4, 5}});
  double q1, q2, q3;
  ASSERT_TRUE(m->Quartiles(0, 0, 0, 0, q1, q2, q3));
  // Positions (n + 1) p, interpolated.
  EXPECT_DOUBLE_EQ(q1, 2.75);
  EXPECT_DOUBLE_EQ(q2, 5.5);
  EXPECT_DOUBLE_EQ(q3, 8.25);
  // The exact percentile is the value of rank round((n - 1) p) from the smallest.
  struct Case { double prob, want; };
  for (Case c : {Case{0, 1}, Case{10, 2}, Case{25, 3}, Case{50, 5}, Case{75, 8}, Case{90, 9},
                 Case{100, 10}, Case{-20, 1}, Case{140, 10}})
    EXPECT_EQ(m->Percentile(c.prob, 0, 0, 0, 0), c.want) << c.prob;
  EXPECT_EQ(Values(m), Cols({{10, 9, 8, 7, 6}, {1, 2, 3, 4, 5}}));  // the matrix is untouched
}

TEST_F(MatrixStatsTest, SmallQuartilesAndMedians) {
  struct Case { std::vector<double> data; double q1, q2, q3, p50; };
  const Case cases[] = {
      // The median of three is the middle value, not the largest.
      {{3, 1, 2}, 1, 2, 3, 2},
      {{4, 1, 3, 2}, 1.25, 2.5, 3.75, 3},
      {{2, 1}, 1, 1.5, 2, 1},  // rank round(0.5) = 0, halves to even
      {{6}, 6, 6, 6, 6},
      // A position right on a value gives it, however large its neighbour.
      {{1, std::numeric_limits<double>::infinity(), 2}, 1, 2,
       std::numeric_limits<double>::infinity(), 2},
  };
  for (const Case& c : cases) {
    auto* m = Column(c.data);
    double q1, q2, q3;
    ASSERT_TRUE(m->Quartiles(0, 0, 0, 0, q1, q2, q3));
    EXPECT_DOUBLE_EQ(q1, c.q1);
    EXPECT_DOUBLE_EQ(q2, c.q2);
    EXPECT_DOUBLE_EQ(q3, c.q3);
    EXPECT_EQ(m->Percentile(50, 0, 0, 0, 0), c.p50);
  }
  auto* empty = Column({1, 2});
  empty->Resize(0, 2);
  double q1 = 9, q2 = 9, q3 = 9;
  EXPECT_FALSE(empty->Quartiles(0, 0, 0, 0, q1, q2, q3));
  EXPECT_EQ(q1 + q2 + q3, 0);
  EXPECT_EQ(empty->Percentile(50, 0, 0, 0, 0), 0);
}

TEST_F(MatrixStatsTest, SampledPercentile) {
  // 100 columns of 100 rows holding 1..10000.
  Cols cols(100, std::vector<double>(100));
  for (int c = 0; c < 100; ++c)
    for (int r = 0; r < 100; ++r)
      cols[static_cast<size_t>(c)][static_cast<size_t>(r)] = c * 100 + r + 1;
  auto* m = Make(cols);
  // No sample, or one at least as large as the block: the exact form.
  EXPECT_EQ(m->Percentile(50, 0, 0, 0, 0, 0), m->Percentile(50, 0, 0, 0, 0));
  EXPECT_EQ(m->Percentile(50, 1, 1, 2, 2, 4), m->Percentile(50, 1, 1, 2, 2));
  EXPECT_EQ(m->Percentile(50, 0, 0, 0, 0, -3), m->Percentile(50, 0, 0, 0, 0));
  const double median = m->Percentile(50, 0, 0, 0, 0, 4000);
  EXPECT_NEAR(median, 5000, 400);
  EXPECT_EQ(m->Percentile(100, 0, 0, 0, 0, 4000) <= 10000, true);
  // The drawn values stay inside the block.
  const double inBlock = m->Percentile(0, 3, 1, 3, 100, 50);
  EXPECT_GE(inBlock, 201);
  EXPECT_LE(inBlock, 300);
  // A rank among the zeros of a sparse matrix gives 0.
  Cols sparse(50, std::vector<double>(100, 0.0));
  sparse[3][7] = 9;
  sparse[10][1] = -4;
  EXPECT_EQ(Make(sparse)->Percentile(50, 0, 0, 0, 0, 500), 0);
}

TEST_F(MatrixStatsTest, Histogram) {
  auto* m = Make({{0, 9.99, -0.1}, {11, 10.5, 5}});
  auto* h = new TIntVector(&owner_);
  int under, over, maxCnt;
  ASSERT_TRUE(m->Histogram(0, 0, 0, 0, 0, 10, 1, h, under, over, maxCnt));
  ASSERT_EQ(h->NrOfElem(), 10);
  EXPECT_EQ(h->Elem(1), 1);
  EXPECT_EQ(h->Elem(6), 1);
  // 10.5 lies below LastBin + BinWidth beyond the last bin's edge: kept in the last bin.
  EXPECT_EQ(h->Elem(10), 2);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
  // LoX, LoY, HiX, HiY: column 1 only.
  ASSERT_TRUE(m->Histogram(1, 0, 1, 0, 0, 10, 1, h, under, over, maxCnt));
  EXPECT_EQ(under + over, 1);
  EXPECT_EQ(h->Elem(10), 1);
  // Refused: too many bins, no positive width, no histogram vector; nothing is touched.
  h->Fill(4);
  under = over = maxCnt = -1;
  EXPECT_FALSE(m->Histogram(0, 0, 0, 0, 0, 10, 0.01, h, under, over, maxCnt));
  EXPECT_FALSE(m->Histogram(0, 0, 0, 0, 0, 10, 0, h, under, over, maxCnt));
  EXPECT_FALSE(m->Histogram(0, 0, 0, 0, 0, 10, -2, h, under, over, maxCnt));
  EXPECT_FALSE(m->Histogram(0, 0, 0, 0, 0, 10, 1, nullptr, under, over, maxCnt));
  EXPECT_FALSE(m->Histogram(0, 0, 0, 0, 5, 5, 1, h, under, over, maxCnt));  // less than one bin
  EXPECT_EQ(under, -1);
  EXPECT_EQ(h->Elem(1), 4);
}

TEST_F(MatrixStatsTest, HistogramBinsLikeTheVector) {
  // The same values in one column and in a vector: every bin rule counts them alike.
  const std::vector<double> data = {-3,  -0.5, 0,    0.25, 1,   2.5, 2.75, 3,
                                    4.9, 5,    5.25, 6,    100, -0., std::nan("")};
  auto* m = Column(data);
  auto* v = MakeVector<TVector>(data, "");
  struct Case { double first, last, width; };
  for (Case c : {Case{0, 5, 1}, Case{5, 0, 1}, Case{-1, 3, 0.5}, Case{0, 5, 2}, Case{2.5, 2.5, 0.1},
                 Case{-3, 6, 0.25}}) {
    auto* hm = new TIntVector(&owner_);
    auto* hv = new TIntVector(&owner_);
    int um = -1, om = -1, mm = -1, uv = -2, ov = -2, mv = -2;
    const bool okM = m->Histogram(0, 0, 0, 0, c.first, c.last, c.width, hm, um, om, mm);
    const bool okV = v->Histogram(1, static_cast<int>(data.size()), c.first, c.last, c.width, hv,
                                  uv, ov, mv);
    ASSERT_EQ(okM, okV) << c.first << " " << c.last << " " << c.width;
    if (!okM) continue;
    EXPECT_EQ(test::ValuesOf(hm), test::ValuesOf(hv)) << c.first << " " << c.last;
    EXPECT_EQ(um, uv);
    EXPECT_EQ(om, ov);
    EXPECT_EQ(mm, mv);
  }
}

TEST_F(MatrixStatsTest, MeanVectors) {
  auto* m = Make({{1, 2, 3}, {4, 8, 12}});
  auto* means = Vec(1);
  m->MeanVec(dimX, means);
  EXPECT_EQ(Values(means), std::vector<double>({2, 8}));
  m->MeanVec(dimY, means);
  EXPECT_EQ(Values(means), std::vector<double>({2.5, 5, 7.5}));
  m->MeanVec(dimL, means);
  EXPECT_EQ(Values(means), std::vector<double>({2.5, 5, 7.5}));
  m->MeanVec(dimX, nullptr);
  EXPECT_EQ(changes, 0);
}

TEST_F(MatrixStatsTest, CentringAndStandardising) {
  auto* m = Make({{1, 2, 3}, {4, 8, 12}});
  auto* means = Vec(1);
  m->MeanCenterColumns(means);
  EXPECT_EQ(Values(m), Cols({{-1, 0, 1}, {-4, 0, 4}}));
  EXPECT_EQ(Values(means), std::vector<double>({2, 8}));  // sized to the columns
  EXPECT_EQ(changes, 1);
  auto* r = Make({{1, 2, 3}, {3, 6, 9}});
  r->MeanCenterRows(nullptr);
  EXPECT_EQ(Values(r), Cols({{-1, -2, -3}, {1, 2, 3}}));

  // A constant column stays, with deviation 0; two different values are standardised with
  // their own sample deviation; the result vectors are not resized.
  auto* s = Make({{5, 5, 5}, {1, 3, 8}});
  auto* sm = Vec(3);
  auto* sd = Vec(1);
  s->StandardizeColumns(sm, sd);
  EXPECT_EQ(Values(s)[0], std::vector<double>({5, 5, 5}));
  EXPECT_NEAR(Values(s)[1][2], (8 - 4) / std::sqrt(13.0), 1e-15);
  EXPECT_EQ(Values(sm), std::vector<double>({5, 4, 0}));
  EXPECT_EQ(Values(sd), std::vector<double>({0}));
  auto* two = Make({{1, 3}});
  auto* twoSd = Vec(1);
  two->StandardizeColumns(nullptr, twoSd);
  EXPECT_DOUBLE_EQ(twoSd->Elem(1), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(two->GetVal(1, 2), 1 / std::sqrt(2.0));
  auto* rows = Make({{1, 10}, {2, 10}, {3, 10}});
  auto* rsd = Vec(2);
  rows->StandardizeRows(nullptr, rsd);
  EXPECT_EQ(Values(rows), Cols({{-1, 10}, {0, 10}, {1, 10}}));
  EXPECT_EQ(Values(rsd), std::vector<double>({1, 0}));
}

TEST_F(MatrixStatsTest, QuantileNormalisation) {
  auto* m = Make({{9, 1, 5, 3, 7}, {2, 2, 2, 2, 2}});
  auto* med = Vec(2);
  auto* diff = Vec(2);
  m->QNormalizeColumns(25, med, diff);
  // Column 1: median 5, 25th percentile 3 (rank 1 of 0..4).
  EXPECT_EQ(Values(m)[0], std::vector<double>({2, -2, 0, -1, 1}));
  EXPECT_EQ(Values(m)[1], std::vector<double>({2, 2, 2, 2, 2}));
  EXPECT_EQ(Values(med), std::vector<double>({5, 2}));
  EXPECT_EQ(Values(diff), std::vector<double>({2, 0}));
  EXPECT_EQ(changes, 1);
  auto* r = Make({{9, 4}, {1, 4}, {5, 4}, {3, 4}, {7, 4}});
  r->QNormalizeRows(75, nullptr, nullptr);
  EXPECT_EQ(r->GetVal(1, 1), 2);
  EXPECT_EQ(r->GetVal(2, 1), -2);
  EXPECT_EQ(r->GetVal(1, 2), 4);
}

TEST_F(MatrixStatsTest, CorrelateAnscombe) {
  const std::vector<double> x = {10, 8, 13, 9, 11, 14, 6, 4, 12, 7, 5};
  const std::vector<double> x4 = {8, 8, 8, 8, 8, 8, 8, 19, 8, 8, 8};
  const std::vector<std::vector<double>> ys = {
      {8.04, 6.95, 7.58, 8.81, 8.33, 9.96, 7.24, 4.26, 10.84, 4.82, 5.68},
      {9.14, 8.14, 8.74, 8.77, 9.26, 8.10, 6.13, 3.10, 9.13, 7.26, 4.74},
      {7.46, 6.77, 12.74, 7.11, 7.81, 8.84, 6.08, 5.39, 8.15, 6.42, 5.73},
      {6.58, 5.76, 7.71, 8.84, 8.47, 7.04, 5.25, 12.50, 5.56, 7.91, 6.89}};
  for (size_t i = 0; i < ys.size(); ++i) {
    auto* a = Column(i == 3 ? x4 : x);
    auto* b = Column(ys[i]);
    EXPECT_NEAR(a->Correlate(b), 0.816, 0.0006) << "set " << i + 1;
  }
}

TEST_F(MatrixStatsTest, CorrelateRules) {
  auto* m = Make({{1, 2}, {4, 3}}, "cm");
  EXPECT_DOUBLE_EQ(m->Correlate(m), 1);
  auto* neg = Make({{-1, -2}, {-4, -3}});
  EXPECT_DOUBLE_EQ(m->Correlate(neg), -1);
  EXPECT_EQ(m->Correlate(Make({{3, 3}, {3, 3}})), 0);  // no spread
  // Two pairs already determine a correlation.
  EXPECT_DOUBLE_EQ(Make({{1, 2}})->Correlate(Make({{5, 9}})), 1);
  EXPECT_EQ(Make({{1}})->Correlate(Make({{2}})), 0);
  const std::string want = "Component \"cm\": matrices do not match";
  EXPECT_EQ(MessageOf([&] { m->Correlate(Make({{1, 2, 3}, {4, 5, 6}})); }), want);
  EXPECT_EQ(MessageOf([&] { m->Correlate(nullptr); }), want);
}

}  // namespace
}  // namespace quor
