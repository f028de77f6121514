// The surface plot's mouse on a headless form: the six view actions measured from the drag
// anchor, their clamps and events, a drag that leaves the control, and the cell under the
// pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chart/Quor_plot3d.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

// The plot at (60, 10) on a form with room around it, so that a drag can leave it.
class Plot3DMouseTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Form->SetClientWidth(800);
    Form->SetClientHeight(560);
    P = Make<TPlot3D>(Form.get(), Bounds(60, 10, 650, 500));
    P->OnMouseMoveOverPlot = [this](TObject*, bool Over, TShiftState, int X, int Y) {
      Reports.push_back({Over, X, Y});
    };
    ShowForm();
  }
  void Move(int X, int Y, TShiftState S = {}) { H->SimulateMouseMove(P, X, Y, S); }
  // Pointer to (X0, Y0), press, drag through the middle to (X1, Y1), keep the button held.
  void Press(int X0, int Y0, TMouseButton B = mbLeft) {
    Move(X0, Y0);
    H->SimulateMouseDown(P, B, X0, Y0, {B == mbLeft ? ssLeft : ssRight});
  }
  void DragTo(int X, int Y, TMouseButton B = mbLeft) {
    Move(X, Y, {B == mbLeft ? ssLeft : ssRight});
  }
  void Release(int X, int Y, TMouseButton B = mbLeft) {
    H->SimulateMouseUp(P, B, X, Y);
    H->AdvanceClock(1000);
  }
  void Drag(int X0, int Y0, int X1, int Y1, TMouseButton B = mbLeft) {
    Press(X0, Y0, B);
    DragTo((X0 + X1) / 2, (Y0 + Y1) / 2, B);
    DragTo(X1, Y1, B);
    Release(X1, Y1, B);
  }
  struct TReport {
    bool Over;
    int X, Y;
    bool operator==(const TReport&) const = default;
  };
  TPlot3D* P = nullptr;
  std::vector<TReport> Reports;
};

// From (100, 100) to (165, 150) on 650 x 500 pixels: dz = -65 * 360 / 650 = -36,
// dx = -50 * 360 / 500 = -36 (maRotXOnly the other way: +36); zoom -4.9 * 50 / 500 / 2 =
// -0.245.
TEST_F(Plot3DMouseTest, ActionsOfALeftDrag) {
  const struct {
    TMouseActMode Action;
    double AngleX, AngleZ, Magnification;
    int CentX, CentY;
    int ZoomPans;
  } cases[] = {
      {maRotate, 24, 339, 1, 325, 250, 0},     {maRotXOnly, 96, 15, 1, 325, 250, 0},
      {maRotZOnly, 60, 339, 1, 325, 250, 0},   {maZoom, 60, 15, 0.755, 325, 250, 2},
      {maPan, 60, 15, 1, 390, 300, 2},         {maRotAndZoom, 24, 339, 1, 325, 250, 0},
      {maNone, 60, 15, 1, 325, 250, 0},        {maPanHoriz, 60, 15, 1, 325, 250, 0},
  };
  for (const auto& c : cases) {
    P->SetViewAngleX(60);
    P->SetViewAngleZ(15);
    P->SetMagnification(1);
    P->SetAutoCenter(true);
    P->SetAutoCenter(false);
    P->SetMouseAction(c.Action);
    int zoomPans = 0, actions = 0;
    P->OnZoomPan = [&](TObject*) { ++zoomPans; };
    P->OnMouseAction = [&](TObject*, int&, int&, double&, double&, double&, TShiftState) {
      ++actions;
    };
    Drag(100, 100, 165, 150);
    const std::string name = xmlMouseActMode[c.Action];
    EXPECT_NEAR(P->ViewAngleX(), c.AngleX, 1e-9) << name;
    EXPECT_NEAR(P->ViewAngleZ(), c.AngleZ, 1e-9) << name;
    EXPECT_NEAR(P->Magnification(), c.Magnification, 1e-12) << name;
    EXPECT_EQ(P->CentX(), c.CentX) << name;
    EXPECT_EQ(P->CentY(), c.CentY) << name;
    EXPECT_EQ(zoomPans, c.ZoomPans) << name;
    // Two moves with the button held change the view, each with one report.
    const bool acts = c.AngleX != 60 || c.AngleZ != 15 || c.Magnification != 1 || c.CentX != 325;
    EXPECT_EQ(actions, acts ? 2 : 0) << name;
  }
}

TEST_F(Plot3DMouseTest, RightButtonZoomsOnlyInRotateAndZoom) {
  P->SetMouseAction(maRotAndZoom);
  Drag(100, 300, 100, 200, mbRight);
  EXPECT_NEAR(P->Magnification(), 1.49, 1e-12);
  EXPECT_EQ(P->ViewAngleX(), 60);
  P->SetMouseAction(maRotate);
  Drag(100, 300, 100, 200, mbRight);
  EXPECT_NEAR(P->Magnification(), 1.49, 1e-12);
}

// Left edge to right edge turns by -360 degrees, which wraps back to the start.
TEST_F(Plot3DMouseTest, FullWidthRotateComesBack) {
  Press(0, 250);
  DragTo(325, 250);
  EXPECT_NEAR(P->ViewAngleZ(), 195, 1e-9);  // 15 - 180 + 360
  DragTo(650, 250);
  EXPECT_NEAR(P->ViewAngleZ(), 15, 1e-9);
  Release(650, 250);
}

// A full height upward gives +2.45; the limits hold from there on. The bottom row y = Height
// counts as inside but takes no press, so these drags go straight to the control's handler.
TEST_F(Plot3DMouseTest, ZoomAndItsLimits) {
  P->SetMouseAction(maZoom);
  auto drag = [&](int Y0, int Y1) {
    P->InputMouseMove({}, 300, Y0);
    P->InputMouseMove({ssLeft}, 300, Y1);
  };
  drag(500, 0);
  EXPECT_NEAR(P->Magnification(), 3.45, 1e-12);
  drag(500, 0);
  EXPECT_NEAR(P->Magnification(), 5.0, 1e-15);
  drag(0, 500);
  EXPECT_NEAR(P->Magnification(), 2.55, 1e-12);
  drag(0, 500);
  drag(0, 500);
  EXPECT_NEAR(P->Magnification(), 0.1, 1e-15);
  // The same by the platform's input, short of the bottom row.
  P->SetMagnification(1);
  Drag(300, 499, 300, 0);
  EXPECT_NEAR(P->Magnification(), 1 + 4.9 * 499 / 500 / 2, 1e-12);
}

// Outside the control nothing changes, and back inside the same anchor still counts.
TEST_F(Plot3DMouseTest, DragLeavingTheControl) {
  Press(100, 100);
  DragTo(-50, 100);
  EXPECT_EQ(P->ViewAngleZ(), 15);
  DragTo(100, 520);
  EXPECT_EQ(P->ViewAngleX(), 60);
  DragTo(200, 100);
  EXPECT_NEAR(P->ViewAngleZ(), 375 - 100 * 360.0 / 650, 1e-9);
  EXPECT_EQ(P->ViewAngleX(), 60);
  Release(200, 100);
}

// The handler's values are the plot's: what it leaves is drawn, past the setters' limits.
TEST_F(Plot3DMouseTest, MouseActionHandlerChangesTheView) {
  std::vector<double> seen;
  P->OnMouseAction = [&](TObject*, int& CX, int& CY, double& AX, double& AZ, double& M,
                         TShiftState Shift) {
    seen = {double(CX), double(CY), AX, AZ, M, double(Shift.Contains(ssLeft))};
    AX = 45;
    M = 7;
    CX = 10;
  };
  int frames = 0;
  P->OnDataRendered = [&](TObject*, TCanvas*) { ++frames; };
  Press(100, 100);
  DragTo(100, 150);
  EXPECT_EQ(seen, (std::vector<double>{325, 250, 24, 15, 1, 1}));
  EXPECT_EQ(P->ViewAngleX(), 45);
  EXPECT_EQ(P->Magnification(), 7);
  EXPECT_EQ(P->CentX(), 10);
  EXPECT_GE(frames, 1);
  EXPECT_NEAR(P->RotationRow(2)[2], std::cos(45 * M_PI / 180), 1e-15);
  Release(100, 150);
}

// Two cells side by side (3 x 2 nodes) seen from straight above or below: their shared edge
// crosses the centre. At ViewAngleZ 90 columns are drawn upward, so cell (2, 1) comes last; at
// 270 downward, so cell (1, 1) does, though the number stored at node (2, 1) is then the larger.
// From above (ViewAngleX 0) the quads run clockwise on the screen, so the edge tests of a point
// on an edge are all negative but one zero: that still counts as on the cell.
TEST_F(Plot3DMouseTest, SharedEdgeGoesToTheLaterCell) {
  P->SetSuppressPaint(true);
  P->GridMat()->Resize(3, 2);
  P->GridMat()->Fill(0);
  P->SetSuppressPaint(false);
  const struct {
    double AngleX, AngleZ;
    int Cell;
  } cases[] = {{180, 90, 2}, {180, 270, 1}, {0, 90, 2}, {0, 270, 1}};
  for (const auto& c : cases) {
    P->SetViewAngleX(c.AngleX);
    P->SetViewAngleZ(c.AngleZ);
    Reports.clear();
    Move(325, 250);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], (TReport{true, c.Cell, 1})) << c.AngleX << "/" << c.AngleZ;
    Move(0, 0);
  }
  // Inside one cell only, and off the surface.
  Move(325, 200);
  EXPECT_EQ(Reports.back(), (TReport{true, 2, 1}));
  Move(325, 300);
  EXPECT_EQ(Reports.back(), (TReport{true, 1, 1}));
  Move(20, 20);
  EXPECT_EQ(Reports.back(), (TReport{false, 0, 0}));
}

// A handler's NaN or infinity cannot be drawn from: the value computed from the drag stays.
// A control without area has nothing to measure a drag by.
TEST_F(Plot3DMouseTest, UnusableViewValuesAreRefused) {
  P->OnMouseAction = [](TObject*, int&, int&, double& AX, double& AZ, double& M, TShiftState) {
    AX = std::nan("");
    AZ = HUGE_VAL;
    M = -HUGE_VAL;
  };
  Press(100, 100);
  DragTo(100, 150);
  Release(100, 150);
  EXPECT_NEAR(P->ViewAngleX(), 24, 1e-9);
  EXPECT_EQ(P->ViewAngleZ(), 15);
  EXPECT_EQ(P->Magnification(), 1);

  P->OnMouseAction = nullptr;
  P->SetBounds(60, 10, 0, 0);
  P->InputMouseMove({}, 0, 0);
  P->InputMouseMove({ssLeft}, 0, 0);
  EXPECT_TRUE(std::isfinite(P->ViewAngleX()));
  EXPECT_TRUE(std::isfinite(P->ViewAngleZ()));
}

// Cells squeezed into one point (all scale factors 0) hold that point and no other: their
// edge tests all come out zero wherever the pointer is.
TEST_F(Plot3DMouseTest, CollapsedCellsHoldOnlyTheirPoint) {
  P->SetSuppressPaint(true);
  P->GridMat()->Resize(3, 3);
  P->GridMat()->Fill(0);
  P->SetScaleFactX(0);
  P->SetScaleFactY(0);
  P->SetScaleFactZ(0);
  P->SetSuppressPaint(false);
  int cx = -1, cy = -1;
  EXPECT_FALSE(P->CellAt(100, 100, cx, cy));
  EXPECT_EQ(cx, 0);
  EXPECT_TRUE(P->CellAt(325, 250, cx, cy));
}

TEST_F(Plot3DMouseTest, OneColumnOrRowHasNoCells) {
  for (auto [nc, nr] : {std::pair{1, 5}, std::pair{5, 1}}) {
    P->SetSuppressPaint(true);
    P->GridMat()->Resize(nc, nr);
    P->GridMat()->Fill(0);
    P->SetSuppressPaint(false);
    Reports.clear();
    for (int x = 0; x <= 650; x += 25) Move(x, 250);
    for (int y = 0; y <= 500; y += 25) Move(325, y);
    for (const TReport& r : Reports) EXPECT_EQ(r, (TReport{false, 0, 0})) << nc << "x" << nr;
  }
}

// Reports come with every move, a button held or not, from the positions of the last frame;
// cells a handler left undrawn still count.
TEST_F(Plot3DMouseTest, ReportsOnEveryMove) {
  P->SetSuppressPaint(true);
  P->GridMat()->Resize(3, 3);
  P->GridMat()->Fill(0);
  P->SetSuppressPaint(false);
  P->OnBeforeRenderPolygon = [](TObject*, TCanvas*, bool& Handled, int, int, TQuad, TColor&) {
    Handled = true;
  };
  P->SetMouseAction(maNone);
  P->Repaint();
  Reports.clear();
  Press(325, 250);
  DragTo(326, 250);
  Release(326, 250);
  ASSERT_GE(Reports.size(), 2u);
  EXPECT_TRUE(Reports.back().Over);
}

}  // namespace
}  // namespace quor::test
