// The map's picture: the visible window of the map (served from a reduced copy below the cache
// limit), the graticule or UTM grid of the calibration, calibration point markers, sampled
// landmarks with their captions, the highlighted landmark and the frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


#include "base/Quor_quorbase_draw.h"
#include "geo/Quor_geomap.h"
#include "math/Quor_lineseg.h"
#include "math/Quor_math1.h"
#include "math/Quor_math2.h"
#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/Printer.h"

namespace quor {

namespace {

// Control coordinates far outside the window are held where the canvas still clips them.
int ClampCoord(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8));
}

// Halves to even, as Round does; NaN gives 0.
int RoundI(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(v, -2.0e9, 2.0e9)));
}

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

// PositionInMap for many positions and one quadrilateral: the edges' differences, which do not
// depend on the position, are taken once; the rest is the same arithmetic in the same order.
class TQuadTest {
 public:
  explicit TQuadTest(const TCornerArray& C) {
    for (size_t i = 0; i < 4; ++i) {
      const TCoords& p = C[i == 0 ? 3 : i - 1];
      const TCoords& q = C[i == 0 ? 0 : i];
      edge_[i] = {q.Latit, q.Longit, p.Latit - q.Latit, p.Longit - q.Longit};
    }
  }
  bool Inside(double Lat, double Long) const {
    const double ref = S(edge_[0], Lat, Long);
    return ref * S(edge_[1], Lat, Long) > 0 && ref * S(edge_[2], Lat, Long) > 0 &&
           ref * S(edge_[3], Lat, Long) > 0;
  }
  // The positions of visible classes inside, two at a time where the processor has the
  // registers (each lane does the scalar operations, so the count is the same).
  int CountInside(const double* Lat, const double* Long, const uint8_t* Class, size_t N,
                  const bool* Visible) const {
    int count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    auto s = [](const TEdge& E, __m128d la, __m128d lo) {
      return _mm_add_pd(_mm_mul_pd(_mm_sub_pd(_mm_set1_pd(E.QLong), lo), _mm_set1_pd(E.DLat)),
                        _mm_mul_pd(_mm_set1_pd(E.DLong), _mm_sub_pd(la, _mm_set1_pd(E.QLat))));
    };
    for (; i + 2 <= N; i += 2) {
      const __m128d la = _mm_loadu_pd(Lat + i), lo = _mm_loadu_pd(Long + i);
      const __m128d ref = s(edge_[0], la, lo);
      __m128d in = _mm_cmpgt_pd(_mm_mul_pd(ref, s(edge_[1], la, lo)), zero);
      in = _mm_and_pd(in, _mm_cmpgt_pd(_mm_mul_pd(ref, s(edge_[2], la, lo)), zero));
      in = _mm_and_pd(in, _mm_cmpgt_pd(_mm_mul_pd(ref, s(edge_[3], la, lo)), zero));
      const int m = _mm_movemask_pd(in);
      count += ((m & 1) && Visible[Class[i]]) + ((m >> 1) && Visible[Class[i + 1]]);
    }
#endif
    for (; i < N; ++i) count += Visible[Class[i]] && Inside(Lat[i], Long[i]);
    return count;
  }

 private:
  struct TEdge {
    double QLat, QLong, DLat, DLong;
  };
  static double S(const TEdge& E, double Lat, double Long) {
    return (E.QLong - Long) * E.DLat + E.DLong * (Lat - E.QLat);
  }
  std::array<TEdge, 4> edge_;
};

// ---- what repaints reuse --------------------------------------------------------------------

// A symbol as the pixels it paints, drawn once off screen: a symbol drawn with a solid pen in
// copy mode paints the same colours whatever lies below, so copying them is drawing it. The
// canvas state the drawing leaves behind is kept too and put back after each copy.
struct TSymbolStamp {
  struct TRun {
    int Dy, Dx, Count;
    size_t First;  // into Pixels
  };
  bool Direct = true;  // too large to keep, or a symbol that paints nothing: drawn on the canvas
  int Radius = 0;
  std::vector<TRun> Runs;
  std::vector<uint32_t> Pixels;
  TColor PenColor = clBlack;
  bool BrushSet = false;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = bsSolid;
  bool PenMoved = false;
  TPoint PenPos{0, 0};  // from the symbol's centre
};

struct TSymbolKey {
  TSymbolProperties S;
  int PenWidth;
  bool operator==(const TSymbolKey& K) const {
    return S.Kind == K.S.Kind && S.Size == K.S.Size && S.FGColor == K.S.FGColor &&
           S.BGColor == K.S.BGColor && S.Transparent == K.S.Transparent &&
           S.Direction == K.S.Direction && S.Length == K.S.Length && PenWidth == K.PenWidth;
  }
};

struct TSymbolKeyHash {
  size_t operator()(const TSymbolKey& K) const {
    uint64_t h = K.S.Kind;
    for (uint64_t v : {uint64_t(uint32_t(K.S.Size)), uint64_t(K.S.FGColor), uint64_t(K.S.BGColor),
                       uint64_t(K.S.Transparent), uint64_t(uint32_t(K.S.Direction)),
                       uint64_t(uint32_t(K.S.Length)), uint64_t(uint32_t(K.PenWidth))})
      h = (h ^ v) * 0x100000001B3ull;
    return size_t(h);
  }
};

// Symbols and captions beyond these counts are dropped and made again as needed, so that a map
// of ever new captions keeps a bounded cache.
constexpr size_t kMaxStamps = 4096;
constexpr size_t kMaxCaptionRuns = 65536;
// Symbols reaching further from their centre are drawn on the canvas each time.
constexpr int kMaxStampRadius = 64;

const TPoint kNoPenPos{-1000000, -1000000};

TSymbolStamp MakeStamp(const TSymbolKey& K) {
  TSymbolStamp st;
  const TSymbolProperties& s = K.S;
  if (s.Kind == lmUserDef) return st;
  const int64_t reach = std::max<int64_t>(std::llabs(s.Size), std::llabs(s.Length)) + K.PenWidth + 4;
  if (reach > kMaxStampRadius) return st;
  const int r = static_cast<int>(reach), n = 2 * r + 1;
  // Drawn on black and on white: a pixel the symbol paints shows the same colour on both.
  TBitmap on[2] = {TBitmap(n, n), TBitmap(n, n)};
  for (int k = 0; k < 2; ++k) {
    TCanvas* c = on[k].Canvas();
    c->Brush()->SetColor(k == 0 ? TColor(0x000000) : TColor(0xFFFFFF));
    c->FillRect(Rect(0, 0, n, n));
    c->Pen()->SetWidth(K.PenWidth);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetMode(pmCopy);
    // A clear brush, so that any fill the symbol sets up shows as a change.
    c->Brush()->SetStyle(bsClear);
    bool brushSet = false;
    c->Brush()->OnChange = [&](TObject*) { brushSet = true; };
    c->MoveTo(kNoPenPos.X, kNoPenPos.Y);
    DrawLandMarkSymbolOnCanvas(c, r, r, s.Kind, s.FGColor, s.BGColor, s.Size, s.Direction,
                               s.Length, s.Transparent);
    c->Brush()->OnChange = nullptr;
    st.PenColor = c->Pen()->Color();
    st.BrushSet = brushSet;
    st.BrushColor = c->Brush()->Color();
    st.BrushStyle = c->Brush()->Style();
    st.PenMoved = c->PenPos().X != kNoPenPos.X || c->PenPos().Y != kNoPenPos.Y;
    st.PenPos = {c->PenPos().X - r, c->PenPos().Y - r};
  }
  const TPixelSurface a = on[0].Canvas()->Target(), b = on[1].Canvas()->Target();
  for (int y = 0; y < n; ++y) {
    const uint32_t* ra = a.Row(y);
    const uint32_t* rb = b.Row(y);
    for (int x = 0; x < n;) {
      if (ra[x] != rb[x]) {
        ++x;
        continue;
      }
      // Paint on the border may mean paint beyond it: such a symbol is drawn directly.
      if (y == 0 || y == n - 1 || x == 0) return TSymbolStamp{};
      const int x0 = x;
      while (x < n && ra[x] == rb[x]) ++x;
      if (x == n) return TSymbolStamp{};
      st.Runs.push_back({y - r, x0 - r, x - x0, st.Pixels.size()});
      st.Pixels.insert(st.Pixels.end(), ra + x0, ra + x);
    }
  }
  st.Direct = st.Runs.empty();
  st.Radius = r;
  return st;
}

// Where stamps are copied to: the canvas's pixels, origin and visible part in device pixels.
struct TStampTarget {
  TPixelSurface Surface;
  int64_t OX = 0, OY = 0, Left = 0, Top = 0, Right = 0, Bottom = 0;
};

TStampTarget StampTarget(TCanvas* c) {
  TStampTarget t;
  t.Surface = c->Target();
  const TRect clip = c->ClipRect();
  t.OX = c->Origin().X;
  t.OY = c->Origin().Y;
  t.Left = int64_t(clip.Left) + t.OX;
  t.Right = int64_t(clip.Right) + t.OX;
  t.Top = int64_t(clip.Top) + t.OY;
  t.Bottom = int64_t(clip.Bottom) + t.OY;
  return t;
}

struct TCaptionRun {
  fontengine::TTextRunPtr Run;  // null: drawn by the canvas's own text output
  TSize Extent;
  // What it was made from, so that a landmark's slot can be checked without a lookup.
  std::string Text, FontName;
  int Height = 0, Direction = 0, Styles = 0;
};

}  // namespace

struct TGeoMap::TPaintCaches {
  std::vector<double> Lat, Long;  // of each landmark, apart so that two go in one register
  std::vector<uint8_t> Class;
  std::unordered_map<TSymbolKey, TSymbolStamp, TSymbolKeyHash> Stamps;
  // The stamp used last: neighbouring landmarks mostly share their symbol.
  std::optional<TSymbolKey> LastKey;
  const TSymbolStamp* LastStamp = nullptr;
  std::unordered_map<std::string, TCaptionRun> Captions;
  std::vector<const TCaptionRun*> CaptionSlot;  // per landmark: its caption when last drawn
  // The landmarks of this paint to draw, in order, with what drawing them needs at hand.
  struct TPick {
    int Index;
    TPoint At;
    TSymbolProperties Symbol;
    bool Caption;
  };
  std::vector<TPick> Picked;
  // The count inside the window the last sampling found, kept while neither the window, the
  // visible classes nor the list change: a repaint of the same view does not count again.
  bool CountValid = false;
  TCornerArray CountView{};
  std::array<bool, 256> CountClasses{};
  int CountInside = 0;
  bool PickedEarly = false;  // Picked made before the map was drawn, for this paint
  bool TargetFixed = false;  // while set, Target holds for every stamp
  TStampTarget Target;
  std::string Key;  // reused for each caption lookup, so that a hit allocates nothing
};

TGeoMap::TPaintCaches& TGeoMap::PaintCaches() {
  if (!paint_caches_) paint_caches_ = std::make_shared<TPaintCaches>();
  return *paint_caches_;
}

TGeoMap::TPaintCaches& TGeoMap::PackedLandMarks() {
  TPaintCaches& pc = PaintCaches();
  if (!lm_spots_valid_ || pc.Lat.size() != size_t(num_lm_)) {
    pc.Lat.resize(size_t(num_lm_));
    pc.Long.resize(size_t(num_lm_));
    pc.Class.resize(size_t(num_lm_));
    pc.CaptionSlot.assign(size_t(num_lm_), nullptr);
    pc.CountValid = false;
    for (size_t i = 0; i < size_t(num_lm_); ++i) {
      pc.Lat[i] = lm_[i].Latitude;
      pc.Long[i] = lm_[i].Longitude;
      pc.Class[i] = lm_[i].ClassFlag;
    }
    lm_spots_valid_ = true;
  }
  return pc;
}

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
    // Without handlers in between, the landmarks are chosen first: that streams through the
    // whole list, and the picture's pixels then stay in the processor's caches for drawing.
    if (!OnBeforeRenderData && !OnDrawLandmark) {
      TPaintCaches& pc = PackedLandMarks();
      PickLandMarks(pc);
      pc.PickedEarly = true;
    }
    DrawMapWindow(c, !covered);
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

void TGeoMap::DrawMapWindow(TCanvas* c, bool Background) {
  const double m = magnification_;
  const int w = PicW(), h = PicH();
  if (map_bitmap_->Empty()) {
    if (Background) c->FillRect(Rect(0, 0, w, h));
    return;
  }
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
    // A plain copy paints exactly where the cache lies: the background goes only around it.
    const TRect inner = Rect(std::max(0, -sx), std::max(0, -sy),
                             int(std::min<int64_t>(w, int64_t(cache_bitmap_->Width()) - sx)),
                             int(std::min<int64_t>(h, int64_t(cache_bitmap_->Height()) - sy)));
    if (Background) {
      if (c->CopyMode() != cmSrcCopy || inner.Left >= inner.Right || inner.Top >= inner.Bottom) {
        c->FillRect(Rect(0, 0, w, h));
      } else {
        c->FillRect(Rect(0, 0, w, inner.Top));
        c->FillRect(Rect(0, inner.Bottom, w, h));
        c->FillRect(Rect(0, inner.Top, inner.Left, inner.Bottom));
        c->FillRect(Rect(inner.Right, inner.Top, w, inner.Bottom));
      }
    }
    c->SetStretchBltMode(sbmColorOnColor);
    c->CopyRect(Rect(0, 0, w, h), cache_bitmap_->Canvas(), Rect(sx, sy, sx + w, sy + h));
  } else {
    if (Background) c->FillRect(Rect(0, 0, w, h));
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

void TGeoMap::DrawSymbol(TCanvas* c, TPoint P, const TSymbolProperties& s) {
  TPen* pen = c->Pen();
  const bool stampable = c->Kind() == ckBitmap && c->HasTarget() && pen->Style() == psSolid &&
                         pen->Mode() == pmCopy && c->Brush()->Bitmap() == nullptr;
  const TSymbolStamp* st = nullptr;
  if (stampable) {
    TPaintCaches& pc = PaintCaches();
    const TSymbolKey key{s, pen->Width()};
    if (!pc.LastKey || !(*pc.LastKey == key)) {
      auto it = pc.Stamps.find(key);
      if (it == pc.Stamps.end()) {
        if (pc.Stamps.size() >= kMaxStamps) pc.Stamps.clear();
        it = pc.Stamps.emplace(key, MakeStamp(key)).first;
      }
      pc.LastKey = key;
      pc.LastStamp = &it->second;
    }
    st = pc.LastStamp;
  }
  if (st == nullptr || st->Direct) {
    DrawLandMarkSymbolOnCanvas(c, P.X, P.Y, s.Kind, s.FGColor, s.BGColor, s.Size, s.Direction,
                               s.Length, s.Transparent);
    return;
  }
  TPaintCaches& pc = PaintCaches();
  const TStampTarget here = pc.TargetFixed ? TStampTarget{} : StampTarget(c);
  const TStampTarget& to = pc.TargetFixed ? pc.Target : here;
  const TPixelSurface& t = to.Surface;
  const int64_t cl = to.Left, cr = to.Right, ct = to.Top, cb = to.Bottom;
  const int64_t px = int64_t(P.X) + to.OX, py = int64_t(P.Y) + to.OY;
  const int64_t r = st->Radius;
  if (px - r >= cl && px + r < cr && py - r >= ct && py + r < cb) {
    // Wholly visible, as nearly every symbol is: no run needs cutting.
    uint32_t* centre = t.Row(int(py)) + px;
    const uint32_t* pixels = st->Pixels.data();
    for (const TSymbolStamp::TRun& run : st->Runs) {
      uint32_t* dst = centre + ptrdiff_t(run.Dy) * t.Stride + run.Dx;
      const uint32_t* src = pixels + run.First;
      for (int k = 0; k < run.Count; ++k) dst[k] = src[k];
    }
  } else {
    for (const TSymbolStamp::TRun& run : st->Runs) {
      const int64_t y = py + run.Dy;
      if (y < ct || y >= cb) continue;
      const int64_t x0 = std::max(px + run.Dx, cl), x1 = std::min(px + run.Dx + run.Count, cr);
      if (x0 >= x1) continue;
      // Runs are a few pixels long: a plain loop beats a call to memcpy.
      uint32_t* dst = t.Row(int(y)) + x0;
      const uint32_t* src = st->Pixels.data() + run.First + (x0 - px - run.Dx);
      for (int64_t k = 0, m = x1 - x0; k < m; ++k) dst[k] = src[k];
    }
  }
  pen->SetColor(st->PenColor);
  if (st->BrushSet) {
    c->Brush()->SetColor(st->BrushColor);
    c->Brush()->SetStyle(st->BrushStyle);
  }
  if (st->PenMoved) c->MoveTo(P.X + st->PenPos.X, P.Y + st->PenPos.Y);
}

void TGeoMap::DrawCaption(TCanvas* c, TPoint P, const TLMTextProperties& Caption, int Slot) {
  c->Brush()->SetColor(Caption.BGColor);
  c->Brush()->SetStyle(Caption.Transparent ? bsClear : bsSolid);
  TFont* f = c->Font();
  f->SetColor(Caption.FGColor);
  f->SetSize(Caption.Size);
  f->SetStyle(Caption.FontStyles);
  f->SetName(Caption.FontName);
  // A bitmap's text is laid out once per text and font and then only blended on repaints.
  const TCaptionRun* cached = nullptr;
  if (c->Kind() == ckBitmap) {
    TPaintCaches& pc = PaintCaches();
    const TFontStyles fs = f->Style();
    const int styles = int(fs.Contains(fsBold)) | int(fs.Contains(fsItalic)) << 1 |
                       int(fs.Contains(fsUnderline)) << 2 | int(fs.Contains(fsStrikeOut)) << 3;
    auto same = [&](const TCaptionRun& r) {
      return r.Height == f->Height() && r.Direction == Caption.Direction && r.Styles == styles &&
             r.Text == Caption.Text && r.FontName == f->Name();
    };
    const bool slotted = Slot >= 0 && size_t(Slot) < pc.CaptionSlot.size();
    if (slotted && pc.CaptionSlot[size_t(Slot)] && same(*pc.CaptionSlot[size_t(Slot)])) {
      cached = pc.CaptionSlot[size_t(Slot)];
    } else {
      std::string& key = pc.Key;
      const int values[3] = {f->Height(), Caption.Direction, styles};
      key.assign(reinterpret_cast<const char*>(values), sizeof(values));
      key += f->Name();
      key += '\0';
      key += Caption.Text;
      auto it = pc.Captions.find(key);
      if (it == pc.Captions.end()) {
        if (pc.Captions.size() >= kMaxCaptionRuns) {
          pc.Captions.clear();
          std::fill(pc.CaptionSlot.begin(), pc.CaptionSlot.end(), nullptr);
        }
        TFontSpec font = f->FontSpec();
        font.Escapement = Caption.Direction * 10;
        TCaptionRun run;
        run.Run = fontengine::LayoutTextRun(font, Caption.Text);
        run.Extent = {fontengine::TextWidth(font, Caption.Text),
                      fontengine::TextHeight(font, Caption.Text)};
        run.Text = Caption.Text;
        run.FontName = f->Name();
        run.Height = f->Height();
        run.Direction = Caption.Direction;
        run.Styles = styles;
        it = pc.Captions.emplace(key, std::move(run)).first;
      }
      cached = &it->second;
      if (slotted) pc.CaptionSlot[size_t(Slot)] = cached;
    }
    if (!cached->Run) cached = nullptr;
  }
  if (!cached) f->SetOrientation(Caption.Direction * 10);
  const TSize extent = cached ? cached->Extent : c->TextExtent(Caption.Text);
  const int hw = extent.cx / 2, hh = extent.cy / 2;
  const int H = Caption.HAlignment == taLeftJustify ? 0 : Caption.HAlignment == taCenter ? hw : 2 * hw;
  const int V = Caption.VAlignment == taAlignTop ? 0 : Caption.VAlignment == taAlignBottom ? hh : 2 * hh;
  const double d = Caption.Direction * M_PI / 180;
  const int x = P.X + Caption.dx + RoundI(-H * std::cos(d) - V * std::sin(d));
  const int y = P.Y + Caption.dy + RoundI(H * std::sin(d) - V * std::cos(d));
  if (cached) c->TextOutRun(x, y, *cached->Run);
  else c->TextOut(x, y, Caption.Text);
  f->SetOrientation(0);
}

// The probability each landmark of a visible class is drawn with: 1, or the threshold over the
// number of them inside the window when more than the threshold are.
double TGeoMap::SamplingProbability(TPaintCaches& pc) const {
  if (num_lm_ <= lm_random_threshold_) return 1;
  const int w = PicW(), h = PicH();
  TCornerArray view;
  const std::array<TPoint, 4> px{TPoint{0, 0}, TPoint{0, h}, TPoint{w, h}, TPoint{w, 0}};
  for (size_t i = 0; i < 4; ++i) {
    bool v1 = false, v2 = false;
    const TPoint ip = ControlToMapImage(px[i]);
    view[i] = {CalcLatitude(ip.X, ip.Y, v1), CalcLongitude(ip.X, ip.Y, v2)};
  }
  auto same = [](const TCornerArray& a, const TCornerArray& b) {
    for (size_t i = 0; i < 4; ++i)
      if (!(a[i].Latit == b[i].Latit && a[i].Longit == b[i].Longit)) return false;
    return true;
  };
  if (!pc.CountValid || !same(view, pc.CountView) || pc.CountClasses != class_visible_) {
    pc.CountInside = TQuadTest(view).CountInside(pc.Lat.data(), pc.Long.data(), pc.Class.data(),
                                                 size_t(num_lm_), class_visible_.data());
    pc.CountView = view;
    pc.CountClasses = class_visible_;
    pc.CountValid = true;
  }
  const int inside = pc.CountInside;
  return inside > lm_random_threshold_ ? double(lm_random_threshold_) / inside : 1;
}

// Which landmarks a paint without an OnDrawLandmark handler draws, and where: positions come
// from the packed copy, the draws are the platform generator's (one for each landmark of a
// visible class while sampling) taken without a call each, and only the chosen landmarks are
// looked up, fetched ahead of use.
void TGeoMap::PickLandMarks(TPaintCaches& pc) {
  const int w = PicW(), h = PicH();
  const double p = SamplingProbability(pc);
  std::vector<TPaintCaches::TPick>& picked = pc.Picked;
  picked.clear();
  const uint8_t* cls = pc.Class.data();
  const bool* visible = class_visible_.data();
  const bool all = std::all_of(class_visible_.begin(), class_visible_.end(), [](bool v) { return v; });
  auto pick = [&](int i) { picked.push_back({i, TPoint{}, TSymbolProperties{}, false}); };
  if (p < 1) {  // at 1 every draw would succeed, and none is taken
    // Drawn when seed / 2^32 < p, that is when seed < p * 2^32 (both sides scaled exactly),
    // that is when seed < ceil(p * 2^32) for a whole seed.
    const uint64_t below = static_cast<uint64_t>(std::ceil(p * 4294967296.0));
    uint32_t seed = static_cast<uint32_t>(RandSeed);
    if (all) {
      for (int i = 0; i < num_lm_; ++i) {
        seed = seed * 134775813u + 1u;
        if (seed < below) pick(i);
      }
    } else {
      for (int i = 0; i < num_lm_; ++i) {
        if (!visible[cls[i]]) continue;
        seed = seed * 134775813u + 1u;
        if (seed < below) pick(i);
      }
    }
    RandSeed = static_cast<int32_t>(seed);
  } else {
    for (int i = 0; i < num_lm_; ++i)
      if (visible[cls[i]]) pick(i);
  }
  constexpr size_t kAhead = 16;
  size_t kept = 0;
  for (size_t j = 0; j < picked.size(); ++j) {
    if (j + kAhead < picked.size()) {
      const size_t a = size_t(picked[j + kAhead].Index);
      __builtin_prefetch(&pc.Lat[a]);
      __builtin_prefetch(&pc.Long[a]);
      __builtin_prefetch(&lm_[a]);
      __builtin_prefetch(reinterpret_cast<const char*>(&lm_[a]) + 64);
    }
    const size_t k = size_t(picked[j].Index);
    bool ok = false;
    const TPoint cp = PositionToControl(pc.Lat[k], pc.Long[k], ok);
    if (!ok || cp.X <= 0 || cp.X >= w || cp.Y <= 0 || cp.Y >= h) continue;
    picked[kept++] = {int(k), cp, lm_[k].SymbolProps, !lm_[k].Caption.Text.empty()};
  }
  picked.resize(kept);
}

void TGeoMap::DrawLandMarks(TCanvas* c) {
  TPaintCaches& pc = PackedLandMarks();
  if (!OnDrawLandmark) {
    if (!pc.PickedEarly) PickLandMarks(pc);
    pc.PickedEarly = false;
    const TValueScope<bool> fixed(pc.TargetFixed, true);  // nothing else draws meanwhile
    pc.Target = StampTarget(c);
    // Captions prepared on earlier paints lie all over memory: each is fetched in steps ahead
    // of its turn (its slot, the prepared run, the run's pixels).
    const std::vector<TPaintCaches::TPick>& picked = pc.Picked;
    const size_t n = picked.size();
    auto slot = [&](size_t j) -> const TCaptionRun* {
      if (j >= n || !picked[j].Caption || size_t(picked[j].Index) >= pc.CaptionSlot.size())
        return nullptr;
      return pc.CaptionSlot[size_t(picked[j].Index)];
    };
    for (size_t j = 0; j < n; ++j) {
      if (const TCaptionRun* r = slot(j + 12)) __builtin_prefetch(r);
      if (const TCaptionRun* r = slot(j + 8); r && r->Run) __builtin_prefetch(r->Run.get());
      if (const TCaptionRun* r = slot(j + 4); r && r->Run) fontengine::PrefetchTextRun(*r->Run);
      if (j + 4 < n && picked[j + 4].Caption) {
        const TLMTextProperties* cap = &lm_[size_t(picked[j + 4].Index)].Caption;
        for (size_t b = 0; b < sizeof(TLMTextProperties); b += 64)
          __builtin_prefetch(reinterpret_cast<const char*>(cap) + b);
      }
      const TPaintCaches::TPick& k = picked[j];
      DrawSymbol(c, k.At, k.Symbol);
      if (k.Caption) DrawCaption(c, k.At, lm_[size_t(k.Index)].Caption, k.Index);
    }
    return;
  }
  // A handler sees each landmark as it comes, and may draw from the generator itself.
  const int w = PicW(), h = PicH();
  const double p = SamplingProbability(pc);
  const bool sample = p < 1;
  uint32_t seed = static_cast<uint32_t>(RandSeed);
  bool live = false;  // the handler changed the list: read it as it stands from then on
  for (int i = 0; i < num_lm_; ++i) {
    const size_t k = size_t(i);
    const double lat = live ? lm_[k].Latitude : pc.Lat[k];
    const double lon = live ? lm_[k].Longitude : pc.Long[k];
    if (!class_visible_[live ? lm_[k].ClassFlag : pc.Class[k]]) continue;
    if (sample) {
      seed = seed * 134775813u + 1u;
      if (!(seed / 4294967296.0 < p)) continue;
    }
    bool ok = false;
    const TPoint cp = PositionToControl(lat, lon, ok);
    if (!ok) continue;
    bool handled = false;
    if (OnDrawLandmark) {  // the handler may have taken itself away
      RandSeed = static_cast<int32_t>(seed);
      OnDrawLandmark(this, handled, c, cp, lm_[k]);
      seed = static_cast<uint32_t>(RandSeed);
      live = live || !lm_spots_valid_;
      if (i >= num_lm_) continue;  // it removed this landmark and those after it
    }
    if (handled || cp.X <= 0 || cp.X >= w || cp.Y <= 0 || cp.Y >= h) continue;
    const TLandMark& l = lm_[k];
    DrawSymbol(c, cp, l.SymbolProps);
    if (!l.Caption.Text.empty()) DrawCaption(c, cp, l.Caption, i);
  }
  RandSeed = static_cast<int32_t>(seed);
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
