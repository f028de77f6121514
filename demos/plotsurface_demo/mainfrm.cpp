// The surface plot demo's main form: placing the plot and the side panel, and their handlers.
#include "mainfrm.h"

#include <cmath>

#include "../common/DemoControls.h"

namespace quor::plotsurface_demo {

namespace {

// Shows a computed 40 by 40 surface in a 3D plot, with a side panel that controls its view and
// colours. The constructor creates the panel controls first and the plot last, while FormShow
// fills the grid from SurfaceValue. Panel handlers push a setting into Plot3D1, and mouse events
// of the plot flow back into the read-outs. The cell under the mouse is kept in two members, which
// the polygon handler reads during drawing to colour the cell cursor. As handlers use Plot3D1,
// none may run before CreatePlot has made it.
constexpr int kGridSize = 40;
// TColor holds blue in the highest of its three colour bytes and red in the lowest, the reverse of
// the usual RGB notation.
constexpr TColor kCursorColor = 0xFF0000;  // blue

}  // namespace

// Adds a narrow peak of height 13 at (20, 20), a wider one of height 10 at (13, 24), a small wave
// and a saddle, then lowers the sum by 1. At (13, 24) the terms are about 0.97 - 0.19 - 0.28 + 10
// - 1, or 9.49.
double SurfaceValue(int i, int j) {
  const double di = i - 20, dj = j - 20;
  return 13 * std::exp(-0.04 * (di * di + dj * dj)) + std::sin(0.5 * i) * std::cos(0.15 * j) +
         0.01 * di * dj +
         10 * std::exp(-0.02 * ((i - 13.0) * (i - 13.0) + (j - 24.0) * (j - 24.0))) - 1;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Plot3D Sample Application");
  SetWidth(1012);
  SetHeight(645);
  SetPosition(poScreenCenter);
  // Must exist before the controls are made, since the Make helpers use it as their parent. Its
  // 250 pixels leave a margin of 8 beside controls that end at 242.
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alRight);
  Panel1->SetWidth(250);
  CreateViewControls();
  CreateColorControls();
  CreatePlot();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

// Needs popMenMouse to exist already. The item captures its action by value, so one handler serves
// the whole menu.
TMenuItem* TForm1::MakeMenuItem(const char* Caption, TMouseActMode Action) {
  auto* m = new TMenuItem(this);
  m->SetCaption(Caption);
  m->OnClick = [this, Action](TObject*) { MouseActionClick(Action); };
  popMenMouse->Items()->Add(m);
  return m;
}

void TForm1::CreatePlot() {
  popMenMouse = new TPopupMenu(this);
  Rotate1 = MakeMenuItem("Rotate", maRotate);
  Pan1 = MakeMenuItem("Pan", maPan);
  Zoom1 = MakeMenuItem("Zoom", maZoom);
  RotateAndZoom1 = MakeMenuItem("Rotate and Zoom", maRotAndZoom);
  RotXOnly1 = MakeMenuItem("Rot X Only", maRotXOnly);
  RotZOnly1 = MakeMenuItem("Rot Z Only", maRotZOnly);

  Plot3D1 = new TPlot3D(this);
  // Holds back painting until the end of the method, so that the long run of setters does not draw
  // a half-configured plot.
  Plot3D1->SetSuppressPaint(true);
  Plot3D1->SetParent(this);
  Plot3D1->SetAlign(alClient);
  Plot3D1->SetCursor(crHandPoint);
  Plot3D1->SetPopupMenu(popMenMouse);
  Plot3D1->SetColorBakGnd(clNavy);
  Plot3D1->SetColorFrame(clGray);
  Plot3D1->SetColorCubeFaceLow(clSilver);
  Plot3D1->SetColorXCoords(clWhite);
  Plot3D1->SetColorYCoords(clYellow);
  Plot3D1->SetColorZCoords(clFuchsia);
  Plot3D1->SetColorMesh(clMaroon);
  Plot3D1->SetColorHigh(clYellow);
  Plot3D1->SetColorMid(clWhite);
  Plot3D1->SetColorLow(clFuchsia);
  // The range of 14 to -1 is 15 wide, the width ScrBarColorHighChange keeps, and 14 is the colour
  // bar's start of 140 in tenths.
  Plot3D1->SetColorScaleHigh(14);
  Plot3D1->SetColorScaleLow(-1);
  Plot3D1->SetColorCodingMode(ccmTwoColors);
  Plot3D1->SetColorScheme(csBWG);
  Plot3D1->SetDecPlaceY(0);
  Plot3D1->SetFrameStyle(fsLowered);
  Plot3D1->SetRange(-1.2, 1.2, -1, 120, -7, 15);
  // Angles 66 and 135 are repeated as the starting values of the bars and read-outs in
  // CreateViewControls; change them together.
  Plot3D1->SetViewAngleX(66);
  Plot3D1->SetViewAngleZ(135);
  Plot3D1->OnMouseAction = [this](TObject* S, int& CX, int& CY, double& AX, double& AZ, double& M,
                                  TShiftState Sh) { Plot3D1MouseAction(S, CX, CY, AX, AZ, M, Sh); };
  Plot3D1->OnMouseMoveOverPlot = [this](TObject* S, bool Over, TShiftState Sh, int X, int Y) {
    Plot3D1MouseMoveOverPlot(S, Over, Sh, X, Y);
  };
  Plot3D1->OnBeforeRenderPolygon = [this](TObject* S, TCanvas* C, bool& H, int X, int Y, TQuad Q,
                                          TColor& Col) {
    Plot3D1BeforeRenderPolygon(S, C, H, X, Y, Q, Col);
  };
  Plot3D1->OnDataRendered = [this](TObject* S, TCanvas* C) { Plot3D1DataRendered(S, C); };
  Plot3D1->SetSuppressPaint(false);
}

TNumLab* TForm1::MakeNumLab(TRect R, const char* LeftText, int LeftSpace, int Precision,
                            double Value) {
  auto* n = new TNumLab(this);
  n->SetParent(Panel1);
  n->SetBoundsRect(R);
  n->SetDisplayType(dtFixP);
  n->SetPrecision(Precision);
  n->SetFrameStyle(fsLowered);
  n->SetColorScheme(csBWG);
  n->SetLeftText(LeftText);
  n->SetLeftSpace(LeftSpace);
  n->SetValue(Value);
  return n;
}

TScrollBar* TForm1::MakeScrollBar(TRect R, int Min, int Max, int Position, TNotifyEvent OnChange) {
  return demo::MakeScrollBar(this, Panel1, R, Min, Max, Position, std::move(OnChange));
}

TColSel* TForm1::MakeColSel(TRect R, TColor Color, TNotifyEvent OnChange) {
  auto* c = new TColSel(this);
  c->SetParent(Panel1);
  c->SetBoundsRect(R);
  c->SetSelColor(Color);
  // Attached after the colour is set, because the selectors are made before the plot that their
  // handlers write to.
  c->OnChange = std::move(OnChange);
  return c;
}

TCheckBox* TForm1::MakeCheckBox(TRect R, const char* Caption, bool Checked, TNotifyEvent OnClick) {
  auto* c = new TCheckBox(this);
  c->SetParent(Panel1);
  c->SetBoundsRect(R);
  c->SetCaption(Caption);
  c->SetChecked(Checked);
  c->OnClick = std::move(OnClick);  // after the state: the form starts without applying it
  return c;
}

TLabel* TForm1::MakeLabel(TRect R, const char* Caption) {
  auto* l = new TLabel(this);
  l->SetParent(Panel1);
  l->SetBoundsRect(R);
  l->SetCaption(Caption);
  return l;
}

void TForm1::CreateViewControls() {
  NLabX = MakeNumLab(Rect(8, 8, 128, 30), "Angle X:", 60, 0, 66);
  ScrBarAngleX = MakeScrollBar(Rect(134, 11, 242, 27), 0, 360, 66,
                               [this](TObject* S) { ScrBarAngleXChange(S); });
  NLabZ = MakeNumLab(Rect(8, 34, 128, 56), "Angle Z:", 60, 0, 135);
  ScrBarAngleZ = MakeScrollBar(Rect(134, 37, 242, 53), 0, 360, 135,
                               [this](TObject* S) { ScrBarAngleZChange(S); });
  // Magnification is kept on the bar in hundredths, so position 100 is the 1.00 shown here.
  NLabMag = MakeNumLab(Rect(8, 60, 128, 82), "Magnif.", 60, 2, 1);
  ScrBarMagnif = MakeScrollBar(Rect(134, 63, 242, 79), 0, 200, 100,
                               [this](TObject* S) { ScrBarMagnifChange(S); });
  // The three bars share one handler; their limits of 20 and 200 stand for factors of 0.2 and 2.
  auto scale = [this](TObject* S) { ScrBarSclChange(S); };
  ScrBarSclX = MakeScrollBar(Rect(134, 89, 242, 105), 20, 200, 100, scale);
  ScrBarSclY = MakeScrollBar(Rect(134, 111, 242, 127), 20, 200, 100, scale);
  ScrBarSclZ = MakeScrollBar(Rect(134, 133, 242, 149), 20, 200, 100, scale);
  RGFrameMode = demo::MakeRadioGroup(this, Panel1, " Frame Mode ", Rect(8, 156, 242, 232),
                                     {"No Frame", "Wire Frame", "Cube Faces"}, 1, nullptr);
  // The group is made without a handler and gets it only after this selection, as RGFrameModeClick
  // would otherwise reach for a plot that does not exist yet.
  RGFrameMode->SetItemIndex(2);
  RGFrameMode->OnClick = [this](TObject* S) { RGFrameModeClick(S); };
  // Has no handler: Plot3D1BeforeRenderPolygon reads the check mark while drawing, so a click
  // takes effect with the next repaint.
  CBoxGridCursor = MakeCheckBox(Rect(8, 238, 92, 258), "Cell Cursor", false, nullptr);
  NLabCellX = MakeNumLab(Rect(92, 236, 167, 258), "Cell X", 44, 0, 0);
  NLabCellY = MakeNumLab(Rect(167, 236, 242, 258), "Cell Y", 44, 0, 0);
  // The cell read-outs stay blank until the mouse first passes over the surface.
  NLabCellX->SetEmpty(true);
  NLabCellY->SetEmpty(true);
}

void TForm1::CreateColorControls() {
  MakeLabel(Rect(8, 264, 242, 280), "Surface Colors");
  CSelHigh =
      MakeColSel(Rect(8, 280, 123, 302), clYellow, [this](TObject* S) { CSelHighChange(S); });
  CSelLow =
      MakeColSel(Rect(127, 280, 242, 302), clFuchsia, [this](TObject* S) { CSelLowChange(S); });
  LblMid = MakeLabel(Rect(8, 310, 38, 326), "mid");
  // The middle colour starts disabled to match the two-colour mode set in CreatePlot;
  // CBox3colmodClick enables it.
  LblMid->SetEnabled(false);
  CselMid = MakeColSel(Rect(40, 306, 155, 328), clWhite, [this](TObject* S) { CselMidChange(S); });
  CselMid->SetEnabled(false);
  MakeLabel(Rect(8, 334, 242, 350), "Mesh Color");
  CSelGrid =
      MakeColSel(Rect(8, 350, 123, 372), clMaroon, [this](TObject* S) { CSelGridChange(S); });
  CBoxMesh = MakeCheckBox(Rect(127, 352, 242, 372), "Mesh Visible", true,
                          [this](TObject* S) { CBoxMeshClick(S); });
  CBox3colmod = MakeCheckBox(Rect(8, 378, 242, 398), "3 Color Model", false,
                             [this](TObject* S) { CBox3colmodClick(S); });
  MakeLabel(Rect(8, 404, 242, 420), "Color Range");
  // Works in tenths: 0 to 200 covers an upper limit of 0 to 20, starting at 14.
  ScrBarColorHigh = MakeScrollBar(Rect(8, 420, 242, 436), 0, 200, 140,
                                  [this](TObject* S) { ScrBarColorHighChange(S); });
  // Captions of the three scale bars above.
  NLX = MakeNumLab(Rect(8, 88, 128, 106), "Scale X", 60, 0, 0);
  NLY = MakeNumLab(Rect(8, 110, 128, 128), "Scale Y", 60, 0, 0);
  NLZ = MakeNumLab(Rect(8, 132, 128, 150), "Scale Z", 60, 0, 0);
  // These labels serve as plain captions, so their number is left empty and their frame removed.
  for (TNumLab* n : {NLX, NLY, NLZ}) {
    n->SetEmpty(true);
    n->SetFrameStyle(fsNone);
  }
  MakeLabel(Rect(8, 442, 242, 458), "Colors of Coordinates");
  auto coords = [this](TObject* S) { ColSelCoordsChange(S); };
  ColSelX = MakeColSel(Rect(8, 458, 84, 480), clWhite, coords);
  ColSelY = MakeColSel(Rect(87, 458, 163, 480), clYellow, coords);
  ColSelZ = MakeColSel(Rect(166, 458, 242, 480), clFuchsia, coords);
  auto visible = [this](TObject* S) { CBoxCoordsClick(S); };
  CBoxXCoords = MakeCheckBox(Rect(8, 486, 242, 504), "X-Coords Visible", true, visible);
  CBoxYCoords = MakeCheckBox(Rect(8, 506, 242, 524), "Y-Coords Visible", true, visible);
  CBoxZCoords = MakeCheckBox(Rect(8, 526, 242, 544), "Z-Coords Visible", true, visible);
  SBReset = demo::MakeButton(this, Panel1, "Reset", Rect(8, 556, 118, 584),
                             [this](TObject* S) { SBResetClick(S); });
  BButExit = demo::MakeButton(this, Panel1, "Exit", Rect(132, 556, 242, 584),
                              [this](TObject* S) { BButExitClick(S); });
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TForm1::FormShow(TObject*) {
  // Keeps the plot from redrawing during the 1600 SetVal calls; the surface is painted once they
  // are done.
  Plot3D1->SetSuppressPaint(true);
  // Comes before the loop so that the matrix has room for the values. Its rows and columns are
  // counted from 1, hence the inclusive upper bounds.
  Plot3D1->GridMat()->Resize(kGridSize, kGridSize);
  for (int i = 1; i <= kGridSize; ++i)
    for (int j = 1; j <= kGridSize; ++j) Plot3D1->GridMat()->SetVal(i, j, SurfaceValue(i, j));
  Plot3D1->SetSuppressPaint(false);
}

void TForm1::ScrBarAngleXChange(TObject*) {
  Plot3D1->SetViewAngleX(ScrBarAngleX->Position());
  NLabX->SetValue(ScrBarAngleX->Position());
}

void TForm1::ScrBarAngleZChange(TObject*) {
  Plot3D1->SetViewAngleZ(ScrBarAngleZ->Position());
  NLabZ->SetValue(ScrBarAngleZ->Position());
}

void TForm1::ScrBarMagnifChange(TObject*) {
  // Dividing by 100.0 keeps the fraction: position 150 gives 1.5, where integer division would
  // give 1.
  Plot3D1->SetMagnification(ScrBarMagnif->Position() / 100.0);
  NLabMag->SetValue(ScrBarMagnif->Position() / 100.0);
}

void TForm1::ScrBarSclChange(TObject*) {
  // Whichever bar moved, the three factors are set again; the two unmoved ones just repeat their
  // value.
  Plot3D1->SetScaleFactX(ScrBarSclX->Position() / 100.0);
  Plot3D1->SetScaleFactY(ScrBarSclY->Position() / 100.0);
  Plot3D1->SetScaleFactZ(ScrBarSclZ->Position() / 100.0);
}

// The range keeps a width of 15; the end that moves away from the other goes first, so that
// neither setter sees its end cross the other's old value.
void TForm1::ScrBarColorHighChange(TObject*) {
  // Position 170 gives a range of 2 to 17. Since 17 is above the starting 14, the upper end moves
  // first.
  const double high = ScrBarColorHigh->Position() / 10.0, low = high - 15;
  if (high >= Plot3D1->ColorScaleHigh()) {
    Plot3D1->SetColorScaleHigh(high);
    Plot3D1->SetColorScaleLow(low);
  } else {
    // Going from 5..20 to -15..0, an upper end set first would be 0, below the old lower end of 5.
    // Moving the lower end to -15 first avoids that.
    Plot3D1->SetColorScaleLow(low);
    Plot3D1->SetColorScaleHigh(high);
  }
}

void TForm1::CSelHighChange(TObject*) { Plot3D1->SetColorHigh(CSelHigh->SelColor()); }
void TForm1::CselMidChange(TObject*) { Plot3D1->SetColorMid(CselMid->SelColor()); }
void TForm1::CSelLowChange(TObject*) { Plot3D1->SetColorLow(CSelLow->SelColor()); }
void TForm1::CSelGridChange(TObject*) { Plot3D1->SetColorMesh(CSelGrid->SelColor()); }

void TForm1::ColSelCoordsChange(TObject*) {
  Plot3D1->SetColorXCoords(ColSelX->SelColor());
  Plot3D1->SetColorYCoords(ColSelY->SelColor());
  Plot3D1->SetColorZCoords(ColSelZ->SelColor());
}

void TForm1::CBoxMeshClick(TObject*) { Plot3D1->SetMeshVisible(CBoxMesh->Checked()); }

void TForm1::CBox3colmodClick(TObject*) {
  const bool three = CBox3colmod->Checked();
  Plot3D1->SetColorCodingMode(three ? ccmThreeColors : ccmTwoColors);
  LblMid->SetEnabled(three);
  CselMid->SetEnabled(three);
  // Switching the mode on starts again from white, so a middle colour chosen earlier is not
  // restored. Button grey marks the selector as out of use.
  CselMid->SetSelColor(three ? clWhite : clBtnFace);
}

void TForm1::CBoxCoordsClick(TObject*) {
  Plot3D1->SetVisibleXCoords(CBoxXCoords->Checked());
  Plot3D1->SetVisibleYCoords(CBoxYCoords->Checked());
  Plot3D1->SetVisibleZCoords(CBoxZCoords->Checked());
}

void TForm1::RGFrameModeClick(TObject*) {
  // The two line colours and the style change together, without a picture that mixes old and new.
  Plot3D1->SetSuppressPaint(true);
  switch (RGFrameMode->ItemIndex()) {
    case 0:
      Plot3D1->SetBoundBoxStyle(bbNone);
      break;
    case 1:
      // Without faces the front edges are light and the hidden ones dark against the navy
      // background. The faces mode turns this round, with dark front edges and light hidden ones.
      Plot3D1->SetColorCubeFrame(0xE0E0E0);
      Plot3D1->SetColorCubeHidLin(0x505050);
      Plot3D1->SetBoundBoxStyle(bbFrame);
      break;
    case 2:
      Plot3D1->SetColorCubeFrame(0x404040);
      Plot3D1->SetColorCubeHidLin(0xB0B0B0);
      Plot3D1->SetBoundBoxStyle(bbFaces);
      break;
    // An index outside 0 to 2, such as -1 for no selection, keeps the current style but still
    // reaches the line that turns painting on again.
    default:
      break;
  }
  Plot3D1->SetSuppressPaint(false);
}

void TForm1::SBResetClick(TObject*) { Plot3D1->ResetView(); }

void TForm1::MouseActionClick(TMouseActMode Action) { Plot3D1->SetMouseAction(Action); }

void TForm1::Plot3D1MouseAction(TObject*, int&, int&, double& RotXAngle, double& RotZAngle,
                                double& Magnification, TShiftState) {
  // The plot passes these by reference, which would let a handler alter the movement; here they
  // are only read. The angles appear without decimals and the magnification with two, as set by
  // MakeNumLab.
  NLabX->SetValue(RotXAngle);
  NLabZ->SetValue(RotZAngle);
  NLabMag->SetValue(Magnification);
}

// Off the surface the cursor keeps the last row and column; only the labels go empty.
void TForm1::Plot3D1MouseMoveOverPlot(TObject*, bool OverPlot, TShiftState, int MouseCellX,
                                      int MouseCellY) {
  if (OverPlot) {
    mouse_cell_x_ = MouseCellX;
    mouse_cell_y_ = MouseCellY;
    NLabCellX->SetValue(MouseCellX);
    NLabCellY->SetValue(MouseCellY);
  }
  NLabCellX->SetEmpty(!OverPlot);
  NLabCellY->SetEmpty(!OverPlot);
  // The cell cursor is coloured only while polygons are drawn, so a moved mouse needs a new
  // picture to show it in its new place.
  Plot3D1->Repaint();
}

void TForm1::Plot3D1BeforeRenderPolygon(TObject*, TCanvas*, bool&, int CellX, int CellY, TQuad,
                                        TColor& color) {
  // The "or" marks a whole row and column: with the mouse at cell (5, 20), both (5, 9) and (12,
  // 20) turn blue. Other polygons keep the colour the plot passed in.
  if (CBoxGridCursor->Checked() && (CellX == mouse_cell_x_ || CellY == mouse_cell_y_))
    color = kCursorColor;
}

void TForm1::Plot3D1DataRendered(TObject*, TCanvas* Canvas) {
  // A clear brush lets the surface show through between the letters instead of a filled box behind
  // the text.
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(clWhite);
  // The position is in canvas pixels, so the text stays in place while the surface turns.
  Canvas->TextOut(50, 50, "This is a text drawn in the OnDataRendered event");
}

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::plotsurface_demo
