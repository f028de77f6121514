// The Smith chart: impedance read-outs of reflection coefficients, the label rules, the grid's
// circles and arcs at their computed pixels, data items at their places, the isometric range
// setters, and the chart on a headless form against its reference picture.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "chart/Quor_smithchart.h"
#include "tests/chart/ScaleFixture.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

constexpr TColor kDark = 0xFF0000, kLight = 0x00C000, kDisk = 0xE0FFFF, kBack = 0xFFFFFF;

// A square plot area of 240 x 240 pixels at (50, 20) showing -1.2 .. 1.2 both ways, 100 pixels
// a unit: the point (X, Y) is the pixel (170 + 100 X, 140 - 100 Y).
class SmithTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    S = std::make_unique<TSmithChart>(nullptr);
    S->SetMarginLeft(50);
    S->SetMarginRight(10);
    S->SetMarginTop(20);
    S->SetMarginBottom(20);
    S->SetBounds(0, 0, 300, 280);
    S->SetRange(-1.2, -1.2, 1.2, 1.2);
    S->SetGridColorDark(kDark);
    S->SetGridColorLight(kLight);
    S->SetDiagramColor(kDisk);
    S->SetChartColor(kBack);
  }
  void Render() { Picture = S->RenderToBitmap(false, false); }
  TColor At(int X, int Y) const { return PixelToColor(Picture->ScanLine(Y)[X]); }
  // Whether a pixel of colour C lies within one pixel of (X, Y) along the row.
  bool NearInRow(int X, int Y, TColor C) const {
    return At(X - 1, Y) == C || At(X, Y) == C || At(X + 1, Y) == C;
  }

  std::unique_ptr<TSmithChart> S;
  std::unique_ptr<TBitmap> Picture;
};

TEST(SmithChart, ImpedanceOfReflectionCoefficients) {
  struct Case {
    double X, Y, R, Xr;
  } cases[] = {
      {0, 0, 1, 0},
      {-1, 0, 0, 0},
      {0, 1, 0, 1},
      {1, 0, 1.7e38, 1.7e38},
      // z = 1 + j: Gamma = (z - 1) / (z + 1) = j / (2 + j) = 0.2 + 0.4j
      {0.2, 0.4, 1, 1},
      // z = 2 - 3j: Gamma = (1 - 3j) / (3 - 3j) = (1 - 3j)(3 + 3j) / 18 = (12 - 6j) / 18
      {12.0 / 18, -6.0 / 18, 2, -3},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TSmithChart::Resistance(c.X, c.Y), c.R, 1e-12 * std::max(1.0, c.R)) << c.X;
    EXPECT_NEAR(TSmithChart::Reactance(c.X, c.Y), c.Xr, 1e-12 * std::max(1.0, std::abs(c.Xr)))
        << c.X;
  }
}

TEST(SmithChart, LabelRules) {
  struct Density {
    int Width, Want;
  } densities[] = {{250, 1}, {300, 1}, {301, 2}, {501, 3}, {750, 3}, {751, 4}, {901, 5}};
  for (const Density& d : densities) EXPECT_EQ(TSmithChart::LabelDensity(d.Width), d.Want) << d.Width;
  struct Text {
    double Value;
    const char* Want;
  } texts[] = {{0, "0"}, {0.1, "0.1"}, {1, "1"}, {1.2, "1.2"}, {10, "10"}, {-0.5, "-0.5"},
               {-7, "-7"}, {2.5, "2.5"}};
  for (const Text& t : texts) EXPECT_EQ(TSmithChart::GridLabel(t.Value), t.Want) << t.Value;
}

TEST_F(SmithTest, NewChartShowsNoAxes) {
  TSmithChart fresh(nullptr);
  EXPECT_TRUE(fresh.Isometric());
  EXPECT_EQ(fresh.RangeXLow(), -1.2);
  EXPECT_EQ(fresh.RangeXHigh(), 1.2);
  EXPECT_LT(fresh.RangeYHigh(), 1.2);  // the plot area is wider than high
  EXPECT_NEAR(fresh.RangeYHigh(), -fresh.RangeYLow(), 1e-12);
  for (int L = 1; L <= MaxChartLayers; ++L) {
    EXPECT_FALSE(fresh.ScalePropsX(L)->Visible()) << L;
    EXPECT_FALSE(fresh.ScalePropsY(L)->Visible()) << L;
  }
  EXPECT_EQ(fresh.GridColorLight(), TColor(0xDBDBDB));
  EXPECT_EQ(fresh.GridColorDark(), TColor(0xA7A7A7));
  EXPECT_EQ(fresh.DiagramColor(), TColor(0xF8E8E8));
  EXPECT_DOUBLE_EQ(S->RangeYHigh(), 1.2);  // square: both ranges alike
}

// The unit disk filled and outlined; outside it the plot area's own colour.
TEST_F(SmithTest, UnitCircleAtItsPixels) {
  Render();
  // Row y = 80 (Y = 0.6) meets the unit circle at X = +-0.8: pixels 90 and 250.
  EXPECT_TRUE(NearInRow(90, 80, kDark));
  // (0.8, 0.6) is also where the minor arc x = 3 starts, drawn over the outline.
  EXPECT_TRUE(NearInRow(250, 80, kLight));
  EXPECT_EQ(At(86, 80), kBack);
  EXPECT_EQ(At(254, 80), kBack);
  EXPECT_EQ(At(100, 80), kDisk);
  // The top and bottom of the circle and the real axis.
  EXPECT_EQ(At(170, 40), kDark);
  EXPECT_EQ(At(170, 35), kBack);
  EXPECT_EQ(At(120, 140), kDark);
  EXPECT_EQ(At(60, 140), kBack);
}

// The grid lines crossing the row Y = 0.6, computed from the circle equations of the
// resistance circles (centre r / (r + 1), radius 1 / (r + 1)) and the reactance arcs (centre
// (1, 1 / x), radius 1 / x), each within its drawn angle:
//   python3: X = c +- sqrt(rho^2 - 0.36), X = 1 - sqrt(1.2 / x - 0.36)
TEST_F(SmithTest, GridLinesAtTheirComputedPixels) {
  Render();
  struct Crossing {
    int X;
    TColor Colour;
    const char* Line;
  } crossings[] = {
      {108, kLight, "x = 0.4"}, {111, kLight, "r = 0.1"}, {127, kDark, "x = 0.5"},
      {129, kDark, "r = 0.2"},  {142, kLight, "x = 0.6"}, {145, kLight, "r = 0.3"},
      {154, kLight, "x = 0.7"}, {160, kLight, "r = 0.4"}, {163, kLight, "x = 0.8"},
      {171, kLight, "x = 0.9"}, {174, kDark, "r = 0.5"},  {178, kDark, "x = 1"},
      {190, kLight, "r = 0.6, x = 1.2"},                  {204, kLight, "x = 1.5"},
      {221, kDark, "x = 2"},    {225, kLight, "r = 0.6"}, {232, kDark, "r = 0.5"},
      {235, kLight, "x = 2.5"}, {244, kDark, "r = 0.2"},
  };
  for (const Crossing& c : crossings) EXPECT_TRUE(NearInRow(c.X, 80, c.Colour)) << c.Line;
  for (int between : {100, 119, 196, 212}) EXPECT_EQ(At(between, 80), kDisk) << between;
  // Below the axis the arcs are mirrored: x = -2 crosses Y = -0.6 at the same X.
  EXPECT_TRUE(NearInRow(221, 200, kDark));
}

// A mark at the reflection coefficient of z = 1 + j sits at (0.2, 0.4): pixel (190, 100),
// where the circle r = 1 and the arc x = 1 cross.
TEST_F(SmithTest, ImpedanceItemAtItsPlace) {
  S->SetDataColor(clRed);
  S->AddMark(0.2, 0.4, 2);
  int px, py;
  S->DataToPixel(0.2, 0.4, px, py);
  EXPECT_EQ(px, 190);
  EXPECT_EQ(py, 100);
  Render();
  EXPECT_EQ(At(190, 100), clRed);
  const TColor around[] = {At(183, 100), At(197, 100), At(190, 93), At(190, 107)};
  for (TColor c : around) EXPECT_NE(c, clRed);
}

// TransparentItems outlines the figures added from then on, so the diagram shows through them;
// off (the default), they are filled over it.
TEST_F(SmithTest, TransparentItemsLetTheDiagramShowThrough) {
  EXPECT_FALSE(S->TransparentItems());
  S->SetDataColor(clRed);
  S->SetFillColor(clYellow);
  S->AddRectangle(-0.35, -0.05, -0.25, 0.05);  // filled: pixels 135..145, 135..145
  S->SetTransparentItems(true);
  EXPECT_TRUE(S->TransparentItems());
  EXPECT_TRUE(S->FillTransparent());
  S->AddRectangle(0.25, 0.35, 0.35, 0.45);     // outlined: 195..205, 95..105
  TChartItem it;
  S->GetItem(0, it);
  EXPECT_FALSE(it.Transparent);
  S->GetItem(1, it);
  EXPECT_TRUE(it.Transparent);
  Render();
  EXPECT_EQ(At(138, 138), clYellow);
  EXPECT_EQ(At(195, 100), clRed);  // the outline
  EXPECT_EQ(At(198, 102), kDisk);  // inside: the unit disk
  EXPECT_EQ(At(202, 98), kDisk);
}

// Zoomed far in, the grid's circles span millions of pixels; drawing stays quick and the item
// keeps its place in the middle.
TEST_F(SmithTest, DeepZoomDrawsQuickly) {
  S->SetDataColor(clRed);
  S->AddMark(0.2, 0.4, 2);
  S->SetRange(0.2 - 1e-5, 0.4 - 1e-5, 0.2 + 1e-5, 0.4 + 1e-5);
  const auto t0 = std::chrono::steady_clock::now();
  Render();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_EQ(At(170, 140), clRed);
}

// The label texts of a 200-pixel diagram: only level 1, the real axis carrying "0" at (-1, 0).
TEST_F(SmithTest, SmallDiagramShowsLevelOneLabels) {
  Render();
  auto inked = [&](int X0, int Y0, int X1, int Y1) {
    for (int y = Y0; y < Y1; ++y)
      for (int x = X0; x < X1; ++x) {
        const TColor c = At(x, y);
        if (GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80) return true;
      }
    return false;
  };
  EXPECT_TRUE(inked(64, 133, 77, 148));    // "0" at (-1, 0)
  EXPECT_TRUE(inked(163, 14, 178, 34));    // "1" above P = (0, 1)
  // r = 0.8 (level 5) would be labelled at (-0.11, 0), between "0.5" and "1".
  EXPECT_FALSE(inked(150, 133, 164, 148));
}

// On a diagram 60 pixels wide the labels of the real axis would run together ("510" for 5 and
// 10): each label keeps its own box, and those that would touch another are left out.
TEST_F(SmithTest, LabelsOfASmallDiagramNeverTouch) {
  S->SetRange(-4, -4, 4, 4);  // 30 pixels a unit
  Render();
  TCanvas* c = Picture->Canvas();
  c->SetFont(S->Font());
  const int h = c->TextHeight("0"), widest = c->TextWidth("0.5");
  // Blank columns of at least two pixels part the labels along the real axis.
  const auto runs = InkRuns(*Picture, 140 - h / 2, 140 + h / 2, true, 2);
  ASSERT_GE(runs.size(), 5u);  // 0, 0.2, 0.5, 1, 2 and 5 have room; 10 is too close to 5
  for (const TInkRun& r : runs) EXPECT_LE(r.Last - r.First + 1, widest) << r.First;
  // The "5" at 30 * 2/3 right of the centre stands alone.
  const int five = 170 + 20;
  bool found = false;
  for (const TInkRun& r : runs) found |= r.First <= five && five <= r.Last + 1;
  EXPECT_TRUE(found);
  ExpectMatchesReference(*Picture, "smith_chart_small.png");
}

// Setting a bound keeps the units equal and repaints once; CenterDiagram puts (0, 0) in the
// middle.
class SmithOnForm : public UiTest {};

TEST_F(SmithOnForm, RangeSettersRepaintOnceAndKeepUnitsEqual) {
  Form->SetClientWidth(320);
  Form->SetClientHeight(300);
  auto* s = Make<TSmithChart>(Form.get(), Bounds(10, 10, 300, 280));
  s->SetMarginLeft(50);
  s->SetMarginRight(10);
  s->SetMarginTop(20);
  s->SetMarginBottom(20);
  int paints = 0;
  s->OnDataRendered = [&](TObject*, TCanvas*, int, int) { ++paints; };
  ShowForm();
  paints = 0;
  s->SetRangeXLow(-2.2);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(s->RangeXLow(), -2.2);
  const double wx = s->RangeXHigh() - s->RangeXLow(), wy = s->RangeYHigh() - s->RangeYLow();
  EXPECT_NEAR(wy, wx, 1e-9);  // a square plot area
  s->CenterDiagram();
  EXPECT_NEAR(s->RangeXLow(), -wx / 2, 1e-12);
  EXPECT_NEAR(s->RangeYHigh(), wy / 2, 1e-9);
  paints = 0;
  s->SetDiagramColor(clYellow);
  EXPECT_EQ(paints, 1);
  s->SetDiagramColor(clYellow);
  EXPECT_EQ(paints, 1);
}

TEST_F(SmithOnForm, MatchesItsReferencePicture) {
  Form->SetClientWidth(420);
  Form->SetClientHeight(380);
  auto* s = Make<TSmithChart>(Form.get(), Bounds(10, 10, 400, 360));
  s->SetCaption("Smith chart");
  s->SetDataColor(clRed);
  s->AddMark(0.2, 0.4, 2);           // z = 1 + j
  s->AddMark(12.0 / 18, -6.0 / 18, 3);  // z = 2 - 3j
  ShowForm();
  Form->UpdateNow();
  ExpectMatchesReference(*Form->Surface(), "smith_chart.png");
}

TEST_F(SmithTest, AssignCopiesTheColours) {
  TSmithChart copy(nullptr);
  copy.Assign(S.get());
  EXPECT_EQ(copy.GridColorDark(), kDark);
  EXPECT_EQ(copy.GridColorLight(), kLight);
  EXPECT_EQ(copy.DiagramColor(), kDisk);
}

}  // namespace
}  // namespace quor::test
