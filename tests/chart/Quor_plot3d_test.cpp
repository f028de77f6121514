// The surface plot's model: defaults, the limits and repaint rules of the settings, refused
// non-finite numbers, the paint switch, the range and view operations and the grid-change
// handler.
#include "chart/Quor_plot3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "platform/backend/Headless.h"

namespace quor::test {
namespace {

// Drives a TPlot3D that has no form, on the headless backend, and checks stored values together
// with repaint counts. SetUp gives each fixture test a fresh plot whose OnDataRendered handler
// raises the shared counter Frames, and FramesOf turns that counter into the number of frames one
// action caused. Settings are changed through the plot's setters and read back through its
// getters, rotation rows and node matrices. The design-time test builds a second plot with a
// counter of its own and reads the image's pixels instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A plot on no form: every frame still goes into its image, and OnDataRendered counts them.
class Plot3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    P = std::make_unique<TPlot3D>(nullptr);
    // Attached after construction, so a frame drawn by the constructor would not be counted.
    P->OnDataRendered = [this](TObject*, TCanvas*) { ++Frames; };
  }
  // Frames drawn by F.
  int FramesOf(const std::function<void()>& F) {
    // Frames is never reset within a test, so the difference leaves out frames drawn by earlier
    // steps.
    const int before = Frames;
    F();
    return Frames - before;
  }
  std::unique_ptr<TPlot3D> P;
  int Frames = 0;
};

TEST_F(Plot3DTest, DefaultsAndOwnedObjects) {
  EXPECT_EQ(P->Width(), 650);
  EXPECT_EQ(P->Height(), 500);
  // The centre starts at half the size: 650 / 2 = 325 and 500 / 2 = 250.
  EXPECT_EQ(P->CentX(), 325);
  EXPECT_EQ(P->CentY(), 250);
  EXPECT_TRUE(P->ControlStyle().Contains(csOpaque));
  EXPECT_EQ(P->GridMat()->NrOfColumns(), 0);
  EXPECT_EQ(P->GridMat()->NrOfRows(), 0);
  EXPECT_EQ(P->NodeOrder()->NrOfColumns(), 0);
  EXPECT_FALSE(P->SuppressPaint());
  EXPECT_EQ(P->BoundBoxStyle(), bbFaces);
  EXPECT_EQ(P->ViewAngleX(), 60);
  EXPECT_EQ(P->ViewAngleZ(), 15);
  EXPECT_EQ(P->Magnification(), 1.0);
  EXPECT_EQ(P->MouseAction(), maRotate);
  EXPECT_EQ(P->ColorScheme(), csSystem);
  EXPECT_EQ(P->ColorHigh(), TColor(0x00FFFF));
  EXPECT_EQ(P->ColorMid(), TColor(0xFF0000));
  EXPECT_EQ(P->ColorCubeFaceHigh(), TColor(0xFEEEEE));
  EXPECT_EQ(P->DecPlaceZ(), 2);
  EXPECT_EQ(P->LabDistZ(), 20);
  EXPECT_EQ(P->CaptionY(), "Y");
  EXPECT_EQ(P->RangeZLow(), -1);
  EXPECT_EQ(P->RangeZHigh(), 1);
  EXPECT_EQ(P->ColorScaleLow(), 0);
  EXPECT_EQ(P->ColorScaleHigh(), 100);
  EXPECT_EQ(P->ColorArray()->Size(), 1000);
}

// v > 360 becomes Frac(v/360)*360, v < 0 that plus 360; 360 itself stays.
TEST_F(Plot3DTest, ViewAnglesAreKeptWithinATurn) {
  // 725 / 360 has the fraction 0.01389, which gives 5; -725 gives -5 and then 355. Whole turns
  // differ by sign: 720 leaves 0, but -360 leaves 0 and then gains 360.
  const struct {
    double In, Want;
  } cases[] = {{725, 5}, {-30, 330}, {360, 360}, {-360, 360}, {720, 0}, {90.5, 90.5}, {-725, 355}};
  for (const auto& c : cases) {
    P->SetViewAngleX(c.In);
    EXPECT_NEAR(P->ViewAngleX(), c.Want, 1e-9) << c.In;
    P->SetViewAngleZ(c.In);
    EXPECT_NEAR(P->ViewAngleZ(), c.Want, 1e-9) << c.In;
  }
  // The rotation matrix follows: at 90 degrees its small entries are exactly zero.
  P->SetViewAngleX(90);
  P->SetViewAngleZ(0);
  // The cosine of 90 degrees comes out near 6e-17 in doubles, so this exact comparison holds only
  // if such remainders are set to zero.
  EXPECT_EQ(P->RotationRow(1)[1], 0.0);
  EXPECT_EQ(P->RotationRow(1)[2], -1.0);
  EXPECT_EQ(P->RotationRow(2)[1], 1.0);
}

TEST_F(Plot3DTest, ClampedSettings) {
  // Values beyond a limit take the nearest limit instead of being refused, so 7 becomes 5 and 0.01
  // becomes 0.1.
  P->SetMagnification(7);
  EXPECT_EQ(P->Magnification(), 5.0);
  P->SetMagnification(0.01);
  EXPECT_EQ(P->Magnification(), 0.1);
  P->SetMinTickX(1);
  EXPECT_EQ(P->MinTickX(), 2);
  P->SetMinTickY(25);
  EXPECT_EQ(P->MinTickY(), 20);
  P->SetDecPlaceZ(20);
  EXPECT_EQ(P->DecPlaceZ(), 12);
  P->SetDecPlaceX(-5);
  EXPECT_EQ(P->DecPlaceX(), -2);
}

TEST_F(Plot3DTest, RangeEndsNeverMeet) {
  P->SetRangeZHigh(3);
  // The end being set gives way by one unit: the high end is 3, so a low end of 3 is stored as 2.
  P->SetRangeZLow(3);
  EXPECT_EQ(P->RangeZLow(), 2);
  P->SetRangeXHigh(-1);  // equal to the low end
  EXPECT_EQ(P->RangeXHigh(), 0);
  // A unit is lost in the precision of so large a value: the next number below is taken.
  P->SetRangeYHigh(1e17);
  // Doubles near 1e17 are 16 apart, so 1e17 - 1 rounds back to 1e17 and the one-unit step alone
  // would leave both ends equal.
  P->SetRangeYLow(1e17);
  EXPECT_LT(P->RangeYLow(), P->RangeYHigh());

  // Equal ends passed together are spread by half a unit each way, 1 and 1 becoming 0.5 and 1.5,
  // whereas a single setter moves only its own end.
  P->SetRange(1, 1, -2, 4, 5, 3);
  EXPECT_EQ(P->RangeXLow(), 0.5);
  EXPECT_EQ(P->RangeXHigh(), 1.5);
  EXPECT_EQ(P->RangeYLow(), -2);
  EXPECT_EQ(P->RangeYHigh(), 4);
  // A reversed axis is accepted as it stands.
  EXPECT_EQ(P->RangeZLow(), 5);
  EXPECT_EQ(P->RangeZHigh(), 3);
}

TEST_F(Plot3DTest, ColourScaleEndsKeepTheirOrder) {
  // Unlike the range ends, a colour scale end that would meet or cross the other is dropped and
  // the old value stays.
  P->SetColorScaleLow(100);  // equal to the high end
  EXPECT_EQ(P->ColorScaleLow(), 0);
  P->SetColorScaleHigh(-1);
  EXPECT_EQ(P->ColorScaleHigh(), 100);
  P->SetColorScaleLow(40);
  P->SetColorScaleHigh(41);
  EXPECT_EQ(P->ColorScaleLow(), 40);
  EXPECT_EQ(P->ColorScaleHigh(), 41);
}

TEST_F(Plot3DTest, CentreFollowsAutoCenter) {
  P->SetAutoCenter(false);
  // With automatic centring off the centre may leave the plot, but within limits: 1300 is twice
  // the width and -500 is minus the height.
  P->SetCentX(5000);
  EXPECT_EQ(P->CentX(), 1300);
  P->SetCentY(-5000);
  EXPECT_EQ(P->CentY(), -500);
  P->SetCentX(100);
  EXPECT_EQ(P->CentX(), 100);

  // Switching it on centres at once; then the setters only re-centre, without a frame.
  P->SetAutoCenter(true);
  EXPECT_EQ(P->CentX(), 325);
  EXPECT_EQ(P->CentY(), 250);
  EXPECT_EQ(FramesOf([&] { P->SetCentX(5000); }), 0);
  EXPECT_EQ(P->CentX(), 325);

  // A resize re-centres too.
  P->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(P->CentX(), 200);
  EXPECT_EQ(P->CentY(), 150);
}

TEST_F(Plot3DTest, SuppressPaintDrawsOnceWhenCleared) {
  P->SetSuppressPaint(true);
  const int drawn = FramesOf([&] {
    P->SetViewAngleX(30);
    P->SetColorMesh(clRed);
    P->SetMagnification(2);
    P->SetRange(0, 1, 0, 1, 0, 1);
    P->ResetView();
  });
  EXPECT_EQ(drawn, 0);
  // ResetView's 66 has replaced the 30 set before it, so calls made under suppression still change
  // the state and only the drawing waits.
  EXPECT_EQ(P->ViewAngleX(), 66);
  // Only the change from true to false draws, one frame for everything held back; repeating either
  // value draws nothing.
  EXPECT_EQ(FramesOf([&] { P->SetSuppressPaint(true); }), 0);
  EXPECT_EQ(FramesOf([&] { P->SetSuppressPaint(false); }), 1);
  EXPECT_EQ(FramesOf([&] { P->SetSuppressPaint(false); }), 0);
}

// Setters marked "if changed" draw nothing for the stored value; the others always draw once.
TEST_F(Plot3DTest, RepaintRules) {
  // The rows run in order on one plot and their changes carry over. A "same" row needs its value
  // still in place, so the angle row with 15 must come before ResetView, which sets that angle to
  // 135.
  const struct {
    const char* Name;
    std::function<void(TPlot3D*)> Set;
    int Frames;
  } cases[] = {
      {"same bound box style", [](TPlot3D* p) { p->SetBoundBoxStyle(bbFaces); }, 0},
      {"new bound box style", [](TPlot3D* p) { p->SetBoundBoxStyle(bbFrame); }, 1},
      {"same caption", [](TPlot3D* p) { p->SetCaptionX("X"); }, 0},
      {"same colour", [](TPlot3D* p) { p->SetColorMesh(clBlack); }, 1},
      {"same magnification", [](TPlot3D* p) { p->SetMagnification(1); }, 1},
      {"same decimals", [](TPlot3D* p) { p->SetDecPlaceX(1); }, 1},
      {"same minimum ticks", [](TPlot3D* p) { p->SetMinTickX(3); }, 0},
      {"same label distance", [](TPlot3D* p) { p->SetLabDistX(40); }, 0},
      {"same angle", [](TPlot3D* p) { p->SetViewAngleZ(15); }, 0},
      {"same axis visibility", [](TPlot3D* p) { p->SetVisibleXCoords(true); }, 1},
      {"same mesh flag", [](TPlot3D* p) { p->SetMeshVisible(true); }, 0},
      {"mouse action", [](TPlot3D* p) { p->SetMouseAction(maPan); }, 0},
      {"auto centre", [](TPlot3D* p) { p->SetAutoCenter(false); }, 0},
      {"reset view", [](TPlot3D* p) { p->ResetView(); }, 1},
      {"set range", [](TPlot3D* p) { p->SetRange(0, 1, 0, 1, 0, 1); }, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(FramesOf([&] { c.Set(P.get()); }), c.Frames) << c.Name;
}

// NaN and infinities would reach the projection's rounding: they are refused and draw nothing.
TEST_F(Plot3DTest, NonFiniteSettingsAreRefused) {
  const struct {
    const char* Name;
    std::function<void(TPlot3D*, double)> Set;
    std::function<double(TPlot3D*)> Get;
  } cases[] = {
      {"RangeXLow", &TPlot3D::SetRangeXLow, &TPlot3D::RangeXLow},
      {"RangeZHigh", &TPlot3D::SetRangeZHigh, &TPlot3D::RangeZHigh},
      {"ScaleFactY", &TPlot3D::SetScaleFactY, &TPlot3D::ScaleFactY},
      {"Magnification", &TPlot3D::SetMagnification, &TPlot3D::Magnification},
      {"ViewAngleX", &TPlot3D::SetViewAngleX, &TPlot3D::ViewAngleX},
      {"ViewAngleZ", &TPlot3D::SetViewAngleZ, &TPlot3D::ViewAngleZ},
      {"ColorScaleHigh", &TPlot3D::SetColorScaleHigh, &TPlot3D::ColorScaleHigh},
      {"ColorScaleLow", &TPlot3D::SetColorScaleLow, &TPlot3D::ColorScaleLow},
  };
  for (const auto& c : cases)
    for (double bad : {kNaN, kInf, -kInf}) {
      // Read again for each bad value, so the check needs no knowledge of the defaults.
      const double before = c.Get(P.get());
      EXPECT_EQ(FramesOf([&] { c.Set(P.get(), bad); }), 0) << c.Name << " " << bad;
      // A NaN that had been stored would fail here as well, because NaN does not compare equal
      // even to itself.
      EXPECT_EQ(c.Get(P.get()), before) << c.Name << " " << bad;
    }
  P->SetRange(0, 1, 0, kNaN, 0, 1);
  EXPECT_EQ(P->RangeXHigh(), 1);
  EXPECT_EQ(P->RangeYHigh(), 1);
}

TEST_F(Plot3DTest, ResetView) {
  // Needed for the next line to matter: with automatic centring on, SetCentX would put the centre
  // back at 325 by itself.
  P->SetAutoCenter(false);
  P->SetCentX(10);
  P->SetScaleFactX(3);
  P->SetScaleFactZ(0.5);
  P->SetMagnification(2);
  P->ResetView();
  EXPECT_EQ(P->CentX(), 325);
  EXPECT_EQ(P->CentY(), 250);
  EXPECT_EQ(P->ScaleFactX(), 1);
  EXPECT_EQ(P->ScaleFactZ(), 1);
  // ResetView has its own view angles, 66 and 135, not the 60 and 15 a new plot starts with.
  EXPECT_EQ(P->ViewAngleX(), 66);
  EXPECT_EQ(P->ViewAngleZ(), 135);
  EXPECT_EQ(P->Magnification(), 1);
  // Shows that the rotation matrix is recomputed along with the angles; the entry is the cosine of
  // the Z angle, about -0.7071.
  EXPECT_NEAR(P->RotationRow(0)[0], std::cos(135 * M_PI / 180), 1e-15);
}

TEST_F(Plot3DTest, GridChangesAreTakenInUnlessSuppressed) {
  P->GridMat()->Resize(4, 3);
  // Grid indices are column first, then row, and start at 1, so (4, 1) lies in the last of the
  // four columns.
  P->GridMat()->SetVal(2, 3, 7.5);
  P->GridMat()->SetVal(4, 1, -2);
  EXPECT_EQ(P->NodeScreenX()->NrOfColumns(), 4);
  EXPECT_EQ(P->NodeScreenY()->NrOfRows(), 3);
  EXPECT_EQ(P->NodeOrder()->NrOfRows(), 3);
  EXPECT_EQ(P->DataMin(), -2);
  EXPECT_EQ(P->DataMax(), 7.5);
  // The handler draws nothing of its own.
  EXPECT_EQ(FramesOf([&] { P->GridMat()->SetVal(1, 1, 9); }), 0);
  // Overwriting one cell is enough to raise the maximum from 7.5 to 9; no repaint is needed for
  // it.
  EXPECT_EQ(P->DataMax(), 9);

  P->SetSuppressPaint(true);
  P->GridMat()->Resize(6, 5);
  // While painting is suppressed the node matrices keep their old size although the grid already
  // has 6 columns. Clearing the switch brings them into step, so they must not be indexed by the
  // new grid size before that.
  EXPECT_EQ(P->NodeScreenX()->NrOfColumns(), 4);
  P->SetSuppressPaint(false);
  EXPECT_EQ(P->NodeScreenX()->NrOfColumns(), 6);
  EXPECT_EQ(P->NodeOrder()->NrOfRows(), 5);
}

TEST_F(Plot3DTest, DesignTimeShowsItsName) {
  auto* designed = new TPlot3D(nullptr);
  // Owns the plot; the raw pointer is only used to reach it.
  std::unique_ptr<TPlot3D> keep(designed);
  designed->SetDesigning(true);
  int frames = 0;
  designed->OnDataRendered = [&](TObject*, TCanvas*) { ++frames; };
  designed->SetColorBakGnd(clBlack);
  EXPECT_EQ(frames, 0);  // no plot is drawn
  // Light text on black near (10, 10).
  int light = 0;
  // Counts pixels with a green value above 0x80 in a 50 by 20 window. More than 5 of the 1000 will
  // do, which keeps the test independent of the exact glyph shapes.
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 60; ++x)
      light += GetGValue(PixelToColor(designed->Image().ScanLine(y)[x])) > 0x80;
  EXPECT_GT(light, 5);
}

}  // namespace
}  // namespace quor::test
