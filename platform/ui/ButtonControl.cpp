// The check box and the radio button, and the button control they share: its press, its
// keyboard and its caption beside the mark; radio buttons of one parent uncheck each other.
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/internal/StdCtrlsKit.h"
#include "platform/ui/internal/WidgetKit.h"

namespace quor {

using widget::FocusOnPress;
using widget::ShowsFocus;
// Turns mouse, space bar and accelerator input into one UserToggle call for both marks and paints
// their shared caption. A press only sets pressed_ for the look; the toggle comes on release, and
// only if the pointer is still inside or the space press began here. The descendants keep their
// own state, repaint on a change and call Click from their setters, so setting the state in code
// can click as well. Radio buttons find their group by walking the parent's controls.
TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetControlStyle(ControlStyle() - csClickEvents - csDoubleClicks);
  SetBounds(0, 0, 97, 17);
}

void TButtonControl::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TButtonControl::SetWordWrap(bool Value) {
  if (Value == word_wrap_) return;
  word_wrap_ = Value;
  Invalidate();
}

void TButtonControl::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && Enabled() && Showing()) {
    // Focus moves before the toggle, so handlers run with this control focused. Result 1 reports
    // the character as taken, and the early return keeps it from the inherited handling.
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
      SetFocus();
      UserToggle();
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::WndProc(Message);
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FocusOnPress(this);
    // tracking_ lasts until the button is released, while pressed_ follows whether the pointer is
    // inside. Dragging out and back in therefore resumes the press.
    tracking_ = true;
    pressed_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (tracking_) {
    const bool in = PtInRect(ClientRect(), Point(X, Y));
    if (in != pressed_) {
      pressed_ = in;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && tracking_) {
    tracking_ = false;
    // Decided before pressed_ is cleared. A press at (5, 5) released at (200, 5) on a 97 wide
    // control toggles nothing. The flags are settled before UserToggle, which may run handlers.
    const bool toggle = pressed_ && PtInRect(ClientRect(), Point(X, Y));
    pressed_ = false;
    Invalidate();
    if (toggle) UserToggle();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Key is tested after the inherited call, so a change made there through the reference counts.
  // Key repeat only sets the same flags again; the toggle waits for KeyUp.
  if (Key == VK_SPACE && Shift.Empty()) {
    space_down_ = true;
    pressed_ = true;
    Invalidate();
  }
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE && space_down_) {
    space_down_ = false;
    pressed_ = false;
    Invalidate();
    UserToggle();
  }
}

void TButtonControl::DoExit() {
  // Drops a space press still held when the focus leaves, so a later KeyUp finds space_down_ false
  // and does not toggle.
  space_down_ = false;
  pressed_ = false;
  TCustomControl::DoExit();
}

// The mark sits at the left (or right) edge, centred vertically; the caption beside it, with
// the focus rectangle around the caption.
void TButtonControl::PaintCaption(int MarkWidth, int& MarkLeft) {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  // The alignment is that of the caption, so left-justified text puts the mark on the right. With
  // width 97 and mark 12, MarkLeft is 85 and the text runs from 1 to 81; otherwise the text runs
  // from 16 to 96.
  const bool right = alignment_ == taLeftJustify;
  MarkLeft = right ? r.Right - MarkWidth : 0;
  TRect text = right ? Rect(1, 0, r.Right - MarkWidth - 4, r.Bottom)
                     : Rect(MarkWidth + 4, 0, r.Right - 1, r.Bottom);
  c->Font()->Assign(Font());
  theme::TCaptionFormat f;
  f.Layout = tlCenter;
  f.WordWrap = word_wrap_;
  theme::DrawCaption(c, text, Caption(), f, Enabled());
  // The focus rectangle keeps a pixel of room round the caption's glyphs.
  if (ShowsFocus(this) && !Caption().empty()) {
    const TSize s = theme::CaptionExtent(c, Caption(), f, text.Width());
    TRect fr = Bounds(text.Left - 2, (r.Height() - s.cy) / 2 - 1, s.cx + 4, s.cy + 2);
    IntersectRect(fr, fr, r);
    c->Brush()->SetColor(Color());
    c->DrawFocusRect(fr);
  }
}

// ---------------------------------------------------------------------------------------------
// TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

void TCheckBox::SetState(TCheckBoxState Value) {
  // An equal value stops here, so Click runs once per real change.
  if (Value == state_) return;
  state_ = Value;
  Invalidate();
  Click();
}

// With allow_grayed_ the cycle is unchecked, grayed, checked, unchecked. A grayed box leaves for
// checked even when allow_grayed_ is off.
void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked: SetState(allow_grayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCheckBox::Paint() {
  int x = 0;
  PaintCaption(theme::MarkSize, x);
  theme::CheckMark(Canvas(), x, (Height() - theme::MarkSize) / 2, state_, Enabled(), Pressed());
}

// ---------------------------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  SetTabStop(false);
}

void TRadioButton::SetChecked(bool Value) {
  if (Value == checked_) return;
  // Stored before the siblings are visited. Their SetChecked(false) returns ahead of the loop and
  // of Click, so the recursion is one level deep and only the newly checked button clicks, after
  // the group has settled.
  checked_ = Value;
  SetTabStop(Value);
  Invalidate();
  if (!Value) return;
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r != nullptr && r != this) {
        r->SetChecked(false);
        // Needed apart from SetChecked, which returns early for a sibling that is already
        // unchecked.
        r->SetTabStop(false);  // the group is one stop, at its checked button
      }
  Click();
}

// Arrows move the check (and the focus) to the next radio button of the parent.
void TRadioButton::KeyDown(Word& Key, TShiftState Shift) {
  TButtonControl::KeyDown(Key, Shift);
  const bool fwd = Key == VK_DOWN || Key == VK_RIGHT, back = Key == VK_UP || Key == VK_LEFT;
  TWinControl* p = Parent();
  if ((!fwd && !back) || p == nullptr) return;
  std::vector<TRadioButton*> group;
  std::vector<TWinControl*> order;
  p->GetTabOrderList(order);
  for (TWinControl* w : order)
    if (auto* r = dynamic_cast<TRadioButton*>(w); r != nullptr && r->Parent() == p && r->CanFocus())
      group.push_back(r);
  const auto it = std::find(group.begin(), group.end(), this);
  if (it == group.end() || group.size() < 2) return;
  const size_t n = group.size(), i = static_cast<size_t>(it - group.begin());
  // Wraps at both ends: with three buttons, forward from 2 gives 0 and back from 0 gives (0 + 3 -
  // 1) % 3 = 2. Adding n first keeps the unsigned index from going below zero.
  TRadioButton* next = group[fwd ? (i + 1) % n : (i + n - 1) % n];
  // Cleared only when a move really happens; a lone button leaves the arrow key to others.
  Key = 0;
  next->SetFocus();
  next->SetChecked(true);
}

void TRadioButton::Paint() {
  int x = 0;
  PaintCaption(12, x);
  theme::RadioMark(Canvas(), x, (Height() - 12) / 2, checked_, Enabled(), Pressed());
}

}  // namespace quor
