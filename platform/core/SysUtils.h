// Text and number routines of the run-time library: integer and float texts both ways, Format,
// FormatFloat, the Pascal Str layouts, case mapping, comparison and 1-based string editing.
// Numbers ignore the process locale: the separators come from FormatSettings.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Set.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace detail {
std::string SignedToStr(int64_t Value);
std::string UnsignedToStr(uint64_t Value);
std::string HexDigits(uint64_t Value, int Digits);
}  // namespace detail

// ---- integers to text and back -------------------------------------------------------------

template <std::integral T>
std::string IntToStr(T Value) {
  if constexpr (std::is_signed_v<T>)
    return detail::SignedToStr(Value);
  else
    return detail::UnsignedToStr(Value);
}

// Upper-case hexadecimal with at least Digits digits. Values of 32 bits or fewer show their
// 32-bit two's complement (IntToHex(-1, 2) = "FFFFFFFF"), wider ones their 64-bit one.
template <std::integral T>
std::string IntToHex(T Value, int Digits) {
  if constexpr (sizeof(T) <= 4)
    return detail::HexDigits(static_cast<uint32_t>(Value), Digits);
  else
    return detail::HexDigits(static_cast<uint64_t>(Value), Digits);
}

// Integer texts: leading blanks, an optional sign, then decimal digits or hexadecimal ones after
// "$" or "0x". Nothing may follow. Hexadecimal may fill all bits ("$FFFFFFFF" is -1 for int).
// StrToInt and StrToInt64 raise EConvertError "'abc' is not a valid integer value".
int StrToInt(std::string_view S);
int64_t StrToInt64(std::string_view S);
int StrToIntDef(std::string_view S, int Default);
int64_t StrToInt64Def(std::string_view S, int64_t Default);
bool TryStrToInt(std::string_view S, int& Value);
bool TryStrToInt64(std::string_view S, int64_t& Value);

// ---- floating-point numbers to text and back -----------------------------------------------

enum TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Float texts: optional blanks around, an optional sign, digits with at most one decimal
// separator (at least one digit in all), an optional exponent "E" or "e" with optional sign and
// digits. "INF", "-INF" and "NAN" (any case) are read too, so FloatToStr's texts come back.
// StrToFloat raises EConvertError "'x' is not a valid floating point value".
double StrToFloat(std::string_view S, const TFormatSettings& FS = FormatSettings);
double StrToFloatDef(std::string_view S, double Default,
                     const TFormatSettings& FS = FormatSettings);
bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& FS = FormatSettings);
bool TryStrToFloat(std::string_view S, long double& Value,
                   const TFormatSettings& FS = FormatSettings);

// Decimal digits are taken from the exact binary value rounded to 18 significant digits, then
// rounded half away from zero to the digits shown (the classic decimal conversion).
//
// General format with 15 significant digits: the shortest text, no trailing zeros, fixed
// notation unless the decimal exponent is below -5 or at least 15 ("0.1", "1E15", "1.5E-7").
// NaN and infinities give "NAN", "INF" and "-INF".
std::string FloatToStr(long double Value, const TFormatSettings& FS = FormatSettings);

// ffGeneral: Precision significant digits (1..18), general layout as FloatToStr; Digits is the
//   least number of exponent digits (0..4).
// ffExponent: "-d.dddE+ddd" with Precision significant digits and at least Digits exponent digits.
// ffFixed: Digits decimals (0..18) of the value rounded to Precision significant digits; values
//   with more than Precision integer digits fall back to ffGeneral.
// ffNumber: ffFixed with thousand separators.
// ffCurrency: ffNumber with FS.CurrencyString in front ("$1,234.50", "-$1,234.50").
std::string FloatToStrF(long double Value, TFloatFormat Fmt, int Precision, int Digits,
                        const TFormatSettings& FS = FormatSettings);

// Pattern formatting with up to three sections "positive;negative;zero": "0" a digit always
// shown, "#" a digit shown when significant, "." the decimal separator, "," anywhere among the
// integer placeholders turns on thousand separators, "E+00"/"E-00"/"e+00"/"e-00" scientific
// notation, text in '...' or "..." as it stands; other characters are copied. An empty pattern
// gives FloatToStr's text. The negative section shows the magnitude without a sign.
std::string FormatFloat(std::string_view Pattern, long double Value,
                        const TFormatSettings& FS = FormatSettings);

// ---- Pascal Str layouts ---------------------------------------------------------------------

// Str(I:Width): the decimal text right-aligned in at least Width characters.
std::string StrI(int64_t Value, int Width = 0);
// Str(X:Width:Decimals): fixed notation with Decimals decimals (no leading blank), right-aligned
// in at least Width characters: StrF(-1.5, 6, 2) = " -1.50". Decimals below 0 give StrE.
std::string StrF(long double X, int Width, int Decimals);
// Str(X:Width): scientific notation with a sign position (blank or "-"), one digit, ".", more
// digits and a four-digit exponent: StrE(1234.5, 12) = " 1.235E+0003". The text is Width
// characters long with Width - 8 significant digits, at least 2 and at most 18 (wider fields are
// padded with blanks in front). Width below 0 gives 17 digits: " 1.2345678901234567E+0000".
// NaN and infinities give "Nan", "+Inf" and "-Inf", right-aligned.
std::string StrE(long double X, int Width = -1);

// Pascal Val: reads S as a number. Code is 0 on success, else the 1-based position of the first
// character that does not fit (the length + 1 when the text ends too early). Leading blanks
// are skipped; the decimal point is always "."; INF and NAN read as StrToFloat reads them.
// The integer forms take "$" and "0x" hexadecimal.
void Val(std::string_view S, int& Value, int& Code);
void Val(std::string_view S, int64_t& Value, int& Code);
void Val(std::string_view S, double& Value, int& Code);

// ---- Format ---------------------------------------------------------------------------------

// One argument of Format: an integer, a floating-point value, a text or a character.
// Texts are held by reference: a TVarRec lives only as long as the expression that makes it.
class TVarRec {
 public:
  enum TKind : uint8_t { vkInteger, vkInt64, vkExtended, vkString, vkChar, vkBoolean };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TVarRec(T V) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      Kind = vkInteger;
      Int = V;
    } else {
      Kind = vkInt64;
      Int = static_cast<int64_t>(V);
      Unsigned = !std::is_signed_v<T>;
    }
  }
  // Exactly bool: a pointer must not slip in through the pointer-to-bool conversion.
  template <std::same_as<bool> B>
  TVarRec(B V) : Kind(vkBoolean), Int(V) {}
  TVarRec(char V) : Kind(vkChar), Ch(V) {}
  TVarRec(float V) : Kind(vkExtended), Float(V) {}
  TVarRec(double V) : Kind(vkExtended), Float(V) {}
  TVarRec(long double V) : Kind(vkExtended), Float(V) {}
  TVarRec(const char* V) : Kind(vkString), Str(V ? V : "") {}
  TVarRec(const std::string& V) : Kind(vkString), Str(V) {}
  TVarRec(std::string_view V) : Kind(vkString), Str(V) {}

  TKind Kind = vkInteger;
  bool Unsigned = false;  // an unsigned type of 32 bits or more, held in Int
  int64_t Int = 0;
  long double Float = 0;
  std::string_view Str;  // vkString
  char Ch = 0;           // vkChar
};

// Classic Format: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision may be "*" (taken from the next argument) and "%%" is a percent sign.
//   d  integer; precision = least digits        u  as d, negatives as their unsigned value
//   x  upper-case hexadecimal; precision as d   s  text or character; precision = most bytes
//   e  "-d.ddddE+ddd", precision = significant digits (default 15)
//   f  fixed, precision = decimals (default 2)  g  general (precision 15 by default)
//   n  as f with thousand separators            m  currency, as ffCurrency
// Width (in bytes) pads with blanks in front, or behind after "-". A bad format, a missing argument or an
// argument of the wrong kind raises EConvertError.
std::string Format(std::string_view Fmt, const TVarRec* Args, size_t Count,
                   const TFormatSettings& FS = FormatSettings);
std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args);
std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args,
                   const TFormatSettings& FS);
std::string Format(std::string_view Fmt, const std::vector<TVarRec>& Args);

template <typename... Ts>
  requires(std::constructible_from<TVarRec, const Ts&> && ...)
std::string Format(std::string_view Fmt, const Ts&... Args) {
  if constexpr (sizeof...(Ts) == 0) {
    return Format(Fmt, nullptr, 0);
  } else {
    const TVarRec A[] = {TVarRec(Args)...};
    return Format(Fmt, A, sizeof...(Ts));
  }
}

// ---- case mapping and comparison ------------------------------------------------------------

// ASCII letters only; every other byte stays.
char UpCase(char Ch);
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);

// Simple one-to-one case mapping of a code point (ASCII, Latin-1 Supplement, Latin Extended-A,
// Greek and Cyrillic), independent of the locale; others map to themselves ("ß" stays).
uint32_t CodePointToUpper(uint32_t CodePoint);
uint32_t CodePointToLower(uint32_t CodePoint);
// The same over the code points of UTF-8 text; invalid bytes are copied.
std::string AnsiUpperCase(std::string_view S);
std::string AnsiLowerCase(std::string_view S);

// Byte-wise comparison, < 0, 0 or > 0.
int CompareStr(std::string_view S1, std::string_view S2);
// As CompareStr with ASCII letters folded to upper case.
int CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
// Code point order (the byte order of UTF-8) and its case-insensitive form, folding with
// CodePointToLower.
int AnsiCompareStr(std::string_view S1, std::string_view S2);
int AnsiCompareText(std::string_view S1, std::string_view S2);
bool AnsiSameText(std::string_view S1, std::string_view S2);

// ---- trimming and 1-based editing -----------------------------------------------------------

// Strip the characters <= ' ' (blanks and controls) at both ends, the start or the end.
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);

// Count bytes from the 1-based Index; Index below 1 counts from 1, a Count beyond the end stops
// there, Count <= 0 or Index past the end gives "".
std::string Copy(std::string_view S, int Index, int Count);
// 1-based position of the first Sub in S, 0 when absent or Sub is empty.
int Pos(std::string_view Sub, std::string_view S);
// As Pos, searching from the 1-based Offset; 0 when Offset lies outside S.
int PosEx(std::string_view Sub, std::string_view S, int Offset = 1);
// Removes Count bytes from the 1-based Index; nothing when Index is outside S or Count <= 0.
void Delete(std::string& S, int Index, int Count);
// Puts Sub before the 1-based Index; below 1 counts as 1, past the end appends.
void Insert(std::string_view Sub, std::string& S, int Index);
std::string StringOfChar(char Ch, int Count);

enum TReplaceFlag : uint8_t { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
// Replaces the first (or with rfReplaceAll every) occurrence of OldPattern; rfIgnoreCase
// compares code points folded with CodePointToLower.
std::string StringReplace(std::string_view S, std::string_view OldPattern,
                          std::string_view NewPattern, TReplaceFlags Flags);

// S in single quotes, inner quotes doubled: "it's" -> "'it''s'".
std::string QuotedStr(std::string_view S);
std::string AnsiQuotedStr(std::string_view S, char Quote);
// The text inside a leading Quote with doubled quotes undone; S itself when it is not enclosed
// in quotes ("abc", "'abc").
std::string AnsiDequotedStr(std::string_view S, char Quote);

}  // namespace quor
