// Reading numbers and date-time values from the front of a text, so that input fields and file
// readers can take composite texts apart position by position.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/Quor_streams.h"
#include "math/Quor_math1.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Reads numbers and date-time values from text piece by piece. The number scanners take a 1-based
// Position and move it to the first character they did not use, so calls can be chained along one
// text; a Position outside the text gives 0 and stays put. The date-time scanner instead walks a
// format pattern and lets a helper class cut each matched piece off its own copy of the text. That
// helper collects the fields, which are combined into one value only after the whole pattern has
// matched.
constexpr char HexDigitTable[] = "0123456789ABCDEF";
// Two-digit years fall into the century window ending this many years before the current one.
constexpr int TwoDigitYearCenturyWindow = 50;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves Position over blanks, stopping at the last character at the latest.
void SkipBlanks(const std::string& Text, int& Position) {
  // Stopping at the last character keeps the caller's next read inside the text, even when only
  // blanks remain.
  const int len = static_cast<int>(Text.size());
  while (Position < len && Text[static_cast<size_t>(Position - 1)] == ' ') ++Position;
}

bool PositionInside(const std::string& Text, int Position) {
  return Position >= 1 && Position <= static_cast<int>(Text.size());
}

// ScanDecimal that also tells how many digits it read.
int ScanDecimalDigits(const std::string& Text, int& Position, int& Digits) {
  // The count lets a caller tell a real 0 from no number at all, as the returned value is 0 in
  // both cases. For "  -12x" from Position 1 the result is -12 with 2 digits, and Position ends at
  // 6, on the x.
  Digits = 0;
  if (!PositionInside(Text, Position)) return 0;
  SkipBlanks(Text, Position);
  const int len = static_cast<int>(Text.size());
  bool negative = false;
  const char c = Text[static_cast<size_t>(Position - 1)];
  // The sign is consumed even if no digit follows.
  if (c == '-' || c == '+') {
    negative = c == '-';
    ++Position;
  }
  // Unsigned arithmetic: long digit runs wrap instead of overflowing.
  uint32_t value = 0;
  while (Position <= len && IsDigit(Text[static_cast<size_t>(Position - 1)])) {
    value = value * 10u + static_cast<uint32_t>(Text[static_cast<size_t>(Position - 1)] - '0');
    ++Position;
    ++Digits;
  }
  // Negating while still unsigned keeps the wrapping well defined up to the final cast.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

bool StartsWithText(std::string_view Text, std::string_view Name) {
  // Compares as many bytes as Name has, ignoring case; the size test refuses texts that are too
  // short.
  return Text.size() >= Name.size() && AnsiSameText(Text.substr(0, Name.size()), Name);
}

// The byte length of the first Count characters of Text (fewer if it is shorter).
size_t Utf8PrefixBytes(std::string_view Text, int Count) {
  // Counts characters, not bytes: the three characters of "Mär" give 4, so cutting at the result
  // never splits a character.
  size_t pos = 0;
  for (int i = 0; i < Count && pos < Text.size(); ++i) Utf8DecodeNext(Text, pos);
  return pos;
}

// strchr also finds the terminating zero of its string, so a zero character has to be excluded
// first.
bool IsPatternLetter(char c) { return c != '\0' && std::strchr("HMdhmsty", c) != nullptr; }

// Holds the unread remainder of the text and the fields found so far. Literal and Token remove
// what they match from the front, so they must be called in pattern order. They return 0 on
// success, -1 for a literal that does not match, -2 for an unsupported letter count and -3 for an
// unreadable value.
class TDateScanner {
 public:
  TDateScanner(const std::string& Text, TLanguage Language)
      : rest(Text), lang(Language <= lgSpanish ? Language : lgUnknown) {}

  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  // Morning starts as true, so a 12-hour pattern without a t part is read as before noon.
  bool TwelveHour = false, Morning = true;
  // Record that the pattern named a month or day, so that ScanDateTime can fill in 1 for one it
  // did not name.
  bool MonthRead = false, DayRead = false;

  int Literal(const std::string& Lit) {
    // Must match exactly, including case; an empty literal matches anything and removes nothing.
    if (!rest.starts_with(Lit)) return -1;
    rest.erase(0, Lit.size());
    return 0;
  }

  int Token(char Letter, int Count) {
    switch (Letter) {
      case 'y':
        if (Count == 4) return Fixed(4, Year);
        if (Count == 2) {
          int yy = 0;
          if (const int err = Fixed(2, yy)) return err;
          Year = TwoDigitYear(yy);
          return 0;
        }
        return -2;
      case 'M':
        MonthRead = true;
        if (Count == 4) return LongName(MonthLong[lang], Month);
        if (Count == 3) return ShortMonth();
        if (Count == 2) return Fixed(2, Month);
        if (Count == 1) return Scanned(Month);
        return -2;
      case 'd': {
        int weekday = 0;  // read over, not used
        if (Count == 4) return LongName(WeekDayLong[lang], weekday);
        if (Count == 3) return LongName(WeekDayShort[lang], weekday);
        // Only d and dd give a day of the month; the weekday forms return earlier and leave
        // DayRead alone.
        DayRead = DayRead || Count <= 2;
        if (Count == 2) return Fixed(2, Day);
        if (Count == 1) return Scanned(Day);
        return -2;
      }
      case 'H':
      case 'h':
        if (Count > 2) return -2;
        // The letter h only sets a flag here, because the t part may come later in the pattern;
        // ScanDateTime converts the hour at the end.
        if (Letter == 'h') TwelveHour = true;
        return Count == 2 ? Fixed(2, Hour) : Scanned(Hour);
      case 'm':
        if (Count > 2) return -2;
        return Count == 2 ? Fixed(2, Minute) : Scanned(Minute);
      case 's':
        if (Count > 2) return -2;
        return Count == 2 ? Fixed(2, Second) : Scanned(Second);
      case 't':
        if (Count == 1) {
          // Anything but an a, including a text already used up, counts as afternoon. Erasing from
          // an empty string is harmless.
          Morning = !rest.empty() && (rest[0] == 'a' || rest[0] == 'A');
          rest.erase(0, 1);
          return 0;
        }
        if (Count == 2) {
          Morning = rest.size() >= 2 && SameText(rest.substr(0, 2), "am");
          rest.erase(0, 2);
          return 0;
        }
        return -2;
      default:
        return -2;
    }
  }

 private:
  std::string rest;
  TLanguage lang;

  int Fixed(size_t Width, int& Value) {
    // Takes Width bytes, or what is left if the text is shorter, and removes nothing on failure.
    if (!TryStrToInt(std::string_view(rest).substr(0, Width), Value)) return -3;
    rest.erase(0, Width);
    return 0;
  }

  int Scanned(int& Value) {
    int pos = 1, digits = 0;
    Value = ScanDecimalDigits(rest, pos, digits);
    if (digits == 0) return -3;
    // The scan started at position 1, so pos - 1 is the number of bytes used, blanks and sign
    // included.
    rest.erase(0, static_cast<size_t>(pos - 1));
    return 0;
  }

  template <typename TNames>
  int LongName(const TNames& Names, int& Value) {
    // The index bounds come from the table type, so one routine serves months and weekdays. The
    // first name that matches wins.
    for (int i = TNames::Low(); i <= TNames::High(); ++i) {
      const std::string_view name = Names[i];
      if (StartsWithText(rest, name)) {
        Value = i;
        rest.erase(0, name.size());
        return 0;
      }
    }
    return -3;
  }

  int ShortMonth() {
    // Short month names are compared by their first three characters, whatever their byte length.
    const size_t bytes = Utf8PrefixBytes(rest, 3);
    const std::string_view head = std::string_view(rest).substr(0, bytes);
    for (int i = 1; i <= 12; ++i) {
      if (AnsiSameText(head, MonthShort[lang][i])) {
        Month = i;
        rest.erase(0, bytes);
        return 0;
      }
    }
    return -3;
  }

  static int TwoDigitYear(int yy) {
    int currentYear = 0, m = 0, d = 0;
    DecodeDate(Date(), currentYear, m, d);
    // With 2024 as the current year the pivot is 1974 and the window runs from 1974 to 2073: 74
    // gives 1974, while 73 gives 1973 first and is then moved to 2073.
    const int pivot = currentYear - TwoDigitYearCenturyWindow;
    int year = pivot / 100 * 100 + yy;
    if (TwoDigitYearCenturyWindow != 0 && year < pivot) year += 100;
    return year;
  }
};

}  // namespace

// The stream scanner holds the grammar; a sentinel behind the text makes the byte that completes
// the number always a real one, so the number ends one byte before where the stream stops.
double ScanFPNum(const std::string& Text, bool AllowExponent, int DecSepMode, int& Position) {
  if (!PositionInside(Text, Position)) return 0;
  const std::string rest = Text.substr(static_cast<size_t>(Position - 1)) + '\x01';
  TMemoryStream stream;
  stream.WriteBuffer(rest.data(), static_cast<int64_t>(rest.size()));
  stream.SetPosition(0);
  const double value = ScanStreamFPNum(&stream, AllowExponent, DecSepMode);
  const int64_t used = stream.Position() - 1;
  // Tells a zero that was read from no number at all: if no digit lies within the bytes used,
  // Position stays where it was. For "0;" the digit at offset 0 lies inside, so Position advances.
  if (value == 0 && rest.find_first_of("0123456789") >= static_cast<size_t>(used)) return 0;
  Position += static_cast<int>(used);
  return value;
}

int ScanDecimal(const std::string& Text, int& Position) {
  int digits = 0;
  return ScanDecimalDigits(Text, Position, digits);
}

int ScanHex(const std::string& Text, int& Position) {
  if (!PositionInside(Text, Position)) return 0;
  SkipBlanks(Text, Position);
  const int len = static_cast<int>(Text.size());
  uint32_t value = 0;
  while (Position <= len) {
    const char c = UpCase(Text[static_cast<size_t>(Position - 1)]);
    // A leading $ is accepted only as the very first character of the text; elsewhere it ends the
    // number. "$1F" gives 1 * 16 + 15 = 31 and leaves Position at 4.
    if (c == '$' && Position == 1) {
      ++Position;
      continue;
    }
    // The zero character is kept from strchr, which would match the table's terminator and yield a
    // digit value of 16.
    const char* digit = c != '\0' ? std::strchr(HexDigitTable, c) : nullptr;
    if (digit == nullptr) break;
    value = value * 16u + static_cast<uint32_t>(digit - HexDigitTable);
    ++Position;
  }
  return static_cast<int>(value);
}

bool IsValidDecInt(const std::string& Text) {
  if (Text.empty()) return false;
  const char first = Text[0];
  // A single character must be a digit, which refuses a lone sign. Only the form is checked, not
  // the range, so a long run of digits passes too.
  if (Text.size() == 1) return IsDigit(first);
  if (first != '+' && first != '-' && !IsDigit(first)) return false;
  for (size_t i = 1; i < Text.size(); ++i)
    if (!IsDigit(Text[i])) return false;
  return true;
}

TDateTime ScanDateTime(const std::string& Text, const std::string& Format, TLanguage Language,
                       int& ErrorCode) {
  ErrorCode = 0;
  TDateScanner scan(Text, Language);
  const size_t n = Format.size();
  size_t i = 0;
  // Each branch moves i on by at least one character, so the loop ends; the first error stops it.
  while (i < n && ErrorCode == 0) {
    const char c = Format[i];
    if (c == '\'') {
      // Quoted literal; two quotes in a row stand for one.
      std::string lit;
      ++i;
      while (i < n) {
        if (Format[i] == '\'') {
          // A doubled quote adds one quote and the literal goes on, so 'o''clock' matches o'clock.
          // A literal left open runs to the end of the format.
          if (i + 1 < n && Format[i + 1] == '\'') {
            lit += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        lit += Format[i++];
      }
      ErrorCode = scan.Literal(lit);
    } else if (IsPatternLetter(c)) {
      size_t j = i;
      while (j < n && Format[j] == c) ++j;
      // A run of the same letter forms one token, and its length selects the form: M, MM, MMM and
      // MMMM are four ways to read a month.
      ErrorCode = scan.Token(c, static_cast<int>(j - i));
      i = j;
    } else {
      size_t j = i;
      while (j < n && Format[j] != '\'' && !IsPatternLetter(Format[j])) ++j;
      ErrorCode = scan.Literal(Format.substr(i, j - i));
      i = j;
    }
  }
  if (ErrorCode != 0) return 0;
  int hour = scan.Hour;
  if (scan.TwelveHour) {
    // 3 in the afternoon becomes 15, while 12 stays 12 after noon and becomes 0 in the morning.
    if (!scan.Morning && hour != 12) hour += 12;
    if (scan.Morning && hour == 12) hour = 0;
  }
  TDateTime result = EncodeTime(hour, scan.Minute, scan.Second, 0);
  // A pattern that yields only a time leaves the date part out, so the result is just the time of
  // day.
  if (scan.Year != 0 || scan.Month != 0 || scan.Day != 0) {
    // A pattern without day or month (month and year only) means the first one.
    const int month = scan.MonthRead ? scan.Month : 1;
    const int day = scan.DayRead ? scan.Day : 1;
    result += EncodeDate(scan.Year, month, day);
  }
  return result;
}

}  // namespace quor
