// Small pieces the widget implementations share: taking the focus on a press and rounded integer
// division for mapping values to pixels.
#pragma once

#include <cstdint>

#include "platform/ui/Controls.h"

namespace quor::widget {

// A press on a control that takes the focus by Tab gives it the focus.
inline void FocusOnPress(TWinControl* C) {
  if (C->TabStop() && C->CanFocus() && !C->Focused()) C->SetFocus();
}

// A / B rounded half away from zero; 0 when B is 0.
inline int64_t DivRound(int64_t A, int64_t B) {
  if (B == 0) return 0;
  const int64_t q = A / B, r = A % B;
  return 2 * (r < 0 ? -r : r) >= (B < 0 ? -B : B) ? q + ((A < 0) != (B < 0) ? -1 : 1) : q;
}

}  // namespace quor::widget
