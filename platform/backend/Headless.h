// The headless backend: every form's pixels stay in memory, input is synthetic (a test API),
// timers run on a virtual clock the test advances, dialogs are answered from queued responses,
// and beeps, shell requests and cursor changes are recorded. Screenshots are written as PNG.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/Forms.h"

namespace quor {

class THeadlessWindow;

class THeadlessDriver : public TDriver {
 public:
  THeadlessDriver();
  ~THeadlessDriver() override;

  const char* Name() const override { return "headless"; }
  bool IsHeadless() const override { return true; }
  std::unique_ptr<TWindowDriver> CreateWindow(TWindowSink* Sink, const TWindowParams& Params) override;
  bool PumpEvents(int TimeoutMs) override { return false; }
  uint64_t Now() const override { return clock_; }
  bool AnswerDialog(const TDialogRequest& Request, TDialogAnswer& Answer) override;
  void Beep() override { ++beeps_; }
  void OpenURL(const std::string& URL) override { shell_requests_.push_back(URL); }
  // Recorded as the file, a blank and the parameters (when there are any); nothing starts.
  int ShellExecute(const std::string& File, const std::string& Parameters) override;
  void CursorChanged(int Cursor) override { cursor_changes_.push_back(Cursor); }
  void CursorPos(int& X, int& Y) const override { X = mouse_x_; Y = mouse_y_; }

  // --- the virtual clock: advancing it fires the timers at their exact times, in order
  void AdvanceClock(uint32_t Milliseconds);
  uint64_t Clock() const { return clock_; }

  // --- answers for the next dialogs, message boxes and modal forms, first queued first used.
  // Without one a message box gives its default button and a modal form mrCancel.
  void QueueAnswer(int Result, const std::string& Value = "");
  // Runs while the next modal form is up (it may click its buttons); Result applies after it
  // when the form set none. A common dialog (file, colour, font, print) then shows its form
  // for the action to work.
  void QueueAction(std::function<void(TCustomForm* Form)> Action, int Result = 0);
  int PendingAnswers() const { return static_cast<int>(answers_.size()); }
  void ClearAnswers() { answers_.clear(); }
  // Every dialog that was shown, in order.
  const std::vector<TDialogRequest>& Dialogs() const { return dialogs_; }
  void ClearDialogs() { dialogs_.clear(); }

  // --- what was recorded
  int Beeps() const { return beeps_; }
  const std::vector<std::string>& ShellRequests() const { return shell_requests_; }
  const std::vector<int>& CursorChanges() const { return cursor_changes_; }
  void ClearRecords();

  // --- synthetic input at client coordinates of a control (any control of a shown form)
  void SimulateMouseDown(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {});
  void SimulateMouseUp(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {});
  void SimulateMouseMove(TControl* Control, int X, int Y, TShiftState Shift = {});
  void SimulateMouseWheel(TControl* Control, int WheelDelta, int X, int Y, TShiftState Shift = {});
  // Down and up at one point; a double click is two of them within the double-click time.
  void SimulateClick(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
  void SimulateDblClick(TControl* Control, int X, int Y);
  // The same at screen coordinates, for the topmost shown form there (menus, dialogs).
  void SimulateScreenClick(int X, int Y, TMouseButton Button = mbLeft);
  // A key press on the active form: down, the character it types (unless a handler cleared or
  // used the key), up.
  void SimulateKey(Word Key, TShiftState Shift = {});
  void SimulateKeyDown(Word Key, TShiftState Shift = {});
  void SimulateKeyUp(Word Key, TShiftState Shift = {});
  // Typed text for the focused control of the active form, one KeyPress per byte.
  void SimulateText(const std::string& Text);

  // Composes the form and writes its surface (menu bar and client area) as a PNG file.
  void SaveScreenshot(TCustomForm* Form, const std::string& FileName);
  // Times the form's window was presented.
  int Presents(const TCustomForm* Form) const;
  // What the form's window was made with and told since (caption, bounds, limits); nullptr
  // while the form has no window.
  const TWindowParams* WindowParams(const TCustomForm* Form) const;

 private:
  friend class THeadlessWindow;
  TCustomForm* Prepare(TControl* Control, int& X, int& Y);
  bool MovedTo(TCustomForm* Form, int X, int Y);
  void Deliver(TControl* Control, int X, int Y, TShiftState Shift, bool Move,
               const std::function<void(TCustomForm* Form, int X, int Y)>& Event);
  THeadlessWindow* WindowOf(const TWindowSink* Sink) const;
  THeadlessWindow* WindowAt(int X, int Y) const;

  uint64_t clock_ = 1000000;  // far from zero, so the first press is never a double click
  std::deque<TDialogAnswer> answers_;
  std::vector<TDialogRequest> dialogs_;
  int beeps_ = 0;
  std::vector<std::string> shell_requests_;
  std::vector<int> cursor_changes_;
  std::vector<THeadlessWindow*> windows_;  // bottom first
  TWindowSink* mouse_sink_ = nullptr;      // the form the mouse is over
  int mouse_x_ = 0, mouse_y_ = 0;
};

// The headless driver of the application, installed unless it already runs one.
THeadlessDriver& UseHeadless();
// The current driver when it is headless, else nullptr.
THeadlessDriver* Headless();

}  // namespace quor
