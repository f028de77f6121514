// TTimer on the application's timer service: registered while enabled with a non-zero interval.
#include "platform/ui/Timer.h"

#include "platform/ui/Application.h"

namespace quor {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() {
  if (HasApplicationInstance()) Application().KillTimers(this);
}

void TTimer::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  if (Value == interval_) return;
  interval_ = Value;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}

// Setting Enabled or Interval restarts the count from now.
void TTimer::UpdateTimer() {
  TApplication& app = Application();
  app.KillTimers(this);
  if (enabled_ && interval_ > 0 && !ComponentState().Contains(csDesigning))
    app.SetTimer(this, 0, interval_, [this] { Timer(); });
}

}  // namespace quor
