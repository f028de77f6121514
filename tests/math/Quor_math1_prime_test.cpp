// Tests of the prime table, primality, factorisation, fraction cancelling, the factorial and
// the bit-level routines of Quor_math1.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "math/Quor_math1.h"

namespace quor {
namespace {

// Checks integer routines against known values and, where the range is small enough, exhaustively.
// The prime tests build on each other: the table is pinned at its ends, then compared entry by
// entry with IsPrime, and its last entries supply the hard case for factorisation. The bit tests
// cover the full byte or word range where a property such as a round trip can be stated. Results
// outside a routine's domain are pinned too, mostly as 0 or an empty list.
TEST(Math1Prime, ListOfPrimesBoundsAndReferenceValues) {
  EXPECT_EQ(ListOfPrimes(1), 2);
  EXPECT_EQ(ListOfPrimes(1000), 7919);
  EXPECT_EQ(ListOfPrimes(4792), 46337);
  // The index is 1-based; one outside 1 to 4792 yields 0 instead of an error.
  EXPECT_EQ(ListOfPrimes(0), 0);
  EXPECT_EQ(ListOfPrimes(4793), 0);
  EXPECT_EQ(ListOfPrimes(-1), 0);
}

// The table and IsPrime are independent: they must agree on every number up to 46337, and
// together hold exactly the 4792 primes there.
TEST(Math1Prime, TableHoldsExactlyThePrimes) {
  int index = 1;
  for (int n = 0; n <= 46337; ++n) {
    if (!IsPrime(n)) continue;
    // Stops at the first mismatch, because one missing or extra prime shifts every later index.
    ASSERT_EQ(ListOfPrimes(index), n) << "index " << index;
    ++index;
  }
  EXPECT_EQ(index - 1, 4792);
}

// Negative numbers are judged by magnitude, so -7 counts as prime. INT_MIN needs its own row
// because its magnitude does not fit in an int. 46349 is the first prime beyond the table.
TEST(Math1Prime, IsPrime) {
  struct {
    int n;
    bool Prime;
  } const cases[] = {
      {2, true},          {3, true},           {4, false},         {9, false},
      {0, false},         {1, false},          {-1, false},  // not primes, though trial division finds no divisor
      {-7, true},         {-8, false},         {7919, true},       {46349, true},
      {2147483647, true}, {2147395600, false},  // 46340^2
      {INT_MIN, false},   {2147483629, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPrime(c.n), c.Prime) << c.n;
}

TEST(Math1Prime, FindPrimeFactors) {
  // Neither prime exceeds 46337, so the product is at most 2147117569 and fits in an int. Its
  // smallest factor is the last table entry but one, which makes the search run almost to the end.
  const int p = ListOfPrimes(4791), q = ListOfPrimes(4792);
  // Factors come in ascending order and repeated by multiplicity: 360 = 2*2*2*3*3*5. Values below
  // 2, negative ones included, give an empty list.
  struct {
    int n;
    std::vector<int> Factors;
  } const cases[] = {
      {360, {2, 2, 2, 3, 3, 5}},
      {2147483647, {2147483647}},
      {1, {}},
      {0, {}},
      {-12, {}},
      {2, {2}},
      {97 * 97, {97, 97}},
      {p * q, {p, q}},
      {1 << 30, std::vector<int>(30, 2)},
      {2 * 1073741789, {2, 1073741789}},  // a large prime remainder
  };
  for (const auto& c : cases) {
    TIntArray f{99, 99};  // previous content is dropped
    FindPrimeFactors(c.n, f);
    EXPECT_EQ(f, c.Factors) << c.n;
  }
}

// Both parts are divided by their greatest common divisor and keep their own signs, so -6/-9
// becomes -2/-3. A zero in either place leaves the pair unchanged. For INT_MIN/INT_MIN the divisor
// is 2^31, which an int cannot hold.
TEST(Math1Prime, CancelFraction) {
  struct {
    int Num, Den, NumAfter, DenAfter;
  } const cases[] = {
      {12, 18, 2, 3},   {-4, 6, -2, 3},   {6, -9, 2, -3},   {-6, -9, -2, -3}, {7, 0, 7, 0},
      {0, 5, 0, 5},     {1, 5, 1, 5},     {5, 1, 5, 1},     {64, 48, 4, 3},   {7, 7, 1, 1},
      {INT_MIN, INT_MIN, -1, -1},         {INT_MIN, 6, INT_MIN / 2, 3},
      // Coprime large values: a pass over every candidate divisor would take billions of steps.
      {2147483647, 2147483646, 2147483647, 2147483646},
  };
  for (const auto& c : cases) {
    int n = c.Num, d = c.Den;
    CancelFraction(n, d);
    EXPECT_EQ(n, c.NumAfter) << c.Num << "/" << c.Den;
    EXPECT_EQ(d, c.DenAfter) << c.Num << "/" << c.Den;
  }
}

TEST(Math1Prime, Factorial) {
  EXPECT_EQ(Factorial(0), 1);
  EXPECT_EQ(Factorial(1), 1);
  EXPECT_EQ(Factorial(5), 120);
  EXPECT_EQ(Factorial(20), 2432902008176640000.0L);  // exact in the 64-bit significand
  // About 10^2567, far beyond double, so this needs a long double with the wider exponent range.
  // The logarithm is compared because its absolute error of 1e-9 stands for a relative error of
  // about 2.3e-9 in the factorial.
  const long double f1000 = Factorial(1000);
  EXPECT_TRUE(std::isfinite(f1000));
  EXPECT_NEAR(std::log10(f1000), 2567.6046442221327, 1e-9);

  auto message = [](int n) {
    try {
      Factorial(n);
    } catch (const EQuorMath1Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(1001), "Factorial: argument too big");
  EXPECT_EQ(message(-1), "Factorial: negative argument");
}

TEST(Math1Bits, MasksAndBitNumbers) {
  for (int n = 0; n <= 7; ++n) EXPECT_EQ(DecodeBit(n), 1 << n);
  EXPECT_EQ(DecodeBit(8), 0);
  EXPECT_EQ(DecodeBit(-1), 0);
  EXPECT_EQ(DecodeLong(0), 1);
  EXPECT_EQ(DecodeLong(30), 1 << 30);
  EXPECT_EQ(DecodeLong(31), INT_MIN);
  EXPECT_EQ(DecodeLong(32), 0);
  EXPECT_EQ(DecodeLong(-1), 0);

  // The result is the number of the lowest set bit: 12 is binary 1100 and gives 2. An empty mask
  // gives 31, the same as 0x80000000, so a caller that must tell them apart has to test for 0
  // first.
  struct {
    uint32_t Mask;
    int Bit;
  } const enc[] = {{8, 3}, {0, 31}, {1, 0}, {12, 2}, {0x80000000u, 31}, {0xFFFFFFFFu, 0}};
  for (const auto& c : enc) EXPECT_EQ(EncodeLong(c.Mask), c.Bit) << c.Mask;
}

TEST(Math1Bits, CountReverseAndGray) {
  EXPECT_EQ(CountBits(255), 8);
  EXPECT_EQ(CountBits(0), 0);
  EXPECT_EQ(CountBits(0xA5), 4);
  EXPECT_EQ(BitReversal(1), 128);
  EXPECT_EQ(BitReversal(0x0F), 0xF0);
  EXPECT_EQ(BitReversal(0x12), 0x48);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<uint8_t>(i);
    ASSERT_EQ(BitReversal(BitReversal(b)), b);
    ASSERT_EQ(CountBits(BitReversal(b)), CountBits(b));
  }
  // The expected codes equal v ^ (v >> 1): for 2 that is binary 10 ^ 01 = 11, and for 0xFFFF only
  // the top bit remains.
  EXPECT_EQ(GrayCode(2), 3);
  EXPECT_EQ(GrayCode(0), 0);
  EXPECT_EQ(GrayCode(0xFFFF), 0x8000);
  // Successive codes differ in exactly one bit.
  for (int v = 0; v < 0xFFFF; ++v)
    ASSERT_EQ(std::popcount(static_cast<unsigned>(GrayCode(static_cast<uint16_t>(v)) ^
                                                  GrayCode(static_cast<uint16_t>(v + 1)))),
              1)
        << v;
}

TEST(Math1Bits, PowerOfTwo) {
  // Zero passes as well: the check accepts values with at most one set bit.
  for (uint32_t v : {0u, 1u, 2u, 64u, 0x80000000u}) EXPECT_TRUE(CheckPowerOfTwo(v)) << v;
  for (uint32_t v : {3u, 6u, 0xFFFFFFFFu, 0x80000001u}) EXPECT_FALSE(CheckPowerOfTwo(v)) << v;
}

TEST(Math1Bits, ConvertEndian) {
  EXPECT_EQ(ConvertEndian(0x01020304), 0x04030201);
  // The cast selects the two-byte form; as a plain int the literal would have four bytes to
  // reverse.
  EXPECT_EQ(ConvertEndian(static_cast<uint16_t>(0x1234)), 0x3412);
  EXPECT_EQ(ConvertEndian(-1), -1);
  // 1.0 is 3FF0000000000000; reversed, its bytes read F03F as the lowest two.
  EXPECT_EQ(FPNumToHex(ConvertEndian(1.0)), "000000000000F03F");
  EXPECT_EQ(ConvertEndian(ConvertEndian(-2.75)), -2.75);
  EXPECT_EQ(FPNumToHex(ConvertEndian(1.0f)), "0000803F");
  EXPECT_EQ(ConvertEndian(ConvertEndian(3.5f)), 3.5f);
}

}  // namespace
}  // namespace quor
