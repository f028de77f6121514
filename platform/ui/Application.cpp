// The application object and its message loop: one turn takes the backend's events, fires the
// due timers, runs posted calls and repaints every form that needs it; exceptions from handlers
// end in HandleException and the loop goes on.
#include "platform/ui/Application.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>

#include "platform/core/ScopeGuard.h"
#include "platform/ui/Dialogs.h"

namespace quor {

namespace {

TApplication* g_application = nullptr;
bool g_application_gone = false;

std::string BaseName(const std::string& Path) {
  const auto slash = Path.find_last_of('/');
  std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

TApplication& Application() {
  static TApplication app(nullptr);
  return app;
}

bool HasApplicationInstance() { return g_application != nullptr && !g_application_gone; }

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) { g_application = this; }

TApplication::~TApplication() {
  // Forms and the components they own go while the loop's state still exists.
  DestroyComponents();
  g_application_gone = true;
  timers_.clear();
  async_.clear();
  driver_.reset();
}

// A program block that passes no arguments still gets its command line, from the process.
void TApplication::Initialize() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Initialize(static_cast<int>(argv.size()), argv.data());
}

void TApplication::Initialize(int argc, char** argv) {
  args_.clear();
  screenshot_file_.clear();
  for (int i = 0; i < argc; ++i) args_.emplace_back(argv[i] ? argv[i] : "");
  if (!args_.empty()) {
    exe_name_ = args_[0];
    if (title_.empty()) title_ = BaseName(exe_name_);
  }
  for (size_t i = 1; i + 1 < args_.size(); ++i)
    if (args_[i] == "--screenshot") screenshot_file_ = args_[i + 1];
  for (size_t i = 1; i < args_.size(); ++i)
    if (args_[i].rfind("--screenshot=", 0) == 0) screenshot_file_ = args_[i].substr(13);
}

void TApplication::FormCreated(TCustomForm* Form) {
  if (main_form_ == nullptr) main_form_ = Form;
  Form->AfterConstruction();
}

void TApplication::RegisterForm(TCustomForm* Form) { forms_.push_back(Form); }

void TApplication::UnregisterForm(TCustomForm* Form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
  if (main_form_ == Form) main_form_ = nullptr;
  if (active_form_ == Form) active_form_ = nullptr;
}

void TApplication::ActivateForm(TCustomForm* Form) {
  if (Form == active_form_) return;
  TCustomForm* old = active_form_;
  active_form_ = Form;
  if (old != nullptr) old->SetActive(false);
  if (Form == nullptr) {
    // The most recently listed visible form takes over.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
      if ((*it)->Visible() && *it != old && (*it)->Enabled()) {
        ActivateForm(*it);
        return;
      }
    return;
  }
  Form->SetActive(true);
}

void TApplication::CancelHint() {
  for (TCustomForm* f : forms_) f->CancelHint();
}

void TApplication::SetHint(const std::string& Value) {
  if (Value == hint_) return;
  hint_ = Value;
  if (OnHint) OnHint(this);
}

// ---- the backend

TDriver& TApplication::Driver() {
  if (!driver_) SetDriver(CreateDefaultDriver(!screenshot_file_.empty()));
  return *driver_;
}

void TApplication::SetDriver(std::unique_ptr<TDriver> Value) {
  std::vector<TCustomForm*> shown;
  for (TCustomForm* f : forms_)
    if (f->window_) {
      shown.push_back(f);
      f->CloseWindow();
    }
  driver_ = std::move(Value);
  if (!driver_) return;
  Screen().SetSize(driver_->ScreenWidth(), driver_->ScreenHeight());
  Screen().OnCursorChanged = [this](TCursor) {
    if (!HasApplicationInstance()) return;
    if (active_form_ != nullptr) active_form_->RefreshCursor();
    else if (driver_) driver_->CursorChanged(Screen().Cursor());
  };
  for (TCustomForm* f : shown) f->OpenWindow();
}

// ---- the loop

void TApplication::Run() {
  terminated_ = false;
  exit_code_ = 0;
  // A screenshot never needs a window, even when one was opened before Run.
  if (!screenshot_file_.empty() && !Driver().IsHeadless()) SetDriver(CreateDefaultDriver(true));
  // An error while the main form shows (OnShow, OnActivate) is shown; the loop still runs.
  if (main_form_ != nullptr && show_main_form_)
    GuardHandler(main_form_, [&] { main_form_->Show(); });
  if (!screenshot_file_.empty()) {
    ProcessMessages();
    TakeScreenshot();
    Terminate();
    return;
  }
  while (!terminated_ && main_form_ != nullptr) {
    if (Driver().IsHeadless()) {
      // Nothing arrives from outside: run what is pending, then stop when idle.
      ProcessMessages();
      if (async_.empty()) break;
    } else {
      HandleMessage();
    }
  }
}

// Nobody sees a message box of a screenshot run: a failure goes to stderr and the exit code.
void TApplication::TakeScreenshot() {
  TCustomForm* form = main_form_ != nullptr ? main_form_ : active_form_;
  if (form == nullptr) return;
  try {
    form->SaveScreenshot(screenshot_file_);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s: cannot write the screenshot: %s\n",
                 exe_name_.empty() ? "program" : exe_name_.c_str(), E.what());
    exit_code_ = 1;
  }
}

void TApplication::ProcessMessages() { Turn(0); }

void TApplication::HandleMessage() {
  TDriver& d = Driver();
  int timeout = 0;
  bool pending = !async_.empty();
  for (TCustomForm* f : forms_) pending = pending || f->NeedsPaint();
  if (!pending) {
    const uint64_t due = NextTimerDue();
    const uint64_t now = d.Now();
    if (due == UINT64_MAX) timeout = d.IsHeadless() ? 0 : 100;
    else timeout = due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, 100));
  }
  Turn(timeout);
  if (OnIdle && async_.empty()) {
    bool done = true;
    GuardHandler(this, [&] { OnIdle(this, done); });
  }
}

void TApplication::Turn(int TimeoutMs) {
  TDriver& d = Driver();
  GuardHandler(this, [&] {
    // A bounded number of events a turn keeps timers and repaints going under a flood of input.
    if (d.PumpEvents(TimeoutMs))
      for (int i = 0; i < 256 && d.PumpEvents(0); ++i) {}
  });
  FireTimers();
  RunAsync();
  PaintForms();
}

void TApplication::RunAsync() {
  std::vector<std::function<void()>> calls;
  calls.swap(async_);
  for (auto& call : calls) GuardHandler(this, call);
}

void TApplication::PaintForms() {
  for (TCustomForm* f : std::vector<TCustomForm*>(forms_)) {
    if (std::find(forms_.begin(), forms_.end(), f) == forms_.end() || !f->Visible()) continue;
    GuardHandler(f, [&] { f->UpdateNow(); });
  }
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::QueueAsync(std::function<void()> Call) {
  const bool was_empty = async_.empty();
  async_.push_back(std::move(Call));
  if (was_empty && driver_) driver_->Wake();
}

// ---- timers

bool TApplication::SetTimer(const void* Owner, uintptr_t ID, uint32_t Interval,
                            std::function<void()> Tick) {
  KillTimer(Owner, ID);
  if (Interval == 0 || timers_.size() >= max_timers_) return false;
  timers_.push_back(TimerEntry{Owner, ID, Interval, Driver().Now() + Interval, std::move(Tick)});
  return true;
}

bool TApplication::KillTimer(const void* Owner, uintptr_t ID) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const TimerEntry& e) { return e.Owner == Owner && e.ID == ID; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void TApplication::KillTimers(const void* Owner) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const TimerEntry& e) { return e.Owner == Owner; }),
                timers_.end());
}

uint64_t TApplication::NextTimerDue() const {
  uint64_t due = UINT64_MAX;
  for (const TimerEntry& e : timers_) due = std::min(due, e.Due);
  return due;
}

// Each due timer fires once a turn, earliest first; the next tick is one interval from now, as
// the classic timer messages (which never pile up) do.
void TApplication::FireTimers() {
  if (timers_.empty()) return;
  const uint64_t now = Driver().Now();
  std::vector<std::pair<uint64_t, std::pair<const void*, uintptr_t>>> due;
  for (const TimerEntry& e : timers_)
    if (e.Due <= now) due.push_back({e.Due, {e.Owner, e.ID}});
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& d : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const TimerEntry& e) {
      return e.Owner == d.second.first && e.ID == d.second.second;
    });
    if (it == timers_.end() || it->Due > now) continue;
    it->Due = now + it->Interval;
    std::function<void()> tick = it->Tick;
    GuardHandler(this, tick);
  }
}

// ---- exceptions and message boxes

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr ep = std::current_exception();
  if (!ep) return;
  try {
    std::rethrow_exception(ep);
  } catch (const EAbort&) {
    return;
  } catch (Exception& e) {
    if (OnException) OnException(Sender, e);
    else ShowException(e);
  } catch (const std::exception& e) {
    Exception wrapped(e.what());
    if (OnException) OnException(Sender, wrapped);
    else ShowException(wrapped);
  } catch (...) {
    Exception wrapped("Unknown exception");
    if (OnException) OnException(Sender, wrapped);
    else ShowException(wrapped);
  }
}

// The message gets a closing full stop unless it ends in one (or in a character below it).
void TApplication::ShowException(const Exception& E) {
  std::string msg = E.Message();
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  if (handling_exception_) return;  // an error while showing an error: do not loop
  const TFlagScope handling(handling_exception_);
  try {
    MessageBox(msg, title_, MB_OK | MB_ICONSTOP);
  } catch (...) {
  }
}

void Beep() { Application().Driver().Beep(); }

int ShellExecute(const std::string& File, const std::string& Parameters) {
  return Application().Driver().ShellExecute(File, Parameters);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) {
  return quor::MessageBox(Text, Caption, Flags);
}

}  // namespace quor
