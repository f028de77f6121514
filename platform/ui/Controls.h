// The control model: TControl (bounds, alignment, visibility, colour and font, mouse), TWinControl
// (children, focus and keyboard, tab order, timers), TGraphicControl (windowless, paints on its
// parent's pixels) and TCustomControl (its own canvas and Paint). Stands on the object model and
// the graphics layer; the form that composes the pixels and routes input lives in Forms.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Messages.h"

namespace quor {

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = TSet<TAlign>;

enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

// Border styles of forms; controls with a border (panels, edits) use the first two.
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TControlStyleItem : uint8_t {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption,
  csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
  csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csParentBackground
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem : uint8_t {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
  csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TSet<TControlStateItem>;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TCanResizeEvent =
    std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

// Drag and drop between controls. dmAutomatic starts a drag when the left button is pressed on
// the control and the mouse then moves a few pixels; dmManual leaves it to BeginDrag. Docking
// (dkDock) is not built: such a control drags as dkDrag does.
enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragKind : uint8_t { dkDrag, dkDock };
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

// What a drag carries when OnStartDrag supplies one; it is then the Source the targets see.
// The handler that made it owns it.
class TDragObject : public TObject {
 public:
  ~TDragObject() override = default;
};

using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// X and Y are the target's client coordinates; Accept says whether a drop there is welcome.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is the control dropped on, or nullptr when the drag was cancelled or not accepted.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Limits a control's size; 0 means no limit.
class TSizeConstraints : public TPersistent {
 public:
  int MinWidth() const { return min_width_; }
  int MinHeight() const { return min_height_; }
  int MaxWidth() const { return max_width_; }
  int MaxHeight() const { return max_height_; }
  void SetMinWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMaxHeight(int Value);
  void Assign(TPersistent* Source) override;
  // Width and height limited as the constraints say.
  void Apply(int& Width, int& Height) const;

  TNotifyEvent OnChange;

 private:
  void Changed();
  int min_width_ = 0, min_height_ = 0, max_width_ = 0, max_height_ = 0;
};

// The canvas of a control: draws onto the form's shared surface inside the control's visible
// rectangle. Drawing outside Paint reaches the surface (and the screen) at once.
class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* AControl);
  TControl* Control() const { return control_; }
  // Points the canvas at the control's current place (done before every drawing operation).
  void UpdateTarget();
  // Forgets the place, so the next drawing looks it up again.
  void Invalidate() { generation_ = -1; }

 protected:
  void Changing() override;
  void Changed() override;

 private:
  friend class TCustomForm;
  TControl* control_;
  int64_t generation_ = -1;
  bool painting_ = false;  // inside the composition pass, which sets its own clip
};

struct TDragRouter;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // --- place and size; coordinates are relative to the parent's client area
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
  void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
  void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
  void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

  virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientWidth(int Value);
  virtual void SetClientHeight(int Value);
  // The client area's top-left corner in screen coordinates.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(const TPoint& P) const;
  TPoint ScreenToClient(const TPoint& P) const;
  // The client area's top-left corner on the form's surface.
  TPoint SurfaceOrigin() const;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* AParent);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() const { return constraints_.get(); }
  void SetConstraints(TSizeConstraints* Value) { constraints_->Assign(Value); }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents up to a shown form.
  virtual bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool Value);
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* Value);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool Value);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value) { hint_ = Value; }
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool Value);
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* Value);

  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Value);

  TControlStyle ControlStyle() const { return control_style_; }
  void SetControlStyle(TControlStyle Value) { control_style_ = Value; }
  TControlState ControlState() const { return control_state_; }
  void SetControlState(TControlState Value) { control_state_ = Value; }

  // --- z-order among the parent's controls (windowless ones always lie under windowed ones)
  void BringToFront();
  void SendToBack();

  // --- painting
  virtual void Invalidate();
  // Paints what is invalid on the control's form now.
  virtual void Update();
  void Refresh() { Repaint(); }
  virtual void Repaint();

  // --- messages
  intptr_t Perform(uint32_t Msg, uintptr_t WParam = 0, intptr_t LParam = 0);
  virtual void WndProc(TMessage& Message);

  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // --- drag and drop (one drag at a time: the mouse's)
  TDragMode DragMode() const { return drag_mode_; }
  void SetDragMode(TDragMode Value) { drag_mode_ = Value; }
  TDragKind DragKind() const { return drag_kind_; }
  void SetDragKind(TDragKind Value) { drag_kind_ = Value; }
  // The cursor over a target that accepts; elsewhere crNoDrop shows.
  TCursor DragCursor() const { return drag_cursor_; }
  void SetDragCursor(TCursor Value) { drag_cursor_ = Value; }
  // Starts dragging this control: at once, or once the mouse has moved Threshold pixels (-1: 5)
  // from where it is, so that a click stays a click. Escape or EndDrag(false) cancels.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag: dropped on a target that accepts, the target's OnDragDrop runs;
  // then OnEndDrag, with the target or nullptr.
  void EndDrag(bool Drop);
  // A drag of this control started (or waits for its threshold).
  bool Dragging() const;
  // Raise OnDragOver (Accept starts true when there is a handler, false without one) and
  // OnDragDrop; X and Y are client coordinates.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);

  void Loaded() override;

  // Events.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  // Raised per notch when OnMouseWheel left the wheel unhandled.
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  // Before the pop-up menu opens on a right click (client coordinates); Handled keeps it shut.
  TContextPopupEvent OnContextPopup;
  // Before a size change; the handler may change the new size or refuse it.
  TCanResizeEvent OnCanResize;
  TNotifyEvent OnResize;
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  // --- entry points of the input router (the form); they call the virtual handlers below
  void InputMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, bool Double);
  void InputMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void InputMouseMove(TShiftState Shift, int X, int Y) { MouseMove(Shift, X, Y); }
  bool InputMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    return DoMouseWheel(Shift, WheelDelta, MousePos);
  }
  bool InputContextPopup(TPoint MousePos) {
    bool handled = false;
    DoContextPopup(MousePos, handled);
    return handled;
  }

 protected:
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Raises OnMouseWheel, then OnMouseWheelUp or OnMouseWheelDown for every whole notch; true
  // when handled (otherwise the parent gets the wheel).
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  // Raises OnCanResize; false keeps the present size.
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void Resize();
  virtual void WMTimer(TWMTimer& Message) {}

  // Change notices.
  virtual void EnabledChanged() { Invalidate(); }
  virtual void VisibleChanged() {}
  virtual void ColorChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void TextChanged() { Invalidate(); }
  // The parent's colour, font or hint setting changed (the Parent* flags decide what follows).
  virtual void ParentColorChanged();
  virtual void ParentFontChanged();
  virtual void ParentShowHintChanged();

  // Painting during composition: the background, then the control's own drawing. Canvas draws
  // inside the control's client area on the form's surface.
  virtual void PaintBackground(TCanvas* Canvas) {}
  virtual void PaintControl() {}

  // The canvas onto the form's surface (created on first use).
  TControlCanvas* ControlCanvas();
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The form whose surface shows this control (nullptr when none).
  TCustomForm* SurfaceForm() const;
  // The control's visible rectangle on the form's surface (empty when not showing).
  TRect VisibleSurfaceRect() const;

 private:
  friend class TWinControl;
  friend class TCustomForm;
  friend class TControlCanvas;
  friend struct TDragRouter;
  void RecordAnchorBase();
  void ApplyAnchors(int ParentWidth, int ParentHeight);
  void AdoptParentProperties();
  void InvalidateOnParent();
  void OwnFontChanged();

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TWinControl* parent_ = nullptr;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  TRect anchor_bounds_;               // bounds when the anchor base was taken
  int anchor_parent_w_ = -1, anchor_parent_h_ = -1;
  bool anchoring_ = false;
  std::unique_ptr<TSizeConstraints> constraints_;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parent_color_ = true;
  std::unique_ptr<TFont> font_;
  bool parent_font_ = true;
  bool font_syncing_ = false;
  TCursor cursor_ = crDefault;
  std::string hint_;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  int wheel_accumulator_ = 0;  // wheel movement short of a whole notch
  TPopupMenu* popup_menu_ = nullptr;
  std::string text_;
  TControlStyle control_style_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState control_state_;
  std::unique_ptr<TControlCanvas> canvas_;
  TDragMode drag_mode_ = dmManual;
  TDragKind drag_kind_ = dkDrag;
  TCursor drag_cursor_ = crDrag;
};

// The drag in progress, for the form's input router: mouse moves and releases and Escape go
// here first, at screen coordinates; each returns true when the drag used the event.
namespace dragging {
bool Move(const TPoint& Screen);
bool Release(const TPoint& Screen);
bool Cancel();
// A control goes away: a drag from or over it ends.
void Forget(TControl* Control);
}  // namespace dragging

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // --- children, bottom of the z-order first
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  // The child at P (client coordinates), topmost first; windowed children lie above windowless.
  TControl* ControlAtPos(const TPoint& P, bool AllowDisabled, bool AllowWinControls = true) const;

  // --- focus and tab order
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool Value) { tab_stop_ = Value; }
  // Raises EInvalidOperation when the control cannot take the focus.
  virtual void SetFocus();
  bool Focused() const;
  // Visible and enabled, and so are its parents.
  virtual bool CanFocus() const;
  // Windowed descendants in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  // The next (or previous) control after CurControl among this control's descendants.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

  bool DoubleBuffered() const { return double_buffered_; }
  void SetDoubleBuffered(bool Value) { double_buffered_ = Value; }  // always composed off-screen
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int Value);

  // --- the window: created once the control sits on a form that has one
  uintptr_t Handle();
  bool HandleAllocated() const { return handle_ != 0; }
  void HandleNeeded();

  // --- alignment of the children
  void DisableAlign() { ++align_disabled_; }
  void EnableAlign();
  void Realign();

  // --- per-control timers, answered by WMTimer; an id replaces an earlier timer of that id
  bool SetTimer(uintptr_t TimerID, uint32_t Interval);
  bool KillTimer(uintptr_t TimerID);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void WndProc(TMessage& Message) override;
  void Loaded() override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  // --- entry points of the input router
  void InputKeyDown(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }
  void InputKeyPress(char& Key) { KeyPress(Key); }
  void InputKeyUp(Word& Key, TShiftState Shift) { KeyUp(Key, Shift); }
  void InputEnter() { DoEnter(); }
  void InputExit() { DoExit(); }

 protected:
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void DoEnter();
  virtual void DoExit();
  // Called once the control has a place to paint (its form's window exists), and before it
  // loses it.
  virtual void CreateWnd() {}
  virtual void DestroyWnd() {}
  // The area children are aligned in; a border or caption makes it smaller.
  virtual void AdjustClientRect(TRect& Rect) const;
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  void PaintBackground(TCanvas* Canvas) override;
  void ParentColorChanged() override;
  void ParentFontChanged() override;
  void ParentShowHintChanged() override;
  void EnabledChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

 private:
  friend class TControl;
  friend class TCustomForm;
  void CreateHandle();
  void DestroyHandle();
  void AlignChildren();
  void BroadcastToChildren(TMessage& Message);

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tab_list_;
  bool tab_stop_ = false;
  bool double_buffered_ = false;
  int border_width_ = 0;
  uintptr_t handle_ = 0;
  int align_disabled_ = 0;
  bool aligning_ = false;
  bool align_pending_ = false;
};

// A windowless control: it has no background of its own and paints over its parent's pixels.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  TCanvas* Canvas() { return ControlCanvas(); }

 protected:
  virtual void Paint() {}
  void PaintControl() override { Paint(); }
};

// A windowed control that paints itself: the background is filled with Color, then Paint runs.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  TCanvas* Canvas() { return ControlCanvas(); }

 protected:
  virtual void Paint() {}
  void PaintControl() override { Paint(); }
};

// The form a control sits on (the root of its parents), or nullptr.
TCustomForm* GetParentForm(const TControl* Control);

// The classic double-click limits: the second press must come within this time and no farther
// than half the box from the first.
constexpr uint32_t DoubleClickTime = 500;
constexpr int DoubleClickWidth = 4;
constexpr int DoubleClickHeight = 4;

}  // namespace quor
