// The chart's paint pipeline: frame, shadow, caption and axes in the full image, the plot-area
// background with its picture and area band, the cross-hairs, the quick redisplay of new items,
// and the chart's picture for the clipboard (bitmap and metafile) and the printer.
#include <cmath>

#include "chart/Quor_rchart.h"
#include "platform/core/MathRtl.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printer.h"

namespace quor {

namespace {

// Caps a pixel coordinate, so 45000 becomes 30000. The sums of margins and offsets that follow
// then stay small however far a band edge lies outside the window.
int Limit30000(int V) { return std::clamp(V, -30000, 30000); }

}  // namespace

// Releasing the hold repaints at once, and an unchanged value returns early so that a second
// release does not paint again. Holds are not counted: code that holds painting must remember the
// former state and release only what it took, as TSmithChart::SetRangeBound does.
void TCustomRChart::SetSuppressPaint(bool Value) {
  if (Value == suppress_paint_) return;
  suppress_paint_ = Value;
  if (!Value) Paint();
}

void TCustomRChart::Paint() {
  if ((!Visible() && !Designing()) || IsLoading() || suppress_paint_) return;
  // The order matters. This call clears the full image and brings the scaling up to date, which
  // the data-to-pixel conversions in the plot area depend on. The finished plot image is then
  // copied in at the margins, and the cross-hairs go on last, over everything.
  DrawFrameAndScales(full_.Canvas());
  DrawChartArea(plot_.Canvas(), 0, 0);
  DrawChartItems(&plot_, 0, 0, false, false);
  full_.Canvas()->Draw(margin_left_, margin_top_, &plot_);
  DrawOverlayAndShow(0, 0, Canvas(), &full_);
}

// ---------------------------------------------------------------------------------------------
// Frame, shadow, caption and axes

void TCustomRChart::DrawFrameAndScales(TCanvas* C) {
  // Only the chart's own image is resized; another target, such as a metafile canvas, comes with
  // its size already set.
  if (C == full_.Canvas()) full_.SetSize(Width(), Height());
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  C->Pen()->SetColor(wind_color_);
  C->Brush()->SetColor(wind_color_);
  C->Rectangle(0, 0, Width(), Height());
  // The shadow fills whole strips along the edges, so it has to come before the caption and the
  // axes, which may reach into them.
  if (shadow_width_ > 0) DrawShadow(C);
  C->Pen()->SetColor(chart_frame_color_);
  // With a clear brush the caption is written without a filled box behind its letters.
  C->Brush()->SetStyle(bsClear);
  C->SetFont(Font());
  DrawCaption(C);
  // Scaling is recomputed and handed to the axis engines before they paint; otherwise they would
  // draw with the margins and ranges of the previous paint.
  RecalcScaling();
  ApplyAllScales();
  for (bool horiz : {true, false})
    for (int L = 1; L <= MaxChartLayers; ++L) {
      TScale* a = horiz ? axis_x_[L] : axis_y_[L];
      // Each engine is pointed at C for one paint and then back at the chart's own image. A
      // metafile canvas lives only as long as its recording, so an engine must not go on holding
      // it.
      a->SetExternalCanvas(C, 0, 0);
      a->ForcePaint();
      a->SetExternalCanvas(full_.Canvas(), 0, 0);
    }
  // Handlers receive C, so what they add lands in the same target as the axes, be it the screen
  // image or a metafile.
  if (OnScalesRendered) OnScalesRendered(this, C, 0, 0);
}

// With a width of 200, a height of 100 and a shadow of 10, the chart's body ends at x 190 and y
// 90. The shadow is a band below it down to y 99 and one to its right up to x 199; the two corners
// without shadow get the background colour.
void TCustomRChart::DrawShadow(TCanvas* C) {
  const int S = shadow_width_, W = Width(), H = Height();
  C->Brush()->SetColor(shadow_bak_color_);
  C->FillRect(Rect(W - S, 0, W, S));
  C->FillRect(Rect(0, H - S, S, H));
  C->Brush()->SetColor(shadow_color_);
  // e is where each band starts along the body's edge. With a shadow of 10, the flying style
  // starts at 9 and gives the band a square end; the other style starts at 0, so the end slants
  // out of the body's corner.
  int e = S - 1;
  if (shadow_style_ == ssFlying) {
    C->Pen()->SetColor(shadow_color_);
  } else {
    C->Pen()->SetColor(clBlack);
    e = 0;
  }
  C->Polygon({Point(e, H - S), Point(S - 1, H - 1), Point(W - 1, H - 1), Point(W - S, H - S)});
  C->Polygon({Point(W - S, H - S), Point(W - 1, H - 1), Point(W - 1, S - 1), Point(W - S, e)});
  C->Pen()->SetColor(clBlack);
  C->Pen()->SetStyle(psSolid);
  C->MoveTo(0, 0);
  C->LineTo(W - S, 0);
  C->LineTo(W - S, H - S);
  C->LineTo(0, H - S);
  C->LineTo(0, 0);
}

// The stored position is an offset from the chosen anchor. With a width of 400, margins of 50 and
// 30 and a shadow of 10, the chart's centre is 50 + 310 / 2 = 205; a centred caption 60 pixels
// wide with offset 0 then starts at 175.
void TCustomRChart::DrawCaption(TCanvas* C) {
  const int W = Width(), H = Height(), S = shadow_width_;
  int x = caption_pos_x_, y = caption_pos_y_;
  switch (caption_anchor_h_) {
    case cahControlLeft: break;
    case cahChartLeft: x += margin_left_; break;
    case cahChartCenter: x += margin_left_ + (W - margin_left_ - margin_right_ - S) / 2; break;
    case cahChartRight: x += W - margin_right_ - S; break;
    case cahControlRight: x += W; break;
  }
  switch (caption_anchor_v_) {
    case cavControlTop: break;
    case cavChartTop: y += margin_top_; break;
    case cavChartCenter: y += margin_top_ + (H - margin_top_ - margin_bottom_ - S) / 2; break;
    case cavChartBottom: y += H - margin_bottom_; break;
    case cavControlBottom: y += H; break;
  }
  const std::string& text = Caption();
  if (text.empty()) return;
  const int w = C->TextWidth(text);
  if (caption_alignment_ == taRightJustify) x -= w;
  if (caption_alignment_ == taCenter) x -= w / 2;
  C->TextOut(x, y, text);
}

// ---------------------------------------------------------------------------------------------
// Plot-area background

void TCustomRChart::DrawChartArea(TCanvas* C, int X, int Y) {
  // This has to run before the size is read, since both the picture and the band are laid out from
  // the plot image's size, even when C belongs to another target.
  ResizePlotImage();
  const int w = plot_.Width(), h = plot_.Height();
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  C->Brush()->SetColor(chart_color_);
  C->Pen()->SetColor(chart_frame_color_);
  // A picture replaces the plain area completely, so the band is not drawn over it.
  if (!back_img_->Name().empty() && DrawBackgroundPicture(C, X, Y)) return;
  C->Rectangle(X, Y, X + w, Y + h);
  if (back_img_->AreaMode() != bamNone) DrawAreaBand(C, X, Y);
}

// False when there is no picture to show (the area is then drawn plain).
bool TCustomRChart::DrawBackgroundPicture(TCanvas* C, int X, int Y) {
  const int w = plot_.Width(), h = plot_.Height();
  try {
    // The file is read again on every paint, so a changed picture shows at the next one. A failed
    // load ends as an empty bitmap and is handled below like a missing picture.
    background_.LoadFromFile(back_img_->Name());
  } catch (const std::exception&) {
    background_.SetSize(0, 0);
  }
  if (background_.Empty()) {
    // The name goes quietly: its notification would repaint in the middle of this paint.
    TNotifyEvent keep = std::move(back_img_->OnChange);
    // With the name cleared, later paints go straight to the plain background instead of trying
    // the file again.
    back_img_->SetName("");
    back_img_->OnChange = std::move(keep);
    return false;
  }
  const int pw = background_.Width(), ph = background_.Height();
  switch (back_img_->FillMode()) {
    case bfSimple:
      // The picture keeps its own size here and may be smaller than the area, so the framed
      // background is drawn first.
      C->Rectangle(X, Y, X + w, Y + h);
      C->Draw(X, Y, &background_);
      break;
    case bfStretch:
      C->StretchDraw(Rect(X, Y, X + w, Y + h), &background_);
      break;
    case bfTile:
      // The count is the area's size divided by the tile's, rounded up: a height of 250 with tiles
      // of 100 takes 3 rows, a height of 200 takes 2. The last row and column may run past the
      // area.
      for (int r = 0; r < (h - 1) / ph + 1; ++r)
        for (int c = 0; c < (w - 1) / pw + 1; ++c) C->Draw(X + c * pw, Y + r * ph, &background_);
      break;
  }
  return true;
}

void TCustomRChart::DrawAreaBand(TCanvas* C, int X, int Y) {
  const int w = plot_.Width(), h = plot_.Height();
  int xl, yt, xr, yb;
  DataToPixel(data_layer_, back_img_->AreaLeft(), back_img_->AreaTop(), xl, yt);
  DataToPixel(data_layer_, back_img_->AreaRight(), back_img_->AreaBottom(), xr, yb);
  // DataToPixel answers in coordinates of the full image. Taking off the margin and adding X
  // converts them to the target: an edge at 120 with a margin of 50 becomes 70 in the plot image
  // (X = 0) and stays 120 in a metafile (X = 50).
  xl = Limit30000(xl) - margin_left_ + X;
  xr = Limit30000(xr) - margin_left_ + X;
  yt = Limit30000(yt) - margin_top_ + Y;
  yb = Limit30000(yb) - margin_top_ + Y;
  C->Brush()->SetColor(back_img_->AreaColor());
  C->Pen()->SetColor(back_img_->AreaColor());
  const int x0 = X, x1 = X + w, y0 = Y, y1 = Y + h;
  auto fill = [C](int L, int T, int R, int B) { C->Rectangle(L, T, R, B); };
  switch (back_img_->AreaMode()) {
    case bamNone: break;
    case bamLeft: fill(x0, y0, xl, y1); break;
    case bamRight: fill(xr, y0, x1, y1); break;
    case bamTop: fill(x0, y0, x1, yt); break;
    case bamBottom: fill(x0, yb, x1, y1); break;
    case bamVStripe: fill(xl, y0, xr, y1); break;
    case bamHStripe: fill(x0, yt, x1, yb); break;
    case bamRect: fill(xl, yt, xr, yb); break;
    // The outside of the rectangle is painted as four strips; they overlap at the corners, which
    // does not show because they share one colour.
    case bamRectInv:
      fill(x0, y0, x1, yt);
      fill(x0, yb, x1, y1);
      fill(x0, y0, xl, y1);
      fill(xr, y0, x1, y1);
      break;
    case bamVStripeInv:
      fill(x0, y0, xl, y1);
      fill(xr, y0, x1, y1);
      break;
    case bamHStripeInv:
      fill(x0, y0, x1, yt);
      fill(x0, yb, x1, y1);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Cross-hairs and showing

void TCustomRChart::DrawCrossHairs(int OffsetX, int OffsetY, TBitmap* Bitmap) {
  // With all cross-hairs off the canvas is left untouched. Otherwise the pen and the brush style
  // are put back at the end, because the bitmap's canvas is drawn on again by later steps.
  bool any = false;
  for (int i = 1; i <= MaxCrossHairs; ++i) any = any || cross_hairs_[i]->Mode() != chOff;
  if (!any) return;
  TCanvas* C = Bitmap->Canvas();
  TPen saved;
  saved.Assign(C->Pen());
  const TBrushStyle savedBrush = C->Brush()->Style();
  const int right = Width() - margin_right_ - shadow_width_;
  const int bottom = Height() - margin_bottom_ - shadow_width_;
  for (int i = 1; i <= MaxCrossHairs; ++i) {
    const TCrossHair* ch = cross_hairs_[i].get();
    const TCrossHMode m = ch->Mode();
    if (m == chOff) continue;
    int px, py;
    // Positions are computed in the full image and the offset is subtracted when drawing. The
    // offset is the bitmap's origin within the full image: 0 for the full image itself, the
    // margins for a plot bitmap, where 120 becomes 70 with a margin of 50.
    DataToPixel(ch->Layer(), ch->PosX(), ch->PosY(), px, py);
    C->Pen()->SetColor(ch->Color());
    C->Pen()->SetWidth(ch->LineWid());
    C->Pen()->SetStyle(ch->LineType());
    C->Brush()->SetColor(chart_color_);
    const int w2 = ch->LineWid() / 2;
    // Half the line width is kept free on both sides so that a thick line does not cover the
    // frame. With a top margin of 20 and a width of 5, py must be above 22.
    const bool inY = margin_top_ + w2 < py && py < bottom - w2;
    const bool inX = margin_left_ + w2 < px && px < right - w2;
    const int ox = OffsetX, oy = OffsetY;
    // The horizontal and the vertical line are tested separately, so with chBoth one can still
    // show when the other has left the plot area. The two box modes need both coordinates inside.
    if ((m == chHoriz || m == chBoth) && inY) {
      C->MoveTo(w2 + margin_left_ + 1 - ox, py - oy);
      C->LineTo(right - w2 - ox, py - oy);
    }
    if ((m == chVert || m == chBoth) && inX) {
      C->MoveTo(px - ox, w2 + margin_top_ + 1 - oy);
      C->LineTo(px - ox, bottom - w2 - oy);
    }
    if (m == chCrossBox && inX && inY) {
      // The far ends are one larger than the near ones because line and rectangle drawing leave
      // out the end pixel: -13 to +14 covers 27 pixels centred on px.
      C->MoveTo(px - 13 - ox, py - oy);
      C->LineTo(px + 14 - ox, py - oy);
      C->MoveTo(px - ox, py - 13 - oy);
      C->LineTo(px - ox, py + 14 - oy);
      C->Brush()->SetStyle(bsClear);
      C->Pen()->SetStyle(psSolid);
      // A black square inside a white one stays visible on both dark and light backgrounds.
      C->Pen()->SetColor(clWhite);
      C->Rectangle(px - 3 - ox, py - 3 - oy, px + 4 - ox, py + 4 - oy);
      C->Pen()->SetColor(clBlack);
      C->Rectangle(px - 2 - ox, py - 2 - oy, px + 3 - ox, py + 3 - oy);
    }
    if (m == chBox && inX && inY) {
      C->Brush()->SetStyle(bsClear);
      C->Rectangle(px - 4 - ox, py - 4 - oy, px + 5 - ox, py + 5 - oy);
    }
  }
  C->Pen()->Assign(&saved);
  C->Brush()->SetStyle(savedBrush);
}

void TCustomRChart::DrawOverlayAndShow(int X, int Y, TCanvas* Canvas, TBitmap* Bitmap) {
  // The cross-hairs are drawn into the bitmap itself, not just on the screen, so removing one
  // takes a redraw of that bitmap. X and Y serve both as the bitmap's origin within the full image
  // and as its place on the canvas.
  DrawCrossHairs(X, Y, Bitmap);
  Canvas->Draw(X, Y, Bitmap);
}

void TCustomRChart::ShowItems() {
  if (Visible()) {
    SyncShared();
    if (auto_redraw_) {
      // The quick way: frame and axes are kept from the last full paint and only the plot area is
      // rebuilt. The full image takes the plot before the cross-hairs are added to it.
      DrawChartArea(plot_.Canvas(), 0, 0);
      DrawChartItems(&plot_, 0, 0, false, false);
      full_.Canvas()->Draw(margin_left_, margin_top_, &plot_);
      // While painting is held, both images are still brought up to date; just the output to the
      // screen is left out.
      if (!suppress_paint_) DrawOverlayAndShow(margin_left_, margin_top_, Canvas(), &plot_);
    } else {
      Paint();
    }
  }
  // Charts linked through source_ follow: first the source, then its other sharers, then this
  // chart's own sharers. This chart has been drawn already and is skipped. The sharer lists count
  // from 1.
  TCustomRChart* src = source_;
  if (src != nullptr) {
    src->RedrawIfAuto();
    for (int i = 1; i <= src->sharer_count_; ++i)
      if (src->sharers_[i] != this) src->sharers_[i]->RedrawIfAuto();
  }
  for (int i = 1; i <= sharer_count_; ++i) sharers_[i]->RedrawIfAuto();
}

// ---------------------------------------------------------------------------------------------
// Copies

// The colours a monochrome copy replaces.
struct TCustomRChart::TColourSet {
  // Axes is indexed by layer number, which starts at 1, hence the extra element.
  TColor Wind, Chart, Frame, Font, Shadow, ShadowBak;
  std::array<std::array<TColor, 4>, MaxChartLayers + 1> Axes;  // x scale, x font, y scale, y font
};

TCustomRChart::TColourSet TCustomRChart::TakeColours() const {
  TColourSet s{wind_color_, chart_color_, chart_frame_color_, Font()->Color(), shadow_color_,
               shadow_bak_color_, {}};
  for (int L = 1; L <= MaxChartLayers; ++L)
    s.Axes[L] = {props_x_[L]->ColorScale(), props_x_[L]->Font()->Color(),
                 props_y_[L]->ColorScale(), props_y_[L]->Font()->Color()};
  return s;
}

void TCustomRChart::PutColours(const TColourSet& S) {
  wind_color_ = S.Wind;
  chart_color_ = S.Chart;
  chart_frame_color_ = S.Frame;
  Font()->SetColor(S.Font);
  shadow_color_ = S.Shadow;
  shadow_bak_color_ = S.ShadowBak;
  // Each axis setter below announces its change, so quiet_props_ is raised around the loop and one
  // ApplyAllScales at the end hands all the colours to the engines. As a counter it can be nested.
  ++quiet_props_;
  for (int L = 1; L <= MaxChartLayers; ++L) {
    props_x_[L]->SetColorScale(S.Axes[L][0]);
    props_x_[L]->Font()->SetColor(S.Axes[L][1]);
    props_y_[L]->SetColorScale(S.Axes[L][2]);
    props_y_[L]->Font()->SetColor(S.Axes[L][3]);
  }
  --quiet_props_;
  ApplyAllScales();
}

// Runs Draw with the chart in black and white when Monochrome, restoring the colours after.
template <class F>
void TCustomRChart::WithColours(bool Monochrome, F Draw) {
  if (!Monochrome) {
    Draw();
    return;
  }
  const TColourSet saved = TakeColours();
  // The axis colours start out as zeros here and are set to black by the loop that follows.
  TColourSet mono{0xFFFFFF, clWhite, clBlack, clBlack, clSilver, clWhite, {}};
  for (auto& a : mono.Axes) a.fill(clBlack);
  PutColours(mono);
  try {
    Draw();
  } catch (...) {
    // The user's colours come back even when drawing throws, and the exception then goes on to the
    // caller.
    PutColours(saved);
    throw;
  }
  PutColours(saved);
}

void TCustomRChart::RenderChart(bool Monochrome, bool WithCrossHairs) {
  TBitmap bmp(plot_.Width(), plot_.Height());
  bmp.SetPixelFormat(pf32bit);
  const bool saved = suppress_paint_;
  // The field is written directly because releasing through SetSuppressPaint would paint. The hold
  // also keeps a repaint out while the monochrome colours are in place.
  suppress_paint_ = true;
  WithColours(Monochrome, [&] {
    DrawFrameAndScales(full_.Canvas());
    DrawChartArea(bmp.Canvas(), 0, 0);
    DrawChartItems(&bmp, 0, 0, false, Monochrome);
  });
  // The cross-hairs are drawn after the colours are restored and use their own, even on a
  // monochrome chart. The margins are passed because bmp starts at the plot area's corner.
  if (WithCrossHairs) DrawCrossHairs(margin_left_, margin_top_, &bmp);
  full_.Canvas()->Draw(margin_left_, margin_top_, &bmp);
  suppress_paint_ = saved;
}

std::unique_ptr<TBitmap> TCustomRChart::RenderToBitmap(bool Monochrome, bool WithCrossHairs) {
  RenderChart(Monochrome, WithCrossHairs);
  auto copy = std::make_unique<TBitmap>();
  // The caller owns this copy; the full image itself is overwritten by the next paint.
  copy->Assign(&full_);
  return copy;
}

void TCustomRChart::CopyToClipboardEx(bool Monochrome, bool WithCrossHairs) {
  RenderChart(Monochrome, WithCrossHairs);
  Clipboard().Assign(&full_);
}

// The same drawing as the bitmap, recorded: frame and axes, then the plot area clipped to it.
void TCustomRChart::CopyToClipboardAsMetafile(bool Monochrome) {
  TMetafile mf;
  mf.SetWidth(Width());
  mf.SetHeight(Height());
  const bool saved = suppress_paint_;
  suppress_paint_ = true;
  WithColours(Monochrome, [&] {
    // The recording is complete once its canvas is destroyed, so the canvas lives inside this
    // block and is gone before the metafile goes to the clipboard.
    TMetafileCanvas mc(&mf, TReferenceDevice{96, Width(), Height()});
    DrawFrameAndScales(&mc);
    // The clip is set after the frame and axes, which lie outside the plot area. A bitmap cuts
    // items off at its own edge, but a recording needs this clip to do so.
    mc.SetClipRect(Rect(margin_left_, margin_top_, margin_left_ + plot_.Width(),
                        margin_top_ + plot_.Height()));
    DrawChartArea(&mc, margin_left_, margin_top_);
    RenderItems(&mc, margin_left_, margin_top_, false, Monochrome);
  });
  suppress_paint_ = saved;
  Clipboard().Assign(&mf);
}

void TCustomRChart::PrintChart(int X, int Y) {
  // The caller must have started a print job; without one nothing happens.
  if (!Printer().Printing()) return;
  auto bmp = RenderToBitmap(false, true);
  // Chart pixels count as 1/96 inch, so the print keeps its physical size: a width of 480 at 600
  // dots per inch becomes 3000 dots, or 5 inches.
  const int dpi = Printer().Resolution();
  Printer().Canvas()->StretchDraw(
      Rect(X, Y, X + MulDiv(Width(), dpi, 96), Y + MulDiv(Height(), dpi, 96)), bmp.get());
}

}  // namespace quor
