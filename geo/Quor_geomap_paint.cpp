// The map's picture: the visible window of the map (served from a reduced copy below the cache
// limit), the graticule or UTM grid of the calibration, calibration point markers, sampled
// landmarks with their captions, the highlighted landmark and the frame.
#include <algorithm>
#include <cmath>

#include "base/Quor_quorbase_draw.h"
#include "geo/Quor_geomap.h"
#include "math/Quor_lineseg.h"
#include "math/Quor_math1.h"
#include "math/Quor_math2.h"
#include "platform/core/MathRtl.h"
#include "platform/graphics/Printer.h"

namespace quor {

namespace {

// Control coordinates far outside the window are held where the canvas still clips them.
int ClampCoord(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8));
}

int RoundI(double v) { return static_cast<int>(Round(std::clamp(v, -2.0e9, 2.0e9))); }

// The spacing of graticule lines over a range: the given one, or the power of ten that puts
// at least one line into the range; widened until at most MaxGraticuleLines fit.
double LineStep(double Range, double Given) {
  double step = Given;
  if (!(step > 0)) {
    step = 1;
    double k = 1;
    while (Range * k < 1) {
      k *= 10;
      step = 1 / k;
    }
  }
  while (Range / step > MaxGraticuleLines) step *= 10;
  return step;
}

}  // namespace

TPoint TGeoMap::ControlToMapImage(TPoint P) const {
  return {RoundI(P.X / magnification_) + top_left_.X, RoundI(P.Y / magnification_) + top_left_.Y};
}

TPoint TGeoMap::MapImageToControl(TPoint P) const {
  return {ClampCoord(std::nearbyint((double(P.X) - top_left_.X) * magnification_)),
          ClampCoord(std::nearbyint((double(P.Y) - top_left_.Y) * magnification_))};
}

TPoint TGeoMap::PositionToControl(double Lat, double Long, bool& Valid) const {
  int x = 0, y = 0;
  Valid = CalcPixelCoords(Lat, Long, x, y);
  return Valid ? MapImageToControl({x, y}) : TPoint{0, 0};
}

void TGeoMap::Paint() {
  if (suppress_paint_) return;
  ConstructInternalMapImg();
  Canvas()->SetCopyMode(cmSrcCopy);
  Canvas()->CopyRect(Rect(0, 0, PicW(), PicH()), work_bitmap_->Canvas(),
                     Rect(0, 0, PicW(), PicH()));
}

void TGeoMap::ConstructInternalMapImg() {
  const int w = PicW(), h = PicH();
  if (work_bitmap_->Width() < w || work_bitmap_->Height() < h)
    work_bitmap_->SetSize(std::max(work_bitmap_->Width(), w), std::max(work_bitmap_->Height(), h));
  TCanvas* c = work_bitmap_->Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetMode(pmCopy);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color_backgnd_);
  c->Pen()->SetColor(color_backgnd_);
  if (ComponentState().Contains(csDesigning) || map_img_file_.empty()) {
    c->FillRect(Rect(0, 0, w, h));
    c->Font()->SetColor(color_frame_);
    c->TextOut(10, 10, empty_msg_);
  } else if (Visible()) {
    // Where the map covers the whole window the background would be painted over at once.
    const double m = magnification_;
    const bool covered = !map_bitmap_->Empty() && top_left_.X >= 0 && top_left_.Y >= 0 &&
                         top_left_.X + w / m <= map_img_width_ && top_left_.Y + h / m <= map_img_height_;
    if (!covered) c->FillRect(Rect(0, 0, w, h));
    DrawMapWindow(c);
    if (OnBeforeRenderData) OnBeforeRenderData(this, c);
    DrawGraticule(c);
    DrawLandMarks(c);
    if (OnDataRendered) OnDataRendered(this, c);
    DrawHighLight(c);
  }
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetStyle(psSolid);
  c->Brush()->SetStyle(bsClear);
  DrawFrame(c, frame_style_, 0, 0, w - 1, h - 1, clWhite, clSilver, clGray, clBlack, color_frame_);
  c->Brush()->SetStyle(bsSolid);
}

// ---- the map window --------------------------------------------------------------------------

void TGeoMap::DrawMapWindow(TCanvas* c) {
  if (map_bitmap_->Empty()) return;
  const double m = magnification_;
  const int w = PicW(), h = PicH();
  if ((cache_mag_ != m || cache_anti_alias_ != anti_alias_) && m < cache_mag_limit_) {
    const int cw = std::max(1, RoundI(map_img_width_ * m));
    const int ch = std::max(1, RoundI(map_img_height_ * m));
    cache_bitmap_->SetSize(cw, ch);
    cache_bitmap_->Canvas()->SetStretchBltMode(anti_alias_ ? sbmHalftone : sbmColorOnColor);
    cache_bitmap_->Canvas()->StretchDraw(Rect(0, 0, cw, ch), map_bitmap_.get());
    cache_mag_ = m;
    cache_anti_alias_ = anti_alias_;
  }
  if (cache_mag_ == m && cache_anti_alias_ == anti_alias_ && m < cache_mag_limit_) {
    const int sx = RoundI(m * top_left_.X), sy = RoundI(m * top_left_.Y);
    c->SetStretchBltMode(sbmColorOnColor);
    c->CopyRect(Rect(0, 0, w, h), cache_bitmap_->Canvas(), Rect(sx, sy, sx + w, sy + h));
  } else {
    c->SetStretchBltMode(anti_alias_ ? sbmHalftone : sbmColorOnColor);
    c->CopyRect(Rect(0, 0, w, h), map_bitmap_->Canvas(),
                Rect(top_left_.X, top_left_.Y, RoundI(w / m + top_left_.X),
                     RoundI(h / m + top_left_.Y)));
  }
}

// ---- graticule -------------------------------------------------------------------------------

void TGeoMap::DrawCalibMarker(TCanvas* c, TPoint P) {
  const int a = P.X, b = P.Y;
  c->Pen()->SetColor(color_calib_points_);
  c->MoveTo(a - 8, b);
  c->LineTo(a + 8, b);
  c->MoveTo(a, b - 8);
  c->LineTo(a, b + 8);
  for (int d : {8, 9, 10}) {
    c->Pen()->SetColor(d == 9 ? clWhite : color_calib_points_);
    c->Polyline({{a - d, b}, {a, b - d}, {a + d, b}, {a, b + d}, {a - d, b}});
  }
}

void TGeoMap::DrawGraticule(TCanvas* c) {
  if (show_graticule_ == sgNone) return;
  const bool lines = show_graticule_ == sgLines || show_graticule_ == sgPointsAndLines;
  const bool points = show_graticule_ == sgPoints || show_graticule_ == sgPointsAndLines ||
                      (calib_model_ == cmUTM && show_graticule_ == sgPointsAndUTMGrid);
  const bool utmGrid = show_graticule_ == sgUTMGrid || show_graticule_ == sgPointsAndUTMGrid;
  c->Pen()->SetColor(color_graticule_);
  c->Brush()->SetStyle(bsClear);
  switch (calib_model_) {
    case cmParabolicIp:
      DrawParabolicGraticule(c, lines, points);
      return;
    case cmUndefined:
      return;
    default:
      break;
  }
  const int n = calib_.NumCalQuads;
  const bool enough = calib_model_ == cmBiquadraticPn ? n > 5 : n > 2;
  if (lines && enough) DrawDegreeGraticule(c);
  if (calib_model_ == cmUTM && utmGrid && n > 2) DrawUTMGrid(c);
  if (points)
    for (int i = 0; i < n; ++i) {
      const TCalQuad& q = calib_.CalQuads[size_t(i)];
      DrawCalibMarker(c, MapImageToControl({q.MapX, q.MapY}));
    }
}

// Lines of fewer than three points have no parabola and are left out.
void TGeoMap::DrawParabolicGraticule(TCanvas* c, bool Lines, bool Points) {
  for (int i = 0; i < calib_.NumCalLines; ++i) {
    const TCalibLine& line = calib_.CalLines[size_t(i)];
    if (Lines && line.NumPoints >= 3) {
      TCurveFit fit(nullptr);
      for (int k = 0; k < line.NumPoints; ++k) {
        const TPoint p = line.CalPoints[size_t(k)];
        if (line.LineType == gtlParallel) fit.EnterStatValue(p.X, p.Y);
        else fit.EnterStatValue(p.Y, p.X);
      }
      double a0 = 0, a1 = 0, a2 = 0, q = 0;
      fit.CalcParabolFit(a0, a1, a2, q);
      c->Pen()->SetColor(color_graticule_);
      std::vector<TPoint> pts;
      const bool parallel = line.LineType == gtlParallel;
      // Across the window, but never beyond the image: a tiny magnification is a wide window.
      const int first = parallel ? top_left_.X : top_left_.Y;
      const int extent = parallel ? map_img_width_ : map_img_height_;
      const int from = std::max(first, 0);
      const double to = std::min<double>(first + (parallel ? PicW() : PicH()) / magnification_, extent + 1);
      for (int t = from; t < to; ++t) {
        const int u = RoundI(a0 + a1 * t + a2 * double(t) * t);
        pts.push_back(MapImageToControl(parallel ? TPoint{t, u} : TPoint{u, t}));
      }
      if (pts.size() >= 2) c->Polyline(pts);
    }
    if (Points)
      for (int k = 0; k < line.NumPoints; ++k)
        DrawCalibMarker(c, MapImageToControl(line.CalPoints[size_t(k)]));
  }
}

void TGeoMap::DrawDegreeGraticule(TCanvas* c) {
  const TCornerArray& k = calib_.Corners;
  const double latLow = std::min(k[gcoBottomLeft].Latit, k[gcoBottomRight].Latit);
  const double latHigh = std::max(k[gcoTopLeft].Latit, k[gcoTopRight].Latit);
  const double longLow = std::min(k[gcoTopLeft].Longit, k[gcoBottomLeft].Longit);
  const double longHigh = std::max(k[gcoTopRight].Longit, k[gcoBottomRight].Longit);
  const double latRange = latHigh - latLow, longRange = longHigh - longLow;
  // An empty or broken extent has no lines (and would give the step search no end).
  if (!(latRange > 0) || !(longRange > 0) || !std::isfinite(latRange) || !std::isfinite(longRange))
    return;
  int nPar = 10, nMer = 10;
  if (calib_model_ == cmBiquadraticPn || calib_model_ == cmMillerCylindrical) nPar = nMer = 100;
  if (calib_model_ == cmConicConformal) {
    nPar = 100;
    nMer = 1;
  }
  c->Pen()->SetColor(color_graticule_);
  // One line of constant value from Low to High of the other coordinate, in n pieces.
  auto drawLine = [&](bool Parallel, double Value, double Low, double High, int Pieces) {
    std::vector<TPoint> pts;
    for (int i = 0; i <= Pieces; ++i) {
      const double t = Low + (High - Low) * i / Pieces;
      bool ok = false;
      const TPoint p = Parallel ? PositionToControl(Value, t, ok) : PositionToControl(t, Value, ok);
      if (ok) pts.push_back(p);
    }
    if (pts.size() >= 2) c->Polyline(pts);
  };
  const double latStep = LineStep(latRange, grat_line_dist_);
  for (double lat = std::trunc(latLow / latStep) * latStep; lat < latHigh; lat += latStep)
    drawLine(true, lat, longLow, longHigh, nPar);
  const double longStep = LineStep(longRange, grat_line_dist_);
  for (double lon = std::trunc(longLow / longStep) * longStep; lon < longHigh; lon += longStep)
    drawLine(false, lon, latLow, latHigh, nMer);
}

void TGeoMap::DrawUTMGrid(TCanvas* c) {
  const TCornerArray& k = calib_.Corners;
  std::array<double, 4> north{}, east{};
  for (size_t i = 0; i < 4; ++i)
    if (!ToMapUTM(k[i].Latit, k[i].Longit, north[i], east[i])) return;
  double step = utm_grid_dist_ >= 1 ? utm_grid_dist_
                                    : std::max(1.0, Round125((north[gcoTopLeft] - north[gcoBottomLeft]) / 10));
  const double nRange = std::fabs(north[gcoTopLeft] - north[gcoBottomLeft]) + step;
  const double eRange = std::fabs(east[gcoBottomRight] - east[gcoBottomLeft]);
  if (!std::isfinite(nRange) || !std::isfinite(eRange) || !(step > 0)) return;
  while (nRange / step > MaxGraticuleLines || eRange / step > MaxGraticuleLines) step *= 10;
  // The image's own rectangle on the control, wherever the view stands.
  const TPoint lo = MapImageToControl({0, 0}), hi = MapImageToControl({map_img_width_, map_img_height_});
  c->Pen()->SetColor(color_graticule_);
  TLineseg seg(nullptr);
  auto drawThrough = [&](TPoint P1, TPoint P2) {
    double x1, y1, x2, y2;
    if (!seg.LineFrom2Points(P1.X, P1.Y, P2.X, P2.Y)) return;
    if (!seg.ClipBox(lo.X, lo.Y, hi.X, hi.Y, x1, y1, x2, y2)) return;
    c->MoveTo(RoundI(x1), RoundI(y1));
    c->LineTo(RoundI(x2), RoundI(y2));
  };
  for (double nv = std::trunc(north[gcoBottomLeft] / step) * step; nv < north[gcoTopLeft] + step;
       nv += step)
    drawThrough(MapImageToControl({0, CalcUTMyFromNorthingX(0, nv)}),
                MapImageToControl({map_img_width_, CalcUTMyFromNorthingX(map_img_width_, nv)}));
  for (double ev = std::trunc(east[gcoBottomLeft] / step) * step; ev < east[gcoBottomRight];
       ev += step)
    drawThrough(MapImageToControl({CalcUTMxFromEastingY(0, ev), 0}),
                MapImageToControl({CalcUTMxFromEastingY(map_img_height_, ev), map_img_height_}));
}

// ---- landmarks -------------------------------------------------------------------------------

void TGeoMap::DrawCaption(TCanvas* c, TPoint P, const TLMTextProperties& Caption) {
  c->Brush()->SetColor(Caption.BGColor);
  c->Brush()->SetStyle(Caption.Transparent ? bsClear : bsSolid);
  TFont* f = c->Font();
  f->SetColor(Caption.FGColor);
  f->SetSize(Caption.Size);
  f->SetStyle(Caption.FontStyles);
  f->SetName(Caption.FontName);
  f->SetOrientation(Caption.Direction * 10);
  const TSize extent = c->TextExtent(Caption.Text);
  const int hw = extent.cx / 2, hh = extent.cy / 2;
  const int H = Caption.HAlignment == taLeftJustify ? 0 : Caption.HAlignment == taCenter ? hw : 2 * hw;
  const int V = Caption.VAlignment == taAlignTop ? 0 : Caption.VAlignment == taAlignBottom ? hh : 2 * hh;
  const double d = Caption.Direction * M_PI / 180;
  c->TextOut(P.X + Caption.dx + RoundI(-H * std::cos(d) - V * std::sin(d)),
             P.Y + Caption.dy + RoundI(H * std::sin(d) - V * std::cos(d)), Caption.Text);
  f->SetOrientation(0);
}

void TGeoMap::DrawLandMarks(TCanvas* c) {
  const int w = PicW(), h = PicH();
  double p = 1;
  if (num_lm_ > lm_random_threshold_) {
    TCornerArray view;
    const std::array<TPoint, 4> px{TPoint{0, 0}, TPoint{0, h}, TPoint{w, h}, TPoint{w, 0}};
    for (size_t i = 0; i < 4; ++i) {
      bool v1 = false, v2 = false;
      const TPoint ip = ControlToMapImage(px[i]);
      view[i] = {CalcLatitude(ip.X, ip.Y, v1), CalcLongitude(ip.X, ip.Y, v2)};
    }
    int inside = 0;
    for (int i = 0; i < num_lm_; ++i) {
      const TLandMark& l = lm_[size_t(i)];
      if (class_visible_[l.ClassFlag] && PositionInMap(l.Latitude, l.Longitude, view)) ++inside;
    }
    if (inside > lm_random_threshold_) p = double(lm_random_threshold_) / inside;
  }
  for (int i = 0; i < num_lm_; ++i) {
    const TLandMark& l = lm_[size_t(i)];
    if (!class_visible_[l.ClassFlag] || !BRandom(p)) continue;
    bool ok = false;
    const TPoint cp = PositionToControl(l.Latitude, l.Longitude, ok);
    if (!ok) continue;
    bool handled = false;
    if (OnDrawLandmark) OnDrawLandmark(this, handled, c, cp, l);
    if (handled || cp.X <= 0 || cp.X >= w || cp.Y <= 0 || cp.Y >= h) continue;
    const TSymbolProperties& s = l.SymbolProps;
    DrawLandMarkSymbolOnCanvas(c, cp.X, cp.Y, s.Kind, s.FGColor, s.BGColor, s.Size, s.Direction,
                               s.Length, s.Transparent);
    if (!l.Caption.Text.empty()) DrawCaption(c, cp, l.Caption);
  }
}

void TGeoMap::DrawHighLight(TCanvas* c) {
  if (highlight_lm_ < 1 || highlight_lm_ > num_lm_) return;
  const TLandMark& l = lm_[size_t(highlight_lm_) - 1];
  if (!class_visible_[l.ClassFlag]) return;
  bool ok = false;
  const TPoint cp = PositionToControl(l.Latitude, l.Longitude, ok);
  if (!ok) return;
  bool handled = false;
  if (OnDrawLandmark) OnDrawLandmark(this, handled, c, cp, l);
  if (handled || cp.X <= 0 || cp.X >= PicW() || cp.Y <= 0 || cp.Y >= PicH()) return;
  const TSymbolProperties& s = l.SymbolProps;
  DrawLandMarkSymbolOnCanvas(c, cp.X, cp.Y, s.Kind, highlight_fg_, highlight_bg_, s.Size,
                             s.Direction, s.Length, highlight_transparent_);
}

// ---- copies and printing ---------------------------------------------------------------------

bool TGeoMap::CopyToBMP(TBitmap* DestBmp, TPoint TopLeft, double MagFact, int PosHoriz,
                        int PosVert, int Width, int Height) {
  // Bounded like a map image, so that a print scale cannot ask for gigabytes.
  constexpr int64_t kMaxPixels = 64000000;
  if (DestBmp == nullptr || Width < 1 || Height < 1 || int64_t(Width) * Height > kMaxPixels ||
      !(MagFact > 0) || !std::isfinite(MagFact))
    return false;
  const TPoint savedTopLeft = top_left_;
  const double savedMag = magnification_;
  const double savedCache = cache_mag_;
  top_left_ = TopLeft;
  magnification_ = MagFact;
  pic_w_ = Width;
  pic_h_ = Height;
  auto picture = std::make_unique<TBitmap>();
  std::swap(picture, work_bitmap_);
  // The view comes back whatever the build does.
  auto restore = [&] {
    std::swap(picture, work_bitmap_);
    pic_w_ = pic_h_ = -1;
    top_left_ = savedTopLeft;
    magnification_ = savedMag;
  };
  try {
    ConstructInternalMapImg();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  if (cache_mag_ != savedCache) EmptyCache();  // built for the copy's scale, not the view's
  DestBmp->Canvas()->CopyRect(Rect(PosHoriz, PosVert, PosHoriz + Width, PosVert + Height),
                              picture->Canvas(), Rect(0, 0, Width, Height));
  return true;
}

void TGeoMap::CalcExtentsOfPrint(const TRect& MapWindow, double Scale, int& Width,
                                 int& Height) const {
  Width = RoundI(std::abs(MapWindow.Right - MapWindow.Left) * Scale);
  Height = RoundI(std::abs(MapWindow.Bottom - MapWindow.Top) * Scale);
}

void TGeoMap::CopyToOpenPrinter(TPoint TopLeft, double Scale, int PosHoriz, int PosVert,
                                int Width, int Height) {
  TBitmap bmp;
  if (Width < 1 || Height < 1 || int64_t(Width) * Height > 64000000) return;
  bmp.SetSize(Width, Height);
  if (CopyToBMP(&bmp, TopLeft, Scale, 0, 0, Width, Height)) PrintBitmap(&bmp, PosHoriz, PosVert);
}

void TGeoMap::CopyToOpenPrinter(const TRect& MapWindow, double Scale, int PosHoriz,
                                int PosVert) {
  int w = 0, h = 0;
  CalcExtentsOfPrint(MapWindow, Scale, w, h);
  CopyToOpenPrinter({std::min(MapWindow.Left, MapWindow.Right), std::min(MapWindow.Top, MapWindow.Bottom)},
                    Scale, PosHoriz, PosVert, w, h);
}

void TGeoMap::CopyToOpenPrinter(int& x, int& y, double ScaleF) {
  if (!(ScaleF > 0) || !std::isfinite(ScaleF)) return;
  const int w = RoundI(Width() * ScaleF), h = RoundI(Height() * ScaleF);
  CopyToOpenPrinter(top_left_, magnification_ * ScaleF, x, y, w, h);
  y += h;
}

void TGeoMap::PrintIt(double ScaleF) {
  Printer().BeginDoc();
  int x = 0, y = 0;
  CopyToOpenPrinter(x, y, ScaleF);
  Printer().EndDoc();
}

}  // namespace quor
