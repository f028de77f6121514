// The text tools of Quor_stringl. Number texts rest on the platform's Pascal-style Str layouts;
// character mapping decodes UTF-8 into code points and copies invalid bytes unchanged.
#include "base/Quor_stringl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"
#include "platform/core/Utf8.h"

namespace quor {

TCharSet WordSeps{0,   10,  13,  ' ', '"', '#', '%', '\'', '(', ')', '*', '+', ',',
                  '-', '.', '/', ':', ';', '<', '=', '>', '[',  '\\', ']', '{', '}'};

namespace {

// Calls f(code point, the character's bytes) for each character; an invalid byte comes with
// code point -1.
template <typename F>
void ForEachChar(std::string_view s, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t Start = i;
    const int cp = Utf8DecodeNext(s, i);
    f(cp, s.substr(Start, i - Start));
  }
}

std::vector<int> CodePoints(std::string_view s) {
  std::vector<int> cps;
  ForEachChar(s, [&](int cp, std::string_view) { cps.push_back(cp); });
  return cps;
}

// Lower case where that keeps the byte length, so that positions found in the folded text
// hold in the original one.
std::string FoldCase(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  ForEachChar(s, [&](int cp, std::string_view Bytes) {
    if (cp < 0) {
      r += Bytes;
      return;
    }
    const std::string Lower = Utf8Encode(CodePointToLower(static_cast<uint32_t>(cp)));
    r += Lower.size() == Bytes.size() ? std::string_view(Lower) : Bytes;
  });
  return r;
}

int LengthOf(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Number texts

std::string strff(long double x, int Width, int Decimals) {
  const int m = std::abs(Width);
  std::string r;
  if (Decimals == -2) {
    r = StrE(x, m + 2);
    const std::size_t e = r.find('E');
    if (e != std::string::npos && r.size() - e - 1 == 5) {
      const bool Fits = r[e + 2] == '0' && r[e + 3] == '0';
      r.erase(e + 2, 2);
      if (!Fits) r.assign(r.size(), '*');
    }
  } else {
    r = StrF(x, m, Decimals);
  }
  if (Width < 0) {
    std::size_t i = 0;
    for (; i < r.size() && r[i] == ' '; ++i) r[i] = '0';
    if (i < r.size() && r[i] == '-') {
      r[i] = '0';
      r[0] = '-';
    }
  }
  return r;
}

std::string strffForcePlus(long double x, int Width, int Decimals) {
  std::string r = strff(x, Width, Decimals);
  if (x < 0 || r.empty()) return r;
  std::size_t i = 0;
  while (i + 1 < r.size() && r[i] == ' ') ++i;
  if (i == 0) {
    if (r[0] != '0' || (r.size() > 1 && r[1] == '.'))
      r.insert(r.begin(), '+');
    else
      r[0] = '+';
  } else {
    r[i - 1] = '+';
  }
  return r;
}

std::string FormatData(double x, int Width, int Decimals) {
  static constexpr double Largest[9] = {999999999,   9999999.9,   999999.99,
                                        99999.999,   9999.9999,   999.99999,
                                        99.999999,   9.9999999,   .99999999};
  if (Decimals >= 0 && Decimals <= 8) {
    const double a = std::fabs(x);
    const bool TooSmall = x != 0 && a < std::pow(10.0, -Decimals);
    if (!(a > Largest[Decimals]) && !TooSmall) return StrF(x, Width, Decimals);
  }
  return strff(x, Width + 6, -2);
}

std::string SigDigStr(double x, int Width, int SigDigits) {
  if (x == 0) return StrF(x, Width, SigDigits - 1);
  const int n = SigDigits;
  const auto Scientific = [&] { return strff(x, std::max(Width, n + 6), -2); };
  // The digit count stays a double: for an infinity or a NaN it has no integer value.
  const double e = std::floor(std::log(std::fabs(x)) / std::log(10.0) + 1);
  if (!std::isfinite(e)) return Scientific();
  if (n < e) {
    if (Width - 1 < e) return Scientific();
    return StrF(x, Width, 0);
  }
  if (n - Width + 3 > e) return Scientific();
  return StrF(x, Width, n - static_cast<int>(e));
}

std::string SigDigStr(double x, int Width, int SigDigits, bool StripBlanks) {
  const std::string r = SigDigStr(x, Width, SigDigits);
  return StripBlanks ? StripLTBlanks(r) : r;
}

std::string AutoFormatData(double x, int SigDigits) {
  const int n = std::clamp(SigDigits, 2, 16);
  if (x == 0) return strff(x, 1, n - 1);
  const double c = std::log10(std::fabs(x));
  if (n - 1 > c && c > -1) return strff(x, 1, n - static_cast<int>(Trunc(c)) - 1);
  return strff(x, n + 6, -2);
}

// ---------------------------------------------------------------------------------------------
// Truth-value texts

std::string BoolToStr(bool b, int Style) {
  static constexpr const char* Texts[8][2] = {
      {"TRUE", "FALSE"}, {"T", "F"},   {".T.", ".F."}, {"1", "0"},
      {"-1", "0"},       {"FF", "00"}, {"YES", "NO"},  {"GOOD", "BAD"}};
  if (Style < 0 || Style > 7) Style = 0;
  return Texts[Style][b ? 0 : 1];
}

std::string BinString(bool b, const std::string& TrueText, const std::string& FalseText) {
  return b ? TrueText : FalseText;
}

TTriState StrToTriState(const std::string& s) {
  const std::string t = StripLTBlanks(AnsiLowerCase(s));
  if (t == "true" || t == "1" || t == "+1" || t == "yes") return tsTrue;
  if (t == "false" || t == "-1" || t == "no") return tsFalse;
  return tsUndefined;
}

std::string TriStateToStr(TTriState t, int Style) {
  static constexpr const char* Texts[3][3] = {
      {"false", "true", ""}, {"-1", "1", "0"}, {"no", "yes", "unknown"}};
  if (Style < 0 || Style > 2) Style = 0;
  const int i = t <= tsUndefined ? t : tsUndefined;
  return Texts[Style][i];
}

bool detail::SameStringIx(std::string_view a, std::string_view b, bool CaseSensitive) {
  return CaseSensitive ? a == b : AnsiLowerCase(a) == AnsiLowerCase(b);
}

int StringIx(std::string_view s, std::initializer_list<std::string_view> List) {
  return StringIx(s, true, List);
}

int StringIx(std::string_view s, bool CaseSensitive, std::initializer_list<std::string_view> List) {
  return StringIx<std::initializer_list<std::string_view>>(s, CaseSensitive, List);
}

// ---------------------------------------------------------------------------------------------
// Trimming, padding and fixed widths

std::string StripLTBlanks(const std::string& s) {
  const std::size_t First = s.find_first_not_of(' ');
  if (First == std::string::npos) return {};
  return s.substr(First, s.find_last_not_of(' ') - First + 1);
}

std::string StripLeadingBlanks(const std::string& s) {
  const std::size_t First = s.find_first_not_of(' ');
  if (First == std::string::npos) return s.empty() ? s : " ";
  return s.substr(First);
}

std::string StripTrailingBlanks(const std::string& s) {
  const std::size_t Last = s.find_last_not_of(' ');
  if (Last == std::string::npos) return s.empty() ? s : " ";
  return s.substr(0, Last + 1);
}

std::string StripLeadingChars(char c, const std::string& s) {
  const std::size_t First = s.find_first_not_of(c);
  return First == std::string::npos ? std::string() : s.substr(First);
}

std::string StripTrailingChars(char c, const std::string& s) {
  std::size_t n = s.size();
  while (n > 1 && s[n - 1] == c) --n;
  return s.substr(0, n);
}

std::string CenterString(const std::string& s, uint8_t Width) {
  if (s.size() >= Width) return s.substr(0, Width);
  const std::size_t Left = (Width - s.size()) / 2;
  return std::string(Left, ' ') + s + std::string(Width - s.size() - Left, ' ');
}

std::string LeftString(const std::string& s, uint8_t Width) {
  if (s.size() >= Width) return s.substr(0, Width);
  return s + std::string(Width - s.size(), ' ');
}

std::string RightString(const std::string& s, uint8_t Width) {
  if (s.size() >= Width) return s.substr(0, Width);
  return std::string(Width - s.size(), ' ') + s;
}

std::string AbbrevString(const std::string& s, int MaxLen) {
  if (LengthOf(s) <= MaxLen) return s;
  return Copy(s, 1, MaxLen - 2) + "..";
}

std::string SortableNumericString(const std::string& s, char Separator, int Column) {
  const std::string t = StripLTBlanks(s);
  const int p = Pos(std::string_view(&Separator, 1), t);
  return p < Column ? std::string(static_cast<std::size_t>(Column - p), ' ') + t : t;
}

std::string MultiChar(char c, int Count) {
  return std::string(static_cast<std::size_t>(std::clamp(Count, 1, 255)), c);
}

std::string EnsureTrailingBkSlash(const std::string& s) { return EnsureTrailingChar('\\', s); }

std::string EnsureTrailingChar(char c, const std::string& s) {
  return s.empty() || s.back() == c ? s : s + c;
}

std::string EnsureLeadingChar(char c, const std::string& s) {
  return s.empty() || s.front() == c ? s : c + s;
}

int FindFirstNonBlank(const std::string& s) {
  const std::size_t First = s.find_first_not_of(' ');
  return First == std::string::npos ? 0 : static_cast<int>(First) + 1;
}

// ---------------------------------------------------------------------------------------------
// Replacing and filtering

std::string ReplaceCharInString(const std::string& s, char OldChar, char NewChar) {
  std::string r = s;
  std::replace(r.begin(), r.end(), OldChar, NewChar);
  return r;
}

std::string ReplaceStringInString(const std::string& s, const std::string& OldText,
                                  const std::string& NewText, bool IgnoreCase) {
  if (OldText.empty()) return s;
  const std::string Hay = IgnoreCase ? FoldCase(s) : s;
  const std::string Needle = IgnoreCase ? FoldCase(OldText) : OldText;
  std::string r;
  std::size_t From = 0;
  for (std::size_t At; (At = Hay.find(Needle, From)) != std::string::npos; From = At + Needle.size())
    (r += s.substr(From, At - From)) += NewText;
  return r + s.substr(From);
}

std::string RemoveCharInString(const std::string& s, char c) {
  std::string r = s;
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
  return r;
}

std::string RemoveControlChars(const std::string& s) {
  std::string r;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32) r += c;
  return r;
}

namespace {

// Each character that Keep rejects, and each invalid byte, becomes one "_".
template <typename F>
std::string ReduceChars(const std::string& s, F&& Keep) {
  std::string r;
  ForEachChar(s, [&](int cp, std::string_view Bytes) {
    if (cp >= 0 && Keep(static_cast<char32_t>(cp)))
      r += Bytes;
    else
      r += '_';
  });
  return r;
}

}  // namespace

std::string ReduceStringToAZ09(const std::string& s) {
  return ReduceChars(s, [](char32_t c) { return IsDigitLetter(c); });
}

std::string ReduceStringToFN83CompliantChars(const std::string& s) {
  return ReduceChars(s, [](char32_t c) {
    if (c < 33 || c >= 127) return false;
    return std::string_view("\"*+,/:;<=>?[\\]|").find(static_cast<char>(c)) == std::string_view::npos;
  });
}

std::string ReverseString(const std::string& s) {
  std::vector<std::string_view> Chars;
  ForEachChar(s, [&](int, std::string_view Bytes) { Chars.push_back(Bytes); });
  std::string r;
  r.reserve(s.size());
  for (auto it = Chars.rbegin(); it != Chars.rend(); ++it) r += *it;
  return r;
}

std::string ExpandDiphthongs(const std::string& s) {
  const std::vector<int> cps = CodePoints(s);
  std::string r;
  ForEachChar(s, [&, i = std::size_t{0}](int cp, std::string_view Bytes) mutable {
    const int Next = i + 1 < cps.size() ? cps[i + 1] : -1;
    const bool LowerNext = Next >= 'a' && Next <= 'z';
    ++i;
    switch (cp) {
      case 0xE4: r += "ae"; break;
      case 0xF6: r += "oe"; break;
      case 0xFC: r += "ue"; break;
      case 0xDF: r += "ss"; break;
      case 0xB5: r += "u"; break;
      case 0xC4: r += LowerNext ? "Ae" : "AE"; break;
      case 0xD6: r += LowerNext ? "Oe" : "OE"; break;
      case 0xDC: r += LowerNext ? "Ue" : "UE"; break;
      default: r += Bytes;
    }
  });
  return r;
}

std::string CapitalizeString(const std::string& s) {
  std::string r;
  bool WordStart = true;
  ForEachChar(s, [&](int cp, std::string_view Bytes) {
    const bool Letter = cp > 127 || (cp >= 0 && IsLetter(static_cast<char32_t>(cp)));
    if (Letter && WordStart && cp >= 0) {
      r += Utf8Encode(CodePointToUpper(static_cast<uint32_t>(cp)));
    } else {
      r += Bytes;
    }
    if (Letter || (cp >= 0 && IsDigit(static_cast<char32_t>(cp))))
      WordStart = false;
    else if (cp >= 0)
      WordStart = true;
  });
  return r;
}

std::string ChangeCase(const std::string& s) {
  std::string r;
  ForEachChar(s, [&](int cp, std::string_view Bytes) {
    if (cp < 0) {
      r += Bytes;
      return;
    }
    const auto c = static_cast<uint32_t>(cp);
    const uint32_t Upper = CodePointToUpper(c);
    Utf8Append(r, Upper == c ? CodePointToLower(c) : Upper);
  });
  return r;
}

std::string ProcessHexChars(const std::string& s) {
  std::string r;
  const auto Hex = [](char c) { return IsHexChar(static_cast<unsigned char>(c)); };
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == '#' && Hex(s[i + 2]) && Hex(s[i + 3])) {
      Utf8Append(r, static_cast<uint32_t>(std::stoi(s.substr(i + 2, 2), nullptr, 16)));
      i += 4;
    } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      r += '\\';
      i += 2;
    } else {
      r += s[i++];
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// Searching and counting

namespace {

// 0-based offsets of the non-overlapping occurrences of Sub in s from From on, at most Limit.
std::vector<std::size_t> Occurrences(const std::string& Sub, const std::string& s,
                                     std::size_t From, std::size_t Limit) {
  std::vector<std::size_t> r;
  if (Sub.empty()) return r;
  for (std::size_t At; r.size() < Limit && (At = s.find(Sub, From)) != std::string::npos;
       From = At + Sub.size())
    r.push_back(At);
  return r;
}

constexpr std::size_t NoLimit = static_cast<std::size_t>(-1);

}  // namespace

int NumberedPos(const std::string& Sub, const std::string& s, int Start, int n, bool IgnoreCase) {
  if (n < 1) return 0;
  const std::size_t From = static_cast<std::size_t>(std::max(Start, 1) - 1);
  if (From >= s.size()) return 0;
  const auto Found = IgnoreCase ? Occurrences(FoldCase(Sub), FoldCase(s), From, n)
                                : Occurrences(Sub, s, From, static_cast<std::size_t>(n));
  return Found.size() == static_cast<std::size_t>(n) ? static_cast<int>(Found.back()) + 1 : 0;
}

int PosLast(const std::string& Sub, const std::string& s) {
  const auto Found = Occurrences(Sub, s, 0, NoLimit);
  return Found.empty() ? 0 : static_cast<int>(Found.back()) + 1;
}

int CountStringInString(const std::string& Sub, const std::string& s, bool CaseSensitive) {
  const auto Found = CaseSensitive ? Occurrences(Sub, s, 0, NoLimit)
                                   : Occurrences(FoldCase(Sub), FoldCase(s), 0, NoLimit);
  return static_cast<int>(Found.size());
}

int CountCharInString(char c, const std::string& s, bool CaseSensitive) {
  if (CaseSensitive) return static_cast<int>(std::count(s.begin(), s.end(), c));
  const char u = UpCase(c);
  return static_cast<int>(std::count_if(s.begin(), s.end(), [u](char x) { return UpCase(x) == u; }));
}

namespace {

std::string ExpandCharListMacros(std::string List) {
  static const std::pair<std::string_view, std::string> Macros[] = {
      {"//dig", "0123456789"},
      {"//lc", "abcdefghijklmnopqrstuvwxyz"},
      {"//uc", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"//31dwn",
       [] {
         std::string r;
         for (int c = 0; c < 32; ++c) r += static_cast<char>(c);
         return r;
       }()},
      {"//128up",
       [] {
         std::string r;
         for (uint32_t c = 128; c < 256; ++c) Utf8Append(r, c);
         return r;
       }()},
  };
  // No expansion contains "/" or starts with a macro's tail, so this ends.
  for (bool Again = true; Again;) {
    Again = false;
    for (const auto& [Name, Text] : Macros) {
      const std::size_t At = List.find(Name);
      if (At != std::string::npos) {
        List.replace(At, Name.size(), Text);
        Again = true;
      }
    }
  }
  return List;
}

// Flags by character code: set for the list's characters, or, inverted, for all others.
std::array<bool, 256> CharTable(const std::string& CharList, bool Inverted) {
  std::array<bool, 256> Flags;
  Flags.fill(Inverted);
  ForEachChar(ExpandCharListMacros(CharList), [&](int cp, std::string_view) {
    if (cp >= 0 && cp < 256) Flags[static_cast<std::size_t>(cp)] = !Inverted;
  });
  return Flags;
}

// Characters above code 255 (and invalid bytes) are outside every table: they count as flagged
// only in the inverted one.
bool AnyFlagged(const std::string& s, const std::array<bool, 256>& Flags, bool Inverted) {
  bool Found = false;
  ForEachChar(s, [&](int cp, std::string_view) {
    if (!Found) Found = (cp >= 0 && cp < 256) ? Flags[static_cast<std::size_t>(cp)] : Inverted;
  });
  return Found;
}

}  // namespace

bool StringContains(const std::string& s, const std::string& CharList) {
  return AnyFlagged(s, CharTable(CharList, false), false);
}

bool StringContainsOtherThan(const std::string& s, const std::string& CharList) {
  return AnyFlagged(s, CharTable(CharList, true), true);
}

bool TestAllChar(const std::string& s, char c) {
  return !s.empty() && s.find_first_not_of(c) == std::string::npos;
}

bool EqualAnsiStrings(const std::string& a, const std::string& b) { return AnsiSameText(a, b); }

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitLetter(char32_t c) { return IsDigit(c) || IsLetter(c); }
bool IsHexChar(char32_t c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool IsUmlaut(char32_t c) {
  return c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF;
}

bool IsAbbreviation(const std::string& s) {
  int Run = 0, LongestRun = 0, LowerAndDigits = 0;
  for (char c : s) {
    if (c >= 'A' && c <= 'Z') {
      LongestRun = std::max(LongestRun, ++Run);
      continue;
    }
    Run = 0;
    if ((c >= 'a' && c <= 'z') || IsDigit(static_cast<unsigned char>(c))) ++LowerAndDigits;
  }
  return LongestRun >= 2 && LowerAndDigits < LongestRun;
}

// ---------------------------------------------------------------------------------------------
// Words, fields and lines

int CountWords(const std::string& s) {
  int Words = 0, Run = 0;
  ForEachChar(s, [&](int cp, std::string_view) {
    if (cp >= 0 && cp < 256 && WordSeps.Contains(static_cast<uint8_t>(cp))) {
      if (Run >= 2) ++Words;
      Run = 0;
    } else {
      ++Run;
    }
  });
  return Words;
}

std::string ExtractWordFromString(const std::string& s, int p, int& First, int& Last) {
  First = Last = 0;
  if (p < 1 || p > LengthOf(s)) return {};
  // Characters as [first byte, last byte] with their separator flag, judged by code as in
  // CountWords; p may point at any byte of a character.
  struct TChar {
    int From, To;
    bool Sep;
  };
  std::vector<TChar> Chars;
  int At = 1, Hit = 0;
  ForEachChar(s, [&](int cp, std::string_view Bytes) {
    const int To = At + static_cast<int>(Bytes.size()) - 1;
    if (p >= At && p <= To) Hit = static_cast<int>(Chars.size());
    Chars.push_back({At, To, cp >= 0 && cp < 256 && WordSeps.Contains(static_cast<uint8_t>(cp))});
    At = To + 1;
  });
  int Lo = Hit, Hi = Hit;
  if (!Chars[static_cast<std::size_t>(Hit)].Sep) {
    while (Lo > 0 && !Chars[static_cast<std::size_t>(Lo - 1)].Sep) --Lo;
    while (Hi + 1 < static_cast<int>(Chars.size()) && !Chars[static_cast<std::size_t>(Hi + 1)].Sep) ++Hi;
  }
  First = Chars[static_cast<std::size_t>(Lo)].From;
  Last = Chars[static_cast<std::size_t>(Hi)].To;
  return Copy(s, First, Last - First + 1);
}

std::string ExtractWordFromString(const std::string& s, int p) {
  int First, Last;
  return ExtractWordFromString(s, p, First, Last);
}

std::string ExtractSubString(const std::string& s, int k, const std::string& Delimiter) {
  if (k < 0 || s.empty()) return {};
  if (Delimiter.empty()) return k == 0 ? s : std::string();
  std::size_t From = 0;
  for (int Field = 0; Field < k; ++Field) {
    const std::size_t At = s.find(Delimiter, From);
    if (At == std::string::npos) return {};
    From = At + Delimiter.size();
  }
  const std::size_t End = s.find(Delimiter, From);
  return s.substr(From, End == std::string::npos ? std::string::npos : End - From);
}

namespace {

constexpr int MaxTokens = 1000;

// Splits at delimiters that Escape (when given) does not precede.
int SplitTokens(const std::string& s, const std::string& Delimiter, int Escape,
                TOpenStringArray& Parts) {
  Parts.clear();
  std::size_t From = 0, Search = 0;
  while (!Delimiter.empty() && static_cast<int>(Parts.size()) < MaxTokens - 1) {
    const std::size_t At = s.find(Delimiter, Search);
    if (At == std::string::npos) break;
    // Only a character of the part itself escapes: the rest begins behind the last delimiter.
    if (Escape >= 0 && At > From && s[At - 1] == static_cast<char>(Escape)) {
      Search = At + 1;
      continue;
    }
    Parts.push_back(s.substr(From, At - From));
    From = Search = At + Delimiter.size();
  }
  Parts.push_back(s.substr(From));
  return static_cast<int>(Parts.size());
}

}  // namespace

int Tokenize(const std::string& s, const std::string& Delimiter, TOpenStringArray& Parts) {
  return SplitTokens(s, Delimiter, -1, Parts);
}

int Tokenize(const std::string& s, const std::string& Delimiter, char Escape,
             TOpenStringArray& Parts) {
  const int n = SplitTokens(s, Delimiter, static_cast<unsigned char>(Escape), Parts);
  const std::string e(1, Escape);
  for (auto& Part : Parts) {
    Part = ReplaceStringInString(Part, e + e, e, false);
    Part = ReplaceStringInString(Part, e + Delimiter, Delimiter, false);
  }
  return n;
}

std::string ReadLnString(const std::string& s, int& Pos, bool& EndOfString, int LineEndMode) {
  EndOfString = false;
  std::string Line;
  const auto Before = [&](int k) { return k >= 1 && k <= LengthOf(s) ? s[static_cast<std::size_t>(k - 1)] : '\0'; };
  while (Pos >= 1 && Pos <= LengthOf(s)) {
    const char c = s[static_cast<std::size_t>(Pos - 1)];
    ++Pos;
    if (static_cast<unsigned char>(c) >= 32) {
      Line += c;
      continue;
    }
    const char Prev = Before(Pos - 2);
    bool Ends = false;
    switch (LineEndMode) {
      case 0: Ends = c == '\n'; break;
      case 1: Ends = c == '\r'; break;
      case 2: Ends = c == '\n' || c == '\r'; break;
      case 3: Ends = c == '\r' && Prev == '\n'; break;
      case 4: Ends = c == '\n' && Prev == '\r'; break;
      default: break;
    }
    if (Ends) return Line;
  }
  EndOfString = true;
  return Line;
}

bool ParseQuotedName(char c, char Quote, std::string& Name, TQuotedStrState& State) {
  const auto Code = static_cast<unsigned char>(c);
  const bool Blank = c == ' ';
  const bool Control = Code < 32;
  bool Ends = false;
  switch (State) {
    case vsStart:
      if (c == Quote)
        State = vs1stQuote;
      else if (!Blank && !Control) {
        Name += c;
        State = vsNormal;
      }
      break;
    case vs1stQuote:
      if (c == Quote) {
        Name += c;  // two quotes at the start: a literal quote
        State = vsNormal;
      } else if (Control) {
        Ends = true;
      } else {
        Name += c;
        State = vsQuote;
      }
      break;
    case vsQuote:
      if (c == Quote)
        State = vsNormal;
      else
        Name += c;
      break;
    case vsNormal:
    case vsEnd:
      if (c == Quote)
        State = vs1stQuote;
      else if (Blank || Control)
        Ends = true;
      else
        Name += c;
      break;
  }
  if (Ends) State = vsStart;
  return Ends;
}

namespace {

std::string TwoDigits(int64_t v) { return (v < 10 ? "0" : "") + IntToStr(v); }

}  // namespace

std::string TimeString(double Seconds, uint8_t Format) {
  const double x = Seconds < 0 ? 0 : Seconds;
  // Hours are not wrapped: a long duration keeps its hours instead of growing its minutes.
  const int64_t h = Trunc(x / 3600);
  const int64_t m = Trunc((x - 3600.0 * static_cast<double>(h)) / 60);
  const int64_t s = Trunc(x - 3600.0 * static_cast<double>(h) - 60.0 * static_cast<double>(m));
  const int64_t c = Trunc(100 * Frac(x));
  const std::string hh = TwoDigits(h), mm = TwoDigits(m), ss = TwoDigits(s);
  const std::string Hh = StrI(h, 2);
  switch (Format) {
    case 0: return hh + ":" + mm + ":" + ss + "." + TwoDigits(c);
    case 1: return hh + ":" + mm + ":" + ss;
    case 2: return Hh + "h" + mm;
    case 3: return Hh + "h" + mm + "'" + ss + "\"";
    case 4: return hh + ":" + mm;
    case 5: {
      const int64_t h12 = h % 12 == 0 ? 12 : h % 12;
      return StrI(h12, 2) + ":" + mm + (h <= 11 ? "a" : "p");
    }
    default: return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Scrambler

namespace {

std::array<uint8_t, 256> ScrambleTable{};
std::array<uint8_t, 256> DeScrambleTable{};

std::string MapCodes(const std::string& s, const std::array<uint8_t, 256>& Table) {
  std::string r;
  ForEachChar(s, [&](int cp, std::string_view Bytes) {
    if (cp >= 0 && cp < 256)
      Utf8Append(r, Table[static_cast<std::size_t>(cp)]);
    else
      r += Bytes;
  });
  return r;
}

// The tables are ready at load time; the platform's generator is left where it was, so that
// loading the library does not change the sequence an application draws.
const int ScrambleReady = [] {
  const int32_t Saved = RandSeed;
  const int Last = InitScramble(19620815);
  RandSeed = Saved;
  return Last;
}();

}  // namespace

int InitScramble(int32_t Seed) {
  RandSeed = Seed;
  ScrambleTable.fill(0);
  DeScrambleTable.fill(0);
  int r = 0;
  for (int i = 1; i <= 255; ++i) {
    do
      r = Random(255);
    while (DeScrambleTable[static_cast<std::size_t>(r + 1)] != 0);
    ScrambleTable[static_cast<std::size_t>(i)] = static_cast<uint8_t>(r + 1);
    DeScrambleTable[static_cast<std::size_t>(r + 1)] = static_cast<uint8_t>(i);
  }
  return r + 1;
}

std::string Scramble(const std::string& s) { return MapCodes(s, ScrambleTable); }

std::string DeScramble(const std::string& s) { return MapCodes(s, DeScrambleTable); }

}  // namespace quor
