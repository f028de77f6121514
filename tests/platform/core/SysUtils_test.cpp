// Number texts both ways, Format, FormatFloat, the Pascal Str layouts, case mapping and the
// 1-based string routines.
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"

namespace quor {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- integers -------------------------------------------------------------------------------

TEST(SysUtils, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(IntToStr(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(IntToStr(size_t{42}), "42");
  const struct { int64_t v; bool wide; int digits; const char* hex; } cases[] = {
      {255, false, 1, "FF"},       {255, false, 4, "00FF"},     {0, false, 0, "0"},
      {-1, false, 2, "FFFFFFFF"},  {-1, true, 2, "FFFFFFFFFFFFFFFF"}, {0xABCDEF, false, 8, "00ABCDEF"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.wide ? IntToHex(c.v, c.digits) : IntToHex(static_cast<int>(c.v), c.digits), c.hex);
  }
}

TEST(SysUtils, StrToIntAcceptsClassicForms) {
  const struct { const char* s; int64_t v; bool fits32; } ok[] = {
      {"0", 0, true},         {"42", 42, true},      {"  -17", -17, true},  {"+8", 8, true},
      {"$1F", 31, true},      {"0x10", 16, true},    {"-$10", -16, true},   {"$FFFFFFFF", -1, true},
      {"2147483647", 2147483647, true},  {"-2147483648", -2147483648LL, true},
      {"2147483648", 2147483648LL, false}, {"9223372036854775807", std::numeric_limits<int64_t>::max(), false},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min(), false}};
  for (const auto& c : ok) {
    int64_t v64 = 0;
    EXPECT_TRUE(TryStrToInt64(c.s, v64)) << c.s;
    if (c.fits32) {
      EXPECT_EQ(StrToInt(c.s), c.v) << c.s;
      if (std::string(c.s) != "$FFFFFFFF") {
        EXPECT_EQ(v64, c.v) << c.s;
      }
    } else {
      EXPECT_EQ(v64, c.v) << c.s;
      int v = 0;
      EXPECT_FALSE(TryStrToInt(c.s, v)) << c.s;
    }
  }
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("$FFFFFFFF"), 4294967295LL);
}

TEST(SysUtils, StrToIntRejectsBadText) {
  for (const char* s : {"", " ", "abc", "12 ", "1.5", "-", "$", "0x", "$G", "9223372036854775808", "1e3",
                        "$1FFFFFFFF", "--1"}) {
    EXPECT_THROW(StrToInt64(std::string(s) == "$1FFFFFFFF" ? "$1FFFFFFFFFFFFFFFF" : s), EConvertError) << s;
    EXPECT_EQ(StrToIntDef(s, 7), 7) << s;
  }
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
  EXPECT_EQ(StrToInt64Def("x", -3), -3);
}

TEST(SysUtils, ValReportsFirstBadPosition) {
  const struct { const char* s; int v; int code; } ints[] = {
      {"123", 123, 0}, {" 42", 42, 0}, {"12a", 0, 3}, {"", 0, 1}, {"42 ", 0, 3},
      {"-", 0, 2},     {"$1f", 31, 0}, {"2147483648", 0, 10}};
  for (const auto& c : ints) {
    int v = 0, code = -1;
    Val(c.s, v, code);
    EXPECT_EQ(code, c.code) << c.s;
    if (c.code == 0) {
      EXPECT_EQ(v, c.v) << c.s;
    }
  }
  const struct { const char* s; double v; int code; } reals[] = {
      {"1.5e3", 1500, 0}, {"  -0.25", -0.25, 0}, {"1,5", 0, 2}, {"1e", 0, 3},
      {"abc", 0, 1},      {"2.5x", 0, 4},       {".5", 0.5, 0}, {"1.5 ", 0, 4}};
  for (const auto& c : reals) {
    double v = 0;
    int code = -1;
    Val(c.s, v, code);
    EXPECT_EQ(code, c.code) << c.s;
    if (c.code == 0) {
      EXPECT_EQ(v, c.v) << c.s;
    }
  }
}

// ---- floats from text -----------------------------------------------------------------------

TEST(SysUtils, StrToFloatReadsNumbers) {
  const struct { const char* s; double v; } cases[] = {
      {"1.5", 1.5},   {" 2.5 ", 2.5},  {"-1e3", -1000}, {"1E-2", 0.01},  {".5", 0.5},
      {"5.", 5},      {"+3", 3},       {"0.1", 0.1},    {"1e-400", 0},   {"123456789012345678901234", 1.2345678901234568e23}};
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.s), c.v) << c.s;
  EXPECT_EQ(StrToFloat("inf"), kInf);
  EXPECT_EQ(StrToFloat("-INF"), -kInf);
  EXPECT_TRUE(std::isnan(StrToFloat("NAN")));
  EXPECT_EQ(StrToFloat("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
}

TEST(SysUtils, StrToFloatErrors) {
  for (const char* s : {"", "abc", "1.2.3", "1e", "1,5", "--1", ".", "e5", "1e999", "1 2", "infinity"}) {
    double v = 0;
    EXPECT_FALSE(TryStrToFloat(s, v)) << s;
    EXPECT_EQ(StrToFloatDef(s, -1), -1) << s;
  }
  try {
    StrToFloat("x");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
  }
}

TEST(SysUtils, DecimalSeparatorComesFromSettings) {
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  EXPECT_EQ(StrToFloat("1,5", fs), 1.5);
  double v = 0;
  EXPECT_FALSE(TryStrToFloat("1.5", v, fs));
  EXPECT_EQ(FloatToStr(0.5, fs), "0,5");
  const TVarRec args[] = {1234.5};
  EXPECT_EQ(Format("%.1n", args, 1, fs), "1,234,5");  // the thousand separator is the settings' too
  EXPECT_EQ(Format("%.2f", {2.5}, fs), "2,50");
  EXPECT_EQ(Format("%.2f", {2.5}), "2.50");          // the global settings are untouched
  long double lv = 0;
  EXPECT_TRUE(TryStrToFloat("1,25", lv, fs));
  EXPECT_EQ(lv, 1.25L);
}

// ---- floats to text -------------------------------------------------------------------------

TEST(SysUtils, FloatToStrGeneralLayout) {
  const struct { long double v; const char* s; } cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {1e15, "1E15"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.9, "1E15"},  // rounding to 15 digits reaches the exponent form
      {1e-7, "1E-7"},
      {1.5e-7, "1.5E-7"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {-2.5, "-2.5"},
      {-1234.5678, "-1234.5678"},
      {0.0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {1e100, "1E100"},
      {1.23456789012345678, "1.23456789012346"},
      {-1e-300, "-1E-300"},
      {1e4000L, "1E4000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.v), c.s) << static_cast<double>(c.v);
  EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
  EXPECT_EQ(FloatToStr(kInf), "INF");
  EXPECT_EQ(FloatToStr(-kInf), "-INF");
  // The 15-digit text reads back to the same digits.
  EXPECT_EQ(StrToFloat(FloatToStr(0.1)), 0.1);
}

TEST(SysUtils, FloatToStrFFormats) {
  const struct { long double v; TFloatFormat f; int p, d; const char* s; } cases[] = {
      {1234.5678, ffFixed, 15, 2, "1234.57"},
      {1234.5678, ffNumber, 15, 2, "1,234.57"},
      {1234567.0, ffNumber, 15, 0, "1,234,567"},
      {1234.5678, ffCurrency, 15, 2, "$1,234.57"},
      {-1234.5678, ffCurrency, 15, 2, "-$1,234.57"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},   // an exact half rounds away from zero
      {0.000123, ffExponent, 3, 0, "1.23E-4"},
      {0, ffExponent, 3, 3, "0.00E+000"},
      {-1234.5678, ffGeneral, 6, 0, "-1234.57"},
      {1234.5678, ffGeneral, 2, 2, "1.2E03"},
      {1e20, ffFixed, 15, 2, "1E20"},           // more integer digits than precision
      {1.0 / 3, ffFixed, 5, 8, "0.33333000"},   // precision first, then the decimals
      {-0.001, ffFixed, 15, 2, "0.00"},         // no sign on a text of zeros
      {2.5, ffFixed, 15, 0, "3"},
      {0.125, ffFixed, 15, 2, "0.13"},
      {1.0L / 3, ffGeneral, 18, 0, "0.333333333333333333"},  // extended keeps 18 digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrF(c.v, c.f, c.p, c.d), c.s) << static_cast<double>(c.v) << " " << int(c.f);
}

TEST(SysUtils, FormatFloatPatterns) {
  const struct { const char* pattern; long double v; const char* s; } cases[] = {
      {"0.00", 3.14159, "3.14"},
      {"0.00", -3.14159, "-3.14"},
      {"#,##0.0", 1234567.89, "1,234,567.9"},
      {"#,##0", -1234567, "-1,234,567"},
      {"#,##0", 12, "12"},
      {"0.###E+00", 1234.5, "1.235E+03"},
      {"0.00E-00", 0.000123, "1.23E-04"},
      {"0.00E-00", 1230, "1.23E03"},
      {"00.0E+0", 1234, "12.3E+2"},
      {"0.00;(0.00);zero", -5.5, "(5.50)"},
      {"0.00;(0.00);zero", 0, "zero"},
      {"0.00;(0.00);zero", 2, "2.00"},
      {"0.0;;", -2, "-2.0"},  // an empty negative section falls back to the first
      {"#.##", 0.5, ".5"},
      {"00000", 42, "00042"},
      {"0", 2.5, "3"},
      {"0.0#", 1.5, "1.5"},
      {"0.0#", 1.256, "1.26"},
      {"0.##", 1, "1"},
      {"'Value: '0.0\" m\"", 2, "Value: 2.0 m"},
      {"0;x", -0.2, "x"},      // the negative section, even when the digits round away
      {"", 0.5, "0.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.pattern, c.v), c.s) << c.pattern << " " << static_cast<double>(c.v);
}

// ---- Pascal Str layouts ---------------------------------------------------------------------

TEST(SysUtils, StrLayouts) {
  const struct { std::string got, want; } cases[] = {
      {StrF(3.14159, 8, 2), "    3.14"},
      {StrF(-1.5, 6, 2), " -1.50"},
      {StrF(2.5, 0, 0), "3"},
      {StrF(1234.5, 0, 3), "1234.500"},
      {StrF(0, 5, 1), "  0.0"},
      {StrF(1e20, 0, 1), "100000000000000000000.0"},
      {StrF(0.1, 0, 20), "0.10000000000000000600"},  // 18 significant digits, then zeros
      {StrE(1234.5, 12), " 1.235E+0003"},
      {StrE(-1234.5, 12), "-1.235E+0003"},
      {StrE(150, 12), " 1.500E+0002"},
      {StrE(0, 10), " 0.0E+0000"},
      {StrE(1.2345678901234567), " 1.2345678901234567E+0000"},
      {StrE(1e-300, 12), " 1.000E-0300"},
      {StrE(5, 5), " 5.0E+0000"},  // at least two significant digits
      {StrE(1234.5, 30), "     1.23450000000000000E+0003"},
      {StrE(9.9999, 10), " 1.0E+0001"},
      {StrE(1e4000L, 12), " 1.000E+4000"},
      {StrE(kInf, 8), "    +Inf"},
      {StrE(-kInf, 0), "-Inf"},
      {StrF(std::nan(""), 5, 2), "  Nan"},
      {StrF(12.5, 10, -1), " 1.3E+0001"},  // negative decimals: the scientific form
      {StrI(42, 5), "   42"},
      {StrI(-7), "-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// ---- Format ---------------------------------------------------------------------------------

TEST(SysUtils, FormatSpecifiers) {
  const struct { std::string got, want; } cases[] = {
      {Format("%d", 42), "42"},
      {Format("%5d|%-5d|", 42, 42), "   42|42   |"},
      {Format("%.4d", -12), "-0012"},
      {Format("%u", -1), "4294967295"},
      {Format("%u", int64_t{-1}), "18446744073709551615"},
      {Format("%d", uint64_t{18446744073709551615u}), "18446744073709551615"},
      {Format("%x %x %.4x", 255, -1, 10), "FF FFFFFFFF 000A"},
      {Format("%x", int64_t{-1}), "FFFFFFFFFFFFFFFF"},
      {Format("%s|%5s|%-5s|%.2s", "abc", "abc", "abc", "abcdef"), "abc|  abc|abc  |ab"},
      {Format("%s", 'c'), "c"},
      {Format("%s", std::string("std")), "std"},
      {Format("%e", 1234.5), "1.23450000000000E+003"},
      {Format("%.3e", 1234.5), "1.23E+003"},
      {Format("%e", -0.000123), "-1.23000000000000E-004"},
      {Format("%f", 3.14159), "3.14"},
      {Format("%8.3f|%-8.1f|", 3.14159, 3.14159), "   3.142|3.1     |"},
      {Format("%.0f %.1f", 2.5, 0.25), "3 0.3"},
      {Format("%g %g %g", 0.1, 1e20, 1.0 / 3), "0.1 1E20 0.333333333333333"},
      {Format("%.3g", 1234.5), "1.23E3"},
      {Format("%n", 1234567.891), "1,234,567.89"},
      {Format("%.0n", -1234567.5), "-1,234,568"},
      {Format("%m", 1234.5), "$1,234.50"},
      {Format("%*d|%-*d|", 5, 42, 4, 7), "   42|7   |"},
      {Format("%.*f", 3, 2.0), "2.000"},
      {Format("%1:s %0:s %s", "a", "b"), "b a b"},
      {Format("100%%"), "100%"},
      {Format("%d%%", 5), "5%"},
      {Format("é%sé", "\xC3\xA9"), "ééé"},
      {Format("%.1s", "\xC3\xA9x"), ""},  // precision never splits a UTF-8 sequence
      {Format("%d items", {3}), "3 items"},
      {Format("%s%s%d", std::vector<TVarRec>{'a', "b", 3}), "ab3"},
      {Format("%D %S %E", 1, "s", 1.0), "1 s 1.00000000000000E+000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(SysUtils, FormatErrors) {
  // A pointer must not turn into a Boolean argument.
  static_assert(!std::constructible_from<TVarRec, const int*>);
  EXPECT_THROW(Format("%d", 1.5), EConvertError);
  EXPECT_THROW(Format("%f", 1), EConvertError);  // integers are no floats, as classically
  EXPECT_THROW(Format("%s", 1), EConvertError);
  EXPECT_THROW(Format("%d"), EConvertError);
  EXPECT_THROW(Format("%d %d", 1), EConvertError);
  EXPECT_THROW(Format("%", 1), EConvertError);
  EXPECT_THROW(Format("%z", 1), EConvertError);
  EXPECT_THROW(Format("%5", 1), EConvertError);
  EXPECT_THROW(Format("%*d", "x", 1), EConvertError);
  EXPECT_THROW(Format("%3:d", 1), EConvertError);
  try {
    Format("%d", "x");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Format '%d' invalid or incompatible with argument");
  }
}

// ---- case mapping and comparison ------------------------------------------------------------

TEST(SysUtils, CaseMappingAsciiAndUnicode) {
  EXPECT_EQ(UpperCase("abc\xC3\xA9z"), "ABC\xC3\xA9Z");  // ASCII only
  EXPECT_EQ(LowerCase("ABC\xC3\x89"), "abc\xC3\x89");
  const struct { const char* lower; const char* upper; } pairs[] = {
      {"\xC3\xA9", "\xC3\x89"},                          // é É
      {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},          // ß has no single upper-case letter
      {"\xC3\xBF", "\xC5\xB8"},                          // ÿ Ÿ
      {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9"},  // łódź
      {"\xCE\xB1\xCE\xB2\xCE\xB3 \xCF\x89", "\xCE\x91\xCE\x92\xCE\x93 \xCE\xA9"},  // αβγ ω
      {"\xCE\xAC\xCF\x8C", "\xCE\x86\xCE\x8C"},          // ά ό
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},  // привет
      {"\xD1\x91\xD1\x97", "\xD0\x81\xD0\x87"},          // ё ї
      {"\xD2\x91", "\xD2\x90"},                          // ґ
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(AnsiUpperCase(p.lower), p.upper) << p.lower;
    EXPECT_EQ(AnsiLowerCase(p.upper), p.lower) << p.upper;
  }
  EXPECT_EQ(AnsiUpperCase("\xCF\x82"), "\xCE\xA3");  // final sigma
  EXPECT_EQ(AnsiLowerCase("\xCE\xA3"), "\xCF\x83");
  EXPECT_EQ(AnsiUpperCase("a\xFF" "b"), "A\xFF" "B");  // invalid bytes are copied
}

TEST(SysUtils, CaseTablesArePairedBothWays) {
  // Every letter that maps to another maps back, except the few one-way forms.
  for (uint32_t c = 0; c < 0x530; ++c) {
    if (c == 0x131 || c == 0x17F || c == 0x3C2 || c == 0x130) continue;  // ı ſ ς İ
    const uint32_t u = CodePointToUpper(c), l = CodePointToLower(c);
    if (u != c) {
      EXPECT_EQ(CodePointToLower(u), c) << std::hex << c;
    }
    if (l != c) {
      EXPECT_EQ(CodePointToUpper(l), c) << std::hex << c;
    }
    EXPECT_FALSE(u != c && l != c) << std::hex << c;
  }
  EXPECT_EQ(CodePointToUpper(0xD7), 0xD7u);  // × and ÷ are no letters
  EXPECT_EQ(CodePointToLower(0xF7), 0xF7u);
  EXPECT_EQ(CodePointToUpper(0xDF), 0xDFu);
}

TEST(SysUtils, Comparisons) {
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_EQ(CompareText("Hello", "hELLO"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_GT(CompareStr("a", "B"), 0);  // byte order: 'a' follows 'B'
  EXPECT_LT(CompareStr("ab", "abc"), 0);
  EXPECT_EQ(CompareStr("x", "x"), 0);
  EXPECT_TRUE(SameText("Delphi", "DELPHI"));
  EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));  // SameText folds ASCII only
  EXPECT_TRUE(AnsiSameText("\xC3\xA9", "\xC3\x89"));
  EXPECT_EQ(AnsiCompareText("\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"), 0);
  EXPECT_LT(AnsiCompareText("a", "B"), 0);
  EXPECT_LT(AnsiCompareText("ab", "ABC"), 0);
  EXPECT_GT(AnsiCompareStr("\xC3\xA9", "z"), 0);
  EXPECT_GT(AnsiCompareText("\xFF", "\xC3\xA9"), 0);  // an invalid byte sorts after every character
}

// ---- trimming and 1-based editing -----------------------------------------------------------

TEST(SysUtils, TrimStripsBlanksAndControls) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(TrimLeft("\x01 a "), "a ");
  EXPECT_EQ(TrimRight(" a \x1F"), " a");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // only bytes <= ' '
}

TEST(SysUtils, CopyPosDeleteInsert) {
  const struct { int index, count; const char* want; } copies[] = {
      {1, 3, "abc"}, {2, 2, "bc"}, {0, 2, "ab"}, {-5, 1, "a"}, {4, 10, "def"},
      {6, 1, "f"},   {7, 1, ""},   {2, 0, ""},   {2, -1, ""}};
  for (const auto& c : copies) EXPECT_EQ(Copy("abcdef", c.index, c.count), c.want) << c.index;

  EXPECT_EQ(Pos("cd", "abcdef"), 3);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(PosEx("a", "banana", 3), 4);
  EXPECT_EQ(PosEx("a", "banana", 7), 0);
  EXPECT_EQ(PosEx("a", "banana", 0), 0);

  const struct { int index, count; const char* want; } deletes[] = {
      {2, 2, "adef"}, {1, 100, ""}, {6, 1, "abcde"}, {7, 1, "abcdef"}, {0, 2, "abcdef"}, {3, 0, "abcdef"}};
  for (const auto& c : deletes) {
    std::string s = "abcdef";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.want) << c.index;
  }
  const struct { int index; const char* want; } inserts[] = {
      {1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {0, "XYabc"}};
  for (const auto& c : inserts) {
    std::string s = "abc";
    Insert("XY", s, c.index);
    EXPECT_EQ(s, c.want) << c.index;
  }
  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', -1), "");
}

TEST(SysUtils, StringReplaceFlags) {
  const struct { const char *s, *from, *to; TReplaceFlags f; const char* want; } cases[] = {
      {"aXbXc", "X", "-", {}, "a-bXc"},
      {"aXbXc", "X", "-", {rfReplaceAll}, "a-b-c"},
      {"aXbxc", "x", "-", {rfReplaceAll}, "aXb-c"},
      {"aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}, "a-b-c"},
      {"\xC3\x89" "cole \xC3\xA9" "cole", "\xC3\xA9", "e", {rfReplaceAll, rfIgnoreCase}, "ecole ecole"},
      {"aa", "a", "aa", {rfReplaceAll}, "aaaa"},  // the replacement is not searched again
      {"abc", "", "x", {rfReplaceAll}, "abc"},
      {"abc", "abcd", "x", {rfReplaceAll}, "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.f), c.want) << c.s;
}

TEST(SysUtils, QuotingAndDequoting) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
  const struct { const char *s, *want; } cases[] = {
      {"'abc'", "abc"}, {"'it''s'", "it's"}, {"abc", "abc"}, {"'abc", "'abc"},
      {"'ab'cd", "ab"}, {"''", ""},          {"", ""},       {"'", ""}};
  for (const auto& c : cases) EXPECT_EQ(AnsiDequotedStr(c.s, '\''), c.want) << c.s;
}

}  // namespace
}  // namespace quor
