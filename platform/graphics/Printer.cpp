// The PDF printer: each page is a bitmap at the printer's resolution, compressed when the page
// ends; EndDoc writes the pages as full-page images of a PDF document.
#include "platform/graphics/Printer.h"

#include <zlib.h>

#include <algorithm>

#include "platform/core/SafeSave.h"
#include "platform/core/Streams.h"
#include "platform/core/System.h"
#include "platform/core/Utf8.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Screen.h"

namespace quor {

namespace {

const char* const kNotPrinting = "Printer is not currently printing";
const char* const kPrinting = "Printing in progress";

// Pixels of Length tenths of a millimetre at Dpi, rounded.
int TenthMMToPixels(int Length, int Dpi) { return int((int64_t(Length) * Dpi + 127) / 254); }

// Capabilities of a raster device of Width x Height pixels at Ppi: a printer, or a display-like
// device (the screen, a metafile's reference device), which has no sheet and 32-bit pixels.
int RasterCaps(int Index, int Width, int Height, int Ppi, bool Printer) {
  switch (Index) {
    case TECHNOLOGY:
      return Printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
      return int((int64_t(Width) * 254 + Ppi * 5) / (Ppi * 10));
    case VERTSIZE:
      return int((int64_t(Height) * 254 + Ppi * 5) / (Ppi * 10));
    case HORZRES:
      return Width;
    case VERTRES:
      return Height;
    case PHYSICALWIDTH:
      return Printer ? Width : 0;
    case PHYSICALHEIGHT:
      return Printer ? Height : 0;
    case BITSPIXEL:
      return Printer ? 24 : 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return Ppi;
    default:
      return 0;
  }
}

// A non-negative decimal with up to four places and no locale: PDF wants '.'.
std::string Decimal(int64_t Numerator, int64_t Denominator) {
  const int64_t scaled = (Numerator * 10000 + Denominator / 2) / Denominator;
  std::string s = std::to_string(scaled / 10000);
  std::string frac = std::to_string(scaled % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) s += "." + frac;
  return s;
}

// A PDF text string: UTF-16BE with its byte-order mark, in hex so that nothing needs escaping.
std::string PdfText(const std::string& Utf8) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "<FEFF";
  auto unit = [&](uint32_t u) {
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 15];
  };
  for (size_t i = 0; i < Utf8.size();) {
    int cp = Utf8DecodeNext(Utf8, i);
    if (cp < 0) cp = 0xFFFD;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (uint32_t(cp) >> 10));
      unit(0xDC00 + (uint32_t(cp) & 0x3FF));
    } else {
      unit(uint32_t(cp));
    }
  }
  return out + ">";
}

// The page's pixels as zlib-compressed 8-bit RGB rows, top row first, each row led by the byte 0
// (the PNG predictor "none"), so that the stream is also what a PNG file's image data holds.
std::vector<uint8_t> CompressPage(const TBitmap& Page) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw EOutOfMemory("Out of memory");
  struct TEnd {
    z_stream& Z;
    ~TEnd() { deflateEnd(&Z); }
  } end{z};
  std::vector<uint8_t> out;
  std::vector<uint8_t> row(size_t(Page.Width()) * 3 + 1, 0);
  uint8_t chunk[1 << 16];
  for (int y = 0; y <= Page.Height(); ++y) {
    const bool last = y == Page.Height();
    if (!last) {
      const uint32_t* src = Page.ScanLine(y);
      for (int x = 0; x < Page.Width(); ++x) {
        row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 16);
        row[size_t(x) * 3 + 2] = uint8_t(src[x] >> 8);
        row[size_t(x) * 3 + 3] = uint8_t(src[x]);
      }
    }
    z.next_in = row.data();
    z.avail_in = last ? 0 : uInt(row.size());
    int rc;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) throw EPrinter("Cannot compress the page");
      out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
  }
  return out;
}

// Collects the objects of a PDF file and their offsets for the cross-reference table.
class TPdfWriter {
 public:
  explicit TPdfWriter(TStream& Out) : out_(Out) { Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

  // Object numbers start at 1; objects must be written in order.
  void Object(int Number, const std::string& Body) {
    Begin(Number);
    Put(Body + "\nendobj\n");
  }
  void Stream(int Number, const std::string& Dictionary, const uint8_t* Data, size_t Size) {
    Begin(Number);
    Put("<< " + Dictionary + " /Length " + std::to_string(Size) + " >>\nstream\n");
    out_.WriteBuffer(Data, int64_t(Size));
    at_ += int64_t(Size);
    Put("\nendstream\nendobj\n");
  }
  void Finish(int Root, int Info) {
    const int64_t xref = at_;
    const int count = int(offsets_.size()) + 1;
    Put("xref\n0 " + std::to_string(count) + "\n0000000000 65535 f \n");
    for (int64_t o : offsets_) {
      std::string n = std::to_string(o);
      Put(std::string(10 - n.size(), '0') + n + " 00000 n \n");
    }
    Put("trailer\n<< /Size " + std::to_string(count) + " /Root " + std::to_string(Root) +
        " 0 R /Info " + std::to_string(Info) + " 0 R >>\nstartxref\n" + std::to_string(xref) +
        "\n%%EOF\n");
  }

 private:
  void Begin(int Number) {
    offsets_.push_back(at_);
    Put(std::to_string(Number) + " 0 obj\n");
  }
  void Put(const std::string& S) {
    out_.WriteBuffer(S.data(), int64_t(S.size()));
    at_ += int64_t(S.size());
  }
  TStream& out_;
  int64_t at_ = 0;
  std::vector<int64_t> offsets_;
};

// The PDF of the compressed pages, each W x H pixels at Dpi.
void WriteDocument(TStream& File, const std::vector<std::vector<uint8_t>>& Pages, int W, int H,
                   int Dpi, const std::string& Title) {
  // Objects: 1 catalogue, 2 page tree, 3 information, then page, contents and image per page.
  const int n = int(Pages.size());
  TPdfWriter pdf(File);
  pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < n; ++i) kids += (i ? " " : "") + std::to_string(4 + 3 * i) + " 0 R";
  pdf.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
  pdf.Object(3, "<< /Title " + PdfText(Title) + " /Producer (quor) >>");
  const std::string pw = Decimal(int64_t(W) * 72, Dpi), ph = Decimal(int64_t(H) * 72, Dpi);
  for (int i = 0; i < n; ++i) {
    const int page = 4 + 3 * i;
    pdf.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pw + " " + ph +
                         "] /Resources << /XObject << /Im0 " + std::to_string(page + 2) +
                         " 0 R >> >> /Contents " + std::to_string(page + 1) + " 0 R >>");
    const std::string draw = "q " + pw + " 0 0 " + ph + " 0 0 cm /Im0 Do Q\n";
    pdf.Stream(page + 1, "", reinterpret_cast<const uint8_t*>(draw.data()), draw.size());
    pdf.Stream(page + 2,
               "/Type /XObject /Subtype /Image /Width " + std::to_string(W) + " /Height " +
                   std::to_string(H) +
                   " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"
                   " /DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns " +
                   std::to_string(W) + " >>",
               Pages[size_t(i)].data(), Pages[size_t(i)].size());
  }
  pdf.Finish(1, 3);
}

}  // namespace

// The canvas of the page being printed; its kind tells drawing code that it prints.
class TPrinter::TPageCanvas : public TCanvas {
 public:
  explicit TPageCanvas(const TPrinter* Owner) : TCanvas(ckPrinter), owner_(Owner) {}
  const TPrinter* Owner() const { return owner_; }

 private:
  const TPrinter* owner_;
};

TPrinter::TPrinter()
    : canvas_(std::make_unique<TPageCanvas>(this)), page_(std::make_unique<TBitmap>()) {}

TPrinter::~TPrinter() = default;

TCanvas* TPrinter::Canvas() const { return canvas_.get(); }

void TPrinter::CheckIdle() const {
  if (printing_) throw EPrinter(kPrinting);
}

void TPrinter::CheckPrinting() const {
  if (!printing_) throw EPrinter(kNotPrinting);
}

int TPrinter::PageWidth() const {
  return TenthMMToPixels(orientation_ == poPortrait ? paper_width_ : paper_height_, dpi_);
}

int TPrinter::PageHeight() const {
  return TenthMMToPixels(orientation_ == poPortrait ? paper_height_ : paper_width_, dpi_);
}

void TPrinter::SetResolution(int Dpi) {
  CheckIdle();
  if (Dpi < 36 || Dpi > 2400) throw EPrinter("Invalid printer resolution");
  dpi_ = Dpi;
}

void TPrinter::SetPaperSize(int WidthTenthMM, int HeightTenthMM) {
  CheckIdle();
  // Up to a metre a side keeps a page bitmap within the image limits at common resolutions.
  if (WidthTenthMM < 100 || HeightTenthMM < 100 || WidthTenthMM > 10000 || HeightTenthMM > 10000)
    throw EPrinter("Invalid paper size");
  paper_width_ = WidthTenthMM;
  paper_height_ = HeightTenthMM;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  CheckIdle();
  orientation_ = Value;
}

void TPrinter::SetPrinterIndex(int Value) {
  if (Value < -1 || Value >= int(printers_.size())) throw EPrinter("Printer index out of range");
}

std::string TPrinter::DocumentFileName() const {
  if (!file_name_.empty()) return file_name_;
  // The title may come from anywhere: only plain characters reach the file name.
  std::string name;
  for (char c : title_) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == ' ' || c == '.';
    name += plain ? c : '_';
  }
  name.erase(0, name.find_first_not_of(". "));
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.find_first_not_of('_') == std::string::npos) name = "document";
  return GetTempDir() + name.substr(0, 100) + ".pdf";
}

void TPrinter::BeginDoc() {
  CheckIdle();
  pages_.clear();
  printing_ = true;
  aborted_ = false;
  // Fonts keep their point size and get the printer's pixels.
  TFont* font = canvas_->Font();
  const int size = font->Size();
  font->SetPixelsPerInch(dpi_);
  font->SetSize(size);
  StartPage();
}

void TPrinter::StartPage() {
  page_->SetSize(0, 0);
  page_->Canvas()->Brush()->SetColor(clWhite);
  page_->SetSize(PageWidth(), PageHeight());
  canvas_->SetTarget(page_->Surface());
  canvas_->ResetClipRect();
  canvas_->MoveTo(0, 0);
}

void TPrinter::FinishPage() { pages_.push_back(CompressPage(*page_)); }

void TPrinter::NewPage() {
  CheckPrinting();
  FinishPage();
  StartPage();
}

void TPrinter::Abort() {
  CheckPrinting();
  printing_ = false;
  aborted_ = true;
  canvas_->ClearTarget();
  page_->SetSize(0, 0);
  pages_.clear();
}

void TPrinter::EndDoc() {
  CheckPrinting();
  FinishPage();
  std::vector<std::vector<uint8_t>> pages;
  pages.swap(pages_);
  printing_ = false;
  canvas_->ClearTarget();
  const int w = page_->Width(), h = page_->Height();
  page_->SetSize(0, 0);

  // Written whole or not at all: a failed write leaves an earlier document of that name alone.
  SaveFileSafely(DocumentFileName(),
                 [&](TStream& File) { WriteDocument(File, pages, w, h, dpi_, title_); });
}

int TPrinter::GetDeviceCaps(int Index) const {
  return RasterCaps(Index, PageWidth(), PageHeight(), dpi_, true);
}

TPrinter& Printer() {
  static TPrinter printer;
  return printer;
}

int GetDeviceCaps(const TCanvas* Canvas, int Index) {
  if (Canvas && Canvas->Kind() == ckPrinter) {
    if (auto* page = dynamic_cast<const TPrinter::TPageCanvas*>(Canvas))
      return page->Owner()->GetDeviceCaps(Index);
  }
  if (Canvas && Canvas->Kind() == ckMetafile) {
    if (auto* mf = dynamic_cast<const TMetafileCanvas*>(Canvas)) {
      const TReferenceDevice ref = mf->Reference();
      return RasterCaps(Index, ref.Width, ref.Height, ref.PixelsPerInch, false);
    }
  }
  return RasterCaps(Index, Screen().Width(), Screen().Height(), Screen().PixelsPerInch(), false);
}

}  // namespace quor
