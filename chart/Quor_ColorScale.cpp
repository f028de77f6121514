// The colour scale control: settings, the axis layout, painting into the off-screen image and
// the mouse (value reports and cross-hair dragging).
#include "chart/Quor_ColorScale.h"

#include <algorithm>
#include <cmath>

#include "base/Quor_quorbase_draw.h"
#include "platform/core/MathRtl.h"

namespace quor {

// Draws a bar of colours with an axis beside it and lets the mouse drag a marker along it.
// Settings store their value and ask for a repaint; those that move the bar go through LayoutAxis,
// and the range goes to the axis first and is read back. The embedded axis does the conversion
// between values and pixels for the bar, the marker and the mouse, so its bounds and margins must
// follow the control's. Paint builds the picture layer by layer in image_ and then copies it to
// the control's canvas.
TColorScale::TColorScale(TComponent* AOwner)
    : TCustomControl(AOwner),
      cross_hair_(std::make_unique<TCrossHair>()),
      color_array_(std::make_unique<TColorArray>(nullptr)) {
  color_array_->OnChange = [this](TObject*) { Invalidate(); };
  cross_hair_->SetColor(clRed);
  cross_hair_->SetMode(chBoth);
  cross_hair_->SetLineType(psDot);
  cross_hair_->SetLineWid(1);
  // Set after the initial settings, so they do not call the handler. Later changes made directly
  // through CrossHair() reach the control this way.
  cross_hair_->OnChange = [this](TObject*) { Invalidate(); };
  axis_ = new TScale(this);
  axis_->SetSuppressPaint(true);
  axis_->SetEmbedded(true);
  // The axis draws into the canvas of image_ with no offset, at the moment Paint calls ForcePaint.
  axis_->SetExternalCanvas(image_.Canvas(), 0, 0);
  axis_->SetName("ColorScale");
  axis_->SetBounds(0, 0, 300, 75);
  axis_->SetFrameStyle(fsNone);
  axis_->SetTransparent(true);
  axis_->SetScaleType(sctXT);
  axis_->SetRange(-10, 10);
  // Comes last because this SetBounds also lays out the axis, which must exist by then. With the
  // default margins the axis gets a top margin of 75 - 22 = 53.
  SetBounds(Left(), Top(), 300, 75);
}

// Runs before the members are destroyed, so the axis goes while image_, whose canvas it was given,
// still exists.
TColorScale::~TColorScale() { delete axis_; }

void TColorScale::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // axis_ is null until the constructor has made it.
  if (axis_ != nullptr) LayoutAxis();
}

// The axis spans the whole control and stands at the bar's lower (horizontal) or right edge.
void TColorScale::LayoutAxis() {
  // With the same origin and size as the control, axis pixels are control pixels, and ValueToPixel
  // can be used for drawing without a shift.
  axis_->SetBounds(0, 0, Width(), Height());
  if (Horizontal()) {
    axis_->SetScaleType(sctXT);
    axis_->SetMarginTop(Height() - margin_bottom_);
    axis_->SetMarginLeft(margin_left_);
    axis_->SetMarginRight(margin_right_);
  } else {
    axis_->SetScaleType(sctYL);
    axis_->SetMarginLeft(Width() - margin_right_);
    axis_->SetMarginTop(margin_top_);
    axis_->SetMarginBottom(margin_bottom_);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Settings

void TColorScale::SetCaptionColor(TColor Value) { caption_color_ = Value; Invalidate(); }
void TColorScale::SetCaptionPosX(int Value) { caption_pos_x_ = Value; Invalidate(); }
void TColorScale::SetCaptionPosY(int Value) { caption_pos_y_ = Value; Invalidate(); }
void TColorScale::SetCaptionSize(int Value) { caption_size_ = Value; Invalidate(); }
void TColorScale::SetCaptionStyle(TFontStyles Value) { caption_style_ = Value; Invalidate(); }
void TColorScale::SetColorSclBkgd(TColor Value) { color_scl_bkgd_ = Value; Invalidate(); }
void TColorScale::SetColorOfScale(TColor Value) { color_of_scale_ = Value; Invalidate(); }
void TColorScale::SetExtendColors(bool Value) { extend_colors_ = Value; Invalidate(); }
void TColorScale::SetFramedColorScale(bool Value) { framed_color_scale_ = Value; Invalidate(); }
void TColorScale::SetFrameStyle(TFrameStyle Value) { frame_style_ = Value; Invalidate(); }

void TColorScale::SetColorScheme(TColorScheme Value) {
  color_scheme_ = Value;
  color_shadow_ = Value == csSystem ? clBtnShadow : 0x808080;
  color_highlight_ = Value == csSystem ? clBtnHighlight : 0xFFFFFF;
  Invalidate();
}

// The cross-hair keeps its own change handler: Assign would take over the source's.
void TColorScale::SetCrossHair(TCrossHair* Value) {
  TNotifyEvent keep = std::move(cross_hair_->OnChange);
  cross_hair_->Assign(Value);
  cross_hair_->OnChange = std::move(keep);
  // The handler was set aside during Assign, so the repaint is requested here.
  Invalidate();
}

// The axis may move either end (equal ends are pulled apart), so both are read back.
void TColorScale::CopyAxisRange() {
  scale_range_low_ = axis_->RangeLow();
  scale_range_high_ = axis_->RangeHigh();
  Invalidate();
}

void TColorScale::SetScaleRangeLow(double Value) {
  axis_->SetRangeLow(Value);
  CopyAxisRange();
}

void TColorScale::SetScaleRangeHigh(double Value) {
  axis_->SetRangeHigh(Value);
  CopyAxisRange();
}

void TColorScale::SetColorLow(double Value) {
  if (!std::isfinite(Value)) return;
  color_low_ = Value;
  // Moves the upper end only when Low passes it: with -10 to 10, a Low of 15 makes both 15. The
  // pushed end does not return when Low is lowered again.
  color_high_ = std::max(color_high_, Value);
  Invalidate();
}

void TColorScale::SetColorHigh(double Value) {
  if (!std::isfinite(Value)) return;
  color_high_ = Value;
  color_low_ = std::min(color_low_, Value);
  Invalidate();
}

// At least 0, and at most what leaves the bar one pixel beside the opposite margin.
void TColorScale::SetMargin(int& Margin, int Value, int Extent, int Opposite) {
  if (Value == Margin) return;
  // With a height of 75 and a bottom margin of 22 the top margin is limited to 52. Where the
  // control is too small the limit turns negative, and the outer max gives 0.
  Margin = std::max(0, std::min(Value, Extent - Opposite - 1));
  LayoutAxis();
}

void TColorScale::SetMarginTop(int Value) {
  SetMargin(margin_top_, Value, Height(), margin_bottom_);
}
void TColorScale::SetMarginBottom(int Value) {
  SetMargin(margin_bottom_, Value, Height(), margin_top_);
}
void TColorScale::SetMarginLeft(int Value) {
  SetMargin(margin_left_, Value, Width(), margin_right_);
}
void TColorScale::SetMarginRight(int Value) {
  SetMargin(margin_right_, Value, Width(), margin_left_);
}

void TColorScale::SetOrientation(TColorScaleOrientation Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  LayoutAxis();
}

// ---------------------------------------------------------------------------------------------
// Colours

// Halved operands keep the span finite for any two finite ends.
TColor TColorScale::ValueToColor(double Value) const {
  // NaN has to leave here, as it would pass through clamp and has no defined conversion to int.
  if (std::isnan(Value)) return clNone;
  const int n = color_array_->Size();
  double a = n / 2;
  // Equal ends would divide by zero, so they keep the middle entry. Otherwise, with 100 colours
  // over -10 to 10, the value 5 gives (2.5 + 5) / (5 + 5) * 100 = 75; -10 gives 0, which the clamp
  // lifts to entry 1, and 30 gives 200, cut to 100.
  if (color_high_ != color_low_)
    a = (Value / 2 - color_low_ / 2) / (color_high_ / 2 - color_low_ / 2) * n;
  return color_array_->ColorElem(static_cast<int>(Round(std::clamp(a, 1.0, double(n)))));
}

// The bar follows the axis in either direction: a reversed axis shows the colours mirrored,
// not an empty bar. Pixels are taken as doubles since far-off ends map to pixels near the int
// limits.
int TColorScale::ColorIndexAt(int P, int PLow, int PHigh) const {
  const int n = color_array_->Size();
  double t;
  if (PLow == PHigh) {
    // Both ends on one pixel: that pixel gets the middle colour, and the others are sorted to one
    // side or the other.
    if (P == PLow) return std::clamp(n / 2, 1, n);
    const bool below = (P < PLow) == (axis_->ScaleFactor() >= 0);
    t = below ? -1 : 2;
  } else {
    t = (double(P) - PLow) / (double(PHigh) - PLow);
  }
  if (t < 0) return extend_colors_ ? 1 : 0;
  if (t > 1) return extend_colors_ ? n : 0;
  // Entries count from 1, so t = 0 is lifted to 1. With ends at pixels 16 and 283 and 100 colours,
  // pixel 150 gives t = 134 / 267, about 0.502, and entry 50.
  return std::clamp(static_cast<int>(Round(t * n)), 1, n);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TColorScale::Paint() {
  const bool designing = ComponentState().Contains(csDesigning);
  if ((!Visible() || SuppressPaint) && !designing) return;
  image_.SetSize(std::max(Width(), 1), std::max(Height(), 1));
  TCanvas* C = image_.Canvas();
  // The canvas is kept between paints and the later steps change its pen, so the state is set
  // anew.
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  C->Pen()->SetWidth(1);
  C->Pen()->SetColor(color_scl_bkgd_);
  C->Brush()->SetColor(color_scl_bkgd_);
  C->Rectangle(0, 0, Width(), Height());
  DrawBar(C);
  if (framed_color_scale_) DrawOutline(C);
  // Passed on at each paint, so the axis follows a changed font or colour without a handler for
  // it.
  axis_->SetFont(Font());
  axis_->SetColorScale(color_of_scale_);
  axis_->ForcePaint();
  DrawCaption(C);
  if (OnDataRendered) OnDataRendered(this, C);
  DrawCrossHair(C);
  DrawFrame(C, frame_style_, 0, 0, Width() - 1, Height() - 1, color_highlight_, 0xC0C0C0,
            color_shadow_, color_dark_, color_dark_);
  Canvas()->Draw(0, 0, &image_);
}

void TColorScale::DrawBar(TCanvas* C) {
  const int pLow = axis_->ValueToPixel(color_low_);
  const int pHigh = axis_->ValueToPixel(color_high_);
  const int first = Horizontal() ? margin_left_ : margin_top_;
  // The last pixel of the bar, inclusive: 300 - 16 - 1 = 283 at the default size. DrawCrossHair
  // uses the same limits.
  const int last = Horizontal() ? Width() - margin_right_ - 1 : Height() - margin_bottom_ - 1;
  for (int p = first; p <= last; ++p) {
    const int ix = ColorIndexAt(p, pLow, pHigh);
    if (ix > 0) DrawBarLine(C, p, color_array_->ColorElem(ix));
  }
}

void TColorScale::DrawBarLine(TCanvas* C, int P, TColor Color) {
  C->Pen()->SetColor(Color);
  if (Horizontal()) {
    C->MoveTo(P, margin_top_);
    C->LineTo(P, Height() - margin_bottom_);
  } else {
    C->MoveTo(margin_left_, P);
    C->LineTo(Width() - margin_right_, P);
  }
}

// The outline takes in the axis' base line, which lies one pixel beyond the bar.
void TColorScale::DrawOutline(TCanvas* C) {
  C->Pen()->SetColor(color_of_scale_);
  // A clear brush leaves the bar visible inside the rectangle.
  C->Brush()->SetStyle(bsClear);
  if (Horizontal())
    C->Rectangle(margin_left_, margin_top_, Width() - margin_right_, Height() - margin_bottom_ + 1);
  else
    C->Rectangle(margin_left_, margin_top_, Width() - margin_right_ + 1, Height() - margin_bottom_);
}

void TColorScale::DrawCaption(TCanvas* C) {
  if (Caption().empty()) return;
  C->SetFont(Font());
  // Must follow SetFont, which would otherwise replace the caption's own size, style and colour.
  C->Font()->SetSize(caption_size_);
  C->Font()->SetStyle(caption_style_);
  C->Font()->SetColor(caption_color_);
  C->Brush()->SetStyle(bsClear);
  C->TextOut(caption_pos_x_, caption_pos_y_, Caption());
}

// A marker whose value lies off the bar (or is no number) is not drawn over the axis labels.
void TColorScale::DrawCrossHair(TCanvas* C) {
  const TCrossHair& h = *cross_hair_;
  const double pos = Horizontal() ? h.PosX() : h.PosY();
  if (h.Mode() == chOff || !std::isfinite(pos)) return;
  const int q = axis_->ValueToPixel(pos);
  const int first = Horizontal() ? margin_left_ : margin_top_;
  const int last = Horizontal() ? Width() - margin_right_ - 1 : Height() - margin_bottom_ - 1;
  if (q < first || q > last) return;
  C->Brush()->SetColor(clWhite);
  C->Pen()->SetColor(h.Color());
  C->Pen()->SetWidth(h.LineWid());
  C->Pen()->SetStyle(h.LineType());
  // A wide pen reaches beyond its end points, so the line is shortened by half its width: 1 pixel
  // for a width of 3, none for 1.
  const int half = h.LineWid() / 2;
  if (Horizontal()) {
    C->MoveTo(q, margin_top_ + 1 + half);
    C->LineTo(q, Height() - margin_bottom_ - half);
  } else {
    C->MoveTo(margin_left_ + 1 + half, q);
    C->LineTo(Width() - margin_right_ - half, q);
  }
  // DrawFrame comes next on this canvas and should not inherit the marker's width and dots.
  C->Pen()->SetWidth(1);
  C->Pen()->SetStyle(psSolid);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TColorScale::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // The drag comes before the report, so a handler of OnMouseMoveInScale already finds the moved
  // cross-hair.
  if (mouse_action_ == maDragCrossH) DragCrossHair(Shift, X, Y);
  if (!OnMouseMoveInScale) return;
  const bool inScale = margin_left_ <= X && X <= Width() - margin_right_ && margin_top_ <= Y &&
                       Y <= Height() - margin_bottom_;
  // Called for moves outside the bar too; inScale tells them apart.
  OnMouseMoveInScale(this, inScale, Shift, axis_->PixelToValue(Horizontal() ? X : Y));
}

// The first move with the button down only arms the drag, so a plain click moves nothing.
void TColorScale::DragCrossHair(TShiftState Shift, int X, int Y) {
  if (!Shift.Contains(ssLeft)) {
    drag_armed_ = false;
    return;
  }
  if (cross_hair_->Mode() == chOff) return;
  if (!drag_armed_) {
    drag_armed_ = true;
    return;
  }
  // The axis may run backwards, while clamp needs its bounds in order: a range of 10 to -10 gives
  // lo = -10 and hi = 10.
  const double lo = std::min(scale_range_low_, scale_range_high_);
  const double hi = std::max(scale_range_low_, scale_range_high_);
  const double v = std::clamp(axis_->PixelToValue(Horizontal() ? X : Y), lo, hi);
  // Both coordinates take the value, so the marker keeps its place when the orientation changes.
  cross_hair_->SetPos(v, v);
  Invalidate();
  if (OnCrossHairMove) OnCrossHairMove(this);
}

// ---------------------------------------------------------------------------------------------
// Copying

void TColorScale::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColorScale*>(Source);
  // Also reached for a null Source, since dynamic_cast then gives null; the base class deals with
  // it.
  if (s == nullptr) {
    TCustomControl::Assign(Source);
    return;
  }
  frame_style_ = s->frame_style_;
  color_dark_ = s->color_dark_;
  color_shadow_ = s->color_shadow_;
  color_highlight_ = s->color_highlight_;
  color_scheme_ = s->color_scheme_;
  OnDataRendered = s->OnDataRendered;
  Invalidate();
}

void TColorScale::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TColorScale*>(Dest)) {
    // Hands over to Assign, which keeps the list of copied settings in one place.
    d->Assign(this);
    return;
  }
  TCustomControl::AssignTo(Dest);
}

}  // namespace quor
