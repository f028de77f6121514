// Tests of enhanced metafiles: the file a recording canvas writes (header, records, end record,
// bounds and frame), loading with its checks, and playing the records back onto bitmaps.
#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "platform/core/Streams.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Picture.h"
#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/platform/graphics/MemoryProbe.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

// Copies the four bytes instead of casting the pointer, since record fields in a byte buffer need
// not be aligned. Nothing checks Off, so callers first assert a size or a count that covers the
// field.
uint32_t U32(const TBytes& B, size_t Off) {
  uint32_t v;
  std::memcpy(&v, B.data() + Off, 4);
  return v;
}
// The same four bytes read as signed, so 0xFFFFFFFF gives -1.
int32_t I32(const TBytes& B, size_t Off) { return int32_t(U32(B, Off)); }
// Four consecutive signed values in the order left, top, right, bottom. Offset 8 of a file is the
// header's bounds and offset 24 its frame.
TRect RectAt(const TBytes& B, size_t Off) {
  return TRect{I32(B, Off), I32(B, Off + 4), I32(B, Off + 8), I32(B, Off + 12)};
}

// The record types of a file, walked by their sizes; fails the test on a malformed walk.
std::vector<uint32_t> WalkRecords(const TBytes& File) {
  // A record opens with its type and then its size, and the size counts those 8 bytes too. The
  // next record therefore starts at pos + size.
  std::vector<uint32_t> types;
  size_t pos = 0;
  while (pos < File.size()) {
    // The checks are EXPECT and not ASSERT because a function that returns a value cannot use
    // gtest's ASSERT macros. Stopping is left to the break below.
    EXPECT_LE(pos + 8, File.size());
    const uint32_t size = U32(File, pos + 4);
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u) << "record " << types.size();
    EXPECT_LE(pos + size, File.size());
    // A size of 0 would keep pos where it is and loop for ever, and one past the end would carry
    // pos out of the buffer.
    if (size < 8 || pos + size > File.size()) break;
    types.push_back(U32(File, pos));
    pos += size;
  }
  // After an early break pos is still short of the end, so a broken walk is reported here as well.
  EXPECT_EQ(pos, File.size());
  return types;
}

using fixtures::PixelsOf;

// A picture that touches most record kinds: shapes, lines, text, an image and a fill.
void DrawScene(TCanvas* C) {
  C->Pen()->SetColor(clNavy);
  C->Brush()->SetColor(clYellow);
  C->Rectangle(10, 10, 60, 40);
  // A clear brush leaves the ellipse as an outline, so shapes with and without a fill are both
  // recorded.
  C->Brush()->SetStyle(bsClear);
  C->Ellipse(70, 12, 110, 44);
  C->Pen()->SetColor(clRed);
  C->Pen()->SetStyle(psDash);
  C->MoveTo(12, 50);
  C->LineTo(100, 70);
  C->Pen()->SetStyle(psSolid);
  C->Polyline({Point(15, 80), Point(40, 60), Point(70, 85)});
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(clLime);
  C->Polygon({Point(80, 75), Point(110, 60), Point(115, 90)});
  C->Brush()->SetColor(clWhite);
  C->Font()->SetColor(clBlack);
  C->Font()->SetName("Arial");
  C->TextOut(14, 92, "Emf 42");
  TBitmap img(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) img.ScanLine(y)[x] = uint32_t(x * 40) << 16 | uint32_t(y * 60);
  C->Draw(100, 100, &img);
  C->Brush()->SetColor(clTeal);
  C->FillRect(Rect(90, 20, 96, 30));
  // This pixel lies above and to the left of the other shapes, so the recorded bounds have to take
  // in a single pixel too.
  C->SetPixels(5, 5, clFuchsia);
}

// Curves, hatches, raster modes and laid-out text, for the playback comparison.
void DrawMoreScene(TCanvas* C) {
  C->Pen()->SetColor(clMaroon);
  C->Brush()->SetStyle(bsDiagCross);
  C->Brush()->SetColor(clBlue);
  C->Pie(5, 5, 45, 45, 45, 25, 25, 5);
  C->Chord(50, 5, 90, 45, 50, 25, 90, 25);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(clSilver);
  C->RoundRect(95, 5, 125, 45, 10, 8);
  C->Arc(5, 50, 45, 90, 5, 70, 45, 70);
  // The wide pen is for the curve alone. The width goes back to 1 before the rectangle that
  // follows.
  C->Pen()->SetWidth(3);
  C->PolyBezier({Point(50, 90), Point(60, 50), Point(80, 110), Point(90, 55)});
  C->Pen()->SetWidth(1);
  // Xor combines the pen with what is already painted, so the result depends on the earlier
  // shapes: playback matches only if it keeps the order and the pen mode.
  C->Pen()->SetMode(pmXor);
  C->Pen()->SetColor(clWhite);
  C->Rectangle(20, 20, 110, 80);
  // Back to plain copying, or the later shapes would be drawn in xor as well.
  C->Pen()->SetMode(pmCopy);
  C->Font()->SetName("Times New Roman");
  C->Font()->SetStyle(TFontStyles{fsBold});
  C->Font()->SetColor(clGreen);
  C->Brush()->SetColor(clCream);
  TRect box = Rect(5, 95, 85, 125);
  C->TextRect(box, "centred and broken into lines", TTextFormat{tfCenter, tfWordBreak});
  C->Brush()->SetStyle(bsClear);
  C->TextRect(Rect(90, 95, 120, 110), 85, 96, "clipped text");
  // Orientation counts tenths of a degree, so 450 turns the text by 45 degrees.
  C->Font()->SetOrientation(450);
  C->TextOut(95, 125, "turned");
  C->FrameRect(Rect(0, 0, 128, 130));
  // The tile is a local bitmap that the brush is pointed at, and the canvas outlives this
  // function. SetBitmap(nullptr) below therefore detaches it before the function returns.
  TBitmap tile(3, 2);
  tile.ScanLine(0)[0] = 0xFF0000;
  tile.ScanLine(1)[2] = 0x0000FF;
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetBitmap(&tile);
  C->Ellipse(60, 60, 90, 85);
  C->Brush()->SetBitmap(nullptr);
  // Drawn after the tile is gone, so a pattern that stayed selected in the recording would show up
  // here.
  C->Ellipse(92, 60, 100, 70);
}

// TextRect under each placement and line-breaking flag, for the playback comparison.
void DrawTextScene(TCanvas* C) {
  C->Font()->SetName("Arial");
  C->Font()->SetColor(clNavy);
  // The first text is drawn with a solid yellow brush behind it; the clear brush set after it
  // leaves the background of the remaining texts alone.
  C->Brush()->SetColor(clYellow);
  TRect right = Rect(5, 5, 125, 40);
  C->TextRect(right, "right and bottom\nsecond line", TTextFormat{tfRight, tfBottom});
  C->Brush()->SetStyle(bsClear);
  TRect cut = Rect(5, 45, 70, 60);
  C->TextRect(cut, "an ellipsis ends this line", TTextFormat{tfSingleLine, tfEndEllipsis});
  // The string holds a tab, a single ampersand before a letter and a doubled one, so tab expansion
  // and ampersand handling both have to survive recording.
  TRect tabs = Rect(5, 65, 125, 95);
  C->TextRect(tabs, "&a\tb&&c", TTextFormat{tfExpandTabs, tfVerticalCenter, tfCenter});
  // The box is only 25 pixels wide and the text is wider, so tfNoClip shows as ink to the right of
  // the box.
  TRect spill = Rect(5, 100, 30, 112);
  C->TextRect(spill, "not clipped", TTextFormat{tfNoClip, tfSingleLine});
}

// Records what Draw paints and returns the file's bytes. The inner block destroys the canvas
// before the save, because the recording is complete only once its canvas is closed; the other
// tests keep the same order.
TBytes Record(const std::function<void(TCanvas*)>& Draw, const TReferenceDevice& Ref = {},
              const std::string& CreatedBy = "", const std::string& Description = "") {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf, Ref, CreatedBy, Description);
    Draw(&canvas);
  }
  return mf.SaveToBuffer();
}

TEST(Metafile, FileHasHeaderSizedRecordsAndEndRecord) {
  const TBytes file = Record(
      [](TCanvas* C) {
        DrawScene(C);
        DrawMoreScene(C);
      },
      TReferenceDevice{96, 800, 600});
  // 108 bytes is the full extended header. Asserting it first keeps the fixed offsets read below
  // inside the buffer.
  ASSERT_GE(file.size(), 108u);
  const std::vector<uint32_t> types = WalkRecords(file);
  // The header, the end record and at least one drawing record. A non-empty list is also what
  // front and back need.
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types.front(), emr::EMR_HEADER);
  EXPECT_EQ(types.back(), emr::EMR_EOF);
  EXPECT_EQ(std::count(types.begin(), types.end(), emr::EMR_HEADER), 1);
  EXPECT_EQ(std::count(types.begin(), types.end(), emr::EMR_EOF), 1);

  EXPECT_EQ(U32(file, 40), 0x464D4520u);   // signature " EMF"
  EXPECT_EQ(U32(file, 48), file.size());   // nBytes
  EXPECT_EQ(U32(file, 52), types.size());  // nRecords
  EXPECT_EQ(I32(file, 72), 800);           // reference device in pixels
  EXPECT_EQ(I32(file, 76), 600);
  // 800 * 25.4 / 96 = 211.67, rounded to 212; the 600 pixels of height give 158.75, rounded to
  // 159.
  EXPECT_EQ(I32(file, 80), 212);  // 800 px at 96 dpi in millimetres
  EXPECT_EQ(I32(file, 84), 159);
  // The same length at finer scale: 800 * 25400 / 96 = 211666.7, rounded up.
  EXPECT_EQ(I32(file, 100), 211667);  // and in micrometres
  // The end record: no palette, its own size repeated last.
  const size_t eof = file.size() - 20;
  // The end record is five 32-bit fields, 20 bytes in all. Its size is at offset 4 like any
  // record's and again at offset 16.
  EXPECT_EQ(U32(file, eof + 4), 20u);
  EXPECT_EQ(U32(file, eof + 16), 20u);

  // The two scenes together must produce each of these types. The small coordinates call for the
  // 16-bit poly records, the xor pen for EMR_SETROP2 and the tiled brush for
  // EMR_CREATEDIBPATTERNBRUSHPT.
  for (uint32_t t : {emr::EMR_RECTANGLE,
                     emr::EMR_ELLIPSE,
                     emr::EMR_LINETO,
                     emr::EMR_POLYLINE16,
                     emr::EMR_POLYGON16,
                     emr::EMR_EXTTEXTOUTW,
                     emr::EMR_STRETCHDIBITS,
                     emr::EMR_SETPIXELV,
                     emr::EMR_CREATEPEN,
                     emr::EMR_CREATEBRUSHINDIRECT,
                     emr::EMR_EXTCREATEFONTINDIRECTW,
                     emr::EMR_PIE,
                     emr::EMR_CHORD,
                     emr::EMR_ARC,
                     emr::EMR_ROUNDRECT,
                     emr::EMR_POLYBEZIER16,
                     emr::EMR_SETROP2,
                     emr::EMR_CREATEDIBPATTERNBRUSHPT,
                     emr::EMR_SELECTOBJECT,
                     emr::EMR_DELETEOBJECT})
    EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << "record type " << t;
}

// Bounds are inclusive device pixels of what was drawn; the frame is the same box in 0.01 mm of
// the reference device.
TEST(Metafile, BoundsAndFrameFollowTheReferenceDevice) {
  struct Case {
    int ppi;
    TRect box;
    TRect bounds;
    TRect frame;
  };
  // Frame values are pixels * 2540 / ppi, rounded. In the second case 10 gives 264.6, so 265, and
  // 110 gives 2910.4, so 2910. The frame uses the exclusive edge 110 while the bounds end at pixel
  // 109.
  const Case cases[] = {
      {96, Rect(0, 0, 96, 48), Rect(0, 0, 95, 47), Rect(0, 0, 2540, 1270)},
      {96, Rect(10, 20, 110, 70), Rect(10, 20, 109, 69), Rect(265, 529, 2910, 1852)},
      {300, Rect(0, 0, 300, 150), Rect(0, 0, 299, 149), Rect(0, 0, 2540, 1270)},
      {600, Rect(60, 0, 660, 600), Rect(60, 0, 659, 599), Rect(254, 0, 2794, 2540)},
  };
  for (const Case& c : cases) {
    TMetafile mf;
    {
      TMetafileCanvas canvas(&mf, TReferenceDevice{c.ppi, 4000, 4000});
      canvas.Rectangle(c.box);
    }
    const TBytes file = mf.SaveToBuffer();
    EXPECT_EQ(RectAt(file, 8), c.bounds) << c.ppi;
    EXPECT_EQ(RectAt(file, 24), c.frame) << c.ppi;
    EXPECT_EQ(mf.Bounds(), c.bounds);
    // MMWidth is in 0.01 mm like the frame, so in the second case it is 2910 - 265 = 2645.
    EXPECT_EQ(mf.MMWidth(), c.frame.Width());
  }
}

TEST(Metafile, SizeIsTheFrameInScreenPixels) {
  TMetafile mf;
  EXPECT_TRUE(mf.Empty());
  {
    TMetafileCanvas canvas(&mf, TReferenceDevice{300, 3000, 3000});
    canvas.FillRect(Rect(0, 0, 600, 300));  // 2 x 1 inches
  }
  EXPECT_FALSE(mf.Empty());
  // 600 pixels at 300 per inch are 2 inches, and at the screen's 96 per inch that makes 192. The
  // size follows the frame, not the recorded pixel count.
  EXPECT_EQ(mf.Width(), 192);
  EXPECT_EQ(mf.Height(), 96);
  // A size set beforehand becomes the frame instead of what was drawn.
  TMetafile sized;
  // The size has to be set before the canvas is created, as it is the canvas that records the
  // frame.
  sized.SetWidth(200);
  sized.SetHeight(100);
  {
    TMetafileCanvas canvas(&sized);
    canvas.Rectangle(0, 0, 10, 10);
  }
  EXPECT_EQ(sized.Width(), 200);
  EXPECT_EQ(sized.Height(), 100);
  // Only the frame takes the preset size; the bounds still tell what was drawn, pixels 0 to 9.
  EXPECT_EQ(sized.Bounds(), Rect(0, 0, 9, 9));
}

TEST(Metafile, NothingDrawnGivesEmptyBounds) {
  const TBytes file = Record([](TCanvas*) {});
  // Bounds are inclusive, so a box of zeros would mean one pixel. Right and bottom of -1 give a
  // width of -1 - 0 + 1 = 0.
  EXPECT_EQ(RectAt(file, 8), Rect(0, 0, -1, -1));
  const std::vector<uint32_t> types = WalkRecords(file);
  EXPECT_EQ(types.front(), emr::EMR_HEADER);
  EXPECT_EQ(types.back(), emr::EMR_EOF);
}

TEST(Metafile, DescriptionIsStoredAndReadBack) {
  const TBytes file = Record([](TCanvas* C) { C->Rectangle(0, 0, 5, 5); }, {}, "Quor", "Plot é");
  const uint32_t chars = U32(file, 60), off = U32(file, 64);
  // The text is "Quor", a zero, "Plot é", a zero and a final zero: 13 characters. The count is in
  // UTF-16 units, so é is one although it takes two bytes in UTF-8.
  ASSERT_EQ(chars, 4u + 1 + 6 + 1 + 1);
  // The offset is in bytes from the start of the file, and 108 places the text straight after the
  // fixed header.
  EXPECT_EQ(off, 108u);
  EXPECT_EQ(file[off], 'Q');
  TMetafile back;
  back.LoadFromBuffer(file.data(), file.size());
  EXPECT_EQ(back.CreatedBy(), "Quor");
  EXPECT_EQ(back.Description(), "Plot é");
}

TEST(Metafile, SaveAfterLoadGivesTheSameBytes) {
  const TBytes file = Record(DrawScene, TReferenceDevice{120, 1024, 768});
  TMetafile mf;
  TMemoryStream in;
  in.WriteBuffer(file.data(), int64_t(file.size()));
  // Writing leaves the position at the end of the stream, so without this the load would find
  // nothing to read.
  in.SetPosition(0);
  mf.LoadFromStream(in);
  EXPECT_EQ(mf.SaveToBuffer(), file);

  // Through a file and a picture chosen by the extension.
  const test::ScopedTempFolder dir("quor-metafile");
  const std::string name = dir.Path("roundtrip.emf");
  mf.SaveToFile(name);
  TPicture pic;
  pic.LoadFromFile(name);
  // The cast gives null if the picture chose another graphic class for the .emf extension, hence
  // the assert before it is used.
  auto* loaded = dynamic_cast<TMetafile*>(pic.Graphic());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->SaveToBuffer(), file);
}

TEST(Metafile, MalformedFilesAreRefusedAndLeaveThePicture) {
  const TBytes good = Record([](TCanvas* C) { C->Rectangle(0, 0, 8, 8); });
  // Returns a copy of the good file with one 32-bit field overwritten, so each case differs from a
  // valid file in a single place.
  auto with = [&](size_t Off, uint32_t V) {
    TBytes b = good;
    std::memcpy(b.data() + Off, &V, 4);
    return b;
  };
  // The header is itself a record, so its size field is also the offset of the record that follows
  // it.
  const size_t first = U32(good, 4);  // the first record after the header
  struct Case {
    const char* what;
    TBytes data;
  };
  // Each entry aims at one check. 0x7FFFFFF0 is a multiple of 4, so only the test against the
  // file's end can refuse it. Cutting 20 bytes removes exactly the end record; cutting 23 also
  // takes 3 bytes of the record before it.
  const Case cases[] = {
      {"empty", {}},
      {"truncated header", TBytes(good.begin(), good.begin() + 60)},
      {"no signature", with(40, 0x12345678)},
      {"header larger than file", with(4, uint32_t(good.size() + 8))},
      {"record size not a multiple of 4", with(first + 4, 10)},
      {"record size below 8", with(first + 4, 4)},
      {"record past the end", with(first + 4, 0x7FFFFFF0)},
      {"no end record", TBytes(good.begin(), good.end() - 20)},
      {"cut inside a record", TBytes(good.begin(), good.end() - 23)},
      {"not a header first", with(0, emr::EMR_EOF)},
  };
  // The metafile already holds a different picture, so a load that changed anything before it
  // failed would show in the saved bytes.
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    canvas.Ellipse(0, 0, 30, 20);
  }
  const TBytes before = mf.SaveToBuffer();
  for (const Case& c : cases) {
    EXPECT_THROW(mf.LoadFromBuffer(c.data.data(), c.data.size()), EInvalidGraphic) << c.what;
    EXPECT_EQ(mf.SaveToBuffer(), before) << c.what;
  }
}

TEST(Metafile, LargeCoordinatesUseThirtyTwoBitRecords) {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    // One line fits in 16-bit coordinates and the other does not, as 40000 is above 32767. The
    // choice is made for each record, so one of each type is expected.
    canvas.Polyline({Point(0, 0), Point(10, 10)});
    canvas.Polyline({Point(0, 0), Point(40000, 10)});
  }
  std::vector<uint32_t> types;
  for (const TEmfRecord& r : mf.Records()) types.push_back(r.Type);
  EXPECT_EQ(std::count(types.begin(), types.end(), emr::EMR_POLYLINE16), 1);
  // An assert, because the search below is dereferenced without a test for end.
  ASSERT_EQ(std::count(types.begin(), types.end(), emr::EMR_POLYLINE), 1);
  const TEmfRecord& big =
      *std::find_if(mf.Records().begin(), mf.Records().end(),
                    [](const TEmfRecord& r) { return r.Type == emr::EMR_POLYLINE; });
  int32_t x;
  // Params starts after the type and size. The bounds take 16 bytes, the point count 4 and the
  // first point 8, which puts the second point at 28.
  std::memcpy(&x, big.Params.data() + 28, 4);  // second point's x
  EXPECT_EQ(x, 40000);
}

TEST(Metafile, ClipRectangleIsRecordedAndCutsTheBounds) {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    canvas.SetClipRect(Rect(5, 5, 20, 20));
    canvas.FillRect(Rect(0, 0, 50, 50));
    canvas.ResetClipRect();
    canvas.SetPixels(40, 40, clRed);
  }
  // The fill asks for 0 to 49 but the clip leaves 5 to 19. The pixel at 40 then stretches the box;
  // had the clip been ignored, the box would be 0 to 49.
  EXPECT_EQ(mf.Bounds(), Rect(5, 5, 40, 40));
  std::vector<uint32_t> types;
  for (const TEmfRecord& r : mf.Records()) types.push_back(r.Type);
  const auto clip = std::find(types.begin(), types.end(), emr::EMR_INTERSECTCLIPRECT);
  const auto reset = std::find(types.begin(), types.end(), emr::EMR_EXTSELECTCLIPRGN);
  ASSERT_NE(clip, types.end());
  ASSERT_NE(reset, types.end());
  EXPECT_LT(clip, std::find(types.begin(), types.end(), emr::EMR_RECTANGLE));
  EXPECT_LT(reset, std::find(types.begin(), types.end(), emr::EMR_SETPIXELV));

  // Played back, the pixel drawn after the clip was reset still lands.
  TBitmap out(50, 50);
  // The target is the bounds with 1 added to right and bottom, so the scale is 1 and the pixel
  // recorded at 40, 40 is expected at 40, 40.
  out.Canvas()->StretchDraw(Rect(5, 5, 41, 41), &mf);
  EXPECT_EQ(out.Canvas()->Pixels(40, 40), clRed);
  EXPECT_FALSE(out.Canvas()->HasClipRect());
}

TEST(Metafile, ClippedPlaybackPaintsOnlyInsideTheClip) {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect(Rect(0, 0, 30, 30));
    canvas.SetClipRect(Rect(10, 10, 20, 20));
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 30, 30));
  }
  TBitmap out(30, 30);
  out.Canvas()->Draw(0, 0, &mf);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
      // ASSERT stops at the first wrong pixel, where EXPECT could report up to 900 of them.
      ASSERT_EQ(out.ScanLine(y)[x], inside ? 0xFF0000u : 0x0000FFu) << x << "," << y;
    }
}

// The canvas origin moves what is recorded; a metafile drawn onto a metafile canvas is recorded
// again at its place.
TEST(Metafile, OriginAndNestedMetafilesMoveTheRecording) {
  TMetafile inner;
  {
    TMetafileCanvas canvas(&inner);
    canvas.SetOrigin(Point(10, 20));
    canvas.Rectangle(0, 0, 5, 5);
  }
  // The origin is added to the coordinates: 0 to 5 becomes 10 to 15 across, of which 14 is the
  // last pixel.
  EXPECT_EQ(inner.Bounds(), Rect(10, 20, 14, 24));
  TMetafile outer;
  {
    TMetafileCanvas canvas(&outer);
    canvas.Draw(100, 50, &inner);
  }
  // The inner picture's own top left corner goes to 100, 50. Its recorded offset of 10, 20 is not
  // added on top.
  EXPECT_EQ(outer.Bounds(), Rect(100, 50, 104, 54));
}

// Played back at its own size, the recording paints what the same calls paint on a bitmap.
TEST(Metafile, PlaybackMatchesDirectDrawing) {
  for (auto* scene : {&DrawScene, &DrawMoreScene, &DrawTextScene}) {
    TBitmap direct(130, 132);
    scene(direct.Canvas());

    TMetafile mf;
    {
      TMetafileCanvas canvas(&mf);
      scene(&canvas);
    }
    TBitmap played(130, 132);
    const TRect b = mf.Bounds();
    // Bounds are inclusive, so the target needs 1 more on the right and bottom. Without it the
    // playback would be scaled down slightly and pixels would differ.
    played.Canvas()->StretchDraw(Rect(b.Left, b.Top, b.Right + 1, b.Bottom + 1), &mf);

    const std::vector<uint32_t> want = PixelsOf(direct), got = PixelsOf(played);
    int differ = 0, inked = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      differ += want[i] != got[i];
      inked += want[i] != 0xFFFFFF;
    }
    // Guards against a false match: two blank bitmaps would also have no differing pixels.
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(differ, 0) << (scene == &DrawScene       ? "first scene"
                             : scene == &DrawMoreScene ? "second scene"
                                                       : "text scene");
    // The player leaves the target canvas's tools as they were.
    EXPECT_EQ(played.Canvas()->Brush()->Color(), clWhite);
    EXPECT_EQ(played.Canvas()->Pen()->Color(), clBlack);
    EXPECT_EQ(played.Canvas()->Font()->Name(), "Tahoma");
    EXPECT_FALSE(played.Canvas()->HasClipRect());
  }
}

TEST(Metafile, TextRecordHoldsTheStringAndItsAdvances) {
  TMetafile mf;
  int width = 0;
  {
    TMetafileCanvas canvas(&mf);
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetSize(12);
    canvas.TextOut(7, 9, "Wg é𝄞");
    width = canvas.TextWidth("Wg é𝄞");
    EXPECT_EQ(canvas.PenPos(), Point(7 + width, 9));
  }
  const auto it = std::find_if(mf.Records().begin(), mf.Records().end(),
                               [](const TEmfRecord& r) { return r.Type == emr::EMR_EXTTEXTOUTW; });
  ASSERT_NE(it, mf.Records().end());
  const TBytes p = it->Params;
  // Takes offsets counted from the start of the record, as the format gives them, and subtracts
  // the 8 bytes of type and size that Params leaves out.
  auto at = [&](size_t RecordOffset) { return U32(p, RecordOffset - 8); };
  EXPECT_EQ(I32(p, 28), 7);  // reference point
  EXPECT_EQ(I32(p, 32), 9);
  const uint32_t n = at(44), off = at(48), dx = at(72);
  ASSERT_EQ(n, 6u);  // the clef is a surrogate pair
  std::u16string text;
  for (uint32_t i = 0; i < n; ++i)
    text += char16_t(p[off - 8 + 2 * i] | p[off - 8 + 2 * i + 1] << 8);
  EXPECT_EQ(text, u"Wg é𝄞");
  int sum = 0;
  // One 32-bit advance is stored for each UTF-16 unit, not for each character, and together they
  // must equal the measured width.
  for (uint32_t i = 0; i < n; ++i) sum += I32(p, dx - 8 + 4 * i);
  EXPECT_EQ(sum, width);
  EXPECT_EQ(I32(p, dx - 8 + 4 * 5), 0);  // the pair's second half advances nothing
  // The font record carries the face name and the height in reference pixels.
  const auto font = std::find_if(mf.Records().begin(), mf.Records().end(), [](const TEmfRecord& r) {
    return r.Type == emr::EMR_EXTCREATEFONTINDIRECTW;
  });
  ASSERT_NE(font, mf.Records().end());
  // The object's index takes 4 bytes and the extended font structure 320.
  EXPECT_EQ(font->Params.size(), 4u + 320u);
  // 12 points at 96 per inch are 12 * 96 / 72 = 16 pixels. The minus sign marks a character height
  // rather than a cell height.
  EXPECT_EQ(I32(font->Params, 4), -16);
  // The face name starts 28 bytes into the font structure, which is 32 after the index.
  EXPECT_EQ(font->Params[32], 'A');
}

// A box wider and taller than an int spans: the centred line lands in the middle, no overflow.
TEST(Metafile, TextRectCentresInABoxBeyondTheIntRange) {
  TMetafile mf;
  int w = 0, h = 0;
  {
    TMetafileCanvas canvas(&mf);
    canvas.Font()->SetName("Arial");
    w = canvas.TextWidth("mid");
    h = canvas.TextHeight("Wg");
    TRect huge = Rect(-2000000000, -2000000000, 2000000000, 2000000000);
    canvas.TextRect(huge, "mid", TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  }
  const auto it = std::find_if(mf.Records().begin(), mf.Records().end(),
                               [](const TEmfRecord& r) { return r.Type == emr::EMR_EXTTEXTOUTW; });
  ASSERT_NE(it, mf.Records().end());
  // The box is 4000000000 wide, more than an int holds, so the expected value is computed in 64
  // bits. For a text 20 pixels wide it is -2000000000 + 1999999990 = -10, which fits again.
  EXPECT_EQ(I32(it->Params, 28), int32_t(-2000000000 + (4000000000LL - w) / 2));
  EXPECT_EQ(I32(it->Params, 32), int32_t(-2000000000 + (4000000000LL - h) / 2));
}

// Long texts are measured a character at a time; the advances still add up to the width.
TEST(Metafile, LongTextAdvancesAddUpToItsWidth) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "AVAWay ";
  TMetafile mf;
  int width = 0;
  {
    TMetafileCanvas canvas(&mf);
    canvas.TextOut(0, 0, text);
    width = canvas.TextWidth(text);
  }
  const TEmfRecord& r =
      *std::find_if(mf.Records().begin(), mf.Records().end(),
                    [](const TEmfRecord& x) { return x.Type == emr::EMR_EXTTEXTOUTW; });
  const uint32_t n = U32(r.Params, 36), dx = U32(r.Params, 64);
  // The text is plain ASCII, so its byte count, 7 * 60 = 420, equals its count of UTF-16 units.
  ASSERT_EQ(n, text.size());
  int sum = 0;
  for (uint32_t i = 0; i < n; ++i) sum += I32(r.Params, dx - 8 + 4 * i);
  // Rounding each advance on its own would drift: an error of 0.3 pixels a character adds up to
  // 126 over 420 characters.
  EXPECT_EQ(sum, width);
}

TEST(Metafile, PlaybackScalesIntoTheTargetRectangle) {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect(Rect(10, 0, 20, 10));
  }
  ASSERT_EQ(mf.Width(), 20);
  TBitmap bmp(60, 30);
  // 20 by 10 pixels go into 40 by 20, a scale of 2, so the colour edge at 10 moves to 20. The
  // checks sit on both sides of that edge and of the target's border.
  bmp.Canvas()->StretchDraw(Rect(0, 0, 40, 20), &mf);
  const uint32_t red = ColorToPixel(clRed), blue = ColorToPixel(clBlue), white = 0xFFFFFF;
  EXPECT_EQ(bmp.ScanLine(0)[0], red);
  EXPECT_EQ(bmp.ScanLine(19)[19], red);
  EXPECT_EQ(bmp.ScanLine(0)[20], blue);
  EXPECT_EQ(bmp.ScanLine(19)[39], blue);
  EXPECT_EQ(bmp.ScanLine(0)[40], white);
  EXPECT_EQ(bmp.ScanLine(20)[0], white);
}

// Frames, target rectangles and reference sizes at the ends of int: their sizes are worked out
// in 64 bits and cut to int, never wrapped.
TEST(Metafile, SizesAtTheIntLimitsDoNotWrap) {
  auto redThenBlue = [](TCanvas* C) {
    C->Brush()->SetColor(clRed);
    C->FillRect(Rect(0, 0, 2, 10));
    C->Brush()->SetColor(clBlue);
    C->FillRect(Rect(2, 0, 20, 10));
  };
  TBytes file = Record(redThenBlue, TReferenceDevice{96, 100, 100});
  {
    SCOPED_TRACE("a target 4e9 pixels wide: the bitmap sees the middle, in blue");
    TMetafile mf;
    mf.LoadFromBuffer(file.data(), file.size());
    TBitmap bmp(8, 4);
    bmp.Canvas()->StretchDraw(Rect(-2000000000, 0, 2000000000, 4), &mf);
    // Each recorded pixel becomes 200000000 wide, so red ends at -1600000000 and the bitmap at 0
    // to 7 lies well inside the blue. A wrapped width would put something else there.
    EXPECT_EQ(bmp.ScanLine(2)[4], ColorToPixel(clBlue));
  }
  const int32_t wide[4] = {-2000000000, -2000000000, 2000000000, 2000000000};
  std::memcpy(file.data() + 24, wide, sizeof wide);  // the frame, 0.01 mm
  const int32_t most[2] = {INT32_MAX, INT32_MAX};
  std::memcpy(file.data() + 100, most, sizeof most);  // the reference size, micrometres
  {
    SCOPED_TRACE("a frame 4e9 wide and a reference of INT_MAX micrometres");
    TMetafile mf;
    mf.LoadFromBuffer(file.data(), file.size());
    // In 32 bits the width 4000000000 would wrap to -294967296, so a positive result shows that it
    // did not.
    EXPECT_GT(mf.MMWidth(), 0);
    EXPECT_GT(mf.MMHeight(), 0);
    EXPECT_GT(mf.Width(), 0);
    const TBytes saved = mf.SaveToBuffer();
    EXPECT_EQ(I32(saved, 80), 2147484);  // (2^31 - 1 + 500) / 1000 millimetres
    EXPECT_EQ(I32(saved, 84), 2147484);
  }
  {
    SCOPED_TRACE("a drawing 2e9 pixels wide");
    TMetafile mf;
    {
      TMetafileCanvas canvas(&mf);
      // The bounds still fit in an int, but the frame would be 2000000000 * 2540 / 96, about 53
      // billion, and has to be cut.
      canvas.FillRect(Rect(-1000000000, -1000000000, 1000000000, 1000000000));
    }
    EXPECT_GT(mf.MMWidth(), 0);
    EXPECT_GT(mf.Height(), 0);
  }
}

// Forty text records of 2000 to 3950 pixels: recording measures them and playing at the
// picture's size draws them, and neither may keep every size's glyphs (300 MB).
TEST(Metafile, LargeTextRecordsHoldLittleMemory) {
  TMetafile mf;
  TBitmap bmp(64, 64);
  // The metafile and the bitmap are created outside the measured work, which covers both the
  // recording and the playback.
  const int64_t grew = fixtures::PeakGrowth([&] {
    {
      TMetafileCanvas canvas(&mf, TReferenceDevice{96, 4000, 4000});
      canvas.Font()->SetName("Arial");
      for (int i = 0; i < 40; ++i) {
        canvas.Font()->SetHeight(-2000 - 50 * i);
        canvas.TextOut(0, 0, "W");
      }
    }
    bmp.Canvas()->Draw(0, 0, &mf);
  });
  // The file stores fonts and strings, not letter shapes, so its size does not grow with the
  // height of the text.
  EXPECT_LT(mf.SaveToBuffer().size(), 20000u);
  ASSERT_GE(grew, 0) << "no peak memory figures";
  // The limit is the glyph cache's own budget plus 48 MB for everything else, so it moves along if
  // the budget is changed.
  EXPECT_LT(grew, int64_t(fontengine::GlyphCacheBudget()) + (int64_t(48) << 20));
}

TEST(Metafile, TransparentImagesKeepTheBackground) {
  TBitmap img(4, 1);
  img.ScanLine(0)[0] = 0x00FF00;
  img.ScanLine(0)[1] = 0xFF00FF;  // the transparent colour
  img.ScanLine(0)[2] = 0x0000FF;
  img.ScanLine(0)[3] = 0xFF00FF;
  img.SetTransparent(true);
  img.SetTransparentColor(PixelToColor(0xFF00FF));
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    canvas.Brush()->SetColor(clGray);
    canvas.FillRect(Rect(0, 0, 4, 1));
    canvas.Draw(0, 0, &img);
  }
  TBitmap out(4, 1);
  out.Canvas()->Draw(0, 0, &mf);
  // Pixels 1 and 3 hold the transparent colour and must show the grey recorded before the image; 0
  // and 2 keep their own colours.
  EXPECT_EQ(out.ScanLine(0)[0], 0x00FF00u);
  EXPECT_EQ(out.ScanLine(0)[1], 0x808080u);
  EXPECT_EQ(out.ScanLine(0)[2], 0x0000FFu);
  EXPECT_EQ(out.ScanLine(0)[3], 0x808080u);
}

// Files come from anywhere: records with nonsense in their fields are played without harm.
TEST(Metafile, CorruptedRecordsPlaySafely) {
  const TBytes good = Record(DrawScene);
  const size_t first = U32(good, 4);
  // A fixed seed gives the same damaged files on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  const uint32_t nasty[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x00010000, 0x80000005};
  int played = 0;
  for (int i = 0; i < 400; ++i) {
    TBytes b = good;
    for (int k = 0; k < 3; ++k) {
      // Damage starts after the header and stops before the 20 bytes of the end record, so more of
      // the files get past the loader. The shift drops the generator's low bits, which repeat
      // quickly.
      const size_t at = first + (next() >> 8) % (b.size() - first - 20);
      if (k == 0) {
        const uint32_t v = nasty[(next() >> 8) % 5];
        // Rounding down to a multiple of 4 makes the extreme value replace a whole field. The
        // other two changes hit single bytes.
        std::memcpy(b.data() + (at & ~size_t(3)), &v, 4);
      } else {
        b[at] = uint8_t(next() >> 16);
      }
    }
    TMetafile mf;
    try {
      mf.LoadFromBuffer(b.data(), b.size());
    } catch (const EInvalidGraphic&) {
      // Refusing a damaged file is a valid outcome. Any other exception escapes and fails the
      // test.
      continue;
    }
    TBitmap out(64, 64);
    out.Canvas()->StretchDraw(Rect(0, 0, 64, 64), &mf);
    // Right and bottom are smaller than left and top, so this plays the records mirrored and at a
    // much larger scale.
    out.Canvas()->StretchDraw(Rect(60, 60, -4000, -3000), &mf);
    ++played;
  }
  // If the loader refused nearly everything, the playback would go untested, so over a quarter of
  // the 400 files must load.
  EXPECT_GT(played, 100);
}

TEST(Metafile, AssignCopiesAndNullClears) {
  TMetafile a;
  {
    TMetafileCanvas canvas(&a);
    canvas.Rectangle(0, 0, 30, 30);
  }
  TMetafile b;
  b.Assign(&a);
  EXPECT_EQ(b.SaveToBuffer(), a.SaveToBuffer());
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
  TBitmap bmp(1, 1);
  // A bitmap cannot be turned into a metafile, so assigning one is an error and not a way to clear
  // it.
  EXPECT_THROW(b.Assign(&bmp), EConvertError);
}

// Another program opens the file: ImageMagick with an EMF reader, or LibreOffice.
TEST(Metafile, OtherProgramsRenderTheFile) {
  // The exit status is 0 only if both greps match: the first makes sure that convert is
  // ImageMagick's, the second that its format list has EMF.
  const bool magick = std::system(
                          "convert -version 2>/dev/null | grep -q ImageMagick && "
                          "convert -list format 2>/dev/null | grep -qiE '^ *EMF'") == 0;
  const bool office = std::system("command -v soffice >/dev/null 2>&1") == 0;
  if (!magick && !office)
    GTEST_SKIP() << "neither ImageMagick with EMF support nor LibreOffice (soffice) is installed";

  const test::ScopedTempFolder tmp("quor-metafile-render");
  const fs::path dir = tmp.Dir();
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    DrawScene(&canvas);
  }
  mf.SaveToFile((dir / "scene.emf").string());
  const fs::path png = dir / "scene.png";
  // ImageMagick is preferred when both are present. LibreOffice is run from inside the folder
  // because it writes the PNG to the current directory.
  const std::string cmd =
      magick ? "convert '" + (dir / "scene.emf").string() + "' '" + png.string() + "'"
             : "cd '" + dir.string() +
                   "' && soffice --headless --convert-to png scene.emf"
                   " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // A converter can end with status 0 and still write nothing, so the file is checked separately.
  ASSERT_TRUE(fs::exists(png));
  TBitmap shown;
  shown.LoadFromFile(png.string());
  EXPECT_GT(shown.Width(), 0);
  bool inked = false;
  // Programs differ in size and smoothing, so any pixel that is not white is enough; the loops
  // stop at the first one.
  for (int y = 0; y < shown.Height() && !inked; ++y)
    for (int x = 0; x < shown.Width() && !inked; ++x)
      inked = (shown.ScanLine(y)[x] & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(inked);
}

// A text record's work is bounded by what it can show on the bitmap: a small file of texts far
// outside the picture in giant letters plays into a small bitmap at once and in little memory
// (it took a second and 139 MB), while a giant letter that covers the bitmap still paints it.
TEST(Metafile, TextWorkIsBoundedByWhatTheBitmapShows) {
  const std::string slow =
      std::string(QUOR_SOURCE_DIR) + "/tests/fuzz/corpus/metafile_fuzz/slow-text.emf";
  std::ifstream in(slow, std::ios::binary);
  ASSERT_TRUE(in) << slow;
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TMetafile far;
  far.LoadFromBuffer(bytes.data(), bytes.size());
  TBitmap small(48, 32);
  const int64_t grew = fixtures::PeakGrowth([&] {
    small.Canvas()->StretchDraw(Rect(0, 0, 48, 32), &far);
    small.Canvas()->StretchDraw(Rect(40, 30, -500, -300), &far);
  });
  ASSERT_GE(grew, 0) << "no peak memory figures";
  EXPECT_LT(grew, int64_t(16) << 20);

  TMetafile giant;
  {
    TMetafileCanvas canvas(&giant, TReferenceDevice{96, 4000, 4000});
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-3000);
    // Without a background box behind the text, the dark pixels counted below can come only from
    // the letter.
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(0, -600, "W");
  }
  TBitmap bmp(40, 40);
  // Played at its own size, the picture is far larger than the bitmap, which shows just its top
  // left 40 by 40 pixels.
  bmp.Canvas()->StretchDraw(Rect(0, 0, giant.Width(), giant.Height()), &giant);
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) dark += (bmp.ScanLine(y)[x] & 0xFF) < 0x80;
  EXPECT_GT(dark, 0) << "the letter that covers the bitmap was not drawn";
}

}  // namespace
}  // namespace quor

