// The push button (TButton; the bitmap and speed buttons are in Buttons.cpp): default and
// cancel buttons, the modal result it gives its form, and its painting.
#include "platform/ui/StdCtrls.h"

#include "platform/ui/Forms.h"
#include "platform/ui/internal/StdCtrlsKit.h"
#include "platform/ui/internal/WidgetKit.h"

namespace quor {

using widget::FocusOnPress;
using widget::ShowsFocus;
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

// A focused button takes over the default role from the one marked Default. With focus on another
// kind of control, or on none, the mark decides.
bool TButton::ActiveDefault() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return default_;
  TWinControl* active = form->ActiveControl();
  if (dynamic_cast<TButton*>(active) != nullptr) return active == this;
  return default_;
}

// The form gets its modal result before the inherited Click, so whatever that runs can still
// replace it.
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
  // Dialog keys end here whether or not they are used; Result is set only when the button takes
  // the key. An accelerator that does not match goes on to the inherited handler instead.
  if (Message.Msg == CM_DIALOGKEY) {
    const Word key = static_cast<Word>(Message.WParam);
    // Return follows the focus, so with a Cancel button focused it clicks that one and not the
    // marked default. Escape looks only at cancel_.
    if (((key == VK_RETURN && ActiveDefault()) || (key == VK_ESCAPE && cancel_)) && CanFocus()) {
      Click();
      Message.Result = 1;
    }
    return;
  }
  TCustomControl::WndProc(Message);
}

void TButton::SetPressed(bool Value) {
  if (Value == pressed_) return;
  pressed_ = Value;
  Invalidate();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FocusOnPress(this);
    // Stays set while the pointer is dragged outside, so MouseMove can raise the button there and
    // press it again on return.
    tracking_ = true;
    SetPressed(true);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (tracking_) SetPressed(PtInRect(ClientRect(), Point(X, Y)));
  TCustomControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Only the pressed look ends here; unlike KeyUp, this method makes no Click call of its own.
  if (Button == mbLeft) {
    tracking_ = false;
    SetPressed(false);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Key is tested after the inherited call, which receives it by reference and may change it to
  // keep the button from reacting.
  if (Key == VK_SPACE && Shift.Empty()) {
    space_down_ = true;
    SetPressed(true);
  }
}

void TButton::KeyUp(Word& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // The release counts only if the press was seen here, so a space held down while focus arrives
  // does not click.
  if (Key == VK_SPACE && space_down_) {
    space_down_ = false;
    SetPressed(false);
    // Comes last, so the click runs with the key state cleared and the button already up.
    Click();
  }
}

namespace {

// The default button's frame moves to a focused button and back: repaint the defaults.
void InvalidateDefaultButtons(TWinControl* Root) {
  // Walks the whole tree below Root, since a default button may sit inside nested containers.
  for (int i = 0; i < Root->ControlCount(); ++i) {
    TControl* c = Root->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c); b != nullptr && b->Default()) b->Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(c)) InvalidateDefaultButtons(w);
  }
}

}  // namespace

void TButton::DoEnter() {
  if (TCustomForm* form = GetParentForm(this)) InvalidateDefaultButtons(form);
  TCustomControl::DoEnter();
}

void TButton::DoExit() {
  // Forgetting the space key here means that moving focus away while it is held cancels the click.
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
  // The frame and face steps share r, so their order decides what lies inside what.
  if (framed) theme::Frame3D(c, r, cl3DDkShadow, cl3DDkShadow);
  if (pressed_ && framed) {
    // Inside the dark frame a pressed button shows a flat shadow line.
    theme::Frame3D(c, r, clBtnShadow, clBtnShadow);
    theme::FillSolid(c, r, clBtnFace);
  } else {
    theme::ButtonFace(c, r, pressed_);
  }
  // Moves the content one pixel right and down with the press. The focus rectangle below starts
  // from a new ClientRect and stays put: a 75 by 25 area gives (4, 4) to (71, 21).
  if (pressed_) OffsetRect(r, 1, 1);
  PaintContent(r);
  if (focused) {
    TRect f = ClientRect();
    InflateRect(f, -4, -4);
    c->Brush()->SetColor(clBtnFace);
    c->DrawFocusRect(f);
  }
}

void TButton::PaintContent(TRect Face) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // Must follow Assign, which would overwrite the colour with that of the control's font.
  c->Font()->SetColor(clBtnText);
  theme::TCaptionFormat f;
  f.Alignment = taCenter;
  f.Layout = tlCenter;
  theme::DrawCaption(c, Face, Caption(), f, Enabled());
}

}  // namespace quor
