// Pieces the standard controls' sources share: when buttons and check boxes draw their focus
// rectangle, and the code-point steps, the field and the caret of the edit, memo and combo box.
#pragma once

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Theme.h"

namespace quor::widget {

// The focus rectangle of buttons and check boxes is only drawn while the form is active.
inline bool ShowsFocus(const TWinControl* C) { return C->Focused(); }

// The byte offset of the code point after (before) the one at I in the UTF-8 text S.
inline int NextChar(const std::string& S, int I) {
  const int n = static_cast<int>(S.size());
  if (I >= n) return n;
  ++I;
  while (I < n && (static_cast<unsigned char>(S[static_cast<size_t>(I)]) & 0xC0) == 0x80) ++I;
  return I;
}

inline int PrevChar(const std::string& S, int I) {
  if (I <= 0) return 0;
  --I;
  while (I > 0 && (static_cast<unsigned char>(S[static_cast<size_t>(I)]) & 0xC0) == 0x80) --I;
  return I;
}

// The breadth of the scroll bars a memo or a dropped-down list shows.
constexpr int ScrollBarBreadth = 16;

inline bool Typable(char C) { return static_cast<unsigned char>(C) >= 32 && C != 127; }

// The sunken frame (unless Border is bsNone) and the background of a text field; R shrinks to
// the inside of the frame.
inline void PaintField(TCanvas* C, TRect& R, TBorderStyle Border, TColor Color) {
  if (Border != bsNone) theme::SunkenEdge(C, R);
  theme::FillSolid(C, R, Color);
}

inline void Caret(TCanvas* C, int X, int Top, int Height) {
  C->Pen()->SetColor(clWindowText);
  C->MoveTo(X, Top);
  C->LineTo(X, Top + Height);
}

}  // namespace quor::widget
