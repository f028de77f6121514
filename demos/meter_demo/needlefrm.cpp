// The needle dialog: placing the preview meter and the shape controls, and their handlers.
#include "needlefrm.h"

#include "../common/DemoControls.h"

namespace quor::meter_demo {

// Lets the user shape a needle on a preview meter, without touching the meter the needle came
// from. Each bar or selector writes its value straight to the preview's main needle, so that
// needle holds the current result and the caller reads it from there. The caller fills the preview
// and the controls before showing the form, and takes the result only when ShowModal returns mrOk.
// The form registers itself in FrmNeedLayout while it exists.
TFrmNeedLayout::TFrmNeedLayout(TComponent* AOwner) : TForm(AOwner) {
  FrmNeedLayout = this;
  SetCaption("Needle Layout");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(328);
  SetClientHeight(295);
  SetScaled(false);
  // The preview comes first because all the control handlers write to its needle.
  CreatePreview();
  SBThickness = MakeBar("Thickness of index", 8, 20, [this](TObject* S) { SBThicknessChange(S); });
  SBNHeadAngle = MakeBar("Angle of head", 48, 180, [this](TObject* S) { SBNHeadAngleChange(S); });
  SBNHeadMidLeng = MakeBar("Mid Length of Head", 88, 60, [this](TObject* S) { SBNHeadMidLengChange(S); });
  SBNHeadSize = MakeBar("Size of Head", 128, 60, [this](TObject* S) { SBNHeadSizeChange(S); });
  CSNeedleBody = MakeColSel("Color of needle body", 168, [this](TObject* S) { CSNeedleBodyChange(S); });
  CSNeedleOutline = MakeColSel("Color of needle outline", 212, [this](TObject* S) { CSNeedleOutlineChange(S); });
  // No click handler is needed: the kinds bkOK and bkCancel carry the modal result that ends
  // ShowModal.
  BButOK = demo::MakeButton(this, this, "OK", Bounds(8, 258, 100, 28), nullptr);
  BButOK->SetKind(bkOK);
  BButCancel = demo::MakeButton(this, this, "Cancel", Bounds(116, 258, 100, 28), nullptr);
  BButCancel->SetKind(bkCancel);
  demo::FinishForm(this);
}

TFrmNeedLayout::~TFrmNeedLayout() {
  // The comparison keeps the pointer intact if another dialog has registered itself since.
  if (FrmNeedLayout == this) FrmNeedLayout = nullptr;
}

// The value is fixed at 6 on a scale up to 10, so the needle stands still while its shape changes.
// EditNeedle overwrites the needle's colours and head angle set here before it shows the dialog.
void TFrmNeedLayout::CreatePreview() {
  Meter1 = new TMeter(this);
  Meter1->SetParent(this);
  Meter1->SetBounds(8, 8, 177, 129);
  Meter1->SetCaption("V");
  Meter1->SetMeterLayout(mlCirc90);
  Meter1->SetMeterMaxValue(10);
  Meter1->SetThresholdHigh(10);
  Meter1->SetMeterDecPlaces(1);
  Meter1->SetMeterNrTicks(5);
  Meter1->SetMeterShortTicks(true);
  Meter1->SetMeterScaleLine(true);
  Meter1->SetLimWatchPsvColor(clNavy);
  Meter1->NeedleLayout()->SetColorBody(clYellow);
  Meter1->NeedleLayout()->SetColorOutline(clBlack);
  Meter1->NeedleLayout()->SetHeadAngle(45);
  Meter1->SetValue(6);
}

// Bars run from 0 to Max and start at 0; the caller moves them to the needle's values. The handler
// is attached after SetParams, so creation does not alter the preview.
TScrollBar* TFrmNeedLayout::MakeBar(const char* Caption, int Y, int Max, TNotifyEvent OnChange) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(196, Y, 128, 14);
  l->SetCaption(Caption);
  auto* b = new TScrollBar(this);
  b->SetParent(this);
  b->SetBounds(196, Y + 16, 124, 17);
  b->SetParams(0, 0, Max);
  b->OnChange = std::move(OnChange);
  return b;
}

// Sets no start colour, as EditNeedle supplies it from the needle being edited.
TColSel* TFrmNeedLayout::MakeColSel(const char* Caption, int Y, TNotifyEvent OnChange) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(8, Y, 180, 14);
  l->SetCaption(Caption);
  auto* c = new TColSel(this);
  c->SetParent(this);
  c->SetBounds(8, Y + 16, 177, 22);
  c->OnChange = std::move(OnChange);
  return c;
}

void TFrmNeedLayout::SBThicknessChange(TObject*) { Meter1->NeedleLayout()->SetThickness(SBThickness->Position()); }
void TFrmNeedLayout::SBNHeadAngleChange(TObject*) { Meter1->NeedleLayout()->SetHeadAngle(SBNHeadAngle->Position()); }
void TFrmNeedLayout::SBNHeadMidLengChange(TObject*) {
  Meter1->NeedleLayout()->SetHeadMidLeng(SBNHeadMidLeng->Position());
}
void TFrmNeedLayout::SBNHeadSizeChange(TObject*) { Meter1->NeedleLayout()->SetHeadSize(SBNHeadSize->Position()); }
void TFrmNeedLayout::CSNeedleBodyChange(TObject*) { Meter1->NeedleLayout()->SetColorBody(CSNeedleBody->SelColor()); }
void TFrmNeedLayout::CSNeedleOutlineChange(TObject*) {
  Meter1->NeedleLayout()->SetColorOutline(CSNeedleOutline->SelColor());
}

}  // namespace quor::meter_demo
