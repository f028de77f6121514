// Pixel tests of the canvas raster rules: covered pixels of shapes and lines, pen styles, modes
// and widths, fill rules, arcs, clipping (far coordinates, clip rectangle, origin), flood fill,
// copy modes and stretching.
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quor {
namespace {

constexpr uint32_t kWhitePx = 0x00FFFFFF;

struct Box {
  int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
  bool operator==(const Box&) const = default;
};

std::string Show(const Box& B) {
  std::ostringstream s;
  s << '(' << B.Left << ',' << B.Top << ")-(" << B.Right << ',' << B.Bottom << ')';
  return s.str();
}

// A white bitmap and ways to look at what was drawn on it.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(40, 40); }
  void Reset(int W, int H) {
    bmp = std::make_unique<TBitmap>(W, H);
    c = bmp->Canvas();
  }
  uint32_t Px(int X, int Y) { return bmp->ScanLine(Y)[X]; }
  bool Set(int X, int Y) { return Px(X, Y) != kWhitePx; }
  // Box of the pixels that are not white, right and bottom exclusive.
  Box Ink() {
    Box b;
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x)
        if (Set(x, y)) {
          b.Left = std::min(b.Left, x);
          b.Top = std::min(b.Top, y);
          b.Right = std::max(b.Right, x + 1);
          b.Bottom = std::max(b.Bottom, y + 1);
        }
    return b;
  }
  int Count(uint32_t Pixel) {
    int n = 0;
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x) n += Px(x, y) == Pixel;
    return n;
  }
  // The on/off sequence of row Y from X0 to X1-1 ('#' drawn, '.' not).
  std::string Row(int Y, int X0, int X1) {
    std::string s;
    for (int x = X0; x < X1; ++x) s += Set(x, Y) ? '#' : '.';
    return s;
  }
  std::vector<uint32_t> Snapshot() {
    std::vector<uint32_t> v;
    for (int y = 0; y < bmp->Height(); ++y)
      v.insert(v.end(), bmp->ScanLine(y), bmp->ScanLine(y) + bmp->Width());
    return v;
  }
  void Noise() {  // a background where every raster operation shows
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x)
        bmp->ScanLine(y)[x] = (uint32_t(x * 7919 + y * 104729) * 2654435761u) & 0x00FFFFFF;
  }

  std::unique_ptr<TBitmap> bmp;
  TCanvas* c = nullptr;
};

TEST_F(CanvasTest, NewBitmapIsWhiteAndItsCanvasKnowsItsKind) {
  EXPECT_EQ(Count(kWhitePx), 40 * 40);
  EXPECT_EQ(c->Kind(), ckBitmap);
  EXPECT_EQ(TCanvas().Kind(), ckGeneric);
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 40, 40));
}

TEST_F(CanvasTest, ShapesCoverTheirBoxWithoutRightAndBottomEdges) {
  struct Case {
    const char* Name;
    TPenStyle Pen;
    TBrushStyle Brush;
    void (*Draw)(TCanvas*, int, int, int, int);
    bool LowerHalf = false;
  };
  const Case cases[] = {
      {"Rectangle", psSolid, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->Rectangle(a, b, d, e); }},
      {"Rectangle brush only", psClear, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->Rectangle(a, b, d, e); }},
      {"Rectangle outline", psSolid, bsClear, [](TCanvas* c, int a, int b, int d, int e) { c->Rectangle(a, b, d, e); }},
      {"Rectangle dashed", psDash, bsClear, [](TCanvas* c, int a, int b, int d, int e) { c->Rectangle(a, b, d, e); }},
      {"Ellipse", psSolid, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->Ellipse(a, b, d, e); }},
      {"Ellipse brush only", psClear, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->Ellipse(a, b, d, e); }},
      {"RoundRect", psSolid, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->RoundRect(a, b, d, e, 8, 6); }},
      {"RoundRect brush only", psClear, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->RoundRect(a, b, d, e, 8, 6); }},
      {"FillRect", psSolid, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->FillRect(Rect(a, b, d, e)); }},
      {"FrameRect", psSolid, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->FrameRect(Rect(a, b, d, e)); }},
      // Rays to the left and right: the lower half, which still touches both sides.
      {"Pie", psSolid, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->Pie(a, b, d, e, 0, (b + e) / 2, 100, (b + e) / 2); }, true},
      {"Chord full", psSolid, bsSolid, [](TCanvas* c, int a, int b, int d, int e) { c->Chord(a, b, d, e, 100, 0, 100, 0); }},
  };
  for (const Case& k : cases) {
    Reset(40, 40);
    c->Pen()->SetStyle(k.Pen);
    c->Brush()->SetColor(clRed);
    c->Brush()->SetStyle(k.Brush);
    k.Draw(c, 25, 30, 5, 7);  // corners in either order
    const Box ink = Ink();
    if (k.LowerHalf) {
      EXPECT_EQ(ink.Left, 5) << k.Name;
      EXPECT_EQ(ink.Right, 25) << k.Name;
      EXPECT_EQ(ink.Bottom, 30) << k.Name;
      EXPECT_GE(ink.Top, 17) << k.Name;
    } else {
      EXPECT_EQ(ink, (Box{5, 7, 25, 30})) << k.Name << " " << Show(ink);
    }
  }
}

// Narrow boxes take their own store pattern: none may spill onto a neighbour.
TEST_F(CanvasTest, FillRectCoversExactlyItsBoxAtEveryWidth) {
  for (int w = 1; w <= 9; ++w)
    for (int h : {1, 2, 5}) {
      Reset(20, 10);
      c->Brush()->SetColor(clBlack);
      c->FillRect(Rect(3, 2, 3 + w, 2 + h));
      EXPECT_EQ(Ink(), (Box{3, 2, 3 + w, 2 + h})) << w << "x" << h;
      EXPECT_EQ(20 * 10 - Count(kWhitePx), w * h) << w << "x" << h;
    }
  // Clipped at the bitmap's right edge.
  Reset(20, 10);
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(18, 0, 22, 1));
  EXPECT_EQ(Row(0, 15, 20), "...##");
}

// FillRect keeps the brush's pixel value and kind: every way of changing the brush must reach it.
TEST_F(CanvasTest, FillRectFollowsEveryBrushChange) {
  TBrush* b = c->Brush();
  b->SetColor(clRed);
  c->FillRect(Rect(0, 0, 1, 1));
  b->SetColor(clBtnFace);  // a system colour, resolved through the theme
  c->FillRect(Rect(1, 0, 2, 1));
  TBrush other;
  other.SetColor(clBlue);
  c->SetBrush(&other);  // Assign
  c->FillRect(Rect(2, 0, 3, 1));
  b->SetStyle(bsClear);
  c->FillRect(Rect(3, 0, 4, 1));  // a clear brush fills nothing
  b->SetColor(clBlue);            // the same colour again still makes a clear brush solid
  EXPECT_EQ(b->Style(), bsSolid);
  c->FillRect(Rect(4, 0, 5, 1));
  b->SetStyle(bsCross);  // a hatch: the box's top-left pixel (0 mod 8) is on the hatch line
  b->SetColor(clLime);
  EXPECT_EQ(b->Style(), bsCross);
  c->FillRect(Rect(8, 0, 10, 2));
  EXPECT_EQ(Px(0, 0), 0x00FF0000u);
  EXPECT_EQ(Px(1, 0), ColorToPixel(clBtnFace));
  EXPECT_EQ(Px(2, 0), 0x000000FFu);
  EXPECT_EQ(Px(3, 0), kWhitePx);
  EXPECT_EQ(Px(4, 0), 0x000000FFu);
  EXPECT_EQ(Px(8, 0), 0x0000FF00u);
  EXPECT_EQ(Px(9, 1), kWhitePx);  // off the hatch, transparent
}

// Rectangle has a path of its own for thin pens; it must paint what the general polygon path
// paints for the same box, in every mode and at every small size. (A polygon one pixel wide
// retraces its outline, which modes such as XOR show; a rectangle paints its frame once.)
TEST_F(CanvasTest, RectangleMatchesTheSamePolygon) {
  for (TPenMode mode : {pmCopy, pmXor, pmMerge, pmNotCopy})
    for (TBrushStyle brush : {bsSolid, bsClear, bsCross})
      for (int w : {1, 2, 3, 5})
        for (int h : {1, 2, 3, 4}) {
          if (mode == pmXor && (w == 1) != (h == 1)) continue;
          auto draw = [&](bool AsPolygon) {
            Reset(12, 12);
            Noise();
            c->Pen()->SetMode(mode);
            c->Pen()->SetColor(RGB(0x3C, 0xA0, 0x5F));
            c->Brush()->SetColor(RGB(0xE1, 0x17, 0x88));
            c->Brush()->SetStyle(brush);
            if (AsPolygon)
              c->Polygon({{3, 4}, {3 + w - 1, 4}, {3 + w - 1, 4 + h - 1}, {3, 4 + h - 1}});
            else
              c->Rectangle(3, 4, 3 + w, 4 + h);
            return Snapshot();
          };
          EXPECT_EQ(draw(false), draw(true))
              << "mode " << int(mode) << " brush " << int(brush) << " " << w << "x" << h;
        }
}

// A copying pen takes a direct path, other modes the span path that keeps outline and interior
// apart. On white, XOR with white for the pen and cyan for the brush gives black and red, so
// both paths must leave the very same picture.
TEST_F(CanvasTest, ShapesCoverTheSamePixelsInEveryPenMode) {
  using Draw = void (*)(TCanvas*, int);
  const Draw shapes[] = {
      [](TCanvas* k, int s) { k->Ellipse(2, 3, 2 + s, 3 + s * 2 / 3 + 1); },
      [](TCanvas* k, int s) { k->RoundRect(2, 3, 2 + s, 3 + s, s / 2, s / 3); },
      [](TCanvas* k, int s) { k->Pie(2, 3, 2 + s, 3 + s, 2 + s, 3, 2, 3 + s); },
      [](TCanvas* k, int s) { k->Chord(2, 3, 2 + s, 3 + s, 2, 3, 2 + s, 3 + s / 2); },
      [](TCanvas* k, int s) { k->Arc(2, 3, 2 + s, 3 + s, 2, 3 + s, 2 + s, 3 + s / 3); },
      [](TCanvas* k, int s) { k->Polygon({{2, 3}, {2 + s, 4}, {2 + s / 2, 3 + s}}); },
  };
  for (size_t i = 0; i < std::size(shapes); ++i)
    for (int s : {1, 2, 3, 4, 6, 9, 14, 25}) {
      auto draw = [&](TPenMode Mode) {
        Reset(32, 32);
        c->Pen()->SetMode(Mode);
        c->Pen()->SetColor(Mode == pmXor ? clWhite : clBlack);
        c->Brush()->SetColor(Mode == pmXor ? clAqua : clRed);
        shapes[i](c, s);
        return Snapshot();
      };
      EXPECT_EQ(draw(pmCopy), draw(pmXor)) << "shape " << i << " size " << s;
    }
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsInside) {
  c->Brush()->SetColor(clRed);
  c->Rectangle(2, 3, 8, 7);
  EXPECT_EQ(Row(3, 0, 10), "..######..");
  EXPECT_EQ(Px(2, 5), 0u);             // pen black on the frame
  EXPECT_EQ(Px(7, 5), 0u);
  EXPECT_EQ(Px(3, 4), 0x00FF0000u);    // brush red inside
  EXPECT_EQ(Px(6, 5), 0x00FF0000u);
  EXPECT_EQ(Count(0x00FF0000u), 4 * 2);
  // Degenerate boxes draw nothing.
  Reset(40, 40);
  c->Rectangle(5, 5, 5, 20);
  c->Ellipse(5, 5, 20, 5);
  EXPECT_EQ(Count(kWhitePx), 40 * 40);
}

TEST_F(CanvasTest, LinesLeaveOutTheirEndPixel) {
  struct Case { int X0, Y0, X1, Y1; };
  const Case cases[] = {
      {2, 2, 10, 2}, {10, 2, 2, 2}, {3, 1, 3, 30}, {3, 30, 3, 1},
      {1, 1, 20, 20}, {20, 20, 1, 1}, {0, 5, 33, 17}, {30, 2, 4, 39}, {5, 5, 6, 38},
  };
  for (const Case& k : cases) {
    Reset(40, 40);
    c->MoveTo(k.X0, k.Y0);
    c->LineTo(k.X1, k.Y1);
    const int n = std::max(std::abs(k.X1 - k.X0), std::abs(k.Y1 - k.Y0));
    EXPECT_TRUE(Set(k.X0, k.Y0));
    EXPECT_FALSE(Set(k.X1, k.Y1)) << k.X0 << "," << k.Y0 << " -> " << k.X1 << "," << k.Y1;
    EXPECT_EQ(40 * 40 - Count(kWhitePx), n);  // one pixel per step of the longer axis
    EXPECT_EQ(c->PenPos(), Point(k.X1, k.Y1));
  }
  // A zero-length line draws nothing.
  Reset(40, 40);
  c->MoveTo(4, 4);
  c->LineTo(4, 4);
  EXPECT_EQ(Count(kWhitePx), 40 * 40);
}

TEST_F(CanvasTest, PolylinePaintsEachJointOnceAndLeavesOutTheLastPoint) {
  c->Pen()->SetMode(pmNot);  // a pixel painted twice would come back white
  c->Polyline({{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 3}});
  EXPECT_EQ(40 * 40 - Count(kWhitePx), 10 + 10 + 10 + 9);
  EXPECT_TRUE(Set(12, 2));
  EXPECT_TRUE(Set(2, 4));
  EXPECT_FALSE(Set(2, 3));
  EXPECT_EQ(c->PenPos(), Point(0, 0));  // Polyline leaves the pen where it was
}

TEST_F(CanvasTest, PolyBezierRunsThroughItsEndPointsAndLeavesOutTheLast) {
  // Control points on a line make the line itself.
  c->PolyBezier(std::vector<TPoint>{{2, 5}, {8, 5}, {14, 5}, {20, 5}});
  EXPECT_EQ(Row(5, 0, 22), "..##################..");
  // A curve bends towards its control points and joins the next segment.
  Reset(40, 40);
  c->PolyBezier(std::vector<TPoint>{{2, 30}, {2, 2}, {30, 2}, {30, 30}, {30, 36}, {36, 36}, {38, 30}});
  EXPECT_TRUE(Set(2, 30));
  EXPECT_TRUE(Set(30, 30));
  EXPECT_FALSE(Set(38, 30));
  EXPECT_TRUE(Set(16, 9) || Set(16, 8) || Set(15, 9) || Set(17, 9));  // the top of the arch
  EXPECT_EQ(Count(kWhitePx) < 40 * 40 - 60, true);
  // Too few points draw nothing.
  Reset(40, 40);
  c->PolyBezier(std::vector<TPoint>{{2, 5}, {8, 5}, {14, 5}});
  EXPECT_EQ(Count(kWhitePx), 40 * 40);
}

TEST_F(CanvasTest, DrawingEverythingTwiceWithXorRestoresEveryPixel) {
  for (TPenMode mode : {pmXor, pmNot, pmNotXor}) {
    Reset(60, 60);
    Noise();
    const std::vector<uint32_t> before = Snapshot();
    c->Pen()->SetMode(mode);
    c->Pen()->SetColor(RGB(0x5A, 0xC3, 0x96));
    c->Brush()->SetColor(RGB(0x21, 0x8F, 0xE4));
    auto scene = [&] {
      for (int w : {1, 4}) {
        for (TPenStyle s : {psSolid, psDash, psDot, psInsideFrame}) {
          c->Pen()->SetWidth(w);
          c->Pen()->SetStyle(s);
          c->MoveTo(-5, 3);
          c->LineTo(70, 50);
          c->LineTo(10, 58);
          c->Polyline({{5, 5}, {50, 9}, {7, 40}, {55, 44}});
          c->Rectangle(3, 3, 30, 25);
          c->Ellipse(10, 12, 52, 40);
          c->RoundRect(20, 20, 58, 57, 12, 9);
          c->Polygon({{30, 2}, {58, 30}, {2, 40}, {45, 55}, {12, 8}});
          c->Pie(5, 30, 40, 58, 40, 30, 5, 58);
          c->Chord(25, 5, 55, 35, 55, 20, 25, 6);
          c->Arc(2, 2, 58, 58, 0, 0, 58, 20);
        }
      }
    };
    scene();
    EXPECT_NE(Snapshot(), before);
    scene();
    EXPECT_EQ(Snapshot(), before) << "mode " << int(mode);
  }
}

TEST_F(CanvasTest, PenModesCombinePenAndDestination) {
  const uint32_t P = 0x00C3A50F, D = 0x005A3CF0, M = 0x00FFFFFF;
  struct Case { TPenMode Mode; uint32_t Want; };
  const Case cases[] = {
      {pmBlack, 0}, {pmWhite, M}, {pmNop, D}, {pmNot, ~D & M}, {pmCopy, P},
      {pmNotCopy, ~P & M}, {pmMergePenNot, (P | ~D) & M}, {pmMaskPenNot, P & ~D & M},
      {pmMergeNotPen, (~P | D) & M}, {pmMaskNotPen, ~P & D & M}, {pmMerge, P | D},
      {pmNotMerge, ~(P | D) & M}, {pmMask, P & D}, {pmNotMask, ~(P & D) & M},
      {pmXor, P ^ D}, {pmNotXor, ~(P ^ D) & M},
  };
  for (const Case& k : cases) {
    bmp->ScanLine(0)[0] = D;
    bmp->ScanLine(1)[0] = D;
    c->Pen()->SetMode(k.Mode);
    c->Pen()->SetColor(PixelToColor(P));
    c->MoveTo(0, 0);
    c->LineTo(1, 0);  // one pixel through the line path
    c->Brush()->SetColor(PixelToColor(P));
    c->Pen()->SetStyle(psClear);
    c->Rectangle(0, 1, 1, 2);  // and one through the fill path
    c->Pen()->SetStyle(psSolid);
    EXPECT_EQ(Px(0, 0), k.Want) << "mode " << int(k.Mode);
    EXPECT_EQ(Px(0, 1), k.Want) << "fill, mode " << int(k.Mode);
  }
}

TEST_F(CanvasTest, EachDashStyleHasItsPattern) {
  struct Case { TPenStyle Style; const char* Runs; };
  // Runs of on and off pixels, starting with on, over 48 pixels.
  const Case cases[] = {
      {psSolid, "################################################"},
      {psDash, "##################......##################......"},
      {psDot, "###...###...###...###...###...###...###...###..."},
      {psDashDot, "#########......###......#########......###......"},
      {psDashDotDot, "#########...###...###...#########...###...###..."},
      {psClear, "................................................"},
  };
  for (const Case& k : cases) {
    Reset(60, 10);
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetStyle(k.Style);
    c->MoveTo(5, 4);
    c->LineTo(53, 4);
    EXPECT_EQ(Row(4, 5, 53), k.Runs) << "style " << int(k.Style);
  }
  // The pattern runs on across LineTo calls until the next MoveTo.
  Reset(60, 10);
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetStyle(psDot);
  c->MoveTo(5, 4);
  c->LineTo(9, 4);
  c->LineTo(17, 4);
  EXPECT_EQ(Row(4, 5, 17), "###...###...");
}

TEST_F(CanvasTest, StyledPenGapsAreOpaqueUnderASolidBrushOnly) {
  c->Pen()->SetStyle(psDash);
  c->Brush()->SetColor(clLime);  // solid: the gaps take the brush colour
  c->MoveTo(0, 2);
  c->LineTo(24, 2);
  EXPECT_EQ(Px(17, 2), 0u);
  EXPECT_EQ(Px(18, 2), 0x0000FF00u);
  EXPECT_EQ(Px(23, 2), 0x0000FF00u);

  c->Brush()->SetStyle(bsClear);  // clear: the gaps show what was there
  c->MoveTo(0, 5);
  c->LineTo(24, 5);
  EXPECT_EQ(Px(18, 5), kWhitePx);

  // A styled pen wider than one pixel is drawn solid.
  c->Pen()->SetWidth(3);
  c->MoveTo(0, 10);
  c->LineTo(30, 10);
  EXPECT_EQ(Row(10, 2, 28), std::string(26, '#'));
  EXPECT_EQ(Row(9, 2, 28), std::string(26, '#'));
  EXPECT_EQ(Row(12, 2, 28), std::string(26, '.'));
}

TEST_F(CanvasTest, HatchGapsFollowTheBackgroundMode) {
  c->Pen()->SetStyle(psClear);
  c->Brush()->SetColor(clBlue);
  c->Brush()->SetStyle(bsHorizontal);
  EXPECT_EQ(c->BkMode(), bkTransparent);
  c->Rectangle(0, 0, 16, 16);
  EXPECT_EQ(Count(0x000000FFu), 2 * 16);  // two hatch rows, the rest untouched
  EXPECT_EQ(Count(kWhitePx), 40 * 40 - 2 * 16);

  c->SetBkMode(bkOpaque);
  c->SetBkColor(clYellow);
  c->Rectangle(20, 0, 36, 16);
  EXPECT_EQ(Px(21, 1), 0x00FFFF00u);
  EXPECT_EQ(Count(0x000000FFu), 4 * 16);

  struct Case { TBrushStyle Style; int Lines; };  // hatch pixels in an 8x8 cell
  for (const Case& k : {Case{bsVertical, 8}, Case{bsFDiagonal, 8}, Case{bsBDiagonal, 8},
                        Case{bsCross, 15}, Case{bsDiagCross, 14}}) {
    Reset(8, 8);
    c->Pen()->SetStyle(psClear);
    c->Brush()->SetStyle(k.Style);
    c->Brush()->SetColor(clBlack);
    c->Brush()->SetStyle(k.Style);
    c->Rectangle(0, 0, 8, 8);
    EXPECT_EQ(Count(0u), k.Lines) << int(k.Style);
  }
}

TEST_F(CanvasTest, PolygonFillsWithTheAlternateRule) {
  c->Pen()->SetStyle(psClear);
  c->Brush()->SetColor(clBlack);
  // A pentagram: the points are inside, the pentagon in the middle is crossed twice.
  const double pi = std::acos(-1.0);
  std::vector<TPoint> star;
  for (int i = 0; i < 5; ++i) {
    const double a = -pi / 2 + i * 4 * pi / 5;
    star.push_back(Point(20 + int(std::lround(18 * std::cos(a))), 20 + int(std::lround(18 * std::sin(a)))));
  }
  c->Polygon(star);
  EXPECT_FALSE(Set(20, 21));  // centre
  EXPECT_TRUE(Set(20, 6));    // top point
  EXPECT_TRUE(Set(8, 15));    // left point region
  // A square given twice over: its area is crossed twice and stays empty.
  Reset(40, 40);
  c->Pen()->SetStyle(psClear);
  c->Brush()->SetColor(clBlack);
  c->Polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}, {15, 5}, {15, 15}, {5, 15}});
  EXPECT_EQ(Count(kWhitePx), 40 * 40);
  // A brush-only square: left and top edges in, right and bottom out.
  c->Polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  EXPECT_EQ(Ink(), (Box{5, 5, 15, 15}));
  // With the pen, the outline passes through every vertex.
  Reset(40, 40);
  c->Polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  EXPECT_EQ(Ink(), (Box{5, 5, 16, 16}));
}

TEST_F(CanvasTest, ArcsRunCounterClockwiseFromStartToEndRay) {
  // Which quarters hold ink, away from the axes: upper Right, upper Left, lower left, lower right.
  auto quadrants = [&] {
    bool q[4] = {};
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const double dx = x - 19.5, dy = y - 19.5;
        if (!Set(x, y) || std::abs(dx) < 3 || std::abs(dy) < 3) continue;
        q[dy < 0 ? (dx > 0 ? 0 : 1) : (dx < 0 ? 2 : 3)] = true;
      }
    return std::string{q[0] ? 'R' : '.', q[1] ? 'L' : '.', q[2] ? 'l' : '.', q[3] ? 'r' : '.'};
  };
  // From the ray to the right to the ray upwards: a quarter, counter-clockwise.
  c->Arc(0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_EQ(quadrants(), "R...");
  EXPECT_TRUE(Set(39, 19) || Set(39, 20));
  EXPECT_TRUE(Set(20, 0) || Set(19, 0));
  // The same rays swapped: the other three quarters.
  Reset(40, 40);
  c->Arc(0, 0, 40, 40, 20, 0, 40, 20);
  EXPECT_EQ(quadrants(), ".Llr");
  // Pie and chord follow the same direction; the pie's fill reaches the centre.
  Reset(40, 40);
  c->Brush()->SetColor(clRed);
  c->Pie(0, 0, 40, 40, 0, 20, 20, 40);  // left ray to downward ray: lower-left quarter
  EXPECT_EQ(quadrants(), "..l.");
  EXPECT_EQ(Px(10, 28), 0x00FF0000u);
  EXPECT_EQ(Px(28, 10), kWhitePx);
  Reset(40, 40);
  c->Brush()->SetColor(clRed);
  c->Chord(0, 0, 40, 40, 0, 20, 40, 20);  // lower half
  EXPECT_EQ(Px(20, 30), 0x00FF0000u);
  EXPECT_EQ(Px(20, 10), kWhitePx);
}

TEST_F(CanvasTest, FarLinesAreClippedWithoutWalkingThem) {
  Reset(40, 40);
  c->MoveTo(-30000, -30000);
  c->LineTo(30000, 30000);
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(Set(i, i)) << i;
  EXPECT_EQ(Count(kWhitePx), 40 * 40 - 40);

  // A shallow line: inside the bitmap one pixel a column, each within half a pixel of the line.
  Reset(40, 40);
  const double x0 = -30000, y0 = -10007, x1 = 30011, y1 = 9999;
  c->MoveTo(int(x0), int(y0));
  c->LineTo(int(x1), int(y1));
  int drawn = 0;
  for (int x = 0; x < 40; ++x) {
    int in_column = 0;
    for (int y = 0; y < 40; ++y)
      if (Set(x, y)) {
        ++in_column;
        const double ideal = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9) << x << "," << y;
      }
    EXPECT_LE(in_column, 1);
    drawn += in_column;
  }
  EXPECT_GT(drawn, 0);

  // No slower than a short line: the far one would take 1500 times longer if walked.
  using clock = std::chrono::steady_clock;
  auto time = [&](int X0, int Y0, int X1, int Y1) {
    const auto t0 = clock::now();
    for (int i = 0; i < 2000; ++i) {
      c->MoveTo(X0, Y0);
      c->LineTo(X1, Y1);
    }
    return std::chrono::duration<double>(clock::now() - t0).count();
  };
  const double shortest = std::min(time(0, 0, 40, 40), time(0, 0, 40, 40));
  const double far = std::min(time(-30000, -30000, 30000, 30000), time(-30000, -30000, 30000, 30000));
  EXPECT_LT(far, shortest * 5 + 0.002);
  // Beyond the 16-bit range, and wide pens and polygons too.
  const auto t0 = clock::now();
  c->MoveTo(-2000000000, 5);
  c->LineTo(2000000000, 30);
  c->Pen()->SetWidth(7);
  c->LineTo(-1500000000, -1900000000);
  c->Polygon({{-1000000000, -1000000000}, {1000000000, 0}, {-1000000000, 1000000000}});
  EXPECT_LT(std::chrono::duration<double>(clock::now() - t0).count(), 0.5);
}

// A line that leaves the clip area is cut, never bent: inside the clip it has the very pixels
// (and dash phase) of the same line drawn unclipped.
TEST_F(CanvasTest, ClippedLinesKeepTheirPixelsAndDashPhase) {
  struct Case { int X0, Y0, X1, Y1; };
  const Case cases[] = {
      {1, 3, 38, 17}, {38, 17, 1, 3}, {2, 37, 30, 1}, {30, 1, 2, 37},
      {0, 20, 39, 21}, {20, 0, 21, 39}, {3, 3, 36, 36}, {36, 12, 4, 12},
  };
  const TRect clip = Rect(9, 7, 27, 29);
  for (TPenStyle style : {psSolid, psDashDot}) {
    for (const Case& k : cases) {
      Reset(40, 40);
      c->Brush()->SetStyle(bsClear);
      c->Pen()->SetStyle(style);
      c->MoveTo(k.X0, k.Y0);
      c->LineTo(k.X1, k.Y1);
      const std::vector<uint32_t> whole = Snapshot();
      Reset(40, 40);
      c->Brush()->SetStyle(bsClear);
      c->Pen()->SetStyle(style);
      c->SetClipRect(clip);
      c->MoveTo(k.X0, k.Y0);
      c->LineTo(k.X1, k.Y1);
      const std::vector<uint32_t> cut = Snapshot();
      int shown = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          const size_t i = size_t(y) * 40 + x;
          const bool inside = PtInRect(clip, Point(x, y));
          EXPECT_EQ(cut[i], inside ? whole[i] : kWhitePx)
              << "style " << int(style) << " " << k.X0 << "," << k.Y0 << " -> " << k.X1 << ","
              << k.Y1 << " at " << x << "," << y;
          shown += inside && cut[i] != kWhitePx;
        }
      EXPECT_GT(shown, 0);
    }
  }
}

// Every operation with arguments from the ordinary to the absurd (far outside, reversed,
// degenerate, near the integer limits) paints only inside the clip rectangle.
TEST_F(CanvasTest, NoOperationPaintsOutsideTheClip) {
  std::mt19937 rng(20261231);
  const int far[] = {0, 1, 7, 8, 31, 55, 56, 57, 63, 64, -1, -9, 200, -30000, 30000, 1000000,
                     -1000000, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
  auto coord = [&] {
    std::uniform_int_distribution<int> pick(0, 3);
    if (pick(rng) == 0) return far[std::uniform_int_distribution<size_t>(0, std::size(far) - 1)(rng)];
    return std::uniform_int_distribution<int>(-20, 84)(rng);
  };
  TBitmap sprite(5, 3);
  sprite.ScanLine(1)[2] = 0x00123456;
  const TRect clip = Rect(8, 8, 56, 56);
  Reset(64, 64);
  Noise();
  const std::vector<uint32_t> before = Snapshot();
  c->SetClipRect(clip);
  for (int round = 0; round < 3000; ++round) {
    c->Pen()->SetWidth(std::uniform_int_distribution<int>(0, 3)(rng) == 0
                           ? std::uniform_int_distribution<int>(2, 9)(rng) : 1);
    c->Pen()->SetStyle(TPenStyle(std::uniform_int_distribution<int>(0, 6)(rng)));
    c->Pen()->SetMode(TPenMode(std::uniform_int_distribution<int>(0, 15)(rng)));
    c->Pen()->SetColor(TColor(rng() & 0xFFFFFF));
    c->Brush()->SetColor(TColor(rng() & 0xFFFFFF));
    c->Brush()->SetStyle(TBrushStyle(std::uniform_int_distribution<int>(0, 7)(rng)));
    c->SetCopyMode(std::uniform_int_distribution<int>(0, 1)(rng) ? cmSrcCopy : cmSrcInvert);
    const int a = coord(), b = coord(), d = coord(), e = coord();
    const int f = coord(), g = coord(), h = coord(), i = coord();
    c->Font()->SetOrientation(std::uniform_int_distribution<int>(0, 3)(rng) * 450);
    const int op = std::uniform_int_distribution<int>(0, 19)(rng);
    switch (op) {
      case 0: c->MoveTo(a, b); c->LineTo(d, e); break;
      case 1: c->Polyline({{a, b}, {d, e}, {f, g}, {h, i}}); break;
      case 2: c->Polygon({{a, b}, {d, e}, {f, g}, {h, i}}); break;
      case 3: c->Rectangle(a, b, d, e); break;
      case 4: c->RoundRect(a, b, d, e, f, g); break;
      case 5: c->Ellipse(a, b, d, e); break;
      case 6: c->Arc(a, b, d, e, f, g, h, i); break;
      case 7: c->Pie(a, b, d, e, f, g, h, i); break;
      case 8: c->Chord(a, b, d, e, f, g, h, i); break;
      case 9: c->FillRect(Rect(a, b, d, e)); break;
      case 10: c->FrameRect(Rect(a, b, d, e)); break;
      case 11: c->DrawFocusRect(Rect(a, b, d, e)); break;
      case 12: c->StretchDraw(Rect(a, b, d, e), &sprite); break;
      case 13: c->CopyRect(Rect(a, b, d, e), c, Rect(f, g, h, i)); break;
      case 14: c->SetPixels(a, b, clRed); break;
      case 15: c->PolyBezier(std::vector<TPoint>{{a, b}, {d, e}, {f, g}, {h, i}}); break;
      case 16: c->FloodFill(a, b, PixelToColor(Px(std::clamp(a, 0, 63), std::clamp(b, 0, 63))),
                            fsSurface); break;
      case 17: c->TextOut(a, b, "Ab"); break;
      case 18: c->TextRect(Rect(a, b, d, e), f, g, "Xy"); break;
      case 19: {
        TRect r = Rect(a, b, d, e);
        c->TextRect(r, "one two", TTextFormat{tfCenter, tfVerticalCenter, tfWordBreak});
        break;
      }
    }
    const std::vector<uint32_t> now = Snapshot();
    bool outside_kept = true;
    for (int y = 0; y < 64 && outside_kept; ++y)
      for (int x = 0; x < 64; ++x)
        if (!PtInRect(clip, Point(x, y)) && now[size_t(y) * 64 + x] != before[size_t(y) * 64 + x]) {
          outside_kept = false;
          break;
        }
    ASSERT_TRUE(outside_kept) << "round " << round << " op " << op << " args " << a << " " << b
                              << " " << d << " " << e << " " << f << " " << g << " " << h << " "
                              << i << " pen width " << c->Pen()->Width();
  }
}

TEST_F(CanvasTest, FarPolygonIsFilledWhereItCrossesTheBitmap) {
  c->Pen()->SetStyle(psClear);
  c->Brush()->SetColor(clBlack);
  // Left of the line x = y everything is inside.
  c->Polygon({{-30000, -30000}, {30000, 30000}, {-30000, 30000}});
  EXPECT_TRUE(Set(0, 39));
  EXPECT_TRUE(Set(10, 11));
  EXPECT_FALSE(Set(11, 10));
  EXPECT_FALSE(Set(39, 0));
}

TEST_F(CanvasTest, WidePensAreRoundAndInsideFrameStaysInTheBox) {
  c->Pen()->SetWidth(5);
  c->MoveTo(10, 20);
  c->LineTo(30, 20);
  EXPECT_EQ(Ink(), (Box{8, 18, 33, 23}));  // round caps reach half the width past both ends
  EXPECT_FALSE(Set(8, 18));                // and are rounded at the corners

  Reset(40, 40);
  c->Pen()->SetWidth(4);
  c->Pen()->SetStyle(psInsideFrame);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(5, 5, 30, 30);
  EXPECT_EQ(Ink(), (Box{5, 5, 30, 30}));
  EXPECT_EQ(Row(15, 4, 12), ".####...");
  c->Ellipse(5, 5, 30, 30);
  EXPECT_EQ(Ink(), (Box{5, 5, 30, 30}));

  Reset(40, 40);
  c->Pen()->SetWidth(4);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(5, 5, 30, 30);  // a solid wide pen is centred on the outline
  EXPECT_LT(Ink().Left, 5);
  EXPECT_GT(Ink().Right, 30);

  // Width 0 draws one pixel as width 1 does.
  Reset(40, 40);
  c->Pen()->SetWidth(0);
  c->MoveTo(0, 0);
  c->LineTo(10, 0);
  EXPECT_EQ(40 * 40 - Count(kWhitePx), 10);
}

// A wide pen frames a rectangle as a band of even thickness: a centred pen reaches w/2 pixels
// out and (w-1)/2 in on every side (an even width has its extra pixel outside at the top and
// left, inside at the bottom and right), an inside-frame pen stays in the box. Round joins must
// add no pixel below a corner nor beside the right edge.
TEST_F(CanvasTest, WidePenRectanglesAreEvenBands) {
  for (TPenStyle style : {psSolid, psInsideFrame})
    for (int w : {2, 3, 4, 5}) {
      Reset(40, 40);
      c->Pen()->SetWidth(w);
      c->Pen()->SetStyle(style);
      c->Brush()->SetStyle(bsClear);
      c->Rectangle(10, 10, 25, 22);
      const int out = style == psSolid ? w / 2 : 0;
      const Box band{10 - out, 10 - out, 25 + (style == psSolid ? (w - 1) / 2 : 0),
                     22 + (style == psSolid ? (w - 1) / 2 : 0)};
      EXPECT_EQ(Ink(), band) << int(style) << " width " << w << ": " << Show(Ink());
      // Every row of the side edges ends at the band's right edge; the right side is w thick.
      const int mid = (band.Top + band.Bottom) / 2;
      const std::string edge = '.' + std::string(w, '#') + '.';
      EXPECT_EQ(Row(mid, band.Right - w - 1, band.Right + 1), edge) << w;
      for (int y = band.Top + w; y < band.Bottom - w; ++y)
        EXPECT_TRUE(Set(band.Right - 1, y) && !Set(band.Right, y)) << w << " row " << y;
    }
}

TEST_F(CanvasTest, SmallEllipsesAreSymmetric) {
  for (int size : {3, 4, 5, 7, 8, 11}) {
    Reset(20, 20);
    c->Brush()->SetStyle(bsClear);
    c->Ellipse(2, 2, 2 + size, 2 + size);
    EXPECT_EQ(Ink(), (Box{2, 2, 2 + size, 2 + size})) << size;
    for (int y = 2; y < 2 + size; ++y)
      for (int x = 2; x < 2 + size; ++x) {
        const int mx = 2 + size - 1 - (x - 2), my = 2 + size - 1 - (y - 2);
        EXPECT_EQ(Set(x, y), Set(mx, y)) << size << ": " << x << "," << y;
        EXPECT_EQ(Set(x, y), Set(x, my)) << size << ": " << x << "," << y;
      }
  }
}

TEST_F(CanvasTest, ClipRectAndOriginLimitDrawing) {
  c->SetClipRect(Rect(10, 10, 20, 20));
  EXPECT_EQ(c->ClipRect(), Rect(10, 10, 20, 20));
  c->Brush()->SetColor(clBlack);
  c->FillRect(Rect(0, 0, 40, 40));
  EXPECT_EQ(Ink(), (Box{10, 10, 20, 20}));
  EXPECT_EQ(c->Pixels(5, 5), -1);  // outside the clip reads as invalid
  EXPECT_EQ(c->Pixels(15, 15), clBlack);
  c->ResetClipRect();
  EXPECT_EQ(c->Pixels(5, 5), clWhite);

  // A control's canvas on a shared surface: its own origin and device clip.
  Reset(40, 40);
  TCanvas control(ckControl);
  control.SetTarget(bmp->Surface(), Point(10, 12), TClipBox{10, 12, 25, 30});
  EXPECT_EQ(control.ClipRect(), Rect(0, 0, 15, 18));
  control.Brush()->SetColor(clBlack);
  control.FillRect(Rect(-100, -100, 100, 100));
  EXPECT_EQ(Ink(), (Box{10, 12, 25, 30}));
  control.SetPixels(0, 0, clRed);
  EXPECT_EQ(Px(10, 12), 0x00FF0000u);
  EXPECT_EQ(control.Pixels(0, 0), clRed);
  control.SetClipRect(Rect(2, 2, 100, 100));  // within the device clip only
  EXPECT_EQ(control.ClipRect(), Rect(2, 2, 15, 18));
  control.Pen()->SetColor(clBlue);
  control.MoveTo(-50, 5);
  control.LineTo(50, 5);
  for (int x = 8; x < 27; ++x)  // device row 17, clipped to columns 12..24
    EXPECT_EQ(Px(x, 17) == 0x000000FFu, x >= 12 && x < 25) << x;
}

TEST_F(CanvasTest, CanvasWithoutTargetKeepsStateOnly) {
  TCanvas canvas;
  canvas.MoveTo(3, 4);
  canvas.LineTo(10, 12);
  canvas.Rectangle(0, 0, 10, 10);
  canvas.FillRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(canvas.PenPos(), Point(10, 12));
  EXPECT_EQ(canvas.Pixels(0, 0), -1);
  EXPECT_FALSE(canvas.HasTarget());
}

TEST_F(CanvasTest, FloodFillBySurfaceAndByBorder) {
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(5, 5, 20, 20);  // black frame
  c->Brush()->SetColor(clRed);
  c->FloodFill(10, 10, clWhite, fsSurface);
  EXPECT_EQ(Count(0x00FF0000u), 13 * 13);
  EXPECT_EQ(Px(30, 30), kWhitePx);

  Reset(40, 40);
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBlue);
  c->Rectangle(5, 5, 20, 20);
  c->SetPixels(10, 10, clGreen);  // something else inside: fsBorder fills over it
  c->Brush()->SetColor(clRed);
  c->FloodFill(12, 12, clBlue, fsBorder);
  EXPECT_EQ(Count(0x00FF0000u), 13 * 13);
  // Starting on the border colour fills nothing.
  c->Brush()->SetColor(clYellow);
  c->FloodFill(5, 5, clBlue, fsBorder);
  EXPECT_EQ(Count(0x00FFFF00u), 0);
}

TEST_F(CanvasTest, FocusRectInvertsDotsAndUndoesItself) {
  Noise();
  const std::vector<uint32_t> before = Snapshot();
  c->DrawFocusRect(Rect(3, 4, 30, 20));
  EXPECT_NE(Snapshot(), before);
  c->DrawFocusRect(Rect(3, 4, 30, 20));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CanvasTest, CopyModesOnKnownBytes) {
  const uint32_t S = 0x00C3A50F, D = 0x005A3CF0, P = 0x00663399, M = 0x00FFFFFF;
  TBitmap src(1, 1);
  src.ScanLine(0)[0] = S;
  struct Case { TCopyMode Mode; uint32_t Want; const char* Name; };
  const Case cases[] = {
      {cmSrcCopy, S, "SrcCopy"},       {cmSrcAnd, S & D, "SrcAnd"},
      {cmSrcPaint, S | D, "SrcPaint"}, {cmSrcInvert, S ^ D, "SrcInvert"},
      {cmSrcErase, S & ~D & M, "SrcErase"}, {cmNotSrcCopy, ~S & M, "NotSrcCopy"},
      {cmNotSrcErase, ~(S | D) & M, "NotSrcErase"}, {cmMergeCopy, P & S, "MergeCopy"},
      {cmMergePaint, (~S | D) & M, "MergePaint"}, {cmPatCopy, P, "PatCopy"},
      {cmPatPaint, (P | ~S | D) & M, "PatPaint"}, {cmPatInvert, P ^ D, "PatInvert"},
      {cmDstInvert, ~D & M, "DstInvert"},     {cmBlackness, 0, "Blackness"},
      {cmWhiteness, M, "Whiteness"},
  };
  c->Brush()->SetColor(PixelToColor(P));
  for (const Case& k : cases) {
    bmp->ScanLine(3)[4] = D;
    c->SetCopyMode(k.Mode);
    c->CopyRect(Rect(4, 3, 5, 4), src.Canvas(), Rect(0, 0, 1, 1));
    EXPECT_EQ(Px(4, 3), k.Want) << k.Name;
    bmp->ScanLine(3)[4] = D;
    c->Draw(4, 3, &src);  // Draw uses the copy mode too
    EXPECT_EQ(Px(4, 3), k.Want) << "Draw " << k.Name;
  }
}

TEST_F(CanvasTest, StretchDrawNearestAndAveraging) {
  // 4x4 source: four 2x2 blocks of distinct colours, one odd pixel in the first block.
  TBitmap src(4, 4);
  const uint32_t colours[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.ScanLine(y)[x] = colours[(y / 2) * 2 + x / 2];
  src.ScanLine(0)[0] = 0x00FFFFFF;

  c->StretchDraw(Rect(0, 0, 2, 2), &src);  // nearest: the pixel under each centre
  EXPECT_EQ(Px(0, 0), 0x00FF0000u);
  EXPECT_EQ(Px(1, 0), 0x0000FF00u);
  EXPECT_EQ(Px(0, 1), 0x000000FFu);
  EXPECT_EQ(Px(1, 1), 0x00000000u);

  c->SetStretchBltMode(sbmHalftone);
  c->StretchDraw(Rect(0, 0, 2, 2), &src);  // averaging: each 2x2 block's mean
  EXPECT_EQ(Px(0, 0), 0x00FF4040u);        // (255+255+255+255)/4, (255+0+0+0)/4 rounded
  EXPECT_EQ(Px(1, 1), 0u);
  c->StretchDraw(Rect(0, 0, 1, 1), &src);
  EXPECT_EQ(Px(0, 0), 0x00405050u);        // mean of all 16: R 4*255/16, G and B 5*255/16

  c->SetStretchBltMode(sbmColorOnColor);
  c->StretchDraw(Rect(10, 10, 18, 18), &src);  // enlarging repeats pixels
  EXPECT_EQ(Px(10, 10), kWhitePx);
  EXPECT_EQ(Px(11, 11), kWhitePx);
  EXPECT_EQ(Px(12, 10), 0x00FF0000u);
  EXPECT_EQ(Px(17, 17), 0u);
  c->StretchDraw(Rect(28, 10, 20, 18), &src);  // a reversed rectangle mirrors
  EXPECT_EQ(Px(27, 10), kWhitePx);
  EXPECT_EQ(Px(20, 10), 0x0000FF00u);
}

// Plain source copies, unscaled or nearest-neighbour scaled, take paths of their own; the same
// copy through the general path (a copy mode with source-copy's raster operation but another
// code) must give the same pixels wherever the rectangles stick out of the source, the target
// or the clip, and when they are reversed.
TEST_F(CanvasTest, FastCopiesMatchTheGeneralPath) {
  struct Case { TRect Dest, Source; bool Self; };
  const Case cases[] = {
      {Rect(5, 6, 15, 14), Rect(0, 0, 10, 8), false},
      {Rect(-4, -3, 6, 5), Rect(0, 0, 10, 8), false},
      {Rect(34, 35, 44, 43), Rect(0, 0, 10, 8), false},
      {Rect(5, 6, 15, 14), Rect(-3, -2, 7, 6), false},   // source partly outside its bitmap
      {Rect(5, 6, 15, 14), Rect(6, 4, 16, 12), false},   // and past its other corner
      {Rect(8, 10, 30, 25), Rect(3, 4, 25, 19), true},   // onto itself, moving down and right
      {Rect(3, 4, 25, 19), Rect(8, 10, 30, 25), true},   // and up and left
      {Rect(2, 3, 33, 27), Rect(0, 0, 12, 9), false},    // enlarged
      {Rect(-9, 3, 33, 50), Rect(-2, 1, 13, 7), false},  // enlarged, sticking out everywhere
      {Rect(4, 5, 9, 8), Rect(0, 0, 12, 9), false},      // shrunk
      {Rect(30, 25, 3, 4), Rect(0, 0, 12, 9), false},    // mirrored both ways
      {Rect(3, 4, 30, 25), Rect(12, 0, 0, 9), false},    // source reversed
      {Rect(6, 6, 38, 30), Rect(2, 2, 20, 14), true},    // enlarged onto itself
  };
  TBitmap src(12, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) src.ScanLine(y)[x] = uint32_t(0x010203 * (x + 12 * y + 1));
  for (const Case& k : cases)
    for (bool clipped : {false, true}) {
      auto draw = [&](TCopyMode Mode) {
        Reset(40, 40);
        Noise();
        if (clipped) c->SetClipRect(Rect(7, 8, 20, 18));
        c->SetStretchBltMode(k.Self ? sbmHalftone : sbmColorOnColor);
        c->SetCopyMode(Mode);
        c->CopyRect(k.Dest, k.Self ? c : src.Canvas(), k.Source);
        return Snapshot();
      };
      EXPECT_EQ(draw(cmSrcCopy), draw(0x00CC0000))
          << Show(Box{k.Dest.Left, k.Dest.Top, k.Dest.Right, k.Dest.Bottom}) << " from "
          << Show(Box{k.Source.Left, k.Source.Top, k.Source.Right, k.Source.Bottom})
          << (clipped ? " clipped" : "");
    }
}

// Lines and boxes by the rules written out pixel by pixel, into a plain copy of the pixels:
// step i of a line has minor offset floor((2·i·dmin + dmaj) / (2·dmaj)), its end left out.
struct PlainRaster {
  int W, H;
  std::vector<uint32_t> Px;
  void Put(int X, int Y, uint32_t C, bool Xor) {
    if (X < 0 || Y < 0 || X >= W || Y >= H) return;
    uint32_t& p = Px[size_t(Y) * W + X];
    p = Xor ? p ^ C : C;
  }
  void Line(TPoint A, TPoint B, uint32_t C, bool Xor) {
    const int dx = B.X - A.X, dy = B.Y - A.Y, sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int64_t adx = std::abs(dx), ady = std::abs(dy);
    const int64_t dmaj = std::max(adx, ady), dmin = std::min(adx, ady);
    for (int64_t i = 0; i < dmaj; ++i) {
      const int n = int((2 * i * dmin + dmaj) / (2 * dmaj));
      if (adx >= ady) Put(A.X + sx * int(i), A.Y + sy * n, C, Xor);
      else Put(A.X + sx * n, A.Y + sy * int(i), C, Xor);
    }
  }
  void Box(const TRect& R, uint32_t C) {
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) Put(x, y, C, false);
  }
};

// A long walk of mostly one-pixel steps (many repeated points, a few long jumps, some leaving
// the bitmap) and thousands of small boxes, each its own colour: the canvas's fast paths must
// give exactly the pixels of the plain rules.
TEST_F(CanvasTest, LongPolylineAndSmallBoxesKeepThePlainRules) {
  Reset(160, 100);
  std::mt19937 rng(11);
  std::normal_distribution<double> step(0, 0.5);
  std::uniform_int_distribution<int> jump(-60, 60), pct(0, 99);
  std::vector<TPoint> walk{Point(80, 50)};
  for (int i = 0; i < 40000; ++i) {
    TPoint p = walk.back();
    if (pct(rng) == 0) p = Point(p.X + jump(rng), p.Y + jump(rng));
    else p = Point(p.X + int(std::lround(step(rng))), p.Y + int(std::lround(step(rng))));
    walk.push_back(Point(std::clamp(p.X, -20, 180), std::clamp(p.Y, -20, 120)));
  }
  for (TPenMode mode : {pmCopy, pmXor}) {
    Noise();
    PlainRaster plain{160, 100, Snapshot()};
    c->Pen()->SetColor(clTeal);
    c->Pen()->SetMode(mode);
    c->Polyline(walk);
    for (size_t i = 1; i < walk.size(); ++i)
      plain.Line(walk[i - 1], walk[i], ColorToPixel(clTeal), mode == pmXor);
    EXPECT_EQ(Snapshot(), plain.Px) << (mode == pmXor ? "xor" : "copy");
  }
  Noise();
  PlainRaster plain{160, 100, Snapshot()};
  std::uniform_int_distribution<int> x(-5, 160), y(-5, 100), side(1, 6), colour(0, 0xFFFFFF);
  for (int i = 0; i < 5000; ++i) {
    const int l = x(rng), t = y(rng);
    const TRect r = Rect(l, t, l + side(rng), t + side(rng));
    const TColor col = colour(rng);
    c->Brush()->SetColor(col);
    c->FillRect(r);
    plain.Box(r, ColorToPixel(col));
  }
  EXPECT_EQ(Snapshot(), plain.Px);
}

TEST_F(CanvasTest, CopyRectWithinOneCanvasOverlapping) {
  for (int x = 0; x < 40; ++x) bmp->ScanLine(0)[x] = uint32_t(x);
  c->CopyRect(Rect(5, 0, 35, 1), c, Rect(0, 0, 30, 1));
  for (int x = 5; x < 35; ++x) EXPECT_EQ(Px(x, 0), uint32_t(x - 5)) << x;
}

TEST_F(CanvasTest, TransparentBitmapSkipsItsTransparentColour) {
  TBitmap sprite(3, 3);
  sprite.Canvas()->Brush()->SetColor(clFuchsia);
  sprite.Canvas()->FillRect(Rect(0, 0, 3, 3));
  sprite.Canvas()->SetPixels(1, 1, clBlue);
  sprite.SetTransparent(true);
  EXPECT_EQ(sprite.TransparentColor(), clFuchsia);  // the bottom-left pixel
  c->Draw(5, 5, &sprite);
  EXPECT_EQ(Ink(), (Box{6, 6, 7, 7}));
  EXPECT_EQ(Px(6, 6), 0x000000FFu);
}

TEST_F(CanvasTest, PatternBrushTilesFromTheSurfaceOrigin) {
  TBitmap pattern(2, 2);
  pattern.ScanLine(0)[0] = 0;
  pattern.ScanLine(1)[1] = 0;
  c->Brush()->SetBitmap(&pattern);
  c->FillRect(Rect(3, 3, 9, 9));
  for (int y = 3; y < 9; ++y)
    for (int x = 3; x < 9; ++x) EXPECT_EQ(Set(x, y), (x + y) % 2 == 0) << x << "," << y;
  c->Brush()->SetBitmap(nullptr);
  EXPECT_EQ(c->Brush()->Bitmap(), nullptr);
}

// The shape pipeline keeps working memory between calls; threads drawing into bitmaps of their
// own must not share it.
TEST_F(CanvasTest, ThreadsDrawingAtOnceGetTheSamePixels) {
  auto scene = [](TBitmap& B) {
    TCanvas* k = B.Canvas();
    for (int i = 0; i < 200; ++i) {
      k->Brush()->SetColor(TColor(i * 0x010203));
      k->Pen()->SetWidth(1 + i % 4);
      k->Pen()->SetStyle(i % 3 ? psSolid : psDash);
      k->Pen()->SetMode(i % 5 ? pmCopy : pmXor);
      const int x = (i * 37) % 90, y = (i * 53) % 90;
      k->Polygon({{x, y}, {x + 30, y + 5}, {x + 8, y + 28}, {x + 25, y + 25}});
      k->Ellipse(x, y, x + 3 + i % 20, y + 2 + i % 15);
      k->RoundRect(y, x, y + 20, x + 14, 6, 5);
      k->Pie(x, y, x + 25, y + 25, x, y, x + 25, y + 10);
      k->MoveTo(x, y);
      k->LineTo(y, x + 7);
    }
  };
  auto pixels = [](TBitmap& B) {
    std::vector<uint32_t> v;
    for (int y = 0; y < B.Height(); ++y) v.insert(v.end(), B.ScanLine(y), B.ScanLine(y) + B.Width());
    return v;
  };
  TBitmap alone(120, 120);
  scene(alone);
  const std::vector<uint32_t> want = pixels(alone);
  std::vector<std::unique_ptr<TBitmap>> maps;
  for (int t = 0; t < 4; ++t) maps.push_back(std::make_unique<TBitmap>(120, 120));
  std::vector<std::thread> threads;
  for (auto& m : maps) threads.emplace_back([&, b = m.get()] { scene(*b); });
  for (std::thread& t : threads) t.join();
  for (auto& m : maps) EXPECT_EQ(pixels(*m), want);
}

// A recording canvas sees every operation through the virtual interface.
struct RecordingCanvas : TCanvas {
  RecordingCanvas() : TCanvas(ckMetafile) {}
  void LineTo(int X, int Y) override { log += "L"; TCanvas::LineTo(X, Y); }
  void DrawSurface(const TRect&, const TPixelSurface& S, const TRect&, bool, TColor) override {
    log += 'S';
    log += std::to_string(S.Width);
  }
  std::string log;
};

TEST_F(CanvasTest, DerivedCanvasesReceiveTheOperations) {
  RecordingCanvas rec;
  TCanvas* canvas = &rec;
  canvas->LineTo(5, 5);
  TBitmap img(7, 2);
  canvas->StretchDraw(Rect(0, 0, 10, 10), &img);
  canvas->Draw(0, 0, &img);
  EXPECT_EQ(rec.log, "LS7S7");
  EXPECT_EQ(canvas->Kind(), ckMetafile);
  EXPECT_EQ(canvas->PenPos(), Point(5, 5));
}

TEST_F(CanvasTest, DrawingRaisesChangeEvents) {
  int changing = 0, changed = 0;
  c->OnChanging = [&](TObject*) { ++changing; };
  c->OnChange = [&](TObject*) { ++changed; };
  c->LineTo(3, 3);
  c->Rectangle(0, 0, 3, 3);
  c->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);
}

}  // namespace
}  // namespace quor
