// The chart's axis settings and background settings: window rules, notifications, copying, and
// how settings reach an axis engine.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "chart/Quor_rchart.h"

namespace quor::test {
namespace {

// Counts the notifications of a settings object.
struct Changes {
  template <class T>
  explicit Changes(T& Obj) {
    Obj.OnChange = [this](TObject*) { ++N; };
  }
  int N = 0;
};

TEST(Quor_rchart_scaleprops, StartsWithTheDocumentedDefaults) {
  TScalePropsHoriz h;
  TScalePropsVert v;
  EXPECT_EQ(h.RangeLow(), 0);
  EXPECT_EQ(h.RangeHigh(), 1);
  EXPECT_EQ(h.DecPlaces(), -2);
  EXPECT_EQ(h.MinTicks(), 3);
  EXPECT_TRUE(h.ShortTicks());
  EXPECT_TRUE(h.Loading());
  EXPECT_FALSE(h.Visible());
  EXPECT_EQ(h.MinRange(), 1e-10);
  EXPECT_EQ(h.ScaleType(), sctXT);
  EXPECT_EQ(h.CaptionAlignment(), taCenter);
  EXPECT_EQ(h.ScaleLocation(), slBottom);
  EXPECT_EQ(v.ScaleLocation(), slLeft);
  EXPECT_EQ(h.DateFormat()->DateSeparator(), '-');
  EXPECT_EQ(h.DateFormat()->DateOrder(), doDDMMYY);
  EXPECT_EQ(h.DateFormat()->DateForTime(), dtOnePerDay);
  EXPECT_TRUE(h.DateFormat()->MonthName());
}

TEST(Quor_rchart_scaleprops, KeepsTheWindowWiderThanMinRange) {
  TScaleProps p;
  Changes n(p);
  p.SetRangeHigh(5 + 1e-11);
  EXPECT_EQ(p.RangeHigh(), 5 + 1e-11);
  p.SetRangeLow(5);  // now 1e-11 from the high end: the window widens from the low end
  EXPECT_EQ(p.RangeLow(), 5);
  EXPECT_EQ(p.RangeHigh(), 5 + 1e-10);
  p.SetRangeLow(0);
  p.SetRangeHigh(1e-12);
  EXPECT_EQ(p.RangeHigh(), 1e-12);
  EXPECT_EQ(p.RangeLow(), 1e-12 - 1e-10);
  EXPECT_EQ(n.N, 4);
  // MinRange 2 on 0..1 widens about the centre.
  p.SetRangeLow(0);
  p.SetRangeHigh(1);
  n.N = 0;
  p.SetMinRange(2);
  EXPECT_EQ(p.RangeLow(), -0.5);
  EXPECT_EQ(p.RangeHigh(), 1.5);
  EXPECT_EQ(n.N, 1);
  // A MinRange the window already holds, or one too small to mean anything: no notification.
  p.SetMinRange(0.5);
  p.SetMinRange(1e-200);
  EXPECT_EQ(p.MinRange(), 0.5);
  EXPECT_EQ(n.N, 1);
  p.SetRangeLow(NAN);
  p.SetRangeHigh(INFINITY);
  EXPECT_EQ(p.RangeLow(), -0.5);
  EXPECT_EQ(p.RangeHigh(), 1.5);
  EXPECT_EQ(n.N, 1);
}

// Ends set exactly equal spread by the value's own size (MinRange at zero, twofold on a
// logarithmic axis): MinRange alone is lost to rounding at 1e7 and leaves nothing to map.
TEST(Quor_rchart_scaleprops, EqualEndsSpreadByTheirMagnitude) {
  struct Case {
    double v;
    bool log;
    double highAfterLow;  // SetRangeLow(v) onto a window ending at v
    double lowAfterHigh;  // SetRangeHigh(v) onto a window starting at v
  } cases[] = {
      {1e-7, false, 2e-7, 0},
      {1, false, 2, 0},
      {1e6, false, 2e6, 0},
      {1e7, false, 2e7, 0},
      {-1e300, false, 0, -2e300},
      {0, false, 1e-10, -1e-10},
      {DBL_MAX, false, 0, 0},  // no room above: the window runs back to zero
      {10, true, 20, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    TScaleProps p;
    p.SetLoading(false);
    p.SetRangeLow(c.v == 1 ? 5 : 1);
    p.SetRangeHigh(c.v);
    p.SetLogarithmic(c.log);
    p.SetRangeLow(c.v);
    EXPECT_EQ(p.RangeLow(), c.v);
    EXPECT_EQ(p.RangeHigh(), c.highAfterLow);
    p.SetRangeHigh(c.v);
    EXPECT_EQ(p.RangeHigh(), c.v);
    EXPECT_EQ(p.RangeLow(), c.lowAfterHigh);
  }
}

TEST(Quor_rchart_scaleprops, TakesLogarithmicOnAPositiveWindow) {
  TScaleProps p;
  p.SetLogarithmic(true);  // while loading the flag may come before the window
  EXPECT_TRUE(p.Logarithmic());
  p.SetLoading(false);
  p.SetLogarithmic(false);
  p.SetLogarithmic(true);  // window 0..1
  EXPECT_FALSE(p.Logarithmic());
  p.SetRangeLow(1);
  p.SetRangeHigh(1000);
  p.SetLogarithmic(true);
  EXPECT_TRUE(p.Logarithmic());
  p.SetRangeLow(-1);  // ignored on a logarithmic axis
  EXPECT_EQ(p.RangeLow(), 1);
  p.SetLabelType(ftDateTime);
  EXPECT_FALSE(p.Logarithmic());
  p.SetLabelType(ftTime);
  EXPECT_EQ(p.DecPlaces(), 4);
  p.SetDecPlaces(-7);
  EXPECT_EQ(p.DecPlaces(), -3);
  p.SetDecPlaces(20);
  EXPECT_EQ(p.DecPlaces(), 12);
}

TEST(Quor_rchart_scaleprops, NotifiesForOwnedFontAndDateFormat) {
  TScaleProps p;
  Changes n(p);
  p.Font()->SetSize(14);
  EXPECT_EQ(n.N, 1);
  p.DateFormat()->SetTimeFormat(tfAMPM);
  EXPECT_EQ(n.N, 2);
  TFont f;
  f.SetName("Courier New");
  f.SetSize(20);
  p.SetFont(&f);  // one notification for the whole copy
  EXPECT_EQ(n.N, 3);
  EXPECT_EQ(p.Font()->Name(), "Courier New");
  TDTLabel d;
  d.SetDateSeparator('/');
  p.SetDateFormat(&d);
  EXPECT_EQ(n.N, 4);
  EXPECT_EQ(p.DateFormat()->DateSeparator(), '/');
  // The copy leaves the owned objects linked to this one.
  p.DateFormat()->SetDateSeparator('.');
  EXPECT_EQ(n.N, 5);
}

TEST(Quor_rchart_scaleprops, ScalePosFollowsTheScaleType) {
  TScalePropsVert v;
  v.SetScaleLocation(slLeft);
  EXPECT_EQ(v.ScaleType(), sctYR);
  v.SetScalePos(50);
  EXPECT_EQ(v.PosVert(), 50);
  EXPECT_EQ(v.PosHoriz(), 0);
  v.SetScaleLocation(slRight);
  EXPECT_EQ(v.ScaleType(), sctYL);
  EXPECT_EQ(v.ScalePos(), 50);
  TScalePropsHoriz h;
  h.SetScaleLocation(slTop);
  EXPECT_EQ(h.ScaleType(), sctXB);
  h.SetScalePos(30);
  EXPECT_EQ(h.PosHoriz(), 30);
  EXPECT_EQ(h.PosVert(), 0);
}

TEST(Quor_rchart_scaleprops, AssignCopiesEverySetting) {
  TScalePropsHoriz a, b;
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  a.SetCaption("time");
  a.SetCaptionPosX(3);
  a.SetCaptionAnchor(uaSclBotRgt);
  a.SetColorScale(clRed);
  a.SetMinTicks(7);
  a.SetRangeLow(-2);
  a.SetRangeHigh(2);
  a.SetShortTicks(false);
  a.SetUserTickText("x|y");
  a.SetVisible(true);
  a.SetScaleLocation(slTop);
  a.SetScalePos(12);
  a.Font()->SetSize(15);
  a.DateFormat()->SetYearLength(ylYY);
  a.SetLoading(false);
  b.Assign(&a);
  EXPECT_EQ(b.Caption(), "time");
  EXPECT_EQ(b.CaptionPosX(), 3);
  EXPECT_EQ(b.CaptionAnchor(), uaSclBotRgt);
  EXPECT_EQ(b.ColorScale(), clRed);
  EXPECT_EQ(b.MinTicks(), 7);
  EXPECT_EQ(b.RangeLow(), -2);
  EXPECT_EQ(b.RangeHigh(), 2);
  EXPECT_FALSE(b.ShortTicks());
  EXPECT_EQ(b.UserTickText(), "x|y");
  EXPECT_TRUE(b.Visible());
  EXPECT_EQ(b.ScaleLocation(), slTop);
  EXPECT_EQ(b.ScaleType(), sctXB);
  EXPECT_EQ(b.PosHoriz(), 12);
  EXPECT_EQ(b.Font()->Size(), 15);
  EXPECT_EQ(b.DateFormat()->YearLength(), ylYY);
  EXPECT_FALSE(b.Loading());
  // The handler comes along; b's own font still reports to b.
  changes = 0;
  b.Font()->SetSize(9);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(a.Font()->Size(), 15);
}

TEST(Quor_rchart_scaleprops, BackgroundKeepsOnlyTheFileNameWithoutIncludePath) {
  TBakGndImg g;
  Changes n(g);
  EXPECT_EQ(g.FillMode(), bfStretch);
  EXPECT_EQ(g.AreaColor(), 0xDDDDDD);
  EXPECT_EQ(g.AreaLeft(), -1);
  EXPECT_EQ(g.AreaTop(), 1);
  g.SetName("/data/img/sky.png");
  EXPECT_EQ(g.Name(), "sky.png");
  g.SetIncludePath(true);
  g.SetName("/data/img/sky.png");
  EXPECT_EQ(g.Name(), "/data/img/sky.png");
  g.SetIncludePath(false);
  EXPECT_EQ(g.Name(), "sky.png");
  g.SetAreaMode(bamHStripe);
  g.SetAreaBottom(-3);
  EXPECT_EQ(n.N, 6);
  TBakGndImg c;
  c.Assign(&g);
  EXPECT_EQ(c.Name(), "sky.png");
  EXPECT_EQ(c.AreaMode(), bamHStripe);
  EXPECT_EQ(c.AreaBottom(), -3);
  c.SetAreaRight(4);  // the copied handler
  EXPECT_EQ(n.N, 7);
}

TEST(Quor_rchart_scaleprops, ApplyPlacesTheEngineOutsideThePlotArea) {
  // A 280 x 200 chart with margins 50, 20, 20, 40 (left, right, top, bottom) and no shadow.
  const TChartAxisFrame chart{280, 200, 50, 20, 20, 40, 0};
  TScale axis(nullptr);
  axis.SetBounds(0, 0, 280, 200);
  struct Case {
    TScaleType type;
    int pos;
    int base;  // the base line's row or column in the chart
  } cases[] = {
      {sctXT, 0, 160}, {sctXT, 30, 190}, {sctXB, 0, 20}, {sctXB, 30, -10},
      {sctYR, 0, 50},  {sctYR, 50, 0},   {sctYL, 0, 260}, {sctYL, 10, 270},
  };
  for (const Case& c : cases) {
    TScaleProps p;
    p.SetScaleType(c.type);
    p.SetScalePos(c.pos);
    ApplyScaleProps(&axis, &p, chart);
    int base = 0;
    switch (c.type) {
      case sctXB: base = axis.Height() - axis.MarginBottom() - 1; break;
      case sctXT: base = axis.MarginTop(); break;
      case sctYL: base = axis.MarginLeft(); break;
      case sctYR: base = axis.Width() - axis.MarginRight() - 1; break;
    }
    EXPECT_EQ(base, c.base) << int(c.type) << " " << c.pos;
  }
  // Everything else reaches the engine; a logarithmic flag survives a window it needs.
  TScaleProps p;
  p.SetLoading(false);
  p.SetRangeLow(1);
  p.SetRangeHigh(1000);
  p.SetLogarithmic(true);
  p.SetCaption("Hz");
  p.SetVisible(true);
  p.SetMinTicks(5);
  p.SetColorScale(clNavy);
  p.Font()->SetColor(clMaroon);
  p.DateFormat()->SetTimeFormat(tfAMPM);
  axis.SetRange(-5, 0);
  ApplyScaleProps(&axis, &p, chart);
  EXPECT_EQ(axis.RangeLow(), 1);
  EXPECT_EQ(axis.RangeHigh(), 1000);
  EXPECT_TRUE(axis.Logarithmic());
  EXPECT_EQ(axis.Caption(), "Hz");
  EXPECT_TRUE(axis.Visible());
  EXPECT_EQ(axis.MinTicks(), 5);
  EXPECT_EQ(axis.ColorScale(), clNavy);
  EXPECT_EQ(axis.Font()->Color(), clMaroon);
  EXPECT_EQ(axis.DateFormat()->TimeFormat(), tfAMPM);
}

}  // namespace
}  // namespace quor::test
