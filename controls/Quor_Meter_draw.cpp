// The analog meter's picture: background, threshold band, scale with ticks and labels,
// caption, needles, cover with the anchor, limit lamps and frame, composed off screen.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "controls/Quor_Meter.h"
#include "platform/core/MathRtl.h"

namespace quor {

namespace {

// Builds the meter's picture in layers on an off-screen bitmap, each layer painting over the ones
// before, and copies the result to the control in one go. DrawMeter fixes the order: the cover and
// anchor come after the needles because they hide whatever reaches into the rims, and the frame
// comes last. Values become angles through ValueAngle and angles become pixels through PointAt, so
// a logarithmic scale differs here only in its choice of ticks. The steps share the canvas's pen,
// brush and font, and some count on what an earlier step has set.
constexpr double kDeg = std::numbers::pi / 180;
// No scale has more ticks than this; it bounds every tick loop against rounding.
constexpr int kMaxTicks = 10000;

// Rounds a coordinate; far or undefined values are pinned so that the canvas clips them.
int RoundCoord(double V) {
  // The negated test also catches NaN, for which any comparison is false, so an undefined value
  // never reaches the integer cast.
  if (!(V > -1e8)) return -100000000;
  if (V > 1e8) return 100000000;
  return int(Round(V));
}

void Line(TCanvas* C, TPoint A, TPoint B) {
  C->MoveTo(A.X, A.Y);
  C->LineTo(B.X, B.Y);
}

void PenAndBrush(TCanvas* C, TColor Color) {
  C->Pen()->SetColor(Color);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
}

}  // namespace

// Takes the raw step (Max - Min) / N down to 1, 2 or 5 times a power of ten. For 0..1 and N = 3
// the raw step is 0.333, so q is -0.477, e is -1 and f is 0.523, which lies between log10(2) and
// log10(5): Step becomes 0.2 with 4 subdivisions. Max must not be below Min and N must be
// positive, or the logarithm is undefined.
void CalcTickStep(double Min, double Max, int N, double& First, double& Step, int& Subdiv) {
  if (Max == Min) {
    First = Min;
    Step = 0;
    Subdiv = 1;
    return;
  }
  const double q = std::log10((Max - Min) / N);
  double e = std::floor(q);
  if (q - e > 1 - 1e-10) e += 1;  // within 1e-10 below an integer counts as that integer
  const double f = q - e;
  double mant = 5;
  Subdiv = 5;
  if (f < std::log10(2.0) + 1e-10) {
    mant = 1;
  } else if (f < std::log10(5.0) + 1e-10) {
    mant = 2;
    Subdiv = 4;
  }
  Step = mant * std::pow(10.0, e);
  // The slack of a thousandth of a step keeps a Min that rounding left just above a multiple on
  // that multiple. Min 0.13 with step 0.2 gives 0.2.
  First = std::ceil((Min - 0.001 * Step) / Step) * Step;
}

std::string FormatMeterValue(double Value, int Decimals) {
  if (Value == 0) Value = 0;  // no "-0"
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, Decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

void TMeter::Paint() {
  const int w = Width(), h = Height();
  if (!(scale_radius_ > 0) || w <= 0 || h <= 0) return;
  TBitmap bmp(w, h);
  DrawMeter(bmp.Canvas());
  Canvas()->SetCopyMode(cmSrcCopy);
  Canvas()->Draw(0, 0, &bmp);
}

void TMeter::DrawMeter(TCanvas* C) {
  if (!(scale_radius_ > 0)) return;
  DrawBackground(C);
  if (scale_bk_visible_) DrawBand(C);
  C->Brush()->SetStyle(bsClear);
  if (scale_visible_) DrawScale(C);
  DrawCaption(C);
  DrawNeedles(C);
  DrawCover(C);
  DrawAnchor(C);
  DrawLamps(C);
  if (OnMeterRendered) OnMeterRendered(this, C);
  DrawOuterFrame(C);
}

void TMeter::DrawBackground(TCanvas* C) {
  const int w = Width(), h = Height();
  if (!background_img_.empty() && !background_bmp_->Empty()) {
    TBitmap* img = background_bmp_.get();
    switch (bkgnd_fill_mode_) {
      case bfStretch: C->StretchDraw(Rect(0, 0, w, h), img); break;
      case bfTile:
        // Rounds the number of tiles up: a height of 100 with a picture 40 high gives 99 / 40 + 1
        // = 3 rows.
        for (int row = 0; row < (h - 1) / img->Height() + 1; ++row)
          for (int col = 0; col < (w - 1) / img->Width() + 1; ++col)
            C->Draw(col * img->Width(), row * img->Height(), img);
        break;
      default:
        // The canvas's own pen and brush: a white area with a black outline.
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clWhite);
        C->Rectangle(0, 0, w, h);
        C->Draw(0, 0, img);
        break;
    }
  } else {
    PenAndBrush(C, color_bakg_);
    C->Rectangle(0, 0, w, h);
  }
  C->SetFont(Font());
}

// Three pie sectors below, between and above the thresholds, then a disc in the background
// colour that leaves a band along the scale.
void TMeter::DrawBand(TCanvas* C) {
  const int b = RoundCoord(scale_radius_ + 4);
  // The angle falls as the value rises, so the minimum lies at start and each sector runs from its
  // upper value back to its lower one. With a span of 90, start is 135 and end is 45; thresholds
  // at one and three quarters of a linear scale give lo 112.5 and hi 67.5.
  const double start = scale_span_ / 2.0 + 90, end = 90 - scale_span_ / 2.0;
  const double lo = ValueAngle(threshold_low_), hi = ValueAngle(threshold_high_);
  const struct {
    double From, To;
    TColor Color;
  } sectors[] = {{lo, start, color_bk_low_}, {hi, lo, color_bk_norm_}, {end, hi, color_bk_high_}};
  for (const auto& s : sectors) {
    // An empty sector is left out, since Pie may take two equal rays for a full turn. Comparing
    // angles and not points keeps a real sector of 360 degrees.
    if (std::abs(s.From - s.To) * kDeg <= 1e-6) continue;
    PenAndBrush(C, s.Color);
    // Rays through far points keep their direction precise.
    const TPoint p = PointAt(s.From, 10000), q = PointAt(s.To, 10000);
    C->Pie(axis_x_ - b, axis_y_ - b, axis_x_ + b + 1, axis_y_ + b, p.X, p.Y, q.X, q.Y);
  }
  // With a radius of 100 and a width of 20 the disc has radius 80 and leaves a band from 80 to
  // 104. At width 0 only the 4 pixels outside the scale remain.
  const int r = RoundCoord((100 - scale_bk_width_) * scale_radius_ / 100);
  PenAndBrush(C, color_bakg_);
  C->Ellipse(axis_x_ - r, axis_y_ - r, axis_x_ + r + 1, axis_y_ + r);
}

void TMeter::DrawScale(TCanvas* C) {
  C->Pen()->SetColor(color_scale_);
  if (scale_line_) {
    const int ri = RoundCoord(scale_radius_);
    const TPoint p = PointAt(90 - scale_span_ / 2.0, 10000), q = PointAt(scale_span_ / 2.0 + 90, 10000);
    C->Arc(axis_x_ - ri, axis_y_ - ri, axis_x_ + ri + 1, axis_y_ + ri, p.X, p.Y, q.X, q.Y);
  }
  // An empty, reversed or unbounded range (loading can store one) has no ticks to draw.
  if (!(max_value_ > min_value_) || !std::isfinite(min_value_) || !std::isfinite(max_value_)) return;
  const bool log = logarithmic_ && min_value_ > 0 && max_value_ > 0;
  // Less than one decade would show too few decade ticks, so 1..5 gets evenly stepped values,
  // still placed logarithmically by DrawTick, while 1..100 gets decade ticks.
  if (log && std::abs(std::log10(max_value_ / min_value_)) >= 1) {
    DrawDecadeTicks(C);
    return;
  }
  double first, step;
  int subdiv;
  CalcTickStep(min_value_, max_value_, nr_ticks_, first, step, subdiv);
  if (!(step > 0) || !std::isfinite(first)) return;
  DrawLinearTicks(C, first, step, subdiv);
}

void TMeter::DrawTick(TCanvas* C, double V, int Length) {
  const double t = ValueAngle(V);
  Line(C, PointAt(t, scale_radius_), PointAt(t, scale_radius_ - Length));
}

void TMeter::DrawLinearTicks(TCanvas* C, double First, double Step, int Subdiv) {
  const TSize ext = C->TextExtent(FormatMeterValue(max_value_, dec_places_));
  const double insetX = ext.cx / 2.0 + 15, insetY = ext.cy / 2.0 + 15;
  if (short_ticks_) {
    const double minor = Step / Subdiv;
    for (int k = 0; k < kMaxTicks; ++k) {
      // Starts one step before First to fill the stretch between the minimum and the first major
      // tick. For 0.1..1.1 with step 0.2, First is 0.2 and the minor step 0.05: 0 and 0.05 are
      // skipped, 0.1 and 0.15 are drawn. Multiplying by k instead of adding up keeps rounding
      // errors from growing.
      const double v = (First - Step) + k * minor;
      if (v - max_value_ > 0.001 * minor) break;
      if (v < min_value_) continue;
      double whole;
      if (std::abs(std::modf((v - First) / Step, &whole)) <= 1e-5) continue;
      DrawTick(C, v, 4);
    }
  }
  for (int k = 0; k < kMaxTicks; ++k) {
    const double v = First + k * Step;
    if (v - max_value_ > 0.001 * Step) break;
    DrawTick(C, v, 8);
    DrawLabel(C, v, insetX, insetY);
  }
}

// Every whole multiple of each decade is a major tick; 1, 2 and 5 are labelled.
void TMeter::DrawDecadeTicks(TCanvas* C) {
  const TSize ext = C->TextExtent(FormatMeterValue(max_value_, dec_places_));
  const double insetX = ext.cx / 2.0 + 15, insetY = ext.cy / 2.0 + 15;
  constexpr double c = 0.999999999;
  // The factor c moves the start just below the minimum, so a minimum of 1 gives base 0.1, and the
  // range test then drops 0.1 to 0.9. For 1..100 this leaves 1 to 9, 10 to 90 and 100, with labels
  // at 1, 2, 5, 10, 20, 50 and 100.
  const double base = std::pow(10.0, std::floor(std::log10(c * min_value_)));
  double m = 1;
  for (int decade = 0; decade < kMaxTicks && !(c * base * m > max_value_); ++decade, m *= 10) {
    for (int o = 1; o <= 9; ++o) {
      const double v = o * base * m;
      if (!(v / c > min_value_ && v * c < max_value_)) continue;
      DrawTick(C, v, 8);
      if (o == 1 || o == 2 || o == 5) DrawLabel(C, v, insetX, insetY);
    }
  }
}

void TMeter::DrawLabel(TCanvas* C, double V, double InsetX, double InsetY) {
  const double t = ValueAngle(V) * kDeg;
  const int ax = RoundCoord(axis_x_ + std::cos(t) * (scale_radius_ - InsetX));
  const int ay = RoundCoord(axis_y_ - std::sin(t) * (scale_radius_ - InsetY));
  std::string text = FormatMeterValue(V, dec_places_);
  if (OnBeforeDrawScaleLabel) {
    const TSize e = C->TextExtent(text);
    OnBeforeDrawScaleLabel(this, C, text, ax - e.cx / 2, ay - e.cy / 2);
  }
  if (text.empty()) return;
  // Measured again because the handler may have changed the text, which is then centred on the
  // same point.
  const TSize e = C->TextExtent(text);
  C->Brush()->SetStyle(bsClear);
  C->TextOut(ax - e.cx / 2, ay - e.cy / 2, text);
}

void TMeter::DrawCaption(TCanvas* C) {
  C->SetFont(font_caption_.get());
  C->Brush()->SetStyle(bsClear);
  const std::string& text = Caption();
  if (text.empty()) return;
  const TSize e = C->TextExtent(text);
  C->TextOut(axis_x_ - e.cx / 2, axis_y_ - RoundCoord(scale_radius_ / 3) - e.cy / 2, text);
}

void TMeter::DrawNeedles(TCanvas* C) {
  bool drawn = false;
  if (OnBeforeDrawNeedle) OnBeforeDrawNeedle(this, C, drawn);
  if (drawn) return;
  C->Brush()->SetStyle(bsSolid);
  // The second needle goes first, so the main one lies over it where they cross.
  if (needle_sec_->Visible()) DrawNeedle(C, *needle_sec_, value_sec_);
  DrawNeedle(C, *needle_, value_);
}

void TMeter::DrawNeedle(TCanvas* C, const TNeedleLayout& L, double V) {
  std::array<TPoint, 7> pts = NeedlePolygon(L, ValueAngle(V) * kDeg);
  if (L.ShadowDx() != 0 || L.ShadowDy() != 0) {
    std::array<TPoint, 7> shadow = pts;
    for (TPoint& p : shadow) p = Point(p.X - L.ShadowDx(), p.Y - L.ShadowDy());
    PenAndBrush(C, L.ShadowColor());
    C->Polygon(shadow.data(), int(shadow.size()));
  }
  C->Pen()->SetColor(L.ColorOutline());
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(L.ColorBody());
  C->Polygon(pts.data(), int(pts.size()));
}

void TMeter::DrawCover(TCanvas* C) {
  const int w = Width(), h = Height();
  PenAndBrush(C, color_cover_);
  // Rectangle leaves out its right and bottom edges, so a side rim of 10 fills columns 0 to 8
  // here; DrawAnchor puts the edge line of the opening in column 9.
  C->Rectangle(0, 0, rim_side_ - 1, h);
  C->Rectangle(0, 0, w, rim_top_);
  C->Rectangle(w - rim_side_, 0, w, h);
  C->Rectangle(0, h - rim_bottom_, w, h);
}

// Draws the edge of the opening and, unless the anchor is switched off, the anchor itself: a
// picture, a full disc, or a half disc joined to the bottom rim. The last case draws its own edge,
// because the anchor interrupts the bottom line.
void TMeter::DrawAnchor(TCanvas* C) {
  const int w = Width(), h = Height(), rs = rim_side_, rt = rim_top_, rb = rim_bottom_;
  const int ax = axis_x_, ay = axis_y_, a = anchor_size_;
  auto bevel = [&] {
    C->Pen()->SetColor(clWhite);
    C->Polyline({Point(rs - 1, h - rb), Point(w - rs, h - rb), Point(w - rs, rt)});
    C->Pen()->SetColor(clGray);
    C->Polyline({Point(w - rs, rt), Point(rs - 1, rt), Point(rs - 1, h - rb)});
  };
  if (!anchor_covered_) {
    bevel();
    return;
  }
  if (!anchor_image_.empty()) {
    bevel();
    const int x = ax - anchor_bmp_->Width() / 2, y = ay - anchor_bmp_->Height() / 2;
    // The mask has to come first: And clears the pixels where it is black, and the Or of
    // cmSrcPaint then adds the picture. In the other order the mask would wipe out the picture.
    C->SetCopyMode(cmSrcAnd);
    C->Draw(x, y, anchor_mask_.get());
    C->SetCopyMode(cmSrcPaint);
    C->Draw(x, y, anchor_bmp_.get());
    C->SetCopyMode(cmSrcCopy);
    return;
  }
  // Relies on the layouts being declared in order of their span, so this takes 270, 300 and 360
  // degrees.
  if (layout_ >= mlCirc270) {
    PenAndBrush(C, color_cover_);
    C->Ellipse(ax - a, ay - a, ax + a, ay + a);
    bevel();
    C->Pen()->SetColor(clWhite);
    // The two arcs meet on the diagonal, white at the upper left and gray at the lower right, so
    // the disc looks raised, while the bevel's opposite colours make the opening look sunken.
    C->Arc(ax - a, ay - a, ax + a, ay + a, ax + a, ay - a, ax - a, ay + a);
    C->Pen()->SetColor(clGray);
    C->Arc(ax - a, ay - a, ax + a, ay + a, ax - a, ay + a, ax + a, ay - a);
    return;
  }
  PenAndBrush(C, color_cover_);
  C->Pie(ax - a, ay - a, ax + a, ay + a, w, ay, 0, ay);
  C->Rectangle(ax - a, h - rb, ax + a, ay);
  C->Pen()->SetColor(clGray);
  C->Polyline({Point(ax + a - 1, ay), Point(ax + a - 1, h - rb)});
  C->Pen()->SetColor(clWhite);
  C->Polyline({Point(ax + a - 1, h - rb), Point(w - rs, h - rb), Point(w - rs, rt)});
  C->Pen()->SetColor(clGray);
  C->Polyline({Point(w - rs, rt), Point(rs - 1, rt), Point(rs - 1, h - rb)});
  C->Pen()->SetColor(clWhite);
  C->Polyline({Point(rs - 1, h - rb), Point(ax - a, h - rb), Point(ax - a, ay - 1)});
  C->Arc(ax - a, ay - a, ax + a, ay + a, w, ay, 0, ay);
  C->Pen()->SetColor(clGray);
  C->Arc(ax - a, ay - a, ax + a, ay + a, ax + a, ay, ax + a, ay - a);
}

void TMeter::DrawLamps(TCanvas* C) {
  const int w = Width(), rs = rim_side_, rt = rim_top_;
  auto lamp = [&](int L, int T, bool Lit) {
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Lit ? lim_act_color_ : lim_psv_color_);
    C->Rectangle(L, T, L + 10, T + 10);
  };
  auto lines = [C](TColor Color, std::initializer_list<TPoint> Pts) {
    C->Pen()->SetColor(Color);
    C->Polyline(Pts);
  };
  if (lim_high_on_) {
    const int x = w - rs, y = rt;
    // Both lamps sit 8 pixels inside the opening. With a width of 200 and a side rim of 10 this
    // one fills columns 172 to 181.
    lamp(x - 18, y + 8, overflow_active_);
    lines(clWhite, {Point(x - 17, y + 17), Point(x - 9, y + 17), Point(x - 9, y + 8)});
    lines(clSilver, {Point(x - 16, y + 16), Point(x - 10, y + 16), Point(x - 10, y + 9)});
    lines(clGray, {Point(x - 17, y + 16), Point(x - 17, y + 9), Point(x - 9, y + 9)});
  }
  if (lim_low_on_) {
    const int x = rs, y = rt;
    lamp(x + 8, y + 8, underflow_active_);
    lines(clWhite, {Point(x + 9, y + 17), Point(x + 17, y + 17), Point(x + 17, y + 8)});
    lines(clSilver, {Point(x + 10, y + 16), Point(x + 16, y + 16), Point(x + 16, y + 9)});
    lines(clGray, {Point(x + 9, y + 16), Point(x + 9, y + 9), Point(x + 17, y + 9)});
  }
}

void TMeter::DrawOuterFrame(TCanvas* C) {
  const int w = Width(), h = Height();
  const TColor s = color_shadow_, l = color_highlight_;
  auto lines = [C](TColor Color, std::initializer_list<TPoint> Pts) {
    C->Pen()->SetColor(Color);
    C->Polyline(Pts);
  };
  switch (frame_style_) {
    case fsSimple:
      lines(color_bakg_, {Point(0, h - 1), Point(0, 0), Point(w - 1, 0), Point(w - 1, h - 1), Point(0, h - 1)});
      break;
    case fsLowered:
    case fsRaised: {
      // Lowered puts the shadow at the top and left, raised the highlight.
      const TColor first = frame_style_ == fsLowered ? s : l, second = frame_style_ == fsLowered ? l : s;
      lines(first, {Point(0, h - 1), Point(0, 0), Point(w - 1, 0)});
      lines(second, {Point(w - 1, 0), Point(w - 1, h - 1), Point(0, h - 1)});
      break;
    }
    case fsEmbossed:
    case fsEngraved: {
      const TColor first = frame_style_ == fsEmbossed ? l : s, second = frame_style_ == fsEmbossed ? s : l;
      lines(first, {Point(0, 0), Point(w - 2, 0), Point(w - 2, h - 2), Point(0, h - 2), Point(0, 0)});
      lines(second, {Point(1, h - 3), Point(1, 1), Point(w - 2, 1)});
      lines(second, {Point(1, h - 1), Point(w - 1, h - 1), Point(w - 1, 0)});
      break;
    }
    default: break;
  }
}

}  // namespace quor
