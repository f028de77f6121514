// The meter demo's main form: placing the meters and controls, and their handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"
#include "platform/core/MathRtl.h"

namespace quor::meter_demo {

namespace {

// Builds a form with three meters and a set of controls, nearly all of which act on Meter1 alone.
// The constructor places the meters first and the controls after them, because the controls are
// fitted to Meter1's state. From then on each handler turns a control's position, colour or check
// into a meter property, and the two value bars feed all three meters in tenths of a unit. A
// change of range also refits the value bars. Needle editing works on a copy in a modal dialog and
// is written back only on OK.
constexpr TColor kOrange = 33023;

// What all three meters share: a plain scale without arc, whole-number labels, a red high
// lamp, and a hidden secondary needle of the classic arrow shape.
void CommonLook(TMeter* M) {
  M->SetLimWatchHighOn(true);
  M->SetLimWatchActColor(clRed);
  M->SetLogarithmic(false);
  M->SetMeterDecPlaces(0);
  M->SetMeterScaleLine(false);
  M->SetScaleVisible(true);
  M->SetColorScheme(csBWG);
  M->SetBkgndFillMode(bfSimple);
  M->NeedleLayout()->SetVisible(true);
  TNeedleLayout* s = M->NeedleLayoutSec();
  s->SetHeadSize(20);
  s->SetHeadAngle(30);
  s->SetHeadMidLeng(20);
  // FormShow makes the secondary needle visible on Meter1 only, so on the other two meters it
  // stays hidden although it receives values.
  s->SetVisible(false);
}

// Gives a needle its head shape and two colours; the thickness is not touched here and keeps
// whatever the needle already has.
void Needle(TNeedleLayout* N, int HeadSize, int HeadAngle, int MidLeng, TColor Body, TColor Outline) {
  N->SetHeadSize(HeadSize);
  N->SetHeadAngle(HeadAngle);
  N->SetHeadMidLeng(MidLeng);
  N->SetColorBody(Body);
  N->SetColorOutline(Outline);
}

// Sets the scale background below, between and above the thresholds. Passing one colour three
// times, as for Meter2 and Meter3, leaves the bands indistinguishable. EditNeedle also uses this
// to carry Meter1's bands to the preview.
void BandColours(TMeter* M, TColor Low, TColor Norm, TColor High) {
  M->SetColorSclBkLow(Low);
  M->SetColorSclBkNorm(Norm);
  M->SetColorSclBkHigh(High);
}

// The order is bottom, top, side: 16, 8, 8 on Meter1 gives it a deeper rim at the bottom.
void Rims(TMeter* M, int Bottom, int Top, int Side) {
  M->SetRimBottom(Bottom);
  M->SetRimTop(Top);
  M->SetRimSide(Side);
}

}  // namespace

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Sample Application for TMeter Component");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(697);
  SetClientHeight(512);
  SetScaled(false);
  // The meters have to exist before the panel, since CreatePanel ends by reading Meter1's range
  // and values to fit the value bars.
  CreateMeters();
  CreatePanel();
  CreateColourControls();
  CreateFrameGroup();
  CreateRangeGroups();
  CreateOptions();
  ColorDialog1 = new TColorDialog(this);
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
  Font()->SetName("Arial");
  Font()->SetColor(clBlack);
}

// ---- placing

void TForm2::CreateMeters() {
  CreateMeter1();
  CreateMeter2();
  CreateMeter3();
}

// The settings made here are repeated as the start positions of the controls further down:
// colours, caption, frame, layout, anchor size and check boxes. A changed default must be changed
// in both places, or a control will show something the meter does not have.
void TForm2::CreateMeter1() {
  Meter1 = new TMeter(this);
  Meter1->SetParent(this);
  Meter1->SetBounds(8, 56, 321, 249);
  CommonLook(Meter1);
  Meter1->SetCaption("Left");
  Meter1->SetAnchorSize(24);
  Meter1->SetAnchorCovered(true);
  Meter1->SetColorBakG(clNavy);
  Meter1->SetColorCover(clSilver);
  Meter1->SetColorScale(clSilver);
  BandColours(Meter1, clWhite, kOrange, clRed);
  Meter1->Font()->SetName("Arial");
  Meter1->Font()->SetHeight(-13);
  Meter1->Font()->SetStyle({fsBold});
  Meter1->Font()->SetColor(clSilver);
  // The caption has its own font settings, apart from Font(), which is the one CSColorTextChange
  // recolours.
  TFont caption;
  caption.SetName("Courier New");
  caption.SetHeight(-27);
  caption.SetStyle({fsBold});
  caption.SetColor(clYellow);
  Meter1->SetFontCaption(&caption);
  Meter1->SetFrameStyle(fsEmbossed);
  Meter1->SetLimWatchLowOn(false);
  Meter1->SetLimWatchPsvColor(clSilver);
  Meter1->SetMeterMaxValue(15);
  // With the maximum of 15 this gives white up to 10, orange from 10 to 13 and red above 13.
  Meter1->SetThresholdHigh(13);
  Meter1->SetThresholdLow(10);
  Meter1->SetMeterNrTicks(5);
  Meter1->SetMeterLayout(mlCirc300);
  Meter1->SetMeterShortTicks(false);
  Needle(Meter1->NeedleLayout(), 20, 20, 20, clWhite, clSilver);
  Meter1->NeedleLayoutSec()->SetColorBody(clNavy);
  Meter1->NeedleLayoutSec()->SetColorOutline(clGray);
  Rims(Meter1, 16, 8, 8);
  Meter1->SetScaleBkVisible(true);
  Meter1->SetValueSec(4);
}

// Both thresholds sit on the ends of the range, -2 and 10, so the normal band spans the whole
// scale. The form never changes this range, while the main bar follows Meter1's: a bar value of 12
// lies above the high threshold here.
void TForm2::CreateMeter2() {
  Meter2 = new TMeter(this);
  Meter2->SetParent(this);
  Meter2->SetBounds(184, 352, 153, 153);
  CommonLook(Meter2);
  Meter2->SetAnchorSize(12);
  Meter2->SetColorBakG(TColor(13289655));
  Meter2->SetColorCover(clSilver);
  Meter2->SetColorScale(clNavy);
  BandColours(Meter2, clSilver, clSilver, clSilver);
  Meter2->SetFrameStyle(fsRaised);
  Meter2->SetLimWatchLowOn(true);
  Meter2->SetLimWatchPsvColor(clGray);
  Meter2->SetMeterMinValue(-2);
  Meter2->SetMeterMaxValue(10);
  Meter2->SetThresholdLow(-2);
  Meter2->SetThresholdHigh(10);
  Meter2->SetMeterNrTicks(3);
  Meter2->SetMeterLayout(mlCirc300);
  Meter2->SetMeterShortTicks(true);
  Needle(Meter2->NeedleLayout(), 0, 45, 0, clRed, clRed);
  Meter2->NeedleLayoutSec()->SetColorBody(clSilver);
  Meter2->NeedleLayoutSec()->SetColorOutline(clMaroon);
  Rims(Meter2, 5, 5, 5);
  Meter2->SetScaleBkWidth(10);
  // This start value lasts until SBValueChange writes the main bar's value to all three meters.
  Meter2->SetValue(0.8);
  Meter2->SetValueSec(0.8);
}

// The minimum and the low threshold are not set here and stay at the component's defaults; the
// high threshold equals the maximum of 8.
void TForm2::CreateMeter3() {
  Meter3 = new TMeter(this);
  Meter3->SetParent(this);
  Meter3->SetBounds(8, 416, 161, 89);
  CommonLook(Meter3);
  Meter3->SetCaption("V");
  Meter3->SetAnchorSize(12);
  Meter3->SetAnchorCovered(false);
  Meter3->SetColorBakG(clSilver);
  Meter3->SetColorCover(clBtnFace);
  Meter3->SetColorScale(clNavy);
  BandColours(Meter3, clSilver, clSilver, clSilver);
  Meter3->FontCaption()->SetStyle({fsBold});
  Meter3->SetFrameStyle(fsSimple);
  Meter3->SetLimWatchLowOn(true);
  Meter3->SetLimWatchPsvColor(clLime);
  Meter3->SetMeterMaxValue(8);
  Meter3->SetThresholdHigh(8);
  Meter3->SetMeterNrTicks(4);
  Meter3->SetMeterLayout(mlCirc120);
  Meter3->SetMeterShortTicks(true);
  Needle(Meter3->NeedleLayout(), 0, 45, 0, clSilver, clRed);
  Meter3->NeedleLayoutSec()->SetColorOutline(clBlack);
  Rims(Meter3, 0, 0, 0);
  Meter3->SetScaleBkWidth(10);
}

void TForm2::CreatePanel() {
  Panel1 = demo::MakePanel(this, this, alTop, 49);
  SBExit = demo::MakeButton(this, Panel1, "Exit", Bounds(8, 12, 60, 25), [this](TObject* S) { SBExitClick(S); });
  LblMainNeedle = MakeLabel(Panel1, "Main Needle", Bounds(80, 4, 200, 16));
  // Positions are tenths of a unit, so 150 stands for 15.0. These limits are provisional, as
  // FitValueBars replaces them at the end of this method.
  SBValue = MakeScrollBar(Panel1, Bounds(80, 22, 200, 17), sbHorizontal, -20, 150, 0,
                          [this](TObject* S) { SBValueChange(S); });
  LblSecNeedle = MakeLabel(Panel1, "Secondary Needle", Bounds(290, 4, 200, 16));
  SBarValue2 = MakeScrollBar(Panel1, Bounds(290, 22, 200, 17), sbHorizontal, -20, 150, 40,
                             [this](TObject* S) { SBarValue2Change(S); });
  // The secondary needle's bar and label stay disabled until FormShow, which also makes the needle
  // itself visible.
  LblSecNeedle->SetEnabled(false);
  SBarValue2->SetEnabled(false);
  MakeLabel(Panel1, "Meter Value", Bounds(500, 2, 180, 14));
  NumLab1 = new TNumLab(this);
  NumLab1->SetParent(Panel1);
  NumLab1->SetBounds(500, 16, 188, 30);
  NumLab1->SetDisplayType(dtFixP);
  NumLab1->SetPrecision(2);
  NumLab1->SetLeftText("X:");
  NumLab1->SetFrameStyle(fsRaised);
  NumLab1->Font()->SetName("Arial");
  NumLab1->Font()->SetHeight(-20);
  // Needs both bars and Meter1. ValueSec of 4 puts the secondary bar at 40, the same position it
  // was created with.
  FitValueBars();
}

// The start colours repeat those given to Meter1. The small button is a second way to the
// background colour, through the colour dialog.
void TForm2::CreateColourControls() {
  CSMeterBkgnd = MakeColSel("Color of meter background", 56, clNavy, [this](TObject* S) { CSMeterBkgndChange(S); });
  CSColorCover = MakeColSel("Color of meter cover", 96, clSilver, [this](TObject* S) { CSColorCoverChange(S); });
  CSColorScale = MakeColSel("Color of meter scale", 136, clSilver, [this](TObject* S) { CSColorScaleChange(S); });
  CSColorText = MakeColSel("Color of meter inscription", 176, clSilver, [this](TObject* S) { CSColorTextChange(S); });
  SBColBak = demo::MakeButton(this, this, "...", Bounds(500, 72, 24, 22), [this](TObject* S) { SBColBakClick(S); });
}

void TForm2::CreateFrameGroup() {
  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetParent(this);
  GroupBox1->SetBounds(536, 56, 153, 160);
  GroupBox1->SetCaption("Frame Style");
  // Pointers to members let one table both create the buttons and store each in its own field, and
  // then serve the second loop that attaches the handlers.
  const struct {
    TRadioButton* TForm2::*Button;
    const char* Caption;
  } buttons[] = {{&TForm2::RBRaised, "Raised"},     {&TForm2::RBLowered, "Lowered"},
                 {&TForm2::RBEmbossed, "Embossed"}, {&TForm2::RBEngraved, "Engraved"},
                 {&TForm2::RBSimple, "Simple"},     {&TForm2::RBNone, "None"}};
  int y = 20;
  for (const auto& b : buttons) {
    auto* r = new TRadioButton(this);
    r->SetParent(GroupBox1);
    r->SetBounds(12, y, 130, 20);
    r->SetCaption(b.Caption);
    this->*b.Button = r;
    y += 22;
  }
  // Embossed is Meter1's start frame. It is checked before any button has its OnClick, so
  // FrameStyleClick cannot run while the form is being built.
  RBEmbossed->SetChecked(true);
  for (const auto& b : buttons) (this->*b.Button)->OnClick = [this](TObject* S) { FrameStyleClick(S); };
}

void TForm2::CreateRangeGroups() {
  auto group = [this](const char* Caption, int X) {
    auto* g = new TGroupBox(this);
    g->SetParent(this);
    g->SetBounds(X, 224, 90, 150);
    g->SetCaption(Caption);
    MakeLabel(g, "Low", Bounds(8, 18, 36, 14));
    MakeLabel(g, "High", Bounds(48, 18, 36, 14));
    return g;
  };
  // The range bars start where the meter stands: minimum 0 (position 0), maximum 15 (110 - 95).
  GroupBox2 = group(" Range ", 344);
  // A vertical bar has its smallest position at the top. Position 0 is minimum 0 and position 100
  // is minimum -100, so moving down lowers the value.
  SBMinVal = MakeScrollBar(GroupBox2, Bounds(12, 36, 17, 100), sbVertical, 0, 100, 0,
                           [this](TObject* S) { SBMinValChange(S); });
  // Positions 10 to 100 give maxima from 100 down to 10. As the minimum bar never goes above 0,
  // the range set by the two bars is at least 10 wide and cannot turn over.
  SBMaxVal = MakeScrollBar(GroupBox2, Bounds(52, 36, 17, 100), sbVertical, 10, 100, 95,
                           [this](TObject* S) { SBMaxValChange(S); });
  GroupBox3 = group(" Thresholds ", 440);
  // Threshold bars count percent of the range from the top. On 0 to 15, position 33 means 67
  // percent, or 10.05, and position 13 means 13.05, close to the 10 and 13 Meter1 starts with.
  SBThreshLow = MakeScrollBar(GroupBox3, Bounds(12, 36, 17, 100), sbVertical, 0, 100, 33,
                              [this](TObject* S) { SBThreshLowChange(S); });
  SBThreshHigh = MakeScrollBar(GroupBox3, Bounds(52, 36, 17, 100), sbVertical, 0, 100, 13,
                               [this](TObject* S) { SBThreshHighChange(S); });
  // The items must keep the order of TMeterLayout, because RGLayoutClick casts the item index
  // straight to that type.
  RGLayout = demo::MakeRadioGroup(this, this, " Layout ", Bounds(536, 224, 153, 150),
                                  {"90°", "120°", "180°", "270°", "300°", "360°"}, 2,
                                  [this](TObject* S) { RGLayoutClick(S); });
  // Item 4 is the 300 degree layout Meter1 was created with, so the handler, already attached,
  // would change nothing if it ran now.
  RGLayout->SetItemIndex(4);
}

// The start checks mirror Meter1: high watch on, low watch off, bands visible, anchor covered, no
// short ticks and no scale line.
void TForm2::CreateOptions() {
  CBShortTicks = MakeCheckBox("ShortTicks", Bounds(344, 382, 120, 20), false);
  CBScaleLine = MakeCheckBox("ScaleLine", Bounds(344, 402, 120, 20), false);
  CBVisThresh = MakeCheckBox("Thresholds", Bounds(344, 422, 120, 20), true);
  CBLimHigh = MakeCheckBox("LimHigh", Bounds(470, 382, 120, 20), true);
  CBLimLow = MakeCheckBox("LimLow", Bounds(470, 402, 120, 20), false);
  CBAnchorOn = MakeCheckBox("Anchor covered", Bounds(470, 422, 120, 20), true);
  MakeLabel(this, "Meter Units ID", Bounds(600, 382, 90, 14));
  EdCaption = new TEdit(this);
  EdCaption->SetParent(this);
  EdCaption->SetBounds(600, 398, 89, 21);
  EdCaption->SetMaxLength(10);
  // The text goes in before OnChange is attached, so it does not pass through EdCaptionChange.
  EdCaption->SetText("Left");
  EdCaption->OnChange = [this](TObject* S) { EdCaptionChange(S); };
  MakeLabel(this, "Anchor Size", Bounds(344, 446, 120, 14));
  SBAnchorSize = MakeScrollBar(this, Bounds(344, 462, 345, 17), sbHorizontal, 0, 40, 24,
                               [this](TObject* S) { SBAnchorSizeChange(S); });
  BButNeedleLayout = demo::MakeButton(this, this, "Main Needle Layout", Bounds(344, 484, 168, 25),
                                      [this](TObject* S) { BButNeedleLayoutClick(S); });
  BButNeedle2Layout = demo::MakeButton(this, this, "Secondary Needle Layout", Bounds(518, 484, 171, 25),
                                       [this](TObject* S) { BButNeedle2LayoutClick(S); });
  BButNeedle2Layout->SetEnabled(false);
}

// The kind comes before the bounds so that R has the last word on the size. OnChange comes after
// SetParams so that setting the start position cannot call a handler too early: SBValueChange, for
// one, uses NumLab1, which CreatePanel creates only after the bar.
TScrollBar* TForm2::MakeScrollBar(TWinControl* Parent, TRect R, TScrollBarKind Kind, int Min, int Max,
                                  int Position, TNotifyEvent OnChange) {
  auto* b = new TScrollBar(this);
  b->SetParent(Parent);
  b->SetKind(Kind);
  b->SetBoundsRect(R);
  b->SetParams(Position, Min, Max);
  b->OnChange = std::move(OnChange);
  return b;
}

// The form owns the label whatever its parent is, so callers that need no later access can ignore
// the result.
TLabel* TForm2::MakeLabel(TWinControl* Parent, const char* Caption, TRect R) {
  auto* l = new TLabel(this);
  l->SetParent(Parent);
  l->SetBoundsRect(R);
  l->SetCaption(Caption);
  return l;
}

// One row takes 38 units: the label at Y and a selector of height 22 at Y + 16. At Y = 56 it ends
// at 94, which is why the rows stand 40 apart. The colour is set before the handler is attached.
TColSel* TForm2::MakeColSel(const char* Caption, int Y, TColor Color, TNotifyEvent OnChange) {
  MakeLabel(this, Caption, Bounds(344, Y, 180, 14));
  auto* c = new TColSel(this);
  c->SetParent(this);
  c->SetBounds(344, Y + 16, 150, 22);
  c->SetSelColor(Color);
  c->OnChange = std::move(OnChange);
  return c;
}

// All boxes share CheckBoxClick, which tells them apart by Sender, so a new box also needs a
// branch there. The start check is set before the handler is attached.
TCheckBox* TForm2::MakeCheckBox(const char* Caption, TRect R, bool Checked) {
  auto* c = new TCheckBox(this);
  c->SetParent(this);
  c->SetBoundsRect(R);
  c->SetCaption(Caption);
  c->SetChecked(Checked);
  c->OnClick = [this](TObject* S) { CheckBoxClick(S); };
  return c;
}

// ---- handlers

void TForm2::FormShow(TObject*) {
  // These four belong together: the bar, its label, the layout button and the needle they act on.
  // Running this again on a later show changes nothing.
  SBarValue2->SetEnabled(true);
  LblSecNeedle->SetEnabled(true);
  BButNeedle2Layout->SetEnabled(true);
  Meter1->NeedleLayoutSec()->SetVisible(true);
}

void TForm2::SBExitClick(TObject*) { Close(); }

// Dividing by 10.0 keeps the tenths: position 75 gives 7.5, where an integer division would give
// 7.
void TForm2::SBValueChange(TObject*) {
  const double v = SBValue->Position() / 10.0;
  for (TMeter* m : {Meter1, Meter2, Meter3}) m->SetValue(v);
  NumLab1->SetValue(v);
}

// All three meters take the value, but only Meter1 has its secondary needle made visible.
void TForm2::SBarValue2Change(TObject*) {
  const double v = SBarValue2->Position() / 10.0;
  for (TMeter* m : {Meter1, Meter2, Meter3}) m->SetValueSec(v);
}

void TForm2::CSMeterBkgndChange(TObject*) { Meter1->SetColorBakG(CSMeterBkgnd->SelColor()); }
void TForm2::CSColorCoverChange(TObject*) { Meter1->SetColorCover(CSColorCover->SelColor()); }
void TForm2::CSColorScaleChange(TObject*) { Meter1->SetColorScale(CSColorScale->SelColor()); }
void TForm2::CSColorTextChange(TObject*) { Meter1->Font()->SetColor(CSColorText->SelColor()); }

// The meter takes its colour back from the selector rather than from the dialog, so the two agree
// whether or not SetSelColor calls the change handler. Cancelling leaves both as they were.
void TForm2::SBColBakClick(TObject*) {
  ColorDialog1->SetColor(Meter1->ColorBakG());
  if (!ColorDialog1->Execute()) return;
  CSMeterBkgnd->SetSelColor(ColorDialog1->Color());
  Meter1->SetColorBakG(CSMeterBkgnd->SelColor());
}

// Finds the style by comparing Sender with the buttons. The Checked test ignores an event from a
// button that is not the selected one.
void TForm2::FrameStyleClick(TObject* Sender) {
  const struct {
    TRadioButton* Button;
    TFrameStyle Style;
  } styles[] = {{RBRaised, fsRaised},     {RBLowered, fsLowered}, {RBEmbossed, fsEmbossed},
                {RBEngraved, fsEngraved}, {RBSimple, fsSimple},   {RBNone, fsNone}};
  for (const auto& s : styles)
    if (Sender == s.Button && s.Button->Checked()) Meter1->SetFrameStyle(s.Style);
}

void TForm2::EdCaptionChange(TObject*) { Meter1->SetCaption(EdCaption->Text()); }

// Works in the same tenths as the value handlers: a range of -5 to 15 gives bars from -50 to 150.
// Rounding comes before the conversion to int because a product such as 0.29 * 100 can fall just
// below the whole number and would be cut off.
void TForm2::FitValueBars() {
  const int lo = int(Round(Meter1->MeterMinValue() * 10)), hi = int(Round(Meter1->MeterMaxValue() * 10));
  SBValue->SetParams(int(Round(Meter1->Value() * 10)), lo, hi);
  SBarValue2->SetParams(int(Round(Meter1->ValueSec() * 10)), lo, hi);
}

// To be called after the new limit is in the meter, since everything here is read from it. A span
// of up to 20 gets one decimal in the labels: 0 to 15 does, -10 to 15 with its span of 25 does
// not.
void TForm2::RangeChanged() {
  FitValueBars();
  Meter1->SetMeterDecPlaces(Meter1->MeterMaxValue() - Meter1->MeterMinValue() <= 20 ? 1 : 0);
}

// Turns the bar over so that up means more: position 95 gives 15, position 10 gives 100.
void TForm2::SBMaxValChange(TObject*) {
  Meter1->SetMeterMaxValue(110 - SBMaxVal->Position());
  RangeChanged();
}

// Position 5 gives a minimum of -5; the bar reaches down to -100.
void TForm2::SBMinValChange(TObject*) {
  Meter1->SetMeterMinValue(-SBMinVal->Position());
  RangeChanged();
}

// Position 100 is the lower end of the range and 0 the upper. On -5 to 15, position 25 gives -5 +
// 20 * 75 / 100 = 10. The limits are doubles, so the division keeps fractions.
void TForm2::SBThreshLowChange(TObject*) {
  const double lo = Meter1->MeterMinValue(), hi = Meter1->MeterMaxValue();
  Meter1->SetThresholdLow(lo + (hi - lo) * (100 - SBThreshLow->Position()) / 100);
}

void TForm2::SBThreshHighChange(TObject*) {
  const double lo = Meter1->MeterMinValue(), hi = Meter1->MeterMaxValue();
  Meter1->SetThresholdHigh(lo + (hi - lo) * (100 - SBThreshHigh->Position()) / 100);
}

// The index is checked before the cast, because a radio group without a selection reports -1.
void TForm2::RGLayoutClick(TObject*) {
  const int i = RGLayout->ItemIndex();
  if (i >= 0 && i <= mlCirc360) Meter1->SetMeterLayout(TMeterLayout(i));
}

// Sender matches at most one box, so a click writes just that box's property.
void TForm2::CheckBoxClick(TObject* Sender) {
  if (Sender == CBVisThresh) Meter1->SetScaleBkVisible(CBVisThresh->Checked());
  if (Sender == CBLimHigh) Meter1->SetLimWatchHighOn(CBLimHigh->Checked());
  if (Sender == CBLimLow) Meter1->SetLimWatchLowOn(CBLimLow->Checked());
  if (Sender == CBScaleLine) Meter1->SetMeterScaleLine(CBScaleLine->Checked());
  if (Sender == CBShortTicks) Meter1->SetMeterShortTicks(CBShortTicks->Checked());
  if (Sender == CBAnchorOn) Meter1->SetAnchorCovered(CBAnchorOn->Checked());
}

void TForm2::SBAnchorSizeChange(TObject*) { Meter1->SetAnchorSize(SBAnchorSize->Position()); }

void TForm2::BButNeedleLayoutClick(TObject*) { EditNeedle(Meter1->NeedleLayout(), true); }
void TForm2::BButNeedle2LayoutClick(TObject*) { EditNeedle(Meter1->NeedleLayoutSec(), false); }

// Copies N into the preview meter's main needle, whichever of the two needles N is, lets the
// dialog change that copy, and copies it back on OK. N itself stays untouched while the dialog is
// open.
void TForm2::EditNeedle(TNeedleLayout* N, bool Main) {
  // The dialog's constructor stores itself in FrmNeedLayout, so the result of new is not kept
  // here. Later calls reuse the dialog, which still holds the last session's settings; hence the
  // full copy below.
  if (FrmNeedLayout == nullptr) new TFrmNeedLayout(this);
  TFrmNeedLayout* d = FrmNeedLayout;
  TMeter* p = d->Meter1;
  p->SetColorBakG(Meter1->ColorBakG());
  BandColours(p, Meter1->ColorSclBkLow(), Meter1->ColorSclBkNorm(), Meter1->ColorSclBkHigh());
  p->SetThresholdLow(Meter1->ThresholdLow());
  p->SetThresholdHigh(Meter1->ThresholdHigh());
  p->Font()->SetColor(Meter1->Font()->Color());
  p->SetLimWatchPsvColor(Meter1->LimWatchPsvColor());
  p->SetColorScale(Meter1->ColorScale());
  d->CSNeedleBody->SetSelColor(N->ColorBody());
  d->CSNeedleOutline->SetSelColor(N->ColorOutline());
  TNeedleLayout* pn = p->NeedleLayout();
  // The preview needle is set directly as well as through the controls, because a control that
  // already stands at the wanted value need not report a change.
  pn->SetColorBody(N->ColorBody());
  pn->SetColorOutline(N->ColorOutline());
  pn->SetHeadSize(N->HeadSize());
  pn->SetHeadMidLeng(N->HeadMidLeng());
  pn->SetHeadAngle(N->HeadAngle());
  pn->SetThickness(N->Thickness());
  p->SetAnchorCovered(Meter1->AnchorCovered());
  // The anchor belongs to the main needle's settings, so the preview for the secondary needle gets
  // size 0.
  p->SetAnchorSize(Main ? Meter1->AnchorSize() : 0);
  // Any handler started by these positions writes to the preview needle, the same one that is read
  // back on OK.
  d->SBThickness->SetPosition(N->Thickness());
  d->SBNHeadAngle->SetPosition(N->HeadAngle());
  d->SBNHeadMidLeng->SetPosition(N->HeadMidLeng());
  d->SBNHeadSize->SetPosition(N->HeadSize());
  if (d->ShowModal() != mrOk) return;
  N->SetColorBody(pn->ColorBody());
  N->SetColorOutline(pn->ColorOutline());
  N->SetHeadSize(pn->HeadSize());
  N->SetHeadMidLeng(pn->HeadMidLeng());
  N->SetHeadAngle(pn->HeadAngle());
  N->SetThickness(pn->Thickness());
  // For the secondary needle the preview's anchor size was forced to 0; copying it back would take
  // away Meter1's own anchor.
  if (!Main) return;
  Meter1->SetAnchorCovered(p->AnchorCovered());
  Meter1->SetAnchorSize(p->AnchorSize());
}

}  // namespace quor::meter_demo
