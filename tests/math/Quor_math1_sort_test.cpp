// Tests of the array primitives of Quor_math1: comb sort with its progress steps, QuickSelect,
// fixed-length sorted insertion, positional insertion and the ExChange swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "math/Quor_math1.h"
#include "math/internal/Quor_kernels.h"

namespace quor {
namespace {

// Records the feedback calls of the sort passes.
std::vector<double> FeedbackValues;
// A plain function with no context argument, so the recorded values have to go through the
// namespace-level vector.
void RecordFeedback(double StateCnt) { FeedbackValues.push_back(StateCnt); }

// Routes the sort's progress calls into FeedbackValues for the length of one test. ProcStat is not
// reset here, so tests built on this fixture read it first and compare against that start value.
class Math1SortProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the hook goes in, so a test never sees values recorded by an earlier one.
    FeedbackValues.clear();
    MathFeedBackProc.store(&RecordFeedback);
  }
  // The hook is shared state. Left installed, it would go on recording the sorts of whatever test
  // runs next.
  void TearDown() override { MathFeedBackProc.store(nullptr); }
};

// The flag selects the direction: true sorts ascending, false descending. The int case holds 5
// twice, and both copies must survive.
TEST(Math1Sort, SmallCasesOfEachType) {
  std::vector<double> d{1, 3, 2};
  SortArray(d, false);
  EXPECT_EQ(d, (std::vector<double>{3, 2, 1}));

  std::vector<int> i{5, -1, 5, 0};
  SortArray(i, true);
  EXPECT_EQ(i, (std::vector<int>{-1, 0, 5, 5}));

  std::vector<float> f{2.5f, -1.f, 0.f};
  SortArray(f, true);
  EXPECT_EQ(f, (std::vector<float>{-1.f, 0.f, 2.5f}));
}

// Random data with many ties, at sizes around the block width of the pass and beyond, in both
// directions: the result must be the ordered permutation of the input.
TEST(Math1Sort, MatchesOrderedPermutation) {
  // The fixed seed gives the same data on every run, so a failing size can be reproduced.
  std::mt19937 gen(12345);
  for (int n : {2, 3, 7, 8, 9, 15, 16, 17, 31, 64, 100, 1000, 100003}) {
    // Only 101 different values are possible, so from n = 1000 on ties are certain and not just
    // likely.
    std::uniform_int_distribution<int> dist(-50, 50);
    std::vector<int> ints(static_cast<size_t>(n));
    for (int& v : ints) v = dist(gen);
    std::vector<double> dbls(ints.begin(), ints.end());
    // The remainder lies in -2..2, so this adds -0.5 to 0.5 in quarter steps. Such values are
    // exact in float as well, which makes the conversion to flts below lossless.
    for (double& v : dbls) v += 0.25 * (dist(gen) % 3);
    std::vector<float> flts(dbls.begin(), dbls.end());
    for (bool asc : {true, false}) {
      SCOPED_TRACE("n=" + std::to_string(n) + (asc ? " ascending" : " descending"));
      // Takes its data by value, so both directions start from the same unsorted input and the
      // sort never touches the originals.
      auto check = [&](auto data) {
        auto expected = data;
        if (asc)
          std::sort(expected.begin(), expected.end());
        else
          std::sort(expected.begin(), expected.end(), std::greater<>());
        SortArray(data, asc);
        EXPECT_EQ(data, expected);
      };
      check(ints);
      check(dbls);
      check(flts);
    }
  }
}

// Equal elements are never swapped: +0 and -0 compare equal and keep their places.
TEST(Math1Sort, EqualElementsStayInPlace) {
  std::vector<double> a{0.0, -0.0};
  SortArray(a, true);
  // The sign bit has to be read directly, because 0.0 == -0.0 holds and a comparison of values
  // could not reveal an exchange.
  EXPECT_FALSE(std::signbit(a[0]));
  EXPECT_TRUE(std::signbit(a[1]));
  SortArray(a, false);
  EXPECT_FALSE(std::signbit(a[0]));
}

// The comb sort one pair at a time, as plainly as it can be written.
template <typename T>
int PlainCombSort(std::vector<T>& x, bool asc) {
  // Sorts x in place and returns the number of passes, which the caller compares with the steps
  // counted in ProcStat. For n = 3 the gap runs 3 / 1.3 = 2, 2 / 1.3 = 1, and then stays at 1
  // until a pass swaps nothing.
  const size_t n = x.size();
  int passes = 0;
  size_t gap = n;
  bool swapped = true;
  // The test on n makes arrays of 0 or 1 elements take no pass at all; without it the initial
  // swapped = true would count one.
  while (n >= 2 && (gap > 1 || swapped)) {
    // The division is done in double and then truncated. Another rounding would give a different
    // gap sequence, and with it other pass counts and other results on data with NaNs.
    gap = static_cast<size_t>(static_cast<double>(gap) / 1.3);
    // 1 / 1.3 truncates to 0. A gap of 0 would compare each element with itself, swap nothing and
    // end the loop with the data possibly still unsorted.
    if (gap == 0) gap = 1;
    swapped = false;
    // Both comparisons below are strict, so they are false for equal values and whenever a NaN
    // takes part, whichever direction is asked for.
    for (size_t i = 0; i + gap < n; ++i)
      if (asc ? x[i] > x[i + gap] : x[i] < x[i + gap]) {
        std::swap(x[i], x[i + gap]);
        swapped = true;
      }
    ++passes;
  }
  return passes;
}

// Every instruction path takes the same passes and makes the same exchanges as the plain comb
// sort, seen through data whose outcome depends on them: NaNs (never exchanged, so they block
// and reorder their neighbours) and zeros of both signs (equal, so never exchanged).
TEST_F(Math1SortProgress, EveryInstructionPathMatchesThePlainCombSort) {
  std::mt19937 gen(99);
  std::uniform_int_distribution<int> dist(-20, 20);
  const detail::TKernelPath widest = detail::WidestKernelPath();
  // Relies on the paths being numbered from 0 up to the widest one, so that each value in between
  // can be set as the limit.
  for (int path = 0; path <= static_cast<int>(widest); ++path) {
    // The previous limit is kept and put back at the end of the round. The checks in between are
    // EXPECTs, which do not leave the function, so a mismatch does not skip the restore.
    const auto before = detail::LimitKernelPath(static_cast<detail::TKernelPath>(path));
    for (int n : {2, 5, 7, 16, 17, 33, 257, 1000, 4099}) {
      std::vector<double> d(static_cast<size_t>(n));
      for (double& v : d) {
        const int r = dist(gen);
        // One draw in 41 on average becomes a NaN. Draws 0 and 1 become -0.0 and +0.0, and the
        // others are halved, such as 19 to 9.5, so no further zeros arise and every number is
        // exact in float.
        v = r == 20 ? std::nan("") : r == 0 ? -0.0 : r == 1 ? 0.0 : r * 0.5;
      }
      std::vector<float> f(d.begin(), d.end());
      std::vector<int> i(d.size());
      // Drawn afresh and not converted from d, since converting a NaN to int is undefined.
      for (int& v : i) v = dist(gen);
      for (bool asc : {true, false}) {
        SCOPED_TRACE("path " + std::to_string(path) + " n=" + std::to_string(n) +
                     (asc ? " ascending" : " descending"));
        auto check = [&](auto data) {
          auto expected = data;
          const int passes = PlainCombSort(expected, asc);
          // Read after the plain sort and right before the call under test, so the difference is
          // the number of passes of that one call.
          const double start = ProcStat.load();
          SortArray(data, asc);
          EXPECT_EQ(ProcStat.load(), start + passes);
          // Compared byte by byte, because == would fail on a NaN even against itself and would
          // accept +0 in the place of -0.
          EXPECT_EQ(std::memcmp(data.data(), expected.data(), data.size() * sizeof data[0]), 0);
        };
        check(d);
        check(f);
        check(i);
      }
    }
    detail::LimitKernelPath(before);
  }
}

TEST_F(Math1SortProgress, OneStepPerPass) {
  const double start = ProcStat.load();
  // n = 3: a pass with gap 2, one with gap 1 that swaps, one with gap 1 that finds order.
  std::vector<double> d{1, 3, 2};
  SortArray(d, true);
  EXPECT_EQ(ProcStat.load(), start + 3);
  // The hook receives the running value of the counter after each pass, not a pass number that
  // starts at 1 for each sort.
  EXPECT_EQ(FeedbackValues, (std::vector<double>{start + 1, start + 2, start + 3}));
}

// Arrays of 0 or 1 elements take no pass, so neither the counter nor the hook may move. This holds
// for the vector forms and for the pointer form with a count.
TEST_F(Math1SortProgress, TooShortArraysReturnAtOnce) {
  const double start = ProcStat.load();
  std::vector<double> empty;
  std::vector<int> one{4};
  SortArray(empty, true);
  SortArray(one, false);
  int raw = 9;
  SortArray(&raw, 1, inum, true);
  EXPECT_EQ(ProcStat.load(), start);
  EXPECT_TRUE(FeedbackValues.empty());
  EXPECT_EQ(one, std::vector<int>{4});
}

// The pointer carries no element type, so the kind has to match the data: dnum and rnum sort
// doubles, snum floats, lnum ints.
TEST(Math1Sort, UntypedKinds) {
  double d[] = {3, 1, 2};
  SortArray(d, 3, dnum, true);
  EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 2, 3}));
  double r[] = {3, 1, 2};
  SortArray(r, 3, rnum, false);
  EXPECT_EQ(std::vector<double>(r, r + 3), (std::vector<double>{3, 2, 1}));
  float s[] = {3, 1, 2};
  SortArray(s, 3, snum, true);
  EXPECT_EQ(std::vector<float>(s, s + 3), (std::vector<float>{1, 2, 3}));
  int l[] = {3, 1, 2, 0};
  SortArray(l, 3, lnum, true);  // the count limits the sort: the last element stays
  EXPECT_EQ(std::vector<int>(l, l + 4), (std::vector<int>{1, 2, 3, 0}));

  // Kinds that are not numeric are ignored without an error, and the memory stays as it was.
  int untouched[] = {3, 1, 2};
  SortArray(untouched, 3, Bool, true);
  SortArray(untouched, 3, strg, true);
  EXPECT_EQ(std::vector<int>(untouched, untouched + 3), (std::vector<int>{3, 1, 2}));
}

// The rank counts from 0: sorted, the array is 1 2 5, and position 1 holds 2.
TEST(Math1QuickSelect, RankOfSmallArray) {
  std::vector<double> a{1, 5, 2};
  EXPECT_EQ(QuickSelect(a, 1, 0, 2), 2);
}

TEST(Math1QuickSelect, EveryRankOfRandomData) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> dist(0, 20);  // many ties
  for (int n : {1, 2, 5, 33, 200}) {
    std::vector<double> data(static_cast<size_t>(n));
    for (double& v : data) v = dist(gen);
    std::vector<double> sorted = data;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < n; ++k) {
      // QuickSelect rearranges the array it is given, so each rank starts from a fresh copy.
      std::vector<double> work = data;
      EXPECT_EQ(QuickSelect(work, k, 0, n - 1), sorted[static_cast<size_t>(k)]) << "n=" << n << " k=" << k;
      // Sorting the rearranged copy must give the full sorted data again, which shows that no
      // element was lost or doubled.
      std::sort(work.begin(), work.end());
      EXPECT_EQ(work, sorted);  // only rearranged
    }
  }
}

TEST(Math1QuickSelect, SubrangeLeavesTheRestAlone) {
  std::vector<double> a{9, 8, 7, 6, 5, 4, 3};
  EXPECT_EQ(QuickSelect(a, 3, 2, 5), 5);  // 7 6 5 4 sorted: 4 5 6 7, position 3 is 5
  EXPECT_EQ(a[0], 9);
  EXPECT_EQ(a[1], 8);
  EXPECT_EQ(a[6], 3);
}

TEST(Math1QuickSelect, AllEqualAndEmptyRange) {
  // +0 and -0 are equal: the range counts as all equal and is not rearranged.
  std::vector<double> a{0.0, -0.0, 0.0};
  EXPECT_EQ(QuickSelect(a, 2, 0, 2), 0.0);
  EXPECT_TRUE(std::signbit(a[1]));
  std::vector<double> b{4, 5};
  // With the low bound above the high one the range is empty and the result is 0. This case does
  // not raise, although rank 0 lies outside the bounds.
  EXPECT_EQ(QuickSelect(b, 0, 1, 0), 0);
}

TEST(Math1QuickSelect, ManyTiesStayLinear) {
  // Two-valued and mostly-zero data once made every partition step peel off a single element:
  // a million values took minutes. Now each rank is found in a few passes.
  const auto start = std::chrono::steady_clock::now();
  for (int mod : {2, 3}) {
    std::vector<double> data(1'000'000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<double>(i % static_cast<size_t>(mod));
    for (int k : {0, 499'999, 750'000, 999'999}) {
      std::vector<double> work = data;
      // The expected value follows from the rank alone. With mod 2 the sorted data is half zeros,
      // half ones: rank 499,999 gives floor(0.999998) = 0 and rank 750,000 gives floor(1.5) = 1.
      EXPECT_EQ(QuickSelect(work, k, 0, 999'999), std::floor(static_cast<double>(k) * mod / 1e6)) << mod << " " << k;
    }
  }
  std::vector<double> sparse(1'000'000, 0.0);
  sparse[17] = 5;
  sparse[900'000] = -5;
  // Sorted, this is -5, then 999,998 zeros, then 5. The second call works on the array as the
  // first left it, which is fine because a rank does not depend on the order of the input.
  EXPECT_EQ(QuickSelect(sparse, 999'999, 0, 999'999), 5);
  EXPECT_EQ(QuickSelect(sparse, 500'000, 0, 999'999), 0);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10);
}

TEST(Math1QuickSelect, CallerErrorsRaise) {
  std::vector<double> a{1, 2, 3};
  // In turn: low bound below 0, high bound past the end, rank above the range, rank below the
  // range, and at last an array without elements.
  EXPECT_THROW(QuickSelect(a, 0, -1, 2), EQuorMath1Error);
  EXPECT_THROW(QuickSelect(a, 1, 0, 3), EQuorMath1Error);
  EXPECT_THROW(QuickSelect(a, 3, 0, 2), EQuorMath1Error);
  EXPECT_THROW(QuickSelect(a, 0, 1, 2), EQuorMath1Error);
  std::vector<double> none;
  EXPECT_THROW(QuickSelect(none, 0, 0, 0), EQuorMath1Error);
}

// Result is the index from 0 at which the new value lands, or -1 when it is not inserted. After
// has the length of Data, since each insertion pushes the last element out.
struct TSortIntoCase {
  std::vector<double> Data;
  double NewValue;
  bool Ascending;
  bool AllowDuplicates;
  int Result;
  std::vector<double> After;
};

// With 2 going into 1 3 5, the 3 moves up and the 5 drops out, giving 1 2 3 and index 1. An equal
// value is refused unless duplicates are allowed; then it goes in front of its equal, so 3 lands
// at index 1 and not 2.
TEST(Math1SortIntoArray, TypedCases) {
  const TSortIntoCase cases[] = {
      {{1, 3, 5}, 2, true, false, 1, {1, 2, 3}},
      {{1, 3, 5}, 9, true, false, -1, {1, 3, 5}},  // beyond the last element
      {{1, 3, 5}, 5, true, true, 2, {1, 3, 5}},    // equal to the last: takes its place
      {{1, 3, 5}, 3, true, false, -1, {1, 3, 5}},
      {{1, 3, 5}, 3, true, true, 1, {1, 3, 3}},
      {{1, 3, 5}, 0, true, false, 0, {0, 1, 3}},
      {{5, 3, 1}, 4, false, false, 1, {5, 4, 3}},
      {{5, 3, 1}, 0, false, false, -1, {5, 3, 1}},
      {{5, 3, 1}, 1, false, false, -1, {5, 3, 1}},
      {{5, 3, 1}, 9, false, false, 0, {9, 5, 3}},
      {{}, 1, true, true, -1, {}},
  };
  for (const TSortIntoCase& c : cases) {
    std::vector<double> d = c.Data;
    EXPECT_EQ(SortIntoArray(d, c.NewValue, c.Ascending, c.AllowDuplicates), c.Result)
        << "new value " << c.NewValue;
    EXPECT_EQ(d, c.After) << "new value " << c.NewValue;
  }
}

TEST(Math1SortIntoArray, SingleAndIntegerForms) {
  std::vector<int> i{1, 3, 5};
  EXPECT_EQ(SortIntoArray(i, 4, true, false), 2);
  EXPECT_EQ(i, (std::vector<int>{1, 3, 4}));
  std::vector<float> f{1, 3, 5};
  EXPECT_EQ(SortIntoArray(f, 2.f, true, false), 1);
  EXPECT_EQ(f, (std::vector<float>{1, 2, 3}));
}

// Unlike the typed forms, which return an index from 0 and -1 for no insertion, this one returns a
// position from 1 and 0 for no insertion.
TEST(Math1SortIntoArray, UntypedCountsFromOne) {
  double d[] = {1, 3, 5};
  const double v = 2;
  EXPECT_EQ(SortIntoArray(d, 3, dnum, &v, true, false), 2);
  EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 2, 3}));
  const double far = 9;
  // The array is 1 2 3 by now, so 9 belongs behind the last element and is not taken.
  EXPECT_EQ(SortIntoArray(d, 3, rnum, &far, true, false), 0);

  int i[] = {5, 3, 1};
  const int iv = 4;
  EXPECT_EQ(SortIntoArray(i, 3, inum, &iv, false, false), 2);
  EXPECT_EQ(std::vector<int>(i, i + 3), (std::vector<int>{5, 4, 3}));

  int other[] = {1, 3, 5};
  const int ov = 2;
  // For kinds that are not numeric the result is 0 as well, so the caller cannot tell them from a
  // value that found no place.
  EXPECT_EQ(SortIntoArray(other, 3, strg, &ov, true, true), 0);
  EXPECT_EQ(SortIntoArray(other, 3, Bool, &ov, true, true), 0);
  EXPECT_EQ(std::vector<int>(other, other + 3), (std::vector<int>{1, 3, 5}));
}

TEST(Math1InsertIntoArray, ShiftsAndDropsTheLast) {
  struct {
    int Position;
    std::vector<int> After;
  } const cases[] = {
      {0, {7, 1, 2}}, {1, {1, 7, 2}}, {2, {1, 2, 7}}, {3, {1, 2, 3}}, {-1, {1, 2, 3}},
  };
  // Positions 0 to 2 insert, while 3 and -1 lie outside the three elements and change nothing. The
  // double form is held to the same table.
  for (const auto& c : cases) {
    std::vector<int> i{1, 2, 3};
    InsertIntoArray(i, 7, c.Position);
    EXPECT_EQ(i, c.After) << "position " << c.Position;
    std::vector<double> d{1, 2, 3};
    InsertIntoArray(d, 7.0, c.Position);
    EXPECT_EQ(d, std::vector<double>(c.After.begin(), c.After.end())) << "position " << c.Position;
  }
  std::vector<float> f{1, 2};
  InsertIntoArray(f, 7.f, 1);
  EXPECT_EQ(f, (std::vector<float>{1, 7}));
}

TEST(Math1InsertIntoArray, UntypedCountsFromOne) {
  float s[] = {1, 2, 3};
  const float v = 7;
  InsertIntoArray(s, 3, snum, &v, 1);
  EXPECT_EQ(std::vector<float>(s, s + 3), (std::vector<float>{7, 1, 2}));
  InsertIntoArray(s, 3, snum, &v, 4);  // beyond the last
  InsertIntoArray(s, 3, snum, &v, 0);  // before the first
  EXPECT_EQ(std::vector<float>(s, s + 3), (std::vector<float>{7, 1, 2}));
  // Position 2 is valid here, so it is the kind alone that keeps the array unchanged.
  InsertIntoArray(s, 3, strg, &v, 2);
  EXPECT_EQ(std::vector<float>(s, s + 3), (std::vector<float>{7, 1, 2}));
}

TEST(Math1ExChange, BytesAndTypedValues) {
  char a[] = "abcd";
  char b[] = "wxyz";
  // The third argument counts bytes. With 0 nothing moves, so the next call still starts from the
  // original texts and swaps just "ab" with "wx".
  ExChange(a, b, 0);
  EXPECT_STREQ(a, "abcd");
  ExChange(a, b, 2);
  EXPECT_STREQ(a, "wxcd");
  EXPECT_STREQ(b, "abyz");

  std::string s1 = "one", s2 = "two";
  ExChange(s1, s2);
  EXPECT_EQ(s1, "two");
  long double e1 = 1.5L, e2 = -2.5L;
  ExChange(e1, e2);
  EXPECT_EQ(e1, -2.5L);
  EXPECT_EQ(e2, 1.5L);
  int64_t i1 = 1, i2 = 2;
  ExChange(i1, i2);
  EXPECT_EQ(i1, 2);
}

}  // namespace
}  // namespace quor
