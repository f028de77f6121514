// Text tools of the base library: fixed-width number texts, truth-value texts, trimming and
// padding, searching and counting, replacing and filtering, words, tokens and lines, time texts
// and a byte-substitution scrambler. Stands on the base unit and the platform's text routines.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/core/SysUtils.h"

namespace quor {

// Text is UTF-8; positions and lengths are 1-based byte positions (character positions for
// ASCII). Routines that map or classify characters by their code work on code points, so "ä"
// is one character there. A blank is the space character only.

class EQuorStringlError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

using TOpenStringArray = std::vector<std::string>;
using TCharArr256 = std::array<char, 256>;
using TCharSet = TSet<uint8_t, 256>;

enum TQuotedStrState : uint8_t { vsStart, vs1stQuote, vsQuote, vsNormal, vsEnd };

// Word separators of CountWords, ExtractWordFromString and the HTML word counter; the
// application may change them. A character above code 255 is never a separator.
extern TCharSet WordSeps;

// ---------------------------------------------------------------------------------------------
// Number texts

// x in a field of |Width| characters with Decimals decimals; Decimals = -2 gives scientific
// notation with a two-digit exponent ("*" all over when the exponent needs more). A negative
// Width fills the field with zeros: strff(-3.5, -8, 2) = "-0003.50".
std::string strff(long double x, int Width, int Decimals);
// As strff, with "+" in front of values >= 0.
std::string strffForcePlus(long double x, int Width, int Decimals);
// Fixed notation with Decimals (0..8) decimals while the value fits nine digits at that
// precision and is not too small for it; scientific notation otherwise.
std::string FormatData(double x, int Width, int Decimals);
// x with SigDigits significant digits in a field of Width characters.
std::string SigDigStr(double x, int Width, int SigDigits);
std::string SigDigStr(double x, int Width, int SigDigits, bool StripBlanks);
// The shortest text showing x with SigDigits (2..16) significant digits.
std::string AutoFormatData(double x, int SigDigits);

// ---------------------------------------------------------------------------------------------
// Truth-value texts

// Styles: 0 TRUE/FALSE, 1 T/F, 2 .T./.F., 3 1/0, 4 -1/0, 5 FF/00, 6 YES/NO, 7 GOOD/BAD; others
// as 0.
std::string BoolToStr(bool b, int Style);
std::string BinString(bool b, const std::string& TrueText, const std::string& FalseText);
// "true", "1", "+1", "yes" and "false", "-1", "no", in any case and with blanks around.
TTriState StrToTriState(const std::string& s);
// Styles: 0 false/true/(empty), 1 -1/1/0, 2 no/yes/unknown; others as 0.
std::string TriStateToStr(TTriState t, int Style);

// 1 + the index of the first entry equal to s, 0 if none. Without the case-sensitivity flag, or
// with it set, the comparison is exact; with it clear both sides are compared lower-cased.
int StringIx(std::string_view s, std::initializer_list<std::string_view> List);
int StringIx(std::string_view s, bool CaseSensitive, std::initializer_list<std::string_view> List);
template <typename TList>
int StringIx(std::string_view s, const TList& List);
template <typename TList>
int StringIx(std::string_view s, bool CaseSensitive, const TList& List);

// ---------------------------------------------------------------------------------------------
// Trimming, padding and fixed widths

std::string StripLTBlanks(const std::string& s);
// A string of blanks keeps one blank.
std::string StripLeadingBlanks(const std::string& s);
std::string StripTrailingBlanks(const std::string& s);
std::string StripLeadingChars(char c, const std::string& s);
// Keeps the first character even if it is c.
std::string StripTrailingChars(char c, const std::string& s);
// Centred in Width blanks, the odd blank on the right; cut to Width when not shorter.
std::string CenterString(const std::string& s, uint8_t Width);
std::string LeftString(const std::string& s, uint8_t Width);
std::string RightString(const std::string& s, uint8_t Width);
// s, or its first MaxLen - 2 characters and "..".
std::string AbbrevString(const std::string& s, int MaxLen);
// Trimmed s shifted right so that its first Separator stands at column Column.
std::string SortableNumericString(const std::string& s, char Separator, int Column);
// Count copies of c, Count clamped to 1..255.
std::string MultiChar(char c, int Count);
std::string EnsureTrailingBkSlash(const std::string& s);
std::string EnsureTrailingChar(char c, const std::string& s);
std::string EnsureLeadingChar(char c, const std::string& s);
int FindFirstNonBlank(const std::string& s);

// ---------------------------------------------------------------------------------------------
// Replacing and filtering

std::string ReplaceCharInString(const std::string& s, char OldChar, char NewChar);
// Every occurrence replaced; the search resumes behind the inserted text.
std::string ReplaceStringInString(const std::string& s, const std::string& OldText,
                                  const std::string& NewText, bool IgnoreCase);
std::string RemoveCharInString(const std::string& s, char c);
std::string RemoveControlChars(const std::string& s);
std::string ReduceStringToAZ09(const std::string& s);
std::string ReduceStringToFN83CompliantChars(const std::string& s);
std::string ReverseString(const std::string& s);
// German special letters spelled out ("ä" -> "ae", "Ä" -> "Ae" or "AE", "ß" -> "ss", "µ" -> "u").
std::string ExpandDiphthongs(const std::string& s);
std::string CapitalizeString(const std::string& s);
// Upper case to lower and everything else to upper.
std::string ChangeCase(const std::string& s);
// "\#hh" becomes the character with code hh, "\\" a single backslash.
std::string ProcessHexChars(const std::string& s);

// ---------------------------------------------------------------------------------------------
// Searching and counting

// Position of the n-th non-overlapping occurrence of Sub at or after Start; 0 if fewer.
int NumberedPos(const std::string& Sub, const std::string& s, int Start, int n, bool IgnoreCase);
int PosLast(const std::string& Sub, const std::string& s);
int CountStringInString(const std::string& Sub, const std::string& s, bool CaseSensitive);
int CountCharInString(char c, const std::string& s, bool CaseSensitive);
// The character list may hold the macros "//dig", "//lc", "//uc", "//31dwn" (codes 0..31) and
// "//128up" (codes 128..255). Characters above code 255 are never in the list.
bool StringContains(const std::string& s, const std::string& CharList);
bool StringContainsOtherThan(const std::string& s, const std::string& CharList);
bool TestAllChar(const std::string& s, char c);
bool EqualAnsiStrings(const std::string& a, const std::string& b);

bool IsDigit(char32_t c);
bool IsLetter(char32_t c);
bool IsDigitLetter(char32_t c);
bool IsHexChar(char32_t c);
bool IsUmlaut(char32_t c);
// Its longest run of capitals A..Z has two letters or more, and more than s has lower-case
// letters and digits together.
bool IsAbbreviation(const std::string& s);

// ---------------------------------------------------------------------------------------------
// Words, fields and lines

// Runs of two or more non-separators that a separator closes.
int CountWords(const std::string& s);
// The word around position p, or the separator at p alone; empty with First = Last = 0 when p
// is outside s.
std::string ExtractWordFromString(const std::string& s, int p);
std::string ExtractWordFromString(const std::string& s, int p, int& First, int& Last);
// Field k (0-based) between delimiters; empty when there is none.
std::string ExtractSubString(const std::string& s, int k, const std::string& Delimiter);
// Splits s into at most 1000 parts, the last holding the unsplit rest; returns their number.
int Tokenize(const std::string& s, const std::string& Delimiter, TOpenStringArray& Parts);
// Delimiters right after Escape are kept in the parts; then doubled escapes become single and
// an escape before a delimiter is dropped.
int Tokenize(const std::string& s, const std::string& Delimiter, char Escape,
             TOpenStringArray& Parts);
// The next line of s from position Pos (advanced past it). Characters below code 32 are dropped;
// the line ends after: 0 LF, 1 CR, 2 either, 3 CR right after LF, 4 LF right after CR; never in
// any other mode. EndOfString is set when the text ran out.
std::string ReadLnString(const std::string& s, int& Pos, bool& EndOfString, int LineEndMode);
// Feeds one character of a possibly quoted name token; true when c ends the token. Start with an
// empty Name and State vsStart.
bool ParseQuotedName(char c, char Quote, std::string& Name, TQuotedStrState& State);
// Formats: 0 hh:mm:ss.cc, 1 hh:mm:ss, 2 Hh"h"mm, 3 Hh"h"mm'ss", 4 hh:mm, 5 12-hour H:mm with
// "a" or "p"; others give an empty text.
std::string TimeString(double Seconds, uint8_t Format);

// ---------------------------------------------------------------------------------------------
// Scrambler: a random permutation of the codes 1..255 (0 stays 0)

// Seeds the platform's generator with Seed and builds the tables; returns the last code placed.
int InitScramble(int32_t Seed);
std::string Scramble(const std::string& s);
std::string DeScramble(const std::string& s);

// ---------------------------------------------------------------------------------------------
// Pattern matching

// Error codes of a pattern (TGrep::LastError); TGrep::ErrorText gives their texts.
inline constexpr int grepErrNone = 0;
inline constexpr int grepErrBadStart = 1;         // starts with $, *, ? or +
inline constexpr int grepErrCircumflex = 2;       // ^ other than at the start
inline constexpr int grepErrAfterEol = 3;         // anything after the end anchor $
inline constexpr int grepErrEmptySet = 4;         // []
inline constexpr int grepErrCircumflexInSet = 5;  // ^ inside a set, not right after [
inline constexpr int grepErrSetBrackets = 6;      // ] without its [
inline constexpr int grepErrMinus = 7;            // - opening a set or range, or after a set
inline constexpr int grepErrGroupBrackets = 8;    // ) without its (
inline constexpr int grepErrQuantifier = 9;       // *, ? or + with nothing to repeat
// Codes 10..12 extend the classic pattern errors for limits of the fixed token table.
inline constexpr int grepErrTooManyTokens = 10;
inline constexpr int grepErrTextTooLong = 11;
inline constexpr int grepErrSetCode = 12;

enum TGrepTokenAct : uint8_t {
  taNormal, taAnyByte, taEol, taBol, taSet, taMult0, taMult1, taOpti
};

// Literal texts are stored as UTF-8 bytes in Params[1..NumChars]; a set keeps "*" or a blank
// per code 0..255 there. "." and sets take one whole UTF-8 character of the searched text.
struct TGrepToken {
  TGrepTokenAct Action = taNormal;
  int32_t NumChars = 0;
  TCharArr256 Params{};
  int32_t ValidFrom = 0;
};

inline constexpr int MaxGrepTokens = 64;
// Indexed 1..64; entry 0 is not used.
using TRegExp = std::array<TGrepToken, MaxGrepTokens + 1>;

// Compiles a simple regular expression into at most 64 tokens and searches texts for it.
// Faults are reported as the grepErr codes above. Characters above code 255 are members of
// negated sets only.
class TGrep : public TComponent {
 public:
  explicit TGrep(TComponent* AOwner);
  ~TGrep() override;

  const std::string& RegExp() const { return FRegExpStr; }
  // Raises EQuorStringlError for a faulty pattern when StopOnError is set.
  void SetRegExp(const std::string& Value);
  bool IgnoreCase() const { return FIgnoreCase; }
  void SetIgnoreCase(bool Value);
  int SearchStartPos() const { return FSrcStartPos; }
  void SetSearchStartPos(int Value) { FSrcStartPos = Value; }
  bool StopOnError() const { return FStopOnError; }
  void SetStopOnError(bool Value) { FStopOnError = Value; }

  int MatchStartPos() const { return FMatchStartPos; }
  int MatchEndPos() const { return FMatchEndPos; }
  int NrOfRegExpTokens() const { return FLengRegExp; }
  int LastError() const { return FError; }

  // On success MatchPos and MatchStartPos hold the start, MatchEndPos the last matched byte.
  // Without a match (or with an empty pattern) the result is false and the positions are 0.
  bool MatchString(const std::string& Instring, int& MatchPos);
  // Token table and error state as text; EInOutError when the file cannot be written.
  void PrintRegExp(const std::string& FName);

  // Text of an error code; empty for unknown codes.
  static std::string ErrorText(int Code);

 private:
  TGrepToken GetRegExpToken(int regix) const;
  int CompileRegExp(const std::string& Pattern);
  bool Match(int p, int t);
  friend struct TGrepAccess;  // lets tests read the token table

  int FLengRegExp = 0;
  bool FStopOnError = true;
  TRegExp FregExp{};
  std::string FRegExpStr;
  bool FIgnoreCase = false;
  int FError = 0;
  int FMatchEndPos = 0;
  int FMatchStartPos = 0;
  int FSrcStartPos = 1;
  // Whether characters above code 255 belong to a set token (true for negated sets).
  std::array<bool, MaxGrepTokens + 1> FSetAbove255{};
  // Search state of MatchString.
  const std::string* FSrc = nullptr;
  std::vector<bool> FFailed;
  bool FUseMemo = false;
};

// ---------------------------------------------------------------------------------------------

namespace detail {
bool SameStringIx(std::string_view a, std::string_view b, bool CaseSensitive);
}  // namespace detail

template <typename TList>
int StringIx(std::string_view s, bool CaseSensitive, const TList& List) {
  int i = 0;
  for (const auto& Entry : List) {
    ++i;
    if (detail::SameStringIx(s, Entry, CaseSensitive)) return i;
  }
  return 0;
}

template <typename TList>
int StringIx(std::string_view s, const TList& List) {
  return StringIx(s, true, List);
}

}  // namespace quor
