// The colour selector: its slot table, the search by RGB value, the colour dialog behind a
// user-definable bar, and the drawing of one item.
#include "controls/Quor_ColSel.h"

#include <cmath>
#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/ui/ColorDialog.h"

namespace quor {

namespace {

// Keeps a fixed array of colour slots and shows the first num_colors_ of them as combo box items,
// item n standing for slot n + 1. A new colour comes in through SetSelColor or the dialog opened
// in DropDown and passes through PutColor and NameChanged, where a handler may replace the name
// before it reaches the slot and the list. RebuildList, SetSelColor and Click keep selected_slot_
// and the list's item index in step. DropDown receives no position, so it relies on what MouseMove
// noted before.
constexpr TColor kPredefined[TColSel::PredefinedSlots] = {
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed,
    clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite, clMoneyGreen, clSkyBlue, clCream,
    clMedGray, clActiveBorder, clActiveCaption, clAppWorkSpace, clBackground, clBtnFace,
    clBtnHighlight, clBtnShadow, clBtnText, clCaptionText, clDefault, clGrayText, clHighlight,
    clHighlightText, clInactiveBorder, clInactiveCaption, clInactiveCaptionText, clInfoBk,
    clInfoText, clMenu, clMenuText, clNone, clScrollBar, cl3DDkShadow, cl3DLight, clWindow,
    clWindowFrame, clWindowText};

// A light colour gets a black marker, a dark one a white marker.
bool IsLight(TColor C) {
  // Green weighs double, and white gives exactly 255. Pure green reaches about 180.3 and just
  // counts as light; pure red reaches 127.5 and counts as dark.
  const TColor rgb = ColorToRGB(C);
  const double r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  return std::sqrt(r * r + b * b + 2 * g * g) / 2 > 180;
}

}  // namespace

TColSel::TColSel(TComponent* AOwner) : TCustomComboBox(AOwner) {
  for (int i = 0; i < PredefinedSlots; ++i) {
    slots_[i].Color = kPredefined[i];
    slots_[i].Name = ColorToString(kPredefined[i]);
  }
  SetStyle(csOwnerDrawFixed);
  RebuildList();
}

void TColSel::Loaded() {
  TCustomComboBox::Loaded();
  RebuildList();
}

void TColSel::RebuildList() {
  TStrings* items = Items();
  items->BeginUpdate();
  items->Clear();
  for (int i = 0; i < num_colors_; ++i) items->Add(slots_[i].Name);
  items->EndUpdate();
  // Refilling the list drops its selection, so it is set again here; slots count from 1, items
  // from 0.
  SetItemIndex(selected_slot_ - 1);
}

void TColSel::SetNumColors(int Value) {
  // The bound keeps the loops over num_colors_ inside slots_. Slot 1 is selected afterwards
  // because the old slot may lie past the end of a shortened list.
  if (Value < 1 || Value > MaxSlots) return;
  num_colors_ = Value;
  selected_slot_ = 1;
  RebuildList();
}

void TColSel::SetColorBarWidth(int Value) {
  if (Value < 0 || Value == color_bar_width_) return;
  color_bar_width_ = Value;
  Invalidate();
}

bool TColSel::UserDefinable(int Item) const {
  return Item >= 0 && Item < MaxSlots && user_definable_[Item];
}

void TColSel::AllowUserColors() {
  user_definable_.fill(true);
  Invalidate();
}

TColor TColSel::SlotColor(int Slot) const {
  return Slot >= 1 && Slot <= MaxSlots ? slots_[Slot - 1].Color : clBlack;
}

std::string TColSel::SlotName(int Slot) const {
  return Slot >= 1 && Slot <= MaxSlots ? slots_[Slot - 1].Name : "clBlack";
}

void TColSel::NameChanged(int Slot, std::string Name) {
  // The handler gets the local copy by reference, so whatever it leaves in Name goes to both the
  // slot and the list.
  if (OnColorNameChange) OnColorNameChange(this, Name);
  slots_[Slot - 1].Name = Name;
  if (Slot <= Items()->Count()) Items()->SetStrings(Slot - 1, Name);
}

void TColSel::PutColor(int Slot, TColor C) {
  // Stored before the event, so a handler that calls SlotColor already gets the new colour. The
  // colour is kept as given; only its name comes from the resolved RGB value.
  slots_[Slot - 1].Color = C;
  NameChanged(Slot, ColorToString(ColorToRGB(C)));
}

void TColSel::SetSelColor(TColor Value) {
  // Both sides are resolved to RGB, so a system colour can match a fixed one.
  const TColor rgb = ColorToRGB(Value);
  int found = 0;
  for (int s = 1; s <= num_colors_ && found == 0; ++s)
    if (ColorToRGB(slots_[s - 1].Color) == rgb) found = s;
  if (found != 0) {
    selected_slot_ = found;
    // Selecting an existing slot raises the name event too, with the name it already has.
    NameChanged(found, slots_[found - 1].Name);
    SetItemIndex(found - 1);
  } else {
    PutColor(selected_slot_, Value);
  }
  Invalidate();
}

void TColSel::Click() {
  // An index of -1 means no item is selected; the previous slot then stays.
  if (ItemIndex() >= 0) selected_slot_ = ItemIndex() + 1;
  TCustomComboBox::Click();
}

void TColSel::MouseMove(TShiftState Shift, int X, int Y) {
  mouse_on_bar_ = X < color_bar_width_;
  TCustomComboBox::MouseMove(Shift, X, Y);
}

// A press on the bar of a user-definable item picks that slot's colour in the colour dialog
// before the list opens.
void TColSel::DropDown() {
  const int item = ItemIndex();
  if (mouse_on_bar_ && UserDefinable(item)) {
    const int slot = item + 1;
    auto dialog = std::make_unique<TColorDialog>(this);
    dialog->SetColor(slots_[slot - 1].Color);
    if (dialog->Execute()) PutColor(slot, dialog->Color());
    // The dialog is destroyed before the list opens, not at the end of the block.
    dialog.reset();
    Invalidate();
  }
  TCustomComboBox::DropDown();
}

void TColSel::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (Index < 0 || Index >= MaxSlots) return;
  TCanvas* c = Canvas();
  // The brush and font colours are saved here and put back at the end, since the canvas is shared
  // with the caller.
  const TColor brush = c->Brush()->Color();
  const TColor font = c->Font()->Color();
  const TSlot& slot = slots_[Index];
  const int L = Rect.Left, T = Rect.Top, B = Rect.Bottom;
  const bool enabled = Enabled();
  c->Brush()->SetStyle(bsSolid);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(clBlack);
  if (color_bar_width_ > 0) {
    if (enabled) {
      c->Brush()->SetColor(slot.Color);
    } else {
      c->Pen()->SetColor(clSilver);
      c->Brush()->SetColor(clSilver);
      c->Rectangle(L - 1, T - 1, L + color_bar_width_ + 3, B + 1);
      c->Pen()->SetColor(clGray);
    }
    c->Rectangle(L + 3, T + 2, L + color_bar_width_ + 3, B - 2);
    // The marker reaches from L + 5 to L + 11, so narrower bars go without it. The last point
    // repeats the first to close the outline.
    if (user_definable_[Index] && color_bar_width_ > 11 && enabled) {
      c->Pen()->SetColor(IsLight(slot.Color) ? clBlack : clWhite);
      c->Polyline({Point(L + 5, T + 4), Point(L + 5, B - 5), Point(L + 8, B - 5),
                   Point(L + 11, B - 8), Point(L + 11, T + 7), Point(L + 8, T + 4),
                   Point(L + 5, T + 4)});
      c->Pen()->SetColor(clBlack);
    }
  }
  c->Font()->Assign(Font());
  c->Font()->SetColor(enabled ? clBlack : clGray);
  c->Brush()->SetColor(enabled ? Color() : clSilver);
  TRect text = Rect;
  text.Left = L + color_bar_width_ + 3;
  // Centres the name vertically: a row 20 high with text 13 high starts the text 3 below the top.
  c->TextRect(text, text.Left + 3, (B - T - c->TextHeight(slot.Name)) / 2 + T, slot.Name);
  c->Brush()->SetColor(brush);
  c->Font()->SetColor(font);
}

}  // namespace quor
