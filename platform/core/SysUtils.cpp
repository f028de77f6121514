// Text and number routines of the run-time library. Floating-point texts are built from the
// exact decimal expansion of the binary value (see TDecimal), never from the process locale.
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Exceptions.h"

namespace quor {

// ---- decimal digits of a binary value -----------------------------------------------------

namespace {

// |value| = 0.Digits * 10^Exponent, Digits without leading or trailing zeros ("" for zero).
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// Significant digits kept by the classic conversion before it rounds to the digits shown.
constexpr int kMaxDigits = 18;

void StripTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  if (D.Digits.empty()) D.Exponent = 0;
}

// Every digit of A > 0: printing as many digits as the binary fraction has makes printf exact.
TDecimal ExactDecimal(long double A) {
  int e2 = 0;
  const long double f = std::frexp(A, &e2);
  constexpr int kBits = std::numeric_limits<long double>::digits;
  // k: smallest shift that makes A a whole number; -k binary places give -k decimal places.
  int k = kBits - e2;
  if constexpr (kBits == 64) {
    const auto m = static_cast<uint64_t>(std::ldexp(f, 64));
    k -= __builtin_ctzll(m);
  } else {
    while (k > -16500 && std::trunc(std::ldexp(A, k - 1)) == std::ldexp(A, k - 1)) --k;
  }
  const int sciExp = static_cast<int>(std::floor(std::log10(A)));
  const int sig = std::max(1, sciExp + 1 + std::max(0, k)) + 2;
  std::string buf(static_cast<size_t>(sig) + 32, '\0');
  const int n = std::snprintf(buf.data(), buf.size(), "%.*Le", sig - 1, A);
  buf.resize(static_cast<size_t>(std::max(n, 0)));
  TDecimal d;
  const size_t ePos = buf.find_last_of("eE");
  for (size_t i = 0; i < ePos; ++i)
    if (buf[i] >= '0' && buf[i] <= '9') d.Digits += buf[i];
  int x = 0;
  std::from_chars(buf.data() + ePos + (buf[ePos + 1] == '+' ? 2 : 1), buf.data() + buf.size(), x);
  d.Exponent = x + 1;
  StripTrailingZeros(d);
  return d;
}

// Keeps Keep digits (Keep may be 0 or negative: rounding left of the first digit), halves up or
// to even.
void RoundDigits(TDecimal& D, int Keep, bool HalfEven) {
  if (static_cast<int>(D.Digits.size()) <= Keep) return;
  if (Keep < 0) {
    D.Digits.clear();
    D.Exponent = 0;
    return;
  }
  const size_t k = static_cast<size_t>(Keep);
  bool up = D.Digits[k] > '5' || (D.Digits[k] == '5' && !HalfEven);
  if (D.Digits[k] == '5' && HalfEven) {
    const bool beyond = D.Digits.find_first_not_of('0', k + 1) != std::string::npos;
    up = beyond || (k > 0 && (D.Digits[k - 1] - '0') % 2 == 1);
  }
  D.Digits.resize(k);
  if (up) {
    size_t i = k;
    while (i > 0 && D.Digits[i - 1] == '9') D.Digits[--i] = '0';
    if (i == 0) {
      D.Digits.insert(D.Digits.begin(), '1');
      ++D.Exponent;
    } else {
      ++D.Digits[i - 1];
    }
  }
  StripTrailingZeros(D);
}

// The classic conversion of a finite value: 18 significant digits first, like the x87's
// packed decimal store, then the caller rounds half up to what it shows.
TDecimal ToDecimal(long double X) {
  TDecimal d;
  if (X != 0) d = ExactDecimal(std::fabs(X));
  d.Negative = std::signbit(X);
  RoundDigits(d, kMaxDigits, true);
  return d;
}

bool IsZero(const TDecimal& D) { return D.Digits.empty(); }

char DigitAt(const TDecimal& D, int I) {
  return I >= 0 && I < static_cast<int>(D.Digits.size()) ? D.Digits[static_cast<size_t>(I)] : '0';
}

std::string SpecialText(long double X) {
  if (std::isnan(X)) return "NAN";
  return X < 0 ? "-INF" : "INF";
}

std::string ExponentText(int E, int MinDigits, bool PlusSign) {
  std::string s = E < 0 ? "-" : (PlusSign ? "+" : "");
  std::string digits = std::to_string(E < 0 ? -static_cast<int64_t>(E) : E);
  if (static_cast<int>(digits.size()) < MinDigits)
    digits.insert(0, static_cast<size_t>(MinDigits) - digits.size(), '0');
  return s + digits;
}

// Puts Sep between groups of three digits of an all-digit text.
std::string GroupThousands(const std::string& Int, char Sep) {
  std::string out;
  for (size_t i = 0; i < Int.size(); ++i) {
    if (i > 0 && (Int.size() - i) % 3 == 0) out += Sep;
    out += Int[i];
  }
  return out;
}

// Integer digits and Decimals fraction digits of a value already rounded to them.
std::string FixedBody(const TDecimal& D, int Decimals, char DecSep, char ThousandSep = 0) {
  std::string intPart;
  for (int i = 0; i < D.Exponent; ++i) intPart += DigitAt(D, i);
  if (intPart.empty()) intPart = "0";
  std::string s = ThousandSep ? GroupThousands(intPart, ThousandSep) : intPart;
  if (Decimals > 0) {
    s += DecSep;
    for (int i = 0; i < Decimals; ++i) s += DigitAt(D, D.Exponent + i);
  }
  return s;
}

std::string FormatGeneralText(const TDecimal& Dec, int Precision, int ExpDigits, char DecSep) {
  TDecimal d = Dec;
  RoundDigits(d, Precision, false);
  if (IsZero(d)) return "0";
  const int sciExp = d.Exponent - 1;
  std::string s = d.Negative ? "-" : "";
  if (sciExp < -5 || sciExp >= Precision) {
    s += d.Digits[0];
    if (d.Digits.size() > 1) s += DecSep + d.Digits.substr(1);
    return s + "E" + ExponentText(sciExp, ExpDigits, false);
  }
  const int decimals = std::max(0, static_cast<int>(d.Digits.size()) - d.Exponent);
  return s + FixedBody(d, decimals, DecSep);
}

// Sign, first digit, separator, Precision - 1 more digits.
std::string MantissaText(const TDecimal& D, int Precision, char DecSep) {
  std::string s(1, IsZero(D) ? '0' : D.Digits[0]);
  if (Precision > 1) {
    s += DecSep;
    for (int i = 1; i < Precision; ++i) s += DigitAt(D, i);
  }
  return s;
}

std::string FormatExponentText(const TDecimal& Dec, int Precision, int ExpDigits, char DecSep) {
  TDecimal d = Dec;
  RoundDigits(d, Precision, false);
  const int e = IsZero(d) ? 0 : d.Exponent - 1;
  return (d.Negative && !IsZero(d) ? "-" : "") + MantissaText(d, Precision, DecSep) + "E" +
         ExponentText(e, ExpDigits, true);
}

// Fixed text with Decimals decimals; the sign only when a non-zero digit shows.
std::string FormatFixedText(const TDecimal& Dec, int Decimals, char DecSep, char ThousandSep) {
  TDecimal d = Dec;
  RoundDigits(d, d.Exponent + Decimals, false);
  return (d.Negative && !IsZero(d) ? "-" : "") + FixedBody(d, Decimals, DecSep, ThousandSep);
}

std::string PadLeft(std::string S, int Width) {
  if (static_cast<int>(S.size()) < Width) S.insert(0, static_cast<size_t>(Width) - S.size(), ' ');
  return S;
}

}  // namespace

// ---- integers -------------------------------------------------------------------------------

namespace detail {

std::string SignedToStr(int64_t Value) { return std::to_string(Value); }
std::string UnsignedToStr(uint64_t Value) { return std::to_string(Value); }

std::string HexDigits(uint64_t Value, int Digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kHex[Value & 15u]);
    Value >>= 4;
  } while (Value);
  if (static_cast<int>(s.size()) < Digits) s.insert(0, static_cast<size_t>(Digits) - s.size(), '0');
  return s;
}

}  // namespace detail

namespace {

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

size_t SkipBlanks(std::string_view S, size_t I) {
  while (I < S.size() && IsBlank(S[I])) ++I;
  return I;
}

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// Reads an integer of Bits bits the way Val does. Returns the 0-based position of the first
// character that does not fit (S.size() when the text ends too early), or npos on success.
size_t ScanInteger(std::string_view S, int Bits, int64_t& Value) {
  size_t i = SkipBlanks(S, 0);
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  const uint64_t allBits = Bits == 64 ? ~uint64_t{0} : (uint64_t{1} << Bits) - 1;
  uint64_t m = 0;
  if (i < S.size() && (S[i] == '$' || (S[i] == '0' && i + 1 < S.size() &&
                                      (S[i + 1] == 'x' || S[i + 1] == 'X')))) {
    i += S[i] == '$' ? 1 : 2;
    if (i >= S.size()) return i;
    for (; i < S.size(); ++i) {
      const int h = HexValue(S[i]);
      if (h < 0) return i;
      if (m > (allBits >> 4)) return i;
      m = (m << 4) | static_cast<uint64_t>(h);
    }
    // Hexadecimal fills the bits: the pattern's two's-complement value.
    uint64_t v = m;
    if (Bits < 64 && (v >> (Bits - 1)) & 1u) v |= ~allBits;
    Value = static_cast<int64_t>(negative ? uint64_t{0} - v : v);
    return std::string_view::npos;
  }
  if (i >= S.size()) return i;
  const uint64_t limit = (allBits >> 1) + (negative ? 1 : 0);
  for (; i < S.size(); ++i) {
    if (S[i] < '0' || S[i] > '9') return i;
    const auto digit = static_cast<uint64_t>(S[i] - '0');
    if (m > (limit - digit) / 10) return i;
    m = m * 10 + digit;
  }
  Value = negative ? static_cast<int64_t>(uint64_t{0} - m) : static_cast<int64_t>(m);
  return std::string_view::npos;
}

[[noreturn]] void InvalidInteger(std::string_view S) {
  throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
}

[[noreturn]] void InvalidFloat(std::string_view S) {
  throw EConvertError("'" + std::string(S) + "' is not a valid floating point value");
}

}  // namespace

bool TryStrToInt64(std::string_view S, int64_t& Value) {
  int64_t v = 0;
  if (ScanInteger(S, 64, v) != std::string_view::npos) return false;
  Value = v;
  return true;
}

bool TryStrToInt(std::string_view S, int& Value) {
  int64_t v = 0;
  if (ScanInteger(S, 32, v) != std::string_view::npos) return false;
  Value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view S) {
  int v = 0;
  if (!TryStrToInt(S, v)) InvalidInteger(S);
  return v;
}

int64_t StrToInt64(std::string_view S) {
  int64_t v = 0;
  if (!TryStrToInt64(S, v)) InvalidInteger(S);
  return v;
}

int StrToIntDef(std::string_view S, int Default) {
  int v = 0;
  return TryStrToInt(S, v) ? v : Default;
}

int64_t StrToInt64Def(std::string_view S, int64_t Default) {
  int64_t v = 0;
  return TryStrToInt64(S, v) ? v : Default;
}

void Val(std::string_view S, int64_t& Value, int& Code) {
  const size_t bad = ScanInteger(S, 64, Value);
  Code = bad == std::string_view::npos ? 0 : static_cast<int>(bad) + 1;
}

void Val(std::string_view S, int& Value, int& Code) {
  int64_t v = 0;
  const size_t bad = ScanInteger(S, 32, v);
  if (bad == std::string_view::npos) Value = static_cast<int>(v);
  Code = bad == std::string_view::npos ? 0 : static_cast<int>(bad) + 1;
}

// ---- floating-point numbers from text -------------------------------------------------------

namespace {

bool MatchWord(std::string_view S, size_t I, std::string_view W) {
  if (S.size() - I < W.size()) return false;
  for (size_t k = 0; k < W.size(); ++k)
    if (UpCase(S[I + k]) != W[k]) return false;
  return true;
}

// Position of the first significant digit of a digit text relative to its separator: 3 for
// "123.4", -2 for "0.004".
int DecimalMagnitude(std::string_view S, char DecSep) {
  int intDigits = 0, mag = 0;
  size_t i = 0;
  for (; i < S.size() && S[i] >= '0' && S[i] <= '9'; ++i)
    if (intDigits > 0 || S[i] != '0') ++intDigits;
  if (intDigits > 0) return intDigits;
  if (i < S.size() && S[i] == DecSep)
    for (++i; i < S.size() && S[i] == '0'; ++i) --mag;
  return mag;
}

// Reads a float text. Returns the 0-based position of the first character that does not fit
// (S.size() when the text ends too early), or npos on success.
template <typename T>
size_t ScanFloat(std::string_view S, char DecSep, bool TrailingBlanks, T& Value) {
  size_t i = SkipBlanks(S, 0);
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  auto finish = [&](size_t at) {
    if (TrailingBlanks) at = SkipBlanks(S, at);
    return at;
  };
  for (std::string_view w : {"INF", "NAN"}) {
    if (MatchWord(S, i, w)) {
      const size_t end = finish(i + 3);
      if (end != S.size()) return end;
      const T v = w == "INF" ? std::numeric_limits<T>::infinity() : std::numeric_limits<T>::quiet_NaN();
      Value = negative ? -v : v;
      return std::string_view::npos;
    }
  }
  std::string text = negative ? "-" : "";
  int expValue = 0;
  const size_t start = i;
  while (i < S.size() && S[i] >= '0' && S[i] <= '9') text += S[i++];
  size_t digits = i - start;
  if (i < S.size() && S[i] == DecSep) {
    text += '.';
    const size_t f = ++i;
    while (i < S.size() && S[i] >= '0' && S[i] <= '9') text += S[i++];
    digits += i - f;
  }
  if (digits == 0) return i;
  if (i < S.size() && (S[i] == 'E' || S[i] == 'e')) {
    text += 'e';
    ++i;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) text += S[i++];
    const size_t e = i;
    while (i < S.size() && S[i] >= '0' && S[i] <= '9') {
      expValue = std::min(expValue * 10 + (S[i] - '0'), 1000000);
      text += S[i++];
    }
    if (i == e) return i;
    if (S[e - 1] == '-') expValue = -expValue;
  }
  const size_t end = finish(i);
  if (end != S.size()) return end;
  T v{};
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is no valid value of the type.
    if (DecimalMagnitude(S.substr(start), DecSep) + expValue > 0) return start;
    v = negative ? -T(0) : T(0);
  } else if (r.ec != std::errc()) {
    return start;
  }
  Value = v;
  return std::string_view::npos;
}

}  // namespace

bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& FS) {
  return ScanFloat(S, FS.DecimalSeparator, true, Value) == std::string_view::npos;
}

bool TryStrToFloat(std::string_view S, long double& Value, const TFormatSettings& FS) {
  return ScanFloat(S, FS.DecimalSeparator, true, Value) == std::string_view::npos;
}

double StrToFloat(std::string_view S, const TFormatSettings& FS) {
  double v = 0;
  if (!TryStrToFloat(S, v, FS)) InvalidFloat(S);
  return v;
}

double StrToFloatDef(std::string_view S, double Default, const TFormatSettings& FS) {
  double v = 0;
  return TryStrToFloat(S, v, FS) ? v : Default;
}

void Val(std::string_view S, double& Value, int& Code) {
  const size_t bad = ScanFloat(S, '.', false, Value);
  Code = bad == std::string_view::npos ? 0 : static_cast<int>(bad) + 1;
}

// ---- floating-point numbers to text ---------------------------------------------------------

std::string FloatToStr(long double Value, const TFormatSettings& FS) {
  return FloatToStrF(Value, ffGeneral, 15, 0, FS);
}

std::string FloatToStrF(long double Value, TFloatFormat Fmt, int Precision, int Digits,
                        const TFormatSettings& FS) {
  if (!std::isfinite(Value)) return SpecialText(Value);
  Precision = std::clamp(Precision, 1, kMaxDigits);
  const TDecimal d = ToDecimal(Value);
  const char sep = FS.DecimalSeparator;
  switch (Fmt) {
    case ffExponent:
      return FormatExponentText(d, Precision, std::clamp(Digits, 0, 4), sep);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      TDecimal r = d;
      RoundDigits(r, Precision, false);
      if (r.Exponent > Precision) return FormatGeneralText(d, Precision, 0, sep);
      Digits = std::clamp(Digits, 0, kMaxDigits);
      const char thousands = Fmt == ffFixed ? 0 : FS.ThousandSeparator;
      std::string s = FormatFixedText(r, Digits, sep, thousands);
      if (Fmt == ffCurrency) {
        const bool negative = !s.empty() && s[0] == '-';
        s = (negative ? "-" : "") + FS.CurrencyString + s.substr(negative ? 1 : 0);
      }
      return s;
    }
    case ffGeneral:
    default:
      return FormatGeneralText(d, Precision, std::clamp(Digits, 0, 4), sep);
  }
}

// ---- Pascal Str layouts ---------------------------------------------------------------------

namespace {

std::string StrSpecial(long double X, int Width) {
  return PadLeft(std::isnan(X) ? "Nan" : (X < 0 ? "-Inf" : "+Inf"), Width);
}

}  // namespace

std::string StrI(int64_t Value, int Width) { return PadLeft(std::to_string(Value), Width); }

std::string StrF(long double X, int Width, int Decimals) {
  if (Decimals < 0) return StrE(X, Width);
  if (!std::isfinite(X)) return StrSpecial(X, Width);
  return PadLeft(FormatFixedText(ToDecimal(X), Decimals, '.', 0), Width);
}

std::string StrE(long double X, int Width) {
  if (!std::isfinite(X)) return StrSpecial(X, Width);
  const int sig = Width < 0 ? 17 : std::clamp(Width - 8, 2, kMaxDigits);
  TDecimal d = ToDecimal(X);
  RoundDigits(d, sig, false);
  const int e = IsZero(d) ? 0 : d.Exponent - 1;
  std::string s = (d.Negative && !IsZero(d)) ? "-" : " ";
  s += MantissaText(d, sig, '.') + "E" + ExponentText(e, 4, true);
  return PadLeft(s, Width);
}

// ---- FormatFloat ----------------------------------------------------------------------------

namespace {

// Splits a pattern at the ';' outside quotes.
std::vector<std::string_view> PatternSections(std::string_view P) {
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < P.size(); ++i) {
    const char c = P[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.push_back(P.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(P.substr(start));
  return out;
}

// What a section asks for, found by one pass over its placeholders.
struct TPatternInfo {
  int IntCount = 0;        // digit placeholders before the decimal point
  int IntZeros = 0;        // least number of integer digits: from the first '0' on
  int FracCount = 0;       // digit placeholders after the point
  int FracZeros = 0;       // least number of decimals: up to the last '0'
  bool Thousands = false;
  bool Scientific = false;
  int ExpDigits = 0;
};

TPatternInfo AnalysePattern(std::string_view P) {
  TPatternInfo info;
  bool afterPoint = false;
  int firstZero = -1;
  char quote = 0;
  for (size_t i = 0; i < P.size(); ++i) {
    const char c = P[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++info.FracCount;
        if (c == '0') info.FracZeros = info.FracCount;
      } else {
        if (c == '0' && firstZero < 0) firstZero = info.IntCount;
        ++info.IntCount;
      }
    } else if (c == '.') {
      afterPoint = true;
    } else if (c == ',' && !afterPoint) {
      info.Thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < P.size() && (P[i + 1] == '+' || P[i + 1] == '-')) {
      info.Scientific = true;
      size_t k = i + 2;
      while (k < P.size() && P[k] == '0' && info.ExpDigits < 4) ++k, ++info.ExpDigits;
      break;
    }
  }
  if (firstZero >= 0) info.IntZeros = info.IntCount - firstZero;
  return info;
}

// Writes one section for the magnitude in D (already rounded to what the section shows).
std::string RenderPattern(std::string_view P, const TPatternInfo& Info, const TDecimal& D,
                          int Exp10, const TFormatSettings& FS) {
  // Integer digits, at least IntZeros of them; in scientific form exactly IntCount digits.
  std::string intDigits;
  for (int i = 0; i < D.Exponent; ++i) intDigits += DigitAt(D, i);
  intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size()));
  if (static_cast<int>(intDigits.size()) < Info.IntZeros)
    intDigits.insert(0, static_cast<size_t>(Info.IntZeros) - intDigits.size(), '0');
  std::string fracDigits;
  for (int i = 0; i < Info.FracCount; ++i) fracDigits += DigitAt(D, D.Exponent + i);
  while (static_cast<int>(fracDigits.size()) > Info.FracZeros && fracDigits.back() == '0')
    fracDigits.pop_back();

  std::string out;
  const int nInt = static_cast<int>(intDigits.size());
  int intSeen = 0, fracSeen = 0;
  bool afterPoint = false;
  auto putIntDigit = [&](int fromLeft) {
    out += intDigits[static_cast<size_t>(fromLeft)];
    const int right = nInt - 1 - fromLeft;
    if (Info.Thousands && right > 0 && right % 3 == 0) out += FS.ThousandSeparator;
  };
  for (size_t i = 0; i < P.size(); ++i) {
    const char c = P[i];
    if (c == '\'' || c == '"') {
      const size_t close = P.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? P.size() : close;
      out.append(P.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        if (fracSeen < static_cast<int>(fracDigits.size())) out += fracDigits[static_cast<size_t>(fracSeen)];
        ++fracSeen;
        continue;
      }
      // Placeholder k of IntCount stands for the digit with IntCount-1-k digits to its right;
      // the first one also takes every digit that has no placeholder of its own.
      const int right = Info.IntCount - 1 - intSeen;
      if (intSeen == 0)
        for (int k = 0; k < nInt - Info.IntCount; ++k) putIntDigit(k);
      if (right < nInt) putIntDigit(nInt - 1 - right);
      ++intSeen;
    } else if (c == '.') {
      if (!afterPoint && !fracDigits.empty()) out += FS.DecimalSeparator;
      afterPoint = true;
    } else if (c == ',') {
      // thousand separators come from the digits, not from the pattern
    } else if ((c == 'E' || c == 'e') && Info.Scientific && i + 1 < P.size() &&
               (P[i + 1] == '+' || P[i + 1] == '-')) {
      out += c;
      out += ExponentText(Exp10, Info.ExpDigits, P[i + 1] == '+');
      i += 2;
      while (i < P.size() && P[i] == '0') ++i;
      --i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view Pattern, long double Value, const TFormatSettings& FS) {
  if (Pattern.empty() || !std::isfinite(Value)) return FloatToStr(Value, FS);
  const auto sections = PatternSections(Pattern);
  std::string_view section = sections[0];
  bool showSign = Value < 0;
  if (Value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    showSign = false;
  } else if (Value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  const TPatternInfo info = AnalysePattern(section);
  TDecimal d = ToDecimal(Value);
  int exp10 = 0;
  if (info.Scientific) {
    RoundDigits(d, std::max(1, info.IntCount + info.FracCount), false);
    if (!IsZero(d)) {
      exp10 = d.Exponent - info.IntCount;
      d.Exponent = info.IntCount;
    }
  } else {
    if (d.Exponent > kMaxDigits) return FloatToStrF(Value, ffGeneral, 15, 0, FS);
    RoundDigits(d, d.Exponent + info.FracCount, false);
  }
  std::string s = RenderPattern(section, info, d, exp10, FS);
  return (showSign && !IsZero(d) ? "-" : "") + s;
}

// ---- Format ---------------------------------------------------------------------------------

namespace {

[[noreturn]] void BadFormat(std::string_view Fmt) {
  throw EConvertError("Format '" + std::string(Fmt) + "' invalid or incompatible with argument");
}

bool IsIntegerArg(const TVarRec& A) { return A.Kind == TVarRec::vkInteger || A.Kind == TVarRec::vkInt64; }

// The bytes of S up to Max, not cutting a UTF-8 sequence.
std::string_view CutText(std::string_view S, int Max) {
  if (Max < 0 || static_cast<size_t>(Max) >= S.size()) return S;
  size_t n = static_cast<size_t>(Max);
  while (n > 0 && (static_cast<unsigned char>(S[n]) & 0xC0) == 0x80) --n;
  return S.substr(0, n);
}

std::string IntegerText(const TVarRec& A, char Type, int Precision) {
  std::string s;
  bool negative = false;
  if (Type == 'X') {
    s = A.Kind == TVarRec::vkInteger ? detail::HexDigits(static_cast<uint32_t>(A.Int), 0)
                                     : detail::HexDigits(static_cast<uint64_t>(A.Int), 0);
  } else if (Type == 'U' || A.Unsigned) {
    s = A.Kind == TVarRec::vkInteger ? std::to_string(static_cast<uint32_t>(A.Int))
                                     : std::to_string(static_cast<uint64_t>(A.Int));
  } else {
    negative = A.Int < 0;
    s = std::to_string(negative ? uint64_t{0} - static_cast<uint64_t>(A.Int)
                                : static_cast<uint64_t>(A.Int));
  }
  if (static_cast<int>(s.size()) < Precision) s.insert(0, static_cast<size_t>(Precision) - s.size(), '0');
  return negative ? "-" + s : s;
}

std::string FloatText(long double V, char Type, int Precision, const TFormatSettings& FS) {
  switch (Type) {
    case 'E': return FloatToStrF(V, ffExponent, Precision < 0 ? 15 : Precision, 3, FS);
    case 'F': return FloatToStrF(V, ffFixed, kMaxDigits, Precision < 0 ? 2 : Precision, FS);
    case 'G': return FloatToStrF(V, ffGeneral, Precision < 0 ? 15 : Precision, 0, FS);
    case 'N': return FloatToStrF(V, ffNumber, kMaxDigits, Precision < 0 ? 2 : Precision, FS);
    default:
      return FloatToStrF(V, ffCurrency, kMaxDigits, Precision < 0 ? FS.CurrencyDecimals : Precision, FS);
  }
}

// Walks a format string once, taking the arguments in order or by index.
class TFormatter {
 public:
  TFormatter(std::string_view Fmt, const TVarRec* Args, size_t Count, const TFormatSettings& FS)
      : fmt_(Fmt), args_(Args), count_(Count), fs_(FS) {}

  std::string Run() {
    std::string out;
    while (i_ < fmt_.size()) {
      const char c = fmt_[i_++];
      if (c != '%') {
        out += c;
      } else if (i_ < fmt_.size() && fmt_[i_] == '%') {
        out += '%';
        ++i_;
      } else {
        out += Specifier();
      }
    }
    return out;
  }

 private:
  const TVarRec& TakeArg() {
    if (next_ >= count_) throw EConvertError("No argument for format '" + std::string(fmt_) + "'");
    return args_[next_++];
  }

  // A number or "*" (the next argument, which must be an integer); false when neither is there.
  bool ReadNumber(int& V) {
    constexpr int64_t kLimit = 1 << 20;
    if (i_ < fmt_.size() && fmt_[i_] == '*') {
      ++i_;
      const TVarRec& a = TakeArg();
      if (!IsIntegerArg(a)) BadFormat(fmt_);
      V = static_cast<int>(std::clamp(a.Int, -kLimit, kLimit));
      return true;
    }
    if (i_ >= fmt_.size() || fmt_[i_] < '0' || fmt_[i_] > '9') return false;
    int64_t v = 0;
    for (; i_ < fmt_.size() && fmt_[i_] >= '0' && fmt_[i_] <= '9'; ++i_)
      v = std::min(v * 10 + (fmt_[i_] - '0'), kLimit);
    V = static_cast<int>(v);
    return true;
  }

  // [index ":"] ["-"] [width] ["." precision] type, just after the '%'.
  std::string Specifier() {
    int first = 0, width = 0, precision = -1;
    bool left = false, hasWidth = ReadNumber(first);
    if (hasWidth && i_ < fmt_.size() && fmt_[i_] == ':') {
      if (first < 0) BadFormat(fmt_);
      next_ = static_cast<size_t>(first);
      ++i_;
      hasWidth = false;
    }
    if (hasWidth) {
      width = first;
    } else {
      if (i_ < fmt_.size() && fmt_[i_] == '-') left = true, ++i_;
      ReadNumber(width);
    }
    if (width < 0) left = true, width = -width;
    if (i_ < fmt_.size() && fmt_[i_] == '.') {
      ++i_;
      if (!ReadNumber(precision)) precision = 0;
    }
    if (i_ >= fmt_.size()) BadFormat(fmt_);
    std::string text = ArgumentText(UpCase(fmt_[i_++]), precision);
    if (static_cast<int>(text.size()) < width) {
      const std::string pad(static_cast<size_t>(width) - text.size(), ' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  std::string ArgumentText(char Type, int Precision) {
    switch (Type) {
      case 'D': case 'U': case 'X': {
        const TVarRec& a = TakeArg();
        if (!IsIntegerArg(a)) BadFormat(fmt_);
        return IntegerText(a, Type, Precision);
      }
      case 'E': case 'F': case 'G': case 'N': case 'M': {
        const TVarRec& a = TakeArg();
        if (a.Kind != TVarRec::vkExtended) BadFormat(fmt_);
        return FloatText(a.Float, Type, Precision, fs_);
      }
      case 'S': {
        const TVarRec& a = TakeArg();
        if (a.Kind == TVarRec::vkChar) return std::string(CutText(std::string_view(&a.Ch, 1), Precision));
        if (a.Kind != TVarRec::vkString) BadFormat(fmt_);
        return std::string(CutText(a.Str, Precision));
      }
      default:
        BadFormat(fmt_);
    }
  }

  std::string_view fmt_;
  const TVarRec* args_;
  size_t count_;
  const TFormatSettings& fs_;
  size_t i_ = 0;     // position in fmt_
  size_t next_ = 0;  // the argument the next specifier takes
};

}  // namespace

std::string Format(std::string_view Fmt, const TVarRec* Args, size_t Count,
                   const TFormatSettings& FS) {
  return TFormatter(Fmt, Args, Count, FS).Run();
}

std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args) {
  return Format(Fmt, Args.begin(), Args.size());
}

std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args,
                   const TFormatSettings& FS) {
  return Format(Fmt, Args.begin(), Args.size(), FS);
}

std::string Format(std::string_view Fmt, const std::vector<TVarRec>& Args) {
  return Format(Fmt, Args.data(), Args.size());
}

// ---- case mapping ---------------------------------------------------------------------------

char UpCase(char Ch) { return (Ch >= 'a' && Ch <= 'z') ? static_cast<char>(Ch - 32) : Ch; }

namespace {
char LowCase(char Ch) { return (Ch >= 'A' && Ch <= 'Z') ? static_cast<char>(Ch + 32) : Ch; }
bool In(uint32_t C, uint32_t Lo, uint32_t Hi) { return C >= Lo && C <= Hi; }
bool Odd(uint32_t C) { return (C & 1u) != 0; }
}  // namespace

std::string UpperCase(std::string_view S) {
  std::string r(S);
  for (char& c : r) c = UpCase(c);
  return r;
}

std::string LowerCase(std::string_view S) {
  std::string r(S);
  for (char& c : r) c = LowCase(c);
  return r;
}

uint32_t CodePointToUpper(uint32_t C) {
  if (C < 0x80) return static_cast<uint8_t>(UpCase(static_cast<char>(C)));
  // Latin-1 Supplement and Latin Extended-A
  if (In(C, 0xE0, 0xFE) && C != 0xF7) return C - 0x20;
  if (C == 0xFF) return 0x178;
  if (C == 0x131) return 'I';
  if (C == 0x17F) return 'S';
  if ((In(C, 0x100, 0x12F) || In(C, 0x132, 0x137) || In(C, 0x14A, 0x177)) && Odd(C)) return C - 1;
  if ((In(C, 0x139, 0x148) || In(C, 0x179, 0x17E)) && !Odd(C)) return C - 1;
  // Greek
  if (In(C, 0x3B1, 0x3CB) && C != 0x3C2) return C - 0x20;
  if (C == 0x3C2) return 0x3A3;  // final sigma
  if (C == 0x3AC) return 0x386;
  if (In(C, 0x3AD, 0x3AF)) return C - 0x25;
  if (C == 0x3CC) return 0x38C;
  if (In(C, 0x3CD, 0x3CE)) return C - 0x3F;
  // Cyrillic
  if (In(C, 0x430, 0x44F)) return C - 0x20;
  if (In(C, 0x450, 0x45F)) return C - 0x50;
  if ((In(C, 0x460, 0x481) || In(C, 0x48A, 0x4BF) || In(C, 0x4D0, 0x52F)) && Odd(C)) return C - 1;
  if (In(C, 0x4C1, 0x4CE) && !Odd(C)) return C - 1;
  if (C == 0x4CF) return 0x4C0;
  return C;
}

uint32_t CodePointToLower(uint32_t C) {
  if (C < 0x80) return static_cast<uint8_t>(LowCase(static_cast<char>(C)));
  if (In(C, 0xC0, 0xDE) && C != 0xD7) return C + 0x20;
  if (C == 0x178) return 0xFF;
  if (C == 0x130) return 'i';
  if ((In(C, 0x100, 0x12F) || In(C, 0x132, 0x137) || In(C, 0x14A, 0x177)) && !Odd(C)) return C + 1;
  if ((In(C, 0x139, 0x148) || In(C, 0x179, 0x17E)) && Odd(C)) return C + 1;
  if (In(C, 0x391, 0x3AB) && C != 0x3A2) return C + 0x20;
  if (C == 0x386) return 0x3AC;
  if (In(C, 0x388, 0x38A)) return C + 0x25;
  if (C == 0x38C) return 0x3CC;
  if (In(C, 0x38E, 0x38F)) return C + 0x3F;
  if (In(C, 0x410, 0x42F)) return C + 0x20;
  if (In(C, 0x400, 0x40F)) return C + 0x50;
  if ((In(C, 0x460, 0x481) || In(C, 0x48A, 0x4BF) || In(C, 0x4D0, 0x52F)) && !Odd(C)) return C + 1;
  if (In(C, 0x4C1, 0x4CE) && Odd(C)) return C + 1;
  if (C == 0x4C0) return 0x4CF;
  return C;
}

namespace {

template <typename F>
std::string MapCodePoints(std::string_view S, F Map) {
  std::string out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const size_t start = i;
    const int cp = Utf8DecodeNext(S, i);
    if (cp < 0)
      out += S[start];
    else
      Utf8Append(out, Map(static_cast<uint32_t>(cp)));
  }
  return out;
}

// Next code point folded to lower case; an invalid byte stands for itself above every code
// point, so that it never equals a valid character.
uint32_t NextFolded(std::string_view S, size_t& I) {
  const size_t start = I;
  const int cp = Utf8DecodeNext(S, I);
  return cp < 0 ? 0x110000u + static_cast<uint8_t>(S[start]) : CodePointToLower(static_cast<uint32_t>(cp));
}

int Sign(int64_t V) { return V < 0 ? -1 : (V > 0 ? 1 : 0); }

}  // namespace

std::string AnsiUpperCase(std::string_view S) { return MapCodePoints(S, CodePointToUpper); }
std::string AnsiLowerCase(std::string_view S) { return MapCodePoints(S, CodePointToLower); }

int CompareStr(std::string_view S1, std::string_view S2) {
  const size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i)
    if (S1[i] != S2[i]) return static_cast<unsigned char>(S1[i]) - static_cast<unsigned char>(S2[i]);
  return Sign(static_cast<int64_t>(S1.size()) - static_cast<int64_t>(S2.size()));
}

int CompareText(std::string_view S1, std::string_view S2) {
  const size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(UpCase(S1[i]));
    const auto b = static_cast<unsigned char>(UpCase(S2[i]));
    if (a != b) return a - b;
  }
  return Sign(static_cast<int64_t>(S1.size()) - static_cast<int64_t>(S2.size()));
}

bool SameText(std::string_view S1, std::string_view S2) {
  return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

int AnsiCompareStr(std::string_view S1, std::string_view S2) { return Sign(CompareStr(S1, S2)); }

int AnsiCompareText(std::string_view S1, std::string_view S2) {
  size_t i = 0, j = 0;
  while (i < S1.size() && j < S2.size()) {
    const uint32_t a = NextFolded(S1, i), b = NextFolded(S2, j);
    if (a != b) return a < b ? -1 : 1;
  }
  return (i < S1.size()) ? 1 : (j < S2.size() ? -1 : 0);
}

bool AnsiSameText(std::string_view S1, std::string_view S2) { return AnsiCompareText(S1, S2) == 0; }

// ---- trimming and 1-based editing -----------------------------------------------------------

std::string Trim(std::string_view S) { return TrimRight(TrimLeft(S)); }

std::string TrimLeft(std::string_view S) { return std::string(S.substr(SkipBlanks(S, 0))); }

std::string TrimRight(std::string_view S) {
  size_t n = S.size();
  while (n > 0 && IsBlank(S[n - 1])) --n;
  return std::string(S.substr(0, n));
}

std::string Copy(std::string_view S, int Index, int Count) {
  if (Index < 1) Index = 1;
  if (Count <= 0 || static_cast<size_t>(Index) > S.size()) return {};
  return std::string(S.substr(static_cast<size_t>(Index) - 1, static_cast<size_t>(Count)));
}

int Pos(std::string_view Sub, std::string_view S) { return PosEx(Sub, S, 1); }

int PosEx(std::string_view Sub, std::string_view S, int Offset) {
  if (Sub.empty() || Offset < 1 || static_cast<size_t>(Offset) > S.size()) return 0;
  const size_t p = S.find(Sub, static_cast<size_t>(Offset) - 1);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

void Delete(std::string& S, int Index, int Count) {
  if (Index < 1 || static_cast<size_t>(Index) > S.size() || Count <= 0) return;
  S.erase(static_cast<size_t>(Index) - 1, static_cast<size_t>(Count));
}

void Insert(std::string_view Sub, std::string& S, int Index) {
  const size_t at = Index < 1 ? 0 : std::min(static_cast<size_t>(Index) - 1, S.size());
  S.insert(at, Sub);
}

std::string StringOfChar(char Ch, int Count) {
  return Count > 0 ? std::string(static_cast<size_t>(Count), Ch) : std::string();
}

namespace {

// Length in S of a case-insensitive match of Pattern starting at I, or npos.
size_t FoldedMatch(std::string_view S, size_t I, std::string_view Pattern) {
  size_t j = 0;
  while (j < Pattern.size()) {
    if (I >= S.size() || NextFolded(S, I) != NextFolded(Pattern, j)) return std::string_view::npos;
  }
  return I;
}

}  // namespace

std::string StringReplace(std::string_view S, std::string_view OldPattern,
                          std::string_view NewPattern, TReplaceFlags Flags) {
  if (OldPattern.empty()) return std::string(S);
  const bool all = Flags.Contains(rfReplaceAll), fold = Flags.Contains(rfIgnoreCase);
  std::string out;
  size_t i = 0;
  bool replaced = false;
  while (i < S.size()) {
    if (!replaced || all) {
      size_t end = std::string_view::npos;
      if (fold)
        end = FoldedMatch(S, i, OldPattern);
      else if (S.compare(i, OldPattern.size(), OldPattern) == 0)
        end = i + OldPattern.size();
      if (end != std::string_view::npos) {
        out.append(NewPattern);
        i = end;
        replaced = true;
        continue;
      }
    }
    out += S[i++];
  }
  return out;
}

std::string AnsiQuotedStr(std::string_view S, char Quote) {
  std::string out(1, Quote);
  for (char c : S) {
    out += c;
    if (c == Quote) out += c;
  }
  return out + Quote;
}

std::string QuotedStr(std::string_view S) { return AnsiQuotedStr(S, '\''); }

std::string AnsiDequotedStr(std::string_view S, char Quote) {
  if (S.empty() || S[0] != Quote) return std::string(S);
  std::string r;
  size_t i = 1;
  while (i < S.size()) {
    if (S[i] == Quote) {
      if (i + 1 < S.size() && S[i + 1] == Quote) {
        r += Quote;
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    r += S[i++];
  }
  // Text without its closing quote (or an empty quote followed by more) is no quoted string.
  const bool atEnd = i >= S.size();
  if ((r.empty() || atEnd) && S.back() != Quote) return std::string(S);
  return r;
}

}  // namespace quor
