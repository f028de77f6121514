// The hole demo's main form: the plot, its timer and the cell event that makes the hole.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include <cmath>

namespace quor::surfacehole_demo {

namespace {

constexpr int kGridSize = 30;

}  // namespace

// The lower bounds are exclusive and the upper ones inclusive, so indices 6 to 14 match on both
// axes: 9 by 9, or 81 cells. (6, 14) is in the hole, (5, 14) is not.
bool InHole(int CellX, int CellY) { return CellX > 5 && CellX <= 14 && CellY > 5 && CellY <= 14; }

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Demo shows how to create a hole in the surface");
  SetBorderStyle(bsDialog);
  SetClientWidth(663);
  SetClientHeight(517);
  Plot3D1 = new TPlot3D(this);
  Plot3D1->SetSuppressPaint(true);
  Plot3D1->SetParent(this);
  Plot3D1->SetBounds(8, 8, 650, 500);
  Plot3D1->SetAutoCenter(true);
  Plot3D1->SetBoundBoxStyle(bbFaces);
  Plot3D1->SetColorBakGnd(clWhite);
  Plot3D1->SetColorCubeFaceLow(clSilver);
  Plot3D1->SetColorMesh(clBlack);
  Plot3D1->SetColorHigh(clYellow);
  Plot3D1->SetColorMid(clBlue);
  Plot3D1->SetColorLow(clBlack);
  Plot3D1->SetColorScaleHigh(100);
  Plot3D1->SetColorCodingMode(ccmTwoColors);
  Plot3D1->SetColorScheme(csSystem);
  Plot3D1->SetFrameStyle(fsLowered);
  Plot3D1->SetViewAngleX(60);
  Plot3D1->SetViewAngleZ(15);
  Plot3D1->SetRange(-1, 1, -1, 1, -1, 1);
  Plot3D1->SetVisibleXCoords(false);
  Plot3D1->SetVisibleYCoords(false);
  Plot3D1->SetVisibleZCoords(false);
  // H and Col are passed on by reference, so what the handler writes to Handled gets back to the
  // plot.
  Plot3D1->OnBeforeRenderPolygon = [this](TObject* S, TCanvas* C, bool& H, int X, int Y,
                                          TQuad Q, TColor& Col) {
    Plot3D1BeforeRenderPolygon(S, C, H, X, Y, Q, Col);
  };
  Plot3D1->SetSuppressPaint(false);
  Timer1 = new TTimer(this);
  // At one degree per tick, a full turn takes 360 ticks, about 36 seconds.
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this](TObject* S) { Timer1Timer(S); };
  demo::FinishForm(this);
  // Has to follow the creation of Plot3D1, and its low and high colours and scale limit of 1
  // replace those set above.
  FormCreate(this);
}

void TForm1::FormCreate(TObject*) {
  Plot3D1->SetSuppressPaint(true);
  Plot3D1->GridMat()->Resize(kGridSize, kGridSize);
  // Matrix indices start at 1. The product i * j runs from 1 to 900, so the sine's argument goes
  // from 0.01 to 9 and the heights stay within the -1 to 1 range set in the constructor.
  for (int i = 1; i <= kGridSize; ++i)
    for (int j = 1; j <= kGridSize; ++j) Plot3D1->GridMat()->SetVal(i, j, std::sin(0.01 * i * j));
  Plot3D1->SetColorLow(0xFF00FF);
  Plot3D1->SetColorHigh(0xFF0000);
  Plot3D1->SetColorScaleHigh(1);
  Plot3D1->SetSuppressPaint(false);
}

// The angle setter turns -1 into 359.
void TForm1::Timer1Timer(TObject*) { Plot3D1->SetViewAngleZ(Plot3D1->ViewAngleZ() - 1); }

void TForm1::Plot3D1BeforeRenderPolygon(TObject*, TCanvas*, bool& Handled, int CellX, int CellY,
                                        TQuad, TColor&) {
  // Handled is only ever set, so other cells keep the incoming value. The matrix heights under the
  // hole remain unchanged.
  if (InHole(CellX, CellY)) Handled = true;
}

}  // namespace quor::surfacehole_demo
