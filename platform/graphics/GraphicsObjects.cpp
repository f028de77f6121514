// Pens, brushes and fonts: plain property holders that report every change, first to the canvas
// using them, then to OnChange.
#include "platform/graphics/Graphics.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

// Stores Value only when it differs and returns whether it did. The setters call Changed on true
// alone, so setting a property to its current value notifies nobody.
template <typename T>
bool Update(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

// An object with no canvas skips the first step. The canvas is told before OnChange runs, so a
// handler that draws finds it already notified.
void TGraphicsObject::Changed() {
  if (canvas_) canvas_->BrushChanged();
  if (OnChange) OnChange(this);
}

// ---- pen

void TPen::SetColor(TColor Value) {
  if (Update(color_, Value)) Changed();
}
void TPen::SetWidth(int Value) {
  // The clamp comes before the comparison, so SetWidth(-3) on a pen of width 0 is no change.
  if (Update(width_, Value < 0 ? 0 : Value)) Changed();
}
void TPen::SetStyle(TPenStyle Value) {
  if (Update(style_, Value)) Changed();
}
void TPen::SetMode(TPenMode Value) {
  if (Update(mode_, Value)) Changed();
}

// Copies the fields directly instead of calling the setters, so listeners get one notification
// after all four are in place, even if nothing differed.
void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    color_ = p->color_;
    width_ = p->width_;
    style_ = p->style_;
    mode_ = p->mode_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// ---- brush

TBrush::~TBrush() = default;

void TBrush::SetColor(TColor Value) {
  // A clear brush must not return early even for its present colour, because setting a colour also
  // turns it solid: a clear red brush given red again becomes bsSolid and reports a change.
  if (Value == color_ && style_ != bsClear) return;
  color_ = Value;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (Update(style_, Value)) Changed();
}

// The pointer passed in is not kept; the brush owns a separate bitmap and assigns into it. Null or
// an empty bitmap removes the pattern. No comparison is made, so every call notifies.
void TBrush::SetBitmap(TBitmap* Value) {
  if (Value && !Value->Empty()) {
    if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
    bitmap_->Assign(Value);
  } else {
    bitmap_.reset();
  }
  Changed();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    color_ = b->color_;
    style_ = b->style_;
    if (b->bitmap_) {
      if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
      bitmap_->Assign(b->bitmap_.get());
    } else {
      bitmap_.reset();
    }
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

// ---- font

void TFont::SetName(const std::string& Value) {
  if (!Value.empty() && Update(name_, Value)) Changed();
}

// Point size has the opposite sign to the stored height: -16 at 96 pixels per inch gives 16 * 72 /
// 96 = 12.
int TFont::Size() const { return -MulDiv(height_, 72, pixels_per_inch_); }

void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, pixels_per_inch_, 72)); }

void TFont::SetHeight(int Value) {
  if (Update(height_, Value)) Changed();
}
// The height in pixels stays, so the point size shifts: height -16 is 12 points at 96 but 6 at
// 192. Refusing zero also protects the division in Size.
void TFont::SetPixelsPerInch(int Value) {
  if (Value > 0 && Update(pixels_per_inch_, Value)) Changed();
}
void TFont::SetStyle(TFontStyles Value) {
  if (Update(style_, Value)) Changed();
}
void TFont::SetColor(TColor Value) {
  if (Update(color_, Value)) Changed();
}
void TFont::SetOrientation(int Value) {
  if (Update(orientation_, Value)) Changed();
}
void TFont::SetPitch(TFontPitch Value) {
  if (Update(pitch_, Value)) Changed();
}
void TFont::SetCharset(TFontCharset Value) {
  if (Update(charset_, Value)) Changed();
}

TFontSpec TFont::FontSpec() const {
  TFontSpec s;
  s.Name = name_;
  s.Height = height_;
  s.Bold = style_.Contains(fsBold);
  s.Italic = style_.Contains(fsItalic);
  s.Underline = style_.Contains(fsUnderline);
  s.StrikeOut = style_.Contains(fsStrikeOut);
  s.Escapement = orientation_;
  return s;
}

// The target keeps its own resolution: 12 points copied to a 600 per inch font become height -100.
// With equal resolutions the height is copied as it is, which avoids rounding through whole
// points.
void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    name_ = f->name_;
    // The point size carries over, so a font copied to a printer canvas keeps its size there.
    height_ = f->pixels_per_inch_ == pixels_per_inch_
                  ? f->height_
                  : -MulDiv(f->Size(), pixels_per_inch_, 72);
    style_ = f->style_;
    color_ = f->color_;
    orientation_ = f->orientation_;
    pitch_ = f->pitch_;
    charset_ = f->charset_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

}  // namespace quor
