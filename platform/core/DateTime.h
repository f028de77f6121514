// Dates and times as TDateTime: days since 1899-12-30, the time of day as the fraction.
// Encoding, decoding, the clock, text in and out (FormatSettings) and file times.
// Stands on FormatSettings and the C library's local-time conversion.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Exceptions.h"

namespace quor {

using TDateTime = double;

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerHour = 60;
inline constexpr int SecsPerMin = 60;
inline constexpr int MSecsPerSec = 1000;
inline constexpr int MinsPerDay = HoursPerDay * MinsPerHour;
inline constexpr int SecsPerDay = MinsPerDay * SecsPerMin;
inline constexpr int MSecsPerDay = SecsPerDay * MSecsPerSec;
// Days between 0001-01-01 and 1899-12-30, and between 1899-12-30 and 1970-01-01.
inline constexpr int DateDelta = 693594;
inline constexpr int UnixDateDelta = 25569;

// Days of each month; row 1 is for leap years.
inline constexpr std::array<std::array<uint16_t, 12>, 2> MonthDays{
    {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}}};

bool IsLeapYear(int Year);
// 0 for a month outside 1..12.
int DaysInMonth(int Year, int Month);
int DaysInMonth(TDateTime Value);

// Years 1..9999. EConvertError "Invalid argument to date encode" when the date does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
void DecodeDate(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day);
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);

// Hour 0..23, Min and Sec 0..59, MSec 0..999. EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);
void DecodeTime(TDateTime Value, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime Value);

// Moves by whole months, clamping the day to the length of the target month; keeps the time.
TDateTime IncMonth(TDateTime Value, int NumberOfMonths = 1);

// The local clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Text of a date with the FormatSettings patterns: ShortDateFormat, LongTimeFormat, and both
// ("c"; the time is left out at midnight).
std::string DateToStr(TDateTime Value);
std::string TimeToStr(TDateTime Value);
std::string DateTimeToStr(TDateTime Value);

// Reads dates in the order of FormatSettings.ShortDateFormat (d, m, y), separated by
// DateSeparator; a two-digit year is taken in the century window around now; a missing year is
// this year. Times are h[:n[:s[.z]]] with an optional AM/PM. EConvertError
// "'<text>' is not a valid date" (time, date and time) on failure.
TDateTime StrToDate(const std::string& S);
TDateTime StrToTime(const std::string& S);
TDateTime StrToDateTime(const std::string& S);
bool TryStrToDate(const std::string& S, TDateTime& Value);
bool TryStrToTime(const std::string& S, TDateTime& Value);
bool TryStrToDateTime(const std::string& S, TDateTime& Value);

// Classic pattern letters: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss
// z zzz t tt am/pm a/p ampm / : and text in "double" or 'single' quotes; "m" right after an
// hour means minutes. Letters are case-insensitive; other characters are copied.
std::string FormatDateTime(const std::string& Format, TDateTime Value);

// File times are Unix times (seconds since 1970-01-01 UTC); TDateTime values are local time.
int64_t DateTimeToFileDate(TDateTime Value);
TDateTime FileDateToDateTime(int64_t FileDate);
// Without any time-zone shift: the TDateTime reads as UTC.
int64_t DateTimeToUnix(TDateTime Value);
TDateTime UnixToDateTime(int64_t Value);

}  // namespace quor
