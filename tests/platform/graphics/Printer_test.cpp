// Tests of the printer: the document life cycle and its errors, page geometry and device
// capabilities, the printer canvas, and the PDF file it writes (structure, pages, page images).
#include "platform/graphics/Printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "TestSupport.h"
#include "platform/core/SafeSave.h"
#include "platform/core/System.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/Metafile.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& Name) {
  // Binary mode matters: the cross-reference table counts bytes, and any translation of line ends
  // would shift the offsets.
  std::ifstream f(Name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// What a test needs to know of a PDF file, read through its cross-reference table.
struct TPdf {
  std::string data;
  std::map<int, std::string> objects;  // number -> text from "N 0 obj" to "endobj"

  // Follows the file the way a reader does: the last startxref gives the position of the table,
  // and the table gives the position of each object. Every offset is checked against the object
  // header found there, so a miscounted byte in the writer shows up here.
  explicit TPdf(const std::string& Name) : data(ReadFile(Name)) {
    // A reverse search limited to position 0 tests the start of the file only.
    EXPECT_EQ(data.rfind("%PDF-1.", 0), 0u);
    const size_t sx = data.rfind("startxref");
    EXPECT_NE(sx, std::string::npos);
    EXPECT_EQ(data.substr(data.size() - 6), "%%EOF\n");
    // Skips the nine letters of "startxref" and the line end after them.
    const size_t xref = std::stoul(data.substr(sx + 10));
    EXPECT_EQ(data.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(data.substr(xref + 5));
    int first = 0, count = 0;
    table >> first >> count;
    for (int i = 0; i < count; ++i) {
      // The offset is read as text so that its padding to ten digits can be checked before it is
      // converted.
      std::string offset, generation, kind;
      table >> offset >> generation >> kind;
      EXPECT_EQ(offset.size(), 10u);
      // Entries of any kind but "n" are free and have no object to look up.
      if (kind != "n") continue;
      const size_t at = std::stoul(offset);
      const std::string head = std::to_string(first + i) + " 0 obj";
      EXPECT_EQ(data.compare(at, head.size(), head), 0) << "object " << first + i;
      // The stored text stops just before "endobj".
      objects[first + i] = data.substr(at, data.find("endobj", at) - at);
    }
  }

  // Finds pages by their type. The blank after "/Page" in the search text keeps the "/Type /Pages"
  // tree node out. Numbers come out ascending because the map is ordered, and the tests take that
  // as page order.
  std::vector<int> Pages() const {
    std::vector<int> pages;
    for (const auto& [n, text] : objects)
      if (text.find("/Type /Page ") != std::string::npos) pages.push_back(n);
    return pages;
  }
  // Returns the number right after Key, which must occur in the object. Conversion stops at the
  // first character that is not a digit, so "/Im0 7 0 R" gives 7.
  int Ref(int Object, const std::string& Key) const {
    const std::string& t = objects.at(Object);
    return std::stoi(t.substr(t.find(Key) + Key.size()));
  }

  // The image of a page, decoded by wrapping its compressed rows into a PNG file.
  TImageData PageImage(int Page) const {
    const int image = Ref(Page, "/Im0 ");
    const std::string& t = objects.at(image);
    const int w = std::stoi(t.substr(t.find("/Width ") + 7));
    const int h = std::stoi(t.substr(t.find("/Height ") + 8));
    const size_t length = std::stoul(t.substr(t.find("/Length ") + 8));
    // Seven is the length of "stream" plus its line end, so the data starts with the first
    // compressed byte.
    const size_t start = t.find("stream\n") + 7;
    const std::string idat = t.substr(start, length);
    std::string png = "\x89PNG\r\n\x1a\n";
    // Appends one PNG chunk: length, type, body and checksum. The length counts the body alone,
    // while the checksum covers type and body together.
    auto chunk = [&](const std::string& type, const std::string& body) {
      // PNG numbers are big-endian, hence the highest byte first; a width of 595 (0x253) is
      // written as 00 00 02 53.
      for (int shift : {24, 16, 8, 0}) png += char(body.size() >> shift);
      const std::string crc_data = type + body;
      uint32_t crc = 0xFFFFFFFF;
      for (unsigned char c : crc_data) {
        crc ^= c;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
      }
      crc ^= 0xFFFFFFFF;
      png += crc_data;
      for (int shift : {24, 16, 8, 0}) png += char(crc >> shift);
    };
    std::string ihdr;
    for (int v : {w, h})
      for (int shift : {24, 16, 8, 0}) ihdr += char(v >> shift);
    // The length of 5 must be given, because the literal contains zero bytes and would otherwise
    // end at the first of them.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    chunk("IHDR", ihdr);
    // The page data can be used as it stands only if it is a zlib stream whose rows each start
    // with a PNG filter byte; decoding would fail or give wrong pixels otherwise.
    chunk("IDAT", idat);
    chunk("IEND", "");
    return DecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  }
};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { printer_.SetFileName(file_); }

  // The order of the members counts: file_ is built from dir_, and since destruction runs
  // backwards the printer is gone before its folder is.
  const test::ScopedTempFolder dir_{"quor-printer"};
  const std::string file_ = dir_.Path("doc.pdf");
  TPrinter printer_;
};

TEST_F(PrinterTest, DocumentIsAPdfWithOnePageEach) {
  printer_.SetResolution(72);
  printer_.SetTitle("Zwei Seiten – ä");
  printer_.BeginDoc();
  EXPECT_TRUE(printer_.Printing());
  EXPECT_EQ(printer_.PageNumber(), 1);
  printer_.Canvas()->Brush()->SetColor(clRed);
  printer_.Canvas()->FillRect(Rect(10, 20, 110, 70));
  printer_.NewPage();
  EXPECT_EQ(printer_.PageNumber(), 2);
  printer_.Canvas()->Pen()->SetColor(clBlue);
  printer_.Canvas()->MoveTo(0, 300);
  printer_.Canvas()->LineTo(printer_.PageWidth(), 300);
  printer_.EndDoc();
  EXPECT_FALSE(printer_.Printing());
  EXPECT_FALSE(printer_.Aborted());

  TPdf pdf(file_);
  const std::vector<int> pages = pdf.Pages();
  ASSERT_EQ(pages.size(), 2u);
  // Object 2 is expected to be the page tree, which must count both pages.
  EXPECT_NE(pdf.objects.at(2).find("/Count 2"), std::string::npos);
  // A4 at 72 dpi: 595 x 842 pixels, one point each.
  for (int p : pages)
    EXPECT_NE(pdf.objects.at(p).find("/MediaBox [0 0 595 842]"), std::string::npos);
  // FEFF is the byte order mark of big-endian UTF-16 and 005A is the letter Z, so the title is
  // stored as Unicode in hexadecimal form.
  EXPECT_NE(pdf.data.find("/Title <FEFF005A"), std::string::npos);

  const TImageData first = pdf.PageImage(pages[0]), second = pdf.PageImage(pages[1]);
  ASSERT_EQ(first.Width, 595);
  ASSERT_EQ(first.Height, 842);
  auto at = [](const TImageData& I, int X, int Y) {
    // The top byte is masked off so that only red, green and blue are compared.
    return I.Pixels[size_t(Y) * I.Width + X] & 0xFFFFFF;
  };
  EXPECT_EQ(at(first, 10, 20), 0xFF0000u);
  // Right and bottom edges lie outside a filled rectangle: for Rect(10, 20, 110, 70) the last red
  // pixel is (109, 69), and column 110 is white.
  EXPECT_EQ(at(first, 109, 69), 0xFF0000u);
  EXPECT_EQ(at(first, 110, 69), 0xFFFFFFu);
  EXPECT_EQ(at(first, 10, 300), 0xFFFFFFu);
  // The second page starts blank: the first page's fill is gone, the line is there.
  EXPECT_EQ(at(second, 50, 50), 0xFFFFFFu);
  EXPECT_EQ(at(second, 10, 300), 0x0000FFu);
}

TEST_F(PrinterTest, PageSizeFollowsResolutionPaperAndOrientation) {
  struct Case {
    int dpi;
    int paper_w, paper_h;  // 0.1 mm
    TPrinterOrientation orientation;
    int width, height;
    const char* media;
  };
  // Pixels are paper size times dpi divided by 254, rounded: 2100 * 300 / 254 = 2480.3 gives 2480.
  // The media box is then worked out from the rounded pixels, 2480 * 72 / 300 = 595.2, and not
  // from the paper itself.
  const Case cases[] = {
      {300, 2100, 2970, poPortrait, 2480, 3508, "[0 0 595.2 841.92]"},
      {300, 2100, 2970, poLandscape, 3508, 2480, "[0 0 841.92 595.2]"},
      {150, 2159, 2794, poPortrait, 1275, 1650, "[0 0 612 792]"},  // US letter
      {96, 1000, 1000, poPortrait, 378, 378, "[0 0 283.5 283.5]"},
  };
  for (const Case& c : cases) {
    // The same printer serves all rows, so each round sets all three properties; the landscape
    // setting of the second row would otherwise carry over to the third.
    printer_.SetResolution(c.dpi);
    printer_.SetPaperSize(c.paper_w, c.paper_h);
    printer_.SetOrientation(c.orientation);
    EXPECT_EQ(printer_.PageWidth(), c.width) << c.dpi;
    EXPECT_EQ(printer_.PageHeight(), c.height) << c.dpi;
    EXPECT_EQ(printer_.GetDeviceCaps(LOGPIXELSX), c.dpi);
    EXPECT_EQ(printer_.GetDeviceCaps(LOGPIXELSY), c.dpi);
    EXPECT_EQ(printer_.GetDeviceCaps(PHYSICALWIDTH), c.width);
    EXPECT_EQ(printer_.GetDeviceCaps(PHYSICALHEIGHT), c.height);
    // The printable width equals the physical width, so the page has no unprintable margin.
    EXPECT_EQ(printer_.GetDeviceCaps(HORZRES), c.width);
    if (c.dpi > 100) {  // small pages are checked for their size only; large ones get printed
      printer_.BeginDoc();
      printer_.EndDoc();
      TPdf pdf(file_);
      ASSERT_EQ(pdf.Pages().size(), 1u);
      EXPECT_NE(pdf.objects.at(pdf.Pages()[0]).find(std::string("/MediaBox ") + c.media),
                std::string::npos)
          << pdf.objects.at(pdf.Pages()[0]);
    }
  }
}

TEST_F(PrinterTest, LifeCycleErrors) {
  // Turns the outcome of a call into text, so that each error takes one line to check. An
  // exception of another type passes through and fails the test.
  auto message = [](const std::function<void()>& F) {
    try {
      F();
    } catch (const EPrinter& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  const std::string idle = "Printer is not currently printing", busy = "Printing in progress";
  EXPECT_EQ(message([&] { printer_.NewPage(); }), idle);
  EXPECT_EQ(message([&] { printer_.EndDoc(); }), idle);
  EXPECT_EQ(message([&] { printer_.Abort(); }), idle);
  // There is a single printer, at index 0, so 1 is the first index out of range.
  EXPECT_EQ(message([&] { printer_.SetPrinterIndex(1); }), "Printer index out of range");
  EXPECT_EQ(message([&] { printer_.SetResolution(0); }), "Invalid printer resolution");
  printer_.SetResolution(72);
  printer_.BeginDoc();
  EXPECT_EQ(message([&] { printer_.BeginDoc(); }), busy);
  EXPECT_EQ(message([&] { printer_.SetResolution(600); }), busy);
  EXPECT_EQ(message([&] { printer_.SetOrientation(poLandscape); }), busy);
  // The refused calls must change nothing: the resolution is still 72, and the open document can
  // be finished normally.
  EXPECT_EQ(printer_.Resolution(), 72);
  printer_.EndDoc();
  EXPECT_TRUE(fs::exists(file_));
}

TEST_F(PrinterTest, AbortWritesNothing) {
  printer_.SetResolution(72);
  printer_.BeginDoc();
  printer_.Canvas()->Rectangle(0, 0, 50, 50);
  printer_.NewPage();
  // One page is already complete and a second is open, yet no file may exist, so nothing can be
  // written to the target before EndDoc.
  printer_.Abort();
  EXPECT_FALSE(printer_.Printing());
  EXPECT_TRUE(printer_.Aborted());
  EXPECT_FALSE(fs::exists(file_));
  // Outside a document the canvas has no page to draw on.
  EXPECT_FALSE(printer_.Canvas()->HasTarget());
  // A new document clears the aborted flag and starts from nothing: the file has one page, without
  // the two that were dropped.
  printer_.BeginDoc();
  EXPECT_FALSE(printer_.Aborted());
  printer_.EndDoc();
  EXPECT_EQ(TPdf(file_).Pages().size(), 1u);
}

TEST_F(PrinterTest, UnwritableFileRaisesAndClosesTheDocument) {
  printer_.SetResolution(72);
  printer_.SetFileName(dir_.Path("no_such_folder/x/doc.pdf"));
  // Starting a document succeeds even with an impossible path; the error appears when EndDoc
  // creates the file.
  printer_.BeginDoc();
  EXPECT_THROW(printer_.EndDoc(), EFCreateError);
  EXPECT_FALSE(printer_.Printing());
  printer_.BeginDoc();  // a new document can start
  // Ends the document with Abort, because EndDoc would run into the same missing folder again.
  printer_.Abort();
}

TEST_F(PrinterTest, AFailedWriteKeepsTheEarlierDocument) {
  printer_.SetResolution(72);
  test::WriteFileBytes(file_, "%PDF of an earlier run");
  printer_.BeginDoc();
  {
    // The limit of 100 bytes is reached partway through the PDF and is lifted when the block
    // closes.
    TSaveByteLimit full(100);
    EXPECT_THROW(printer_.EndDoc(), EWriteError);
  }
  EXPECT_FALSE(printer_.Printing());
  EXPECT_EQ(test::FileContents(file_), "%PDF of an earlier run");
  // Only the earlier document is left in the folder, with no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Dir()), fs::directory_iterator()), 1);
}

// The default file lives in the temporary folder, named after the title without any path.
TEST_F(PrinterTest, DefaultFileNameComesFromTheTitle) {
  // An empty name makes the printer derive the file name from the title.
  printer_.SetFileName("");
  const std::string temp = GetTempDir();
  struct Case {
    const char* title;
    const char* name;
  };
  // Separators, colons and bytes outside ASCII each become an underscore, and leading dots are
  // dropped. So "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd". Each
  // accented letter is two bytes in UTF-8 and gives two underscores. A title with nothing left
  // falls back to "document".
  const Case cases[] = {
      {"", "document.pdf"},
      {"Report 1", "Report 1.pdf"},
      {"../../etc/passwd", "_.._etc_passwd.pdf"},
      {"a/b\\c:d", "a_b_c_d.pdf"},
      {"...", "document.pdf"},
      {"ünïcode", "__n__code.pdf"},
  };
  for (const Case& c : cases) {
    printer_.SetTitle(c.title);
    // The parts are joined without a separator, so GetTempDir() has to end with one.
    EXPECT_EQ(printer_.DocumentFileName(), temp + c.name) << c.title;
  }
}

TEST_F(PrinterTest, CanvasIsToldApartByItsKindAndCapabilities) {
  TPrinter& global = Printer();
  EXPECT_EQ(&global, &Printer());
  EXPECT_EQ(global.Canvas()->Kind(), ckPrinter);
  EXPECT_EQ(global.Printers().size(), 1u);

  TBitmap bmp(4, 4);
  TMetafile mf;
  TMetafileCanvas mfc(&mf, TReferenceDevice{120, 1000, 500});
  struct Case {
    const TCanvas* canvas;
    TCanvasKind kind;
    int ppi, technology, horzres;
  };
  const Case cases[] = {
      {printer_.Canvas(), ckPrinter, 300, DT_RASPRINTER, 2480},
      {bmp.Canvas(), ckBitmap, 96, DT_RASDISPLAY, 1920},
      {&mfc, ckMetafile, 120, DT_RASDISPLAY, 1000},
      {nullptr, ckGeneric, 96, DT_RASDISPLAY, 1920},
  };
  for (const Case& c : cases) {
    // A null canvas is valid for GetDeviceCaps and gives the screen's values, but it has no Kind()
    // to ask for.
    if (c.canvas) {
      EXPECT_EQ(c.canvas->Kind(), c.kind);
    }
    EXPECT_EQ(GetDeviceCaps(c.canvas, LOGPIXELSY), c.ppi) << int(c.kind);
    EXPECT_EQ(GetDeviceCaps(c.canvas, TECHNOLOGY), c.technology) << int(c.kind);
    EXPECT_EQ(GetDeviceCaps(c.canvas, HORZRES), c.horzres) << int(c.kind);
  }
  // 1000 / 120 * 25.4 = 211.7 millimetres, rounded to 212.
  EXPECT_EQ(GetDeviceCaps(&mfc, HORZSIZE), 212);  // 1000 px at 120 dpi
  // A bitmap has no sheet of paper behind it, so its physical width is 0.
  EXPECT_EQ(GetDeviceCaps(bmp.Canvas(), PHYSICALWIDTH), 0);
}

TEST_F(PrinterTest, CanvasFontKeepsItsPointSize) {
  printer_.SetResolution(300);
  // Set before the document begins, to show that BeginDoc keeps the size in points. At 300 dpi, 10
  // points are 10 * 300 / 72 = 41.7 pixels, rounded to 42; the negative height marks character
  // height, by the Windows convention.
  printer_.Canvas()->Font()->SetSize(10);
  printer_.BeginDoc();
  EXPECT_EQ(printer_.Canvas()->Font()->PixelsPerInch(), 300);
  EXPECT_EQ(printer_.Canvas()->Font()->Size(), 10);
  EXPECT_EQ(printer_.Canvas()->Font()->Height(), -42);
  EXPECT_GT(printer_.Canvas()->TextHeight("Ag"), 40);
  printer_.Abort();
}

// A metafile played onto the printer canvas lands scaled on the page.
TEST_F(PrinterTest, MetafilesPrintScaled) {
  TMetafile mf;
  {
    TMetafileCanvas c(&mf);
    c.Brush()->SetColor(clGreen);
    c.FillRect(Rect(0, 0, 96, 48));  // one inch by half an inch on the screen
  }
  printer_.SetResolution(150);
  printer_.BeginDoc();
  const int dpi = GetDeviceCaps(printer_.Canvas(), LOGPIXELSX);
  // Multiplying before dividing keeps the scale exact in integers: 96 * 150 / 96 is 150, while 150
  // / 96 alone would be cut to 1.
  printer_.Canvas()->StretchDraw(Rect(0, 0, mf.Width() * dpi / 96, mf.Height() * dpi / 96), &mf);
  printer_.EndDoc();
  TPdf pdf(file_);
  const TImageData page = pdf.PageImage(pdf.Pages()[0]);
  auto at = [&](int X, int Y) { return page.Pixels[size_t(Y) * page.Width + X] & 0xFFFFFF; };
  // At 150 dpi the drawing covers 150 x 75 pixels, so (149, 74) is its last green pixel and the
  // neighbours to the right and below are white.
  EXPECT_EQ(at(149, 74), 0x008000u);
  EXPECT_EQ(at(150, 74), 0xFFFFFFu);
  EXPECT_EQ(at(149, 75), 0xFFFFFFu);
}

}  // namespace
}  // namespace quor
