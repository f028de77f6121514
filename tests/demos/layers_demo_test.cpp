// The chart layers demo driven by its controls: the layers the mouse pans, the mouse action,
// the layouts, the grid's layer, "Reset Zoom" and the screenshot.
#include <cmath>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/layers_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using layers_demo::TForm1;

class LayersDemo : public DemoTest<TForm1> {
 protected:
  double XLow(int L) { return F->RC1->ScalePropsX(L)->RangeLow(); }
};

TEST_F(LayersDemo, ShowsBothCurvesInTheirLayers) {
  TRChart* c = F->RC1;
  EXPECT_EQ(F->Caption(), "Dual RChart Layers");
  EXPECT_EQ(c->ItemCount(), 2 * 491);
  TChartItem it;
  c->GetItem(491, it);
  EXPECT_EQ(it.Kind, ikMoveTo);
  EXPECT_EQ(it.Layer, 2);
  EXPECT_EQ(it.Color, 225);
  EXPECT_EQ(c->StandardLayout(), rcl_X2Bottom_Y2Left);
  EXPECT_EQ(c->MarginLeft(), 100);
  EXPECT_EQ(c->MarginBottom(), 70);
  ExpectScreenshotMatches("layers_demo.png");
}

// Panning with only layer 1 affected moves the sine wave and leaves the Lissajous figure.
TEST_F(LayersDemo, PanMovesTheCheckedLayersOnly) {
  TRChart* c = F->RC1;
  Drag(c, 400, 300, 500, 300);
  EXPECT_LT(XLow(1), -10);
  EXPECT_DOUBLE_EQ(XLow(2), -1.5);
  Click(F->CBoxMouseAffectsLayer2);
  EXPECT_TRUE(c->MouseAffectsLayer(2));
  const double before1 = XLow(1);
  Drag(c, 400, 300, 500, 300);
  EXPECT_LT(XLow(1), before1);
  EXPECT_LT(XLow(2), -1.5);
  Click(F->CBoxMouseAffectsLayer1);
  EXPECT_FALSE(c->MouseAffectsLayer(1));
}

// "Reset Zoom" fits each curve into its own axes with 15 percent margin.
TEST_F(LayersDemo, ResetZoomFitsBothCurves) {
  Drag(F->RC1, 400, 300, 300, 200);
  ClickItem(F->RGMouseAction, 1);
  EXPECT_EQ(F->RC1->MouseAction(), maZoomWindPos);
  Drag(F->RC1, 200, 200, 300, 300);
  Click(F->BButZoom11);
  // The curves' extents, computed here from their formulas.
  double y1lo = 0, y1hi = 0, x2lo = 1, x2hi = 1, y2lo = 0, y2hi = 0;
  for (int i = 1; i <= 490; ++i) {
    const double y = std::sin(0.2 * i) * std::exp(i / 100.0);
    y1lo = std::min(y1lo, y);
    y1hi = std::max(y1hi, y);
    x2lo = std::min(x2lo, std::cos(0.058 * i));
    x2hi = std::max(x2hi, std::cos(0.058 * i));
    y2lo = std::min(y2lo, std::sin(0.02 * i));
    y2hi = std::max(y2hi, std::sin(0.02 * i));
  }
  auto expect = [&](TScaleProps* P, double Lo, double Hi) {
    EXPECT_NEAR(P->RangeLow(), Lo - 0.15 * (Hi - Lo), 1e-9);
    EXPECT_NEAR(P->RangeHigh(), Hi + 0.15 * (Hi - Lo), 1e-9);
  };
  expect(F->RC1->ScalePropsX(1), 0, 98);
  expect(F->RC1->ScalePropsY(1), y1lo, y1hi);
  expect(F->RC1->ScalePropsX(2), x2lo, x2hi);
  expect(F->RC1->ScalePropsY(2), y2lo, y2hi);
}

TEST_F(LayersDemo, LayoutAndGridFollowTheRadioGroups) {
  const std::pair<int, TrcLayout> layouts[] = {
      {1, rcl_X1Bottom_Y2Both}, {2, rcl_X2Both_Y2Both}, {0, rcl_X2Bottom_Y2Left}};
  for (const auto& [item, layout] : layouts) {
    ClickItem(F->RGLayout, item);
    EXPECT_EQ(F->RC1->StandardLayout(), layout) << item;
  }
  ClickItem(F->RGGrid, 2);
  EXPECT_EQ(F->RC1->GridStyle(), gsDotLines);
  EXPECT_EQ(F->RC1->DataLayer(), 2);
  ClickItem(F->RGGrid, 0);
  EXPECT_EQ(F->RC1->GridStyle(), gsNone);
  EXPECT_EQ(F->RC1->DataLayer(), 2);  // "None" keeps the layer
  ClickItem(F->RGGrid, 1);
  EXPECT_EQ(F->RC1->DataLayer(), 1);
}

TEST_F(LayersDemo, ExitClosesTheForm) {
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
