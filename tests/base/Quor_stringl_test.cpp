// Tests of the text tools: field layouts of the number texts, the trimming and padding rules,
// searches that must not overlap or loop, word and token splitting, line reading modes, the
// quoted-name reader, time texts and the scrambler's permutation.
#include "base/Quor_stringl.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace quor {
namespace {

// ---- Number texts

struct TextCase {
  // Computed while the list is being built, so all calls of a list have run before the first
  // comparison.
  std::string Actual;
  std::string Expected;
};

// Reports the index of a failing pair, counted from 0, since the texts alone do not tell which
// call produced them.
void ExpectTexts(const std::vector<TextCase>& Cases) {
  for (std::size_t i = 0; i < Cases.size(); ++i)
    EXPECT_EQ(Cases[i].Actual, Cases[i].Expected) << "case " << i;
}

TEST(Quor_stringl, StrffFields) {
  // A negative width fills with zeros, placed behind the sign: -3.5 in -8 gives "-0003.50". A
  // negative number of decimals selects scientific notation, where the digits fill the field:
  // width 12 leaves room for five decimals although -2 was passed. The width is a minimum in fixed
  // notation, so "+12.5" exceeds its 2.
  ExpectTexts({
      {strff(-3.5, -8, 2), "-0003.50"},
      {strff(3.5, 8, 2), "    3.50"},
      {strff(3.5, -8, 2), "00003.50"},
      {strff(2, 3, 0), "  2"},
      {strff(1234.5, 12, -2), " 1.23450E+03"},
      {strff(-1234.5, 12, -2), "-1.23450E+03"},
      {strffForcePlus(3.5, -8, 2), "+0003.50"},
      {strffForcePlus(3.5, 8, 2), "   +3.50"},
      {strffForcePlus(0.5, 4, 2), "+0.50"},
      {strffForcePlus(12.5, 2, 1), "+12.5"},
      {strffForcePlus(-3.5, 8, 2), "   -3.50"},
  });
}

// An exponent that needs three digits does not fit the field: the field is all "*".
TEST(Quor_stringl, StrffScientificOverflow) {
  EXPECT_EQ(strff(1e123, 10, -2), std::string(10, '*'));
  EXPECT_EQ(strff(1e-123, 10, -2), std::string(10, '*'));
  // An exponent of two digits fits, and the text fills its field exactly.
  const std::string Small = strff(1234.5, 12, -2);
  EXPECT_EQ(Small.size(), 12u);
  EXPECT_EQ(Small.substr(Small.size() - 4), "E+03");
}

TEST(Quor_stringl, FormatDataSwitchesToScientific) {
  ExpectTexts({
      {FormatData(0, 8, 3), "   0.000"},
      {FormatData(12.25, 8, 2), "   12.25"},
      {FormatData(999999999, 10, 0), " 999999999"},
      {FormatData(-0.5, 6, 8), "-0.50000000"},
  });
  // Three decimals would show 0.0004 as 0.000 and lose the value, so the notation changes.
  EXPECT_NE(FormatData(0.0004, 8, 3).find('E'), std::string::npos);
  // This is the first value past the limit of this field: 999999999 above is still written in
  // full.
  EXPECT_NE(FormatData(1e9, 10, 0).find('E'), std::string::npos);
  EXPECT_NE(FormatData(1.5, 8, 9).find('E'), std::string::npos);  // decimals outside 0..8
  // The scientific text is 14 characters long although 8 were asked for, so a table column cannot
  // rely on the requested width.
  EXPECT_EQ(FormatData(0.0004, 8, 3).size(), 14u);
}

TEST(Quor_stringl, SigDigStrAndAutoFormat) {
  // The third argument of SigDigStr counts significant digits: 0.0123456 needs four decimals to
  // show three of them. Digits before the point are never rounded away, so 123456 stays complete.
  // The fourth argument drops the leading blanks.
  ExpectTexts({
      {SigDigStr(0, 8, 3), "    0.00"},
      {SigDigStr(3.14159, 8, 3), "    3.14"},
      {SigDigStr(123456, 8, 3), "  123456"},
      {SigDigStr(0.0123456, 8, 3), "  0.0123"},
      {SigDigStr(3.14159, 8, 3, true), "3.14"},
      {AutoFormatData(0, 4), "0.000"},
      {AutoFormatData(3.14159, 4), "3.142"},
      {AutoFormatData(-27.5, 3), "-27.5"},
      {AutoFormatData(0.5, 1), "0.5"},  // digits clamped to 2
  });
  EXPECT_NE(SigDigStr(123456789, 8, 3).find('E'), std::string::npos);
  // No digit count exists for these; they take the scientific branch instead of a wild cast.
  const double Inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(SigDigStr(Inf, 8, 3, true), "+Inf");
  EXPECT_EQ(SigDigStr(-Inf, 8, 3, true), "-Inf");
  EXPECT_EQ(SigDigStr(std::numeric_limits<double>::quiet_NaN(), 8, 3, true), "Nan");
  // AutoFormatData keeps fixed notation only for a middle range of sizes: -27.5 and 0.5 stay fixed
  // above, while 1234.5 at four digits and 0.05 at three do not.
  EXPECT_NE(AutoFormatData(1234.5, 4).find('E'), std::string::npos);
  EXPECT_NE(AutoFormatData(0.05, 3).find('E'), std::string::npos);
}

// ---- Truth values

TEST(Quor_stringl, TruthValueTexts) {
  // The row number is the style number and the text for true comes first, so the order of the rows
  // matters.
  const char* Styles[][2] = {{"TRUE", "FALSE"}, {"T", "F"},   {".T.", ".F."}, {"1", "0"},
                             {"-1", "0"},       {"FF", "00"}, {"YES", "NO"},  {"GOOD", "BAD"}};
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(BoolToStr(true, s), Styles[s][0]);
    EXPECT_EQ(BoolToStr(false, s), Styles[s][1]);
  }
  // A style outside 0 to 7 falls back to style 0.
  EXPECT_EQ(BoolToStr(true, 8), "TRUE");
  EXPECT_EQ(BoolToStr(false, -1), "FALSE");
  // Styles are numbered differently here than in BoolToStr, and the texts can be opposite: "-1"
  // stands for false in style 1, but for true in style 4 of BoolToStr.
  ExpectTexts({
      {TriStateToStr(tsUndefined, 0), ""},
      {TriStateToStr(tsFalse, 1), "-1"},
      {TriStateToStr(tsUndefined, 1), "0"},
      {TriStateToStr(tsTrue, 2), "yes"},
      {TriStateToStr(tsUndefined, 2), "unknown"},
      {TriStateToStr(tsTrue, 7), "true"},
      {BinString(false, "on", "off"), "off"},
  });
}

TEST(Quor_stringl, StrToTriState) {
  const struct {
    const char* Text;
    // Case and surrounding blanks are ignored, but a tab is not a blank and spoils the word. "0"
    // reads as undefined, which agrees with TriStateToStr in style 1, and "-1" reads as false.
    TTriState State;
  } Cases[] = {{"  Yes  ", tsTrue},  {"TRUE", tsTrue},   {"1", tsTrue},       {"+1", tsTrue},
               {"false", tsFalse},   {" -1", tsFalse},   {"NO", tsFalse},     {"", tsUndefined},
               {"maybe", tsUndefined}, {"0", tsUndefined}, {"y", tsUndefined}, {"\tyes", tsUndefined}};
  for (const auto& c : Cases) EXPECT_EQ(StrToTriState(c.Text), c.State) << "'" << c.Text << "'";
}

TEST(Quor_stringl, StringIx) {
  // Positions count from 1, 0 means not found, and the first of equal entries wins.
  EXPECT_EQ(StringIx("b", {"a", "b", "b"}), 2);
  EXPECT_EQ(StringIx("B", {"a", "b"}), 0);
  EXPECT_EQ(StringIx("B", false, {"a", "b"}), 2);
  EXPECT_EQ(StringIx("Ä", false, {"ä"}), 1);
  EXPECT_EQ(StringIx("x", {}), 0);
  // The XML readers look names up this way.
  EXPECT_EQ(StringIx("bool", xmlVarKind) - 1, Bool);
  // This lookup respects case. A caller that subtracts 1 to get the kind has to look for 0 first,
  // or an unknown name becomes -1.
  EXPECT_EQ(StringIx("Bool", xmlVarKind), 0);
  const TStrArray Names{"one", "two"};
  EXPECT_EQ(StringIx("two", Names), 2);
}

// ---- Trimming and widths

TEST(Quor_stringl, Trimming) {
  // The functions differ on a text made only of the stripped character. StripLTBlanks and
  // StripLeadingChars return an empty text, while StripLeadingBlanks, StripTrailingBlanks and
  // StripTrailingChars keep one character.
  ExpectTexts({
      {StripLTBlanks("   "), ""},
      {StripLTBlanks("  a b  "), "a b"},
      {StripLTBlanks("\ta "), "\ta"},  // only blanks count
      {StripLeadingBlanks("   "), " "},
      {StripLeadingBlanks("  ab "), "ab "},
      {StripLeadingBlanks(""), ""},
      {StripTrailingBlanks("   "), " "},
      {StripTrailingBlanks(" ab  "), " ab"},
      {StripLeadingChars('0', "000"), ""},
      {StripLeadingChars('0', "0012"), "12"},
      {StripTrailingChars('x', "xxx"), "x"},
      {StripTrailingChars('0', "1.500"), "1.5"},
  });
}

TEST(Quor_stringl, FixedWidths) {
  // With an odd number of blanks CenterString puts the extra one on the right. RightString cuts
  // like LeftString and keeps the beginning, "abcd". The two dots of AbbrevString count in the
  // length. SortableNumericString moves the point of 12.5 to column 5, and leaves 1234.5 alone
  // because its point is already past column 3.
  ExpectTexts({
      {CenterString("ab", 5), " ab  "},
      {CenterString("ab", 6), "  ab  "},
      {CenterString("abcdef", 3), "abc"},
      {LeftString("ab", 4), "ab  "},
      {LeftString("abcdef", 4), "abcd"},
      {RightString("ab", 4), "  ab"},
      {RightString("abcdef", 4), "abcd"},
      {AbbrevString("abcdef", 6), "abcdef"},
      {AbbrevString("abcdef", 5), "abc.."},
      {SortableNumericString("  12.5 ", '.', 5), "  12.5"},
      {SortableNumericString("1234.5", '.', 3), "1234.5"},
      {SortableNumericString("12", '.', 3), "   12"},
      {MultiChar('x', 3), "xxx"},
      {EnsureTrailingBkSlash("dir"), "dir\\"},
      {EnsureTrailingBkSlash("dir\\"), "dir\\"},
      {EnsureTrailingBkSlash(""), ""},
      {EnsureLeadingChar('/', "a"), "/a"},
      {EnsureLeadingChar('/', ""), ""},
      {EnsureTrailingChar(';', "a;"), "a;"},
  });
  // The count is held between 1 and 255, so this function cannot be used to make an empty text.
  EXPECT_EQ(MultiChar('x', 0), "x");
  EXPECT_EQ(MultiChar('x', 300).size(), 255u);
  EXPECT_EQ(FindFirstNonBlank("  a"), 3);
  EXPECT_EQ(FindFirstNonBlank("   "), 0);
  EXPECT_EQ(FindFirstNonBlank(""), 0);
}

// ---- Replacing and filtering

TEST(Quor_stringl, ReplaceStringResumesBehindTheNewText) {
  // Each "a" becomes "aa" and the search goes on behind it, which gives six letters after three
  // steps. Searching the new text again would never end.
  EXPECT_EQ(ReplaceStringInString("aaa", "a", "aa", false), "aaaaaa");
  EXPECT_EQ(ReplaceStringInString("Hello HELLO", "hello", "x", true), "x x");
  EXPECT_EQ(ReplaceStringInString("Hello HELLO", "hello", "x", false), "Hello HELLO");
  EXPECT_EQ(ReplaceStringInString("Äpfel äpfel", "äpfel", "Birnen", true), "Birnen Birnen");
  // An empty search text would be found everywhere, so the input comes back unchanged.
  EXPECT_EQ(ReplaceStringInString("abc", "", "x", false), "abc");
  EXPECT_EQ(ReplaceCharInString("a.b.c", '.', ','), "a,b,c");
  EXPECT_EQ(RemoveCharInString("a.b.c", '.'), "abc");
}

TEST(Quor_stringl, CharacterFilters) {
  // The filters work on characters, not bytes: "ä" becomes one underscore although it takes two
  // bytes. In ExpandDiphthongs the surroundings decide the second letter, "Ae" in "Ärger" but "AE"
  // in "ÄÖ" and "UE" for a lone "Ü". ProcessHexChars leaves an incomplete "\\#4" as it is and
  // halves a doubled backslash.
  ExpectTexts({
      {RemoveControlChars("a\tb\r\nc\x01"), "abc"},
      {ReduceStringToAZ09("a-b ä9"), "a_b__9"},
      {ReduceStringToFN83CompliantChars("a b*c|d.txt~é"), "a_b_c_d.txt~_"},
      {ReduceStringToFN83CompliantChars("!#$%&'()-@^_`{}"), "!#$%&'()-@^_`{}"},
      {ReverseString("aäb"), "bäa"},
      {ExpandDiphthongs("Ärger ÄÖ süß µm"), "Aerger AEOE suess um"},
      {ExpandDiphthongs("Ü"), "UE"},
      {CapitalizeString("hello world, 3rd x-ray élan"), "Hello World, 3rd X-Ray Élan"},
      {ChangeCase("aBc Ä1"), "AbC ä1"},
      {ProcessHexChars("a\\#41b\\\\c\\d"), "aAb\\c\\d"},
      {ProcessHexChars("\\#e9!"), "é!"},
      {ProcessHexChars("\\#4"), "\\#4"},
  });
}

// ---- Searching and counting

TEST(Quor_stringl, PositionsOfOccurrences) {
  EXPECT_EQ(PosLast("ab", "abcab"), 4);
  EXPECT_EQ(PosLast("aa", "aaa"), 1);  // non-overlapping: the second "aa" is not seen
  EXPECT_EQ(PosLast("x", "abc"), 0);
  // "ab" stands at 3 and 6. The third argument is where to start and the fourth which occurrence
  // to take. The result counts from the beginning of the text, so starting at 4 also gives 6.
  EXPECT_EQ(NumberedPos("ab", "xxabxab", 1, 2, false), 6);
  EXPECT_EQ(NumberedPos("ab", "xxabxab", 4, 1, false), 6);
  EXPECT_EQ(NumberedPos("ab", "xxabxab", -5, 1, false), 3);
  EXPECT_EQ(NumberedPos("ab", "xxabxab", 1, 3, false), 0);
  EXPECT_EQ(NumberedPos("AB", "xxabxab", 1, 2, true), 6);
  EXPECT_EQ(NumberedPos("ab", "xxabxab", 99, 1, false), 0);
  EXPECT_EQ(NumberedPos("", "abc", 1, 1, false), 0);
  // Here true means that case matters. NumberedPos and ReplaceStringInString take the opposite
  // flag, where true ignores case, so the arguments must not be copied from one to the other.
  EXPECT_EQ(CountStringInString("aa", "aaaa", true), 2);
  EXPECT_EQ(CountStringInString("AA", "aaAa", false), 2);
  EXPECT_EQ(CountStringInString("", "aaa", true), 0);
  EXPECT_EQ(CountCharInString('a', "AaA", false), 3);
  EXPECT_EQ(CountCharInString('a', "AaA", true), 1);
}

TEST(Quor_stringl, CharacterListsAndMacros) {
  EXPECT_FALSE(StringContains("abc", "//dig"));
  EXPECT_TRUE(StringContains("ab7", "//dig"));
  // A tab is code 9 and so falls under the codes up to 31.
  EXPECT_TRUE(StringContains("a\tb", "//31dwn"));
  EXPECT_TRUE(StringContains("xé", "//128up"));
  // Plain characters and macros can be mixed in one list, and several macros can follow each
  // other.
  EXPECT_TRUE(StringContains("Q", "xy//uc"));
  // An empty text holds no character that could be in the list. TestAllChar likewise answers false
  // for it, although no character differs.
  EXPECT_FALSE(StringContains("", "abc"));
  EXPECT_FALSE(StringContainsOtherThan("123", "//dig"));
  EXPECT_TRUE(StringContainsOtherThan("12a", "//dig"));
  EXPECT_FALSE(StringContainsOtherThan("Ab9", "//lc//uc//dig"));
  // A character above code 255 is in no list.
  EXPECT_FALSE(StringContains("€", "//128up€"));
  EXPECT_TRUE(StringContainsOtherThan("€", "//128up€"));
  EXPECT_TRUE(TestAllChar("xxx", 'x'));
  EXPECT_FALSE(TestAllChar("", 'x'));
  EXPECT_FALSE(TestAllChar("xxy", 'x'));
  EXPECT_TRUE(EqualAnsiStrings("Straße", "STRAßE"));
  EXPECT_FALSE(EqualAnsiStrings("a", "b"));
}

TEST(Quor_stringl, CharacterClasses) {
  EXPECT_TRUE(IsDigit('7'));
  EXPECT_FALSE(IsDigit('a'));
  EXPECT_TRUE(IsLetter('z'));
  // Only the letters of ASCII count. The U prefix is needed because the function judges a whole
  // character code, which a char cannot hold.
  EXPECT_FALSE(IsLetter(U'ä'));
  EXPECT_TRUE(IsDigitLetter('Q'));
  EXPECT_TRUE(IsHexChar('f'));
  EXPECT_FALSE(IsHexChar('g'));
  EXPECT_TRUE(IsUmlaut(U'ß'));
  EXPECT_TRUE(IsUmlaut(U'Ö'));
  EXPECT_FALSE(IsUmlaut(U'é'));
  EXPECT_TRUE(IsAbbreviation("NASA"));
  // A lower-case "s" behind the capitals is accepted, but other small letters and digits are not.
  EXPECT_TRUE(IsAbbreviation("USAs"));
  EXPECT_FALSE(IsAbbreviation("Ab"));
  EXPECT_FALSE(IsAbbreviation("ABcde"));
  EXPECT_FALSE(IsAbbreviation("AB12"));
}

// ---- Words, fields, tokens and lines

TEST(Quor_stringl, CountWords) {
  EXPECT_EQ(CountWords("to be or not"), 3);  // the last word has no separator behind it
  EXPECT_EQ(CountWords("to be or not."), 4);
  EXPECT_EQ(CountWords("a b c d "), 0);      // one-letter words do not count
  EXPECT_EQ(CountWords("ä ö "), 0);          // nor do one-letter words beyond ASCII
  EXPECT_EQ(CountWords(""), 0);
}

TEST(Quor_stringl, ExtractWordFromString) {
  // Neither value can be a result, so the checks prove that both positions are written, including
  // the zeros for a position outside the text.
  int First = -1, Last = -1;
  EXPECT_EQ(ExtractWordFromString("hello world", 3, First, Last), "hello");
  EXPECT_EQ(First, 1);
  EXPECT_EQ(Last, 5);
  EXPECT_EQ(ExtractWordFromString("hello world", 11, First, Last), "world");
  EXPECT_EQ(First, 7);
  // A position on a separator returns that separator as a word of one character.
  EXPECT_EQ(ExtractWordFromString("a,b", 2, First, Last), ",");
  EXPECT_EQ(First, 2);
  EXPECT_EQ(Last, 2);
  EXPECT_EQ(ExtractWordFromString("abc", 0, First, Last), "");
  EXPECT_EQ(First, 0);
  EXPECT_EQ(Last, 0);
  EXPECT_EQ(ExtractWordFromString("abc", 4), "");
}

// Separators are judged by character code, as CountWords does, not by the bytes of UTF-8.
TEST(Quor_stringl, ExtractWordFromStringUsesCharacterCodes) {
  // WordSeps is shared by the whole program. The copy is put back at the end, since CountWords and
  // the other word functions would otherwise split differently in later tests.
  const TCharSet Saved = WordSeps;
  WordSeps.Include(0xE9);  // é
  int First = 0, Last = 0;
  // The literal is divided because a hexadecimal escape takes all hex digits that follow, and "c"
  // is one. The bytes are "a" 1, "b" 2, "é" 3 and 4, "c" 5, "d" 6.
  EXPECT_EQ(ExtractWordFromString("ab\xC3\xA9" "cd", 1, First, Last), "ab");
  EXPECT_EQ(Last, 2);
  for (int p : {3, 4}) {  // either byte of the separator gives the whole character
    EXPECT_EQ(ExtractWordFromString("ab\xC3\xA9" "cd", p, First, Last), "\xC3\xA9") << p;
    EXPECT_EQ(First, 3);
    EXPECT_EQ(Last, 4);
  }
  EXPECT_EQ(ExtractWordFromString("ab\xC3\xA9" "cd", 6, First, Last), "cd");
  EXPECT_EQ(First, 5);
  EXPECT_EQ(CountWords("ab\xC3\xA9" "cd "), 2);
  // Code 0xE9 has to leave the list first, or "é" would still separate and hide what 0xC3 does.
  WordSeps = Saved;
  WordSeps.Include(0xC3);  // the lead byte of é is not the character Ã
  EXPECT_EQ(ExtractWordFromString("ab\xC3\xA9" "cd", 1), "ab\xC3\xA9" "cd");
  WordSeps = Saved;
}

TEST(Quor_stringl, ExtractSubString) {
  // Fields count from 0. Field 4 does not exist and returns the same empty text as the empty field
  // 2, so the result cannot tell the two apart.
  const char* Fields[] = {"a", "b", "", "c", ""};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ExtractSubString("a;b;;c", k, ";"), Fields[k]) << k;
  EXPECT_EQ(ExtractSubString("a;b", -1, ";"), "");
  EXPECT_EQ(ExtractSubString("", 0, ";"), "");
  EXPECT_EQ(ExtractSubString("a<>b", 1, "<>"), "b");
}

TEST(Quor_stringl, Tokenize) {
  TOpenStringArray Parts;
  // A delimiter at the end opens one more, empty part. An empty text likewise gives one part,
  // never none.
  EXPECT_EQ(Tokenize("a;b;", ";", Parts), 3);
  EXPECT_EQ(Parts, (TOpenStringArray{"a", "b", ""}));
  EXPECT_EQ(Tokenize("abc", ";", Parts), 1);
  EXPECT_EQ(Parts, TOpenStringArray{"abc"});
  EXPECT_EQ(Tokenize("", ";", Parts), 1);
  EXPECT_EQ(Tokenize("a--b", "--", Parts), 2);
  EXPECT_EQ(Parts[1], "b");
}

TEST(Quor_stringl, TokenizeKeepsTheRestBeyondTheLimit) {
  std::string s;
  for (int i = 0; i < 1500; ++i) s += "x;";
  TOpenStringArray Parts;
  EXPECT_EQ(Tokenize(s, ";", Parts), 1000);
  ASSERT_EQ(Parts.size(), 1000u);
  EXPECT_EQ(Parts[998], "x");
  // The first 999 parts use up 999 times "x;", or 1998 of the 3000 characters. The last part takes
  // the other 1002 with their delimiters still inside.
  EXPECT_EQ(Parts[999].size(), 2u * 501);
}

TEST(Quor_stringl, TokenizeWithEscape) {
  TOpenStringArray Parts;
  EXPECT_EQ(Tokenize("a\\;b;c", ";", '\\', Parts), 2);
  EXPECT_EQ(Parts, (TOpenStringArray{"a;b", "c"}));
  EXPECT_EQ(Tokenize("a\\\\b;c", ";", '\\', Parts), 2);
  EXPECT_EQ(Parts, (TOpenStringArray{"a\\b", "c"}));
  // The escape belongs to the part: the end of the previous delimiter does not escape.
  EXPECT_EQ(Tokenize("a-+-+b", "-+", '+', Parts), 3);
  // The "+" at the end of the first "-+" stands right before the second one. It is already used up
  // as part of a delimiter, so it escapes nothing and an empty part lies between the two.
  EXPECT_EQ(Parts, (TOpenStringArray{"a", "", "b"}));
  // Here the first "+" belongs to the part, so it escapes the delimiter behind it and disappears
  // from the result.
  EXPECT_EQ(Tokenize("a+-+b", "-+", '+', Parts), 1);
  EXPECT_EQ(Parts, TOpenStringArray{"a-+b"});
}

// Reads on until ReadLnString reports the end; Pos carries the place from one call to the next.
// The loop body runs at least once, so an empty text yields one empty line.
std::vector<std::string> AllLines(const std::string& s, int Mode, bool& LastEnded) {
  std::vector<std::string> Lines;
  int Pos = 1;
  bool End = false;
  while (!End) Lines.push_back(ReadLnString(s, Pos, End, Mode));
  LastEnded = End;
  return Lines;
}

TEST(Quor_stringl, ReadLnStringModes) {
  using L = std::vector<std::string>;
  // The mode chooses what ends a line: 0 takes CR LF or a single LF, 1 takes CR, 2 takes CR and LF
  // separately and so sees an empty line inside CR LF, 3 takes LF CR and 4 takes CR LF. Mode 9
  // ends no line. Control characters that end nothing are dropped, in mode 0 also the tab of
  // "a\tb".
  const struct {
    const char* Text;
    int Mode;
    L Lines;
  } Cases[] = {
      {"ab\r\ncd\nef", 0, {"ab", "cd", "ef"}},
      {"ab\r\ncd\nef", 1, {"ab", "cdef"}},
      {"ab\r\ncd\nef", 2, {"ab", "", "cd", "ef"}},
      {"ab\r\ncd\nef", 3, {"abcdef"}},
      {"ab\n\rcd", 3, {"ab", "cd"}},
      {"ab\r\ncd\nef", 4, {"ab", "cdef"}},
      {"ab\r\ncd\nef", 9, {"abcdef"}},
      {"a\tb\n", 0, {"ab", ""}},
      {"", 0, {""}},
  };
  for (const auto& c : Cases) {
    bool Ended = false;
    EXPECT_EQ(AllLines(c.Text, c.Mode, Ended), c.Lines) << "mode " << c.Mode;
    EXPECT_TRUE(Ended);
  }
}

// Hands over one character at a time. Name and State live here between the calls, and State has to
// begin as vsStart. When the input runs out first, Ended stays false and the part read so far is
// returned.
std::string FeedName(const std::string& Input, char Quote, bool& Ended) {
  std::string Name;
  TQuotedStrState State = vsStart;
  Ended = false;
  for (char c : Input)
    if (ParseQuotedName(c, Quote, Name, State)) {
      Ended = true;
      // The reader resets the state itself, so the same variable can serve for the next name.
      EXPECT_EQ(State, vsStart);
      break;
    }
  return Name;
}

TEST(Quor_stringl, ParseQuotedName) {
  // A doubled quote gives one quote character, and a quote in the middle of a name opens a quoted
  // stretch, so "ab'c d' " reads as "abc d". Inside quotes a blank or tab belongs to the name, but
  // code 1 ends it even there.
  const struct {
    const char* Input;
    const char* Name;
    bool Ended;
  } Cases[] = {
      {"  plain rest", "plain", true},
      {"\"a b\" rest", "a b", true},
      {"'' ", "'", true},
      {"ab'c d' ", "abc d", true},
      {"'a\tb' ", "a\tb", true},
      {"'\x01", "", true},
      {"open", "open", false},
  };
  for (const auto& c : Cases) {
    bool Ended;
    const char Quote = c.Input[0] == '"' ? '"' : '\'';
    EXPECT_EQ(FeedName(c.Input, Quote, Ended), c.Name) << c.Input;
    EXPECT_EQ(Ended, c.Ended) << c.Input;
  }
}

TEST(Quor_stringl, TimeString) {
  // This is 05:07:03.25. The shorter formats cut the rest off and do not round. A negative time
  // counts as 0, an unknown format gives an empty text, and the hours grow beyond two digits
  // instead of starting again at 24.
  const double t = 5 * 3600 + 7 * 60 + 3.25;
  ExpectTexts({
      {TimeString(t, 0), "05:07:03.25"},
      {TimeString(t, 1), "05:07:03"},
      {TimeString(t, 2), " 5h07"},
      {TimeString(t, 3), " 5h07'03\""},
      {TimeString(t, 4), "05:07"},
      {TimeString(t, 5), " 5:07a"},
      {TimeString(t, 6), ""},
      {TimeString(-5, 1), "00:00:00"},
      {TimeString(0, 5), "12:00a"},
      {TimeString(12 * 3600, 5), "12:00p"},
      {TimeString(13 * 3600 + 60, 5), " 1:01p"},
      {TimeString(100 * 3600, 1), "100:00:00"},
      // Hours are not wrapped at 16 bits.
      {TimeString(70000.0 * 3600, 4), "70000:00"},
  });
}

// ---- Scrambler

// Read while the test program starts, after the library has built its scrambler tables.
const int32_t SeedAfterLoading = RandSeed;

// The value was copied before any test ran, so reseeding by another test cannot disturb this
// check.
TEST(Quor_stringl, LoadingLeavesTheGeneratorAlone) { EXPECT_EQ(SeedAfterLoading, 0); }

// Saves the shared RandSeed before each test and puts it back afterwards, so that the seeds used
// here do not change the random numbers of other tests.
class Scrambler : public ::testing::Test {
 protected:
  void SetUp() override { SavedSeed = RandSeed; }
  void TearDown() override { RandSeed = SavedSeed; }
  int32_t SavedSeed = 0;
};

// Builds the characters 0 to 255 as UTF-8, not as raw bytes: 128 take one byte and 128 take two,
// 384 bytes in all.
std::string AllCodes() {
  std::string s;
  for (uint32_t c = 0; c < 256; ++c) Utf8Append(s, c);
  return s;
}

TEST_F(Scrambler, TablesArePermutationsOfTheCodes) {
  InitScramble(12345);
  const std::string Codes = AllCodes();
  const std::string Scrambled = Scramble(Codes);
  EXPECT_NE(Scrambled, Codes);
  EXPECT_EQ(DeScramble(Scrambled), Codes);
  // The scrambled text is decoded character by character, because a count of its bytes would say
  // nothing about the codes. A set of 256 different codes means that no two characters were mapped
  // to the same one, which DeScramble depends on.
  std::set<uint32_t> Seen;
  std::size_t i = 0;
  while (i < Scrambled.size()) Seen.insert(static_cast<uint32_t>(Utf8DecodeNext(Scrambled, i)));
  EXPECT_EQ(Seen.size(), 256u);
  // Code 0 maps to itself. The text is built with a length because a literal would end at the
  // zero.
  EXPECT_EQ(Scramble(std::string(1, '\0')), std::string(1, '\0'));
  EXPECT_EQ(Scramble("€"), "€");  // beyond the tables: unchanged
}

TEST_F(Scrambler, SameSeedSameTables) {
  const int LastA = InitScramble(777);
  const std::string A = Scramble("secret text");
  // Replaces the tables in between. Without this step the second run with 777 could pass merely
  // because the old tables were still there.
  InitScramble(778);
  EXPECT_NE(Scramble("secret text"), A);
  // Scramble reads tables that the latest InitScramble left behind, so a text can be recovered
  // only after the same seed was set again.
  EXPECT_EQ(InitScramble(777), LastA);
  EXPECT_EQ(Scramble("secret text"), A);
  EXPECT_GE(LastA, 1);
  EXPECT_LE(LastA, 255);
}

}  // namespace
}  // namespace quor
