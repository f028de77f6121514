// Tests of the associative array: case handling of keys, replacing and removing entries, indexed
// access at its bounds, growth, and reading values as text and numbers.
#include <gtest/gtest.h>

#include <string>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

// Keys fold to lower case both when stored and when looked up, so "Alpha" and "ALPHA" are one
// entry: the second Add replaces the value 1 with 2 and the count stays at 1.
TEST(AssocArray, KeysAndCase) {
  TAssocArray a(nullptr);
  EXPECT_TRUE(a.IgnoreCase());
  EXPECT_EQ(a.Granularity(), 1024);
  a.Add("Alpha", 1);
  a.Add("ALPHA", 2);
  EXPECT_EQ(a.NumEntries(), 1);
  EXPECT_EQ(a.Keys(1), "alpha");
  EXPECT_EQ(a.Resolve("aLpHa"), TVariant(2));
  // Only A..Z fold: other bytes of a UTF-8 key must match exactly.
  a.Add("\xC3\x84rger", 3);
  // The stored letter ends in byte 0x84 and the one looked up in 0xA4. They differ by 0x20, just
  // as ASCII upper and lower case do, so a fold applied to every byte could wrongly match them.
  EXPECT_TRUE(a.Resolve("\xC3\xA4rger").IsNull());

  TAssocArray b(nullptr);
  // Set before the first Add, so both spellings are stored untouched and stay separate entries.
  b.SetIgnoreCase(false);
  b.Add("Alpha", 1);
  b.Add("ALPHA", 2);
  EXPECT_EQ(b.NumEntries(), 2);
  EXPECT_EQ(b.Keys(1), "Alpha");
  EXPECT_TRUE(b.Resolve("alpha").IsNull());
  EXPECT_EQ(b.Resolve("ALPHA"), TVariant(2));
}

TEST(AssocArray, IndexedAccessAndBounds) {
  TAssocArray a(nullptr);
  a.Add("x", 1.5);
  a.Add("y", "text");
  // Entries count from 1, so with two of them 0, 3 and -1 are all outside. Reads there give an
  // empty string, not the Null that Resolve gives for an unknown key, and writes must not append
  // an entry.
  for (int ix : {0, 3, -1}) {
    EXPECT_EQ(a.Keys(ix), "");
    EXPECT_EQ(a.Values(ix).VarType(), varString);
    EXPECT_EQ(a.Values(ix).AsString(), "");
    a.SetKeys(ix, "z");
    a.SetValues(ix, 9);
  }
  EXPECT_EQ(a.NumEntries(), 2);
  // A written key is taken as it stands; with IgnoreCase it is still found in any case.
  a.SetKeys(2, "Why");
  EXPECT_EQ(a.Keys(2), "Why");
  EXPECT_EQ(a.Resolve("WHY"), TVariant("text"));
  a.SetValues(1, 7);
  EXPECT_EQ(a.Resolve("x"), TVariant(7));
}

// Removal does not keep the order: taking "a" out of a, b, c leaves c, b. An index held across a
// Remove may therefore name another entry.
TEST(AssocArray, RemoveMovesLastIntoGap) {
  TAssocArray a(nullptr);
  a.Add("a", 1);
  a.Add("b", 2);
  a.Add("c", 3);
  EXPECT_FALSE(a.Remove("d"));
  EXPECT_TRUE(a.Remove("A"));
  EXPECT_EQ(a.NumEntries(), 2);
  EXPECT_EQ(a.Keys(1), "c");
  EXPECT_EQ(a.Values(1), TVariant(3));
  EXPECT_EQ(a.Keys(2), "b");
  EXPECT_TRUE(a.Remove("b"));  // the last entry itself
  EXPECT_EQ(a.NumEntries(), 1);
  EXPECT_EQ(a.Keys(2), "");
  EXPECT_TRUE(a.Resolve("b").IsNull());
  a.Add("b", 4);
  EXPECT_EQ(a.Keys(2), "b");
  a.Clear();
  EXPECT_EQ(a.NumEntries(), 0);
  EXPECT_TRUE(a.Resolve("c").IsNull());
}

TEST(AssocArray, GrowthKeepsEveryEntry) {
  for (int g : {1024, 0, 7}) {
    TAssocArray a(nullptr);
    a.SetGranularity(g);
    EXPECT_EQ(a.Granularity(), g < 1 ? 1 : g);
    for (int i = 0; i < 2000; ++i) a.Add("k" + std::to_string(i), i);
    ASSERT_EQ(a.NumEntries(), 2000);
    // The positions lie at both ends and around 1024, the first granularity tried, where an entry
    // could be lost as storage grows. The upper-case "K" also checks the folded lookup.
    for (int i : {0, 1023, 1024, 1025, 1999}) {
      EXPECT_EQ(a.Keys(i + 1), "k" + std::to_string(i));
      EXPECT_EQ(a.ResolveAsNumber("K" + std::to_string(i)), i);
    }
    a.Clear();
    a.Add("again", 1);
    EXPECT_EQ(a.NumEntries(), 1);
  }
}

TEST(AssocArray, ResolveAsStringAndNumberOfKinds) {
  TAssocArray a(nullptr);
  a.Add("int", 42);
  a.Add("small", static_cast<int16_t>(-3));
  // 2^40 does not fit 32 bits but is exact in a double, so a narrowing on the way would show.
  a.Add("big", int64_t{1} << 40);
  a.Add("real", 2.5);
  a.Add("bool", true);
  a.Add("date", TVariant::FromDate(45000.0));
  a.Add("empty", TVariant());
  a.Add("null", TVariant::Null());
  EXPECT_EQ(a.ResolveAsString("int"), "42");
  EXPECT_EQ(a.ResolveAsString("missing"), "");
  EXPECT_EQ(a.ResolveAsString("null"), "");
  EXPECT_EQ(a.ResolveAsNumber("int"), 42.0);
  EXPECT_EQ(a.ResolveAsNumber("small"), -3.0);
  EXPECT_EQ(a.ResolveAsNumber("big"), 1099511627776.0);
  EXPECT_EQ(a.ResolveAsNumber("real"), 2.5);
  // These kinds are not converted: the date gives 0, not 45000. A result of 0 therefore does not
  // tell a missing key from a stored zero.
  for (const char* k : {"bool", "date", "empty", "null", "missing"})
    EXPECT_EQ(a.ResolveAsNumber(k), 0.0) << k;
}

TEST(AssocArray, NumberFromText) {
  struct Case {
    const char* Text;
    double Want;
  } cases[] = {
      {"3,25", 3.25},
      {"1e3x", 1000.0},
      {"1.2.3", 0.0},
      {"abc", 0.0},
      {"", 0.0},
      {"   -12.", -12.0},
      {"+.5", 0.5},
      {",", 0.0},
      {"-", 0.0},
      {"+ 3", 0.0},
      {"7 8", 7.0},
      {"7-8", 7.0},
      {"2.5E-2", 0.025},
      {"2e+3", 2000.0},
      {"1e3.5", 1000.0},
      {"1E.5", 0.0},
      {"1E 5", 0.0},
      {"1EE5", 0.0},
      {"1E+.5", 0.0},
      {"1E- 5", 0.0},
      {"1E+-5", 0.0},
      {"1E-E5", 0.0},
      {"2E", 2.0},
      {"2E+", 2.0},
      {"2Ex", 2.0},
      {"e5", 0.0},
      {"1e999", 1.7E308},
      {"-1e999", -1.7E308},
      {"1.75e308", 1.7E308},
      {"1e-999", 0.0},
      // Exponent digits past a magnitude of 4200 are dropped, not overflowed.
      {"1e999999999999999999999", 1.7E308},
      {"1e-999999999999999999999", 0.0},
      {"0.00001e5", 1.0},
  };
  // Parsing takes the longest usable start of the text: "7 8" gives 7 and a bare "2E+" gives 2. A
  // second decimal point, or a blank, point, sign or E in the wrong place after the E, makes the
  // whole result 0. Results too large are held at 1.7E308, which includes 1.75e308 although a
  // double could store it.
  TAssocArray a(nullptr);
  for (const auto& cs : cases) {
    a.Add("v", cs.Text);
    EXPECT_DOUBLE_EQ(a.ResolveAsNumber("v"), cs.Want) << '"' << cs.Text << '"';
  }
}

}  // namespace
}  // namespace quor
