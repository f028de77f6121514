// The Smith chart demo's main form: placing the controls, the measured data and the handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include <cmath>
#include <cstdio>

namespace quor::stripchart_demo {

// Shows measured reflection coefficients on a Smith chart beside a panel of controls. FormShow
// turns each row of kMeasured from decibels and phase into a point of the complex plane and adds
// it to MySc as a mark, some with their frequency. Moving the cross-hair updates the four
// read-outs, while the panel's handlers act directly on the chart's range, mouse action, labels
// and items. The constructor builds the panel before the chart, so the code that fills the panel
// must not touch MySc.
const TMeasurement kMeasured[27] = {
    {10000, -5.376, 3.139},     {158400, -5.38, 3.102},      {398100, -5.397, 3.042},
    {630900, -5.429, 2.983},    {794300, -5.459, 2.942},     {1000000, -5.509, 2.889},
    {1258000, -5.588, 2.821},   {1584000, -5.716, 2.733},    {1995000, -5.924, 2.615},
    {2511000, -6.269, 2.456},   {3162000, -6.849, 2.228},    {3981000, -7.81, 1.878},
    {5011000, -9.168, 1.29},    {6309000, -9.512, 0.324},    {7943000, -7.0, -0.7},
    {10000000, -4.443, -1.42},  {12580000, -3.064, -1.89},   {15840000, -2.416, -2.21},
    {19950000, -2.106, -2.44},  {25110000, -1.948, -2.6},    {31620000, -1.863, -2.72},
    {39810000, -1.815, -2.81},  {63090000, -1.77, -2.93},    {89120000, -1.756, -2.99},
    {177800000, -1.746, -3.06}, {446600000, -1.743, -3.11},  {1000000000, -1.743, -3.12}};

namespace {
constexpr int kPanelWidth = 185;
// Leaves 8 pixels free on either side of the column: 185 - 16 = 169.
constexpr int kColumnWidth = kPanelWidth - 16;
}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Application of TSmithChart");
  SetWidth(720);
  SetHeight(642);
  Constraints()->SetMinWidth(520);
  Constraints()->SetMinHeight(642);
  SetPosition(poScreenCenter);
  CreatePanel();
  CreateChart();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TForm1::CreateChart() {
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alClient);
  MySc = new TSmithChart(this);
  MySc->SetParent(Panel1);
  MySc->SetAlign(alClient);
  MySc->SetCaption("S11 Parameter");
  // The four setters share one signature, so a list of member pointers can apply the same margin
  // to each side.
  for (auto set : {&TSmithChart::SetMarginLeft, &TSmithChart::SetMarginRight,
                   &TSmithChart::SetMarginTop, &TSmithChart::SetMarginBottom})
    (MySc->*set)(20);
  MySc->SetAllocSize(1000);
  MySc->SetAutoRedraw(true);
  MySc->SetGridColorLight(0xDBDBDB);
  MySc->SetGridColorDark(0xA7A7A7);
  MySc->SetDiagramColor(0xF8E8E8);
  MySc->SetRangeXLow(-1.2);
  MySc->SetRangeXHigh(1.2);
  MySc->SetRangeYLow(-1.29416951965972);
  MySc->SetMouseAction(maPan);
  MySc->SetMouseCursorFixed(true);
  MySc->SetShadowStyle(ssFlying);
  MySc->SetTextBkStyle(tbClear);
  MySc->SetTransparentItems(false);
  TCrossHair* ch = MySc->CrossHair();
  // The same point as the start values in CreateReadOut; change both together.
  ch->SetPos(-0.5, 0.5);
  ch->SetColor(clTeal);
  ch->SetLineType(psDot);
  ch->SetLayer(1);
  ch->SetMode(chBoth);
  PopMenSc = new TPopupMenu(this);
  CopyToClipboard1 = new TMenuItem(this);
  CopyToClipboard1->SetCaption("Copy To Clipboard");
  CopyToClipboard1->OnClick = [this](TObject* S) { CopyToClipboard1Click(S); };
  PopMenSc->Items()->Add(CopyToClipboard1);
  MySc->OnDataRendered = [this](TObject* S, TCanvas* C, int Top, int Left) {
    MyScDataRendered(S, C, Top, Left);
  };
  MySc->OnCrossHairMove = [this](TObject* S, TCrossHair* W) { MyScCrossHairMove(S, W); };
}

TLabel* TForm1::MakeLabel(int Y, const char* Caption, bool Bold) {
  auto* l = new TLabel(this);
  l->SetParent(Panel2);
  l->SetAutoSize(false);  // the full column, so that centring shows
  l->SetBounds(8, Y, kColumnWidth, 16);
  l->SetCaption(Caption);
  if (Bold) {
    l->Font()->SetStyle({fsBold});
    l->SetAlignment(taCenter);
  }
  return l;
}

TNumLab* TForm1::MakeNumLab(int Y, const char* LeftText, double Value) {
  auto* n = new TNumLab(this);
  n->SetParent(Panel2);
  n->SetBounds(8, Y, kColumnWidth, 22);
  n->SetDisplayType(dtFixP);
  n->SetPrecision(2);
  n->SetAlignment(taCenter);
  n->SetFrameStyle(fsLowered);
  n->SetLeftText(LeftText);
  n->SetLeftSpace(88);
  n->SetValue(Value);
  return n;
}

TButton* TForm1::MakeButton(TRect R, const char* Caption, TNotifyEvent OnClick) {
  auto* b = new TButton(this);
  b->SetParent(Panel2);
  b->SetBoundsRect(R);
  b->SetCaption(Caption);
  b->OnClick = std::move(OnClick);
  return b;
}

void TForm1::CreatePanel() {
  Panel2 = new TPanel(this);
  Panel2->SetParent(this);
  Panel2->SetAlign(alRight);
  Panel2->SetWidth(kPanelWidth);
  CreateReadOut();
  ButAddLabel = MakeButton(Rect(8, 214, 8 + kColumnWidth, 240), "Add Text Label",
                           [this](TObject* S) { ButAddLabelClick(S); });
  EdLabel = new TEdit(this);
  EdLabel->SetParent(Panel2);
  EdLabel->SetBounds(8, 244, kColumnWidth, 22);
  EdLabel->SetText("Text Label 1");
  ButRemoveItem = MakeButton(Rect(8, 280, 8 + kColumnWidth, 306), "Remove Last Item",
                             [this](TObject* S) { ButRemoveItemClick(S); });
  RGMouse = demo::MakeRadioGroup(this, Panel2, " Mouse Action",
                                 Rect(8, 320, 8 + kColumnWidth, 430),
                                 {"Zoom", "Pan", "Drag Text Label", "Drag Crosshair"}, 1, {});
  // Selected before OnClick is assigned: a click event raised by the selection would otherwise
  // reach RGMouseClick while MySc does not exist yet. Index 1 agrees with the maPan that
  // CreateChart sets.
  RGMouse->SetItemIndex(1);
  RGMouse->OnClick = [this](TObject* S) { RGMouseClick(S); };
  CreateBottomControls();
}

void TForm1::CreateReadOut() {
  Label4 = MakeLabel(12, "Crosshair Coordinates", true);
  Label1 = MakeLabel(40, "Reflection Coefficient", false);
  NLabX = MakeNumLab(58, "re(Gamma)", -0.5);
  NLabY = MakeNumLab(84, "im(Gamma)", 0.5);
  Label2 = MakeLabel(120, "Normalized Impedance", false);
  // The impedance belonging to the start point: (1 + G) / (1 - G) with G = -0.5 + 0.5i gives 0.2 +
  // 0.4i.
  NLabR = MakeNumLab(138, "Resistance", 0.2);
  NLabImag = MakeNumLab(164, "Reactance", 0.4);
}

// Kept at the panel's foot when the form grows.
void TForm1::CreateBottomControls() {
  const int bottom = 642 - 40;  // the form's height less its border and caption
  // With bottom at 602 the label starts at 506, the bar at 526, and the button reaches from 556 to
  // 582.
  Label3 = MakeLabel(bottom - 96, "Zoom", true);
  SBarZoom = new TScrollBar(this);
  SBarZoom->SetParent(Panel2);
  SBarZoom->SetBounds(8, bottom - 76, kColumnWidth, 17);
  SBarZoom->SetParams(100, 20, 400);
  // Assigned after SetParams, because the handler works on MySc, which is created later.
  SBarZoom->OnChange = [this](TObject* S) { SBarZoomChange(S); };
  ButZoom11 = MakeButton(Rect(8, bottom - 46, 8 + kColumnWidth, bottom - 20), "Zoom 1:1",
                         [this](TObject* S) { ButZoom11Click(S); });
  for (TControl* c : {static_cast<TControl*>(Label3), static_cast<TControl*>(SBarZoom),
                      static_cast<TControl*>(ButZoom11)})
    c->SetAnchors({akLeft, akBottom});
}

void TForm1::FormShow(TObject*) {
  MySc->CrossHair()->SetMode(chBoth);
  MySc->SetPopupMenu(PopMenSc);
  MySc->SetTextAlignment(taLeftJustify);
  for (int i = 1; i <= 27; ++i) {
    const TMeasurement& r = kMeasured[i - 1];
    // This is 10 to the power dB / 20, the amplitude ratio: -5.376 dB gives 0.5385, and with the
    // phase 3.139 the first point lies at about (-0.5385, 0.0014).
    const double m = std::exp(std::log(10.0) * r.dB / 20);
    const double x = m * std::cos(r.Rad), y = m * std::sin(r.Rad);
    // The colour applies to the items added next, so red must be set again after a pass that
    // switched to maroon for its text.
    MySc->SetDataColor(clRed);
    MySc->AddMark(x, y, 24);
    // Labels rows 5, 10, 15, 20 and 25 only; row 5 reads 0.79MHz and row 25 reads 177.80MHz.
    if (i % 5 != 0) continue;
    char text[48];
    std::snprintf(text, sizeof text, " ----%.2fMHz", r.Hz / 1e6);
    MySc->SetDataColor(clMaroon);
    MySc->AddText(x, y, 8, text);
  }
  MySc->ShowItems();
}

// The plot's own extent (never negative, so the aspect stays finite) keeps units equal.
void TForm1::SBarZoomChange(TObject*) {
  // Half the width of the x range: 100 shows 2 units across, 20 shows 0.4 and 400 shows 8, so a
  // larger position zooms out. The centre of the view is kept.
  const double c = SBarZoom->Position() / 100.0;
  const double xc = (MySc->RangeXLow() + MySc->RangeXHigh()) / 2;
  const double yc = (MySc->RangeYLow() + MySc->RangeYHigh()) / 2;
  // Scales the half height by the plot's proportions: with c = 1, a plot height of 599 and a width
  // of 499 give 600 / 500 = 1.2. The added 1 keeps the divisor above 0 for an empty plot.
  const double d = c * (MySc->PlotHeight() + 1) / (MySc->PlotWidth() + 1);
  MySc->SetRange(xc - c, yc - d, xc + c, yc + d);
}

void TForm1::MyScDataRendered(TObject*, TCanvas* Canvas, int Top, int Left) {
  Canvas->Brush()->SetColor(clMoneyGreen);
  Canvas->Font()->SetColor(clBlue);
  // Drawn at fixed canvas pixels, so it stays put while the chart is panned or zoomed.
  Canvas->TextOut(50, 30, "Any text drawn in the OnDataRendered event");
  int x, y;
  MySc->DataToPixel(1, 0.4, 0.8, x, y);
  // DataToPixel counts from the chart's corner, the canvas from the rendered area, so the area's
  // offset is taken off.
  Canvas->TextOut(x - Left, y - Top, "This text sticks to the chart");
}

void TForm1::MyScCrossHairMove(TObject*, TCrossHair* WhichCrossHair) {
  const double gx = WhichCrossHair->PosX(), gy = WhichCrossHair->PosY();
  NLabX->SetValue(gx);
  NLabY->SetValue(gy);
  NLabImag->SetValue(TSmithChart::Reactance(gx, gy));
  NLabR->SetValue(TSmithChart::Resistance(gx, gy));
}

// With all labels in use the chart hands back 0, which is no label to set up.
void TForm1::ButAddLabelClick(TObject*) {
  const int i = MySc->AddTextLabel(0, 0, EdLabel->Text(), clBlue, 0);
  if (i < 1) return;
  TTextLabel* l = MySc->TextLabels(i);
  l->SetTxtLblMode(tlBox);
  l->SetTxtLblColorBkg(clYellow);
  l->SetTxtLblPosX(-0.5);
}

void TForm1::ButRemoveItemClick(TObject*) {
  // With the items as FormShow left them, the first two presses take the marks of rows 27 and 26,
  // the third the text of row 25 and the fourth its mark.
  MySc->RemoveLastItem();
  MySc->ShowItems();
}

void TForm1::RGMouseClick(TObject*) {
  // In the order of the captions of RGMouse; an index of -1 changes nothing.
  static constexpr TMouseActMode kActions[] = {maZoomWindPos, maPan, maDragLabel, maDragCrossH};
  const int i = RGMouse->ItemIndex();
  if (i >= 0 && i < 4) MySc->SetMouseAction(kActions[i]);
}

void TForm1::ButZoom11Click(TObject*) {
  // Shows the whole unit circle with 0.1 to spare on each side; the isometric setting then keeps
  // it round on a plot that is not square.
  MySc->SetRange(-1.1, -1.1, 1.1, 1.1);
  MySc->SetIsometric(true);
}

void TForm1::CopyToClipboard1Click(TObject*) { MySc->CopyToClipboard(false); }

void TForm1::Zoom1Click(TObject*) { MySc->SetMouseAction(maZoomDrag); }
void TForm1::Pan1Click(TObject*) { MySc->SetMouseAction(maPan); }
void TForm1::DragText1Click(TObject*) { MySc->SetMouseAction(maDragLabel); }
void TForm1::DragCrosshair1Click(TObject*) { MySc->SetMouseAction(maDragCrossH); }

}  // namespace quor::stripchart_demo
