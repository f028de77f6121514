// The chart layers demo's main form: building the two curves and the handlers of its controls.
#include "mainfrm.h"

#include "../common/DemoControls.h"

#include <cmath>

namespace quor::layers_demo {

using demo::MakeButton;
using demo::MakeRadioGroup;

namespace {
constexpr TColor kLayer2Color = 225;  // a dark red
}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Dual RChart Layers");
  SetBounds(0, 0, 773, 730);
  SetScaled(false);
  // The controls come first because SetUpChart works on RC1, which CreateControls makes.
  CreateControls();
  SetUpChart();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TForm1::CreateControls() {
  Panel1 = demo::MakePanel(this, this, alTop, 121);
  Panel1->SetBevelOuter(bvLowered);
  BButExit = MakeButton(this, Panel1, "Exit", Rect(672, 16, 752, 46),
                        [this](TObject* S) { BButExitClick(S); });
  BButZoom11 = MakeButton(this, Panel1, "Reset Zoom", Rect(672, 72, 752, 102),
                          [this](TObject* S) { BButZoom11Click(S); });
  CBoxMouseAffectsLayer1 = new TCheckBox(this);
  CBoxMouseAffectsLayer1->SetParent(Panel1);
  CBoxMouseAffectsLayer1->SetBoundsRect(Rect(16, 12, 196, 30));
  CBoxMouseAffectsLayer1->SetCaption("Mouse affects layer 1");
  CBoxMouseAffectsLayer1->SetChecked(true);
  CBoxMouseAffectsLayer1->OnClick = [this](TObject* S) { CBoxMouseAffectsLayer1Click(S); };
  CBoxMouseAffectsLayer2 = new TCheckBox(this);
  CBoxMouseAffectsLayer2->SetParent(Panel1);
  CBoxMouseAffectsLayer2->SetBoundsRect(Rect(16, 36, 196, 54));
  CBoxMouseAffectsLayer2->SetCaption("Mouse affects layer 2");
  CBoxMouseAffectsLayer2->OnClick = [this](TObject* S) { CBoxMouseAffectsLayer2Click(S); };
  // RGMouseActionClick goes by position, taking the first item as panning, so the captions must
  // keep this order.
  RGMouseAction = MakeRadioGroup(this, Panel1, " Mouse Action ", Rect(16, 62, 196, 110),
                                 {"Pan", "Zoom"}, 2, [this](TObject* S) { RGMouseActionClick(S); });
  // The captions stand in the same order as the layouts array in RGLayoutClick; change both
  // together.
  RGLayout = MakeRadioGroup(this, Panel1, " Layout of Axes ", Rect(204, 8, 562, 110),
                            {"Both axes left and bottom",
                             "Y axes left and right, X1 axis bottom, X2 axis invisible",
                             "Y axes left and right, X axes top and bottom"},
                            1, [this](TObject* S) { RGLayoutClick(S); });
  // The item index doubles as the layer number: 0 for no grid, 1 and 2 for the layers.
  RGGrid = MakeRadioGroup(this, Panel1, " Grid ", Rect(570, 8, 660, 110),
                          {"None", "Layer 1", "Layer 2"}, 1, [this](TObject* S) { RGGridClick(S); });
  RC1 = new TRChart(this);
  RC1->SetParent(this);
  RC1->SetAlign(alClient);
}

void TForm1::SetUpChart() {
  RC1->SetAllocSize(1000);
  RC1->SetAutoRedraw(true);
  RC1->SetStandardLayout(rcl_X2Bottom_Y2Left);  // margins 100, 20, 24, 70
  RC1->SetGridStyle(gsNone);
  RC1->SetGridColor(clSilver);
  RC1->SetMouseAction(maPan);
  // Each layer is named as the controller of its own X axis, so the X ranges set below, 0 to 100
  // and -1.5 to 1.5, can stand side by side.
  RC1->JointLayers()->SetXControlledBy(1, 1);
  RC1->JointLayers()->SetXControlledBy(2, 2);
  RC1->SetRange(1, 0, -100, 100, 100);
  RC1->SetRange(2, -1.5, -1.5, 1.5, 1.5);
  for (int L : {1, 2}) {
    const TColor c = L == 1 ? clNavy : kLayer2Color;
    // The casts give the X and Y scales the one element type that the list needs. The colour set
    // here is read back in FormShow, so a curve matches its axes without a second constant.
    for (TScaleProps* p : {static_cast<TScaleProps*>(RC1->ScalePropsX(L)),
                           static_cast<TScaleProps*>(RC1->ScalePropsY(L))}) {
      p->SetColorScale(c);
      p->Font()->SetColor(c);
      p->SetVisible(true);
    }
  }
}

void TForm1::FormShow(TObject*) {
  // OnShow can run again when the form is hidden and shown, and clearing first keeps the curves
  // from being added twice.
  RC1->ClearItems();
  RC1->SetDataLayer(1);
  RC1->SetDataColor(RC1->ScalePropsY(1)->ColorScale());
  RC1->AddMoveTo(0, 0);
  // The swing grows with exp(x / 20). At i = 490, x is 98 and the factor about 134, so the last
  // swings pass the range of -100 to 100 set in SetUpChart.
  for (int i = 1; i <= 490; ++i) RC1->AddLineTo(0.2 * i, std::sin(0.2 * i) * std::exp(i / 100.0));
  RC1->SetDataLayer(2);
  RC1->SetDataColor(RC1->ScalePropsY(2)->ColorScale());
  RC1->AddMoveTo(std::cos(0.0), std::sin(0.0));
  // X and Y turn at different rates, 0.058 and 0.02 per step, so 490 steps make about 4.5 turns in
  // X against 1.6 in Y. The values stay within -1 to 1, inside this layer's range.
  for (int i = 1; i <= 490; ++i) RC1->AddLineTo(std::cos(0.058 * i), std::sin(0.02 * i));
  RC1->ShowItems();
}

void TForm1::CBoxMouseAffectsLayer1Click(TObject*) {
  RC1->SetMouseAffectsLayer(1, CBoxMouseAffectsLayer1->Checked());
}

void TForm1::CBoxMouseAffectsLayer2Click(TObject*) {
  RC1->SetMouseAffectsLayer(2, CBoxMouseAffectsLayer2->Checked());
}

void TForm1::RGLayoutClick(TObject*) {
  const TrcLayout layouts[] = {rcl_X2Bottom_Y2Left, rcl_X1Bottom_Y2Both, rcl_X2Both_Y2Both};
  const int i = RGLayout->ItemIndex();
  // With no item selected the index is -1, and the test keeps that from reading outside the array.
  if (i >= 0 && i < 3) RC1->SetStandardLayout(layouts[i]);
}

void TForm1::RGMouseActionClick(TObject*) {
  RC1->SetMouseAction(RGMouseAction->ItemIndex() == 0 ? maPan : maZoomWindPos);
}

void TForm1::RGGridClick(TObject*) {
  const int i = RGGrid->ItemIndex();
  // Covers both None and a group without a selection, whose index is -1.
  if (i <= 0) {
    RC1->SetGridStyle(gsNone);
    return;
  }
  RC1->SetGridStyle(gsDotLines);
  // This changes the same data layer that FormShow uses to place its curves, so code that adds
  // items later must select its layer first.
  RC1->SetDataLayer(i);
}

void TForm1::BButZoom11Click(TObject*) {
  // Both layers are ranged anew, one by one; the fixed ranges from SetUpChart are not restored.
  RC1->AutoRange(1, 15);
  RC1->AutoRange(2, 15);
}

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::layers_demo
