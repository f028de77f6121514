// Calendar axes: the choice of years, months, days or times of day, their ticks across month
// and year boundaries, label patterns, date lines and the messages for unusable ranges.
#include <cmath>

#include "chart/Quor_Scale.h"
#include "platform/core/DateTime.h"
#include "tests/chart/ScaleFixture.h"

namespace quor::test {
namespace {

class ScaleCalendar : public ScaleDrawTest {
 protected:
  void SetUp() override {
    ScaleDrawTest::SetUp();
    S->SetScaleType(sctXT);
    S->SetLabelType(ftDateTime);
    S->SetShortTicks(false);
  }
  static double Day(int Y, int M, int D, int H = 0, int N = 0) {
    return EncodeDate(Y, M, D) + (H * 60 + N) / 1440.0;
  }
};

using Strings = std::vector<std::string>;

TEST_F(ScaleCalendar, ChoosesTheKindFromTheSpanPerTick) {
  struct Case {
    const char* name;
    double lo, hi;
    int minTicks;
    Strings labels;
  } cases[] = {
      {"years, 2 a tick", Day(2020, 1, 1), Day(2030, 1, 1), 5,
       {"2020", "2022", "2024", "2026", "2028", "2030"}},
      // 90 days over 3 ticks: days with the 28-day step; 92 days: months.
      {"90 days", Day(2025, 1, 1), Day(2025, 4, 1), 3,
       {"01-Jan-2025", "29-Jan-2025", "26-Feb-2025", "26-Mar-2025"}},
      {"92 days", Day(2025, 1, 1), Day(2025, 4, 3), 3, {"Jan-2025", "Feb-2025", "Mar-2025", "Apr-2025"}},
      {"6 hours, 6 ticks: minutes", Day(2026, 1, 5, 6), Day(2026, 1, 5, 12), 6,
       {"06:00", "06:30", "07:00", "07:30", "08:00", "08:30", "09:00", "09:30", "10:00", "10:30",
        "11:00", "11:30", "12:00"}},
  };
  S->DateFormat()->SetDateForTime(dtNone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S->SetRange(c.lo, c.hi);
    S->SetMinTicks(c.minTicks);
    Draw(40);
    EXPECT_EQ(Labels, c.labels);
  }
}

// A day axis across the turn of a year, and a month axis across another: tick values, labels,
// ticks where the mapping puts them and one box per label.
TEST_F(ScaleCalendar, CrossesMonthAndYearBoundaries) {
  struct Case {
    const char* name;
    double lo, hi;
    std::vector<double> ticks;
    Strings labels;
  } cases[] = {
      {"days", Day(2025, 12, 20), Day(2026, 1, 10),
       {Day(2025, 12, 24), Day(2025, 12, 31), Day(2026, 1, 7)},
       {"24-Dec-2025", "31-Dec-2025", "07-Jan-2026"}},
      {"months", Day(2025, 10, 1), Day(2026, 3, 1),
       {Day(2025, 10, 1), Day(2025, 11, 1), Day(2025, 12, 1), Day(2026, 1, 1), Day(2026, 2, 1),
        Day(2026, 3, 1)},
       {"Oct-2025", "Nov-2025", "Dec-2025", "Jan-2026", "Feb-2026", "Mar-2026"}},
  };
  S->SetMinTicks(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S->SetRange(c.lo, c.hi);
    Draw(40);
    EXPECT_EQ(LabelValues, c.ticks);
    EXPECT_EQ(Labels, c.labels);
    std::vector<int> want;
    for (double v : c.ticks) want.push_back(int(std::nearbyint(20 + 379 * (v - c.lo) / (c.hi - c.lo))));
    const std::vector<int> got = InkedColumns(Bmp, 45);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_LE(std::abs(got[i] - want[i]), 1);
    const auto runs = InkRuns(Bmp, 47, 47 + Bmp.Canvas()->TextHeight("0"));
    ASSERT_EQ(runs.size(), c.labels.size());
    for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_LT(runs[i].Last + 3, runs[i + 1].First);
  }
  // With short ticks every day of the day axis is a tick; the weekly ones stay long.
  S->SetShortTicks(true);
  S->SetRange(Day(2025, 12, 20), Day(2026, 1, 10));
  Draw(40);
  EXPECT_EQ(S->NumTicks(), 22);
  EXPECT_EQ(Labels, (Strings{"24-Dec-2025", "31-Dec-2025", "07-Jan-2026"}));
  EXPECT_EQ(InkedColumns(Bmp, 45).size(), 3u);
}

TEST_F(ScaleCalendar, KeepsTheFirstMonthWhenTheRangeStartsOnIt) {
  S->SetMinTicks(3);  // four months a tick: the 3-month step
  S->SetRange(Day(2025, 1, 1), Day(2026, 1, 1));
  Draw(40);
  EXPECT_EQ(Labels, (Strings{"Jan-2025", "Apr-2025", "Jul-2025", "Oct-2025", "Jan-2026"}));
  // From the middle of January the first step month is April.
  S->SetRange(Day(2025, 1, 15), Day(2026, 1, 1));
  Draw(40);
  EXPECT_EQ(Labels.front(), "Apr-2025");
}

TEST_F(ScaleCalendar, WritesLabelsInTheDateFormat) {
  TDTLabel* f = S->DateFormat();
  f->SetDateForTime(dtNone);
  S->SetMinTicks(6);
  S->SetRange(Day(2026, 1, 5, 12), Day(2026, 1, 6));  // two hours a tick
  struct Case {
    TTimeFormat format;
    Strings labels;
  } cases[] = {
      {tfHHMMSS, {"12:00", "14:00", "16:00", "18:00", "20:00", "22:00", "00:00"}},
      {tfHHhMM, {"12h", "14h", "16h", "18h", "20h", "22h", "0h"}},
      {tfAMPM, {"12pm", "2pm", "4pm", "6pm", "8pm", "10pm", "12am"}},
  };
  for (const Case& c : cases) {
    f->SetTimeFormat(c.format);
    Draw(40);
    EXPECT_EQ(Labels, c.labels) << int(c.format);
  }
  // Years with two digits or none, numbered months, another order and separator.
  f->SetTimeFormat(tfHHMMSS);
  S->SetRange(Day(2025, 12, 20), Day(2026, 1, 10));
  S->SetMinTicks(3);
  f->SetYearLength(ylYY);
  f->SetMonthName(false);
  f->SetDateOrder(doYYMMDD);
  f->SetDateSeparator('/');
  Draw(40);
  EXPECT_EQ(Labels, (Strings{"25/12/24", "25/12/31", "26/01/07"}));
  f->SetYearLength(ylNone);
  f->SetDateOrder(doMMDDYY);
  Draw(40);
  EXPECT_EQ(Labels, (Strings{"12/24/", "12/31/", "01/07/"}));
}

TEST_F(ScaleCalendar, DrawsDateLinesAsTheSettingSays) {
  S->SetMinTicks(3);
  S->SetRange(Day(2026, 1, 5, 22), Day(2026, 1, 6, 4));  // 22:00 to 04:00, two hours a tick
  struct Case {
    TDateForTime mode;
    Strings texts;  // labels and date lines in drawing order
  } cases[] = {
      {dtNone, {"22:00", "00:00", "02:00", "04:00"}},
      {dtOnePerChart, {"22:00", "05-Jan-2026", "00:00", "02:00", "04:00"}},
      {dtOnePerDay, {"22:00", "05-Jan-2026", "00:00", "06-Jan-2026", "02:00", "04:00"}},
      {dtAllTicks,
       {"22:00", "05-Jan-2026", "00:00", "06-Jan-2026", "02:00", "06-Jan-2026", "04:00",
        "06-Jan-2026"}},
  };
  const int h = Bmp.Canvas()->TextHeight("0");
  for (const Case& c : cases) {
    S->DateFormat()->SetDateForTime(c.mode);
    Draw(40);
    EXPECT_EQ(Labels, c.texts) << int(c.mode);
  }
  // The date lines stand one text height below the time labels.
  S->DateFormat()->SetDateForTime(dtOnePerDay);
  Draw(40);
  EXPECT_EQ(InkRuns(Bmp, 47, 47 + h - 1).size(), 4u);
  EXPECT_EQ(InkRuns(Bmp, 47 + h, 47 + 2 * h - 1).size(), 2u);
}

TEST_F(ScaleCalendar, ReadsNegativeValuesAsContinuousTime) {
  // -1.25 is 1899-12-28 18:00: the day is the largest integer below the value.
  S->SetMinTicks(6);
  S->SetRange(-1.5, -1.0);
  TDTLabel* f = S->DateFormat();
  f->SetDateOrder(doYYMMDD);
  f->SetMonthName(false);
  f->SetDateForTime(dtAllTicks);
  Draw(40);
  ASSERT_GE(Labels.size(), 8u);
  EXPECT_EQ(Labels[0], "12:00");
  EXPECT_EQ(Labels[1], "1899-12-28");
  EXPECT_DOUBLE_EQ(LabelValues[6], -1.25);
  EXPECT_EQ(Labels[6], "18:00");
  EXPECT_EQ(Labels[7], "1899-12-28");
}

// A short axis takes larger calendar steps until its labels stand apart: 12 hours on 150
// pixels would put "00:00" .. "12:00" every 18 pixels at two hours a tick; three hours still
// touch, six do not.
TEST_F(ScaleCalendar, CrowdedLabelsTakeALargerStep) {
  S->DateFormat()->SetDateForTime(dtNone);
  S->SetBounds(0, 0, 150, 120);
  S->SetMinTicks(6);
  const double d = Day(2026, 1, 5);
  S->SetRange(d, d + 0.5);
  Draw(40);
  EXPECT_EQ(Labels, (Strings{"00:00", "06:00", "12:00"}));
  const int h = Bmp.Canvas()->TextHeight("0");
  EXPECT_EQ(InkRuns(Bmp, 47, 47 + h).size(), 3u);
  // On the roomy axis the step asked for stays.
  S->SetBounds(0, 0, 420, 120);
  Draw(40);
  EXPECT_EQ(Labels.size(), 7u);
}

TEST_F(ScaleCalendar, ShowsMessagesForUnusableRanges) {
  TCanvas* c = Bmp.Canvas();
  c->SetFont(S->Font());
  struct Case {
    const char* name;
    double lo, hi;
    const char* message;
  } cases[] = {
      {"before year 1", -693594, 0, "invalid DateTime scale"},
      {"past the end", 0, 3000001, "invalid DateTime scale"},
      {"2 seconds", Day(2026, 1, 5), Day(2026, 1, 5) + 2 / 86400.0, "DateTime range is below 1 second"},
  };
  S->SetMinTicks(5);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    S->SetRange(k.lo, k.hi);
    Draw(40);
    EXPECT_EQ(S->NumTicks(), 0);
    const auto runs = InkRuns(Bmp, 47, 70, true, 8);
    ASSERT_EQ(runs.size(), 1u);
    // Centred on the middle of the axis, as wide as the message.
    EXPECT_NEAR(runs[0].Last - runs[0].First + 1, c->TextWidth(k.message), 3);
    EXPECT_NEAR((runs[0].First + runs[0].Last) / 2.0, 209.5, 3);
  }
  // Vertical axes resolve hundredths of a second: 0.4 s a tick, the 0.2 s step.
  S->SetBounds(0, 0, 160, 420);
  S->SetScaleType(sctYL);
  S->DateFormat()->SetDateForTime(dtNone);
  Draw(40);
  ASSERT_EQ(Labels.size(), 11u);
  EXPECT_EQ(Labels[0], "00:00:00.000");
  EXPECT_EQ(Labels[1], "00:00:00.200");
  EXPECT_EQ(Labels[10], "00:00:02.000");
  // Milliseconds always take three digits: 50 ms must not read like half a second.
  const double t0 = Day(2026, 1, 5) + 12 / 24.0;
  S->SetRange(t0, t0 + 0.16 / 86400);  // 0.15 would lose a hair to the day count
  S->SetMinTicks(3);
  Draw(40);
  EXPECT_EQ(Labels, (std::vector<std::string>{"12:00:00.000", "12:00:00.050", "12:00:00.100",
                                              "12:00:00.150"}));
  // The invalid message on a vertical axis: three words on three lines.
  S->SetRange(0, 3000001);
  Draw(40);
  EXPECT_EQ(InkRuns(Bmp, 42, 159, false, 2).size(), 3u);
}

}  // namespace
}  // namespace quor::test
