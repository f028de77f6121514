// The print dialogs' forms. The print form checks the page range and copies before it closes
// (a message tells what is wrong and the form stays); the setup form reads the printer's
// settings and sets them back only on OK.
#include "platform/ui/PrintDialogs.h"

#include <cstdlib>
#include <iterator>

#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/internal/DialogKit.h"

namespace quor {

namespace {

// Builds the two dialog forms from the current settings, runs them through RunDialog and writes
// the confirmed choice back. Both Execute methods refuse to start while the printer is busy with a
// document. The print form stores its own fields in Take, which serves the OK button and queued
// values alike. The setup form only changes its controls, and Execute calls Store once the dialog
// was accepted. Combo box indexes double as indexes into the tables here, so the lists must be
// filled in table order.
const TPaperSize kPapers[] = {
    {"A4", 2100, 2970}, {"A3", 2970, 4200}, {"A5", 1480, 2100}, {"Letter", 2159, 2794}, {"Legal", 2159, 3556},
};
// Store uses the index chosen in the resolution list to look up this table.
const int kResolutions[] = {72, 150, 300, 600};

// Cuts at each separator and trims the parts. The result holds at least one part, even for empty
// text, which lets TSetupForm::Apply read parts[0] without a size test.
std::vector<std::string> Split(const std::string& S, char Sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The "<=" keeps an empty part after a trailing separator: "a;" has size 2, so start = 2 still
  // runs once and gives "a" and "".
  while (start <= S.size()) {
    const size_t end = std::min(S.find(Sep, start), S.size());
    parts.push_back(Trim(S.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

class TPrintForm : public dialog::TDialogForm {
 public:
  explicit TPrintForm(TPrintDialog* D) : TDialogForm("Print", 360, 222), dialog_(D) {
    MakeLabel("Printer: " + Printer().Printers()[0], 8, 8);
    MakeLabel("Save to &file:", 8, 32);
    file_ = Place(new TEdit(this), "FileEdit", Rect(84, 28, 272, 49));
    file_->SetText(Printer().DocumentFileName());
    auto* range = Place(new TGroupBox(this), "RangeBox", Rect(8, 58, 272, 160));
    range->SetCaption("Print range");
    all_ = Radio(range, "AllRadio", "&All", 20, true);
    selection_ = Radio(range, "SelectionRadio", "S&election", 44, D->Options().Contains(poSelection));
    // Must exist before the two page fields below, because PageField copies its enabled state.
    pages_ = Radio(range, "PagesRadio", "&Pages", 68, D->Options().Contains(poPageNums));
    from_ = PageField(range, "FromEdit", "&from:", 92, D->FromPage());
    to_ = PageField(range, "ToEdit", "&to:", 180, D->ToPage());
    (D->PrintRange() == prSelection ? selection_ : D->PrintRange() == prPageNums ? pages_ : all_)->SetChecked(true);
    MakeLabel("&Copies:", 8, 174);
    copies_ = Place(new TEdit(this), "CopiesEdit", Rect(64, 170, 110, 191));
    copies_->SetText(IntToStr(D->Copies()));
    collate_ = Place(new TCheckBox(this), "CollateCheck", Rect(124, 172, 220, 190));
    collate_->SetCaption("C&ollate");
    collate_->SetChecked(D->Collate());
    TButton* ok = MakeOkCancel(Rect(280, 28, 352, 53), 0, 32);
    // With a result of its own the button would close the form at the click; the handler sets mrOk
    // only after Take has accepted the fields.
    ok->SetModalResult(mrNone);  // checked first
    ok->OnClick = [this](TObject*) {
      if (Take()) SetModalResult(mrOk);
    };
    SetActiveControl(ok);
  }

  // Takes a queued "copies=N;pages=F-T;selection;collate;file=NAME" text into the fields.
  void Apply(const std::string& Value) {
    for (const std::string& part : Split(Value, ';')) {
      // A part without "=" becomes the key as a whole with an empty argument, which is how
      // "selection" and "collate" arrive. Unknown keys are skipped.
      const size_t eq = part.find('=');
      // Only the key is lower-cased, so a file name keeps its case.
      const std::string key = LowerCase(part.substr(0, eq)), arg = eq == std::string::npos ? "" : part.substr(eq + 1);
      if (key == "copies") copies_->SetText(arg);
      else if (key == "file") file_->SetText(arg);
      else if (key == "selection") selection_->SetChecked(true);
      else if (key == "collate") collate_->SetChecked(true);
      else if (key == "pages") {
        // "2-5" fills the fields with 2 and 5; a lone "7" has no dash and goes into both, meaning
        // that single page.
        const size_t dash = arg.find('-');
        pages_->SetChecked(true);
        from_->SetText(arg.substr(0, dash));
        to_->SetText(dash == std::string::npos ? arg : arg.substr(dash + 1));
      }
    }
  }
  // Checks the fields and hands them to the dialog; false (after a message) when they do not do.
  bool Take() {
    const TPrintRange range = pages_->Checked() ? prPageNums : selection_->Checked() ? prSelection : prAllPages;
    // Text that is no number becomes -1, below the lowest page Check accepts. It matters only for
    // a page range, since Check ignores both values otherwise.
    const int from = StrToIntDef(Trim(from_->Text()), -1), to = StrToIntDef(Trim(to_->Text()), -1);
    // Unreadable text becomes 0 copies, which Check refuses.
    const int copies = StrToIntDef(Trim(copies_->Text()), 0);
    std::string problem = dialog_->Check(range, from, to, copies);
    // Looked at only when Check found nothing, so the user gets one message at a time.
    if (problem.empty() && Trim(file_->Text()).empty()) problem = "Enter the name of the PDF file.";
    if (!problem.empty()) {
      MessageDlg(problem, mtWarning, {mbOK});
      return false;
    }
    // Nothing is stored before this point, so a refused OK leaves the dialog's properties and the
    // printer's file name as they were.
    dialog_->SetPrintRange(range);
    // For the other ranges the dialog keeps its earlier page numbers.
    if (range == prPageNums) {
      dialog_->SetFromPage(from);
      dialog_->SetToPage(to);
    }
    dialog_->SetCopies(copies);
    dialog_->SetCollate(collate_->Checked());
    Printer().SetFileName(Trim(file_->Text()));
    return true;
  }

 private:
  TRadioButton* Radio(TWinControl* Box, const std::string& Name, const std::string& Caption, int Y, bool Enabled) {
    auto* r = new TRadioButton(this);
    r->SetName(Name);
    r->SetCaption(Caption);
    r->SetBounds(12, Y, 76, 18);
    r->SetEnabled(Enabled);
    r->SetParent(Box);
    return r;
  }
  TEdit* PageField(TWinControl* Box, const std::string& Name, const std::string& Caption, int X, int Page) {
    auto* l = new TLabel(this);
    l->SetCaption(Caption);
    l->SetLeft(X);
    l->SetTop(70);
    l->SetParent(Box);
    auto* e = new TEdit(this);
    e->SetName(Name);
    e->SetBounds(X + 34, 66, 44, 21);
    // Zero, the dialog's default, means no page was given and shows as an empty field.
    e->SetText(Page > 0 ? IntToStr(Page) : "");
    e->SetEnabled(pages_->Enabled());
    e->SetParent(Box);
    return e;
  }

  // Not owned: the dialog whose Execute holds this form on its stack, so it outlives the form.
  TPrintDialog* dialog_;
  TEdit* file_;
  TRadioButton* all_;
  TRadioButton* selection_;
  TRadioButton* pages_;
  TEdit* from_;
  TEdit* to_;
  TEdit* copies_;
  TCheckBox* collate_;
};

// The paper of the printer's sheet, or -1 for a size the list does not hold.
int CurrentPaper() {
  // The device reports whole millimetres; times 10 they match the 0.1 mm units of kPapers.
  const int w = Printer().GetDeviceCaps(HORZSIZE) * 10;
  const int h = Printer().GetDeviceCaps(VERTSIZE) * 10;
  for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i) {
    const TPaperSize& p = kPapers[i];
    // Allows 1 mm either way to absorb that rounding: a sheet of 216 by 279 mm gives 2160 by 2790,
    // off by 1 and 4 from Letter.
    const bool portrait = std::abs(p.Width - w) <= 10 && std::abs(p.Height - h) <= 10;
    // The same sheet turned on its side; the table holds portrait sizes only.
    const bool landscape = std::abs(p.Width - h) <= 10 && std::abs(p.Height - w) <= 10;
    if (portrait || landscape) return i;
  }
  return -1;
}

// Loads its controls from the printer when built, so a control nobody touches carries the present
// setting back through Store.
class TSetupForm : public dialog::TDialogForm {
 public:
  TSetupForm() : TDialogForm("Printer Setup", 320, 150) {
    MakeLabel("Printer: " + Printer().Printers()[0], 8, 8);
    auto* box = Place(new TGroupBox(this), "OrientationBox", Rect(8, 30, 120, 100));
    box->SetCaption("Orientation");
    portrait_ = Radio(box, "PortraitRadio", "&Portrait", 22);
    landscape_ = Radio(box, "LandscapeRadio", "&Landscape", 44);
    (Printer().Orientation() == poLandscape ? landscape_ : portrait_)->SetChecked(true);
    MakeLabel("Pape&r:", 130, 36);
    paper_ = Place(new TComboBox(this), "PaperCombo", Rect(186, 32, 312, 53));
    paper_->SetStyle(csDropDownList);
    for (const TPaperSize& p : kPapers) paper_->Items()->Add(p.Name);
    // For an unlisted size this passes -1, and Store then leaves the printer's paper alone.
    paper_->SetItemIndex(CurrentPaper());
    MakeLabel("Re&solution:", 130, 70);
    dpi_ = Place(new TComboBox(this), "ResolutionCombo", Rect(186, 66, 312, 87));
    dpi_->SetStyle(csDropDownList);
    for (int r : kResolutions) {
      dpi_->Items()->Add(IntToStr(r) + " dpi");
      // The entry just added is the last one, hence Count() - 1. A resolution outside the table
      // selects nothing here.
      if (r == Printer().Resolution()) dpi_->SetItemIndex(dpi_->Items()->Count() - 1);
    }
    MakeOkCancel(Rect(164, 116, 236, 141), 76, 0);
    SetActiveControl(paper_);
  }

  // Takes a queued "orientation;paper;dpi" text; false when a part names nothing offered.
  bool Apply(const std::string& Value) {
    const std::vector<std::string> parts = Split(Value, ';');
    if (!parts[0].empty()) {
      if (!SameText(parts[0], "landscape") && !SameText(parts[0], "portrait")) return false;
      (SameText(parts[0], "landscape") ? landscape_ : portrait_)->SetChecked(true);
    }
    // Parts missing at the end count like empty ones, so "landscape" alone is a full value.
    if (parts.size() > 1 && !parts[1].empty()) {
      const int i = paper_->Items()->IndexOf(parts[1]);
      // Earlier parts may already have changed the controls, but the printer stays untouched
      // because Execute stores only after success.
      if (i < 0) return false;
      paper_->SetItemIndex(i);
    }
    if (parts.size() > 2 && !parts[2].empty()) {
      // The list entries carry the unit, so "600" is looked up as "600 dpi".
      const int i = dpi_->Items()->IndexOf(parts[2] + " dpi");
      if (i < 0) return false;
      dpi_->SetItemIndex(i);
    }
    return true;
  }
  void Store() const {
    TPrinter& p = Printer();
    p.SetOrientation(landscape_->Checked() ? poLandscape : poPortrait);
    if (paper_->ItemIndex() >= 0)
      p.SetPaperSize(kPapers[paper_->ItemIndex()].Width, kPapers[paper_->ItemIndex()].Height);
    if (dpi_->ItemIndex() >= 0) p.SetResolution(kResolutions[dpi_->ItemIndex()]);
  }

 private:
  TRadioButton* Radio(TWinControl* Box, const std::string& Name, const std::string& Caption, int Y) {
    auto* r = new TRadioButton(this);
    r->SetName(Name);
    r->SetCaption(Caption);
    r->SetBounds(12, Y, 96, 18);
    r->SetParent(Box);
    return r;
  }

  TRadioButton* portrait_;
  TRadioButton* landscape_;
  TComboBox* paper_;
  TComboBox* dpi_;
};

}  // namespace

// Hands out the static table itself, which the caller must not free, and puts its length in Count.
const TPaperSize* PaperSizes(int& Count) {
  Count = static_cast<int>(std::size(kPapers));
  return kPapers;
}

// Returns the first problem found, copies before pages. The file name is tested in
// TPrintForm::Take.
std::string TPrintDialog::Check(TPrintRange Range, int From, int To, int ACopies) const {
  if (ACopies < 1 || ACopies > 9999) return "Enter a number of copies between 1 and 9999.";
  if (Range != prPageNums) return "";
  // Page numbers start at 1 even when MinPage is left at 0.
  const int lo = std::max(1, min_page_);
  const int hi = max_page_ > 0 ? max_page_ : INT32_MAX;
  // Both ends are tested: with pages 1 to 10 allowed, 3 to 12 fails on To. Equal ends pass as a
  // single page.
  if (From < lo || To < lo || From > hi || To > hi)
    return "This value is not within the page range.\nEnter a number between " + IntToStr(lo) +
           (max_page_ > 0 ? " and " + IntToStr(hi) : std::string(" and up")) + ".";
  if (From > To) return "The first page comes after the last.";
  return "";
}

bool TPrintDialog::Execute() {
  last_error_ = 0;
  if (Printer().Printing()) {
    last_error_ = PDERR_INITFAILURE;
    return false;
  }
  TPrintForm form(this);
  // A queued value goes through Apply and then the same Take as the OK button, so it meets the
  // same checks and is stored in the same way.
  return RunDialog(form, "PrintDialog", "", [&](const std::string& Value) {
    form.Apply(Value);
    return form.Take();
  });
}

bool TPrinterSetupDialog::Execute() {
  last_error_ = 0;
  if (Printer().Printing()) {
    last_error_ = PDERR_INITFAILURE;
    return false;
  }
  // Created after the busy test, as its constructor reads the printer's settings.
  TSetupForm form;
  const bool ok = RunDialog(form, "PrinterSetupDialog", "", [&](const std::string& Value) {
    return form.Apply(Value);
  });
  if (ok) form.Store();
  return ok;
}

}  // namespace quor
