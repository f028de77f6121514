// Tests of the text scanners of Quor_math1: decimal and hexadecimal integers read from a
// position, whole-text integer checks and date-time texts read against a pattern.
#include <gtest/gtest.h>

#include <string>

#include "math/Quor_math1.h"
#include "platform/core/Exceptions.h"

namespace quor {
namespace {

TEST(Math1Scan, ScanDecimal) {
  struct {
    std::string Text;
    int Start, Expected, End;
  } const cases[] = {
      {"  -42abc", 1, -42, 6},
      {"", 1, 0, 1},
      {"+17", 1, 17, 4},
      {"12 34", 3, 34, 6},    // blanks skipped from the start position
      {"x12", 2, 12, 4},
      {"abc", 1, 0, 1},       // no digit: position stays on the letter
      {"   ", 1, 0, 3},       // blanks skipped up to the last character only
      {"-", 1, 0, 2},
      {"4294967297", 1, 1, 11},  // wraps around past 32 bits instead of overflowing
      {"12", 0, 0, 0},        // positions outside the text read nothing
      {"12", 3, 0, 3},
  };
  for (const auto& c : cases) {
    int pos = c.Start;
    EXPECT_EQ(ScanDecimal(c.Text, pos), c.Expected) << "'" << c.Text << "'";
    EXPECT_EQ(pos, c.End) << "'" << c.Text << "'";
  }
}

TEST(Math1Scan, ScanHex) {
  struct {
    std::string Text;
    int Start, Expected, End;
  } const cases[] = {
      {"$FF", 1, 255, 4},
      {"1g", 1, 1, 2},
      {"  aBc", 1, 0xABC, 6},
      {"x$10", 2, 0, 2},  // "$" only counts at the start of the text
      {"FFFFFFFF", 1, -1, 9},
      {"100000001", 1, 1, 10},  // wraps around
      {"", 1, 0, 1},
      {"FF", 5, 0, 5},
  };
  for (const auto& c : cases) {
    int pos = c.Start;
    EXPECT_EQ(ScanHex(c.Text, pos), c.Expected) << "'" << c.Text << "'";
    EXPECT_EQ(pos, c.End) << "'" << c.Text << "'";
  }
}

TEST(Math1Scan, ScanFPNum) {
  struct {
    std::string Text;
    bool Exponent;
    int Mode, Start;
    double Expected;
    int End;
  } const cases[] = {
      {"  -3.25 x", true, 3, 1, -3.25, 8},
      {"1,5;2,5", true, 3, 1, 1.5, 4},    // the table editor's call: both separators
      {"1,5;2,5", true, 3, 5, 2.5, 8},
      {"1,5", true, 1, 1, 1, 2},          // "," is no separator in mode 1
      {"2.5E3", true, 3, 1, 2500, 6},
      {"2.5E3", false, 3, 1, 2.5, 4},     // without exponents the "E" ends the number
      {"7.", true, 3, 1, 7, 3},
      {".5", true, 3, 1, 0.5, 3},
      {"+0", true, 3, 1, 0, 3},           // a zero is a number: the position moves
      {"abc", true, 3, 1, 0, 1},          // no number: the position stays
      {"-", true, 3, 1, 0, 1},
      {"1E999", true, 3, 1, 1.7e308, 6},  // clamped to the largest magnitude
      {"-1E999", true, 3, 1, -1.7e308, 7},
      {"12", true, 3, 3, 0, 3},           // outside the text
  };
  for (const auto& c : cases) {
    int pos = c.Start;
    EXPECT_DOUBLE_EQ(ScanFPNum(c.Text, c.Exponent, c.Mode, pos), c.Expected) << "'" << c.Text << "'";
    EXPECT_EQ(pos, c.End) << "'" << c.Text << "'";
  }
}

TEST(Math1Scan, IsValidDecInt) {
  struct {
    const char* Text;
    bool Expected;
  } const cases[] = {
      {"-5", true}, {"+", false}, {"5 ", false}, {"007", true}, {"", false},
      {"7", true},  {"-", false}, {" 5", false}, {"1-2", false}, {"+12", true}, {"a1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidDecInt(c.Text), c.Expected) << "'" << c.Text << "'";
}

TEST(Math1Scan, ScanDateTimeReadsPatterns) {
  struct {
    const char* Text;
    const char* Format;
    TLanguage Language;
    TDateTime Expected;
  } const cases[] = {
      {"24.12.2016 18:30", "dd.MM.yyyy HH:mm", lgEnglish, EncodeDate(2016, 12, 24) + EncodeTime(18, 30, 0, 0)},
      {"24.12.16", "dd.MM.yy", lgEnglish, EncodeDate(2016, 12, 24)},
      {"24.12.80", "dd.MM.yy", lgEnglish, EncodeDate(1980, 12, 24)},
      {"7:05 pm", "h:mm t", lgEnglish, EncodeTime(19, 5, 0, 0)},
      {"12:00 am", "h:mm tt", lgEnglish, 0},
      {"12:30 PM", "hh:mm tt", lgEnglish, EncodeTime(12, 30, 0, 0)},
      {"März 2017", "MMMM yyyy", lgGerman, EncodeDate(2017, 3, 1)},  // no day: the first
      {"mÄrz 2017", "MMMM yyyy", lgGerman, EncodeDate(2017, 3, 1)},
      {"2017", "yyyy", lgEnglish, EncodeDate(2017, 1, 1)},
      {"3 dec 2020", "d MMM yyyy", lgEnglish, EncodeDate(2020, 12, 3)},
      {"Tuesday, 5/1/2021", "dddd, M/d/yyyy", lgEnglish, EncodeDate(2021, 5, 1)},
      {"Tue 9:7:3", "ddd H:m:s", lgEnglish, EncodeTime(9, 7, 3, 0)},
      {"at 10 o'clock", "'at' HH 'o''clock'", lgEnglish, EncodeTime(10, 0, 0, 0)},
      {"2017-03-04T05:06:07", "yyyy-MM-dd'T'HH:mm:ss", lgEnglish,
       EncodeDate(2017, 3, 4) + EncodeTime(5, 6, 7, 0)},
  };
  for (const auto& c : cases) {
    int err = 99;
    EXPECT_DOUBLE_EQ(ScanDateTime(c.Text, c.Format, c.Language, err), c.Expected) << c.Text;
    EXPECT_EQ(err, 0) << c.Text;
  }
}

TEST(Math1Scan, ScanDateTimeErrors) {
  struct {
    const char* Text;
    const char* Format;
    int Error;
  } const cases[] = {
      {"2016", "yyy", -2},
      {"24-12-2016", "dd.MM.yyyy", -1},
      {"ab.12.2016", "dd.MM.yyyy", -3},
      {"Smarch 2016", "MMMM yyyy", -3},
      {"xyz", "MMM", -3},
      {"x:05", "h:mm", -3},   // no digits where a number belongs
      {"10", "HHH", -2},
      {"10", "'at' HH", -1},
  };
  for (const auto& c : cases) {
    int err = 0;
    EXPECT_EQ(ScanDateTime(c.Text, c.Format, lgEnglish, err), 0) << c.Text;
    EXPECT_EQ(err, c.Error) << c.Text << " / " << c.Format;
  }
}

TEST(Math1Scan, ScanDateTimeImpossibleDateRaises) {
  int err = 0;
  EXPECT_THROW(ScanDateTime("31.02.2016", "dd.MM.yyyy", lgEnglish, err), EConvertError);
  EXPECT_THROW(ScanDateTime("25:00", "HH:mm", lgEnglish, err), EConvertError);
  // A day read as 0 is not taken for a missing one.
  EXPECT_THROW(ScanDateTime("00.12.2016", "dd.MM.yyyy", lgEnglish, err), EConvertError);
}

}  // namespace
}  // namespace quor
