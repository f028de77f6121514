// The analog meter: defaults and the geometry of its layouts, the setter rules and clamps, the
// limit watch and its events, loading, the value under the mouse, and the picture: ticks at
// positions derived from the angle rule, labels and their event, the band sectors, needles,
// lamps, frames and the six layouts against reference pictures.
#include "controls/Quor_Meter.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/ReferenceImage.h"
#include "tests/TestSupport.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

constexpr double kPi = std::numbers::pi;

class MeterTest : public UiTest {
 protected:
  TMeter* Meter(TRect R = Bounds(0, 0, 297, 209)) {
    auto* m = Make<TMeter>(Form.get(), R);
    m->OnMeterRendered = [this](TObject*, TCanvas*) { ++Renders; };
    m->OnOverFlow = [this](TObject*) { Events.push_back("over"); };
    m->OnUnderFlow = [this](TObject*) { Events.push_back("under"); };
    m->OnNormalRange = [this](TObject*) { Events.push_back("normal"); };
    return m;
  }
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> e;
    e.swap(Events);
    return e;
  }
  int Renders = 0;
  std::vector<std::string> Events;
};

// The meter's picture drawn off screen, with pixel access.
struct TPicture {
  explicit TPicture(TMeter* M) : Bmp(M->Width(), M->Height()) { M->DrawMeter(Bmp.Canvas()); }
  TColor At(int X, int Y) { return Bmp.Canvas()->Pixels(X, Y); }
  // Whether a pixel of colour C lies within one pixel of (X, Y).
  bool Near(double X, double Y, TColor C) {
    const int x = int(std::lround(X)), y = int(std::lround(Y));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (At(x + dx, y + dy) == C) return true;
    return false;
  }
  int Count(TColor C) {
    int n = 0;
    for (int y = 0; y < Bmp.Height(); ++y)
      for (int x = 0; x < Bmp.Width(); ++x) n += At(x, y) == C;
    return n;
  }
  TBitmap Bmp;
};

// A point at distance D from the axis in the direction of value V, computed from the angle
// rule (span / 2 + 90 - span x fraction, counter-clockwise, y up) rather than by the meter.
struct TRay {
  const TMeter* M;
  double Fraction(double V) const {
    if (M->Logarithmic())
      return std::log(V / M->MeterMinValue()) / std::log(M->MeterMaxValue() / M->MeterMinValue());
    return (V - M->MeterMinValue()) / (M->MeterMaxValue() - M->MeterMinValue());
  }
  double Angle(double V) const {
    return (M->ScaleSpan() / 2.0 + 90 - M->ScaleSpan() * Fraction(V)) * kPi / 180;
  }
  double X(double V, double D) const { return M->AxisX() + std::cos(Angle(V)) * D; }
  double Y(double V, double D) const { return M->AxisY() - std::sin(Angle(V)) * D; }
};

// A bare scale: white dial, blue ticks, no arc, band, caption or needles.
void BareScale(TMeter* M) {
  M->SetColorBakG(clWhite);
  M->SetColorScale(clBlue);
  M->SetMeterScaleLine(false);
  M->Font()->SetColor(clRed);
  M->OnBeforeDrawNeedle = [](TObject*, TCanvas*, bool& Drawn) { Drawn = true; };
}

TEST_F(MeterTest, DefaultsAndGeometryOfTheDefaultMeter) {
  TMeter* m = Meter();
  EXPECT_EQ(m->Width(), 297);
  EXPECT_EQ(m->Height(), 209);
  EXPECT_EQ(m->MeterLayout(), mlCirc90);
  EXPECT_EQ(m->ScaleSpan(), 90);
  // min(209 - 10 - 8 - 16, (148.5 - 18) x 1.414) = min(175, 184.5)
  EXPECT_EQ(m->AxisX(), 148);
  EXPECT_EQ(m->AxisY(), 191);
  EXPECT_DOUBLE_EQ(m->ScaleRadius(), 175);
  EXPECT_EQ(m->ColorSclBkNorm(), TColor(0x0080FF));
  EXPECT_EQ(m->ThresholdHigh(), 1);
  EXPECT_EQ(m->MeterNrTicks(), 3);
  EXPECT_TRUE(m->NeedleLayout()->Visible());
  EXPECT_FALSE(m->NeedleLayoutSec()->Visible());
  EXPECT_EQ(m->NeedleLayout()->HeadSize(), 20);
  EXPECT_EQ(m->NeedleLayoutSec()->ColorBody(), clSilver);
  EXPECT_EQ(m->FontCaption()->Name(), m->Font()->Name());
  EXPECT_FALSE(m->OverFlowActive());
  EXPECT_FALSE(m->UnderFlowActive());
}

// W = 297, H = 209, rims 10 / 8 / 10: A = 175, W / 2 = 148 (real 148.5).
TEST_F(MeterTest, GeometryOfEachLayout) {
  struct Case {
    TMeterLayout Layout;
    int Span;
    double Radius;
    int AxisY;
  };
  const Case cases[] = {
      {mlCirc90, 90, 175, 191},
      {mlCirc120, 120, std::min(175.0, 130.5 * 1.1547), 191},
      {mlCirc180, 180, 130, 191},
      {mlCirc270, 270, std::min(130.0, 175 / 1.7071), 16 + 103},  // 102.51... rounds to 103
      {mlCirc300, 300, std::min(130.0, 175 / 1.866), 16 + 94},    // 93.78...
      {mlCirc360, 360, 87.5, 16 + 88},                            // 87.5 rounds to even
  };
  TMeter* m = Meter();
  for (const Case& c : cases) {
    m->SetMeterLayout(c.Layout);
    EXPECT_EQ(m->ScaleSpan(), c.Span);
    EXPECT_DOUBLE_EQ(m->ScaleRadius(), c.Radius) << c.Span;
    EXPECT_EQ(m->AxisY(), c.AxisY) << c.Span;
    EXPECT_EQ(m->AxisX(), 148);
  }
  m->SetRimSide(30);
  m->SetBounds(0, 0, 101, 209);  // the truncated half of 101 is 50
  EXPECT_DOUBLE_EQ(m->ScaleRadius(), 12);
}

TEST_F(MeterTest, ValueSetterWatchesTheLimits) {
  TMeter* m = Meter();
  struct Step {
    double Set, Stored;
    std::vector<std::string> Events;
    bool Over, Under;
  };
  const Step steps[] = {
      {0.5, 0.5, {"normal"}, false, false},
      {1.0, 1.0, {"over"}, true, false},
      {0.0, 0.0, {"under"}, false, true},
      {5.0, 1.0, {"over"}, true, false},  // clamped to the maximum
      {-3, 0.0, {"under"}, false, true},
  };
  for (const Step& s : steps) {
    const int before = Renders;
    m->SetValue(s.Set);
    EXPECT_EQ(m->Value(), s.Stored);
    EXPECT_EQ(TakeEvents(), s.Events) << s.Set;
    EXPECT_EQ(m->OverFlowActive(), s.Over);
    EXPECT_EQ(m->UnderFlowActive(), s.Under);
    EXPECT_EQ(Renders, before + 1);
  }
  // The same value again: no event, no redraw.
  const int before = Renders;
  m->SetValue(0.0);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(Renders, before);
}

TEST_F(MeterTest, HiddenMainNeedleMovesSilently) {
  TMeter* m = Meter();
  m->SetValue(1.0);
  TakeEvents();
  m->NeedleLayout()->SetVisible(false);
  const int before = Renders;
  m->SetValue(0.25);
  EXPECT_EQ(m->Value(), 0.25);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_FALSE(m->OverFlowActive());  // cleared all the same
  EXPECT_EQ(Renders, before + 1);
  // The main needle is drawn regardless of its flag.
  m->OnBeforeDrawNeedle = nullptr;
  m->NeedleLayout()->SetColorBody(clFuchsia);
  TPicture p(m);
  EXPECT_GT(p.Count(clFuchsia), 0);
}

// Mended: a hidden secondary needle cleared the lamps the main value had lit.
TEST_F(MeterTest, HiddenSecondaryNeedleLeavesTheLampsAlone) {
  TMeter* m = Meter();
  m->SetValue(1.0);
  TakeEvents();
  const int before = Renders;
  m->SetValueSec(0.0);
  EXPECT_EQ(m->ValueSec(), 0.0);
  EXPECT_TRUE(m->OverFlowActive());
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(Renders, before);
  // A visible secondary needle watches the limits like the main one.
  m->NeedleLayoutSec()->SetVisible(true);
  m->SetValueSec(0.5);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"normal"});
  EXPECT_FALSE(m->OverFlowActive());
  m->SetValueSec(7);
  EXPECT_EQ(m->ValueSec(), 1.0);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"over"});
}

TEST_F(MeterTest, ThresholdsKeepTheirOrderAndRelightTheLamps) {
  TMeter* m = Meter();
  m->SetValue(0.5);
  TakeEvents();
  m->SetThresholdLow(0.7);  // above the value: the low lamp lights
  EXPECT_TRUE(m->UnderFlowActive());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"under"});
  m->SetThresholdLow(1.5);  // clamped to the maximum, which drags the high one along
  EXPECT_EQ(m->ThresholdLow(), 1.0);
  EXPECT_EQ(m->ThresholdHigh(), 1.0);
  TakeEvents();
  m->SetThresholdHigh(0.2);  // below the low one, which follows it down
  EXPECT_EQ(m->ThresholdLow(), 0.2);
  EXPECT_TRUE(m->OverFlowActive());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"over"});
  // The thresholds look at Value only.
  m->NeedleLayoutSec()->SetVisible(true);
  m->SetValueSec(0.0);
  TakeEvents();
  m->SetThresholdHigh(0.6);
  EXPECT_FALSE(m->OverFlowActive());
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MeterTest, RangeSettersLiftAndLowerTheValues) {
  TMeter* m = Meter();
  m->SetMeterMinValue(5);
  EXPECT_EQ(m->MeterMaxValue(), 6);
  for (double v : {m->Value(), m->ValueSec(), m->ThresholdLow(), m->ThresholdHigh()}) EXPECT_EQ(v, 5);
  m->SetMeterMaxValue(2);  // not above the minimum: the minimum goes one below
  EXPECT_EQ(m->MeterMinValue(), 1);
  for (double v : {m->Value(), m->ValueSec(), m->ThresholdLow(), m->ThresholdHigh()}) EXPECT_EQ(v, 2);

  TMeter* log = Meter();
  log->SetMeterMinValue(0.5);
  log->SetLogarithmic(true);
  ASSERT_TRUE(log->Logarithmic());
  log->SetMeterMaxValue(0.2);  // 0.2 - 1 is not above 0: the minimum becomes 0.2 / 10
  EXPECT_DOUBLE_EQ(log->MeterMinValue(), 0.02);
  log->SetMeterMinValue(1e-101);  // below the logarithmic floor: ignored
  EXPECT_DOUBLE_EQ(log->MeterMinValue(), 0.02);
  log->SetThresholdLow(1e-200);
  EXPECT_EQ(log->ThresholdLow(), 0.2);

  TMeter* lin = Meter();
  lin->SetLogarithmic(true);  // minimum 0: refused
  EXPECT_FALSE(lin->Logarithmic());
}

TEST_F(MeterTest, ClampedSettings) {
  TMeter* m = Meter();
  m->SetMeterNrTicks(1);
  EXPECT_EQ(m->MeterNrTicks(), 2);
  m->SetMeterNrTicks(30);
  EXPECT_EQ(m->MeterNrTicks(), 21);
  m->SetMeterDecPlaces(7);
  EXPECT_EQ(m->MeterDecPlaces(), 4);
  m->SetMeterDecPlaces(-1);
  EXPECT_EQ(m->MeterDecPlaces(), 0);
  m->SetScaleBkWidth(150);
  EXPECT_EQ(m->ScaleBkWidth(), 100);
  m->NeedleLayout()->SetHeadAngle(200);
  EXPECT_EQ(m->NeedleLayout()->HeadAngle(), 180);
  m->NeedleLayout()->SetPercentNeedleLength(-5);
  EXPECT_EQ(m->NeedleLayout()->PercentNeedleLength(), 0);
  // Copying a layout copies its look and redraws.
  TNeedleLayout other;
  other.SetHeadSize(7);
  other.SetColorBody(clLime);
  const int before = Renders;
  m->SetNeedleLayoutSec(&other);
  EXPECT_EQ(m->NeedleLayoutSec()->HeadSize(), 7);
  EXPECT_EQ(m->NeedleLayoutSec()->ColorBody(), clLime);
  EXPECT_EQ(Renders, before + 1);
}

TEST_F(MeterTest, LoadingStoresAsGivenAndLoadedClampsTheValue) {
  TMeter* m = Meter();
  m->SetLoading(true);
  m->SetMeterMinValue(2);
  m->SetMeterMaxValue(4);
  m->SetValue(9);
  m->SetValueSec(-9);
  m->SetThresholdLow(-1);
  m->SetBackGroundImg("/nonexistent/dial.bmp");
  m->SetAnchorImage("/nonexistent/anchor.bmp");
  EXPECT_EQ(m->Value(), 9);
  EXPECT_EQ(m->ThresholdLow(), -1);
  EXPECT_TRUE(TakeEvents().empty());
  m->Loaded();
  EXPECT_EQ(m->Value(), 4);
  EXPECT_EQ(m->ValueSec(), -9);  // only Value is clamped
  EXPECT_EQ(m->BackGroundImg(), "");
  EXPECT_EQ(m->AnchorImage(), "");
}

// Mended: a range with equal or reversed ends, which loading can store, made the tick step 0 or
// NaN and the tick loops endless; such a scale is drawn without ticks.
TEST_F(MeterTest, EmptyOrReversedRangeDrawsNoTicks) {
  for (double hi : {5.0, 1.0}) {
    TMeter* m = Meter();
    BareScale(m);
    m->SetLoading(true);
    m->SetMeterMinValue(5);
    m->SetMeterMaxValue(hi);
    m->Loaded();
    TPicture p(m);
    EXPECT_EQ(p.Count(clBlue), 0) << hi;
    EXPECT_TRUE(std::isfinite(m->ValueAngle(3)));
  }
}

// Mended: a NaN slipped past the clamps and made every angle NaN, which the drawing cannot
// round; such values are ignored.
TEST_F(MeterTest, NaNValuesAreIgnored) {
  TMeter* m = Meter();
  m->SetValue(0.5);
  const double nan = std::nan("");
  m->SetValue(nan);
  m->SetValueSec(nan);
  m->SetThresholdLow(nan);
  m->SetThresholdHigh(nan);
  m->SetMeterMinValue(nan);
  m->SetMeterMaxValue(nan);
  m->SetScaleBkWidth(nan);
  EXPECT_EQ(m->Value(), 0.5);
  EXPECT_EQ(m->ValueSec(), 0);
  EXPECT_EQ(m->ThresholdLow(), 0);
  EXPECT_EQ(m->ThresholdHigh(), 1);
  EXPECT_EQ(m->MeterMinValue(), 0);
  EXPECT_EQ(m->MeterMaxValue(), 1);
  EXPECT_EQ(m->ScaleBkWidth(), 0);
  TPicture p(m);  // draws without raising
}

TEST_F(MeterTest, ValueUnderTheMouseOnAHalfCircle) {
  TMeter* m = Meter();
  m->SetMeterLayout(mlCirc180);
  m->SetMeterMinValue(-4);
  ShowForm();
  struct Case {
    int X, Y;
    bool Within;
    double Value;
  };
  const int ax = m->AxisX(), ay = m->AxisY();
  const Case cases[] = {
      {ax - 50, ay, true, -4},      // straight left: the minimum
      {ax, ay - 60, true, -1.5},    // straight up: the middle
      {ax + 50, ay, true, 1},       // straight right: the maximum
      {ax, ay, true, -1.5},         // on the axis counts as up
      {ax, ay + 5, false, 0},       // straight down: outside
      {ax - 40, ay - 40, true, -2.75},  // 135 degrees: a quarter of the range
  };
  struct Seen {
    bool Within;
    double Value;
    TShiftState Shift;
  };
  std::vector<Seen> seen;
  int plain = 0;
  m->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++plain; };
  m->OnMouseMoveInMeter = [&](TObject*, bool W, TShiftState S, double V) {
    EXPECT_EQ(plain, int(seen.size()) + 1);  // after the ordinary event
    seen.push_back({W, V, S});
  };
  for (const Case& c : cases) {
    H->SimulateMouseMove(m, c.X, c.Y, {ssShift});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().Within, c.Within) << c.X << "," << c.Y;
    EXPECT_NEAR(seen.back().Value, c.Value, 1e-9) << c.X << "," << c.Y;
    EXPECT_TRUE(seen.back().Shift.Contains(ssShift));
  }
  // Logarithmic: the fraction is taken between the logarithms.
  m->SetMeterMinValue(1);
  m->SetMeterMaxValue(100);
  m->SetLogarithmic(true);
  bool within = false;
  EXPECT_NEAR(m->MouseToValue(ax, ay - 60, within), 10, 1e-9);
}

// ---- drawing

TEST_F(MeterTest, LinearTicksEveryHalfLabelsEveryTwo) {
  TMeter* m = Meter(Bounds(0, 0, 400, 400));
  BareScale(m);
  m->SetMeterLayout(mlCirc270);
  m->SetMeterMaxValue(15);
  m->SetMeterNrTicks(5);
  m->SetMeterDecPlaces(0);
  std::vector<std::string> labels;
  m->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, std::string& L, int, int) { labels.push_back(L); };
  TPicture p(m);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14"}));
  const TRay ray{m};
  const double r = m->ScaleRadius();
  for (int k = 0; k <= 30; ++k) {
    const double v = k * 0.5;
    const bool major = k % 4 == 0 && v <= 14;
    // Every half step has a tick reaching 2 pixels in; only the majors reach 6 pixels in.
    EXPECT_TRUE(p.Near(ray.X(v, r - 2), ray.Y(v, r - 2), clBlue)) << v;
    EXPECT_EQ(p.Near(ray.X(v, r - 6), ray.Y(v, r - 6), clBlue), major) << v;
    // Half-way between two ticks there is none.
    if (k < 30) {
      EXPECT_FALSE(p.Near(ray.X(v + 0.25, r - 2), ray.Y(v + 0.25, r - 2), clBlue)) << v;
    }
  }
}

TEST_F(MeterTest, LogarithmicTicksOverThreeDecades) {
  TMeter* m = Meter(Bounds(0, 0, 400, 400));
  BareScale(m);
  m->SetMeterLayout(mlCirc270);
  m->SetMeterMaxValue(1000);
  m->SetMeterMinValue(1);
  m->SetLogarithmic(true);
  m->SetMeterDecPlaces(0);
  ASSERT_TRUE(m->Logarithmic());
  std::vector<std::string> labels;
  m->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*, std::string& L, int, int) { labels.push_back(L); };
  TPicture p(m);
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
  const TRay ray{m};
  const double r = m->ScaleRadius();
  for (double v : {1.0, 2.0, 3.0, 7.0, 9.0, 10.0, 40.0, 80.0, 300.0, 600.0, 900.0, 1000.0})
    EXPECT_TRUE(p.Near(ray.X(v, r - 6), ray.Y(v, r - 6), clBlue)) << v;
  for (double v : {1.5, 2.5, 6.5, 15.0, 250.0, 950.0})
    EXPECT_FALSE(p.Near(ray.X(v, r - 6), ray.Y(v, r - 6), clBlue)) << v;

  // Less than a decade: linear steps at logarithmic angles.
  m->SetMeterMaxValue(5);
  m->SetMeterNrTicks(4);
  labels.clear();
  TPicture q(m);
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_TRUE(q.Near(ray.X(3, r - 6), ray.Y(3, r - 6), clBlue));
}

TEST_F(MeterTest, LabelHandlerMayEmptyALabelButNotItsTick) {
  TMeter* m = Meter(Bounds(0, 0, 400, 400));
  BareScale(m);
  m->SetMeterLayout(mlCirc270);
  m->SetMeterMaxValue(15);
  m->SetMeterNrTicks(5);
  m->SetMeterDecPlaces(0);
  TRect box;
  m->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas* C, std::string& L, int X, int Y) {
    if (L != "6") return;
    box = Bounds(X, Y, C->TextWidth(L), C->TextHeight(L));
    L.clear();
  };
  TPicture p(m);
  // The label's corner: the anchor at radius - (width of "15" / 2 + 15) across and
  // radius - (height / 2 + 15) up and down, less half the text.
  TBitmap probe(10, 10);
  probe.Canvas()->SetFont(m->Font());
  const TSize maxExt = probe.Canvas()->TextExtent("15"), ext = probe.Canvas()->TextExtent("6");
  const TRay ray{m};
  const double a = ray.Angle(6), r = m->ScaleRadius();
  EXPECT_EQ(box.Left, std::lround(m->AxisX() + std::cos(a) * (r - (maxExt.cx / 2.0 + 15))) - ext.cx / 2);
  EXPECT_EQ(box.Top, std::lround(m->AxisY() - std::sin(a) * (r - (maxExt.cy / 2.0 + 15))) - ext.cy / 2);
  auto redIn = [](TPicture& P, TRect R) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += GetRValue(P.At(x, y)) > 200 && GetBValue(P.At(x, y)) < 100;
    return n;
  };
  EXPECT_EQ(redIn(p, box), 0);
  EXPECT_TRUE(p.Near(ray.X(6, r - 6), ray.Y(6, r - 6), clBlue));
  m->OnBeforeDrawScaleLabel = nullptr;
  TPicture q(m);
  EXPECT_GT(redIn(q, box), 0);
}

TEST_F(MeterTest, BandSectorsFollowTheThresholds) {
  struct Case {
    double Low, High;
    bool LowSector, NormSector, HighSector;
  };
  const Case cases[] = {
      {0.3, 0.7, true, true, true},
      {0.0, 0.7, false, true, true},  // low threshold at the minimum
      {0.3, 1.0, true, true, false},  // high threshold at the maximum: no high sector
      {1.0, 1.0, true, false, false},  // both there: the normal sector has no extent either
  };
  for (const Case& c : cases) {
    TMeter* m = Meter();
    BareScale(m);
    m->SetScaleVisible(false);
    m->SetScaleBkVisible(true);
    m->SetScaleBkWidth(10);
    m->SetThresholdHigh(c.High);
    m->SetThresholdLow(c.Low);
    m->SetColorSclBkLow(clLime);
    m->SetColorSclBkNorm(clYellow);
    m->SetColorSclBkHigh(clFuchsia);
    TPicture p(m);
    EXPECT_EQ(p.Count(clLime) > 0, c.LowSector) << c.Low << " " << c.High;
    EXPECT_EQ(p.Count(clYellow) > 0, c.NormSector) << c.Low << " " << c.High;
    EXPECT_EQ(p.Count(clFuchsia) > 0, c.HighSector) << c.Low << " " << c.High;
    // Inside the band, each value shows its sector's colour; inside the disc the dial.
    const TRay ray{m};
    const double r = m->ScaleRadius();
    if (c.LowSector) {
      EXPECT_EQ(p.At(std::lround(ray.X(0.1, r)), std::lround(ray.Y(0.1, r))), clLime);
    }
    const TColor at08 = c.HighSector ? clFuchsia : c.NormSector ? clYellow : clLime;
    EXPECT_EQ(p.At(std::lround(ray.X(0.8, r)), std::lround(ray.Y(0.8, r))), at08);
    EXPECT_EQ(p.At(std::lround(ray.X(0.5, r - 30)), std::lround(ray.Y(0.5, r - 30))), clWhite);
    delete m;
  }
}

TEST_F(MeterTest, NeedlePolygonByHand) {
  TMeter* m = Meter();
  m->NeedleLayout()->SetThickness(4);
  // Usable radius 171, head 20 pixels at 30 degrees, mid length 20, half thickness 2.
  struct Case {
    double AngleDeg;
    std::array<TPoint, 7> Points;
  };
  const Case cases[] = {
      // Straight up: tip (148, 20); barbs at 105 and 75 degrees: (148 -+ 5.18, 20 + 19.32).
      {90, {Point(153, 39), Point(148, 20), Point(143, 39), Point(146, 40), Point(146, 191), Point(150, 191), Point(150, 40)}},
      // 135 degrees: tip (148 - 120.92, 191 - 120.92); e = 1.414, f = -1.414.
      {135, {Point(44, 80), Point(27, 70), Point(37, 87), Point(40, 86), Point(147, 192), Point(149, 190), Point(43, 83)}},
  };
  for (const Case& c : cases) EXPECT_EQ(m->NeedlePolygon(*m->NeedleLayout(), c.AngleDeg * kPi / 180), c.Points) << c.AngleDeg;
  // A bare line: no head, no thickness, so every point lies on the axis-to-tip line.
  TNeedleLayout* n = m->NeedleLayout();
  n->SetHeadSize(0);
  n->SetHeadMidLeng(0);
  n->SetThickness(0);
  for (const TPoint& p : m->NeedlePolygon(*n, kPi / 2)) EXPECT_EQ(p.X, 148);
  // Drawn: the body fills the shaft, the shadow lies offset against the needle.
  n->SetThickness(6);
  n->SetColorBody(clFuchsia);
  n->SetShadowDx(5);
  n->SetShadowColor(clTeal);
  m->SetValue(0.5);
  TPicture p(m);
  EXPECT_EQ(p.At(148, 120), clFuchsia);
  EXPECT_EQ(p.At(143, 120), clTeal);
}

TEST_F(MeterTest, NeedleHandlerHidesBothNeedlesOnly) {
  TMeter* m = Meter();
  m->NeedleLayoutSec()->SetVisible(true);
  m->NeedleLayout()->SetColorBody(clFuchsia);
  m->NeedleLayoutSec()->SetColorBody(clLime);
  m->SetValueSec(0.8);
  m->SetValue(1.0);
  {
    TPicture p(m);
    EXPECT_GT(p.Count(clFuchsia), 0);
    EXPECT_GT(p.Count(clLime), 0);
  }
  int asked = 0;
  m->OnBeforeDrawNeedle = [&](TObject*, TCanvas*, bool& Drawn) {
    EXPECT_FALSE(Drawn);
    ++asked;
    Drawn = true;
  };
  TPicture p(m);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(p.Count(clFuchsia), 0);
  EXPECT_EQ(p.Count(clLime), 0);
  // Cover, lit lamp and raised frame are still there.
  EXPECT_EQ(p.At(3, 100), ColorToRGB(clBtnFace));
  EXPECT_EQ(p.At(297 - 10 - 13, 8 + 13), clRed);  // the high lamp, lit by the value
  EXPECT_EQ(p.At(0, 0), clWhite);
  EXPECT_EQ(p.At(296, 208), clGray);
}

TEST_F(MeterTest, LampsAndFrames) {
  TMeter* m = Meter();
  m->SetValue(0.5);
  m->SetValue(0.0);  // the low lamp lights
  TPicture p(m);
  EXPECT_EQ(p.At(10 + 13, 8 + 13), clRed);
  EXPECT_EQ(p.At(297 - 10 - 13, 8 + 13), clGray);
  EXPECT_EQ(p.At(10 + 8, 8 + 8), clBlack);    // outline
  EXPECT_EQ(p.At(10 + 17, 8 + 16), clWhite);  // bevel
  struct Case {
    TFrameStyle Style;
    TColor TopLeft, BottomRight, Inner;  // (0, 0), (W - 1, H - 1), (1, 1)
  };
  const TColor cover = ColorToRGB(clBtnFace);
  const Case cases[] = {
      {fsNone, cover, cover, cover},
      {fsSimple, clWhite, clWhite, cover},  // in the dial colour
      {fsLowered, clGray, clWhite, cover},
      {fsRaised, clWhite, clGray, cover},
      {fsEmbossed, clWhite, clGray, clGray},
      {fsEngraved, clGray, clWhite, clWhite},
  };
  for (const Case& c : cases) {
    m->SetFrameStyle(c.Style);
    TPicture f(m);
    EXPECT_EQ(f.At(0, 0), c.TopLeft) << int(c.Style);
    EXPECT_EQ(f.At(296, 208), c.BottomRight) << int(c.Style);
    EXPECT_EQ(f.At(1, 1), c.Inner) << int(c.Style);
  }
  m->SetColorScheme(csSystem);
  m->SetFrameStyle(fsLowered);
  TPicture s(m);
  EXPECT_EQ(s.At(0, 0), ColorToRGB(clBtnShadow));
}

TEST_F(MeterTest, NothingIsDrawnWithoutARadius) {
  Form->SetColor(clYellow);
  TMeter* m = Meter(Bounds(10, 10, 100, 60));
  m->SetRimBottom(40);  // A = 60 - 40 - 8 - 16 < 0
  EXPECT_LE(m->ScaleRadius(), 0);
  ShowForm();
  for (int y = 0; y < 60; y += 3)
    for (int x = 0; x < 100; x += 3) ASSERT_EQ(PixelAt(m, x, y), clYellow) << x << "," << y;
  EXPECT_EQ(Renders, 0);
}

TEST_F(MeterTest, AnchorPictureCoversItsRectangle) {
  const std::string dir = MakeTempFolder("meter");
  const std::string file = dir + "anchor.bmp";
  TBitmap img(9, 7);
  img.Canvas()->Brush()->SetColor(clLime);
  img.Canvas()->FillRect(Rect(0, 0, 9, 7));
  img.SaveToFile(file);
  TMeter* m = Meter();
  m->SetMeterLayout(mlCirc360);
  m->OnBeforeDrawNeedle = [](TObject*, TCanvas*, bool& Drawn) { Drawn = true; };
  m->SetAnchorImage(file);
  EXPECT_EQ(m->AnchorImage(), file);
  TPicture p(m);
  const int x = m->AxisX() - 4, y = m->AxisY() - 3;
  EXPECT_EQ(p.At(x, y), clLime);
  EXPECT_EQ(p.At(x + 8, y + 6), clLime);
  EXPECT_NE(p.At(x + 9, y + 7), clLime);
  m->SetAnchorImage(file + ".missing");
  EXPECT_EQ(m->AnchorImage(), "");
  RemoveFolderTree(dir);
}

TEST_F(MeterTest, SixLayoutsMatchTheirReferences) {
  const char* names[] = {"meter_circ90.png", "meter_circ120.png", "meter_circ180.png",
                         "meter_circ270.png", "meter_circ300.png", "meter_circ360.png"};
  for (int l = mlCirc90; l <= mlCirc360; ++l) {
    TMeter* m = Meter();
    m->SetMeterLayout(TMeterLayout(l));
    m->SetCaption("V");
    m->SetMeterMaxValue(15);
    m->SetMeterNrTicks(5);
    m->SetMeterDecPlaces(0);
    m->SetThresholdHigh(12);
    m->SetThresholdLow(3);
    m->SetScaleBkVisible(true);
    m->SetScaleBkWidth(12);
    m->NeedleLayoutSec()->SetVisible(true);
    m->NeedleLayoutSec()->SetColorBody(clYellow);
    m->SetValueSec(4);
    m->NeedleLayout()->SetShadowDx(2);
    m->NeedleLayout()->SetShadowDy(2);
    m->NeedleLayout()->SetThickness(3);
    m->SetValue(13);
    TPicture p(m);
    ExpectPictureMatches(p.Bmp, std::string("controls/data/") + names[l]);
    delete m;
  }
}

}  // namespace
}  // namespace quor::test
