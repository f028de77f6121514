// The common dialogs' shared form and name list.
#include "platform/ui/internal/DialogKit.h"

#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/Theme.h"

namespace quor::dialog {

TDialogForm::TDialogForm(const std::string& Caption, int ClientWidth, int ClientHeight)
    : TForm(nullptr) {
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetCaption(Caption);
  SetClientWidth(ClientWidth);
  SetClientHeight(ClientHeight);
}

TLabel* TDialogForm::MakeLabel(const std::string& Caption, int X, int Y) {
  auto* l = new TLabel(this);
  l->SetCaption(Caption);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetParent(this);
  return l;
}

TButton* TDialogForm::MakeOkCancel(TRect R, int DX, int DY, const std::string& OkCaption) {
  auto* ok = Place(new TButton(this), "OKButton", R);
  ok->SetCaption(OkCaption);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  OffsetRect(R, DX, DY);
  auto* cancel = Place(new TButton(this), "CancelButton", R);
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  return ok;
}

TNameList::TNameList(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
}

void TNameList::SetItems(std::vector<std::string> Items) {
  items_ = std::move(Items);
  index_ = -1;
  top_ = 0;
  Invalidate();
}

void TNameList::Show(int Index) {
  index_ = items_.empty() || Index < 0 ? -1 : std::min(Index, static_cast<int>(items_.size()) - 1);
  if (index_ >= 0) top_ = std::clamp(top_, index_ - Rows() + 1, index_);
  Invalidate();
}

void TNameList::Choose(int Index) {
  if (items_.empty()) return;
  Show(std::max(Index, 0));
  if (OnSelect) OnSelect(this);
}

int TNameList::Find(const std::string& Text) const {
  int prefix = -1;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    if (AnsiSameText(items_[i], Text)) return i;
    if (prefix < 0 && !Text.empty() && AnsiSameText(items_[i].substr(0, Text.size()), Text)) prefix = i;
  }
  return prefix;
}

int TNameList::Rows() const { return std::max(1, (Height() - 4) / kRow); }

void TNameList::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  theme::SunkenEdge(c, r);
  theme::FillSolid(c, r, clWindow);
  c->Font()->Assign(Font());
  for (int i = top_; i < static_cast<int>(items_.size()) && i < top_ + Rows(); ++i) {
    const TRect row = Rect(r.Left, r.Top + (i - top_) * kRow, r.Right, r.Top + (i - top_ + 1) * kRow);
    const bool sel = i == index_;
    if (sel) theme::FillSolid(c, row, Focused() ? clHighlight : clBtnFace);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(sel && Focused() ? clHighlightText : clWindowText);
    c->TextOut(row.Left + 2, row.Top + (kRow - c->TextHeight("Ag")) / 2, items_[i]);
  }
  c->Brush()->SetStyle(bsSolid);
}

void TNameList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanFocus()) SetFocus();
  const int i = top_ + (Y - 2) / kRow;
  if (Button == mbLeft && Y >= 2 && i < static_cast<int>(items_.size())) Choose(i);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TNameList::DblClick() {
  if (index_ >= 0 && OnDblClick) OnDblClick(this);
}

void TNameList::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int page = Rows() - 1;
  switch (Key) {
    case VK_UP: Choose(index_ - 1); break;
    case VK_DOWN: Choose(index_ + 1); break;
    case VK_PRIOR: Choose(index_ - page); break;
    case VK_NEXT: Choose(index_ + page); break;
    case VK_HOME: Choose(0); break;
    case VK_END: Choose(static_cast<int>(items_.size()) - 1); break;
    default: return;
  }
  Key = 0;
}

void TNameList::DoEnter() {
  Invalidate();
  TCustomControl::DoEnter();
}

void TNameList::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

bool TNameList::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  const int last = std::max(0, static_cast<int>(items_.size()) - Rows());
  top_ = std::clamp(top_ - WheelDelta / 120 * 3, 0, last);
  Invalidate();
  return true;
}

}  // namespace quor::dialog
