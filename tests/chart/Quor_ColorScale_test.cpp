// The colour scale on a headless form: the bar's colours at known pixels for both orientations
// and reversed axes, the embedded axis, the value reports and the dragged cross-hair, the
// settings' limits, and a screenshot against its stored reference.
#include "chart/Quor_ColorScale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/chart/ScaleFixture.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Four entries that are easy to tell apart, and neither silver (the background) nor black.
const std::vector<TColor> kFour{clRed, clLime, clBlue, clYellow};

void FillArray(TColorArray* A, const std::vector<TColor>& Colors) {
  A->SetSize(int(Colors.size()));
  for (int i = 0; i < int(Colors.size()); ++i) A->SetColorElem(i + 1, Colors[size_t(i)]);
}

// With the default margins (top 8, bottom 22, left 16, right 16) these sizes give a bar of
// 201 pixels along the axis, so a range of 100 is two pixels a unit: horizontally x 16..216,
// vertically y 8..208.
constexpr int kHorizW = 233, kHorizH = 75;
constexpr int kVertW = 120, kVertH = 231;

class ColorScaleTest : public UiTest {
 protected:
  TColorScale* MakeScale(TColorScaleOrientation O, TWinControl* Parent = nullptr, int X = 0,
                         int Y = 0) {
    const bool h = O == csoHorizontal;
    auto* cs = Make<TColorScale>(Parent ? Parent : Form.get(),
                                 Bounds(X, Y, h ? kHorizW : kVertW, h ? kHorizH : kVertH));
    cs->SetOrientation(O);
    return cs;
  }
  // Axis pixel of V on the bar of MakeScale for the axis range Lo..Hi, by the axis' definition.
  static int BarPixel(TColorScaleOrientation O, double Lo, double Hi, double V) {
    return O == csoHorizontal ? 16 + int(std::lround(200 * (V - Lo) / (Hi - Lo)))
                              : 8 + int(std::lround(200 * (Hi - V) / (Hi - Lo)));
  }
  // The composed colour of the bar at value V (across the bar at its middle).
  TColor BarColorAt(TColorScale* Cs, double Lo, double Hi, double V) {
    const int p = BarPixel(Cs->Orientation(), Lo, Hi, V);
    return Cs->Orientation() == csoHorizontal ? PixelAt(Cs, p, 30) : PixelAt(Cs, 60, p);
  }
};

// ---------------------------------------------------------------------------------------------
// Colours of the bar

struct TBarCase {
  const char* Name;
  TColorScaleOrientation Orientation;
  double AxisLo, AxisHi, ColorLo, ColorHi;
  bool Extend;
  std::vector<TColor> Colors;
  // Value on the axis and the entry shown there; 0 is the background.
  std::vector<std::pair<double, int>> Probes;
};

// Entries by hand: t = (p - pLow) / (pHigh - pLow) along the bar, entry Round(t * Size) kept in
// 1..Size; e.g. horizontal 0..100 at value 42: p = 100, t = 84 / 200, 0.42 * 4 = 1.68 -> 2.
const std::vector<TBarCase> kBarCases = {
    {"horizontal", csoHorizontal, 0, 100, 0, 100, false, kFour,
     {{22, 1}, {42, 2}, {60, 2}, {75, 3}, {92, 4}}},
    {"part of the bar", csoHorizontal, 0, 100, 25, 75, false, kFour,
     {{10, 0}, {30, 1}, {60, 3}, {90, 0}}},
    {"extended", csoHorizontal, 0, 100, 25, 75, true, kFour,
     {{10, 1}, {30, 1}, {60, 3}, {90, 4}}},
    // A reversed axis mirrors the bar: the colours stay with their values.
    {"reversed axis", csoHorizontal, 100, 0, 0, 100, false, kFour,
     {{22, 1}, {42, 2}, {75, 3}, {92, 4}}},
    {"reversed axis, part extended", csoHorizontal, 100, 0, 25, 75, true, kFour,
     {{10, 1}, {60, 3}, {90, 4}}},
    {"vertical", csoVertical, 0, 100, 0, 100, false, kFour, {{22, 1}, {60, 2}, {92, 4}}},
    {"vertical reversed", csoVertical, 100, 0, 0, 100, false, kFour, {{22, 1}, {75, 3}}},
    {"vertical part", csoVertical, 0, 100, 25, 75, false, kFour, {{10, 0}, {60, 3}, {90, 0}}},
    // Equal ends: one line in entry Size / 2.
    {"equal ends", csoHorizontal, 0, 100, 50, 50, false, kFour, {{49, 0}, {50, 2}, {51, 0}}},
    {"equal ends extended", csoHorizontal, 0, 100, 50, 50, true, kFour,
     {{20, 1}, {50, 2}, {80, 4}}},
    {"equal ends extended, reversed", csoHorizontal, 100, 0, 50, 50, true, kFour,
     {{20, 1}, {50, 2}, {80, 4}}},
    {"equal ends vertical", csoVertical, 0, 100, 50, 50, true, kFour,
     {{20, 1}, {50, 2}, {80, 4}}},
    // A colour range wholly beyond the axis leaves the bar empty (not an end line in the
    // middle colour), or all in the first colour when extended.
    {"colours beyond the axis", csoHorizontal, 0, 100, 200, 300, false, kFour,
     {{50, 0}, {99, 0}}},
    {"colours beyond, extended", csoHorizontal, 0, 100, 200, 300, true, kFour, {{50, 1}, {99, 1}}},
    // Ends so far off that their pixels saturate: the middle of the bar is still mid-range.
    {"far-off colour ends", csoHorizontal, 0, 100, -1e300, 1e300, false, kFour,
     {{1, 2}, {50, 2}, {99, 2}}},
    // One entry: Size / 2 is 0 and is kept at 1.
    {"single entry", csoHorizontal, 0, 100, 50, 50, true, {clPurple}, {{20, 1}, {50, 1}}},
};

TEST_F(ColorScaleTest, BarShowsTheEntryOfEachPosition) {
  Form->SetClientWidth(400);
  Form->SetClientHeight(300);
  for (const TBarCase& c : kBarCases) {
    SCOPED_TRACE(c.Name);
    TColorScale* cs = MakeScale(c.Orientation);
    ShowForm();
    cs->CrossHair()->SetMode(chOff);
    cs->SetScaleRangeLow(c.AxisLo);
    cs->SetScaleRangeHigh(c.AxisHi);
    cs->SetColorLow(c.ColorLo);
    cs->SetColorHigh(c.ColorHi);
    cs->SetExtendColors(c.Extend);
    FillArray(cs->ColorArray(), c.Colors);
    for (auto [v, entry] : c.Probes) {
      const TColor want = entry == 0 ? clSilver : c.Colors[size_t(entry - 1)];
      EXPECT_EQ(BarColorAt(cs, c.AxisLo, c.AxisHi, v), want) << "at value " << v;
    }
    delete cs;
  }
}

// The defaults: 300 x 75, axis and colours -10..10, 1000 rainbow entries across x 16..283.
TEST_F(ColorScaleTest, DefaultsShowTheWholeRainbow) {
  Form->SetClientWidth(320);
  auto* cs = Make<TColorScale>(Form.get(), Bounds(0, 0, 300, 75));
  cs->CrossHair()->SetMode(chOff);
  ShowForm();
  const TColorArray* a = cs->ColorArray();
  ASSERT_EQ(a->Size(), 1000);
  // Entry Round((x - 16) / 267 * 1000): 3.7 -> 4, 501.9 -> 502, 996.3 -> 996.
  EXPECT_EQ(PixelAt(cs, 17, 30), a->ColorElem(4));
  EXPECT_EQ(PixelAt(cs, 150, 30), a->ColorElem(502));
  EXPECT_EQ(PixelAt(cs, 282, 30), a->ColorElem(996));
  // ColorLow -5 lies at pixel Round(16 + 5 * 13.35) = 83: left of it the background.
  cs->SetColorLow(-5);
  EXPECT_EQ(PixelAt(cs, 50, 30), clSilver);
  EXPECT_EQ(PixelAt(cs, 82, 30), clSilver);
  EXPECT_EQ(PixelAt(cs, 83, 30), a->ColorElem(1));
  // Every change of the colour array repaints.
  cs->ColorArray()->Fill(clFuchsia);
  EXPECT_EQ(PixelAt(cs, 150, 30), clFuchsia);
}

TEST_F(ColorScaleTest, ValueToColorKeepsEndsAndRefusesNaN) {
  TColorScale cs(nullptr);
  FillArray(cs.ColorArray(), kFour);
  cs.SetColorLow(0);
  cs.SetColorHigh(100);
  // a = value * 4 / 100, kept in 1..4, rounded half to even.
  const std::vector<std::pair<double, TColor>> cases = {
      {-1e9, clRed}, {0, clRed},   {50, clLime},     {62.5, clLime}, {87.5, clYellow},
      {1e9, clYellow}, {-kInf, clRed}, {kInf, clYellow}, {kNaN, clNone}};
  for (auto [v, want] : cases) EXPECT_EQ(cs.ValueToColor(v), want) << v;
  cs.SetColorHigh(0);  // equal ends: entry Size / 2 for every value
  EXPECT_EQ(cs.ValueToColor(-7), clLime);
  EXPECT_EQ(cs.ValueToColor(7), clLime);
  // Ends whose difference overflows a double still split the range in the middle.
  cs.SetColorLow(-1.5e308);
  cs.SetColorHigh(1.5e308);
  EXPECT_EQ(cs.ValueToColor(0), clLime);
  EXPECT_EQ(cs.ValueToColor(1.4e308), clYellow);
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST_F(ColorScaleTest, RangesAndMarginsAreKeptConsistent) {
  TColorScale cs(nullptr);
  cs.SetColorHigh(10);
  cs.SetColorLow(20);
  EXPECT_EQ(cs.ColorLow(), 20);
  EXPECT_EQ(cs.ColorHigh(), 20);
  cs.SetColorHigh(-3);
  EXPECT_EQ(cs.ColorLow(), -3);
  for (double bad : {kNaN, kInf, -kInf}) {
    cs.SetColorLow(bad);
    cs.SetColorHigh(bad);
  }
  EXPECT_EQ(cs.ColorLow(), -3);
  EXPECT_EQ(cs.ColorHigh(), -3);

  // The axis pulls equal ends apart; the other end's copy follows it.
  cs.SetScaleRangeLow(10);
  EXPECT_EQ(cs.ScaleRangeLow(), 10);
  EXPECT_EQ(cs.ScaleRangeHigh(), 11);
  EXPECT_EQ(cs.Axis()->RangeHigh(), 11);
  cs.SetScaleRangeHigh(kNaN);
  EXPECT_EQ(cs.ScaleRangeHigh(), 11);

  // 300 x 75 with bottom 22 and right 16.
  cs.SetMarginTop(1000);
  EXPECT_EQ(cs.MarginTop(), 75 - 22 - 1);
  cs.SetMarginTop(-5);
  EXPECT_EQ(cs.MarginTop(), 0);
  cs.SetMarginLeft(1000);
  EXPECT_EQ(cs.MarginLeft(), 300 - 16 - 1);
  cs.SetMarginLeft(16);
  cs.SetMarginBottom(30);
  EXPECT_EQ(cs.Axis()->MarginTop(), 75 - 30);  // the axis stands at the bar's lower edge
  cs.SetOrientation(csoVertical);
  EXPECT_EQ(cs.Axis()->ScaleType(), sctYL);
  EXPECT_EQ(cs.Axis()->MarginLeft(), 300 - 16);
  EXPECT_EQ(cs.Axis()->MarginBottom(), 30);
}

// Assign copies the frame and scheme and the render handler, nothing of the ranges.
TEST_F(ColorScaleTest, AssignCopiesFrameSchemeAndRenderHandler) {
  TColorScale a(nullptr), b(nullptr);
  int rendered = 0;
  a.SetFrameStyle(fsRaised);
  a.SetColorScheme(csSystem);
  a.SetColorLow(3);
  a.OnDataRendered = [&](TObject*, TCanvas*) { ++rendered; };
  b.Assign(&a);
  EXPECT_EQ(b.FrameStyle(), fsRaised);
  EXPECT_EQ(b.ColorScheme(), csSystem);
  EXPECT_EQ(b.ColorLow(), -10);
  ASSERT_TRUE(b.OnDataRendered);
  // The cross-hair setter copies the settings but keeps repainting this control.
  TCrossHair other;
  other.SetMode(chOff);
  b.SetCrossHair(&other);
  EXPECT_EQ(b.CrossHair()->Mode(), chOff);
  EXPECT_TRUE(b.CrossHair()->OnChange);
}

// ---------------------------------------------------------------------------------------------
// The axis

TEST_F(ColorScaleTest, EmbeddedAxisLabelsTheBarEdge) {
  Form->SetClientWidth(400);
  Form->SetClientHeight(300);
  for (TColorScaleOrientation o : {csoHorizontal, csoVertical}) {
    SCOPED_TRACE(o == csoHorizontal ? "horizontal" : "vertical");
    TColorScale* cs = MakeScale(o);
    cs->SetScaleRangeLow(0);
    cs->SetScaleRangeHigh(100);
    cs->SetColorOfScale(clNavy);
    cs->SetFramedColorScale(false);  // the base line left is the axis' own
    cs->CrossHair()->SetMode(chOff);
    std::vector<std::pair<double, TPoint>> ticks;
    cs->Axis()->OnScaleTickDrawn = [&](TObject*, TCanvas*, TScaleType, double V, int X, int Y) {
      ticks.push_back({V, Point(X, Y)});
    };
    ShowForm();
    Form->UpdateNow();
    ASSERT_GE(ticks.size(), 3u);
    for (auto [v, at] : ticks) {
      SCOPED_TRACE(v);
      const int p = BarPixel(o, 0, 100, v);
      if (o == csoHorizontal) {
        EXPECT_EQ(at, Point(p, kHorizH - 22));  // on the row under the bar
        EXPECT_EQ(PixelAt(cs, p, at.Y + 3), clNavy);
      } else {
        EXPECT_EQ(at, Point(kVertW - 16, p));  // on the column right of the bar
        EXPECT_EQ(PixelAt(cs, at.X + 3, p), clNavy);
      }
    }
    // The base line, and the labels beyond the ticks.
    if (o == csoHorizontal) {
      EXPECT_EQ(PixelAt(cs, 100, kHorizH - 22), clNavy);
      PixelBox(cs, Rect(0, kHorizH - 22 + 8, kHorizW, kHorizH - 2), IsInk);
    } else {
      EXPECT_EQ(PixelAt(cs, kVertW - 16, 100), clNavy);
      PixelBox(cs, Rect(kVertW - 16 + 8, 0, kVertW - 2, kVertH), IsInk);
    }
    delete cs;
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse

TEST_F(ColorScaleTest, ReportsTheValueUnderTheMouse) {
  Form->SetClientWidth(400);
  Form->SetClientHeight(300);
  TColorScale* h = MakeScale(csoHorizontal);
  TColorScale* v = MakeScale(csoVertical, nullptr, 250, 0);
  for (TColorScale* cs : {h, v}) {
    cs->SetScaleRangeLow(0);
    cs->SetScaleRangeHigh(100);
  }
  std::vector<std::pair<bool, double>> got;
  auto record = [&](TObject*, bool In, TShiftState, double Val) { got.push_back({In, Val}); };
  h->OnMouseMoveInScale = record;
  v->OnMouseMoveInScale = record;
  ShowForm();
  H->SimulateMouseMove(h, 116, 30);   // value (116 - 16) / 2
  H->SimulateMouseMove(h, 116, 60);   // below the bar
  H->SimulateMouseMove(h, 10, 30);    // left of it
  H->SimulateMouseMove(v, 60, 108);   // value (208 - 108) / 2
  H->SimulateMouseMove(v, 110, 108);  // right of the bar, over the axis
  const std::vector<std::pair<bool, double>> want = {
      {true, 50}, {false, 50}, {false, -3}, {true, 50}, {false, 50}};
  EXPECT_EQ(got, want);
}

TEST_F(ColorScaleTest, DraggedCrossHairFollowsTheMouseWithinTheRange) {
  Form->SetClientWidth(400);
  Form->SetClientHeight(300);
  for (TColorScaleOrientation o : {csoHorizontal, csoVertical})
    for (bool reversed : {false, true}) {
      const bool horiz = o == csoHorizontal;
      SCOPED_TRACE(std::string(horiz ? "horizontal" : "vertical") + (reversed ? ", reversed" : ""));
      TColorScale* cs = MakeScale(o);
      const double lo = reversed ? 100 : 0, hi = reversed ? 0 : 100;
      cs->SetScaleRangeLow(lo);
      cs->SetScaleRangeHigh(hi);
      cs->CrossHair()->SetPos(30, 30);
      int moved = 0;
      cs->OnCrossHairMove = [&](TObject*) { ++moved; };
      ShowForm();
      // Mouse actions at a position along the bar, across it at its middle.
      auto at = [&](int P) { return horiz ? Point(P, 30) : Point(60, P); };
      auto down = [&](int P) { H->SimulateMouseDown(cs, mbLeft, at(P).X, at(P).Y); };
      auto move = [&](int P) { H->SimulateMouseMove(cs, at(P).X, at(P).Y); };
      auto up = [&](int P) { H->SimulateMouseUp(cs, mbLeft, at(P).X, at(P).Y); };
      // The marker: red dots with white gaps across the bar, nothing like it elsewhere.
      auto markerAt = [&](int P) {
        int red = 0, white = 0;
        const int across = horiz ? kHorizH - 22 : kVertW - 16;
        for (int i = horiz ? 9 : 17; i < across; ++i) {
          const TColor c = horiz ? PixelAt(cs, P, i) : PixelAt(cs, i, P);
          red += c == clRed;
          white += c == clWhite;
        }
        return red > 10 && white > 10;
      };
      const int at30 = BarPixel(o, lo, hi, 30), at70 = BarPixel(o, lo, hi, 70);
      EXPECT_TRUE(markerAt(at30));

      // Without maDragCrossH the mouse moves nothing.
      down(at70);
      move(at70);
      move(at70);
      up(at70);
      EXPECT_EQ(cs->CrossHair()->PosX(), 30);

      cs->SetMouseAction(maDragCrossH);
      down(at30);
      move(at70);  // arms only
      EXPECT_EQ(cs->CrossHair()->PosX(), 30);
      move(at70);
      EXPECT_DOUBLE_EQ(cs->CrossHair()->PosX(), 70);
      EXPECT_DOUBLE_EQ(cs->CrossHair()->PosY(), 70);
      EXPECT_EQ(moved, 1);
      EXPECT_TRUE(markerAt(at70));
      EXPECT_FALSE(markerAt(at30));
      // Beyond the bar's ends the marker stops at the axis' range limits: RangeHigh at the
      // right of a horizontal bar, RangeLow at the bottom of a vertical one.
      const int far = horiz ? kHorizW - 2 : kVertH - 2;
      move(far);
      EXPECT_EQ(cs->CrossHair()->PosX(), horiz ? hi : lo);
      move(1);
      EXPECT_EQ(cs->CrossHair()->PosX(), horiz ? lo : hi);
      up(1);
      // A move without the button disarms: the next press arms afresh.
      move(at30);
      down(at30);
      move(at30);
      EXPECT_EQ(cs->CrossHair()->PosX(), horiz ? lo : hi);
      up(at30);
      EXPECT_EQ(moved, 3);
      delete cs;
    }
}

// A control too small for its margins shows no bar and no marker, and maps nothing.
TEST_F(ColorScaleTest, TooSmallForItsMarginsDrawsNoBar) {
  TColorScale* cs = Make<TColorScale>(Form.get(), Bounds(0, 0, 20, 12));
  FillArray(cs->ColorArray(), kFour);  // red among them, the marker's colour
  ShowForm();
  for (TColorScaleOrientation o : {csoHorizontal, csoVertical}) {
    cs->SetOrientation(o);
    int coloured = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x)
        coloured += std::count(kFour.begin(), kFour.end(), PixelAt(cs, x, y)) > 0;
    EXPECT_EQ(coloured, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Painting as a whole

TEST_F(ColorScaleTest, RenderHandlerDrawsUnderCrossHairAndFrame) {
  TColorScale* cs = MakeScale(csoHorizontal);
  cs->SetScaleRangeLow(0);
  cs->SetScaleRangeHigh(100);
  cs->CrossHair()->SetPos(50, 50);
  cs->CrossHair()->SetLineType(psSolid);
  cs->OnDataRendered = [](TObject*, TCanvas* C) {
    C->Brush()->SetColor(clTeal);
    C->FillRect(Rect(0, 0, kHorizW, kHorizH));
  };
  ShowForm();
  EXPECT_EQ(PixelAt(cs, 60, 30), clTeal);
  EXPECT_EQ(PixelAt(cs, 116, 30), clRed);  // the cross-hair at 50
  EXPECT_EQ(PixelAt(cs, 0, 0), clWhite);   // the lowered frame's outer highlight
  cs->OnDataRendered = nullptr;
  cs->SuppressPaint = true;
  cs->SetColorSclBkgd(clOlive);
  EXPECT_NE(PixelAt(cs, 5, 30), clOlive);
  cs->SuppressPaint = false;
  cs->Invalidate();
  EXPECT_EQ(PixelAt(cs, 5, 30), clOlive);
}

// Two bars with captions, a cross-hair and a custom palette, against the stored picture.
TEST_F(ColorScaleTest, FormMatchesReference) {
  Form->SetClientWidth(420);
  Form->SetClientHeight(250);
  TColorScale* h = Make<TColorScale>(Form.get(), Bounds(0, 0, 300, 75));
  h->SetCaption("temperature");
  h->SetCaptionSize(9);
  h->SetCaptionPosY(-2);
  h->SetMarginTop(14);
  h->CrossHair()->SetPos(3, 3);
  h->SetColorLow(-6);
  h->SetExtendColors(true);
  TColorScale* v = MakeScale(csoVertical, nullptr, 300, 0);
  v->SetCaption("level");
  v->SetMarginTop(30);
  v->SetMarginRight(48);
  v->SetScaleRangeLow(-50);
  v->SetScaleRangeHigh(150);
  v->SetColorLow(0);
  v->SetColorHigh(100);
  v->SetColorOfScale(clNavy);
  v->SetFrameStyle(fsRaised);
  v->SetColorSclBkgd(clWhite);
  v->CrossHair()->SetMode(chOff);
  v->ColorArray()->FillByInterpolation(5, {clNavy, clAqua, clYellow, clRed});
  ShowForm();
  const ScopedTempFolder dir;
  const std::string shot = dir.Path("colorscale_form.png");
  H->SaveScreenshot(Form.get(), shot);
  TBitmap got;
  got.LoadFromFile(shot);
  ExpectMatchesReference(got, "colorscale_form.png");
}

}  // namespace
}  // namespace quor::test
