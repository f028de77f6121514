// The shared chart data demo's main form: the signal, the three charts and their handlers.
#include "ushared.h"

#include "../common/DemoControls.h"

#include <cmath>

#include "platform/core/Random.h"

namespace quor::sharedscale_demo {

// Builds a form on which three charts show one signal: the upper chart holds its 1000 points, and
// the lower two draw the same data through SetUseDataOf over narrower x ranges. Cross-hairs 1 and
// 2 bound the view of RChart2, 3 and 4 that of RChart3. Moving a hair resets the lower ranges, and
// panning a lower chart moves its pair. CreateControls must come before SetUpCharts; the signal is
// first computed when the form is shown.
TFrmShared::TFrmShared(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Demo showing the data sharing capabilities of RChart");
  SetBounds(0, 0, 749, 640);
  CreateControls();
  SetUpCharts();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

TRChart* TFrmShared::MakeChart(TWinControl* Parent, TAlign Align) {
  auto* c = new TRChart(this);
  c->SetParent(Parent);
  c->SetAlign(Align);
  // Matches the 1000 items that ComputeSignal adds to the upper chart: one move and 999 lines.
  c->SetAllocSize(1000);
  c->SetAutoRedraw(true);
  c->SetMarginTop(20);
  c->SetMarginBottom(40);
  return c;
}

void TFrmShared::CreateControls() {
  Panel1 = demo::MakePanel(this, this, alTop, 41);
  Exit = demo::MakeButton(this, Panel1, "Exit", Rect(8, 8, 88, 33),
                          [this](TObject* S) { ExitClick(S); });
  Label1 = new TLabel(this);
  Label1->SetParent(Panel1);
  Label1->SetBoundsRect(Rect(120, 13, 200, 29));
  Label1->SetCaption("Noise Level");
  SBNoise = new TScrollBar(this);
  SBNoise->SetParent(Panel1);
  SBNoise->SetBoundsRect(Rect(208, 12, 508, 29));
  SBNoise->SetParams(100, 0, 300);
  SBNoise->OnChange = [this](TObject* S) { SBNoiseChange(S); };
  Panel2 = demo::MakePanel(this, this, alTop, 224);
  RChart1 = MakeChart(Panel2, alClient);
  Panel3 = demo::MakePanel(this, this, alClient, 0);
  RChart2 = MakeChart(Panel3, alLeft);
  RChart2->SetWidth(360);
  Splitter1 = new TSplitter(this);
  Splitter1->SetParent(Panel3);
  Splitter1->SetAlign(alLeft);
  // One pixel beyond the 360 of RChart2, so that of the two left-aligned controls the splitter
  // comes after the chart.
  Splitter1->SetLeft(361);
  RChart3 = MakeChart(Panel3, alClient);
}

void TFrmShared::SetUpCharts() {
  RChart1->SetCaption("Move the cross hairs by dragging them with the mouse");
  RChart1->SetMarginRight(20);
  RChart1->SetGridStyle(gsNone);
  RChart1->SetMouseAction(maDragCrossH);
  RChart1->SetShadowWidth(10);
  RChart1->ScalePropsY(1)->SetVisible(false);
  RChart1->SetRange(1, 0, -2, 1000, 10);
  const struct {
    double X;
    TColor Color;
    TPenStyle Style;
  } hairs[4] = {{200, 0x4456BF, psDot}, {400, 0x4456BF, psDot}, {650, 0x5F7B44, psDashDot},
                {800, 0x5F7B44, psDashDot}};
  // Cross-hairs count from 1, so row i sets up hair i + 1: the rows at 200 and 400 become the pair
  // of RChart2, those at 650 and 800 the pair of RChart3.
  for (int i = 0; i < 4; ++i) {
    TCrossHair* h = RChart1->CrossHair(i + 1);
    h->SetLayer(1);
    h->SetPos(hairs[i].X, 0);
    h->SetColor(hairs[i].Color);
    h->SetLineType(hairs[i].Style);
    h->SetMode(chVert);
  }
  RChart1->OnCrossHairMove = [this](TObject* S, TCrossHair* W) { RChart1CrossHairMove(S, W); };
  for (TRChart* c : {RChart2, RChart3}) {
    c->SetGridStyle(gsHorizDotLines);
    c->SetGridColor(clSilver);
    c->SetMouseAction(maPanHoriz);
    // The y range -2 to 10 lasts, because the cross-hair handler reads it back; x is replaced from
    // the hairs when the form is shown.
    c->SetRange(1, 0, -2, 1, 10);
  }
  RChart2->SetChartColor(0xDFE2F4);
  RChart2->SetMarginRight(0);
  RChart2->OnZoomPan = [this](TObject* S) { RChart2ZoomPan(S); };
  RChart3->SetCaption("Pan the view by dragging with the mouse");
  RChart3->SetChartColor(0xDEE8D5);
  RChart3->SetGridDy(-2);
  RChart3->SetMarginLeft(-1);  // taken as 0
  RChart3->SetMarginRight(20);
  RChart3->OnZoomPan = [this](TObject* S) { RChart3ZoomPan(S); };
}

void TFrmShared::ComputeSignal() {
  const double p = SBNoise->Position();
  RChart1->ClearItems();
  // The first point leaves out the two bumps, which hardly count there: 5 * exp(-3.49 * 3.49) is
  // about 0.00003.
  RChart1->AddMoveTo(1, std::cos(0.081) * std::sin(0.06) + 0.001 + Random() * 0.02 * p);
  for (int i = 2; i <= 1000; ++i) {
    // The bumps are centred at i = 350 and i = 700; the first falls to 1/e of its height after 100
    // points, the second after about 48.
    const double a = 0.01 * (i - 350), b = 0.021 * (i - 700);
    RChart1->AddLineTo(i, std::cos(0.081 * i) * std::sin(0.06 * i) + 5 * std::exp(-a * a) +
                              7 * std::exp(-b * b) + Random() * 0.02 * p);
  }
  RChart1->ShowItems();
}

void TFrmShared::FormShow(TObject*) {
  RChart1->SetRange(1, 0, -2, 1000, 10);
  RChart2->SetUseDataOf(RChart1);
  RChart3->SetUseDataOf(RChart1);
  ComputeSignal();
  // Called by hand to give the lower charts their first x ranges, 200 to 400 and 650 to 800; the
  // handler ignores its arguments.
  RChart1CrossHairMove(RChart1, RChart1->CrossHair(1));
}

void TFrmShared::RChart1CrossHairMove(TObject*, TCrossHair*) {
  auto follow = [this](TRChart* C, int First) {
    // Reading the y range back keeps it, so only x follows the hairs.
    const TScaleProps* y = C->ScalePropsY(1);
    C->SetRange(1, RChart1->CrossHair(First)->PosX(), y->RangeLow(),
                RChart1->CrossHair(First + 1)->PosX(), y->RangeHigh());
  };
  follow(RChart2, 1);
  follow(RChart3, 3);
}

void TFrmShared::RChart2ZoomPan(TObject*) {
  RChart1->CrossHair(1)->SetPosX(RChart2->ScalePropsX(1)->RangeLow());
  RChart1->CrossHair(2)->SetPosX(RChart2->ScalePropsX(1)->RangeHigh());
}

void TFrmShared::RChart3ZoomPan(TObject*) {
  RChart1->CrossHair(3)->SetPosX(RChart3->ScalePropsX(1)->RangeLow());
  RChart1->CrossHair(4)->SetPosX(RChart3->ScalePropsX(1)->RangeHigh());
}

void TFrmShared::SBNoiseChange(TObject*) { ComputeSignal(); }

void TFrmShared::ExitClick(TObject*) { Close(); }

}  // namespace quor::sharedscale_demo
