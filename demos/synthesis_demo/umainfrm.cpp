// The Fourier synthesis demo's main form: the synthesis, the presets and the handlers.
#include "umainfrm.h"

#include "../common/DemoControls.h"

namespace quor::synthesis_demo {

namespace {

// Turns the positions of 15 scroll bars into eight spectrum lines, transforms them back into a
// signal and draws two periods of it. Bars, presets and the form's start all end in
// ScrollBar8Change, which reads the bars afresh and ignores its sender. The flag synthesis_on_ is
// what they share: while it is off, the spectrum is still filled but neither transformed nor
// drawn. The transform object and the bars must exist before the first change arrives.
constexpr TPreset kSquare = {0, -100, 0, 33, 0, -20, 0, 16, 0, 0, 0, 0, 0, 0, 0};
// The lower row holds the sine parts, here about 64/k for harmonic k: 64, 32, 21, 16 and so on.
// The entries are negative because ScrollBar8Change turns the sign round.
constexpr TPreset kSaw = {0, 0, 0, 0, 0, 0, 0, 0, -64, -32, -21, -16, -13, -11, -9};
constexpr TPreset kHalfSine = {-32, -50, -21, 0, 4, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr TPreset kTriangle = {0, 0, 0, 0, 0, 0, 0, 0, -81, 0, 9, 0, -3, 0, 2};
constexpr TPreset kReset = {};

// Row layout in pixels: bar k of the upper row starts at 4 + 26 * k, so the eighth ends at 4 + 182
// + 17 = 203, just left of the chart at 208.
constexpr int kBarLeft = 4, kBarStep = 26, kBarWidth = 17, kBarHeight = 160;

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Fourier Synthesis by Inverse FFT");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(656);
  SetClientHeight(445);
  SetScaled(false);
  FastFourier1 = new TFastFourier(this);
  FastFourier1->SetSpectrumSize(256);
  FastFourier1->SetWeightingWindow(fwRectangle);
  CreateControls();
  OnCreate = [this](TObject* S) { FormCreate(S); };
  demo::FinishForm(this);
}

void TForm1::CreateControls() {
  for (int k = 0; k < 15; ++k) {
    const bool upper = k < 8;
    const int col = upper ? k : k - 7;  // the lower row starts under ScrollBar2
    auto* b = new TScrollBar(this);
    b->SetParent(this);
    b->SetKind(sbVertical);
    const int x = kBarLeft + col * kBarStep, y = upper ? 16 : 208;
    b->SetBoundsRect(Rect(x, y, x + kBarWidth, y + kBarHeight));
    b->SetParams(0, -100, 100);
    b->SetLargeChange(10);
    // Set after SetParams, so giving the bar its range cannot call the handler while later bars
    // are still null.
    b->OnChange = [this](TObject* S) { ScrollBar8Change(S); };
    ScrollBar[k] = b;
  }
  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetBounds(kBarLeft, 186, 200, 16);
  Label1->SetCaption("x0    x1    x2   x3   x4    x5   x6    x7");
  Label1->SetParentFont(false);
  Label1->Font()->SetName("MS Sans Serif");
  Label1->Font()->SetHeight(-12);  // a little smaller, so that the names stand under their bars
  const auto button = [this](const char* Caption, int Col, int Row, TNotifyEvent OnClick) {
    const int x = 6 + Col * 66, y = 376 + Row * 34;
    return demo::MakeButton(this, this, Caption, Rect(x, y, x + 64, y + 28), std::move(OnClick));
  };
  BButSquare = button("Square", 0, 0, [this](TObject* S) { BButSquareClick(S); });
  BButSaw = button("Saw Tooth", 1, 0, [this](TObject* S) { BButSawClick(S); });
  BButHalfSine = button("Half Sine", 2, 0, [this](TObject* S) { BButHalfSineClick(S); });
  BButTriangle = button("Triangle", 0, 1, [this](TObject* S) { BButTriangleClick(S); });
  BButReset = button("Reset", 1, 1, [this](TObject* S) { BButResetClick(S); });
  BButExit = button("Exit", 2, 1, [this](TObject* S) { BButExitClick(S); });
  RChart1 = new TRChart(this);
  RChart1->SetParent(this);
  RChart1->SetBounds(208, 16, 441, 421);
  RChart1->SetAllocSize(1000);
  RChart1->SetAutoRedraw(true);
  RChart1->SetMarginRight(20);
  RChart1->SetMarginTop(20);
  RChart1->SetMarginBottom(40);
  // The range 0 to 512 holds two periods of the 256 samples; another spectrum size needs another
  // range here.
  RChart1->SetRange(1, 0, -2, 512, 2);
}

// Besides turning the synthesis on, draws the signal of the initial bars (a flat line), so the
// chart shows something before the first change.
void TForm1::FormCreate(TObject*) {
  synthesis_on_ = true;
  ScrollBar8Change(nullptr);
}

void TForm1::ScrollBar8Change(TObject*) {
  TFastFourier* f = FastFourier1;
  const int n = f->SpectrumSize();
  // The transform works in place, so the signal of the last run must be wiped before new lines are
  // set; lines above 8 then stay zero.
  f->Clear();
  // A vertical bar has its smallest position at the top, hence the minus sign: position -100 gives
  // +n and 33 gives -0.33 * n, which is -84.48 for n = 256.
  for (int k = 1; k <= 8; ++k) f->SetRealSpec(k, -ScrollBar[k - 1]->Position() / 100.0 * n);
  for (int k = 2; k <= 8; ++k) f->SetImagSpec(k, -ScrollBar[k + 6]->Position() / 100.0 * n);
  if (!synthesis_on_) return;
  f->InverseTransform();
  RChart1->ClearItems();
  RChart1->SetDataColor(clNavy);
  RChart1->AddMoveTo(1, f->RealSpec(1));
  // The index wraps round to repeat the period: with n = 256, i = 256 reads sample 256 and i = 257
  // reads sample 1 again.
  for (int i = 1; i <= 2 * n; ++i) RChart1->AddLineTo(i, f->RealSpec((i - 1) % n + 1));
  RChart1->ShowItems();
}

void TForm1::LoadPreset(const TPreset& Positions) {
  // Moving the bars may call ScrollBar8Change up to 15 times; with the flag off these calls stop
  // before the transform, and the one call at the end draws the finished preset, even when no bar
  // had to move.
  synthesis_on_ = false;
  for (int k = 0; k < 15; ++k) ScrollBar[k]->SetPosition(Positions[k]);
  synthesis_on_ = true;
  ScrollBar8Change(nullptr);
}

void TForm1::BButSquareClick(TObject*) { LoadPreset(kSquare); }
void TForm1::BButSawClick(TObject*) { LoadPreset(kSaw); }
void TForm1::BButHalfSineClick(TObject*) { LoadPreset(kHalfSine); }
void TForm1::BButTriangleClick(TObject*) { LoadPreset(kTriangle); }
void TForm1::BButResetClick(TObject*) { LoadPreset(kReset); }
void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::synthesis_demo
