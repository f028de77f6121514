// TDateTime encoding, decoding, clock, text conversion and file times.
// A value splits into a day number (its integer part, toward zero) and the time of day (the
// absolute fraction), so values before 1899-12-30 keep a positive time.
#include "platform/core/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Turns TDateTime values into calendar fields, text and Unix seconds, and back. Split and Compose
// hold the rule for the sign of the time, and the decoders and converters rely on them. Formatting
// decodes a value once into Fields, then AppendFormat walks the pattern and calls itself for
// patterns kept in FormatSettings. Reading passes one Scanner through ScanDate and ScanTime, which
// check their numbers with the TryEncode functions. FormatSettings is read at the time of the
// call, so a change to it affects the next conversion.
constexpr int kD1 = 365;
// Days in 4, 100 and 400 years: 1461, 36524 and 146097. A century loses one leap day and the
// 400-year cycle gets one back.
constexpr int kD4 = kD1 * 4 + 1;
constexpr int kD100 = kD4 * 25 - 1;
constexpr int kD400 = kD100 * 4 + 1;

// Day number (days since 1899-12-30) and milliseconds of the day. A fraction that rounds up to
// a whole day moves to the next day rather than reading as 24:00.
void Split(TDateTime Value, int64_t& Days, int& MSecs) {
  // The comparison is negated so that NaN, which compares false, lands here too. The cast to
  // int64_t below would be undefined for such values.
  if (!(std::fabs(Value) < 1e15)) {  // NaN or beyond any calendar: no date at all
    Days = 0;
    MSecs = 0;
    return;
  }
  const double whole = std::trunc(Value);
  Days = static_cast<int64_t>(whole);
  // The fraction is a distance from the whole day, so -1.25 gives day -1 and 21600000 ms, which is
  // 06:00 on 1899-12-29.
  double ms = std::nearbyint(std::fabs(Value - whole) * MSecsPerDay);
  if (ms >= MSecsPerDay) {
    ms -= MSecsPerDay;
    // Adding one is right for negative day numbers too: -1.9999999999 becomes day 0 at midnight.
    Days += 1;
  }
  MSecs = static_cast<int>(ms);
}

// The inverse of Split: the time is added away from zero for day numbers below zero.
TDateTime Compose(int64_t Days, double TimeFraction) {
  const double d = static_cast<double>(Days);
  // Day -1 at 06:00 must become -1.25. Adding would give -0.75, which Split reads as day 0 at
  // 18:00.
  return d < 0 ? d - TimeFraction : d + TimeFraction;
}

// The upper bound is the day after 9999-12-31. The lower bound still lets through day -693594, one
// day before 0001-01-01, so DecodeDate tests for that again.
bool ValidDayNumber(TDateTime Value) {
  return std::isfinite(Value) && Value > -DateDelta - 1.0 && Value < 2958466.0;
}

// Year, month, day from days since 0001-01-01 (0 = that day).
void CivilFromDays(int64_t T, int& Year, int& Month, int& Day) {
  Year = 1;
  Year += static_cast<int>(T / kD400) * 400;
  T %= kD400;
  int64_t i = T / kD100, d = T % kD100;
  // The last day of a 400-year cycle divides out as a fifth century. T = 146096 gives i = 4 and d
  // = 0; folded back to i = 3 and d = 36524 it ends as 31 December of year 400.
  if (i == 4) {
    --i;
    d += kD100;
  }
  Year += static_cast<int>(i) * 100;
  i = d / kD4;
  d %= kD4;
  Year += static_cast<int>(i) * 4;
  i = d / kD1;
  d %= kD1;
  // The same happens on the last day of a four-year span: d = 1460 gives a fifth year, folded back
  // to the fourth with d = 365, its 366th day.
  if (i == 4) {
    --i;
    d += kD1;
  }
  Year += static_cast<int>(i);
  // Year must be final here, because it picks the row. d now counts from 0 within the year: 59 is
  // 29 February in a leap year and 1 March in another.
  const auto& days = MonthDays[IsLeapYear(Year) ? 1 : 0];
  Month = 1;
  while (d >= days[Month - 1]) {
    d -= days[Month - 1];
    ++Month;
  }
  Day = static_cast<int>(d) + 1;
}

// Both outputs come from one clock reading, so the second and its milliseconds (0..999) belong
// together.
void LocalNow(std::tm& Tm, int& MSec) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &Tm);
  MSec = static_cast<int>(ts.tv_nsec / 1000000);
}

TDateTime FromTm(const std::tm& Tm, int MSec) {
  // These start at 0 because a failed TryEncode call leaves its result untouched; a refused date
  // then reads as day 0.
  TDateTime d = 0, t = 0;
  TryEncodeDate(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, d);
  // A leap second reads as the last millisecond-exact second of the minute.
  TryEncodeTime(Tm.tm_hour, Tm.tm_min, Tm.tm_sec > 59 ? 59 : Tm.tm_sec, MSec, t);
  return Compose(static_cast<int64_t>(d), t);
}

}  // namespace

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInMonth(int Year, int Month) {
  if (Month < 1 || Month > 12) return 0;
  return MonthDays[IsLeapYear(Year) ? 1 : 0][Month - 1];
}

// A value outside the calendar decodes to month 0, for which the other overload returns 0.
int DaysInMonth(TDateTime Value) {
  int y, m, d;
  DecodeDate(Value, y, m, d);
  return DaysInMonth(y, m);
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return false;
  const auto& days = MonthDays[IsLeapYear(Year) ? 1 : 0];
  if (Day < 1 || Day > days[Month - 1]) return false;
  // Day becomes the day of the year: 1 March of a leap year turns into 31 + 29 + 1 = 61.
  for (int m = 1; m < Month; ++m) Day += days[m - 1];
  // i counts the full years before Year; the divisions add their leap days. For 1900-01-01, i =
  // 1899 gives 693135 + 474 - 18 + 4 + 1 - 693594 = 2.
  const int i = Year - 1;
  Result = static_cast<double>(i * 365 + i / 4 - i / 100 + i / 400 + Day - DateDelta);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime r;
  if (!TryEncodeDate(Year, Month, Day, r)) throw EConvertError("Invalid argument to date encode");
  return r;
}

// Three zeros mark a value outside the calendar. Decode recognizes the case by month 0, so keep
// that result.
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
  if (!ValidDayNumber(Value)) {
    Year = Month = Day = 0;
    return;
  }
  int64_t days;
  int ms;
  Split(Value, days, ms);
  const int64_t t = days + DateDelta - 1;  // days since 0001-01-01
  if (t < 0) {
    Year = Month = Day = 0;
    return;
  }
  CivilFromDays(t, Year, Month, Day);
}

void DecodeDate(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day) {
  int y, m, d;
  DecodeDate(Value, y, m, d);
  Year = static_cast<uint16_t>(y);
  Month = static_cast<uint16_t>(m);
  Day = static_cast<uint16_t>(d);
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result) {
  if (Hour < 0 || Hour >= HoursPerDay || Min < 0 || Min >= MinsPerHour || Sec < 0 ||
      Sec >= SecsPerMin || MSec < 0 || MSec >= MSecsPerSec)
    return false;
  // The checked ranges keep the sum at 86399999 or less, which fits an int, and the result at
  // least 0 and below 1.
  Result = (((Hour * MinsPerHour + Min) * SecsPerMin + Sec) * MSecsPerSec + MSec) /
           static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime r;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, r)) throw EConvertError("Invalid argument to time encode");
  return r;
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
  if (!ValidDayNumber(Value)) {
    Hour = Min = Sec = MSec = 0;
    return;
  }
  int64_t days;
  int ms;
  Split(Value, days, ms);
  // Fields are split off from the smallest up. 45296789 ms leaves 789 and 45296 s, then 56 and 754
  // min, then 34 and hour 12.
  MSec = ms % MSecsPerSec;
  ms /= MSecsPerSec;
  Sec = ms % SecsPerMin;
  ms /= SecsPerMin;
  Min = ms % MinsPerHour;
  Hour = ms / MinsPerHour;
}

void DecodeTime(TDateTime Value, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec) {
  int h, n, s, z;
  DecodeTime(Value, h, n, s, z);
  Hour = static_cast<uint16_t>(h);
  Min = static_cast<uint16_t>(n);
  Sec = static_cast<uint16_t>(s);
  MSec = static_cast<uint16_t>(z);
}

// Returns 0, outside the range of weekdays, when the value is not in the calendar.
int DayOfWeek(TDateTime Value) {
  if (!ValidDayNumber(Value)) return 0;
  int64_t days;
  int ms;
  Split(Value, days, ms);
  // Day 0 (1899-12-30) was a Saturday.
  const int64_t r = (days + 6) % 7;
  // In C++ the remainder keeps the sign of the dividend: day -7 gives -1, which is moved to 6 and
  // returned as 7, Saturday.
  return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

TDateTime IncMonth(TDateTime Value, int NumberOfMonths) {
  int y, m, d;
  DecodeDate(Value, y, m, d);
  // Year and month form one running month number, so the carry into years is a plain division.
  // 2024-01-31 plus 1 gives 24289, which is year 2024, month 2, and the day is cut to 29.
  int64_t months = static_cast<int64_t>(y) * 12 + (m - 1) + NumberOfMonths;
  const int ny = static_cast<int>(months / 12), nm = static_cast<int>(months % 12) + 1;
  const int nd = std::min(d, DaysInMonth(ny, nm));
  int64_t days;
  int ms;
  Split(Value, days, ms);
  // EncodeDate throws when the target leaves years 1..9999. A Value outside the calendar decodes
  // to day 0 and so fails here too.
  return Compose(static_cast<int64_t>(EncodeDate(ny, nm, nd)),
                 ms / static_cast<double>(MSecsPerDay));
}

TDateTime Now() {
  std::tm tm{};
  int ms;
  LocalNow(tm, ms);
  return FromTm(tm, ms);
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() { return Now() - Date(); }

// ---- formatting -----------------------------------------------------------------------------

namespace {

// month and dow count from 1, and AppendFormat subtracts 1 to index the name tables. Decode makes
// sure that neither is 0.
struct Fields {
  int year, month, day, hour, min, sec, msec, dow;
};

// Digits is a minimum width: 7 with two digits gives "07", while 12 with one digit stays "12".
void AppendNumber(std::string& Out, int Value, int Digits) {
  std::string s = std::to_string(Value);
  if (static_cast<int>(s.size()) < Digits) s.insert(0, Digits - s.size(), '0');
  Out += s;
}

// Counts the run of the character at Format[I] (exact repeats), moving I past it.
int RunLength(const std::string& Format, size_t& I) {
  const char c = Format[I];
  size_t j = I + 1;
  while (j < Format.size() && Format[j] == c) ++j;
  const int n = static_cast<int>(j - I);
  I = j;
  return n;
}

// Word must be in capitals, since only the characters of S are raised before the comparison. A
// text that ends early is no match.
bool StartsWithNoCase(const std::string& S, size_t At, const char* Word) {
  for (size_t k = 0; Word[k]; ++k)
    if (At + k >= S.size() || std::toupper(static_cast<unsigned char>(S[At + k])) != Word[k])
      return false;
  return true;
}

// An hour is shown on the 12-hour clock when an am/pm marker follows before the next hour.
bool Uses12Hour(const std::string& Format, size_t From) {
  // Quoted text is skipped. Outside quotes the first a or h decides, so in "h h am/pm" only the
  // second hour uses the 12-hour clock.
  bool quoted = false;
  char quote = 0;
  for (size_t i = From; i < Format.size(); ++i) {
    const char c = Format[i];
    if (quoted) {
      if (c == quote) quoted = false;
      continue;
    }
    if (c == '"' || c == '\'') {
      quoted = true;
      quote = c;
    } else if (c == 'a' || c == 'A') {
      return StartsWithNoCase(Format, i, "AM/PM") || StartsWithNoCase(Format, i, "A/P") ||
             StartsWithNoCase(Format, i, "AMPM");
    } else if (c == 'h' || c == 'H') {
      return false;
    }
  }
  return false;
}

// Level is the nesting depth: 0 for the caller's pattern, 1 and 2 for patterns from
// FormatSettings. At 2 no further pattern is opened, which ends the recursion when a setting such
// as ShortDateFormat itself contains "c" or "ddddd".
void AppendFormat(std::string& Out, const std::string& Format, const Fields& F, int Level) {
  const TFormatSettings& fs = FormatSettings;
  char last = 0;
  size_t i = 0;
  while (i < Format.size()) {
    const char starter = Format[i];
    char token = static_cast<char>(std::toupper(static_cast<unsigned char>(starter)));
    if (token >= 'A' && token <= 'Z') {
      // Separators do not change last, so the mm in "hh:mm" means minutes. It is then remembered
      // as N, and a later m means the month again.
      if (token == 'M' && last == 'H') token = 'N';
      last = token;
    }
    switch (token) {
      case 'Y': {
        const int n = RunLength(Format, i);
        if (n <= 2) AppendNumber(Out, F.year % 100, 2);
        else AppendNumber(Out, F.year, 4);
        break;
      }
      case 'M': {
        const int n = RunLength(Format, i);
        if (n <= 2) AppendNumber(Out, F.month, n);
        else if (n == 3) Out += fs.ShortMonthNames[F.month - 1];
        else Out += fs.LongMonthNames[F.month - 1];
        break;
      }
      case 'D': {
        const int n = RunLength(Format, i);
        if (n <= 2) AppendNumber(Out, F.day, n);
        else if (n == 3) Out += fs.ShortDayNames[F.dow - 1];
        else if (n == 4) Out += fs.LongDayNames[F.dow - 1];
        else if (Level < 2) AppendFormat(Out, n == 5 ? fs.ShortDateFormat : fs.LongDateFormat, F, Level + 1);
        break;
      }
      case 'H': {
        const int n = RunLength(Format, i);
        int h = F.hour;
        // i already stands past the hour, so only the text after it is searched. On the 12-hour
        // clock 0 shows as 12 and 13 as 1, while 12 stays.
        if (Uses12Hour(Format, i)) {
          if (h == 0) h = 12;
          else if (h > 12) h -= 12;
        }
        AppendNumber(Out, h, n > 2 ? 2 : n);
        break;
      }
      case 'N': {
        const int n = RunLength(Format, i);
        AppendNumber(Out, F.min, n > 2 ? 2 : n);
        break;
      }
      case 'S': {
        const int n = RunLength(Format, i);
        AppendNumber(Out, F.sec, n > 2 ? 2 : n);
        break;
      }
      case 'Z': {
        const int n = RunLength(Format, i);
        AppendNumber(Out, F.msec, n == 1 ? 1 : 3);
        break;
      }
      case 'T': {
        const int n = RunLength(Format, i);
        if (Level < 2) AppendFormat(Out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, F, Level + 1);
        break;
      }
      case 'C': {
        RunLength(Format, i);
        if (Level < 2) {
          AppendFormat(Out, fs.ShortDateFormat, F, Level + 1);
          // Milliseconds are not tested, so half a second past midnight still shows the date
          // alone.
          if (F.hour != 0 || F.min != 0 || F.sec != 0) {
            Out += ' ';
            AppendFormat(Out, fs.LongTimeFormat, F, Level + 1);
          }
        }
        break;
      }
      case 'A': {
        const bool pm = F.hour >= 12;
        // The offset picks the half to copy: 3 reaches the pm of "am/pm", 2 the p of "a/p". AMPM
        // takes its text from FormatSettings instead, and any other a is copied as it stands.
        if (StartsWithNoCase(Format, i, "AM/PM")) {
          Out.append(Format, i + (pm ? 3 : 0), 2);  // keeps the case as written
          i += 5;
        } else if (StartsWithNoCase(Format, i, "A/P")) {
          Out += Format[i + (pm ? 2 : 0)];
          i += 3;
        } else if (StartsWithNoCase(Format, i, "AMPM")) {
          Out += pm ? fs.TimePMString : fs.TimeAMString;
          i += 4;
        } else {
          Out += Format[i++];
        }
        break;
      }
      case '/':
        Out += fs.DateSeparator;
        ++i;
        break;
      case ':':
        Out += fs.TimeSeparator;
        ++i;
        break;
      case '"':
      case '\'': {
        // Only the kind of quote that opened the text closes it, so an apostrophe may stand inside
        // double quotes. Without a closing quote the rest of the pattern is copied.
        const size_t end = Format.find(starter, i + 1);
        const size_t stop = end == std::string::npos ? Format.size() : end;
        Out.append(Format, i + 1, stop - i - 1);
        i = end == std::string::npos ? Format.size() : end + 1;
        break;
      }
      default:
        Out += Format[i++];
        break;
    }
  }
}

Fields Decode(TDateTime Value) {
  Fields f{};
  DecodeDate(Value, f.year, f.month, f.day);
  DecodeTime(Value, f.hour, f.min, f.sec, f.msec);
  f.dow = DayOfWeek(Value);
  if (f.month == 0) {  // outside the calendar: show day one rather than index out of the tables
    f.month = f.day = f.dow = 1;
  }
  return f;
}

}  // namespace

std::string FormatDateTime(const std::string& Format, TDateTime Value) {
  std::string out;
  const Fields f = Decode(Value);
  AppendFormat(out, Format.empty() ? std::string("c") : Format, f, 0);
  return out;
}

std::string DateToStr(TDateTime Value) { return FormatDateTime("ddddd", Value); }
std::string TimeToStr(TDateTime Value) { return FormatDateTime("tt", Value); }
std::string DateTimeToStr(TDateTime Value) { return FormatDateTime("c", Value); }

// ---- reading --------------------------------------------------------------------------------

namespace {

// A cursor over a string it only refers to, so the string must outlive it. The reading methods
// skip blanks first. A failed scan may leave pos moved, and a caller that wants to try something
// else must restore it.
struct Scanner {
  const std::string& s;
  size_t pos = 0;

  void SkipBlanks() {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos >= s.size();
  }
  bool Char(char C) {
    SkipBlanks();
    if (pos < s.size() && s[pos] == C) {
      ++pos;
      return true;
    }
    return false;
  }
  // Reads up to 4 digits (a whole number); Digits is how many were read.
  bool Number(int& Value, int& Digits) {
    SkipBlanks();
    Value = 0;
    Digits = 0;
    // Stopping at nine digits keeps Value below 1000000000, within a 32-bit int. Further digits
    // stay unread for the next step.
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])) && Digits < 9) {
      Value = Value * 10 + (s[pos++] - '0');
      ++Digits;
    }
    return Digits > 0;
  }
};

enum DateOrder { doMDY, doDMY, doYMD };

// The first d, m or y in the pattern settles the order. A pattern with none of them counts as
// month first.
DateOrder OrderOf(const std::string& Format) {
  for (char c : Format) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'D': return doDMY;
      case 'Y': return doYMD;
      case 'M': return doMDY;
      default: break;
    }
  }
  return doMDY;
}

bool ScanDate(Scanner& Sc, TDateTime& Value) {
  int n1, n2, n3 = 0, l1, l2, l3 = 0;
  const char sep = FormatSettings.DateSeparator;
  if (!Sc.Number(n1, l1) || !Sc.Char(sep) || !Sc.Number(n2, l2)) return false;
  int y, m, d, ylen;
  std::tm now{};
  int ms;
  LocalNow(now, ms);
  const int this_year = now.tm_year + 1900;
  const DateOrder order = OrderOf(FormatSettings.ShortDateFormat);
  if (Sc.Char(sep)) {
    if (!Sc.Number(n3, l3)) return false;
    switch (order) {
      case doMDY: m = n1; d = n2; y = n3; ylen = l3; break;
      case doDMY: d = n1; m = n2; y = n3; ylen = l3; break;
      default: y = n1; m = n2; d = n3; ylen = l1; break;
    }
    // ylen is the number of digits typed, so "0024" stays year 24. If this year is 2024, base is
    // 1974: 80 becomes 1980, while 30 becomes 1930, lies below base and moves to 2030.
    if (y <= 99 && ylen <= 2) {
      // Two-digit years fall in the 100 years ending 50 years from now.
      const int base = this_year - 50;
      y += base / 100 * 100;
      if (y < base) y += 100;
    }
  } else {
    y = this_year;
    // With the year missing, both other orders have the month before the day.
    if (order == doDMY) {
      d = n1;
      m = n2;
    } else {
      m = n1;
      d = n2;
    }
  }
  return TryEncodeDate(y, m, d, Value);
}

// Sets Which to 0 for AM and 1 for PM. The configured word is tried before the English one, so
// either is accepted.
bool ScanAmPm(Scanner& Sc, int& Which) {
  Sc.SkipBlanks();
  const std::string& s = Sc.s;
  for (int k = 0; k < 2; ++k) {
    const std::string& word = k == 0 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
    const char* fallback = k == 0 ? "AM" : "PM";
    for (const std::string& w : {word, std::string(fallback)}) {
      // An empty setting is passed over, as zero characters would match at any position and turn a
      // plain time into AM or PM.
      if (!w.empty() && s.size() - Sc.pos >= w.size() && SameText(s.substr(Sc.pos, w.size()), w)) {
        Sc.pos += w.size();
        Which = k;
        return true;
      }
    }
  }
  return false;
}

bool ScanTime(Scanner& Sc, TDateTime& Value) {
  int h, n = 0, s = 0, z = 0, len;
  if (!Sc.Number(h, len)) return false;
  const char sep = FormatSettings.TimeSeparator;
  if (Sc.Char(sep)) {
    if (!Sc.Number(n, len)) return false;
    if (Sc.Char(sep)) {
      if (!Sc.Number(s, len)) return false;
      if (Sc.Char(FormatSettings.DecimalSeparator)) {
        if (!Sc.Number(z, len)) return false;
        // z is a decimal fraction, so its digit count matters: ".5" becomes 500, ".05" becomes 50
        // and ".1234" is cut to 123.
        while (len > 3) { z /= 10; --len; }
        while (len < 3) { z *= 10; ++len; }
      }
    }
  }
  int ampm = -1;
  if (ScanAmPm(Sc, ampm)) {
    // A marker demands an hour of 1 to 12. 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    if (h < 1 || h > 12) return false;
    if (ampm == 0 && h == 12) h = 0;
    else if (ampm == 1 && h < 12) h += 12;
  }
  return TryEncodeTime(h, n, s, z, Value);
}

// Value from all of S read by one scan; Value is left alone when S holds anything else.
bool TryScanWhole(const std::string& S, bool (*Scan)(Scanner&, TDateTime&), TDateTime& Value) {
  Scanner sc{S};
  TDateTime v;
  if (!Scan(sc, v) || !sc.AtEnd()) return false;
  Value = v;
  return true;
}

}  // namespace

bool TryStrToDate(const std::string& S, TDateTime& Value) {
  return TryScanWhole(S, ScanDate, Value);
}

bool TryStrToTime(const std::string& S, TDateTime& Value) {
  return TryScanWhole(S, ScanTime, Value);
}

bool TryStrToDateTime(const std::string& S, TDateTime& Value) {
  Scanner sc{S};
  TDateTime d = 0, t = 0;
  const size_t start = sc.pos;
  // A failed ScanDate has already moved the position: in "10:30" it stops after the 10. The
  // position must go back before the text is read as a time, which then lies on day 0.
  if (!ScanDate(sc, d)) {
    sc.pos = start;  // a time alone
    if (!ScanTime(sc, t) || !sc.AtEnd()) return false;
    Value = t;
    return true;
  }
  // The time may be missing, which leaves t at midnight, but anything after the date must be one
  // valid time and nothing more.
  if (!sc.AtEnd() && (!ScanTime(sc, t) || !sc.AtEnd())) return false;
  Value = Compose(static_cast<int64_t>(d), t);
  return true;
}

TDateTime StrToDate(const std::string& S) {
  TDateTime v;
  if (!TryStrToDate(S, v)) throw EConvertError("'" + S + "' is not a valid date");
  return v;
}

TDateTime StrToTime(const std::string& S) {
  TDateTime v;
  if (!TryStrToTime(S, v)) throw EConvertError("'" + S + "' is not a valid time");
  return v;
}

TDateTime StrToDateTime(const std::string& S) {
  TDateTime v;
  if (!TryStrToDateTime(S, v)) throw EConvertError("'" + S + "' is not a valid date and time");
  return v;
}

// ---- file and Unix times --------------------------------------------------------------------

int64_t DateTimeToUnix(TDateTime Value) {
  int64_t days;
  int ms;
  Split(Value, days, ms);
  // The time from Split counts forward from midnight, so dropping milliseconds goes to the earlier
  // second before 1970 as well: 1969-12-31 23:59:59.5 gives -86400 + 86399 = -1.
  return (days - UnixDateDelta) * SecsPerDay + ms / MSecsPerSec;
}

TDateTime UnixToDateTime(int64_t Value) {
  int64_t days = Value / SecsPerDay, secs = Value % SecsPerDay;
  // Division rounds toward zero, so a negative rest is taken from the day before: -1 becomes day
  // -1 with 86399 seconds, 23:59:59 on 1969-12-31.
  if (secs < 0) {
    secs += SecsPerDay;
    --days;
  }
  return Compose(days + UnixDateDelta, static_cast<double>(secs) / SecsPerDay);
}

int64_t DateTimeToFileDate(TDateTime Value) {
  int y, m, d, h, n, s, z;
  DecodeDate(Value, y, m, d);
  DecodeTime(Value, h, n, s, z);
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = n;
  tm.tm_sec = s;
  // A negative value lets mktime work out whether summer time applies on that date. A fixed 0
  // would shift summer times.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

TDateTime FileDateToDateTime(int64_t FileDate) {
  const time_t t = static_cast<time_t>(FileDate);
  std::tm tm{};
  // A time that cannot be converted gives 0, which reads as 1899-12-30.
  if (!localtime_r(&t, &tm)) return 0;
  return FromTm(tm, 0);
}

}  // namespace quor
