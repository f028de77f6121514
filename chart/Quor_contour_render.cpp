// Sampling the contour plot's pivots and rendering them: iso-level dots scanned across each
// cell, interpolated colour cells or one block per pivot, written straight into the plot-area
// image's rows, then the masked pivots through the canvas.
#include <cmath>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "chart/Quor_contour.h"

namespace quor {

namespace {

// Nearest integer, halves to even as Round, for the finite and bounded values of this file:
// the run-time library's checked Round would dominate the rendering time.
int RoundInt(double V) { return int(std::nearbyint(V)); }

// An image column or row a cell's sub-cells cover, with the last sub-cell covering it.
struct TCover {
  int Pixel, Sub;
};

// Round of 0 <= V < 2^51 (or NaN) without a library call: adding and taking away 1.5 * 2^52
// leaves the nearest integer, halves to even, as the rounding mode stands.
inline int RoundSmall(double V) {
  constexpr double kShift = 0x1.8p52;
  return int((V + kShift) - kShift);
}

// Palette entry of a value between the iso ends: 1 at or below Low, Size at or above High, 0
// for NaN. The quotient lies in 0 .. Size there (or is NaN when both spans overflow).
inline int ColourIndexOf(double V, double Low, double High, int Size) {
  if (std::isnan(V)) return 0;
  if (V <= Low) return 1;
  return std::max(1, RoundSmall(std::min((V - Low) / (High - Low) * Size, double(Size))));
}

}  // namespace

// The grid's geometry, the palette as surface pixels and direct pixel writing into the image.
struct TContourPlot::TSurfaceWriter {
  TSurfaceWriter(const TContourPlot& P, TBitmap* B, int OffsetX, int OffsetY);

  double X(int I) const { return xlo + (xhi - xlo) * (I - 1) / (nx - 1); }
  double Y(int J) const { return ylo + (yhi - ylo) * (J - 1) / (ny - 1); }
  // Control pixel of a data point, moved into the image (one beyond it at the most).
  TPoint ToImage(double DX, double DY) const {
    int px, py;
    plot.DataToPixel(1, DX, DY, px, py);
    return Point(int(std::clamp<int64_t>(int64_t(px) + shift_x, -1, w)),
                 int(std::clamp<int64_t>(int64_t(py) + shift_y, -1, h)));
  }
  // The pixel columns and rows of the interpolated cells' sub-cell edges, computed once: x and
  // y convert independently, so a cell's 25 sub-cells need no conversion of their own.
  void BuildSubGrid();
  void Put(TPoint P, uint32_t Pixel) {
    if (P.X >= 0 && P.X < w && P.Y >= 0 && P.Y < h) rows[size_t(P.Y)][P.X] = Pixel;
  }
  // Every pixel between the corners, in whatever order the axes put them.
  void Fill(TPoint A, TPoint B, uint32_t Pixel);
  // A cell's 5 x 5 sub-cells of the given palette entries, none 0, as filled one after the
  // other; each pixel is written once, with the colour the last of them covering it leaves.
  void FillSubCells(int I, int J, const int (&Entry)[25]);
  uint32_t PaletteAt(int Index) const { return palette[std::clamp(Index, 1, size) - 1]; }
  int IndexOf(double V) const { return ColourIndexOf(V, iso_lo, iso_hi, size); }
  // IndexOf of every pivot, once, as each is a corner of up to four cells.
  void IndexPivots(const TMatrix& V);
  int PivotEntry(int I, int J) const {
    return pivot_entry[size_t(I - 1) * size_t(ny) + size_t(J - 1)];
  }
  // IndexOf of a cell's 25 sub-cell values (index 5 G + J), in lanes where the processor has them.
  void SubCellEntries(double Z00, double Z10, double Z01, double Z11, int (&Entry)[25]) const;

  const TContourPlot& plot;
  int w, h, shift_x, shift_y;
  int nx, ny;
  double xlo, xhi, ylo, yhi, dx, dy;
  double iso_lo, iso_hi;
  int size;
  std::vector<uint32_t> palette;
  std::vector<uint32_t*> rows;
  // Per axis, index 5 (i - 1) + G: the sub-cell's low and high edge; per pivot: the cell's far
  // edge x(i) + dx.
  std::vector<int> sub_x_lo, sub_x_hi, cell_x_end, sub_y_lo, sub_y_hi, cell_y_end;
  // Per axis and cell (from index start[i - 1] to start[i]): the image columns or rows its
  // sub-cells cover, each with the last sub-cell covering it. Sub-cells are filled in the order
  // x index, then y index, so a pixel shows the sub-cell of its last column and last row.
  std::vector<TCover> cover_x, cover_y;
  std::vector<int> pivot_entry;
  std::vector<size_t> cover_x_start, cover_y_start;
};

namespace {

// The covers of one axis from its sub-cells' pixel edges, clipped to 0 .. Limit - 1.
void BuildCovers(int N, int Limit, const std::vector<int>& Lo, const std::vector<int>& Hi,
                 std::vector<TCover>& Cover, std::vector<size_t>& Start) {
  Start.assign(size_t(N), 0);
  std::vector<int> last;
  for (int i = 1; i < N; ++i) {
    const size_t b = size_t(5 * (i - 1));
    int a0 = Limit, a1 = -1;
    for (size_t G = 0; G <= 4; ++G) {
      a0 = std::min(a0, std::max(std::min(Lo[b + G], Hi[b + G]), 0));
      a1 = std::max(a1, std::min(std::max(Lo[b + G], Hi[b + G]), Limit - 1));
    }
    if (a0 <= a1) {
      last.assign(size_t(a1 - a0 + 1), -1);
      for (size_t G = 0; G <= 4; ++G) {
        const int p0 = std::max(std::min(Lo[b + G], Hi[b + G]), 0);
        const int p1 = std::min(std::max(Lo[b + G], Hi[b + G]), Limit - 1);
        for (int p = p0; p <= p1; ++p) last[size_t(p - a0)] = int(G);
      }
      for (int p = a0; p <= a1; ++p)
        if (last[size_t(p - a0)] >= 0) Cover.push_back({p, last[size_t(p - a0)]});
    }
    Start[size_t(i)] = Cover.size();
  }
}

}  // namespace

void TContourPlot::TSurfaceWriter::BuildSubGrid() {
  auto build = [this](int N, double Step, bool Horiz, std::vector<int>& Lo, std::vector<int>& Hi,
                      std::vector<int>& End) {
    auto pixel = [&](double V) { return Horiz ? ToImage(V, ylo).X : ToImage(xlo, V).Y; };
    Lo.resize(size_t(5 * N));
    Hi.resize(size_t(5 * N));
    End.resize(size_t(N + 1));
    for (int i = 1; i <= N; ++i) {
      const double v0 = Horiz ? X(i) : Y(i);
      End[size_t(i)] = pixel(v0 + Step);
      for (int G = 0; G <= 4; ++G) {
        const double vs = v0 + G * Step / 5;
        Lo[size_t(5 * (i - 1) + G)] = pixel(vs);
        Hi[size_t(5 * (i - 1) + G)] = pixel(vs + Step / 5);
      }
    }
  };
  build(nx, dx, true, sub_x_lo, sub_x_hi, cell_x_end);
  build(ny, dy, false, sub_y_lo, sub_y_hi, cell_y_end);
  BuildCovers(nx, w, sub_x_lo, sub_x_hi, cover_x, cover_x_start);
  BuildCovers(ny, h, sub_y_lo, sub_y_hi, cover_y, cover_y_start);
}

namespace {

// A cell's sub-cell values base + rise * step / 5 and their palette entries (IndexOf), in
// lanes; padded to 28 sub-cells, of which the first 25 count.
struct TSubCells {
  alignas(32) double base[28], rise[28], step[28];
  double lo, hi;
  int size;
};

#if defined(__x86_64__)
// IndexOf four lanes at a time: the same operations in the same order, so the same entries.
__attribute__((target("avx"))) void EntriesAvx(const TSubCells& S, int* Entry) {
  const __m256d five = _mm256_set1_pd(5), lo = _mm256_set1_pd(S.lo),
                sp = _mm256_set1_pd(S.hi - S.lo), tp = _mm256_set1_pd(S.size),
                one = _mm256_set1_pd(1), shift = _mm256_set1_pd(0x1.8p52);
  alignas(16) int out[28];
  for (int k = 0; k < 28; k += 4) {
    const __m256d p = _mm256_mul_pd(_mm256_load_pd(S.rise + k), _mm256_load_pd(S.step + k));
    const __m256d v = _mm256_add_pd(_mm256_load_pd(S.base + k), _mm256_div_pd(p, five));
    // min(top, q) keeps a NaN q, as std::min(q, top) does; max(r, 1) turns it into 1.
    const __m256d q =
        _mm256_min_pd(tp, _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(v, lo), sp), tp));
    const __m256d r = _mm256_sub_pd(_mm256_add_pd(q, shift), shift);
    __m256d e = _mm256_max_pd(r, one);
    e = _mm256_blendv_pd(e, one, _mm256_cmp_pd(v, lo, _CMP_LE_OQ));
    e = _mm256_blendv_pd(e, _mm256_setzero_pd(), _mm256_cmp_pd(v, v, _CMP_UNORD_Q));
    _mm_store_si128(reinterpret_cast<__m128i*>(out + k), _mm256_cvttpd_epi32(e));
  }
  std::copy(out, out + 25, Entry);
}
#endif

void EntriesScalar(const TSubCells& S, int* Entry) {
  for (int k = 0; k < 25; ++k)
    Entry[k] = ColourIndexOf(S.base[k] + S.rise[k] * S.step[k] / 5, S.lo, S.hi, S.size);
}

}  // namespace

void TContourPlot::TSurfaceWriter::SubCellEntries(double Z00, double Z10, double Z01,
                                                  double Z11, int (&Entry)[25]) const {
  TSubCells s;
  for (int G = 0; G <= 4; ++G) {
    const double zb = Z00 + double(G) * (Z10 - Z00) / 5, zt = Z01 + double(G) * (Z11 - Z01) / 5;
    for (int J = 0; J <= 4; ++J) {
      s.base[5 * G + J] = zb;
      s.rise[5 * G + J] = zt - zb;
      s.step[5 * G + J] = J;
    }
  }
  for (int k = 25; k < 28; ++k) s.base[k] = s.rise[k] = s.step[k] = 0;
  s.lo = iso_lo;
  s.hi = iso_hi;
  s.size = size;
#if defined(__x86_64__)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) return EntriesAvx(s, Entry);
#endif
  EntriesScalar(s, Entry);
}

void TContourPlot::TSurfaceWriter::IndexPivots(const TMatrix& V) {
  pivot_entry.resize(size_t(nx) * size_t(ny));
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j)
      pivot_entry[size_t(i - 1) * size_t(ny) + size_t(j - 1)] = IndexOf(V.Elem(i, j));
}

void TContourPlot::TSurfaceWriter::FillSubCells(int I, int J, const int (&Entry)[25]) {
  uint32_t pixel[5][5];
  for (int G = 0; G <= 4; ++G)
    for (int Jj = 0; Jj <= 4; ++Jj) pixel[Jj][G] = palette[size_t(Entry[5 * G + Jj] - 1)];
  const TCover* x0 = cover_x.data() + cover_x_start[size_t(I - 1)];
  const TCover* x1 = cover_x.data() + cover_x_start[size_t(I)];
  for (size_t r = cover_y_start[size_t(J - 1)]; r < cover_y_start[size_t(J)]; ++r) {
    uint32_t* row = rows[size_t(cover_y[r].Pixel)];
    const uint32_t* colour = pixel[cover_y[r].Sub];
    for (const TCover* c = x0; c != x1; ++c) row[c->Pixel] = colour[c->Sub];
  }
}

TContourPlot::TSurfaceWriter::TSurfaceWriter(const TContourPlot& P, TBitmap* B, int OffsetX,
                                             int OffsetY)
    : plot(P), w(B->Width()), h(B->Height()),
      shift_x(OffsetX - P.MarginLeft()), shift_y(OffsetY - P.MarginTop()), nx(P.num_x_),
      ny(P.num_y_), xlo(P.ScalePropsX(1)->RangeLow()), xhi(P.ScalePropsX(1)->RangeHigh()),
      ylo(P.ScalePropsY(1)->RangeLow()), yhi(P.ScalePropsY(1)->RangeHigh()),
      dx((xhi - xlo) / (nx - 1)), dy((yhi - ylo) / (ny - 1)), iso_lo(P.iso_low_),
      iso_hi(P.iso_high_), size(std::max(1, P.color_array_->Size())) {
  rows.resize(size_t(h));
  for (int y = 0; y < h; ++y) rows[size_t(y)] = B->ScanLine(y);
  palette.resize(size_t(size));
  for (int k = 1; k <= size; ++k) palette[size_t(k - 1)] = ColorToPixel(P.color_array_->ColorElem(k));
}

void TContourPlot::TSurfaceWriter::Fill(TPoint A, TPoint B, uint32_t Pixel) {
  const int x0 = std::max(std::min(A.X, B.X), 0), x1 = std::min(std::max(A.X, B.X), w - 1);
  const int y0 = std::max(std::min(A.Y, B.Y), 0), y1 = std::min(std::max(A.Y, B.Y), h - 1);
  for (int y = y0; y <= y1; ++y) std::fill(rows[size_t(y)] + x0, rows[size_t(y)] + x1 + 1, Pixel);
}

void TContourPlot::Progress(int Percent) {
  if (OnProgress) OnProgress(this, Percent);
}

// ---------------------------------------------------------------------------------------------
// Sampling

void TContourPlot::Sample() {
  // An application may have reshaped the matrices; the grid decides.
  if (values_->NrOfColumns() != num_x_ || values_->NrOfRows() != num_y_)
    values_->ResizeAndClear(num_x_, num_y_);
  if (masks_->NrOfColumns() != num_x_ || masks_->NrOfRows() != num_y_)
    masks_->Resize(num_x_, num_y_);
  zval_max_ = -1.7e308;
  zval_min_ = 1.7e308;
  const double xlo = ScalePropsX(1)->RangeLow(), xhi = ScalePropsX(1)->RangeHigh();
  const double ylo = ScalePropsY(1)->RangeLow(), yhi = ScalePropsY(1)->RangeHigh();
  const bool ask = OnEstimateZVal && estimate_enabled_;
  for (int i = 1; i <= num_x_; ++i) {
    Progress(RoundInt(i * 30.0 / num_x_));
    const double x = xlo + (xhi - xlo) * (i - 1) / (num_x_ - 1);
    for (int j = 1; j <= num_y_; ++j) {
      double z = 0.0;
      uint8_t mask = masks_->Byte(i, j);
      if (ask) OnEstimateZVal(this, x, ylo + (yhi - ylo) * (j - 1) / (num_y_ - 1), i, j, z, mask);
      values_->SetElem(i, j, z);
      masks_->SetByte(i, j, mask);
      if (z > zval_max_) zval_max_ = z;
      if (z < zval_min_) zval_min_ = z;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Cells

void TContourPlot::RenderSurface(TBitmap* Bitmap, int OffsetX, int OffsetY) {
  TSurfaceWriter W(*this, Bitmap, OffsetX, OffsetY);
  if (plot_mode_ == cpmColorSurface) {
    W.BuildSubGrid();
    W.IndexPivots(*values_);
  }
  const int ip = plot_mode_ == cpmColorSurfNoIp ? 0 : 1;
  const TByteMatrix& m = *masks_;
  for (int i = 1; i <= num_x_ - ip; ++i) {
    Progress(30 + RoundInt(i * 50.0 / num_x_));
    for (int j = 1; j <= num_y_ - ip; ++j) {
      if (m.Byte(i, j) && m.Byte(i + 1, j) && m.Byte(i, j + 1) && m.Byte(i + 1, j + 1)) continue;
      if (plot_mode_ == cpmDots || plot_mode_ == cpmMonoDots)
        RenderIsoDots(W, i, j);
      else
        RenderCell(W, i, j);
    }
  }
  RenderMasks(Bitmap, OffsetX, OffsetY);
}

// One colour cell: bilinear over 5 x 5 sub-cells unless the corners share their colour, or
// one block around the pivot without interpolation. NaN values leave the background.
void TContourPlot::RenderCell(TSurfaceWriter& W, int I, int J) {
  const TMatrix& v = *values_;
  const double x0 = W.X(I), y0 = W.Y(J);
  if (plot_mode_ == cpmColorSurfNoIp) {
    const int k = W.IndexOf(v.Elem(I, J));
    if (k == 0) return;
    auto inside = [&](TPoint P) {
      return Point(std::clamp(P.X, 0, W.w - 1), std::clamp(P.Y, 0, W.h - 1));
    };
    W.Fill(inside(W.ToImage(x0 - W.dx / 2, y0 - W.dy / 2)),
           inside(W.ToImage(x0 + W.dx / 2, y0 + W.dy / 2)), W.PaletteAt(k));
    return;
  }
  const double z00 = v.Elem(I, J), z10 = v.Elem(I + 1, J), z01 = v.Elem(I, J + 1),
               z11 = v.Elem(I + 1, J + 1);
  const size_t bx = size_t(5 * (I - 1)), by = size_t(5 * (J - 1));
  const int k = W.PivotEntry(I, J);
  if (k == W.PivotEntry(I + 1, J) && k == W.PivotEntry(I, J + 1) &&
      k == W.PivotEntry(I + 1, J + 1)) {
    if (k != 0)
      W.Fill(Point(W.sub_x_lo[bx], W.sub_y_lo[by]),
             Point(W.cell_x_end[size_t(I)], W.cell_y_end[size_t(J)]), W.PaletteAt(k));
    return;
  }
  int entry[25];
  W.SubCellEntries(z00, z10, z01, z11, entry);
  bool gaps = false;  // NaN sub-cells leave what lies below them
  for (int e : entry) gaps |= e == 0;
  if (!gaps) return W.FillSubCells(I, J, entry);
  for (size_t G = 0; G <= 4; ++G)
    for (size_t Jj = 0; Jj <= 4; ++Jj)
      if (entry[5 * G + Jj] != 0)
        W.Fill(Point(W.sub_x_lo[bx + G], W.sub_y_lo[by + Jj]),
               Point(W.sub_x_hi[bx + G], W.sub_y_hi[by + Jj]), W.PaletteAt(entry[5 * G + Jj]));
}

namespace {

// The iso levels lo + k * dist, k = 0..n-1, and the visiting of those strictly between two
// values. Indices are doubles, as a tiny distance asks for more levels than integers hold; at
// most MaxDots of them are visited, evenly spread, since a scan line has no more pixels.
struct TIsoLevels {
  double lo, dist, span, n;

  double Level(double K) const { return lo + K * dist; }

  template <class F>
  void Between(double A, double B, int64_t MaxDots, F Dot) const {
    const double mn = std::min(A, B), mx = std::max(A, B);
    if (!(n > 0) || !(mn < mx)) return;
    double k = std::clamp(std::floor((mn - lo) / dist) + 1, 0.0, n);
    // The division may land one level off; integers are exact up to 2^53.
    if (k < 0x1p53) {
      while (k > 0 && Level(k - 1) > mn) --k;
      while (k < n && !(Level(k) > mn)) ++k;
    }
    const double last = std::clamp(std::ceil((mx - lo) / dist), 0.0, n);
    const double stride = std::max(1.0, std::ceil((last - k + 1) / double(MaxDots)));
    for (int64_t c = 0; c <= MaxDots && k < n && Level(k) < mx; ++c, k += stride) Dot(Level(k));
  }
};

}  // namespace

// Dots where the levels cross five vertical and six horizontal scan lines of the cell; the
// level tests are strict, so a level through a corner is not drawn on the lines ending there.
void TContourPlot::RenderIsoDots(TSurfaceWriter& W, int I, int J) {
  const TMatrix& v = *values_;
  TIsoLevels levels{iso_low_, iso_dist_, iso_high_ - iso_low_, 0};
  if (iso_dist_ > 0 && std::isfinite(iso_dist_)) levels.n = std::nearbyint(levels.span / iso_dist_);
  const double x0 = W.X(I), y0 = W.Y(J);
  const double z00 = v.Elem(I, J), z10 = v.Elem(I + 1, J), z01 = v.Elem(I, J + 1),
               z11 = v.Elem(I + 1, J + 1);
  const bool mono = plot_mode_ == cpmMonoDots;
  auto colour = [&](double L) {
    return W.PaletteAt(mono ? 1 : RoundInt(std::clamp((L - iso_low_) * W.size / levels.span, 1.0,
                                                      double(W.size))));
  };
  const TPoint p0 = W.ToImage(x0, y0), p1 = W.ToImage(x0 + W.dx, y0 + W.dy);
  const int64_t tall = std::abs(p1.Y - p0.Y) + 2, wide = std::abs(p1.X - p0.X) + 2;
  for (int D = 0; D <= 4; ++D) {
    const double x = x0 + D * W.dx / 5;
    const double zb = z00 + D * (z10 - z00) / 5, zt = z01 + D * (z11 - z01) / 5;
    levels.Between(zb, zt, tall, [&](double L) {
      W.Put(W.ToImage(x, y0 + W.dy * (L - zb) / (zt - zb)), colour(L));
    });
  }
  for (int D = 0; D <= 5; ++D) {
    const double y = y0 + D * W.dy / 5;
    const double zl = z00 + D * (z01 - z00) / 5, zr = z10 + D * (z11 - z10) / 5;
    levels.Between(zl, zr, wide, [&](double L) {
      W.Put(W.ToImage(x0 + W.dx * (L - zl) / (zr - zl), y), colour(L));
    });
  }
}

// ---------------------------------------------------------------------------------------------
// Masks

void TContourPlot::RenderMasks(TBitmap* Bitmap, int OffsetX, int OffsetY) {
  TSurfaceWriter W(*this, Bitmap, OffsetX, OffsetY);
  TCanvas* C = Bitmap->Canvas();
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  C->Brush()->SetStyle(bsSolid);
  for (int i = 1; i <= num_x_; ++i) {
    Progress(80 + RoundInt(i * 20.0 / num_x_));
    for (int j = 1; j <= num_y_; ++j) {
      const uint8_t m = masks_->Byte(i, j);
      if (m == 0) continue;
      const TColor col = mask_colors_->ColorElem(m);
      const TPoint a = W.ToImage(W.X(i) - W.dx / 2, W.Y(j) - W.dy / 2);
      const TPoint b = W.ToImage(W.X(i) + W.dx / 2, W.Y(j) + W.dy / 2);
      if (a == b) {
        W.Put(a, ColorToPixel(col));
        continue;
      }
      C->Pen()->SetColor(col);
      C->Brush()->SetColor(col);
      C->Rectangle(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1,
                   std::max(a.Y, b.Y) + 1);
    }
  }
}

}  // namespace quor
