// Tests of colours (values, the classic theme behind system colours, names), the rectangle
// helpers, and the change notices and copies of pens, brushes and fonts.
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace quor {
namespace {

// Red sits in the low byte and blue in the third, so clRed is 0x0000FF and clSkyBlue, with R A6, G
// CA and B F0, is 0xF0CAA6. Checking RGB() and the three getters against the same row catches a
// swap in either direction.
TEST(Colors, NamedColoursAreBgr) {
  struct Case { TColor Color; uint8_t R, G, B; };
  const Case cases[] = {
      {clRed, 255, 0, 0},          {clLime, 0, 255, 0},        {clBlue, 0, 0, 255},
      {clMaroon, 128, 0, 0},       {clNavy, 0, 0, 128},        {clTeal, 0, 128, 128},
      {clOlive, 128, 128, 0},      {clPurple, 128, 0, 128},    {clSilver, 192, 192, 192},
      {clMoneyGreen, 0xC0, 0xDC, 0xC0}, {clSkyBlue, 0xA6, 0xCA, 0xF0},
      {clCream, 0xFF, 0xFB, 0xF0}, {clMedGray, 0xA0, 0xA0, 0xA4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Color, RGB(c.R, c.G, c.B)) << ColorToString(c.Color);
    EXPECT_EQ(GetRValue(c.Color), c.R);
    EXPECT_EQ(GetGValue(c.Color), c.G);
    EXPECT_EQ(GetBValue(c.Color), c.B);
  }
  // Both markers have bits above the 24 that RGB uses, so no plain colour can equal them. Masked
  // to 24 bits, clNone would turn white and clDefault black.
  EXPECT_EQ(clNone, 0x1FFFFFFF);
  EXPECT_EQ(clDefault, 0x20000000);
}

TEST(Colors, SystemColoursResolveThroughTheClassicTheme) {
  struct Case { TColor Color; TColor Rgb; };
  const Case cases[] = {
      {clBtnFace, RGB(212, 208, 200)},      {clBtnShadow, RGB(128, 128, 128)},
      {clBtnHighlight, RGB(255, 255, 255)}, {clBtnText, clBlack},
      {clWindow, clWhite},                  {clWindowText, clBlack},
      {clGrayText, RGB(128, 128, 128)},     {clInfoBk, RGB(255, 255, 225)},
      {clInfoText, clBlack},                {clHighlight, RGB(10, 36, 106)},
      {clHighlightText, clWhite},           {cl3DDkShadow, RGB(64, 64, 64)},
      {cl3DLight, RGB(212, 208, 200)},      {clInactiveCaptionText, RGB(212, 208, 200)},
      {clBackground, RGB(58, 110, 165)},    {clMenuBar, RGB(212, 208, 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.Color), c.Rgb) << ColorToString(c.Color);

  // The low byte is the theme index, here 0x0F, and the high bits mark the value as a reference,
  // not a colour.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000F));
  // The older reference form with only the top bit set names the same entry.
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000005)), clWhite);
  // Plain colours and the markers pass through.
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
  // A surface pixel is 0x00RRGGBB.
  EXPECT_EQ(ColorToPixel(clRed), 0x00FF0000u);
  // Red and blue change places between the two forms: RGB(212, 208, 200) is 0x00C8D0D4 as a colour
  // but 0x00D4D0C8 as a pixel.
  EXPECT_EQ(ColorToPixel(clBtnFace), 0x00D4D0C8u);
  EXPECT_EQ(PixelToColor(0x00D4D0C8u), RGB(212, 208, 200));
}

TEST(Colors, NamesAndTextForm) {
  EXPECT_EQ(ColorToString(clRed), "clRed");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  // A colour without a name becomes $ and eight hex digits, zero padded, which StringToColor reads
  // back.
  EXPECT_EQ(ColorToString(0x00123456), "$00123456");
  // Names match whatever their case.
  EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
  EXPECT_EQ(StringToColor("$0000FF"), clRed);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_EQ(StringToColor(ColorToString(0x00ABCDEF)), 0x00ABCDEF);
  EXPECT_THROW(StringToColor("clNotAColour"), EConvertError);
  EXPECT_THROW(StringToColor(""), EConvertError);
}

TEST(Geometry, RectanglesExcludeRightAndBottom) {
  const TRect r = Rect(10, 20, 30, 40);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
  EXPECT_EQ(Bounds(10, 20, 20, 20), r);
  EXPECT_TRUE(PtInRect(r, Point(10, 20)));
  EXPECT_TRUE(PtInRect(r, Point(29, 39)));
  EXPECT_FALSE(PtInRect(r, Point(30, 39)));
  EXPECT_FALSE(PtInRect(r, Point(29, 40)));
  EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 5, 9)));
  // A right edge left of the left edge counts as empty too, not only a zero width.
  EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 4, 9)));
  EXPECT_FALSE(IsRectEmpty(r));
}

TEST(Geometry, IntersectUnionOffsetInflate) {
  TRect d;
  EXPECT_TRUE(IntersectRect(d, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
  EXPECT_EQ(d, Rect(5, 5, 10, 10));
  // Touching rectangles share no pixel; the result is all zero.
  d = Rect(1, 2, 3, 4);
  // The larger left edge and the smaller right edge are both 10, which leaves no width. The old
  // value in d shows that a failed call overwrites its output.
  EXPECT_FALSE(IntersectRect(d, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_EQ(d, TRect{});

  EXPECT_TRUE(UnionRect(d, Rect(0, 0, 10, 10), Rect(5, 5, 20, 30)));
  EXPECT_EQ(d, Rect(0, 0, 20, 30));
  EXPECT_TRUE(UnionRect(d, Rect(3, 3, 3, 3), Rect(5, 5, 20, 30)));  // the empty one is ignored
  EXPECT_EQ(d, Rect(5, 5, 20, 30));
  EXPECT_FALSE(UnionRect(d, TRect{}, TRect{}));

  TRect r = Rect(0, 0, 10, 10);
  // Offset moves both corners alike. Inflate then moves every edge outwards, so the width grows by
  // 4 (10 to 14) and the height by 6 (10 to 16).
  OffsetRect(r, 5, -5);
  EXPECT_EQ(r, Rect(5, -5, 15, 5));
  InflateRect(r, 2, 3);
  EXPECT_EQ(r, Rect(3, -8, 17, 8));
  EXPECT_TRUE(EqualRect(r, Rect(3, -8, 17, 8)));
  EXPECT_EQ(CenterPoint(Rect(0, 0, 10, 20)), Point(5, 10));
}

TEST(GraphicsObjects, ChangesAreReportedAndCopied) {
  TPen pen;
  int changes = 0;
  pen.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &pen);
    ++changes;
  };
  pen.SetColor(clRed);
  pen.SetWidth(3);
  pen.SetStyle(psDot);
  pen.SetMode(pmXor);
  pen.SetMode(pmXor);  // unchanged: no notice
  // One notice each for colour, width, style and mode; the repeated mode adds none.
  EXPECT_EQ(changes, 4);
  // A negative width is stored as 0.
  pen.SetWidth(-2);
  EXPECT_EQ(pen.Width(), 0);

  TPen copy;
  copy.Assign(&pen);
  EXPECT_EQ(copy.Color(), clRed);
  EXPECT_EQ(copy.Width(), 0);
  EXPECT_EQ(copy.Style(), psDot);
  EXPECT_EQ(copy.Mode(), pmXor);

  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clBlue);  // a colour makes a clear brush solid again
  EXPECT_EQ(brush.Style(), bsSolid);
  // The style is set after the colour, so the copy below has to carry over both values, not just a
  // default solid style.
  brush.SetStyle(bsDiagCross);
  TBrush brush2;
  brush2.Assign(&brush);
  EXPECT_EQ(brush2.Color(), clBlue);
  EXPECT_EQ(brush2.Style(), bsDiagCross);
  EXPECT_THROW(brush2.Assign(&pen), EConvertError);
}

// Height is minus size * PixelsPerInch / 72, rounded: 8 points at 96 give 10.67, so -11, and 12
// give -16. Going back, a height of 20 gives 20 * 72 / 96 = 15 with the sign turned.
TEST(GraphicsObjects, FontSizeHeightAndSpec) {
  TFont font;
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_EQ(font.PixelsPerInch(), 96);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Height(), -11);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), -16);
  font.SetHeight(20);  // a cell height reads as a negative size
  EXPECT_EQ(font.Size(), -15);

  // A printer font: the same point size has more pixels.
  TFont printer;
  printer.SetPixelsPerInch(300);
  font.SetSize(10);
  font.SetStyle({fsBold, fsUnderline});
  font.SetOrientation(900);
  // Assign carries the point size and keeps the target's own resolution, so the height is worked
  // out anew: 10 * 300 / 72 = 41.67, so -42. Copying the pixel height of -13 instead would shrink
  // the text to about 3 points.
  printer.Assign(&font);
  EXPECT_EQ(printer.Size(), 10);
  EXPECT_EQ(printer.Height(), -42);
  EXPECT_EQ(printer.PixelsPerInch(), 300);

  // The spec takes the height in the printer's pixels, splits the style set into single flags and
  // hands on the orientation as Escapement.
  const TFontSpec fs = printer.FontSpec();
  EXPECT_EQ(fs.Name, "Tahoma");
  EXPECT_EQ(fs.Height, -42);
  EXPECT_TRUE(fs.Bold);
  EXPECT_FALSE(fs.Italic);
  EXPECT_TRUE(fs.Underline);
  EXPECT_FALSE(fs.StrikeOut);
  EXPECT_EQ(fs.Escapement, 900);
}

}  // namespace
}  // namespace quor
