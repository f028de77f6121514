// The font dialog's form: a name field over the family list, the style and size lists with
// their fields, the effects and a sample. Typing a name or a size selects the nearest entry;
// a size outside the allowed range is refused with a message and keeps the form up.
#include "platform/ui/FontDialog.h"

#include <algorithm>

#include "platform/core/ScopeGuard.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Theme.h"
#include "platform/ui/internal/DialogKit.h"

namespace quor {

namespace {

using dialog::TNameList;

// The position is a code: bold counts 2 and italic 1, so index 3 is "Bold Italic". Load and Apply
// build the index this way and Update takes it apart, so a new order here must change all three.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
// These sizes are only suggestions. The size field also takes others, such as 13, as long as
// SizeAllowed finds them in range.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The sample text in the chosen font, centred in an etched frame.
class TFontSample : public TCustomControl {
 public:
  explicit TFontSample(TComponent* AOwner) : TCustomControl(AOwner) { sample_.Assign(Font()); }
  TFont* Sample() { return &sample_; }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    theme::FillSolid(c, ClientRect(), clBtnFace);
    theme::EtchedFrame(c, ClientRect());
    // The sample's font goes on the canvas before the text is measured, so that the centring uses
    // the chosen font. The clear brush keeps the text from painting a box over the background.
    c->Font()->Assign(&sample_);
    c->Brush()->SetStyle(bsClear);
    const std::string text = "AaBbYyZz";
    c->TextOut((Width() - c->TextWidth(text)) / 2, (Height() - c->TextHeight(text)) / 2, text);
    c->Brush()->SetStyle(bsSolid);
  }

 private:
  TFont sample_;
};

// The fields, lists and check boxes are the input, and the font inside the sample control is the
// result. Load fills everything from the dialog's font, then list choices pass through Sync and
// typed text through Typed. Both end in Update, which rewrites the sample font that Chosen
// returns.
class TFontForm : public dialog::TDialogForm {
 public:
  TFontForm(TFontDialog* Dialog) : TDialogForm("Font", 424, 268), dialog_(Dialog) {
    MakeLabel("&Font:", 8, 8);
    name_ = Place(new TEdit(this), "FontNameEdit", Rect(8, 24, 160, 45));
    families_ = Place(new TNameList(this), "FontList", Rect(8, 48, 160, 164));
    families_->SetItems(Screen().Fonts());
    MakeLabel("Font st&yle:", 168, 8);
    style_name_ = Place(new TEdit(this), "StyleEdit", Rect(168, 24, 268, 45));
    style_name_->SetReadOnly(true);
    styles_ = Place(new TNameList(this), "StyleList", Rect(168, 48, 268, 164));
    styles_->SetItems({std::begin(kStyles), std::end(kStyles)});
    MakeLabel("&Size:", 276, 8);
    size_ = Place(new TEdit(this), "SizeEdit", Rect(276, 24, 336, 45));
    sizes_ = Place(new TNameList(this), "SizeList", Rect(276, 48, 336, 164));
    std::vector<std::string> sizes;
    for (int s : kSizes) sizes.push_back(IntToStr(s));
    sizes_->SetItems(sizes);
    underline_ = Place(new TCheckBox(this), "UnderlineCheck", Rect(8, 176, 120, 196));
    underline_->SetCaption("&Underline");
    strike_ = Place(new TCheckBox(this), "StrikeOutCheck", Rect(8, 200, 120, 220));
    strike_->SetCaption("Stri&keout");
    MakeLabel("Sample", 168, 172);
    sample_ = Place(new TFontSample(this), "Sample", Rect(168, 188, 336, 258));
    TButton* ok = MakeOkCancel(Rect(344, 24, 416, 49), 0, 32);
    ok->SetModalResult(mrNone);  // the size is checked first
    ok->OnClick = [this](TObject*) {
      if (SizeAllowed()) SetModalResult(mrOk);
    };
    // Loading comes before wiring, so filling the controls raises none of the handlers that Wire
    // sets.
    Load(Dialog->Font());
    Wire();
    SetActiveControl(name_);
  }

  // Takes a queued "Family;Size;Styles" text; false when it names no size the dialog allows.
  bool Apply(const std::string& Value) {
    // "Arial;12;BU" has its separators at 5 and 8, which gives the name "Arial", the size "12" and
    // the flags "BU": style index 2 with underline checked. "Arial" alone leaves size and styles
    // as loaded, while "Arial;12" has empty flags and so clears all four effects.
    const size_t a = Value.find(';');
    name_->SetText(Value.substr(0, a));
    if (a != std::string::npos) {
      const size_t b = Value.find(';', a + 1);
      size_->SetText(Value.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
      const std::string flags = b == std::string::npos ? "" : UpperCase(Value.substr(b + 1));
      const bool bold = flags.find('B') != std::string::npos, italic = flags.find('I') != std::string::npos;
      styles_->Choose((bold ? 2 : 0) + (italic ? 1 : 0));
      underline_->SetChecked(flags.find('U') != std::string::npos);
      strike_->SetChecked(flags.find('S') != std::string::npos);
    }
    // A successful check also runs Update, so the sample font matches the fields before the caller
    // reads Chosen.
    return SizeAllowed();
  }
  TFont* Chosen() { return sample_->Sample(); }

 private:
  void Load(TFont* F) {
    const TFlagScope busy(syncing_);
    // A name that is not installed shows as the family that draws it, which the list holds.
    std::string shown = F->Name();
    const int listed = families_->Find(shown);
    // A hit from Find is not enough, because it may be merely the nearest entry. The name must
    // match in full, ignoring case, to count as installed.
    if (listed < 0 || !AnsiSameText(families_->Items()[listed], shown))
      shown = fontengine::ResolveFontFamily(shown);
    name_->SetText(shown);
    families_->Show(families_->Find(shown));
    const bool bold = F->Style().Contains(fsBold), italic = F->Style().Contains(fsItalic);
    styles_->Show((bold ? 2 : 0) + (italic ? 1 : 0));
    style_name_->SetText(kStyles[styles_->ItemIndex()]);
    size_->SetText(IntToStr(F->Size()));
    sizes_->Show(sizes_->Find(size_->Text()));
    underline_->SetChecked(F->Style().Contains(fsUnderline));
    strike_->SetChecked(F->Style().Contains(fsStrikeOut));
    // The whole font is taken over, not just what the form can edit. Update later changes name,
    // size and style only, so the other attributes pass through to the result.
    sample_->Sample()->Assign(F);
  }
  void Wire() {
    families_->OnSelect = [this](TObject*) { Sync(name_, families_); };
    sizes_->OnSelect = [this](TObject*) { Sync(size_, sizes_); };
    styles_->OnSelect = [this](TObject*) { Sync(style_name_, styles_); };
    name_->OnChange = [this](TObject*) { Typed(name_, families_); };
    size_->OnChange = [this](TObject*) { Typed(size_, sizes_); };
    underline_->OnClick = [this](TObject*) { Update(); };
    strike_->OnClick = [this](TObject*) { Update(); };
  }
  // A list's choice goes into its field.
  void Sync(TEdit* Field, TNameList* List) {
    {
      // While the flag is up, Typed ignores the change this text causes. Otherwise the field would
      // search the list that has just filled it. The flag drops before Update runs.
      const TFlagScope busy(syncing_);
      Field->SetText(List->Items()[List->ItemIndex()]);
    }
    Update();
  }
  // A typed field selects the nearest entry of its list.
  void Typed(TEdit* Field, TNameList* List) {
    if (syncing_) return;
    List->Show(List->Find(Field->Text()));
    Update();
  }
  // The sample follows the fields; a family that is not installed keeps the typed name.
  void Update() {
    TFont* f = sample_->Sample();
    const int family = families_->Find(name_->Text());
    // A match takes the list's spelling, so a typed "arial" becomes "Arial".
    f->SetName(family >= 0 && AnsiSameText(families_->Items()[family], name_->Text())
                   ? families_->Items()[family] : Trim(name_->Text()));
    int size = 0;
    // An empty or non-numeric field leaves the sample at its last size. The dialog's limits are
    // not applied here, only in SizeAllowed.
    if (TryStrToInt(Trim(size_->Text()), size) && size > 0) f->SetSize(size);
    TFontStyles st;
    if (styles_->ItemIndex() >= 2) st.Include(fsBold);
    // With nothing selected the index is -1, and -1 % 2 is -1 in C++, so neither bold nor italic
    // is set.
    if (styles_->ItemIndex() % 2 == 1) st.Include(fsItalic);
    if (underline_->Checked()) st.Include(fsUnderline);
    if (strike_->Checked()) st.Include(fsStrikeOut);
    f->SetStyle(st);
    sample_->Invalidate();
  }
  bool SizeAllowed() {
    int size = 0;
    // A minimum of 0 becomes 1 and a maximum of 0 becomes 1638, so limits of 8 and 0 allow 8 to
    // 1638.
    const int lo = std::max(1, dialog_->MinFontSize());
    const int hi = dialog_->MaxFontSize() > 0 ? dialog_->MaxFontSize() : 1638;
    if (TryStrToInt(Trim(size_->Text()), size) && size >= lo && size <= hi) {
      Update();
      return true;
    }
    MessageDlg("Size must be between " + IntToStr(lo) + " and " + IntToStr(hi) + ".", mtWarning, {mbOK});
    return false;
  }

  TFontDialog* dialog_;
  TEdit* name_;
  TEdit* style_name_;
  TEdit* size_;
  TNameList* families_;
  TNameList* styles_;
  TNameList* sizes_;
  TCheckBox* underline_;
  TCheckBox* strike_;
  TFontSample* sample_;
  bool syncing_ = false;
};

}  // namespace

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), font_(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  last_error_ = 0;
  TFontForm form(this);
  // An empty queued value accepts the font just as Load put it into the form.
  const bool ok = RunDialog(form, "FontDialog", font_->Name(),
                            [&](const std::string& Value) { return Value.empty() || form.Apply(Value); });
  // Chosen points into the form's sample control, so the font is copied while the form still
  // exists.
  if (ok) font_->Assign(form.Chosen());
  return ok;
}

}  // namespace quor
