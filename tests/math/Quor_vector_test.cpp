// Tests of TVector: forgiving access, resizing, copying, arithmetic, sorting, searching, the
// fingerprint, the statistics and integration; and the integer vector's storage core.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "math/Quor_vector.h"
#include "tests/math/VectorFixture.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

// Fixture for the tests of calculation and access. It adds short names for the shared helpers;
// owner_ and the change counter come from the base class. Make starts that counter at 0 again, as
// the tests that build a vector per case rely on. Vectors made directly with new have no handler
// until a test sets one or Assign copies one.
class VectorTest : public test::ComponentTest {
 protected:
  // The name matters only to tests that compare error texts, since some messages quote the
  // component's name.
  TVector* Make(std::vector<double> values, const std::string& name = "") {
    return MakeVector<TVector>(values, name);
  }
  static std::vector<double> Values(const TVector* v) { return test::ValuesOf(v); }
  template <typename F>
  static std::string MessageOf(F f) {
    return test::MessageOfError<EQuorVectorError>(f);
  }
};

using Vec = std::vector<double>;

TEST_F(VectorTest, NewVectorHoldsOneZeroAndIsEmpty) {
  // Built without Make so that the state left by the constructor is seen: no write has happened
  // yet, which is why the vector counts as empty although it has one element.
  auto* v = new TVector(&owner_);
  EXPECT_EQ(v->NrOfElem(), 1);
  EXPECT_EQ(v->Elem(1), 0);
  EXPECT_TRUE(v->IsEmpty());
  EXPECT_EQ(owner_.ComponentCount(), 1);
  EXPECT_EQ(v->Leng(), 0);
}

TEST_F(VectorTest, AccessOutsideTheVectorIsSilent) {
  auto* v = Make({1, 2, 3});
  // Besides the neighbours of the valid range, the extreme ints are tried, because turning a
  // number into a zero-based index by subtracting 1 would overflow for the lowest one.
  for (int ix : {0, -1, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_EQ(v->GetVal(ix), 0) << ix;
    v->SetVal(ix, 99);
  }
  // The rejected writes must not raise OnChange either, or listeners would react to a vector that
  // did not change.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Values(v), Vec({1, 2, 3}));
  v->SetElem(2, 7);
  EXPECT_EQ(v->Elem(2), 7);
  EXPECT_EQ(changes, 1);
}

TEST_F(VectorTest, ResizeKeepsLeadingValuesAndZeroesNewOnes) {
  auto* v = Make({1, 2, 3});
  EXPECT_TRUE(v->Resize(5));
  EXPECT_EQ(Values(v), Vec({1, 2, 3, 0, 0}));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(v->Resize(2));
  EXPECT_EQ(Values(v), Vec({1, 2}));
  // Values cut off by shrinking do not come back when growing again.
  EXPECT_TRUE(v->Resize(4));
  EXPECT_EQ(Values(v), Vec({1, 2, 0, 0}));
  changes = 0;
  // Asking for the present size succeeds without an event. Sizes below 1 are refused, so a vector
  // never has fewer than one element.
  EXPECT_TRUE(v->Resize(4));
  EXPECT_FALSE(v->Resize(0));
  EXPECT_FALSE(v->Resize(-1));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(v->NrOfElem(), 4);
}

TEST_F(VectorTest, NrOfElemIgnoresSizesBelowOne) {
  auto* v = Make({1, 2});
  // The setter has no result, so a refused size can be noticed only by the unchanged size and the
  // missing event. Setting the present size, 2, raises none either.
  v->SetNrOfElem(0);
  v->SetNrOfElem(-3);
  v->SetNrOfElem(2);
  EXPECT_EQ(changes, 0);
  v->SetNrOfElem(3);
  EXPECT_EQ(v->NrOfElem(), 3);
  EXPECT_EQ(changes, 1);
}

TEST_F(VectorTest, MakeValidElemRange) {
  struct Case { int lo, hi, wantLo, wantHi; };
  // 0, 0 stands for the whole vector. Otherwise reversed ends are exchanged and both are then
  // clamped to 1..5: 7, 3 becomes 3..7 and then 3..5, while 6, 9 becomes 5..5. The result thus
  // always names at least one element, even for a request wholly outside.
  const Case cases[] = {{0, 0, 1, 5}, {7, 3, 3, 5}, {-4, 0, 1, 1}, {2, 2, 2, 2},
                        {0, 3, 1, 3}, {6, 9, 5, 5}, {4, 2, 2, 4}};
  auto* v = Make({1, 2, 3, 4, 5});
  for (const Case& c : cases) {
    int lo = c.lo, hi = c.hi;
    v->MakeValidElemRange(lo, hi);
    EXPECT_EQ(lo, c.wantLo) << c.lo << ".." << c.hi;
    EXPECT_EQ(hi, c.wantHi) << c.lo << ".." << c.hi;
  }
}

TEST_F(VectorTest, IsEmptyIsAFlagSetByWritesAndClearedByClear) {
  auto* v = new TVector(&owner_);
  v->SetVal(2, 5);  // outside: no write, flag stays
  EXPECT_TRUE(v->IsEmpty());
  // Writing 0 clears the flag although the contents stay the same: the flag tells whether
  // something was written, not whether the values are zero.
  v->SetVal(1, 0);
  EXPECT_FALSE(v->IsEmpty());
  v->Clear();
  EXPECT_TRUE(v->IsEmpty());
  // Scaling and resizing leave the flag alone, since neither brings in data.
  v->SMult(2);
  v->Resize(3);
  EXPECT_TRUE(v->IsEmpty());
  v->Fill(1);
  EXPECT_FALSE(v->IsEmpty());
  v->SetIsEmpty(true);
  EXPECT_TRUE(v->IsEmpty());
  v->FillRandomUniform(0, 1);
  EXPECT_FALSE(v->IsEmpty());
}

TEST_F(VectorTest, ElementwiseOperationsFireOneEventEach) {
  auto* v = Make({-1, 2, -3});
  auto* w = Make({10, 20, 30});
  // Making w has no part in the count, which starts here for the seven operations that follow.
  changes = 0;
  v->AbsVal();
  EXPECT_EQ(Values(v), Vec({1, 2, 3}));
  v->SMult(2);
  EXPECT_EQ(Values(v), Vec({2, 4, 6}));
  v->Add(w);
  EXPECT_EQ(Values(v), Vec({12, 24, 36}));
  // The first call takes back the addition and the second goes below zero: 12 - 10 - 10 = -8.
  v->Subtract(w);
  v->Subtract(w);
  EXPECT_EQ(Values(v), Vec({-8, -16, -24}));
  v->Mirror();
  EXPECT_EQ(Values(v), Vec({-24, -16, -8}));
  v->Fill(0.5);
  EXPECT_EQ(Values(v), Vec({0.5, 0.5, 0.5}));
  EXPECT_EQ(changes, 7);
  // A null operand is ignored without an error or an event.
  v->Add(nullptr);
  v->Subtract(nullptr);
  EXPECT_EQ(changes, 7);
}

TEST_F(VectorTest, MismatchedSizesRaiseAndChangeNothing) {
  auto* v = Make({1, 2, 3}, "vec");
  auto* w = Make({1, 2});
  changes = 0;
  // The text carries the name of the vector the method is called on, not that of the argument.
  // EuclideanDistance words its error differently and leaves the name out.
  const std::string want = "Component \"vec\": vectors have different dimensions";
  EXPECT_EQ(MessageOf([&] { v->Add(w); }), want);
  EXPECT_EQ(MessageOf([&] { v->Subtract(w); }), want);
  EXPECT_EQ(MessageOf([&] { v->DotProduct(w); }), want);
  EXPECT_EQ(MessageOf([&] { v->EuclideanDistance(w); }),
            "EuclideanDistance: dimensions of vectors do not match");
  // The sizes are compared before any element is touched, so a failed operation leaves no partly
  // added vector behind.
  EXPECT_EQ(Values(v), Vec({1, 2, 3}));
  EXPECT_EQ(changes, 0);
  // An unnamed component still shows the quotes.
  auto* u = new TVector(&owner_);
  // A new vector has one element and w has two, so the sizes differ here as well.
  EXPECT_EQ(MessageOf([&] { u->Add(w); }), "Component \"\": vectors have different dimensions");
  // The exception belongs to the suite's hierarchy.
  EXPECT_THROW(v->Add(w), EQuorError);
}

TEST_F(VectorTest, AssignCopiesDataFlagAndHandlersWithoutEvent) {
  auto* src = Make({4, 5, 6});
  int exchanges = 0;
  src->OnSortExchange = [&](TObject*, uint8_t, int, int, int, int) { ++exchanges; };
  auto* dst = new TVector(&owner_);
  changes = 0;
  dst->Assign(src);
  // The handlers are copied along with the data, but the copying itself raises no event through
  // them.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Values(dst), Vec({4, 5, 6}));
  EXPECT_FALSE(dst->IsEmpty());
  // Both now share the source's handlers.
  dst->SetVal(1, 10);
  EXPECT_EQ(changes, 1);
  // After the write above dst holds 10, 5, 6, so an ascending sort has to exchange something and
  // the copied handler must be called.
  dst->SortElems(true, 0, 0);
  EXPECT_GT(exchanges, 0);
  // Other classes cannot be assigned.
  auto* iv = new TIntVector(&owner_);
  // The two vector classes do not convert into each other, in either direction.
  EXPECT_THROW(dst->Assign(iv), EConvertError);
  EXPECT_THROW(iv->Assign(dst), EConvertError);
}

TEST_F(VectorTest, CloneResizesAndCopiesThroughSetVal) {
  auto* src = Make({1, 2, 3, 4});
  auto* dst = Make({9});
  int srcChanges = 0;
  // Replaces the counting handler of src, so that from here on changes counts the events of dst
  // alone.
  src->OnChange = [&](TObject*) { ++srcChanges; };
  dst->Clone(src);
  EXPECT_EQ(Values(dst), Vec({1, 2, 3, 4}));
  // One event for the resize, one per element, one at the end.
  EXPECT_EQ(changes, 1 + 4 + 1);
  EXPECT_EQ(srcChanges, 0);
  dst->Clone(nullptr);
  EXPECT_EQ(Values(dst), Vec({1, 2, 3, 4}));
}

TEST_F(VectorTest, CopyFromClampsTheSourceAndSkipsOutsideTargets) {
  auto* src = Make({1, 2, 3, 4, 5});
  struct Case { int lo, hi, dest; Vec want; };
  // Element lo goes to dest and the following ones behind it. With 1..5 and dest -1, elements 1
  // and 2 would go to -1 and 0 and are skipped, and 3, 4 and 5 land in 1, 2 and 3. The target
  // keeps its size, so whatever passes its end is dropped.
  const Case cases[] = {
      {2, 4, 1, {2, 3, 4, 0}},
      {4, 2, 1, {2, 3, 4, 0}},    // reversed range
      {-3, 99, 1, {1, 2, 3, 4}},  // clamped to 1..5; element 5 falls outside the target
      {1, 5, -1, {3, 4, 5, 0}},   // targets below 1 are skipped
      {5, 5, 4, {0, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    auto* dst = Make({0, 0, 0, 0});
    dst->CopyFrom(src, c.lo, c.hi, c.dest);
    EXPECT_EQ(Values(dst), c.want) << c.lo << ".." << c.hi << " -> " << c.dest;
    EXPECT_EQ(dst->NrOfElem(), 4);
  }
}

TEST_F(VectorTest, CopyFromItselfMovesOverlappingRangesIntact) {
  auto* v = Make({1, 2, 3, 4, 5});
  // Source and target overlap in both directions. Copying upwards from the front would overwrite
  // element 2 before it is read and spread the 1 over the vector; the second call is the mirror
  // case, where copying from the back would do the damage.
  v->CopyFrom(v, 1, 4, 2);
  EXPECT_EQ(Values(v), Vec({1, 1, 2, 3, 4}));
  v->CopyFrom(v, 2, 5, 1);
  EXPECT_EQ(Values(v), Vec({1, 2, 3, 4, 4}));
}

TEST_F(VectorTest, SortElemsReportsEveryExchange) {
  auto* v = Make({3, 1, 2});
  // Applying the same exchanges to a second list must bring it into the same order. This is how
  // callers keep data in step with a vector being sorted, so a missing or wrong report would show
  // up as a wrong letter.
  std::vector<char> parallel = {'c', 'a', 'b'};
  int events = 0;
  v->OnSortExchange = [&](TObject* s, uint8_t what, int i1, int i2, int first, int last) {
    EXPECT_EQ(s, v);
    EXPECT_EQ(what, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    // The event gives element numbers counted from 1, hence the subtraction.
    std::swap(parallel[static_cast<size_t>(i1) - 1], parallel[static_cast<size_t>(i2) - 1]);
    ++events;
  };
  v->SortElems(true, 0, 0);
  EXPECT_EQ(Values(v), Vec({1, 2, 3}));
  EXPECT_EQ(parallel, std::vector<char>({'a', 'b', 'c'}));
  EXPECT_GT(events, 0);
  // However many exchanges are reported, OnChange comes once for the whole sort.
  EXPECT_EQ(changes, 1);
}

TEST_F(VectorTest, SortElemsRanges) {
  struct Case { bool asc; int first, last; Vec want; int events; };
  // Elements outside the range stay where they are: 4, 2 sorts elements 2..4 of 5, 2, 4, 1, 3,
  // turning 2, 4, 1 into 1, 2, 4. A range that shrinks to one element needs no work and raises no
  // event.
  const Case cases[] = {
      {true, 0, 0, {1, 2, 3, 4, 5}, 1},
      {false, 0, 0, {5, 4, 3, 2, 1}, 1},
      {true, 4, 2, {5, 1, 2, 4, 3}, 1},   // reversed ends are exchanged
      {true, -7, 3, {2, 4, 5, 1, 3}, 1},  // then clamped
      {true, 3, 3, {5, 2, 4, 1, 3}, 0},   // one element: nothing, no event
      {true, 9, 12, {5, 2, 4, 1, 3}, 0},  // clamped to the last element alone
  };
  for (const Case& c : cases) {
    auto* v = Make({5, 2, 4, 1, 3});
    v->SortElems(c.asc, c.first, c.last);
    EXPECT_EQ(Values(v), c.want) << c.first << ".." << c.last;
    EXPECT_EQ(changes, c.events) << c.first << ".." << c.last;
  }
}

TEST_F(VectorTest, SortElemsMatchesStdSortOnLargeDataWithTies) {
  // A fixed seed makes the data repeatable. Random(50) yields at most 50 different values, so 2000
  // elements contain many ties.
  RandSeed = 7;
  Vec data(2000);
  for (double& x : data) x = Random(50);
  auto* v = Make(data);
  int exchanges = 0;
  v->OnSortExchange = [&](TObject*, uint8_t, int i1, int i2, int, int) {
    // Each reported pair has the lower element number first, so a handler may rely on two
    // different elements in that order.
    EXPECT_LT(i1, i2);
    ++exchanges;
  };
  v->SortElems(false, 0, 0);
  std::sort(data.begin(), data.end(), std::greater<>());
  EXPECT_EQ(Values(v), data);
  EXPECT_GT(exchanges, 0);
}

TEST_F(VectorTest, ShuffleKeepsTheValuesAndIsSilent) {
  Vec data(100);
  std::iota(data.begin(), data.end(), 1.0);
  auto* v = Make(data);
  int exchanges = 0;
  v->OnSortExchange = [&](TObject*, uint8_t, int, int, int, int) { ++exchanges; };
  v->ShuffleElems();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(exchanges, 0);
  // Sorting the shuffled values must give back 1..100, which shows that none was lost or doubled.
  // As no exchange is reported, a list kept in step through OnSortExchange would not follow a
  // shuffle.
  Vec got = Values(v);
  EXPECT_NE(got, data);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, data);
}

TEST_F(VectorTest, FindReturnsTheNearestElement) {
  auto* v = Make({1, 9, 4, 6});
  EXPECT_EQ(v->Find(0, 0, 5), 3);  // |4 - 5| = |6 - 5|: the first wins
  EXPECT_EQ(v->Find(0, 0, 100), 2);
  // The result is an element number of the vector, not a position within the range: the search
  // sees 4 and 6 and returns 3.
  EXPECT_EQ(v->Find(4, 3, 0), 3);  // reversed range 3..4
  EXPECT_EQ(v->Find(-5, 1, 100), 1);
}

TEST_F(VectorTest, FindInSortedVector) {
  struct Case { Vec data; bool asc; double value; int want; };
  // The order given must match the data. On a tie this search takes the later element, unlike
  // Find, which takes the first: 2.5 lies midway between elements 2 and 3 and gives 3. Values
  // beyond either end give the end element.
  const Case cases[] = {
      {{1, 2, 3, 4}, true, 2.4, 2},
      {{1, 2, 3, 4}, true, 2.5, 3},  // equal distances take the higher element number
      {{1, 2, 3, 4}, true, 3, 3},
      {{1, 2, 3, 4}, true, -10, 1},
      {{1, 2, 3, 4}, true, 10, 4},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, true, 6.2, 6},
      {{4, 3, 2, 1}, false, 2.4, 3},
      {{4, 3, 2, 1}, false, 3.9, 1},
      {{4, 3, 2, 1}, false, 0, 4},
      {{7}, true, 100, 1},
  };
  for (const Case& c : cases) {
    auto* v = Make(c.data);
    EXPECT_EQ(v->FindInSortedVector(c.asc, c.value), c.want) << c.value;
  }
}

TEST_F(VectorTest, ProductsAndDistances) {
  auto* a = Make({1, 2, 3});
  auto* b = Make({4, 5, 6});
  EXPECT_EQ(a->DotProduct(b), 32);
  EXPECT_EQ(a->DotProduct(nullptr), 0);
  EXPECT_EQ(a->Correlate(b, 0), 32);
  // A shift s pairs element i with element i + s of the argument and sums where both exist. Shift
  // 1 gives 1 * 5 + 2 * 6 = 17, and shift -1 starts at element 2 of the first vector.
  EXPECT_EQ(a->Correlate(b, 1), 1 * 5 + 2 * 6);
  EXPECT_EQ(a->Correlate(b, -1), 2 * 4 + 3 * 5);
  EXPECT_EQ(a->Correlate(b, 3), 0);  // shift = size: nothing overlaps
  // The lowest int has no positive counterpart, so code that negates the shift to get its size
  // would overflow here.
  EXPECT_EQ(a->Correlate(b, std::numeric_limits<int>::min()), 0);
  EXPECT_EQ(a->Correlate(nullptr, 0), 0);
  auto* longer = Make({1, 1, 1, 1, 1});
  // Correlate accepts different sizes, where DotProduct raises: the three elements meet elements
  // 3..5 of the longer vector, giving 1 + 2 + 3.
  EXPECT_EQ(a->Correlate(longer, 2), 6);
  auto* z = Make({0, 0, 0});
  auto* p = Make({1, 2, 2});
  EXPECT_EQ(z->EuclideanDistance(p), 3);
  EXPECT_EQ(p->CalcVecLeng(), 3);
}

TEST_F(VectorTest, WritingLengRescales) {
  auto* v = Make({3, 4});
  EXPECT_EQ(v->Leng(), 5);
  // Each element is multiplied by new length over old length, here 1/5, which keeps the direction.
  v->SetLeng(1);
  EXPECT_DOUBLE_EQ(v->Elem(1), 0.6);
  EXPECT_DOUBLE_EQ(v->Elem(2), 0.8);
  EXPECT_EQ(changes, 1);
  auto* z = Make({0, 0});
  // A zero vector has no direction and the factor would need a division by 0, so the call raises
  // before anything is changed.
  EXPECT_EQ(MessageOf([&] { z->SetLeng(2); }), "vector has zero length");
  EXPECT_EQ(changes, 0);
}

TEST_F(VectorTest, PearsonCorrCoeff) {
  struct Case { Vec x, y; double want; };
  // For the third case the deviations from the means are -2, -1, 0, 1, 2 and -1, -2, 1, 0, 2.
  // Their products add up to 8 and each sum of squares is 10, hence 0.8. Where no coefficient
  // exists, because the sizes differ, there are too few elements or one vector is constant, the
  // result is 0 and not an error.
  const Case cases[] = {
      {{1, 2, 3, 4}, {2, 4, 6, 8}, 1},
      {{1, 2, 3, 4}, {8, 6, 4, 2}, -1},
      {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, 0.8},
      {{1, 2, 3}, {1, 2}, 0},  // sizes differ
      {{1}, {1}, 0},           // below two elements
      {{2, 2, 2}, {1, 2, 3}, 0},
      {{0, 0, 0}, {1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    auto* x = Make(c.x);
    auto* y = Make(c.y);
    EXPECT_NEAR(x->PearsonCorrCoeff(y), c.want, 1e-12);
  }
  EXPECT_EQ(Make({1, 2})->PearsonCorrCoeff(nullptr), 0);
}

TEST_F(VectorTest, RandomFillsFollowTheGlobalGenerator) {
  auto* v = Make(Vec(4000, 0));
  RandSeed = 42;
  v->FillRandomUniform(-2, 3);
  // Setting the seed again replays the sequence, so the loop can compare exactly. It also fixes
  // the contract that one number is drawn per element, in element order.
  RandSeed = 42;
  for (int i = 1; i <= v->NrOfElem(); ++i) EXPECT_EQ(v->Elem(i), -2 + Random() * 5);
  double lo, hi;
  v->MinMax(0, 0, lo, hi);
  EXPECT_GE(lo, -2);
  EXPECT_LT(hi, 3);
  v->FillRandomGauss(10, 2);
  double mean, var;
  v->MeanVar(0, 0, mean, var);
  // The standard error of the mean is 2 / sqrt(4000), about 0.03, so 0.15 leaves ample room for
  // chance.
  EXPECT_NEAR(mean, 10, 0.15);
  EXPECT_NEAR(std::sqrt(var), 2, 0.15);
  // The two fills raise one event each; MinMax and MeanVar raise none.
  EXPECT_EQ(changes, 2);
}

TEST_F(VectorTest, CRCofDataFingerprintsTheValues) {
  // Each register sees byte j of every value; the size enters only through the data.
  std::string zero;
  for (int i = 0; i < 8; ++i) zero += "D202EF8D";  // CRC-32 of the single byte 0
  EXPECT_EQ(Make({0})->CRCofData(), zero);
  // Eight registers of eight hex digits make 64 characters. The double 1 has bytes 0 to 5 equal to
  // 0 and just the top two set, so the first six registers match those of the value 0 and the last
  // two differ.
  EXPECT_EQ(Make({1})->CRCofData(),
            "D202EF8DD202EF8DD202EF8DD202EF8DD202EF8DD202EF8D6FBF1D916464C2B0");
  EXPECT_EQ(Make({1, 2})->CRCofData(),
            "41D912FF41D912FF41D912FF41D912FF41D912FF41D912FF5565F3426FDB7953");
  // The registers run through the values in element order, so exchanging two elements changes the
  // fingerprint.
  EXPECT_NE(Make({2, 1})->CRCofData(), Make({1, 2})->CRCofData());
  EXPECT_EQ(Make({1, 2})->CRCofData(), Make({1, 2})->CRCofData());
}

// ---- statistics

TEST_F(VectorTest, MinMaxKeepsTheFirstOccurrence) {
  auto* v = Make({4, 9, 1, 9, 1});
  double lo, hi;
  int loIx, hiIx;
  v->MinMax(0, 0, lo, hi, loIx, hiIx);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(loIx, 3);
  EXPECT_EQ(hi, 9);
  EXPECT_EQ(hiIx, 2);
  // The reversed range means elements 4..5, and the positions returned are still numbers within
  // the whole vector.
  v->MinMax(5, 4, lo, hi, loIx, hiIx);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(loIx, 5);
  EXPECT_EQ(hi, 9);
  EXPECT_EQ(hiIx, 4);
  // Values beyond +-1.7E308 are still found.
  auto* big = Make({1.79e308, -1.79e308});
  big->MinMax(0, 0, lo, hi);
  EXPECT_EQ(lo, -1.79e308);
  EXPECT_EQ(hi, 1.79e308);
}

// Many ties, NaNs and signed zeros over several blocks of the scan; sub-ranges too. The data are
// Random(60) - 30 from seed 3 (seed*134775813+1 mod 2^32, Random(n) = seed*n >> 32); the first
// extremes of each range, NaNs passed over, worked out with
//   /usr/bin/python3 -c "import math; s=3; d=[]
//   for _ in range(5000): s=(s*134775813+1)%2**32; d.append(float(((s*60)>>32)-30))
//   d[1500]=d[0]=math.nan; d[2047]=-0.0; d[4999]=-31; d[3000]=d[3100]=31
//   for lo,hi in [(1,5000),(2,4000),(1025,3050)]:
//     r=[(x,e) for e,x in enumerate(d[lo-1:hi],lo) if x==x]; mn=min(r)[0]; mx=max(r)[0]
//     print(lo,hi,mn,min(e for x,e in r if x==mn),mx,min(e for x,e in r if x==mx))"
TEST_F(VectorTest, MinMaxFindsTheFirstExtremesOnLargeData) {
  RandSeed = 3;
  Vec data(5000);
  for (double& x : data) x = static_cast<double>(Random(60)) - 30;
  // Indices into data count from 0 and elements from 1, so this NaN is element 1501 and the first
  // 31 below is element 3001.
  data[1500] = std::nan("");
  data[0] = std::nan("");
  data[2047] = -0.0;
  // The overall minimum is the very last element, so a scan that neglects the remainder after its
  // last full block would miss it. The range 2..4000 excludes it and has -30 as its minimum.
  data[4999] = -31;
  data[3000] = 31;
  data[3100] = 31;
  auto* v = Make(data);
  // Minimum and maximum start from the largest and the lowest finite double. If a range holds
  // nothing but NaN, these come back unchanged with position 0, by which a caller can recognise
  // the case.
  constexpr double kMax = 1.7976931348623157e308;
  struct Case { int lo, hi; double min; int minIx; double max; int maxIx; };
  const Case cases[] = {
      {0, 0, -31, 5000, 31, 3001},
      {1, 1, kMax, 0, -kMax, 0},  // only a NaN: the start values stay
      {2, 4000, -30, 48, 31, 3001},
      {1025, 3050, -30, 1077, 31, 3001},
  };
  for (const Case& c : cases) {
    double mn, mx;
    int mnIx, mxIx;
    v->MinMax(c.lo, c.hi, mn, mx, mnIx, mxIx);
    EXPECT_EQ(mn, c.min) << c.lo << ".." << c.hi;
    EXPECT_EQ(mnIx, c.minIx) << c.lo << ".." << c.hi;
    EXPECT_EQ(mx, c.max) << c.lo << ".." << c.hi;
    EXPECT_EQ(mxIx, c.maxIx) << c.lo << ".." << c.hi;
  }
}

TEST_F(VectorTest, SumAndMeanVar) {
  struct Case { Vec data; int lo, hi; double sum, mean, var; };
  // The variance divides by n - 1. Elements 2..4 of the fourth row are 2, 4, 8 with squares adding
  // up to 84; less 14 * 14 / 3 this leaves 56/3, and halved 28/3.
  const Case cases[] = {
      {{2, 4, 6}, 0, 0, 12, 4, 4},
      // Two values have a sample variance of their own.
      {{2, 4}, 0, 0, 6, 3, 2},
      // One value has none: the stand-in 1.
      {{7}, 0, 0, 7, 7, 1},
      {{1, 2, 4, 8, 16}, 2, 4, 14, 14.0 / 3, 28.0 / 3},
      {{5, 5, 5, 5}, 0, 0, 20, 5, 0},
  };
  for (const Case& c : cases) {
    auto* v = Make(c.data);
    double mean, var;
    v->MeanVar(c.lo, c.hi, mean, var);
    EXPECT_DOUBLE_EQ(v->Sum(c.lo, c.hi), c.sum);
    EXPECT_DOUBLE_EQ(mean, c.mean);
    EXPECT_DOUBLE_EQ(var, c.var);
  }
}

TEST_F(VectorTest, MeanVar1DArrayUsesZeroBasedPositions) {
  const TDoubleArray data = {100, 2, 4, 6, 100};
  // -1 is neither a mean nor a variance of these data, so outputs left untouched can be told from
  // computed ones.
  double mean = -1, var = -1;
  MeanVar1DArray(data, 1, 3, mean, var);
  EXPECT_EQ(mean, 4);
  EXPECT_EQ(var, 4);
  // Positions outside the array are left out instead of read.
  MeanVar1DArray(data, 3, 10, mean, var);
  EXPECT_EQ(mean, 53);
  mean = -1;
  var = -1;
  MeanVar1DArray(TDoubleArray{}, 0, 0, mean, var);
  EXPECT_EQ(mean, -1);
  EXPECT_EQ(var, -1);
  // A range wholly outside the array behaves like an empty array: both outputs keep what the
  // caller put in.
  MeanVar1DArray(data, 7, 9, mean, var);
  EXPECT_EQ(mean, -1);
}

// Correct digits of a computed value against a certified one, capped at 15.
double Lre(double got, double want) {
  // Equal values are handled first, since a certified value of 0 met exactly would otherwise lead
  // to 0/0.
  if (got == want) return 15;
  // The negated logarithm of the relative error counts matching digits: 10.001 against 10 has an
  // error of 1e-4 and gives 4.
  return std::min(15.0, -std::log10(std::fabs(got - want) / std::fabs(want)));
}

TEST_F(VectorTest, MeanVarOnReferenceData) {
  struct Case { std::string name; Vec data; double mean, sd, minMeanDigits, minSdDigits; };
  std::vector<Case> cases;
  cases.push_back({"NumAcc1", {10000001, 10000003, 10000002}, 10000002, 1, 15, 15});
  // One value at the mean and 500 pairs 0.1 to either side give squares adding up to 10, and over
  // n - 1 = 1000 a standard deviation of 0.1. The digits asked for fall as the shift grows,
  // because numbers near 1e7 hold deviations of 0.1 with fewer digits.
  for (auto [name, shift, sdDigits] : {std::tuple{"NumAcc2", 0.0, 13.0},
                                       std::tuple{"NumAcc3", 1e6, 9.0},
                                       std::tuple{"NumAcc4", 1e7, 8.0}}) {
    Vec d = {shift + 1.2};
    for (int i = 0; i < 500; ++i) {
      d.push_back(shift + 1.1);
      d.push_back(shift + 1.3);
    }
    cases.push_back({name, d, shift + 1.2, 0.1, 14, sdDigits});
  }
  // The certified files, where the shared data folder is present.
  struct File { const char* name; double mean, sd; };
  const File files[] = {{"PiDigits", 4.53480000000000, 2.86733906028871},
                        {"Lottery", 518.958715596330, 291.699727470969},
                        {"Lew", -177.435000000000, 277.332168044316},
                        {"Mavro", 2.00185600000000, 0.000429123454003053},
                        {"Michelso", 299.852400000000, 0.0790105478190518}};
  for (const File& f : files) {
    // A file that is not there leaves the stream unreadable and d empty, and the case is then left
    // out instead of failing.
    std::ifstream in(std::string(QUOR_SOURCE_DIR) + "/../shared/data/strd/" + f.name + ".dat");
    Vec d;
    for (double x; in >> x;) d.push_back(x);
    if (!d.empty()) cases.push_back({f.name, d, f.mean, f.sd, 14, 12});
  }
  for (const Case& c : cases) {
    auto* v = Make(c.data);
    double mean, var, mean1D, var1D;
    v->MeanVar(0, 0, mean, var);
    // The array function takes its last position inclusively and counted from 0, hence size - 1.
    // Both functions must reach the same accuracy on the same data.
    MeanVar1DArray(c.data, 0, static_cast<int>(c.data.size()) - 1, mean1D, var1D);
    const double meanDigits = Lre(mean, c.mean), sdDigits = Lre(std::sqrt(var), c.sd);
    const double mean1DDigits = Lre(mean1D, c.mean), sd1DDigits = Lre(std::sqrt(var1D), c.sd);
    std::cout << "[ digits   ] " << c.name << ": MeanVar mean " << meanDigits << ", sd " << sdDigits
              << "; MeanVar1DArray mean " << mean1DDigits << ", sd " << sd1DDigits << "\n";
    EXPECT_GE(meanDigits, c.minMeanDigits) << c.name;
    EXPECT_GE(sdDigits, c.minSdDigits) << c.name;
    EXPECT_GE(mean1DDigits, c.minMeanDigits) << c.name;
    EXPECT_GE(sd1DDigits, c.minSdDigits) << c.name;
  }
}

TEST_F(VectorTest, CentringAndScalingAreSilent) {
  auto* v = Make({1, 2, 3});
  double mean, sd;
  // The mean is subtracted and the rest divided by the sample standard deviation. Both numbers are
  // handed back, so a caller can undo the step.
  v->Standardize(mean, sd);
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(sd, 1);
  EXPECT_EQ(Values(v), Vec({-1, 0, 1}));
  auto* w = Make({5, 7, 12});
  // The return value is the mean that was removed, (5 + 7 + 12) / 3 = 8.
  EXPECT_EQ(w->MeanCenter(), 8);
  EXPECT_EQ(Values(w), Vec({-3, -1, 4}));
  auto* q = Make({9, 1, 5, 3, 7});
  double median, diff;
  // The median 5 is subtracted and the rest divided by diff. In sorted order the values a quarter
  // in from either end are 3 and 7, both 2 away from the median, so 9 becomes (9 - 5) / 2 = 2.
  q->QNormalize(25, median, diff);
  EXPECT_EQ(median, 5);
  EXPECT_EQ(diff, 2);
  EXPECT_EQ(Values(q), Vec({2, -2, 0, -1, 1}));
  EXPECT_EQ(changes, 0);
  // A constant vector has no spread: it is left as it is.
  auto* c = Make({4, 4, 4});
  // A spread of 0 cannot be divided by. The vector is then not even centred: it stays 4, 4, 4, and
  // the caller sees the 0 in sd or diff.
  c->Standardize(mean, sd);
  c->QNormalize(10, median, diff);
  EXPECT_EQ(sd, 0);
  EXPECT_EQ(diff, 0);
  EXPECT_EQ(Values(c), Vec({4, 4, 4}));
}

TEST_F(VectorTest, GeometricAndHarmonicMean) {
  auto* v = Make({1, 2, 4}, "g");
  EXPECT_DOUBLE_EQ(v->GeometricMean(0, 0), 2);
  // Three over the sum of reciprocals: 3 / (1 + 0.5 + 0.25) = 12/7.
  EXPECT_DOUBLE_EQ(v->HarmonicMean(0, 0), 12.0 / 7);
  EXPECT_DOUBLE_EQ(v->GeometricMean(2, 3), std::sqrt(8.0));
  // A zero makes the geometric mean 0 and is allowed, while HarmonicMean, which needs reciprocals,
  // raises for it below.
  EXPECT_EQ(Make({1, 0, 4})->GeometricMean(0, 0), 0);
  auto* neg = Make({1, -1}, "neg");
  EXPECT_EQ(MessageOf([&] { neg->GeometricMean(0, 0); }),
            "Component \"neg\": negative argument passed to GeometricMean");
  EXPECT_EQ(MessageOf([&] { neg->HarmonicMean(0, 0); }),
            "Component \"neg\": negative or zero argument passed to HarmonicMean");
  EXPECT_EQ(MessageOf([&] { Make({1, 0}, "z")->HarmonicMean(0, 0); }),
            "Component \"z\": negative or zero argument passed to HarmonicMean");
  // Only the range counts.
  EXPECT_EQ(neg->GeometricMean(1, 1), 1);
}

TEST_F(VectorTest, SkewnessAndKurtosis) {
  auto* v = Make({2, 8, 0, 4, 1, 9, 9, 0});
  double skew, kurt;
  // The kurtosis has 3 subtracted, so it is 0 for a normal distribution and may be negative as
  // here.
  v->SkewKurt(0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0.21694455589273343, 1e-13);
  EXPECT_NEAR(kurt, -1.978657073264198, 1e-13);
  // The adjusted sample forms, as spreadsheets give them.
  v->SkewKurtSample(0, 0, skew, kurt);
  EXPECT_NEAR(skew, 0.3305821804079749, 1e-13);
  EXPECT_NEAR(kurt, -2.0986022580960855, 1e-13);
  // Ranges of one to three elements give 0 for both figures. The adjusted kurtosis would divide by
  // n - 3 and so needs at least four.
  for (int last : {1, 2, 3}) {
    v->SkewKurt(1, last, skew, kurt);
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
    v->SkewKurtSample(1, last, skew, kurt);
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
  }
}

TEST_F(VectorTest, QuartilesAndPercentiles) {
  struct Case { Vec data; double q1, q2, q3; };
  // The quartiles lie at positions (n + 1) / 4, / 2 and * 3 / 4 of the sorted values, interpolated
  // in between. Ten elements give 2.75, 5.5 and 8.25. For two elements the positions 0.75 and 2.25
  // fall outside and take the end values.
  const Case quartiles[] = {
      {{1, 2, 3, 4}, 1.25, 2.5, 3.75},
      {{4, 1, 3, 2}, 1.25, 2.5, 3.75},
      {{1, 2}, 1, 1.5, 2},
      {{7}, 7, 7, 7},
      {{1, 2, 3}, 1, 2, 3},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2.75, 5.5, 8.25},
  };
  for (const Case& c : quartiles) {
    auto* v = Make(c.data);
    double q1, q2, q3;
    EXPECT_TRUE(v->Quartiles(0, 0, q1, q2, q3));
    EXPECT_DOUBLE_EQ(q1, c.q1);
    EXPECT_DOUBLE_EQ(q2, c.q2);
    EXPECT_DOUBLE_EQ(q3, c.q3);
    EXPECT_EQ(Values(v), c.data);  // the vector itself is not reordered
  }
  struct PCase { double prob; double want; };
  // Percentiles use position 1 + (n - 1) * prob / 100, so 25 on four values gives 1.75.
  // Probabilities beyond 0..100 take the nearer end, and NaN yields the lowest value.
  const PCase percentiles[] = {{25, 1.75}, {100, 4}, {-5, 1}, {150, 4},
                               {50, 2.5},  {0, 1},   {99.9999999999, 4},
                               {std::numeric_limits<double>::quiet_NaN(), 1}};
  auto* v = Make({4, 2, 1, 3});
  for (const PCase& c : percentiles) EXPECT_NEAR(v->Percentile(c.prob, 0, 0), c.want, 1e-9) << c.prob;
  EXPECT_EQ(v->Percentile(70, 3, 3), 1);
  // The two position rules differ: Q2 is 2 here, the 50th percentile too; on 1, 2, 3, 10 not.
  auto* w = Make({1, 2, 3, 10});
  double q1, q2, q3;
  w->Quartiles(0, 0, q1, q2, q3);
  EXPECT_EQ(q2, 2.5);
  EXPECT_EQ(w->Percentile(50, 0, 0), 2.5);
  // On the values 1, 2, 3, 10 the percentile position for 75 is 3.25, giving 3 + 0.25 * 7 = 4.75,
  // whereas the quartile position 3.75 gives 3 + 0.75 * 7 = 8.25.
  EXPECT_EQ(w->Percentile(75, 0, 0), 4.75);
  EXPECT_EQ(q3, 8.25);
}

TEST_F(VectorTest, ModeTakesTheFirstLongestRun) {
  struct Case { Vec data; double want; };
  // The runs are those of the sorted values, so equally frequent values give the smallest: 3, 1,
  // 3, 2, 2 sorts to 1, 2, 2, 3, 3 and yields 2. The order in the vector does not matter.
  const Case cases[] = {
      {{3, 1, 3, 2, 2}, 2}, {{5, 4}, 4}, {{1, 2, 2, 2, 3, 3}, 2}, {{7}, 7}, {{9, 3, 9, 3, 9}, 9}};
  for (const Case& c : cases) EXPECT_EQ(Make(c.data)->Mode(0, 0), c.want);
}

TEST_F(VectorTest, Histogram) {
  auto* v = Make({0.5, 9.5, -1, 12});
  auto* h = new TIntVector(&owner_);
  int under = -1, over = -1, maxCnt = -1;
  // Elements 1..4 are counted into (10 - 0) / 1 = 10 bins, and h is resized to that number. 0.5
  // falls into bin 1 and 9.5 into bin 10, while -1 and 12 are counted outside the bins.
  ASSERT_TRUE(v->Histogram(1, 4, 0, 10, 1, h, under, over, maxCnt));
  ASSERT_EQ(h->NrOfElem(), 10);
  for (int b = 1; b <= 10; ++b) EXPECT_EQ(h->Elem(b), b == 1 || b == 10 ? 1 : 0) << b;
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 1);
  EXPECT_TRUE(h->IsEmpty() == false);
}

TEST_F(VectorTest, HistogramEdges) {
  auto* h = new TIntVector(&owner_);
  int under, over, maxCnt;
  // Values admitted up to LastBin + BinWidth beyond the last bin's edge land in the last bin.
  auto* v = Make({10, 10.5, 11, 3, 3});
  // Thus 10 and 10.5 join the last bin and 11 is the first to count as over. The two 3s go to bin
  // 4, since bin 1 begins at 0.
  ASSERT_TRUE(v->Histogram(1, 5, 0, 10, 1, h, under, over, maxCnt));
  EXPECT_EQ(h->Elem(10), 2);
  EXPECT_EQ(h->Elem(4), 2);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
  // Element numbers outside the vector read 0, so they count as the value 0.
  ASSERT_TRUE(v->Histogram(0, 0, 0, 10, 1, h, under, over, maxCnt));
  EXPECT_EQ(h->Elem(1), 1);
  // A reversed element range counts nothing.
  ASSERT_TRUE(v->Histogram(5, 1, 0, 10, 1, h, under, over, maxCnt));
  EXPECT_EQ(under + over + maxCnt, 0);
  for (int b = 1; b <= h->NrOfElem(); ++b) EXPECT_EQ(h->Elem(b), 0);
  // Refused: too many bins, no positive width, no histogram vector. Nothing is touched.
  h->Fill(3);
  // A value no count can have, so the checks after the refused calls can tell that the outputs
  // were not written.
  under = over = maxCnt = -7;
  EXPECT_FALSE(v->Histogram(1, 5, 0, 1000, 1, h, under, over, maxCnt));
  EXPECT_FALSE(v->Histogram(1, 5, 0, 10, 0, h, under, over, maxCnt));
  EXPECT_FALSE(v->Histogram(1, 5, 0, 10, -1, h, under, over, maxCnt));
  EXPECT_FALSE(v->Histogram(1, 5, 0, 10, std::numeric_limits<double>::quiet_NaN(), h, under, over, maxCnt));
  EXPECT_FALSE(v->Histogram(1, 5, 0, 10, 1, nullptr, under, over, maxCnt));
  EXPECT_FALSE(v->Histogram(1, 5, 3, 3.4, 1, h, under, over, maxCnt));  // less than one bin
  EXPECT_EQ(under, -7);
  EXPECT_EQ(h->NrOfElem(), 10);
  EXPECT_EQ(h->Elem(1), 3);
  // The widest element range counts its 2^32 - 2 outside zeros at once, saturated.
  auto* w = Make({5, -3});
  // Visiting four billion numbers one at a time would take far too long, so those outside the
  // vector have to be added as a block. Their total exceeds an int, and bin 1 stops at the largest
  // int instead of wrapping. Element 1 still goes to bin 6 and element 2 to under.
  ASSERT_TRUE(w->Histogram(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0,
                           10, 1, h, under, over, maxCnt));
  EXPECT_EQ(h->Elem(1), std::numeric_limits<int>::max());
  EXPECT_EQ(h->Elem(6), 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(maxCnt, std::numeric_limits<int>::max());
  // 500 bins are allowed.
  EXPECT_TRUE(v->Histogram(1, 5, 0, 500, 1, h, under, over, maxCnt));
  EXPECT_EQ(h->NrOfElem(), 500);
}

TEST_F(VectorTest, IntegrateTheDocumentedSamples) {
  auto* v = Make({0, 1, 4});
  struct Case { double lo, hi; TIntegMethod m; double want; };
  // The samples stand at x = 1, 2, 3. The trapezoids give 0.5 + 2.5 = 3, Simpson's rule gives (0 +
  // 4 * 1 + 4) / 3, and imSimple multiplies the width by the mean of the elements touched: 2 * 5/3
  // for the whole range and 0.4 * (1 + 4) / 2 between elements 2 and 3.
  const Case cases[] = {
      {1, 3, imTrapezoidal, 3},  {1, 3, imSimpson, 8.0 / 3},   {1, 3, imSimple, 2 * 5.0 / 3},
      {3, 1, imTrapezoidal, 3},  {-5, 40, imSimpson, 8.0 / 3},  // bounds clamped and ordered
      {1.5, 1.5, imSimple, 0},   {1.5, 1.5, imTrapezoidal, 0}, {1.5, 1.5, imSimpson, 0},
      {2.2, 2.6, imSimple, 0.4 * (1 + 4) / 2},
      // Inside one interval: the segment between the interpolated values 1.6 and 2.8.
      {2.2, 2.6, imTrapezoidal, 0.4 * (1.6 + 2.8) / 2},
      {2.2, 2.6, imSimpson, 0.4 * (1.6 + 2.8) / 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(v->Integrate(c.lo, c.hi, c.m), c.want, 1e-12) << c.lo << " " << c.hi << " " << int(c.m);
  // One element spans no interval, so its area is 0.
  EXPECT_EQ(Make({5})->Integrate(1, 1, imSimpson), 0);
}

// f(k) = g(x) sampled at x = k - 1 for k = 1..n.
TVector* Sampled(TComponent* owner, int n, double (*g)(double)) {
  auto* v = new TVector(owner);
  v->Resize(n);
  // Integration bounds are element numbers, so a bound b corresponds to x = b - 1 in the sampled
  // function.
  for (int k = 1; k <= n; ++k) v->SetVal(k, g(k - 1));
  return v;
}

TEST_F(VectorTest, IntegrateKnownFunctions) {
  auto linear = [](double x) { return 2 * x + 1; };
  auto cubic = [](double x) { return x * x * x - 2 * x * x + 3; };
  auto quintic = [](double x) { return x * x * x * x * x; };
  // The antiderivative x^4/4 - 2x^3/3 + 3x at x = 10.
  const double cubicArea10 = 2500.0 - 2000.0 / 3 + 30;  // integral of the cubic over 0..10
  struct Case { double (*g)(double); int n; double lo, hi; TIntegMethod m; double want; };
  // In the case comments m is the number of intervals, one less than the samples. Bounds 1.25 and
  // 4.5 mean x = 0.25 and 3.5, and the antiderivative x^2 + x of the linear function gives the
  // area wanted.
  const Case cases[] = {
      // Linear functions are exact under every method that interpolates, fractional bounds too.
      {linear, 6, 1.25, 4.5, imTrapezoidal, (3.5 * 3.5 + 3.5) - (0.25 * 0.25 + 0.25)},
      {linear, 6, 1.25, 4.5, imSimpson, (3.5 * 3.5 + 3.5) - (0.25 * 0.25 + 0.25)},
      {linear, 12, 1.5, 11.5, imSimpson, (10.5 * 10.5 + 10.5) - (0.5 * 0.5 + 0.5)},
      {linear, 6, 2.25, 2.75, imSimpson, (1.75 * 1.75 + 1.75) - (1.25 * 1.25 + 1.25)},
      // Simpson (m = 2), three-eighths (m = 3) and the extended rule (m >= 5) are exact for cubics.
      {cubic, 3, 1, 3, imSimpson, 4 - 16.0 / 3 + 6},
      {cubic, 4, 1, 4, imSimpson, 81.0 / 4 - 18 + 9},
      {cubic, 11, 1, 11, imSimpson, cubicArea10},
      {cubic, 7, 1, 7, imSimpson, 1296.0 / 4 - 2 * 216.0 / 3 + 18},
      {cubic, 9, 1, 9, imSimpson, 4096.0 / 4 - 2 * 512.0 / 3 + 24},
      // Boole's rule (m = 4) is exact up to the fifth degree.
      {quintic, 5, 1, 5, imSimpson, 4096.0 / 6},
  };
  for (const Case& c : cases) {
    auto* v = Sampled(&owner_, c.n, c.g);
    // The tolerance is relative for large areas and stays at 1e-9 for areas below 1.
    EXPECT_NEAR(v->Integrate(c.lo, c.hi, c.m), c.want, 1e-9 * std::max(1.0, std::fabs(c.want)))
        << c.n << " samples, " << c.lo << ".." << c.hi;
  }
  // The trapezoidal rule on x^2 over 0..10 overestimates by h^2/12 * (b - a) * 2 = 10/6.
  auto* sq = Sampled(&owner_, 11, [](double x) { return x * x; });
  EXPECT_NEAR(sq->Integrate(1, 11, imTrapezoidal), 1000.0 / 3 + 10.0 / 6, 1e-9);
  EXPECT_NEAR(sq->Integrate(1, 11, imSimpson), 1000.0 / 3, 1e-9);
  // imSimple takes width times mean: the squares 0..100 add up to 385 over 11 samples, so the
  // result is 350.
  EXPECT_NEAR(sq->Integrate(1, 11, imSimple), 10 * 385.0 / 11, 1e-9);
}

TEST_F(VectorTest, IntVectorCoreFollowsTheVectorRules) {
  auto* iv = new TIntVector(&owner_);
  int events = 0;
  iv->OnChange = [&](TObject*) { ++events; };
  EXPECT_EQ(iv->NrOfElem(), 1);
  EXPECT_TRUE(iv->IsEmpty());
  EXPECT_TRUE(iv->Resize(3));
  iv->SetVal(2, 5);
  iv->SetVal(4, 9);
  EXPECT_EQ(iv->GetVal(2), 5);
  EXPECT_EQ(iv->GetVal(4), 0);
  EXPECT_FALSE(iv->Resize(0));
  // The accepted resize and the write to element 2 account for both events. The write to element 4
  // and the refused resize add none.
  EXPECT_EQ(events, 2);
  auto* copy = new TIntVector(&owner_);
  // The copy takes over the handler too, silently. Clearing the copy below therefore raises the
  // count that belongs to iv.
  copy->Assign(iv);
  EXPECT_EQ(copy->NrOfElem(), 3);
  EXPECT_EQ(copy->Elem(2), 5);
  EXPECT_EQ(events, 2);
  copy->Clear();
  EXPECT_TRUE(copy->IsEmpty());
  EXPECT_EQ(events, 3);  // the shared handler
}

}  // namespace
}  // namespace quor
