// The small driver interface a backend implements: where a form's pixels go, where input comes
// from, the clock, message boxes and other dialogs, the bell, the shell and the cursor. One driver
// is chosen at start (headless or a real window system); platform/ui talks to it through this
// header only, and the backends (platform/backend) implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Surface.h"
#include "platform/ui/Messages.h"

namespace quor {

class TCustomForm;

// What a backend tells a form; implemented by the form (platform/ui/Forms).
class TWindowSink {
 public:
  virtual ~TWindowSink() = default;
  // Client coordinates of the window (the form's surface).
  virtual void InputMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void InputMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void InputMouseMove(TShiftState Shift, int X, int Y) = 0;
  // Delta in classic units: 120 per notch, positive away from the user.
  virtual void InputMouseWheel(TShiftState Shift, int WheelDelta, int X, int Y) = 0;
  virtual void InputMouseLeave() = 0;
  // Returns the key after the handlers had it: 0 when one cleared it or it was used (Tab moved the
  // focus, Enter pressed the default button); the backend then drops the text it would type.
  virtual Word InputKeyDown(Word Key, TShiftState Shift) = 0;
  virtual void InputKeyUp(Word Key, TShiftState Shift) = 0;
  // Typed text in UTF-8, one KeyPress per byte.
  virtual void InputText(const std::string& Text) = 0;
  virtual void InputActivate(bool Active) = 0;
  virtual void InputCloseRequest() = 0;
  // The user resized the window's drawable area (the form's whole surface).
  virtual void InputResize(int Width, int Height) = 0;
  // The window's drawable area moved to this screen position.
  virtual void InputMoved(int Left, int Top) = 0;
};

struct TWindowParams {
  std::string Caption;
  int Left = 0, Top = 0;                 // screen position of the drawable area
  int Width = 0, Height = 0;             // the form's surface: menu bar and client area
  bool Sizeable = true;
  bool Borderless = false;
  bool StayOnTop = false;
  bool Modal = false;
  bool Dialog = false;                   // a dialog box: no minimise or maximise button
  bool DefaultPosition = false;          // the window system may place it (Left, Top are a hint)
  int MinWidth = 0, MinHeight = 0;       // limits of the drawable area; 0 means none
  int MaxWidth = 0, MaxHeight = 0;
};

// One per shown form.
class TWindowDriver {
 public:
  virtual ~TWindowDriver() = default;
  virtual void SetCaption(const std::string& Caption) = 0;
  virtual void SetBounds(int Left, int Top, int Width, int Height) = 0;
  // The form's surface was repainted inside Dirty (surface coordinates); show it.
  virtual void Present(const TPixelSurface& Surface, const TClipBox& Dirty) = 0;
  virtual void Raise() = 0;
};

// A message box, a modal form or a standard dialog that is about to be shown.
struct TDialogRequest {
  std::string Kind;                 // "MessageBox", "ShowModal", "OpenDialog", ...
  std::string Caption;
  std::string Text;
  std::vector<int> Buttons;         // the results the buttons give, in order
  int DefaultResult = 0;            // what Enter picks
  TCustomForm* Form = nullptr;      // for "ShowModal"
  uint32_t Icon = 0;                // of a message box: MB_ICONHAND, MB_ICONQUESTION, ... or 0
};

// How a backend answered without user interaction (headless). An Action, when given, runs while
// the modal form is up (it may click its buttons); Result then applies if it set no result.
struct TDialogAnswer {
  int Result = 0;
  std::string Value;                // a file name, a colour as text, ...
  std::function<void(TCustomForm* Form)> Action;
};

class TDriver {
 public:
  virtual ~TDriver() = default;
  virtual const char* Name() const = 0;
  virtual bool IsHeadless() const = 0;

  virtual std::unique_ptr<TWindowDriver> CreateWindow(TWindowSink* Sink,
                                                      const TWindowParams& Params) = 0;
  // Translates pending native events into calls on the sinks. Waits at most TimeoutMs for the
  // first one (0 = do not wait). Returns whether anything arrived.
  virtual bool PumpEvents(int TimeoutMs) = 0;
  // Makes a waiting PumpEvents return (work was posted from code).
  virtual void Wake() {}

  // Milliseconds of a monotonic clock (virtual in headless).
  virtual uint64_t Now() const = 0;

  // Fills Answer and returns true when the backend answers the dialog itself; false means the
  // toolkit shows its own dialog and runs a modal loop.
  virtual bool AnswerDialog(const TDialogRequest& Request, TDialogAnswer& Answer) = 0;

  virtual void Beep() = 0;
  // Opens a document or URL with the desktop's handler (an argument vector, never a shell line).
  virtual void OpenURL(const std::string& URL) = 0;
  // A program gets Parameters split by SplitParameters as its arguments; anything else is a
  // document or an address for OpenURL. Returns above 32 on success, 2 when the program
  // cannot start.
  virtual int ShellExecute(const std::string& File, const std::string& Parameters);
  // Starts File with Arguments (without a shell) and does not wait for it. Returns above 32 on
  // success, 2 when the program cannot start.
  virtual int StartProgram(const std::string& File, const std::vector<std::string>& Arguments);
  virtual void CursorChanged(int Cursor) = 0;

  virtual std::string ClipboardText() { return clipboard_text_; }
  virtual void SetClipboardText(const std::string& Text) { clipboard_text_ = Text; }

  virtual int ScreenWidth() const { return 1920; }
  virtual int ScreenHeight() const { return 1080; }
  // Mouse position in screen coordinates.
  virtual void CursorPos(int& X, int& Y) const { X = 0; Y = 0; }

 private:
  std::string clipboard_text_;
};

// The driver a program gets when it chooses nothing: headless when QUOR_HEADLESS=1, when there is
// no display, or when no window system could be opened; otherwise the window backend.
// EInvalidOperation when no backend installed its factory.
std::unique_ptr<TDriver> CreateDefaultDriver(bool ForceHeadless = false);
// The backends install the factory behind CreateDefaultDriver as the library loads, so the
// toolkit never names one; the last call wins.
using TDriverFactory = std::unique_ptr<TDriver> (*)(bool ForceHeadless);
void SetDefaultDriverFactory(TDriverFactory Factory);
// Splits a parameter text into arguments at blanks; double quotes group blanks into one
// argument and are dropped ("" gives an empty argument). Nothing else is special.
std::vector<std::string> SplitParameters(const std::string& Parameters);
// Whether the environment asks for the headless backend.
bool HeadlessRequested();

}  // namespace quor
