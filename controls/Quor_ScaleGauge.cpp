// The linear scale gauge: the owned axis and its layout, the setter rules, the picture in the
// kept bitmap (background, axis, index, cover, caption, frames) and the value under the mouse.
#include "controls/Quor_ScaleGauge.h"

#include <algorithm>
#include <cmath>

#include "base/Quor_quorbase_draw.h"
#include "base/Quor_quorcolors.h"
#include "controls/internal/Quor_setters.h"

namespace quor {

using detail::ChangeField;

namespace {

// Fraction of a gradient step; an empty window (the gauge made small enough) stays at 0.
double Fraction(double Num, double Den) { return Den == 0 ? 0 : Num / Den; }

}  // namespace

TScaleGauge::TScaleGauge(TComponent* AOwner)
    : TCustomControl(AOwner), bitmap_(std::make_unique<TBitmap>(300, 75)) {
  // Created after bitmap_, whose canvas it is given to draw on. The destructor deletes it.
  scale_ = new TScale(this);
  scale_->SetName("GaugeScale");
  // The scale is not to draw by itself; Paint calls ForcePaint at the point in the drawing order
  // where the axis belongs.
  scale_->SetSuppressPaint(true);
  scale_->SetExternalCanvas(bitmap_->Canvas(), 0, 0);
  scale_->SetEmbedded(true);  // never asks a window of its own to repaint
  scale_->SetBounds(0, 0, 300, 75);
  scale_->SetFrameStyle(fsNone);
  scale_->SetTransparent(true);
  scale_->SetScaleType(sctXT);
  scale_->SetRange(min_, max_);
  scale_->SetLogarithmic(false);
  scale_->SetShortTicks(short_ticks_);
  scale_->SetMinTicks(min_ticks_);
  scale_->Loaded();
  // Comes last because it lays out the scale, which has to exist by then; the axis type set above
  // is replaced by the one for the orientation.
  SetBounds(Left(), Top(), 300, 75);
}

// Runs before the members are destroyed, so the canvas the scale draws on still exists.
TScaleGauge::~TScaleGauge() { delete scale_; }

void TScaleGauge::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (scale_ != nullptr) LayoutScale();
}

// The axis spans the window; on a horizontal gauge 10 pixels under it, on a vertical one 10
// pixels right of it, are left for the index.
void TScaleGauge::LayoutScale() {
  const int w = Width(), h = Height();
  if (Horizontal()) {
    scale_->SetScaleType(sctXB);
    scale_->SetBounds(margin_left_, 0, w, h);
    // The scale's margin includes the index strip: in a height of 75 with a bottom margin of 5 it
    // is 15, and the strip takes rows 60 to 69. The index drawing finds its place from this sum.
    scale_->SetMarginBottom(margin_bottom_ + 10);
    scale_->SetMarginTop(margin_top_);
    scale_->SetMarginLeft(margin_left_);
    scale_->SetMarginRight(margin_right_);
  } else {
    scale_->SetScaleType(sctYR);
    scale_->SetBounds(0, 0, w, h);
    scale_->SetMarginLeft(margin_left_);
    scale_->SetMarginRight(margin_right_ + 10);
    scale_->SetMarginTop(margin_top_);
    scale_->SetMarginBottom(margin_bottom_);
  }
}

// ---- settings

template <class T>
void TScaleGauge::ChangeAndRedraw(T& Field, T Value) {
  if (ChangeField(Field, Value)) Redraw();
}

void TScaleGauge::SetBackground(TGaugeBackground Value) { ChangeAndRedraw(background_, Value); }
void TScaleGauge::SetCaptionColor(TColor Value) { ChangeAndRedraw(caption_color_, Value); }
void TScaleGauge::SetCaptionPosX(int Value) { ChangeAndRedraw(caption_pos_x_, Value); }
void TScaleGauge::SetCaptionPosY(int Value) { ChangeAndRedraw(caption_pos_y_, Value); }
void TScaleGauge::SetCaptionSize(int Value) { ChangeAndRedraw(caption_size_, Value); }
void TScaleGauge::SetCaptionStyle(TFontStyles Value) { ChangeAndRedraw(caption_style_, Value); }
void TScaleGauge::SetColorBg1(TColor Value) { ChangeAndRedraw(color_bg1_, Value); }
void TScaleGauge::SetColorBg2(TColor Value) { ChangeAndRedraw(color_bg2_, Value); }
void TScaleGauge::SetColorIndex1(TColor Value) { ChangeAndRedraw(color_index1_, Value); }
void TScaleGauge::SetColorIndex2(TColor Value) { ChangeAndRedraw(color_index2_, Value); }
void TScaleGauge::SetColorCover(TColor Value) { ChangeAndRedraw(color_cover_, Value); }
void TScaleGauge::SetColorScale(TColor Value) { ChangeAndRedraw(color_scale_, Value); }
void TScaleGauge::SetFrameStyleOuter(TFrameStyle Value) { ChangeAndRedraw(frame_outer_, Value); }
void TScaleGauge::SetFrameStyleInner(TFrameStyle Value) { ChangeAndRedraw(frame_inner_, Value); }
void TScaleGauge::SetGaugeZero(double Value) { ChangeAndRedraw(gauge_zero_, Value); }
void TScaleGauge::SetIndexMode(TGaugeIndexMode Value) { ChangeAndRedraw(index_mode_, Value); }

void TScaleGauge::SetCaption(const std::string& Value) {
  if (Value == Caption()) return;
  TControl::SetCaption(Value);
  Redraw();
}

void TScaleGauge::SetColorScheme(TColorScheme Value) {
  if (!ChangeField(color_scheme_, Value)) return;
  color_shadow_ = Value == csSystem ? clBtnShadow : clGray;
  color_highlight_ = Value == csSystem ? clBtnHighlight : clWhite;
  Redraw();
}

void TScaleGauge::SetFixedDial(bool Value) {
  if (ChangeField(fixed_dial_, Value) && Value) {
    // A moving dial leaves the scale with a range around the value, so Min and Max have to be
    // restored. The other way round, Paint sets the range itself.
    scale_->SetRange(min_, max_);
    LayoutScale();
  }
  Redraw();
}

void TScaleGauge::SetLogarithmic(bool Value) {
  // A logarithmic axis has no place for zero or negative limits, so the request is ignored; SetMin
  // and SetMax refuse such limits while the mode is on.
  if (Value && !(min_ > 0 && max_ > 0)) return;
  if (!ChangeField(logarithmic_, Value)) return;
  scale_->SetLogarithmic(Value);
  Redraw();
}

void TScaleGauge::ApplyMargin(int& Field, int Value, int Limit) {
  if (Value == Field) return;
  // The limit leaves 20 pixels between opposite margins: with a width of 300 and a right margin of
  // 10, a left margin of 290 becomes 270.
  Field = std::min(Value, Limit);
  LayoutScale();
  Redraw();
}

void TScaleGauge::SetMarginLeft(int Value) { ApplyMargin(margin_left_, Value, Width() - margin_right_ - 20); }
void TScaleGauge::SetMarginRight(int Value) { ApplyMargin(margin_right_, Value, Width() - margin_left_ - 20); }
void TScaleGauge::SetMarginTop(int Value) { ApplyMargin(margin_top_, Value, Height() - margin_bottom_ - 20); }
void TScaleGauge::SetMarginBottom(int Value) { ApplyMargin(margin_bottom_, Value, Height() - margin_top_ - 20); }

void TScaleGauge::SetMin(double Value) {
  // A NaN is unequal even to itself, so the comparison alone would let it in.
  if (Value == min_ || std::isnan(Value) || (logarithmic_ && !(Value > 0))) return;
  min_ = Value;
  scale_->SetRangeLow(Value);
  Redraw();
}

void TScaleGauge::SetMax(double Value) {
  if (Value == max_ || std::isnan(Value) || (logarithmic_ && !(Value > 0))) return;
  max_ = Value;
  scale_->SetRangeHigh(Value);
  Redraw();
}

void TScaleGauge::SetMinTicks(int Value) {
  if (!ChangeField(min_ticks_, Value)) return;
  scale_->SetMinTicks(Value);
  Redraw();
}

void TScaleGauge::SetOrientation(TGaugeOrientation Value) {
  if (!ChangeField(orientation_, Value)) return;
  LayoutScale();
  Redraw();
}

void TScaleGauge::SetShortTicks(bool Value) {
  if (!ChangeField(short_ticks_, Value)) return;
  scale_->SetShortTicks(Value);
  Redraw();
}

void TScaleGauge::SetValue(double Value) {
  if (Value == value_ || std::isnan(Value)) return;
  // std::clamp needs its bounds in order, and Min may be above Max: with Min 100 and Max 0, a
  // value of 150 becomes 100.
  value_ = std::clamp(Value, std::min(min_, max_), std::max(min_, max_));
  Redraw();
}

void TScaleGauge::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TScaleGauge*>(Source);
  if (s == nullptr) {
    TCustomControl::Assign(Source);
    return;
  }
  // Range, margins, caption and index settings are not copied and stay the target's own.
  frame_outer_ = s->frame_outer_;
  frame_inner_ = s->frame_inner_;
  value_ = s->value_;
  color_bg1_ = s->color_bg1_;
  color_bg2_ = s->color_bg2_;
  color_scheme_ = s->color_scheme_;
  color_shadow_ = s->color_shadow_;
  color_highlight_ = s->color_highlight_;
  Redraw();
}

void TScaleGauge::AssignTo(TPersistent* Dest) {
  if (auto* g = dynamic_cast<TScaleGauge*>(Dest))
    g->Assign(this);
  else
    TCustomControl::AssignTo(Dest);
}

// ---- mouse

void TScaleGauge::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // Positions outside the window get a value as well, and the flag tells the handler which is
  // which. On a moving dial the value follows the range set by the last Paint.
  const double v = scale_->PixelToValue(Horizontal() ? X : Y);
  // The edges count as inside. The scale's margins contain the index strip, so that strip is
  // outside.
  const bool in = scale_->MarginLeft() <= X && X <= scale_->Width() - scale_->MarginRight() &&
                  scale_->MarginTop() <= Y && Y <= Height() - scale_->MarginBottom();
  if (OnMouseMoveInGauge) OnMouseMoveInGauge(this, in, Shift, v);
}

// ---- picture

int TScaleGauge::IndexPosition() const {
  // A fixed dial moves the index; a moving dial keeps it in the middle of the window: a width of
  // 300 with margins of 10 gives 10 + 280 / 2 = 150.
  if (fixed_dial_) return scale_->ValueToPixel(value_);
  if (Horizontal()) return margin_left_ + (Width() - margin_left_ - margin_right_) / 2;
  return margin_top_ + (Height() - margin_top_ - margin_bottom_) / 2;
}

void TScaleGauge::Paint() {
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  // Resized, not replaced, because the scale was given this bitmap's canvas in the constructor.
  bitmap_->SetSize(w, h);
  TCanvas* c = bitmap_->Canvas();
  c->SetCopyMode(cmSrcCopy);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetStyle(psSolid);
  if (!fixed_dial_) {
    if (logarithmic_ && min_ > 0 && max_ > 0) {
      // Keeps the ratio of the limits and puts the value at the geometric middle: from 1 to 10000
      // g is 100, and a value of 50 shows 0.5 to 5000.
      const double g = std::sqrt(max_ / min_);
      scale_->SetRange(value_ / g, value_ * g);
    } else {
      // Limits of 0 and 100 give d = 50, so a value of 30 shows -20 to 80.
      const double d = std::abs(max_ - min_) / 2;
      scale_->SetRange(value_ - d, value_ + d);
    }
  }
  // Each layer is drawn over the one before. The range has to be set by now, since the axis and
  // the index both take their pixels from it.
  DrawBackground(c);
  scale_->SetFont(Font());
  scale_->SetColorScale(color_scale_);
  scale_->ForcePaint();
  DrawIndex(c, IndexPosition());
  DrawCoverAndFrames(c);
  Canvas()->SetCopyMode(cmSrcCopy);
  Canvas()->Draw(0, 0, bitmap_.get());
}

void TScaleGauge::DrawBackground(TCanvas* C) {
  const int w = Width(), h = Height();
  const int ww = w - margin_left_ - margin_right_, wh = h - margin_top_ - margin_bottom_;
  auto vline = [&](int X, double F) {
    // F runs from 0 to 1 between the two background colours. The lines cross the whole control,
    // and the cover later hides their ends over the margins.
    C->Pen()->SetColor(InterpolateColor(color_bg1_, color_bg2_, F));
    C->MoveTo(X, 0);
    C->LineTo(X, h);
  };
  auto hline = [&](int Y, double F) {
    C->Pen()->SetColor(InterpolateColor(color_bg1_, color_bg2_, F));
    C->MoveTo(0, Y);
    C->LineTo(w, Y);
  };
  switch (background_) {
    case gbPlain:
      C->Brush()->SetStyle(bsSolid);
      C->Brush()->SetColor(color_bg1_);
      C->FillRect(Rect(0, 0, w, h));
      break;
    case gbVertGrad:
      for (int i = 0; i <= ww; ++i) vline(margin_left_ + i, Fraction(i, ww));
      break;
    case gbHorizGrad:
      for (int i = 0; i <= wh; ++i) hline(margin_top_ + i, Fraction(i, wh));
      break;
    case gbVertMidBand:
      // Two lines per step close in from both edges: with ww = 280, F reaches 1 at a = 140, where
      // they meet.
      for (int a = 0; a <= ww / 2; ++a) {
        vline(margin_left_ + a, Fraction(2.0 * a, ww));
        vline(w - margin_right_ - a, Fraction(2.0 * a, ww));
      }
      break;
    case gbHorizMidBand:
      for (int a = 0; a <= wh / 2; ++a) {
        hline(margin_top_ + a, Fraction(2.0 * a, wh));
        hline(h - margin_bottom_ - a, Fraction(2.0 * a, wh));
      }
      break;
    default: break;  // a picture background: nothing of the gauge's own
  }
}

void TScaleGauge::DrawThread(TCanvas* C, int P) {
  C->Pen()->SetColor(color_index1_);
  if (Horizontal()) {
    C->MoveTo(P, 0);
    C->LineTo(P, Height());
  } else {
    C->MoveTo(0, P);
    C->LineTo(Width(), P);
  }
}

// Ten rows growing from one pixel to eleven, row i at Start + Dir * i across the axis.
void TScaleGauge::DrawTriangle(TCanvas* C, int P, int Start, int Dir) {
  for (int i = 1; i <= 10; ++i) {
    const int at = Start + Dir * i;
    // The halves are rounded down: row 1 has 1 pixel, rows 2 and 3 have 3, row 10 has 11. The + 1
    // is needed because LineTo leaves out its end point. The pen colour is the caller's.
    if (Horizontal()) {
      C->MoveTo(P - i / 2, at);
      C->LineTo(P + i / 2 + 1, at);
    } else {
      C->MoveTo(at, P - i / 2);
      C->LineTo(at, P + i / 2 + 1);
    }
  }
}

// From the window's low end to the index, shaded from the first to the second index colour.
void TScaleGauge::DrawBand(TCanvas* C, int P) {
  const int w = Width(), h = Height(), sb = scale_->MarginBottom(), sr = scale_->MarginRight();
  if (Horizontal()) {
    const int last = std::min(P, w);
    for (int x = margin_left_; x <= last; ++x) {
      // The shade depends on the place and not on the value, so a longer band adds colours without
      // changing those already shown.
      C->Pen()->SetColor(InterpolateColor(color_index1_, color_index2_,
                                          Fraction(x - margin_left_, w - margin_right_ - margin_left_)));
      C->MoveTo(x, h - sb);
      C->LineTo(x, h - sb + 7);
    }
  } else {
    const int bottom = h - margin_bottom_;
    for (int y = bottom; y >= std::max(P, -1); --y) {
      // Both differences are zero or negative, so the fraction grows upwards from 0: with bottom
      // 70, a top margin of 10 and y = 40 it is -30 / -60 = 0.5.
      C->Pen()->SetColor(InterpolateColor(color_index1_, color_index2_,
                                          Fraction(y - bottom, margin_top_ - bottom)));
      C->MoveTo(w - sr, y);
      C->LineTo(w - sr + 7, y);
    }
  }
}

// Between the zero and the value, in the first colour above the zero and the second below.
void TScaleGauge::DrawDualBand(TCanvas* C, int P) {
  const int w = Width(), h = Height(), sb = scale_->MarginBottom(), sr = scale_->MarginRight();
  const bool above = value_ >= gauge_zero_;
  const int pz = scale_->ValueToPixel(gauge_zero_);
  C->Pen()->SetColor(above ? color_index1_ : color_index2_);
  if (Horizontal()) {
    // The loop needs the smaller pixel first, so the ends swap when the value is below the zero.
    // The bounds keep it short when the zero lies far outside, as GaugeZero is not limited to the
    // range.
    const int from = std::max(above ? pz : P, -1), to = std::min(above ? P : pz, w);
    for (int x = from; x <= to; ++x) {
      C->MoveTo(x, h - sb);
      C->LineTo(x, h - sb + 7);
    }
  } else {
    // Rows count downwards, so a value above the zero has the smaller row and the choice is the
    // reverse of the horizontal one.
    const int from = std::max(above ? P : pz, -1), to = std::min(above ? pz : P, h);
    for (int y = from; y <= to; ++y) {
      C->MoveTo(w - sr, y);
      C->LineTo(w - sr + 7, y);
    }
  }
}

void TScaleGauge::DrawBar(TCanvas* C, int P) {
  C->Pen()->SetColor(color_index1_);
  if (Horizontal()) {
    const int b = Height() - scale_->MarginBottom();
    // The side lines start one pixel later than the middle one, which gives the three-pixel bar a
    // pointed end at the axis.
    for (int d : {-1, 1}) {
      C->MoveTo(P + d, b + 2);
      C->LineTo(P + d, b + 10);
    }
    C->MoveTo(P, b + 1);
    C->LineTo(P, b + 10);
  } else {
    const int r = Width() - scale_->MarginRight();
    for (int d : {-1, 1}) {
      C->MoveTo(r + 2, P + d);
      C->LineTo(r + 10, P + d);
    }
    C->MoveTo(r + 1, P);
    C->LineTo(r + 10, P);
  }
}

void TScaleGauge::DrawIndex(TCanvas* C, int P) {
  const bool horiz = Horizontal();
  // The first row just beyond the axis, and the first row of the opposite triangle.
  const int below = horiz ? Height() - scale_->MarginBottom() - 1 : Width() - scale_->MarginRight() - 1;
  // Counted back from here, the rows of this triangle lie 9 to 0 pixels from the margin, so its
  // widest row is on the window's edge and its tip points inwards.
  const int opposite = horiz ? scale_->MarginTop() + 10 : scale_->MarginLeft() + 10;
  switch (index_mode_) {
    case gimThread: DrawThread(C, P); break;
    case gimTriangle:
      C->Pen()->SetColor(color_index1_);
      DrawTriangle(C, P, below, 1);
      break;
    case gimThreadTriangle:
      DrawThread(C, P);
      C->Pen()->SetColor(color_index2_);
      DrawTriangle(C, P, horiz ? below + 1 : below, 1);
      break;
    case gimThreadTwoTriangles:
      DrawThread(C, P);
      C->Pen()->SetColor(color_index2_);
      DrawTriangle(C, P, opposite, -1);
      DrawTriangle(C, P, below, 1);
      break;
    case gimBand: DrawBand(C, P); break;
    case gimDualColorBand: DrawDualBand(C, P); break;
    case gimBar: DrawBar(C, P); break;
  }
}

void TScaleGauge::DrawCoverAndFrames(TCanvas* C) {
  const int w = Width(), h = Height();
  // Pen and brush share the colour so that the rectangles show no outline. The cover hides what
  // the gradient, thread and index drew over the margins, so it comes after them and before the
  // caption and frames.
  C->Pen()->SetColor(color_cover_);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(color_cover_);
  C->Rectangle(0, 0, margin_left_, h);
  C->Rectangle(w - margin_right_, 0, w, h);
  C->Rectangle(0, 0, w, margin_top_);
  C->Rectangle(0, h - margin_bottom_, w, h);
  if (!Caption().empty()) {
    C->SetFont(Font());
    C->Font()->SetSize(caption_size_);
    C->Font()->SetStyle(caption_style_);
    C->Font()->SetColor(caption_color_);
    // With the solid brush the caption would stand in a box of the cover colour.
    C->Brush()->SetStyle(bsClear);
    C->TextOut(caption_pos_x_, caption_pos_y_, Caption());
  }
  // The inner frame takes the window's outermost pixels: a width of 300 and a right margin of 10
  // put its right side at 289, and the cover starts at 290.
  DrawFrame(C, frame_inner_, margin_left_, margin_top_, w - margin_right_ - 1, h - margin_bottom_ - 1,
            clWhite, clSilver, clGray, clBlack, clBlack);
  DrawFrame(C, frame_outer_, 0, 0, w - 1, h - 1, clWhite, clSilver, clGray, clBlack, clBlack);
}

}  // namespace quor
