// The numeric label demo's main form: placing the controls and their handlers.
#include "mainfrm.h"

#include <string>

#include "../common/DemoControls.h"

namespace quor::numtag_demo {

namespace {

// Builds a fixed dialog around NumLab1, whose settings are what the controls change. The
// constructor runs the Create methods in turn, and those use the Make helpers to place a control
// and attach its handler. At run time a control calls its handler, which passes the new setting to
// NumLab1; the four size bars also update a small read-out. Radio buttons carry a plain index into
// the constant tables, so table order and button order must stay the same. CreateSizeBars has to
// come before the two handler calls that end the constructor, as they use its controls.
struct TDisplayChoice {
  const char* Caption;
  TDisplay Type;
  int Precision;  // the angle types set the precision bar first; -1: they leave it
};

// The row number is also the button's place in the group and the argument of DisplayTypeClick.
// Index 10, for example, is "Degrees" and asks for precision 4.
constexpr TDisplayChoice kDisplayChoices[] = {
    {"Fixed point", dtFixP, -1},   {"Float", dtFloat, -1},       {"Integer", dtInt, -1},
    {"Integer/zeroes", dtZeroInt, -1}, {"Exponential", dtExp, -1}, {"Binary", dtBin, -1},
    {"Octal", dtOct, -1},          {"Hexadecimal", dtHex, -1},   {"State", dtState, -1},
    {"Date/Time", dtDateTime, -1}, {"Degrees", dtDeg, 4},        {"Deg. Minutes", dtDegMin, 2},
    {"Deg. Min. Seconds", dtDegMinSec, 0}};
// Row of "Date/Time" in the table above, counted from 0. A row inserted before it must raise this
// number, or the format edit lands beside the wrong button.
constexpr int kDateTimeChoice = 9;

// Runs parallel to kFrameCaptions: index 2 is both fsEmbossed and "Embossed".
// CreateFrameAndAlignment loops over exactly six entries.
constexpr TFrameStyle kFrames[] = {fsRaised, fsLowered, fsEmbossed, fsEngraved, fsSimple, fsNone};
constexpr const char* kFrameCaptions[] = {"Raised", "Lowered", "Embossed", "Engraved", "Simple", "None"};
// In the order of the items "Center", "Left", "Right", since the item index is used directly as
// the subscript and must be 0 to 2.
constexpr TAlignment kAlignments[] = {taCenter, taLeftJustify, taRightJustify};

// What every numeric label of the form shares.
void CommonLook(TNumLab* L) {
  L->SetAlignment(taCenter);
  L->SetColorScheme(csBWG);
  L->SetComma(false);
  L->SetDTFormat("mmm-dd, yyyy");
  L->SetEmpty(false);
  L->SetForcePlusSign(false);
  L->SetLeftTextAlignment(taRightJustify);
  L->SetOverflowIndicator("*********");
  L->SetRightTextAlignment(taLeftJustify);
  L->SetStateText("undefined");
}

}  // namespace

TFrmNumLab::TFrmNumLab(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Numeric Label Demo");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(454);
  SetClientHeight(522);
  SetScaled(false);
  CreateLabels();
  CreateDisplayTypes();
  CreateFrameAndAlignment();
  CreateColors();
  CreateSizeBars();
  OnActivate = [this](TObject* S) { FormActivate(S); };
  demo::FinishForm(this);
  Font()->SetName("Arial");  // the form's own face, at the shared 13 pixels
  // The bars decide at start: the label takes their value and label width (820.425 and 100),
  // so that the label, the bars and the read-outs agree from the first picture on.
  ScrollBar1Change(this);
  // Takes the label width from the 120 of CreateLabels to the bar's 100.
  ScrollBar2Change(this);
}

// The colours set here are the ones FormActivate later copies into the selectors.
void TFrmNumLab::CreateLabels() {
  NumLab1 = new TNumLab(this);
  NumLab1->SetParent(this);
  NumLab1->SetBounds(94, 12, 265, 22);
  CommonLook(NumLab1);
  NumLab1->SetColorLabBakG(clSilver);
  NumLab1->SetColorLabText(clBlue);
  NumLab1->SetColorOutBakG(clBlack);
  NumLab1->SetColorOutText(clYellow);
  NumLab1->SetDisplayType(dtFixP);
  NumLab1->Font()->SetStyle({fsBold});
  NumLab1->SetFrameStyle(fsEmbossed);
  NumLab1->SetLabelWidth(120);
  NumLab1->SetLeftSpace(100);
  NumLab1->SetLeftText("Voltage");
  NumLab1->SetPrecision(4);
  NumLab1->SetRightText("mV");
  // Stands only until the constructor calls ScrollBar1Change, which replaces it with the bar's
  // value.
  NumLab1->SetValue(1555.25);
  ScrollBar1 = MakeBar(Rect(8, 44, 446, 61), 1000, 750, [this](TObject* S) { ScrollBar1Change(S); });
}

void TFrmNumLab::CreateDisplayTypes() {
  GBDisplayType = new TGroupBox(this);
  GBDisplayType->SetParent(this);
  GBDisplayType->SetBounds(8, 70, 200, 292);
  GBDisplayType->SetCaption("Display Type");
  for (int i = 0; i < int(std::size(kDisplayChoices)); ++i) {
    // Rows are 20 pixels apart: the last one, index 12, starts at 258 and ends at 276, inside the
    // group's height of 292. A further row would need a taller group.
    const int y = 18 + i * 20;
    // The date button stops at 88 to leave room for the edit that starts at 90. The handler
    // captures i by value, so a button keeps its own row after the loop ends.
    RBDisplay.push_back(MakeRadio(GBDisplayType, kDisplayChoices[i].Caption,
                                  Rect(8, y, i == kDateTimeChoice ? 88 : 190, y + 18), i == 0,
                                  [this, i](TObject*) { DisplayTypeClick(i); }));
  }
  EdDateTime = new TEdit(this);
  EdDateTime->SetParent(GBDisplayType);
  // The top is 16 + 9 * 20 = 196, two pixels above its radio button at 198, which centres the
  // taller edit on that row.
  EdDateTime->SetBounds(90, 16 + kDateTimeChoice * 20, 102, 21);
  EdDateTime->SetText("mmm-dd, yyyy");
  EdDateTime->SetEnabled(false);
  // Attached after the text is set, so the starting format does not run the handler.
  EdDateTime->OnChange = [this](TObject* S) { EdDateTimeChange(S); };
}

void TFrmNumLab::CreateFrameAndAlignment() {
  GBFrameStyle = new TGroupBox(this);
  GBFrameStyle->SetParent(this);
  GBFrameStyle->SetBounds(216, 70, 230, 82);
  GBFrameStyle->SetCaption("Frame Style");
  for (int i = 0; i < 6; ++i) {
    // Fills two columns of three, downwards first: i = 4 gives column 1 and row 1, so x = 118 and
    // y = 38.
    const int x = 8 + (i / 3) * 110, y = 18 + (i % 3) * 20;
    RBFrame.push_back(MakeRadio(GBFrameStyle, kFrameCaptions[i], Rect(x, y, x + 104, y + 18), i == 2,
                                [this, i](TObject*) { FrameClick(i); }));
  }
  // Left text, number and right text, from left to right.
  const auto group = [this](int X) {
    return demo::MakeRadioGroup(this, this, "Alignment", Bounds(X, 160, 74, 80), {"Center", "Left", "Right"}, 1,
                                [this](TObject* S) { AlignmentClick(S); });
  };
  RGLeftAlign = group(216);
  RGNumAlign = group(294);
  RGRightAlign = group(372);
  // The indexes 2, 0 and 1 repeat the right, centre and left alignments of CommonLook, so buttons
  // and label start in agreement.
  RGLeftAlign->SetItemIndex(2);
  RGNumAlign->SetItemIndex(0);
  RGRightAlign->SetItemIndex(1);
  CBForcePlusSign = new TCheckBox(this);
  CBForcePlusSign->SetParent(this);
  CBForcePlusSign->SetBounds(216, 250, 150, 18);
  CBForcePlusSign->SetCaption("Force Plus Sign");
  CBForcePlusSign->OnClick = [this](TObject* S) { CBForcePlusSignClick(S); };
}

// The selectors are 104 wide at steps of 112, the last ending at 448 within the client width of
// 454. Their colours repeat those of CreateLabels.
void TFrmNumLab::CreateColors() {
  ColSel1 = MakeColSel("Label Text", 8, clBlue, [this](TObject* S) { ColSel1Change(S); });
  ColSel2 = MakeColSel("Label Backgnd", 120, clSilver, [this](TObject* S) { ColSel2Change(S); });
  ColSel3 = MakeColSel("Outer Text", 232, clYellow, [this](TObject* S) { ColSel3Change(S); });
  ColSel4 = MakeColSel("Outer Backgnd", 344, clBlack, [this](TObject* S) { ColSel4Change(S); });
}

// The width and left space bars start at their maximum, so they can only reduce those sizes, while
// the label width may grow from 100 to 130.
void TFrmNumLab::CreateSizeBars() {
  NLabPreci = MakeReadOut("Precision", dtFixP, 4, 418);
  SBPrecis = MakeBar(Bounds(128, 420, 230, 17), 12, 4, [this](TObject* S) { SBPrecisChange(S); });
  NLabWidth = MakeReadOut("Width", dtInt, 265, 444);
  SBWidth = MakeBar(Bounds(128, 446, 230, 17), 265, 265, [this](TObject* S) { SBWidthChange(S); });
  NLabLeftSpace = MakeReadOut("Left Space", dtInt, 100, 470);
  SBLeftSpace = MakeBar(Bounds(128, 472, 230, 17), 100, 100, [this](TObject* S) { SBLeftSpaceChange(S); });
  NLabLabelWidth = MakeReadOut("Label Width", dtInt, 100, 496);
  ScrollBar2 = MakeBar(Bounds(128, 498, 230, 17), 130, 100, [this](TObject* S) { ScrollBar2Change(S); });
  BButExit = demo::MakeButton(this, this, "Exit", Rect(370, 490, 446, 516),
                              [this](TObject* S) { BButExitClick(S); });
}

TNumLab* TFrmNumLab::MakeReadOut(const char* Caption, TDisplay Type, double Value, int Y) {
  auto* l = new TNumLab(this);
  l->SetParent(this);
  l->SetBounds(8, Y, 113, 22);
  CommonLook(l);
  l->SetColorLabBakG(clGray);
  l->SetColorLabText(clWhite);
  l->SetFrameStyle(fsLowered);
  l->SetLabelWidth(30);
  l->SetLeftSpace(78);
  l->SetPrecision(0);
  l->SetLeftText(Caption);
  l->SetDisplayType(Type);
  l->SetValue(Value);
  return l;
}

TScrollBar* TFrmNumLab::MakeBar(TRect R, int Max, int Position, TNotifyEvent OnChange) {
  return demo::MakeScrollBar(this, this, R, 0, Max, Position, std::move(OnChange));
}

TRadioButton* TFrmNumLab::MakeRadio(TWinControl* Parent, const char* Caption, TRect R, bool Checked,
                                    TNotifyEvent OnClick) {
  auto* b = new TRadioButton(this);
  b->SetParent(Parent);
  b->SetBoundsRect(R);
  b->SetCaption(Caption);
  b->SetChecked(Checked);
  // Attached last, because checking the first display button must not reach DisplayTypeClick:
  // EdDateTime is created only after the loop that makes the buttons.
  b->OnClick = std::move(OnClick);
  return b;
}

TColSel* TFrmNumLab::MakeColSel(const char* Caption, int X, TColor Color, TNotifyEvent OnChange) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(X, 370, 104, 14);
  l->SetCaption(Caption);
  auto* c = new TColSel(this);
  c->SetParent(this);
  c->SetBounds(X, 385, 104, 22);
  c->SetColorBarWidth(30);
  c->SetNumColors(20);
  c->SetSelColor(Color);
  c->OnChange = std::move(OnChange);
  return c;
}

// NumLab1 is the source of the colours here. A selector that reports the change merely writes back
// the colour just read.
void TFrmNumLab::FormActivate(TObject*) {
  ColSel4->SetSelColor(NumLab1->ColorOutBakG());
  ColSel3->SetSelColor(NumLab1->ColorOutText());
  ColSel1->SetSelColor(NumLab1->ColorLabText());
  ColSel2->SetSelColor(NumLab1->ColorLabBakG());
}

void TFrmNumLab::ScrollBar1Change(TObject*) {
  // Position 500 is zero and the ends are symmetric: 0 gives -1640.85, 750 gives 820.425 and 1000
  // gives 1640.85.
  NumLab1->SetValue((ScrollBar1->Position() - 500) * 3.2817);
  NumLab1->SetStateText("any " + std::to_string(ScrollBar1->Position()) + " text");
}

void TFrmNumLab::DisplayTypeClick(int Index) {
  const TDisplayChoice& c = kDisplayChoices[Index];
  EdDateTime->SetEnabled(Index == kDateTimeChoice);
  if (Index == kDateTimeChoice) NumLab1->SetDTFormat(EdDateTime->Text());
  // The precision goes to the bar and not straight to the label, as SBPrecisChange is what passes
  // a position on to both label and read-out. Types marked -1 keep the precision in use.
  if (c.Precision >= 0) SBPrecis->SetPosition(c.Precision);
  NumLab1->SetDisplayType(c.Type);
}

void TFrmNumLab::EdDateTimeChange(TObject*) { NumLab1->SetDTFormat(EdDateTime->Text()); }

void TFrmNumLab::FrameClick(int Index) { NumLab1->SetFrameStyle(kFrames[Index]); }

// Serves the three groups and tells them apart by Sender. Item 1 of RGRightAlign, for instance,
// sets the right text to taLeftJustify.
void TFrmNumLab::AlignmentClick(TObject* Sender) {
  if (Sender == RGLeftAlign) NumLab1->SetLeftTextAlignment(kAlignments[RGLeftAlign->ItemIndex()]);
  if (Sender == RGNumAlign) NumLab1->SetAlignment(kAlignments[RGNumAlign->ItemIndex()]);
  if (Sender == RGRightAlign) NumLab1->SetRightTextAlignment(kAlignments[RGRightAlign->ItemIndex()]);
}

// The four selectors go with label text, label background, outer text and outer background;
// FormActivate reads the same pairs the other way, so both places must change together.
void TFrmNumLab::ColSel1Change(TObject*) { NumLab1->SetColorLabText(ColSel1->SelColor()); }
void TFrmNumLab::ColSel2Change(TObject*) { NumLab1->SetColorLabBakG(ColSel2->SelColor()); }
void TFrmNumLab::ColSel3Change(TObject*) { NumLab1->SetColorOutText(ColSel3->SelColor()); }
void TFrmNumLab::ColSel4Change(TObject*) { NumLab1->SetColorOutBakG(ColSel4->SelColor()); }

void TFrmNumLab::CBForcePlusSignClick(TObject*) { NumLab1->SetForcePlusSign(CBForcePlusSign->Checked()); }

void TFrmNumLab::SBPrecisChange(TObject*) {
  NumLab1->SetPrecision(SBPrecis->Position());
  NLabPreci->SetValue(SBPrecis->Position());
}

void TFrmNumLab::SBWidthChange(TObject*) {
  NumLab1->SetWidth(SBWidth->Position());
  // Reads the width back from the label instead of the bar, so the read-out shows what the label
  // holds. The next two handlers do likewise.
  NLabWidth->SetValue(NumLab1->Width());
}

void TFrmNumLab::SBLeftSpaceChange(TObject*) {
  NumLab1->SetLeftSpace(SBLeftSpace->Position());
  NLabLeftSpace->SetValue(NumLab1->LeftSpace());
}

void TFrmNumLab::ScrollBar2Change(TObject*) {
  NumLab1->SetLabelWidth(ScrollBar2->Position());
  NLabLabelWidth->SetValue(NumLab1->LabelWidth());
}

void TFrmNumLab::BButExitClick(TObject*) { Close(); }

}  // namespace quor::numtag_demo
