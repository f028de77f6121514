// Forms: the frame and placement of a top-level window, showing, closing and modal loops, the
// composition of the controls into the form's surface, and the routing of input to controls.
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/SafeSave.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Theme.h"

namespace quor {

namespace {

// FrameInsets adds these to the top border, so a sizeable form has 4 + 19 = 23 pixels above its
// window.
constexpr int kCaptionHeight = 19;
constexpr int kToolCaptionHeight = 15;

TRect Intersection(const TRect& A, const TRect& B) {
  TRect r;
  IntersectRect(r, A, B);
  return r;
}

// A control takes input only if it and all its parents are enabled. Null gives true, so callers
// test for a missing target first.
bool EnabledChain(const TControl* C) {
  for (; C != nullptr; C = C->Parent())
    if (!C->Enabled()) return false;
  return true;
}

// A control counts as contained in itself, and null is contained in nothing.
bool Contains(const TWinControl* Root, const TControl* C) {
  for (; C != nullptr; C = C->Parent())
    if (C == Root) return true;
  return false;
}

// InputMouseDown adds its button to the set before calling this and InputMouseUp removes it first,
// so a press reports its own button as held and a release does not.
TShiftState ButtonState(TSet<TMouseButton> Buttons) {
  TShiftState s;
  if (Buttons.Contains(mbLeft)) s += ssLeft;
  if (Buttons.Contains(mbRight)) s += ssRight;
  if (Buttons.Contains(mbMiddle)) s += ssMiddle;
  return s;
}

// The product of the sets keeps only the three modifier keys. Button states in the incoming set
// are dropped, because the form tracks the buttons itself.
TShiftState Modifiers(TShiftState S) { return S * TShiftState{ssShift, ssAlt, ssCtrl}; }

// Text after the "|" of a hint ("short|long"), or the whole hint.
std::string LongHint(const std::string& Hint) {
  const auto bar = Hint.find('|');
  return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

// Text before the "|": what the hint window shows.
std::string ShortHint(const std::string& Hint) { return Hint.substr(0, Hint.find('|')); }

// Both timers belong to &hint_ and not to the form, so KillTimers(&hint_) stops the pair without
// touching timers set for the form.
constexpr uintptr_t kHintShowTimer = 1;
constexpr uintptr_t kHintHideTimer = 2;

}  // namespace

// The surface must exist before SetBounds, which resizes it through ResizeSurface. OnCreate is not
// raised here, since no handler can be assigned until the constructor has returned;
// AfterConstruction does that.
TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), surface_(std::make_unique<TBitmap>()),
      scratch_(std::make_unique<TCanvas>(ckControl)) {
  visible_ = false;
  color_ = clBtnFace;
  parent_color_ = false;
  parent_font_ = false;
  control_style_ += csAcceptsControls;
  SetBounds(0, 0, 320, 240);
  Application().RegisterForm(this);
}

// OnDestroy comes first, while overlay, window and registration are still in place, and only if
// the form had reached its OnCreate step. The application may already be gone at shutdown, hence
// the test before its timers and form list are used.
TCustomForm::~TCustomForm() {
  if (created_ && OnDestroy) Application().GuardHandler(this, [&] { OnDestroy(this); });
  overlay_.reset();
  window_.reset();
  if (HasApplicationInstance()) {
    Application().KillTimers(this);
    Application().KillTimers(&hint_);
    Application().UnregisterForm(this);
  }
}

// An error in OnCreate is shown and the form is used as far as it got.
void TCustomForm::AfterConstruction() {
  // SetVisible calls this too, so the flag keeps OnCreate to one run. It is set before the
  // handler, so a handler that shows the form does not start a second one.
  if (created_) return;
  created_ = true;
  if (OnCreate) Application().GuardHandler(this, [&] { OnCreate(this); });
}

// ---- frame and size

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == border_style_) return;
  // The client size must be read before the style changes, since ClientRect depends on the frame.
  // A sizeable 320 by 240 form without a menu has a 312 by 213 client area; as a bsDialog it
  // becomes 318 by 238 outside.
  const TRect old = ClientRect();
  border_style_ = Value;
  // The client area keeps its size; the frame around it changes.
  const TRect f = FrameInsets();
  SetBounds(left_, top_, old.Width() + f.Left + f.Right,
            old.Height() + f.Top + f.Bottom + MenuBarHeight());
}

// The caption is part of the top inset. The menu bar is not, because it is drawn on the form's own
// surface while the frame lies outside it; size calculations add MenuBarHeight separately.
TRect TCustomForm::FrameInsets() const {
  switch (border_style_) {
    case bsNone: return Rect(0, 0, 0, 0);
    case bsSingle:
    case bsDialog: return Rect(3, 3 + kCaptionHeight, 3, 3);
    case bsToolWindow: return Rect(3, 3 + kToolCaptionHeight, 3, 3);
    case bsSizeToolWin: return Rect(4, 4 + kToolCaptionHeight, 4, 4);
    case bsSizeable:
    default: return Rect(4, 4 + kCaptionHeight, 4, 4);
  }
}

// A menu whose top-level items are all hidden takes no height, the same as having no menu.
int TCustomForm::MenuBarHeight() const {
  if (menu_ == nullptr) return 0;
  for (int i = 0; i < menu_->Items()->Count(); ++i)
    if (menu_->Items()->Items(i)->Visible()) return MenuBarHeightPx;
  return 0;
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (Value == menu_) return;
  // As in SetBorderStyle, the old client size is kept and the form grows or shrinks by the bar's
  // height.
  const TRect old = ClientRect();
  if (menu_ != nullptr) menu_->RemoveFreeNotification(this);
  menu_ = Value;
  if (menu_ != nullptr) menu_->FreeNotification(this);
  const TRect f = FrameInsets();
  SetBounds(left_, top_, old.Width() + f.Left + f.Right,
            old.Height() + f.Top + f.Bottom + MenuBarHeight());
  ResizeSurface();
  // Swapping one menu for another of equal height leaves the surface size alone, so ResizeSurface
  // returns early and the new bar has to be invalidated here.
  InvalidateAll();
}

TRect TCustomForm::ClientRect() const {
  const TRect f = FrameInsets();
  // A form smaller than its frame and menu bar has an empty client area, never a negative one.
  return Rect(0, 0, std::max(0, width_ - f.Left - f.Right),
              std::max(0, height_ - f.Top - f.Bottom - MenuBarHeight()));
}

void TCustomForm::SetClientWidth(int Value) {
  const TRect f = FrameInsets();
  SetBounds(left_, top_, Value + f.Left + f.Right, height_);
}

void TCustomForm::SetClientHeight(int Value) {
  const TRect f = FrameInsets();
  SetBounds(left_, top_, width_, Value + f.Top + f.Bottom + MenuBarHeight());
}

TPoint TCustomForm::ClientOrigin() const { return SurfaceToScreen(ClientSurfaceOrigin()); }

// The surface fills the window, which sits inside the frame.
TPoint TCustomForm::SurfaceToScreen(const TPoint& P) const {
  const TRect f = FrameInsets();
  return Point(left_ + f.Left + P.X, top_ + f.Top + P.Y);
}

TPoint TCustomForm::ScreenToSurface(const TPoint& P) const {
  const TPoint o = SurfaceToScreen(Point(0, 0));
  return Point(P.X - o.X, P.Y - o.Y);
}

// The inherited call may settle on other bounds than those asked for, so the rest works from the
// fields and the surface. The window covers only the surface, hence the inset offset. While
// from_window_ is set the window is the source of the change and is not told again.
void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  ResizeSurface();
  if (window_ && !from_window_) {
    const TRect f = FrameInsets();
    window_->SetBounds(left_ + f.Left, top_ + f.Top, surface_->Width(), surface_->Height());
  }
}

// The surface holds the client area plus the menu bar. A plain move keeps its size and returns
// early, without a new layout or repaint; a real change redraws everything.
void TCustomForm::ResizeSurface() {
  const TRect c = ClientRect();
  const int w = c.Width(), h = c.Height() + MenuBarHeight();
  if (surface_->Width() == w && surface_->Height() == h) return;
  surface_->SetSize(w, h);
  LayoutChanged();
  InvalidateAll();
}

void TCustomForm::Resize() { TWinControl::Resize(); }

void TCustomForm::TextChanged() {
  if (window_) window_->SetCaption(Caption());
}

// ---- showing, closing, activation

void TCustomForm::PlaceOnFirstShow() {
  // Placement happens on the first show only, so a form shown again stays where it was moved to.
  if (placed_) return;
  placed_ = true;
  const int sw = Screen().Width(), sh = Screen().Height();
  auto centre_on = [&](const TCustomForm* f) {
    // Half the difference in size is the offset: a form 200 wide over one 600 wide at left 100
    // goes to 100 + 200 = 300. A larger form gets a negative offset and sticks out evenly.
    SetBounds(f->left_ + (f->width_ - width_) / 2, f->top_ + (f->height_ - height_) / 2, width_,
              height_);
  };
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      SetBounds((sw - width_) / 2, (sh - height_) / 2, width_, height_);
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      const TCustomForm* other = position_ == poOwnerFormCenter
                                     ? dynamic_cast<const TCustomForm*>(Owner())
                                     : Application().MainForm();
      // An owner that is not a form casts to null. That case, a hidden form and the form itself
      // all fall back to the centre of the screen.
      if (other != nullptr && other != this && other->Visible()) centre_on(other);
      else SetBounds((sw - width_) / 2, (sh - height_) / 2, width_, height_);
      break;
    }
    default: break;
  }
}

// The window exists only while the form is shown. Its position and size leave out the frame,
// matching what SetBounds passes later.
void TCustomForm::OpenWindow() {
  if (window_) return;
  TWindowParams p;
  p.Caption = Caption();
  const TRect f = FrameInsets();
  p.Left = left_ + f.Left;
  p.Top = top_ + f.Top;
  p.Width = surface_->Width();
  p.Height = surface_->Height();
  p.Sizeable = border_style_ == bsSizeable || border_style_ == bsSizeToolWin;
  p.Borderless = border_style_ == bsNone;
  p.StayOnTop = form_style_ == fsStayOnTop;
  p.Modal = modal_;
  p.Dialog = border_style_ == bsDialog;
  // The window system places a window once; shown again, it comes back where it was.
  p.DefaultPosition = !window_opened_ && (position_ == poDefault || position_ == poDefaultPosOnly);
  window_opened_ = true;
  // The user's resizing stops at the constraints (given for the whole frame).
  const int fw = f.Left + f.Right, fh = f.Top + f.Bottom;
  const TSizeConstraints* c = Constraints();
  // The frame is taken off because the window lies inside it: a minimum of 200 on a sizeable form
  // becomes 192. The menu bar is part of the window and stays in. A constraint of 0 sets no limit.
  if (c->MinWidth() > 0) p.MinWidth = std::max(1, c->MinWidth() - fw);
  if (c->MinHeight() > 0) p.MinHeight = std::max(1, c->MinHeight() - fh);
  if (c->MaxWidth() > 0) p.MaxWidth = std::max(1, c->MaxWidth() - fw);
  if (c->MaxHeight() > 0) p.MaxHeight = std::max(1, c->MaxHeight() - fh);
  window_ = Application().Driver().CreateWindow(this, p);
  InvalidateAll();
}

void TCustomForm::CloseWindow() { window_.reset(); }

void TCustomForm::SetVisible(bool Value) {
  if (Value == visible_) return;
  if (Value) {
    AfterConstruction();
    // OnShow runs after placement but before visible_ is set and the window is opened, so the
    // bounds a handler chooses are the ones the window opens with.
    HandleNeeded();
    PlaceOnFirstShow();
    // A failing OnShow is reported; the form shows all the same, or the program would have none.
    Application().GuardHandler(this, [&] { DoShow(); });
    visible_ = true;
    ResizeSurface();
    LayoutChanged();
    OpenWindow();
    InvalidateAll();
    VisibleChanged();
  } else {
    // The overlay and hint are cancelled while the window still exists.
    CloseOverlay();
    CancelHint();
    DoHide();
    visible_ = false;
    CloseWindow();
    // A closed window delivers no more releases, so capture, hover and the pressed and swallowed
    // buttons are forgotten. Left over, they would misroute the first clicks of the next show.
    capture_ = nullptr;
    hover_ = nullptr;
    buttons_.Clear();
    eaten_.Clear();
    LayoutChanged();
    if (Application().ActiveForm() == this) Application().ActivateForm(nullptr);
    VisibleChanged();
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
  Application().ActivateForm(this);
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::BringToFront() {
  if (window_) window_->Raise();
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

bool TCustomForm::CloseQuery() {
  // Without a handler the form may close.
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TCustomForm::Close() {
  // A modal form only records the result here. The loop in ShowModal notices it, asks CloseQuery
  // and runs DoClose, so doing either here would ask twice.
  if (modal_) {
    modal_result_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the program for every action except caNone, which has returned
  // above. For other forms, what is neither caHide nor caMinimize releases the form.
  if (Application().MainForm() == this) Application().Terminate();
  else if (action == caHide) Hide();
  else if (action == caMinimize) window_state_ = wsMinimized;
  else Release();
}

void TCustomForm::Release() {
  // Deletion waits in the queue so that a handler of this form can call Release and still return
  // into it. The pointer is looked up in the form list before use, so a second Release, or a form
  // destroyed meanwhile, finds nothing to delete.
  TCustomForm* self = this;
  Application().QueueAsync([self] {
    TApplication& app = Application();
    for (int i = 0; i < app.FormCount(); ++i)
      if (app.Forms(i) == self) {
        delete self;
        return;
      }
  });
}

// Shows the form and runs a message loop of its own until a result stands, then gives the other
// forms and the previous active form back their state. The form must be hidden, enabled and not
// already modal on entry.
TModalResult TCustomForm::ShowModal() {
  if (visible_ || !Enabled() || modal_)
    throw EInvalidOperation("Cannot make a visible window modal");
  TApplication& app = Application();
  // Every other form is disabled while this one is up, as the system does with modal windows.
  std::vector<TCustomForm*> disabled;
  for (int i = 0; i < app.FormCount(); ++i) {
    TCustomForm* f = app.Forms(i);
    // Only forms enabled at this moment are noted. If A opened B modally and B opens C, then A is
    // already disabled, so closing C re-enables B and leaves A to B's own restore.
    if (f != this && f->Enabled()) {
      f->enabled_ = false;
      disabled.push_back(f);
    }
  }
  TCustomForm* previous = app.ActiveForm();
  modal_ = true;
  modal_result_ = mrNone;
  auto restore = [&] {
    modal_ = false;
    for (TCustomForm* f : disabled)
      for (int i = 0; i < app.FormCount(); ++i)
        if (app.Forms(i) == f) f->enabled_ = true;
  };
  try {
    Show();
    TDialogRequest req;
    req.Kind = "ShowModal";
    req.Caption = Caption();
    req.Form = this;
    TDialogAnswer answer;
    // When the driver answers the dialog there is no waiting loop: the queued action works the
    // form, with messages processed before and after it.
    if (app.Driver().AnswerDialog(req, answer)) {
      app.ProcessMessages();
      if (answer.Action) {
        answer.Action(this);
        app.ProcessMessages();
      }
      // A result set by the action wins, then the answer's own result, then mrCancel.
      if (modal_result_ == mrNone) modal_result_ = answer.Result != mrNone ? answer.Result : mrCancel;
      TCloseAction action = caHide;
      DoClose(action);
    } else {
      for (;;) {
        app.HandleMessage();
        // Ending the program, or hiding the form from elsewhere, counts as cancelling. Without
        // this the loop would wait for a result that nobody is left to give.
        if (app.Terminated()) modal_result_ = mrCancel;
        if (!visible_ && modal_result_ == mrNone) modal_result_ = mrCancel;
        if (modal_result_ == mrNone) continue;
        TCloseAction action = caHide;
        // A refusal by CloseQuery, or caNone from OnClose, resets the result to mrNone and the
        // form stays up for another round. Only the end of the program breaks out regardless.
        if (!CloseQuery()) {
          modal_result_ = mrNone;
        } else {
          DoClose(action);
          if (action == caNone) modal_result_ = mrNone;
        }
        if (modal_result_ != mrNone || app.Terminated()) break;
      }
    }
    Hide();
  } catch (...) {
    // The other forms must be enabled again before the error goes on, or the program would be left
    // with no form that takes input.
    restore();
    Hide();
    throw;
  }
  restore();
  // The window system's focus goes back too: without a window manager nobody else gives it.
  if (previous != nullptr && previous != this) {
    for (int i = 0; i < app.FormCount(); ++i)
      if (app.Forms(i) == previous && previous->Visible()) {
        previous->BringToFront();
        app.ActivateForm(previous);
      }
  }
  // The loop can end on termination with the result reset to mrNone. Callers get mrCancel then, so
  // mrNone is never returned.
  return modal_result_ == mrNone ? mrCancel : modal_result_;
}

void TCustomForm::SetActive(bool Value) {
  if (Value == active_) return;
  active_ = Value;
  if (Value) {
    // The first focus is settled before Activate, so OnActivate already finds a focused control if
    // the form has one to offer.
    if (active_control_ == nullptr) {
      if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FocusControl(first);
    }
    Activate();
  } else {
    CloseOverlay();
    Deactivate();
  }
}

// ---- focus

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == active_control_) return;
  // The check applies only to a visible form. Before that a control may be named in advance, as
  // TFontForm does in its constructor.
  if (Control != nullptr && visible_ && !Control->CanFocus())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // An inactive form just remembers the control; no enter or exit step runs.
  if (active_) FocusControl(Control);
  else active_control_ = Control;
}

// Leaves the old control and the containers it sits in, up to the one shared with the new
// control, then enters the containers down to the new control.
void TCustomForm::FocusControl(TWinControl* Control) {
  if (Control == active_control_) return;
  TWinControl* old = active_control_;
  // The new control is recorded before any exit or enter step, so handlers that ask for the active
  // control already see it.
  active_control_ = Control;
  std::vector<TWinControl*> leaving, entering;
  for (TWinControl* c = old; c != nullptr && c != this; c = c->Parent()) leaving.push_back(c);
  for (TWinControl* c = Control; c != nullptr && c != this; c = c->Parent()) entering.push_back(c);
  // Both lists run from the control outwards, so shared containers sit at their ends. Going from
  // Edit1 in Panel1 to Edit2 in Panel2, both on one page, drops the page, exits Edit1 and Panel1,
  // then enters Panel2 and Edit2.
  while (!leaving.empty() && !entering.empty() && leaving.back() == entering.back()) {
    leaving.pop_back();
    entering.pop_back();
  }
  for (TWinControl* c : leaving) c->InputExit();
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) (*it)->InputEnter();
}

// The form keeps plain pointers to controls and has to drop them when a control goes. Each test
// also matches children of that control. The focus is cleared directly and not through
// FocusControl, so the departing control gets no exit step.
void TCustomForm::ControlGone(TControl* Control) {
  auto inside = [Control](const TControl* c) {
    for (; c != nullptr; c = c->Parent())
      if (c == Control) return true;
    return false;
  };
  if (inside(capture_)) capture_ = nullptr;
  if (inside(hover_)) hover_ = nullptr;
  if (inside(hint_.Control)) CancelHint();
  if (inside(last_press_.Control)) last_press_ = LastPress{};
  if (inside(active_control_)) active_control_ = nullptr;
}

// ---- painting

void TCustomForm::InvalidateSurface(const TRect& R) {
  const TRect r = Intersection(R, Rect(0, 0, surface_->Width(), surface_->Height()));
  if (IsRectEmpty(r)) return;
  // Only the step from nothing pending to something pending wakes the driver; later changes join
  // the same update. The pending area is one rectangle, so changes in two opposite corners repaint
  // all that lies between them.
  const bool was_clean = IsRectEmpty(dirty_) && IsRectEmpty(presented_);
  UnionRect(dirty_, dirty_, r);
  if (was_clean && HasApplicationInstance() && Application().HasDriver()) Application().Driver().Wake();
}

void TCustomForm::InvalidateAll() {
  InvalidateSurface(Rect(0, 0, surface_->Width(), surface_->Height()));
}

// The pixels here are already on the surface and only need to reach the window, so they go into
// presented_ and not dirty_. Drawing done during Compose is left out, as UpdateNow presents that
// area itself.
void TCustomForm::SurfaceDrawn(const TRect& R) {
  if (composing_ || IsRectEmpty(R)) return;
  const bool was_clean = IsRectEmpty(dirty_) && IsRectEmpty(presented_);
  UnionRect(presented_, presented_, R);
  if (was_clean && Application().HasDriver()) Application().Driver().Wake();
}

void TCustomForm::UpdateNow() {
  if (composing_) return;
  TRect shown = presented_;
  if (!IsRectEmpty(dirty_)) {
    const TRect d = dirty_;
    // The pending area is cleared before composing, so whatever a paint handler invalidates is
    // kept for the next update and not wiped out afterwards.
    dirty_ = TRect{};
    Compose(d);
    UnionRect(shown, shown, d);
  }
  presented_ = TRect{};
  if (window_ && !IsRectEmpty(shown) && !surface_->Empty())
    window_->Present(surface_->Surface(), TClipBox{shown.Left, shown.Top, shown.Right, shown.Bottom});
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::Compose(const TRect& Dirty) {
  if (surface_->Empty()) return;
  const TRect d = Intersection(Dirty, Rect(0, 0, surface_->Width(), surface_->Height()));
  if (IsRectEmpty(d)) return;
  // The flag makes UpdateNow return at once when a paint handler calls it, and it drops again
  // however this method is left.
  const TFlagScope composing(composing_);
  const int mh = MenuBarHeight();
  if (mh > 0 && d.Top < mh) PaintMenuBar();
  const TPoint o = ClientSurfaceOrigin();
  // The layers go from back to front: menu bar, controls, hint, overlay. The clip starts at the
  // client origin, so no control can draw over the menu bar.
  PaintTree(this, o, Rect(o.X, o.Y, surface_->Width(), surface_->Height()), d);
  if (!IsRectEmpty(hint_.Rect)) {
    scratch_->SetTarget(surface_->Surface(), Point(0, 0), TClipBox{d.Left, d.Top, d.Right, d.Bottom});
    PaintHint();
  }
  if (overlay_) {
    scratch_->SetTarget(surface_->Surface(), Point(0, 0), TClipBox{d.Left, d.Top, d.Right, d.Bottom});
    overlay_->Paint(scratch_.get());
  }
}

// Background, own drawing, then the windowless children and the windowed ones above them, each
// in z-order and clipped to the part of its parent it covers.
void TCustomForm::PaintTree(TControl* Control, TPoint Origin, const TRect& Clip, const TRect& Dirty) {
  // The visible part of the control is its client area cut by its parent's. Children are clipped
  // to this rectangle, while r narrows it further to what needs repainting. An empty r skips the
  // whole subtree.
  const TRect place = Intersection(Bounds(Origin.X, Origin.Y, Control->ClientWidth(),
                                          Control->ClientHeight()), Clip);
  const TRect r = Intersection(place, Dirty);
  if (IsRectEmpty(r)) return;
  const TClipBox box{r.Left, r.Top, r.Right, r.Bottom};
  const TPixelSurface surface = surface_->Surface();
  auto* win = dynamic_cast<TWinControl*>(Control);
  // Every control is guarded on its own, so an error while painting one does not stop its siblings
  // or children from being drawn.
  Application().GuardHandler(Control, [&] {
    // A windowless control gets no background of its own; what its parent painted shows through.
    if (win != nullptr) {
      scratch_->SetTarget(surface, Origin, box);
      Control->PaintBackground(scratch_.get());
    }
    TControlCanvas* canvas = Control->ControlCanvas();
    // The canvas follows the control again once its own drawing is done.
    const TScopeExit retarget([canvas] { canvas->Invalidate(); });
    const TFlagScope painting(canvas->painting_);
    canvas->SetTarget(surface, Origin, box);
    canvas->ResetClipRect();
    Control->PaintControl();
  });
  if (win == nullptr) return;
  // The loop walks a copy, so a paint handler that changes the list of controls does not disturb
  // the iteration.
  const std::vector<TControl*> children = win->controls_;
  for (int pass = 0; pass < 2; ++pass)
    for (TControl* c : children) {
      if (!c->visible_ || (dynamic_cast<TWinControl*>(c) != nullptr) != (pass == 1)) continue;
      PaintTree(c, Point(Origin.X + c->left_, Origin.Y + c->top_), place, Dirty);
    }
}

namespace {

struct MenuBarEntry {
  TMenuItem* Item;
  TRect Rect;
};

// Painting and mouse handling both use this layout, so callers put the form's font on the canvas
// first; with another font the clicks would miss the drawn captions. Text widths of 24 and 30 give
// entries from 0 to 40 and from 40 to 86, with hidden items left out.
std::vector<MenuBarEntry> MenuBarLayout(TMainMenu* Menu, TCanvas* Canvas, int Width) {
  std::vector<MenuBarEntry> out;
  int x = 0;
  for (int i = 0; i < Menu->Items()->Count(); ++i) {
    TMenuItem* it = Menu->Items()->Items(i);
    if (!it->Visible()) continue;
    const int w = Canvas->TextWidth(StripHotkey(it->Caption())) + 16;
    out.push_back({it, Rect(x, 0, std::min(Width, x + w), MenuBarHeightPx)});
    x += w;
  }
  return out;
}

}  // namespace

void TCustomForm::PaintMenuBar() {
  const int mh = MenuBarHeight();
  scratch_->SetTarget(surface_->Surface(), Point(0, 0), TClipBox{0, 0, surface_->Width(), mh});
  TCanvas* c = scratch_.get();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clMenu);
  c->FillRect(Rect(0, 0, surface_->Width(), mh));
  c->Font()->Assign(Font());
  c->Font()->SetColor(clMenuText);
  for (const MenuBarEntry& e : MenuBarLayout(menu_, c, surface_->Width())) {
    if (e.Item == open_menu_bar_item_) {
      // Pressed look: a sunken one-pixel frame.
      c->Pen()->SetColor(clBtnShadow);
      // The line starts at the bottom left, goes up and across in the dark colour, then down and
      // back in the light one. The pen position carries over the change of colour.
      c->MoveTo(e.Rect.Left, e.Rect.Bottom - 1);
      c->LineTo(e.Rect.Left, e.Rect.Top);
      c->LineTo(e.Rect.Right - 1, e.Rect.Top);
      c->Pen()->SetColor(clBtnHighlight);
      c->LineTo(e.Rect.Right - 1, e.Rect.Bottom - 1);
      c->LineTo(e.Rect.Left, e.Rect.Bottom - 1);
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(e.Item->Enabled() ? clMenuText : clGrayText);
    const int ty = (mh - c->TextHeight("Wg")) / 2;
    DrawMenuText(c, e.Rect.Left + 8, ty, e.Item->Caption());
    c->Brush()->SetStyle(bsSolid);
  }
}

void TCustomForm::SetOpenMenuBarItem(TMenuItem* Item) {
  if (Item == open_menu_bar_item_) return;
  open_menu_bar_item_ = Item;
  InvalidateSurface(Rect(0, 0, surface_->Width(), MenuBarHeight()));
}

bool IsAccel(Word VK, const std::string& Str) {
  // A caption without an accelerator gives 0 and matches no key.
  const char h = theme::AccelChar(Str);
  return h != 0 && static_cast<unsigned char>(h) == std::toupper(VK & 0xFF);
}

void TCustomForm::OpenMenuBarEntry(TMenuItem* Item, const TRect& R, bool SelectFirst) {
  // A top-level item without a submenu acts as a button: any open menu is closed and the item is
  // clicked.
  if (Item->Count() == 0) {
    CloseOverlay();
    Item->Click();
    return;
  }
  OpenMenu(this, Item, R.Left, R.Bottom, SelectFirst);
  // The mark is set after opening, because replacing an earlier overlay runs CloseOverlay, which
  // clears it.
  SetOpenMenuBarItem(Item);
}

// Alt and a letter open the menu-bar entry it is the accelerator of, its first item highlighted.
bool TCustomForm::OpenMenuBarByHotkey(Word Key) {
  if (menu_ == nullptr || MenuBarHeight() == 0) return false;
  scratch_->Font()->Assign(Font());
  for (const MenuBarEntry& e : MenuBarLayout(menu_, scratch_.get(), surface_->Width())) {
    if (!e.Item->Enabled() || !IsAccel(Key, e.Item->Caption())) continue;
    OpenMenuBarEntry(e.Item, e.Rect, true);
    return true;
  }
  return false;
}

void TCustomForm::MouseMenuBar(int X) {
  scratch_->Font()->Assign(Font());
  for (const MenuBarEntry& e : MenuBarLayout(menu_, scratch_.get(), surface_->Width())) {
    if (X < e.Rect.Left || X >= e.Rect.Right) continue;
    // A click on a disabled entry ends the search and does nothing.
    if (e.Item->Enabled()) OpenMenuBarEntry(e.Item, e.Rect, false);
    return;
  }
}

void TCustomForm::StepMenuBar(int Step) {
  if (open_menu_bar_item_ == nullptr || menu_ == nullptr) return;
  scratch_->Font()->Assign(Font());
  const std::vector<MenuBarEntry> bar = MenuBarLayout(menu_, scratch_.get(), surface_->Width());
  const int n = static_cast<int>(bar.size());
  int at = 0;
  while (at < n && bar[size_t(at)].Item != open_menu_bar_item_) ++at;
  if (at == n) return;
  // The next entry that opens a menu; entries without one are passed over.
  for (int k = 1; k < n; ++k) {
    // Adding n before the second remainder keeps a step to the left in range: with 4 entries,
    // position 0 and step -1, -1 % 4 is -1, and -1 + 4 gives entry 3. k stops at n - 1, so the
    // open entry is never opened again.
    const MenuBarEntry& e = bar[size_t(((at + k * Step) % n + n) % n)];
    if (!e.Item->Enabled() || e.Item->Count() == 0) continue;
    OpenMenuBarEntry(e.Item, e.Rect, true);
    return;
  }
}

void TCustomForm::HoverMenuBar(int X, int Y) {
  // Hovering switches menus only while one is already open; otherwise the bar waits for a click.
  if (open_menu_bar_item_ == nullptr || Y < 0 || Y >= MenuBarHeight()) return;
  scratch_->Font()->Assign(Font());
  for (const MenuBarEntry& e : MenuBarLayout(menu_, scratch_.get(), surface_->Width())) {
    if (X < e.Rect.Left || X >= e.Rect.Right) continue;
    // Entries that are disabled or have no submenu leave the present menu open.
    if (e.Item != open_menu_bar_item_ && e.Item->Enabled() && e.Item->Count() > 0)
      OpenMenuBarEntry(e.Item, e.Rect, false);
    return;
  }
}

void TCustomForm::SetOverlay(std::unique_ptr<TFormOverlay> Value) {
  // The form owns its overlay and holds one at a time, so the old one is cancelled before the new
  // one is stored. Capture is dropped as well, because the overlay now takes the mouse. Null just
  // closes what was open.
  CloseOverlay();
  CancelHint();
  overlay_ = std::move(Value);
  if (overlay_) InvalidateSurface(overlay_->Bounds());
  if (capture_ != nullptr) capture_ = nullptr;
}

void TCustomForm::CloseOverlay() {
  if (!overlay_) return;
  InvalidateSurface(overlay_->Bounds());
  // The overlay leaves the member before Cancel runs, so a nested CloseOverlay finds nothing to
  // do. Its bounds are invalidated first, while they can still be read.
  std::unique_ptr<TFormOverlay> old = std::move(overlay_);
  old->Cancel();
  SetOpenMenuBarItem(nullptr);
}

void TCustomForm::SaveScreenshot(const std::string& FileName) {
  // Everything is repainted first, so the picture shows the current state, with any hint or open
  // menu in it. The frame is missing, since it lies outside the surface.
  InvalidateAll();
  UpdateNow();
  const std::vector<uint8_t> png = EncodePNG(surface_->ToImage());
  // Any failure keeps the old file and raises EFCreateError, as it always has.
  try {
    SaveFileSafely(FileName, [&](TStream& S) { S.WriteBuffer(png.data(), int64_t(png.size())); });
  } catch (const EFCreateError&) {
    throw;
  } catch (const EStreamError& E) {
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + E.what());
  }
}

// ---- input

bool TCustomForm::Guard(const std::function<void()>& Action) {
  return Application().GuardHandler(this, Action);
}

// ShowModal disables the other forms, so this one test also keeps input away from forms under a
// modal one.
bool TCustomForm::InputBlocked() const { return !Enabled(); }

TPoint TCustomForm::ToControl(const TControl* Control, int X, int Y) const {
  const TPoint o = Control->SurfaceOrigin();
  return Point(X - o.X, Y - o.Y);
}

// Goes down from the form to the innermost control, turning the point into each child's
// coordinates: (60, 50) over a panel at (20, 10) becomes (40, 40) inside it. Null means the menu
// bar; a point on no control gives the container itself.
TControl* TCustomForm::ControlAtSurfacePoint(const TPoint& P) const {
  const TPoint o = ClientSurfaceOrigin();
  if (P.Y < o.Y) return nullptr;
  TPoint p = Point(P.X - o.X, P.Y - o.Y);
  const TWinControl* w = this;
  for (;;) {
    TControl* c = w->ControlAtPos(p, true, true);
    if (c == nullptr) return const_cast<TWinControl*>(w);
    p = Point(p.X - c->Left(), p.Y - c->Top());
    auto* cw = dynamic_cast<TWinControl*>(c);
    if (cw == nullptr) return c;
    w = cw;
  }
}

void TCustomForm::SetCaptureControl(TControl* Control) { capture_ = Control; }

void TCustomForm::UpdateHover(TControl* Target, TShiftState Shift) {
  if (Target == hover_) return;
  TControl* old = hover_;
  // The new target is stored before the handlers run. A handler may move the hover on or destroy
  // the target, in which case ControlGone clears hover_; the comparison after each call catches
  // both before Target is used again.
  hover_ = Target;
  if (old != nullptr) old->Perform(CM_MOUSELEAVE);
  if (hover_ != Target) return;  // a handler moved things around
  if (Target != nullptr) {
    Target->Perform(CM_MOUSEENTER);
    if (hover_ == Target) Application().SetHint(LongHint(Target->Hint()));
  }
  if (hover_ == Target) ArmHint(Target);
}

// The control under the mouse, or the nearest parent that shows hints, has its hint shown once
// the mouse rested there for the hint pause.
void TCustomForm::ArmHint(TControl* Target) {
  // Two climbs follow: the first finds the nearest control that shows hints, the second starts
  // there and finds the nearest one with a text. A null target only cancels the present hint.
  CancelHint();
  TControl* c = Target;
  while (c != nullptr && !c->ShowHint()) c = c->Parent();
  if (c == nullptr || !Application().ShowHint()) return;
  // A control without a hint of its own shows its parent's.
  TControl* text = c;
  while (text != nullptr && text->Hint().empty()) text = text->Parent();
  if (text == nullptr || ShortHint(text->Hint()).empty()) return;
  hint_.Control = text;
  Application().SetTimer(&hint_, kHintShowTimer, std::max<uint32_t>(1, Application().HintPause()),
                         [this] { ShowHintNow(); });
}

void TCustomForm::ShowHintNow() {
  // The timer would otherwise fire again, while a hint is shown once per rest of the mouse.
  Application().KillTimer(&hint_, kHintShowTimer);
  if (hint_.Control == nullptr || overlay_) return;
  hint_.Text = ShortHint(hint_.Control->Hint());
  TFont hint_font;  // the classic small sans serif, whatever the form uses
  scratch_->Font()->Assign(&hint_font);
  // The extra 8 and 4 pixels are the margins of 4 and 2 on each side that PaintHint leaves around
  // the text.
  const int w = scratch_->TextWidth(hint_.Text) + 8, h = scratch_->TextHeight(hint_.Text) + 4;
  // Below the pointer, kept inside the surface.
  const int x = std::max(0, std::min(mouse_.X, surface_->Width() - w));
  int y = mouse_.Y + 20;
  if (y + h > surface_->Height()) y = std::max(0, mouse_.Y - h - 2);
  // A rectangle that is not empty is what tells Compose that a hint is showing.
  hint_.Rect = Bounds(x, y, w, h);
  InvalidateSurface(hint_.Rect);
  Application().SetTimer(&hint_, kHintHideTimer, std::max<uint32_t>(1, Application().HintHidePause()),
                         [this] { CancelHint(); });
}

void TCustomForm::CancelHint() {
  if (HasApplicationInstance()) Application().KillTimers(&hint_);
  // The old area is invalidated before the state is reset, since the reset forgets where the hint
  // was.
  if (!IsRectEmpty(hint_.Rect)) InvalidateSurface(hint_.Rect);
  hint_ = HintState{};
}

// A flat box in the hint colour with a thin dark frame.
void TCustomForm::PaintHint() {
  TCanvas* c = scratch_.get();
  // The scratch canvas is shared by all of the form's painting, so pen and brush are set in full
  // here and do not rely on what the last user left.
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(clInfoText);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Application().HintColor());
  c->Rectangle(hint_.Rect);
  TFont hint_font;  // the classic small sans serif, whatever the form uses
  c->Font()->Assign(&hint_font);
  c->Font()->SetColor(clInfoText);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(hint_.Rect.Left + 4, hint_.Rect.Top + 2, hint_.Text);
  c->Brush()->SetStyle(bsSolid);
}

void TCustomForm::UpdateCursor(TControl* Target) {
  // A cursor set on the screen overrides the controls. Otherwise the first one up the parents that
  // is not crDefault wins, and the driver hears only of real changes.
  TCursor c = Screen().Cursor();
  if (c == crDefault)
    for (const TControl* t = Target; t != nullptr && c == crDefault; t = t->Parent()) c = t->Cursor();
  if (c == shown_cursor_) return;
  shown_cursor_ = c;
  Application().Driver().CursorChanged(c);
}

void TCustomForm::InputMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  mouse_ = Point(X, Y);
  CancelHint();
  Guard([&] {
    if (overlay_) {
      // The button is marked as swallowed before the overlay sees the press, because the press may
      // close the overlay. Its release then comes with no overlay up and must still not reach the
      // control underneath.
      eaten_ += Button;
      overlay_->MouseDown(Button, X, Y);
      return;
    }
    if (InputBlocked()) {
      Application().Driver().Beep();
      RaiseModalForm();
      return;
    }
    if (!active_) Application().ActivateForm(this);
    if (Y < MenuBarHeight() && capture_ == nullptr) {
      if (Button == mbLeft) MouseMenuBar(X);
      eaten_ += Button;
      return;
    }
    TControl* target = capture_ != nullptr ? capture_ : ControlAtSurfacePoint(Point(X, Y));
    if (target == nullptr || !EnabledChain(target)) return;
    buttons_ += Button;
    const uint64_t now = Application().Now();
    const LastPress& last = last_press_;
    // A double click needs the same control and button, close enough in time and place, and a
    // first press that was not itself double. Three quick clicks therefore count as single,
    // double, single.
    const bool dbl = last.Valid && !last.WasDouble && last.Control == target && last.Button == Button &&
                     now - last.Time <= DoubleClickTime && std::abs(X - last.X) <= DoubleClickWidth / 2 &&
                     std::abs(Y - last.Y) <= DoubleClickHeight / 2 &&
                     target->ControlStyle().Contains(csDoubleClicks);
    // The press is stored before the control handles it, so if the handler destroys the control,
    // ControlGone can still clear the record.
    last_press_ = LastPress{target, Button, now, X, Y, dbl, true};
    if (capture_ == nullptr && target->ControlStyle().Contains(csCaptureMouse)) capture_ = target;
    const TPoint p = ToControl(target, X, Y);
    target->InputMouseDown(Button, Modifiers(Shift) + ButtonState(buttons_), p.X, p.Y, dbl);
  });
}

void TCustomForm::InputMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Guard([&] {
    if (eaten_.Contains(Button)) {
      eaten_ -= Button;
      if (overlay_) overlay_->MouseUp(Button, X, Y);
      return;
    }
    if (overlay_) {
      overlay_->MouseUp(Button, X, Y);
      return;
    }
    // The release that ends a drag is its drop, on whichever form it comes.
    if (Button == mbLeft && dragging::Release(SurfaceToScreen(Point(X, Y)))) {
      UpdateHover(ControlAtSurfacePoint(Point(X, Y)), Shift);
      return;
    }
    // A release whose press this form did not pass on, such as one begun elsewhere, is ignored.
    if (InputBlocked() || !buttons_.Contains(Button)) return;
    // The target is chosen before capture ends, so the control that took the press also gets its
    // release, even with the mouse outside it. Capture lasts until the last held button is up.
    TControl* target = capture_ != nullptr ? capture_ : ControlAtSurfacePoint(Point(X, Y));
    buttons_ -= Button;
    if (buttons_.Empty()) capture_ = nullptr;
    if (target == nullptr || !EnabledChain(target)) return;
    const TPoint p = ToControl(target, X, Y);
    target->InputMouseUp(Button, Modifiers(Shift) + ButtonState(buttons_), p.X, p.Y);
    // The context menu follows the right button's release: the control's own, or the nearest
    // parent's; a control whose OnContextPopup handles it keeps the menu shut.
    if (Button == mbRight && Contains(this, target)) {
      for (TControl* c = target; c != nullptr; c = c->Parent()) {
        const TPoint at = ToControl(c, X, Y);
        if (c->InputContextPopup(at)) break;
        TPopupMenu* menu = c->PopupMenu();
        if (menu == nullptr) continue;
        // A menu with AutoPopup off still ends the search, so no parent's menu opens in its place.
        if (menu->AutoPopup()) {
          const TPoint s = target->ClientToScreen(p);
          menu->SetPopupComponent(c);
          menu->Popup(s.X, s.Y);
        }
        break;
      }
    }
    // The hover stood still during capture and catches up here, unless a menu has just opened.
    if (capture_ == nullptr && !overlay_) UpdateHover(ControlAtSurfacePoint(Point(X, Y)), Shift);
  });
}

void TCustomForm::InputMouseMove(TShiftState Shift, int X, int Y) {
  mouse_ = Point(X, Y);
  Guard([&] {
    if (overlay_) {
      overlay_->MouseMove(X, Y);
      return;
    }
    // A started drag takes the mouse: the controls under it are asked, not moved over.
    if (dragging::Move(SurfaceToScreen(Point(X, Y)))) return;
    if (InputBlocked()) return;
    TControl* hit = ControlAtSurfacePoint(Point(X, Y));
    if (capture_ == nullptr) UpdateHover(hit, Shift);
    TControl* target = capture_ != nullptr ? capture_ : hit;
    // The cursor is settled before the enabled test, so it also follows the mouse over disabled
    // controls.
    UpdateCursor(target);
    if (target == nullptr || !EnabledChain(target)) return;
    const TPoint p = ToControl(target, X, Y);
    target->InputMouseMove(Modifiers(Shift) + ButtonState(buttons_), p.X, p.Y);
  });
}

// The wheel goes to the control under the mouse and up its parents until one handles it.
void TCustomForm::InputMouseWheel(TShiftState Shift, int WheelDelta, int X, int Y) {
  CancelHint();
  Guard([&] {
    if (overlay_) {
      overlay_->MouseWheel(WheelDelta, X, Y);
      return;
    }
    if (InputBlocked()) return;
    TControl* target = capture_ != nullptr ? capture_ : ControlAtSurfacePoint(Point(X, Y));
    if (target == nullptr || !EnabledChain(target)) return;
    // The position is passed in screen coordinates, so the same point holds for each parent the
    // wheel climbs to.
    const TPoint screen = target->ClientToScreen(ToControl(target, X, Y));
    for (TControl* c = target; c != nullptr; c = c->Parent())
      if (c->InputMouseWheel(Modifiers(Shift) + ButtonState(buttons_), WheelDelta, screen)) break;
  });
}

void TCustomForm::InputMouseLeave() {
  Guard([&] {
    if (capture_ == nullptr) UpdateHover(nullptr, TShiftState{});
  });
}

// Tab and Shift+Tab move the focus unless the focused control keeps them; Enter and Escape go to
// the controls as dialog keys (default and cancel buttons answer them).
void TCustomForm::DispatchDialogKey(Word& Key, TShiftState Shift) {
  // Other keys, arrows among them, stay with the focused control.
  if (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE) return;
  // Keeping all keys covers Enter and Escape; only a control that wants Tab keeps Tab.
  const intptr_t code = active_control_ != nullptr ? active_control_->Perform(WM_GETDLGCODE) : 0;
  // For a control that asks for all keys but not for Tab, Enter and Escape stay with it while Tab
  // still moves the focus.
  if (code & (Key == VK_TAB ? DLGC_WANTTAB : DLGC_WANTALLKEYS)) return;
  if (Key == VK_TAB && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    SelectNext(active_control_, !Shift.Contains(ssShift), true);
    Key = 0;
    return;
  }
  // Enter, Escape and Ctrl+Tab go round the controls (default and cancel buttons, pages).
  if (Perform(CM_DIALOGKEY, Key, static_cast<intptr_t>(Shift.Mask())) != 0) Key = 0;
}

// A character for the accelerators of the controls ("&OK" answers O): typed with Alt, or typed
// while the focused control takes no characters. True when a control used it.
bool TCustomForm::DispatchDialogChar(char Char, TShiftState Shift) {
  // Spaces and control characters are never accelerators. The unsigned cast matters where char is
  // signed: a byte above 127 would be negative there and be rejected as well.
  if (static_cast<unsigned char>(Char) <= ' ') return false;
  return Perform(CM_DIALOGCHAR, static_cast<unsigned char>(Char), static_cast<intptr_t>(Shift.Mask())) != 0;
}

// The key goes from one taker to the next: overlay, drag, the form if it previews keys, the
// focused control, menu shortcuts, Alt accelerators, and last the dialog keys. Whoever uses it
// sets k to 0, which ends the chain and tells the caller it was handled.
Word TCustomForm::InputKeyDown(Word Key, TShiftState Shift) {
  CancelHint();
  Word k = Key;
  Guard([&] {
    if (overlay_) {
      overlay_->KeyDown(k);
      k = 0;
      return;
    }
    // Escape cancels a drag before anything else sees it.
    if (k == VK_ESCAPE && dragging::Cancel()) {
      k = 0;
      return;
    }
    if (InputBlocked()) {
      k = 0;
      return;
    }
    if (key_preview_) {
      KeyDown(k, Shift);
      if (k == 0) return;
    }
    if (active_control_ != nullptr) {
      active_control_->InputKeyDown(k, Shift);
      if (k == 0) return;
    } else if (!key_preview_) {
      KeyDown(k, Shift);
      if (k == 0) return;
    }
    if (menu_ != nullptr && menu_->IsShortCut(k, Shift)) {
      k = 0;
      return;
    }
    const bool alnum = (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9');
    if (alnum && Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
      // Accelerators of the controls come before those of the menu bar, so a button wins over a
      // menu with the same letter.
      if (DispatchDialogChar(static_cast<char>(k), Shift) || OpenMenuBarByHotkey(k)) k = 0;
      return;
    }
    DispatchDialogKey(k, Shift);
  });
  return k;
}

void TCustomForm::InputKeyUp(Word Key, TShiftState Shift) {
  Guard([&] {
    if (overlay_ || InputBlocked()) return;
    Word k = Key;
    // The form sees the key either here as a preview or below when no control has the focus, but
    // not twice.
    if (key_preview_) {
      KeyUp(k, Shift);
      if (k == 0) return;
    }
    if (active_control_ != nullptr) active_control_->InputKeyUp(k, Shift);
    else if (!key_preview_) KeyUp(k, Shift);
  });
}

void TCustomForm::InputText(const std::string& Text) {
  for (char ch : Text) {
    // Each character is guarded and routed on its own: an error in one does not lose the rest, and
    // a handler that moves the focus redirects the following ones. The text goes byte by byte, so
    // a multi-byte character arrives in several calls.
    Guard([&] {
      if (overlay_ || InputBlocked()) return;
      const intptr_t code = active_control_ != nullptr ? active_control_->Perform(WM_GETDLGCODE) : 0;
      // Without Alt, a letter works as an accelerator only when the focused control does not want
      // characters; in an edit field it is simply typed.
      if (!(code & DLGC_WANTCHARS) && DispatchDialogChar(ch, TShiftState{})) return;
      char c = ch;
      if (key_preview_) {
        KeyPress(c);
        if (c == 0) return;
      }
      if (active_control_ != nullptr) active_control_->InputKeyPress(c);
      else if (!key_preview_) KeyPress(c);
    });
  }
}

// A form under a modal one that gets the focus (the user clicked it, the window manager gave it
// the keyboard) hands it straight back to the modal form, so the keys never go astray.
void TCustomForm::InputActivate(bool Active) {
  Guard([&] {
    // Losing the window focus closes an open menu but leaves the form as the application's active
    // one.
    if (Active && Enabled()) Application().ActivateForm(this);
    else if (Active) RaiseModalForm();
    else if (Application().ActiveForm() == this) CloseOverlay();
  });
}

void TCustomForm::RaiseModalForm() {
  TApplication& app = Application();
  // The search runs from the end of the list and raises just the first visible modal form it
  // meets.
  for (int i = app.FormCount() - 1; i >= 0; --i) {
    TCustomForm* f = app.Forms(i);
    if (f != this && f->Modal() && f->Visible()) {
      f->BringToFront();
      return;
    }
  }
}

void TCustomForm::InputResize(int Width, int Height) {
  Guard([&] {
    const TRect f = FrameInsets();
    {
      const TFlagScope from_window(from_window_);
      // The size given is that of the surface, menu bar included, so only the frame is added. The
      // flag keeps SetBounds from sending the same size back to the window.
      SetBounds(left_, top_, Width + f.Left + f.Right, Height + f.Top + f.Bottom);
    }
    // Constraints or OnCanResize kept another size: the window takes the form's.
    if (window_ && (surface_->Width() != Width || surface_->Height() != Height))
      window_->SetBounds(left_ + f.Left, top_ + f.Top, surface_->Width(), surface_->Height());
  });
}

void TCustomForm::InputMoved(int Left, int Top) {
  const TRect f = FrameInsets();
  // The fields are set directly, because the window has already moved and SetBounds would move it
  // again.
  left_ = Left - f.Left;
  top_ = Top - f.Top;
}

void TCustomForm::WndProc(TMessage& Message) { TWinControl::WndProc(Message); }

}  // namespace quor
