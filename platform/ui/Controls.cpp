// The control model: bounds, alignment and anchors, parent-inherited colour and font, the
// mouse and keyboard handlers' default behaviour, focus and tab order, and the control canvas
// that draws onto the form's shared surface.
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/core/ScopeGuard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace quor {

namespace {

// Keeps a tree of controls in step with the form that shows it: places are relative to the parent,
// and surface positions, visibility and the owning form are found by walking parent_ upwards.
// SetBounds is the centre of layout; it applies the limits, tells the form, and sets off alignment
// in the parent and the children, with aligning_ and anchoring_ holding back recursion. Colour,
// font and hint settings flow down through the Parent...Changed methods. Repaint requests become
// dirty rectangles on the form's shared surface. Drags live in one process-wide record in
// TDragRouter, which the functions in dragging drive with mouse moves, releases and cancels.
bool IsAncestorOrSelf(const TControl* Ancestor, const TControl* C) {
  for (; C != nullptr; C = C->Parent())
    if (C == Ancestor) return true;
  return false;
}

TRect Intersection(const TRect& A, const TRect& B) {
  TRect r;
  IntersectRect(r, A, B);
  return r;
}

// The first handle is 0x1001 and none is 0 in practice, because a handle_ of 0 means that no
// handle exists.
uintptr_t NextHandle() {
  static uintptr_t next = 0x1000;
  return ++next;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::SetMinWidth(int Value) {
  if (Value == min_width_) return;
  min_width_ = std::max(0, Value);
  // The limit set last wins and pulls the other along: with a maximum of 100, a new minimum of 150
  // raises the maximum to 150. A maximum of 0 means no limit and is left alone.
  if (max_width_ > 0 && max_width_ < min_width_) max_width_ = min_width_;
  Changed();
}
void TSizeConstraints::SetMinHeight(int Value) {
  if (Value == min_height_) return;
  min_height_ = std::max(0, Value);
  if (max_height_ > 0 && max_height_ < min_height_) max_height_ = min_height_;
  Changed();
}
void TSizeConstraints::SetMaxWidth(int Value) {
  if (Value == max_width_) return;
  max_width_ = std::max(0, Value);
  // The mirror case: with a minimum of 100, a new maximum of 80 lowers the minimum to 80.
  if (max_width_ > 0 && min_width_ > max_width_) min_width_ = max_width_;
  Changed();
}
void TSizeConstraints::SetMaxHeight(int Value) {
  if (Value == max_height_) return;
  max_height_ = std::max(0, Value);
  if (max_height_ > 0 && min_height_ > max_height_) min_height_ = max_height_;
  Changed();
}

// Copies the four fields directly instead of through the setters, so OnChange fires once and the
// control is resized once, not after each half-copied state. A source of another type is left to
// TPersistent.
void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
    min_width_ = s->min_width_;
    min_height_ = s->min_height_;
    max_width_ = s->max_width_;
    max_height_ = s->max_height_;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

// The minimum is applied last and would win over a smaller maximum. A maximum of 0 is no limit,
// while a minimum of 0 still lifts negative sizes to 0.
void TSizeConstraints::Apply(int& Width, int& Height) const {
  if (max_width_ > 0) Width = std::min(Width, max_width_);
  if (max_height_ > 0) Height = std::min(Height, max_height_);
  Width = std::max(Width, min_width_);
  Height = std::max(Height, min_height_);
}

void TSizeConstraints::Changed() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::TControlCanvas(TControl* AControl) : TCanvas(ckControl), control_(AControl) {}

// Points the canvas at the form's surface, cut to the part of the control that can be seen. The
// work is skipped while the form's layout generation is unchanged, so code that changes a place,
// parent or visibility has to call LayoutChanged, or drawing goes to the old spot.
void TControlCanvas::UpdateTarget() {
  // During painting the target belongs to whoever runs the paint and must not be replaced.
  if (painting_) return;
  TCustomForm* form = control_->SurfaceForm();
  if (form == nullptr || !control_->Showing()) {
    if (HasTarget()) ClearTarget();
    // Forces a fresh target the next time the control shows, whatever generation the form has by
    // then.
    generation_ = -1;
    return;
  }
  if (generation_ == form->LayoutGeneration() && HasTarget()) return;
  const TRect r = control_->VisibleSurfaceRect();
  const TPoint o = control_->SurfaceOrigin();
  // The origin is that of the whole control and only the clip box is cut, so drawing coordinates
  // stay the same when the control is partly hidden.
  SetTarget(form->Surface()->Surface(), o, TClipBox{r.Left, r.Top, r.Right, r.Bottom});
  generation_ = form->LayoutGeneration();
}

void TControlCanvas::Changing() {
  UpdateTarget();
  TCanvas::Changing();
}

// Drawing outside a paint pass goes straight to the surface, so the form has to be told which area
// changed. In a paint pass the form already knows.
void TControlCanvas::Changed() {
  if (!painting_ && HasTarget()) {
    if (TCustomForm* form = control_->SurfaceForm()) form->SurfaceDrawn(control_->VisibleSurfaceRect());
  }
  TCanvas::Changed();
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), constraints_(std::make_unique<TSizeConstraints>()),
      font_(std::make_unique<TFont>()) {
  // Setting the same bounds again runs them through the new limits, so a changed constraint takes
  // effect at once.
  constraints_->OnChange = [this](TObject*) { SetBounds(left_, top_, width_, height_); };
  font_->OnChange = [this](TObject*) { OwnFontChanged(); };
}

// Other objects hold bare pointers to this control, so the drag record, the timers, the popup menu
// and the parent are each told to let go. Timers are touched only while an application exists, as
// a control may outlive it.
TControl::~TControl() {
  dragging::Forget(this);
  if (HasApplicationInstance()) Application().KillTimers(this);
  if (popup_menu_ != nullptr) popup_menu_->RemoveFreeNotification(this);
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // Only a change of size asks OnCanResize. A refusal restores the old size but still lets the
  // control move.
  if (AWidth != width_ || AHeight != height_) {
    int w = AWidth, h = AHeight;
    if (CanResize(w, h)) {
      AWidth = std::max(0, w);
      AHeight = std::max(0, h);
    } else {
      AWidth = width_;
      AHeight = height_;
    }
  }
  // The limits come after OnCanResize, so a size put in by the handler is bounded as well.
  constraints_->Apply(AWidth, AHeight);
  const bool sized = AWidth != width_ || AHeight != height_;
  const bool moved = ALeft != left_ || ATop != top_;
  if (!sized && !moved) return;
  // The old place is marked dirty before the fields change and the new place after, or the control
  // would leave its old image behind.
  InvalidateOnParent();
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  if (TCustomForm* form = SurfaceForm()) form->LayoutChanged();
  InvalidateOnParent();
  // Bounds worked out from the anchors must not become the new base, or the rounding of halves
  // would add up with every resize.
  if (!anchoring_) RecordAnchorBase();
  // An aligned control that changes by itself makes its siblings move over. When the parent is the
  // one setting these bounds, it is already aligning.
  if (parent_ != nullptr && align_ != alNone && !parent_->aligning_) parent_->AlignChildren();
  if (sized) {
    // Children are laid out before Resize, so an OnResize handler finds them in their new places.
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->AlignChildren();
    Resize();
  }
}

void TControl::SetClientWidth(int Value) {
  // Keeps the border as it is: with a width of 100, a client width of 96 and a Value of 200, the
  // new width is 204.
  SetBounds(left_, top_, width_ - ClientWidth() + Value, height_);
}

void TControl::SetClientHeight(int Value) {
  SetBounds(left_, top_, width_, height_ - ClientHeight() + Value);
}

TPoint TControl::ClientOrigin() const {
  // On a form, the screen place follows from the place on the form's surface.
  if (TCustomForm* form = SurfaceForm()) return form->SurfaceToScreen(SurfaceOrigin());
  if (parent_ == nullptr) return Point(left_, top_);
  const TPoint p = parent_->ClientOrigin();
  return Point(p.X + left_, p.Y + top_);
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
  const TPoint o = ClientOrigin();
  return Point(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
  const TPoint o = ClientOrigin();
  return Point(P.X - o.X, P.Y - o.Y);
}

// Adds up the offsets from the form down. With the form's client area at (0, 30), a panel at (10,
// 20) and a button on it at (5, 5), the button is at (15, 55).
TPoint TControl::SurfaceOrigin() const {
  if (parent_ == nullptr) {
    if (auto* form = dynamic_cast<const TCustomForm*>(this)) return form->ClientSurfaceOrigin();
    return Point(0, 0);
  }
  const TPoint p = parent_->SurfaceOrigin();
  return Point(p.X + left_, p.Y + top_);
}

TCustomForm* TControl::SurfaceForm() const { return GetParentForm(this); }

// Clips against each ancestor in turn, so a child that sticks out of its panel yields only the
// part inside. A control that isn't showing gives an empty rectangle.
TRect TControl::VisibleSurfaceRect() const {
  if (!Showing()) return TRect{};
  const TPoint o = SurfaceOrigin();
  const TRect own = Bounds(o.X, o.Y, ClientWidth(), ClientHeight());
  if (parent_ == nullptr) return own;
  return Intersection(own, parent_->VisibleSurfaceRect());
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == parent_) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // A cycle would make the walks up parent_ endless. Both checks come before the old parent is
  // left, so a refused call changes nothing.
  if (auto* w = dynamic_cast<TWinControl*>(this); w && AParent && IsAncestorOrSelf(w, AParent))
    throw EInvalidOperation("A control cannot be a parent of its own parent");
  if (parent_ != nullptr) parent_->RemoveControl(this);
  if (AParent != nullptr) AParent->InsertControl(this);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == align_) return;
  align_ = Value;
  if (parent_ != nullptr) parent_->AlignChildren();
}

// The distances the new anchors keep are measured from the present place, not from where the
// control was first put.
void TControl::SetAnchors(TAnchors Value) {
  anchors_ = Value;
  RecordAnchorBase();
}

void TControl::RecordAnchorBase() {
  if (parent_ == nullptr) return;
  anchor_bounds_ = BoundsRect();
  anchor_parent_w_ = parent_->ClientWidth();
  anchor_parent_h_ = parent_->ClientHeight();
}

// Anchors keep the distances to the anchored sides as they were when the control was placed;
// with neither side of an axis anchored the control keeps its relative position.
void TControl::ApplyAnchors(int ParentWidth, int ParentHeight) {
  // A negative parent size means no base was recorded yet. Left and top anchors alone never move a
  // control, so those need no work.
  if (anchor_parent_w_ < 0 || anchors_ == TAnchors{akLeft, akTop}) return;
  // The change is counted from the recorded parent size, not from the last one, so shrinking and
  // growing back returns the control to its exact place.
  const int dx = ParentWidth - anchor_parent_w_;
  const int dy = ParentHeight - anchor_parent_h_;
  TRect b = anchor_bounds_;
  int l = b.Left, t = b.Top, w = b.Width(), h = b.Height();
  // Take a control at 10 with width 100 while the parent grows by 100. Left and right anchors make
  // the width 200, right alone moves it to 110, and neither moves it to 60.
  if (anchors_.Contains(akRight)) {
    if (anchors_.Contains(akLeft)) w += dx; else l += dx;
  } else if (!anchors_.Contains(akLeft)) {
    l += dx / 2;
  }
  if (anchors_.Contains(akBottom)) {
    if (anchors_.Contains(akTop)) h += dy; else t += dy;
  } else if (!anchors_.Contains(akTop)) {
    t += dy / 2;
  }
  const TFlagScope anchoring(anchoring_);
  SetBounds(l, t, std::max(0, w), std::max(0, h));
}

void TControl::SetVisible(bool Value) {
  if (Value == visible_) return;
  if (!Value) {
    // This has to precede the change of visible_, since InvalidateOnParent ignores a hidden
    // control.
    InvalidateOnParent();
    // The focus leaves a control that disappears, with its OnExit.
    TCustomForm* form = SurfaceForm();
    if (form != nullptr && IsAncestorOrSelf(this, form->ActiveControl())) form->FocusControl(nullptr);
  }
  visible_ = Value;
  if (TCustomForm* form = SurfaceForm()) {
    form->LayoutChanged();
    // Lets the form drop its references to a control that can no longer take input.
    if (!Value) form->ControlGone(this);
  }
  if (Value) InvalidateOnParent();
  // Hidden controls take no part in alignment, so the siblings close the gap or make room.
  if (parent_ != nullptr && align_ != alNone) parent_->AlignChildren();
  VisibleChanged();
}

bool TControl::Showing() const {
  return visible_ && parent_ != nullptr && parent_->Showing();
}

void TControl::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  EnabledChanged();
}

void TControl::SetColor(TColor Value) {
  // Setting a colour ends the inheritance from the parent, even when the colour is the one already
  // shown.
  parent_color_ = false;
  if (Value == color_) return;
  color_ = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  parent_color_ = Value;
  if (Value && parent_ != nullptr && parent_->color_ != color_) {
    color_ = parent_->color_;
    ColorChanged();
  }
}

void TControl::SetFont(TFont* Value) {
  font_->Assign(Value);  // OwnFontChanged clears ParentFont
}

void TControl::SetParentFont(bool Value) {
  parent_font_ = Value;
  if (Value) ParentFontChanged();
}

// A font change made from outside ends ParentFont. While ParentFontChanged copies the parent's
// font, font_syncing_ is set and the inheritance survives.
void TControl::OwnFontChanged() {
  if (!font_syncing_) parent_font_ = false;
  if (canvas_) canvas_->Font()->Assign(font_.get());
  FontChanged();
}

void TControl::SetCursor(TCursor Value) {
  if (Value == cursor_) return;
  cursor_ = Value;
  if (TCustomForm* form = SurfaceForm(); form && form->ControlUnderMouse() == this)
    form->RefreshCursor();
}

void TControl::SetShowHint(bool Value) {
  show_hint_ = Value;
  parent_show_hint_ = false;
}

void TControl::SetParentShowHint(bool Value) {
  parent_show_hint_ = Value;
  if (Value) ParentShowHintChanged();
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == popup_menu_) return;
  // The notification is paired with popup_menu_: the old menu forgets this control, and the new
  // one reports its end to Notification, which clears the pointer.
  if (popup_menu_ != nullptr) popup_menu_->RemoveFreeNotification(this);
  popup_menu_ = Value;
  if (popup_menu_ != nullptr) popup_menu_->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popup_menu_) popup_menu_ = nullptr;
}

void TControl::SetText(const std::string& Value) {
  if (Value == text_) return;
  text_ = Value;
  TextChanged();
}

void TControl::ParentColorChanged() {
  if (parent_color_ && parent_ != nullptr && parent_->color_ != color_) {
    color_ = parent_->color_;
    ColorChanged();
  }
}

void TControl::ParentFontChanged() {
  if (!parent_font_ || parent_ == nullptr) return;
  const TFlagScope syncing(font_syncing_);
  font_->Assign(parent_->font_.get());
}

void TControl::ParentShowHintChanged() {
  if (parent_show_hint_ && parent_ != nullptr) show_hint_ = parent_->show_hint_;
}

void TControl::AdoptParentProperties() {
  ParentColorChanged();
  ParentFontChanged();
  ParentShowHintChanged();
}

// The end of controls_ is the top: ControlAtPos searches from there. The tab order has its own
// list and doesn't change.
void TControl::BringToFront() {
  if (parent_ == nullptr) return;
  auto& v = parent_->controls_;
  v.erase(std::find(v.begin(), v.end(), this));
  v.push_back(this);
  if (TCustomForm* form = SurfaceForm()) form->LayoutChanged();
  InvalidateOnParent();
}

void TControl::SendToBack() {
  if (parent_ == nullptr) return;
  auto& v = parent_->controls_;
  v.erase(std::find(v.begin(), v.end(), this));
  v.insert(v.begin(), this);
  if (TCustomForm* form = SurfaceForm()) form->LayoutChanged();
  InvalidateOnParent();
}

// The whole place of the control on its parent: a windowless control shows its parent's pixels,
// so its parent repaints there too (the form repaints every layer inside a dirty area).
void TControl::InvalidateOnParent() {
  if (!visible_ || parent_ == nullptr) return;
  TCustomForm* form = SurfaceForm();
  if (form == nullptr || !parent_->Showing()) return;
  const TPoint o = parent_->SurfaceOrigin();
  // Covers the full bounds, including any border outside the client area, cut to what the parent
  // shows.
  form->InvalidateSurface(Intersection(Bounds(o.X + left_, o.Y + top_, width_, height_),
                                       parent_->VisibleSurfaceRect()));
}

void TControl::Invalidate() { InvalidateOnParent(); }

void TControl::Update() {
  if (TCustomForm* form = SurfaceForm()) form->UpdateNow();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// Handles the message at once and returns its result; nothing is queued.
intptr_t TControl::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER: MouseEnter(); break;
    case CM_MOUSELEAVE: MouseLeave(); break;
    case WM_TIMER: {
      TWMTimer t{WM_TIMER, Message.WParam, 0};
      WMTimer(t);
      Message.Result = t.Result;
      break;
    }
    default: break;
  }
}

bool TControl::MouseCapture() const {
  TCustomForm* form = SurfaceForm();
  return form != nullptr && form->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
  TCustomForm* form = SurfaceForm();
  if (form == nullptr) return;
  if (Value) form->SetCaptureControl(this);
  else if (form->CaptureControl() == this) form->SetCaptureControl(nullptr);
}

void TControl::Loaded() { TComponent::Loaded(); }

void TControl::InputMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, bool Double) {
  // The second press of a double click doesn't set csClicked, so its release raises no further
  // Click. DblClick comes before MouseDown.
  if (Double) {
    if (Button == mbLeft) DblClick();
    MouseDown(Button, Shift + ssDouble, X, Y);
    return;
  }
  if (Button == mbLeft) {
    control_state_ += csLButtonDown;
    if (control_style_.Contains(csClickEvents)) control_state_ += csClicked;
  }
  MouseDown(Button, Shift, X, Y);
  // The automatic drag is only prepared here and starts once the mouse passes the threshold, so a
  // plain click still works. A drag begun by the OnMouseDown handler is kept.
  if (Button == mbLeft && drag_mode_ == dmAutomatic && !Dragging()) BeginDrag(false);
}

// A left release over the control after a press on it is a click; it comes before MouseUp.
void TControl::InputMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    control_state_ -= csLButtonDown;
    if (control_state_.Contains(csClicked)) {
      control_state_ -= csClicked;
      // A release outside the control cancels the click; the flag is already cleared, so a later
      // release can't bring it back.
      if (PtInRect(ClientRect(), Point(X, Y))) Click();
    }
  }
  MouseUp(Button, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  constexpr int kNotch = 120;
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // Fine-grained wheels send less than a notch at a time; whole notches count.
  wheel_accumulator_ += WheelDelta;
  // Two deltas of 60 make one notch up; -300 makes two notches down and leaves -60 for the next
  // call.
  while (wheel_accumulator_ <= -kNotch || wheel_accumulator_ >= kNotch) {
    const bool down = wheel_accumulator_ < 0;
    wheel_accumulator_ += down ? kNotch : -kNotch;
    // The call stands before the || so that it runs for each notch, even after an earlier one was
    // handled.
    handled = (down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
  }
  return handled;
}
bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}
bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}
void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}
bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  bool resize = true;
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
  return resize;
}
void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}
void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}
void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// The canvas is made on first use with the control's font, and its target is refreshed on each
// call.
TControlCanvas* TControl::ControlCanvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TControlCanvas>(this);
    canvas_->Font()->Assign(font_.get());
  }
  canvas_->UpdateTarget();
  return canvas_.get();
}

// Climbs to the topmost ancestor and returns null if that is not a form, as with a control tree
// not yet placed on one. A form passed in returns itself when it has no parent.
TCustomForm* GetParentForm(const TControl* Control) {
  if (Control == nullptr) return nullptr;
  while (Control->Parent() != nullptr) Control = Control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Children go with their parent, whoever owns them.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    // The child is taken out while it is still a whole object, so RemoveControl can tell its real
    // type. It also shrinks controls_, which ends the loop.
    RemoveControl(c);
    delete c;
  }
  if (handle_ != 0) {
    handle_ = 0;
  }
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return controls_[static_cast<size_t>(Index)];
}

// Null and a control that is already here are ignored. A control leaves its former parent first,
// so it is in one list at a time.
void TWinControl::InsertControl(TControl* AControl) {
  if (AControl == nullptr || AControl->parent_ == this) return;
  if (AControl->parent_ != nullptr) AControl->parent_->RemoveControl(AControl);
  AControl->parent_ = this;
  controls_.push_back(AControl);
  auto* w = dynamic_cast<TWinControl*>(AControl);
  if (w != nullptr) tab_list_.push_back(w);
  // Needs parent_ to be set already; colour, font and hint are copied only if the control still
  // follows its parent.
  AControl->AdoptParentProperties();
  AControl->RecordAnchorBase();
  if (TCustomForm* form = SurfaceForm()) form->LayoutChanged();
  // Handles are made together with the parent's, so a parent without one leaves the child without
  // one too.
  if (w != nullptr && handle_ != 0) w->CreateHandle();
  if (AControl->align_ != alNone) AlignChildren();
  AControl->InvalidateOnParent();
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(controls_.begin(), controls_.end(), AControl);
  if (it == controls_.end()) return;
  // Must run while parent_ is still set, or there would be no area to mark dirty.
  AControl->InvalidateOnParent();
  if (TCustomForm* form = SurfaceForm()) {
    form->ControlGone(AControl);
    form->LayoutChanged();
  }
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (w->handle_ != 0) w->DestroyHandle();
    tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), w), tab_list_.end());
  }
  // The position is looked up again because the calls above can run handlers that change controls_
  // and make the first iterator invalid.
  controls_.erase(std::find(controls_.begin(), controls_.end(), AControl));
  AControl->parent_ = nullptr;
  // The canvas may still point at the surface of the form the control has left.
  if (AControl->canvas_) AControl->canvas_->Invalidate();
  if (AControl->align_ != alNone) AlignChildren();
}

// A control contains itself; null is contained nowhere.
bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control; c != nullptr; c = c->parent_)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& P, bool AllowDisabled, bool AllowWinControls) const {
  auto hit = [&](TControl* c) {
    return c->visible_ && (AllowDisabled || c->enabled_) && PtInRect(c->BoundsRect(), P);
  };
  // Windowed controls lie above windowless ones whatever their order in the list, so they are
  // tried first. Within each group the search runs backwards, from the topmost down. Only direct
  // children are looked at.
  if (AllowWinControls)
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
      if (dynamic_cast<TWinControl*>(*it) && hit(*it)) return *it;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if (!dynamic_cast<TWinControl*>(*it) && hit(*it)) return *it;
  return nullptr;
}

int TWinControl::TabOrder() const {
  if (parent_ == nullptr) return -1;
  const auto& v = parent_->tab_list_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (parent_ == nullptr) return;
  auto& v = parent_->tab_list_;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamped after the erase, when the list is one shorter: of four controls, a Value of 9 becomes
  // 3, which is the last place.
  Value = std::clamp(Value, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + Value, this);
}

// One hidden or disabled ancestor is enough to refuse the focus.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return GetParentForm(this) != nullptr;
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !CanFocus())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // A form takes the focus itself by having no active control, which is also what Focused tests
  // for.
  if (form == this) {
    Application().ActivateForm(form);
    form->FocusControl(nullptr);
    return;
  }
  form->SetActiveControl(this);
}

bool TWinControl::Focused() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !form->Active()) return false;
  return form == this ? form->ActiveControl() == nullptr : form->ActiveControl() == this;
}

// Each control is followed by its own descendants, so tabbing goes through a panel before it moves
// on to the panel's next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* w : tab_list_) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  int start = static_cast<int>(std::find(list.begin(), list.end(), CurControl) - list.begin());
  // An unknown or null CurControl starts next to the end, so the first step lands on the first
  // control going forward and on the last going back.
  if (start == n) start = GoForward ? n - 1 : 0;
  int i = start;
  // At most one full round, so the search ends when nothing fits. CurControl itself is never the
  // result; if it is the only candidate the answer is null.
  for (int k = 0; k < n; ++k) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c == CurControl) continue;
    if ((!CheckTabStop || c->tab_stop_) && (!CheckParent || c->parent_ == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Without the tab stop check the search is held to direct children. If none is found the focus
  // stays where it is.
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
    c->SetFocus();
}

void TWinControl::SetBorderWidth(int Value) {
  if (Value == border_width_) return;
  border_width_ = std::max(0, Value);
  AlignChildren();
  Invalidate();
}

uintptr_t TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

// Works from the top down: the parent's CreateHandle also makes those of its children, hence the
// second test. Only a form may do without a parent.
void TWinControl::HandleNeeded() {
  if (handle_ != 0) return;
  if (parent_ != nullptr) {
    parent_->HandleNeeded();
    if (handle_ != 0) return;  // the parent made the children's handles
  } else if (dynamic_cast<TCustomForm*>(this) == nullptr) {
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  }
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_ != 0) return;
  handle_ = NextHandle();
  CreateWnd();
  // Walks a copy, so a control added or removed while handles are made can't upset the loop.
  // Children that already have a handle return at once.
  for (TControl* c : std::vector<TControl*>(controls_))
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->CreateHandle();
}

void TWinControl::DestroyHandle() {
  if (handle_ == 0) return;
  // Children go before their parent, the reverse of CreateHandle.
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
  handle_ = 0;
}

void TWinControl::EnableAlign() {
  // Disabling nests: only the call that brings the count to 0 aligns, and only if an alignment was
  // asked for meanwhile.
  if (align_disabled_ > 0 && --align_disabled_ == 0 && align_pending_) AlignChildren();
}

void TWinControl::Realign() { AlignChildren(); }

// A call that arrives while alignment is disabled or running is noted in align_pending_ instead of
// recursing. Anchored controls are placed first, then the aligned ones share out the client area.
void TWinControl::AlignChildren() {
  if (align_disabled_ > 0 || aligning_) {
    align_pending_ = true;
    return;
  }
  align_pending_ = false;
  const TFlagScope aligning(aligning_);
  const int cw = ClientWidth(), ch = ClientHeight();
  // Moving a control can run handlers such as OnResize, so the loop uses a copy of the list.
  for (TControl* c : std::vector<TControl*>(controls_))
    if (c->align_ == alNone) c->ApplyAnchors(cw, ch);
  TRect r = ClientRect();
  AdjustClientRect(r);
  AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect& Rect) const {
  InflateRect(Rect, -border_width_, -border_width_);
}

// The classic order: top, bottom, left, right, then client; within each kind by position.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // Rect is what remains after each control. In a client area of 400 by 300, a top of 30, a bottom
  // of 20 and a left of 100 leave the client control at (100, 30) with 300 by 250.
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->align_ == a && c->visible_) list.push_back(c);
    // The stable sort keeps the order of controls_ for controls at the same position.
    std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
      switch (a) {
        case alTop: return x->top_ < y->top_;
        case alBottom: return x->top_ + x->height_ > y->top_ + y->height_;
        case alLeft: return x->left_ < y->left_;
        case alRight: return x->left_ + x->width_ > y->left_ + y->width_;
        default: return false;
      }
    });
    for (TControl* c : list) {
      const int rw = std::max(0, Rect.Width()), rh = std::max(0, Rect.Height());
      switch (a) {
        case alTop:
          c->SetBounds(Rect.Left, Rect.Top, rw, c->height_);
          // Takes the height after SetBounds, because the constraints or OnCanResize may have
          // changed what was asked for.
          Rect.Top += c->height_;
          break;
        case alBottom:
          c->SetBounds(Rect.Left, Rect.Bottom - c->height_, rw, c->height_);
          Rect.Bottom -= c->height_;
          break;
        case alLeft:
          c->SetBounds(Rect.Left, Rect.Top, c->width_, rh);
          Rect.Left += c->width_;
          break;
        case alRight:
          c->SetBounds(Rect.Right - c->width_, Rect.Top, c->width_, rh);
          Rect.Right -= c->width_;
          break;
        default:
          // The rest isn't reduced here, so several client-aligned controls lie on top of each
          // other in the same area.
          c->SetBounds(Rect.Left, Rect.Top, rw, rh);
          break;
      }
    }
  }
}

bool TWinControl::SetTimer(uintptr_t TimerID, uint32_t Interval) {
  // The tick arrives as a WM_TIMER through WndProc. The lambda holds this, which is why ~TControl
  // kills the control's timers.
  return Application().SetTimer(this, TimerID, Interval,
                                [this, TimerID] { Perform(WM_TIMER, TimerID); });
}

bool TWinControl::KillTimer(uintptr_t TimerID) { return Application().KillTimer(this, TimerID); }

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::BroadcastToChildren(TMessage& Message) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    c->WndProc(Message);
    // The first child that sets a result ends the round, so a dialog key is used once.
    if (Message.Result != 0) return;
  }
}

void TWinControl::WndProc(TMessage& Message) {
  // Dialog keys travel down through nested containers by this same method and don't reach the
  // handling in TControl.
  if (Message.Msg == CM_DIALOGKEY || Message.Msg == CM_DIALOGCHAR) {
    BroadcastToChildren(Message);
    return;
  }
  TControl::WndProc(Message);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  AlignChildren();
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::DoEnter() {
  // A control can look different with the focus, so gaining or losing it repaints; DoExit does the
  // same.
  Invalidate();
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  Invalidate();
  if (OnExit) OnExit(this);
}

void TWinControl::PaintBackground(TCanvas* Canvas) {
  Canvas->Brush()->SetColor(Color());
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->FillRect(Rect(0, 0, Width(), Height()));
}

void TWinControl::ParentColorChanged() {
  TControl::ParentColorChanged();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  // A child that takes the new colour calls its own ColorChanged, and so the change spreads down
  // until it meets controls with a colour of their own. FontChanged works alike.
  for (TControl* c : controls_) c->ParentColorChanged();
}

void TWinControl::ParentFontChanged() { TControl::ParentFontChanged(); }

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_) c->ParentFontChanged();
}

void TWinControl::ParentShowHintChanged() {
  TControl::ParentShowHintChanged();
  for (TControl* c : controls_) c->ParentShowHintChanged();
}

void TWinControl::EnabledChanged() {
  TControl::EnabledChanged();
  if (!Enabled()) {
    TCustomForm* form = GetParentForm(this);
    // Disabling a container also takes the focus from a control inside it. The form itself is
    // exempt.
    if (form != nullptr && form != this && ContainsControl(form->ActiveControl()))
      form->FocusControl(nullptr);
  }
}

// ---------------------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

}  // namespace quor

// ---- drag and drop

namespace quor {

// The one drag of the process (there is one mouse): its source, whether it has started, and the
// control under the mouse with its answer.
struct TDragRouter {
  // A null Source means there is no drag. With Source set and Started false, the button is down
  // but the mouse hasn't yet moved far enough.
  struct TDrag {
    TControl* Source = nullptr;
    TDragObject* Object = nullptr;
    bool Started = false;
    TPoint Start;
    int Threshold = 5;
    TControl* Target = nullptr;
    bool Accepted = false;
    TPoint At;  // screen position of the mouse
    TCursor SavedCursor = crDefault;
  };
  static TDrag& Drag() {
    static TDrag d;
    return d;
  }
  // Handlers are given the drag object if OnStartDrag supplied one, otherwise the source control.
  static TObject* SourceObject(const TDrag& D) {
    return D.Object != nullptr ? static_cast<TObject*>(D.Object) : D.Source;
  }

  // The deepest enabled control at a screen point, on the forms that take input; the active
  // form is looked at first, as it lies on top.
  static TControl* TargetAt(const TPoint& Screen) {
    if (!HasApplicationInstance()) return nullptr;
    TApplication& app = Application();
    std::vector<TCustomForm*> forms;
    if (app.ActiveForm() != nullptr) forms.push_back(app.ActiveForm());
    for (int i = app.FormCount() - 1; i >= 0; --i)
      if (app.Forms(i) != app.ActiveForm()) forms.push_back(app.Forms(i));
    for (TCustomForm* f : forms) {
      if (!f->Visible() || !f->Enabled() || f->Surface() == nullptr) continue;
      const TPoint p = f->ScreenToSurface(Screen);
      // A point outside this form goes on to the next one. The first form that holds the point
      // decides, even if it has no control there.
      if (p.X < 0 || p.Y < 0 || p.X >= f->Surface()->Width() || p.Y >= f->Surface()->Height()) continue;
      TControl* c = f->ControlAtSurfacePoint(p);
      while (c != nullptr && !c->Enabled()) c = c->Parent();
      return c;
    }
    return nullptr;
  }

  static void Start(TDrag& D) {
    D.Started = true;
    // A press that became a drag is no click.
    D.Source->control_state_ -= csClicked;
    D.Source->control_state_ -= csLButtonDown;
    D.SavedCursor = Screen().Cursor();
    TControl* source = D.Source;
    TDragObject* object = nullptr;
    source->DoStartDrag(object);
    // The handler may have ended this drag or begun another, so the object is stored only if the
    // record still belongs to this source.
    if (Drag().Source == source) Drag().Object = object;
  }

  static void Over(TDrag& D, const TPoint& Screen) {
    D.At = Screen;
    TControl* t = TargetAt(Screen);
    TObject* source = SourceObject(D);
    bool accept = false;
    if (t != D.Target) {
      if (D.Target != nullptr) {
        TControl* old = D.Target;
        // Cleared before the handler runs, so a drag that ends inside it doesn't send the old
        // target a second leave.
        D.Target = nullptr;
        const TPoint p = old->ScreenToClient(Screen);
        bool ignored = false;
        old->DragOver(source, p.X, p.Y, dsDragLeave, ignored);
      }
      D.Target = t;
      if (t != nullptr) {
        const TPoint p = t->ScreenToClient(Screen);
        t->DragOver(source, p.X, p.Y, dsDragEnter, accept);
      }
    } else if (t != nullptr) {
      const TPoint p = t->ScreenToClient(Screen);
      t->DragOver(source, p.X, p.Y, dsDragMove, accept);
    }
    // A handler may have ended the drag or removed the target.
    if (Drag().Source == nullptr) return;
    D.Accepted = D.Target != nullptr && accept;
    quor::Screen().SetCursor(D.Accepted ? D.Source->DragCursor() : crNoDrop);
  }

  // The forms forget the press that began the drag: its release went to the drag.
  static void ReleaseForms() {
    if (!HasApplicationInstance()) return;
    TApplication& app = Application();
    for (int i = 0; i < app.FormCount(); ++i) {
      TCustomForm* f = app.Forms(i);
      f->buttons_ -= mbLeft;
      // With another button still down the capture stays until that one is released.
      if (f->buttons_.Empty()) f->capture_ = nullptr;
    }
  }

  static void Finish(bool Drop) {
    // Works on a copy, since the shared record is emptied before any handler is called.
    TDrag d = Drag();
    Drag() = TDrag{};  // handlers below may start the next drag
    quor::Screen().SetCursor(d.SavedCursor);
    ReleaseForms();
    // The drop handler may delete the source. Forget then clears finishing_, and DoEndDrag is
    // skipped.
    finishing_ = d.Source;
    TObject* source = SourceObject(d);
    TControl* target = nullptr;
    TPoint at;
    if (d.Target != nullptr) {
      at = d.Target->ScreenToClient(d.At);
      // A target that didn't accept, or a cancelled drag, gets a leave instead of a drop.
      if (Drop && d.Accepted) {
        target = d.Target;
        target->DragDrop(source, at.X, at.Y);
      } else {
        bool ignored = false;
        d.Target->DragOver(source, at.X, at.Y, dsDragLeave, ignored);
      }
    }
    if (finishing_ != nullptr) {
      // After a drop OnEndDrag gets the position relative to the target; with no drop the target
      // is null and the position is relative to the source.
      if (target == nullptr) at = finishing_->ScreenToClient(d.At);
      finishing_->DoEndDrag(target, at.X, at.Y);
    }
    finishing_ = nullptr;
  }

  static inline TControl* finishing_ = nullptr;  // whose OnEndDrag is due
};

void TControl::BeginDrag(bool Immediate, int Threshold) {
  TDragRouter::TDrag& d = TDragRouter::Drag();
  if (d.Source != nullptr) return;  // one drag at a time
  d = TDragRouter::TDrag{};
  d.Source = this;
  // A negative threshold selects the default of 5.
  d.Threshold = Threshold < 0 ? 5 : Threshold;
  if (TCustomForm* f = SurfaceForm()) d.Start = f->SurfaceToScreen(f->mouse_);
  d.At = d.Start;
  if (Immediate) {
    TDragRouter::Start(d);
    // The OnStartDrag handler may have ended the drag, so the record is checked before the first
    // target is looked for.
    if (TDragRouter::Drag().Source == this) TDragRouter::Over(TDragRouter::Drag(), d.At);
  }
}

void TControl::EndDrag(bool Drop) {
  TDragRouter::TDrag& d = TDragRouter::Drag();
  if (d.Source != this) return;
  // Before the threshold is passed nobody was told of the drag, so it is dropped without events.
  if (d.Started) TDragRouter::Finish(Drop);
  else d = TDragRouter::TDrag{};
}

bool TControl::Dragging() const { return TDragRouter::Drag().Source == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // Having a handler counts as accepting until the handler says otherwise; without one the control
  // refuses.
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

namespace dragging {

// Returns true when the drag has used the move. With a threshold of 5, moving by (4, 4) isn't
// enough and (5, 0) starts the drag.
bool Move(const TPoint& Screen) {
  TDragRouter::TDrag& d = TDragRouter::Drag();
  if (d.Source == nullptr) return false;
  if (!d.Started) {
    if (std::abs(Screen.X - d.Start.X) < d.Threshold && std::abs(Screen.Y - d.Start.Y) < d.Threshold)
      return false;
    TDragRouter::Start(d);
    if (TDragRouter::Drag().Source == nullptr) return true;
  }
  TDragRouter::Over(d, Screen);
  return true;
}

bool Release(const TPoint& Screen) {
  TDragRouter::TDrag& d = TDragRouter::Drag();
  if (d.Source == nullptr) return false;
  if (!d.Started) {
    d = TDragRouter::TDrag{};  // a click, not a drag
    return false;
  }
  // The target is worked out once more at the release point. Its handler may end the drag, so
  // Finish runs only if one is left.
  TDragRouter::Over(d, Screen);
  if (TDragRouter::Drag().Source != nullptr) TDragRouter::Finish(true);
  return true;
}

// Returns true only if a drag was under way; a press that was still waiting is forgotten and
// reported as false.
bool Cancel() {
  TDragRouter::TDrag& d = TDragRouter::Drag();
  if (d.Source == nullptr) return false;
  if (!d.Started) {
    d = TDragRouter::TDrag{};
    return false;
  }
  TDragRouter::Finish(false);
  return true;
}

// Called from ~TControl. A lost source ends the drag without events, as there is nobody left to
// receive OnEndDrag; a lost target only leaves the drag without one until the next move.
void Forget(TControl* Control) {
  TDragRouter::TDrag& d = TDragRouter::Drag();
  if (TDragRouter::finishing_ == Control) TDragRouter::finishing_ = nullptr;
  if (d.Source == Control) {
    if (d.Started && HasApplicationInstance()) Screen().SetCursor(d.SavedCursor);
    d = TDragRouter::TDrag{};
  } else if (d.Target == Control) {
    d.Target = nullptr;
    d.Accepted = false;
  }
}

}  // namespace dragging

}  // namespace quor
