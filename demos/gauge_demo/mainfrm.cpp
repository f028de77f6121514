// The gauge demo's main form: placing the gauges and controls, and their handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"

namespace quor::gauge_demo {

namespace {
// The read-out's label colour while the pointer is over the gauge's window, and elsewhere.
constexpr TColor kInside = clLime;
// A TColor holds red in the lowest byte, then green, then blue: 255 + 128 * 256 + 96 * 65536 =
// 6324479.
constexpr TColor kOutside = TColor(6324479);  // red 255, green 128, blue 96
}  // namespace

// The gauges are created first because the handlers of the later groups act on them. The rest goes
// down the form group by group, at fixed positions inside the client area set here.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Sample Gauges");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(442);
  SetClientHeight(530);
  SetScaled(false);
  CreateGauges();
  CreateValueControls();
  CreateBackgroundGroup();
  CreateMarginGroup();
  CreateFrameAndColourGroups();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

// ---- placing

void TForm1::CreateGauges() {
  // This read-out is filled by SGauge1MouseMoveInGauge with the scale value under the pointer; it
  // does not show the gauge's own value.
  NLabGaugeCoord = new TNumLab(this);
  NLabGaugeCoord->SetParent(this);
  NLabGaugeCoord->SetBounds(8, 8, 250, 24);
  NLabGaugeCoord->SetDisplayType(dtFixP);
  NLabGaugeCoord->SetPrecision(2);
  NLabGaugeCoord->SetLeftText("Mouse Cursor");
  NLabGaugeCoord->SetLeftTextAlignment(taRightJustify);
  NLabGaugeCoord->SetLeftSpace(90);
  NLabGaugeCoord->SetLabelWidth(60);
  NLabGaugeCoord->SetFrameStyle(fsLowered);

  SGauge1 = new TScaleGauge(this);
  SGauge1->SetParent(this);
  SGauge1->SetBounds(8, 40, 361, 121);
  // From here to the range, the settings that have a control on the form are repeated as that
  // control's starting state. The controls' handlers do not run during construction, so a changed
  // value has to be changed in both places.
  SGauge1->SetBackground(gbVertMidBand);
  SGauge1->SetColorBg1(clGray);
  SGauge1->SetColorBg2(clWhite);
  SGauge1->SetColorIndex1(clMaroon);
  SGauge1->SetColorIndex2(clMaroon);
  SGauge1->SetColorCover(clSilver);
  SGauge1->SetColorScale(clBlack);
  SGauge1->SetFixedDial(false);
  SGauge1->SetFrameStyleOuter(fsRaised);
  SGauge1->SetFrameStyleInner(fsLowered);
  SGauge1->SetIndexMode(gimThreadTriangle);
  SGauge1->SetMarginLeft(20);
  SGauge1->SetMarginRight(10);
  SGauge1->SetMarginTop(10);
  SGauge1->SetMarginBottom(20);
  // The limits are those of SBarValue divided by 10, and SGauge2 uses the same ones, so that each
  // position of the bar can be shown on both gauges.
  SGauge1->SetMin(-25);
  SGauge1->SetMax(45);
  SGauge1->SetOrientation(goHorizontal);
  SGauge1->OnMouseMoveInGauge = [this](TObject* S, bool In, TShiftState Sh, double V) {
    SGauge1MouseMoveInGauge(S, In, Sh, V);
  };

  SGauge2 = new TScaleGauge(this);
  SGauge2->SetParent(this);
  // Placed against the right edge: 442 is the client width set in the constructor and 49 the
  // gauge's own width, which puts its left side at 393, clear of the controls that end at 369.
  SGauge2->SetBounds(442 - 49, 8, 49, 513);
  // Kept hidden until FormShow has turned it upright, so it is not seen in its initial
  // orientation.
  SGauge2->SetVisible(false);
  SGauge2->SetBackground(gbPlain);
  SGauge2->SetColorBg1(clSkyBlue);
  SGauge2->SetCaption("T[°C]");
  SGauge2->SetCaptionPosX(4);
  SGauge2->SetCaptionPosY(4);
  SGauge2->SetCaptionSize(8);
  SGauge2->SetCaptionStyle({});
  SGauge2->SetColorIndex1(clRed);
  SGauge2->SetColorIndex2(clBlue);
  SGauge2->SetFixedDial(true);
  SGauge2->Font()->SetName("Microsoft Sans Serif");
  SGauge2->Font()->SetHeight(-13);
  SGauge2->SetFrameStyleOuter(fsNone);
  SGauge2->SetFrameStyleInner(fsSimple);
  SGauge2->SetIndexMode(gimDualColorBand);
  SGauge2->SetMarginRight(1);
  SGauge2->SetMarginLeft(-11);
  SGauge2->SetMarginTop(1);
  SGauge2->SetMarginBottom(1);
  SGauge2->SetMin(-25);
  SGauge2->SetMax(45);
}

void TForm1::CreateValueControls() {
  MakeLabel(this, "Gauge Value", Bounds(8, 168, 200, 14));
  // Scroll bars have whole positions only, so the bar counts tenths: -250 to 450 stands for -25.0
  // to 45.0.
  SBarValue = MakeScrollBar(this, Bounds(8, 184, 361, 17), -250, 450, 0, [this](TObject* S) { SBarValueChange(S); });
  MakeLabel(this, "Index", Bounds(8, 208, 150, 14));
  // The item number is cast to TGaugeIndexMode, so the names must stay in the order of that
  // enumeration. Item 2, gimThreadTriangle, is what CreateGauges sets.
  CBoxIdxMode = MakeList(this, Bounds(8, 224, 180, 21),
                         {"gimThread", "gimTriangle", "gimThreadTriangle", "gimThreadTwoTriangles", "gimBand",
                          "gimDualColorBand", "gimBar"},
                         2, [this](TObject* S) { CBoxIdxModeChange(S); });
  CBoxScaleFixed = new TCheckBox(this);
  CBoxScaleFixed->SetParent(this);
  CBoxScaleFixed->SetBounds(204, 226, 160, 20);
  CBoxScaleFixed->SetCaption("Fixed Dial");
  CBoxScaleFixed->OnClick = [this](TObject* S) { CBoxScaleFixedClick(S); };
}

void TForm1::CreateBackgroundGroup() {
  TGroupBox* g = MakeGroup(" Background Color ", Bounds(8, 254, 180, 112));
  // As with the index list, the order must match the enumeration, here TGaugeBackground; item 3 is
  // the gbVertMidBand the gauge starts with.
  ComboBox1 = MakeList(g, Bounds(8, 18, 164, 21),
                       {"gbPlain", "gbVertGrad", "gbHorizGrad", "gbVertMidBand", "gbHorizMidBand", "gbImage"}, 3,
                       [this](TObject* S) { ComboBox1Change(S); });
  // The second background colour has the upper selector and the first the lower one.
  CSelBg2 = MakeColSel(g, Bounds(8, 48, 164, 22), clWhite, [this](TObject* S) { CSelBg2Change(S); });
  CSelBg1 = MakeColSel(g, Bounds(8, 78, 164, 22), clGray, [this](TObject* S) { CSelBg1Change(S); });
}

void TForm1::CreateMarginGroup() {
  TGroupBox* g = MakeGroup(" Margins ", Bounds(196, 254, 173, 112));
  // Each row names the form member that is to receive its scroll bar, so one loop can create all
  // four. The positions are the margins SGauge1 was given in CreateGauges.
  const struct {
    const char* Caption;
    TScrollBar* TForm1::*Bar;
    int Position;
  } bars[] = {{"Left", &TForm1::SBarMarginLeft, 20},
              {"Right", &TForm1::SBarMarginRight, 10},
              {"Top", &TForm1::SBarMarginTop, 10},
              {"Bottom", &TForm1::SBarMarginBottom, 20}};
  int y = 20;
  for (const auto& b : bars) {
    MakeLabel(g, b.Caption, Bounds(8, y, 44, 14));
    // The member is assigned when MakeScrollBar returns. All four bars share one handler, which
    // tells them apart by comparing the sender with these members.
    this->*b.Bar = MakeScrollBar(g, Bounds(54, y, 111, 15), 0, 200, b.Position,
                                 [this](TObject* S) { SBarMarginChange(S); });
    // Rows are 22 pixels apart, at 20, 42, 64 and 86; the last bar ends at 101, within the group's
    // height of 112.
    y += 22;
  }
}

void TForm1::CreateFrameAndColourGroups() {
  TGroupBox* frames = MakeGroup(" Frames ", Bounds(8, 372, 180, 76));
  // Deduced as an initializer list of strings, which is what MakeList takes, so the outer and
  // inner lists share the same captions. Their order must follow TFrameStyle because the handlers
  // cast the item number: 3 is Raised outside, 2 is Lowered inside.
  const auto styles = {"None", "Simple", "Lowered", "Raised", "Embossed", "Engraved"};
  CBoxFrStyleOuter = MakeList(frames, Bounds(8, 18, 164, 21), styles, 3, [this](TObject* S) { CBoxFrStyleOuterChange(S); });
  CBoxFrStyleInner = MakeList(frames, Bounds(8, 46, 164, 21), styles, 2, [this](TObject* S) { CBoxFrStyleInnerChange(S); });
  TGroupBox* cover = MakeGroup(" Cover Color ", Bounds(196, 372, 173, 52));
  CSelColorCover = MakeColSel(cover, Bounds(8, 20, 157, 22), clSilver, [this](TObject* S) { CSelColorCoverChange(S); });
  TGroupBox* index = MakeGroup(" Index Colors ", Bounds(8, 454, 361, 52));
  // The second index colour is on the left and the first on the right.
  CSelIdx2 = MakeColSel(index, Bounds(8, 20, 164, 22), clMaroon, [this](TObject* S) { CSelIdx2Change(S); });
  CSelIdx1 = MakeColSel(index, Bounds(188, 20, 164, 22), clMaroon, [this](TObject* S) { CSelIdx1Change(S); });
}

TGroupBox* TForm1::MakeGroup(const char* Caption, TRect R) {
  // The form owns the group box and is its parent as well. Controls placed in the group later are
  // owned by the form too, but have the box as parent, so their bounds count from the box's
  // corner.
  auto* g = new TGroupBox(this);
  g->SetParent(this);
  g->SetBoundsRect(R);
  g->SetCaption(Caption);
  return g;
}

TLabel* TForm1::MakeLabel(TWinControl* Parent, const char* Caption, TRect R) {
  auto* l = new TLabel(this);
  l->SetParent(Parent);
  l->SetBoundsRect(R);
  l->SetCaption(Caption);
  return l;
}

TComboBox* TForm1::MakeList(TWinControl* Parent, TRect R, std::initializer_list<const char*> Items, int Index,
                            TNotifyEvent OnChange) {
  auto* c = new TComboBox(this);
  c->SetParent(Parent);
  c->SetBoundsRect(R);
  // With this style the user can pick an item but not type one, so the item number always refers
  // to the given list or is -1.
  c->SetStyle(csDropDownList);
  for (const char* item : Items) c->Items()->Add(item);
  c->SetItemIndex(Index);
  // Connected after the starting item is set, so that filling the list does not change the gauge.
  // MakeColSel and MakeScrollBar keep the same order.
  c->OnChange = std::move(OnChange);
  return c;
}

TColSel* TForm1::MakeColSel(TWinControl* Parent, TRect R, TColor Color, TNotifyEvent OnChange) {
  auto* c = new TColSel(this);
  c->SetParent(Parent);
  c->SetBoundsRect(R);
  c->SetSelColor(Color);
  c->OnChange = std::move(OnChange);
  return c;
}

TScrollBar* TForm1::MakeScrollBar(TWinControl* Parent, TRect R, int Min, int Max, int Position,
                                  TNotifyEvent OnChange) {
  auto* b = new TScrollBar(this);
  b->SetParent(Parent);
  b->SetBoundsRect(R);
  // The position comes first here, unlike in this helper's own parameters, where it follows the
  // limits.
  b->SetParams(Position, Min, Max);
  b->OnChange = std::move(OnChange);
  return b;
}

// ---- handlers

void TForm1::FormShow(TObject*) {
  // This is the outer width, frame included, whereas the constructor sets the client width.
  SetWidth(450);
  // The gauge is turned before it is made visible, so it first appears upright.
  SGauge2->SetOrientation(goVertical);
  SGauge2->SetVisible(true);
}

void TForm1::SBarValueChange(TObject*) {
  // Position 215 becomes 21.5. Dividing by 10.0 rather than 10 keeps the tenths, which integer
  // division would drop.
  const double v = SBarValue->Position() / 10.0;
  SGauge1->SetValue(v);
  SGauge2->SetValue(v);
}

void TForm1::CBoxIdxModeChange(TObject*) {
  // With nothing selected the index is -1, which names no mode, so the gauge is left as it is. The
  // other list handlers test for this too.
  if (CBoxIdxMode->ItemIndex() >= 0) SGauge1->SetIndexMode(TGaugeIndexMode(CBoxIdxMode->ItemIndex()));
}

// The last item stands for a picture background, which the gauge leaves to its owner.
void TForm1::ComboBox1Change(TObject*) {
  if (ComboBox1->ItemIndex() >= 0) SGauge1->SetBackground(TGaugeBackground(ComboBox1->ItemIndex()));
}

// The look controls from here on change SGauge1 alone; the thermometer keeps its own colours and
// frames and follows just the value.
void TForm1::CSelBg1Change(TObject*) { SGauge1->SetColorBg1(CSelBg1->SelColor()); }
void TForm1::CSelBg2Change(TObject*) { SGauge1->SetColorBg2(CSelBg2->SelColor()); }
void TForm1::CSelIdx1Change(TObject*) { SGauge1->SetColorIndex1(CSelIdx1->SelColor()); }
void TForm1::CSelIdx2Change(TObject*) { SGauge1->SetColorIndex2(CSelIdx2->SelColor()); }
void TForm1::CSelColorCoverChange(TObject*) { SGauge1->SetColorCover(CSelColorCover->SelColor()); }

void TForm1::CBoxFrStyleOuterChange(TObject*) {
  if (CBoxFrStyleOuter->ItemIndex() >= 0) SGauge1->SetFrameStyleOuter(TFrameStyle(CBoxFrStyleOuter->ItemIndex()));
}

void TForm1::CBoxFrStyleInnerChange(TObject*) {
  if (CBoxFrStyleInner->ItemIndex() >= 0) SGauge1->SetFrameStyleInner(TFrameStyle(CBoxFrStyleInner->ItemIndex()));
}

void TForm1::CBoxScaleFixedClick(TObject*) { SGauge1->SetFixedDial(CBoxScaleFixed->Checked()); }

void TForm1::SBarMarginChange(TObject* Sender) {
  // One handler serves the four margin bars. Only the margin whose bar sent the event is written,
  // and a sender that is none of them has no effect.
  if (Sender == SBarMarginLeft) SGauge1->SetMarginLeft(SBarMarginLeft->Position());
  if (Sender == SBarMarginRight) SGauge1->SetMarginRight(SBarMarginRight->Position());
  if (Sender == SBarMarginTop) SGauge1->SetMarginTop(SBarMarginTop->Position());
  if (Sender == SBarMarginBottom) SGauge1->SetMarginBottom(SBarMarginBottom->Position());
}

void TForm1::SGauge1MouseMoveInGauge(TObject*, bool InGauge, TShiftState, double rMousePos) {
  // The colour tells whether the pointer is inside the gauge's window; the value is updated in
  // both cases, so the read-out goes on changing outside it as long as events arrive.
  NLabGaugeCoord->SetColorLabBakG(InGauge ? kInside : kOutside);
  NLabGaugeCoord->SetValue(rMousePos);
}

}  // namespace quor::gauge_demo
