// Tests of text on the canvas: where TextOut's ink lands against TextExtent, the opaque cell,
// rotation, TextRect clipping and its layout formats.
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace quor {
namespace {

constexpr uint32_t kWhitePx = 0x00FFFFFF;

// Box of the pixels that differ from Background (right and bottom exclusive).
TRect InkBox(TBitmap& B, uint32_t Background = kWhitePx) {
  TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      if (B.ScanLine(y)[x] != Background) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.Left == INT_MAX ? TRect{} : r;
}

bool Contains(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

class CanvasText : public ::testing::Test {
 protected:
  void SetUp() override {
    bmp = std::make_unique<TBitmap>(200, 120);
    c = bmp->Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(14);
    c->Font()->SetColor(clBlack);
  }
  std::unique_ptr<TBitmap> bmp;
  TCanvas* c = nullptr;
};

TEST_F(CanvasText, InkLiesInsideTheReportedExtent) {
  c->Brush()->SetStyle(bsClear);
  const std::string text = "Quartz 123";
  const TSize ext = c->TextExtent(text);
  EXPECT_EQ(ext.cx, c->TextWidth(text));
  EXPECT_EQ(ext.cy, c->TextHeight(text));
  EXPECT_GT(ext.cx, 40);
  c->TextOut(20, 30, text);
  const TRect ink = InkBox(*bmp);
  EXPECT_FALSE(IsRectEmpty(ink));
  EXPECT_TRUE(Contains(Bounds(20, 30, ext.cx, ext.cy), ink));
  EXPECT_GT(ink.Width(), ext.cx / 2);
  EXPECT_EQ(c->PenPos(), Point(20 + ext.cx, 30));  // TextOut moves the pen past the text
}

TEST_F(CanvasText, SolidBrushFillsTheCellClearBrushLeavesIt) {
  c->Brush()->SetColor(clYellow);
  const TSize ext = c->TextExtent("Ab");
  c->TextOut(10, 10, "Ab");
  // The whole cell is painted: the ink box against white is exactly the cell.
  EXPECT_EQ(InkBox(*bmp), Bounds(10, 10, ext.cx, ext.cy));
  EXPECT_EQ(bmp->ScanLine(10)[10], 0x00FFFF00u);

  bmp = std::make_unique<TBitmap>(200, 120);
  c = bmp->Canvas();
  c->Font()->SetSize(14);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(10, 10, "Ab");
  const TRect ink = InkBox(*bmp);
  EXPECT_FALSE(IsRectEmpty(ink));
  EXPECT_NE(ink, Bounds(10, 10, ext.cx, ext.cy));
}

TEST_F(CanvasText, RotatedTextIsTallerThanWide) {
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetOrientation(900);
  c->TextOut(60, 110, "Vertical");
  const TRect ink = InkBox(*bmp);
  ASSERT_FALSE(IsRectEmpty(ink));
  EXPECT_GT(ink.Height(), 2 * ink.Width());
  EXPECT_LE(ink.Bottom, 111);  // turned about the reference point, upwards from it
}

TEST_F(CanvasText, TextRectClipsToItsBox) {
  c->Brush()->SetStyle(bsClear);
  const TRect box = Rect(20, 20, 45, 32);
  c->TextRect(box, 15, 15, "Clipped text running far");
  const TRect ink = InkBox(*bmp);
  EXPECT_FALSE(IsRectEmpty(ink));
  EXPECT_TRUE(Contains(box, ink));

  // With a brush the box is filled first.
  c->Brush()->SetColor(clAqua);
  c->TextRect(Rect(100, 50, 140, 70), 100, 50, "x");
  EXPECT_EQ(bmp->ScanLine(69)[139], 0x0000FFFFu);
  EXPECT_EQ(bmp->ScanLine(70)[139], kWhitePx);
}

TEST_F(CanvasText, TextRectFormats) {
  c->Brush()->SetStyle(bsClear);
  const int w = c->TextWidth("abc"), h = c->TextHeight("Wg");

  TRect calc = Rect(10, 10, 10, 10);
  c->TextRect(calc, "abc", TTextFormat{tfCalcRect, tfSingleLine});
  EXPECT_EQ(calc, Rect(10, 10, 10 + w, 10 + h));
  EXPECT_TRUE(IsRectEmpty(InkBox(*bmp)));  // measuring draws nothing

  TRect two = Rect(0, 0, 0, 0);
  c->TextRect(two, "abc\r\nabcabc", TTextFormat{tfCalcRect});
  EXPECT_EQ(two.Height(), 2 * h);
  EXPECT_EQ(two.Width(), c->TextWidth("abcabc"));

  TRect wrap = Rect(0, 0, c->TextWidth("one two") + 1, 0);
  c->TextRect(wrap, "one two three", TTextFormat{tfCalcRect, tfWordBreak});
  EXPECT_EQ(wrap.Height(), 2 * h);

  TRect centred = Rect(0, 40, 200, 80);
  c->TextRect(centred, "abc", TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  const TRect ink = InkBox(*bmp);
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 100, 4);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 60, 6);

  // An ellipsis shortens what does not fit.
  TRect narrow = Rect(0, 0, c->TextWidth("abcdef"), 0);
  c->TextRect(narrow, "abcdefghijklmnop", TTextFormat{tfCalcRect, tfSingleLine, tfEndEllipsis});
  EXPECT_LE(narrow.Width(), c->TextWidth("abcdef"));
  EXPECT_GT(narrow.Width(), 0);

  // Prefix marks are not drawn unless asked: "&&" is one ampersand.
  TRect p1 = Rect(0, 0, 0, 0), p2 = Rect(0, 0, 0, 0);
  c->TextRect(p1, "&File", TTextFormat{tfCalcRect, tfSingleLine});
  c->TextRect(p2, "&File", TTextFormat{tfCalcRect, tfSingleLine, tfNoPrefix});
  EXPECT_EQ(p1.Width(), c->TextWidth("File"));
  EXPECT_EQ(p2.Width(), c->TextWidth("&File"));
}

// A stray lead byte must not make the ellipsis cut skip over the characters after it: the cut
// falls where the font engine starts a character, so no valid sequence is split.
TEST_F(CanvasText, EllipsisCutsAfterAStrayLeadByte) {
  const std::string stray = "\xE2";  // a lead byte with no tail
  const std::string euro = "\xE2\x82\xAC";
  const std::string text = stray + "A" + euro + euro + euro;
  ASSERT_GT(c->TextWidth(stray), 0);
  const int fits = c->TextWidth(stray + "A...");
  ASSERT_LT(fits, c->TextWidth(stray + "A" + euro + "..."));
  TRect r = Rect(0, 0, fits, 0);
  c->TextRect(r, text, TTextFormat{tfCalcRect, tfSingleLine, tfEndEllipsis});
  EXPECT_EQ(r.Width(), fits);
}

// A run laid out once draws exactly what TextOut of its text draws, over a background of many
// colours (so every blend shows), clipped or not, opaque or clear, turned or not; the pen ends
// in the same place. Underlined text and glyphs that meet are blended glyph by glyph, the
// others through one merged mask: both are here.
TEST(CanvasTextRun, DrawsWhatTextOutDraws) {
  struct Case {
    const char* Font;
    int Size;
    TFontStyles Styles;
    int Escapement;
    bool Opaque;
    const char* Text;
    int X, Y;
    bool Clip;
  };
  const std::vector<Case> cases = {
      {"Arial", 8, {}, 0, false, "P12345", 20, 20, false},
      {"Arial", 8, {}, 0, true, "P12345", 20, 20, false},
      {"Times New Roman", 19, TFontStyles{fsItalic}, 0, false, "ffi AVA Wj", 5, 40, false},
      // Combining overlays lie over the letter before them.
      {"Arial", 16, {}, 0, false, "=\xCC\xB8 W\xCC\xB6", 120, 5, false},
      {"Arial", 12, TFontStyles{fsBold, fsUnderline}, 0, true, "Under line", 30, 70, false},
      {"Arial", 10, TFontStyles{fsStrikeOut}, 300, false, "Turned 30", 60, 110, false},
      {"Courier New", 11, {}, 900, true, "Up", 150, 110, false},
      {"Arial", 14, {}, 0, false, "Cut at both edges of the picture", -17, -3, false},
      {"Arial", 14, {}, 2250, true, "Clipped", 120, 60, true},
      {"Arial", 9, {}, 0, false, "", 10, 10, false},
  };
  for (const Case& k : cases) {
    TBitmap a(200, 130), b(200, 130);
    for (TBitmap* m : {&a, &b}) {
      for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 200; ++x) m->ScanLine(y)[x] = uint32_t(x * 1.27) << 16 | uint32_t(y * 1.9) << 8 | uint32_t((x + y) % 256);
      TCanvas* c = m->Canvas();
      c->Font()->SetName(k.Font);
      c->Font()->SetSize(k.Size);
      c->Font()->SetStyle(k.Styles);
      c->Font()->SetOrientation(k.Escapement);
      c->Font()->SetColor(TColor(0x2050E0));
      c->Brush()->SetColor(TColor(0x60F0A0));
      c->Brush()->SetStyle(k.Opaque ? bsSolid : bsClear);
      if (k.Clip) c->SetClipRect(Rect(90, 30, 140, 90));
    }
    a.Canvas()->TextOut(k.X, k.Y, k.Text);
    const fontengine::TTextRunPtr run = fontengine::LayoutTextRun(b.Canvas()->Font()->FontSpec(), k.Text);
    ASSERT_TRUE(run) << k.Text;
    b.Canvas()->TextOutRun(k.X, k.Y, *run);
    int differ = 0;
    for (int y = 0; y < 130; ++y)
      for (int x = 0; x < 200; ++x) differ += a.ScanLine(y)[x] != b.ScanLine(y)[x];
    EXPECT_EQ(differ, 0) << k.Text;
    EXPECT_EQ(a.Canvas()->PenPos(), b.Canvas()->PenPos()) << k.Text;
    EXPECT_EQ(fontengine::TextRunWidth(*run), a.Canvas()->TextWidth(k.Text));
    EXPECT_EQ(fontengine::TextRunHeight(*run), a.Canvas()->TextHeight(k.Text));
  }
  // A font whose glyphs are only rendered where seen is not laid out ahead.
  TFontSpec huge;
  huge.Height = -400;
  EXPECT_FALSE(fontengine::LayoutTextRun(huge, "Big"));
}

}  // namespace
}  // namespace quor
