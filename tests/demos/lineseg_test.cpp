// The straight-line demo driven by its controls: the intersection read-out, the angle bar and its
// label from the start, dragging the control points, and the screenshot.
#include <cmath>
#include <numbers>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/lineseg/mainfrm.cpp"

namespace quor::test {
namespace {

using lineseg::TForm1;

class LinesegDemo : public DemoTest<TForm1> {
 protected:
  TPoint PixelOf(TPointDouble P) {
    int x, y;
    F->RC1->DataToPixel(1, P.X, P.Y, x, y);
    return Point(x, y);
  }
  // A drag in small steps, as a hand moves the mouse: the nearest mark follows the pointer.
  void DragSmoothly(TPoint From, TPoint To) {
    TRChart* c = F->RC1;
    H->SimulateMouseMove(c, From.X, From.Y);
    H->SimulateMouseDown(c, mbLeft, From.X, From.Y);
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps; ++i)
      H->SimulateMouseMove(c, From.X + (To.X - From.X) * i / kSteps,
                           From.Y + (To.Y - From.Y) * i / kSteps, {ssLeft});
    H->SimulateMouseUp(c, mbLeft, To.X, To.Y);
    H->AdvanceClock(1000);
    Application().ProcessMessages();
  }
  // The foot of the perpendicular from P3 onto the line through P1 and P2.
  TPointDouble ExpectedI1() {
    const auto& p = F->P;
    const double dx = p[1].X - p[0].X, dy = p[1].Y - p[0].Y;
    const double t = ((p[2].X - p[0].X) * dx + (p[2].Y - p[0].Y) * dy) / (dx * dx + dy * dy);
    return {p[0].X + t * dx, p[0].Y + t * dy};
  }
  int CountKind(uint8_t Kind) {
    int n = 0;
    TChartItem it;
    for (int i = 0; i < F->RC1->ItemCount(); ++i) {
      F->RC1->GetItem(i, it);
      n += it.Kind == Kind;
    }
    return n;
  }
};

// At the start I1 is the foot of the perpendicular from (0.3, 0.1) onto the line through
// (-0.5, -0.5) and (0.5, -0.3): t = 0.92 / 1.04 gives (5/13, -8.4/26).
TEST_F(LinesegDemo, StartShowsTheIntersectionAndTheBarsAngle) {
  EXPECT_EQ(F->Caption(), "Using TLineseg to calculate the intersections of lines");
  EXPECT_EQ(F->ClientWidth(), 863);
  EXPECT_EQ(F->ClientHeight(), 617);
  EXPECT_NEAR(F->NLabX->Value(), 5.0 / 13, 1e-12);
  EXPECT_NEAR(F->NLabY->Value(), -8.4 / 26, 1e-12);
  EXPECT_EQ(F->NLabX->DisplayText(), "0.385");
  EXPECT_EQ(F->NLabY->DisplayText(), "-0.323");
  // The bar stands at 1000: 1 rad = 57.2958 degrees, shown before any move of the bar.
  EXPECT_EQ(F->SBarAngle->Position(), 1000);
  EXPECT_NEAR(F->NLabDist->Value(), 180 / std::numbers::pi, 1e-12);
  EXPECT_EQ(F->NLabDist->DisplayText(), "57.30");
  // Three clipped lines, three intersection marks and the four control points.
  EXPECT_EQ(CountKind(ikMoveTo), 3);
  EXPECT_EQ(CountKind(ikLineTo), 3);
  EXPECT_EQ(CountKind(ikMark), 3 + 4);
  EXPECT_EQ(CountKind(ikText), 3 + 4);
  EXPECT_EQ(F->RC1->ClassDefault(), 0);
  EXPECT_EQ(F->RC1->ItemTag(), 0);
  ExpectScreenshotMatches("lineseg.png");
}

// The control points' marks carry class 99 and their number as tag; P4 is red.
TEST_F(LinesegDemo, ControlPointsAreTaggedMarks) {
  TRChart* c = F->RC1;
  for (int k = 1; k <= 4; ++k) {
    double d;
    const int i = c->FindNearestItem(F->P[k - 1].X, F->P[k - 1].Y, ikMark, 99, d);
    ASSERT_GE(i, 0) << k;
    TChartItem it;
    c->GetItem(i, it);
    EXPECT_EQ(it.Tag, k);
    EXPECT_EQ(it.MarkType, 9);
    EXPECT_EQ(it.Color, k == 4 ? clRed : clBlue) << k;
  }
}

// The red line follows the bar: its direction is position / 1000 radians, and the label the same
// in degrees (3.142 rad = 180.0233 deg).
TEST_F(LinesegDemo, AngleBarTurnsTheRedLine) {
  const struct {
    int Position;
    const char* Text;
  } cases[] = {{0, "0.00"}, {1571, "90.01"}, {3142, "180.02"}, {-3142, "-180.02"}};
  for (const auto& k : cases) {
    F->SBarAngle->SetPosition(k.Position);
    EXPECT_EQ(F->NLabDist->DisplayText(), k.Text) << k.Position;
    // Direction vector (B, -A) of a*x + b*y + c = 0 against the bar's angle.
    const double a = F->L3->ParA(), b = F->L3->ParB();
    EXPECT_NEAR(a * std::cos(k.Position / 1000.0) + b * std::sin(k.Position / 1000.0), 0, 1e-12);
    EXPECT_NEAR(F->L3->Distance(F->P[3].X, F->P[3].Y), 0, 1e-12);
  }
  // A click on the bar's right arrow moves it by one step.
  F->SBarAngle->SetPosition(1000);
  const TRect r = F->SBarAngle->ArrowRect(false);
  H->SimulateClick(F->SBarAngle, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Application().ProcessMessages();
  EXPECT_EQ(F->SBarAngle->Position(), 1000 + F->SBarAngle->SmallChange());
  EXPECT_NEAR(F->NLabDist->Value(), F->SBarAngle->Position() / 1000.0 / std::numbers::pi * 180, 1e-12);
}

// Dragging P2 turns line 1; line 2 stays the normal through P3 and I1 follows.
TEST_F(LinesegDemo, DraggingAControlPointMovesItsLines) {
  const TPoint from = PixelOf(F->P[1]);
  const TPoint to = PixelOf({0.5, 0.4});
  DragSmoothly(from, to);
  EXPECT_NEAR(F->P[1].X, 0.5, 0.02);
  EXPECT_NEAR(F->P[1].Y, 0.4, 0.02);
  EXPECT_DOUBLE_EQ(F->P[0].X, -0.5);  // the others stay
  EXPECT_DOUBLE_EQ(F->P[2].Y, 0.1);
  const TPointDouble i1 = ExpectedI1();
  EXPECT_NEAR(F->NLabX->Value(), i1.X, 1e-9);
  EXPECT_NEAR(F->NLabY->Value(), i1.Y, 1e-9);
  // The moved mark was rebuilt at the new point.
  double d;
  const int i = F->RC1->FindNearestItem(F->P[1].X, F->P[1].Y, ikMark, 99, d);
  TChartItem it;
  F->RC1->GetItem(i, it);
  EXPECT_EQ(it.Tag, 2);
  EXPECT_LT(d, 1);
  // Dragging P4 moves the red line through it, at the same angle.
  DragSmoothly(PixelOf(F->P[3]), PixelOf({-0.3, 0.6}));
  EXPECT_NEAR(F->P[3].Y, 0.6, 0.02);
  EXPECT_NEAR(F->L3->Distance(F->P[3].X, F->P[3].Y), 0, 1e-12);
}

// Without the left button the pointer moves nothing, not even over a control point.
TEST_F(LinesegDemo, MovingWithoutTheButtonChangesNothing) {
  const auto before = F->P;
  const int items = F->RC1->ItemCount();
  const TPoint p1 = PixelOf(F->P[0]);
  for (int dx = 0; dx <= 60; dx += 3) H->SimulateMouseMove(F->RC1, p1.X + dx, p1.Y - dx);
  H->SimulateMouseMove(F->RC1, p1.X + 60, p1.Y - 60, {ssRight});
  Application().ProcessMessages();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(F->P[k].X, before[k].X);
    EXPECT_EQ(F->P[k].Y, before[k].Y);
  }
  EXPECT_EQ(F->RC1->ItemCount(), items);
  EXPECT_NEAR(F->NLabX->Value(), 5.0 / 13, 1e-12);
}

TEST_F(LinesegDemo, ExitClosesTheForm) {
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
