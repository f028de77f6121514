// Scan conversion behind TCanvas: raster operations, span painting, analytically clipped
// one-pixel lines, polygon fill, wide strokes and span arithmetic.
#include "platform/graphics/internal/Raster.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <type_traits>
#include <utility>

namespace quor::detail {

namespace {

// Turns lines, polygons and wide strokes into pixels or into lists of horizontal spans, clipped to
// a half-open box. WalkLine solves which steps of a line are visible and hands them to a sink,
// which either paints through a raster operation or collects spans. FillPolygon and StrokeWide
// only append spans; these may overlap until Normalize sorts and merges them, and Subtract cuts
// one list out of another. PaintSpans then lays the spans down with an ink and does no clipping
// itself, so they must already lie inside the surface. WithMode picks the raster operation once
// per call, outside the pixel loops.
constexpr uint32_t kMask24 = 0x00FFFFFF;

// Complementing an operand sets its top byte, so the computed results are masked to keep pixels in
// the 0x00RRGGBB form. Copy and nop hand an operand through as it is, so a colour passed in must
// already have a zero top byte.
template <TPenMode M>
inline uint32_t Op(uint32_t P, uint32_t D) {
  if constexpr (M == pmBlack) return 0;
  else if constexpr (M == pmWhite) return kMask24;
  else if constexpr (M == pmNop) return D;
  else if constexpr (M == pmNot) return ~D & kMask24;
  else if constexpr (M == pmCopy) return P;
  else if constexpr (M == pmNotCopy) return ~P & kMask24;
  else if constexpr (M == pmMergePenNot) return (P | ~D) & kMask24;
  else if constexpr (M == pmMaskPenNot) return P & ~D & kMask24;
  else if constexpr (M == pmMergeNotPen) return (~P | D) & kMask24;
  else if constexpr (M == pmMaskNotPen) return ~P & D & kMask24;
  else if constexpr (M == pmMerge) return (P | D) & kMask24;
  else if constexpr (M == pmNotMerge) return ~(P | D) & kMask24;
  else if constexpr (M == pmMask) return P & D & kMask24;
  else if constexpr (M == pmNotMask) return ~(P & D) & kMask24;
  else if constexpr (M == pmXor) return (P ^ D) & kMask24;
  else return ~(P ^ D) & kMask24;
}

// Calls F with the raster operation as a compile-time constant, so inner loops specialise.
template <typename F>
decltype(auto) WithMode(TPenMode M, F&& Fn) {
// Each case passes Fn an argument of a different type, so a generic lambda is instantiated once
// per mode and reads the mode back as decltype(M)::value. The instantiations must agree on their
// return type.
#define QUOR_MODE_CASE(m) \
  case m:                 \
    return Fn(std::integral_constant<TPenMode, m>{});
  switch (M) {
    QUOR_MODE_CASE(pmBlack) QUOR_MODE_CASE(pmWhite) QUOR_MODE_CASE(pmNop)
    QUOR_MODE_CASE(pmNot) QUOR_MODE_CASE(pmNotCopy) QUOR_MODE_CASE(pmMergePenNot)
    QUOR_MODE_CASE(pmMaskPenNot) QUOR_MODE_CASE(pmMergeNotPen) QUOR_MODE_CASE(pmMaskNotPen)
    QUOR_MODE_CASE(pmMerge) QUOR_MODE_CASE(pmNotMerge) QUOR_MODE_CASE(pmMask)
    QUOR_MODE_CASE(pmNotMask) QUOR_MODE_CASE(pmXor) QUOR_MODE_CASE(pmNotXor)
    default:
      // pmCopy has no case above, so it arrives here together with any value outside the list.
      return Fn(std::integral_constant<TPenMode, pmCopy>{});
  }
#undef QUOR_MODE_CASE
}

template <TPenMode M>
inline void FillRun(uint32_t* P, int N, uint32_t C) {
  // These four results do not depend on the destination, so 0 can stand for it and the run becomes
  // one constant fill. pmNop falls through both branches and writes nothing.
  if constexpr (M == pmCopy || M == pmBlack || M == pmWhite || M == pmNotCopy) {
    std::fill_n(P, N, Op<M>(C, 0));
  } else if constexpr (M != pmNop) {
    for (int i = 0; i < N; ++i) P[i] = Op<M>(C, P[i]);
  }
}

// The hatch is tied to the coordinates, not to the shape, so separately painted spans line up. The
// & 7 also repeats properly below zero: -8 & 7 is 0 and -3 & 7 is 5. A style without a case counts
// as fully covered.
bool HatchBit(TBrushStyle H, int X, int Y) {
  const bool horiz = (Y & 7) == 0, vert = (X & 7) == 0;
  const bool fdiag = ((X - Y) & 7) == 0, bdiag = ((X + Y) & 7) == 0;
  switch (H) {
    case bsHorizontal: return horiz;
    case bsVertical: return vert;
    case bsFDiagonal: return fdiag;
    case bsBDiagonal: return bdiag;
    case bsCross: return horiz || vert;
    case bsDiagCross: return fdiag || bdiag;
    default: return true;
  }
}

// Integer division truncates toward zero, so a negative inexact quotient is moved down by one: -7
// / 2 gives -3 with remainder -1 and becomes -4. CeilDiv negates twice around this, turning 7 / 2
// into 4.
int64_t FloorDiv(__int128 A, __int128 B) {  // B > 0
  __int128 q = A / B;
  if ((A % B != 0) && (A < 0)) --q;
  return static_cast<int64_t>(q);
}
int64_t CeilDiv(__int128 A, __int128 B) { return -FloorDiv(-A, B); }

// The visible part of a line: Count pixels from (X, Y), a step along the major axis each, the
// minor axis stepping when the error term Rem reaches TwoMaj.
struct Walk {
  int X, Y;
  int64_t Count;
  bool XMajor;
  // Directions, 1 or -1, of a step along the major and the minor axis.
  int SM, SN;
  // Rem stays in 0 .. TwoMaj - 1 between pixels. TwoMin is added per step, and reaching TwoMaj
  // costs one minor step.
  int64_t Rem, TwoMin, TwoMaj;
  int64_t Index;  // pattern index of the first pixel
};

// Walks the pixels of a one-pixel line that fall inside Clip, with Bresenham's rule (the
// minor coordinate of step i is floor((2·i·dmin + dmaj) / (2·dmaj))). The visible range of
// steps is solved for in closed form first, so a line far outside costs no more than a short
// one. Sink receives Walk(walk) and HRun(y, xFirst, xLast, indexOfFirst).
template <typename Sink>
void WalkLine(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, const TClipBox& C,
              bool IncludeLast, Sink& S, int64_t& Pos) {
  const int64_t dx = X1 - X0, dy = Y1 - Y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xmajor = adx >= ady;
  const int64_t dmaj = xmajor ? adx : ady, dmin = xmajor ? ady : adx;
  // Leaving out the last pixel lets joined segments share a point without painting it twice, which
  // under pmXor would cancel it.
  const int64_t count = IncludeLast ? dmaj + 1 : dmaj;
  // Pos moves on by the full unclipped length before any early return, so the dash pattern of the
  // next segment does not depend on how much of this one was visible.
  const int64_t pos0 = Pos;
  Pos += count;
  if (count <= 0 || C.Right <= C.Left || C.Bottom <= C.Top) return;

  const int64_t m0 = xmajor ? X0 : Y0, n0 = xmajor ? Y0 : X0;
  const int sm = (xmajor ? dx : dy) < 0 ? -1 : 1, sn = (xmajor ? dy : dx) < 0 ? -1 : 1;
  // The clip box is half-open; the bounds used from here on are inclusive, hence the - 1.
  const int64_t mlo = xmajor ? C.Left : C.Top, mhi = (xmajor ? C.Right : C.Bottom) - 1;
  const int64_t nlo = xmajor ? C.Top : C.Left, nhi = (xmajor ? C.Bottom : C.Right) - 1;

  int64_t ia = 0, ib = count - 1;
  const int64_t m_end = m0 + sm * (count - 1);
  // A line wholly inside needs no range solving. The test includes the end point even when that
  // pixel is left out; at worst such a line takes the longer route to the same result.
  const bool inside = std::min(m0, m_end) >= mlo && std::max(m0, m_end) <= mhi &&
                      std::min(Y0, Y1) >= C.Top && std::max(Y0, Y1) < C.Bottom &&
                      std::min(X0, X1) >= C.Left && std::max(X0, X1) < C.Right;
  if (!inside) {
    // Major axis: mlo <= m0 + sm·i <= mhi.
    if (sm > 0) {
      ia = std::max(ia, mlo - m0);
      ib = std::min(ib, mhi - m0);
    } else {
      ia = std::max(ia, m0 - mhi);
      ib = std::min(ib, m0 - mlo);
    }
    // Minor axis: klo <= k(i) <= khi.
    int64_t klo = sn > 0 ? nlo - n0 : n0 - nhi;
    int64_t khi = sn > 0 ? nhi - n0 : n0 - nlo;
    if (klo > dmin || khi < 0 || klo > khi) return;
    // A line parallel to the major axis keeps k at 0, and its zero dmin must not reach the
    // divisions below.
    if (dmin == 0) {
      if (klo > 0) return;
    } else {
      // The first step with k(i) >= klo comes from solving the rounding rule for i. With dmaj 10,
      // dmin 4 and klo 1 it is ceil(10 / 8) = 2: k(1) = floor(18 / 20) = 0 and k(2) = floor(26 /
      // 20) = 1. The products are formed in 128 bits because they multiply two distances.
      if (klo > 0) ia = std::max(ia, CeilDiv(__int128(2) * dmaj * klo - dmaj, __int128(2) * dmin));
      // The last step with k(i) <= khi is the one before k first reaches khi + 1. With the same
      // line and khi 1 that is ceil(30 / 8) - 1 = 3.
      if (khi < dmin)
        ib = std::min(ib, CeilDiv(__int128(2) * dmaj * (khi + 1) - dmaj, __int128(2) * dmin) - 1);
    }
    if (ia > ib) return;
  }

  const int64_t two_maj = 2 * dmaj, two_min = 2 * dmin;
  // Starting the error at dmaj, half of two_maj, is what rounds the minor coordinate to the
  // nearest pixel.
  int64_t k = 0, rem = dmaj;
  // Jumps to the state the loop would have after ia steps, so a clipped line hits the same pixels
  // as the unclipped one. For dmaj 10, dmin 4 and ia 3, num is 34, giving k = 1 and rem = 14.
  if (ia > 0 && dmin > 0) {
    const __int128 num = __int128(2) * ia * dmin + dmaj;
    k = FloorDiv(num, two_maj);
    rem = static_cast<int64_t>(num - __int128(k) * two_maj);
  }
  const int64_t m = m0 + sm * ia, n = n0 + sn * k;
  // Horizontal lines, and single points, go out as one run. Its second x is smaller than the first
  // when the line goes left, so sinks must accept either order.
  if (dmin == 0 && xmajor) {
    S.HRun(int(n), int(m), int(m0 + sm * ib), pos0 + ia);
    return;
  }
  // The coordinates are narrowed to int only here, after clipping has brought the first pixel
  // inside the box.
  Walk W{int(xmajor ? m : n), int(xmajor ? n : m), ib - ia + 1, xmajor, sm, sn, rem, two_min,
         two_maj, pos0 + ia};
  S.Walk(W);
}

// Plots a walk pixel by pixel (for sinks without a faster loop of their own).
template <typename Sink>
void PlotWalk(Sink& S, const Walk& W) {
  int x = W.X, y = W.Y;
  int64_t rem = W.Rem;
  for (int64_t i = 0; i < W.Count; ++i) {
    S.Plot(x, y, W.Index + i);
    if (W.XMajor) x += W.SM; else y += W.SM;
    rem += W.TwoMin;
    // One subtraction is enough: TwoMin is at most TwoMaj, so the sum stays below twice TwoMaj.
    if (rem >= W.TwoMaj) {
      rem -= W.TwoMaj;
      if (W.XMajor) y += W.SN; else x += W.SN;
    }
  }
}

template <TPenMode M>
struct SolidSink {
  const TPixelSurface& S;
  uint32_t C;
  void Plot(int X, int Y, int64_t) {
    uint32_t* p = S.Row(Y) + X;
    *p = Op<M>(C, *p);
  }
  void HRun(int Y, int XA, int XB, int64_t) {
    // With no pattern to follow, the direction of the run does not matter and it can be filled
    // left to right.
    if (XA > XB) std::swap(XA, XB);
    FillRun<M>(S.Row(Y) + XA, XB - XA + 1, C);
  }
  // Moves a pointer instead of recomputing addresses.
  void Walk(const detail::Walk& W) {
    uint32_t* p = S.Row(W.Y) + W.X;
    const std::ptrdiff_t stride = S.Stride;
    // Steps are pointer offsets in pixels: a step in x is 1 or -1, a step in y a whole stride.
    const std::ptrdiff_t major = W.XMajor ? W.SM : W.SM * stride;
    const std::ptrdiff_t minor = W.XMajor ? W.SN * stride : W.SN;
    int64_t rem = W.Rem;
    for (int64_t i = 0; i < W.Count; ++i) {
      *p = Op<M>(C, *p);
      p += major;
      rem += W.TwoMin;
      if (rem >= W.TwoMaj) {
        rem -= W.TwoMaj;
        p += minor;
      }
    }
  }
};

struct StyledSink {
  const TPixelSurface& S;
  const Ink& Pen;
  // Null leaves the pixels between the dashes untouched; otherwise they are painted with this
  // ink's own mode and colour.
  const Ink* Gap;
  Dashes D;
  void Plot(int X, int Y, int64_t I) {
    uint32_t* p = S.Row(Y) + X;
    if (D.At(I)) *p = Rop2(Pen.mode, Pen.fg, *p);
    else if (Gap) *p = Rop2(Gap->mode, Gap->fg, *p);
  }
  void HRun(int Y, int XA, int XB, int64_t I) {
    // Pixels are visited in path order even when the run goes left, because the pattern index must
    // grow along the line. XB is inclusive, so the exit test follows the plot.
    const int step = XA <= XB ? 1 : -1;
    for (int x = XA;; x += step, ++I) {
      Plot(x, Y, I);
      if (x == XB) break;
    }
  }
  void Walk(const detail::Walk& W) { PlotWalk(*this, W); }
};

struct CollectSink {
  SpanList& Out;
  Dashes D;
  // Grows the last span when the pixel touches either end of it on the same row with the same On
  // state. Pixels 7, 6, 5 on a row thus end as the single span [5, 8). Only the last span is
  // looked at, so a path that comes back over itself yields overlapping spans.
  void Add(int X, int Y, bool On) {
    if (!Out.empty()) {
      Span& l = Out.back();
      if (l.Y == Y && l.On == On) {
        if (l.X1 == X) { ++l.X1; return; }
        if (l.X0 == X + 1) { --l.X0; return; }
      }
    }
    Out.push_back({Y, X, X + 1, On});
  }
  void Plot(int X, int Y, int64_t I) { Add(X, Y, D.At(I)); }
  void HRun(int Y, int XA, int XB, int64_t I) {
    // Without a pattern the whole run is on, so it becomes one span at once instead of growing by
    // pixels.
    if (D.Len == 0) {
      Out.push_back({Y, std::min(XA, XB), std::max(XA, XB) + 1, true});
      return;
    }
    const int step = XA <= XB ? 1 : -1;
    for (int x = XA;; x += step, ++I) {
      Add(x, Y, D.At(I));
      if (x == XB) break;
    }
  }
  void Walk(const detail::Walk& W) { PlotWalk(*this, W); }
};

// Appends the clipped spans of a disc of radius R about (CX, CY).
void DiscSpans(double CX, double CY, double R, const TClipBox& C, SpanList& Out) {
  // Pixels are sampled at whole coordinates and the rim counts as inside. A radius of 1 about (5,
  // 5) gives x 5 on row 4, x 4 to 6 on row 5 and x 5 on row 6.
  const int y0 = std::max<double>(C.Top, std::ceil(CY - R)) , y1 = std::min<double>(C.Bottom - 1, std::floor(CY + R));
  for (int y = y0; y <= y1; ++y) {
    const double dy = y - CY;
    // Rounding at the top and bottom rows can leave a tiny negative value, which would make the
    // square root NaN.
    const double h = std::sqrt(std::max(0.0, R * R - dy * dy));
    const double xa = std::max<double>(C.Left, std::ceil(CX - h));
    const double xb = std::min<double>(C.Right - 1, std::floor(CX + h));
    if (xa <= xb) Out.push_back({y, int(xa), int(xb) + 1, true});
  }
}

// Runs are lengths that alternate on and off, starting with on: {9, 6, 3, 6} sets entries 0-8 and
// 15-17. They should add up to N; entries left over stay off, and in a constexpr table a longer
// sum does not compile.
template <size_t N>
constexpr std::array<bool, N> MakeDashes(std::initializer_list<int> Runs) {
  std::array<bool, N> m{};
  size_t k = 0;
  bool on = true;
  for (int r : Runs) {
    for (int i = 0; i < r; ++i) m[k++] = on;
    on = !on;
  }
  return m;
}

// Cosmetic pen patterns in pixels: dash 18 on 6 off, dot 3/3, dash-dot 9/6/3/6,
// dash-dot-dot 9/3/3/3/3/3.
constexpr auto kDash = MakeDashes<24>({18, 6});
constexpr auto kDot = MakeDashes<6>({3, 3});
constexpr auto kDashDot = MakeDashes<24>({9, 6, 3, 6});
constexpr auto kDashDotDot = MakeDashes<24>({9, 3, 3, 3, 3, 3});

}  // namespace

uint32_t Rop2(TPenMode Mode, uint32_t P, uint32_t D) {
  return WithMode(Mode, [&](auto M) { return Op<decltype(M)::value>(P, D); });
}

// Evaluates a ternary raster operation from its truth table. Bit i of the table is the result
// where the pattern, source and destination bits spell i as a binary number, pattern highest. All
// 24 colour bits are worked out in parallel, one table entry at a time.
uint32_t Rop3(TCopyMode Code, uint32_t P, uint32_t S, uint32_t D) {
  // The table sits in bits 16 to 23. For 0xCC, entries 2, 3, 6 and 7 are set, exactly those with
  // the source bit on, so the result is the source.
  const unsigned r = (Code >> 16) & 0xFF;
  uint32_t out = 0;
  for (unsigned i = 0; i < 8; ++i)
    if ((r >> i) & 1u) out |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
  return out & kMask24;
}

// Gives the ink's colour at a pixel and returns whether that pixel is to be painted at all. The
// raster operation is left to the caller.
bool InkPixel(const Ink& I, int X, int Y, uint32_t& Value) {
  switch (I.kind) {
    case Ink::kSolid:
      Value = I.fg;
      return true;
    case Ink::kHatch:
      if (HatchBit(I.hatch, X, Y)) {
        Value = I.fg;
        return true;
      }
      // A pixel between hatch lines takes the background colour if the ink is opaque and is
      // skipped otherwise.
      Value = I.bk;
      return I.opaque;
    case Ink::kPattern: {
      // % keeps the sign of X, so the width is added and the remainder taken again: with width 8,
      // x = -1 reads column 7. The pattern must have a nonzero width and height.
      const int px = ((X % I.pattern.Width) + I.pattern.Width) % I.pattern.Width;
      const int py = ((Y % I.pattern.Height) + I.pattern.Height) % I.pattern.Height;
      Value = I.pattern.Row(py)[px] & kMask24;
      return true;
    }
  }
  return false;
}

// Paints [X0, X1) on row Y; an empty or reversed range paints nothing.
void PaintSpan(const TPixelSurface& S, const Ink& I, int Y, int X0, int X1) {
  if (X1 <= X0) return;
  uint32_t* row = S.Row(Y);
  if (I.kind == Ink::kSolid) {
    WithMode(I.mode, [&](auto M) { FillRun<decltype(M)::value>(row + X0, X1 - X0, I.fg); });
    return;
  }
  WithMode(I.mode, [&](auto M) {
    uint32_t v;
    for (int x = X0; x < X1; ++x)
      if (InkPixel(I, x, Y, v)) row[x] = Op<decltype(M)::value>(v, row[x]);
  });
}

// Spans are painted one by one as listed, so a pixel covered twice gets the raster operation
// twice. That is harmless for a solid copy but visible with pmXor.
void PaintSpans(const TPixelSurface& S, const SpanList& L, const Ink& OnInk, const Ink* OffInk) {
  if (!OffInk && OnInk.kind == Ink::kSolid && OnInk.mode == pmCopy) {  // the usual fill
    const uint32_t c = OnInk.fg;
    for (const Span& s : L)
      if (s.On && s.X1 > s.X0) std::fill_n(S.Row(s.Y) + s.X0, s.X1 - s.X0, c);
    return;
  }
  for (const Span& s : L) {
    if (s.On) PaintSpan(S, OnInk, s.Y, s.X0, s.X1);
    else if (OffInk) PaintSpan(S, *OffInk, s.Y, s.X0, s.X1);
  }
}

// The result points into the constexpr tables above, which live as long as the program, so it may
// be kept and copied freely.
Dashes DashesFor(TPenStyle Style) {
  switch (Style) {
    case psDash: return Dashes{kDash.data(), int(kDash.size())};
    case psDot: return Dashes{kDot.data(), int(kDot.size())};
    case psDashDot: return Dashes{kDashDot.data(), int(kDashDot.size())};
    case psDashDotDot: return Dashes{kDashDotDot.data(), int(kDashDotDot.size())};
    default: return Dashes{};
  }
}

void LinePaint(const TPixelSurface& S, const TClipBox& Clip, int64_t X0, int64_t Y0, int64_t X1,
               int64_t Y1, bool IncludeLast, const Ink& Pen, const Ink* Gap, Dashes D,
               int64_t& Pos) {
  // Undashed lines get a sink compiled for their mode, using the pen's colour alone. Pos still
  // advances in WalkLine.
  if (D.Len == 0) {
    WithMode(Pen.mode, [&](auto M) {
      SolidSink<decltype(M)::value> sink{S, Pen.fg};
      WalkLine(X0, Y0, X1, Y1, Clip, IncludeLast, sink, Pos);
    });
    return;
  }
  StyledSink sink{S, Pen, Gap, D};
  WalkLine(X0, Y0, X1, Y1, Clip, IncludeLast, sink, Pos);
}

// Appends to Out and carries Pos on, so calling it for consecutive segments continues one dash
// pattern. Gaps are collected too, as spans with On false.
void LineCollect(const TClipBox& Clip, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1,
                 bool IncludeLast, Dashes D, int64_t& Pos, SpanList& Out) {
  CollectSink sink{Out, D};
  WalkLine(X0, Y0, X1, Y1, Clip, IncludeLast, sink, Pos);
}

namespace {

// A segment wholly inside the surface, its end pixel left out: the rule of WalkLine without its
// clipping arithmetic. A chart series of many points per column is mostly segments of one pixel
// (or none, for a repeated point), which take a conditional store instead of a loop.
template <TPenMode M>
[[gnu::always_inline]] inline void InsideSegment(const TPixelSurface& S, int X0, int Y0, int X1,
                                                 int Y1, uint32_t Color) {
  const int dx = X1 - X0, dy = Y1 - Y0;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  uint32_t* p = S.Row(Y0) + X0;
  // The or of two non-negative lengths is at most 1 only when both are. The start pixel is then
  // the whole segment, or, for a repeated point, is written back unchanged.
  if ((adx | ady) <= 1) {
    const uint32_t v = *p;
    *p = (adx | ady) ? Op<M>(Color, v) : v;
    return;
  }
  const std::ptrdiff_t stride = S.Stride;
  const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -stride : stride;
  const bool xmajor = adx >= ady;
  const std::ptrdiff_t major = xmajor ? sx : sy, minor = xmajor ? sy : sx;
  const int dmaj = xmajor ? adx : ady, two_maj = 2 * dmaj, two_min = 2 * (xmajor ? ady : adx);
  // The same starting error as in WalkLine, so both routes choose the same pixels. For a step of
  // (3, 1) the pixels are (0, 0), (1, 0) and (2, 1).
  int rem = dmaj;
  for (int k = 0; k < dmaj; ++k) {
    *p = Op<M>(Color, *p);
    p += major;
    rem += two_min;
    // Branch-free form of the carry: -carry is all ones or zero, so the two masks apply either the
    // full correction or none.
    const int carry = rem >= two_maj;
    rem -= two_maj & -carry;
    p += minor & -std::ptrdiff_t(carry);
  }
}

// The segments between points Pt(0)..Pt(N-1) (device coordinates, int64_t pairs); those with
// both ends inside Clip take the direct path, the rest the clipped walk.
template <TPenMode M, typename Points>
void PaintPolyline(const TPixelSurface& S, const TClipBox& Clip, int N, uint32_t Color,
                   Points Pt) {
  SolidSink<M> sink{S, Color};
  int64_t pos = 0;
  // An empty or reversed clip gets size 0, so no point counts as inside and WalkLine rejects the
  // segments.
  const uint64_t w = uint64_t(std::max<int64_t>(0, int64_t(Clip.Right) - Clip.Left));
  const uint64_t h = uint64_t(std::max<int64_t>(0, int64_t(Clip.Bottom) - Clip.Top));
  // One unsigned comparison checks both ends of the range: a point left of or above the clip gives
  // a negative difference, which wraps to a huge value.
  const auto inside = [&](int64_t X, int64_t Y) {
    return (uint64_t(X - Clip.Left) < w) & (uint64_t(Y - Clip.Top) < h);
  };
  auto [x0, y0] = Pt(0);
  bool in0 = inside(x0, y0);
  for (int i = 1; i < N; ++i) {
    const auto [x1, y1] = Pt(i);
    const bool in1 = inside(x1, y1);
    // The direct path writes without bounds checks, which holds only while Clip itself lies within
    // the surface. A segment between two inside points cannot leave the box.
    if (in0 && in1) InsideSegment<M>(S, int(x0), int(y0), int(x1), int(y1), Color);
    else WalkLine(x0, y0, x1, y1, Clip, false, sink, pos);
    x0 = x1;
    y0 = y1;
    in0 = in1;
  }
}

}  // namespace

void PolylinePaint(const TPixelSurface& S, const TClipBox& Clip, const int64_t* XY, int N,
                   TPenMode Mode, uint32_t Color) {
  // One point makes no segment, and with none Pt(0) would read past the array. Each segment omits
  // its end, so the final point of the polyline needs a separate call if it is wanted.
  if (N < 2) return;
  WithMode(Mode, [&](auto M) {
    PaintPolyline<decltype(M)::value>(S, Clip, N, Color, [XY](int I) {
      return std::pair<int64_t, int64_t>(XY[2 * I], XY[2 * I + 1]);
    });
  });
}

void PolylinePaint(const TPixelSurface& S, const TClipBox& Clip, const TPoint* P, int N,
                   TPoint Origin, TPenMode Mode, uint32_t Color) {
  if (N < 2) return;
  WithMode(Mode, [&](auto M) {
    PaintPolyline<decltype(M)::value>(S, Clip, N, Color, [P, Origin](int I) {
      // The origin is added in 64 bits, so points near the int limits do not overflow.
      return std::pair<int64_t, int64_t>(int64_t(P[I].X) + Origin.X, int64_t(P[I].Y) + Origin.Y);
    });
  });
}

namespace {

struct PolygonScratch {
  struct Edge {
    // Edges are stored pointing down, y0 < y1, with x0 the position at y0 and slope the change of
    // x per row.
    double y0, y1, x0, slope;
  };
  std::vector<Edge> edges;
  std::vector<double> xs;
  // Points into edges, so edges must not grow or be reordered once this is being filled.
  std::vector<const Edge*> active;
};

}  // namespace

// Appends the even-odd interior of a polygon, closing it from the last point to the first. Pixels
// are sampled at whole coordinates and both ranges are half-open: a square from 0 to 3 covers rows
// and columns 0 to 2, so polygons sharing an edge do not both claim its pixels.
void FillPolygon(const double* X, const double* Y, int N, const TClipBox& C, SpanList& Out) {
  using Edge = PolygonScratch::Edge;
  PolygonScratch& scratch = ThreadScratch<PolygonScratch>();
  std::vector<Edge>& edges = scratch.edges;
  std::vector<double>& xs = scratch.xs;
  std::vector<const Edge*>& active = scratch.active;
  edges.clear();
  double ymin = INFINITY, ymax = -INFINITY;
  for (int i = 0; i < N; ++i) {
    const int j = (i + 1) % N;
    double xa = X[i], ya = Y[i], xb = X[j], yb = Y[j];
    // A horizontal edge adds no crossing, and its slope would divide by zero.
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    // An edge active on no visible row cannot change any visible row's crossings.
    if (yb <= C.Top || ya > C.Bottom - 1) continue;
    edges.push_back({ya, yb, xa, (xb - xa) / (yb - ya)});
    ymin = std::min(ymin, ya);
    ymax = std::max(ymax, yb);
  }
  if (edges.empty()) return;
  // Ordered by top, the edges can join the active list through a single index that moves forward
  // as the rows descend.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  const double ry0 = std::max<double>(C.Top, std::ceil(ymin));
  // An edge ends before its lower y, so the last row is the one strictly above ymax: 2 for 3.0 and
  // 3 for 3.5.
  const double ry1 = std::min<double>(C.Bottom - 1, std::ceil(ymax) - 1);
  if (ry0 > ry1) return;
  // Active edges: those with y0 <= y < y1 for the current row.
  active.clear();
  size_t next = 0;
  for (int y = int(ry0); y <= int(ry1); ++y) {
    while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
    xs.clear();
    size_t w = 0;
    for (const Edge* e : active) {
      // Edges that have ended are dropped while the rest are packed to the front. Ending at y1
      // exclusively means a vertex where one edge hands over to the next counts once, keeping the
      // crossings paired.
      if (e->y1 <= y) continue;
      active[w++] = e;
      if (e->y0 <= y) xs.push_back(e->x0 + (y - e->y0) * e->slope);
    }
    active.resize(w);
    // Rows of ordinary shapes cross a handful of edges: insertion sort beats the general one.
    for (size_t i = 1; i < xs.size(); ++i) {
      const double v = xs[i];
      size_t j = i;
      for (; j > 0 && xs[j - 1] > v; --j) xs[j] = xs[j - 1];
      xs[j] = v;
    }
    // Sorted crossings pair up into inside stretches. Rounding both ends up keeps the pixels from
    // xa up to but not including xb: 2.3 to 5.0 gives pixels 3 and 4.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      const double xa = std::max<double>(C.Left, std::ceil(xs[k]));
      const double xb = std::min<double>(C.Right, std::ceil(xs[k + 1]));
      if (xa < xb) Out.push_back({y, int(xa), int(xb), true});
    }
  }
}

// Builds the stroke from a disc at each point, for round joins and ends, and a rectangle along
// each segment. The pieces overlap, so the spans need Normalize before a painting mode where that
// shows.
void StrokeWide(const double* X, const double* Y, int N, bool Closed, double Width,
                const TClipBox& C, SpanList& Out) {
  const double h = Width / 2;
  const int segs = Closed ? N : N - 1;
  for (int i = 0; i < N; ++i) DiscSpans(X[i], Y[i], h, C, Out);
  for (int i = 0; i < segs; ++i) {
    const int j = (i + 1) % N;
    const double dx = X[j] - X[i], dy = Y[j] - Y[i];
    const double len = std::hypot(dx, dy);
    // Repeated points have no direction to build a rectangle on; their discs already cover them.
    if (len == 0) continue;
    // The segment's normal scaled to half the width. From (0, 0) to (10, 0) with width 4 it is (0,
    // 2), so the corners lie at y 2 and -2.
    const double nx = -dy / len * h, ny = dx / len * h;
    const double qx[4] = {X[i] + nx, X[j] + nx, X[j] - nx, X[i] - nx};
    const double qy[4] = {Y[i] + ny, Y[j] + ny, Y[j] - ny, Y[i] - ny};
    // Long outlines far outside (huge ellipses, far polylines) are mostly off the clip.
    const auto [x_lo, x_hi] = std::minmax({qx[0], qx[1], qx[2], qx[3]});
    const auto [y_lo, y_hi] = std::minmax({qy[0], qy[1], qy[2], qy[3]});
    if (x_hi < C.Left - 1 || x_lo > C.Right || y_hi < C.Top - 1 || y_lo > C.Bottom) continue;
    FillPolygon(qx, qy, 4, C, Out);
  }
}

// Leaves L sorted by row and then X0, with spans that neither overlap nor touch. Everything comes
// out as On, so dash gaps must be separated out beforehand.
void Normalize(SpanList& L) {
  if (L.empty()) return;
  // Spans come in path order over few rows: bucket them by row, then sort each short row.
  int ymin = L[0].Y, ymax = L[0].Y;
  for (const Span& s : L) {
    ymin = std::min(ymin, s.Y);
    ymax = std::max(ymax, s.Y);
  }
  struct Buckets {
    SpanList sorted;
    std::vector<uint32_t> start;
  };
  Buckets& scratch = ThreadScratch<Buckets>();
  SpanList& sorted = scratch.sorted;
  std::vector<uint32_t>& start = scratch.start;
  const int64_t rows = int64_t(ymax) - ymin + 1;
  // Bucketing needs a counter per row, so it is used only when the rows are not far more numerous
  // than the spans; 10 spans allow up to 104 rows.
  if (rows <= int64_t(4 * L.size() + 64)) {
    start.assign(size_t(rows) + 1, 0);
    // Counts go one slot late so that the running sum turns them into start positions: rows with
    // 2, 1 and 3 spans give 0, 2, 3, 6. Placing a span then advances its row's start.
    for (const Span& s : L) ++start[size_t(s.Y - ymin) + 1];
    for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
    sorted.resize(L.size());
    for (const Span& s : L) sorted[start[size_t(s.Y - ymin)]++] = s;
    L.swap(sorted);
    size_t b = 0;
    while (b < L.size()) {
      size_t e = b + 1;
      while (e < L.size() && L[e].Y == L[b].Y) ++e;
      std::sort(L.begin() + std::ptrdiff_t(b), L.begin() + std::ptrdiff_t(e),
                [](const Span& a, const Span& c) { return a.X0 < c.X0; });
      b = e;
    }
  } else {
    std::sort(L.begin(), L.end(), [](const Span& a, const Span& b) {
      return a.Y != b.Y ? a.Y < b.Y : a.X0 < b.X0;
    });
  }
  size_t w = 0;
  for (size_t i = 0; i < L.size(); ++i) {
    Span s = L[i];
    s.On = true;
    // Touching spans join as well: [2, 5) and [5, 8) become [2, 8). The write index never passes
    // the read index, so merging in place is sound.
    if (w > 0 && L[w - 1].Y == s.Y && s.X0 <= L[w - 1].X1) {
      L[w - 1].X1 = std::max(L[w - 1].X1, s.X1);
    } else {
      L[w++] = s;
    }
  }
  L.resize(w);
}

// Removes B's pixels from A and keeps each piece's On state. A must be sorted by row and X0, since
// j only moves forward; B may come in any order because a copy of it is normalised.
void Subtract(SpanList& A, const SpanList& B) {
  if (A.empty() || B.empty()) return;
  struct Pieces {
    SpanList cut, out;
  };
  Pieces& scratch = ThreadScratch<Pieces>();
  SpanList& cut = scratch.cut;
  SpanList& out = scratch.out;
  cut.assign(B.begin(), B.end());
  Normalize(cut);
  out.clear();
  size_t j = 0;
  for (const Span& a : A) {
    while (j < cut.size() && (cut[j].Y < a.Y || (cut[j].Y == a.Y && cut[j].X1 <= a.X0))) ++j;
    int x = a.X0;
    // Scans on with k and leaves j alone, since a wide cut may also reach into the next span. For
    // [0, 10) with cuts [2, 4) and [6, 12) the pieces are [0, 2) and [4, 6), and x ends at 12, so
    // no tail remains.
    for (size_t k = j; k < cut.size() && cut[k].Y == a.Y && cut[k].X0 < a.X1; ++k) {
      if (cut[k].X0 > x) out.push_back({a.Y, x, cut[k].X0, a.On});
      x = std::max(x, cut[k].X1);
    }
    if (x < a.X1) out.push_back({a.Y, x, a.X1, a.On});
  }
  A.swap(out);
}

}  // namespace quor::detail
