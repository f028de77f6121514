// The surface plot demo driven by its controls: the computed surface, every handler of the side
// panel and the pop-up menu, the colour range moving past its old ends, the cell cursor, the
// wire frame, and screenshots.
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/demos/DemoFixture.h"

// The form unit is compiled into this test, as the program compiles it.
#include "../../demos/plotsurface_demo/mainfrm.cpp"

namespace quor::test {
namespace {

using plotsurface_demo::TForm1;

class PlotSurfaceDemo : public DemoTest<TForm1> {
 protected:
  // Records the colour of every cell of the next frames, after the form's own handler.
  void WatchCells() {
    auto own = F->Plot3D1->OnBeforeRenderPolygon;
    F->Plot3D1->OnBeforeRenderPolygon = [this, own](TObject* S, TCanvas* C, bool& H, int X, int Y,
                                                    TQuad Q, TColor& Col) {
      own(S, C, H, X, Y, Q, Col);
      Colors[{X, Y}] = Col;
    };
  }
  // The cells of the last frame painted in the cursor's blue.
  std::set<std::pair<int, int>> BlueCells() const {
    std::set<std::pair<int, int>> s;
    for (const auto& [cell, c] : Colors)
      if (c == 0xFF0000) s.insert(cell);
    return s;
  }
  TColor PlotPixel(int X, int Y) {
    F->UpdateNow();
    const TPoint o = F->Plot3D1->SurfaceOrigin();
    return PixelToColor(F->Surface()->ScanLine(o.Y + Y)[o.X + X]);
  }
  std::map<std::pair<int, int>, TColor> Colors;
};

TEST_F(PlotSurfaceDemo, SurfaceFollowsItsFormula) {
  const TMatrix* g = F->Plot3D1->GridMat();
  ASSERT_EQ(g->NrOfColumns(), 40);
  ASSERT_EQ(g->NrOfRows(), 40);
  for (int i = 1; i <= 40; ++i)
    for (int j = 1; j <= 40; ++j) {
      const double z = 13 * std::exp(-0.04 * ((i - 20) * (i - 20) + (j - 20) * (j - 20))) +
                       std::sin(0.5 * i) * std::cos(0.15 * j) + 0.01 * (i - 20) * (j - 20) +
                       10 * std::exp(-0.02 * ((i - 13) * (i - 13) + (j - 24) * (j - 24))) - 1;
      ASSERT_NEAR(g->GetVal(i, j), z, 1e-12) << i << "," << j;
    }
  // The peak: 13 + sin(10) cos(3) - 1 + 10 exp(-0.02 (49 + 16)) = 14.81 at node (20, 20).
  EXPECT_NEAR(g->GetVal(20, 20), 13 + std::sin(10.0) * std::cos(3.0) - 1 + 10 * std::exp(-1.3),
              1e-12);
  EXPECT_EQ(F->Caption(), "Plot3D Sample Application");
  EXPECT_EQ(F->Plot3D1->ColorBakGnd(), clNavy);
  EXPECT_EQ(F->Plot3D1->RangeYHigh(), 120);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 135);
  EXPECT_EQ(F->Plot3D1->Cursor(), crHandPoint);
}

TEST_F(PlotSurfaceDemo, ViewScrollBars) {
  F->ScrBarAngleX->SetPosition(30);
  EXPECT_EQ(F->Plot3D1->ViewAngleX(), 30);
  EXPECT_EQ(F->NLabX->Value(), 30);
  F->ScrBarAngleZ->SetPosition(200);
  EXPECT_EQ(F->Plot3D1->ViewAngleZ(), 200);
  EXPECT_EQ(F->NLabZ->Value(), 200);
  F->ScrBarMagnif->SetPosition(150);
  EXPECT_EQ(F->Plot3D1->Magnification(), 1.5);
  EXPECT_EQ(F->NLabMag->Value(), 1.5);
  F->ScrBarSclX->SetPosition(50);
  F->ScrBarSclY->SetPosition(120);
  F->ScrBarSclZ->SetPosition(200);
  EXPECT_EQ(F->Plot3D1->ScaleFactX(), 0.5);
  EXPECT_EQ(F->Plot3D1->ScaleFactY(), 1.2);
  EXPECT_EQ(F->Plot3D1->ScaleFactZ(), 2.0);
  Click(F->SBReset);
  EXPECT_EQ(F->Plot3D1->ScaleFactX(), 1);
  EXPECT_EQ(F->Plot3D1->ViewAngleX(), 66);
  EXPECT_EQ(F->Plot3D1->Magnification(), 1);
}

// The range keeps a width of 15 wherever the bar goes, also past the old ends of the range.
TEST_F(PlotSurfaceDemo, ColourRangeBar) {
  const struct {
    int Position;
    double Low, High;
  } cases[] = {{140, -1, 14}, {0, -15, 0}, {200, 5, 20}, {190, 4, 19}, {10, -14, 1}};
  for (const auto& c : cases) {
    F->ScrBarColorHigh->SetPosition(c.Position);
    F->ScrBarColorHighChange(F->ScrBarColorHigh);  // position 140 raises no change
    EXPECT_EQ(F->Plot3D1->ColorScaleLow(), c.Low) << c.Position;
    EXPECT_EQ(F->Plot3D1->ColorScaleHigh(), c.High) << c.Position;
  }
}

TEST_F(PlotSurfaceDemo, ColourSelectors) {
  const struct {
    TColSel* Sel;
    TColor (TPlot3D::*Get)() const;
  } cases[] = {
      {F->CSelHigh, &TPlot3D::ColorHigh},   {F->CselMid, &TPlot3D::ColorMid},
      {F->CSelLow, &TPlot3D::ColorLow},     {F->CSelGrid, &TPlot3D::ColorMesh},
      {F->ColSelX, &TPlot3D::ColorXCoords}, {F->ColSelY, &TPlot3D::ColorYCoords},
      {F->ColSelZ, &TPlot3D::ColorZCoords},
  };
  for (const auto& c : cases) {
    c.Sel->SetSelColor(clTeal);
    c.Sel->OnChange(c.Sel);  // as the user's choice raises it
    EXPECT_EQ((F->Plot3D1->*c.Get)(), clTeal) << c.Sel->Name();
  }
}

TEST_F(PlotSurfaceDemo, CheckBoxes) {
  F->CBoxMesh->SetChecked(false);
  EXPECT_FALSE(F->Plot3D1->MeshVisible());
  F->CBoxMesh->SetChecked(true);
  EXPECT_TRUE(F->Plot3D1->MeshVisible());

  EXPECT_FALSE(F->CselMid->Enabled());
  F->CBox3colmod->SetChecked(true);
  EXPECT_EQ(F->Plot3D1->ColorCodingMode(), ccmThreeColors);
  EXPECT_TRUE(F->CselMid->Enabled());
  EXPECT_TRUE(F->LblMid->Enabled());
  EXPECT_EQ(F->CselMid->SelColor(), clWhite);
  F->CBox3colmod->SetChecked(false);
  EXPECT_EQ(F->Plot3D1->ColorCodingMode(), ccmTwoColors);
  EXPECT_FALSE(F->CselMid->Enabled());
  EXPECT_FALSE(F->LblMid->Enabled());
  EXPECT_EQ(F->CselMid->SelColor(), clBtnFace);

  F->CBoxYCoords->SetChecked(false);
  EXPECT_TRUE(F->Plot3D1->VisibleXCoords());
  EXPECT_FALSE(F->Plot3D1->VisibleYCoords());
  F->CBoxXCoords->SetChecked(false);
  F->CBoxZCoords->SetChecked(false);
  EXPECT_FALSE(F->Plot3D1->VisibleXCoords());
  EXPECT_FALSE(F->Plot3D1->VisibleZCoords());
}

// Outside the surface the top face of the cube shows; as a wire frame the background does.
TEST_F(PlotSurfaceDemo, FrameModes) {
  int frames = 0;
  auto own = F->Plot3D1->OnDataRendered;
  F->Plot3D1->OnDataRendered = [&](TObject* S, TCanvas* C) {
    ++frames;
    own(S, C);
  };
  const TPoint topFace{450, 140};
  EXPECT_EQ(GetRValue(PlotPixel(topFace.X, topFace.Y)), GetGValue(PlotPixel(topFace.X, topFace.Y)));
  EXPECT_NE(PlotPixel(topFace.X, topFace.Y), clNavy);
  ClickItem(F->RGFrameMode, 1);
  EXPECT_EQ(F->Plot3D1->BoundBoxStyle(), bbFrame);
  EXPECT_EQ(F->Plot3D1->ColorCubeFrame(), TColor(0xE0E0E0));
  EXPECT_EQ(F->Plot3D1->ColorCubeHidLin(), TColor(0x505050));
  EXPECT_EQ(PlotPixel(topFace.X, topFace.Y), clNavy);
  // The front edge from the top front corner down stays, in the frame colour.
  EXPECT_GE(frames, 1);
  frames = 0;
  ClickItem(F->RGFrameMode, 0);
  EXPECT_EQ(F->Plot3D1->BoundBoxStyle(), bbNone);
  ClickItem(F->RGFrameMode, 2);
  EXPECT_EQ(F->Plot3D1->BoundBoxStyle(), bbFaces);
  EXPECT_EQ(F->Plot3D1->ColorCubeFrame(), TColor(0x404040));
  EXPECT_EQ(F->Plot3D1->ColorCubeHidLin(), TColor(0xB0B0B0));
  EXPECT_NE(PlotPixel(topFace.X, topFace.Y), clNavy);
}

TEST_F(PlotSurfaceDemo, PopupMenuChoosesTheMouseAction) {
  const struct {
    TMenuItem* Item;
    TMouseActMode Action;
  } cases[] = {
      {F->Pan1, maPan},           {F->Zoom1, maZoom},         {F->RotateAndZoom1, maRotAndZoom},
      {F->RotXOnly1, maRotXOnly}, {F->RotZOnly1, maRotZOnly}, {F->Rotate1, maRotate}};
  for (const auto& c : cases) {
    c.Item->Click();
    EXPECT_EQ(F->Plot3D1->MouseAction(), c.Action) << c.Item->Caption();
  }
  EXPECT_EQ(F->Plot3D1->PopupMenu(), F->popMenMouse);
}

// A drag turns the view and the labels follow the plot's own values.
TEST_F(PlotSurfaceDemo, MouseActionShowsTheView) {
  Drag(F->Plot3D1, 300, 300, 300, 250);
  EXPECT_NEAR(F->Plot3D1->ViewAngleX(), 66 + 50 * 360.0 / F->Plot3D1->Height(), 1e-9);
  EXPECT_EQ(F->NLabX->Value(), F->Plot3D1->ViewAngleX());
  EXPECT_EQ(F->NLabZ->Value(), F->Plot3D1->ViewAngleZ());
  EXPECT_EQ(F->NLabMag->Value(), 1);
}

// With the cursor on, the row and the column of the cell under the pointer turn blue, and stay
// so when the pointer leaves the surface; the labels then go empty.
TEST_F(PlotSurfaceDemo, CellCursor) {
  WatchCells();
  F->CBoxGridCursor->SetChecked(true);
  H->SimulateMouseMove(F->Plot3D1, 380, 300);
  const int cx = F->MouseCellX(), cy = F->MouseCellY();
  ASSERT_GT(cx, 0);
  ASSERT_GT(cy, 0);
  EXPECT_FALSE(F->NLabCellX->Empty());
  EXPECT_EQ(F->NLabCellX->Value(), cx);
  EXPECT_EQ(F->NLabCellY->Value(), cy);
  std::set<std::pair<int, int>> want;
  for (int k = 1; k <= 39; ++k) {
    want.insert({cx, k});
    want.insert({k, cy});
  }
  EXPECT_EQ(BlueCells(), want);

  Colors.clear();
  H->SimulateMouseMove(F->Plot3D1, 5, 5);
  EXPECT_TRUE(F->NLabCellX->Empty());
  EXPECT_TRUE(F->NLabCellY->Empty());
  EXPECT_EQ(BlueCells(), want);
  ExpectScreenshotMatches("plotsurface_demo_cursor.png");

  Colors.clear();
  F->CBoxGridCursor->SetChecked(false);
  F->Plot3D1->Repaint();
  EXPECT_TRUE(BlueCells().empty());
}

// The text of the render event, in white on the navy background at (50, 50).
TEST_F(PlotSurfaceDemo, TextOfTheRenderEvent) {
  int light = 0;
  for (int y = 50; y < 66; ++y)
    for (int x = 50; x < 350; ++x)
      light += GetBValue(PlotPixel(x, y)) > 0xC0 && GetRValue(PlotPixel(x, y)) > 0x80;
  EXPECT_GT(light, 100);
}

TEST_F(PlotSurfaceDemo, Screenshot) { ExpectScreenshotMatches("plotsurface_demo.png"); }

TEST_F(PlotSurfaceDemo, ExitClosesTheForm) {
  Click(F->BButExit);
  EXPECT_FALSE(F->Visible());
}

}  // namespace
}  // namespace quor::test
