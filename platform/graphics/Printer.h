// The printer: documents of pages drawn on a canvas at the printer's resolution and written as a
// PDF file (one page image per page), and the device capabilities of any canvas. Stands on the
// canvas and bitmaps, the streams and zlib.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Graphics.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EPrinter, Exception);

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// Indices of GetDeviceCaps.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;  // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;  // pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;  // printers only: the whole sheet in pixels
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// Values of TECHNOLOGY.
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Opens a document on page 1; raises EPrinter "Printing in progress" when one is open.
  void BeginDoc();
  // Starts the next page, blank; raises EPrinter "Printer is not currently printing" outside a
  // document, as EndDoc does.
  void NewPage();
  // Writes the document to DocumentFileName(). The document is closed even when writing fails
  // (the stream's exception is raised then).
  void EndDoc();
  // Drops the open document without writing anything.
  void Abort();

  bool Printing() const { return printing_; }
  bool Aborted() const { return aborted_; }
  int PageNumber() const { return printing_ ? int(pages_.size()) + 1 : 0; }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& Value) { title_ = Value; }

  // The PDF file EndDoc writes; empty (the default) means DocumentFileName's choice.
  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& Value) { file_name_ = Value; }
  // FileName, or the temporary folder + the title reduced to safe characters ("document" when
  // nothing is left) + ".pdf".
  std::string DocumentFileName() const;

  // The canvas of the current page (kind ckPrinter); outside a document it has no pixels.
  TCanvas* Canvas() const;

  // Printable pixels of a page: the whole sheet, this printer has no margins.
  int PageWidth() const;
  int PageHeight() const;

  // Dots per inch in both directions, default 300; the sheet in 0.1 mm, default A4. These
  // raise EPrinter "Printing in progress" while a document is open.
  int Resolution() const { return dpi_; }
  void SetResolution(int Dpi);
  void SetPaperSize(int WidthTenthMM, int HeightTenthMM);
  TPrinterOrientation Orientation() const { return orientation_; }
  void SetOrientation(TPrinterOrientation Value);

  // The installed printers: one, which writes PDF files. Index -1 chooses the default (0);
  // another index raises EPrinter "Printer index out of range".
  const std::vector<std::string>& Printers() const { return printers_; }
  int PrinterIndex() const { return 0; }
  void SetPrinterIndex(int Value);

  int GetDeviceCaps(int Index) const;

 private:
  class TPageCanvas;
  friend int GetDeviceCaps(const TCanvas* Canvas, int Index);
  void CheckIdle() const;
  void CheckPrinting() const;
  void StartPage();
  void FinishPage();

  std::unique_ptr<TPageCanvas> canvas_;
  std::unique_ptr<TBitmap> page_;
  std::vector<std::vector<uint8_t>> pages_;  // finished pages, compressed RGB rows
  std::vector<std::string> printers_{"PDF File"};
  std::string title_;
  std::string file_name_;
  int dpi_ = 300;
  int paper_width_ = 2100;  // 0.1 mm
  int paper_height_ = 2970;
  TPrinterOrientation orientation_ = poPortrait;
  bool printing_ = false;
  bool aborted_ = false;
};

// The one printer of the process, made on first use.
TPrinter& Printer();

// Capabilities of the device behind Canvas: the printer's for a printer canvas, the reference
// device's for a metafile canvas, the screen's for any other (and for nullptr). Unknown
// indices give 0.
int GetDeviceCaps(const TCanvas* Canvas, int Index);

}  // namespace quor
