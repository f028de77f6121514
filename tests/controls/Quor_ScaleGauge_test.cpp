// The linear scale gauge: its owned axis and layout, the setter rules (value clamp, margins,
// logarithmic refusals), the moving dial, each index mode and background at known pixels, the
// frames, the value under the mouse and a reference picture.
#include "controls/Quor_ScaleGauge.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/Quor_quorcolors.h"
#include "platform/core/MathRtl.h"
#include "tests/ReferenceImage.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class GaugeTest : public UiTest {
 protected:
  // A gauge on a plain white window with black and red index colours and no frames.
  TScaleGauge* Gauge(TRect R = Bounds(0, 0, 300, 75)) {
    auto* g = Make<TScaleGauge>(Form.get(), R);
    g->SetBackground(gbPlain);
    g->SetColorBg1(clWhite);
    g->SetColorIndex1(clBlack);
    g->SetColorIndex2(clRed);
    g->SetFrameStyleInner(fsNone);
    g->SetFrameStyleOuter(fsNone);
    return g;
  }
  static TColor At(TScaleGauge* G, int X, int Y) { return G->Picture()->Canvas()->Pixels(X, Y); }
};

// The default horizontal axis runs over x = 20 .. 289 (269 pixel steps) for -10 .. 10; its base
// line lies at y = 75 - 30 - 1 = 44, the index strip at y = 45 .. 54, the cover from y = 55.
int PixelOf(double V) { return int(Round(20 + (V + 10) / 20 * 269)); }

TEST_F(GaugeTest, OwnsItsAxisLaidOutInTheWindow) {
  TScaleGauge* g = Gauge();
  TScale* s = g->Scale();
  EXPECT_EQ(s->Name(), "GaugeScale");
  EXPECT_EQ(s->Owner(), g);
  EXPECT_TRUE(s->Transparent());
  EXPECT_TRUE(s->SuppressPaint());
  EXPECT_EQ(s->FrameStyle(), fsNone);
  EXPECT_EQ(s->ExternalCanvas(), g->Picture()->Canvas());
  EXPECT_EQ(s->ScaleType(), sctXB);
  EXPECT_EQ(s->Width(), 300);
  EXPECT_EQ(s->MarginBottom(), 30);
  EXPECT_EQ(s->MarginTop(), 10);
  EXPECT_EQ(s->MarginLeft(), 20);
  EXPECT_EQ(s->MarginRight(), 10);
  EXPECT_EQ(s->RangeLow(), -10);
  EXPECT_EQ(s->RangeHigh(), 10);
  EXPECT_EQ(s->ValueToPixel(0), PixelOf(0));
  g->SetOrientation(goVertical);
  EXPECT_EQ(s->ScaleType(), sctYR);
  EXPECT_EQ(s->MarginRight(), 20);
  EXPECT_EQ(s->MarginBottom(), 20);
  // The axis redraws with the gauge's font and scale colour.
  g->SetOrientation(goHorizontal);
  g->SetColorScale(clBlue);
  EXPECT_EQ(At(g, 100, 44), clBlue);
}

TEST_F(GaugeTest, ValueIsClampedIntoTheRangeEitherWayRound) {
  TScaleGauge* g = Gauge();
  g->SetValue(25);
  EXPECT_EQ(g->Value(), 10);
  g->SetMin(10);
  g->SetMax(-10);
  g->SetValue(25);
  EXPECT_EQ(g->Value(), 10);
  g->SetValue(-30);
  EXPECT_EQ(g->Value(), -10);
  g->SetValue(3);
  EXPECT_EQ(g->Value(), 3);
}

// Mended: a NaN value, minimum or maximum passed the clamp and reached the axis' mapping.
TEST_F(GaugeTest, NaNIsIgnored) {
  TScaleGauge* g = Gauge();
  g->SetValue(3);
  const double nan = std::nan("");
  g->SetValue(nan);
  g->SetMin(nan);
  g->SetMax(nan);
  EXPECT_EQ(g->Value(), 3);
  EXPECT_EQ(g->Min(), -10);
  EXPECT_EQ(g->Max(), 10);
  EXPECT_EQ(g->IndexPosition(), PixelOf(3));
}

TEST_F(GaugeTest, MarginsKeepAWindowOfTwentyPixels) {
  TScaleGauge* g = Gauge();
  struct Case {
    void (TScaleGauge::*Set)(int);
    int (TScaleGauge::*Get)() const;
    int Value, Stored;
  };
  const Case cases[] = {
      {&TScaleGauge::SetMarginLeft, &TScaleGauge::MarginLeft, 500, 270},  // 300 - 10 - 20
      {&TScaleGauge::SetMarginLeft, &TScaleGauge::MarginLeft, 20, 20},
      {&TScaleGauge::SetMarginRight, &TScaleGauge::MarginRight, 400, 260},
      {&TScaleGauge::SetMarginRight, &TScaleGauge::MarginRight, 10, 10},
      {&TScaleGauge::SetMarginTop, &TScaleGauge::MarginTop, 90, 35},  // 75 - 20 - 20
      {&TScaleGauge::SetMarginBottom, &TScaleGauge::MarginBottom, 90, 20},  // 75 - 35 - 20
      {&TScaleGauge::SetMarginTop, &TScaleGauge::MarginTop, 5, 5},
  };
  for (const Case& c : cases) {
    (g->*c.Set)(c.Value);
    EXPECT_EQ((g->*c.Get)(), c.Stored) << c.Value;
  }
  EXPECT_EQ(g->Scale()->MarginTop(), 5);
  EXPECT_EQ(g->Scale()->MarginBottom(), 30);
}

TEST_F(GaugeTest, LogarithmicNeedsAPositiveRange) {
  TScaleGauge* g = Gauge();
  g->SetLogarithmic(true);
  EXPECT_FALSE(g->Logarithmic());
  g->SetMin(1);
  g->SetMax(100);
  g->SetLogarithmic(true);
  EXPECT_TRUE(g->Logarithmic());
  EXPECT_TRUE(g->Scale()->Logarithmic());
  g->SetMin(-1);
  EXPECT_EQ(g->Min(), 1);
  g->SetMax(0);
  EXPECT_EQ(g->Max(), 100);
  // The moving dial of a logarithmic gauge spans the same ratio around the value.
  g->SetValue(20);
  g->SetFixedDial(false);
  EXPECT_DOUBLE_EQ(g->Scale()->RangeLow(), 2);
  EXPECT_DOUBLE_EQ(g->Scale()->RangeHigh(), 200);
}

TEST_F(GaugeTest, MovingDialCentresTheValue) {
  TScaleGauge* g = Gauge();
  g->SetIndexMode(gimThread);
  g->SetValue(3);
  g->SetFixedDial(false);
  EXPECT_EQ(g->Scale()->RangeLow(), -7);
  EXPECT_EQ(g->Scale()->RangeHigh(), 13);
  EXPECT_EQ(g->IndexPosition(), 20 + 270 / 2);
  EXPECT_EQ(At(g, 155, 30), clBlack);
  EXPECT_EQ(At(g, 154, 30), clWhite);
  // Back to the fixed dial: the range returns and the index follows the value.
  g->SetFixedDial(true);
  EXPECT_EQ(g->Scale()->RangeLow(), -10);
  EXPECT_EQ(g->IndexPosition(), PixelOf(3));
  EXPECT_EQ(At(g, PixelOf(3), 30), clBlack);
}

struct IndexPixel {
  int X, Y;
  TColor Color;
};

TEST_F(GaugeTest, EachIndexModeAtKnownPixels) {
  const int p = PixelOf(0);  // 154.5 rounds to 154
  const TColor w = clWhite, k = clBlack, r = clRed;
  struct Case {
    TGaugeIndexMode Mode;
    std::vector<IndexPixel> Pixels;
  };
  const Case cases[] = {
      {gimThread, {{p, 12, k}, {p, 50, k}, {p - 1, 30, w}, {p + 1, 50, w}}},
      // Rows y = 45 + i - 1, each p - i div 2 .. p + i div 2.
      {gimTriangle, {{p, 45, k}, {p - 1, 45, w}, {p - 5, 54, k}, {p + 5, 54, k}, {p + 6, 54, w}, {p, 30, w}}},
      // One row lower, in the second colour, over the thread.
      {gimThreadTriangle, {{p, 45, k}, {p, 46, r}, {p - 1, 46, w}, {p - 4, 54, r}, {p - 5, 54, w}, {p, 20, k}}},
      // A second triangle pointing down from y = 10 + 10 - i.
      {gimThreadTwoTriangles, {{p, 19, r}, {p - 1, 19, w}, {p - 5, 10, r}, {p + 5, 10, r}, {p, 45, r}, {p, 30, k}}},
      // From the window's left edge to the index, black to red: trunc(255 x 134 / 270) = 126.
      {gimBand, {{20, 45, k}, {p, 45, RGB(126, 0, 0)}, {p, 51, RGB(126, 0, 0)}, {p, 52, w}, {p + 1, 45, w}, {19, 45, clSilver}}},
      // From the zero to the value: nothing at the value 0 itself but its one column.
      {gimDualColorBand, {{p, 45, k}, {p - 1, 45, w}, {p + 1, 45, w}}},
      // Three columns from one and two pixels under the axis.
      {gimBar, {{p, 45, w}, {p, 46, k}, {p - 1, 46, w}, {p - 1, 47, k}, {p + 1, 54, k}, {p + 2, 50, w}}},
  };
  for (const Case& c : cases) {
    TScaleGauge* g = Gauge();
    g->SetIndexMode(c.Mode);
    for (const IndexPixel& px : c.Pixels)
      EXPECT_EQ(At(g, px.X, px.Y), px.Color) << "mode " << int(c.Mode) << " at " << px.X << "," << px.Y;
    delete g;
  }
}

TEST_F(GaugeTest, VerticalIndexRightOfTheAxis) {
  // 75 x 300: the axis column is 75 - 20 - 1 = 54; rows run from 10 (value 10) to 279 (-10).
  TScaleGauge* g = Gauge(Bounds(0, 0, 75, 300));
  g->SetOrientation(goVertical);
  const int p = int(Round(10 + (10 - 2.5) / 20 * 269));  // value 2.5
  g->SetValue(2.5);
  EXPECT_EQ(g->IndexPosition(), p);
  EXPECT_EQ(At(g, 55, p), clBlack);
  EXPECT_EQ(At(g, 55, p - 1), clWhite);
  EXPECT_EQ(At(g, 64, p - 5), clBlack);
  EXPECT_EQ(At(g, 64, p + 5), clBlack);
  g->SetIndexMode(gimBar);
  EXPECT_EQ(At(g, 56, p), clBlack);
  EXPECT_EQ(At(g, 56, p - 1), clWhite);
  EXPECT_EQ(At(g, 57, p + 1), clBlack);
  // The band grows from the bottom of the window (value -10) up to the index.
  g->SetIndexMode(gimBand);
  EXPECT_EQ(At(g, 56, 280), clSilver);  // the bottom margin's cover
  EXPECT_EQ(At(g, 56, 279), InterpolateColor(clBlack, clRed, 1.0 / 270));
  EXPECT_EQ(At(g, 56, p), InterpolateColor(clBlack, clRed, double(p - 280) / (10 - 280)));
  EXPECT_EQ(At(g, 56, p - 1), clWhite);
}

TEST_F(GaugeTest, DualBandRunsBetweenZeroAndValue) {
  TScaleGauge* g = Gauge();
  g->SetIndexMode(gimDualColorBand);
  g->SetValue(-5);  // below the zero: second colour from the value up to the zero
  EXPECT_EQ(At(g, PixelOf(-5), 45), clRed);
  EXPECT_EQ(At(g, PixelOf(0), 51), clRed);
  EXPECT_EQ(At(g, PixelOf(-5) - 1, 45), clWhite);
  EXPECT_EQ(At(g, PixelOf(0) + 1, 45), clWhite);
  g->SetValue(5);
  EXPECT_EQ(At(g, PixelOf(0), 45), clBlack);
  EXPECT_EQ(At(g, PixelOf(5), 45), clBlack);
  EXPECT_EQ(At(g, PixelOf(0) - 1, 45), clWhite);
  g->SetGaugeZero(-8);
  EXPECT_EQ(At(g, PixelOf(-8), 45), clBlack);
  // A reversed axis runs against its values: no band.
  g->SetMin(10);
  g->SetMax(-10);
  for (int x = 20; x < 290; ++x) ASSERT_EQ(At(g, x, 48), clWhite) << x;
}

TEST_F(GaugeTest, BackgroundsFollowInterpolateColor) {
  const TColor c1 = RGB(0, 40, 200), c2 = RGB(250, 120, 0);
  struct Sample {
    int X, Y;
    double Fraction;
  };
  struct Case {
    TGaugeBackground Background;
    std::vector<Sample> Samples;
  };
  // The window is 270 wide (x 20 .. 290) and 45 high (y 10 .. 55).
  const Case cases[] = {
      {gbPlain, {{100, 14, 0}, {5, 5, -1}}},
      {gbVertGrad, {{20, 14, 0}, {100, 14, 80.0 / 270}, {289, 30, 269.0 / 270}}},
      {gbHorizGrad, {{100, 10, 0}, {100, 14, 4.0 / 45}, {200, 54, 44.0 / 45}}},
      {gbVertMidBand, {{20, 14, 0}, {100, 14, 160.0 / 270}, {155, 14, 1}, {280, 14, 20.0 / 270}}},
      {gbHorizMidBand, {{100, 10, 0}, {100, 14, 8.0 / 45}, {200, 32, 44.0 / 45}, {200, 54, 2.0 / 45}}},
  };
  for (const Case& c : cases) {
    TScaleGauge* g = Gauge();
    g->Scale()->SetLabelType(ftNoFigs);
    g->SetIndexMode(gimBar);
    g->SetColorBg1(c1);
    g->SetColorBg2(c2);
    g->SetBackground(c.Background);
    for (const Sample& s : c.Samples) {
      const TColor want = s.Fraction < 0 ? clSilver : InterpolateColor(c1, c2, s.Fraction);
      EXPECT_EQ(At(g, s.X, s.Y), want) << int(c.Background) << " at " << s.X << "," << s.Y;
    }
    delete g;
  }
}

// Mended: the mid-band backgrounds and the band index divided by the window's width or height,
// which is 0 once the gauge is made small enough; such a window takes the fraction 0.
TEST_F(GaugeTest, EmptyWindowPaintsWithoutDividingByZero) {
  for (TGaugeBackground b : {gbVertGrad, gbHorizGrad, gbVertMidBand, gbHorizMidBand}) {
    for (TGaugeOrientation o : {goHorizontal, goVertical}) {
      TScaleGauge* g = Gauge();
      g->SetMarginLeft(0);
      g->SetMarginRight(30);
      g->SetMarginBottom(35);
      g->SetMarginTop(10);
      g->SetBounds(0, 0, 30, 45);  // a window of 0 x 0 pixels
      g->SetOrientation(o);
      g->SetIndexMode(gimBand);
      g->SetBackground(b);
      g->SetValue(5);
      EXPECT_EQ(At(g, 15, 20), clSilver);
      delete g;
    }
  }
}

TEST_F(GaugeTest, FramesAndCaption) {
  TScaleGauge* g = Gauge();
  g->SetFrameStyleOuter(fsRaised);
  g->SetFrameStyleInner(fsLowered);
  // The base library's bevels in white, silver, grey and black: the outer one around the
  // whole gauge, the inner one around the window (20, 10) - (289, 54).
  EXPECT_EQ(At(g, 0, 0), clGray);
  EXPECT_EQ(At(g, 299, 74), clWhite);
  EXPECT_EQ(At(g, 1, 1), clBlack);
  EXPECT_EQ(At(g, 20, 10), clWhite);
  EXPECT_EQ(At(g, 289, 54), clBlack);
  EXPECT_EQ(At(g, 21, 11), clSilver);
  g->SetFrameStyleOuter(fsNone);
  EXPECT_EQ(At(g, 0, 0), clSilver);
  g->SetCaptionColor(clFuchsia);
  g->SetCaption("T");
  int ink = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 25; ++x) ink += At(g, x, y) == clFuchsia;
  EXPECT_GT(ink, 0);
}

TEST_F(GaugeTest, MouseReportsTheValueAndWhetherInTheWindow) {
  TScaleGauge* g = Gauge(Bounds(10, 10, 300, 75));
  ShowForm();
  struct Seen {
    bool In;
    double Value;
  };
  std::vector<Seen> seen;
  g->OnMouseMoveInGauge = [&](TObject*, bool In, TShiftState, double V) { seen.push_back({In, V}); };
  struct Case {
    int X, Y;
    bool In;
  };
  const Case cases[] = {
      {PixelOf(0), 30, true},
      {PixelOf(5), 45, true},    // the axis' bottom edge, sT <= y <= H - sB
      {PixelOf(5), 50, false},   // the 10 pixel strip between axis and bottom margin
      {10, 30, false},           // over the left margin
      {295, 30, false},
  };
  for (const Case& c : cases) {
    H->SimulateMouseMove(g, c.X, c.Y);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().In, c.In) << c.X << "," << c.Y;
    EXPECT_NEAR(seen.back().Value, (c.X - 20) / 269.0 * 20 - 10, 1e-9) << c.X;
  }
}

TEST_F(GaugeTest, AssignCopiesFramesValueAndBackground) {
  TScaleGauge* a = Gauge();
  TScaleGauge* b = Gauge();
  a->SetFrameStyleOuter(fsEngraved);
  a->SetValue(4);
  a->SetColorBg2(clLime);
  a->SetColorScheme(csSystem);
  a->SetIndexMode(gimBar);
  b->Assign(a);
  EXPECT_EQ(b->FrameStyleOuter(), fsEngraved);
  EXPECT_EQ(b->FrameStyleInner(), fsNone);
  EXPECT_EQ(b->Value(), 4);
  EXPECT_EQ(b->ColorBg2(), clLime);
  EXPECT_EQ(b->ColorScheme(), csSystem);
  EXPECT_EQ(b->IndexMode(), gimTriangle);  // not part of the copy
}

TEST_F(GaugeTest, PictureMatchesReference) {
  auto* g = Make<TScaleGauge>(Form.get(), Bounds(0, 0, 300, 75));
  g->SetCaption("Flow");
  g->SetShortTicks(true);
  g->SetValue(4.5);
  auto* v = Make<TScaleGauge>(Form.get(), Bounds(0, 0, 75, 300));
  v->SetOrientation(goVertical);
  v->SetIndexMode(gimDualColorBand);
  v->SetBackground(gbHorizMidBand);
  v->SetValue(-6);
  ExpectPictureMatches(*g->Picture(), "controls/data/gauge_horizontal.png");
  ExpectPictureMatches(*v->Picture(), "controls/data/gauge_vertical.png");
}

}  // namespace
}  // namespace quor::test
