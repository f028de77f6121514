// Tests of the number texts of Quor_math1: fixed-width radix digits, floating-point bit patterns
// as hexadecimal text, Roman numerals, integer parsing with a default, and angle texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "math/Quor_math1.h"

namespace quor {
namespace {

// Checks conversions between numbers and text, and the arithmetic on angles split into degrees,
// minutes and seconds. Tables of literal cases fix the formats, limits and error texts, while
// round trips show that a value survives conversion and return. The angle routines that work in
// place get fresh copies of each row, so the table stays intact for the failure messages. No test
// depends on another.
TEST(Math1Radix, FixedWidthDigits) {
  // Width 0 still yields a digit. The hex, octal and binary forms show the 32-bit two's complement
  // pattern and keep only the lowest digits, so Bin(5, 0) is "1"; eleven octal digits cover 33
  // bits, hence the leading 3 for -1. Decimal keeps a sign that is not counted in the width: -42
  // in 4 digits is "-0042". It is padded beyond ten digits, where the others are capped.
  struct {
    std::string Text, Expected;
  } const cases[] = {
      {Hex(255, 4), "00FF"},
      {Hex(-1, 8), "FFFFFFFF"},
      {Hex(10, 0), "A"},
      {Hex(0x12345678, 9), "12345678"},  // capped at 8
      {Hex(0x1234, 2), "34"},
      {Octal(8, 3), "010"},
      {Octal(-1, 11), "37777777777"},
      {Octal(-1, 30), "37777777777"},  // capped at 11
      {Octal(0, 0), "0"},
      {Bin(5, 0), "1"},
      {Bin(5, 4), "0101"},
      {Bin(-1, 40), std::string(32, '1')},
      {Bin(INT_MIN, 32), "1" + std::string(31, '0')},
      {Decimal(-42, 4), "-0042"},
      {Decimal(12345, 3), "345"},
      {Decimal(0, 0), "0"},
      {Decimal(-5, 0), "-5"},
      {Decimal(INT_MIN, 10), "-2147483648"},
      {Decimal(INT_MIN, 12), "-002147483648"},
      {Decimal(INT_MAX, 255), std::string(245, '0') + "2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Text, c.Expected);
}

TEST(Math1Radix, FloatingPointPatterns) {
  EXPECT_EQ(FPNumToHex(1.0), "3FF0000000000000");
  // The sign bit and the exponent 1024 (0x400) give the leading C00.
  EXPECT_EQ(FPNumToHex(-2.0), "C000000000000000");
  EXPECT_EQ(FPNumToHex(1.0f), "3F800000");
  // The 10-byte extended layout: sign and 15-bit exponent, then the 64-bit significand with
  // its explicit integer bit.
  EXPECT_EQ(FPNumToHex(1.0L), "3FFF8000000000000000");
  EXPECT_EQ(FPNumToHex(-0.5L), "BFFE8000000000000000");
  EXPECT_EQ(FPNumToHex(3.0L), "4000C000000000000000");
  EXPECT_EQ(HexToDouble("3FF0000000000000"), 1.0);
  EXPECT_EQ(HexToDouble("3ff0000000000000"), 1.0);  // digits are upper-cased first
  EXPECT_EQ(HexToSingle("3F800000"), 1.0f);
  EXPECT_EQ(HexToExtended("4000C000000000000000"), 3.0L);
}

// Comparing with == would not do: 0.0 equals -0.0, and NaN differs from itself. A 16-byte long
// double holds its value in the first 10 bytes; the rest is padding with unspecified content and
// must stay out of the comparison.
template <typename T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T) == 16 ? 10 : sizeof(T)) == 0;
}

TEST(Math1Radix, FloatingPointRoundTrips) {
  const double doubles[] = {0.0, -0.0, 1.0 / 3, -1e-310, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double x : doubles) EXPECT_TRUE(SameBits(HexToDouble(FPNumToHex(x)), x)) << FPNumToHex(x);
  const float floats[] = {0.0f, -1.5f, 1e-40f, std::numeric_limits<float>::infinity()};
  for (float x : floats) EXPECT_TRUE(SameBits(HexToSingle(FPNumToHex(x)), x)) << FPNumToHex(x);
  // 1e-4940 is subnormal even in the extended format, and 1e4000 lies beyond double, so a detour
  // through double would lose both.
  const long double exts[] = {0.0L, -1.0L / 3, 1e-4940L, 1e4000L, -std::numeric_limits<long double>::infinity()};
  for (long double x : exts) EXPECT_TRUE(SameBits(HexToExtended(FPNumToHex(x)), x)) << FPNumToHex(x);
}

TEST(Math1Radix, InvalidHexTextsRaise) {
  // Takes f as auto because each lambda has its own type. Returning the text lets one comparison
  // check both that an error was raised and how it reads; "no error" stands for a normal return.
  auto message = [](auto f) {
    try {
      f();
    } catch (const EQuorError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { HexToDouble("3FF000000000000"); }),
            "HexToDouble: invalid hex string \"3FF000000000000\"");
  EXPECT_EQ(message([] { HexToDouble("3FF00000000000000"); }),
            "HexToDouble: invalid hex string \"3FF00000000000000\"");
  EXPECT_EQ(message([] { HexToDouble("3FG0000000000000"); }),
            "HexToDouble: invalid hex string \"3FG0000000000000\"");
  EXPECT_EQ(message([] { HexToSingle(""); }), "HexToSingle: invalid hex string \"\"");
  // This text has the right length of 8, so the space must be caught by checking the characters.
  EXPECT_EQ(message([] { HexToSingle("3F80 000"); }), "HexToSingle: invalid hex string \"3F80 000\"");
  EXPECT_EQ(message([] { HexToExtended("3FFF800000000000000"); }),
            "HexToExtended: invalid hex string \"3FFF800000000000000\"");
}

// Values from 1 to 29999 are written out; others give an empty text. No symbol above M is used, so
// thousands simply repeat: 4000 is MMMM and 29999 starts with 29 of them.
TEST(Math1Radix, Roman) {
  struct {
    int Value;
    const char* Text;
  } const cases[] = {
      {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"},
      {444, "CDXLIV"},   {4000, "MMMM"},      {0, ""},      {-1, ""},   {30000, ""},
      {INT_MIN, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Roman(c.Value), c.Text) << c.Value;
  EXPECT_EQ(Roman(29999), std::string(29, 'M') + "CMXCIX");
}

// The default is returned unless the whole text is a number that fits in an int: "12x" fails on
// its tail and 2147483648 is one too large. A leading $ marks hexadecimal.
TEST(Math1Radix, StrToIntDefault) {
  struct {
    const char* Text;
    int Expected;
  } const cases[] = {
      {"", -1}, {"12", 12}, {"-7", -7}, {"abc", -1}, {"12x", -1},
      {"$FF", 255}, {"2147483647", 2147483647}, {"2147483648", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntDefault(c.Text, -1), c.Expected) << c.Text;
}

TEST(Math1Degrees, DegreeToStr) {
  // Decimals applies to the last part shown. 10.2575 degrees leaves 0.2575 * 60 = 15.45 minutes,
  // and 0.45 * 60 = 27 seconds. The sign must survive a zero degree part, as in -0.5. \xC2\xB0 is
  // the degree sign in UTF-8; a hex escape swallows hex digits that follow it directly, so keep a
  // space or the closing quote after it.
  struct {
    double Angle;
    TDegreeFormat Format;
    int Decimals;
    const char* Text;
  } const cases[] = {
      {-0.5, dfDegMin, 1, "-0\xC2\xB0 30.0'"},
      {10.2575, dfDegMinSec, 1, "10\xC2\xB0 15' 27.0\""},
      {-10.2575, dfDegMinSec, 1, "-10\xC2\xB0 15' 27.0\""},
      {10.5, dfDegMin, 0, "10\xC2\xB0  30'"},  // minutes right-aligned in 3 characters
      {0.5, dfDegMin, 0, "0\xC2\xB0  30'"},
      // 59.99999999999 minutes round to a whole degree rather than reading 60 minutes.
      {0.99999999999983, dfDegMin, 2, "1\xC2\xB0  0.00'"},
      {1.0 / 3, dfDegMinSec, 0, "0\xC2\xB0 20'   0\""},
      {45.5, dfDeg, 2, "45.50\xC2\xB0"},
      {-1.0, dfDeg, -3, "-1\xC2\xB0"},             // decimals clamped to 0
      {1.0, dfDeg, 12, "1.00000000\xC2\xB0"},      // and to 8
      {45.5, dfNumeric, 3, "45.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(DegreeToStr(c.Angle, c.Format, c.Decimals), c.Text) << c.Angle;
}

TEST(Math1Degrees, ConvertDegrees) {
  // Parts the source format does not use are ignored, and parts the target does not use become 0:
  // from dfDegMin to dfDeg, the 7 seconds vanish and 10 degrees 30 minutes become 10.5. With
  // dfNumeric on either side nothing changes.
  struct {
    TDegreeFormat From, To;
    double D, M, S;
    double DAfter, MAfter, SAfter;
  } const cases[] = {
      {dfDegMin, dfDegMinSec, 10, 30.5, 0, 10, 30, 30},
      {dfDegMin, dfDeg, 10, 30, 7, 10.5, 0, 0},
      {dfDegMinSec, dfDeg, 10, 15, 27, 10.2575, 0, 0},
      {dfDegMinSec, dfDeg, 10, 15.9, 27, 10.2575, 0, 0},  // whole minutes only
      {dfDeg, dfDegMin, 10.25, 0, 0, 10, 15, 0},
      {dfDeg, dfDegMinSec, 10.2575, 0, 0, 10, 15, 27},
      {dfDegMinSec, dfDegMin, 10, 15, 30, 10, 15.5, 0},
      {dfDeg, dfDeg, 5, 3, 4, 5, 0, 0},
      {dfDegMin, dfDegMin, 5, 3, 4, 5, 3, 0},
      {dfDegMinSec, dfDegMinSec, 5, 3, 4, 5, 3, 4},
      {dfNumeric, dfDeg, 5, 3, 4, 5, 3, 4},
      {dfDegMin, dfNumeric, 5, 3, 4, 5, 3, 4},
      // Minutes add to the whole degrees, also below zero.
      {dfDegMin, dfDeg, -10, 30, 0, -9.5, 0, 0},
      {dfDeg, dfDegMin, -10.5, 0, 0, -10, 30, 0},
  };
  for (const auto& c : cases) {
    double d = c.D, m = c.M, s = c.S;
    ConvertDegrees(d, m, s, c.From, c.To);
    // The tolerances grow from degrees to seconds because an error in the degrees is multiplied by
    // 60 for minutes and by 3600 for seconds.
    EXPECT_NEAR(d, c.DAfter, 1e-12) << c.From << "->" << c.To << " " << c.D;
    EXPECT_NEAR(m, c.MAfter, 1e-9) << c.From << "->" << c.To << " " << c.D;
    EXPECT_NEAR(s, c.SAfter, 1e-8) << c.From << "->" << c.To << " " << c.D;
  }
}

TEST(Math1Degrees, ConvertDegreesRoundTrips) {
  for (double angle : {0.0, 0.001, 10.2575, 47.999999, 89.5, 179.123456789}) {
    for (TDegreeFormat via : {dfDegMin, dfDegMinSec}) {
      double d = angle, m = 0, s = 0;
      ConvertDegrees(d, m, s, dfDeg, via);
      // The degree part must be exactly whole, with the fraction carried by the smaller parts.
      // 47.999999 comes close to the limit: its minutes are 59.99994 and must not reach 60.
      EXPECT_EQ(d, std::trunc(angle));
      EXPECT_GE(m, 0);
      EXPECT_LT(m, 60);
      EXPECT_LT(s, 60);
      ConvertDegrees(d, m, s, via, dfDeg);
      EXPECT_NEAR(d, angle, 1e-12) << angle << " via " << via;
      EXPECT_EQ(m, 0);
      EXPECT_EQ(s, 0);
    }
  }
}

// The ranges are checked whatever the formats are: seconds of -0.1 fail even for dfNumeric, which
// would convert nothing, and NaN minutes fail for dfDeg, which ignores minutes.
TEST(Math1Degrees, ConvertDegreesRejectsOutOfRangeParts) {
  struct {
    double M, S;
    TDegreeFormat From, To;
    const char* Message;
  } const cases[] = {
      {61, 0, dfDegMin, dfDeg, "ConvertDegrees: invalid range of minutes"},
      {-1, 0, dfDegMinSec, dfDegMinSec, "ConvertDegrees: invalid range of minutes"},
      {0, 60.5, dfDegMinSec, dfDeg, "ConvertDegrees: invalid range of seconds"},
      {0, -0.1, dfNumeric, dfNumeric, "ConvertDegrees: invalid range of seconds"},
      {std::nan(""), 0, dfDeg, dfDeg, "ConvertDegrees: invalid range of minutes"},
  };
  for (const auto& c : cases) {
    double d = 1, m = c.M, s = c.S;
    try {
      ConvertDegrees(d, m, s, c.From, c.To);
      ADD_FAILURE() << "no error for " << c.M << ", " << c.S;
    } catch (const EQuorMath1Error& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    // A rejected call must leave its arguments alone. The minutes are not compared, because one
    // row holds NaN, which never equals itself.
    EXPECT_EQ(d, 1);
    EXPECT_EQ(s, c.S);
  }
}

TEST(Math1Degrees, RoundDegrees) {
  // The first non-zero part picks the unit, and smaller parts end up 0. Rounding up can carry into
  // the next unit: 40 minutes become 1 degree, and 45 seconds become 1 minute. A value already on
  // a step stays, degrees are capped at 360, and a negative part turns the whole angle into 0.
  struct {
    int D, M, S;
    bool Upward;
    int DAfter, MAfter, SAfter;
  } const cases[] = {
      {7, 0, 0, true, 10, 0, 0},    {7, 0, 0, false, 5, 0, 0},   {7, 30, 20, true, 10, 0, 0},
      {5, 0, 0, true, 5, 0, 0},     {400, 0, 0, true, 360, 0, 0}, {400, 0, 0, false, 360, 0, 0},
      {0, 40, 0, true, 1, 0, 0},    {0, 40, 0, false, 0, 30, 0},  {0, 7, 9, true, 0, 10, 0},
      {0, 7, 0, false, 0, 5, 0},    {0, 70, 0, false, 0, 30, 0},  // minutes capped at 59
      {0, 0, 45, true, 0, 1, 0},    {0, 0, 45, false, 0, 0, 30},  {0, 0, 4, true, 0, 0, 5},
      {0, 0, 0, true, 0, 0, 0},     {-1, 5, 5, true, 0, 0, 0},   {3, -2, 0, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int d = c.D, m = c.M, s = c.S;
    RoundDegrees(d, m, s, c.Upward);
    EXPECT_EQ(d, c.DAfter) << c.D << " " << c.M << " " << c.S << (c.Upward ? " up" : " down");
    EXPECT_EQ(m, c.MAfter) << c.D << " " << c.M << " " << c.S << (c.Upward ? " up" : " down");
    EXPECT_EQ(s, c.SAfter) << c.D << " " << c.M << " " << c.S << (c.Upward ? " up" : " down");
  }
}

}  // namespace
}  // namespace quor
