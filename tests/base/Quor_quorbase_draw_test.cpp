// Tests of the base unit's drawing helpers: the mark symbols pixel by pixel on bitmaps and on a
// printer canvas, marks as bitmaps, rectangle outlines and 3-D frames, printing a bitmap, and
// the font helpers.
#include "base/Quor_quorbase_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Printer.h"

namespace quor {
namespace {

using Offsets = std::set<std::pair<int, int>>;  // (dx, dy) from the mark's centre

// The mark centre (20, 20) leaves offsets -20 to 19 on the sheet. The farthest offset in the
// expected tables is -7, from mark 37, so a mark can miss its box by a wide margin and still be
// seen. Paint beyond the sheet would go unnoticed by Painted().
constexpr int kSide = 40;
constexpr int kCX = 20, kCY = 20;
// The three colours must stay different from one another. Painted() finds pixels by comparing with
// kBack, and AllInk() tells a pen-coloured pixel from one filled with the brush by comparing with
// kInk.
constexpr TColor kBack = clWhite;
constexpr TColor kInk = clRed;
constexpr TColor kBrush = clYellow;

// A white bitmap and, when asked, a printer canvas drawing onto the same pixels.
class Sheet {
 public:
  // The background is filled before the brush gets its test colour. In the other order the bitmap
  // canvas would fill the sheet with kBrush, and Painted() would report all 1600 pixels.
  explicit Sheet(bool Printer = false) : bmp_(kSide, kSide), printer_(ckPrinter) {
    bmp_.Canvas()->Brush()->SetColor(kBack);
    bmp_.Canvas()->FillRect(Rect(0, 0, kSide, kSide));
    // The printer canvas draws onto the bitmap's own surface, so one set of readers serves both
    // kinds of canvas. bmp_ is declared before printer_ and is therefore destroyed after it, which
    // keeps the surface alive as long as its user.
    if (Printer) printer_.SetTarget(bmp_.Surface());
    canvas_ = Printer ? &printer_ : bmp_.Canvas();
    canvas_->Pen()->SetColor(kInk);
    canvas_->Brush()->SetColor(kBrush);
  }
  TCanvas* Canvas() { return canvas_; }
  TBitmap& Bitmap() { return bmp_; }
  // Reads through the bitmap's canvas even when the drawing went through printer_.
  TColor At(int X, int Y) { return bmp_.Canvas()->Pixels(X, Y); }
  // Offsets of every pixel that is no longer the background.
  Offsets Painted() {
    // Works by colour alone: a pixel painted white counts as untouched. Sheet pixel (21, 18) is
    // reported as offset (1, -2).
    Offsets o;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (At(x, y) != kBack) o.insert({x - kCX, y - kCY});
    return o;
  }
  // An empty sheet passes as well, so callers pair this with a check of Painted().
  bool AllInk() {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (At(x, y) != kBack && At(x, y) != kInk) return false;
    return true;
  }

 private:
  TBitmap bmp_;
  TCanvas printer_;
  TCanvas* canvas_;
};

// Each call draws on a new sheet, so the sizes and sets of two calls can be compared without one
// mark covering another.
Offsets Draw(uint8_t Mark, bool Printer = false) {
  Sheet s(Printer);
  DrawMarkOnCanvas(s.Canvas(), Mark, kCX, kCY);
  return s.Painted();
}

// Pixels of a line from (x1, y1) towards (x2, y2), end point left out; horizontal, vertical or
// diagonal only.
Offsets Line(int x1, int y1, int x2, int y2) {
  // Line(-3, 0, 0, 3) has n = 3 and steps of +1 on both axes, giving (-3,0), (-2,1), (-1,2). Two
  // equal points give n = 0 and an empty set. To include the last pixel the caller passes an end
  // one step further, as in Line(-3, 0, 4, 0) for -3..3.
  Offsets o;
  const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  // Each difference of comparisons is the sign -1, 0 or 1. This is why other slopes are excluded:
  // Line(0, 0, 3, 1) would step on both axes and yield (2,2).
  const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
  for (int i = 0; i < n; ++i) o.insert({x1 + i * sx, y1 + i * sy});
  return o;
}

// A pixel shared by several parts is kept once, so crossing lines count their common point a
// single time.
Offsets Union(std::initializer_list<Offsets> Parts) {
  Offsets o;
  for (const Offsets& p : Parts) o.insert(p.begin(), p.end());
  return o;
}

// Holds (2a + 1) squared offsets, for example 49 for a = 3.
Offsets Square(int a) {  // filled, -a..a
  Offsets o;
  for (int y = -a; y <= a; ++y)
    for (int x = -a; x <= a; ++x) o.insert({x, y});
  return o;
}

// Filters the filled square down to offsets with at least one coordinate at distance a: 8 for a =
// 1, 24 for a = 3.
Offsets Ring(int a) {  // the border of -a..a
  Offsets o;
  for (auto p : Square(a))
    if (std::abs(p.first) == a || std::abs(p.second) == a) o.insert(p);
  return o;
}

// Tests each cell of a 7 x 7 grid, with c as dx and r as dy. The parameter is a plain function
// pointer, so only lambdas without captures can be passed.
Offsets Pattern(bool (*Set)(int c, int r)) {
  Offsets o;
  for (int r = -3; r <= 3; ++r)
    for (int c = -3; c <= 3; ++c)
      if (Set(c, r)) o.insert({c, r});
  return o;
}

// Each side omits its end point, which is the start of the next side. The four sides of 3 pixels
// therefore close into an outline of 12 pixels without gaps or overlaps.
Offsets Diamond() { return Union({Line(-3, 0, 0, 3), Line(0, 3, 3, 0), Line(3, 0, 0, -3), Line(0, -3, -3, 0)}); }

// ---------------------------------------------------------------------------------------------
// Marks whose pixels follow exactly from lines and patterns

struct ExactMark {
  // An int rather than uint8_t, because a failure message would print a uint8_t as a character.
  // The tests convert it at the call.
  int Code;
  Offsets Want;
};

// Together with the table of shapes below and the separate check of mark 27, this list covers the
// codes 0 to 51. A new symbol code needs an entry in one of them.
std::vector<ExactMark> ExactMarks() {
  // In the checkerboard of mark 18 a negative odd sum gives a remainder of -1, which is still not
  // 0, so the test for even cells holds on both sides of the centre. In mark 38 the vertical line
  // may stop at row 1, since row 2 belongs to the lower bar.
  return {
      {0, {{0, 0}}},
      {1, Pattern([](int c, int r) { return (c == 0 && std::abs(r) <= 1) || (r == 0 && std::abs(c) <= 1); })},
      {2, Pattern([](int c, int r) { return (c == 0 && std::abs(r) <= 2) || (r == 0 && std::abs(c) <= 2); })},
      {3, Pattern([](int c, int r) { return c == 0 || r == 0; })},
      {4, Pattern([](int c, int r) { return std::abs(c) == std::abs(r) && std::abs(c) <= 1; })},
      {5, Pattern([](int c, int r) { return std::abs(c) == std::abs(r) && std::abs(c) <= 2; })},
      {6, Pattern([](int c, int r) { return std::abs(c) == std::abs(r); })},
      {7, Square(1)},
      {8, Square(2)},
      {9, Square(3)},
      {10, Ring(1)},
      {11, Ring(2)},
      {12, Ring(3)},
      {13, Union({Diamond(), {{0, 0}}})},
      {18, Pattern([](int c, int r) { return (c + r) % 2 == 0; })},
      {19, Diamond()},
      {20, Union({Line(0, 0, -3, 3), Line(0, 0, 3, 3)})},
      {21, Union({Line(0, 0, -4, 4), Line(0, 0, 4, 4)})},
      {22, Union({Line(0, 0, -3, -3), Line(0, 0, 3, -3)})},
      {23, Union({Line(0, 0, -4, -4), Line(0, 0, 4, -4)})},
      {25, Union({Line(-3, -3, 4, 4), Line(-3, -2, 3, 4), Line(-2, -3, 4, 3), Line(-3, 3, 4, -4),
                  Line(-3, 2, 3, -4), Line(-2, 3, 4, -3)})},
      {37, Union({Line(-3, 0, 4, 0), Line(0, 0, 0, -8)})},
      {38, Union({Line(-3, -2, 4, -2), Line(-3, 2, 4, 2), Line(0, -2, 0, 2)})},
      {48, Union({Ring(3), Line(-3, 0, 4, 0), Line(0, -3, 0, 4)})},
      {49, Union({Ring(2), Line(-4, 0, 5, 0), Line(0, -4, 0, 5)})},
      {50, Union({Line(-4, 0, 5, 0), Line(0, -4, 0, 5), Line(-3, -3, 4, 4), Line(-3, 3, 4, -4)})},
      {51, Union({Line(-4, 0, 5, 0), Line(0, -4, 0, 5), Line(-1, -3, 2, -3), Line(-1, 3, 2, 3),
                  Line(-3, -1, -3, 2), Line(3, -1, 3, 2)})},
  };
}

TEST(Quor_quorbase_draw, MarksOfLinesAndPatternsSetExactlyTheirPixels) {
  for (const ExactMark& m : ExactMarks()) {
    // A new sheet per mark keeps the pixels of the previous mark out of the comparison.
    Sheet s;
    DrawMarkOnCanvas(s.Canvas(), uint8_t(m.Code), kCX, kCY);
    EXPECT_EQ(s.Painted(), m.Want) << "mark " << m.Code;
    EXPECT_TRUE(s.AllInk()) << "mark " << m.Code;
  }
  // These counts do not depend on Pattern() or Square(), so a mistake in those helpers cannot hide
  // a wrong drawing: a centre with four neighbours is 5, a 7 x 7 block is 49.
  EXPECT_EQ(Draw(1).size(), 5u);
  EXPECT_EQ(Draw(9).size(), 49u);
}

// Shapes whose edges are the rasteriser's business: pinned by their box, their colour and
// whether a point inside is filled.
struct ShapeMark {
  int Code;
  // The box need not be symmetric about the centre: mark 28 spans -2..1 both ways, which is 4 x 4
  // pixels.
  int Left, Top, Right, Bottom;  // inclusive box of the painted pixels
  std::pair<int, int> Inside;
  bool Filled;
};

TEST(Quor_quorbase_draw, MarksOfShapesFillTheirBoxOrLeaveItOpen) {
  // Many shapes come as an open and a filled row with the same box, such as 16 and 14 or 33 and
  // 34. There the inside point is what tells the two apart.
  const ShapeMark marks[] = {
      {14, -2, -2, 2, 2, {0, 0}, true},   {15, -3, -3, 3, 3, {1, 0}, true},
      {16, -2, -2, 2, 2, {0, 0}, false},  {17, -3, -3, 3, 3, {0, 0}, false},
      {24, -3, -3, 3, 3, {0, 0}, true},   {26, -2, -2, 2, 2, {0, 0}, true},
      {28, -2, -2, 1, 1, {0, 0}, true},   {29, -2, 0, 2, 2, {0, 1}, true},
      {30, -3, 0, 3, 3, {0, 1}, true},    {31, -2, 0, 2, 2, {0, 1}, false},
      {32, -3, 0, 3, 3, {0, 1}, false},   {33, -4, -3, 4, 4, {0, 0}, false},
      {34, -4, -3, 4, 4, {0, 0}, true},   {35, -4, -4, 4, 3, {0, 0}, false},
      {36, -4, -4, 4, 3, {0, 0}, true},   {39, -3, -3, 3, 3, {1, 1}, false},
      {40, -2, -2, 3, 2, {1, 0}, false},  {41, -2, -2, 3, 2, {1, 0}, true},
      {42, -3, -3, 4, 3, {1, 0}, false},  {43, -3, -3, 4, 3, {1, 0}, true},
      {44, -3, -2, 2, 2, {-1, 0}, false}, {45, -3, -2, 2, 2, {-1, 0}, true},
      {46, -4, -3, 3, 3, {-1, 0}, false}, {47, -4, -3, 3, 3, {-1, 0}, true},
  };
  for (const ShapeMark& m : marks) {
    Sheet s;
    DrawMarkOnCanvas(s.Canvas(), uint8_t(m.Code), kCX, kCY);
    const Offsets o = s.Painted();
    // Without this stop an empty drawing would leave the start values 99 and -99 in the box and
    // produce four misleading failures. It ends the whole test, so later marks are then not
    // examined.
    ASSERT_FALSE(o.empty()) << "mark " << m.Code;
    // The start values lie outside the possible offsets -20..19, so the first pixel replaces all
    // four.
    int l = 99, t = 99, r = -99, b = -99;
    for (auto [x, y] : o) {
      l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    }
    EXPECT_EQ(l, m.Left) << "mark " << m.Code;
    EXPECT_EQ(t, m.Top) << "mark " << m.Code;
    EXPECT_EQ(r, m.Right) << "mark " << m.Code;
    EXPECT_EQ(b, m.Bottom) << "mark " << m.Code;
    EXPECT_EQ(o.count(m.Inside) == 1, m.Filled) << "mark " << m.Code;
    // Filled shapes use the pen colour, never the brush colour in force.
    EXPECT_TRUE(s.AllInk()) << "mark " << m.Code;
  }
  // The small open circle covers only part of its 4 x 4 box.
  EXPECT_LT(Draw(27).size(), 16u);
  // Mark 27 is pinned by pixel counts alone: fewer than its full box and fewer than mark 28.
  EXPECT_GT(Draw(28).size(), Draw(27).size());
}

TEST(Quor_quorbase_draw, SymbolsRestoreTheBrushColour) {
  // Codes up to 51 are symbols. From 52 on a code is drawn as text, which leaves the brush clear,
  // as CharacterMarksAreCentredText expects, so those codes must stay out of this loop.
  for (int code = 0; code <= 51; ++code) {
    Sheet s;
    DrawMarkOnCanvas(s.Canvas(), uint8_t(code), kCX, kCY);
    // A mark that filled its shape in the pen colour and left the brush that way would show up
    // here as kInk instead of kBrush.
    EXPECT_EQ(s.Canvas()->Brush()->Color(), kBrush) << "mark " << code;
    EXPECT_EQ(s.Canvas()->Pen()->Color(), kInk) << "mark " << code;
  }
  // A clear brush stays clear where the mark does not touch the brush.
  Sheet s;
  s.Canvas()->Brush()->SetStyle(bsClear);
  DrawMarkOnCanvas(s.Canvas(), 0, kCX, kCY);
  EXPECT_EQ(s.Canvas()->Brush()->Style(), bsClear);
}

TEST(Quor_quorbase_draw, PrinterDrawsTheSmallCrossesWithLines) {
  struct Case { int Code; Offsets Want; };
  // On a printer the line's end point is missing, so the crosses are lopsided: mark 1 covers -2..1
  // on each axis, 4 + 4 - 1 = 7 pixels against 5 on a bitmap. Marks 18 and 9 come out as they do
  // on a bitmap.
  const Case cases[] = {
      // two lines 4 pixels long
      {1, Union({Line(-2, 0, 2, 0), Line(0, -2, 0, 2)})},
      {3, Union({Line(-4, 0, 4, 0), Line(0, -4, 0, 4)})},
      {4, Union({Line(-2, -2, 2, 2), Line(-2, 2, 2, -2)})},
      {6, Union({Line(-4, -4, 4, 4), Line(-4, 4, 4, -4)})},
      {25, Union({Line(-3, -3, 3, 3), Line(-3, -2, 2, 3), Line(-2, -3, 3, 2), Line(-3, 3, 3, -3),
                  Line(-3, 2, 2, -3), Line(-2, 3, 3, -2)})},
      // the checkerboard still shows its 25 dots
      {18, Pattern([](int c, int r) { return (c + r) % 2 == 0; })},
      {9, Square(3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(uint8_t(c.Code), true), c.Want) << "mark " << c.Code;
  EXPECT_EQ(Draw(1, true).size(), 7u);
  EXPECT_EQ(Draw(18, true).size(), 25u);
}

// Characters and digits are the canvas font's text, centred on the point.
TEST(Quor_quorbase_draw, CharacterMarksAreCentredText) {
  struct Case { int Code; std::string Text; };
  // Codes 200 to 209 stand for the digits 0 to 9, so 205 gives "5". The others are character
  // codes: 52 is "4", 65 is "A", and 128 is the euro sign, its place in Windows-1252.
  const Case cases[] = {{205, "5"}, {200, "0"}, {209, "9"}, {65, "A"}, {52, "4"}, {128, "€"}};
  for (const Case& c : cases) {
    Sheet mark;
    DrawMarkOnCanvas(mark.Canvas(), uint8_t(c.Code), kCX, kCY);
    // Unlike the symbols, a text mark leaves its settings behind on the canvas: a clear brush and
    // the font in the pen colour.
    EXPECT_EQ(mark.Canvas()->Brush()->Style(), bsClear) << c.Code;
    EXPECT_EQ(mark.Canvas()->Font()->Color(), kInk) << c.Code;

    // The expected picture is drawn on a second sheet with the same font, so the comparison holds
    // whatever font and rasteriser are installed.
    Sheet text;
    TCanvas* t = text.Canvas();
    t->Font()->SetColor(kInk);
    t->Brush()->SetStyle(bsClear);
    const TSize e = t->TextExtent(c.Text);
    // Integer division drops the half pixel of odd extents: a text 7 pixels wide starts at 20 - 3
    // = 17. The mark has to round the same way, or the sets differ by one column or row.
    t->TextOut(kCX - e.cx / 2, kCY - e.cy / 2, c.Text);
    const Offsets o = mark.Painted();
    EXPECT_FALSE(o.empty()) << c.Code;
    EXPECT_EQ(o, text.Painted()) << c.Code;
  }
  // Two different digits must give different pixels; otherwise one picture drawn for every digit
  // could go unnoticed.
  EXPECT_NE(Draw(205), Draw(206));
}

// ---------------------------------------------------------------------------------------------
// Marks as bitmaps

TEST(Quor_quorbase_draw, CreateMarkAsBitmapClampsTheMargin) {
  struct Case { int Margin; int Side; };
  // The side is 7 plus twice the margin after clamping to 0..255: margin 2 gives 11, -5 counts as
  // 0 and gives 7, and 300 counts as 255 and gives 517.
  for (Case c : {Case{-5, 7}, Case{0, 7}, Case{2, 11}, Case{300, 517}}) {
    auto b = CreateMarkAsBitmap(9, clBlue, clLime, c.Margin);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), c.Side) << c.Margin;
    EXPECT_EQ(b->Height(), c.Side) << c.Margin;
  }
  // Mark 9 fills the whole 7 x 7 bitmap without a margin.
  auto full = CreateMarkAsBitmap(9, clBlue, clLime, 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(full->Canvas()->Pixels(x, y), clBlue) << x << "," << y;

  // Mark 0 with margin 2: the centre pixel on a background that covers every other pixel.
  auto dot = CreateMarkAsBitmap(0, clBlue, clLime, 2);
  // The centre lies at margin 2 plus half extent 3, hence (5, 5).
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x)
      ASSERT_EQ(dot->Canvas()->Pixels(x, y), (x == 5 && y == 5) ? clBlue : clLime) << x << "," << y;

  // Patterns are the same as on any bitmap canvas.
  auto plus = CreateMarkAsBitmap(1, clBlue, clLime, 0);
  // Counts the pixels in the mark colour; 5 is the bitmap form of mark 1, where the printer form
  // would give 7.
  int n = 0;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) n += plus->Canvas()->Pixels(x, y) == clBlue;
  EXPECT_EQ(n, 5);
}

// ---------------------------------------------------------------------------------------------
// Rectangles and frames

TEST(Quor_quorbase_draw, DrawRectangleOutlinesAllFourCorners) {
  Sheet s;
  // Both corners belong to the outline. The corners (17, 18) and (24, 25) give an 8 x 8 border of
  // 28 pixels, so the right and bottom lines lie on the given coordinates, not one before them.
  DrawRectangle(s.Canvas(), kCX - 3, kCY - 2, kCX + 4, kCY + 5);
  Offsets want;
  for (int x = -3; x <= 4; ++x) want.insert({x, -2}), want.insert({x, 5});
  for (int y = -2; y <= 5; ++y) want.insert({-3, y}), want.insert({4, y});
  EXPECT_EQ(s.Painted(), want);
  EXPECT_TRUE(s.AllInk());
}

// The colours differ from each other and from kBack, so every pixel tells which argument of
// DrawFrame painted it.
constexpr TColor kL1 = RGB(1, 0, 0), kL2 = RGB(2, 0, 0), kD1 = RGB(3, 0, 0), kD2 = RGB(4, 0, 0),
                 kFrame = RGB(5, 0, 0);

// The colour of each pixel of a 12 x 12 sheet after a frame on (1, 1, 10, 10).
std::vector<TColor> Frame(int Style) {
  // Style is an int so that values outside the enumeration can be tried. The pixels are returned
  // row by row, with (x, y) at index y * 12 + x.
  TBitmap b(12, 12);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(kBack);
  c->FillRect(Rect(0, 0, 12, 12));
  DrawFrame(c, static_cast<TFrameStyle>(Style), 1, 1, 10, 10, kL1, kL2, kD1, kD2, kFrame);
  std::vector<TColor> px;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) px.push_back(c->Pixels(x, y));
  return px;
}

TEST(Quor_quorbase_draw, DrawFrameBevelsByStyle) {
  // A is the outer top and left, B the outer bottom and right, C the inner top and left, D the
  // inner bottom and right.
  struct Case { int Style; TColor A, B, C, D; };
  const Case cases[] = {
      {fsLowered, kL1, kD2, kL2, kD1},
      {fsRaised, kD1, kL1, kD2, kL2},
      {fsEmbossed, kL1, kD1, kD1, kL1},
      {fsEngraved, kD1, kL1, kL1, kD1},
  };
  for (const Case& c : cases) {
    const std::vector<TColor> px = Frame(c.Style);
    auto at = [&](int x, int y) { return px[size_t(y * 12 + x)]; };
    // The top and bottom rows own the outer corners: (10, 1) is A and (1, 10) is B. The side
    // columns are therefore checked from 2 to 9.
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(at(i, 1), c.A) << c.Style << " top " << i;
      EXPECT_EQ(at(i, 10), c.B) << c.Style << " bottom " << i;
    }
    for (int i = 2; i <= 9; ++i) {
      EXPECT_EQ(at(1, i), c.A) << c.Style << " left " << i;
      EXPECT_EQ(at(10, i), c.B) << c.Style << " right " << i;
    }
    // The inner corners at column 9 are left out of these loops; RaisedFrameCornerPixels pins
    // their counterparts for the raised style.
    for (int i = 2; i <= 8; ++i) {
      EXPECT_EQ(at(i, 2), c.C) << c.Style << " inner top " << i;
      EXPECT_EQ(at(i, 9), c.D) << c.Style << " inner bottom " << i;
    }
    for (int i = 3; i <= 8; ++i) {
      EXPECT_EQ(at(2, i), c.C) << c.Style << " inner left " << i;
      EXPECT_EQ(at(9, i), c.D) << c.Style << " inner right " << i;
    }
    // Nothing outside the frame or inside the inner ring.
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(at(i, 0), kBack);
      EXPECT_EQ(at(0, i), kBack);
      EXPECT_EQ(at(i, 11), kBack);
      EXPECT_EQ(at(11, i), kBack);
    }
    for (int y = 3; y <= 8; ++y)
      for (int x = 3; x <= 8; ++x) EXPECT_EQ(at(x, y), kBack) << c.Style;
  }
}

TEST(Quor_quorbase_draw, DrawFrameFlatNoneAndUnknownStyles) {
  const std::vector<TColor> simple = Frame(fsSimple);
  int framed = 0;
  for (TColor c : simple) {
    EXPECT_TRUE(c == kFrame || c == kBack);
    framed += c == kFrame;
  }
  EXPECT_EQ(framed, 36);  // the border of 10 x 10 pixels
  const std::vector<TColor> blank(144, kBack);
  EXPECT_EQ(Frame(fsNone), blank);
  // Style numbers without a frame of their own draw nothing, just like fsNone.
  EXPECT_EQ(Frame(6), blank);
  EXPECT_EQ(Frame(127), blank);
  // The style is taken modulo 128.
  EXPECT_EQ(Frame(128 + fsRaised), Frame(fsRaised));
  EXPECT_EQ(Frame(128 + fsSimple), simple);
}

// A raised frame on (0, 0, 9, 9): where two bevels meet, the one drawn later wins.
TEST(Quor_quorbase_draw, RaisedFrameCornerPixels) {
  TBitmap b(10, 10);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(kBack);
  c->FillRect(Rect(0, 0, 10, 10));
  // The frame touches the edge of the bitmap, so row and column 9 are both the last pixels and the
  // frame's far corner.
  DrawFrame(c, fsRaised, 0, 0, 9, 9, kL1, kL2, kD1, kD2, kFrame);
  EXPECT_EQ(c->Pixels(0, 0), kD1);
  EXPECT_EQ(c->Pixels(9, 0), kD1);
  EXPECT_EQ(c->Pixels(0, 8), kD1);
  EXPECT_EQ(c->Pixels(0, 9), kL1);  // the bottom pixel of column 0
  EXPECT_EQ(c->Pixels(9, 9), kL1);
  EXPECT_EQ(c->Pixels(1, 1), kD2);
  EXPECT_EQ(c->Pixels(8, 1), kD2);
  EXPECT_EQ(c->Pixels(1, 8), kL2);
  EXPECT_EQ(c->Pixels(8, 8), kL2);
  EXPECT_EQ(c->Pixels(2, 2), kBack);
}

// ---------------------------------------------------------------------------------------------
// Printing and fonts

TEST(Quor_quorbase_draw, PrintBitmapCopiesPixelForPixel) {
  TBitmap pic(3, 2);
  const TColor colours[] = {clRed, clLime, clBlue, clWhite, clBlack, RGB(10, 20, 30)};
  // Fills row by row: i = 4 goes to column 1, row 1. The colours all differ, so a swapped or
  // mirrored copy would be noticed.
  for (int i = 0; i < 6; ++i) pic.Canvas()->SetPixels(i % 3, i / 3, colours[i]);

  // Outside a document there is no page to print on.
  PrintBitmap(&pic, 5, 7);

  TPrinter& p = Printer();
  p.BeginDoc();
  TCanvas* page = p.Canvas();
  ASSERT_EQ(page->Kind(), ckPrinter);
  // With this mode left in force during the copy, red on the white page would come out as cyan.
  // The test thus shows both that the bitmap is copied plainly and that the caller's mode is put
  // back.
  page->SetCopyMode(cmSrcInvert);
  PrintBitmap(&pic, 5, 7);
  EXPECT_EQ(page->CopyMode(), cmSrcInvert);
  // The window is larger than the 3 x 2 target, so paint next to it is noticed too. Inside, page
  // pixel (6, 8) maps to index 1 * 3 + 1 = 4, which is black.
  for (int y = 4; y < 12; ++y)
    for (int x = 2; x < 12; ++x) {
      const bool inside = x >= 5 && x < 8 && y >= 7 && y < 9;
      EXPECT_EQ(page->Pixels(x, y), inside ? colours[(y - 7) * 3 + (x - 5)] : clWhite)
          << x << "," << y;
    }
  // Nothing to print is no error.
  TBitmap empty;
  PrintBitmap(&empty, 0, 0);
  PrintBitmap(nullptr, 0, 0);
  page->SetCopyMode(cmSrcCopy);
  p.Abort();
}

TEST(Quor_quorbase_draw, SetCanvasFontSizeScaledKeepsTheScreenHeight) {
  TBitmap b(4, 4);
  TFont* f = b.Canvas()->Font();
  SetCanvasFontSizeScaled(b.Canvas(), 10);
  EXPECT_EQ(f->Size(), 10);
  EXPECT_EQ(f->PixelsPerInch(), 96);
  // The height at 96 dots per inch is the yardstick for the calls at 300 below.
  const int screenHeight = f->Height();

  // The resolution has to change before the next call, because the helper scales by the value it
  // finds on the font. An unscaled size of 10 would need about 42 pixels at 300 dots per inch
  // instead of about 13.
  f->SetPixelsPerInch(300);
  SetCanvasFontSizeScaled(b.Canvas(), 10);
  EXPECT_EQ(f->PixelsPerInch(), 300);
  EXPECT_EQ(f->Height(), screenHeight);
  SetCanvasFontSizeScaled(b.Canvas(), 20);
  EXPECT_LT(f->Height(), screenHeight);  // more pixels, not fewer
}

TEST(Quor_quorbase_draw, FontIsTrueType) {
  // Needs this font family on the machine running the test; an unknown family raises an error
  // instead of returning false. The second spelling shows that case does not matter.
  EXPECT_TRUE(FontIsTrueType("Liberation Sans"));
  EXPECT_TRUE(FontIsTrueType("liberation sans"));
  EXPECT_THROW(FontIsTrueType("No Such Font Family 4711"), EQuorError);
  // A second call is made to read the message. If nothing were thrown this block would pass
  // silently, and the EXPECT_THROW above reports that case. A match of rfind at position 0 means
  // the text starts with the prefix.
  try {
    FontIsTrueType("No Such Font Family 4711");
  } catch (const EQuorError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("FontIsTrueType:", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace quor
