// The contour plot demo driven by its controls: the test functions, plot type and the controls it
// shows, colour maps, pivot resolution, the iso bars, zooming back after panning, the mouse
// actions, the progress bar, and the screenshot.
#include <cmath>
#include <limits>
#include <vector>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/contour_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using contour_demo::TForm1;
using contour_demo::TestFunction;

class ContourDemo : public DemoTest<TForm1> {
 protected:
  // Counts the values the plot asks for and records the progress it reports.
  void Watch() {
    auto estimate = F->CP1->OnEstimateZVal;
    F->CP1->OnEstimateZVal = [this, estimate](TObject* S, double x, double y, int px, int py,
                                              double& z, uint8_t& m) {
      ++Asked;
      estimate(S, x, y, px, py, z, m);
    };
    auto progress = F->CP1->OnProgress;
    F->CP1->OnProgress = [this, progress](TObject* S, int P) {
      Percents.push_back(P);
      progress(S, P);
    };
  }
  void Repaint() {
    F->UpdateNow();
    Application().ProcessMessages();
  }
  int Asked = 0;
  std::vector<int> Percents;
};

// Hand values: (2, 4) makes the Gaussian factor 1; (12, 3) gives exp(1) with the unsquared
// factor (a squared one would give exp(-1)); (3, -2): -6 - 5 exp(0.06) = -11.3091827327
// (python3: -6 - 5 * math.exp(0.06)).
TEST(ContourDemoFunctions, TableOfValues) {
  const struct {
    int Item;
    double X, Y, Z;
  } cases[] = {
      {0, 3, -4, -12},
      {1, 0, 0, 10},
      {1, 1, 2, 6.065306597126334},
      {2, 0, 0, 0},
      {2, 2, 1, 6.908995268657199},
      {3, 2, 4, 3},
      {3, 12, 3, 22.408590857704773},
      {3, 3, -2, -11.309182732726798},
  };
  for (const auto& k : cases) {
    double z = 0;
    TestFunction(k.Item, k.X, k.Y, z);
    EXPECT_NEAR(z, k.Z, 1e-12) << k.Item << " " << k.X << " " << k.Y;
  }
  double z = 7;
  TestFunction(4, 1, 1, z);
  EXPECT_EQ(z, 7);  // any other item leaves the preset value
  TestFunction(-1, 1, 1, z);
  EXPECT_EQ(z, 7);
}

// Far below y = 4 the Gaussian term would overflow to -inf; it stays finite and still falls.
TEST(ContourDemoFunctions, SaddleGaussStaysFiniteFarOut) {
  double far = 0, farther = 0;
  TestFunction(3, 1002, -1000, far);
  TestFunction(3, 2002, -2000, farther);
  EXPECT_TRUE(std::isfinite(far));
  EXPECT_TRUE(std::isfinite(farther));
  EXPECT_LT(far, -1e300);
  EXPECT_LE(farther, far);
}

TEST_F(ContourDemo, StartState) {
  EXPECT_EQ(F->Caption(), "Application of TContourPlot");
  EXPECT_EQ(F->Width(), 750);
  EXPECT_EQ(F->Height(), 600);
  EXPECT_EQ(F->Constraints()->MinWidth(), 750);
  EXPECT_EQ(F->Constraints()->MinHeight(), 600);
  // Shown items, not yet applied: the plot keeps its own settings until the first click.
  EXPECT_EQ(F->RGPivotNum->ItemIndex(), 2);
  EXPECT_EQ(F->RGColorMap->ItemIndex(), 4);
  EXPECT_EQ(F->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(F->RGFunction->ItemIndex(), 0);
  EXPECT_EQ(F->CP1->PlotMode(), cpmColorSurface);
  EXPECT_EQ(F->CP1->MouseAction(), maPan);
  EXPECT_EQ(F->CP1->CrossHair()->Mode(), chOff);
  EXPECT_DOUBLE_EQ(F->CP1->IsoLow(), -10);
  EXPECT_DOUBLE_EQ(F->CP1->IsoHigh(), 10);
  EXPECT_DOUBLE_EQ(F->CP1->ScaleX()->RangeLow(), -5.2);
  EXPECT_DOUBLE_EQ(F->CP1->ScaleX()->RangeHigh(), 20);
  EXPECT_DOUBLE_EQ(F->CP1->ScaleY()->RangeHigh(), 5.2);
  // Showing the form turns the colour scale upright.
  EXPECT_EQ(F->ColScl->Orientation(), csoVertical);
  EXPECT_EQ(F->ColScl->MarginRight(), 105);
  EXPECT_EQ(F->ColScl->MarginTop(), 16);
  EXPECT_FALSE(F->NLabIsoDist->Visible());
  EXPECT_FALSE(F->SBarIsoDist->Visible());
  EXPECT_EQ(F->NLabHighCol->DisplayText(), "10.00");
  EXPECT_EQ(F->NLabLowCol->DisplayText(), "-10.00");
  ExpectScreenshotMatches("contour_demo.png");
}

// Each plot type shows its own controls; the colour scale goes for monochrome dots only.
TEST_F(ContourDemo, PlotTypeShowsItsControls) {
  const struct {
    int Item;
    TContourPlotMode Mode;
    bool IsoDist, Scale;
  } cases[] = {{0, cpmDots, true, true},
               {1, cpmMonoDots, true, false},
               {2, cpmColorSurface, false, true},
               {1, cpmMonoDots, true, false},
               {0, cpmDots, true, true}};
  for (const auto& k : cases) {
    ClickItem(F->RadioGroup1, k.Item);
    EXPECT_EQ(F->CP1->PlotMode(), k.Mode) << k.Item;
    EXPECT_EQ(F->SBarIsoDist->Visible(), k.IsoDist) << k.Item;
    EXPECT_EQ(F->NLabIsoDist->Visible(), k.IsoDist) << k.Item;
    EXPECT_EQ(F->ColScl->Visible(), k.Scale) << k.Item;
  }
}

TEST_F(ContourDemo, IsoBarsSetThePlot) {
  F->SBarIsoHigh->SetPosition(55);
  EXPECT_DOUBLE_EQ(F->CP1->IsoHigh(), 5.5);
  EXPECT_EQ(F->NLabHighCol->DisplayText(), "5.50");
  F->SBarIsoStart->SetPosition(-25);
  EXPECT_DOUBLE_EQ(F->CP1->IsoLow(), -2.5);
  EXPECT_EQ(F->NLabLowCol->DisplayText(), "-2.50");
  ClickItem(F->RadioGroup1, 0);
  F->SBarIsoDist->SetPosition(125);
  EXPECT_DOUBLE_EQ(F->CP1->IsoDist(), 1.25);
  EXPECT_EQ(F->NLabIsoDist->DisplayText(), "1.25");
  // The colour scale follows the plot's iso range.
  EXPECT_DOUBLE_EQ(F->ColScl->ColorLow(), -2.5);
  EXPECT_DOUBLE_EQ(F->ColScl->ColorHigh(), 5.5);
}

// A low end above the high one pushes the high end to low + 1; its label keeps the old number.
TEST_F(ContourDemo, IsoLowAboveHighPushesHigh) {
  F->SBarIsoStart->SetPosition(150);
  EXPECT_DOUBLE_EQ(F->CP1->IsoLow(), 15);
  EXPECT_DOUBLE_EQ(F->CP1->IsoHigh(), 16);
  EXPECT_EQ(F->NLabLowCol->DisplayText(), "15.00");
  EXPECT_EQ(F->NLabHighCol->DisplayText(), "10.00");
  EXPECT_EQ(F->SBarIsoHigh->Position(), 100);
}

TEST_F(ContourDemo, ColorMapsRefillTheTable) {
  TColorArray* a = F->CP1->ColorArray();
  const auto distinct = [a] {
    int n = 1;
    for (int i = 2; i <= a->Size(); ++i) n += a->ColorElem(i) != a->ColorElem(i - 1);
    return n;
  };
  // Ten steps snap to the nearest of 0 .. 10 tenths: eleven bands, the two end ones half wide.
  ClickItem(F->RGColorMap, 0);
  EXPECT_EQ(a->ColorElem(1), clBlack);
  EXPECT_EQ(a->ColorElem(a->Size()), clWhite);
  EXPECT_EQ(distinct(), 11);
  for (int item : {1, 2, 3}) {
    ClickItem(F->RGColorMap, item);
    EXPECT_EQ(distinct(), 11) << item;
  }
  EXPECT_EQ(a->ColorElem(1), ColorArray_Rainbow.front());
  ClickItem(F->RGColorMap, 4);  // continuous: far more than ten steps
  EXPECT_GT(distinct(), 100);
  EXPECT_EQ(a->ColorElem(a->Size()), ColorArray_Rainbow.back());
}

// The plot is wider than tall: the long side gets resolution / 5 + 1 pivots.
TEST_F(ContourDemo, PivotResolutionItems) {
  const int resolutions[] = {10, 20, 50, 100, 200, 500, 1000, 2000};
  for (int i = 7; i >= 0; --i) {
    ClickItem(F->RGPivotNum, i);
    EXPECT_EQ(F->CP1->NumPivotsX(), resolutions[i] / 5 + 1) << i;
    EXPECT_LT(F->CP1->NumPivotsY(), F->CP1->NumPivotsX()) << i;
  }
}

// Choosing a function samples the surface again with it; the progress bar follows to 100.
TEST_F(ContourDemo, FunctionChoiceRecalculates) {
  Watch();
  ClickItem(F->RGFunction, 1);
  Repaint();
  EXPECT_EQ(Asked, F->CP1->NumPivotsX() * F->CP1->NumPivotsY());
  // The pivots miss the peak's top: below 10, and positive everywhere.
  EXPECT_LE(F->CP1->ZValMax(), 10);
  EXPECT_GT(F->CP1->ZValMax(), 8);
  EXPECT_GT(F->CP1->ZValMin(), 0);
  ASSERT_FALSE(Percents.empty());
  EXPECT_EQ(Percents.back(), 100);
  EXPECT_DOUBLE_EQ(F->PBar1->Value(), 100);
  ClickItem(F->RGFunction, 2);
  Repaint();
  EXPECT_LE(F->CP1->ZValMax(), 10);
  EXPECT_GE(F->CP1->ZValMin(), -10);
  EXPECT_LT(F->CP1->ZValMin(), 0);
}

TEST_F(ContourDemo, ZoomOneToOneAfterPanning) {
  Repaint();
  Watch();
  TContourPlot* c = F->CP1;
  Drag(c, 200, 150, 260, 200);
  Application().ProcessMessages();
  ASSERT_NE(c->ScaleX()->RangeLow(), -5.2);  // the drag panned
  Asked = 0;
  Click(F->SpeedButton1);
  Repaint();
  EXPECT_DOUBLE_EQ(c->ScaleX()->RangeLow(), -5);
  EXPECT_DOUBLE_EQ(c->ScaleX()->RangeHigh(), 5);
  EXPECT_DOUBLE_EQ(c->ScaleY()->RangeLow(), -5);
  EXPECT_DOUBLE_EQ(c->ScaleY()->RangeHigh(), 5);
  EXPECT_EQ(Asked, c->NumPivotsX() * c->NumPivotsY());  // sampled again for the new range
  EXPECT_TRUE(c->SurfaceValid());
}

TEST_F(ContourDemo, MouseActionItems) {
  const struct {
    int Item;
    TMouseActMode Action;
    TCrossHMode Cross;
  } cases[] = {{3, maDragCrossH, chBoth},
               {1, maZoomWindPos, chOff},
               {2, maZoomDrag, chOff},
               {3, maDragCrossH, chBoth},
               {0, maPan, chOff}};
  for (const auto& k : cases) {
    ClickItem(F->RGMouseAction, k.Item);
    EXPECT_EQ(F->CP1->MouseAction(), k.Action) << k.Item;
    EXPECT_EQ(F->CP1->CrossHair()->Mode(), k.Cross) << k.Item;
  }
}

}  // namespace
}  // namespace quor::test
