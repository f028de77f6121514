// The headless backend: windows that only remember where they are and how often they were
// presented, synthetic input routed to the forms, the virtual clock and the dialog answers.
#include "platform/backend/Headless.h"

#include <algorithm>

#include "platform/ui/Application.h"

namespace quor {

// Lets forms run and take input with no display. Windows enter themselves in the driver's windows_
// list, whose order is the stacking order, and leave it when destroyed. Synthetic mouse input is
// turned into form coordinates, compared with the last mouse position to produce leave and move
// events, handed to the form and followed by a run of the message loop; keys go to whichever form
// is active. Time moves only through AdvanceClock, and dialogs draw on a queue of prepared
// answers.
class THeadlessWindow : public TWindowDriver {
 public:
  THeadlessWindow(THeadlessDriver* Driver, TWindowSink* Sink, const TWindowParams& P)
      : driver_(Driver), sink_(Sink), params_(P) {
    driver_->windows_.push_back(this);
  }
  // Unregisters through the raw driver_ pointer, so the driver must outlive its windows. Clearing
  // mouse_sink_ keeps the next mouse event from sending a leave to a sink whose window is gone.
  ~THeadlessWindow() override {
    auto& w = driver_->windows_;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    if (driver_->mouse_sink_ == sink_) driver_->mouse_sink_ = nullptr;
  }
  void SetCaption(const std::string& Caption) override { params_.Caption = Caption; }
  void SetBounds(int Left, int Top, int Width, int Height) override {
    params_.Left = Left;
    params_.Top = Top;
    params_.Width = Width;
    params_.Height = Height;
  }
  void Present(const TPixelSurface&, const TClipBox&) override { ++presents_; }
  // Moves the window to the end of the list, which WindowAt searches first. Erasing before
  // appending keeps a single entry per window.
  void Raise() override {
    auto& w = driver_->windows_;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    w.push_back(this);
  }

  TWindowSink* Sink() const { return sink_; }
  const TWindowParams& Params() const { return params_; }
  int Presents() const { return presents_; }

 private:
  THeadlessDriver* driver_;
  TWindowSink* sink_;
  TWindowParams params_;
  int presents_ = 0;
};

THeadlessDriver::THeadlessDriver() = default;

THeadlessDriver::~THeadlessDriver() = default;

std::unique_ptr<TWindowDriver> THeadlessDriver::CreateWindow(TWindowSink* Sink,
                                                             const TWindowParams& Params) {
  return std::make_unique<THeadlessWindow>(this, Sink, Params);
}

bool THeadlessDriver::AnswerDialog(const TDialogRequest& Request, TDialogAnswer& Answer) {
  // Recorded before any decision, so a request declined with false is listed too.
  dialogs_.push_back(Request);
  // A dialog that offers its own form leaves a queued action to that form's ShowModal.
  if (Request.Form != nullptr && Request.Kind != "ShowModal" && !answers_.empty() &&
      answers_.front().Action)
    return false;
  if (!answers_.empty()) {
    Answer = std::move(answers_.front());
    answers_.pop_front();
  } else {
    Answer = TDialogAnswer{};
    // With nothing queued, a modal form still gets a result and so does not wait for a user who is
    // not there.
    Answer.Result = Request.Kind == "ShowModal" ? mrCancel : Request.DefaultResult;
  }
  return true;
}

// Leaves Action empty, so AnswerDialog uses this entry for the next request of whatever kind.
void THeadlessDriver::QueueAnswer(int Result, const std::string& Value) {
  TDialogAnswer a;
  a.Result = Result;
  a.Value = Value;
  answers_.push_back(std::move(a));
}

void THeadlessDriver::QueueAction(std::function<void(TCustomForm*)> Action, int Result) {
  TDialogAnswer a;
  a.Result = Result;
  a.Action = std::move(Action);
  answers_.push_back(std::move(a));
}

int THeadlessDriver::ShellExecute(const std::string& File, const std::string& Parameters) {
  if (File.empty()) return 2;
  shell_requests_.push_back(Parameters.empty() ? File : File + " " + Parameters);
  return 42;
}

// Queued answers, the clock and the mouse position stay as they are.
void THeadlessDriver::ClearRecords() {
  dialogs_.clear();
  beeps_ = 0;
  shell_requests_.clear();
  cursor_changes_.clear();
}

// Steps from timer to timer so each fires at its own time, with the loop run in between.
void THeadlessDriver::AdvanceClock(uint32_t Milliseconds) {
  TApplication& app = Application();
  const uint64_t end = clock_ + Milliseconds;
  for (;;) {
    // Asked again on each pass, because handlers run by ProcessMessages may start or stop timers.
    const uint64_t due = app.NextTimerDue();
    // A timer due exactly at the end still fires. From 1000000, advancing 100 with timers due at
    // 1000040 and 1000120 stops once at 1000040, then ends at 1000100 with the second still
    // waiting.
    if (due > end) break;
    // An overdue timer must not turn the clock back.
    clock_ = std::max(clock_, due);
    app.ProcessMessages();
  }
  clock_ = end;
  app.ProcessMessages();
}

THeadlessWindow* THeadlessDriver::WindowOf(const TWindowSink* Sink) const {
  for (THeadlessWindow* w : windows_)
    if (w->Sink() == Sink) return w;
  return nullptr;
}

// Searches from the top down. Right and bottom edges are outside: Left 10 with Width 100 covers X
// from 10 to 109.
THeadlessWindow* THeadlessDriver::WindowAt(int X, int Y) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    const TWindowParams& p = (*it)->Params();
    if (X >= p.Left && Y >= p.Top && X < p.Left + p.Width && Y < p.Top + p.Height) return *it;
  }
  return nullptr;
}

// The form under the control, with (X, Y) turned from the control's client coordinates into the
// form's surface coordinates.
TCustomForm* THeadlessDriver::Prepare(TControl* Control, int& X, int& Y) {
  TCustomForm* form = GetParentForm(Control);
  if (form == nullptr || !form->Visible())
    throw EInvalidOperation("Synthetic input needs a control on a shown form");
  // With the control's origin at (20, 30), client point (5, 5) becomes (25, 35). The caller's
  // variables are changed in place.
  const TPoint o = Control->SurfaceOrigin();
  X += o.X;
  Y += o.Y;
  return form;
}

// A real mouse moves before it presses somewhere else: the move (and so enter and leave) comes
// first.
bool THeadlessDriver::MovedTo(TCustomForm* Form, int X, int Y) {
  if (mouse_sink_ != nullptr && mouse_sink_ != Form) mouse_sink_->InputMouseLeave();
  // Compared in screen coordinates, so a form that was moved under a resting mouse also counts as
  // a mouse move.
  const TPoint s = Form->SurfaceToScreen(Point(X, Y));
  const int sx = s.X, sy = s.Y;
  // Must be worked out before the assignments below, which would make it false every time.
  const bool moved = mouse_sink_ != Form || sx != mouse_x_ || sy != mouse_y_;
  mouse_sink_ = Form;
  mouse_x_ = sx;
  mouse_y_ = sy;
  return moved;
}

// Sends one mouse event to the control's form at the control's client point (X, Y), after the
// move that a real mouse makes to get there (always for a move, else only when it went elsewhere).
void THeadlessDriver::Deliver(TControl* Control, int X, int Y, TShiftState Shift, bool Move,
                              const std::function<void(TCustomForm* Form, int X, int Y)>& Event) {
  TCustomForm* form = Prepare(Control, X, Y);
  // MovedTo has to stand first: with Move in front, the short circuit would skip its update of the
  // mouse position.
  if (MovedTo(form, X, Y) || Move) form->InputMouseMove(Shift, X, Y);
  if (Event) Event(form, X, Y);
  Application().ProcessMessages();
}

void THeadlessDriver::SimulateMouseDown(TControl* Control, TMouseButton Button, int X, int Y,
                                        TShiftState Shift) {
  Deliver(Control, X, Y, Shift, false,
          [&](TCustomForm* F, int SX, int SY) { F->InputMouseDown(Button, Shift, SX, SY); });
}

void THeadlessDriver::SimulateMouseUp(TControl* Control, TMouseButton Button, int X, int Y,
                                      TShiftState Shift) {
  Deliver(Control, X, Y, Shift, false,
          [&](TCustomForm* F, int SX, int SY) { F->InputMouseUp(Button, Shift, SX, SY); });
}

void THeadlessDriver::SimulateMouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
  Deliver(Control, X, Y, Shift, true, nullptr);
}

void THeadlessDriver::SimulateMouseWheel(TControl* Control, int WheelDelta, int X, int Y,
                                         TShiftState Shift) {
  Deliver(Control, X, Y, Shift, false,
          [&](TCustomForm* F, int SX, int SY) { F->InputMouseWheel(Shift, WheelDelta, SX, SY); });
}

void THeadlessDriver::SimulateClick(TControl* Control, int X, int Y, TMouseButton Button,
                                    TShiftState Shift) {
  // Each half converts the point anew, so the release follows a control that the press moved. If
  // the press hides the form, the release throws in Prepare.
  SimulateMouseDown(Control, Button, X, Y, Shift);
  SimulateMouseUp(Control, Button, X, Y, Shift);
}

void THeadlessDriver::SimulateDblClick(TControl* Control, int X, int Y) {
  // The clock stands still between the clicks unless a handler advances it.
  SimulateClick(Control, X, Y);
  SimulateClick(Control, X, Y);
}

void THeadlessDriver::SimulateScreenClick(int X, int Y, TMouseButton Button) {
  THeadlessWindow* w = WindowAt(X, Y);
  if (w == nullptr) return;
  TWindowSink* sink = w->Sink();
  // Taken before any event is sent, since handlers may destroy w. With Left 200, screen X 250
  // becomes 50.
  const int x = X - w->Params().Left, y = Y - w->Params().Top;
  if (mouse_sink_ != nullptr && mouse_sink_ != sink) mouse_sink_->InputMouseLeave();
  mouse_sink_ = sink;
  mouse_x_ = X;
  mouse_y_ = Y;
  sink->InputMouseMove(TShiftState{}, x, y);
  sink->InputMouseDown(Button, TShiftState{}, x, y);
  Application().ProcessMessages();
  // The press may have closed the window (a menu item that hides its form).
  if (WindowOf(sink) != nullptr) sink->InputMouseUp(Button, TShiftState{}, x, y);
  Application().ProcessMessages();
}

void THeadlessDriver::SimulateKeyDown(Word Key, TShiftState Shift) {
  if (TCustomForm* f = Application().ActiveForm()) f->InputKeyDown(Key, Shift);
  Application().ProcessMessages();
}

void THeadlessDriver::SimulateKeyUp(Word Key, TShiftState Shift) {
  if (TCustomForm* f = Application().ActiveForm()) f->InputKeyUp(Key, Shift);
  Application().ProcessMessages();
}

void THeadlessDriver::SimulateKey(Word Key, TShiftState Shift) {
  TCustomForm* f = Application().ActiveForm();
  if (f == nullptr) return;
  // The key as the handlers left it, 0 when used. The character comes from this value, so a
  // replaced key types its own character.
  const Word k = f->InputKeyDown(Key, Shift);
  Application().ProcessMessages();
  if (k != 0) {
    if (const char c = KeyToChar(k, Shift)) {
      // The active form is looked up again after each step, as the key may have closed or opened
      // one.
      if (TCustomForm* g = Application().ActiveForm()) g->InputText(std::string(1, c));
      Application().ProcessMessages();
    }
  }
  // The release carries the original key, even when a handler used or replaced it on the way down.
  if (TCustomForm* g = Application().ActiveForm()) g->InputKeyUp(Key, Shift);
  Application().ProcessMessages();
}

void THeadlessDriver::SimulateText(const std::string& Text) {
  if (TCustomForm* f = Application().ActiveForm()) f->InputText(Text);
  Application().ProcessMessages();
}

void THeadlessDriver::SaveScreenshot(TCustomForm* Form, const std::string& FileName) {
  Form->SaveScreenshot(FileName);
}

int THeadlessDriver::Presents(const TCustomForm* Form) const {
  const THeadlessWindow* w = WindowOf(Form);
  return w != nullptr ? w->Presents() : 0;
}

// Points into the window itself: later caption and bounds changes show through it, and it dangles
// once the window is destroyed.
const TWindowParams* THeadlessDriver::WindowParams(const TCustomForm* Form) const {
  const THeadlessWindow* w = WindowOf(Form);
  return w != nullptr ? &w->Params() : nullptr;
}

THeadlessDriver& UseHeadless() {
  // A driver already in place is kept with its queued answers, records and clock.
  if (THeadlessDriver* h = Headless()) return *h;
  auto driver = std::make_unique<THeadlessDriver>();
  // Taken before the move empties the pointer; it stays valid as long as the application keeps
  // this driver.
  THeadlessDriver& ref = *driver;
  Application().SetDriver(std::move(driver));
  return ref;
}

THeadlessDriver* Headless() {
  TApplication& app = Application();
  return app.HasDriver() ? dynamic_cast<THeadlessDriver*>(&app.Driver()) : nullptr;
}

}  // namespace quor
