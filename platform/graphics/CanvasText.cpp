// TCanvas text: TextOut with its opaque cell, TextRect clipped to a box or laid out by format
// flags, and the measuring calls, all through the font engine.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/internal/Raster.h"
#include "platform/graphics/internal/TextLayout.h"

namespace quor {

namespace {

// An empty overlap collapses to TClipBox{}, so TextRect can test the width alone to know that the
// height is not empty either. Without it, boxes spanning 0..10 and 20..30 would yield Left 20 and
// Right 10.
TClipBox Intersect(const TClipBox& A, const TClipBox& B) {
  TClipBox r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
             std::min(A.Bottom, B.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) r = TClipBox{};
  return r;
}

// Text whose reference point lies this far out cannot reach the surface; dropping it keeps the
// glyph arithmetic inside int. Positions are worked out in 64 bits first.
constexpr int64_t kTextReach = int64_t(1) << 28;

// Callers narrow a position to int only after this has passed, which leaves room to add a text
// width or line height to it.
bool Reachable(int64_t X, int64_t Y) {
  return X > -kTextReach && X < kTextReach && Y > -kTextReach && Y < kTextReach;
}

// Clamps instead of wrapping: INT_MAX + 5 becomes INT_MAX, not a large negative number.
int Saturate(int64_t V) { return int(std::clamp<int64_t>(V, INT_MIN, INT_MAX)); }

// R moved to device coordinates, cut to what an int holds.
TClipBox DeviceBox(const TRect& R, TPoint Origin) {
  // Each sum is made in 64 bits before it is clamped, so a Right of INT_MAX with an origin of 10
  // stays at the far right instead of turning negative and emptying the box.
  return TClipBox{Saturate(int64_t(R.Left) + Origin.X), Saturate(int64_t(R.Top) + Origin.Y),
                  Saturate(int64_t(R.Right) + Origin.X), Saturate(int64_t(R.Bottom) + Origin.Y)};
}


// The text cell W x H at device (X, Y), turned with the text about its reference point.
void FillTextCell(TPixelSurface& Target, const TClipBox& Clip, int X, int Y, int W, int H,
                  int Escapement, TColor Color) {
  // Escapement counts tenths of a degree: 900 is 90 degrees, or pi/2 here.
  const double a = Escapement / 10.0 * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  const double cx[4] = {0, double(W), double(W), 0}, cy[4] = {0, 0, double(H), double(H)};
  double px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    // Device Y grows downwards, hence the signs: a positive angle turns counter-clockwise. At 900
    // the corner (W, 0) lands W pixels above the reference point, so the cell runs up the surface.
    px[i] = X + cx[i] * c + cy[i] * s - 0.5;
    py[i] = Y - cx[i] * s + cy[i] * c - 0.5;
  }
  detail::SpanList cell;
  detail::FillPolygon(px, py, 4, Clip, cell);
  detail::Ink bk;
  bk.fg = ColorToPixel(Color);
  detail::PaintSpans(Target, cell, bk, nullptr);
}

}  // namespace

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  Changing();
  const TFontSpec fontSpec = font_->FontSpec();
  const int w = fontengine::TextWidth(fontSpec, Text);
  const int64_t rx = int64_t(X) + origin_.X, ry = int64_t(Y) + origin_.Y;
  if (HasTarget() && !Text.empty() && Reachable(rx, ry)) {
    const int dx = int(rx), dy = int(ry);
    // The cell goes down before the glyphs, since it would otherwise cover them.
    if (bk_mode_ == bkOpaque)
      FillTextCell(target_, clip_, dx, dy, w, fontengine::TextHeight(fontSpec, Text),
                   fontSpec.Escapement, bk_color_);
    fontengine::DrawText(target_, clip_, dx, dy, fontSpec, Text, ColorToPixel(font_->Color()));
  }
  // The pen moves even when nothing was drawn, and in the caller's coordinates, without the
  // origin: X = 100 and a width of 40 leave it at 140.
  MoveTo(Saturate(int64_t(X) + w), Y);
  Changed();
}

// Does what TextOut does, but takes text, width, height and font from the prepared run instead of
// measuring again.
void TCanvas::TextOutRun(int X, int Y, const fontengine::TTextRun& Run) {
  // These kinds are handed to TextOut before Changing is called, so its own Changing and Changed
  // are the only pair for the call.
  if (Kind() == ckMetafile || Kind() == ckPrinter) {
    TextOut(X, Y, fontengine::TextRunText(Run));
    return;
  }
  Changing();
  const std::string& text = fontengine::TextRunText(Run);
  const int w = fontengine::TextRunWidth(Run);
  const int64_t rx = int64_t(X) + origin_.X, ry = int64_t(Y) + origin_.Y;
  if (HasTarget() && !text.empty() && Reachable(rx, ry)) {
    const int dx = int(rx), dy = int(ry);
    if (bk_mode_ == bkOpaque)
      FillTextCell(target_, clip_, dx, dy, w, fontengine::TextRunHeight(Run),
                   fontengine::TextRunFont(Run).Escapement, bk_color_);
    fontengine::DrawTextRun(target_, clip_, dx, dy, Run, ColorToPixel(font_->Color()));
  }
  MoveTo(Saturate(int64_t(X) + w), Y);
  Changed();
}

// The box is filled even when the text is empty or out of reach, and the pen position is left as
// it was.
void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  Changing();
  if (HasTarget()) {
    const TClipBox box = Intersect(clip_, DeviceBox(R, origin_));
    const int64_t rx = int64_t(X) + origin_.X, ry = int64_t(Y) + origin_.Y;
    if (box.Right > box.Left) {
      if (brush_->Style() != bsClear) {
        // A solid brush fills with bk_color_, other styles with the brush's own colour and no
        // pattern; bk_mode_ plays no part.
        const uint32_t c = ColorToPixel(brush_->Style() == bsSolid ? bk_color_ : brush_->Color());
        for (int y = box.Top; y < box.Bottom; ++y)
          std::fill(target_.Row(y) + box.Left, target_.Row(y) + box.Right, c);
      }
      if (!Text.empty() && Reachable(rx, ry))
        fontengine::DrawText(target_, box, int(rx), int(ry), font_->FontSpec(), Text,
                             ColorToPixel(font_->Color()));
    }
  }
  Changed();
}

// Lines are laid out and measured first, because both the tfCalcRect answer and the vertical
// placement need the total height.
void TCanvas::TextRect(TRect& R, const std::string& Text, TTextFormat Format) {
  const TFontSpec fontSpec = font_->FontSpec();
  const int64_t width = int64_t(R.Right) - R.Left;
  // One height serves for all lines, so an empty line takes as much room as a full one: three
  // lines of 16 make a block of 48.
  const int line_height = fontengine::TextHeight(fontSpec, "Wg");
  const std::vector<std::string> lines = detail::LayoutTextLines(fontSpec, Text, Format, width);

  int text_width = 0;
  std::vector<int> widths;
  for (const std::string& line : lines) {
    widths.push_back(fontengine::TextWidth(fontSpec, line));
    text_width = std::max(text_width, widths.back());
  }
  const int total = line_height * static_cast<int>(lines.size());
  // Only Right and Bottom change, fitted to the longest line and the block height. Returning
  // before Changing means that measuring reports no change to the canvas.
  if (Format.Contains(tfCalcRect)) {
    R.Right = Saturate(int64_t(R.Left) + text_width);
    R.Bottom = Saturate(int64_t(R.Top) + total);
    return;
  }

  Changing();
  if (HasTarget()) {
    // y stays in R's coordinates; the origin is added for each line below.
    int64_t y = detail::TextBlockTop(R, total, Format);
    // tfNoClip lets text run outside R, but still not outside clip_.
    const TClipBox box =
        Format.Contains(tfNoClip) ? clip_ : Intersect(clip_, DeviceBox(R, origin_));
    const uint32_t color = ColorToPixel(font_->Color());
    // y advances in the loop header, so a line skipped as unreachable still keeps its place in the
    // block.
    for (size_t i = 0; i < lines.size(); ++i, y += line_height) {
      const int64_t rx = detail::TextLineLeft(R, widths[i], Format) + origin_.X;
      const int64_t ry = y + origin_.Y;
      if (!Reachable(rx, ry)) continue;
      const int dx = int(rx), dy = int(ry);
      if (bk_mode_ == bkOpaque) {
        // The background covers just this line's own width, cut to the box; an empty intersection
        // gives no rows to fill.
        const TClipBox cell = Intersect(box, TClipBox{dx, dy, dx + widths[i], dy + line_height});
        for (int row = cell.Top; row < cell.Bottom; ++row)
          std::fill(target_.Row(row) + cell.Left, target_.Row(row) + cell.Right,
                    ColorToPixel(bk_color_));
      }
      if (box.Right > box.Left && !lines[i].empty())
        fontengine::DrawText(target_, box, dx, dy, fontSpec, lines[i], color);
    }
  }
  Changed();
}

int TCanvas::TextWidth(const std::string& Text) { return fontengine::TextWidth(font_->FontSpec(), Text); }

int TCanvas::TextHeight(const std::string& Text) {
  return fontengine::TextHeight(font_->FontSpec(), Text);
}

// Both measurements use one copy of the font settings.
TSize TCanvas::TextExtent(const std::string& Text) {
  const TFontSpec fontSpec = font_->FontSpec();
  return TSize{fontengine::TextWidth(fontSpec, Text), fontengine::TextHeight(fontSpec, Text)};
}

}  // namespace quor
