// Tests of TIntVector: forgiving access, copying, wrap-around arithmetic, sorting, searching,
// the fingerprint, the statistics and the integer histogram.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "math/Quor_vector.h"
#include "tests/math/VectorFixture.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

// Exercises TIntVector on short literal vectors whose results can be worked out by hand. Elements
// are numbered from 1, and a range given as 0, 0 stands for the whole vector. Many tests also
// compare the fixture's counter, changes, because how often an operation notifies is part of the
// expected behaviour. The limits kMin and kMax recur as data, indices and search values, since
// sums, differences and distances at those ends no longer fit in 32 bits.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

using Ints = std::vector<int>;

// Fixes the template arguments of the shared helpers, so that a test can pass a braced list such
// as Make({1, 2}) directly.
class IntVectorTest : public test::ComponentTest {
 protected:
  // Tests use the returned pointer without deleting it. A name is needed only where an expected
  // error text quotes it.
  TIntVector* Make(const Ints& values, const std::string& name = "") {
    return MakeVector<TIntVector>(values, name);
  }
  static Ints Values(const TIntVector* v) { return test::ValuesOf(v); }
  template <typename F>
  static std::string MessageOf(F f) {
    return test::MessageOfError<EQuorVectorError>(f);
  }
};

TEST_F(IntVectorTest, AccessResizeAndRanges) {
  auto* v = Make({1, 2, 3});
  // All five indices lie outside 1..3. Reading gives 0 and writing is dropped without a
  // notification; the two extremes would also expose index arithmetic that overflows.
  for (int ix : {0, -1, 4, kMin, kMax}) {
    EXPECT_EQ(v->GetVal(ix), 0) << ix;
    v->SetVal(ix, 99);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(v->Resize(5));
  EXPECT_EQ(Values(v), Ints({1, 2, 3, 0, 0}));
  // Resizing to the present size succeeds but is no change, so the count of 1 below belongs to the
  // growth from 3 to 5 alone.
  EXPECT_TRUE(v->Resize(5));
  EXPECT_FALSE(v->Resize(0));
  v->SetNrOfElem(-2);
  EXPECT_EQ(v->NrOfElem(), 5);
  EXPECT_EQ(changes, 1);
  // The reversed range 7, 3 comes back in ascending order and cut to the five elements: 3..5.
  int lo = 7, hi = 3;
  v->MakeValidElemRange(lo, hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 5);
}

TEST_F(IntVectorTest, CloneAndCopyFrom) {
  auto* src = Make({1, 2, 3, 4, 5});
  auto* dst = Make({9});
  dst->Clone(src);
  EXPECT_EQ(Values(dst), Ints({1, 2, 3, 4, 5}));
  EXPECT_EQ(changes, 1 + 5 + 1);  // resize, one per element, one at the end
  auto* part = Make({0, 0, 0, 0});
  // The last argument is the target of the lowest source element, whichever way the range is
  // given: 2 maps to 0, 3 to 1 and 4 to 2.
  part->CopyFrom(src, 4, 2, 0);  // reversed range; element 2 would go to 0 and is skipped
  EXPECT_EQ(Values(part), Ints({3, 4, 0, 0}));
  // Elements 1..4 move to 2..5. A plain ascending copy would read values it had already
  // overwritten and give 1, 1, 1, 1, 1.
  src->CopyFrom(src, 1, 4, 2);  // overlapping copy within the vector
  EXPECT_EQ(Values(src), Ints({1, 1, 2, 3, 4}));
  // A null source leaves the target as it was.
  part->Clone(nullptr);
  part->CopyFrom(nullptr, 1, 1, 1);
  EXPECT_EQ(Values(part), Ints({3, 4, 0, 0}));
}

TEST_F(IntVectorTest, ArithmeticWrapsAroundIn32Bits) {
  auto* v = Make({kMax, kMin, -5, 7});
  auto* w = Make({1, -1, 2, 3});
  // Results are taken modulo 2^32: 2 * kMax = 4294967294 becomes -2, and 2 * kMin = -2^32 becomes
  // 0.
  v->SMult(2);
  EXPECT_EQ(Values(v), Ints({-2, 0, -10, 14}));
  v->Fill(kMax);
  v->Add(w);
  EXPECT_EQ(Values(v), Ints({kMin, kMax - 1, kMin + 1, kMin + 2}));
  // The first subtraction undoes the Add, wrapping element 1 from kMin back to kMax; the second
  // takes it to kMax - 1.
  v->Subtract(w);
  v->Subtract(w);
  EXPECT_EQ(v->GetVal(1), kMax - 1);
  auto* a = Make({kMin, -3, 4});
  a->AbsVal();
  EXPECT_EQ(Values(a), Ints({kMin, 3, 4}));  // -2147483648 has no positive counterpart
  EXPECT_EQ(Make({kMax, 1})->Sum(0, 0), kMin);
  // Each product is 2^32, which wraps to 0.
  EXPECT_EQ(Make({65536, 65536})->DotProduct(Make({65536, 65536})), 0);
  // A shift of 1 pairs element i with element i + 1 of the other vector, leaving two pairs. A
  // shift of 3 leaves none, hence 0.
  EXPECT_EQ(Make({1, 2, 3})->Correlate(Make({4, 5, 6}), 1), 1 * 5 + 2 * 6);
  EXPECT_EQ(Make({1, 2, 3})->Correlate(Make({4, 5, 6}), 3), 0);
  // Floating-point results form their squares without overflow.
  EXPECT_DOUBLE_EQ(Make({kMax, kMax})->Leng(), std::sqrt(2.0) * kMax);
  EXPECT_DOUBLE_EQ(Make({kMin})->EuclideanDistance(Make({kMax})), 4294967295.0);
}

TEST_F(IntVectorTest, DimensionErrors) {
  auto* v = Make({1, 2, 3}, "iv");
  auto* w = Make({1, 2});
  // The text names the component the method is called on, not its argument. The message of
  // EuclideanDistance carries no such prefix.
  const std::string want = "Component \"iv\": vectors have different dimensions";
  EXPECT_EQ(MessageOf([&] { v->Add(w); }), want);
  EXPECT_EQ(MessageOf([&] { v->Subtract(w); }), want);
  EXPECT_EQ(MessageOf([&] { v->DotProduct(w); }), want);
  EXPECT_EQ(MessageOf([&] { v->EuclideanDistance(w); }),
            "EuclideanDistance: dimensions of vectors do not match");
  // The mismatch must be found before the first element is written, so the data and the counter
  // are untouched.
  EXPECT_EQ(Values(v), Ints({1, 2, 3}));
  EXPECT_EQ(changes, 0);
}

TEST_F(IntVectorTest, SortSearchAndShuffle) {
  auto* v = Make({5, 2, 4, 1, 3, 2});
  std::vector<std::pair<int, int>> exchanges;
  v->OnSortExchange = [&](TObject*, uint8_t what, int i1, int i2, int, int) {
    EXPECT_EQ(what, 0);
    exchanges.emplace_back(i1, i2);
  };
  v->SortElems(true, 0, 0);
  EXPECT_EQ(Values(v), Ints({1, 2, 2, 3, 4, 5}));
  EXPECT_FALSE(exchanges.empty());
  // One notification covers the whole sort, however many exchanges it took.
  EXPECT_EQ(changes, 1);
  // Replaying the exchanges on the original order gives the sorted order.
  Ints replay = {5, 2, 4, 1, 3, 2};
  // The handler reports element numbers from 1, so each is lowered by 1 to index the std::vector.
  for (auto [i, j] : exchanges)
    std::swap(replay[static_cast<size_t>(i) - 1], replay[static_cast<size_t>(j) - 1]);
  EXPECT_EQ(replay, Values(v));
  // Sorts downwards within 2..5 only, although the range is given as 5, 2: the values 2, 2, 3, 4
  // become 4, 3, 2, 2 and both ends stay.
  v->SortElems(false, 5, 2);
  EXPECT_EQ(Values(v), Ints({1, 4, 3, 2, 2, 5}));
  changes = 0;
  v->SortElems(true, 3, 3);
  EXPECT_EQ(changes, 0);

  auto* s = Make({1, 3, 5, 7});
  struct Case { int value; int want; };
  // Without an exact match the nearest element counts, and a tie goes to the later position: 4 is
  // as far from 3 as from 5 and gives 3. Values beyond either end give the first or last position.
  for (Case c : {Case{5, 3}, Case{4, 3}, Case{2, 2}, Case{-100, 1}, Case{100, 4}, Case{kMin, 1}})
    EXPECT_EQ(s->FindInSortedVector(true, c.value), c.want) << c.value;
  EXPECT_EQ(Make({7, 5, 3, 1})->FindInSortedVector(false, 4), 3);
  EXPECT_EQ(Make({1, 9, 4, 6})->Find(0, 0, 5), 3);  // equal distances: the first wins
  // The distance from kMin to kMax is 4294967295, which would wrap to -1 in 32 bits and make
  // element 1 look nearest.
  EXPECT_EQ(Make({kMin, kMax})->Find(0, 0, kMax), 2);

  Ints data(200);
  for (int i = 0; i < 200; ++i) data[static_cast<size_t>(i)] = i;
  auto* sh = Make(data);
  sh->ShuffleElems();
  EXPECT_EQ(changes, 0);
  Ints got = Values(sh);
  // With 200 distinct values an unchanged order is practically impossible. Sorting afterwards
  // proves that no value was lost or doubled.
  EXPECT_NE(got, data);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, data);
}

TEST_F(IntVectorTest, CRCofDataUsesFourRegisters) {
  // Each register sees byte j of every element: for 0 all four are the CRC-32 of one 0 byte.
  EXPECT_EQ(Make({0})->CRCofData(), "D202EF8DD202EF8DD202EF8DD202EF8D");
  EXPECT_EQ(Make({1})->CRCofData().size(), 32u);
  // The value 1 differs from 0 in its lowest byte only, so just the first eight digits may change;
  // the other three registers still see one 0 byte.
  EXPECT_EQ(Make({1})->CRCofData().substr(8), "D202EF8DD202EF8DD202EF8D");
  EXPECT_NE(Make({1, 2})->CRCofData(), Make({2, 1})->CRCofData());
}

TEST_F(IntVectorTest, MinMaxCoversTheWholeIntegerRange) {
  // Where an extreme occurs more than once, its first position is expected: in 4, 9, 1, 9, 1 the
  // minimum is at 3 and the maximum at 2.
  struct Case { Ints data; int lo, loIx, hi, hiIx; };
  const Case cases[] = {
      {{4, 9, 1, 9, 1}, 1, 3, 9, 2},
      // The maximum starts below every integer: -2147483648 alone is its own maximum.
      {{kMin}, kMin, 1, kMin, 1},
      {{kMax, kMax}, kMax, 1, kMax, 1},
      {{kMin, kMax}, kMin, 1, kMax, 2},
  };
  for (const Case& c : cases) {
    int lo, hi, loIx, hiIx;
    Make(c.data)->MinMax(0, 0, lo, hi, loIx, hiIx);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(loIx, c.loIx);
    EXPECT_EQ(hi, c.hi);
    EXPECT_EQ(hiIx, c.hiIx);
  }
}

TEST_F(IntVectorTest, MomentsInFloatingPoint) {
  double mean, var;
  Make({0, 50000, 100000})->MeanVar(0, 0, mean, var);
  EXPECT_EQ(mean, 50000);
  // The squared deviations add up to 5e9, too much for 32 bits, and are divided by n - 1 = 2.
  EXPECT_EQ(var, 2.5e9);
  // Far from 0 and near the ends of the range: no overflow, no cancellation.
  Make({kMax, kMax - 1, kMax - 2})->MeanVar(0, 0, mean, var);
  EXPECT_EQ(mean, kMax - 1.0);
  EXPECT_EQ(var, 1);
  Make({2, 4})->MeanVar(0, 0, mean, var);
  EXPECT_EQ(var, 2);  // two values have a sample variance of their own
  Make({7})->MeanVar(0, 0, mean, var);
  EXPECT_EQ(var, 1);  // one value has none: the stand-in
  auto* g = Make({1, 2, 4}, "g");
  EXPECT_DOUBLE_EQ(g->GeometricMean(0, 0), 2);
  // Three values over the sum of reciprocals: 3 / (1 + 1/2 + 1/4) = 12/7.
  EXPECT_DOUBLE_EQ(g->HarmonicMean(0, 0), 12.0 / 7);
  EXPECT_EQ(Make({3, 0})->GeometricMean(0, 0), 0);
  auto* neg = Make({1, -1}, "neg");
  EXPECT_EQ(MessageOf([&] { neg->GeometricMean(0, 0); }),
            "Component \"neg\": negative argument passed to GeometricMean");
  EXPECT_EQ(MessageOf([&] { neg->HarmonicMean(0, 0); }),
            "Component \"neg\": negative or zero argument passed to HarmonicMean");
  double skew, kurt;
  auto* m = Make({2, 8, 0, 4, 1, 9, 9, 0});
  m->SkewKurt(0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0.21694455589273343, 1e-13);
  EXPECT_NEAR(kurt, -1.978657073264198, 1e-13);
  m->SkewKurtSample(0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0.3305821804079749, 1e-13);
  EXPECT_NEAR(kurt, -2.0986022580960855, 1e-13);
  // Three values are too few for the sample kurtosis, whose formula divides by n - 3; both results
  // are then 0.
  m->SkewKurtSample(1, 3, skew, kurt);
  EXPECT_EQ(skew, 0);
  EXPECT_EQ(kurt, 0);
  EXPECT_NEAR(Make({1, 2, 3, 4})->PearsonCorrCoeff(Make({8, 6, 4, 2})), -1, 1e-12);
}

TEST_F(IntVectorTest, OrderStatistics) {
  struct Case { Ints data; double q1, q2, q3; };
  // The quartiles sit at position q * (n + 1) of the sorted data, with interpolation: for four
  // values 0.25 * 5 = 1.25. A single value serves as all three.
  const Case cases[] = {{{1, 2, 3}, 1, 2, 3},
                        {{4, 3, 2, 1}, 1.25, 2.5, 3.75},
                        {{7}, 7, 7, 7},
                        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2.75, 5.5, 8.25}};
  for (const Case& c : cases) {
    double q1, q2, q3;
    auto* v = Make(c.data);
    EXPECT_TRUE(v->Quartiles(0, 0, q1, q2, q3));
    EXPECT_DOUBLE_EQ(q1, c.q1);
    EXPECT_DOUBLE_EQ(q2, c.q2);
    EXPECT_DOUBLE_EQ(q3, c.q3);
    EXPECT_EQ(Values(v), c.data);  // not reordered
  }
  auto* v = Make({4, 2, 1, 3});
  // Percentile places its points differently from Quartiles: position 1 + 0.25 * 3 = 1.75 here,
  // where the first quartile of the same values is 1.25. Percentages below 0 give the smallest
  // value.
  EXPECT_DOUBLE_EQ(v->Percentile(25, 0, 0), 1.75);
  EXPECT_DOUBLE_EQ(v->Percentile(100, 0, 0), 4);
  EXPECT_DOUBLE_EQ(v->Percentile(-5, 0, 0), 1);
  EXPECT_DOUBLE_EQ(Make({kMin, kMax})->Percentile(50, 0, 0), -0.5);
  // 2 and 3 both occur twice; the smaller value wins a tie.
  EXPECT_EQ(Make({3, 1, 3, 2, 2})->Mode(0, 0), 2);
  EXPECT_EQ(Make({5, 4})->Mode(0, 0), 4);
}

TEST_F(IntVectorTest, IntegerHistogram) {
  Ints values;
  // Twelve values for bins covering 0..9, so that -1 falls below and 10 above.
  for (int v = -1; v <= 10; ++v) values.push_back(v);
  auto* v = Make(values, "hv");
  auto* h = new TIntVector(&owner_);
  int under, over, maxCnt;
  ASSERT_TRUE(v->Histogram(1, v->NrOfElem(), 0, 9, 1, h, under, over, maxCnt));
  EXPECT_EQ(h->NrOfElem(), 10);
  for (int b = 1; b <= 10; ++b) EXPECT_EQ(h->Elem(b), 1) << b;
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 1);
  // Width 2 gives 5 bins; 10 lies below LastBin + BinWidth = 11 beyond the last bin's edge and
  // is kept in the last bin rather than lost.
  ASSERT_TRUE(v->Histogram(1, v->NrOfElem(), 0, 9, 2, h, under, over, maxCnt));
  EXPECT_EQ(Values(h), Ints({2, 2, 2, 2, 3}));
  EXPECT_EQ(under + over, 1);
  EXPECT_EQ(maxCnt, 3);
  // A width of 0 or less is taken as 1.
  ASSERT_TRUE(v->Histogram(1, v->NrOfElem(), 0, 9, 0, h, under, over, maxCnt));
  EXPECT_EQ(h->NrOfElem(), 10);
  // Element numbers outside the vector read 0.
  ASSERT_TRUE(v->Histogram(-1, 0, 0, 9, 1, h, under, over, maxCnt));
  EXPECT_EQ(h->Elem(1), 2);
  // The widest element range counts its outside zeros at once, saturated.
  ASSERT_TRUE(Make({5, -3})->Histogram(kMin, kMax, 0, 9, 1, h, under, over, maxCnt));
  // The range holds nearly 2^32 outside zeros, more than an int can count, so bin 1 stops at kMax.
  // The real elements are still sorted in: 5 into bin 6 and -3 below.
  EXPECT_EQ(h->Elem(1), kMax);
  EXPECT_EQ(h->Elem(6), 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 0);
  const std::string bad = "Component \"hv.Histogram\": invalid number of bins";
  // Three bad bin counts: 601 bins are too many, one value at width 5 gives none, and the full int
  // range would need 2^32.
  EXPECT_EQ(MessageOf([&] { v->Histogram(1, 2, 0, 600, 1, h, under, over, maxCnt); }), bad);
  EXPECT_EQ(MessageOf([&] { v->Histogram(1, 2, 0, 0, 5, h, under, over, maxCnt); }), bad);
  EXPECT_EQ(MessageOf([&] { v->Histogram(1, 2, kMin, kMax, 1, h, under, over, maxCnt); }), bad);
}

}  // namespace
}  // namespace quor
