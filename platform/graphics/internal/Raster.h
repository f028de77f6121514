// Scan conversion behind TCanvas (internal): spans painted with the 16 binary raster operations,
// one-pixel lines clipped analytically, polygon fill, wide strokes and span arithmetic. Everything
// here works in device coordinates; pixel (x, y) has its centre at (x, y).
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace quor::detail {

// The calling thread's scratch object of type T, kept between calls so that drawing allocates
// nothing in the steady state. Out of line on purpose: the address of an inlined thread-local
// is recomputed at each use, and in a shared library each computation is a call.
template <typename T>
[[gnu::noinline]] T& ThreadScratch() {
  static thread_local T Scratch;
  return Scratch;
}

// Pixels X0..X1-1 of row Y. On is false for the gaps of a styled pen.
struct Span {
  int Y;
  int X0;
  int X1;
  bool On = true;
};
using SpanList = std::vector<Span>;

// What spans are painted with: a colour, a hatch over an optional background, or a tiled
// pattern; always through one binary raster operation.
struct Ink {
  enum Kind : uint8_t { kSolid, kHatch, kPattern };
  Kind kind = kSolid;
  TPenMode mode = pmCopy;
  uint32_t fg = 0;             // surface pixel value
  uint32_t bk = 0;
  bool opaque = false;         // hatch gaps painted in bk
  TBrushStyle hatch = bsSolid;
  TPixelSurface pattern;       // kPattern: tiled from the surface origin
};

// The canvas's pen, and its brush painted through Mode.
Ink PenInk(const TCanvas& C);
Ink BrushInk(const TCanvas& C, TPenMode Mode);

uint32_t Rop2(TPenMode Mode, uint32_t P, uint32_t D);
// Ternary raster operation (the code's bits 16..23) of pattern P, source S and destination D.
uint32_t Rop3(TCopyMode Code, uint32_t P, uint32_t S, uint32_t D);
// The brush value at a device pixel; false where a hatch gap is transparent.
bool InkPixel(const Ink& I, int X, int Y, uint32_t& Value);

// A W x H box from P, as straight-line stores.
template <int W, int H>
inline void FillSmallBox(uint32_t* P, std::ptrdiff_t Stride, uint32_t C) {
  for (int y = 0; y < H; ++y, P += Stride)
    for (int x = 0; x < W; ++x) P[x] = C;
}

// Copies C into the box X0..X1-1, Y0..Y1-1 (inside the surface, not empty). Boxes of up to 4x4,
// the marks and bars of a dense chart, take one jump on their size and then exactly their
// stores, instead of a mispredicted branch on the width and another on the height.
inline void FillBox(const TPixelSurface& S, int X0, int Y0, int X1, int Y1, uint32_t C) {
  uint32_t* row = S.Row(Y0) + X0;
  const std::ptrdiff_t stride = S.Stride;
  const int w = X1 - X0, h = Y1 - Y0;
  if (w <= 4 && h <= 4) {
#define QUOR_BOX_CASE(W, H) \
  case (W - 1) * 4 + H - 1: \
    return FillSmallBox<W, H>(row, stride, C);
    switch ((w - 1) * 4 + h - 1) {
      QUOR_BOX_CASE(1, 1) QUOR_BOX_CASE(1, 2) QUOR_BOX_CASE(1, 3) QUOR_BOX_CASE(1, 4)
      QUOR_BOX_CASE(2, 1) QUOR_BOX_CASE(2, 2) QUOR_BOX_CASE(2, 3) QUOR_BOX_CASE(2, 4)
      QUOR_BOX_CASE(3, 1) QUOR_BOX_CASE(3, 2) QUOR_BOX_CASE(3, 3) QUOR_BOX_CASE(3, 4)
      QUOR_BOX_CASE(4, 1) QUOR_BOX_CASE(4, 2) QUOR_BOX_CASE(4, 3) QUOR_BOX_CASE(4, 4)
      default: return;
    }
#undef QUOR_BOX_CASE
  }
  for (int y = Y0; y < Y1; ++y, row += stride) std::fill_n(row, w, C);
}

// Spans must already lie inside the surface.
void PaintSpan(const TPixelSurface& S, const Ink& I, int Y, int X0, int X1);
// On spans with OnInk; Off spans with OffInk when given.
void PaintSpans(const TPixelSurface& S, const SpanList& L, const Ink& OnInk, const Ink* OffInk);

// On/off mask of a styled pen, one entry a pixel; Len 0 for a continuous pen.
struct Dashes {
  const bool* Mask = nullptr;
  int Len = 0;
  bool At(int64_t Index) const { return Len == 0 || Mask[Index % Len]; }
};
Dashes DashesFor(TPenStyle Style);

// A one-pixel line from (X0, Y0) to (X1, Y1), the end pixel left out unless IncludeLast. Only the
// pixels inside Clip are visited; Pos is the pattern index of the first pixel and moves on by the
// line's length whether or not it was visible.
void LinePaint(const TPixelSurface& S, const TClipBox& Clip, int64_t X0, int64_t Y0, int64_t X1,
               int64_t Y1, bool IncludeLast, const Ink& Pen, const Ink* Gap, Dashes D,
               int64_t& Pos);
void LineCollect(const TClipBox& Clip, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1,
                 bool IncludeLast, Dashes D, int64_t& Pos, SpanList& Out);
// A solid one-pixel polyline (pairs of coordinates), each segment leaving out its end.
void PolylinePaint(const TPixelSurface& S, const TClipBox& Clip, const int64_t* XY, int N,
                   TPenMode Mode, uint32_t Color);
// The same from points offset by Origin, with no copy of the path.
void PolylinePaint(const TPixelSurface& S, const TClipBox& Clip, const TPoint* P, int N,
                   TPoint Origin, TPenMode Mode, uint32_t Color);

// Pixels whose centres lie inside the polygon (alternate rule); left edges in, right edges out.
void FillPolygon(const double* X, const double* Y, int N, const TClipBox& Clip, SpanList& Out);
// A stroke Width wide along the path with round caps and joins, as rows of spans (unsorted,
// possibly overlapping: Normalize afterwards).
void StrokeWide(const double* X, const double* Y, int N, bool Closed, double Width,
                const TClipBox& Clip, SpanList& Out);

// Sorts by row and column and merges overlapping or touching spans (all become On).
void Normalize(SpanList& L);
// Removes from A (normalised) the pixels of B (any order, left as it is).
void Subtract(SpanList& A, const SpanList& B);

}  // namespace quor::detail
