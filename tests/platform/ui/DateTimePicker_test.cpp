// Tests of the date and time picker: its format letters, the default patterns from
// FormatSettings, fields stepped by the arrow keys and typed as digits, the date limits, and
// the drop-down calendar by mouse and keys, with a screenshot.
#include "platform/ui/DateTimePicker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

TDateTime At(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0) {
  return EncodeDate(Y, Mo, D) + EncodeTime(H, Mi, S, 0);
}

std::string Iso(TDateTime V) { return FormatPickerDateTime("yyyy-MM-dd HH:mm:ss", V); }

TEST(FormatPickerDateTime, LettersRunsAndQuotes) {
  const TDateTime v = At(2021, 3, 4, 15, 5, 9);  // a Thursday
  struct Case {
    const char* Format;
    const char* Expected;
  };
  const Case cases[] = {
      {"yyyy-MM-dd", "2021-03-04"},
      {"d/M/yy", "4/3/21"},
      {"dddd, MMMM d, yyyy", "Thursday, March 4, 2021"},
      {"ddd MMM y", "Thu Mar 1"},
      {"hh:mm:ss tt", "03:05:09 PM"},
      {"H:m:s t", "15:5:9 P"},
      {"'at' HH'h'", "at 15h"},
      {"'it''s' mm", "it's 05"},
      {"'open", "open"},  // an unclosed quote runs to the end
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPickerDateTime(c.Format, v), c.Expected) << c.Format;
  EXPECT_EQ(FormatPickerDateTime("h tt", At(2021, 3, 4)), "12 AM");
  EXPECT_EQ(FormatPickerDateTime("h tt", At(2021, 3, 4, 12)), "12 PM");
}

class PickerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    P = Make<TDateTimePicker>(Form.get(), Rect(10, 10, 196, 31));
    P->SetDateTime(At(2021, 1, 31, 10, 30));
    P->OnChange = [this](TObject*) { ++Changes; };
    ShowForm();
    P->SetFocus();
  }
  void Keys(std::initializer_list<Word> Ks) {
    for (Word k : Ks) H->SimulateKey(k);
  }
  TDateTimePicker* P = nullptr;
  int Changes = 0;
};

TEST_F(PickerTest, DefaultPatternsComeFromFormatSettings) {
  P->SetDateTime(At(2021, 3, 4, 15, 5, 9));
  EXPECT_EQ(P->Text(), "3/4/2021");
  P->SetDateFormat(dfLong);
  EXPECT_EQ(P->Text(), "Thursday, March 4, 2021");
  P->SetKind(dtkTime);
  EXPECT_EQ(P->Text(), "3:05:09 PM");
  P->SetFormat("HH:mm");
  EXPECT_EQ(P->Text(), "15:05");
}

TEST_F(PickerTest, ArrowKeysStepTheFocusedFieldAndWrap) {
  P->SetFormat("yyyy-MM-dd");
  Keys({VK_UP});  // year
  EXPECT_EQ(Iso(P->DateTime()), "2022-01-31 10:30:00");
  Keys({VK_RIGHT, VK_UP});  // February has no 31st: its last day
  EXPECT_EQ(Iso(P->DateTime()), "2022-02-28 10:30:00");
  Keys({VK_RIGHT, VK_UP});  // the day wraps within the month
  EXPECT_EQ(Iso(P->DateTime()), "2022-02-01 10:30:00");
  Keys({VK_DOWN, VK_DOWN});
  EXPECT_EQ(Iso(P->DateTime()), "2022-02-27 10:30:00");
  Keys({VK_RIGHT, VK_HOME, VK_LEFT, VK_DOWN});  // Right stays on the last field, Left on the first
  EXPECT_EQ(Iso(P->DateTime()), "2021-02-27 10:30:00");
  EXPECT_EQ(Changes, 6);
  P->SetKind(dtkTime);
  P->SetFormat("hh:mm tt");
  Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN});
  EXPECT_EQ(P->Text(), "11:30 PM");  // ten hours back past midnight
  Keys({VK_END, VK_UP});
  EXPECT_EQ(P->Text(), "11:30 AM");
  EXPECT_EQ(Iso(P->DateTime()), "2021-02-27 11:30:00");  // the day stays
}

TEST_F(PickerTest, TypedDigitsFillFieldsAndMoveOn) {
  P->SetFormat("dd.MM.yyyy");
  H->SimulateText("0512");
  EXPECT_EQ(P->Text(), "05.12.2021");
  EXPECT_EQ(P->FieldIndex(), 2);
  H->SimulateText("2024");
  EXPECT_EQ(P->Text(), "05.12.2024");
  Keys({VK_HOME});
  H->SimulateText("4");  // no day is forty-something: done at once
  EXPECT_EQ(P->FieldIndex(), 1);
  H->SimulateText("2.");  // a separator ends the month too
  EXPECT_EQ(P->Text(), "04.02.2024");
  EXPECT_EQ(P->FieldIndex(), 2);
  P->SetKind(dtkTime);
  P->SetFormat("hh:mm tt");
  H->SimulateText("0759p");
  EXPECT_EQ(P->Text(), "07:59 PM");
  H->SimulateText("a");
  EXPECT_EQ(P->Text(), "07:59 AM");
}

TEST_F(PickerTest, LimitsClampEveryChange) {
  P->SetFormat("yyyy-MM-dd");
  P->SetMinDate(At(2021, 1, 1));
  P->SetMaxDate(At(2021, 12, 31));
  P->SetDate(At(2020, 6, 1));
  EXPECT_EQ(Iso(P->DateTime()), "2021-01-01 10:30:00");
  P->SetDate(At(2021, 6, 15));
  Keys({VK_UP});
  EXPECT_EQ(Iso(P->DateTime()), "2021-12-31 10:30:00");
  P->SetDateTime(std::nan(""));  // not a date: ignored
  P->SetDateTime(1e9);           // beyond the year 9999: ignored
  EXPECT_EQ(Iso(P->DateTime()), "2021-12-31 10:30:00");
  P->SetMaxDate(0);
  P->SetDate(At(9999, 12, 31));
  Keys({VK_UP});  // the year stays within 9999
  EXPECT_EQ(Iso(P->DateTime()), "9999-12-31 10:30:00");
}

TEST_F(PickerTest, CalendarByMouseAndKeys) {
  P->SetFormat("yyyy-MM-dd");
  int ups = 0;
  P->OnCloseUp = [&](TObject*) { ++ups; };
  H->SimulateClick(P, P->Width() - 5, 10);  // the button
  ASSERT_TRUE(P->DroppedDown());
  // January 2021 starts on a Friday: row 0 holds Dec 27 .. Jan 2; the 13th is row 2, column 3.
  const TPoint o = P->SurfaceOrigin();
  const int left = o.X + 2, top = o.Y + P->Height() + 20 + 16 + 2;
  H->SimulateClick(Form.get(), left + 3 * 24 + 12, top + 2 * 16 + 8);
  EXPECT_FALSE(P->DroppedDown());
  EXPECT_EQ(Iso(P->DateTime()), "2021-01-13 10:30:00");
  EXPECT_EQ(ups, 1);

  H->SimulateKey(VK_DOWN, TShiftState{ssAlt});
  ASSERT_TRUE(P->DroppedDown());
  Keys({VK_RIGHT, VK_DOWN, VK_NEXT, VK_RETURN});  // +1 day, +7 days, next month
  EXPECT_EQ(Iso(P->DateTime()), "2021-02-21 10:30:00");

  Keys({VK_F4, VK_PRIOR, VK_ESCAPE});  // Escape changes nothing
  EXPECT_FALSE(P->DroppedDown());
  EXPECT_EQ(Iso(P->DateTime()), "2021-02-21 10:30:00");
  H->SimulateClick(P, P->Width() - 5, 10);
  H->SimulateClick(Form.get(), left + 12, top - 30);  // the header's left arrow: January
  H->SimulateClick(Form.get(), left + 6 * 24 + 12, top + 8);  // row 0, Saturday: Jan 2
  EXPECT_EQ(Iso(P->DateTime()), "2021-01-02 10:30:00");
  H->SimulateClick(P, P->Width() - 5, 10);
  H->SimulateClick(Form.get(), 290, 190);  // outside: closes
  EXPECT_FALSE(P->DroppedDown());
  EXPECT_EQ(Changes, 3);

  P->SetKind(dtkTime);  // a time has no calendar
  H->SimulateClick(P, P->Width() - 5, 10);
  EXPECT_FALSE(P->DroppedDown());
}

TEST_F(PickerTest, ClickSelectsTheField) {
  P->SetFormat("yyyy-MM-dd");
  H->SimulateClick(P, 4 + 2, 10);
  EXPECT_EQ(P->FieldIndex(), 0);
  H->SimulateClick(P, 150, 10);  // right of the text: the last field
  EXPECT_EQ(P->FieldIndex(), 2);
}

// The line under the weeks names today and picks it, within the date limits; without a date
// set it is the clock's.
TEST_F(PickerTest, TheTodayLinePicksToday) {
  P->SetFormat("yyyy-MM-dd");
  EXPECT_EQ(P->Today(), Date());
  struct Case {
    TDateTime Max;
    const char* Expected;
  };
  for (const Case& c : {Case{0, "2023-03-05 10:30:00"}, Case{At(2022, 6, 30), "2022-06-30 10:30:00"}}) {
    P->SetMaxDate(c.Max);
    P->SetToday(At(2023, 3, 5, 17));
    H->SimulateClick(P, P->Width() - 5, 10);
    ASSERT_TRUE(P->DroppedDown());
    const TPoint o = P->SurfaceOrigin();
    H->SimulateClick(Form.get(), o.X + 40, o.Y + P->Height() + 20 + 7 * 16 + 2 + 9);
    EXPECT_FALSE(P->DroppedDown());
    EXPECT_EQ(Iso(P->DateTime()), c.Expected);
  }
}

TEST_F(PickerTest, ScreenshotWithTheCalendarMatchesTheReference) {
  P->SetFormat("dddd, MMMM d, yyyy");
  P->SetToday(At(2021, 1, 20));
  H->SimulateKey(VK_F4);
  const ScopedTempFolder shots("quor-picker");
  H->SaveScreenshot(Form.get(), shots.Path("picker.png"));
  ExpectFileMatchesReference(shots.Path("picker.png"), "platform/ui/data/date_picker.png");
}

}  // namespace
}  // namespace quor::test
