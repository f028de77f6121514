// The gradient demo's main form: placing the panels and controls, and their handlers.
#include "mainfrm.h"

#include "../common/DemoControls.h"
#include "base/Quor_univconst.h"
#include "platform/core/MathRtl.h"

namespace quor::shadefill {

namespace {
// Builds the gradient demo in code: the large panel GFQuad, which the controls change, and the
// strip Shadefill3 along the bottom, which keeps its settings. The handlers pass a control's value
// straight to GFQuad, with no state of their own in between. The radio group and the grid mode
// list hand over their item index as an enum value, so the order of their texts is part of the
// logic. The flip button works on GFQuad and on both colour selectors.
constexpr int kColumn = 356;       // the controls beside the large panel
constexpr int kColumnRight = 535;
}  // namespace

TFrmGrafFill::TFrmGrafFill(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Gradient Fill Example");
  SetBorderStyle(bsDialog);
  SetClientWidth(543);
  SetClientHeight(400);
  SetScaled(false);
  CreatePanels();
  CreateColorChoice();
  CreateSettings();
  OnShow = [this](TObject* S) { FormShow(S); };
  demo::FinishForm(this);
}

void TFrmGrafFill::CreatePanels() {
  GFQuad = new TShadefill(this);
  GFQuad->SetParent(this);
  GFQuad->SetBounds(8, 8, 337, 273);
  GFQuad->SetColorFirst(clYellow);
  GFQuad->SetColorLast(clFuchsia);
  GFQuad->SetColorFlipped(false);
  GFQuad->SetFrameStyle(fsNone);
  GFQuad->SetGridColor(clNavy);
  GFQuad->SetGridMode(gmNone);
  GFQuad->SetNrColors(32);

  Shadefill3 = new TShadefill(this);
  Shadefill3->SetParent(this);
  Shadefill3->SetBounds(3, 340, 537, 57);
  Shadefill3->SetColorFlipped(true);
  Shadefill3->SetColorFirst(8676936);
  Shadefill3->SetColorLast(12898528);
  Shadefill3->SetFillType(gtVert);
  Shadefill3->SetFrameStyle(fsNone);
  Shadefill3->SetGridColor(clNavy);
  Shadefill3->SetGridMode(gmNone);
  Shadefill3->SetNrColors(64);

  // Created after Shadefill3 and transparent, so the text lies over the strip with the gradient
  // showing around the letters. LblLink is laid over it in the same way.
  LblQuor = new TLabel(this);
  LblQuor->SetParent(this);
  LblQuor->SetTransparent(true);
  LblQuor->Font()->SetName("Arial");
  LblQuor->Font()->SetHeight(-36);
  LblQuor->Font()->SetStyle({fsBold, fsItalic});
  LblQuor->Font()->SetColor(clNavy);
  LblQuor->SetBounds(20, 346, 100, 42);
  LblQuor->SetCaption("Quor");

  LblLink = new TUrlLab(this);
  LblLink->SetParent(this);
  LblLink->SetTransparent(true);
  LblLink->Font()->SetName("Arial");
  LblLink->Font()->SetHeight(-13);
  LblLink->Font()->SetColor(clWhite);
  LblLink->SetBounds(330, 362, 200, 16);
  LblLink->SetCaption("http://www.example.org/quor");
  LblLink->SetURL("http://www.example.org/quor");
  // The active font starts as a copy of the label's font, so it must be assigned after name,
  // height and colour are set; the underline is then the one difference.
  TFont active;
  active.Assign(LblLink->Font());
  active.SetStyle({fsUnderline});
  LblLink->SetFontActive(&active);
}

// The colour is selected before the handler is attached, so the start value does not run a handler
// while the form is being built.
TColSel* TFrmGrafFill::MakeColSel(TRect R, TColor Color, TNotifyEvent OnChange) {
  auto* c = new TColSel(this);
  c->SetParent(this);
  c->SetBoundsRect(R);
  c->SetColorBarWidth(30);
  c->SetNumColors(20);
  c->SetSelColor(Color);
  c->OnChange = std::move(OnChange);
  return c;
}

void TFrmGrafFill::CreateColorChoice() {
  MakeLabel("First color", kColumn, 8);
  // Yellow here and fuchsia below repeat the colours given to GFQuad in CreatePanels; change them
  // together, or the selectors will start out of step with the panel.
  ColSel1 = MakeColSel(Rect(kColumn, 22, 497, 44), clYellow, [this](TObject* S) { ColSel1Change(S); });
  MakeLabel("Last color", kColumn, 48);
  ColSel2 = MakeColSel(Rect(kColumn, 62, 497, 84), clFuchsia, [this](TObject* S) { ColSel2Change(S); });
  SBToggleColors = new TSpeedButton(this);
  SBToggleColors->SetParent(this);
  SBToggleColors->SetBoundsRect(Rect(503, 22, kColumnRight, 84));
  // A non-zero group that may be all up lets this single button stay down or up after a click.
  SBToggleColors->SetGroupIndex(99);
  SBToggleColors->SetAllowAllUp(true);
  SBToggleColors->SetCaption("Flip");
  SBToggleColors->OnClick = [this](TObject* S) { SBToggleColorsClick(S); };
}

void TFrmGrafFill::CreateSettings() {
  // RGSelectClick casts the item index to TGradType, so these texts must keep the order of that
  // enum. An item added in the middle would shift the meaning of those after it.
  RGSelect = demo::MakeRadioGroup(this, this, " Select Gradient ", Rect(kColumn, 92, kColumnRight, 290),
                                  {"Horizontal", "Vertical", "MidBandHoriz", "MidBandVert", "EllipticFull",
                                   "EllipticFit", "Radial", "DiagGrid", "Rectangle"},
                                  1, [this](TObject* S) { RGSelectClick(S); });
  // Below the large panel: the step count, the grid mode and its colour.
  MakeLabel("No. of colors:", 8, 293);
  NIONumColors = new TNumIO(this);
  NIONumColors->SetParent(this);
  NIONumColors->SetBoundsRect(Rect(90, 289, 150, 310));
  NIONumColors->SetBeep(false);
  NIONumColors->SetDecPlaceSep(dsDot);
  NIONumColors->SetFixPointDecPlaces(2);
  NIONumColors->SetInputFormat(itInt);
  NIONumColors->SetRangeHigh(256);
  // This leaves the field practically without a lower limit, so 0 or a negative number can reach
  // the handler.
  NIONumColors->SetRangeLow(-static_cast<double>(uc_MaxDouble));
  // The same count that CreatePanels gives GFQuad. The text is set before OnChange is attached, so
  // it does not run the handler.
  NIONumColors->SetText("32");
  NIONumColors->OnChange = [this](TObject* S) { NIONumColorsChange(S); };

  MakeLabel("GridMode", 170, 293);
  CBoxGridMode = new TComboBox(this);
  CBoxGridMode->SetParent(this);
  CBoxGridMode->SetBoundsRect(Rect(230, 289, 345, 310));
  CBoxGridMode->SetStyle(csDropDownList);
  // The index of these items is cast to TGridMode in CBoxGridModeChange, so their order must match
  // that enum.
  for (const char* item : {"None", "Horizontal", "Vertical", "Both"}) CBoxGridMode->Items()->Add(item);
  CBoxGridMode->OnChange = [this](TObject* S) { CBoxGridModeChange(S); };
  MakeLabel("GridColor", 170, 318);
  CselGrid = MakeColSel(Rect(230, 314, 345, 336), clTeal, [this](TObject* S) { CselGridChange(S); });

  BButExit = demo::MakeButton(this, this, "Exit", Rect(450, 302, kColumnRight, 330),
                              [this](TObject* S) { BButExitClick(S); });
}

// The callers drop the result: the form owns the label and frees it.
TLabel* TFrmGrafFill::MakeLabel(const char* Caption, int X, int Y) {
  auto* l = new TLabel(this);
  l->SetParent(this);
  l->SetBounds(X, Y, 90, 14);
  l->SetCaption(Caption);
  return l;
}

// Item 0 is "None", in line with the gmNone that GFQuad starts with.
void TFrmGrafFill::FormShow(TObject*) { CBoxGridMode->SetItemIndex(0); }

void TFrmGrafFill::RGSelectClick(TObject*) { GFQuad->SetFillType(TGradType(RGSelect->ItemIndex())); }

void TFrmGrafFill::ColSel1Change(TObject*) { GFQuad->SetColorFirst(ColSel1->SelColor()); }

void TFrmGrafFill::ColSel2Change(TObject*) { GFQuad->SetColorLast(ColSel2->SelColor()); }

void TFrmGrafFill::SBToggleColorsClick(TObject*) {
  GFQuad->SetColorFlipped(!GFQuad->ColorFlipped());
  // The first colour is saved because the next line overwrites it. With yellow and fuchsia
  // selected, ColSel1 ends on fuchsia and ColSel2 on yellow.
  const TColor first = ColSel1->SelColor();
  ColSel1->SetSelColor(ColSel2->SelColor());
  ColSel2->SetSelColor(first);
}

// The panel keeps the step count within 1 to 255 itself.
void TFrmGrafFill::NIONumColorsChange(TObject*) {
  // Value() is rounded before the cast, since a cast alone would cut 31.9999 down to 31.
  GFQuad->SetNrColors(static_cast<int>(Round(NIONumColors->Value())));
}

void TFrmGrafFill::CselGridChange(TObject*) { GFQuad->SetGridColor(CselGrid->SelColor()); }

void TFrmGrafFill::CBoxGridModeChange(TObject*) {
  GFQuad->SetGridMode(TGridMode(CBoxGridMode->ItemIndex()));
}

void TFrmGrafFill::BButExitClick(TObject*) { Close(); }

}  // namespace quor::shadefill
