// The wavelet view demo's main form: building the wavelet and the handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"

namespace quor::waveletview_demo {

namespace {

// The transform knows the Daubechies filters of orders 1 to 3 only; a higher order would make
// every move of the bar fail, so the bar ends there.
constexpr int kMaxOrder = 3;
// 1024 values are 2 to the power of 10, so ten levels undo a complete decomposition. This number,
// the size given to DWT1 and the end of the coefficient bar belong together and must change
// together.
constexpr int kLevels = 10;

TLabel* MakeBoldLabel(TComponent* Owner, TWinControl* Parent, int X, int Y, const char* Caption) {
  auto* l = new TLabel(Owner);
  l->SetParent(Parent);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetCaption(Caption);
  l->SetParentFont(false);
  l->Font()->SetName("MS Sans Serif");
  l->Font()->SetHeight(-13);
  l->Font()->SetStyle({fsBold});
  return l;
}

// Makes a bar running from 1 to Max. The large step is a tenth of the range plus one, so that it
// is not zero for a short bar: 3 gives 1 and 1024 gives 103. The handler is set last, because
// Redraw uses labels and a chart that do not exist yet while the bars are being made.
TScrollBar* MakeBar(TComponent* Owner, TWinControl* Parent, TRect R, int Position, int Max,
                    TNotifyEvent OnChange) {
  auto* b = new TScrollBar(Owner);
  b->SetParent(Parent);
  b->SetBoundsRect(R);
  b->SetParams(Position, 1, Max);
  b->SetLargeChange(Max / 10 + 1);
  b->OnChange = std::move(OnChange);
  return b;
}

TNumLab* MakeIntLabel(TComponent* Owner, TWinControl* Parent, TRect R) {
  auto* n = new TNumLab(Owner);
  n->SetParent(Parent);
  n->SetBoundsRect(R);
  n->SetDisplayType(dtInt);
  n->SetLeftSpace(0);  // no left text: the number box fills the label
  n->SetLabelWidth(R.Width());
  return n;
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Individual Daubechies Wavelets");
  SetBorderStyle(bsDialog);
  SetClientWidth(618);
  SetClientHeight(538);
  // The transform comes before the controls, whose handlers work on it.
  DWT1 = new TWavelet1D(this);
  DWT1->SetWaveletFamily(wlfDaubechies);
  DWT1->SetOrder(1);
  DWT1->SetSize(1024);
  DWT1->SetSignalExtMode(wseWrap);
  CreateControls();
  // The first curve is drawn when the form is shown, from the bars' starting values of order 1 and
  // coefficient 2.
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TForm1::CreateControls() {
  Panel1 = demo::MakePanel(this, this, alTop, 65);
  Label2 = MakeBoldLabel(this, Panel1, 8, 8, "Order of Daubechies Wavelet");
  SBarOrder = MakeBar(this, Panel1, Rect(8, 32, 208, 49), 1, kMaxOrder,
                      [this](TObject* S) { SBarOrderChange(S); });
  NLabOrder = MakeIntLabel(this, Panel1, Rect(216, 28, 266, 52));
  Label1 = MakeBoldLabel(this, Panel1, 290, 8, "Coefficient");
  SBarCoeff = MakeBar(this, Panel1, Rect(290, 32, 490, 49), 2, 1024,
                      [this](TObject* S) { SBarCoeffChange(S); });
  NLabCoeff = MakeIntLabel(this, Panel1, Rect(498, 28, 548, 52));
  BButExit = demo::MakeButton(this, Panel1, "Exit", Rect(556, 18, 610, 48),
                              [this](TObject* S) { BButExitClick(S); });
  RC1 = new TRChart(this);
  RC1->SetParent(this);
  RC1->SetAlign(alClient);
  RC1->SetAllocSize(1000);
  RC1->SetAutoRedraw(true);
  RC1->SetMarginRight(20);
  RC1->SetMarginTop(20);
  RC1->SetMarginBottom(40);
  RC1->SetGridStyle(gsNone);
}

// Every change starts from an empty transform with only the chosen coefficient set.
void TForm1::Redraw() {
  NLabCoeff->SetValue(SBarCoeff->Position());
  NLabOrder->SetValue(SBarOrder->Position());
  DWT1->Clear();
  DWT1->SetOrder(SBarOrder->Position());
  // A single 1 among zeros makes the inverse transform return the wavelet that belongs to this
  // coefficient. The result replaces the coefficients in DWT1, which is why the next call has to
  // clear it again.
  DWT1->SetDataVal(SBarCoeff->Position(), 1);
  DWT1->InverseTransform(kLevels);
  RC1->ClearItems();
  // Moves the pen to the first value, so that the curve does not begin with a line from somewhere
  // else.
  RC1->AddMoveTo(1, DWT1->GetDataVal(1));
  for (int i = 1; i <= DWT1->Size(); ++i) RC1->AddLineTo(i, DWT1->GetDataVal(i));
  // The scale is fitted after the curve has been added, as it depends on the values drawn.
  RC1->AutoRange(1, 5);
  RC1->ShowItems();
}

void TForm1::FormShow(TObject*) { Redraw(); }

void TForm1::SBarOrderChange(TObject*) { Redraw(); }

void TForm1::SBarCoeffChange(TObject*) { Redraw(); }

void TForm1::BButExitClick(TObject*) { Close(); }

}  // namespace quor::waveletview_demo
