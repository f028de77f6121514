// Forms: the top-level windows. A form composes all its controls into one 32-bit surface (parents
// before children, in z-order, each clipped to its place), repaints what was invalidated once per
// loop turn, and routes the backend's input to its controls (capture, double clicks, enter and
// leave, pop-up menus, hints, accelerators, focus and Tab). Stands on the control model and the
// driver interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/Controls.h"

namespace quor {

class TMainMenu;
class TMenuItem;

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

enum TPosition : uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};

enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Something drawn above all controls of a form that takes the input while it is up (an open
// menu). Coordinates are those of the form's surface.
class TFormOverlay {
 public:
  virtual ~TFormOverlay() = default;
  virtual TRect Bounds() const = 0;
  virtual void Paint(TCanvas* SurfaceCanvas) = 0;
  virtual void MouseDown(TMouseButton Button, int X, int Y) = 0;
  virtual void MouseMove(int X, int Y) = 0;
  virtual void MouseUp(TMouseButton Button, int X, int Y) = 0;
  virtual void KeyDown(Word Key) = 0;
  virtual void MouseWheel(int WheelDelta, int X, int Y) {}
  // The form closes the overlay (it was hidden or is going away).
  virtual void Cancel() = 0;
};

class TCustomForm : public TWinControl, public TWindowSink {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // --- window
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons Value) { border_icons_ = Value; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TFormStyle FormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle Value) { form_style_ = Value; }
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState Value) { window_state_ = Value; }
  // Whether the form would scale its controls on a screen of another resolution than it was
  // designed for; the screen always has 96 pixels per inch, so the setting changes nothing.
  bool Scaled() const { return scaled_; }
  void SetScaled(bool Value) { scaled_ = Value; }
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* Value);

  // Width and Height include the frame; the client area excludes frame, caption and menu bar.
  TRect ClientRect() const override;
  void SetClientWidth(int Value) override;
  void SetClientHeight(int Value) override;
  TPoint ClientOrigin() const override;
  // Where the client area starts on the surface: below the menu bar. Painting, hit testing,
  // control canvases and screen mapping all go by this one place.
  TPoint ClientSurfaceOrigin() const { return Point(0, MenuBarHeight()); }
  // Surface coordinates to and from the screen.
  TPoint SurfaceToScreen(const TPoint& P) const;
  TPoint ScreenToSurface(const TPoint& P) const;
  // Frame widths by border style: left, top (with the caption), right, bottom.
  TRect FrameInsets() const;
  int MenuBarHeight() const;

  // --- showing and closing
  void SetVisible(bool Value) override;
  bool Showing() const override { return Visible(); }
  // Shows the form and makes it the active one.
  void Show();
  void Hide();
  // Asks OnCloseQuery, then OnClose decides: hide (default), free, minimise or nothing. Closing
  // the main form ends the application; closing a modal form sets ModalResult to mrCancel.
  void Close();
  bool CloseQuery();
  // Shows the form modally and returns its ModalResult once set.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult Value) { modal_result_ = Value; }
  bool Modal() const { return modal_; }
  // Deletes the form once the current event is handled.
  void Release();
  bool Active() const { return active_; }
  void BringToFront();

  // --- focus
  TWinControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(TWinControl* Control);
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool Value) { key_preview_ = Value; }
  // Moves the focus to Control (nullptr: the form itself), raising OnExit and OnEnter.
  void FocusControl(TWinControl* Control);

  // --- painting
  TCanvas* Canvas() { return ControlCanvas(); }
  // The composed surface (menu bar and client area), up to date after UpdateNow.
  TBitmap* Surface() { return surface_.get(); }
  // Repaints everything invalid now and presents it.
  void UpdateNow();
  void Update() override { UpdateNow(); }
  void Invalidate() override { InvalidateAll(); }
  // Part of the surface to repaint at the next loop turn (surface coordinates).
  void InvalidateSurface(const TRect& R);
  void InvalidateAll();
  bool NeedsPaint() const { return !IsRectEmpty(dirty_); }
  // Writes the composed client area as a PNG file.
  void SaveScreenshot(const std::string& FileName);
  int64_t LayoutGeneration() const { return layout_generation_; }
  void LayoutChanged() { ++layout_generation_; }

  // --- overlay (open menus)
  TFormOverlay* Overlay() const { return overlay_.get(); }
  void SetOverlay(std::unique_ptr<TFormOverlay> Value);
  void CloseOverlay();

  // --- the mouse
  TControl* CaptureControl() const { return capture_; }
  void SetCaptureControl(TControl* Control);
  TControl* ControlUnderMouse() const { return hover_; }
  // The deepest showing control at P (surface coordinates); the form itself when none.
  TControl* ControlAtSurfacePoint(const TPoint& P) const;

  // --- the hint of the control under the mouse, drawn above the controls after a pause
  // Where the hint shows on the surface (empty when none) and its text.
  TRect HintRect() const { return hint_.Rect; }
  const std::string& HintText() const { return hint_.Text; }
  void CancelHint();

  // --- the window the backend made for this form (nullptr while hidden)
  TWindowDriver* Window() const { return window_.get(); }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void AfterConstruction();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // --- TWindowSink: what the backend reports
  void InputMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void InputMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void InputMouseMove(TShiftState Shift, int X, int Y) override;
  void InputMouseWheel(TShiftState Shift, int WheelDelta, int X, int Y) override;
  void InputMouseLeave() override;
  Word InputKeyDown(Word Key, TShiftState Shift) override;
  void InputKeyUp(Word Key, TShiftState Shift) override;
  void InputText(const std::string& Text) override;
  void InputActivate(bool Active) override;
  void InputCloseRequest() override { Close(); }
  void InputResize(int Width, int Height) override;
  void InputMoved(int Left, int Top) override;

  // Shows the cursor of the control under the mouse (or the screen's override).
  void RefreshCursor() { UpdateCursor(hover_); }
  // The menu-bar item that has its menu open (drawn pressed).
  void SetOpenMenuBarItem(TMenuItem* Item);
  // While a menu of the bar is open: opens the menu Step entries along the bar (wrapping), with
  // its first item highlighted, or the menu of the bar entry under the surface point (X, Y).
  // Either replaces the open menu, whose tracker must not be used afterwards.
  void StepMenuBar(int Step);
  void HoverMenuBar(int X, int Y);
  // Called by Application when another form becomes active (or this one).
  void SetActive(bool Value);
  // A control of this form goes away: forget every reference to it.
  void ControlGone(TControl* Control);

 protected:
  void Paint();
  void PaintControl() override { Paint(); }
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  void WndProc(TMessage& Message) override;
  void TextChanged() override;
  void Resize() override;

 private:
  friend class TControl;
  friend class TApplication;
  friend struct TDragRouter;
  void PlaceOnFirstShow();
  void OpenWindow();
  void CloseWindow();
  void ResizeSurface();
  void Compose(const TRect& Dirty);
  void PaintTree(TControl* Control, TPoint Origin, const TRect& Clip, const TRect& Dirty);
  void PaintMenuBar();
  void MouseMenuBar(int X);
  void OpenMenuBarEntry(TMenuItem* Item, const TRect& R, bool SelectFirst);
  void UpdateHover(TControl* Target, TShiftState Shift);
  void ArmHint(TControl* Target);
  void ShowHintNow();
  void PaintHint();
  void UpdateCursor(TControl* Target);
  void DispatchDialogKey(Word& Key, TShiftState Shift);
  bool DispatchDialogChar(char Char, TShiftState Shift);
  bool OpenMenuBarByHotkey(Word Key);
  TPoint ToControl(const TControl* Control, int X, int Y) const;
  bool InputBlocked() const;
  // Brings the topmost modal form up, for input that reached a form under it.
  void RaiseModalForm();
  bool Guard(const std::function<void()>& Action);

  TFormBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_{biSystemMenu, biMinimize, biMaximize};
  TPosition position_ = poDefaultPosOnly;
  TFormStyle form_style_ = fsNormal;
  TWindowState window_state_ = wsNormal;
  TMainMenu* menu_ = nullptr;
  TModalResult modal_result_ = mrNone;
  bool modal_ = false;
  bool active_ = false;
  bool placed_ = false;
  bool created_ = false;
  bool key_preview_ = false;
  bool scaled_ = true;
  TWinControl* active_control_ = nullptr;

  std::unique_ptr<TBitmap> surface_;
  std::unique_ptr<TCanvas> scratch_;  // for backgrounds of plain windowed controls
  TRect dirty_;
  TRect presented_;                    // drawn outside Paint, to show at the next turn
  int64_t layout_generation_ = 0;
  bool composing_ = false;
  std::unique_ptr<TWindowDriver> window_;
  std::unique_ptr<TFormOverlay> overlay_;

  TControl* capture_ = nullptr;
  TControl* hover_ = nullptr;
  TSet<TMouseButton> buttons_;
  TCursor shown_cursor_ = crDefault;
  struct LastPress {
    TControl* Control = nullptr;
    TMouseButton Button = mbLeft;
    uint64_t Time = 0;
    int X = 0, Y = 0;
    bool WasDouble = false;
    bool Valid = false;
  } last_press_;
  struct HintState {
    TControl* Control = nullptr;  // whose hint is pending or shown
    std::string Text;
    TRect Rect;                   // surface coordinates; empty while only pending
  } hint_;
  TPoint mouse_;                      // last mouse position on the surface
  TMenuItem* open_menu_bar_item_ = nullptr;
  TSet<TMouseButton> eaten_;          // presses an overlay took; their releases go there too
  bool from_window_ = false;           // bounds change reported by the window itself
  bool window_opened_ = false;         // a window showed the form before

 public:
  // Lets the surface-area changes that drawing outside Paint makes reach the window.
  void SurfaceDrawn(const TRect& R);
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

using TFormClass = std::function<TCustomForm*(TComponent* Owner)>;

// Whether the character VK (a letter or digit) is the accelerator ("&x") of Str.
bool IsAccel(Word VK, const std::string& Str);

}  // namespace quor
