// Tests of enhanced metafiles: the file a recording canvas writes (header, records, end record,
// bounds and frame), loading with its checks, and playing the records back onto bitmaps.
#include "platform/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/Streams.h"
#include "platform/core/System.h"
#include "platform/graphics/Picture.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

uint32_t U32(const TBytes& B, size_t Off) {
  uint32_t v;
  std::memcpy(&v, B.data() + Off, 4);
  return v;
}
int32_t I32(const TBytes& B, size_t Off) { return int32_t(U32(B, Off)); }
TRect RectAt(const TBytes& B, size_t Off) {
  return TRect{I32(B, Off), I32(B, Off + 4), I32(B, Off + 8), I32(B, Off + 12)};
}

// The record types of a file, walked by their sizes; fails the test on a malformed walk.
std::vector<uint32_t> WalkRecords(const TBytes& File) {
  std::vector<uint32_t> types;
  size_t pos = 0;
  while (pos < File.size()) {
    EXPECT_LE(pos + 8, File.size());
    const uint32_t size = U32(File, pos + 4);
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u) << "record " << types.size();
    EXPECT_LE(pos + size, File.size());
    if (size < 8 || pos + size > File.size()) break;
    types.push_back(U32(File, pos));
    pos += size;
  }
  EXPECT_EQ(pos, File.size());
  return types;
}

std::vector<uint32_t> PixelsOf(TBitmap& B) {
  std::vector<uint32_t> p;
  for (int y = 0; y < B.Height(); ++y) p.insert(p.end(), B.ScanLine(y), B.ScanLine(y) + B.Width());
  return p;
}

// A picture that touches most record kinds: shapes, lines, text, an image and a fill.
void DrawScene(TCanvas* C) {
  C->Pen()->SetColor(clNavy);
  C->Brush()->SetColor(clYellow);
  C->Rectangle(10, 10, 60, 40);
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
  C->SetPixels(5, 5, clFuchsia);
}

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
  const TBytes file = Record(DrawScene, TReferenceDevice{96, 800, 600});
  ASSERT_GE(file.size(), 108u);
  const std::vector<uint32_t> types = WalkRecords(file);
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types.front(), emr::EMR_HEADER);
  EXPECT_EQ(types.back(), emr::EMR_EOF);
  EXPECT_EQ(std::count(types.begin(), types.end(), emr::EMR_HEADER), 1);
  EXPECT_EQ(std::count(types.begin(), types.end(), emr::EMR_EOF), 1);

  EXPECT_EQ(U32(file, 40), 0x464D4520u);          // signature " EMF"
  EXPECT_EQ(U32(file, 48), file.size());          // nBytes
  EXPECT_EQ(U32(file, 52), types.size());         // nRecords
  EXPECT_EQ(I32(file, 72), 800);                  // reference device in pixels
  EXPECT_EQ(I32(file, 76), 600);
  EXPECT_EQ(I32(file, 80), 212);                  // 800 px at 96 dpi in millimetres
  EXPECT_EQ(I32(file, 84), 159);
  EXPECT_EQ(I32(file, 100), 211667);              // and in micrometres
  // The end record: no palette, its own size repeated last.
  const size_t eof = file.size() - 20;
  EXPECT_EQ(U32(file, eof + 4), 20u);
  EXPECT_EQ(U32(file, eof + 16), 20u);

  for (uint32_t t : {emr::EMR_RECTANGLE, emr::EMR_ELLIPSE, emr::EMR_LINETO, emr::EMR_POLYLINE16,
                     emr::EMR_POLYGON16, emr::EMR_EXTTEXTOUTW, emr::EMR_STRETCHDIBITS,
                     emr::EMR_SETPIXELV, emr::EMR_CREATEPEN, emr::EMR_CREATEBRUSHINDIRECT,
                     emr::EMR_EXTCREATEFONTINDIRECTW})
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
  EXPECT_EQ(mf.Width(), 192);
  EXPECT_EQ(mf.Height(), 96);
  // A size set beforehand becomes the frame instead of what was drawn.
  TMetafile sized;
  sized.SetWidth(200);
  sized.SetHeight(100);
  {
    TMetafileCanvas canvas(&sized);
    canvas.Rectangle(0, 0, 10, 10);
  }
  EXPECT_EQ(sized.Width(), 200);
  EXPECT_EQ(sized.Height(), 100);
  EXPECT_EQ(sized.Bounds(), Rect(0, 0, 9, 9));
}

TEST(Metafile, NothingDrawnGivesEmptyBounds) {
  const TBytes file = Record([](TCanvas*) {});
  EXPECT_EQ(RectAt(file, 8), Rect(0, 0, -1, -1));
  const std::vector<uint32_t> types = WalkRecords(file);
  EXPECT_EQ(types.front(), emr::EMR_HEADER);
  EXPECT_EQ(types.back(), emr::EMR_EOF);
}

TEST(Metafile, DescriptionIsStoredAndReadBack) {
  const TBytes file = Record([](TCanvas* C) { C->Rectangle(0, 0, 5, 5); }, {}, "Quor", "Plot é");
  const uint32_t chars = U32(file, 60), off = U32(file, 64);
  ASSERT_EQ(chars, 4u + 1 + 6 + 1 + 1);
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
  in.SetPosition(0);
  mf.LoadFromStream(in);
  EXPECT_EQ(mf.SaveToBuffer(), file);

  // Through a file and a picture chosen by the extension.
  const std::string name = GetTempDir() + "quor_metafile_roundtrip.emf";
  mf.SaveToFile(name);
  TPicture pic;
  pic.LoadFromFile(name);
  auto* loaded = dynamic_cast<TMetafile*>(pic.Graphic());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->SaveToBuffer(), file);
  fs::remove(name);
}

TEST(Metafile, MalformedFilesAreRefusedAndLeaveThePicture) {
  const TBytes good = Record([](TCanvas* C) { C->Rectangle(0, 0, 8, 8); });
  auto with = [&](size_t Off, uint32_t V) {
    TBytes b = good;
    std::memcpy(b.data() + Off, &V, 4);
    return b;
  };
  const size_t first = U32(good, 4);  // the first record after the header
  struct Case {
    const char* what;
    TBytes data;
  };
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
    canvas.Polyline({Point(0, 0), Point(10, 10)});
    canvas.Polyline({Point(0, 0), Point(40000, 10)});
  }
  std::vector<uint32_t> types;
  for (const TEmfRecord& r : mf.Records()) types.push_back(r.Type);
  EXPECT_EQ(std::count(types.begin(), types.end(), emr::EMR_POLYLINE16), 1);
  ASSERT_EQ(std::count(types.begin(), types.end(), emr::EMR_POLYLINE), 1);
  const TEmfRecord& big = *std::find_if(mf.Records().begin(), mf.Records().end(),
                                        [](const TEmfRecord& r) { return r.Type == emr::EMR_POLYLINE; });
  int32_t x;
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
  EXPECT_EQ(mf.Bounds(), Rect(5, 5, 40, 40));
  std::vector<uint32_t> types;
  for (const TEmfRecord& r : mf.Records()) types.push_back(r.Type);
  const auto clip = std::find(types.begin(), types.end(), emr::EMR_INTERSECTCLIPRECT);
  const auto reset = std::find(types.begin(), types.end(), emr::EMR_EXTSELECTCLIPRGN);
  ASSERT_NE(clip, types.end());
  ASSERT_NE(reset, types.end());
  EXPECT_LT(clip, std::find(types.begin(), types.end(), emr::EMR_RECTANGLE));
  EXPECT_LT(reset, std::find(types.begin(), types.end(), emr::EMR_SETPIXELV));
}

// Played back at its own size, the recording paints what the same calls paint on a bitmap.
TEST(Metafile, PlaybackMatchesDirectDrawing) {
  TBitmap direct(130, 120);
  DrawScene(direct.Canvas());

  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    DrawScene(&canvas);
  }
  TBitmap played(130, 120);
  const TRect b = mf.Bounds();
  played.Canvas()->StretchDraw(Rect(b.Left, b.Top, b.Right + 1, b.Bottom + 1), &mf);

  const std::vector<uint32_t> want = PixelsOf(direct), got = PixelsOf(played);
  int differ = 0;
  for (size_t i = 0; i < want.size(); ++i) differ += want[i] != got[i];
  EXPECT_EQ(differ, 0);
  // The player leaves the target canvas's tools as they were.
  EXPECT_EQ(played.Canvas()->Brush()->Color(), clWhite);
  EXPECT_EQ(played.Canvas()->Pen()->Color(), clBlack);
  EXPECT_FALSE(played.Canvas()->HasClipRect());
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
  bmp.Canvas()->StretchDraw(Rect(0, 0, 40, 20), &mf);
  const uint32_t red = ColorToPixel(clRed), blue = ColorToPixel(clBlue), white = 0xFFFFFF;
  EXPECT_EQ(bmp.ScanLine(0)[0], red);
  EXPECT_EQ(bmp.ScanLine(19)[19], red);
  EXPECT_EQ(bmp.ScanLine(0)[20], blue);
  EXPECT_EQ(bmp.ScanLine(19)[39], blue);
  EXPECT_EQ(bmp.ScanLine(0)[40], white);
  EXPECT_EQ(bmp.ScanLine(20)[0], white);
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
  EXPECT_EQ(out.ScanLine(0)[0], 0x00FF00u);
  EXPECT_EQ(out.ScanLine(0)[1], 0x808080u);
  EXPECT_EQ(out.ScanLine(0)[2], 0x0000FFu);
  EXPECT_EQ(out.ScanLine(0)[3], 0x808080u);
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
  EXPECT_THROW(b.Assign(&bmp), EConvertError);
}

// Another program opens the file: ImageMagick with an EMF reader, or LibreOffice.
TEST(Metafile, OtherProgramsRenderTheFile) {
  const bool magick =
      std::system("convert -version 2>/dev/null | grep -q ImageMagick && "
                  "convert -list format 2>/dev/null | grep -qiE '^ *EMF'") == 0;
  const bool office = std::system("command -v soffice >/dev/null 2>&1") == 0;
  if (!magick && !office)
    GTEST_SKIP() << "neither ImageMagick with EMF support nor LibreOffice (soffice) is installed";

  const fs::path dir = fs::path(GetTempDir()) / "quor_metafile_render";
  fs::create_directories(dir);
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf);
    DrawScene(&canvas);
  }
  mf.SaveToFile((dir / "scene.emf").string());
  const fs::path png = dir / "scene.png";
  fs::remove(png);
  const std::string cmd =
      magick ? "convert '" + (dir / "scene.emf").string() + "' '" + png.string() + "'"
             : "cd '" + dir.string() + "' && soffice --headless --convert-to png scene.emf"
               " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_TRUE(fs::exists(png));
  TBitmap shown;
  shown.LoadFromFile(png.string());
  EXPECT_GT(shown.Width(), 0);
  bool inked = false;
  for (int y = 0; y < shown.Height() && !inked; ++y)
    for (int x = 0; x < shown.Width() && !inked; ++x) inked = (shown.ScanLine(y)[x] & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(inked);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quor
