// TTimer: a component that raises OnTimer every Interval milliseconds on the GUI thread, driven
// by the application's loop (and so by the virtual clock when headless).
#pragma once

#include <cstdint>

#include "platform/core/Object.h"

namespace quor {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Milliseconds; 0 stops the timer.
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t Value);

  TNotifyEvent OnTimer;

  void Loaded() override;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  bool enabled_ = true;
  uint32_t interval_ = 1000;
};

}  // namespace quor
