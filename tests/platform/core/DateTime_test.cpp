// Tests of TDateTime: day numbers, the calendar over its whole range, times, formatting and
// reading with FormatSettings, and file and Unix times.
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/FormatSettings.h"

using namespace quor;

namespace {

// Tests that change FormatSettings put them back.
class DateTimeText : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = FormatSettings; }
  void TearDown() override { FormatSettings = saved_; }
  TFormatSettings saved_;
};

}  // namespace

TEST(DateTime, EncodeDateDayNumbers) {
  struct Case { int y, m, d; double day; };
  const Case cases[] = {
      {1899, 12, 30, 0},   {2000, 1, 1, 36526},   {1900, 1, 1, 2},        {1899, 12, 29, -1},
      {2000, 2, 29, 36585}, {1, 1, 1, -693593},  {9999, 12, 31, 2958465}, {1970, 1, 1, 25569},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(DateTime, InvalidDatesRaise) {
  struct Case { int y, m, d; };
  const Case cases[] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 4, 31}, {2000, 13, 1},
                        {2000, 0, 1},  {2000, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const Case& c : cases) {
    TDateTime r = 123;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, r));
    EXPECT_EQ(r, 123) << "TryEncodeDate must leave the result alone";
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
}

// Every day of the calendar decodes to the successor of the day before and encodes back.
TEST(DateTime, DecodeDateRoundTripsOverTheWholeCalendar) {
  int py = 1, pm = 1, pd = 0;
  for (int day = -693593; day <= 2958465; ++day) {
    int y, m, d;
    DecodeDate(day, y, m, d);
    const bool next_day = y == py && m == pm && d == pd + 1;
    const bool next_month = y == py && m == pm + 1 && d == 1 && pd == DaysInMonth(py, pm);
    const bool next_year = y == py + 1 && m == 1 && d == 1 && pm == 12 && pd == 31;
    ASSERT_TRUE(next_day || next_month || next_year) << "day " << day << ": " << y << "-" << m << "-" << d;
    ASSERT_EQ(EncodeDate(y, m, d), day);
    py = y;
    pm = m;
    pd = d;
  }
  EXPECT_EQ(py, 9999);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_EQ(DaysInMonth(EncodeDate(2024, 2, 10)), 29);
  EXPECT_EQ(MonthDays[1][1], 29);
}

TEST(DateTime, TimesEncodeDecodeAndRaise) {
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  int h, n, s, z;
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, z);
  EXPECT_EQ((std::vector<int>{h, n, s, z}), (std::vector<int>{23, 59, 59, 999}));
  uint16_t wh, wn, ws, wz;
  DecodeTime(36526 + EncodeTime(7, 8, 9, 10), wh, wn, ws, wz);
  EXPECT_EQ((std::vector<int>{wh, wn, ws, wz}), (std::vector<int>{7, 8, 9, 10}));

  struct Case { int h, n, s, z; };
  for (const Case& c : {Case{24, 0, 0, 0}, Case{0, 60, 0, 0}, Case{0, 0, 60, 0}, Case{0, 0, 0, 1000},
                        Case{-1, 0, 0, 0}}) {
    TDateTime t;
    EXPECT_FALSE(TryEncodeTime(c.h, c.n, c.s, c.z, t));
    EXPECT_THROW(EncodeTime(c.h, c.n, c.s, c.z), EConvertError);
  }
  try {
    EncodeTime(25, 0, 0, 0);
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Invalid argument to time encode");
  }
}

// A fraction a hair below a whole day rounds to midnight of the next day, never to 24:00.
TEST(DateTime, FractionRoundingUpMovesToTheNextDay) {
  const TDateTime v = 36526 + 0.99999999999;
  int y, m, d, h, n, s, z;
  DecodeDate(v, y, m, d);
  DecodeTime(v, h, n, s, z);
  EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, z}), (std::vector<int>{2000, 1, 2, 0, 0, 0, 0}));
}

// Before 1899-12-30 the integer part (toward zero) is the day, the absolute fraction the time.
TEST(DateTime, NegativeValuesKeepAPositiveTime) {
  struct Case { double v; int y, m, d, h; };
  const Case cases[] = {{-1.25, 1899, 12, 29, 6}, {-0.5, 1899, 12, 30, 12}, {-2.75, 1899, 12, 28, 18}};
  for (const Case& c : cases) {
    int y, m, d, h, n, s, z;
    DecodeDate(c.v, y, m, d);
    DecodeTime(c.v, h, n, s, z);
    EXPECT_EQ((std::vector<int>{y, m, d, h}), (std::vector<int>{c.y, c.m, c.d, c.h})) << c.v;
  }
  EXPECT_EQ(DayOfWeek(-1.25), 6);  // Friday
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
  EXPECT_EQ(DayOfWeek(0), 7);                         // 1899-12-30, Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 1)), 7);    // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 2)), 1);    // Sunday
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 31) + 0.9), 5);  // Thursday
  EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);       // Monday in the proleptic calendar
}

TEST(DateTime, IncMonthClampsTheDayAndKeepsTheTime) {
  struct Case { int y, m, d, months, ey, em, ed; };
  const Case cases[] = {
      {2000, 1, 31, 1, 2000, 2, 29}, {2001, 1, 31, 1, 2001, 2, 28}, {2000, 3, 31, -1, 2000, 2, 29},
      {2000, 1, 15, -1, 1999, 12, 15}, {2000, 5, 10, 12, 2001, 5, 10}, {2000, 5, 10, -25, 1998, 4, 10},
  };
  for (const Case& c : cases) {
    const TDateTime r = IncMonth(EncodeDate(c.y, c.m, c.d) + 0.75, c.months);
    EXPECT_DOUBLE_EQ(r, EncodeDate(c.ey, c.em, c.ed) + 0.75) << c.y << "-" << c.m << " " << c.months;
  }
  EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2000, 1, 1)), EncodeDate(2000, 2, 1));
}

TEST_F(DateTimeText, FormatDateTimePatterns) {
  // Saturday, 2009-03-07 14:05:09.045
  const TDateTime v = EncodeDate(2009, 3, 7) + EncodeTime(14, 5, 9, 45);
  struct Case { const char* format; const char* text; };
  const Case cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2009-03-07 14:05:09.045"},
      {"d/m/yy", "7/3/09"},
      {"dd mmm yyyy", "07 Mar 2009"},
      {"dddd, mmmm d", "Saturday, March 7"},
      {"ddd", "Sat"},
      {"m mm", "3 03"},
      {"h:mm", "14:05"},  // m after an hour is minutes
      {"hh:mm:ss", "14:05:09"},
      {"s ss z zzz", "9 09 45 045"},
      {"hh:nn am/pm", "02:05 pm"},
      {"h:nn AM/PM", "2:05 PM"},
      {"h a/p", "2 p"},
      {"h ampm", "2 PM"},
      {"'yyyy' \"mm\" yyyy", "yyyy mm 2009"},
      {"c", "3/7/2009 2:05:09 PM"},
      {"ddddd", "3/7/2009"},
      {"dddddd", "Saturday, March 7, 2009"},
      {"t", "2:05 PM"},
      {"tt", "2:05:09 PM"},
      {"yyyy-mm-dd", "2009-03-07"},
      {"y", "09"},
      {"x#", "x#"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, v), c.text) << c.format;
}

TEST_F(DateTimeText, FormatDateTimeEdgesAndSettings) {
  const TDateTime midnight = EncodeDate(2009, 3, 7);
  EXPECT_EQ(FormatDateTime("c", midnight), "3/7/2009");  // no time at midnight
  EXPECT_EQ(FormatDateTime("h am/pm", midnight), "12 am");
  EXPECT_EQ(FormatDateTime("h am/pm", midnight + 0.5), "12 pm");
  EXPECT_EQ(FormatDateTime("h:nn", midnight + EncodeTime(9, 3, 0, 0)), "9:03");
  EXPECT_EQ(DateTimeToStr(midnight + 0.5), "3/7/2009 12:00:00 PM");
  EXPECT_EQ(DateToStr(midnight), "3/7/2009");
  EXPECT_EQ(TimeToStr(EncodeTime(1, 2, 3, 0)), "1:02:03 AM");

  FormatSettings.DateSeparator = '.';
  FormatSettings.TimeSeparator = '-';
  FormatSettings.LongMonthNames[2] = "Maerz";
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", midnight), "07.03.2009 00-00");
  EXPECT_EQ(FormatDateTime("mmmm", midnight), "Maerz");
}

TEST_F(DateTimeText, ReadingDatesAndTimes) {
  EXPECT_EQ(StrToDate("3/7/2009"), EncodeDate(2009, 3, 7));
  EXPECT_EQ(StrToDate(" 12/31/1999 "), EncodeDate(1999, 12, 31));
  EXPECT_EQ(StrToDate("3/7/09"), EncodeDate(2009, 3, 7));
  EXPECT_DOUBLE_EQ(StrToTime("14:05"), EncodeTime(14, 5, 0, 0));
  EXPECT_DOUBLE_EQ(StrToTime("2:05:09 PM"), EncodeTime(14, 5, 9, 0));
  EXPECT_DOUBLE_EQ(StrToTime("12:30 AM"), EncodeTime(0, 30, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("3/7/2009 14:05:09.5"),
                   EncodeDate(2009, 3, 7) + EncodeTime(14, 5, 9, 500));
  EXPECT_DOUBLE_EQ(StrToDateTime("3/7/2009"), EncodeDate(2009, 3, 7));

  FormatSettings.ShortDateFormat = "dd.mm.yyyy";
  FormatSettings.DateSeparator = '.';
  EXPECT_EQ(StrToDate("7.3.2009"), EncodeDate(2009, 3, 7));
  FormatSettings.ShortDateFormat = "yyyy-mm-dd";
  FormatSettings.DateSeparator = '-';
  EXPECT_EQ(StrToDate("2009-03-07"), EncodeDate(2009, 3, 7));

  FormatSettings = saved_;
  for (const char* bad : {"13/1/2009", "2/30/2009", "abc", "3/7/2009x", "", "3/"}) {
    TDateTime v = 5;
    EXPECT_FALSE(TryStrToDate(bad, v)) << bad;
    EXPECT_EQ(v, 5);
  }
  try {
    StrToDate("13/1/2009");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'13/1/2009' is not a valid date");
  }
  EXPECT_THROW(StrToTime("25:00"), EConvertError);
  EXPECT_THROW(StrToDateTime("3/7/2009 xx"), EConvertError);
}

TEST(DateTime, UnixAndFileTimes) {
  EXPECT_EQ(UnixToDateTime(0), UnixDateDelta);
  EXPECT_EQ(DateTimeToUnix(EncodeDate(2000, 1, 1)), 946684800);
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(-86400 * 30 - 3600)), -86400 * 30 - 3600);
  EXPECT_DOUBLE_EQ(UnixToDateTime(-43200), UnixDateDelta - 1 + 0.5);

  const TDateTime local = EncodeDate(2021, 7, 4) + EncodeTime(13, 14, 15, 0);
  EXPECT_DOUBLE_EQ(FileDateToDateTime(DateTimeToFileDate(local)), local);
  // The file date of now is the system clock.
  EXPECT_NEAR(static_cast<double>(DateTimeToFileDate(Now())), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(DateTime, ClockParts) {
  const TDateTime now = Now(), today = Date(), time = Time();
  EXPECT_LE(today, now);
  EXPECT_LT(now, today + 1 + 1e-6);
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 1);
  EXPECT_EQ(today, static_cast<double>(static_cast<int64_t>(today)));
}
