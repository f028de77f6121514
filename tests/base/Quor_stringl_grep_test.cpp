// Tests of the pattern matcher: error codes of faulty patterns, the token tables of sets,
// groups and quantifiers, match positions, case folding, the token limit and the bounded cost
// of nested repetitions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "base/Quor_stringl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeSave.h"

namespace quor {

// Gives the tests one way to a matcher's token table. Token numbers count from 1 and a number
// outside the table yields the nearest token, so a test has to check NrOfRegExpTokens before it
// trusts that a certain token exists.
struct TGrepAccess {
  static TGrepToken Token(const TGrep& g, int ix) { return g.GetRegExpToken(ix); }
};

namespace {

// Lists a set token, whose Params is a table indexed by character code with '*' marking a member.
// The result is in ascending code order whatever the order in the pattern, so "[.$*]" reads "$*.".
// Codes above 127 come out as single bytes, not as UTF-8.
std::string Members(const TGrepToken& t) {
  std::string r;
  for (int c = 0; c < 256; ++c)
    if (t.Params[static_cast<size_t>(c)] == '*') r += static_cast<char>(c);
  return r;
}

// Reads a text token, where the characters begin at index 1 of Params and NumChars gives their
// number. It must not be used on a set: NumChars is -1 there, which would put the end of the range
// before its start.
std::string Text(const TGrepToken& t) {
  return std::string(t.Params.begin() + 1, t.Params.begin() + 1 + t.NumChars);
}

// Compiles with raising switched off, so that a faulty pattern comes back as a number and not as
// an exception. The fresh matcher keeps one case from influencing the next.
int CompileCode(const std::string& Pattern) {
  TGrep g(nullptr);
  g.SetStopOnError(false);
  g.SetRegExp(Pattern);
  return g.LastError();
}

TEST(Quor_stringl_grep, ErrorCodes) {
  // Code 0 means the pattern is accepted. In "a**" the first star already belongs to "a" and the
  // second has nothing left to repeat, hence 9. In "[a]]" the set ends at the first bracket and
  // the second one is a stray, hence 6, while "[\\]]" escapes it into a member.
  const struct {
    std::string Pattern;
    int Code;
  } Cases[] = {
      {"a$b", 3},  {"*a", 1},    {"+a", 1},   {"$", 1},      {"a**", 9},   {"[]", 4},
      {"a)", 8},   {")", 8},     {"]", 6},    {"a]", 6},     {"[a]]", 6},  {"[a-z^]", 5},
      {"[-a]", 7}, {"[a]-", 7},  {"a^", 2},   {"(a^)", 2},   {"^*", 9},    {"[^-a]", 7},
      {"()*", 9},  {"[^]", 0},   {"ab*c", 0}, {"(ab)(cd)*", 0}, {"", 0},   {"a\\", 0},
      {"[\\]]", 0}, {"(a)]", 6},
  };
  for (const auto& c : Cases) EXPECT_EQ(CompileCode(c.Pattern), c.Code) << c.Pattern;
}

TEST(Quor_stringl_grep, SetterRaisesOnlyWhenAsked) {
  TGrep g(nullptr);
  g.SetName("Finder");
  try {
    g.SetRegExp("a**");
    // FAIL leaves the test at once, so the checks below the handler run only after the exception
    // was really caught.
    FAIL() << "no exception";
  } catch (const EQuorStringlError& e) {
    EXPECT_STREQ(e.what(),
                 "Component \"Finder\": error in regular expression - "
                 "*, ?, + have to be applied to groups or sets only");
  }
  // Code and pattern are stored before the exception leaves the setter, so a caller that catches
  // it can still ask what was wrong.
  EXPECT_EQ(g.LastError(), 9);
  EXPECT_EQ(g.RegExp(), "a**");
  // Tokens read before the fault stay.
  EXPECT_EQ(g.NrOfRegExpTokens(), 1);

  g.SetStopOnError(false);
  EXPECT_NO_THROW(g.SetRegExp("[]"));
  EXPECT_EQ(g.LastError(), 4);
  g.SetStopOnError(true);
  EXPECT_NO_THROW(g.SetIgnoreCase(true));  // recompiles the faulty pattern without raising
  EXPECT_EQ(g.LastError(), 4);
}

TEST(Quor_stringl_grep, TokenTables) {
  TGrep g(nullptr);
  g.SetRegExp("ab*c");
  ASSERT_EQ(g.NrOfRegExpTokens(), 3);
  EXPECT_EQ(TGrepAccess::Token(g, 1).Action, taNormal);
  EXPECT_EQ(Text(TGrepAccess::Token(g, 1)), "a");
  EXPECT_EQ(TGrepAccess::Token(g, 2).Action, taMult0);
  EXPECT_EQ(Text(TGrepAccess::Token(g, 2)), "b");
  EXPECT_EQ(Text(TGrepAccess::Token(g, 3)), "c");
  // Indexes are clamped.
  EXPECT_EQ(Text(TGrepAccess::Token(g, 99)), "c");
  EXPECT_EQ(Text(TGrepAccess::Token(g, -1)), "a");

  g.SetRegExp("[^0-9]+");
  ASSERT_EQ(g.NrOfRegExpTokens(), 1);
  const TGrepToken t = TGrepAccess::Token(g, 1);
  EXPECT_EQ(t.Action, taMult1);
  // -1 tells a set from a text token, whose NumChars is a length of 0 or more.
  EXPECT_EQ(t.NumChars, -1);
  // Built in ascending order to agree with Members. The string includes code 0, so it has to be
  // put together character by character and not from a literal.
  std::string NoDigits;
  for (int c = 0; c < 256; ++c)
    if (c < '0' || c > '9') NoDigits += static_cast<char>(c);
  EXPECT_EQ(Members(t), NoDigits);

  g.SetRegExp("[z-a]");
  // The members are copied out now because the next SetRegExp replaces the token table. A reversed
  // range must select the same codes as the forward one.
  const std::string Reversed = Members(TGrepAccess::Token(g, 1));
  g.SetRegExp("[a-z]");
  EXPECT_EQ(Members(TGrepAccess::Token(g, 1)), Reversed);
  EXPECT_EQ(Reversed, "abcdefghijklmnopqrstuvwxyz");

  g.SetRegExp("[^]");
  // With nothing listed after the ^ there is nothing to exclude, so all 256 codes are members.
  EXPECT_EQ(Members(TGrepAccess::Token(g, 1)).size(), 256u);

  // Metacharacters are literal inside sets and groups.
  g.SetRegExp("[.$*]");
  EXPECT_EQ(Members(TGrepAccess::Token(g, 1)), "$*.");
  g.SetRegExp("(a.*[)");
  EXPECT_EQ(Text(TGrepAccess::Token(g, 1)), "a.*[");

  g.SetRegExp("(ab)(cd)*");
  // Adjacent groups join into one token, and the star then repeats "abcd" as a whole. Plain text
  // behaves differently: in "ab*c" the star splits off the "b" alone.
  ASSERT_EQ(g.NrOfRegExpTokens(), 1);
  EXPECT_EQ(TGrepAccess::Token(g, 1).Action, taMult0);
  EXPECT_EQ(Text(TGrepAccess::Token(g, 1)), "abcd");

  g.SetRegExp(".+");
  EXPECT_EQ(TGrepAccess::Token(g, 1).Action, taMult1);
  EXPECT_EQ(TGrepAccess::Token(g, 1).NumChars, 0);
}

TEST(Quor_stringl_grep, EscapesAndHexCodes) {
  TGrep g(nullptr);
  // The patterns are C++ literals, so "\\#41b" is the text \#41b: 41 is the code of "A" and the
  // "b" stays behind it. Only the first token is compared, which is enough because neighbouring
  // plain characters share one token.
  const struct {
    std::string Pattern;
    std::string FirstText;
  } Cases[] = {
      {"\\#41b", "Ab"},     // hexadecimal code
      {"\\#4zb", std::string("\x04") + "b"},  // digits stop at a non-digit, both consumed
      {"\\\\#41", "\\#41"},  // escaped backslash protects the escape
      {"a\\*", "a*"},       // escaped metacharacter
      {"a\\", std::string("a") + '\0'},  // a trailing backslash is code 0
      {"\\#e4", "\xC3\xA4"},  // codes above 127 become their UTF-8 character
  };
  for (const auto& c : Cases) {
    g.SetRegExp(c.Pattern);
    EXPECT_EQ(Text(TGrepAccess::Token(g, 1)), c.FirstText) << c.Pattern;
  }
  // A produced "*" is a quantifier.
  g.SetRegExp("a\\#2a");
  // Code 2a is "*", and it is put in before quantifiers are recognised, so the pattern acts as
  // "a*". The directly escaped "a\\*" above stays plain text.
  EXPECT_EQ(TGrepAccess::Token(g, 1).Action, taMult0);
}

// Start and End are byte positions counted from 1, and End is the last matched byte. An empty
// match therefore has End one below Start, as "^$" on "" with 1 and 0. Both are ignored when Found
// is false.
struct MatchCase {
  std::string Pattern;
  std::string Text;
  bool Found;
  int Start;
  int End;
};

void ExpectMatches(TGrep& g, const std::vector<MatchCase>& Cases) {
  for (const auto& c : Cases) {
    g.SetRegExp(c.Pattern);
    // No match can yield -7, so a position that was never written shows up in the comparison.
    int Pos = -7;
    const bool Found = g.MatchString(c.Text, Pos);
    EXPECT_EQ(Found, c.Found) << c.Pattern << " in " << c.Text;
    if (!c.Found) continue;
    EXPECT_EQ(Pos, c.Start) << c.Pattern << " in " << c.Text;
    EXPECT_EQ(g.MatchStartPos(), c.Start) << c.Pattern << " in " << c.Text;
    EXPECT_EQ(g.MatchEndPos(), c.End) << c.Pattern << " in " << c.Text;
  }
}

TEST(Quor_stringl_grep, MatchPositions) {
  TGrep g(nullptr);
  // With "(ab)(cd)*x" on "abcdabx", position 1 fails with no "abcd" (an "x" is needed, "a" is
  // there) and with one (again "a"); the later starts fail too until the "x" at 7 matches with no
  // repetition. With "z(ab)(cd)*" two copies of "abcd" fill bytes 2 to 9, and the rest "ab" is too
  // short for a third.
  ExpectMatches(g, {
                       {"ab*", "a", true, 1, 1},
                       {"a.*$", "abc", true, 1, 3},
                       {"ab?", "ab", true, 1, 2},
                       {"b", "aab", true, 3, 3},
                       {"ab*c", "xxabbbc", true, 3, 7},
                       {"ab*c", "xxabbbd", false, 0, 0},
                       {"ab*", "xabbby", true, 2, 5},  // the last repetition runs as far as it can
                       {"a+b", "caaab", true, 2, 5},
                       {"a+", "bbb", false, 0, 0},
                       {"[0-9]+", "ab12c", true, 3, 4},
                       {"[^0-9]+", "12ab3", true, 3, 4},
                       {"(ab)(cd)*x", "abcdabx", true, 7, 7},  // zero repetitions are tried first
                       {"z(ab)(cd)*", "zabcdabcdab", true, 1, 9},
                       {"x(ab)+", "xabab", true, 1, 5},
                       {"a.c", "xabc", true, 2, 4},
                       {"a.c", "ac", false, 0, 0},
                       {"c$", "abc", true, 3, 3},
                       {"b$", "abc", false, 0, 0},
                       {"^ab", "ab", true, 1, 2},
                       {"^ab", "cab", false, 0, 0},
                       {"^$", "", true, 1, 0},
                       {"a?b", "b", true, 1, 1},
                       {"colou?r", "the color", true, 5, 9},
                       {"[äö]x", "\xC3\xB6x", true, 1, 3},   // a set takes a whole character
                       {"a.b", "a\xE2\x82\xAC" "b", true, 1, 5},
                       {"[^a]", "\xE2\x82\xAC", true, 1, 3},  // above code 255: in negated sets
                       {"[a-z]", "\xE2\x82\xAC", false, 0, 0},
                       {"()", "abc", true, 1, 0},
                       {"[^x][^x]y", "\xE2\x82\xAC" "y", false, 0, 0},  // never inside a character
                       {"[^x]y", "a\xE2\x82\xAC" "y", true, 2, 5},
                   });
}

TEST(Quor_stringl_grep, LoneRepetitionMatchesEverything) {
  TGrep g(nullptr);
  g.SetRegExp("x*");
  // The match spans the whole text even where it holds no "x": "abc" gives 1 to 3, and the empty
  // text gives the empty match 1 to 0.
  for (const std::string s : {"", "abc", "xxxx"}) {
    int Pos = 0;
    EXPECT_TRUE(g.MatchString(s, Pos)) << s;
    EXPECT_EQ(Pos, 1);
    EXPECT_EQ(g.MatchStartPos(), 1);
    EXPECT_EQ(g.MatchEndPos(), static_cast<int>(s.size()));
  }
  // The start position stays set for later calls. Position 5 lies behind "abc", so nothing is
  // found there, yet an empty text still matches.
  g.SetSearchStartPos(5);
  int Pos = 0;
  EXPECT_FALSE(g.MatchString("abc", Pos));
  EXPECT_TRUE(g.MatchString("", Pos));
}

TEST(Quor_stringl_grep, SearchStartPos) {
  TGrep g(nullptr);
  EXPECT_EQ(g.SearchStartPos(), 1);
  int Pos = 0;
  g.SetRegExp("ab");
  g.SetSearchStartPos(2);
  // The search begins at byte 2, the "b", and so passes over the "ab" at 1. The position reported
  // still counts from the beginning of the text.
  EXPECT_TRUE(g.MatchString("abab", Pos));
  EXPECT_EQ(Pos, 3);
  g.SetSearchStartPos(4);
  // From byte 4 only the last "b" is left. A failed search sets Pos to 0 and does not leave the
  // old 3 in it.
  EXPECT_FALSE(g.MatchString("abab", Pos));
  EXPECT_EQ(Pos, 0);
  // ^ is tried only at the start position.
  g.SetRegExp("^ab");
  g.SetSearchStartPos(2);
  EXPECT_FALSE(g.MatchString("abab", Pos));
  // Positions outside the text read nothing outside it.
  g.SetRegExp("a");
  g.SetSearchStartPos(-5);
  EXPECT_TRUE(g.MatchString("ba", Pos));
  EXPECT_EQ(Pos, 2);
  g.SetRegExp("a*b*");
  g.SetSearchStartPos(100);
  EXPECT_FALSE(g.MatchString("ab", Pos));
  g.SetRegExp("b*$");
  g.SetSearchStartPos(3);
  // Position 3 is just behind "ab" and still a valid start: "b*" takes nothing, "$" holds, and the
  // empty match is reported as 3 to 2. Position 100 above is too far and fails.
  EXPECT_TRUE(g.MatchString("ab", Pos));
  EXPECT_EQ(Pos, 3);
  EXPECT_EQ(g.MatchEndPos(), 2);
}

TEST(Quor_stringl_grep, IgnoreCase) {
  TGrep g(nullptr);
  int Pos = 0;
  g.SetRegExp("ABC");
  EXPECT_FALSE(g.MatchString("xAbC", Pos));
  // The setter compiles the stored pattern again, so the new folding applies without another
  // SetRegExp.
  g.SetIgnoreCase(true);
  EXPECT_TRUE(g.MatchString("xAbC", Pos));
  EXPECT_EQ(Pos, 2);
  EXPECT_EQ(g.MatchEndPos(), 4);
  // Characters produced by hexadecimal codes fold too.
  g.SetRegExp("\\#41+");
  EXPECT_TRUE(g.MatchString("xaAa", Pos));
  EXPECT_EQ(g.MatchEndPos(), 4);
  g.SetRegExp("[A-C]+");
  EXPECT_TRUE(g.MatchString("xbB", Pos));
  EXPECT_EQ(Pos, 2);
  g.SetRegExp("ÄB");
  EXPECT_TRUE(g.MatchString("xäb", Pos));
  EXPECT_EQ(Pos, 2);
  // "ä" takes bytes 2 and 3, so the "b" sits at byte 4.
  EXPECT_EQ(g.MatchEndPos(), 4);
}

TEST(Quor_stringl_grep, EmptyPatternMatchesNothing) {
  TGrep g(nullptr);
  // Starts away from 0 to prove that the failed search writes it. An empty pattern finds nothing,
  // unlike "()", which matches the empty text at position 1.
  int Pos = 5;
  EXPECT_EQ(g.NrOfRegExpTokens(), 0);
  EXPECT_FALSE(g.MatchString("abc", Pos));
  EXPECT_EQ(Pos, 0);
}

TEST(Quor_stringl_grep, TableLimits) {
  TGrep g(nullptr);
  g.SetStopOnError(false);
  // Each "a." pair gives two tokens: 32 pairs fill the table exactly.
  std::string Full;
  for (int i = 0; i < 32; ++i) Full += "a.";
  g.SetRegExp(Full);
  EXPECT_EQ(g.LastError(), 0);
  EXPECT_EQ(g.NrOfRegExpTokens(), 64);
  int Pos = 0;
  // The leading "z" forces the match to begin at 2, and the 64 letters behind it satisfy the 64
  // tokens one by one.
  EXPECT_TRUE(g.MatchString("z" + std::string(64, 'a'), Pos));
  EXPECT_EQ(Pos, 2);

  // Text, a set and an end mark each need a token of their own. The group "(x)" does not join the
  // plain "a" behind it, so it also makes 65.
  for (const std::string& Over : {Full + "b", Full + "[x]", Full + "$", "(x)" + Full}) {
    g.SetRegExp(Over);
    EXPECT_EQ(g.LastError(), grepErrTooManyTokens) << Over;
    EXPECT_EQ(g.NrOfRegExpTokens(), 64);
  }
  g.SetStopOnError(true);
  EXPECT_THROW(g.SetRegExp(Full + "b"), EQuorStringlError);

  g.SetStopOnError(false);
  // One token holds at most 255 characters of text, and a group obeys the same limit as plain
  // text.
  g.SetRegExp(std::string(255, 'q'));
  EXPECT_EQ(g.LastError(), 0);
  g.SetRegExp(std::string(256, 'q'));
  EXPECT_EQ(g.LastError(), grepErrTextTooLong);
  g.SetRegExp("(" + std::string(256, 'q') + ")");
  EXPECT_EQ(g.LastError(), grepErrTextTooLong);
  // A set has slots for codes 0 to 255 only, so "€" is refused both as a member and as the end of
  // a range.
  g.SetRegExp("[a€]");
  EXPECT_EQ(g.LastError(), grepErrSetCode);
  g.SetRegExp("[a-€]");
  EXPECT_EQ(g.LastError(), grepErrSetCode);
}

TEST(Quor_stringl_grep, NestedRepetitionsStayFast) {
  TGrep g(nullptr);
  int Pos = 0;
  const std::string Run(3000, 'a');
  const auto Begin = std::chrono::steady_clock::now();
  // The run has no "b", so every way of sharing 3000 letters among five repetitions fails. Trying
  // them all one after another would not end in any useful time.
  g.SetRegExp("a*a*a*a*a*b");
  EXPECT_FALSE(g.MatchString(Run, Pos));
  g.SetRegExp("a*a*a*a*a*a*a*a*a*a*$");
  EXPECT_TRUE(g.MatchString(Run, Pos));
  EXPECT_EQ(Pos, 1);
  EXPECT_EQ(g.MatchEndPos(), 3000);
  g.SetRegExp("a*a*a*a*a*b");
  EXPECT_TRUE(g.MatchString(Run + "b", Pos));
  EXPECT_EQ(Pos, 1);
  EXPECT_EQ(g.MatchEndPos(), 3001);
  const double Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
  // The limit is generous so that a slow machine passes, while a search that grows with each added
  // repetition does not.
  EXPECT_LT(Seconds, 20.0);
}

TEST(Quor_stringl_grep, PrintRegExp) {
  TGrep g(nullptr);
  g.SetStopOnError(false);
  g.SetRegExp("^a[bc]x*[de]+.?(fg)*$");
  const test::ScopedTempFolder Dir("quor-grep");
  const std::string Name = Dir.Path("print.txt");
  g.PrintRegExp(Name);
  // Action names are right-aligned in nine columns, the kind in brackets appears only on repeated
  // or optional tokens, and the last line gives the state of the pattern. Lines end with CR LF.
  EXPECT_EQ(test::FileContents(Name),
            "    taBol: \r\n"
            " taNormal: a\r\n"
            "    taSet: bc\r\n"
            "  taMult0: (string) x\r\n"
            "  taMult1: (set) de\r\n"
            "   taOpti: (anychar) \r\n"
            "  taMult0: (string) fg\r\n"
            "    taEol: \r\n"
            "no errors\r\n");
  g.SetRegExp("a**");
  g.PrintRegExp(Name);
  // The second dump replaces the first one and is not appended to it.
  EXPECT_EQ(test::FileContents(Name),
            "  taMult0: (string) a\r\n"
            "*, ?, + have to be applied to groups or sets only\r\n");
  EXPECT_THROW(g.PrintRegExp(Dir.Path("missing/y.txt")), EInOutError);
  // A dump cut short, as by a full disk, raises and keeps the old file whole.
  const std::string Old = test::FileContents(Name);
  // The dump of this pattern differs from the one in the file, so finding the old contents
  // afterwards proves that nothing was replaced.
  g.SetRegExp("^a[bc]x*[de]+.?(fg)*$");
  {
    // The first line alone takes 13 bytes, so a limit of 20 cuts the dump inside the second. The
    // block ends the life of the limit before the file is read again.
    TSaveByteLimit Full(20);
    EXPECT_THROW(g.PrintRegExp(Name), EInOutError);
  }
  EXPECT_EQ(test::FileContents(Name), Old);
}

}  // namespace
}  // namespace quor
