// The filled polygon demo driven by its controls: the polygon below or above the curve, and
// following the axes when the chart is panned or zoomed.
#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/polygon_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using polygon_demo::TForm1;

class PolygonDemo : public DemoTest<TForm1> {
 protected:
  // The chart's composed pixel at data point (X, Y) of layer 1.
  TColor At(double X, double Y) {
    int px, py;
    F->RChart1->DataToPixel(1, X, Y, px, py);
    F->UpdateNow();
    const TPoint o = F->RChart1->SurfaceOrigin();
    return PixelToColor(F->Surface()->ScanLine(o.Y + py)[o.X + px]);
  }
};

// The curve crosses the polygon near x = 1: where the two meet, below shows the curve and on top
// shows the polygon.
TEST_F(PolygonDemo, PolygonBelowOrOnTopOfTheCurve) {
  TRChart* c = F->RChart1;
  EXPECT_EQ(c->ItemCount(), 1000);
  EXPECT_EQ(At(2.5, -0.5), clYellow);  // inside the polygon, off the curve and the grid
  // A point of the curve inside the polygon: i = 550 gives x = 1.
  const double y = std::sin(550.0 * 550 / 10000) * (1000 - 550) / 200;
  EXPECT_EQ(At(1, y), clBlue);
  ClickItem(F->RGzPos, 1);
  EXPECT_EQ(At(1, y), clYellow);
  ClickItem(F->RGzPos, 0);
  EXPECT_EQ(At(1, y), clBlue);
}

TEST_F(PolygonDemo, PolygonFollowsPanAndZoom) {
  TRChart* c = F->RChart1;
  int px, py;
  c->DataToPixel(1, 0, 0, px, py);
  Drag(c, px, py, px + 40, py + 30);
  EXPECT_LT(c->ScalePropsX(1)->RangeLow(), -10);
  EXPECT_EQ(At(2.5, -1.5), clYellow);  // still inside, wherever it is drawn now
  EXPECT_NE(At(6.5, 0), clYellow);
  ClickItem(F->RadioGroup1, 1);
  EXPECT_EQ(c->MouseAction(), maZoomDrag);
  Drag(c, px, py, px + 60, py);
  EXPECT_EQ(At(2.5, -1.5), clYellow);
  ExpectScreenshotMatches("polygon_demo_zoomed.png");
}

TEST_F(PolygonDemo, Screenshot) { ExpectScreenshotMatches("polygon_demo.png"); }

}  // namespace
}  // namespace quor::test
