// Rendering of the chart's contents into the plot-area image: the grid, every drawing item in
// store order (consecutive line-to items as polylines), the text labels and the plot frame.
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Quor_quorbase_draw.h"
#include "chart/Quor_rchart.h"

namespace quor {

namespace {

constexpr int kMaxPolyline = 200;
constexpr int kMaxGridLines = 1000;
constexpr TColor kMonoFill = 0xC0C0C0;

int Limit30000(int V) { return std::clamp(V, -30000, 30000); }
int NInt(double V) { return int(std::nearbyint(std::clamp(V, -1e9, 1e9))); }

bool Between(double V, double A, double B) {
  return (V >= A && V <= B) || (V >= B && V <= A);
}

// [Lo, Hi] meets the window from A to B (either orientation).
bool Overlaps(double Lo, double Hi, double A, double B) {
  return Hi >= std::min(A, B) && Lo <= std::max(A, B);
}

// The state of one rendering pass over the store.
class TItemPainter {
 public:
  TItemPainter(TCustomRChart& Chart, TCanvas* C, int OffsetX, int OffsetY, bool Mono)
      : chart_(Chart), c_(C), ox_(OffsetX - Chart.MarginLeft()), oy_(OffsetY - Chart.MarginTop()),
        mono_(Mono), raster_(C->Kind() != ckMetafile && C->Kind() != ckPrinter) {
    points_.reserve(kMaxPolyline);
  }

  void Begin(int OffsetX, int OffsetY) {
    for (int L = 1; L <= MaxChartLayers; ++L)
      linear_[L] = {!chart_.ScalePropsX(L)->Logarithmic() && !chart_.ScalePropsY(L)->Logarithmic(),
                    double(chart_.KX(L)), double(chart_.DX(L)), double(chart_.KY(L)),
                    double(chart_.DY(L))};
    width_ = chart_.LineWidth();
    c_->Pen()->SetWidth(width_);
    c_->MoveTo(OffsetX, OffsetY);
    pen_pos_ = Point(OffsetX, OffsetY);
    pen_color_ = chart_.ChartColor();
    brush_color_ = chart_.ChartColor();
    pen_style_ = psSolid;
    c_->Pen()->SetColor(pen_color_);
    c_->Pen()->SetStyle(pen_style_);
    c_->Brush()->SetColor(brush_color_);
    collapse_ = raster_ && width_ <= 1 && c_->Pen()->Mode() == pmCopy;
    font_color_ = chart_.ChartColor();
    if (chart_.AvoidDuplicateMarks()) {
      dup_d_ = chart_.MinDupMarkDist();
      dup_w_ = chart_.Width() + 2 * dup_d_;
      dup_h_ = chart_.Height() + 2 * dup_d_;
      dup_.assign(size_t(dup_w_) * size_t(dup_h_), -1);
    }
  }

  void Paint(const TChartItem& It);
  int LineRun(const TChartItem* D, int I, int N);
  void End() {
    Flush();
    c_->Pen()->SetWidth(1);
  }

 private:
  // DataToPixel, limited to +-30000 and moved into the image; linear layers in double, which
  // rounds alike (DataToPixel rounds through double too) at a fraction of the cost.
  TPoint Pix(int Layer, double X, double Y) const {
    const TLinear& f = linear_[std::clamp(Layer, 1, MaxChartLayers)];
    if (f.On) return LinPoint(f, X, Y);
    int px, py;
    chart_.DataToPixel(Layer, X, Y, px, py);
    return Point(Limit30000(px) + ox_, Limit30000(py) + oy_);
  }
  static int LinPix(double V) {
#if defined(__SSE2__)
    // Branch-free: maxsd yields its second operand for NaN, so NaN goes to -30000 as well;
    // the conversion halves to even, as the default rounding mode.
    const __m128d v = _mm_min_sd(_mm_max_sd(_mm_set_sd(V), _mm_set_sd(-30000)), _mm_set_sd(30000));
    return _mm_cvtsd_si32(v);
#else
    if (!(V > -30000)) return -30000;  // NaN too
    if (!(V < 30000)) return 30000;
    return int(std::nearbyint(V));
#endif
  }
  TColor ItemColor(const TChartItem& It) const { return mono_ ? clBlack : It.Color; }
  TColor Fill(const TChartItem& It) const { return mono_ ? kMonoFill : It.FillColor; }
  void SetPen(TColor Color, TPenStyle Style) {
    if (Color != pen_color_) c_->Pen()->SetColor(pen_color_ = Color);
    if (Style != pen_style_) c_->Pen()->SetStyle(pen_style_ = Style);
  }
  void SetBrush(TColor Color, bool Clear) {
    if (Clear) {
      c_->Brush()->SetStyle(bsClear);
      return;
    }
    if (Color != brush_color_ || c_->Brush()->Style() != bsSolid) {
      c_->Brush()->SetColor(brush_color_ = Color);
      c_->Brush()->SetStyle(bsSolid);
    }
  }
  struct TLinear {
    bool On = false;  // both axes linear
    double KX = 0, DX = 0, KY = 0, DY = 0;
  };
  TPoint LinPoint(const TLinear& F, double X, double Y) const {
    return Point(LinPix(F.KX * X + F.DX) + ox_, LinPix(F.KY * Y + F.DY) + oy_);
  }
  // Dense data mostly stay in the current pixel column: that case only widens its span.
  void Append(TPoint P) {
    if (points_.empty()) Open();
    if (P == last_) return;  // a segment of no length paints nothing
    if (collapse_ && P.X == last_.X && P.X == col_x_ && col_start_ + 4 <= kMaxPolyline) {
      col_lo_ = std::min(col_lo_, P.Y);
      col_hi_ = std::max(col_hi_, P.Y);
      last_ = P;
      tail_ = true;
      return;
    }
    AppendNew(P);
  }
  void Open();
  void AppendNew(TPoint P);
  void CloseColumn();
  void Restart();
  void StartColumn(int Index);
  void Flush();
  void Mark(const TChartItem& It, TPoint P);
  void Shape(const TChartItem& It, TPoint A, TPoint B, bool Ellipse);
  void Bar(const TChartItem& It, TPoint A, TPoint B);
  void Bar3D(const TChartItem& It, TPoint A, TPoint B);
  void Text(const TChartItem& It, TPoint P);
  void Arrow(const TChartItem& It, TPoint A, TPoint B);
  void ErrorBar(const TChartItem& It);

  TCustomRChart& chart_;
  TCanvas* c_;
  int ox_, oy_;
  bool mono_;
  std::vector<TPoint> points_;
  std::array<TLinear, MaxChartLayers + 1> linear_;
  bool collapse_ = false;  // thin solid pens may merge the points of one pixel column
  bool raster_ = true;     // not a recorded picture
  int col_start_ = 0, col_lo_ = 0, col_hi_ = 0;  // the current column's entry and span
  int col_x_ = 0;
  TPoint last_;        // the latest point appended
  bool tail_ = false;  // the column's span and latest point are not in points_ yet
  TPoint pen_pos_;
  int width_ = 1;
  TColor pen_color_ = 0, brush_color_ = 0, font_color_ = 0;
  TPenStyle pen_style_ = psSolid;
  // duplicate-mark grid: the mark type last drawn over each cell, -1 for none
  std::vector<int16_t> dup_;
  int dup_d_ = 0, dup_w_ = 0, dup_h_ = 0;
};

// With a thin solid pen on a raster, the points a polyline visits within one pixel column are
// kept as the column's entry, its lowest and highest point and its latest one: they paint the
// same pixels (the vertical segments of a column cover just the span from its lowest to its
// highest point), so dense data cost one short run per column. Recorded pictures keep every
// point, since they are scaled when played. The column's tail goes into the buffer only when
// the column ends.
void TItemPainter::Open() {
  points_.push_back(pen_pos_);
  StartColumn(0);
  last_ = pen_pos_;
  tail_ = false;
}

void TItemPainter::AppendNew(TPoint P) {
  CloseColumn();
  if (collapse_ && P.X == last_.X && P.X == col_x_) {
    // The buffer is full: the next one starts a fresh column at the joint, P in its span.
    Restart();
    col_lo_ = std::min(col_lo_, P.Y);
    col_hi_ = std::max(col_hi_, P.Y);
    last_ = P;
    tail_ = true;
    return;
  }
  if (int(points_.size()) >= kMaxPolyline) Restart();
  points_.push_back(P);
  StartColumn(int(points_.size()) - 1);
  last_ = P;
}

void TItemPainter::CloseColumn() {
  if (!tail_) return;
  tail_ = false;
  for (int y : {col_lo_, col_hi_})
    if (y != points_.back().Y) points_.push_back(Point(col_x_, y));
  if (last_ != points_.back()) points_.push_back(last_);
}

// Draws the full buffer; the next one starts at its last point, so the polylines share it.
void TItemPainter::Restart() {
  const TPoint joint = points_.back();
  c_->Polyline(points_);
  c_->MoveTo(joint.X, joint.Y);
  points_.clear();
  points_.push_back(joint);
  StartColumn(0);
}

void TItemPainter::StartColumn(int Index) {
  col_start_ = Index;
  col_x_ = points_[size_t(Index)].X;
  col_lo_ = col_hi_ = points_[size_t(Index)].Y;
}

void TItemPainter::Flush() {
  if (points_.empty()) return;
  CloseColumn();
  c_->Polyline(points_);
  pen_pos_ = points_.back();
  c_->MoveTo(pen_pos_.X, pen_pos_.Y);
  points_.clear();
}

// Kinds whose X2, Y2 are a second point, a radius, pixel offsets or errors.
bool UsesSecondPair(uint8_t Kind) {
  switch (Kind) {
    case ikLine: case ikRect: case ikBar: case ikBar3D: case ikEllipse: case ikArrow:
    case ikTextOffs: case ikBoxPix: case ikErrorBar:
      return true;
    default:
      return false;
  }
}

// An item with a coordinate that is no number has no place: it is skipped, where a clamped
// NaN or infinity would draw to the edge of the plot.
void TItemPainter::Paint(const TChartItem& It) {
  if (!std::isfinite(It.X) || !std::isfinite(It.Y)) return;
  if (UsesSecondPair(It.Kind) && (!std::isfinite(It.X2) || !std::isfinite(It.Y2))) return;
  if (It.LineWidth != width_) {
    Flush();
    c_->Pen()->SetWidth(width_ = It.LineWidth);
    collapse_ = false;  // decided again by the next line-to item
    pen_color_ = -1;
  }
  const TColor col = ItemColor(It);
  if (It.Kind == ikLineTo) {
    if (col != pen_color_ || It.PenStyle != pen_style_ || Fill(It) != brush_color_) {
      Flush();
      SetPen(col, It.PenStyle);
      SetBrush(Fill(It), false);
      collapse_ = pen_style_ == psSolid && width_ <= 1 && c_->Pen()->Mode() == pmCopy && raster_;
    }
    Append(Pix(It.Layer, It.X, It.Y));
    return;
  }
  Flush();
  const int L = It.Layer;
  switch (It.Kind) {
    case ikMark: Mark(It, Pix(L, It.X, It.Y)); break;
    case ikLine: {
      SetPen(col, It.PenStyle);
      SetBrush(Fill(It), false);
      const TPoint a = Pix(L, It.X, It.Y), b = Pix(L, It.X2, It.Y2);
      if (a == b) {
        c_->SetPixels(a.X, a.Y, col);
      } else {
        c_->MoveTo(a.X, a.Y);
        c_->LineTo(b.X, b.Y);
      }
      break;
    }
    case ikRect: Shape(It, Pix(L, It.X, It.Y), Pix(L, It.X2, It.Y2), false); break;
    case ikEllipse:
      Shape(It, Pix(L, It.X - It.X2, It.Y + It.Y2), Pix(L, It.X + It.X2, It.Y - It.Y2), true);
      break;
    case ikBoxPix: {
      const TPoint p = Pix(L, It.X, It.Y);
      const int hx = NInt(It.X2), hy = NInt(It.Y2);
      Shape(It, Point(p.X - hx, p.Y - hy), Point(p.X + hx, p.Y + hy), false);
      break;
    }
    case ikBar: Bar(It, Pix(L, It.X, It.Y), Pix(L, It.X2, It.Y2)); break;
    case ikBar3D: Bar3D(It, Pix(L, It.X, It.Y), Pix(L, It.X2, It.Y2)); break;
    case ikText: Text(It, Pix(L, It.X, It.Y)); break;
    case ikTextOffs: {
      const TPoint p = Pix(L, It.X, It.Y);
      Text(It, Point(p.X + NInt(It.X2), p.Y + NInt(It.Y2)));
      break;
    }
    case ikMoveTo:
      pen_pos_ = Pix(L, It.X, It.Y);
      c_->MoveTo(pen_pos_.X, pen_pos_.Y);
      break;
    case ikMoveRelPix: {
      const TPoint p = c_->PenPos();
      pen_pos_ = Point(p.X + NInt(It.X), p.Y + NInt(It.Y));
      c_->MoveTo(pen_pos_.X, pen_pos_.Y);
      break;
    }
    case ikLineRelPix: {
      SetPen(col, It.PenStyle);
      SetBrush(Fill(It), false);
      const TPoint p = c_->PenPos();
      const TPoint e = Point(Limit30000(p.X + NInt(It.X)), Limit30000(p.Y + NInt(It.Y)));
      c_->LineTo(e.X, e.Y);
      c_->SetPixels(e.X, e.Y, col);
      break;
    }
    case ikArrow: Arrow(It, Pix(L, It.X, It.Y), Pix(L, It.X2, It.Y2)); break;
    case ikErrorBar: ErrorBar(It); break;
    default: break;
  }
}

// Item I is a line-to item: it and the line-to items after it with the same pen, class and
// layer go into the polyline in one tight loop. The run's pen, its scaling and the current
// column's span are kept in locals, so that they stay in registers; the column's state goes
// back into the painter whenever a point leaves the column. Returns the index after the run.
int TItemPainter::LineRun(const TChartItem* D, int I, int N) {
  const TChartItem& f = D[I];
  Paint(f);
  const TColor color = f.Color, fill = f.FillColor;
  const TPenStyle style = f.PenStyle;
  const int width = f.LineWidth, layer = f.Layer;
  const uint8_t cls = f.ItemClass;
  const TLinear lin = linear_[std::clamp(layer, 1, MaxChartLayers)];
  const bool fast = collapse_ && lin.On;
  TPoint last = last_;
  int lo = col_lo_, hi = col_hi_, cx = col_x_;
  bool tail = tail_, room = col_start_ + 4 <= kMaxPolyline && !points_.empty();
  int i = I + 1;
  for (; i < N; ++i) {
    const TChartItem& it = D[i];
    if (it.Kind != ikLineTo || it.Color != color || it.PenStyle != style ||
        it.FillColor != fill || it.LineWidth != width || it.Layer != layer ||
        it.ItemClass != cls)
      break;
    if (!(it.X - it.X + (it.Y - it.Y) == 0)) continue;  // one test for both finite
    const TPoint p = lin.On ? LinPoint(lin, it.X, it.Y) : Pix(layer, it.X, it.Y);
    if (fast && room && p.X == cx && p.X == last.X) {
      // Branch-free: a repeated point lies in the span already and changes nothing drawn.
      lo = std::min(lo, p.Y);
      hi = std::max(hi, p.Y);
      last = p;
      tail = true;
      continue;
    }
    if (fast) last_ = last, col_lo_ = lo, col_hi_ = hi, tail_ = tail;
    Append(p);
    if (fast) {
      last = last_, lo = col_lo_, hi = col_hi_, cx = col_x_, tail = tail_;
      room = col_start_ + 4 <= kMaxPolyline;
    }
  }
  if (fast) last_ = last, col_lo_ = lo, col_hi_ = hi, tail_ = tail;
  return i;
}

void TItemPainter::Mark(const TChartItem& It, TPoint P) {
  const TScaleProps* px = chart_.ScalePropsX(It.Layer);
  const TScaleProps* py = chart_.ScalePropsY(It.Layer);
  if (!Between(It.X, px->RangeLow(), px->RangeHigh()) ||
      !Between(It.Y, py->RangeLow(), py->RangeHigh()))
    return;
  SetPen(ItemColor(It), It.PenStyle);
  if (!dup_.empty()) {
    const int cx = P.X + dup_d_, cy = P.Y + dup_d_;
    const bool inside = cx - dup_d_ >= 0 && cy - dup_d_ >= 0 && cx + dup_d_ < dup_w_ &&
                        cy + dup_d_ < dup_h_;
    if (inside) {
      if (dup_[size_t(cy) * dup_w_ + cx] == It.MarkType) return;
      for (int y = cy - dup_d_; y <= cy + dup_d_; ++y)
        for (int x = cx - dup_d_; x <= cx + dup_d_; ++x) dup_[size_t(y) * dup_w_ + x] = It.MarkType;
    }
  }
  DrawMarkOnCanvas(c_, It.MarkType, P.X, P.Y);
  // Marks may leave the brush changed; the cache must not trust it.
  brush_color_ = c_->Brush()->Color();
  if (c_->Brush()->Style() != bsSolid) brush_color_ = -1;
}

void TItemPainter::Shape(const TChartItem& It, TPoint A, TPoint B, bool Ellipse) {
  const TColor col = ItemColor(It);
  SetPen(col, It.PenStyle);
  SetBrush(Fill(It), It.Transparent);
  if (A == B) {
    c_->SetPixels(A.X, A.Y, col);
    return;
  }
  if (A.X > B.X) std::swap(A.X, B.X);
  if (A.Y > B.Y) std::swap(A.Y, B.Y);
  if (Ellipse)
    c_->Ellipse(A.X, A.Y, B.X + 1, B.Y + 1);
  else
    c_->Rectangle(A.X, A.Y, B.X + 1, B.Y + 1);
  if (It.Transparent) brush_color_ = -1;
}

void TItemPainter::Bar(const TChartItem& It, TPoint A, TPoint B) {
  const TColor fill = Fill(It);
  SetPen(fill, It.PenStyle);
  SetBrush(fill, false);
  const int x1 = std::min(A.X, B.X), x2 = std::max(A.X, B.X);
  const int y1 = std::max(A.Y, B.Y), y2 = std::min(A.Y, B.Y);
  c_->Rectangle(x1, y1, x2, y2);
  const TColor hi = mono_ ? clBlack : It.HiColor, lo = mono_ ? clBlack : It.LoColor;
  auto path = [this](TColor Color, std::initializer_list<TPoint> P) {
    SetPen(Color, pen_style_);
    auto p = P.begin();
    c_->MoveTo(p->X, p->Y);
    for (++p; p != P.end(); ++p) c_->LineTo(p->X, p->Y);
  };
  switch (It.FrameStyle) {
    case 2:
    case 3: {
      const TColor first = It.FrameStyle == 2 ? hi : lo, second = It.FrameStyle == 2 ? lo : hi;
      path(first, {Point(x1, y1), Point(x1, y2), Point(x2, y2)});
      path(second, {Point(x2, y1), Point(x1, y1)});
      break;
    }
    case 4:
    case 5: {
      const TColor first = It.FrameStyle == 4 ? hi : lo, second = It.FrameStyle == 4 ? lo : hi;
      path(first, {Point(x1 + 1, y1), Point(x1 + 1, y2 + 1), Point(x2, y2 + 1), Point(x2, y1),
                   Point(x1 + 1, y1)});
      path(second, {Point(x1, y1 - 1), Point(x1, y2), Point(x2 - 1, y2), Point(x2 - 1, y1 - 1),
                    Point(x1, y1 - 1)});
      break;
    }
    default: break;
  }
}

void TItemPainter::Bar3D(const TChartItem& It, TPoint A, TPoint B) {
  SetPen(ItemColor(It), It.PenStyle);
  SetBrush(Fill(It), false);
  int x1 = std::min(A.X, B.X), x2 = std::max(A.X, B.X);
  const int y1 = std::min(A.Y, B.Y), y2 = std::max(A.Y, B.Y);
  const double a = It.Size * std::numbers::pi / 180;
  const int dx = NInt(std::cos(a) * It.Depth), dy = -NInt(std::sin(a) * It.Depth);
  if (It.Size > 90) std::swap(x1, x2);
  c_->Polygon({Point(x1, y1), Point(x1 + dx, y1 + dy), Point(x2 + dx, y1 + dy), Point(x2, y1)});
  c_->Polygon({Point(x2 + dx, y1 + dy), Point(x2, y1), Point(x2, y2), Point(x2 + dx, y2 + dy)});
  c_->Rectangle(std::min(x1, x2), y1, std::max(x1, x2) + 1, y2 + 1);
}

void TItemPainter::Text(const TChartItem& It, TPoint P) {
  TFont* f = c_->Font();
  const TColor col = ItemColor(It);
  if (col != font_color_) f->SetColor(font_color_ = col);
  f->SetStyle(chart_.TextFontStyle());
  f->SetSize(It.Size);
  const bool solid = chart_.TextBkStyle() == tbSolid;
  SetBrush(chart_.TextBkColor(), !solid);
  if (!solid) brush_color_ = -1;
  const std::string s = It.Text.Str();
  const TSize ext = c_->TextExtent(s);
  int x = P.X, y = P.Y - ext.cy / 2;
  if (It.MarkType == 1) x -= ext.cx;
  if (It.MarkType == 2) x -= ext.cx / 2;
  c_->TextOut(x, y, s);
}

void TItemPainter::Arrow(const TChartItem& It, TPoint A, TPoint B) {
  const TColor col = ItemColor(It);
  SetPen(col, It.PenStyle);
  SetBrush(Fill(It), It.Transparent);
  if (It.Transparent) brush_color_ = -1;
  if (A == B) {
    c_->SetPixels(A.X, A.Y, col);
  } else {
    c_->MoveTo(A.X, A.Y);
    c_->LineTo(B.X, B.Y);
  }
  if (It.Size < 1) return;
  const double pi = std::numbers::pi;
  double a;
  if (A.X == B.X)
    a = B.Y - A.Y >= 1 ? pi : 2 * pi;
  else
    a = std::atan(double(B.Y - A.Y) / (B.X - A.X)) + (B.X - A.X >= 0 ? pi / 2 : 3 * pi / 2);
  const double barb = 20 * pi / 180;
  const TPoint p1 = Point(B.X - NInt(std::sin(a + barb) * It.Size),
                          B.Y + NInt(std::cos(a + barb) * It.Size));
  const TPoint p2 = Point(B.X - NInt(std::sin(a - barb) * It.Size),
                          B.Y + NInt(std::cos(a - barb) * It.Size));
  if (It.Transparent) {
    c_->MoveTo(B.X, B.Y);
    c_->LineTo(p1.X, p1.Y);
    c_->MoveTo(B.X, B.Y);
    c_->LineTo(p2.X, p2.Y);
  } else {
    c_->Polygon({B, p1, p2});
  }
}

// The bar runs along one axis only: a vertical bar lies at X and spans Y - |low| .. Y + |high|,
// a horizontal one the other way round.
void TItemPainter::ErrorBar(const TChartItem& It) {
  const TScaleProps* px = chart_.ScalePropsX(It.Layer);
  const TScaleProps* py = chart_.ScalePropsY(It.Layer);
  const bool horiz = It.Size != 0;
  const double lo = std::fabs(It.X2), hi = std::fabs(It.Y2);
  const double xl = horiz ? It.X - lo : It.X, xh = horiz ? It.X + hi : It.X;
  const double yl = horiz ? It.Y : It.Y - lo, yh = horiz ? It.Y : It.Y + hi;
  if (!Overlaps(xl, xh, px->RangeLow(), px->RangeHigh()) ||
      !Overlaps(yl, yh, py->RangeLow(), py->RangeHigh()))
    return;
  SetPen(ItemColor(It), It.PenStyle);
  SetBrush(Fill(It), false);
  const TPoint c = Pix(It.Layer, It.X, It.Y);
  for (const TPoint e : {Pix(It.Layer, xl, yl), Pix(It.Layer, xh, yh)}) {
    c_->MoveTo(c.X, c.Y);
    c_->LineTo(e.X, e.Y);
    if (horiz) {
      c_->MoveTo(e.X, e.Y - 3);
      c_->LineTo(e.X, e.Y + 4);
    } else {
      c_->MoveTo(e.X - 3, e.Y);
      c_->LineTo(e.X + 4, e.Y);
    }
  }
  DrawMarkOnCanvas(c_, It.MarkType, c.X, c.Y);
  brush_color_ = -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void TCustomRChart::DrawChartItems(TBitmap* Bitmap, int OffsetX, int OffsetY, bool NoGrid,
                                   bool Monochrome) {
  RenderItems(Bitmap->Canvas(), OffsetX, OffsetY, NoGrid, Monochrome);
}

void TCustomRChart::RenderItems(TCanvas* C, int OffsetX, int OffsetY, bool NoGrid,
                                bool Monochrome) {
  const int top = margin_top_ - OffsetY, left = margin_left_ - OffsetX;
  if (OnBeforeRenderData) {
    const TColor b = C->Brush()->Color(), p = C->Pen()->Color();
    OnBeforeRenderData(this, C, top, left);
    C->Brush()->SetColor(b);
    C->Pen()->SetColor(p);
  }
  if (grid_style_ != gsNone && !NoGrid) DrawGrid(C, OffsetX, OffsetY);
  C->SetFont(Font());
  TItemPainter painter(*this, C, OffsetX, OffsetY, Monochrome);
  painter.Begin(OffsetX, OffsetY);
  const TChartItem* d = Items();
  for (int i = 0; i < item_count_;) {
    const TChartItem& it = d[i];
    if (!class_visible_[it.ItemClass] || !LayerVisible(it.Layer))
      ++i;
    else if (it.Kind == ikLineTo)
      i = painter.LineRun(d, i, item_count_);
    else
      painter.Paint(d[i++]);
  }
  painter.End();
  DrawLabels(C, OffsetX, OffsetY);
  if (OnDataRendered) OnDataRendered(this, C, top, left);
  C->Pen()->SetColor(chart_frame_color_);
  C->Pen()->SetStyle(psSolid);
  const int pw = PlotWidth(), ph = PlotHeight();
  C->MoveTo(OffsetX, OffsetY);
  C->LineTo(OffsetX + pw, OffsetY);
  C->LineTo(OffsetX + pw, OffsetY + ph);
  C->LineTo(OffsetX, OffsetY + ph);
  C->LineTo(OffsetX, OffsetY);
}

// ---------------------------------------------------------------------------------------------
// Grid

namespace {

// The values of grid lines along one axis, below the window's larger end, at most 1000.
std::vector<double> GridValues(const TScaleProps* P, const TScale* Axis, double Step) {
  std::vector<double> v;
  const double lo = std::min(P->RangeLow(), P->RangeHigh());
  const double hi = std::max(P->RangeLow(), P->RangeHigh());
  const bool log = P->Logarithmic();
  auto decade = [](double V, int& K) {
    double g = std::log10(V);
    if (std::fabs(g - std::nearbyint(g)) < 1e-14) g = std::nearbyint(g);
    K = int(std::floor(g));
    return NInt(std::pow(10.0, g - K));
  };
  int n = 1;
  double x;
  int k = 0;
  if (Step != 0 && (!log || Step > 0)) {
    const double s = std::fabs(Step);
    x = std::ceil(lo / s) * s;
  } else if (Step == 0) {
    x = Axis->NumTicks() > 0 ? Axis->GetTickPos(1) : lo;
  } else if (!(lo > 0)) {
    return v;
  } else if (Step == -1) {
    x = std::pow(10.0, std::ceil(std::log10(lo)));
  } else {
    const int u = decade(lo, k);
    x = Step == -2 ? std::pow(10.0, k) * (u <= 2 ? 2 : u <= 5 ? 5 : 10) : std::pow(10.0, k) * u;
  }
  while (x < hi && int(v.size()) < kMaxGridLines && std::isfinite(x)) {
    v.push_back(x);
    double next;
    if (Step != 0 && (!log || Step > 0)) {
      next = x + std::fabs(Step);
    } else if (Step == 0) {
      ++n;
      next = n <= Axis->NumTicks() ? Axis->GetTickPos(n) : hi;
    } else if (Step == -1) {
      next = x * 10;
    } else {
      const int m = decade(x, k);
      const double p = std::pow(10.0, k);
      next = Step == -2 ? p * (m == 1 ? 2 : m == 2 ? 5 : 10) : p * (m + 1);
    }
    if (!(next > x)) break;
    x = next;
  }
  return v;
}

}  // namespace

void TCustomRChart::DrawGrid(TCanvas* C, int OffsetX, int OffsetY) {
  const int L = data_layer_;
  const TScaleProps* px = props_x_[L].get();
  const TScaleProps* py = props_y_[L].get();
  const std::vector<double> xs = GridValues(px, axis_x_[L], grid_dx_);
  const std::vector<double> ys = GridValues(py, axis_y_[L], grid_dy_);
  const int ox = OffsetX - margin_left_, oy = OffsetY - margin_top_;
  auto pix = [&](double X, double Y) {
    int a, b;
    DataToPixel(L, X, Y, a, b);
    return Point(Limit30000(a) + ox, Limit30000(b) + oy);
  };
  C->Pen()->SetColor(grid_color_);
  C->Brush()->SetColor(chart_color_);
  if (grid_style_ == gsPoints) {
    int count = 0;
    for (double x : xs)
      for (double y : ys)
        if (count++ < kMaxGridLines) {
          const TPoint p = pix(x, y);
          C->SetPixels(p.X, p.Y, grid_color_);
        }
    return;
  }
  const bool dots = grid_style_ == gsHorizDotLines || grid_style_ == gsVertDotLines ||
                    grid_style_ == gsDotLines;
  const bool vert = grid_style_ == gsVertLines || grid_style_ == gsVertDotLines ||
                    grid_style_ == gsLines || grid_style_ == gsDotLines;
  const bool horiz = grid_style_ == gsHorizLines || grid_style_ == gsHorizDotLines ||
                     grid_style_ == gsLines || grid_style_ == gsDotLines;
  if (dots) C->Pen()->SetStyle(psDot);
  if (vert)
    for (double x : xs) {
      const TPoint a = pix(x, py->RangeLow()), b = pix(x, py->RangeHigh());
      C->MoveTo(a.X, a.Y);
      C->LineTo(b.X, b.Y);
    }
  if (horiz)
    for (double y : ys) {
      const TPoint a = pix(px->RangeLow(), y), b = pix(px->RangeHigh(), y);
      C->MoveTo(a.X, a.Y);
      C->LineTo(b.X, b.Y);
    }
  if (dots) C->Pen()->SetStyle(psSolid);
}

// ---------------------------------------------------------------------------------------------
// Text labels

TPoint TCustomRChart::LabelAnchor(const TTextLabel* T) const {
  int px = 0, py = 0;
  DataToPixel(T->Layer(), T->PosX(), T->PosY(), px, py);
  const int rx = NInt(T->PosX()), ry = NInt(T->PosY());
  switch (T->AttachToData()) {
    case tlamNone: return Point(rx, ry);
    case tlamXOnly: return Point(px, ry);
    case tlamYOnly: return Point(rx, py);
    case tlamBoth: break;
  }
  return Point(px, py);
}

void TCustomRChart::DrawLabels(TCanvas* C, int OffsetX, int OffsetY) {
  for (int i = MaxTextLabels; i >= 1; --i) {
    const TTextLabel* t = labels_[i].get();
    if (t->Mode() == tlOff || !LayerVisible(t->Layer()) || !t->Visible()) continue;
    TPoint a = LabelAnchor(t);
    a.X = Limit30000(a.X) + OffsetX;
    a.Y = Limit30000(a.Y) + OffsetY;
    C->SetFont(t->Font());
    std::vector<std::string> lines{""};
    for (char ch : t->Caption()) {
      if (ch == '\n')
        lines.emplace_back();
      else
        lines.back() += ch;
    }
    const int n = int(lines.size());
    int w = 0;
    for (const auto& l : lines) w = std::max(w, C->TextWidth(l));
    const int h = C->TextHeight("Ag");  // one line's height
    if (t->VerticalAlignment() == vaTop) a.Y += n * h;
    if (t->VerticalAlignment() == vaCenter) a.Y += (n * h) / 2;
    if (t->Alignment() == taRightJustify) a.X -= w;
    if (t->Alignment() == taCenter) a.X -= w / 2;
    const int x0 = a.X - margin_left_, y0 = a.Y - margin_top_;
    const TRect box = Rect(x0 - 4, y0 - n * h - 2, x0 + w + 4, y0 + 2);
    C->Pen()->SetStyle(psSolid);
    auto fillBox = [&](const TRect& R, TColor Color) {
      C->Pen()->SetColor(Color);
      C->Brush()->SetColor(Color);
      C->Brush()->SetStyle(bsSolid);
      C->Rectangle(R);
    };
    auto borderBox = [&] {
      C->Pen()->SetColor(t->ColorBorder());
      C->Brush()->SetColor(t->ColorBkg());
      C->Brush()->SetStyle(t->Transparent() ? bsClear : bsSolid);
      C->Rectangle(box);
    };
    switch (t->Mode()) {
      case tlsimple:
        if (!t->Transparent()) fillBox(box, t->ColorBkg());
        break;
      case tlBox: borderBox(); break;
      case tlUnderline:
        if (!t->Transparent()) fillBox(box, t->ColorBkg());
        C->Pen()->SetColor(t->ColorBorder());
        C->MoveTo(x0, y0);
        C->LineTo(x0 + w, y0);
        break;
      case tlShadow:
        fillBox(Rect(box.Left + t->ShadowDx(), box.Top + t->ShadowDy(),
                     box.Right + t->ShadowDx(), box.Bottom + t->ShadowDy()),
                t->ColorShadow());
        borderBox();
        break;
      case tlOff: break;
    }
    C->Brush()->SetStyle(bsClear);
    for (int k = 0; k < n; ++k) {
      const int lw = C->TextWidth(lines[k]);
      const int shift = t->Alignment() == taRightJustify ? w - lw
                        : t->Alignment() == taCenter     ? (w - lw) / 2
                                                         : 0;
      C->TextOut(x0 + (n == 1 ? 0 : shift), y0 - h * (n - k), lines[k]);
    }
  }
}

}  // namespace quor
