// The scatter plot demo's main form: placing the controls and their handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"
#include "platform/core/Random.h"
#include "platform/ui/Application.h"

namespace quor::rotate3d_demo {

namespace {
// Builds the form in code and ties its controls to the plot Rot3D1: the handlers turn a bar, box
// or menu choice into a plot setting, while the points themselves are generated when the form is
// shown. A press on the plot may pick a point, and the next release undoes it, with picked_ and
// picked_color_ carrying the state between the two. Auto rotation runs a nested message loop
// inside a button handler. The flags rotating_, closing_, close_pending_ and alive_ let that loop,
// the Exit button and the destructor work around each other.
constexpr uintptr_t kSpinTimer = 1;
constexpr int kColumn = 476;  // left edge of the control column beside the plot
}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("3D Rotation of Data");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(666);
  SetClientHeight(502);
  SetScaled(false);
  Label1 = new TLabel(this);
  Label2 = new TLabel(this);
  const char* captions[] = {"left click and drag the mouse cursor in the image below",
                            "right click into image below to change mouse options"};
  TLabel* labels[] = {Label1, Label2};
  for (int i = 0; i < 2; ++i) {
    labels[i]->SetParent(this);
    labels[i]->SetBounds(8, 6 + 20 * i, 457, 16);
    labels[i]->SetCaption(captions[i]);
    labels[i]->Font()->SetColor(clNavy);
    labels[i]->Font()->SetStyle({fsBold});
    labels[i]->SetParentFont(false);
  }
  // The order of these calls matters: CreatePlot hands PopupMenu1 to the plot, and CreateAngleBars
  // reads the angles that CreatePlot has set.
  CreatePopupMenu();
  CreatePlot();
  CreateAngleBars();
  CreateBoxControls();
  CreateButtons();
  SaveDialog1 = new TSaveDialog(this);
  PrintDialog1 = new TPrintDialog(this);
  OnShow = [this](TObject* S) { FormShow(S); };
  OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
  demo::FinishForm(this);
  FrmInfo = new TFrmInfo(this);
}

TForm1::~TForm1() {
  *alive_ = false;
  // The rotation loop returns without its own KillTimer when the form has gone, so its timer is
  // ended here. The test comes first because the form may be destroyed when there is no
  // application object.
  if (HasApplicationInstance()) Application().KillTimers(this);
}

// The handler is attached after SetParams, so setting the start position cannot run it on a
// half-built form. ScrollBar4 needs this: its handler writes to NumLab4, which is created after
// the bar.
TScrollBar* TForm1::MakeBar(TRect R, int Min, int Max, int Position, TNotifyEvent OnChange,
                            TScrollBarKind Kind) {
  auto* b = new TScrollBar(this);
  b->SetKind(Kind);
  b->SetParent(this);
  b->SetBoundsRect(R);
  b->SetParams(Position, Min, Max);
  b->OnChange = std::move(OnChange);
  return b;
}

// Precision also chooses the layout: 0 gives an integer display with a narrow space for texts such
// as "X:", other values give fixed point with a wider space for "Magnf.".
TNumLab* TForm1::MakeNumLab(TRect R, const char* LeftText, int Precision, double Value) {
  auto* n = new TNumLab(this);
  n->SetParent(this);
  n->SetBoundsRect(R);
  n->SetDisplayType(Precision == 0 ? dtInt : dtFixP);
  n->SetPrecision(Precision);
  n->SetLeftText(LeftText);
  n->SetLeftSpace(Precision == 0 ? 18 : 44);
  n->SetFrameStyle(fsLowered);
  n->SetColorScheme(csBWG);
  n->SetValue(Value);
  return n;
}

TCheckBox* TForm1::MakeCheckBox(TRect R, const char* Caption, bool Checked, TNotifyEvent OnClick) {
  return demo::MakeCheckBox(this, this, Caption, R, Checked, std::move(OnClick));
}

// The form owns the item, while Parent decides where it appears. Copy1 is itself passed as Parent
// for the three export items and so becomes their submenu.
TMenuItem* TForm1::MakeItem(TMenuItem* Parent, const char* Caption, TNotifyEvent OnClick) {
  auto* m = new TMenuItem(this);
  m->SetCaption(Caption);
  m->OnClick = std::move(OnClick);
  Parent->Add(m);
  return m;
}

void TForm1::CreatePopupMenu() {
  PopupMenu1 = new TPopupMenu(this);
  TMenuItem* root = PopupMenu1->Items();
  // The four mouse mode items share this handler, which tells them apart by Sender.
  auto action = [this](TObject* S) { MouseActionClick(S); };
  Rotate1 = MakeItem(root, "Rotate", action);
  Zoom1 = MakeItem(root, "Zoom", action);
  Pan1 = MakeItem(root, "Pan", action);
  Copy1 = MakeItem(root, "copy", {});
  ToClipboard1 = MakeItem(Copy1, "To Clipboard", [this](TObject* S) { ToClipboard1Click(S); });
  ToBMPFile1 = MakeItem(Copy1, "To BMP File", [this](TObject* S) { ToBMPFile1Click(S); });
  ToWMF1 = MakeItem(Copy1, "To WMF", [this](TObject* S) { ToWMF1Click(S); });
  Info1 = MakeItem(root, "Info", action);
}

void TForm1::CreatePlot() {
  Rot3D1 = new TRot3D(this);
  Rot3D1->SetParent(this);
  Rot3D1->SetBounds(8, 48, 457, 361);
  Rot3D1->Font()->SetName("Arial");
  Rot3D1->Font()->SetColor(clRed);
  Rot3D1->SetParentFont(false);
  Rot3D1->SetPopupMenu(PopupMenu1);
  Rot3D1->SetAllocSize(1000);
  Rot3D1->SetCentX(240);
  Rot3D1->SetCentY(170);
  Rot3D1->SetColorFrame(clOlive);
  Rot3D1->SetColorChart(0xFFF8E0);
  Rot3D1->SetColorScheme(csBWG);
  Rot3D1->SetColorCubeFrame(clMaroon);
  Rot3D1->SetColorCubeHidLin(0xDADADA);
  Rot3D1->SetColorCubeFaceLow(0xEEEEFF);
  Rot3D1->SetColorCubeFaceHigh(0xFCFCFF);
  Rot3D1->SetIsoMetric(false);
  Rot3D1->SetAutoOrigin(true);
  Rot3D1->SetAutoScale(true);
  Rot3D1->SetFrameStyle(fsEmbossed);
  // Agrees with the start of ScrollBar4 at 20, since 1 - 20 / 100.0 = 0.8, and with the number
  // first shown in NumLab4.
  Rot3D1->SetMagnification(0.8);
  Rot3D1->SetMouseAction(maRotate);
  Rot3D1->SetMouseRot3Axes(true);
  Rot3D1->SetBoundBoxStyle(bbFaces);
  Rot3D1->SetBoundBoxSize(700);
  Rot3D1->SetAxDir(adLeftHanded);
  Rot3D1->SetAxSize(700);
  Rot3D1->SetAxNameX("F1");
  Rot3D1->SetAxNameY("F2");
  Rot3D1->SetAxNameZ("F3");
  Rot3D1->SetShowAxes(true);
  Rot3D1->SetTextFontStyle({fsBold, fsUnderline});
  Rot3D1->SetTextMarkSize(10);
  // CreateAngleBars reads these angles back, so the bars and their number labels start at 180, 150
  // and 210 without repeating the values.
  Rot3D1->SetViewAngles(180, 150, 210);
  Rot3D1->SetOriginX(5);
  Rot3D1->SetOriginY(5);
  Rot3D1->SetOriginZ(1);
  Rot3D1->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) {
    Rot3D1MouseMove(S, Sh, X, Y);
  };
  Rot3D1->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    Rot3D1MouseDown(S, B, Sh, X, Y);
  };
  Rot3D1->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    Rot3D1MouseUp(S, B, Sh, X, Y);
  };
}

// The bars start at the plot's own angles, so that the first move of a bar turns the view
// from where it stands.
void TForm1::CreateAngleBars() {
  auto change = [this](TObject* S) { AngleBarChange(S); };
  const int start[] = {int(Rot3D1->ViewAngleX()), int(Rot3D1->ViewAngleY()),
                       int(Rot3D1->ViewAngleZ())};
  const char* names[] = {"X:", "Y:", "Z:"};
  // Arrays of pointers to the members let one loop create each row and store its controls under
  // their own names. Rows are 26 pixels apart, so their tops lie at 48, 74 and 100.
  TNumLab** labs[] = {&NLabAlpha, &NLabBeta, &NLabGamma};
  TScrollBar** bars[] = {&SBAngX, &SBAngY, &SBAngZ};
  for (int i = 0; i < 3; ++i) {
    const int y = 48 + 26 * i;
    *labs[i] = MakeNumLab(Rect(kColumn, y, kColumn + 78, y + 22), names[i], 0, start[i]);
    *bars[i] = MakeBar(Rect(kColumn + 84, y + 3, 658, y + 19), 0, 360, start[i], change);
  }
  ScrollBar4 = MakeBar(
      Rect(8, 416, 24, 496), 0, 100, 20, [this](TObject* S) { ScrollBar4Change(S); }, sbVertical);
  NumLab4 = MakeNumLab(Rect(32, 446, 150, 468), "Magnf.", 2, 0.8);
}

void TForm1::CreateBoxControls() {
  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetParent(this);
  GroupBox1->SetBounds(kColumn, 128, 182, 110);
  GroupBox1->SetCaption(" Bounding Box ");
  auto style = [this](TObject* S) { BoxStyleClick(S); };
  TRadioButton** radios[] = {&RBNoBox, &RBWireFrame, &RBCube};
  const char* texts[] = {"No Bounding Box", "Wire Frame", "Transparent Cube"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new TRadioButton(this);
    r->SetParent(GroupBox1);
    r->SetBounds(8, 18 + 20 * i, 166, 18);
    r->SetCaption(texts[i]);
    // Index 2 is RBCube, which agrees with the bbFaces set in CreatePlot. It is checked before
    // OnClick is attached, so building the group does not call BoxStyleClick.
    r->SetChecked(i == 2);
    r->OnClick = style;
    *radios[i] = r;
  }
  // Built by hand because MakeBar makes the form the parent, while this bar belongs inside
  // GroupBox1 and has its bounds relative to it.
  SBBBSize = new TScrollBar(this);
  SBBBSize->SetParent(GroupBox1);
  SBBBSize->SetBounds(8, 84, 166, 16);
  SBBBSize->SetParams(400, 0, 1000);
  SBBBSize->OnChange = [this](TObject* S) { SBBBSizeChange(S); };
  CBAxes = MakeCheckBox(Rect(kColumn, 244, 658, 262), "Axes Visible", true,
                        [this](TObject* S) { CBAxesClick(S); });
  CBIsometric = MakeCheckBox(Rect(kColumn, 264, 658, 282), "Isometric Axes", false,
                             [this](TObject* S) { CBIsometricClick(S); });
  CBPlanes = MakeCheckBox(Rect(kColumn, 284, 658, 302), "Draw Planes", false,
                          [this](TObject* S) { CBPlanesClick(S); });
  SBAxSize = MakeBar(Rect(kColumn, 306, 658, 322), 0, 1000, 700,
                     [this](TObject* S) { SBAxSizeChange(S); });
  RGCoordSys = demo::MakeRadioGroup(this, this, " Coordinate System ", Rect(kColumn, 330, 658, 400),
                                    {"Left Handed", "Right Handed"}, 1,
                                    [this](TObject* S) { RGCoordSysClick(S); });
}

void TForm1::CreateButtons() {
  ButPrint = new TButton(this);
  ButPrint->SetParent(this);
  ButPrint->SetBoundsRect(Rect(kColumn, 416, 564, 444));
  ButPrint->SetCaption("Print It");
  ButPrint->OnClick = [this](TObject* S) { ButPrintClick(S); };
  SBAutoRot = new TSpeedButton(this);
  SBAutoRot->SetParent(this);
  SBAutoRot->SetBoundsRect(Rect(570, 416, 658, 444));
  SBAutoRot->SetCaption("Auto Rotation");
  // A non-zero group whose buttons may all be up turns this single button into a toggle: one click
  // leaves it down, the next releases it. KeepRotating relies on that lasting Down state.
  SBAutoRot->SetGroupIndex(99);
  SBAutoRot->SetAllowAllUp(true);
  SBAutoRot->OnClick = [this](TObject* S) { SBAutoRotClick(S); };
  ButExit = new TButton(this);
  ButExit->SetParent(this);
  ButExit->SetBoundsRect(Rect(570, 464, 658, 492));
  ButExit->SetCaption("Exit");
  ButExit->OnClick = [this](TObject* S) { ButExitClick(S); };
}

// ---------------------------------------------------------------------------------------------
// Data

void TForm1::MakeData() {
  // Runs again each time the form is shown, so the old points are cleared first; otherwise every
  // show would add another 150.
  Rot3D1->ClearItems();
  Rot3D1->SetDataColor(0xFF0000);
  for (int i = 0; i < 100; ++i) {
    // y follows x closely and z grows with the square of their sum, which bends the cloud. If each
    // Random() gave 0.5: x = 100, y = (25 + 100) * 0.1 = 12.5 and z = 15 + 112.5 * 112.5 / 1400,
    // about 24.
    const double x = Random() * 200;
    const double y = (Random() * 50 + x) * 0.1;
    const double z = Random() * 30 + (x + y) * (x + y) / 1400;
    Rot3D1->PlaceMark(x, y, z, 16);
  }
  Rot3D1->SetDataColor(0x008000);
  for (int i = 0; i < 50; ++i) {
    // A compact cloud with x from 2 to 9, y from 10 to 13 and z from 120 to 150. The first cloud
    // stays below about 67 in z, so the two do not mix.
    const double x = Random() * 7 + 2;
    const double y = Random() * 3 + 10;
    const double z = Random() * 30 + 120;
    Rot3D1->PlaceMark(x, y, z, 12);
  }
  Rot3D1->ShowItems();
  // An index kept from the old points would make the next mouse release recolour one of the new
  // ones.
  picked_ = -1;
  Rot3D1->OnBeforeRenderData = [this](TObject* S, TCanvas* C) { Rot3D1BeforeRenderData(S, C); };
  Rot3D1->OnDataRendered = [this](TObject* S, TCanvas* C) { Rot3D1DataRendered(S, C); };
}

void TForm1::FormShow(TObject*) {
  // FormClose leaves this set. Without the reset, KeepRotating would stay false after the form is
  // shown again and auto rotation would stop at once.
  closing_ = false;
  MakeData();
}

// A rotation loop still running sees the flag at its next KeepRotating test and ends.
void TForm1::FormClose(TObject*, TCloseAction&) { closing_ = true; }

// ---------------------------------------------------------------------------------------------
// Settings

void TForm1::AngleBarChange(TObject* Sender) {
  // The three bars share this handler, and each changes its own axis and number label, leaving the
  // other two angles as they are.
  if (Sender == SBAngX) {
    Rot3D1->SetViewAngleX(SBAngX->Position());
    NLabAlpha->SetValue(SBAngX->Position());
  } else if (Sender == SBAngY) {
    Rot3D1->SetViewAngleY(SBAngY->Position());
    NLabBeta->SetValue(SBAngY->Position());
  } else if (Sender == SBAngZ) {
    Rot3D1->SetViewAngleZ(SBAngZ->Position());
    NLabGamma->SetValue(SBAngZ->Position());
  }
}

void TForm1::ScrollBar4Change(TObject*) {
  // The scale runs backwards: position 0 gives 1, 20 gives 0.8 and 100 gives 0. The divisor must
  // stay 100.0, as an integer division would give 0 for every position below 100.
  Rot3D1->SetMagnification(1 - ScrollBar4->Position() / 100.0);
  NumLab4->SetValue(Rot3D1->Magnification());
}

void TForm1::BoxStyleClick(TObject* Sender) {
  if (Sender == RBNoBox) Rot3D1->SetBoundBoxStyle(bbNone);
  if (Sender == RBWireFrame) Rot3D1->SetBoundBoxStyle(bbFrame);
  if (Sender == RBCube) Rot3D1->SetBoundBoxStyle(bbFaces);
}

void TForm1::CBAxesClick(TObject*) { Rot3D1->SetShowAxes(CBAxes->Checked()); }
void TForm1::CBIsometricClick(TObject*) { Rot3D1->SetIsoMetric(CBIsometric->Checked()); }
// No plot setting is changed: the two render handlers read CBPlanes while they draw, so a repaint
// is enough.
void TForm1::CBPlanesClick(TObject*) { Rot3D1->Repaint(); }
void TForm1::SBBBSizeChange(TObject*) { Rot3D1->SetBoundBoxSize(SBBBSize->Position()); }
void TForm1::SBAxSizeChange(TObject*) { Rot3D1->SetAxSize(SBAxSize->Position()); }

void TForm1::RGCoordSysClick(TObject*) {
  // Index 1 is "Right Handed"; any other index, also -1 for no choice, gives the left-handed
  // system.
  Rot3D1->SetAxDir(RGCoordSys->ItemIndex() == 1 ? adRightHanded : adLeftHanded);
}

void TForm1::MouseActionClick(TObject* Sender) {
  if (Sender == Rotate1) Rot3D1->SetMouseAction(maRotate);
  if (Sender == Zoom1) Rot3D1->SetMouseAction(maZoom);
  if (Sender == Pan1) Rot3D1->SetMouseAction(maPan);
  // maNone is the one action under which Rot3D1MouseDown picks points.
  if (Sender == Info1) Rot3D1->SetMouseAction(maNone);
}

// ---------------------------------------------------------------------------------------------
// Exports

void TForm1::ToClipboard1Click(TObject*) { Rot3D1->CopyToClipboard(false); }

void TForm1::ToBMPFile1Click(TObject*) {
  // The dialog is shared with the WMF export, so the pattern is set anew before each use. If the
  // dialog is cancelled, nothing is written.
  SaveDialog1->SetFileName("*.bmp");
  if (SaveDialog1->Execute()) Rot3D1->CopyToBMP(SaveDialog1->FileName(), false);
}

void TForm1::ToWMF1Click(TObject*) {
  SaveDialog1->SetFileName("*.wmf");
  if (SaveDialog1->Execute()) Rot3D1->CopyToWMF(SaveDialog1->FileName(), false);
}

void TForm1::ButPrintClick(TObject*) {
  if (PrintDialog1->Execute()) Rot3D1->PrintIt(false, false, 1);
}

// ---------------------------------------------------------------------------------------------
// The plot's events

void TForm1::Rot3D1BeforeRenderData(TObject*, TCanvas* Canvas) {
  // Drawn before the data, so points can cover this rectangle. The canvas coordinates are fixed,
  // so it does not turn with the view.
  if (!CBPlanes->Checked()) return;
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(0xBBBBBB);
  Canvas->Rectangle(100, 100, 250, 250);
  Canvas->Font()->SetColor(clNavy);
  Canvas->TextOut(108, 106, "Back Plane");
}

void TForm1::Rot3D1DataRendered(TObject*, TCanvas* Canvas) {
  // Drawn after the data, so this rectangle hides the points beneath it. It also covers the back
  // plane where the two overlap, from 150 to 250 in both directions.
  if (!CBPlanes->Checked()) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(0xDDDDDD);
  Canvas->Rectangle(150, 150, 300, 300);
  Canvas->Font()->SetColor(clNavy);
  Canvas->TextOut(158, 156, "Top Plane");
}

void TForm1::Rot3D1MouseMove(TObject*, TShiftState Shift, int, int) {
  // Auto rotation counts on from auto_x_ and auto_y_, so a left drag stores the angles it has
  // reached; the spin then goes on from there without a jump.
  if (!Shift.Contains(ssLeft)) return;
  auto_x_ = Rot3D1->ViewAngleX();
  auto_y_ = Rot3D1->ViewAngleY();
}

// With "Info" chosen, a click on a point paints it red and shows its coordinates beside the
// pointer until the button is released; a click beside every point does nothing.
void TForm1::Rot3D1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Rot3D1->MouseAction() != maNone || Button != mbLeft) return;
  double dist = 0;
  const int hit = Rot3D1->NearestItem(X, Y, 5, dist);
  TRot3DItem it;
  // The order of the tests matters: a negative index means no item and must be turned away before
  // GetItemRecord uses it.
  if (hit < 0 || dist > kPickRadius || !Rot3D1->GetItemRecord(hit, it)) return;
  // The index and the point's own colour are kept for Rot3D1MouseUp, which needs both to undo the
  // marking.
  picked_ = hit;
  picked_color_ = it.Color;
  it.Color = 0x0000FF;
  Rot3D1->SetItemRecord(hit, it);
  Rot3D1->ShowItems();
  FrmInfo->SetLeft(Left() + X + 30);
  FrmInfo->SetTop(Top() + Y + 30);
  FrmInfo->ShowCoordinates(it.X, it.Y, it.Z);
  FrmInfo->Show();
}

void TForm1::Rot3D1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // Every release over the plot comes here, also after a drag, so without a picked point there is
  // nothing to undo. Otherwise the record is read again and just its colour is put back.
  if (picked_ < 0) return;
  TRot3DItem it;
  if (Rot3D1->GetItemRecord(picked_, it)) {
    it.Color = picked_color_;
    Rot3D1->SetItemRecord(picked_, it);
  }
  picked_ = -1;
  Rot3D1->ShowItems();
  FrmInfo->Hide();
}

// ---------------------------------------------------------------------------------------------
// Auto rotation

bool TForm1::KeepRotating() const {
  // Evaluated afresh at each call, because a message handled between two calls can release the
  // button, close or hide the form, or end the application.
  return SBAutoRot->Down() && !closing_ && Visible() && !Application().Terminated();
}

// Runs a loop of its own while the button stays down. Each pass waits for the next message or
// tick, so the program does not spin; the loop also ends when the form closes or the
// application ends, whichever way that happens.
void TForm1::SBAutoRotClick(TObject*) {
  if (rotating_ || !SBAutoRot->Down()) return;  // the releasing click lands inside the loop
  // While this is set, a further click handled by the loop cannot start a second loop, and
  // ButExitClick postpones its close.
  rotating_ = true;
  // A local copy is needed, since the member alive_ is destroyed together with the form.
  const std::shared_ptr<bool> alive = alive_;
  // The timer callback holds its own share of this flag, so it does not depend on a local variable
  // of this handler.
  const auto tick = std::make_shared<bool>(false);
  Application().SetTimer(this, kSpinTimer, kSpinInterval, [tick] { *tick = true; });
  while (KeepRotating()) {
    Application().HandleMessage();
    if (!*alive) return;  // the form went away during the turn
    // Other messages, such as mouse moves, also end the wait. Without a tick they must not advance
    // the angles, or the speed would depend on the message traffic. The second test catches a
    // release or close handled just now.
    if (!*tick || !KeepRotating()) continue;
    *tick = false;
    // The two axes advance at different rates per tick. Subtracting 360 keeps the remainder, so
    // 359.5 goes to 360.47 and on to 0.47 without a jerk.
    auto_x_ += 0.97;
    if (auto_x_ > 360) auto_x_ -= 360;
    auto_y_ += 0.67;
    if (auto_y_ > 360) auto_y_ -= 360;
    Rot3D1->SetViewAngles(auto_x_, auto_y_, 90);
  }
  Application().KillTimer(this, kSpinTimer);
  rotating_ = false;
  // The loop can also end with the button still down, for instance when the form is hidden.
  SBAutoRot->SetDown(false);
  // The spin does not move the bars, so the view goes back to the angles they show. This is
  // skipped when the form is closing.
  if (!closing_) Rot3D1->SetViewAngles(SBAngX->Position(), SBAngY->Position(), SBAngZ->Position());
  if (close_pending_) {
    // Cleared before Close, so that a later rotation does not close the form again. rotating_ is
    // already false here, so the close no longer meets a running loop.
    close_pending_ = false;
    Close();
  }
}

// During auto rotation the close waits until the loop has ended.
void TForm1::ButExitClick(TObject*) {
  // Releasing the button makes KeepRotating false. A running loop then ends and, finding
  // close_pending_ set, closes the form itself.
  SBAutoRot->SetDown(false);
  if (rotating_) {
    close_pending_ = true;
  } else {
    Close();
  }
}

}  // namespace quor::rotate3d_demo
