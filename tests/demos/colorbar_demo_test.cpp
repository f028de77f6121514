// The colour scale demo driven by its controls: the scroll bars, the orientation and frame
// groups, the check boxes, the random colours, the sample box under the mouse and the screenshot.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/core/Random.h"
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/colorbar_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using colorbar_demo::TForm1;

constexpr TColor kLightGrey = 14935011;

// Largest difference of the red, green and blue parts: the sample takes the pointer's value,
// the bar its pixel, so the two may round to neighbouring table entries.
int ChannelDistance(TColor A, TColor B) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((A >> shift) & 255) - int((B >> shift) & 255)));
  return d;
}
constexpr int kNeighbours = 12;

class ColorbarDemo : public DemoTest<TForm1> {
 protected:
  // Moves the pointer over the bar and returns the sample box's colour.
  TColor SampleAt(int X, int Y) {
    H->SimulateMouseMove(F->CS1, X, Y);
    Application().ProcessMessages();
    return F->Image1->Canvas()->Pixels(F->Image1->Width() / 2, F->Image1->Height() / 2);
  }
  // The colour the form shows at a point of the bar.
  TColor BarPixel(int X, int Y) {
    F->UpdateNow();
    const TPoint o = F->ClientSurfaceOrigin();
    return F->Surface()->Canvas()->Pixels(o.X + F->CS1->Left() + X, o.Y + F->CS1->Top() + Y);
  }
};

TEST_F(ColorbarDemo, ShowsTheBarAsSetUp) {
  EXPECT_EQ(F->Caption(), "ColorScale Sample Application");
  EXPECT_EQ(F->ClientWidth(), 547);
  EXPECT_EQ(F->ClientHeight(), 419);
  TColorScale* c = F->CS1;
  EXPECT_EQ(c->Width(), 377);
  EXPECT_EQ(c->Height(), 65);
  EXPECT_DOUBLE_EQ(c->ColorLow(), -5);
  EXPECT_DOUBLE_EQ(c->ColorHigh(), 5);
  EXPECT_DOUBLE_EQ(c->ScaleRangeLow(), -6);
  EXPECT_DOUBLE_EQ(c->ScaleRangeHigh(), 6);
  EXPECT_EQ(c->FrameStyle(), fsNone);
  EXPECT_TRUE(c->FramedColorScale());
  EXPECT_FALSE(c->ExtendColors());
  EXPECT_EQ(c->MarginBottom(), 25);
  EXPECT_EQ(F->Image1->Canvas()->Pixels(2, 2), clWhite);  // the hint leaves the corner
  ExpectScreenshotMatches("colorbar_demo.png");
}

// Each scroll bar sets its property; the colour limits are tenths of the position.
TEST_F(ColorbarDemo, ScrollBarsSetTheirProperties) {
  TColorScale* c = F->CS1;
  struct Case {
    TScrollBar* Bar;
    int Position;
    std::function<double()> Read;
    double Expected;
  };
  const Case cases[] = {
      {F->SBarColorLow, -23, [c] { return c->ColorLow(); }, -2.3},
      {F->SBarHighcolor, 71, [c] { return c->ColorHigh(); }, 7.1},
      {F->SBarLeftM, 40, [c] { return double(c->MarginLeft()); }, 40},
      {F->SBarRM, 0, [c] { return double(c->MarginRight()); }, 0},
      {F->SBarTM, 3, [c] { return double(c->MarginTop()); }, 3},
      {F->SBarBM, 30, [c] { return double(c->MarginBottom()); }, 30},
      {F->SBarHighRange, 20, [c] { return c->ScaleRangeHigh(); }, 20},
      {F->SBarLowRange, -1, [c] { return c->ScaleRangeLow(); }, -1},
  };
  for (const Case& k : cases) {
    k.Bar->SetPosition(k.Position);
    EXPECT_DOUBLE_EQ(k.Read(), k.Expected) << k.Position;
  }
  // A click on the right arrow moves one step.
  const TRect arrow = F->SBarColorLow->ArrowRect(false);
  H->SimulateClick(F->SBarColorLow, (arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2);
  Application().ProcessMessages();
  EXPECT_DOUBLE_EQ(c->ColorLow(), -2.2);
}

// The lowest colour value may pass the highest: the bar keeps its order.
TEST_F(ColorbarDemo, CrossedColorLimitsKeepTheirOrder) {
  F->SBarHighcolor->SetPosition(-60);
  F->SBarColorLow->SetPosition(60);
  EXPECT_DOUBLE_EQ(F->CS1->ColorLow(), 6);
  EXPECT_LE(F->CS1->ColorLow(), F->CS1->ColorHigh());
}

TEST_F(ColorbarDemo, OrientationResizesTheBar) {
  ClickItem(F->RGOrientation, 1);
  EXPECT_EQ(F->CS1->Orientation(), csoVertical);
  EXPECT_EQ(F->CS1->Width(), 120);
  EXPECT_EQ(F->CS1->Height(), 357);
  ExpectScreenshotMatches("colorbar_demo_vertical.png");
  ClickItem(F->RGOrientation, 0);
  EXPECT_EQ(F->CS1->Orientation(), csoHorizontal);
  EXPECT_EQ(F->CS1->Width(), 377);
  EXPECT_EQ(F->CS1->Height(), 65);
}

TEST_F(ColorbarDemo, FrameStylesFollowTheItems) {
  const TFrameStyle styles[] = {fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved, fsNone};
  for (TFrameStyle s : styles) {
    ClickItem(F->RGFrame, int(s));
    EXPECT_EQ(F->CS1->FrameStyle(), s);
  }
}

TEST_F(ColorbarDemo, CheckBoxesSwitchFrameAndExtension) {
  Click(F->CBoxFramedColors);
  EXPECT_FALSE(F->CS1->FramedColorScale());
  Click(F->CboxExtendColors);
  EXPECT_TRUE(F->CS1->ExtendColors());
  Click(F->CboxExtendColors);
  EXPECT_FALSE(F->CS1->ExtendColors());
}

// The table runs from the first random colour to the third.
TEST_F(ColorbarDemo, RandomColorsRefillTheTable) {
  RandSeed = 1234;
  const TColor c1 = RandomColor(), c2 = RandomColor(), c3 = RandomColor();
  ASSERT_NE(c1, c3);
  RandSeed = 1234;
  const TColor rainbow = BarPixel(250, 24);
  Click(F->ButChangeColors);
  TColorArray* a = F->CS1->ColorArray();
  EXPECT_LE(ChannelDistance(a->ColorElem(1), c1), 2);  // the first entry lies one step on
  EXPECT_EQ(a->ColorElem(a->Size()), c3);
  double d = 0;
  a->ColorToIndex(c2, d);
  EXPECT_LT(d, 2.0);  // the middle colour is passed through
  const TColor shown = BarPixel(250, 24);  // the bar is repainted with the new table
  EXPECT_NE(shown, rainbow);
  a->ColorToIndex(shown, d);
  EXPECT_EQ(d, 0.0);
}

// The sample box shows what the bar shows under the pointer, also beyond the colour limits,
// where the bar shows its background unless the colours are extended.
TEST_F(ColorbarDemo, SampleBoxShowsTheColorUnderThePointer) {
  for (int x : {25, 60, 120, 250, 330, 355})
    EXPECT_LE(ChannelDistance(SampleAt(x, 24), BarPixel(x, 24)), kNeighbours) << x;
  EXPECT_EQ(SampleAt(25, 24), kLightGrey);
  Click(F->CboxExtendColors);
  for (int x : {25, 355}) EXPECT_LE(ChannelDistance(SampleAt(x, 24), BarPixel(x, 24)), kNeighbours) << x;
  EXPECT_EQ(SampleAt(25, 24), F->CS1->ColorArray()->ColorElem(1));
  ClickItem(F->RGOrientation, 1);
  for (int y : {30, 150, 300})
    EXPECT_LE(ChannelDistance(SampleAt(40, y), BarPixel(40, y)), kNeighbours) << y;
}

TEST_F(ColorbarDemo, PointerOffTheBarLeavesTheSample) {
  const TColor before = SampleAt(120, 24);
  F->CboxExtendColors->SetChecked(true);
  EXPECT_EQ(SampleAt(120, 60), before);  // on the axis labels
  EXPECT_EQ(SampleAt(5, 24), before);    // in the left margin
}

TEST_F(ColorbarDemo, ExitClosesTheForm) {
  Click(F->SButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
