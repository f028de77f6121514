// Tests of the clipboard: text and picture round trips, the formats it reports, refused sources
// and destinations, and the host that connects it to a desktop.
#include "platform/graphics/Clipboard.h"

#include <gtest/gtest.h>

#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"

namespace quor {
namespace {

struct FormatRow {
  bool text, bitmap, metafile;
};

void ExpectFormats(TClipboard& C, FormatRow Want, const char* What) {
  EXPECT_EQ(C.HasFormat(CF_TEXT), Want.text) << What;
  EXPECT_EQ(C.HasFormat(CF_UNICODETEXT), Want.text) << What;
  EXPECT_EQ(C.HasFormat(CF_BITMAP), Want.bitmap) << What;
  EXPECT_EQ(C.HasFormat(CF_DIB), Want.bitmap) << What;
  EXPECT_EQ(C.HasFormat(CF_ENHMETAFILE), Want.metafile) << What;
  EXPECT_EQ(C.HasFormat(CF_PICTURE), Want.bitmap || Want.metafile) << What;
  EXPECT_FALSE(C.HasFormat(0x4242)) << What;
}

// A small bitmap whose every pixel differs.
struct Pattern : TBitmap {
  Pattern() : TBitmap(5, 3) {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        ScanLine(y)[x] = uint32_t(x * 50) << 16 | uint32_t(y * 90) << 8 | 7;
  }
};

bool SamePixels(TBitmap& A, TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    if (!std::equal(A.ScanLine(y), A.ScanLine(y) + A.Width(), B.ScanLine(y))) return false;
  return true;
}

TEST(Clipboard, TextRoundTripAndFormats) {
  TClipboard c;
  ExpectFormats(c, {false, false, false}, "new");
  EXPECT_EQ(c.AsText(), "");
  const std::string text = " 1.5\t2\r\n é€ 𝄞\r\n";
  c.SetAsText(text);
  EXPECT_EQ(c.AsText(), text);
  ExpectFormats(c, {true, false, false}, "text");
  c.SetAsText("");
  ExpectFormats(c, {true, false, false}, "empty text is still text");
  c.Clear();
  ExpectFormats(c, {false, false, false}, "cleared");
}

TEST(Clipboard, BitmapRoundTripHoldsACopy) {
  TClipboard c;
  c.SetAsText("replaced");
  Pattern src;
  c.Assign(&src);
  ExpectFormats(c, {false, true, false}, "bitmap");
  EXPECT_EQ(c.AsText(), "");
  src.ScanLine(0)[0] = 0x123456;  // the clipboard keeps what was assigned
  TBitmap back;
  back.Assign(&c);
  Pattern want;
  EXPECT_TRUE(SamePixels(back, want));
  // A picture takes the bitmap too.
  TPicture pic;
  pic.Assign(&c);
  ASSERT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
  EXPECT_TRUE(SamePixels(*pic.Bitmap(), want));
}

TEST(Clipboard, PicturesAndOtherGraphicsBecomeBitmaps) {
  TClipboard c;
  Pattern want;
  TPngImage png;
  png.Assign(&want);
  TPicture pic;
  pic.SetGraphic(&png);
  c.Assign(&pic);
  ExpectFormats(c, {false, true, false}, "png picture");
  TBitmap back;
  back.Assign(&c);
  EXPECT_TRUE(SamePixels(back, want));
  // An empty picture empties the clipboard.
  TPicture empty;
  c.Assign(&empty);
  ExpectFormats(c, {false, false, false}, "empty picture");
}

TEST(Clipboard, MetafileRoundTripAndPaintedBitmap) {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 8, 4));
  }
  TClipboard c;
  c.Assign(&mf);
  ExpectFormats(c, {false, false, true}, "metafile");
  TMetafile back;
  back.Assign(&c);
  EXPECT_EQ(back.SaveToBuffer(), mf.SaveToBuffer());
  TBitmap painted;
  painted.Assign(&c);
  ASSERT_EQ(painted.Width(), 8);
  ASSERT_EQ(painted.Height(), 4);
  EXPECT_EQ(painted.ScanLine(3)[7], ColorToPixel(clRed));
  // A bitmap does not become a metafile.
  Pattern b;
  c.Assign(&b);
  EXPECT_THROW(back.Assign(&c), EConvertError);
}

TEST(Clipboard, RefusedSourcesAndDestinationsKeepTheContents) {
  TClipboard c;
  c.SetAsText("keep");
  TPen pen;
  EXPECT_THROW(c.Assign(&pen), EConvertError);
  EXPECT_EQ(c.AsText(), "keep");
  Pattern b;
  EXPECT_THROW(b.Assign(&c), EConvertError);  // text is no bitmap
  Pattern want;
  EXPECT_TRUE(SamePixels(b, want));
  EXPECT_EQ(c.AsText(), "keep");
}

// A desktop stand-in: counts what the clipboard reports and changes it from "outside".
struct FakeDesktop : TClipboardHost {
  int changes = 0;
  std::string published;
  std::string outside;  // text another program put on the desktop's clipboard
  void ContentsChanged(TClipboard& C) override {
    ++changes;
    published = C.HasFormat(CF_TEXT) ? C.AsText() : "<no text>";
  }
  void Refresh(TClipboard& C) override {
    if (outside.empty()) return;
    C.SetAsText(outside);
    outside.clear();
  }
};

TEST(Clipboard, HostSeesChangesAndSuppliesTheDesktopsText) {
  TClipboard c;
  FakeDesktop desktop;
  c.SetHost(&desktop);
  c.SetAsText("mine");
  EXPECT_EQ(desktop.changes, 1);
  EXPECT_EQ(desktop.published, "mine");

  desktop.outside = "theirs";
  EXPECT_EQ(c.AsText(), "theirs");
  EXPECT_EQ(desktop.changes, 1);  // taking the desktop's text is not reported back

  Pattern b;
  c.Assign(&b);
  EXPECT_EQ(desktop.changes, 2);
  EXPECT_EQ(desktop.published, "<no text>");

  // Between Open and Close the host hears of the changes once.
  c.Open();
  c.Open();
  c.SetAsText("a");
  c.SetAsText("b");
  c.Close();
  EXPECT_EQ(desktop.changes, 2);
  c.Close();
  EXPECT_EQ(desktop.changes, 3);
  EXPECT_EQ(desktop.published, "b");
  c.Close();  // unbalanced: ignored
  c.SetHost(nullptr);
  c.SetAsText("alone");
  EXPECT_EQ(desktop.changes, 3);
}

TEST(Clipboard, ProcessHasOneClipboard) {
  EXPECT_EQ(&Clipboard(), &Clipboard());
  Clipboard().SetAsText("shared");
  EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard().AsText(), "shared");
  Clipboard().Clear();
}

}  // namespace
}  // namespace quor
