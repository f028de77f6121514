// The dot-matrix label: glyph sets, the size rules, painting into an off-screen bitmap and the
// scroll timer on a hidden window.
#include "controls/Quor_RasterLab.h"

#include <algorithm>
#include <cstdlib>

#include "controls/internal/Quor_setters.h"
#include "platform/core/Codepage.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Application.h"

namespace quor {

using detail::ChangeField;

// The hidden window that receives timer 1 for the label; it never shows.
class TRasterLabTimerWindow : public TWinControl {
 public:
  // The window has no owner, so the label's unique_ptr deletes it; lab_ points back to that label,
  // which outlives it.
  explicit TRasterLabTimerWindow(TRasterLab* Lab) : TWinControl(nullptr), lab_(Lab) {}

 protected:
  void WMTimer(TWMTimer& Message) override {
    if (Message.TimerID == 1) lab_->Tick();
  }

 private:
  TRasterLab* lab_;
};

namespace {

constexpr uintptr_t kTimerID = 1;
constexpr int kSampleBitmap = 65;  // characters are drawn on this square
constexpr int kSampleCells = 32;   // and read from its top left corner

bool IsDefaultFontName(const std::string& Name) { return SameText(Name, "default"); }

// Samples every code from 32 to 255 from a platform font: a pixel that is not pure white lights
// a dot.
TRDGlyphSet SampleFont(TFont* Font) {
  // Each code is drawn on the white square, read back pixel by pixel and reduced to row bits plus
  // its first and last lit column.
  TRDGlyphSet g;
  TBitmap bmp(kSampleBitmap, kSampleBitmap);
  TCanvas* c = bmp.Canvas();
  c->SetFont(Font);
  c->Font()->SetColor(clBlack);
  int lowest = -1;
  std::array<bool, 256> lit{};
  for (int code = 32; code < 256; ++code) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, kSampleBitmap, kSampleBitmap));
    c->Brush()->SetStyle(bsClear);
    c->TextOut(0, 0, Cp1252ToUtf8(std::string(1, char(code))));
    // The starting values are reversed so that the first lit dot replaces both: dots in columns 2
    // and 6 end as 2 and 6. A character without dots keeps 31 and 0 until the last loop replaces
    // them.
    int first = kSampleCells - 1, last = 0;
    for (int row = 0; row < kSampleCells; ++row) {
      const uint32_t* line = bmp.ScanLine(row);
      uint32_t bits = 0;
      for (int col = 0; col < kSampleCells; ++col) {
        // The mask drops the top byte, which is not part of the colour. Grey edge pixels of a
        // smoothed font count as lit.
        if ((line[col] & 0xFFFFFF) == 0xFFFFFF) continue;
        bits |= uint32_t(1) << col;
        first = std::min(first, col);
        last = std::max(last, col);
      }
      g.Rows[code][row] = bits;
      if (bits != 0) lowest = std::max(lowest, row);
    }
    lit[code] = std::any_of(g.Rows[code].begin(), g.Rows[code].end(),
                            [](uint32_t r) { return r != 0; });
    g.Left[code] = uint8_t(first);
    g.Right[code] = uint8_t(last);
  }
  // A lowest lit row of 11 gives a height of 12. Empty rows above the characters are kept, so that
  // all of them stay on one base line.
  g.Height = lowest + 1;
  g.Width = 0;
  for (int code = 32; code < 256; ++code)
    if (lit[code]) g.Width = std::max(g.Width, g.Right[code] - g.Left[code] + 1);
  // The blank, and every character that lights no dot, stand as a blank half the widest glyph.
  for (int code = 0; code < 256; ++code) {
    // Codes below 32 were not sampled and get the blank too, so every byte of a text has a glyph.
    // Right is inclusive: a Width of 8 gives columns 0 to 4.
    if (code >= 32 && code != 32 && lit[code]) continue;
    g.Left[code] = 0;
    g.Right[code] = uint8_t(g.Width / 2);
    g.Rows[code].fill(0);
  }
  return g;
}

}  // namespace

// The timer window is the last member declared, so it is destroyed first, while the fields that
// Tick uses still exist.
TRasterLab::TRasterLab(TComponent* AOwner)
    : TGraphicControl(AOwner), timer_window_(std::make_unique<TRasterLabTimerWindow>(this)) {
  SetControlStyle(ControlStyle() + csOpaque);
  SetBounds(0, 0, 400, 68);
  codes_ = Utf8ToCp1252(text_);
  Font()->SetName("default");
  Font()->SetSize(8);
  RebuildGlyphs();
}

// Defined here because the unique_ptr needs the complete timer window class to delete it, and the
// header only declares that class.
TRasterLab::~TRasterLab() = default;

// ---- glyphs and sizes

void TRasterLab::RebuildGlyphs() {
  glyphs_ = IsDefaultFontName(Font()->Name()) ? DefaultRasterFont() : SampleFont(Font());
}

void TRasterLab::FontChanged() {
  // The glyphs come first, because the height and the centred position are worked out from them.
  RebuildGlyphs();
  ApplyAutoSize();
  RequestPaint();
}

int TRasterLab::FrameWidth() const {
  switch (frame_style_) {
    case fsNone: return 0;
    case fsEmbossed:
    case fsEngraved: return 2;
    default: return 1;
  }
}

// Must add up the same widths as Advance, or centred text would sit off the middle. With a pitch
// of 4, a proportional glyph in columns 1 to 5 takes (5 - 1 + 2) * 4 = 24 pixels, one blank column
// included.
int TRasterLab::TextWidth() const {
  const int p = Pitch();
  int w = 0;
  // The unsigned type keeps codes above 127 from becoming negative indexes.
  for (unsigned char ch : codes_)
    w += proportional_ ? (glyphs_.Right[ch] - glyphs_.Left[ch] + 2) * p : (glyphs_.Width + 1) * p;
  return w;
}

void TRasterLab::ApplyAutoSize() {
  if (auto_height_) SetHeight(FrameWidth() + Pitch() * glyphs_.Height);
  // A width of 400, a text of 96 pixels and a single-line frame give 304 / 2 + 1 + 1 = 154. A much
  // wider text gets a negative position and is cut at both ends.
  if (auto_center_) pos_x_ = (Width() - TextWidth()) / 2 + FrameWidth() + 1;
}

void TRasterLab::SizeChanged() {
  ApplyAutoSize();
  RequestPaint();
}

// ---- setters

void TRasterLab::SetText(const std::string& Value) {
  if (!ChangeField(text_, Value)) return;
  codes_ = Utf8ToCp1252(text_);
  if (auto_center_) pos_x_ = (Width() - TextWidth()) / 2 + FrameWidth() + 1;
  RequestPaint();
}

void TRasterLab::SetDotSize(int Value) {
  if (ChangeField(dot_size_, std::clamp(Value, 1, 32))) SizeChanged();
}

void TRasterLab::SetDotSpacing(int Value) {
  if (ChangeField(dot_spacing_, std::clamp(Value, 0, 3))) SizeChanged();
}

void TRasterLab::SetPosX(int Value) {
  if (ChangeField(pos_x_, Value)) RequestPaint();
}
void TRasterLab::SetPosY(int Value) {
  if (ChangeField(pos_y_, Value)) RequestPaint();
}
void TRasterLab::SetProportional(bool Value) {
  if (ChangeField(proportional_, Value)) RequestPaint();
}
void TRasterLab::SetCharBlockMode(TRDBlockMode Value) {
  if (ChangeField(block_mode_, Value)) RequestPaint();
}

void TRasterLab::SetAutoHeight(bool Value) {
  if (!ChangeField(auto_height_, Value)) return;
  if (auto_height_) SetHeight(FrameWidth() + Pitch() * glyphs_.Height);
  RequestPaint();
}

void TRasterLab::SetAutoCenter(bool Value) {
  if (!ChangeField(auto_center_, Value)) return;
  // Switching off returns to the starting position 1, not to a position set before.
  pos_x_ = auto_center_ ? (Width() - TextWidth()) / 2 + FrameWidth() + 1 : 1;
  RequestPaint();
}

void TRasterLab::SetColorDotOn(TColor Value) {
  if (ChangeField(color_dot_on_, Value)) RequestPaint();
}
void TRasterLab::SetColorDotOff(TColor Value) {
  if (ChangeField(color_dot_off_, Value)) RequestPaint();
}
void TRasterLab::SetColorLabBakG(TColor Value) {
  if (ChangeField(color_lab_bakg_, Value)) RequestPaint();
}
void TRasterLab::SetFrameStyle(TFrameStyle Value) {
  if (ChangeField(frame_style_, Value)) RequestPaint();
}

void TRasterLab::SetColorScheme(TColorScheme Value) {
  color_scheme_ = Value;
  color_dark_ = Value == csSystem ? clBtnShadow : clGray;
  color_light_ = Value == csSystem ? clBtnHighlight : clWhite;
  RequestPaint();
}

void TRasterLab::SetScrollMode(TRDScrollMode Value) {
  if (!ChangeField(scroll_mode_, Value)) return;
  // At design time the mode is stored, but running_ is left alone and nothing moves.
  if (ComponentState().Contains(csDesigning)) return;
  // Must precede RestartTimer, which starts nothing while running_ is false.
  running_ = Value != rdsmOff;
  RestartTimer();
  if (Value == rdsmOff) {
    // Only rdsmOff puts the text back at PosX and PosY; a change of direction goes on from the
    // offsets reached.
    scroll_x_ = scroll_y_ = 0;
    RequestPaint();
  }
}

void TRasterLab::SetScrollInterval(int Value) {
  if (ChangeField(scroll_interval_, std::max(Value, 10))) RestartTimer();
}

void TRasterLab::SetScrollIncrement(int Value) {
  // The direction comes from the scroll mode alone, so -3 is stored as 3.
  if (ChangeField(scroll_increment_, Value == 0 ? 1 : std::abs(Value))) RestartTimer();
}

void TRasterLab::SetScrollLoop(bool Value) {
  if (ChangeField(scroll_loop_, Value)) RequestPaint();
}

void TRasterLab::SetOnScrollTimer(TNotifyEvent Value) {
  OnScrollTimer = std::move(Value);
  RestartTimer();
}

// ---- timer and scrolling

void TRasterLab::RestartTimer() {
  // Killed first, so that no old timer goes on ticking when the conditions below start no new one.
  timer_window_->KillTimer(kTimerID);
  if (scroll_interval_ <= 0 || scroll_mode_ == rdsmOff || !running_) return;
  if (!timer_window_->SetTimer(kTimerID, uint32_t(scroll_interval_)))
    throw EQuorRasterLabError("Component \"" + Name() + "\": no timer available");
}

void TRasterLab::Tick() {
  Application().GuardHandler(this, [this] {
    ScrollStep();
    if (OnScrollTimer) OnScrollTimer(this);
  });
}

void TRasterLab::ScrollStep() {
  // t and g are the text's width and height in pixels, the width as the last Paint measured it.
  // The offsets count from PosX and PosY.
  const int i = scroll_increment_, t = drawn_width_, g = Pitch() * glyphs_.Height;
  bool restart = false;
  switch (scroll_mode_) {
    case rdsmOff:
      running_ = false;
      scroll_x_ = scroll_y_ = 0;
      break;
    case rdsmLeft:
      scroll_x_ -= i;
      // With t = 97 the offset -97 still stands, and the next step of 1 jumps to Width, so the
      // text comes back in from the right. Without the loop it keeps moving away and no restart is
      // reported.
      if (scroll_loop_ && scroll_x_ < -t) scroll_x_ = Width(), restart = true;
      break;
    case rdsmRight:
      scroll_x_ += i;
      if (scroll_loop_ && scroll_x_ > Width()) scroll_x_ = -t, restart = true;
      break;
    case rdsmDown:
      scroll_y_ += i;
      if (scroll_loop_ && scroll_y_ > Height()) scroll_y_ = -g, restart = true;
      break;
    case rdsmUp:
      scroll_y_ -= i;
      if (scroll_loop_ && scroll_y_ < -g) scroll_y_ = Height(), restart = true;
      break;
  }
  // Raised after the jump and before the repaint, so the handler sees the new offsets and its
  // changes are in this step's picture.
  if (restart && OnScrollLoopRestart) OnScrollLoopRestart(this);
  RequestPaint();
}

// ---- painting

int TRasterLab::Advance(uint8_t Code) const {
  const int p = Pitch();
  return proportional_ ? (glyphs_.Right[Code] - glyphs_.Left[Code] + 1) * p + p
                       : (glyphs_.Width + 1) * p;
}

void TRasterLab::DrawChar(TCanvas* C, uint8_t Code, int X0, int Y0) const {
  const int p = Pitch();
  // A proportional glyph is shifted left by its blank columns: with Left 2 and a pitch of 4,
  // column 4 lands at X0 + 8.
  const int first = proportional_ ? glyphs_.Left[Code] : 0;
  const int last = proportional_ ? glyphs_.Right[Code] : glyphs_.Width - 1;
  const auto& rows = glyphs_.Rows[Code];
  C->Brush()->SetColor(color_dot_on_);
  // A glyph has 32 rows of 32 bits; the limits on rows and columns keep the index and the shift in
  // range.
  for (int row = 0; row < std::min(glyphs_.Height, 32); ++row) {
    const uint32_t bits = rows[row];
    if (bits == 0) continue;
    const int y = Y0 + row * p;
    for (int col = std::max(first, 0); col <= std::min(last, 31); ++col) {
      if (!(bits >> col & 1)) continue;
      const int x = X0 + (col - first) * p;
      if (dot_size_ == 1)
        C->SetPixels(x, y, color_dot_on_);
      else
        C->FillRect(Rect(x, y, x + dot_size_, y + dot_size_));
    }
  }
}

void TRasterLab::PaintFrame(TCanvas* C, int W, int H) const {
  auto polyline = [C](TColor Colour, std::initializer_list<TPoint> Points) {
    C->Pen()->SetColor(Colour);
    auto it = Points.begin();
    C->MoveTo(it->X, it->Y);
    for (++it; it != Points.end(); ++it) C->LineTo(it->X, it->Y);
    C->SetPixels(C->PenPos().X, C->PenPos().Y, Colour);  // the end point belongs to the line
  };
  const TColor dark = color_dark_, light = color_light_;
  switch (frame_style_) {
    case fsNone: break;
    case fsSimple:
      polyline(dark, {{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}});
      break;
    case fsLowered:
    case fsRaised: {
      const bool lowered = frame_style_ == fsLowered;
      polyline(lowered ? clBlack : light, {{1, H - 3}, {1, 1}, {W - 2, 1}});
      if (lowered)
        polyline(light, {{2, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
      else
        polyline(clBlack, {{0, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
      // Drawn last, so the dark box covers the pixel at (W - 2, 1) where the inner line ends.
      polyline(dark, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
      break;
    }
    case fsEmbossed:
    case fsEngraved: {
      const bool embossed = frame_style_ == fsEmbossed;
      const TColor outer = embossed ? dark : light, inner = embossed ? light : dark;
      polyline(outer, {{1, 1}, {W - 1, 1}, {W - 1, H - 1}, {1, H - 1}, {1, 1}});
      polyline(inner, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
      break;
    }
  }
}

void TRasterLab::Paint() {
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  TBitmap bmp(w, h);
  TCanvas* c = bmp.Canvas();
  const int p = Pitch();
  // 1. Background: the unlit dots' colour, which the gaps then cut into cells.
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(block_mode_ != rdbmOff ? color_dot_off_ : color_lab_bakg_);
  c->FillRect(frame_style_ == fsNone ? Rect(0, 0, w, h) : Rect(1, 1, w - 1, h - 1));
  // 2. The gaps between the dot cells move with the text.
  const int x0 = pos_x_ + scroll_x_, y0 = pos_y_ + scroll_y_;
  if (block_mode_ != rdbmOff && dot_spacing_ > 0) {
    c->Pen()->SetColor(color_lab_bakg_);
    for (int b = 0; b <= h / p + 1; ++b)
      for (int i = 1; i <= dot_spacing_; ++i) {
        // The remainder ties the lines to the text's dots. With y0 = 1, a pitch of 4 and a spacing
        // of 1 they fall on 0, 4 and 8, leaving 1 to 3 for a dot. A negative remainder only puts
        // the first line outside the bitmap.
        const int y = y0 % p + b * p + i - dot_spacing_ - 1;
        c->MoveTo(0, y);
        c->LineTo(w, y);
      }
    for (int b = 0; b <= w / p + 1; ++b)
      for (int i = 1; i <= dot_spacing_; ++i) {
        const int x = x0 % p + b * p + i - dot_spacing_ - 1;
        c->MoveTo(x, 0);
        c->LineTo(x, h);
      }
  }
  // 3. The text, each character in its own block of unlit dots with rdbmOn.
  auto stripe = [&](int X) {
    // A full-height strip one pitch wide that blanks the spare column Advance adds: a character
    // advancing 24 pixels at a pitch of 4 has it over its last 4. With rdbmRaster it is left out
    // and the dot grid stays unbroken.
    c->Brush()->SetColor(color_lab_bakg_);
    c->FillRect(Rect(X - p, 0, X, h));
  };
  int x = x0;
  if (block_mode_ == rdbmOn) stripe(x);
  for (unsigned char ch : codes_) {
    // Characters wholly outside the bitmap draw nothing; their advance still counts.
    if (x < w && x + Advance(ch) > 0) DrawChar(c, ch, x, y0);
    x += Advance(ch);
    if (block_mode_ == rdbmOn) stripe(x);
  }
  // A text of 96 pixels gives 97. Characters outside the bitmap are counted too, so the scroll
  // limits do not depend on the position.
  drawn_width_ = x - x0 + 1;
  // 4. The frame.
  PaintFrame(c, w, h);
  Canvas()->SetCopyMode(cmSrcCopy);
  Canvas()->Draw(0, 0, &bmp);
}

// Draws at once instead of queueing, so a setter's effect is painted before the setter returns.
void TRasterLab::RequestPaint() { Paint(); }

// ---- assignment

void TRasterLab::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TRasterLab*>(Source);
  if (s == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  frame_style_ = s->frame_style_;
  text_ = s->text_;
  // Copied along with text_, because painting and measuring read this form. Font, dot geometry,
  // position and scrolling stay the target's own.
  codes_ = s->codes_;
  color_lab_bakg_ = s->color_lab_bakg_;
  color_dot_on_ = s->color_dot_on_;
  color_dark_ = s->color_dark_;
  color_light_ = s->color_light_;
  color_scheme_ = s->color_scheme_;
  RequestPaint();
}

void TRasterLab::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TRasterLab*>(Dest))
    d->Assign(this);
  else
    TGraphicControl::AssignTo(Dest);
}

}  // namespace quor
