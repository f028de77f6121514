// The rotatable scatter plot's mouse by synthetic input on a headless form: rotation over the
// full width and height, zoom up to its limit, pan beyond the control, the anchor, the
// combined action; and NearestItem by kind, on ties and on segments.
#include <cmath>

#include "chart/Quor_Rot3D.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

class Rot3DMouse : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Form->SetClientWidth(470);
    Form->SetClientHeight(320);
    P = Make<TRot3D>(Form.get(), Rect(0, 0, 450, 300));
    ShowForm();
  }
  // A move without buttons (the anchor), the press, then moves with the button held.
  void Press(int X, int Y, TMouseButton B = mbLeft) {
    H->SimulateMouseMove(P, X, Y);
    H->SimulateMouseDown(P, B, X, Y);
  }
  void MoveHeld(int X, int Y, TShiftState S = {ssLeft}) { H->SimulateMouseMove(P, X, Y, S); }
  void Release(int X, int Y, TMouseButton B = mbLeft) {
    H->SimulateMouseUp(P, B, X, Y);
    H->AdvanceClock(1000);
  }
  TRot3D* P = nullptr;
};

// Moving right over the whole width turns the angle down by 360 degrees; the vertical term
// carries a whole turn at the anchor's row, and nothing wraps the results.
TEST_F(Rot3DMouse, RotateOverTheFullWidth) {
  Press(0, 150);
  MoveHeld(450, 150);
  EXPECT_DOUBLE_EQ(P->ViewAngleZ(), 210 - 360);
  EXPECT_DOUBLE_EQ(P->ViewAngleX(), 110 + 360);
  EXPECT_DOUBLE_EQ(P->ViewAngleY(), 150);
  MoveHeld(225, 75);  // back half-way and up a quarter
  EXPECT_DOUBLE_EQ(P->ViewAngleZ(), 210 - 180);
  EXPECT_DOUBLE_EQ(P->ViewAngleX(), 110 + 270);
  Release(225, 75);
  // The matrix follows: 2-axis with a = 380, c = 30.
  EXPECT_EQ(P->RotMat(0, 0), int(std::nearbyint(1000 * std::cos(M_PI / 6))));
  // The next drag starts from the angles the last one left.
  Press(100, 100);
  MoveHeld(100, 100);
  EXPECT_DOUBLE_EQ(P->ViewAngleZ(), 30);
  EXPECT_DOUBLE_EQ(P->ViewAngleX(), 380 + 360);
  Release(100, 100);
}

TEST_F(Rot3DMouse, RotateThreeAxesTurnsXAndY) {
  P->SetMouseRot3Axes(true);
  Press(0, 150);
  MoveHeld(450, 150);
  EXPECT_DOUBLE_EQ(P->ViewAngleX(), 110 - 360);
  EXPECT_DOUBLE_EQ(P->ViewAngleY(), 150 + 360);
  EXPECT_DOUBLE_EQ(P->ViewAngleZ(), 210);
  Release(450, 150);
}

// From magnification 1, half the height up gives 1 + 4.9 / 2 = 3.45 (through the distance
// Round(4000 / 3.45) = 1159), the whole height up stops at 5.0; down stops at 0.1. (Presses
// stay on the control's last row, 299, so that it captures the mouse.)
TEST_F(Rot3DMouse, ZoomUpToTheLimit) {
  P->SetMagnification(1);
  P->SetMouseAction(maZoom);
  Press(200, 299);
  MoveHeld(200, 149);
  EXPECT_EQ(P->ViewDistance(), 1159);
  EXPECT_DOUBLE_EQ(P->Magnification(), 4000.0 / 1159);  // 3.4513
  MoveHeld(200, 0);
  EXPECT_DOUBLE_EQ(P->Magnification(), 5.0);
  Release(200, 0);
  Press(200, 0);
  MoveHeld(200, 300);
  EXPECT_DOUBLE_EQ(P->Magnification(), 0.1);
  Release(200, 300);
}

// Panning has no clamp, unlike the CentX setter; pointer positions outside the control change
// nothing.
TEST_F(Rot3DMouse, PanBeyondTheControl) {
  P->SetMouseAction(maPan);
  Press(10, 10);
  MoveHeld(450, 300);
  EXPECT_EQ(P->CentX(), 225 + 440);
  EXPECT_EQ(P->CentY(), 150 + 290);
  MoveHeld(451, 300);  // just outside
  EXPECT_EQ(P->CentX(), 665);
  MoveHeld(0, -1);
  EXPECT_EQ(P->CentY(), 440);
  Release(0, 0);
  P->SetCentX(700);
  EXPECT_EQ(P->CentX(), 450);
}

// A move with only the middle button held is a move without buttons: it resets the anchor.
TEST_F(Rot3DMouse, MiddleButtonResetsTheAnchor) {
  P->SetMouseAction(maPan);
  Press(0, 0, mbMiddle);
  MoveHeld(100, 50, {ssMiddle});
  EXPECT_EQ(P->CentX(), 225);
  Release(100, 50, mbMiddle);
  H->SimulateMouseDown(P, mbLeft, 100, 50);
  MoveHeld(110, 50, {ssLeft});
  EXPECT_EQ(P->CentX(), 235);  // 10 from the new anchor, not 110 from the first
  EXPECT_EQ(P->CentY(), 150);
  Release(110, 50);
}

TEST_F(Rot3DMouse, RotAndZoomByButton) {
  P->SetMouseAction(maRotAndZoom);
  P->SetMagnification(1);
  Press(0, 299, mbRight);
  MoveHeld(0, 149, {ssRight});
  EXPECT_EQ(P->ViewDistance(), 1159);
  EXPECT_DOUBLE_EQ(P->ViewAngleZ(), 210);
  Release(0, 149, mbRight);
  Press(0, 299);
  H->SimulateMouseDown(P, mbRight, 0, 299);
  MoveHeld(45, 149, {ssLeft, ssRight});  // both: rotate and zoom on one move
  EXPECT_DOUBLE_EQ(P->ViewAngleZ(), 210 - 36);
  EXPECT_DOUBLE_EQ(P->ViewAngleX(), 110 + 180);
  EXPECT_DOUBLE_EQ(P->Magnification(), 5.0);  // 3.45 + 2.45, cut at the limit
  H->SimulateMouseUp(P, mbRight, 45, 149);
  Release(45, 149);
}

TEST_F(Rot3DMouse, OtherActionsDoNothing) {
  for (TMouseActMode m : {maNone, maZoomWind, maDragCrossH}) {
    P->SetMouseAction(m);
    Press(0, 0);
    MoveHeld(300, 200);
    Release(300, 200);
    EXPECT_EQ(P->CentX(), 225);
    EXPECT_EQ(P->ViewAngleZ(), 210);
    EXPECT_EQ(P->ViewDistance(), 5000);
  }
}

TEST_F(Rot3DMouse, MouseMoveEventStillRaised) {
  int moves = 0;
  P->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  Press(5, 5);
  MoveHeld(50, 50);
  Release(50, 50);
  EXPECT_EQ(moves, 2);
}

class Rot3DPick : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    P = Make<TRot3D>(Form.get(), Rect(0, 0, 450, 300));
    P->SetAutoOrigin(false);
    P->SetAutoScale(false);
    P->SetViewAngles(0, 0, 0);  // screen = display / 5 + (225, 150)
  }
  void Add(double X, double Y, uint8_t Kind, double X2 = 0, double Y2 = 0) {
    P->PlaceMark(0, 0, 0, 1);
    TRot3DItem it;
    it.X = X;
    it.Y = Y;
    it.X2 = X2;
    it.Y2 = Y2;
    it.Kind = Kind;
    ASSERT_TRUE(P->SetItemRecord(P->NumItems() - 1, it));
  }
  TRot3D* P = nullptr;
};

TEST_F(Rot3DPick, NearestByKindAndOnTies) {
  Add(0, 0, 1);                   // item 0 at (225, 150)
  Add(500, 0, 2);                 // item 1 at (325, 150)
  Add(0, 0, 1);                   // item 2 on item 0
  Add(-500, -500, 3, 1000, 500);  // item 3: (125, 50) to (425, 250)
  Add(0, 250, 4);                 // item 4 at (225, 200)
  P->ShowItems();
  const struct {
    int X, Y;
    uint8_t Kind;
    int Want;
    double Dist;
  } cases[] = {
      {225, 150, 5, 0, 0},  // tie with item 2: the first wins
      {230, 150, 1, 0, 5},  {300, 150, 5, 1, 25},
      {300, 150, 2, 1, 25}, {300, 150, 3, 3, std::hypot(125, 100)},  // the segment's nearer end
      {420, 250, 5, 3, 5},                                           // its second entry counts too
      {225, 205, 4, 4, 5},  {0, 0, 1, 0, std::hypot(225, 150)},
  };
  for (const auto& k : cases) {
    double d = -1;
    EXPECT_EQ(P->NearestItem(k.X, k.Y, k.Kind, d), k.Want)
        << k.X << "," << k.Y << " " << int(k.Kind);
    EXPECT_NEAR(d, k.Dist, 1e-9) << k.X << "," << k.Y;
  }
}

TEST_F(Rot3DPick, NoEntryOfTheKind) {
  P->PlaceMark(0, 0, 0, 1);
  P->PlaceMark(1, 1, 1, 1);
  P->ShowItems();
  double d = 0;
  EXPECT_EQ(P->NearestItem(225, 150, 2, d), -1);
  EXPECT_DOUBLE_EQ(d, std::sqrt(1.7e308));
  TRot3D empty(nullptr);
  EXPECT_EQ(empty.NearestItem(0, 0, 5, d), -1);
}

}  // namespace
}  // namespace quor::test
