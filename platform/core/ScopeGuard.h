// Scoped state: a value set for the length of a block, or a step run when the block is left,
// by return or by exception alike, so that no early exit leaves a re-entry flag raised or a
// borrowed pointer behind.
#pragma once

#include <utility>

namespace quor {

// Sets Target to Value and puts the previous value back when the scope ends.
template <class T>
class TValueScope {
 public:
  TValueScope(T& Target, T Value) : target_(Target), saved_(std::exchange(Target, std::move(Value))) {}
  ~TValueScope() { target_ = std::move(saved_); }
  TValueScope(const TValueScope&) = delete;
  TValueScope& operator=(const TValueScope&) = delete;

 private:
  T& target_;
  T saved_;
};

// A busy or re-entry flag raised for the scope.
class TFlagScope : public TValueScope<bool> {
 public:
  explicit TFlagScope(bool& Flag, bool Value = true) : TValueScope<bool>(Flag, Value) {}
};

// Runs Step when the scope ends. Step runs in a destructor, so it must not throw.
template <class F>
class TScopeExit {
 public:
  explicit TScopeExit(F Step) : step_(std::move(Step)) {}
  ~TScopeExit() { step_(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F step_;
};

}  // namespace quor
