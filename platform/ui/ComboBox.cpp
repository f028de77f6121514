// The combo box and its drop-down list: the list drawn above the form's controls while it is
// open, owner-drawn items, and typing into or choosing from the list.
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <string>

#include "platform/core/ScopeGuard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/internal/StdCtrlsKit.h"
#include "platform/ui/internal/WidgetKit.h"

namespace quor {

using widget::Caret;
using widget::FocusOnPress;
using widget::PaintField;
using widget::PrevChar;
using widget::Typable;
// Draws a combo box field and runs its drop-down list as an overlay on the form. SetDroppedDown
// hands the form a TComboDropList, which reads the items, row height and drawing from the combo
// instead of keeping copies. A pick in the list returns through UserSelect, the path the arrow
// keys of the closed field also take, so both raise the same events. Index and text follow each
// other: setting the index writes the text, and typing looks the index up again, with
// setting_text_ breaking the circle. dropped_ is set after the overlay is installed and cleared in
// the list's Cancel.
constexpr int kComboButton = 17;

// The dropped-down list: drawn above the form's controls, it takes the input while it is up.
// A list longer than DropDownCount shows a vertical scroll bar at its right: a real scroll bar
// on the form for as long as the list is open, which the list hands the mouse it gets there.
class TComboDropList : public TFormOverlay {
 public:
  TComboDropList(TCustomForm* Form, TCustomComboBox* Combo) : form_(Form), combo_(Combo) {
    const int n = combo_->Items()->Count();
    // At least one row, so an empty list or a DropDownCount of 0 still opens a box one row high.
    visible_ = std::max(1, std::min(n, combo_->DropDownCount()));
    item_h_ = combo_->ItemHeight();
    const TPoint o = combo_->SurfaceOrigin();
    const int h = visible_ * item_h_ + 2;
    int top = o.Y + combo_->Height();
    // The list flips above the field only if it fits there. On a surface 600 high, a field at 560
    // that is 21 high with 8 rows of 16 needs 130: 581 + 130 passes 600 and 560 - 130 is 430, so
    // top becomes 430.
    if (top + h > form_->Surface()->Height() && o.Y - h >= 0) top = o.Y - h;
    bounds_ = quor::Bounds(o.X, top, combo_->Width(), h);
    hot_ = combo_->ItemIndex();
    // Puts the selected item on the last visible row where it can: with 20 items, 8 visible and
    // item 12 selected, top_ is 5. No selection gives -8, which is clamped to 0.
    top_ = std::clamp(hot_ - visible_ + 1, 0, std::max(0, n - visible_));
    if (n > visible_) MakeScrollBar(n);
  }
  TRect Bounds() const override { return bounds_; }
  void Paint(TCanvas* C) override {
    TRect r = bounds_;
    theme::Frame3D(C, r, cl3DDkShadow, cl3DDkShadow);
    const TRect list = ListRect();
    theme::FillSolid(C, list, clWindow);  // the scroll bar paints itself
    C->Font()->Assign(combo_->Font());
    {
      C->SetClipRect(list);
      const TScopeExit unclip([C] { C->ResetClipRect(); });
      // While this scope lasts the combo's Canvas() returns C, so DrawItem and an OnDrawItem
      // handler draw into the list and not into the field.
      const TValueScope drawing(combo_->draw_canvas_, C);
      for (int i = 0; i < visible_ && top_ + i < combo_->Items()->Count(); ++i) {
        const int idx = top_ + i;
        const TRect row = quor::Bounds(list.Left, list.Top + i * item_h_, list.Width(), item_h_);
        TOwnerDrawState state;
        if (idx == hot_) state += odSelected;
        combo_->DrawItem(idx, row, state);
      }
    }
    C->Brush()->SetStyle(bsSolid);
  }
  // A press on a row does nothing yet; MouseUp makes the choice. A press on the bar gives it the
  // form's capture, which is how BarHasMouse later knows where moves and the release belong.
  void MouseDown(TMouseButton Button, int X, int Y) override {
    if (bar_ && PtInRect(BarRect(), Point(X, Y))) {
      form_->SetCaptureControl(bar_.get());
      const TPoint p = OnBar(X, Y);
      bar_->InputMouseDown(Button, TShiftState{}, p.X, p.Y, false);
      return;
    }
    if (!PtInRect(bounds_, Point(X, Y))) form_->CloseOverlay();  // deletes this
  }
  void MouseMove(int X, int Y) override {
    if (BarHasMouse()) {
      const TPoint p = OnBar(X, Y);
      bar_->InputMouseMove(TShiftState{ssLeft}, p.X, p.Y);
      return;
    }
    const int i = ItemAt(X, Y);
    if (i >= 0 && i != hot_) SetHot(i);
  }
  void MouseUp(TMouseButton Button, int X, int Y) override {
    if (BarHasMouse()) {
      const TPoint p = OnBar(X, Y);
      bar_->InputMouseUp(Button, TShiftState{}, p.X, p.Y);
      form_->SetCaptureControl(nullptr);
      return;
    }
    const int i = ItemAt(X, Y);
    if (Button == mbLeft && i >= 0) Choose(i);
  }
  // Each notch scrolls three lines, as list boxes do.
  void MouseWheel(int WheelDelta, int, int) override {
    // Small deltas add up in wheel_: three of 40 make one notch, and 300 makes two notches and
    // leaves 60 for later.
    wheel_ += WheelDelta;
    for (; wheel_ >= 120; wheel_ -= 120) ScrollTo(top_ - 3);
    for (; wheel_ <= -120; wheel_ += 120) ScrollTo(top_ + 3);
  }
  void KeyDown(Word Key) override {
    const int n = combo_->Items()->Count();
    switch (Key) {
      case VK_UP: SetHot(std::max(0, hot_ - 1)); break;
      case VK_DOWN: SetHot(std::min(n - 1, hot_ + 1)); break;
      case VK_PRIOR: SetHot(std::max(0, hot_ - visible_)); break;
      case VK_NEXT: SetHot(std::min(n - 1, hot_ + visible_)); break;
      case VK_RETURN:
        if (hot_ >= 0)
          Choose(hot_);
        else
          form_->CloseOverlay();
        break;
      case VK_ESCAPE:
      case VK_F4: form_->CloseOverlay(); break;
      default: break;
    }
  }
  // The capture is given up first, since the form would otherwise keep a pointer to a bar that
  // dies with the list. dropped_ is false before OnCloseUp runs, so the handler sees a closed
  // combo.
  void Cancel() override {
    if (BarHasMouse()) form_->SetCaptureControl(nullptr);
    combo_->dropped_ = false;
    combo_->Invalidate();
    if (combo_->OnCloseUp) combo_->OnCloseUp(combo_);
  }

 private:
  void MakeScrollBar(int Count) {
    bar_ = std::make_unique<TScrollBar>(nullptr);
    bar_->SetTabStop(false);
    bar_->SetKind(sbVertical);
    const TRect r = BarRect();
    const TPoint o = form_->ClientSurfaceOrigin();
    bar_->SetBounds(r.Left - o.X, r.Top - o.Y, r.Width(), r.Height());
    bar_->SetParams(top_, 0, Count - 1);
    bar_->SetPageSize(visible_);
    bar_->SetLargeChange(visible_);
    // Set after the starting values, so those don't call back. Later changes of the bar move top_
    // and repaint the list.
    bar_->OnChange = [this](TObject*) {
      top_ = bar_->Position();
      form_->InvalidateSurface(bounds_);
    };
    bar_->SetParent(form_);
  }
  // Surface rectangles inside the frame: the bar at the right, the rows beside it.
  TRect BarRect() const {
    return Rect(bounds_.Right - 1 - widget::ScrollBarBreadth, bounds_.Top + 1, bounds_.Right - 1,
                bounds_.Bottom - 1);
  }
  TRect ListRect() const {
    return Rect(bounds_.Left + 1, bounds_.Top + 1, bar_ ? BarRect().Left : bounds_.Right - 1,
                bounds_.Bottom - 1);
  }
  TPoint OnBar(int X, int Y) const { return Point(X - BarRect().Left, Y - BarRect().Top); }
  bool BarHasMouse() const { return bar_ && form_->CaptureControl() == bar_.get(); }
  // Returns -1 outside the rows and on blank space below the last item. With bounds_.Top 100, rows
  // of 16 and top_ 5, Y 134 gives 33 / 16 = 2 and so item 7.
  int ItemAt(int X, int Y) const {
    if (!PtInRect(ListRect(), Point(X, Y))) return -1;
    const int i = top_ + (Y - bounds_.Top - 1) / item_h_;
    return i < combo_->Items()->Count() ? i : -1;
  }
  void ScrollTo(int Top) {
    top_ = std::clamp(Top, 0, std::max(0, combo_->Items()->Count() - visible_));
    if (bar_) bar_->SetPosition(top_);
    form_->InvalidateSurface(bounds_);
  }
  // Scrolls just far enough to show the new row: with rows 5 to 12 in view, item 13 makes top_ 6.
  // A negative index, as Down gives on an empty list, is ignored.
  void SetHot(int I) {
    if (I < 0) return;
    hot_ = I;
    if (hot_ < top_) ScrollTo(hot_);
    else if (hot_ >= top_ + visible_) ScrollTo(hot_ - visible_ + 1);
    form_->InvalidateSurface(bounds_);
  }
  // Closing comes before UserSelect, so the click and select handlers run without this list.
  void Choose(int I) {
    TCustomComboBox* combo = combo_;
    form_->CloseOverlay();  // deletes this; only locals from here on
    combo->UserSelect(I);
  }
  TCustomForm* form_;
  TCustomComboBox* combo_;
  TRect bounds_;
  int visible_ = 1, item_h_ = 16, hot_ = -1, top_ = 0, wheel_ = 0;
  std::unique_ptr<TScrollBar> bar_;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), items_(std::make_unique<TStringList>()) {
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetParentColor(false);
  // A release of the mouse must not raise Click here; UserSelect calls it when the selection
  // changes.
  SetControlStyle(ControlStyle() - csClickEvents - csDoubleClicks);
  items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() {
  items_->OnChange = nullptr;
  if (dropped_)
    if (TCustomForm* form = GetParentForm(this)) {
      // No user handler may run on a combo that is half destroyed. The list holds a bare pointer
      // to this combo, so it has to go first.
      OnCloseUp = nullptr;
      form->CloseOverlay();
    }
}

TStrings* TCustomComboBox::Items() const { return items_.get(); }
void TCustomComboBox::SetItems(TStrings* Value) { items_->Assign(Value); }

TCanvas* TCustomComboBox::Canvas() {
  return draw_canvas_ != nullptr ? draw_canvas_ : TCustomControl::Canvas();
}

// Measures on the field's own canvas, even while draw_canvas_ points at the list. Outside the
// owner-drawn styles the set height is ignored: a text height of 13 gives rows of 15.
int TCustomComboBox::ItemHeight() {
  if (OwnerDrawn()) return item_height_;
  TCanvas* c = TCustomControl::Canvas();
  c->Font()->Assign(Font());
  return c->TextHeight("Wg") + 2;
}

void TCustomComboBox::SetItemHeight(int Value) {
  // Heights below 1 are refused, as the list divides by the row height.
  if (Value < 1 || Value == item_height_) return;
  item_height_ = Value;
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Invalidate();
}

void TCustomComboBox::ItemsChanged() {
  if (item_index_ >= items_->Count()) SetItemIndex(-1);
  Invalidate();
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= items_->Count()) Value = -1;
  if (Value == item_index_) return;
  item_index_ = Value;
  {
    // Without the flag TextChanged would look the index up from the text, and with duplicate
    // strings could end on an earlier item than the one chosen.
    const TFlagScope setting(setting_text_);
    SetText(Value >= 0 ? items_->Strings(Value) : std::string());
  }
  Invalidate();
}

void TCustomComboBox::TextChanged() {
  if (!setting_text_ && style_ == csDropDown) item_index_ = items_->IndexOf(Text());
  Invalidate();
}

// Choosing the current item again raises nothing. SetItemIndex calls neither Click nor Select, so
// those events mark a choice by the user, not an index set by code.
void TCustomComboBox::UserSelect(int Index) {
  if (Index < 0 || Index >= items_->Count() || Index == item_index_) return;
  SetItemIndex(Index);
  Click();
  Select();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* c = Canvas();
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  const bool selected = State.Contains(odSelected);
  theme::FillSolid(c, Rect, selected ? clHighlight : Color());
  c->Font()->Assign(Font());
  if (selected)
    c->Font()->SetColor(clHighlightText);
  else if (!Enabled())
    c->Font()->SetColor(clGrayText);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(Rect.Left + 2, Rect.Top + (Rect.Height() - c->TextHeight("Wg")) / 2,
             items_->Strings(Index));
  c->Brush()->SetStyle(bsSolid);
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == dropped_) return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !Showing()) return;
  if (!Value) {
    form->CloseOverlay();
    return;
  }
  // The handler may fill the list here, before the overlay counts the items.
  DropDown();
  form->SetOverlay(std::make_unique<TComboDropList>(form, this));
  dropped_ = true;
  Invalidate();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FocusOnPress(this);
  // An editable field opens only from its button: at width 145 that is X from 126 on. The other
  // styles open from anywhere.
  if (style_ != csDropDown || X >= Width() - kComboButton - 2) SetDroppedDown(!dropped_);
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt))) {
    SetDroppedDown(!dropped_);
    Key = 0;
    return;
  }
  const int n = items_->Count();
  int next = item_index_;
  switch (Key) {
    // With nothing selected, -1, Up and Down both lead to item 0; at either end the index stays
    // and UserSelect does nothing.
    case VK_UP: next = std::max(0, item_index_ - 1); break;
    case VK_DOWN: next = std::min(n - 1, item_index_ + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    case VK_LEFT:
    case VK_RIGHT:
      if (style_ == csDropDown) return;
      next = Key == VK_LEFT ? std::max(0, item_index_ - 1) : std::min(n - 1, item_index_ + 1);
      break;
    default: return;
  }
  Key = 0;
  if (n > 0) UserSelect(next);
}

// An editable combo box takes typed text at the end of its field.
void TCustomComboBox::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0 || style_ != csDropDown) return;
  std::string t = Text();
  if (Key == 8) {
    if (t.empty()) return;
    t.erase(static_cast<size_t>(PrevChar(t, static_cast<int>(t.size()))));
  } else if (Typable(Key)) {
    t += Key;
  } else {
    return;
  }
  Key = 0;
  SetText(t);
  Change();
}

void TCustomComboBox::DoExit() {
  SetDroppedDown(false);
  TCustomControl::DoExit();
}

void TCustomComboBox::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TCustomComboBox::Paint() {
  TCanvas* c = TCustomControl::Canvas();
  TRect r = ClientRect();
  PaintField(c, r, bsSingle, Enabled() ? Color() : clBtnFace);
  TRect button = Rect(r.Right - kComboButton, r.Top, r.Right, r.Bottom);
  TRect face = button;
  if (dropped_) {
    theme::Frame3D(c, face, clBtnShadow, clBtnShadow);
    theme::FillSolid(c, face, clBtnFace);
    OffsetRect(face, 1, 1);
  } else {
    theme::ButtonFace(c, face, false);
  }
  theme::Arrow(c, face, theme::arDown, Enabled());
  const TRect field = Rect(r.Left + 1, r.Top + 1, button.Left - 1, r.Bottom - 1);
  // While the list is open the highlight belongs to its rows, so the field drops its own.
  const bool list_focus = Focused() && style_ != csDropDown && !dropped_;
  c->SetClipRect(field);
  if (OwnerDrawn()) {
    if (item_index_ >= 0) {
      TOwnerDrawState state{odComboBoxEdit};
      if (list_focus) state += TOwnerDrawState{odSelected, odFocused};
      if (!Enabled()) state += odDisabled;
      DrawItem(item_index_, field, state);
    }
  } else {
    c->Font()->Assign(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    if (list_focus) {
      theme::FillSolid(c, field, clHighlight);
      c->Font()->SetColor(clHighlightText);
    }
    c->Brush()->SetStyle(bsClear);
    c->TextOut(r.Left + theme::TextMargin, field.Top + (field.Height() - c->TextHeight("Wg")) / 2, Text());
  }
  c->ResetClipRect();
  if (list_focus) {
    c->Brush()->SetColor(clHighlight);
    c->DrawFocusRect(field);
  } else if (Focused() && style_ == csDropDown) {
    c->Font()->Assign(Font());
    // Typing goes to the end of the text, so the caret stands there; a longer text leaves it at
    // the right edge of the field.
    const int x = r.Left + theme::TextMargin + c->TextWidth(Text());
    Caret(c, std::min(x, field.Right - 1), field.Top + 1, field.Height() - 2);
  }
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace quor
