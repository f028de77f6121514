// The application: its forms, the message loop (input, timers, posted calls, one repaint a
// turn), exception handling that shows a message box and goes on, the choice of backend, and the
// bell and the shell. Stands on the forms and the driver interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/Forms.h"

namespace quor {

using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Reads the command line: "--screenshot FILE" renders the main form headless once it is shown,
  // writes FILE as PNG and ends the run.
  void Initialize();
  void Initialize(int argc, char** argv);
  const std::vector<std::string>& Arguments() const { return args_; }
  const std::string& ExeName() const { return exe_name_; }
  const std::string& ScreenshotFile() const { return screenshot_file_; }

  // Creates a form owned by the application; the first one becomes the main form.
  template <typename T>
  void CreateForm(T*& Reference) {
    T* form = new T(this);
    Reference = form;
    FormCreated(form);
  }
  void FormCreated(TCustomForm* Form);

  // Shows the main form and runs the loop until it closes or Terminate is called. Headless, the
  // loop also ends when nothing is left to do.
  void Run();
  // Handles everything pending without waiting.
  void ProcessMessages();
  // One turn of the loop, waiting for an event or the next timer when nothing is pending.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // What the program block returns: 0 unless the run failed at something it was asked to do
  // (a screenshot that could not be written).
  int ExitCode() const { return exit_code_; }
  void SetExitCode(int Value) { exit_code_ = Value; }
  // Forgets an earlier Terminate (test fixtures run many programs in one process).
  void ResetTerminated() { terminated_ = false; }

  TCustomForm* MainForm() const { return main_form_; }
  void SetMainForm(TCustomForm* Form) { main_form_ = Form; }
  bool ShowMainForm() const { return show_main_form_; }
  void SetShowMainForm(bool Value) { show_main_form_ = Value; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& Value) { title_ = Value; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool Value) { show_hint_ = Value; }
  // Milliseconds the mouse rests on a control before its hint shows, and how long it stays.
  uint32_t HintPause() const { return hint_pause_; }
  void SetHintPause(uint32_t Value) { hint_pause_ = Value; }
  uint32_t HintHidePause() const { return hint_hide_pause_; }
  void SetHintHidePause(uint32_t Value) { hint_hide_pause_ = Value; }
  TColor HintColor() const { return hint_color_; }
  void SetHintColor(TColor Value) { hint_color_ = Value; }
  // Hides a shown hint and forgets a pending one.
  void CancelHint();

  // The current exception (inside a catch block) goes to OnException, or into a message box.
  void HandleException(TObject* Sender);
  // Runs an event handler or a step of the loop; what it throws goes to HandleException(Sender)
  // and the caller goes on. True when Handler ran to its end.
  template <typename F>
  bool GuardHandler(TObject* Sender, F&& Handler) {
    try {
      std::forward<F>(Handler)();
      return true;
    } catch (...) {
      HandleException(Sender);
      return false;
    }
  }
  void ShowException(const Exception& E);
  int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags = MB_OK);

  // --- forms
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int Index) const { return forms_.at(static_cast<size_t>(Index)); }
  TCustomForm* ActiveForm() const { return active_form_; }
  void ActivateForm(TCustomForm* Form);
  void RegisterForm(TCustomForm* Form);
  void UnregisterForm(TCustomForm* Form);

  // --- posted work, run at the next loop turn
  void QueueAsync(std::function<void()> Call);

  // --- timers on the loop's clock. Owner and ID name a timer; setting it again restarts it.
  // Replaces Owner's timer ID; false (and no timer) when the interval is 0 or MaxTimers are
  // running, as a system that refuses a timer.
  bool SetTimer(const void* Owner, uintptr_t ID, uint32_t Interval, std::function<void()> Tick);
  // The most timers that run at once (10000, a classic desktop's limit for one process).
  size_t MaxTimers() const { return max_timers_; }
  void SetMaxTimers(size_t Value) { max_timers_ = Value; }
  bool KillTimer(const void* Owner, uintptr_t ID);
  void KillTimers(const void* Owner);
  // Clock time of the earliest timer, or UINT64_MAX.
  uint64_t NextTimerDue() const;
  // Fires every timer that is due, each once.
  void FireTimers();

  // --- the backend, chosen on first use (see CreateDefaultDriver)
  TDriver& Driver();
  bool HasDriver() const { return driver_ != nullptr; }
  // Replaces the backend; every shown form gets a window from the new one.
  void SetDriver(std::unique_ptr<TDriver> Value);
  uint64_t Now() { return Driver().Now(); }

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;

 private:
  void Turn(int TimeoutMs);
  void RunAsync();
  void PaintForms();
  void TakeScreenshot();

  std::vector<std::string> args_;
  std::string exe_name_;
  std::string screenshot_file_;
  bool terminated_ = false;
  int exit_code_ = 0;
  size_t max_timers_ = 10000;
  TCustomForm* main_form_ = nullptr;
  bool show_main_form_ = true;
  std::string title_;
  std::string hint_;
  bool show_hint_ = true;
  uint32_t hint_pause_ = 500;
  uint32_t hint_hide_pause_ = 2500;
  TColor hint_color_ = clInfoBk;
  std::vector<TCustomForm*> forms_;
  TCustomForm* active_form_ = nullptr;
  std::vector<std::function<void()>> async_;
  struct TimerEntry {
    const void* Owner;
    uintptr_t ID;
    uint32_t Interval;
    uint64_t Due;
    std::function<void()> Tick;
  };
  std::vector<TimerEntry> timers_;
  std::unique_ptr<TDriver> driver_;
  bool handling_exception_ = false;
};

// Rings the window system's bell (the headless backend counts it).
void Beep();
// Opens a web address or document with the desktop's handler, or starts a program with
// Parameters split at blanks (double quotes grouping); never through a shell. Returns a value
// above 32 on success, 2 when the program cannot be started (the classic shell results).
int ShellExecute(const std::string& File, const std::string& Parameters = "");

// The process's application object, made on first use.
TApplication& Application();
// False before the first use and once the application object is gone (at process exit).
bool HasApplicationInstance();

}  // namespace quor
