// The spectrum demo's main form: the test signal, its spectra and the handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"
#include "platform/core/Random.h"

#include <cmath>

namespace quor::spectrum_demo {

namespace {

// Synthesises a test signal, transforms it and plots the signal above one of its spectra.
// Recompute is the centre: it reads the scroll bars, feeds the samples to FastFourier1 and the
// upper chart, runs the transform and asks SpectrumValue for each line of the lower chart. The
// item index of RGSpecType is a shared key: it picks the row of kSpecTypes, the case in
// SpectrumValue and whether a logarithmic axis is offered. Handlers change the window, range or
// axis first and call Recompute last, so that the drawing uses the new setting.
struct TSpecType {
  double Low, High;
  const char* Caption;
};

// Per item of the spectrum-type group: the y range of the spectrum chart and its caption.
constexpr TSpecType kSpecTypes[7] = {
    {0, 10, "Magnitude Spectrum"},
    {0, 50000, "Power Spectrum"},
    {-2, 2, "Phase Angle"},
    {-10, 10, "Cosine Terms"},
    {-10, 10, "Sine Terms"},
    {-2000, 2000, "Real Part of Complex Spectrum"},
    {-2000, 2000, "Imaginary Part of Complex Spectrum"}};

constexpr double kSampleTime = 0.001;

TScrollBar* MakeVertBar(TComponent* Owner, TWinControl* Parent, TRect R, TNotifyEvent OnChange) {
  auto* b = new TScrollBar(Owner);
  b->SetParent(Parent);
  b->SetKind(sbVertical);
  b->SetBoundsRect(R);
  // Position 100 in a range of 0 to 100 is the bottom of a vertical bar; Recompute uses 100 minus
  // the position, so both quantities start at 0 and grow as the bar is pushed up.
  b->SetParams(100, 0, 100);
  b->OnChange = std::move(OnChange);
  return b;
}

TLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, int X, int Y, const char* Caption) {
  auto* l = new TLabel(Owner);
  l->SetParent(Parent);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetCaption(Caption);
  return l;
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("spectrum_demo");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(601);
  SetClientHeight(498);
  SetScaled(false);
  FastFourier1 = new TFastFourier(this);
  // Recompute takes its sample count from this size: 512 samples in, 256 spectral lines drawn.
  FastFourier1->SetSpectrumSize(512);
  FastFourier1->SetWeightingWindow(fwRectangle);
  CreateControls();
  SetUpChart(RChart1, "Signal to be analyzed", 500, -40, 40);
  SetUpChart(RChart2, "Magnitude spectrum of signal above", 200, 0, 10);
  RChart1->SetAutoRedraw(true);
  OnActivate = [this](TObject* S) { FormActivate(S); };
  demo::FinishForm(this);
}

void TForm1::CreateControls() {
  Label1 = MakeLabel(this, this, 12, 8, "Noise");
  ScrollBar1 = MakeVertBar(this, this, Rect(16, 28, 33, 172),
                           [this](TObject* S) { ScrollBar1Change(S); });
  Label2 = MakeLabel(this, this, 60, 8, "Freq.");
  SBFreq1 = MakeVertBar(this, this, Rect(64, 28, 81, 172), [this](TObject* S) { SBFreq1Change(S); });
  BButExit = demo::MakeButton(this, this, "Exit", Rect(96, 28, 144, 58),
                              [this](TObject* S) { BButExitClick(S); });
  CBLogY = new TCheckBox(this);
  CBLogY->SetParent(this);
  CBLogY->SetBoundsRect(Rect(8, 184, 144, 202));
  CBLogY->SetCaption("Log. Y Axis");
  CBLogY->OnClick = [this](TObject* S) { CBLogYClick(S); };
  Label3 = MakeLabel(this, this, 8, 210, "Weighting Window");
  CBoxWind = new TComboBox(this);
  CBoxWind->SetParent(this);
  CBoxWind->SetBoundsRect(Rect(8, 228, 144, 249));
  CBoxWind->SetStyle(csDropDownList);
  // The order must follow TFastFourierWgtWin, since CBoxWindChange casts the item index to that
  // type.
  for (const char* w : {"Rectangle", "Triangle", "Cos2", "Gauss", "Hamming", "Blackman",
                        "Blackman-Harris", "Blackman-Nuttall"})
    CBoxWind->Items()->Add(w);
  CBoxWind->OnChange = [this](TObject* S) { CBoxWindChange(S); };
  // The captions share their order with kSpecTypes and the cases of SpectrumValue; a further item
  // also needs the upper limit in RGSpecTypeClick raised.
  RGSpecType = demo::MakeRadioGroup(
      this, this, " Spectrum Type ", Rect(8, 260, 144, 489),
      {"Magnitude", "Power Spectrum", "Phase Angle", "Cosine Terms", "Sine Terms", "Real Spec",
       "Imag Spec"},
      1, [this](TObject* S) { RGSpecTypeClick(S); });
  RChart1 = new TRChart(this);
  RChart1->SetParent(this);
  RChart1->SetBounds(152, 1, 441, 240);
  RChart2 = new TRChart(this);
  RChart2->SetParent(this);
  RChart2->SetBounds(152, 249, 441, 240);
}

void TForm1::SetUpChart(TRChart* C, const char* Caption, double XHigh, double YLow,
                        double YHigh) {
  C->SetCaption(Caption);
  C->SetCaptionAlignment(taRightJustify);
  C->SetCaptionAnchorHoriz(cahChartRight);
  C->SetAllocSize(1000);
  C->SetMarginLeft(60);
  C->SetMarginRight(20);
  C->SetMarginTop(20);
  C->SetMarginBottom(40);
  C->SetGridStyle(gsDotLines);
  C->SetGridColor(clSilver);
  C->SetMouseAction(maNone);
  C->SetShadowStyle(ssFlying);
  C->SetShadowColor(clGray);
  C->SetShadowBakColor(clSilver);
  // The casts give both scales one pointer type, which the braced list needs.
  for (TScaleProps* p : {static_cast<TScaleProps*>(C->Scale1X()),
                         static_cast<TScaleProps*>(C->Scale1Y())}) {
    p->SetMinTicks(3);
    p->SetShortTicks(false);
    p->SetDecPlaces(-2);
    p->SetLogarithmic(false);
  }
  C->Scale2X()->SetVisible(false);
  C->Scale2Y()->SetVisible(false);
  C->SetRange(1, 0, YLow, XHigh, YHigh);
}

// With nothing selected the index is -1 and the default case returns the magnitude.
double TForm1::SpectrumValue(int Line) const {
  const TFastFourier* f = FastFourier1;
  switch (RGSpecType->ItemIndex()) {
    case 1: return f->PowerSpec(Line);
    case 2: return f->Phase(Line);
    case 3: return f->FourSerCosCoeff(Line);
    case 4: return f->FourSerSinCoeff(Line);
    case 5: return f->RealSpec(Line + 1);
    case 6: return f->ImagSpec(Line + 1);
    default: return f->Magnitude(Line);
  }
}

void TForm1::Recompute() {
  const int n = FastFourier1->SpectrumSize();
  const int noise = 100 - ScrollBar1->Position();
  // Radians per sample, from 0 to 1 in steps of 0.01; at 0 the first sine vanishes and two
  // oscillations remain.
  const double freq = 0.01 * (100 - SBFreq1->Position());
  RChart1->ClearItems();
  RChart1->SetDataColor(clBlue);
  RChart1->AddMoveTo(0, 0);
  // The imaginary part still holds the result of the last transform, while a real signal needs
  // zeros there.
  FastFourier1->ClearImag();
  for (int i = 1; i <= n; ++i) {
    const int r = Random(noise);  // 0 when there is no noise
    // Subtracting half the noise range centres the noise on 0: at 100, r runs from 0 to 99 and the
    // noise adds between -30 and 29.4 to the sample.
    const double s = 10 * (0.06 * (r - 0.5 * noise) + std::sin(freq * i) + std::sin(0.075 * i) +
                           std::cos(0.5 * i));
    FastFourier1->SetRealSpec(i, s);
    RChart1->AddLineTo(i, s);
  }
  RChart1->ShowItems();
  FastFourier1->Transform();
  RChart2->ClearItems();
  RChart2->SetDataColor(clRed);
  RChart2->AddMoveTo(FastFourier1->FreqOfLine(1, kSampleTime), 0);
  // The spectrum of a real signal is mirrored about its middle, so the upper half of the lines
  // would show nothing new.
  for (int j = 1; j <= n / 2; ++j)
    RChart2->AddLineTo(FastFourier1->FreqOfLine(j, kSampleTime), SpectrumValue(j));
  RChart2->ShowItems();
}

// Runs on every activation; a window chosen meanwhile stays shown, so the list and the
// transform's window never disagree.
void TForm1::FormActivate(TObject*) {
  if (CBoxWind->ItemIndex() < 0) CBoxWind->SetText("None");
  // The axis starts as the check box shows, whatever the chart was set up with.
  CBLogY->SetEnabled(RGSpecType->ItemIndex() <= 1);
  // Must follow SetEnabled, because a disabled check box counts as unchecked here.
  ApplyLogAxis();
  Recompute();
}

void TForm1::ScrollBar1Change(TObject*) { Recompute(); }

void TForm1::SBFreq1Change(TObject*) { Recompute(); }

void TForm1::CBoxWindChange(TObject*) {
  const int i = CBoxWind->ItemIndex();
  // An index of -1, with nothing chosen, leaves the current window in place.
  if (i >= 0 && i <= fwBlkmNuttall) FastFourier1->SetWeightingWindow(TFastFourierWgtWin(i));
  Recompute();
}

void TForm1::RGSpecTypeClick(TObject*) {
  const int i = RGSpecType->ItemIndex();
  if (i < 0 || i > 6) return;
  // Only magnitude and power are never negative; the other spectra have ranges reaching below 0,
  // where no logarithm exists.
  CBLogY->SetEnabled(i <= 1);
  RChart2->Scale1Y()->SetRangeLow(kSpecTypes[i].Low);
  RChart2->Scale1Y()->SetRangeHigh(kSpecTypes[i].High);
  RChart2->SetCaption(kSpecTypes[i].Caption);
  Recompute();
}

void TForm1::ApplyLogAxis() {
  TScalePropsVert* y = RChart2->Scale1Y();
  if (CBLogY->Enabled() && CBLogY->Checked()) {
    // The low end leaves 0 before the axis turns logarithmic, since 0 has no place on such a
    // scale; power, a squared quantity, gets the lower limit.
    y->SetRangeLow(RGSpecType->ItemIndex() == 0 ? 0.0001 : 0.000001);
    y->SetLogarithmic(true);
  } else {
    y->SetLogarithmic(false);
  }
}

void TForm1::CBLogYClick(TObject*) {
  ApplyLogAxis();
  Recompute();
}

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::spectrum_demo
