// The group box: a frame with a caption at its top that holds other controls.
#include "platform/ui/StdCtrls.h"

#include <algorithm>

namespace quor {

// Draws an etched frame with a caption set into its top edge and keeps that space clear of child
// controls, with CaptionHeight serving both the painting and the client area, so a font change
// must realign the children.
TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + csAcceptsControls);
  SetBounds(0, 0, 185, 105);
}

int TCustomGroupBox::CaptionHeight() const {
  TCanvas probe;
  probe.Font()->Assign(Font());
  return probe.TextHeight("Wg");
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) const {
  TCustomControl::AdjustClientRect(Rect);
  Rect.Top += CaptionHeight();
  InflateRect(Rect, -2, -2);
}

void TCustomGroupBox::FontChanged() {
  TCustomControl::FontChanged();
  Realign();
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  const int h = CaptionHeight();
  // Half the caption's height down, so the frame's top line runs through the middle of the text.
  theme::EtchedFrame(c, Rect(0, h / 2, Width(), Height()));
  if (Caption().empty()) return;
  c->Font()->Assign(Font());
  theme::TCaptionFormat f;
  const TSize s = theme::CaptionExtent(c, Caption(), f, Width());
  const TRect text = Bounds(8, 0, std::min(s.cx, Width() - 16), h);
  // Blanks the line behind the caption.
  theme::FillSolid(c, Rect(text.Left - 1, 0, text.Right + 1, h), Color());
  theme::DrawCaption(c, text, Caption(), f, Enabled());
}

}  // namespace quor
