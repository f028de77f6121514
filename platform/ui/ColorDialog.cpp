// The colour dialog's form. Swatches are cells of a small grid control: a click or the arrow
// keys pick one, and the picked colour fills the preview and the three fields; typing in a
// field changes the colour.
#include "platform/ui/ColorDialog.h"

#include <algorithm>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/core/ScopeGuard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Theme.h"
#include "platform/ui/internal/DialogKit.h"

namespace quor {

namespace {

// Builds the colour form and runs it, with color_ as the one current colour. Swatch picks, the
// starting colour and text given to RunDialog go through Choose, which fills the preview and
// fields and frames the matching basic swatch. Typing goes through FieldsChanged instead, and
// syncing_ stops Choose's own field updates from coming back as typing. Execute lets the form edit
// a copy of the custom colours and takes over colour and list only when the dialog is accepted.
constexpr int kCustomSlots = 16;

// The classic 48 basic colours, row by row ($00BBGGRR).
const TColor kBasic[48] = {
    0x8080FF, 0x80FFFF, 0x80FF80, 0x80FF00, 0xFFFF80, 0xFF8000, 0xC080FF, 0xFF80FF,
    0x0000FF, 0x00FFFF, 0x00FF80, 0x40FF00, 0xFFFF00, 0xC08000, 0xC08080, 0xFF00FF,
    0x404080, 0x4080FF, 0x00FF00, 0x808000, 0x804000, 0xFF8080, 0x400080, 0x8000FF,
    0x000080, 0x0080FF, 0x008000, 0x408000, 0xFF0000, 0xA00000, 0x800080, 0xFF0080,
    0x000040, 0x004080, 0x004000, 0x404000, 0x800000, 0x400000, 0x400040, 0x800040,
    0x000000, 0x008080, 0x408080, 0x808080, 0x808040, 0xC0C0C0, 0x400040, 0xFFFFFF,
};

// Slot 0 is ColorA and slot 15 is ColorP; these are the names under which the custom list keeps
// its values.
std::string SlotName(int Slot) { return std::string("Color") + static_cast<char>('A' + Slot); }

// A grid of colour swatches, 8 across; the picked one framed, with a focus rectangle while
// the grid has the focus. Picking raises OnSelect.
class TSwatchGrid : public TCustomControl {
 public:
  static constexpr int kCols = 8, kW = 22, kH = 20;
  TSwatchGrid(TComponent* AOwner, std::vector<TColor> Colors) : TCustomControl(AOwner), colors_(std::move(Colors)) {
    SetTabStop(true);
  }
  // The index is not checked. The OnSelect handlers may pass Picked() because Pick has just
  // clamped it into range.
  TColor Colors(int I) const { return colors_[I]; }
  void SetColors(int I, TColor C) { colors_[I] = C; Invalidate(); }
  int Picked() const { return picked_; }
  void Pick(int I) {
    // Stepping left from cell 0 stays at 0 and still raises OnSelect. The grid must hold at least
    // one colour, since clamp needs an upper bound not below 0.
    picked_ = std::clamp(I, 0, static_cast<int>(colors_.size()) - 1);
    Invalidate();
    if (OnSelect) OnSelect(this);
  }
  // Frames the swatch of colour C, or none when it is not there (nothing is raised).
  void Show(TColor C) {
    // A colour that is in the grid twice frames its first cell.
    auto it = std::find(colors_.begin(), colors_.end(), C);
    picked_ = it == colors_.end() ? -1 : static_cast<int>(it - colors_.begin());
    Invalidate();
  }
  TNotifyEvent OnSelect;

 protected:
  // Cell 10 is column 2 of row 1, so its corner is at (44, 20). MouseDown does the reverse sum.
  TRect Cell(int I) const { return Bounds(I % kCols * kW, I / kCols * kH, kW, kH); }
  void Paint() override {
    TCanvas* c = Canvas();
    theme::FillSolid(c, ClientRect(), clBtnFace);
    for (int i = 0; i < static_cast<int>(colors_.size()); ++i) {
      TRect r = Cell(i);
      InflateRect(r, -2, -2);
      if (i == picked_) {
        c->Brush()->SetColor(clBlack);
        c->FrameRect(Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2));
      }
      theme::SunkenEdge(c, r);
      theme::FillSolid(c, r, colors_[i]);
      if (i == picked_ && Focused()) c->DrawFocusRect(Cell(i));
    }
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    if (CanFocus()) SetFocus();
    const int i = Y / kH * kCols + X / kW;
    // The point (50, 25) gives 25 / 20 * 8 + 50 / 22 = 10. Without the X test, a click right of
    // the last column would count as the first cell of the next row.
    if (Button == mbLeft && X < kCols * kW && i < static_cast<int>(colors_.size())) Pick(i);
    TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    TCustomControl::KeyDown(Key, Shift);
    // With nothing picked the arrows start from cell 0. Left and right run on across row ends, so
    // left from 8 gives 7; up and down stop at the edge but still use up the key.
    const int at = std::max(picked_, 0);
    switch (Key) {
      case VK_LEFT: Pick(at - 1); break;
      case VK_RIGHT: Pick(at + 1); break;
      case VK_UP: if (at >= kCols) Pick(at - kCols); break;
      case VK_DOWN: if (at + kCols < static_cast<int>(colors_.size())) Pick(at + kCols); break;
      default: return;
    }
    Key = 0;
  }
  // The focus rectangle depends on Focused(), so gaining or losing the focus needs a repaint.
  void DoEnter() override { Invalidate(); TCustomControl::DoEnter(); }
  void DoExit() override { Invalidate(); TCustomControl::DoExit(); }

 private:
  std::vector<TColor> colors_;
  int picked_ = -1;
};

// A colour from the text of the custom slot; white when it is missing or unreadable.
TColor SlotColor(TStrings* Custom, int Slot) {
  int64_t v = 0;
  const std::string text = Custom->Values(SlotName(Slot));
  // The $ prefix makes the text parse as hexadecimal: FF8000 becomes 0xFF8000, while a value above
  // FFFFFF falls back to white.
  return !text.empty() && TryStrToInt64("$" + text, v) && v >= 0 && v <= 0xFFFFFF ? static_cast<TColor>(v)
                                                                                : clWhite;
}

class TColorForm : public dialog::TDialogForm {
 public:
  TColorForm(TColor Start, TStrings* Custom) : TDialogForm("Color", 330, 222), custom_(Custom) {
    MakeLabel("&Basic colors:", 8, 6);
    basic_ = Place(new TSwatchGrid(this, std::vector<TColor>(std::begin(kBasic), std::end(kBasic))),
                   "BasicColors", Bounds(8, 22, 8 * TSwatchGrid::kW, 6 * TSwatchGrid::kH));
    MakeLabel("&Custom colors:", 8, 148);
    std::vector<TColor> slots;
    for (int i = 0; i < kCustomSlots; ++i) slots.push_back(SlotColor(Custom, i));
    custom_grid_ = Place(new TSwatchGrid(this, slots), "CustomColors",
                         Bounds(8, 164, 8 * TSwatchGrid::kW, 2 * TSwatchGrid::kH));
    preview_ = Place(new TPanel(this), "Preview", Bounds(190, 22, 132, 50));
    preview_->SetBevelOuter(bvLowered);
    const char* captions[] = {"&Red:", "&Green:", "Bl&ue:"};
    const char* names[] = {"RedEdit", "GreenEdit", "BlueEdit"};
    for (int k = 0; k < 3; ++k) {
      MakeLabel(captions[k], 190, 86 + k * 26);
      fields_[k] = Place(new TEdit(this), names[k], Bounds(246, 82 + k * 26, 76, 21));
      fields_[k]->SetMaxLength(3);
      fields_[k]->OnChange = [this](TObject*) { FieldsChanged(); };
    }
    auto* add = Place(new TButton(this), "AddCustomButton", Bounds(190, 164, 132, 25));
    add->SetCaption("&Add to Custom Colors");
    add->OnClick = [this](TObject*) { AddCustom(); };
    MakeOkCancel(Bounds(190, 194, 64, 25), 68, 0);
    basic_->OnSelect = [this](TObject*) { Choose(basic_->Colors(basic_->Picked()), basic_); };
    custom_grid_->OnSelect = [this](TObject*) {
      Choose(custom_grid_->Colors(custom_grid_->Picked()), custom_grid_);
    };
    // Comes after all controls are placed, since Choose writes to the preview, the basic grid and
    // the fields. The mask keeps the 24 colour bits.
    Choose(ColorToRGB(Start) & 0xFFFFFF, nullptr);
    SetActiveControl(basic_);
  }

  TColor Chosen() const { return color_; }
  // Shows C everywhere but in From, the control it came from.
  void Choose(TColor C, TControl* From) {
    color_ = C;
    preview_->SetColor(C);
    // The grid that was clicked keeps its own frame. Calling Show on it would move the frame to
    // the first cell when the colour occurs twice.
    if (From != basic_) basic_->Show(C);
    // Setting a field's text can raise OnChange. Going from 0, 0, 0 to 255, 128, 0, FieldsChanged
    // would otherwise read 255, 0, 0 after the first field and overwrite color_.
    const TFlagScope busy(syncing_);
    const int parts[] = {GetRValue(C), GetGValue(C), GetBValue(C)};
    for (int k = 0; k < 3; ++k)
      if (fields_[k] != From) fields_[k]->SetText(IntToStr(parts[k]));
  }

 private:
  void FieldsChanged() {
    if (syncing_) return;
    int v[3];
    // Empty or unreadable text counts as 0, and 300 becomes 255. The fields are not rewritten, so
    // the user's typing is left as it stands.
    for (int k = 0; k < 3; ++k) v[k] = std::clamp(StrToIntDef(Trim(fields_[k]->Text()), 0), 0, 255);
    color_ = RGB(v[0], v[1], v[2]);
    preview_->SetColor(color_);
    basic_->Show(color_);
  }
  // Keeps the colour in the picked custom slot, or else in the next one in turn.
  void AddCustom() {
    // A picked slot stays picked, so adding again overwrites it. With none picked the slots fill
    // in turn, and after slot 15 comes slot 0.
    const int slot = custom_grid_->Picked() >= 0 ? custom_grid_->Picked() : next_slot_;
    custom_grid_->SetColors(slot, color_);
    // Six hexadecimal digits without a prefix, the form SlotColor reads back.
    custom_->SetValues(SlotName(slot), IntToHex(static_cast<uint32_t>(color_), 6));
    next_slot_ = (slot + 1) % kCustomSlots;
  }

  // Not owned, and must outlive the form; Execute declares the list before the form, so it is
  // destroyed after it.
  TStrings* custom_;
  TSwatchGrid* basic_;
  TSwatchGrid* custom_grid_;
  TPanel* preview_;
  TEdit* fields_[3] = {};
  TColor color_ = clBlack;
  int next_slot_ = 0;
  bool syncing_ = false;
};

}  // namespace

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), custom_(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute() {
  last_error_ = 0;
  TStringList custom;
  // The form writes added colours at once, so it works on this copy; a cancelled dialog leaves
  // custom_ as it was.
  custom.Assign(custom_.get());
  TColorForm form(color_, &custom);
  const bool ok = RunDialog(form, "ColorDialog", ColorToString(color_), [&](const std::string& Value) {
    // Empty text is accepted and keeps the current colour; text that cannot be converted is
    // refused and changes nothing.
    if (Value.empty()) return true;
    try {
      form.Choose(ColorToRGB(StringToColor(Value)) & 0xFFFFFF, nullptr);
    } catch (const EConvertError&) {
      return false;
    }
    return true;
  });
  if (!ok) return false;
  color_ = form.Chosen();
  custom_->Assign(&custom);
  return true;
}

}  // namespace quor
