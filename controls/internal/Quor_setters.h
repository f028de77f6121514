// The setter rule the controls share: a value equal to the stored one changes nothing, so that
// the caller repaints or raises its change event only for a real change.
#pragma once

namespace quor::detail {

// Stores Value into Field when they differ; true when it did.
template <class T>
bool ChangeField(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace quor::detail
