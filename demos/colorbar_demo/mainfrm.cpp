// The colour scale demo's main form: placing the controls and their handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"

namespace quor::colorbar_demo {

using demo::MakeButton;
using demo::MakeRadioGroup;

namespace {
// Builds a form around one colour bar, CS1, which holds the limits, margins, axis range and
// colours. Control handlers scale or cast a control's value where needed and pass it on to CS1.
// The mouse works the other way: CS1 reports the value under the cursor, ShownColor turns it into
// a colour, and that is painted over Image1. The start positions of the controls repeat the values
// set in CreateColorScale and have to be changed together with them, since building a control does
// not call its handler.
constexpr TColor kLightGrey = 14935011;
// The vertical bar spans x = 16 to 136, which leaves a gap of 8 before this column.
constexpr int kColumn = 144;  // right of the vertical bar
// The radio groups start at 404, again 8 further on.
constexpr int kColumnRight = 396;
}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("ColorScale Sample Application");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(547);
  SetClientHeight(419);
  SetScaled(false);
  CreatePanel();
  CreateColorScale();
  CreateScrollBars();
  CreateChoices();
  OnShow = [this](TObject* S) { FormShow(S); };
  // Calls Loaded on the form's components, so it has to follow the last of the Create steps.
  demo::FinishForm(this);
}

void TForm1::CreatePanel() {
  Panel1 = demo::MakePanel(this, this, alTop, 41);
  SButExit = new TSpeedButton(this);
  SButExit->SetParent(Panel1);
  SButExit->SetBoundsRect(Rect(8, 8, 72, 33));
  SButExit->SetCaption("Exit");
  SButExit->OnClick = [this](TObject* S) { SButExitClick(S); };
  auto* l = new TLabel(this);
  l->SetParent(Panel1);
  l->SetBounds(100, 14, 140, 16);
  l->SetCaption("Color at Mouse Position");
  Image1 = new TImage(this);
  Image1->SetParent(Panel1);
  Image1->SetBounds(250, 4, 289, 33);
}

void TForm1::CreateColorScale() {
  CS1 = new TColorScale(this);
  CS1->SetParent(this);
  // The horizontal size, repeated in RGOrientationClick. The bar ends at y = 113, just above the
  // first label at 122.
  CS1->SetBounds(16, 48, 377, 65);
  CS1->SetCaption("");
  CS1->SetCaptionColor(clBlack);
  CS1->SetCaptionPosX(16);
  CS1->SetCaptionPosY(3);
  CS1->SetCaptionSize(8);
  CS1->SetCaptionStyle({fsBold});
  CS1->SetColorSclBkgd(kLightGrey);
  CS1->SetColorOfScale(clTeal);
  CS1->SetColorScheme(csBWG);
  CS1->SetFrameStyle(fsNone);
  // The axis runs from -6 to 6 but the colours only from -5 to 5, so with extension off the
  // background shows for one unit at either end.
  CS1->SetScaleRangeLow(-6);
  CS1->SetScaleRangeHigh(6);
  CS1->SetExtendColors(false);
  CS1->SetFramedColorScale(true);
  CS1->SetColorLow(-5);
  CS1->SetColorHigh(5);
  CS1->SetMarginTop(8);
  CS1->SetMarginBottom(25);
  CS1->SetMarginLeft(16);
  CS1->SetMarginRight(16);
  CS1->SetOrientation(csoHorizontal);
  CS1->OnMouseMoveInScale = [this](TObject* S, bool In, TShiftState Sh, double V) {
    CS1MouseMoveInScale(S, In, Sh, V);
  };
}

void TForm1::CreateScrollBars() {
  const auto row = [](int Y) { return Rect(kColumn, Y, kColumnRight, Y + 16); };
  // Starts 56 pixels further right than row, to leave room for the margin's name on the same line.
  const auto margin = [](int Y) { return Rect(kColumn + 56, Y, kColumnRight, Y + 16); };
  MakeLabel("Lowest Color Value", kColumn, 122);
  // Colour limits are counted in tenths, as scroll bars hold whole numbers: -50 stands for -5.0,
  // and this bar covers -10.0 to 6.0.
  SBarColorLow = MakeScrollBar(row(137), -100, 60, -50, [this](TObject* S) { SBarColorLowChange(S); });
  MakeLabel("Highest Color Value", kColumn, 157);
  SBarHighcolor = MakeScrollBar(row(172), -60, 100, 50, [this](TObject* S) { SBarHighcolorChange(S); });
  MakeLabel("Margins", kColumn, 193);
  MakeLabel("Left", kColumn + 8, 209);
  SBarLeftM = MakeScrollBar(margin(209), 0, 100, 16, [this](TObject* S) { SBarLeftMChange(S); });
  MakeLabel("Right", kColumn + 8, 227);
  SBarRM = MakeScrollBar(margin(227), 0, 100, 16, [this](TObject* S) { SBarRMChange(S); });
  MakeLabel("Top", kColumn + 8, 245);
  SBarTM = MakeScrollBar(margin(245), 0, 100, 8, [this](TObject* S) { SBarTMChange(S); });
  MakeLabel("Bottom", kColumn + 8, 263);
  SBarBM = MakeScrollBar(margin(263), 0, 100, 25, [this](TObject* S) { SBarBMChange(S); });
  MakeLabel("Scale Range - Upper Boundary", kColumn, 285);
  // The upper end stays at 1 or more and the lower one at 0 or less, so the two bars cannot give
  // an empty or reversed axis range.
  SBarHighRange = MakeScrollBar(row(300), 1, 20, 6, [this](TObject* S) { SBarHighRangeChange(S); });
  MakeLabel("Scale Range - Lower Boundary", kColumn, 321);
  SBarLowRange = MakeScrollBar(row(336), -20, 0, -6, [this](TObject* S) { SBarLowRangeChange(S); });
}

void TForm1::CreateChoices() {
  RGOrientation = MakeRadioGroup(this, this, " Orientation ", Rect(404, 48, 539, 112),
                                 {"Horizontal", "Vertical"}, 1,
                                 [this](TObject* S) { RGOrientationClick(S); });
  // RGFrameClick casts the index to TFrameStyle, so these captions must stay in the order of its
  // values.
  RGFrame = MakeRadioGroup(this, this, " Frame Style ", Rect(404, 118, 539, 262),
                           {"None", "Simple", "Lowered", "Raised", "Embossed", "Engraved"}, 1,
                           [this](TObject* S) { RGFrameClick(S); });
  ButChangeColors = MakeButton(this, this, "Set Random Colors", Rect(404, 272, 539, 302),
                               [this](TObject* S) { ButChangeColorsClick(S); });
  CBoxFramedColors = MakeCheckBox("Frame around color scale", Rect(kColumn, 362, kColumnRight, 380),
                                  true, [this](TObject* S) { CBoxFramedColorsClick(S); });
  CboxExtendColors = MakeCheckBox("Extend colors beyond limits", Rect(kColumn, 384, kColumnRight, 402),
                                  false, [this](TObject* S) { CboxExtendColorsClick(S); });
}

// The label reaches to the column's right edge whatever its indent: at X = 144 it is 252 wide, at
// 152 it is 244.
TLabel* TForm1::MakeLabel(const char* Caption, int X, int Y) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(X, Y, kColumnRight - X, 14);
  l->SetCaption(Caption);
  return l;
}

// Makes the form both owner and parent. The call needs its demo:: prefix, because inside the class
// the plain name finds this member instead.
TScrollBar* TForm1::MakeScrollBar(TRect R, int Min, int Max, int Position, TNotifyEvent OnChange) {
  return demo::MakeScrollBar(this, this, R, Min, Max, Position, std::move(OnChange));
}

TCheckBox* TForm1::MakeCheckBox(const char* Caption, TRect R, bool Checked, TNotifyEvent OnClick) {
  return demo::MakeCheckBox(this, this, Caption, R, Checked, std::move(OnClick));
}

void TForm1::FormShow(TObject*) {
  // Drawn straight onto the image, so the first mouse move within the scale paints over it for
  // good.
  Image1->Canvas()->TextOut(10, 10, "Move the mouse cursor over the color scale");
}

void TForm1::SButExitClick(TObject*) { Close(); }

// Dividing by 10.0 rather than 10 keeps the tenths: position -45 gives -4.5, not -4.
void TForm1::SBarColorLowChange(TObject*) { CS1->SetColorLow(SBarColorLow->Position() / 10.0); }
void TForm1::SBarHighcolorChange(TObject*) { CS1->SetColorHigh(SBarHighcolor->Position() / 10.0); }

void TForm1::SBarLeftMChange(TObject*) { CS1->SetMarginLeft(SBarLeftM->Position()); }
void TForm1::SBarRMChange(TObject*) { CS1->SetMarginRight(SBarRM->Position()); }
void TForm1::SBarTMChange(TObject*) { CS1->SetMarginTop(SBarTM->Position()); }
void TForm1::SBarBMChange(TObject*) { CS1->SetMarginBottom(SBarBM->Position()); }

void TForm1::RGOrientationClick(TObject*) {
  const bool horizontal = RGOrientation->ItemIndex() == 0;
  // The bar keeps its top left corner and changes its size to suit the direction. Upright it is
  // 120 by 357 and ends at y = 405, within the client height of 419.
  CS1->SetBounds(CS1->Left(), CS1->Top(), horizontal ? 377 : 120, horizontal ? 65 : 357);
  CS1->SetOrientation(horizontal ? csoHorizontal : csoVertical);
}

void TForm1::RGFrameClick(TObject*) {
  const int i = RGFrame->ItemIndex();
  // Skips an index outside the enum's range, such as the -1 of a group without a selection, and
  // leaves the frame as it is.
  if (i >= fsNone && i <= fsEngraved) CS1->SetFrameStyle(static_cast<TFrameStyle>(i));
}

void TForm1::CBoxFramedColorsClick(TObject*) { CS1->SetFramedColorScale(CBoxFramedColors->Checked()); }
void TForm1::CboxExtendColorsClick(TObject*) { CS1->SetExtendColors(CboxExtendColors->Checked()); }

void TForm1::ButChangeColorsClick(TObject*) {
  const TColor c1 = RandomColor(), c2 = RandomColor(), c3 = RandomColor();
  CS1->ColorArray()->FillByInterpolation(0, {c1, c2, c3});
}

void TForm1::SBarHighRangeChange(TObject*) { CS1->SetScaleRangeHigh(SBarHighRange->Position()); }
void TForm1::SBarLowRangeChange(TObject*) { CS1->SetScaleRangeLow(SBarLowRange->Position()); }

// The limits themselves count as inside. With limits -5 and 5, a value of 5.5 gives the background
// while extension is off, and whatever ValueToColor returns for it while extension is on.
TColor TForm1::ShownColor(double Value) const {
  const bool beyond = Value < CS1->ColorLow() || Value > CS1->ColorHigh();
  return beyond && !CS1->ExtendColors() ? CS1->ColorSclBkgd() : CS1->ValueToColor(Value);
}

void TForm1::CS1MouseMoveInScale(TObject*, bool InScale, TShiftState, double rMousePos) {
  // Outside the scale the box keeps the last colour shown.
  if (!InScale) return;
  TCanvas* c = Image1->Canvas();
  // Pen and brush get the same colour, so the rectangle has no visible outline.
  c->Pen()->SetColor(ShownColor(rMousePos));
  c->Brush()->SetColor(ShownColor(rMousePos));
  c->Rectangle(0, 0, Image1->Width(), Image1->Height());
}

}  // namespace quor::colorbar_demo
