// The rotatable scatter plot's exports, checked by outside programs where they are installed:
// the bitmap file read by Python's PIL, the enhanced metafile converted by emf2svg-conv, the
// printed PDF checked by qpdf and pdfinfo and rendered by pdftoppm; the clipboard bitmap; the
// export file names; a print whose drawing fails leaves the printer usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "chart/Quor_Rot3D.h"
#include "platform/backend/Headless.h"
#include "platform/graphics/Clipboard.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Printer.h"
#include "tests/TestSupport.h"

namespace quor::test {
namespace {

namespace fs = std::filesystem;

// Runs a command, its standard output into Out; the exit status.
int RunTool(const std::string& Command, std::string* Out = nullptr) {
  std::FILE* p = ::popen(Command.c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    if (Out) Out->append(buf, n);
  return ::pclose(p);
}
bool Have(const std::string& Tool) {
  return RunTool("command -v " + Tool + " >/dev/null 2>&1") == 0;
}
std::string Quote(const std::string& S) { return "'" + S + "'"; }

// A Python that can import PIL (Debian's python3-pil goes with /usr/bin/python3).
std::string PythonWithPil() {
  for (const char* py : {"/usr/bin/python3", "python3"})
    if (RunTool(std::string(py) + " -c 'import PIL' >/dev/null 2>&1") == 0) return py;
  return {};
}

class Rot3DExport : public TempFolderTest {
 protected:
  Rot3DExport() : TempFolderTest("quor-rot3d") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    UseHeadless();
    P = std::make_unique<TRot3D>(nullptr);
    P->SetName("Scatter1");
    P->SetColorChart(0xFFF8E0);
    P->SetColorFrame(clRed);
    P->SetFrameStyle(fsSimple);
    P->SetDataColor(clBlue);
    for (int i = 0; i < 40; ++i) P->PlaceMark(i % 7, (i * 3) % 11, (i * 5) % 13, uint8_t(i % 52));
    P->SetDataColor(clGreen);
    P->PlaceMark(3, 3, 3, 205);
    P->ShowItems();
  }
  void TearDown() override {
    Printer().SetFileName("");  // the process's printer outlives this test's folder
    TempFolderTest::TearDown();
  }
  // The picture Paint showed, pixel by pixel.
  std::vector<uint32_t> Shown() const {
    std::vector<uint32_t> s;
    for (int y = 0; y < P->Image()->Height(); ++y)
      for (int x = 0; x < P->Image()->Width(); ++x)
        s.push_back(P->Image()->ScanLine(y)[x] & 0xFFFFFF);
    return s;
  }
  static std::vector<uint32_t> Pixels(const TBitmap& B) {
    std::vector<uint32_t> s;
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x) s.push_back(B.ScanLine(y)[x] & 0xFFFFFF);
    return s;
  }
  std::unique_ptr<TRot3D> P;
};

// The name keeps its folder (dots there included) and loses everything from its first dot.
TEST_F(Rot3DExport, FileNamesCutAtTheFirstDot) {
  fs::create_directory(Path("my.folder"));
  const struct {
    const char* Given;
    const char* Written;
  } cases[] = {{"pic", "pic.bmp"},
               {"pic.bmp", "pic.bmp"},
               {"shot.v1.final.png", "shot.bmp"},
               {"my.folder/name.x.y", "my.folder/name.bmp"}};
  for (const auto& k : cases) {
    P->CopyToBMP(Path(k.Given), false);
    EXPECT_TRUE(fs::exists(Path(k.Written))) << k.Given;
    fs::remove(Path(k.Written));
  }
  P->CopyToWMF(Path("vector.a.b"), false);
  EXPECT_TRUE(fs::exists(Path("vector.wmf")));
  EXPECT_FALSE(fs::exists(Path("vector.a.b")));
  EXPECT_THROW(P->CopyToBMP(Path("missing/pic"), false), Exception);
}

// With its frame the file holds exactly the screen picture; read back by PIL when installed,
// and always by the platform's reader.
TEST_F(Rot3DExport, BitmapFileEqualsTheScreenPicture) {
  const auto shown = Shown();
  P->CopyToBMP(Path("plot.bmp"), true);
  TBitmap back;
  back.LoadFromFile(Path("plot.bmp"));
  EXPECT_EQ(back.Width(), 450);
  EXPECT_EQ(back.Height(), 300);
  EXPECT_EQ(Pixels(back), shown);

  const std::string py = PythonWithPil();
  if (py.empty()) GTEST_SKIP() << "no python3 with PIL (Debian package python3-pil)";
  std::string out;
  const std::string script =
      "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
      "print(im.format, im.size[0], im.size[1]); "
      "open(sys.argv[2], \"wb\").write(im.convert(\"RGB\").tobytes())";
  ASSERT_EQ(RunTool(py + " -c " + Quote(script) + " " + Quote(Path("plot.bmp")) + " " +
                        Quote(Path("plot.rgb")),
                    &out),
            0);
  EXPECT_EQ(out, "BMP 450 300\n");
  const std::string rgb = FileContents(Path("plot.rgb"));
  ASSERT_EQ(rgb.size(), 450u * 300 * 3);
  int diff = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const uint32_t c = (uint32_t(uint8_t(rgb[3 * i])) << 16) |
                       (uint32_t(uint8_t(rgb[3 * i + 1])) << 8) | uint8_t(rgb[3 * i + 2]);
    diff += c != shown[i];
  }
  EXPECT_EQ(diff, 0);
}

TEST_F(Rot3DExport, WithoutFrameTheEdgeShowsTheBackground) {
  P->CopyToBMP(Path("plain.bmp"), false);
  TBitmap back;
  back.LoadFromFile(Path("plain.bmp"));
  EXPECT_EQ(PixelToColor(back.ScanLine(100)[0]), TColor(0xFFF8E0));
  EXPECT_EQ(PixelToColor(P->Image()->ScanLine(100)[0]), TColor(0xFFF8E0));
}

TEST_F(Rot3DExport, ClipboardHoldsTheScreenPicture) {
  const auto shown = Shown();
  Clipboard().Clear();
  P->CopyToClipboard(true);
  ASSERT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  TBitmap got;
  got.Assign(&Clipboard());
  EXPECT_EQ(got.Width(), 450);
  EXPECT_EQ(got.Height(), 300);
  EXPECT_EQ(Pixels(got), shown);
}

// The metafile covers (Width + 1) x (Height + 1) screen pixels, drawn in the frame colour
// where the frame goes; emf2svg-conv converts it without error.
TEST_F(Rot3DExport, EnhancedMetafile) {
  P->CopyToWMF(Path("plot.wmf"), true);
  EXPECT_EQ(P->Image()->Width(), 451);  // the bitmap takes the metafile's size until the next frame
  TMetafile mf;
  mf.LoadFromFile(Path("plot.wmf"));
  EXPECT_EQ(mf.Width(), 451);
  EXPECT_EQ(mf.Height(), 301);
  EXPECT_EQ(mf.Bounds().Right, 450);
  EXPECT_EQ(mf.Bounds().Bottom, 300);
  // Played back, the frame stands at the control's edge.
  TBitmap shown;
  shown.Assign(&mf);
  EXPECT_EQ(PixelToColor(shown.ScanLine(100)[0]), clRed);
  EXPECT_EQ(PixelToColor(shown.ScanLine(299)[100]), clRed);
  EXPECT_EQ(PixelToColor(shown.ScanLine(300)[100]), TColor(0xFFF8E0));

  if (!Have("emf2svg-conv")) GTEST_SKIP() << "emf2svg-conv not installed (Debian package emf2svg)";
  std::string out;
  ASSERT_EQ(RunTool("emf2svg-conv -i " + Quote(Path("plot.wmf")) + " -o " +
                        Quote(Path("plot.svg")) + " 2>&1",
                    &out),
            0)
      << out;
  const std::string svg = FileContents(Path("plot.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("#FF0000"), std::string::npos) << "no frame in the frame colour";
  EXPECT_NE(svg.find("#E0F8FF"), std::string::npos) << "no background";
}

// The page: A4 at 300 dpi; one screen pixel is 300 / 96 printer pixels; the picture is centred
// across the sheet and half an inch down, clipped to (537, 150) .. (1940, 1084): 2480 minus
// Round(450 / 96 * 300) = 1406 halves to 537; Round(300 * 449 / 96) = 1403, Round(300 * 299 / 96)
// = 934.
TEST_F(Rot3DExport, PrintedPage) {
  Printer().SetFileName(Path("plot.pdf"));
  P->PrintIt(false, false, 1.0);
  EXPECT_FALSE(Printer().Printing());
  ASSERT_TRUE(fs::exists(Path("plot.pdf")));
  if (Have("qpdf")) {
    std::string out;
    EXPECT_EQ(RunTool("qpdf --check " + Quote(Path("plot.pdf")) + " 2>&1", &out), 0) << out;
  }
  if (!Have("pdfinfo") || !Have("pdftoppm"))
    GTEST_SKIP() << "pdfinfo or pdftoppm not installed (Debian package poppler-utils)";
  std::string info;
  ASSERT_EQ(RunTool("pdfinfo " + Quote(Path("plot.pdf")), &info), 0);
  EXPECT_NE(info.find("Title:           Scatter1"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595.2"), std::string::npos) << info;
  EXPECT_NE(info.find(" x 841.9"), std::string::npos) << info;
  ASSERT_EQ(RunTool("pdftoppm -r 300 -png -singlefile " + Quote(Path("plot.pdf")) + " " +
                    Quote(Path("page"))),
            0);
  TBitmap page;
  page.LoadFromFile(Path("page.png"));
  ASSERT_EQ(page.Width(), 2480);
  ASSERT_EQ(page.Height(), 3508);
  // The renderer smooths the page image a little, so colours are compared with a tolerance.
  auto at = [&](int X, int Y) { return PixelToColor(page.ScanLine(Y)[X]); };
  auto near = [](TColor A, TColor B) {
    for (int s : {0, 8, 16})
      if (std::abs(int((A >> s) & 0xFF) - int((B >> s) & 0xFF)) > 12) return false;
    return true;
  };
  const TColor bkg = 0xFFF8E0;
  TRect box = Rect(page.Width(), page.Height(), 0, 0);
  for (int y = 0; y < 1400; ++y)
    for (int x = 0; x < page.Width(); ++x)
      if (near(at(x, y), bkg))
        box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1));
  EXPECT_NEAR(box.Left, 537, 1);
  EXPECT_NEAR(box.Top, 150, 1);
  EXPECT_NEAR(box.Right, 1940, 1);
  EXPECT_NEAR(box.Bottom, 1084, 1);
  EXPECT_EQ(at(530, 600), clWhite);
  EXPECT_EQ(at(1000, 1090), clWhite);
  // The origin of the axes (CentX, CentY) = (225, 150) prints at 537 + 703, 150 + 469.
  int blue = 0;
  for (int y = 150; y < 1084; ++y)
    for (int x = 537; x < 1940; ++x) blue += at(x, y) == clBlue;
  EXPECT_GT(blue, 1000);
}

TEST_F(Rot3DExport, BlackAndWhitePrintWithFrame) {
  Printer().SetFileName(Path("bw.pdf"));
  P->PrintIt(true, true, 0.5);
  if (!Have("pdftoppm")) GTEST_SKIP() << "pdftoppm not installed (Debian package poppler-utils)";
  ASSERT_EQ(RunTool("pdftoppm -r 300 -png -singlefile " + Quote(Path("bw.pdf")) + " " +
                    Quote(Path("bw"))),
            0);
  TBitmap page;
  page.LoadFromFile(Path("bw.png"));
  int colour = 0, black = 0;
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < page.Width(); ++x) {
      const TColor c = PixelToColor(page.ScanLine(y)[x]);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      black += c == clBlack;
      // Grey cube shades and anti-aliased text are allowed; colour is not.
      colour += std::max({r, g, b}) - std::min({r, g, b}) > 8;
    }
  EXPECT_EQ(colour, 0);
  EXPECT_GT(black, 500);
  // Scale 0.5: x = (2480 - Round(450 / 96 * 0.5 * 300)) div 2 = (2480 - 703) div 2 = 888; the
  // frame (0, 0, 450, 300) is drawn in black at the clip's top-left corner.
  auto dark = [&](int X, int Y) { return (PixelToColor(page.ScanLine(Y)[X]) & 0xFF) < 0x80; };
  EXPECT_TRUE(dark(888, 400) || dark(889, 400));
  EXPECT_FALSE(dark(885, 400));
  EXPECT_FALSE(dark(892, 400));
}

// A drawing that raises aborts the document, so the next print works.
TEST_F(Rot3DExport, FailedPrintLeavesThePrinterUsable) {
  Printer().SetFileName(Path("fail.pdf"));
  P->OnBeforeRenderData = [](TObject*, TCanvas*) { throw std::runtime_error("render failed"); };
  EXPECT_THROW(P->PrintIt(false, false, 1.0), std::runtime_error);
  EXPECT_FALSE(Printer().Printing());
  EXPECT_FALSE(fs::exists(Path("fail.pdf")));
  P->OnBeforeRenderData = nullptr;
  EXPECT_NO_THROW(P->PrintIt(false, false, 1.0));
  EXPECT_TRUE(fs::exists(Path("fail.pdf")));
}

}  // namespace
}  // namespace quor::test
