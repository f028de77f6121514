// TCanvas pixel access, flood fill and image transfer: Draw, StretchDraw and CopyRect all end in
// DrawSurface, which scales (nearest neighbour or area averaging) and applies the copy mode.
#include <algorithm>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/internal/Raster.h"

namespace quor {

namespace {

// Source index range [First, Last) that destination pixel K of N covers when N pixels show M.
struct Cover {
  int64_t First;
  int64_t Last;
};

// For destination pixels K0..K1-1 of N showing M source pixels. Nearest neighbour: the source
// pixel under the destination pixel's centre. Averaging when shrinking: every source pixel the
// destination pixel overlaps.
std::vector<Cover> Mapping(int64_t N, int64_t M, bool Flip, bool Average, int64_t K0, int64_t K1) {
  std::vector<Cover> map(static_cast<size_t>(K1 - K0));
  // Products of far coordinates overflow 64 bits: the arithmetic is done in 128.
  using Wide = __int128;
  for (int64_t k = K0; k < K1; ++k) {
    int64_t a, b;
    if (Average && M > N) {
      a = int64_t(Wide(k) * M / N);
      b = int64_t(((Wide(k) + 1) * M + N - 1) / N);
    } else {
      a = int64_t((2 * Wide(k) + 1) * M / (2 * Wide(N)));
      b = a + 1;
    }
    if (Flip) {
      const int64_t fa = M - b, fb = M - a;
      a = fa;
      b = fb;
    }
    map[static_cast<size_t>(k - K0)] = Cover{a, b};
  }
  return map;
}

uint32_t Average(const TPixelSurface& S, int X0, int X1, int Y0, int Y1) {
  uint64_t r = 0, g = 0, b = 0, n = 0;
  for (int y = Y0; y < Y1; ++y) {
    const uint32_t* row = S.Row(y);
    for (int x = X0; x < X1; ++x) {
      r += (row[x] >> 16) & 0xFF;
      g += (row[x] >> 8) & 0xFF;
      b += row[x] & 0xFF;
      ++n;
    }
  }
  if (n == 0) return 0;
  return uint32_t(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
}

// The double-buffering case: Source pixel (x + DX, y + DY) onto target pixel (x, y) for the
// pixels of Box, which lies inside both; with Transparent the pixels of Key are skipped.
void CopyUnscaled(const TPixelSurface& Target, const TPixelSurface& Source, int64_t DX,
                  int64_t DY, const TClipBox& Box, bool Transparent, uint32_t Key) {
  const int n = Box.Right - Box.Left;
  if (n <= 0) return;
  for (int y = Box.Top; y < Box.Bottom; ++y) {
    const uint32_t* s = Source.Row(int(y + DY)) + (Box.Left + DX);
    uint32_t* d = Target.Row(y) + Box.Left;
    if (Transparent) {
      for (int i = 0; i < n; ++i) {
        const uint32_t p = s[i] & 0x00FFFFFF;
        if (p != Key) d[i] = p;
      }
    } else {
      for (int i = 0; i < n; ++i) d[i] = s[i] & 0x00FFFFFF;
    }
  }
}

// A scaled copy, nearest neighbour: destination column X0 + i shows column XMap[i].First + SX
// of Source, destination row Y0 + j its row YMap[j].First + SY. Pixels whose source lies
// outside Source are left alone; with Transparent so are those of colour Key.
void CopyNearest(const TPixelSurface& Target, const TPixelSurface& Source,
                 const std::vector<Cover>& XMap, const std::vector<Cover>& YMap, int X0, int Y0,
                 int64_t SX, int64_t SY, bool Transparent, uint32_t Key) {
  std::vector<int> column(XMap.size());
  for (size_t i = 0; i < XMap.size(); ++i) {
    const int64_t x = XMap[i].First + SX;
    column[i] = x >= 0 && x < Source.Width ? int(x) : -1;
  }
  for (size_t j = 0; j < YMap.size(); ++j) {
    const int64_t y = YMap[j].First + SY;
    if (y < 0 || y >= Source.Height) continue;
    const uint32_t* s = Source.Row(int(y));
    uint32_t* d = Target.Row(Y0 + int(j)) + X0;
    for (size_t i = 0; i < column.size(); ++i) {
      if (column[i] < 0) continue;
      const uint32_t p = s[column[i]] & 0x00FFFFFF;
      if (!Transparent || p != Key) d[i] = p;
    }
  }
}

}  // namespace

TColor TCanvas::Pixels(int X, int Y) const {
  const int64_t x = int64_t(X) + origin_.X, y = int64_t(Y) + origin_.Y;
  if (!HasTarget() || x < clip_.Left || x >= clip_.Right || y < clip_.Top || y >= clip_.Bottom)
    return -1;
  return PixelToColor(target_.Row(int(y))[x] & 0x00FFFFFF);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  Changing();
  const int64_t x = int64_t(X) + origin_.X, y = int64_t(Y) + origin_.Y;
  if (HasTarget() && x >= clip_.Left && x < clip_.Right && y >= clip_.Top && y < clip_.Bottom)
    target_.Row(int(y))[x] = ColorToPixel(Color);
  Changed();
}

void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  const int64_t sx = int64_t(X) + origin_.X, sy = int64_t(Y) + origin_.Y;
  if (HasTarget() && sx >= clip_.Left && sx < clip_.Right && sy >= clip_.Top && sy < clip_.Bottom) {
    const uint32_t key = ColorToPixel(Color);
    const int w = clip_.Right - clip_.Left, h = clip_.Bottom - clip_.Top;
    std::vector<uint8_t> seen(size_t(w) * h, 0);
    auto fillable = [&](int x, int y) {
      if (seen[size_t(y - clip_.Top) * w + (x - clip_.Left)]) return false;
      const bool same = (target_.Row(y)[x] & 0x00FFFFFF) == key;
      return FillStyle == fsSurface ? same : !same;
    };
    detail::SpanList spans;
    std::vector<std::pair<int, int>> seeds{{int(sx), int(sy)}};
    while (!seeds.empty()) {
      auto [x, y] = seeds.back();
      seeds.pop_back();
      if (!fillable(x, y)) continue;
      int l = x, r = x + 1;
      while (l > clip_.Left && fillable(l - 1, y)) --l;
      while (r < clip_.Right && fillable(r, y)) ++r;
      std::fill_n(&seen[size_t(y - clip_.Top) * w + (l - clip_.Left)], r - l, uint8_t(1));
      spans.push_back({y, l, r, true});
      for (int ny : {y - 1, y + 1}) {
        if (ny < clip_.Top || ny >= clip_.Bottom) continue;
        for (int i = l; i < r; ++i)
          if (fillable(i, ny) && (i == l || !fillable(i - 1, ny))) seeds.push_back({i, ny});
      }
    }
    detail::PaintSpans(target_, spans, detail::BrushInk(*this, pmCopy), nullptr);
  }
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty())
    Graphic->Draw(this, TRect{X, Y, X + Graphic->Width(), Y + Graphic->Height()});
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(this, R);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas || !Canvas->HasTarget()) return;
  const TPoint o = Canvas->origin_;
  DrawSurface(Dest, Canvas->target_,
              TRect{Source.Left + o.X, Source.Top + o.Y, Source.Right + o.X, Source.Bottom + o.Y});
}

void TCanvas::DrawSurface(const TRect& Dest, const TPixelSurface& Source, const TRect& SourceRect,
                          bool Transparent, TColor TransparentColor) {
  Changing();
  int64_t dl = int64_t(Dest.Left) + origin_.X, dr = int64_t(Dest.Right) + origin_.X;
  int64_t dt = int64_t(Dest.Top) + origin_.Y, db = int64_t(Dest.Bottom) + origin_.Y;
  int sl = SourceRect.Left, sr = SourceRect.Right, st = SourceRect.Top, sb = SourceRect.Bottom;
  // A reversed rectangle on either side mirrors the picture.
  bool flip_x = false, flip_y = false;
  if (dr < dl) { std::swap(dl, dr); flip_x = !flip_x; }
  if (db < dt) { std::swap(dt, db); flip_y = !flip_y; }
  if (sr < sl) { std::swap(sl, sr); flip_x = !flip_x; }
  if (sb < st) { std::swap(st, sb); flip_y = !flip_y; }
  const int64_t cx0 = std::max<int64_t>(dl, clip_.Left), cx1 = std::min<int64_t>(dr, clip_.Right);
  const int64_t cy0 = std::max<int64_t>(dt, clip_.Top), cy1 = std::min<int64_t>(db, clip_.Bottom);
  if (!HasTarget() || !Source.Bits || sr == sl || sb == st || cx0 >= cx1 || cy0 >= cy1) {
    Changed();
    return;
  }
  const int64_t sw = int64_t(sr) - sl, sh = int64_t(sb) - st;

  // Drawing a surface onto itself reads from a copy of the rows involved.
  TPixelSurface src = Source;
  int yoff = 0;  // source row of src's row 0
  std::vector<uint32_t> copy;
  if (Source.Bits == target_.Bits) {
    const int y0 = std::clamp(st, 0, Source.Height), y1 = std::clamp(sb, 0, Source.Height);
    copy.assign(size_t(std::max(1, y1 - y0)) * Source.Stride, 0);
    for (int y = y0; y < y1; ++y)
      std::copy_n(Source.Row(y), Source.Width, copy.data() + size_t(y - y0) * Source.Stride);
    src = TPixelSurface{copy.data(), Source.Width, y1 - y0, Source.Stride};
    yoff = y0;
  }

  const uint32_t key = ColorToPixel(TransparentColor);
  const TCopyMode mode = copy_mode_;
  if (!flip_x && !flip_y && dr - dl == sw && db - dt == sh && (Transparent || mode == cmSrcCopy)) {
    CopyUnscaled(target_, src, int64_t(sl) - dl, int64_t(st) - dt - yoff,
                 TClipBox{int(std::max<int64_t>(cx0, int64_t(dl) - sl)),
                          int(std::max<int64_t>(cy0, int64_t(dt) - st)),
                          int(std::min<int64_t>(cx1, int64_t(dl) - sl + Source.Width)),
                          int(std::min<int64_t>(cy1, int64_t(dt) - st + Source.Height))},
                 Transparent, key);
    Changed();
    return;
  }

  const bool average = stretch_mode_ == sbmHalftone;
  // Only the visible destination columns and rows are mapped.
  const std::vector<Cover> xmap = Mapping(dr - dl, sw, flip_x, average, cx0 - dl, cx1 - dl);
  const std::vector<Cover> ymap = Mapping(db - dt, sh, flip_y, average, cy0 - dt, cy1 - dt);
  const bool nearest = !average || (sw <= dr - dl && sh <= db - dt);  // one source pixel each
  if (nearest && (Transparent || mode == cmSrcCopy)) {
    CopyNearest(target_, src, xmap, ymap, int(cx0), int(cy0), sl, int64_t(st) - yoff, Transparent,
                key);
    Changed();
    return;
  }
  const detail::Ink pattern = detail::BrushInk(*this, pmCopy);
  for (int64_t y = cy0; y < cy1; ++y) {
    const Cover cy = ymap[size_t(y - cy0)];
    const int ry0 = int(std::max<int64_t>(cy.First + st, 0));
    const int ry1 = int(std::min<int64_t>(cy.Last + st, Source.Height));
    if (ry0 >= ry1) continue;
    uint32_t* drow = target_.Row(int(y));
    for (int64_t x = cx0; x < cx1; ++x) {
      const Cover cx = xmap[size_t(x - cx0)];
      const int rx0 = int(std::max<int64_t>(cx.First + sl, 0));
      const int rx1 = int(std::min<int64_t>(cx.Last + sl, Source.Width));
      if (rx0 >= rx1) continue;
      const uint32_t s = (rx1 - rx0 == 1 && ry1 - ry0 == 1)
                             ? src.Row(ry0 - yoff)[rx0] & 0x00FFFFFF
                             : Average(src, rx0, rx1, ry0 - yoff, ry1 - yoff);
      uint32_t& d = drow[x];
      if (Transparent) {
        if (s != key) d = s;
      } else if (mode == cmSrcCopy) {
        d = s;
      } else {
        uint32_t p = 0;
        detail::InkPixel(pattern, int(x), int(y), p);
        d = detail::Rop3(mode, p, s, d & 0x00FFFFFF);
      }
    }
  }
  Changed();
}

}  // namespace quor
