// Tests of TBitmap: pixel memory layout, resizing, row access, copies, transparency settings and
// loading and saving through files and streams (BMP, PNG, JPEG), including failed loads.
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Streams.h"
#include "tests/TestSupport.h"
#include "tests/platform/graphics/ImageFixtures.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// One folder for the whole run, removed at exit.
fs::path TempFile(const std::string& Name) {
  // The static is built on the first call and shared by later ones, so tests must pick file names
  // that do not clash.
  static const test::ScopedTempFolder dir("quor-bitmap-test");
  return dir.Path(Name);
}

using fixtures::PixelsOf;

// A small picture with distinct colours everywhere.
void Paint(TBitmap& B) {
  // Red depends on x, green on y and blue on both, so swapped axes or channels show up. Pixel (1,
  // 2) gets red 48, green 113 and blue 25, stored as 0x00307119. The top byte stays zero.
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      B.ScanLine(y)[x] = (uint32_t(x * 37 + 11) & 0xFF) << 16 | (uint32_t(y * 53 + 7) & 0xFF) << 8 |
                         (uint32_t(x * y * 11 + 3) & 0xFF);
}

TEST(Bitmap, PixelsAreBlueGreenRedZeroInMemory) {
  TBitmap b(3, 2);
  b.Canvas()->SetPixels(1, 0, clRed);
  b.Canvas()->SetPixels(2, 1, RGB(0x12, 0x34, 0x56));
  // The pixel word is 0x00RRGGBB; on a little-endian machine its bytes therefore lie in memory as
  // blue, green, red, zero.
  EXPECT_EQ(b.ScanLine(0)[1], 0x00FF0000u);
  const auto* bytes = reinterpret_cast<const uint8_t*>(b.ScanLine(1) + 2);
  EXPECT_EQ(bytes[0], 0x56);  // B
  EXPECT_EQ(bytes[1], 0x34);  // G
  EXPECT_EQ(bytes[2], 0x12);  // R
  EXPECT_EQ(bytes[3], 0x00);
  // Rows follow each other top to bottom.
  EXPECT_EQ(b.ScanLine(1), b.ScanLine(0) + 3);
  const TPixelSurface s = b.Surface();
  EXPECT_EQ(s.Bits, b.ScanLine(0));
  EXPECT_EQ(s.Width, 3);
  EXPECT_EQ(s.Height, 2);
  // The stride counts pixels, not bytes: 3 here, where a row takes 12 bytes.
  EXPECT_EQ(s.Stride, 3);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndFillsWithTheBrush) {
  TBitmap b(4, 3);
  Paint(b);
  // Taken before the resize, because SetSize changes the pixels that are compared below.
  const std::vector<uint32_t> old = PixelsOf(b);
  b.Canvas()->Brush()->SetColor(clLime);
  // Going from 4x3 to 6x2 drops the last row and adds columns 4 and 5, which take the brush colour
  // set beforehand. The old copy is still indexed with the old width: pixel (1, 1) is old[5].
  b.SetSize(6, 2);
  ASSERT_EQ(b.Width(), 6);
  ASSERT_EQ(b.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(b.ScanLine(y)[x], x < 4 ? old[size_t(y) * 4 + x] : 0x0000FF00u) << x << "," << y;
  // The canvas follows the new size.
  EXPECT_EQ(b.Canvas()->ClipRect(), Rect(0, 0, 6, 2));
  b.Canvas()->SetPixels(5, 1, clBlue);
  EXPECT_EQ(b.ScanLine(1)[5], 0x000000FFu);

  // A negative width is accepted and leaves an empty bitmap with no pixel memory. The height set
  // while the bitmap has no width is remembered, so giving it a width of 1 afterwards yields a
  // usable 1x5 bitmap.
  b.SetWidth(-3);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Surface().Bits, nullptr);
  b.Canvas()->FillRect(Rect(0, 0, 10, 10));  // nothing to draw on, no fault
  b.SetHeight(5);
  b.SetWidth(1);
  EXPECT_EQ(b.Height(), 5);
  EXPECT_FALSE(b.Empty());
}

TEST(Bitmap, ScanLineOutsideTheBitmapRaises) {
  TBitmap b(2, 3);
  for (int row : {-1, 3, 100}) EXPECT_THROW(b.ScanLine(row), ERangeError) << row;
  const TBitmap& cb = b;
  // The const reference selects the const form of ScanLine, which must keep the same range of 0 to
  // Height - 1.
  EXPECT_THROW(cb.ScanLine(3), ERangeError);
  EXPECT_NO_THROW(cb.ScanLine(2));
}

TEST(Bitmap, AssignMakesAnIndependentCopy) {
  TBitmap a(5, 4);
  Paint(a);
  a.SetPixelFormat(pf24bit);
  // Setting the colour also switches the mode to tmFixed, which is why the copy is expected to
  // report that mode below.
  a.SetTransparentColor(clFuchsia);
  a.SetTransparent(true);
  TBitmap b;
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.Assign(&a);
  // The number of notifications is left open; at least one must arrive.
  EXPECT_GT(changes, 0);
  EXPECT_EQ(PixelsOf(b), PixelsOf(a));
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clFuchsia);
  // Writes to the source after the copy to show that the pixels are not shared. Paint gave this
  // pixel 0x000B0703, so the new value cannot match by chance.
  a.ScanLine(0)[0] = 0x00ABCDEF;
  EXPECT_NE(b.ScanLine(0)[0], 0x00ABCDEFu);
  // The copy's canvas draws on the copy.
  b.Canvas()->SetPixels(4, 3, clBlack);
  EXPECT_EQ(b.ScanLine(3)[4], 0u);
  EXPECT_NE(a.ScanLine(3)[4], 0u);

  // Assigning null empties the bitmap, while an object of an unrelated class raises EConvertError.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
  TPen pen;
  EXPECT_THROW(b.Assign(&pen), EConvertError);
}

TEST(Bitmap, TransparentColourComesFromTheBottomLeftUnlessFixed) {
  TBitmap b(3, 3);
  b.Canvas()->SetPixels(0, 2, clTeal);
  EXPECT_EQ(b.TransparentMode(), tmAuto);
  EXPECT_EQ(b.TransparentColor(), clTeal);
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clRed);
  // Going back to automatic reads the corner pixel again, here (0, 2) in a bitmap of height 3, and
  // the fixed red no longer applies.
  b.SetTransparentMode(tmAuto);
  EXPECT_EQ(b.TransparentColor(), clTeal);
}

TEST(Bitmap, BmpFilesRoundTripIn24And32Bits) {
  struct Case { TPixelFormat Format; int Bits; };
  // pfDevice is written with 24 bits, so its file has the same name as the pf24bit one and
  // replaces it. A 24-bit row of 7 pixels takes 21 bytes and is padded to 24, as BMP rows end on a
  // multiple of four.
  for (const Case& k : {Case{pf24bit, 24}, Case{pf32bit, 32}, Case{pfDevice, 24}}) {
    TBitmap a(7, 5);  // odd width: 24-bit rows need padding
    Paint(a);
    a.SetPixelFormat(k.Format);
    const fs::path file = TempFile("round" + std::to_string(k.Bits) + ".bmp");
    a.SaveToFile(file.string());

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Stops the test here if the file is too short for the reads of fixed offsets up to 28.
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], k.Bits);  // bits per pixel in the info header

    TBitmap b;
    b.LoadFromFile(file.string());
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 5);
    EXPECT_EQ(PixelsOf(b), PixelsOf(a)) << k.Bits;
    // The format after loading follows the depth in the file, so the pfDevice bitmap comes back as
    // pf24bit.
    EXPECT_EQ(b.PixelFormat(), k.Bits == 32 ? pf32bit : pf24bit);
  }
}

TEST(Bitmap, StreamsAndOtherFormatsLoadByContent) {
  TBitmap a(9, 6);
  Paint(a);
  TMemoryStream stream;
  const char prefix[3] = {'x', 'y', 'z'};
  stream.WriteBuffer(prefix, 3);  // loading starts at the stream's position
  a.SaveToStream(stream);
  // Puts the position just past the three prefix bytes. A loader that went back to 0 would meet
  // "xyz" instead of the BM signature.
  stream.SetPosition(3);
  TBitmap b;
  b.LoadFromStream(stream);
  EXPECT_EQ(PixelsOf(b), PixelsOf(a));

  const std::vector<uint8_t> png = EncodePNG(a.ToImage());
  TBitmap c;
  // A buffer carries no file name, so the format has to be recognised from the bytes themselves.
  c.LoadFromBuffer(png.data(), png.size());
  EXPECT_EQ(PixelsOf(c), PixelsOf(a));

  // JPEG is lossy: a flat colour comes back close.
  TBitmap flat(16, 16);
  flat.Canvas()->Brush()->SetColor(RGB(200, 100, 50));
  flat.Canvas()->FillRect(Rect(0, 0, 16, 16));
  const std::vector<uint8_t> jpeg = EncodeJPEG(flat.ToImage(), 95);
  TBitmap d;
  d.LoadFromBuffer(jpeg.data(), jpeg.size());
  ASSERT_EQ(d.Width(), 16);
  const TColor got = d.Canvas()->Pixels(8, 8);
  // Quality 95 still rounds the colours, so each channel may be off by up to 6.
  EXPECT_NEAR(GetRValue(got), 200, 6);
  EXPECT_NEAR(GetGValue(got), 100, 6);
  EXPECT_NEAR(GetBValue(got), 50, 6);
}

TEST(Bitmap, FailedLoadRaisesAndLeavesTheBitmapAsItWas) {
  TBitmap good(6, 4);
  Paint(good);
  TMemoryStream saved;
  good.SaveToStream(saved);
  std::vector<uint8_t> bmp(size_t(saved.Size()));
  // Writing left the position at the end, so it must go back to 0 before the bytes can be read.
  saved.SetPosition(0);
  saved.ReadBuffer(bmp.data(), saved.Size());

  // The same picture claiming 40000 x 40000 pixels.
  std::vector<uint8_t> huge = bmp;
  // Offsets 18 and 22 hold the width and height as 32-bit little-endian numbers; bytes 40 9C 00 00
  // make 0x9C40, which is 40000. The file would then need 1.6 billion pixels, far more than its
  // data holds.
  for (size_t at : {size_t(18), size_t(22)}) {
    huge[at] = 0x40;
    huge[at + 1] = 0x9C;
    huge[at + 2] = huge[at + 3] = 0;
  }
  const std::vector<uint8_t> png = EncodePNG(good.ToImage()), jpeg = EncodeJPEG(good.ToImage());

  struct Case { const char* Name; std::vector<uint8_t> Data; };
  const Case cases[] = {
      {"truncated", std::vector<uint8_t>(bmp.begin(), bmp.begin() + bmp.size() / 2)},
      {"header only", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20)},
      {"huge size", huge},
      {"truncated PNG", std::vector<uint8_t>(png.begin(), png.end() - 20)},
      {"truncated JPEG", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3)},
      {"not an image", {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"empty", {}},
  };
  for (const Case& k : cases) {
    // Each case starts from a freshly painted bitmap whose 3x2 size differs from the 6x4 source,
    // so a load that changed the size or pixels before failing would be noticed.
    TBitmap b(3, 2);
    Paint(b);
    const std::vector<uint32_t> before = PixelsOf(b);
    EXPECT_THROW(b.LoadFromBuffer(k.Data.data(), k.Data.size()), EInvalidGraphic) << k.Name;
    EXPECT_EQ(b.Width(), 3) << k.Name;
    EXPECT_EQ(b.Height(), 2) << k.Name;
    EXPECT_EQ(PixelsOf(b), before) << k.Name;
  }
  TBitmap b(3, 2);
  // A file that cannot be opened raises EFOpenError, distinct from the EInvalidGraphic for
  // unreadable content, and also leaves the size alone.
  EXPECT_THROW(b.LoadFromFile(TempFile("does-not-exist.bmp").string()), EFOpenError);
  EXPECT_EQ(b.Width(), 3);
}

}  // namespace
}  // namespace quor
