// Editing grid cells in place: the in-place edit box and the grid's editor mode.
#include "platform/ui/Grids.h"

#include "platform/core/ScopeGuard.h"
#include "platform/core/StringList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Theme.h"

namespace quor {

// Edits the current cell in a child edit box laid over it. ShowEditor makes the box on first use,
// fills it from GetEditText and places it; while editor_mode_ is on, Change passes each edit to
// SetEditText, and HideEditor ends the session. The pick-list box adds a button and a dropped
// list, an overlay that the form owns and that points back to the box, so the box closes it before
// it goes away. Choosing an item sets the box's text and so takes the same path to the grid as
// typing.
TInplaceEdit::TInplaceEdit(TComponent* AOwner, TCustomGrid* AGrid) : TCustomEdit(AOwner), grid_(AGrid) {
  SetAutoSize(false);
  SetBorderStyle(bsNone);
  SetTabStop(false);
  SetVisible(false);
  SetParent(AGrid);
}

void TInplaceEdit::WndProc(TMessage& Message) {
  // Enter and Escape end the editing rather than pressing a dialog's buttons.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS |
                     (grid_->Options().Contains(goTabs) ? DLGC_WANTTAB : 0);
    return;
  }
  TCustomEdit::WndProc(Message);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  switch (Key) {
    case VK_ESCAPE:
      // Must come before HideEditor: Change forwards text only while editor mode is on, and that
      // is what puts the old text back into the grid.
      SetText(original_);
      grid_->HideEditor();
      Key = 0;
      return;
    case VK_RETURN:
      grid_->HideEditor();
      Key = 0;
      return;
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_TAB:
      grid_->KeyDown(Key, Shift);  // moves the current cell, which ends the editing
      return;
    default:
      TCustomEdit::KeyDown(Key, Shift);
  }
}

void TInplaceEdit::KeyPress(char& Key) {
  // KeyDown has already acted on these keys; their characters arrive separately and must not reach
  // the edit's text.
  if (Key == '\r' || Key == '\x1b' || Key == '\t') {
    Key = 0;
    return;
  }
  TCustomEdit::KeyPress(Key);
}

void TInplaceEdit::Change() {
  TCustomEdit::Change();
  // loading_ covers the fill in ShowEditor, so that merely opening the editor does not count as a
  // change to the cell.
  if (!loading_ && grid_->EditorMode()) grid_->SetEditText(grid_->Col(), grid_->Row(), Text());
}

bool TCustomGrid::CanEditShow() const {
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect);
}

void TCustomGrid::ShowEditor() {
  if (editor_mode_ || !CanEditShow()) return;
  if (inplace_ == nullptr) inplace_ = CreateEditor();
  if (auto* list = dynamic_cast<TInplaceEditList*>(inplace_)) list->SetEditStyle(GetEditStyle(current_.X, current_.Y));
  std::string text = GetEditText(current_.X, current_.Y);
  {
    // The inner scope drops the flag before editing starts; original_ is kept for Escape.
    TFlagScope loading(inplace_->loading_);
    inplace_->original_ = text;
    inplace_->SetText(text);
  }
  // PlaceEditor returns at once unless this is already set.
  editor_mode_ = true;
  PlaceEditor();
  if (inplace_->Visible() && inplace_->CanFocus()) inplace_->SetFocus();
  inplace_->SelectAll();
}

void TCustomGrid::HideEditor() {
  if (!editor_mode_) return;
  // Runs while editor_mode_ is still on; once it is cleared, a nested HideEditor returns at its
  // first test.
  EditorClosing(current_.X, current_.Y);
  editor_mode_ = false;
  if (auto* list = dynamic_cast<TInplaceEditList*>(inplace_)) list->CloseUp();
  // Read before Hide, which may take the focus away, so that the grid can take over the keyboard.
  const bool had_focus = inplace_->Focused();
  inplace_->Hide();
  if (had_focus && CanFocus()) SetFocus();
  Invalidate();
}

void TCustomGrid::PlaceEditor() {
  if (inplace_ == nullptr || !editor_mode_) return;
  const TRect r = CellRect(current_.X, current_.Y);
  // With no cell area to cover, the box is hidden but editor_mode_ stays on, so a later call can
  // show it again with its text intact.
  if (IsRectEmpty(r)) {
    if (auto* list = dynamic_cast<TInplaceEditList*>(inplace_)) list->CloseUp();
    const bool had_focus = inplace_->Focused();
    inplace_->Hide();
    if (had_focus && CanFocus()) SetFocus();
    return;
  }
  inplace_->SetBoundsRect(r);
  inplace_->Show();
}

// The unsigned cast lets bytes from 128 up count as typed characters; as negative values they
// would fail the comparison with a space.
void TCustomGrid::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0 || !CanEditShow()) return;
  if (Key == '\r') {
    ShowEditor();
    Key = 0;
  } else if (static_cast<unsigned char>(Key) >= ' ' && !editor_mode_) {
    // A typed character starts the editing and replaces the cell's text.
    ShowEditor();
    // ShowEditor left the whole text selected, which is why this character replaces it.
    if (editor_mode_) inplace_->InputKeyPress(Key);
    Key = 0;
  }
}

// ---- pick list

namespace {
// Width of the button in pixels.
constexpr int kPickButton = 16;
}

// The dropped list below the cell, drawn above the form's controls while it is up.
class TPickListDrop : public TFormOverlay {
 public:
  TPickListDrop(TCustomForm* Form, TInplaceEditList* Edit) : form_(Form), edit_(Edit) {
    TCanvas* c = Edit->Canvas();
    c->Font()->Assign(Edit->Font());
    // At least 1, because ItemAt divides by it.
    item_h_ = std::max(1, c->TextHeight("Wg") + 2);
    const int n = Edit->PickList()->Count();
    // With DropDownRows at 8, 3 items give 3 rows and 20 items give 8.
    visible_ = std::max(1, std::min(n, Edit->DropDownRows()));
    const TPoint o = Edit->SurfaceOrigin();
    // Qualified because the member Bounds hides the free function here.
    bounds_ = quor::Bounds(o.X, o.Y + Edit->Height(), Edit->Width(), visible_ * item_h_ + 2);
    // Text that is not in the list gives -1, meaning no highlighted row.
    hot_ = Edit->PickList()->IndexOf(Edit->Text());
    Scroll();
  }
  TRect Bounds() const override { return bounds_; }
  void Paint(TCanvas* C) override {
    TRect r = bounds_;
    theme::Frame3D(C, r, cl3DDkShadow, cl3DDkShadow);
    C->Font()->Assign(edit_->Font());
    for (int i = 0; i < visible_ && top_ + i < edit_->PickList()->Count(); ++i) {
      const TRect row = quor::Bounds(r.Left, r.Top + i * item_h_, r.Width(), item_h_);
      const bool hot = top_ + i == hot_;
      theme::FillSolid(C, row, hot ? clHighlight : clWindow);
      C->Font()->SetColor(hot ? clHighlightText : clWindowText);
      C->Brush()->SetStyle(bsClear);
      C->TextOut(row.Left + 2, row.Top + 1, edit_->PickList()->Strings(top_ + i));
      C->Brush()->SetStyle(bsSolid);
    }
  }
  // A press inside the list does nothing yet; the release makes the choice.
  void MouseDown(TMouseButton, int X, int Y) override {
    if (!PtInRect(bounds_, Point(X, Y))) form_->CloseOverlay();  // deletes this
  }
  void MouseMove(int X, int Y) override {
    if (const int i = ItemAt(X, Y); i >= 0 && i != hot_) SetHot(i);
  }
  void MouseUp(TMouseButton Button, int X, int Y) override {
    if (const int i = ItemAt(X, Y); Button == mbLeft && i >= 0) Choose(i);
  }
  void KeyDown(Word Key) override {
    const int last = edit_->PickList()->Count() - 1;
    switch (Key) {
      // With nothing highlighted (-1), either arrow key lands on item 0.
      case VK_UP: SetHot(std::max(0, hot_ - 1)); break;
      case VK_DOWN: SetHot(std::min(last, hot_ + 1)); break;
      case VK_RETURN:
        if (hot_ >= 0) Choose(hot_);
        else form_->CloseOverlay();
        break;
      case VK_ESCAPE: case VK_F4: form_->CloseOverlay(); break;
      default: break;
    }
  }
  // Clears the flag that DropDown tests before opening and that Paint uses for the button's look.
  void Cancel() override {
    edit_->list_visible_ = false;
    edit_->Invalidate();
  }

 private:
  int ItemAt(int X, int Y) const {
    if (!PtInRect(bounds_, Point(X, Y))) return -1;
    // With Top 100, item_h_ 16 and top_ 5, Y 133 gives 5 + 32 / 16 = 7.
    const int i = top_ + (Y - bounds_.Top - 1) / item_h_;
    return i < edit_->PickList()->Count() ? i : -1;
  }
  void SetHot(int I) {
    hot_ = I;
    Scroll();
    form_->InvalidateSurface(bounds_);
  }
  void Scroll() {
    if (hot_ < top_) top_ = std::max(0, hot_);
    // With 8 rows visible, a highlight on item 10 moves top_ to 3, making it the last row shown.
    if (hot_ >= top_ + visible_) top_ = hot_ - visible_ + 1;
  }
  void Choose(int I) {
    TInplaceEditList* edit = edit_;
    form_->CloseOverlay();  // deletes this; only locals from here on
    edit->Choose(I);
  }
  TCustomForm* form_;
  TInplaceEditList* edit_;
  TRect bounds_;
  int item_h_ = 16, visible_ = 1, hot_ = -1, top_ = 0;
};

TInplaceEditList::TInplaceEditList(TComponent* AOwner, TCustomGrid* AGrid)
    : TInplaceEdit(AOwner, AGrid), pick_list_(std::make_unique<TStringList>()) {}

// The overlay holds a plain pointer to this edit, so it must be gone first.
TInplaceEditList::~TInplaceEditList() { CloseUp(); }

void TInplaceEditList::SetEditStyle(TEditStyle Value) {
  if (Value == edit_style_) return;
  CloseUp();
  edit_style_ = Value;
  Invalidate();
}

TRect TInplaceEditList::ButtonRect() const {
  // An empty rectangle means no button: Paint stops early and no press can hit it.
  if (edit_style_ == esSimple) return Rect(0, 0, 0, 0);
  // A box 100 wide has its button at 84 to 100; one narrower than the button is covered by it
  // entirely.
  return Rect(std::max(0, Width() - kPickButton), 0, Width(), Height());
}

void TInplaceEditList::DropDown() {
  if (list_visible_ || edit_style_ != esPickList || PickList()->Count() == 0) return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !Showing()) return;
  form->SetOverlay(std::make_unique<TPickListDrop>(form, this));
  list_visible_ = true;
}

void TInplaceEditList::CloseUp() {
  if (!list_visible_) return;
  if (TCustomForm* form = GetParentForm(this)) form->CloseOverlay();
  list_visible_ = false;
}

void TInplaceEditList::Choose(int Index) {
  SetText(PickList()->Strings(Index));  // reaches the grid's SetEditText
  SelectAll();
}

void TInplaceEditList::Paint() {
  TInplaceEdit::Paint();
  TRect r = ButtonRect();
  if (IsRectEmpty(r)) return;
  theme::ButtonFace(Canvas(), r, list_visible_);
  if (edit_style_ == esPickList) {
    theme::Arrow(Canvas(), r, theme::arDown, true);
  } else {
    Canvas()->Font()->Assign(Font());
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->TextOut(r.Left + 2, r.Top, "...");
    Canvas()->Brush()->SetStyle(bsSolid);
  }
}

void TInplaceEditList::KeyDown(Word& Key, TShiftState Shift) {
  // The key is used up even when DropDown declines to open.
  if ((Key == VK_DOWN && Shift.Contains(ssAlt)) || Key == VK_F4) {
    DropDown();
    Key = 0;
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && PtInRect(ButtonRect(), Point(X, Y))) {
    if (edit_style_ == esPickList) DropDown();
    else if (OnEditButtonClick) OnEditButtonClick(this);
    return;
  }
  TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

// ---- draw grid

std::string TCustomDrawGrid::GetEditText(int ACol, int ARow) {
  // Without a handler the cell edits as empty text.
  std::string value;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

}  // namespace quor
