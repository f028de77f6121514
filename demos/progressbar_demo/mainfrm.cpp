// The progress bar demo's main form: placing the bars and controls, and their handlers.
#include "mainfrm.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "../common/DemoControls.h"
#include "platform/core/MathRtl.h"

namespace quor::progressbar_demo {

namespace {
// The position in this list is cast straight to TFrameStyle by RGOutFrameClick and
// RGInnerFrameClick, so the order has to follow that enumeration.
const char* const kFrameItems[] = {"None", "Simple", "Lowered", "Raised", "Embossed", "Engraved"};
}  // namespace

// Finds the program's folder through the Linux link /proc/self/exe. If the link cannot be read or
// no picture lies beside the program, the bare file name is returned without a check, and it then
// resolves against the current folder.
std::string BackgroundPicture() {
  std::error_code ec;
  const auto beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "bakgnd.bmp";
  // The error of read_symlink has to be tested first, since the call to exists reuses ec and
  // overwrites it.
  if (!ec && std::filesystem::exists(beside, ec)) return beside.string();
  return "bakgnd.bmp";
}

// The bars are made before the controls because the controls' handlers write to PBar1 and its
// neighbours. OpenDialog1 is made once and reused by each click on the load button.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Quor Progress Bar Demo");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(532);
  SetClientHeight(651);
  SetScaled(false);
  CreateBars();
  CreateControls();
  CreateFramesAndMargins();
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetFilter("Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*");
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

// Applies the settings the five bars share. The maximum is set here, before the callers set a
// value, so that a value such as 350 is not measured against some other maximum.
TProgBar* TForm1::MakeBar(TRect R, TColor Min, TColor Max, double MaxValue, TDirection Direction) {
  auto* b = new TProgBar(this);
  b->SetParent(this);
  b->SetBoundsRect(R);
  b->SetColorMapMode(cgmStretch);
  b->SetColorMargin(clSilver);
  b->SetColorScheme(csBWG);
  b->SetColorMin(Min);
  b->SetColorMax(Max);
  b->SetMax(MaxValue);
  b->SetDirection(Direction);
  return b;
}

void TForm1::CreateBars() {
  CreateLargeBar();
  CreateSmallBars();
}

// Several start values here are repeated as start positions of the controls made in CreateControls
// and CreateFramesAndMargins. Changing one side alone leaves a control that disagrees with the bar
// until it is moved.
void TForm1::CreateLargeBar() {
  PBar1 = MakeBar(Bounds(8, 8, 433, 289), clLime, clYellow, 100, dirRightward);
  PBar1->SetBackGroundImg(BackgroundPicture());
  PBar1->SetColorBackGnd(clMaroon);
  PBar1->SetColorGrid(clNavy);
  PBar1->Font()->SetName("Times New Roman");
  PBar1->Font()->SetHeight(-30);
  PBar1->Font()->SetStyle({fsBold, fsItalic});
  PBar1->Font()->SetColor(clNavy);
  PBar1->SetFrameStyleOuter(fsRaised);
  PBar1->SetFrameStyleInner(fsLowered);
  PBar1->SetGridDist(0);
  // The four margins 14, 24, 8 and 38 reappear as the start positions of the bottom, left, right
  // and top margin scroll bars.
  PBar1->SetMarginBottom(14);
  PBar1->SetMarginLeft(24);
  PBar1->SetMarginRight(8);
  PBar1->SetMarginTop(38);
  PBar1->SetShowColorGradient(true);
  PBar1->SetTextAlignment(taCenter);
  PBar1->SetTextAngle(45);
  PBar1->SetTextDecPlaces(0);
  PBar1->SetTextPosX(216);
  PBar1->SetTextPosY(160);
  PBar1->SetTextVisible(true);
  // 70 of 100 is the same share as the 350 of 500 given to the other bars, and equals what
  // ScrollBar1Change computes from the start position 350.
  PBar1->SetValue(70);
  PBar1->OnShowValue = [this](TObject* S, std::string& T) { PBar1ShowValue(S, T); };
}

void TForm1::CreateSmallBars() {
  PBar2 = MakeBar(Bounds(449, 8, 25, 289), clBlue, clRed, 500, dirUpward);
  PBar2->SetColorBackGnd(clSilver);
  PBar2->SetColorGrid(clBtnFace);
  PBar2->Font()->SetName("Arial");
  PBar2->Font()->SetHeight(-17);
  PBar2->Font()->SetStyle({fsBold});
  PBar2->Font()->SetColor(clWhite);
  PBar2->SetFrameStyleOuter(fsRaised);
  PBar2->SetFrameStyleInner(fsNone);
  PBar2->SetGridDist(10);
  PBar2->SetMarginBottom(4);
  PBar2->SetMarginLeft(4);
  PBar2->SetMarginRight(4);
  PBar2->SetMarginTop(80);
  PBar2->SetShowColorGradient(false);
  PBar2->SetTextAlignment(taRightJustify);
  PBar2->SetTextAngle(90);
  PBar2->SetTextPosX(12);
  PBar2->SetTextPosY(6);
  PBar2->SetValue(350);

  PBar3 = MakeBar(Bounds(482, 8, 41, 289), clBlue, clRed, 500, dirUpward);
  PBar3->SetColorBackGnd(clSilver);
  PBar3->SetColorGrid(clBlack);
  PBar3->SetFrameStyleOuter(fsRaised);
  PBar3->SetFrameStyleInner(fsLowered);
  PBar3->SetMarginBottom(4);
  PBar3->SetMarginLeft(29);
  PBar3->SetMarginRight(4);
  PBar3->SetMarginTop(20);
  PBar3->SetShowColorGradient(true);
  PBar3->SetTextAlignment(taCenter);
  PBar3->SetTextDecPlaces(1);
  PBar3->SetTextPosX(20);
  PBar3->SetTextPosY(10);
  PBar3->SetValue(350);

  // PBar4 and PBar5 form a pair with a gap of 6 pixels, from x = 265 to x = 271. Their facing
  // margins are 0 and their outer ones 4. FormShow later turns PBar4 leftward, so the two run in
  // opposite directions.
  PBar4 = MakeBar(Bounds(8, 305, 257, 44), clBlue, clRed, 500, dirRightward);
  PBar5 = MakeBar(Bounds(271, 305, 257, 44), clBlue, clLime, 500, dirRightward);
  PBar5->Font()->SetStyle({fsBold});
  for (TProgBar* b : {PBar4, PBar5}) {
    b->SetColorBackGnd(clSilver);
    b->SetFrameStyleOuter(fsNone);
    b->SetFrameStyleInner(fsNone);
    b->SetMarginBottom(4);
    b->SetMarginTop(4);
    b->SetShowColorGradient(true);
    b->SetTextVisible(false);
    b->SetValue(350);
  }
  PBar4->SetMarginLeft(4);
  PBar4->SetMarginRight(0);
  PBar5->SetMarginLeft(0);
  PBar5->SetMarginRight(4);
}

void TForm1::CreateControls() {
  MakeLabel("Progress Bar Value", 8, 356);
  // The range 0 to 500 equals the maximum of the four smaller bars, so the position can be passed
  // to them unscaled.
  ScrollBar1 = MakeScrollBar(Bounds(8, 372, 516, 17), 500, 350, [this](TObject* S) { ScrollBar1Change(S); });
  RGDirection = demo::MakeRadioGroup(this, this, " Direction ", Bounds(8, 398, 120, 96),
                                     {"upward", "downward", "leftward", "rightward"}, 1,
                                     [this](TObject* S) { RGDirectionClick(S); });
  // Index 3 is "rightward", the direction PBar1 was made with. RGDirectionClick casts the index to
  // TDirection, so the captions must stay in the order of that enumeration.
  RGDirection->SetItemIndex(3);
  RGGradMode = demo::MakeRadioGroup(this, this, " Gradient Mode ", Bounds(8, 500, 120, 78),
                                    {"cgmCover", "cgmStretch", "cgmMove"}, 1,
                                    [this](TObject* S) { RGGradModeClick(S); });
  // Index 1 is "cgmStretch", the mode MakeBar sets. This group's index is cast too, to
  // TColorMapping.
  RGGradMode->SetItemIndex(1);
  CBoxGradient = new TCheckBox(this);
  CBoxGradient->SetParent(this);
  CBoxGradient->SetBounds(8, 586, 120, 18);
  CBoxGradient->SetCaption("Show Gradient");
  CBoxGradient->SetChecked(true);
  CBoxGradient->OnClick = [this](TObject* S) { CBoxGradientClick(S); };

  // The three start colours repeat PBar1's minimum, maximum and background colours.
  ColSelMin = MakeColSel("Min Color", 136, 398, clLime, [this](TObject* S) { ColSelMinChange(S); });
  ColSelMax = MakeColSel("Max Color", 136, 438, clYellow, [this](TObject* S) { ColSelMaxChange(S); });
  CSelBakgnd = MakeColSel("Background Color", 136, 478, clMaroon, [this](TObject* S) { CSelBakgndChange(S); });
  MakeLabel("Rotation Angle", 136, 518);
  SBarTextAngle = MakeScrollBar(Bounds(136, 534, 120, 17), 360, 45, [this](TObject* S) { SBarTextAngleChange(S); });
  BButLoadImage = demo::MakeButton(this, this, "Load Bkgnd Image", Bounds(136, 560, 120, 25),
                                   [this](TObject* S) { BButLoadImageClick(S); });
  BButNoImage = demo::MakeButton(this, this, "No Bkgnd Image", Bounds(136, 590, 120, 25),
                                 [this](TObject* S) { BButNoImageClick(S); });
}

void TForm1::CreateFramesAndMargins() {
  RGOutFrame = demo::MakeRadioGroup(this, this, " Outer Frame ", Bounds(264, 398, 126, 128), {}, 1,
                                    [this](TObject* S) { RGOutFrameClick(S); });
  RGInnerFrame = demo::MakeRadioGroup(this, this, " Inner Frame ", Bounds(398, 398, 126, 128), {}, 1,
                                      [this](TObject* S) { RGInnerFrameClick(S); });
  // Both groups are filled from one list, so an index means the same style in either.
  for (const char* item : kFrameItems) {
    RGOutFrame->Items()->Add(item);
    RGInnerFrame->Items()->Add(item);
  }
  // Selected only after the items exist: 3 is "Raised" and 2 is "Lowered", the frames
  // CreateLargeBar gave PBar1.
  RGOutFrame->SetItemIndex(3);
  RGInnerFrame->SetItemIndex(2);
  MakeLabel("Margins", 264, 530);
  // Builds one labelled row per margin. The four scroll bars share a single handler, which tells
  // them apart by Sender, so the returned pointers must be kept in their members.
  const auto margin = [this](const char* Caption, int Y, int Position) {
    MakeLabel(Caption, 272, Y);
    return MakeScrollBar(Bounds(326, Y, 198, 15), 100, Position, [this](TObject* S) { SBarMarginChange(S); });
  };
  SBarMarginTop = margin("Top", 546, 38);
  SBarMarginBottom = margin("Bottom", 564, 14);
  SBarMarginLeft = margin("Left", 582, 24);
  SBarMarginRight = margin("Right", 600, 8);
  Button1 = demo::MakeButton(this, this, "Special Curtain 1", Bounds(264, 620, 126, 25),
                             [this](TObject* S) { Button1Click(S); });
  BButSpecialCurtain2 = demo::MakeButton(this, this, "Special Curtain 2", Bounds(398, 620, 126, 25),
                                         [this](TObject* S) { BButSpecialCurtain2Click(S); });
}

// Fixes the minimum at 0, which suits the value, the angle and the margins alike.
TScrollBar* TForm1::MakeScrollBar(TRect R, int Max, int Position, TNotifyEvent OnChange) {
  return demo::MakeScrollBar(this, this, R, 0, Max, Position, std::move(OnChange));
}

// Places the selector 14 pixels under its label and returns only the selector. The colour is set
// before OnChange is assigned, so this first selection cannot run the handler.
TColSel* TForm1::MakeColSel(const char* Caption, int X, int Y, TColor Color, TNotifyEvent OnChange) {
  MakeLabel(Caption, X, Y);
  auto* c = new TColSel(this);
  c->SetParent(this);
  c->SetBounds(X, Y + 14, 120, 22);
  c->SetColorBarWidth(30);
  c->SetNumColors(20);
  c->SetSelColor(Color);
  c->OnChange = std::move(OnChange);
  return c;
}

TLabel* TForm1::MakeLabel(const char* Caption, int X, int Y) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(X, Y, 120, 14);
  l->SetCaption(Caption);
  return l;
}

// Replaces the rightward direction that CreateSmallBars gave PBar4.
void TForm1::FormShow(TObject*) { PBar4->SetDirection(dirLeftward); }

// PBar1 counts to 100 and the others to 500, hence the division. Dividing by 5.0 and not by 5
// keeps fractions: position 352 gives PBar1 the value 70.4.
void TForm1::ScrollBar1Change(TObject*) {
  const int p = ScrollBar1->Position();
  PBar1->SetValue(p / 5.0);
  for (TProgBar* b : {PBar2, PBar3, PBar4, PBar5}) b->SetValue(p);
}

void TForm1::RGDirectionClick(TObject*) { PBar1->SetDirection(TDirection(RGDirection->ItemIndex())); }
void TForm1::RGGradModeClick(TObject*) { PBar1->SetColorMapMode(TColorMapping(RGGradMode->ItemIndex())); }
void TForm1::RGOutFrameClick(TObject*) { PBar1->SetFrameStyleOuter(TFrameStyle(RGOutFrame->ItemIndex())); }
void TForm1::RGInnerFrameClick(TObject*) { PBar1->SetFrameStyleInner(TFrameStyle(RGInnerFrame->ItemIndex())); }
void TForm1::CBoxGradientClick(TObject*) { PBar1->SetShowColorGradient(CBoxGradient->Checked()); }
void TForm1::ColSelMinChange(TObject*) { PBar1->SetColorMin(ColSelMin->SelColor()); }
void TForm1::ColSelMaxChange(TObject*) { PBar1->SetColorMax(ColSelMax->SelColor()); }
void TForm1::CSelBakgndChange(TObject*) { PBar1->SetColorBackGnd(CSelBakgnd->SelColor()); }
void TForm1::SBarTextAngleChange(TObject*) { PBar1->SetTextAngle(SBarTextAngle->Position()); }

// Only the margin whose scroll bar raised the event is written; the other three stay as they are.
void TForm1::SBarMarginChange(TObject* Sender) {
  if (Sender == SBarMarginTop) PBar1->SetMarginTop(SBarMarginTop->Position());
  if (Sender == SBarMarginBottom) PBar1->SetMarginBottom(SBarMarginBottom->Position());
  if (Sender == SBarMarginLeft) PBar1->SetMarginLeft(SBarMarginLeft->Position());
  if (Sender == SBarMarginRight) PBar1->SetMarginRight(SBarMarginRight->Position());
}

// Text arrives by reference with the number already formatted, so appending turns "70" into "70
// %".
void TForm1::PBar1ShowValue(TObject*, std::string& Text) { Text += " %"; }

// A cancelled dialog leaves the current picture in place.
void TForm1::BButLoadImageClick(TObject*) {
  if (OpenDialog1->Execute()) PBar1->SetBackGroundImg(OpenDialog1->FileName());
}

void TForm1::BButNoImageClick(TObject*) { PBar1->SetBackGroundImg(""); }

// Must run after the map is filled, because it reads the map's first and last entries back into
// the selectors.
void TForm1::ShowCurtain() {
  CBoxGradient->SetChecked(true);
  // The curtain buttons set cgmMove on the bar directly; index 2 brings the radio group into line
  // with it.
  RGGradMode->SetItemIndex(2);
  PBar1->Invalidate();
  ColSelMin->SetSelColor(PBar1->ColorMap(0));
  ColSelMax->SetSelColor(PBar1->ColorMap(TProgBar::ColorMapSize - 1));
}

// Fills the map with a repeating ramp. Red restarts every 256 entries and green runs from 64 to
// 191, restarting every 128, while blue stays at 143. Entry 300, if the map reaches that far, gets
// red 300 % 256 = 44 and green 64 + 44 = 108.
void TForm1::Button1Click(TObject*) {
  PBar1->SetColorMapMode(cgmMove);
  PBar1->SetColorMap(TProgBar::ColorMapSize - 1, clBlack);
  // Starts one below the last entry, so the black set there survives.
  for (int n = TProgBar::ColorMapSize - 2; n >= 0; --n)
    PBar1->SetColorMap(n, RGB(uint8_t(n % 256), uint8_t(64 + n % 128), 143));
  ShowCurtain();
}

// Red and green follow waves of different length, about 377 and 509 entries, so their mix keeps
// shifting along the map. Entry 0 gets red 128 and green 255.
void TForm1::BButSpecialCurtain2Click(TObject*) {
  PBar1->SetColorMapMode(cgmMove);
  PBar1->SetColorMap(TProgBar::ColorMapSize - 1, clBlue);
  // The centre 128 with a swing of 127 keeps both channels between 1 and 255, so the casts to
  // uint8_t do not wrap. The loop again leaves the last entry, blue, untouched.
  for (int n = TProgBar::ColorMapSize - 2; n >= 0; --n)
    PBar1->SetColorMap(n, RGB(uint8_t(128 + Round(127 * std::sin(n / 60.0))),
                              uint8_t(128 + Round(127 * std::cos(n / 81.0))), 0));
  ShowCurtain();
}

}  // namespace quor::progressbar_demo
