// The calibration-point dialog: placing its fields and buttons, and their handlers.
#include "graticule.h"

#include "../common/DemoControls.h"

namespace quor::mapview_demo {

// Records itself in FrmGratPoint, which AddCalibrationPoint in the main form tests to reuse this
// dialog instead of building another. The controls live as long as the dialog, so values typed
// once are still there at the next opening.
TFrmGratPoint::TFrmGratPoint(TComponent* AOwner) : TForm(AOwner) {
  FrmGratPoint = this;
  SetCaption("Graticule Calibration Point");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(393);
  SetClientHeight(155);
  SetScaled(false);
  RGGratType = demo::MakeRadioGroup(this, this, "Type of Graticule Line ", Bounds(8, 8, 153, 65),
                                    {"Meridian", "Parallel"}, 1,
                                    [this](TObject* S) { RGGratTypeClick(S); });
  LblLatit = MakeLabel("Latitude", Bounds(176, 16, 70, 16));
  NIOLat = MakeNumIO(Bounds(256, 12, 129, 21));
  // The latitude pair starts hidden; the caller shows it when a control point needs both
  // coordinates and hides RGGratType then.
  NIOLat->SetVisible(false);
  LblLatit->SetVisible(false);
  LblLongLat = MakeLabel("Longitude", Bounds(176, 48, 70, 16));
  NIOVal = MakeNumIO(Bounds(256, 44, 129, 21));
  LblHintLong = MakeLabel("Longitudes:  negative values = west, positive values = east", Bounds(8, 82, 377, 16));
  LblHintLat = MakeLabel("Latitudes: negative values = south, positive values = north", Bounds(8, 100, 377, 16));
  BButOK = demo::MakeButton(this, this, "OK", Bounds(200, 122, 89, 27), [this](TObject* S) { BButOKClick(S); });
  BButCancel = demo::MakeButton(this, this, "Cancel", Bounds(296, 122, 89, 27),
                                [this](TObject* S) { BButCancelClick(S); });
  demo::FinishForm(this);
}

TFrmGratPoint::~TFrmGratPoint() {
  // Clears the pointer only while it still names this dialog, so destroying an older one cannot
  // drop a newer one.
  if (FrmGratPoint == this) FrmGratPoint = nullptr;
}

TLabel* TFrmGratPoint::MakeLabel(const char* Caption, TRect R) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBoundsRect(R);
  l->SetCaption(Caption);
  return l;
}

TNumIO* TFrmGratPoint::MakeNumIO(TRect R) {
  auto* n = new TNumIO(this);
  n->SetParent(this);
  n->SetBoundsRect(R);
  n->SetInputFormat(itFloat);
  n->SetDecPlaceSep(dsDot);
  n->SetFixPointDecPlaces(2);
  n->SetRangeLow(-1.7e308);
  n->SetRangeHigh(1.7e308);
  n->SetBeep(false);
  n->SetText("0");
  // Both number fields share this handler, so Enter in either one accepts the dialog.
  n->OnKeyPress = [this](TObject* S, char& Key) { NIOValKeyPress(S, Key); };
  return n;
}

void TFrmGratPoint::RGGratTypeClick(TObject*) {
  // Item 1 is "Parallel", a line of constant latitude, so NIOVal then holds a latitude. The caller
  // also runs this directly to refresh the caption before showing the dialog.
  LblLongLat->SetCaption(RGGratType->ItemIndex() == 1 ? "Latitude" : "Longitude");
}

void TFrmGratPoint::BButOKClick(TObject*) { SetModalResult(mrOk); }

void TFrmGratPoint::BButCancelClick(TObject*) { SetModalResult(mrCancel); }

void TFrmGratPoint::NIOValKeyPress(TObject*, char& Key) {
  if (Key != '\r') return;
  // Zeroing Key swallows the Enter character, so the number field does not treat it as input.
  Key = 0;
  SetModalResult(mrOk);
}

}  // namespace quor::mapview_demo
