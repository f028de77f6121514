// Labels, push buttons, check boxes, radio buttons, group boxes, scroll bars, edits, memos and
// combo boxes: their painting in the classic look and their mouse and keyboard behaviour.
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetKit.h"

namespace quor {

using widget::DivRound;
using widget::FocusOnPress;

namespace {

// The focus rectangle of buttons and check boxes is only drawn while the form is active.
bool ShowsFocus(const TWinControl* C) { return C->Focused(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + csReplicatable);
  SetBounds(0, 0, 65, 13);
}

// AdjustBounds measures and Paint draws with this same bundle of settings, so the size fitted to
// the caption matches the way it is later broken and placed.
theme::TCaptionFormat TCustomLabel::Format() const {
  return theme::TCaptionFormat{alignment_, layout_, word_wrap_, show_accel_char_};
}

// Turning the option on refits the label at once. Turning it off leaves the present size, because
// AdjustBounds returns early when auto_size_ is false.
void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == auto_size_) return;
  auto_size_ = Value;
  AdjustBounds();
}

// Alignment does not change the text's extent, so a repaint is enough. AdjustBounds reads it later
// to decide which edge stays put when the width changes.
void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == layout_) return;
  layout_ = Value;
  Invalidate();
}

// The repaint is asked for even if AdjustBounds leaves the size alone, since with auto-size off
// the same rectangle can still hold differently broken lines.
void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == word_wrap_) return;
  word_wrap_ = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == show_accel_char_) return;
  show_accel_char_ = Value;
  AdjustBounds();
  Invalidate();
}

// The label asks to be told when the control is freed, and Notification then drops the pointer.
// The old registration is removed before the new one is made, so setting the same control twice
// ends with it registered, and null just detaches.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (focus_control_ != nullptr) focus_control_->RemoveFreeNotification(this);
  focus_control_ = Value;
  if (focus_control_ != nullptr) focus_control_->FreeNotification(this);
}

// Without this the accelerator code in WndProc would call CanFocus on a control that has been
// destroyed.
void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == focus_control_) focus_control_ = nullptr;
}

// A new width changes where wrapped lines break, so the height has to be fitted again.
// AdjustBounds itself calls SetBounds, and adjusting_ keeps that inner call from starting another
// round.
void TCustomLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!adjusting_ && word_wrap_) AdjustBounds();
}

// AdjustBounds does nothing while csLoading is set, so property changes made during loading leave
// the size alone and the fit is made here.
void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

// A wrapped label keeps its width and fits its height; otherwise the text's extent decides,
// and a right-aligned label keeps its right edge.
void TCustomLabel::AdjustBounds() {
  // The size is left alone in three cases: auto-size is off, this call comes from the SetBounds
  // below, or the label is still loading and its properties are incomplete.
  if (!auto_size_ || adjusting_ || ComponentState().Contains(csLoading)) return;
  TCanvas* c = Canvas();
  // The canvas measures with whatever font it holds, so the label's own font has to be set before
  // CaptionExtent.
  c->Font()->Assign(Font());
  std::string text = Caption();
  // An empty caption is measured as one space, which keeps the height of a text line instead of
  // letting the label collapse.
  if (text.empty()) text = " ";
  const TSize s = theme::CaptionExtent(c, text, Format(), Width());
  // The side an alignment stretches stays as the alignment made it.
  const TAlign a = Align();
  const int w = word_wrap_ || a == alTop || a == alBottom || a == alClient ? Width() : s.cx;
  const int h = a == alLeft || a == alRight || a == alClient ? Height() : s.cy;
  // With right justification the left edge moves so that the right edge stays. A label at Left 100
  // with Width 65 whose text needs 40 goes to 100 + 65 - 40 = 125, and its right edge is still
  // 165.
  int l = Left();
  if (!word_wrap_ && alignment_ == taRightJustify) l = Left() + Width() - w;
  // The flag is reset on both ways out. If it stayed set after an exception, later calls would
  // return at the top and the label would stop fitting its text.
  adjusting_ = true;
  try {
    SetBounds(l, Top(), w, h);
  } catch (...) {
    adjusting_ = false;
    throw;
  }
  adjusting_ = false;
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  if (!transparent_) theme::FillSolid(c, r, Color());
  c->Font()->Assign(Font());
  theme::DrawCaption(c, r, Caption(), Format(), Enabled());
}

// Alt+x for the "&x" of the caption focuses FocusControl.
void TCustomLabel::WndProc(TMessage& Message) {
  // The key is taken only if the label shows accelerators, has a target, the character matches and
  // the target can take the focus. Otherwise the message goes on to the base class with Result
  // untouched.
  if (Message.Msg == CM_DIALOGCHAR && show_accel_char_ && focus_control_ != nullptr) {
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && focus_control_->CanFocus()) {
      focus_control_->SetFocus();
      Message.Result = 1;
      return;
    }
  }
  TGraphicControl::WndProc(Message);
}

// ---------------------------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetControlStyle(ControlStyle() - csDoubleClicks);
}

void TButton::SetDefault(bool Value) {
  if (Value == default_) return;
  default_ = Value;
  Invalidate();
}

// While a button has the focus, that button alone answers Enter, whatever the Default flags say.
// With OK as the default and Cancel focused, this is true for Cancel and false for OK. When
// another kind of control is active, or there is no form, the button's own flag decides.
bool TButton::ActiveDefault() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return default_;
  TWinControl* active = form->ActiveControl();
  if (dynamic_cast<TButton*>(active) != nullptr) return active == this;
  return default_;
}

// The form's modal result is set before the base Click, so code that runs from there finds it in
// place and can still change it. A button with mrNone leaves the form's result alone.
void TButton::Click() {
  if (modal_result_ != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modal_result_);
  TCustomControl::Click();
}

void TButton::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && CanFocus()) {
    if (IsAccel(static_cast<Word>(Message.WParam), Caption())) {
      Click();
      Message.Result = 1;
      return;
    }
  }
  // Enter goes to the acting default button and Escape to the one marked cancel, both through
  // Click as for a mouse press. The key is not passed to the base class in either case, and Result
  // stays as it was unless the button acted.
  if (Message.Msg == CM_DIALOGKEY) {
    const Word key = static_cast<Word>(Message.WParam);
    if (((key == VK_RETURN && ActiveDefault()) || (key == VK_ESCAPE && cancel_)) && CanFocus()) {
      Click();
      Message.Result = 1;
    }
    return;
  }
  TCustomControl::WndProc(Message);
}

// MouseMove calls this for each movement while tracking, so the early return avoids repainting
// when the state has not changed.
void TButton::SetPressed(bool Value) {
  if (Value == pressed_) return;
  pressed_ = Value;
  Invalidate();
}

// tracking_ says that the press began on this button, while pressed_ says how it looks now. The
// two differ when the pointer is dragged off with the button held.
void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FocusOnPress(this);
    tracking_ = true;
    SetPressed(true);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Dragging off the button lets it pop up and dragging back pushes it in again, as long as the
// press began here.
void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (tracking_) SetPressed(PtInRect(ClientRect(), Point(X, Y)));
  TCustomControl::MouseMove(Shift, X, Y);
}

// Click is not called here, unlike in KeyUp. The button keeps csClickEvents in its style, which
// TButtonControl and TScrollBar take out of theirs.
void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    tracking_ = false;
    SetPressed(false);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// The base class runs first and gets Key by reference, so a handler can clear it and stop the
// space from pressing the button. Space with a modifier held is ignored.
void TButton::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE && Shift.Empty()) {
    space_down_ = true;
    SetPressed(true);
  }
}

// The click comes on release, and only if the press was seen here too. A space pressed in another
// control and released after the focus moved does nothing. The state is reset before Click,
// because a handler may move the focus or close the form.
void TButton::KeyUp(Word& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE && space_down_) {
    space_down_ = false;
    SetPressed(false);
    Click();
  }
}

namespace {

// The default button's frame moves to a focused button and back: repaint the defaults.
void InvalidateDefaultButtons(TWinControl* Root) {
  // Controls can be nested in panels and group boxes, so the search goes down through every
  // windowed child. Buttons without the Default flag are skipped.
  for (int i = 0; i < Root->ControlCount(); ++i) {
    TControl* c = Root->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c); b != nullptr && b->Default()) b->Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(c)) InvalidateDefaultButtons(w);
  }
}

}  // namespace

// Focus on this button changes what ActiveDefault returns for the form's default button, which
// must redraw without its extra frame. DoExit does the same to bring the frame back.
void TButton::DoEnter() {
  if (TCustomForm* form = GetParentForm(this)) InvalidateDefaultButtons(form);
  TCustomControl::DoEnter();
}

// Leaving the button abandons a space press in progress, so the later key release cannot click it.
void TButton::DoExit() {
  space_down_ = false;
  SetPressed(false);
  if (TCustomForm* form = GetParentForm(this)) InvalidateDefaultButtons(form);
  TCustomControl::DoExit();
}

void TButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  const bool focused = ShowsFocus(this);
  // The default (or focused) button carries an extra dark frame.
  const bool framed = ActiveDefault() || focused;
  if (framed) theme::Frame3D(c, r, cl3DDkShadow, cl3DDkShadow);
  if (pressed_ && framed) {
    // Inside the dark frame a pressed button shows a flat shadow line.
    theme::Frame3D(c, r, clBtnShadow, clBtnShadow);
    theme::FillSolid(c, r, clBtnFace);
  } else {
    theme::ButtonFace(c, r, pressed_);
  }
  // The content moves one pixel right and down while pressed, which gives the impression of the
  // face being pushed in.
  if (pressed_) OffsetRect(r, 1, 1);
  PaintContent(r);
  if (focused) {
    // The focus rectangle starts again from the client area, so it stays still while the caption
    // shifts. On a 75 by 25 button it runs from (4, 4) to (71, 21).
    TRect f = ClientRect();
    InflateRect(f, -4, -4);
    c->Brush()->SetColor(clBtnFace);
    c->DrawFocusRect(f);
  }
}

// Paint passes the face already shifted for the pressed state, so nothing here needs to look at
// pressed_. The font's own colour is replaced by clBtnText.
void TButton::PaintContent(TRect Face) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Font()->SetColor(clBtnText);
  theme::TCaptionFormat f;
  f.Alignment = taCenter;
  f.Layout = tlCenter;
  theme::DrawCaption(c, Face, Caption(), f, Enabled());
}

// ---------------------------------------------------------------------------------------------
// TButtonControl

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  // csClickEvents is taken out because the check box and the radio button call Click themselves
  // when their state changes. Left in, one mouse click could be reported twice.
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

// The accelerator acts like a click with the mouse: the control takes the focus first and is
// toggled after, so handlers run from the toggle find it focused.
void TButtonControl::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && Enabled() && Showing()) {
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
    tracking_ = true;
    pressed_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// The mark looks pressed only while the pointer is over the control, and a repaint is asked for
// just when that changes.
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

// The toggle needs a press that began here and a release inside, so dragging off before letting go
// cancels it. The pressed look is cleared before UserToggle, since that can run handlers that see
// or repaint the control.
void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && tracking_) {
    tracking_ = false;
    const bool toggle = pressed_ && PtInRect(ClientRect(), Point(X, Y));
    pressed_ = false;
    Invalidate();
    if (toggle) UserToggle();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE && Shift.Empty()) {
    space_down_ = true;
    pressed_ = true;
    Invalidate();
  }
}

// space_down_ ties the release to a press seen by this control. DoExit clears it, so a space held
// while the focus moves away does not toggle anything.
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
  space_down_ = false;
  pressed_ = false;
  TCustomControl::DoExit();
}

// The mark sits at the left (or right) edge, centred vertically; the caption beside it, with
// the focus rectangle around the caption.
void TButtonControl::PaintCaption(int MarkWidth, int& MarkLeft) {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  // The alignment describes the caption's side, so taLeftJustify puts the mark at the right. For a
  // radio button 113 wide with a mark of 12, the mark then starts at 101 and the text runs from 1
  // to 97. Otherwise the mark starts at 0 and the text runs from 16 to 112.
  const bool right = alignment_ == taLeftJustify;
  MarkLeft = right ? r.Right - MarkWidth : 0;
  TRect text = right ? Rect(1, 0, r.Right - MarkWidth - 4, r.Bottom)
                     : Rect(MarkWidth + 4, 0, r.Right - 1, r.Bottom);
  c->Font()->Assign(Font());
  theme::TCaptionFormat f;
  f.Layout = tlCenter;
  f.WordWrap = word_wrap_;
  theme::DrawCaption(c, text, Caption(), f, Enabled());
  // The rectangle hugs the text as measured, one pixel larger on each side, and is cut to the
  // client area. With a height of 17 and text 13 high it starts at (17 - 13) / 2 - 1 = 1 and is 15
  // high. An empty caption gets none.
  if (ShowsFocus(this) && !Caption().empty()) {
    const TSize s = theme::CaptionExtent(c, Caption(), f, text.Width());
    TRect fr = Bounds(text.Left - 1, (r.Height() - s.cy) / 2 - 1, s.cx + 2, s.cy + 2);
    IntersectRect(fr, fr, r);
    c->Brush()->SetColor(Color());
    c->DrawFocusRect(fr);
  }
}

// ---------------------------------------------------------------------------------------------
// TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

// Both code and the user's toggling come through here, so Click is raised for an assignment from
// code too. The new state is stored first, so a handler reads the right value, and setting the
// present state raises nothing.
void TCheckBox::SetState(TCheckBoxState Value) {
  if (Value == state_) return;
  state_ = Value;
  Invalidate();
  Click();
}

// With grayed allowed the cycle is unchecked, grayed, checked, unchecked. Without it the box
// alternates between two states, but a grayed state set from code still leads to checked.
void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked: SetState(allow_grayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCheckBox::Paint() {
  int x = 0;
  // PaintCaption decides which side the mark is on and returns its left edge in x, so it has to
  // run before the mark is drawn.
  PaintCaption(theme::MarkSize, x);
  theme::CheckMark(Canvas(), x, (Height() - theme::MarkSize) / 2, state_, Enabled(), Pressed());
}

// ---------------------------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  // An unchecked radio button is no tab stop. SetChecked turns the stop on together with the
  // check, so Tab lands on the chosen button of a group.
  SetTabStop(false);
}

// Checking one button unchecks the other radio buttons directly under the same parent; those
// inside a nested container form a group of their own. The inner calls pass false and return
// before the loop, so they neither recurse nor raise Click.
void TRadioButton::SetChecked(bool Value) {
  if (Value == checked_) return;
  checked_ = Value;
  SetTabStop(Value);
  Invalidate();
  if (!Value) return;
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r != nullptr && r != this) {
        // SetChecked returns early for a button that is already unchecked and would leave its tab
        // stop as it was, hence the separate SetTabStop call.
        r->SetChecked(false);
        r->SetTabStop(false);  // the group is one stop, at its checked button
      }
  // Click comes last, when the siblings are already cleared, so a handler sees exactly this button
  // checked among them.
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
  // The tab order decides what counts as next. Buttons of other parents and those that cannot take
  // the focus are left out, so the arrows skip disabled ones.
  for (TWinControl* w : order)
    if (auto* r = dynamic_cast<TRadioButton*>(w); r != nullptr && r->Parent() == p && r->CanFocus())
      group.push_back(r);
  const auto it = std::find(group.begin(), group.end(), this);
  // With fewer than two candidates there is nowhere to go, and Key is left as it is for others to
  // handle.
  if (it == group.end() || group.size() < 2) return;
  const size_t n = group.size(), i = static_cast<size_t>(it - group.begin());
  // The index wraps at both ends. With three buttons, forward from 2 gives 3 % 3 = 0 and back from
  // 0 gives (0 + 3 - 1) % 3 = 2. Adding n first keeps the unsigned index from going below zero.
  TRadioButton* next = group[fwd ? (i + 1) % n : (i + n - 1) % n];
  Key = 0;
  next->SetFocus();
  next->SetChecked(true);
}

void TRadioButton::Paint() {
  int x = 0;
  PaintCaption(12, x);
  theme::RadioMark(Canvas(), x, (Height() - 12) / 2, checked_, Enabled(), Pressed());
}

// ---------------------------------------------------------------------------------------------
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + csAcceptsControls);
  SetBounds(0, 0, 185, 105);
}

// The height is that of a sample with a tall letter and a descender, not of the caption, so it
// stays the same for any caption. A canvas of its own lets this const method measure without
// touching the control's canvas.
int TCustomGroupBox::CaptionHeight() const {
  TCanvas probe;
  probe.Font()->Assign(Font());
  return probe.TextHeight("Wg");
}

// Aligned children start below the caption and inside the frame. If the base leaves 185 by 105
// alone and the caption is 13 high, the result is (2, 15) to (183, 103).
void TCustomGroupBox::AdjustClientRect(TRect& Rect) const {
  TCustomControl::AdjustClientRect(Rect);
  Rect.Top += CaptionHeight();
  InflateRect(Rect, -2, -2);
}

// The font sets the caption's height and with it the top of the area for children, so they must be
// laid out again.
void TCustomGroupBox::FontChanged() {
  TCustomControl::FontChanged();
  Realign();
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  const int h = CaptionHeight();
  // The frame starts at half the caption's height, so its top line runs through the middle of the
  // text: for a height of 13 it lies at y 6.
  theme::EtchedFrame(c, Rect(0, h / 2, Width(), Height()));
  if (Caption().empty()) return;
  c->Font()->Assign(Font());
  theme::TCaptionFormat f;
  const TSize s = theme::CaptionExtent(c, Caption(), f, Width());
  // The caption starts 8 pixels in and is limited to leave 8 pixels at the right, so a long one
  // does not run over the frame's corner.
  const TRect text = Bounds(8, 0, std::min(s.cx, Width() - 16), h);
  // Filling behind the caption, one pixel wider on each side, opens a gap in the frame's line. It
  // has to come after the frame and before the text.
  theme::FillSolid(c, Rect(text.Left - 1, 0, text.Right + 1, h), Color());
  theme::DrawCaption(c, text, Caption(), f, Enabled());
}

// ---------------------------------------------------------------------------------------------
// TScrollBar

namespace {

constexpr uintptr_t kRepeatTimer = 1;
// A held arrow or track steps once at the press, waits the longer delay, and then repeats at the
// shorter interval. WMTimer makes the switch at its first tick.
constexpr uint32_t kRepeatDelay = 400;
constexpr uint32_t kRepeatInterval = 100;
constexpr int kMinThumb = 8;

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetControlStyle(ControlStyle() - csDoubleClicks - csClickEvents);
  SetBounds(0, 0, 121, 17);
}

// Because the sides are swapped here, a caller who wants a certain size must set it after the
// kind. A new bar of 121 by 17 becomes 17 by 121 when turned vertical.
void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == kind_) return;
  kind_ = Value;
  // The bar turns: width and height swap, as the designer does.
  SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

// With a page size the last position is the one where the page ends exactly at the maximum. A
// range of 0 to 100 with a page of 10 stops at 91, which shows 91 to 100. Without a page size the
// position can reach the maximum itself.
int TScrollBar::MaxPosition() const {
  return page_size_ > 0 ? std::max(min_, max_ - page_size_ + 1) : max_;
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // The check comes before any assignment, so a rejected call leaves the bar as it was. A page may
  // cover the whole range but no more: a page of 10 fits 0 to 9 and is refused for 0 to 8.
  if (AMax < AMin || (page_size_ > 0 && page_size_ - 1 > AMax - AMin))
    throw EInvalidOperation("Scrollbar property out of range");
  const bool range_changed = AMin != min_ || AMax != max_;
  min_ = AMin;
  max_ = AMax;
  // Unlike a bad range, a position outside the range is not an error and is pulled to the nearest
  // end.
  APosition = std::clamp(APosition, min_, MaxPosition());
  if (range_changed) Invalidate();
  if (APosition == position_) return;
  // The new position is stored before Change, so the handler can read it. Change is not raised
  // when only the range moved.
  position_ = APosition;
  Invalidate();
  Change();
}

void TScrollBar::SetPageSize(int Value) {
  if (Value == page_size_) return;
  if (Value < 0 || Value - 1 > max_ - min_)
    throw EInvalidOperation("Scrollbar property out of range");
  page_size_ = Value;
  Invalidate();
  // A larger page lowers MaxPosition, so the position may need to move. With a range of 0 to 100
  // and position 100, setting a page of 10 brings it to 91 and raises Change.
  SetParams(position_, min_, max_);
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

// Arrows, paging, dragging and keys all pass through here. The target is computed and clamped,
// then Scroll hands it by reference to OnScroll, which may alter it before it becomes the
// position. scEndScroll keeps the present position and serves to tell the handler that the gesture
// is over.
void TScrollBar::DoScroll(TScrollCode Code, int NewPos) {
  int pos = position_;
  switch (Code) {
    case scLineUp: pos -= small_change_; break;
    case scLineDown: pos += small_change_; break;
    case scPageUp: pos -= large_change_; break;
    case scPageDown: pos += large_change_; break;
    case scPosition:
    case scTrack: pos = NewPos; break;
    case scTop: pos = min_; break;
    case scBottom: pos = MaxPosition(); break;
    case scEndScroll: break;
  }
  pos = std::clamp(pos, min_, MaxPosition());
  Scroll(Code, pos);
  SetPosition(pos);
}

// The arrows are square unless the bar is too short for two of them, in which case they share its
// length. A bar of 121 by 17 has arrows of 17; one of 20 by 17 has two of 10 and no track.
int TScrollBar::ArrowLength() const {
  const int len = Length(), br = Breadth();
  return len < 2 * br ? len / 2 : br;
}

// The thumb's share of the track is the page's share of the range. On a track of 87, a page of 50
// in 0 to 100 gives 87 * 50 / 101, or 43 pixels. Without a page the thumb is square. Zero means no
// thumb, which is the case when the bar is disabled or the track is too short. The 64-bit product
// avoids overflow with large ranges.
int TScrollBar::ThumbLength() const {
  const int track = Length() - 2 * ArrowLength();
  int t = Breadth();
  if (page_size_ > 0)
    t = std::max(kMinThumb,
                 static_cast<int>(DivRound(int64_t(track) * page_size_, int64_t(max_) - min_ + 1)));
  return t > track || !Enabled() ? 0 : t;
}

// The room left beside the thumb is divided over the possible positions. With a track of 87, a
// thumb of 43 and positions 0 to 51, position 51 gives an offset of 44, which puts the thumb flush
// with the far arrow. A span of zero returns early to avoid dividing by it.
int TScrollBar::ThumbOffset() const {
  const int track = Length() - 2 * ArrowLength();
  const int span = MaxPosition() - min_;
  if (span <= 0) return 0;
  return static_cast<int>(DivRound(int64_t(track - ThumbLength()) * (position_ - min_), span));
}

TRect TScrollBar::ArrowRect(bool Lower) const {
  const int a = ArrowLength();
  const int start = Lower ? 0 : Length() - a;
  return kind_ == sbHorizontal ? Bounds(start, 0, a, Height()) : Bounds(0, start, Width(), a);
}

TRect TScrollBar::TrackRect() const {
  const int a = ArrowLength();
  return kind_ == sbHorizontal ? Rect(a, 0, Width() - a, Height())
                               : Rect(0, a, Width(), Height() - a);
}

TRect TScrollBar::ThumbRect() const {
  const int t = ThumbLength();
  if (t == 0) return TRect{};
  const int start = ArrowLength() + ThumbOffset();
  return kind_ == sbHorizontal ? Bounds(start, 0, t, Height()) : Bounds(0, start, Width(), t);
}

// The arrows are tested first. Where there is no thumb the track is dead, as there is no side to
// page towards; otherwise the track is split at the thumb's start.
TScrollBar::Part TScrollBar::PartAt(int X, int Y) const {
  const TPoint p = Point(X, Y);
  if (!PtInRect(ClientRect(), p)) return ptNone;
  if (PtInRect(ArrowRect(true), p)) return ptLowArrow;
  if (PtInRect(ArrowRect(false), p)) return ptHighArrow;
  const TRect thumb = ThumbRect();
  if (IsRectEmpty(thumb)) return ptNone;
  if (PtInRect(thumb, p)) return ptThumb;
  return Along(X, Y) < Along(thumb.Left, thumb.Top) ? ptLowTrack : ptHighTrack;
}

// One step of a held press, run at the press and then by each timer tick. While the pointer is off
// the pressed part nothing scrolls but the press stays alive, so moving back resumes it. The thumb
// is read afresh each time because the previous step may have moved it.
bool TScrollBar::StepPressed() {
  if (!pressed_inside_) return true;
  const TRect thumb = ThumbRect();
  switch (pressed_) {
    case ptLowArrow: DoScroll(scLineUp, 0); return true;
    case ptHighArrow: DoScroll(scLineDown, 0); return true;
    case ptLowTrack:
      // Paging stops once the thumb reaches the pointer.
      if (IsRectEmpty(thumb) || mouse_along_ >= Along(thumb.Left, thumb.Top)) return false;
      DoScroll(scPageUp, 0);
      return true;
    case ptHighTrack:
      if (IsRectEmpty(thumb) || mouse_along_ < Along(thumb.Right, thumb.Bottom)) return false;
      DoScroll(scPageDown, 0);
      return true;
    default: return false;
  }
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // A press that is already being followed is not replaced by a second one.
  if (Button != mbLeft || pressed_ != ptNone) return;
  FocusOnPress(this);
  pressed_ = PartAt(X, Y);
  pressed_inside_ = true;
  mouse_along_ = Along(X, Y);
  if (pressed_ == ptNone) return;
  Invalidate();
  if (pressed_ == ptThumb) {
    const TRect thumb = ThumbRect();
    // The distance from the thumb's start to the pointer is kept, so the thumb follows from the
    // point where it was grabbed and does not jump.
    drag_offset_ = mouse_along_ - Along(thumb.Left, thumb.Top);
    return;
  }
  // The first step is made at once, and the timer then takes over with the long delay.
  StepPressed();
  repeating_ = false;
  SetTimer(kRepeatTimer, kRepeatDelay);
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (pressed_ == ptNone) return;
  mouse_along_ = Along(X, Y);
  if (pressed_ == ptThumb) {
    const int track = Length() - 2 * ArrowLength();
    const int room = track - ThumbLength();
    // This is ThumbOffset in reverse: pixels back to a position. With a room of 44 and positions 0
    // to 51, offset 0 gives 0 and offset 44 gives 51. A drag past either end is held at that end.
    const int offset =
        std::clamp(mouse_along_ - ArrowLength() - drag_offset_, 0, std::max(0, room));
    const int pos =
        room <= 0
            ? min_
            : min_ + static_cast<int>(DivRound(int64_t(offset) * (MaxPosition() - min_), room));
    // Small movements that stay within one position are not reported, so the handler gets scTrack
    // only for a new position.
    if (pos != position_) DoScroll(scTrack, pos);
    return;
  }
  // For paging the whole track counts as inside, because the thumb moves while the button is held
  // and may come to lie under the pointer. StepPressed decides when to stop.
  const bool inside =
      PartAt(X, Y) == pressed_ ||
      ((pressed_ == ptLowTrack || pressed_ == ptHighTrack) && PtInRect(TrackRect(), Point(X, Y)));
  if (inside != pressed_inside_) {
    pressed_inside_ = inside;
    Invalidate();
  }
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && pressed_ != ptNone) {
    // The press is ended and the timer stopped before the handlers run. A drag reports its final
    // scPosition first, and each kind of press ends with scEndScroll.
    const Part was = pressed_;
    pressed_ = ptNone;
    KillTimer(kRepeatTimer);
    Invalidate();
    if (was == ptThumb) DoScroll(scPosition, position_);
    DoScroll(scEndScroll, position_);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::WMTimer(TWMTimer& Message) {
  if (Message.TimerID != kRepeatTimer) return;
  // The press ended without a release reaching the bar (its form was hidden, say).
  if (pressed_ != ptNone && !MouseCapture()) {
    pressed_ = ptNone;
    Invalidate();
  }
  if (pressed_ == ptNone || pressed_ == ptThumb) {
    KillTimer(kRepeatTimer);
    return;
  }
  // The first tick ends the long delay. Setting a timer with the same identifier replaces the old
  // one, so from here on the ticks come at the short interval.
  if (!repeating_) {
    repeating_ = true;
    SetTimer(kRepeatTimer, kRepeatInterval);
  }
  StepPressed();
}

void TScrollBar::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  TScrollCode code;
  switch (Key) {
    case VK_LEFT:
    case VK_UP: code = scLineUp; break;
    case VK_RIGHT:
    case VK_DOWN: code = scLineDown; break;
    case VK_PRIOR: code = scPageUp; break;
    case VK_NEXT: code = scPageDown; break;
    case VK_HOME: code = scTop; break;
    case VK_END: code = scBottom; break;
    default: return;
  }
  // The key is marked as used, and each key press then reports a complete gesture: the step
  // followed by scEndScroll, in the same order as with the mouse.
  Key = 0;
  DoScroll(code, 0);
  DoScroll(scEndScroll, position_);
}

void TScrollBar::WndProc(TMessage& Message) {
  // Without this answer the arrow keys would be used to move between the form's controls and would
  // not reach KeyDown.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TScrollBar::Paint() {
  TCanvas* c = Canvas();
  const bool enabled = Enabled();
  for (bool lower : {true, false}) {
    TRect r = ArrowRect(lower);
    const bool down = pressed_ == (lower ? ptLowArrow : ptHighArrow) && pressed_inside_;
    if (down) {
      theme::Frame3D(c, r, clBtnShadow, clBtnShadow);
      theme::FillSolid(c, r, clBtnFace);
      OffsetRect(r, 1, 1);
    } else {
      theme::ButtonFace(c, r, false);
    }
    const theme::TArrow dir = kind_ == sbHorizontal ? (lower ? theme::arLeft : theme::arRight)
                                                    : (lower ? theme::arUp : theme::arDown);
    // An arrow is drawn disabled when the bar is already at that end, even if the bar as a whole
    // is enabled.
    theme::Arrow(c, r, dir, enabled && (lower ? position_ > min_ : position_ < MaxPosition()));
  }
  const TRect track = TrackRect();
  if (IsRectEmpty(track)) return;
  // The layers depend on their order: the dither covers the whole track, the dark paged part goes
  // over it, and the thumb is drawn last.
  theme::FillDither(c, track, clBtnHighlight, clBtnFace);
  const TRect thumb = ThumbRect();
  if (pressed_inside_ && (pressed_ == ptLowTrack || pressed_ == ptHighTrack) &&
      !IsRectEmpty(thumb)) {
    // The part being paged is shown dark while held.
    TRect part = track;
    if (pressed_ == ptLowTrack) {
      if (kind_ == sbHorizontal)
        part.Right = thumb.Left;
      else
        part.Bottom = thumb.Top;
    } else {
      if (kind_ == sbHorizontal)
        part.Left = thumb.Right;
      else
        part.Top = thumb.Bottom;
    }
    theme::FillSolid(c, part, cl3DDkShadow);
  }
  if (!IsRectEmpty(thumb)) {
    TRect t = thumb;
    theme::ButtonFace(c, t, false);
  }
  if (Focused() && !IsRectEmpty(thumb)) {
    TRect f = thumb;
    InflateRect(f, -3, -3);
    c->Brush()->SetColor(clBtnFace);
    c->DrawFocusRect(f);
  }
}

// ---------------------------------------------------------------------------------------------
// Text editing shared by the edit, the memo and the combo box.

namespace {

// Offsets into text are byte offsets in UTF-8, and continuation bytes have the bits 10 at the top.
// Skipping them steps over a whole character: in "aéb" the é takes bytes 1 and 2, so from 1 the
// result is 3. At or past the end the result is the length, so loops must test for the end
// themselves.
int NextChar(const std::string& S, int I) {
  const int n = static_cast<int>(S.size());
  if (I >= n) return n;
  ++I;
  while (I < n && (static_cast<unsigned char>(S[static_cast<size_t>(I)]) & 0xC0) == 0x80) ++I;
  return I;
}

// The way back from 3 in "aéb" passes the continuation byte at 2 and stops at 1. At the start the
// result stays 0.
int PrevChar(const std::string& S, int I) {
  if (I <= 0) return 0;
  --I;
  while (I > 0 && (static_cast<unsigned char>(S[static_cast<size_t>(I)]) & 0xC0) == 0x80) --I;
  return I;
}

// Each character has exactly one byte that is not a continuation byte, so counting those gives 3
// for the four bytes of "aéb".
int CodePoints(const std::string& S) {
  int n = 0;
  for (unsigned char c : S) n += (c & 0xC0) != 0x80;
  return n;
}

// The first Count code points of S.
std::string FirstCodePoints(const std::string& S, int Count) {
  // Stepping by whole characters means the cut cannot fall inside one. A count past the end gives
  // all of S, and zero gives an empty string.
  int i = 0;
  while (Count-- > 0 && i < static_cast<int>(S.size())) i = NextChar(S, i);
  return S.substr(0, static_cast<size_t>(i));
}

// The cast matters where char is signed: bytes of 128 and above would be negative there and fail
// the test, which would shut out the bytes of multi-byte characters.
bool Typable(char C) { return static_cast<unsigned char>(C) >= 32 && C != 127; }

void PaintField(TCanvas* C, TRect& R, TBorderStyle Border, TColor Color) {
  if (Border != bsNone) theme::SunkenEdge(C, R);
  theme::FillSolid(C, R, Color);
}

void Caret(TCanvas* C, int X, int Top, int Height) {
  C->Pen()->SetColor(clWindowText);
  C->MoveTo(X, Top);
  C->LineTo(X, Top + Height);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
  SetControlStyle(ControlStyle() - csClickEvents);
}

void TCustomEdit::SetPasswordChar(char Value) {
  if (Value == password_char_) return;
  password_char_ = Value;
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  AdjustHeight();
  Invalidate();
}

void TCustomEdit::SetAutoSize(bool Value) {
  if (Value == auto_size_) return;
  auto_size_ = Value;
  AdjustHeight();
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (Value == hide_selection_) return;
  hide_selection_ = Value;
  Invalidate();
}

void TCustomEdit::FontChanged() {
  TCustomControl::FontChanged();
  AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
  if (!auto_size_ || ComponentState().Contains(csLoading)) return;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // The padding makes room for the border and a little space. Text 13 high gives 21 with a border
  // and 15 without.
  SetHeight(c->TextHeight("Wg") + (border_style_ != bsNone ? 8 : 2));
}

// caret_ is the end that moves and anchor_ the one that stays, so either may be the larger. Both
// are byte offsets into Text(), which makes SelStart and SelLength counts of bytes as well.
int TCustomEdit::SelStart() const { return std::min(caret_, anchor_); }
int TCustomEdit::SelLength() const { return std::abs(caret_ - anchor_); }

std::string TCustomEdit::SelText() const {
  return Text().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TCustomEdit::SetSelStart(int Value) {
  const int n = static_cast<int>(Text().size());
  caret_ = anchor_ = std::clamp(Value, 0, n);
  ScrollToCaret();
  Invalidate();
}

// The selection is rebuilt forwards from its start, with the caret at its end. The start must be
// read before caret_ changes, because SelStart depends on both. A negative length counts as zero.
void TCustomEdit::SetSelLength(int Value) {
  const int n = static_cast<int>(Text().size());
  anchor_ = SelStart();
  caret_ = std::clamp(anchor_ + std::max(0, Value), 0, n);
  Invalidate();
}

void TCustomEdit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(Text().size());
  Invalidate();
}

void TCustomEdit::SetSelText(const std::string& Value) { Replace(Value); }

void TCustomEdit::CopyToClipboard() {
  // A password is never copied out.
  if (SelLength() > 0 && password_char_ == 0) Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  // A password field must stop here as well as in CopyToClipboard; otherwise the selection would
  // be deleted without having been copied.
  if (read_only_ || password_char_ != 0) return;
  CopyToClipboard();
  Replace("");
}

// A one-line field takes the clipboard's text up to its first line end.
void TCustomEdit::PasteFromClipboard() {
  if (read_only_) return;
  std::string t = Clipboard().AsText();
  // If there is no line end the search gives npos, and substr then takes everything. From "ab" and
  // "cd" on two lines just "ab" is pasted.
  t = t.substr(0, t.find_first_of("\r\n"));
  Replace(t);
}

// Puts S in place of the selection; MaxLength cuts what does not fit.
void TCustomEdit::Replace(const std::string& S) {
  // The read-only flag is not looked at here. Typing, cutting and pasting test it before they
  // call, while SetSelText changes a read-only field from code.
  const std::string& t = Text();
  const int a = SelStart(), len = SelLength();
  std::string ins = S;
  if (max_length_ > 0) {
    // The selected text is about to go, so its characters count as room. With a limit of 5 and
    // "ll" selected in "hello", the room is 5 - (5 - 2) = 2, so "xyz" is cut to "xy" and the text
    // becomes "hexyo".
    const int room =
        max_length_ -
        (CodePoints(t) - CodePoints(t.substr(static_cast<size_t>(a), static_cast<size_t>(len))));
    ins = FirstCodePoints(ins, std::max(0, room));
  }
  // With nothing to insert and nothing to remove the text stays the same, so the field is not
  // marked as modified and no change is reported.
  if (ins.empty() && len == 0) return;
  std::string next =
      t.substr(0, static_cast<size_t>(a)) + ins + t.substr(static_cast<size_t>(a + len));
  // The caret is placed before SetText, so a change handler run from TextChanged already sees its
  // final place.
  caret_ = anchor_ = a + static_cast<int>(ins.size());
  modified_ = true;
  SetText(next);
  ScrollToCaret();
}

// New text may be shorter than the old, so both ends of the selection are pulled inside it first.
// The handler runs after that and can use the selection.
void TCustomEdit::TextChanged() {
  const int n = static_cast<int>(Text().size());
  caret_ = std::min(caret_, n);
  anchor_ = std::min(anchor_, n);
  Invalidate();
  Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

std::string TCustomEdit::DisplayText() const {
  if (password_char_ == 0) return Text();
  // One mask character stands for one code point, not one byte, so an é shows as a single mark.
  // Caret positions in a masked field are therefore measured on masks, not on the text itself.
  return std::string(static_cast<size_t>(CodePoints(Text())), password_char_);
}

TRect TCustomEdit::TextArea() const {
  TRect r = ClientRect();
  const int inset = border_style_ != bsNone ? 3 : 1;
  InflateRect(r, -inset, -inset);
  return r;
}

// Every character boundary is measured as the width of the text before it, and the nearest to X
// wins. With boundaries at 0, 7 and 14 and a target of 11, the distances are 11, 4 and 3, so the
// caret goes to the third. On a tie the earlier one stays.
int TCustomEdit::CaretAt(int X) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const std::string& t = Text();
  const int target = X - TextArea().Left + scroll_x_;
  int best = 0, best_d = std::abs(target);
  for (int i = NextChar(t, 0), prev = 0; prev < static_cast<int>(t.size());
       prev = i, i = NextChar(t, i)) {
    const std::string shown =
        password_char_
            ? std::string(static_cast<size_t>(CodePoints(t.substr(0, static_cast<size_t>(i)))),
                          password_char_)
            : t.substr(0, static_cast<size_t>(i));
    const int d = std::abs(c->TextWidth(shown) - target);
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

// The field scrolls no further than needed to show the caret, keeping 2 pixels for it at the
// right. With a width of 115 and the caret at 130, an unscrolled field moves to 130 - 115 + 2 =
// 17, and the caret is drawn at 113.
void TCustomEdit::ScrollToCaret() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const std::string& t = Text();
  const std::string before = t.substr(0, static_cast<size_t>(caret_));
  const int x = c->TextWidth(
      password_char_ ? std::string(static_cast<size_t>(CodePoints(before)), password_char_)
                     : before);
  const int w = TextArea().Width();
  if (x - scroll_x_ > w - 2) scroll_x_ = x - w + 2;
  if (x < scroll_x_) scroll_x_ = x;
  scroll_x_ = std::max(0, scroll_x_);
}

// Leaving the anchor in place is what extends a selection; moving it along with the caret removes
// the selection.
void TCustomEdit::MoveCaret(int Pos, bool Extend) {
  caret_ = std::clamp(Pos, 0, static_cast<int>(Text().size()));
  if (!Extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const bool ext = Shift.Contains(ssShift);
  const std::string& t = Text();
  switch (Key) {
    // Without Shift, an arrow on a selection just collapses it to the edge on that side and does
    // not move by a further character.
    case VK_LEFT: MoveCaret(!ext && SelLength() > 0 ? SelStart() : PrevChar(t, caret_), ext); break;
    case VK_RIGHT:
      MoveCaret(!ext && SelLength() > 0 ? SelStart() + SelLength() : NextChar(t, caret_), ext);
      break;
    case VK_HOME: MoveCaret(0, ext); break;
    case VK_END: MoveCaret(static_cast<int>(t.size()), ext); break;
    case VK_DELETE:
      if (ext) {
        CutToClipboard();
        break;
      }
      if (read_only_) break;
      // With no selection the caret steps over the next character while the anchor stays, which
      // selects it, and Replace then removes it. At the end of the text nothing gets selected and
      // Replace returns without a change.
      if (SelLength() == 0) caret_ = NextChar(t, caret_);
      Replace("");
      break;
    case VK_INSERT:
      if (Shift.Contains(ssCtrl))
        CopyToClipboard();
      else if (ext)
        PasteFromClipboard();
      else
        return;
      break;
    case 'C':
    case 'X':
    case 'V':
      // Ctrl and Alt held together are what AltGr produces on many keyboard layouts, so that
      // combination is left to produce a character.
      if (!Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
      if (Key == 'C')
        CopyToClipboard();
      else if (Key == 'X')
        CutToClipboard();
      else
        PasteFromClipboard();
      break;
    default: return;
  }
  Key = 0;
}

void TCustomEdit::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0 || read_only_) return;
  if (Key == 8) {
    // Backspace uses the same method as Delete, with the anchor moved back over the previous
    // character instead of the caret moved forward.
    if (SelLength() == 0) anchor_ = PrevChar(Text(), caret_);
    Replace("");
  } else if (Typable(Key)) {
    Replace(std::string(1, Key));
  } else {
    return;
  }
  Key = 0;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The focus comes first because DoEnter may select the whole text. Placing the caret afterwards
  // lets the click decide the selection.
  FocusOnPress(this);
  MoveCaret(CaretAt(X), Shift.Contains(ssShift));
  if (Shift.Contains(ssDouble)) SelectAll();
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (Shift.Contains(ssLeft) && MouseCapture()) MoveCaret(CaretAt(X), true);
}

void TCustomEdit::DoEnter() {
  if (auto_select_) SelectAll();
  TCustomControl::DoEnter();
}

void TCustomEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TCustomEdit::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  PaintField(c, r, border_style_, Enabled() ? Color() : clBtnFace);
  const TRect area = TextArea();
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  // Scrolled text starts left of the area and long text runs past its right side, so without the
  // clip it would paint over the border.
  c->SetClipRect(area);
  const int th = c->TextHeight("Wg");
  const int x0 = area.Left - scroll_x_, y0 = area.Top + (area.Height() - th) / 2;
  const std::string shown = DisplayText();
  c->Brush()->SetStyle(bsClear);
  c->TextOut(x0, y0, shown);
  // Gives the x of a byte offset as displayed, measured on mask characters in a password field, so
  // that selection and caret line up with what was drawn.
  auto xat = [&](int pos) {
    const std::string before = Text().substr(0, static_cast<size_t>(pos));
    return x0 + c->TextWidth(password_char_ ? std::string(static_cast<size_t>(CodePoints(before)),
                                                          password_char_)
                                            : before);
  };
  const bool focused = Focused();
  // The whole text has already been drawn in its normal colours, and the selected part is painted
  // over it at the same place. The caret shows only when nothing is selected.
  if (SelLength() > 0 && (focused || !hide_selection_)) {
    const int a = xat(SelStart()), b = xat(SelStart() + SelLength());
    theme::FillSolid(c, Rect(a, y0, b, y0 + th), clHighlight);
    const std::string sel =
        password_char_ ? std::string(static_cast<size_t>(CodePoints(SelText())), password_char_)
                       : SelText();
    c->Font()->SetColor(clHighlightText);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(a, y0, sel);
  } else if (focused) {
    Caret(c, xat(caret_), y0, th);
  }
  c->ResetClipRect();
  c->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------------------------
// TMemo

namespace {

// Text holds no line end, and a space at which a line was wrapped belongs to neither row, so one
// row's end and the next row's Start can lie one or two bytes apart.
struct TMemoRow {
  int Start;  // byte offset in the memo's text
  std::string Text;
};

// The visual rows of Text: lines split at line ends and, when wrapping, between words.
std::vector<TMemoRow> MemoRows(TCanvas* C, const std::string& Text, bool Wrap, int Width) {
  // There is at least one row in any case: an empty text gives one empty row, and a line end at
  // the very end gives an empty last row. Callers rely on this when they index the result. "ab"
  // and "cd" joined by CR LF give rows starting at 0 and 4.
  std::vector<TMemoRow> rows;
  size_t start = 0;
  for (;;) {
    size_t end = Text.find('\n', start);
    const size_t stop = end == std::string::npos ? Text.size() : end;
    size_t line_end = stop;
    if (line_end > start && Text[line_end - 1] == '\r') --line_end;
    const std::string line = Text.substr(start, line_end - start);
    if (!Wrap || C->TextWidth(line) <= Width) {
      rows.push_back({static_cast<int>(start), line});
    } else {
      // Words are added as long as the row fits. With room for five equal characters, "aa bb cc"
      // first grows to "aa bb"; adding "cc" is too wide, so that row is stored and the next starts
      // at 6. A single word wider than the area stays whole on its own row.
      size_t row_start = 0, i = 0;
      std::string cur;
      // The test includes the position just past the end, so that a trailing space is still taken
      // into the last row.
      while (i <= line.size()) {
        const size_t sp = std::min(line.find(' ', i), line.size());
        const std::string trial = line.substr(row_start, sp - row_start);
        if (!cur.empty() && C->TextWidth(trial) > Width) {
          rows.push_back({static_cast<int>(start + row_start), cur});
          row_start = i;
          cur = line.substr(row_start, sp - row_start);
        } else {
          cur = trial;
        }
        i = sp + 1;
      }
      rows.push_back({static_cast<int>(start + row_start), cur});
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

// The rows are in ascending order, so the last one that starts at or before Pos contains it. A
// position within a line end counts as part of the row before it: with rows at 0 and 4, position 3
// is in the first.
size_t RowOf(const std::vector<TMemoRow>& Rows, int Pos) {
  size_t r = 0;
  for (size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i].Start <= Pos) r = i;
  return r;
}

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TCustomControl(AOwner), lines_(std::make_unique<TStringList>()) {
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
  SetControlStyle(ControlStyle() - csClickEvents);
  // Changes to the list flow into the text here, and TextChanged carries changes of the text back
  // into the list. The syncing_ flag keeps the two from calling each other in turn.
  lines_->OnChange = [this](TObject*) { LinesChanged(); };
}

// The list outlives this body, so its callback into the memo is cut before the memo goes away.
TMemo::~TMemo() { lines_->OnChange = nullptr; }

TStrings* TMemo::Lines() const { return lines_.get(); }

void TMemo::SetLines(TStrings* Value) { lines_->Assign(Value); }

void TMemo::SetWordWrap(bool Value) {
  if (Value == word_wrap_) return;
  word_wrap_ = Value;
  Invalidate();
}

void TMemo::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TMemo::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  Invalidate();
}

void TMemo::SetSelStart(int Value) {
  caret_ = std::clamp(Value, 0, static_cast<int>(Text().size()));
  Invalidate();
}

// The lines are joined with CR LF between them and none after the last. While syncing_ is set,
// TextChanged leaves the list alone, so the edit that caused this call is not undone by a rebuild.
// The flag is also reset when SetText throws.
void TMemo::LinesChanged() {
  if (syncing_) return;
  std::string joined;
  for (int i = 0; i < lines_->Count(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += lines_->Strings(i);
  }
  syncing_ = true;
  try {
    SetText(joined);
  } catch (...) {
    syncing_ = false;
    throw;
  }
  syncing_ = false;
}

void TMemo::TextChanged() {
  caret_ = std::min(caret_, static_cast<int>(Text().size()));
  if (!syncing_) {
    syncing_ = true;
    lines_->BeginUpdate();
    lines_->Clear();
    const std::string& t = Text();
    size_t start = 0;
    // An empty text gives no lines at all, not one empty line. A text that ends with a line end
    // gives an empty last line, so "a" followed by CR LF becomes two lines.
    while (!t.empty()) {
      const size_t end = t.find('\n', start);
      std::string line = t.substr(start, end == std::string::npos ? end : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_->Add(line);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // The update ends while syncing_ is still set, so the change it may report is ignored by
    // LinesChanged.
    lines_->EndUpdate();
    syncing_ = false;
  }
  Invalidate();
  Change();
}

void TMemo::Change() {
  if (OnChange) OnChange(this);
}

void TMemo::Insert(const std::string& S) {
  const std::string& t = Text();
  // The new text is put together in full before SetText replaces the one that t refers to. The
  // caret moves past the insertion first, so it is right by the time Change runs.
  std::string next =
      t.substr(0, static_cast<size_t>(caret_)) + S + t.substr(static_cast<size_t>(caret_));
  caret_ += static_cast<int>(S.size());
  SetText(next);
}

void TMemo::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const std::string& t = Text();
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  TRect area = ClientRect();
  // The inset has to be the same as in Paint and MouseDown. With another width the rows would wrap
  // at different places from those on screen.
  InflateRect(area, -3, -3);
  const std::vector<TMemoRow> rows = MemoRows(c, t, word_wrap_, area.Width());
  const size_t row = RowOf(rows, caret_);
  auto row_end = [&](size_t r) { return rows[r].Start + static_cast<int>(rows[r].Text.size()); };
  // Keeps the caret's pixel column when it moves to another row.
  auto to_row = [&](size_t r) {
    const int x = c->TextWidth(t.substr(static_cast<size_t>(rows[row].Start),
                                        static_cast<size_t>(caret_ - rows[row].Start)));
    // The row's boundaries are compared with the old column and the nearest is taken, starting
    // with the row's first. An empty row, or one further left than the column, gives its start or
    // its end.
    int best = rows[r].Start, best_d = x;
    for (int i = NextChar(t, rows[r].Start); i <= row_end(r); i = NextChar(t, i)) {
      const int d = std::abs(c->TextWidth(t.substr(static_cast<size_t>(rows[r].Start),
                                                   static_cast<size_t>(i - rows[r].Start))) -
                             x);
      if (d < best_d) best = i, best_d = d;
      // NextChar keeps returning the length at the end of the text, so without this the loop would
      // not finish on the last row.
      if (i >= static_cast<int>(t.size())) break;
    }
    caret_ = best;
  };
  switch (Key) {
    case VK_LEFT:
      caret_ = PrevChar(t, caret_);
      // CR and LF are crossed as one step. In "ab", CR LF, "cd" the caret goes from 4 to 3 and on
      // to 2, not to a place between the two. Moving right does the reverse, from 2 to 4.
      if (caret_ > 0 && t[static_cast<size_t>(caret_)] == '\n' &&
          t[static_cast<size_t>(caret_ - 1)] == '\r')
        --caret_;
      break;
    case VK_RIGHT:
      if (caret_ < static_cast<int>(t.size()) && t[static_cast<size_t>(caret_)] == '\r') ++caret_;
      caret_ = NextChar(t, caret_);
      break;
    case VK_UP:
      if (row > 0) to_row(row - 1);
      break;
    case VK_DOWN:
      if (row + 1 < rows.size()) to_row(row + 1);
      break;
    case VK_HOME: caret_ = rows[row].Start; break;
    case VK_END: caret_ = row_end(row); break;
    case VK_DELETE:
      if (!read_only_ && caret_ < static_cast<int>(t.size())) {
        int end = NextChar(t, caret_);
        // A CR LF pair is removed as a whole, which joins the two lines and leaves no stray LF
        // behind.
        if (t[static_cast<size_t>(caret_)] == '\r' && end < static_cast<int>(t.size()) &&
            t[static_cast<size_t>(end)] == '\n')
          ++end;
        SetText(t.substr(0, static_cast<size_t>(caret_)) + t.substr(static_cast<size_t>(end)));
      }
      break;
    default: return;
  }
  Key = 0;
  Invalidate();
}

void TMemo::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0 || read_only_) return;
  const std::string& t = Text();
  if (Key == 8) {
    if (caret_ == 0) return;
    int start = PrevChar(t, caret_);
    // Backspace at the start of a line takes the LF and the CR before it together, as Delete does
    // from the other side.
    if (start > 0 && t[static_cast<size_t>(start)] == '\n' &&
        t[static_cast<size_t>(start - 1)] == '\r')
      --start;
    const std::string next =
        t.substr(0, static_cast<size_t>(start)) + t.substr(static_cast<size_t>(caret_));
    caret_ = start;
    SetText(next);
  } else if (Key == 13) {
    // Key stays set here, so an Enter the memo does not want is not marked as used.
    if (!want_returns_) return;
    Insert("\r\n");
  } else if (Typable(Key)) {
    Insert(std::string(1, Key));
  } else {
    return;
  }
  Key = 0;
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FocusOnPress(this);
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  TRect area = ClientRect();
  InflateRect(area, -3, -3);
  const std::string& t = Text();
  const std::vector<TMemoRow> rows = MemoRows(c, t, word_wrap_, area.Width());
  const int lh = c->TextHeight("Wg");
  // A press above the first row or below the last goes to that row. The row height is held at 1 or
  // more so the division is valid, and there is at least one row, so the upper limit is not
  // negative.
  const size_t r = static_cast<size_t>(
      std::clamp((Y - area.Top) / std::max(1, lh), 0, static_cast<int>(rows.size()) - 1));
  int best = rows[r].Start, best_d = std::abs(X - area.Left);
  const int end = rows[r].Start + static_cast<int>(rows[r].Text.size());
  // An empty row skips the loop and keeps its start as the position. The break at the row's end
  // also prevents an endless loop at the end of the text, where NextChar no longer advances.
  for (int i = NextChar(t, rows[r].Start); i <= end && rows[r].Start < end; i = NextChar(t, i)) {
    const int d = std::abs(area.Left +
                           c->TextWidth(t.substr(static_cast<size_t>(rows[r].Start),
                                                 static_cast<size_t>(i - rows[r].Start))) -
                           X);
    if (d < best_d) best = i, best_d = d;
    if (i >= end) break;
  }
  caret_ = best;
  Invalidate();
}

void TMemo::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // When the memo wants returns it asks for all keys, so that Enter starts a new line and does
    // not trigger the form's default button.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (want_returns_ ? DLGC_WANTALLKEYS : 0);
    return;
  }
  TCustomControl::WndProc(Message);
}

void TMemo::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  PaintField(c, r, border_style_, Enabled() ? Color() : clBtnFace);
  TRect area = ClientRect();
  InflateRect(area, -3, -3);
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->SetClipRect(area);
  const std::vector<TMemoRow> rows = MemoRows(c, Text(), word_wrap_, area.Width());
  const int lh = c->TextHeight("Wg");
  c->Brush()->SetStyle(bsClear);
  const size_t caret_row = RowOf(rows, caret_);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int y = area.Top + static_cast<int>(i) * lh;
    if (y >= area.Bottom) break;
    const int w = c->TextWidth(rows[i].Text);
    const int x = alignment_ == taCenter         ? area.Left + (area.Width() - w) / 2
                  : alignment_ == taRightJustify ? area.Right - w
                                                 : area.Left;
    c->TextOut(x, y, rows[i].Text);
    // The caret is drawn along with its row, since its x depends on where the alignment has put
    // that row.
    if (i == caret_row && Focused()) {
      const std::string before =
          Text().substr(static_cast<size_t>(rows[i].Start),
                        static_cast<size_t>(std::max(0, caret_ - rows[i].Start)));
      Caret(c, x + c->TextWidth(before), y, lh);
      c->Brush()->SetStyle(bsClear);
    }
  }
  c->ResetClipRect();
  c->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------------------------
// TCustomComboBox and its drop-down list

constexpr int kComboButton = 17;

// The dropped-down list: drawn above the form's controls, it takes the input while it is up.
class TComboDropList : public TFormOverlay {
 public:
  TComboDropList(TCustomForm* Form, TCustomComboBox* Combo) : form_(Form), combo_(Combo) {
    const int n = combo_->Items()->Count();
    // An empty list still gets one blank row, so that something visible drops down.
    visible_ = std::max(1, std::min(n, combo_->DropDownCount()));
    item_h_ = combo_->ItemHeight();
    const TPoint o = combo_->SurfaceOrigin();
    const int h = visible_ * item_h_ + 2;
    int top = o.Y + combo_->Height();
    // The list goes above the box if it does not fit below and there is room for it above;
    // otherwise it stays below. On a surface 300 high, a box at 270 with height 21 and a list of
    // 77 would end at 368, so the list is placed at 193.
    if (top + h > form_->Surface()->Height() && o.Y - h >= 0) top = o.Y - h;
    // The qualifier is needed because the member Bounds hides the free function of that name.
    bounds_ = quor::Bounds(o.X, top, combo_->Width(), h);
    hot_ = combo_->ItemIndex();
    // The selected item starts as the last visible row where possible. With item 9 of 20 and 8
    // rows the list begins at 2; with item 3, or none selected, it begins at 0.
    top_ = std::clamp(hot_ - visible_ + 1, 0, std::max(0, n - visible_));
  }
  TRect Bounds() const override { return bounds_; }
  void Paint(TCanvas* C) override {
    TRect r = bounds_;
    theme::Frame3D(C, r, cl3DDkShadow, cl3DDkShadow);
    theme::FillSolid(C, r, clWindow);
    C->Font()->Assign(combo_->Font());
    C->SetClipRect(r);
    // While this is set the combo's Canvas() returns the overlay's canvas, so DrawItem and a
    // handler that draws on the combo end up in the list. It is cleared on an exception too, as
    // the combo would otherwise keep drawing on a canvas that is not its own.
    combo_->draw_canvas_ = C;
    try {
      for (int i = 0; i < visible_ && top_ + i < combo_->Items()->Count(); ++i) {
        const int idx = top_ + i;
        const TRect row = quor::Bounds(r.Left, r.Top + i * item_h_, r.Width(), item_h_);
        TOwnerDrawState state;
        if (idx == hot_) state += odSelected;
        combo_->DrawItem(idx, row, state);
      }
    } catch (...) {
      combo_->draw_canvas_ = nullptr;
      C->ResetClipRect();
      throw;
    }
    combo_->draw_canvas_ = nullptr;
    C->ResetClipRect();
    C->Brush()->SetStyle(bsSolid);
  }
  void MouseDown(TMouseButton, int X, int Y) override {
    if (!PtInRect(bounds_, Point(X, Y))) form_->CloseOverlay();  // deletes this
  }
  void MouseMove(int X, int Y) override {
    const int i = ItemAt(X, Y);
    if (i >= 0 && i != hot_) SetHot(i);
  }
  // The choice is made on release. A release outside the rows does nothing, so letting go of the
  // press that opened the list leaves it open.
  void MouseUp(TMouseButton Button, int X, int Y) override {
    const int i = ItemAt(X, Y);
    if (Button == mbLeft && i >= 0) Choose(i);
  }
  // The keys move the highlight alone; the combo's item changes when Enter or the mouse chooses a
  // row. In an empty list the downward keys compute -1, which SetHot ignores.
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
  // SetDroppedDown(false) does not clear dropped_ itself but just closes the overlay. The flag,
  // the repaint and OnCloseUp are dealt with here.
  void Cancel() override {
    combo_->dropped_ = false;
    combo_->Invalidate();
    if (combo_->OnCloseUp) combo_->OnCloseUp(combo_);
  }

 private:
  // One pixel is taken off for the frame. With the list at 100, rows of 15 and Y at 131, (131 -
  // 100 - 1) / 15 = 2 gives the third visible row. Positions on the top frame line or past the
  // last item give -1.
  int ItemAt(int X, int Y) const {
    if (!PtInRect(bounds_, Point(X, Y)) || Y < bounds_.Top + 1) return -1;
    const int i = top_ + (Y - bounds_.Top - 1) / item_h_;
    return i < combo_->Items()->Count() ? i : -1;
  }
  // The list scrolls just enough to show the highlighted row. With 8 rows from 0, moving to item 8
  // makes the first row 1.
  void SetHot(int I) {
    if (I < 0) return;
    hot_ = I;
    if (hot_ < top_) top_ = hot_;
    if (hot_ >= top_ + visible_) top_ = hot_ - visible_ + 1;
    form_->InvalidateSurface(bounds_);
  }
  void Choose(int I) {
    TCustomComboBox* combo = combo_;
    form_->CloseOverlay();  // deletes this; only locals from here on
    combo->UserSelect(I);
  }
  TCustomForm* form_;
  TCustomComboBox* combo_;
  TRect bounds_;
  int visible_ = 1, item_h_ = 16, hot_ = -1, top_ = 0;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), items_(std::make_unique<TStringList>()) {
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetParentColor(false);
  SetControlStyle(ControlStyle() - csClickEvents - csDoubleClicks);
  items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() {
  items_->OnChange = nullptr;
  // The drop-down list holds a plain pointer to this combo box, so it must not outlive it.
  // OnCloseUp is cleared first so that no handler is called with an object that is being
  // destroyed.
  if (dropped_)
    if (TCustomForm* form = GetParentForm(this)) {
      OnCloseUp = nullptr;
      form->CloseOverlay();
    }
}

TStrings* TCustomComboBox::Items() const { return items_.get(); }
void TCustomComboBox::SetItems(TStrings* Value) { items_->Assign(Value); }

TCanvas* TCustomComboBox::Canvas() {
  return draw_canvas_ != nullptr ? draw_canvas_ : TCustomControl::Canvas();
}

int TCustomComboBox::ItemHeight() {
  if (OwnerDrawn()) return item_height_;
  // This asks the base class for its canvas, so measuring does not change the font of the list's
  // canvas if that is the one in use.
  TCanvas* c = TCustomControl::Canvas();
  c->Font()->Assign(Font());
  return c->TextHeight("Wg") + 2;
}

void TCustomComboBox::SetItemHeight(int Value) {
  // A height below 1 is ignored. The drop-down list divides by this value to find the row under
  // the pointer.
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
  // When the list becomes too short for the selected index, the selection is dropped, and
  // SetItemIndex(-1) also empties the text. An index that still fits is kept, even if a different
  // item now stands there.
  if (item_index_ >= items_->Count()) SetItemIndex(-1);
  Invalidate();
}

void TCustomComboBox::SetItemIndex(int Value) {
  // An index out of range means no selection and is not an error.
  if (Value < -1 || Value >= items_->Count()) Value = -1;
  if (Value == item_index_) return;
  item_index_ = Value;
  // The flag stops TextChanged from looking the text up again. With the items "a", "b", "a" and
  // index 2 chosen, the lookup would find the first "a" and turn the index back to 0.
  setting_text_ = true;
  SetText(Value >= 0 ? items_->Strings(Value) : std::string());
  setting_text_ = false;
  Invalidate();
}

void TCustomComboBox::TextChanged() {
  // Text set by typing or from code selects the item that matches it, or -1 if there is none. Only
  // the editable style does this.
  if (!setting_text_ && style_ == csDropDown) item_index_ = items_->IndexOf(Text());
  Invalidate();
}

// Choices by the user come through here and raise Click and then Select, once the new index is in
// place. Choosing the current item raises nothing, and neither does setting the index from code.
void TCustomComboBox::UserSelect(int Index) {
  if (Index < 0 || Index >= items_->Count() || Index == item_index_) return;
  SetItemIndex(Index);
  Click();
  Select();
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// OnChange stands in when there is no OnSelect handler; with one assigned, a choice from the list
// does not raise OnChange.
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
  // A handler replaces the default drawing completely. It serves the rows of the open list and,
  // for owner-drawn styles, the closed field, and odComboBoxEdit in State tells the two apart.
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
  // The event comes before the list is created, because the list takes its row count and size from
  // the items at that moment. A handler can therefore still fill them.
  DropDown();
  form->SetOverlay(std::make_unique<TComboDropList>(form, this));
  dropped_ = true;
  Invalidate();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FocusOnPress(this);
  // In the editable style just the button at the right opens the list, which for a width of 145
  // means X from 126 on. In the other styles the whole box does.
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
  // With the list closed, these keys change the selection directly. From no selection, both Up and
  // Down go to the first item. At either end the index stays the same and UserSelect raises
  // nothing.
  switch (Key) {
    case VK_UP: next = std::max(0, item_index_ - 1); break;
    case VK_DOWN: next = std::min(n - 1, item_index_ + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    case VK_LEFT:
    case VK_RIGHT:
      // In the editable style Left and Right are left unhandled, with Key still set.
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
    // Erasing starts where the last character begins, so all the bytes of a multi-byte character
    // go together.
    t.erase(static_cast<size_t>(PrevChar(t, static_cast<int>(t.size()))));
  } else if (Typable(Key)) {
    t += Key;
  } else {
    return;
  }
  Key = 0;
  // SetText lets TextChanged match the new text to an item. Change is called here because
  // TextChanged does not report changes for a combo box, so text set from code stays silent.
  SetText(t);
  Change();
}

// Leaving the box closes its list, which would otherwise stay up and keep taking the input.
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
  // A list-style box shows its focus by highlighting the field, but not while the list is open,
  // since the highlight is then in the list.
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
    c->TextOut(field.Left + 1, field.Top + (field.Height() - c->TextHeight("Wg")) / 2, Text());
  }
  c->ResetClipRect();
  if (list_focus) {
    c->Brush()->SetColor(clHighlight);
    c->DrawFocusRect(field);
  } else if (Focused() && style_ == csDropDown) {
    c->Font()->Assign(Font());
    const int x = field.Left + 1 + c->TextWidth(Text());
    // Typing goes to the end of the text, so the caret stands there. It is held at the field's
    // right edge when the text is wider than the field.
    Caret(c, std::min(x, field.Right - 1), field.Top + 1, field.Height() - 2);
  }
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace quor
