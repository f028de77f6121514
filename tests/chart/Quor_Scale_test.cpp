// The axis engine: mapping, tick layout and label texts of linear, logarithmic and time-span
// axes, checked in the drawn pixels; degenerate ranges; caption and label placement.
#include "chart/Quor_Scale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "tests/chart/ScaleFixture.h"

namespace quor::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Label texts

TEST(Quor_Scale, FormatsTickValues) {
  struct Case {
    double v;
    int d;
    const char* text;
  } cases[] = {
      {0.2, 2, "0.20"},       {-1.5, 1, "-1.5"},      {100, 0, "100"},
      {1000000, -1, " 1.0E+06"}, {-2.5e-9, -1, "-2.5E-09"}, {1e150, -1, "********"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTickValue(c.v, c.d), c.text) << c.v;
}

TEST(Quor_Scale, ChoosesDecimalsFromTheRange) {
  // 2 - nint(ln r / 2.5): r = 10 gives 1, 1 gives 2, 0.1 gives 3, 50 gives 0.
  struct Case {
    int dec;
    double hi, lo;
    int want;
  } cases[] = {{-2, 10, 0, 1},   {-2, 1, 0, 2},   {-3, 0.1, 0, 3}, {-2, 50, 0, 0},
               {-2, 100, 0, 0},  {-2, 2e6, 0, -1}, {-2, 1e-4, 0, -1}, {5, 1, 0, 5},
               {-1, 1, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(AutoDecPlaces(c.dec, c.hi, c.lo), c.want) << c.hi;
  // Logarithmic: below 1 one decimal more per decade; -3 passes through.
  EXPECT_EQ(AutoDecPlacesLog(-2, 100, 0.01), 3);
  EXPECT_EQ(AutoDecPlacesLog(-2, 1000, 1), 0);
  EXPECT_EQ(AutoDecPlacesLog(-3, 1000, 1), -3);
  EXPECT_EQ(AutoDecPlacesLog(-2, 1e7, 1), -1);
}

TEST(Quor_Scale, WritesTimeSpans) {
  EXPECT_EQ(TimeSpanText(3725.5, true), " 01:02:05.500");
  EXPECT_EQ(TimeSpanText(3725.5, false), " 01:02:05");
  EXPECT_EQ(TimeSpanText(-61, false), "-00:01:01");
  EXPECT_EQ(TimeSpanText(360000, false), " 100:00:00");
  // Milliseconds that round up carry into the seconds and minutes.
  EXPECT_EQ(TimeSpanText(59.9996, true), " 00:01:00.000");
  EXPECT_EQ(TimeSpanText(3599.9999, true), " 01:00:00.000");
}

TEST(Quor_Scale, PicksUserTextsAndInscripts) {
  const char* want[] = {"a", "b", "c", "c", "c"};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(UserTickItem("a|b|c", k), want[k - 1]);
  EXPECT_EQ(UserTickItem("a|", 2), "");
  EXPECT_EQ(UserTickItem("", 1), "");
  EXPECT_EQ(ApplyScaleInscript("x=& m", "5"), "x=5 m");
  EXPECT_EQ(ApplyScaleInscript("x=", "5"), "x=5");
  EXPECT_EQ(ApplyScaleInscript("x=&", ""), "");
}

// ---------------------------------------------------------------------------------------------
// Mapping

TEST(Quor_Scale, MapsValuesToPixels) {
  TScale s(nullptr);
  s.SetBounds(0, 0, 420, 300);
  s.SetRange(0, 100);
  // span 420 - 20 - 20 - 1 = 379 pixels for 100 units.
  EXPECT_DOUBLE_EQ(s.ScaleFactor(), 3.79);
  EXPECT_EQ(s.ValueToPixel(0), 20);
  EXPECT_EQ(s.ValueToPixel(100), 399);
  EXPECT_DOUBLE_EQ(s.PixelToValue(399), 100);
  s.SetScaleType(sctYL);
  EXPECT_EQ(s.ValueToPixel(100), 20);   // RangeHigh at MarginTop
  EXPECT_EQ(s.ValueToPixel(0), 279);    // RangeLow at Height - MarginBottom - 1
  s.SetScaleType(sctXT);
  s.SetRange(100, 0);
  EXPECT_EQ(s.ValueToPixel(100), 20);
  EXPECT_EQ(s.ValueToPixel(0), 399);
  s.SetRange(1, 1000);
  s.SetLogarithmic(true);
  ASSERT_TRUE(s.Logarithmic());
  EXPECT_EQ(s.ValueToPixel(1), 20);
  EXPECT_EQ(s.ValueToPixel(1000), 399);
  EXPECT_EQ(s.ValueToPixel(10), 20 + 126);  // one third of 379, 126.33
  EXPECT_NEAR(s.PixelToValue(399), 1000, 1e-9);
  EXPECT_EQ(s.ValueToPixel(-5), 0);
  // Far-off values are limited, never wrapped.
  s.SetLogarithmic(false);
  EXPECT_EQ(s.ValueToPixel(1e300), 2147483647);
  EXPECT_EQ(s.ValueToPixel(-1e300), -2147483647);
}

TEST(Quor_Scale, KeepsARangeWhenEndsMeet) {
  TScale s(nullptr);
  s.SetRangeLow(5);
  s.SetRangeHigh(5);  // the low end steps below, so the axis still runs forward
  EXPECT_EQ(s.RangeLow(), 4);
  EXPECT_EQ(s.RangeHigh(), 5);
  s.SetRangeLow(5);
  EXPECT_EQ(s.RangeHigh(), 6);
  s.SetRange(7, 7);
  EXPECT_EQ(s.RangeLow(), 7);
  EXPECT_EQ(s.RangeHigh(), 8);
  s.SetRangeHigh(NAN);
  s.SetRangeLow(INFINITY);
  s.SetRange(0, -INFINITY);
  EXPECT_EQ(s.RangeLow(), 7);
  EXPECT_EQ(s.RangeHigh(), 8);
  // Where one unit is lost in the value's precision the ends would still meet: the other end
  // moves by the value's own size instead, and the axis keeps a mapping.
  s.SetBounds(0, 0, 420, 120);
  s.SetRange(1e17, 1e17);
  EXPECT_EQ(s.RangeHigh(), 2e17);
  EXPECT_EQ(s.ValueToPixel(1.5e17), 210);
  s.SetRangeHigh(1e17);
  EXPECT_EQ(s.RangeLow(), 0);
  s.SetRangeLow(DBL_MAX);
  s.SetRangeHigh(DBL_MAX);  // the low end moves down by the value's size, to zero
  EXPECT_EQ(s.RangeLow(), 0);
  EXPECT_EQ(s.RangeHigh(), DBL_MAX);
}

TEST(Quor_Scale, ClampsItsSettings) {
  TScale s(nullptr);
  struct Case {
    int in, minTicks;
  } ticks[] = {{1, 2}, {15, 10}, {0, 0}, {-4, 2}, {7, 7}};
  for (const Case& c : ticks) {
    s.SetMinTicks(c.in);
    EXPECT_EQ(s.MinTicks(), c.minTicks) << c.in;
  }
  s.SetDecPlaces(-5);
  EXPECT_EQ(s.DecPlaces(), -3);
  s.SetDecPlaces(20);
  EXPECT_EQ(s.DecPlaces(), 12);
  s.SetMarginLeft(-3);
  EXPECT_EQ(s.MarginLeft(), 0);
  s.SetLabelType(ftTime);
  EXPECT_EQ(s.DecPlaces(), 4);
}

TEST(Quor_Scale, TakesLogarithmicOnlyForPositiveRanges) {
  TScale s(nullptr);
  s.SetRange(0, 100);
  s.SetLogarithmic(true);
  EXPECT_FALSE(s.Logarithmic());
  s.SetRange(1, 100);
  s.SetLogarithmic(true);
  EXPECT_TRUE(s.Logarithmic());
  s.SetLabelType(ftDateTime);
  EXPECT_FALSE(s.Logarithmic());
  s.SetLogarithmic(true);
  EXPECT_FALSE(s.Logarithmic());
  // While loading the flag comes before the range.
  TScale l(nullptr);
  l.SetLoading(true);
  l.SetRange(0, 100);
  l.SetLogarithmic(true);
  EXPECT_TRUE(l.Logarithmic());
  l.Loaded();
  // A logarithmic flag over a range that is not positive maps linearly.
  EXPECT_FALSE(l.LogActive());
  EXPECT_EQ(l.ValueToPixel(50), 20 + 180);  // 359 / 2 = 179.5, half to even
}

// ---------------------------------------------------------------------------------------------
// Drawn axes

using ScaleAxis = ScaleDrawTest;

// The standard table of ranges: long tick values and label texts, and in the pixels the long
// ticks where the mapping puts them and one separate box per label.
TEST_F(ScaleAxis, DrawsTheTableOfRanges) {
  struct Case {
    const char* name;
    double lo, hi;
    bool log;
    TFigType type;
    std::vector<double> ticks;
    std::vector<std::string> labels;
  } cases[] = {
      {"0..1", 0, 1, false, ftNum, {0, 0.2, 0.4, 0.6, 0.8, 1},
       {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}},
      {"-1..1", -1, 1, false, ftNum, {-1, -0.5, 0, 0.5, 1},
       {"-1.00", "-0.50", "0.00", "0.50", "1.00"}},
      {"1e-9..1e-8", 1e-9, 1e-8, false, ftNum, {2e-9, 4e-9, 6e-9, 8e-9, 1e-8},
       {" 2.0E-09", " 4.0E-09", " 6.0E-09", " 8.0E-09", " 1.0E-08"}},
      {"1..1e6 log", 1, 1e6, true, ftNum, {1, 10, 100, 1e3, 1e4, 1e5, 1e6},
       {"1", "10", "100", "1000", "10000", "100000", "1000000"}},
      {"100..0", 100, 0, false, ftNum, {100, 80, 60, 40, 20, 0},
       {"100", "80", "60", "40", "20", "0"}},
      {"3 hours", 0, 10800, false, ftTime, {0, 3600, 7200, 10800},
       {" 00:00:00", " 01:00:00", " 02:00:00", " 03:00:00"}},
  };
  const int base = 40;
  S->SetScaleType(sctXT);
  S->SetShortTicks(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S->SetLogarithmic(false);
    S->SetLabelType(c.type);
    S->SetRange(c.lo, c.hi);
    S->SetLogarithmic(c.log);
    Draw(base);
    ASSERT_EQ(LabelValues.size(), c.ticks.size());
    for (size_t i = 0; i < c.ticks.size(); ++i)
      EXPECT_NEAR(LabelValues[i], c.ticks[i], 1e-9 * std::fabs(c.hi - c.lo));
    EXPECT_EQ(Labels, c.labels);
    EXPECT_EQ(TickList().size(), c.ticks.size());
    // Where the ticks should be: 20 + 379 * (share of the range), rounded.
    std::vector<int> want;
    for (double v : c.ticks) {
      const double share = c.log ? std::log(v / c.lo) / std::log(c.hi / c.lo)
                                 : (v - c.lo) / (c.hi - c.lo);
      want.push_back(int(std::nearbyint(20 + 379 * share)));
    }
    // Within a pixel: a share of exactly one half may round either way.
    std::vector<int> got = InkedColumns(Bmp, base + 5);
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_LE(std::abs(got[i] - want[i]), 1) << i;
    // One box per label, each over its tick unless pushed in from the right edge.
    const int h = Bmp.Canvas()->TextHeight("0");
    const auto runs = InkRuns(Bmp, base + 7, base + 7 + h);
    ASSERT_EQ(runs.size(), c.labels.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_GE(runs[i].First, 2);
      EXPECT_LE(runs[i].Last, 418);
      const bool atRight = runs[i].Last >= 400;
      if (!atRight) {
        EXPECT_LE(runs[i].First, want[i]);
        EXPECT_GE(runs[i].Last, want[i]);
      }
    }
  }
}

TEST_F(ScaleAxis, ListsEveryTickOnceOnBothOrientations) {
  S->SetRange(0, 100);
  S->SetMinTicks(5);
  S->SetScaleType(sctXT);
  Draw(40);
  // Long ticks 0, 10, ..., 100 with five short intervals each: 51 positions.
  EXPECT_EQ(S->NumTicks(), 51);
  const std::vector<double> horiz = TickList();
  EXPECT_EQ(InkedColumns(Bmp, 42).size(), 51u);  // short ticks reach 4 rows down
  EXPECT_EQ(InkedColumns(Bmp, 45).size(), 11u);
  EXPECT_EQ(Labels.front(), "0");
  EXPECT_EQ(Labels.back(), "100");

  S->SetBounds(0, 0, 120, 420);
  S->SetScaleType(sctYL);
  Draw(40);
  EXPECT_EQ(TickList(), horiz);  // each position once, as on the horizontal axis
  EXPECT_EQ(InkedRows(Bmp, 45).size(), 11u);  // long ticks are 6 pixels on vertical axes
  EXPECT_EQ(InkedRows(Bmp, 46).size(), 0u);
  // Labels right of the ticks, one box each, centred on the tick rows.
  const auto runs = InkRuns(Bmp, 48, 119, false);
  ASSERT_EQ(runs.size(), 11u);
  for (size_t i = 0; i < runs.size(); ++i) {
    const int row = int(std::nearbyint(20 + 379 * (1 - i / 10.0)));
    EXPECT_LE(std::abs((runs[10 - i].First + runs[10 - i].Last) / 2 - row), 2) << i;
  }
}

// Unit steps over a reversed range run from the high end down, within the range.
TEST_F(ScaleAxis, UnitStepsFollowAReversedRange) {
  S->SetMinTicks(0);
  S->SetRange(10, -10);
  S->SetScaleType(sctXB);
  Draw(40);
  const std::vector<double> ticks = TickList();
  ASSERT_FALSE(ticks.empty());
  for (double t : ticks) {
    EXPECT_GE(t, -10);
    EXPECT_LE(t, 10);
  }
  // The same positions as the forward range lists.
  S->SetRange(-10, 10);
  Draw(40);
  std::vector<double> forward = TickList();
  std::sort(forward.begin(), forward.end());
  std::vector<double> reversed = ticks;
  std::sort(reversed.begin(), reversed.end());
  EXPECT_EQ(reversed, forward);
}

TEST_F(ScaleAxis, TickEventsReportBasePoints) {
  S->SetScaleType(sctYR);
  S->SetBounds(0, 0, 120, 420);
  S->SetRange(0, 1);
  S->SetShortTicks(false);
  Draw(100);
  ASSERT_EQ(Ticks.size(), 6u);
  for (size_t i = 0; i < Ticks.size(); ++i) {
    EXPECT_EQ(TickPoints[i].X, 100);
    EXPECT_EQ(TickPoints[i].Y, S->ValueToPixel(Ticks[i]));
  }
  // sctYR ticks point left: columns 95..100.
  EXPECT_TRUE(Inked(Bmp, 95, TickPoints[0].Y));
  EXPECT_FALSE(Inked(Bmp, 94, TickPoints[0].Y));
  EXPECT_FALSE(Inked(Bmp, 101, TickPoints[0].Y));
}

TEST_F(ScaleAxis, LogarithmicAxisLabelsOneTwoFive) {
  S->SetScaleType(sctXT);
  S->SetRange(1, 1000);
  S->SetLogarithmic(true);
  S->SetMinTicks(5);  // 5 > 3 decades + 0.5: ticks at 2 and 5 too
  Draw(40);
  EXPECT_EQ(Labels, (std::vector<std::string>{"1", "2", "5", "10", "20", "50", "100", "200",
                                              "500", "1000"}));
  // Short ticks at 3, 4, 6, 7, 8, 9 of the first two decades and the long ones: 28 in all.
  EXPECT_EQ(S->NumTicks(), 28);
  S->SetDecPlaces(-3);
  Draw(40);
  EXPECT_EQ(Labels, (std::vector<std::string>{"0", "", "", "1", "", "", "2", "", "", "3"}));
  // Below one decade the axis is linear.
  S->SetDecPlaces(-2);
  S->SetRange(1, 5);
  Draw(40);
  EXPECT_EQ(Labels.front(), "1.0");
  EXPECT_EQ(Labels.back(), "5.0");
  // Decimals below 1 follow the smallest value, with trailing zeros dropped.
  S->SetRange(0.01, 10);
  S->SetMinTicks(3);
  Draw(40);
  EXPECT_EQ(Labels, (std::vector<std::string>{"0.01", "0.1", "1", "10"}));
}

TEST_F(ScaleAxis, LabelsLargeRangesInExponentForm) {
  S->SetScaleType(sctXT);
  S->SetRange(0, 2000000);
  S->SetShortTicks(false);
  Draw(40);
  EXPECT_EQ(Labels, (std::vector<std::string>{"0.0", " 5.0E+05", " 1.0E+06", " 1.5E+06",
                                              " 2.0E+06"}));
  // A tick a rounding error off zero is zero, never a tiny number.
  S->SetRange(-0.3, 0.3);
  Draw(40);
  ASSERT_EQ(Labels.size(), 7u);
  EXPECT_EQ(Labels[3], "0.00");
  EXPECT_EQ(LabelValues[3], 0.0);
  // DecPlaces 0 leaves ticks between whole numbers unlabelled.
  S->SetRange(0, 1);
  S->SetDecPlaces(0);
  Draw(40);
  EXPECT_EQ(Labels, (std::vector<std::string>{"0", "", "", "", "", "1"}));
}

TEST_F(ScaleAxis, AppliesUserTextsInscriptsAndHandlers) {
  S->SetScaleType(sctXT);
  S->SetRange(0, 4);
  S->SetMinTicks(4);
  S->SetDecPlaces(0);
  S->SetLabelType(ftUserText);
  S->SetUserTickText("a|b|c");
  Draw(40);
  EXPECT_EQ(Labels, (std::vector<std::string>{"a", "b", "c", "c", "c"}));
  S->SetLabelType(ftNum);
  S->SetScaleInscript("x=& m");
  Draw(40);
  EXPECT_EQ(Labels[1], "x=1 m");
  // A handler's text is what is drawn: an empty one leaves no ink at all.
  S->SetScaleInscript("");
  Replace = [](double, const std::string&) { return std::string(); };
  Draw(40);
  EXPECT_TRUE(InkRuns(Bmp, 47, 70).empty());
  S->SetLabelType(ftNoFigs);
  Replace = nullptr;
  Draw(40);
  EXPECT_TRUE(Labels.empty());
  EXPECT_EQ(InkedColumns(Bmp, 45).size(), 5u);
}

TEST_F(ScaleAxis, TimeSpanAxisStepsAndShortTicks) {
  S->SetScaleType(sctXT);
  S->SetLabelType(ftTime);
  S->SetRange(0, 3600);
  S->SetMinTicks(4);  // 900 s a tick: the 600 s step with 5 subdivisions
  Draw(40);
  ASSERT_EQ(Labels.size(), 7u);
  EXPECT_EQ(Labels[1], " 00:10:00");
  EXPECT_EQ(Labels[6], " 01:00:00");
  EXPECT_EQ(S->NumTicks(), 31);
  // A vertical axis lists the same positions, each once.
  const std::vector<double> horiz = TickList();
  S->SetScaleType(sctYL);
  Draw(40);
  EXPECT_EQ(TickList(), horiz);
  S->SetScaleType(sctXT);
  // Short steps label milliseconds.
  S->SetRange(0, 2);
  Draw(40);
  EXPECT_EQ(Labels[1], " 00:00:00.500");
  // A reversed span still reaches both ends.
  S->SetRange(3600, 0);
  Draw(40);
  EXPECT_EQ(Labels.front(), " 01:00:00");
  EXPECT_EQ(Labels.back(), " 00:00:00");
  // Spans beyond what a day step covers go to the numeric axis.
  S->SetRange(0, 1e7);
  Draw(40);
  EXPECT_EQ(Labels.front(), "0.0");
}

// Ranges the layout cannot divide: each gives a bounded, drawn axis.
TEST_F(ScaleAxis, DegenerateRangesGiveDefinedAxes) {
  struct Case {
    const char* name;
    double lo, hi;
    bool log;
    int minTicks;
    TFigType type;
    int width;
  } cases[] = {
      {"one ulp", 1, std::nextafter(1.0, 2.0), false, 3, ftNum, 420},
      {"huge ends", -1e308, 1e308, false, 3, ftNum, 420},
      {"unit steps on a wide range", 0, 1e12, false, 0, ftNum, 420},
      {"unit steps, time", 0, 1e9, false, 0, ftTime, 420},
      {"unit steps, calendar", 0, 2e6, false, 0, ftDateTime, 420},
      {"400 decades", 1e-100, 1e308, true, 10, ftNum, 420},
      {"no room", 0, 1, false, 3, ftNum, 30},
      {"far off", 1e15, 1e15 + 0.5, false, 10, ftNum, 420},
  };
  S->SetScaleType(sctXT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S->SetLogarithmic(false);
    S->SetLabelType(c.type);
    S->SetBounds(0, 0, c.width, 120);
    S->SetRange(c.lo, c.hi);
    S->SetLogarithmic(c.log);
    S->SetMinTicks(c.minTicks);
    Draw(40);
    EXPECT_LE(S->NumTicks(), TScale::MaxTicks);
    EXPECT_TRUE(std::isfinite(S->ScaleFactor()));
    EXPECT_LE(Ticks.size(), 6000u);
  }
  // Decades below the smallest normal double: powers of ten run out to zero.
  S->SetRangeLow(5e-324);
  Draw(40);
  EXPECT_LE(S->NumTicks(), TScale::MaxTicks);
  // A logarithmic flag over values below zero draws the linear axis.
  S->SetBounds(0, 0, 420, 120);
  S->SetLabelType(ftNum);
  S->SetDecPlaces(-2);
  S->SetMinTicks(3);
  S->SetRange(1, 100);
  S->SetLogarithmic(true);
  S->SetRangeLow(-100);
  Draw(40);
  EXPECT_EQ(Labels.front(), "-100");
  EXPECT_EQ(Labels.back(), "100");
}

TEST_F(ScaleAxis, PushesWideLabelsInFromTheRightEdge) {
  S->SetScaleType(sctXT);
  S->SetRange(0, 1);
  S->SetShortTicks(false);
  const std::string wide(40, 'W');
  Replace = [&](double V, const std::string& T) { return V > 0.9 ? wide : std::string(); };
  Draw(40);
  const int w = Bmp.Canvas()->TextWidth(wide);
  ASSERT_GT(w, 300);
  const auto runs = InkRuns(Bmp, 47, 70);
  ASSERT_EQ(runs.size(), 1u);
  // Starts at Width - 2 (w div 2) - 2, so it ends about 2 pixels before the edge.
  EXPECT_NEAR(runs[0].First, 420 - 2 * (w / 2) - 2, 2);
  EXPECT_LE(runs[0].Last, 418);
  // A label on a tick near the left edge never starts left of column 2.
  Replace = [&](double V, const std::string& T) { return V < 0.1 ? wide : std::string(); };
  S->SetMarginLeft(0);
  Draw(40);
  EXPECT_GE(InkRuns(Bmp, 47, 70).at(0).First, 2);
}

TEST_F(ScaleAxis, PlacesTheCaption) {
  S->SetScaleType(sctXT);
  S->SetShortTicks(false);
  S->SetLabelType(ftNoFigs);
  S->SetCaption("Volt");
  S->SetCaptionPosY(30);
  const int w = Bmp.Canvas()->TextWidth("Volt");
  struct Case {
    TScaleUnitAnchor anchor;
    TAlignment align;
    int left;  // the caption's left edge
  } cases[] = {
      {uaSclTopLft, taLeftJustify, 20 + 4},
      {uaSclCenter, taCenter, 20 + 190 + 4 - w / 2},
      {uaSclBotRgt, taRightJustify, 400 + 4 - w},
  };
  for (const Case& c : cases) {
    S->SetCaptionAnchor(c.anchor);
    S->SetCaptionAlignment(c.align);
    Draw(40);
    const auto runs = InkRuns(Bmp, 70, 119, true, 6);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].First, c.left, 1) << int(c.anchor);
    EXPECT_LE(runs[0].Last, c.left + w);
  }
}

// Labels that would touch take the next larger step: the next 1-2-5 step on a linear axis,
// first no 2s and 5s and then every other, every fifth ... decade on a logarithmic one, the next
// table step on a time axis. Between the ticks of two neighbouring labels the label band keeps
// a blank's width free (a row on vertical axes), and the labelled values keep an even step.
TEST_F(ScaleAxis, CrowdedLabelsTakeTheNextLargerStep) {
  struct Case {
    const char* name;
    TScaleType type;
    int length;  // pixels along the axis, margins included
    double lo, hi;
    bool log;
    TFigType figs;
    std::vector<std::string> want;  // empty: only the layout is checked
  } cases[] = {
      // 660..800 in 10s would put a label every 8 pixels; 20s still touch, 50s stand apart.
      {"short axis", sctXT, 150, 660, 800, false, ftNum, {"700", "750", "800"}},
      {"exponent labels", sctXT, 200, 0, 2e7, false, ftNum, {}},
      {"low vertical axis", sctYL, 110, 0, 1, false, ftNum, {}},
      {"reversed", sctXT, 150, 800, 660, false, ftNum, {"800", "750", "700"}},
      {"400 decades", sctXT, 420, 1e-99, 1e301, true, ftNum, {}},
      {"400 decades, vertical", sctYL, 300, 1e-99, 1e301, true, ftNum, {}},
      {"decades without 2 and 5", sctXT, 200, 1, 1e4, true, ftNum, {"1", "10", "100", "1000",
                                                                     "10000"}},
      {"every other decade", sctXT, 150, 1, 1e4, true, ftNum, {"1", "100", "10000"}},
      {"hours", sctXT, 150, 0, 36000, false, ftTime, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool horiz = c.type == sctXT;
    S->SetLogarithmic(false);
    S->SetScaleType(c.type);
    S->SetBounds(0, 0, horiz ? c.length : 120, horiz ? 120 : c.length);
    S->SetLabelType(c.figs);
    S->SetMinTicks(10);
    S->SetRange(c.lo, c.hi);
    S->SetLogarithmic(c.log);
    Draw(40);
    std::vector<double> at;
    std::vector<std::string> texts;
    for (size_t i = 0; i < Labels.size(); ++i)
      if (!Labels[i].empty()) {
        at.push_back(LabelValues[i]);
        texts.push_back(Labels[i]);
      }
    ASSERT_GE(at.size(), 2u);
    if (!c.want.empty()) EXPECT_EQ(texts, c.want);
    // An even step: equal differences, or equal ratios on a logarithmic axis.
    auto step = [&](size_t i) {
      return c.log ? std::log10(at[i + 1] / at[i]) : at[i + 1] - at[i];
    };
    for (size_t i = 1; i + 1 < at.size(); ++i)
      EXPECT_NEAR(step(i), step(0), 1e-9 * std::fabs(step(0)));
    // Blank pixels of the label band (below a horizontal axis, right of a vertical one)
    // between each pair of neighbouring labelled ticks.
    const int h = Bmp.Canvas()->TextHeight("0");
    auto inkAcross = [&](int P) {
      if (horiz) {
        for (int y = 47; y < 47 + h; ++y)
          if (Inked(Bmp, P, y)) return true;
        return false;
      }
      for (int x = 48; x < Bmp.Width(); ++x)
        if (Inked(Bmp, x, P)) return true;
      return false;
    };
    for (size_t i = 0; i + 1 < at.size(); ++i) {
      int a = S->ValueToPixel(at[i]), b = S->ValueToPixel(at[i + 1]);
      if (a > b) std::swap(a, b);
      ASSERT_GE(a, 0);
      ASSERT_LT(b, horiz ? Bmp.Width() : Bmp.Height());
      int blank = 0;
      for (int p = a; p <= b; ++p) blank += !inkAcross(p);
      EXPECT_GE(blank, horiz ? 4 : 1) << texts[i] << " | " << texts[i + 1];
    }
  }
}

// 400 decades on 420 pixels: a handful of labels and ticks, not a black bar.
TEST_F(ScaleAxis, FourHundredDecadesLeaveTheAxisReadable) {
  S->SetScaleType(sctXT);
  S->SetRange(1e-99, 1e301);
  S->SetLogarithmic(true);
  S->SetMinTicks(10);
  Draw(40);
  EXPECT_LE(S->NumTicks(), 20);
  // One separate box of ink per label (exponents beyond two digits read as asterisks).
  const int h = Bmp.Canvas()->TextHeight("0");
  EXPECT_EQ(InkRuns(Bmp, 47, 47 + h).size(), Labels.size());
  EXPECT_LE(Labels.size(), 10u);
  EXPECT_EQ(InkedColumns(Bmp, 45).size(), Labels.size());  // long ticks reach 7 rows down
  ExpectMatchesReference(Bmp, "log_400_decades.png");
}

}  // namespace
}  // namespace quor::test
