// Tests of the base unit's shared declarations: XML name tables, the progress and abort hooks
// with their protocol, and the word tables whose odd entries other files depend on.
#include "base/Quor_quorbase.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quor {
namespace {

// Every value's name reads back as that value: catches a missing or duplicated entry.
template <std::size_t N>
void ExpectRoundTrip(const TXmlNames<N>& Table, const char* What) {
  // A lookup gives one index per name, so two equal entries cannot both read back as their own
  // position and one of them fails. The streamed table name and entry say which one it was.
  for (std::size_t i = 0; i < N; ++i)
    EXPECT_EQ(XmlNameToIndex(Table, Table[i]), static_cast<int>(i)) << What << " " << Table[i];
}

// Each table is listed by hand with its own name, because the template sees only the array and
// could not label a failure otherwise.
TEST(Quor_quorbase, XmlNamesReadBackAsTheirValues) {
  ExpectRoundTrip(xmlBkgFill, "xmlBkgFill");
  ExpectRoundTrip(xmlBoundingBox, "xmlBoundingBox");
  ExpectRoundTrip(xmlColorScheme, "xmlColorScheme");
  ExpectRoundTrip(xmlFigType, "xmlFigType");
  ExpectRoundTrip(xmlScaleType, "xmlScaleType");
  ExpectRoundTrip(xmlVerticalAlignment, "xmlVerticalAlignment");
  ExpectRoundTrip(xmlYearLength, "xmlYearLength");
  ExpectRoundTrip(xmlDateOrder, "xmlDateOrder");
  ExpectRoundTrip(xmlDateForTime, "xmlDateForTime");
  ExpectRoundTrip(xmlShadowStyle, "xmlShadowStyle");
  ExpectRoundTrip(xmlFrameStyle, "xmlFrameStyle");
  ExpectRoundTrip(xmlTimeFormat, "xmlTimeFormat");
  ExpectRoundTrip(xmlDirection, "xmlDirection");
  ExpectRoundTrip(xmlCrossHMode, "xmlCrossHMode");
  ExpectRoundTrip(xmlTxtLblAttachMode, "xmlTxtLblAttachMode");
  ExpectRoundTrip(xmlTxtLblMode, "xmlTxtLblMode");
  ExpectRoundTrip(xmlLanguage, "xmlLanguage");
  ExpectRoundTrip(xmlVarKind, "xmlVarKind");
  ExpectRoundTrip(xmlMouseBoxState, "xmlMouseBoxState");
  ExpectRoundTrip(xmlMouseActMode, "xmlMouseActMode");
  ExpectRoundTrip(xmlZoomState, "xmlZoomState");
  ExpectRoundTrip(xmlAlignment, "xmlAlignment");
  ExpectRoundTrip(xmlFontStyle, "xmlFontStyle");
}

// A round trip still passes when two names are swapped in a table, since each is found where it
// stands. These checks tie single names to their enumerators and so catch a wrong order.
TEST(Quor_quorbase, XmlNamesMatchTheValueNames) {
  EXPECT_STREQ(xmlMouseActMode[maZoomPanColors], "maZoomPanColors");
  EXPECT_STREQ(xmlMouseActMode[maRubberBand], "maRubberBand");
  EXPECT_STREQ(xmlTxtLblMode[tlsimple], "tlsimple");
  EXPECT_STREQ(xmlFrameStyle[fsEngraved], "fsEngraved");
  EXPECT_STREQ(xmlDateForTime[dtAllTicks], "dtAllTicks");
  EXPECT_STREQ(xmlFontStyle[fsStrikeOut], "fsStrikeOut");
  EXPECT_STREQ(xmlAlignment[2], "taCenter");
}

// Bool is the one value spelled differently, and lookups are case-sensitive.
TEST(Quor_quorbase, VarKindIsWrittenInLowerCase) {
  EXPECT_STREQ(xmlVarKind[Bool], "bool");
  EXPECT_EQ(XmlNameToIndex(xmlVarKind, "bool"), Bool);
  EXPECT_EQ(XmlNameToIndex(xmlVarKind, "Bool"), -1);
  EXPECT_EQ(XmlNameToIndex(xmlTxtLblMode, "tlSimple"), -1);
  // An empty name gives -1 like any other unknown text, not the first entry.
  EXPECT_EQ(XmlNameToIndex(xmlBkgFill, ""), -1);
}

TEST(Quor_quorbase, CSVDelimiters) {
  EXPECT_EQ(CSVDelimiters[csvComma], ',');
  EXPECT_EQ(CSVDelimiters[csvColon], ':');
  EXPECT_EQ(CSVDelimiters[csvSemicolon], ';');
  // Tab and the unknown delimiter are compared by character code: 9 for the tab, 0 for no known
  // delimiter.
  EXPECT_EQ(CSVDelimiters[csvTab], 9);
  EXPECT_EQ(CSVDelimiters[csvUnknown], 0);
}

TEST(Quor_quorbase, RectDoubleCornerViews) {
  TRectDouble R{1, 2, 3, 4};
  EXPECT_EQ(R.TopLeft().X, 1);
  EXPECT_EQ(R.TopLeft().Y, 2);
  EXPECT_EQ(R.BottomRight().X, 3);
  EXPECT_EQ(R.BottomRight().Y, 4);
  // Setting one corner writes Right and Bottom and must leave Left as it was.
  R.SetBottomRight({7, 8});
  EXPECT_EQ(R.Right, 7);
  EXPECT_EQ(R.Bottom, 8);
  EXPECT_EQ(R.Left, 1);
}

// ---- The progress and abort protocol

// A long-running routine as the numeric units write it: clears the abort flag, reports each
// step and leaves when asked. Returns the number of steps done.
int RunReportingRoutine(int Steps) {
  // A flag left over from an aborted job would end this one at its first step, so it is cleared
  // before the loop.
  AbortMathProc = false;
  for (int i = 1; i <= Steps; ++i)
    if (MathProcStep()) return i;
  return Steps;
}

// The hook is a plain function without state of its own, so the record and the abort point live
// here and SetUp resets them.
std::vector<double> Reported;
// Counts in these tests run upwards from 0 or more, so -1 matches none of them and means no abort.
double AbortAt = -1;

void RecordingFeedback(double StateCnt) {
  Reported.push_back(StateCnt);
  // Comparing doubles for equality is exact here, as the counter moves in whole steps.
  if (StateCnt == AbortAt) AbortMathProc = true;
}

// The hooks are shared by the whole process. A counter or callback left behind would shift the
// counts that the next test expects.
class Hooks : public ::testing::Test {
 protected:
  // Only the recorder is reset here; the hooks themselves are expected to be in their start state
  // already.
  void SetUp() override {
    Reported.clear();
    AbortAt = -1;
  }
  // Leaves the hooks as library loading set them, for whichever test runs next.
  void TearDown() override {
    MathFeedBackProc = nullptr;
    AbortMathProc = false;
    ProcStat = 0;
    LastProcStat = 0;
  }
};

TEST_F(Hooks, StartStateAndCountingWithoutFeedback) {
  EXPECT_EQ(ProcStat.load(), 0.0);
  EXPECT_EQ(MathFeedBackProc.load(), nullptr);
  EXPECT_FALSE(AbortMathProc.load());
  EXPECT_EQ(RunReportingRoutine(10), 10);
  EXPECT_EQ(ProcStat.load(), 10.0);
  // Nothing resets the counter between jobs.
  EXPECT_EQ(RunReportingRoutine(5), 5);
  EXPECT_EQ(ProcStat.load(), 15.0);
  EXPECT_EQ(LastProcStat.load(), 0.0);
}

TEST_F(Hooks, FeedbackSeesEachNewCount) {
  // Starting at 100 shows that the callback gets the running total and not the step number within
  // the job.
  ProcStat = 100;
  MathFeedBackProc = &RecordingFeedback;
  RunReportingRoutine(3);
  EXPECT_EQ(Reported, (std::vector<double>{101, 102, 103}));
}

TEST_F(Hooks, AbortFromFeedbackStopsAfterTheCurrentStep) {
  MathFeedBackProc = &RecordingFeedback;
  AbortAt = 4;
  // The callback sets the flag during the fourth step, and that same MathProcStep call already
  // returns true, so the routine leaves with 4. A flag read before the callback would give 5.
  EXPECT_EQ(RunReportingRoutine(10), 4);
  EXPECT_EQ(ProcStat.load(), 4.0);
  EXPECT_TRUE(AbortMathProc.load());
  // The next routine clears the flag at its start and runs to its end.
  AbortAt = -1;
  EXPECT_EQ(RunReportingRoutine(10), 10);
  // 4 steps from the aborted run plus 10 from the full one.
  EXPECT_EQ(ProcStat.load(), 14.0);
}

// No callback is installed, because the recorder's vector has no lock. A counter that read, added
// and wrote in separate operations would lose steps and end below 4 * 20000.
TEST_F(Hooks, StepsFromWorkerThreadsAreAllCounted) {
  std::vector<std::thread> Workers;
  for (int t = 0; t < 4; ++t)
    Workers.emplace_back([] {
      for (int i = 0; i < 20000; ++i) MathProcStep();
    });
  // The counter is read after every thread has ended, so the total is final.
  for (auto& w : Workers) w.join();
  EXPECT_EQ(ProcStat.load(), 80000.0);
}

// ---- Word tables

struct WordCase {
  // Both members point to text, and EXPECT_STREQ compares the characters, not the addresses.
  const char* Actual;
  const char* Expected;
};

// Months and weekdays are indexed from 1, with Monday as day 1, while number words start at 0. The
// comparison is exact, so accents, letter case and the trailing blank in the French February all
// count.
TEST(Quor_quorbase, WordTablesKeepTheirTexts) {
  const WordCase Cases[] = {
      {MonthShort[lgUnknown][1], "M01"},       {MonthLong[lgUnknown][12], "M12"},
      {MonthShort[lgEnglish][5], "May"},       {MonthLong[lgEnglish][9], "September"},
      {MonthShort[lgGerman][1], "Jän"},        {MonthLong[lgGerman][3], "März"},
      {MonthShort[lgFrench][6], "juin"},       {MonthLong[lgFrench][2], "février "},
      {MonthShort[lgFrench][12], "déc"},       {MonthShort[lgSpanish][12], "Dic"},
      {MonthLong[lgSpanish][5], "mai"},        {WeekDayShort[lgUnknown][7], "D07"},
      {WeekDayLong[lgEnglish][1], "Monday"},   {WeekDayLong[lgEnglish][7], "Sunday"},
      {WeekDayShort[lgGerman][4], "Do"},       {WeekDayLong[lgSpanish][3], "miércoles"},
      {WeekDayShort[lgSpanish][6], "sab"},     {NumWords[lgUnknown][0], "N00"},
      {NumWords[lgEnglish][12], "twelve"},     {NumWords[lgGerman][5], "fünf"},
      {NumWords[lgFrench][1], "celui"},        {NumWords[lgSpanish][11], "once"},
      {ISO639_2Char[lgUnknown], "??"},         {ISO639_3Char[lgUnknown], "???"},
      {ISO639_2Char[lgGerman], "de"},          {ISO639_3Char[lgFrench], "fre"},
      {LanguageID[lgUnknown][lgEnglish], "???"}, {LanguageID[lgEnglish][lgUnknown], "???"},
      {LanguageID[lgEnglish][lgGerman], "German"}, {LanguageID[lgGerman][lgFrench], "französisch"},
      {LanguageID[lgSpanish][lgSpanish], "español"}, {HTMLLat1Entities[160], "&nbsp;"},
      {HTMLLat1Entities[0xE9], "&eacute;"},    {HTMLLat1Entities[215], "&times;"},
      {HTMLLat1Entities[255], "&yuml;"},
  };
  for (const auto& c : Cases) EXPECT_STREQ(c.Actual, c.Expected);
}

TEST(Quor_quorbase, HtmlEntitiesAreCompleteReferences) {
  // The index is the Latin-1 character code itself, so the range covers 160 to 255 with both ends.
  for (int code = 160; code <= 255; ++code) {
    const std::string e = HTMLLat1Entities[code];
    // This one is an ASSERT because front() and back() below are undefined on an empty string.
    ASSERT_GE(e.size(), 4u) << code;
    EXPECT_EQ(e.front(), '&') << code;
    EXPECT_EQ(e.back(), ';') << code;
    // Eight characters is the length of the longest names, such as "&eacute;".
    EXPECT_LE(e.size(), 8u) << code;
  }
}

}  // namespace
}  // namespace quor
