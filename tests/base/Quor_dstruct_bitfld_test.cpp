// Tests of the bit field: bounds of bit access, counting and listing against the bits set,
// resizing, combination, inversion and the exact counts of the random fill.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/Quor_dstruct.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

std::unique_ptr<TBitFld> Field(int Size, std::initializer_list<int> SetBits = {}) {
  auto f = std::make_unique<TBitFld>(nullptr);
  f->SetSize(Size);
  for (int b : SetBits) f->SetBit(b, true);
  return f;
}

TIntArray List(const TBitFld& f, bool State) {
  TIntArray l{-7, -7, -7};  // stale entries must go
  f.MakeListOfBits(l, State);
  return l;
}

TEST(BitFld, NewFieldAndBounds) {
  TBitFld f(nullptr);
  EXPECT_EQ(f.Size(), 1000);
  EXPECT_EQ(f.CountTrueBits(), 0);
  EXPECT_EQ(f.FirstTrueBit(), -1);
  f.SetBit(1000, true);
  EXPECT_TRUE(f.Bit(1000));
  f.SetBit(1001, true);
  f.SetBit(-1, true);
  f.ToggleBit(1001);
  f.ToggleBit(-1);
  EXPECT_FALSE(f.GetBit(1001));
  EXPECT_FALSE(f.GetBit(-1));
  EXPECT_FALSE(f.GetBit(INT_MIN));
  EXPECT_EQ(f.CountTrueBits(), 1);
  f.ToggleBit(1000);
  EXPECT_FALSE(f.Bit(1000));
  f.SetBit(5, true);
  f.SetBit(5, false);
  EXPECT_EQ(f.CountTrueBits(), 0);
}

TEST(BitFld, CountFirstAndList) {
  auto f = Field(10, {3, 10});
  EXPECT_EQ(f->CountTrueBits(), 2);
  EXPECT_EQ(f->FirstTrueBit(), 3);
  EXPECT_EQ(List(*f, true), (TIntArray{3, 10}));
  EXPECT_EQ(List(*f, false), (TIntArray{0, 1, 2, 4, 5, 6, 7, 8, 9}));
  f->Clear();
  EXPECT_EQ(f->FirstTrueBit(), -1);
  EXPECT_TRUE(List(*f, true).empty());
  EXPECT_EQ(List(*f, false).size(), 11u);
}

// Bits above Size in the last byte must never be reported, whatever put them there.
TEST(BitFld, BitsAboveSizeAreNeverReported) {
  for (int size : {1, 7, 8, 9, 15, 16, 1000}) {
    SCOPED_TRACE(size);
    auto f = Field(size);
    f->Invert();
    EXPECT_EQ(f->CountTrueBits(), size + 1);
    EXPECT_EQ(List(*f, false), TIntArray{});
    f->Invert();
    EXPECT_EQ(f->CountTrueBits(), 0);
    EXPECT_EQ(f->FirstTrueBit(), -1);
    auto ones = Field(size);
    ones->Invert();
    f->CombineWith(ones.get(), loXORNot);  // 0 xor not 1 = 0 for every bit that counts
    EXPECT_EQ(f->CountTrueBits(), 0);
    EXPECT_EQ(f->FirstTrueBit(), -1);
  }
}

TEST(BitFld, SizeWrite) {
  auto f = Field(10, {3, 9});
  f->SetSize(0);
  f->SetSize(-4);
  EXPECT_EQ(f->Size(), 10);
  f->SetSize(5);
  EXPECT_EQ(f->Size(), 5);
  EXPECT_FALSE(f->Bit(9));
  EXPECT_EQ(List(*f, true), TIntArray{3});
  f->SetSize(100);
  EXPECT_TRUE(f->Bit(3));
  EXPECT_FALSE(f->Bit(100));
}

// Growing must not bring back bits that lay above the old Size (left by Invert or by a shrink).
TEST(BitFld, GrownBitsAreZero) {
  auto f = Field(10);
  f->Invert();
  f->SetSize(40);
  EXPECT_EQ(List(*f, true), (TIntArray{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  auto g = Field(20, {12, 20});
  g->SetSize(11);
  g->SetSize(20);
  EXPECT_EQ(g->CountTrueBits(), 0);
}

TEST(BitFld, CombineWith) {
  // this 0011, other 0101 over bits 0..3 of a field of Size 3
  struct Case { TLogicOp op; TIntArray want; };
  const Case cases[] = {
      {loAND, {0}},          {loOR, {0, 1, 2}},   {loXOR, {1, 2}},
      {loANDNot, {1}},       {loORNot, {0, 1, 3}}, {loXORNot, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.op));
    auto a = Field(3, {0, 1});
    auto b = Field(3, {0, 2});
    a->CombineWith(b.get(), c.op);
    EXPECT_EQ(List(*a, true), c.want);
    EXPECT_EQ(List(*b, true), (TIntArray{0, 2}));
  }
  auto a = Field(10, {1});
  auto other = Field(11, {2});
  a->CombineWith(other.get(), loOR);
  a->CombineWith(nullptr, loOR);
  EXPECT_EQ(List(*a, true), TIntArray{1});
}

TEST(BitFld, CloneAndAssign) {
  auto src = Field(37, {0, 36, 37});
  auto dst = Field(5, {4});
  dst->Clone(src.get());
  EXPECT_EQ(dst->Size(), 37);
  EXPECT_EQ(List(*dst, true), (TIntArray{0, 36, 37}));
  dst->Clone(nullptr);
  EXPECT_EQ(dst->Size(), 37);

  TBitFld viaAssign(nullptr);
  viaAssign.Assign(src.get());
  EXPECT_EQ(viaAssign.Size(), 37);
  EXPECT_EQ(List(viaAssign, true), (TIntArray{0, 36, 37}));
  // a copy is independent of its source
  src->SetBit(1, true);
  EXPECT_FALSE(viaAssign.Bit(1));

  TComponent other(nullptr);
  EXPECT_THROW(viaAssign.Assign(&other), Exception);
}

TEST(BitFld, RandomFillGivesExactCounts) {
  RandSeed = 12345;
  struct Case { int size; double percent; int want; };
  const Case byPercent[] = {
      {10, 100, 10}, {10, -5, 0}, {10, 250, 10}, {10, 0, 0}, {10, 50, 5},
      {10, 25, 2},   // 2.5 rounds to even
      {1, 100, 1},   {1000, 33.3, 333}, {10, std::nan(""), 0},
  };
  for (const Case& c : byPercent) {
    SCOPED_TRACE(c.percent);
    auto f = Field(c.size, {0, 1});
    f->RandomFill(c.percent);
    EXPECT_EQ(f->CountTrueBits(), c.want);
  }
  const Case byCount[] = {
      {10, 0, 7}, {10, 0, 0}, {10, 0, 10}, {1, 0, 1}, {999, 0, 500}, {999, 0, 499},
  };
  for (const Case& c : byCount) {
    SCOPED_TRACE(c.want);
    auto f = Field(c.size);
    f->RandomFill(c.want);
    EXPECT_EQ(f->CountTrueBits(), c.want);
  }
  auto f = Field(10);
  f->RandomFill(-3);
  EXPECT_EQ(f->CountTrueBits(), 0);
  f->RandomFill(11);
  EXPECT_EQ(f->CountTrueBits(), 10);
}

TEST(BitFld, RandomFillIsRepeatableAndReachesEveryBit) {
  auto a = Field(50);
  auto b = Field(50);
  RandSeed = 77;
  a->RandomFill(20);
  RandSeed = 77;
  b->RandomFill(20);
  EXPECT_EQ(List(*a, true), List(*b, true));
  // Over many fills every bit number, the end points included, gets drawn.
  std::vector<int> hits(51, 0);
  for (int i = 0; i < 400; ++i) {
    a->RandomFill(3);
    for (int ix : List(*a, true)) ++hits[static_cast<std::size_t>(ix)];
  }
  for (int ix = 0; ix <= 50; ++ix) EXPECT_GT(hits[static_cast<std::size_t>(ix)], 0) << ix;
}

// At the largest Size, Size + 1 does not fit an int: the whole-field loops must still end and
// find the top bit.
TEST(BitFld, LargestSize) {
  auto f = Field(INT_MAX);
  ASSERT_EQ(f->Size(), INT_MAX);
  f->SetBit(INT_MAX, true);
  EXPECT_TRUE(f->Bit(INT_MAX));
  EXPECT_EQ(f->CountTrueBits(), 1);
  EXPECT_EQ(f->FirstTrueBit(), INT_MAX);
  f->Clear();
  f->RandomFill(2);
  EXPECT_EQ(f->CountTrueBits(), 2);
}

}  // namespace
}  // namespace quor
