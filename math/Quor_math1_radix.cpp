// Number texts: fixed-width decimal, hexadecimal, octal and binary digits, the bit patterns of
// floating-point numbers as hexadecimal text and back, Roman numerals, and angles in degrees,
// minutes and seconds (text, format conversion and pleasant grid steps).
#include <array>
#include <cmath>
#include <cstring>

#include "math/Quor_math1.h"
#include "platform/core/Extended.h"
#include "platform/core/MathRtl.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Turns numbers into fixed texts and back, and splits, joins and rounds angles. The integer texts
// share one digit table, and the three radix functions are one routine called with different bits
// per digit. Floating-point values travel as their raw bytes: they are written most significant
// byte first, and reading them back needs exactly the full number of digits and throws EQuorError
// otherwise. Angle texts are rounded in their smallest shown unit before being split, so that a
// carry reaches the minutes and degrees. Nothing here keeps state between calls.
constexpr char DigitTable[] = "0123456789ABCDEF";

// The lowest Digits digits of Value's 32-bit pattern, BitsPerDigit bits a digit.
std::string RadixDigits(int Value, uint8_t Digits, int BitsPerDigit, int MaxDigits) {
  // Zero digits count as one, and the upper limit is the digit count that covers 32 bits, such as
  // 11 octal digits of 3 bits each.
  int n = Digits == 0 ? 1 : Digits;
  if (n > MaxDigits) n = MaxDigits;
  // Going through uint32_t keeps the two's complement pattern of a negative value and stops sign
  // bits from entering the upper half: -1 with 4 hexadecimal digits gives "FFFF".
  uint64_t v = static_cast<uint32_t>(Value);
  const uint64_t mask = (uint64_t{1} << BitsPerDigit) - 1;
  std::string s(static_cast<size_t>(n), '0');
  for (int i = n - 1; i >= 0; --i) {
    s[static_cast<size_t>(i)] = DigitTable[v & mask];
    v >>= BitsPerDigit;
  }
  return s;
}

// Most significant byte first: the bytes are in little-endian order in memory.
std::string BytesToHex(const uint8_t* Bytes, size_t Count) {
  std::string s;
  s.reserve(Count * 2);
  // The test comes before the decrement, so the unsigned index runs from Count - 1 down to 0
  // without wrapping. The float 1.0, stored as 00 00 80 3F, comes out as "3F800000".
  for (size_t i = Count; i-- > 0;) {
    s += DigitTable[Bytes[i] >> 4];
    s += DigitTable[Bytes[i] & 15];
  }
  return s;
}

// Accepts both letter cases through UpCase; -1 marks a character that is no hexadecimal digit.
int HexDigitValue(char c) {
  const char u = UpCase(c);
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Fills Bytes (little-endian) from HexStr, most significant pair first.
void HexToBytes(std::string_view HexStr, uint8_t* Bytes, size_t Count, const char* Routine) {
  auto fail = [&] {
    throw EQuorError(std::string(Routine) + ": invalid hex string \"" + std::string(HexStr) + "\"");
  };
  // The length must match before the loop indexes two characters per byte; shorter texts are
  // refused rather than padded.
  if (HexStr.size() != Count * 2) fail();
  for (size_t i = 0; i < Count; ++i) {
    const int hi = HexDigitValue(HexStr[2 * i]);
    const int lo = HexDigitValue(HexStr[2 * i + 1]);
    if (hi < 0 || lo < 0) fail();
    Bytes[Count - 1 - i] = static_cast<uint8_t>(hi * 16 + lo);
  }
}

// Copies the bytes with memcpy because reading them through a T pointer would break the aliasing
// rules. T must occupy exactly the bytes the text describes, which is why the 10-byte extended
// format has its own route.
template <typename T>
T FromHex(std::string_view HexStr, const char* Routine) {
  uint8_t b[sizeof(T)];
  HexToBytes(HexStr, b, sizeof(T), Routine);
  T x;
  std::memcpy(&x, b, sizeof(T));
  return x;
}

struct TRomanPair {
  int Value;
  const char* Letters;
};

// Sorted by falling value with the subtractive pairs in their places; the greedy loop in Roman
// depends on this order.
constexpr std::array<TRomanPair, 13> RomanTable{{{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                 {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"},
                                                 {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};

// Rising order is required by PickStep. The first eight entries end at 30 and the first nine at
// 60, and RoundDegrees passes these counts to limit minutes and seconds.
constexpr std::array<int, 12> AngleSteps{1, 2, 3, 5, 10, 15, 20, 30, 60, 90, 180, 360};

// Rounds halves away from zero to the given decimals.
double RoundToDecimals(double x, int Decimals) {
  // Works on the absolute value and puts the sign back afterwards: -2.5 with 0 decimals becomes
  // floor(3.0) = 3 and then -3.
  const double scale = std::pow(10.0, Decimals);
  const double r = std::floor(std::fabs(x) * scale + 0.5) / scale;
  return x < 0 ? -r : r;
}

// Values a rounding error away from a whole number count as that number.
double SnapToInteger(double x) {
  // Without this, a product such as 29.9999999999999 would lose a whole unit when Int cuts it,
  // leaving 29 minutes and nearly 60 seconds instead of 30 minutes.
  const double r = std::nearbyint(x);
  return std::fabs(x - r) < 3e-12 ? r : x;
}

double FracAbs(double x) { return Frac(std::fabs(x)); }

// Whole degrees, with "-0" for a negative angle of less than one degree.
std::string WholeDegrees(double d) {
  const double whole = Int(d);
  // The minutes are printed from the absolute value, so the sign of a small negative angle can
  // only show here.
  if (whole == 0) return d < 0 ? "-0" : "0";
  return StrF(whole, 0, 0);
}

const char* const DegreeSign = "\xC2\xB0";  // U+00B0

// The first (Upward) or last table entry among the first Count whose value / Divisor is at
// least (at most) x; -1 when there is none.
int PickStep(double x, int Count, double Divisor, bool Upward) {
  if (Upward) {
    for (int i = 0; i < Count; ++i)
      if (AngleSteps[static_cast<size_t>(i)] / Divisor >= x) return AngleSteps[static_cast<size_t>(i)];
    return -1;
  }
  // The table rises, so the last entry that still passes the test is the largest one not above x.
  int found = -1;
  for (int i = 0; i < Count; ++i)
    if (AngleSteps[static_cast<size_t>(i)] / Divisor <= x) found = AngleSteps[static_cast<size_t>(i)];
  return found;
}

}  // namespace

std::string Decimal(int Value, uint8_t Digits) {
  const int n = Digits == 0 ? 1 : Digits;
  const bool negative = Value < 0;
  // Negating in unsigned 64-bit arithmetic also works for the smallest int, whose positive
  // counterpart does not fit an int.
  uint64_t v = negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(Value))
                        : static_cast<uint64_t>(Value);
  std::string s(static_cast<size_t>(n), '0');
  // Places not reached keep their '0', and digits beyond the width are dropped from the left:
  // 12345 in 3 digits gives "345". The minus sign comes on top of the width, so -7 in 3 digits is
  // "-007".
  for (int i = n - 1; i >= 0 && v > 0; --i) {
    s[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return negative ? "-" + s : s;
}

std::string Hex(int Value, uint8_t Digits) { return RadixDigits(Value, Digits, 4, 8); }
std::string Octal(int Value, uint8_t Digits) { return RadixDigits(Value, Digits, 3, 11); }
std::string Bin(int Value, uint8_t Digits) { return RadixDigits(Value, Digits, 1, 32); }

std::string FPNumToHex(double x) {
  uint8_t b[8];
  std::memcpy(b, &x, 8);
  return BytesToHex(b, 8);
}

std::string FPNumToHex(float x) {
  uint8_t b[4];
  std::memcpy(b, &x, 4);
  return BytesToHex(b, 4);
}

std::string FPNumToHex(long double x) {
  uint8_t b[10];
  EncodeExtended(x, b);
  return BytesToHex(b, 10);
}

double HexToDouble(std::string_view HexStr) { return FromHex<double>(HexStr, "HexToDouble"); }
float HexToSingle(std::string_view HexStr) { return FromHex<float>(HexStr, "HexToSingle"); }

// Goes through a 10-byte buffer and DecodeExtended, since a long double in memory need not have
// that size. The text must have 20 digits.
long double HexToExtended(std::string_view HexStr) {
  uint8_t b[10];
  HexToBytes(HexStr, b, 10, "HexToExtended");
  return DecodeExtended(b);
}

std::string Roman(int Value) {
  std::string s;
  // Zero, negative values and values from 30000 up give an empty text.
  if (Value <= 0 || Value >= 30000) return s;
  for (const TRomanPair& p : RomanTable) {
    // Repeats a letter group while it still fits: 1994 takes M, CM, XC and IV, leaving 994, 94, 4
    // and 0.
    while (Value >= p.Value) {
      s += p.Letters;
      Value -= p.Value;
    }
  }
  return s;
}

int StrToIntDefault(const std::string& Text, int Default) {
  int v = 0;
  if (Text.empty() || !TryStrToInt(Text, v)) return Default;
  return v;
}

std::string DegreeToStr(double Angle, TDegreeFormat Format, int Decimals) {
  const int dec = Decimals < 0 ? 0 : (Decimals > 8 ? 8 : Decimals);
  switch (Format) {
    case dfDeg:
      return StrF(Angle, 0, dec) + DegreeSign;
    case dfDegMin: {
      // Rounding in minutes before the split prevents a text with 60 minutes: 1.99999 degrees with
      // 0 decimals is 119.9994, rounded to 120, and so prints as 2 degrees and 0 minutes.
      const double d = SnapToInteger(RoundToDecimals(Angle * 60, dec) / 60);
      return WholeDegrees(d) + DegreeSign + " " + StrF(FracAbs(d) * 60, dec + 3, dec) + "'";
    }
    case dfDegMinSec: {
      const double d = SnapToInteger(RoundToDecimals(Angle * 3600, dec) / 3600);
      // Minutes are snapped again because the fraction times 60 brings new rounding errors; 12.51
      // degrees gives 30.6, hence 30 minutes and 36 seconds.
      const double m = SnapToInteger(FracAbs(d) * 60);
      return WholeDegrees(d) + DegreeSign + " " + StrF(Int(m), 2, 0) + "' " +
             StrF(Frac(m) * 60, dec + 3, dec) + "\"";
    }
    case dfNumeric:
      return StrF(Angle, 0, dec);
  }
  return {};
}

void ConvertDegrees(double& Degrees, double& Minutes, double& Seconds, TDegreeFormat Source,
                    TDegreeFormat Target) {
  // The negated form also refuses NaN, which fails both comparisons. Exactly 60 is allowed, and
  // the check applies to numeric formats too.
  if (!(Minutes >= 0 && Minutes <= 60)) throw EQuorMath1Error("ConvertDegrees: invalid range of minutes");
  if (!(Seconds >= 0 && Seconds <= 60)) throw EQuorMath1Error("ConvertDegrees: invalid range of seconds");
  if (Source == dfNumeric || Target == dfNumeric) return;
  switch (Target) {
    case dfDeg:
      if (Source == dfDegMin)
        Degrees = Int(Degrees) + Minutes / 60;
      else if (Source == dfDegMinSec)
        Degrees = Int(Degrees) + Int(Minutes) / 60 + Seconds / 3600;
      Minutes = 0;
      Seconds = 0;
      break;
    case dfDegMin:
      if (Source == dfDeg) {
        // Minutes must be taken before Degrees loses its fraction in the next line.
        Minutes = FracAbs(Degrees) * 60;
        Degrees = Int(Degrees);
      } else if (Source == dfDegMinSec) {
        Minutes = Minutes + Seconds / 60;
      }
      Seconds = 0;
      break;
    case dfDegMinSec:
      if (Source == dfDeg) {
        const double m = FracAbs(Degrees) * 60;
        Degrees = Int(Degrees);
        Minutes = Int(m);
        Seconds = FracAbs(m) * 60;
      } else if (Source == dfDegMin) {
        Seconds = FracAbs(Minutes) * 60;
        Minutes = Int(Minutes);
      }
      break;
    case dfNumeric:
      break;
  }
}

void RoundDegrees(int& Degrees, int& Minutes, int& Seconds, bool Upward) {
  // A negative part resets the whole angle to zero; larger minutes and seconds are capped at 59
  // below.
  if (Degrees < 0 || Minutes < 0 || Seconds < 0) {
    Degrees = Minutes = Seconds = 0;
    return;
  }
  if (Minutes > 59) Minutes = 59;
  if (Seconds > 59) Seconds = 59;
  const double x = Degrees + Minutes / 60.0 + Seconds / 3600.0;
  // Only the largest unit that is not zero survives. Upward, 12 degrees 20 minutes becomes 15
  // degrees; downward it becomes 10. Beyond the table's end the upward result stays at 360.
  if (Degrees > 0) {
    Minutes = Seconds = 0;
    const int step = PickStep(x, 12, 1, Upward);
    Degrees = step >= 0 ? step : (Upward ? 360 : 1);
  } else if (Minutes > 0) {
    Seconds = 0;
    // Upward leaves out the entry 60, so anything above 30 minutes finds no step and carries over
    // to 1 degree. Downward, 60 can never be chosen because x is below one degree here.
    const int step = PickStep(x, Upward ? 8 : 9, 60, Upward);
    if (step >= 0) {
      Minutes = step;
    } else if (Upward) {
      Degrees = 1;
      Minutes = 0;
    } else {
      Minutes = 1;
    }
  } else if (Seconds > 0) {
    // Same scheme one unit lower: 45 seconds go up to 1 minute or down to 30 seconds.
    const int step = PickStep(x, Upward ? 8 : 9, 3600, Upward);
    if (step >= 0) {
      Seconds = step;
    } else if (Upward) {
      Minutes = 1;
      Seconds = 0;
    } else {
      Seconds = 1;
    }
  }
}

}  // namespace quor
