// The print and printer-setup dialogs for the PDF printer (platform/graphics/Printer): the print
// dialog asks for the range, copies and the PDF file; the setup dialog for orientation, paper
// and resolution, which it sets on Printer() when confirmed. Headless, a queued value carries
// the choice (see each class).
#pragma once

#include <cstdint>

#include "platform/core/Set.h"
#include "platform/graphics/Printer.h"
#include "platform/ui/CommonDialog.h"

namespace quor {

// Printer() was busy with a document, so its settings could not be offered.
inline constexpr int PDERR_INITFAILURE = 0x1006;

enum TPrintRange : uint8_t { prAllPages, prSelection, prPageNums };
// Which range choices besides "All" the print dialog enables.
enum TPrintDialogOption : uint8_t { poPageNums, poSelection };
using TPrintDialogOptions = TSet<TPrintDialogOption>;

// A queued value is a list of "copies=N", "pages=F-T", "selection", "collate" and
// "file=NAME" separated by ";".
class TPrintDialog : public TCommonDialog {
 public:
  explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

  int Copies() const { return copies_; }
  void SetCopies(int Value) { copies_ = Value; }
  bool Collate() const { return collate_; }
  void SetCollate(bool Value) { collate_ = Value; }
  int FromPage() const { return from_page_; }
  void SetFromPage(int Value) { from_page_ = Value; }
  int ToPage() const { return to_page_; }
  void SetToPage(int Value) { to_page_ = Value; }
  // The pages the user may name; MaxPage 0 means no upper limit.
  int MinPage() const { return min_page_; }
  void SetMinPage(int Value) { min_page_ = Value; }
  int MaxPage() const { return max_page_; }
  void SetMaxPage(int Value) { max_page_ = Value; }
  TPrintRange PrintRange() const { return print_range_; }
  void SetPrintRange(TPrintRange Value) { print_range_ = Value; }
  TPrintDialogOptions Options() const { return options_; }
  void SetOptions(TPrintDialogOptions Value) { options_ = Value; }

  // On OK the PDF file goes to Printer().SetFileName.
  bool Execute() override;

  // "" when the range, copies and the file are acceptable, else the message that says why.
  std::string Check(TPrintRange Range, int From, int To, int ACopies) const;

 private:
  int copies_ = 1;
  bool collate_ = false;
  int from_page_ = 0, to_page_ = 0, min_page_ = 0, max_page_ = 0;
  TPrintRange print_range_ = prAllPages;
  TPrintDialogOptions options_;
};

// A queued value is "orientation;paper;dpi" ("landscape;Letter;600"); an empty part keeps the
// printer's setting.
class TPrinterSetupDialog : public TCommonDialog {
 public:
  explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;
};

// The paper sizes the setup dialog offers, in 0.1 mm, portrait.
struct TPaperSize {
  const char* Name;
  int Width, Height;
};
const TPaperSize* PaperSizes(int& Count);

}  // namespace quor
