// The label: a caption that sizes itself to its text, and the accelerator that focuses its
// control.
#include "platform/ui/StdCtrls.h"

#include <string>

#include "platform/core/ScopeGuard.h"
#include "platform/ui/Forms.h"

namespace quor {

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + csReplicatable);
  SetBounds(0, 0, 65, 13);
}

theme::TCaptionFormat TCustomLabel::Format() const {
  return theme::TCaptionFormat{alignment_, layout_, word_wrap_, show_accel_char_};
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == auto_size_) return;
  auto_size_ = Value;
  AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == layout_) return;
  layout_ = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == word_wrap_) return;
  word_wrap_ = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == show_accel_char_) return;
  show_accel_char_ = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (focus_control_ != nullptr) focus_control_->RemoveFreeNotification(this);
  focus_control_ = Value;
  if (focus_control_ != nullptr) focus_control_->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == focus_control_) focus_control_ = nullptr;
}

void TCustomLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!adjusting_ && word_wrap_) AdjustBounds();
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

// A wrapped label keeps its width and fits its height; otherwise the text's extent decides,
// and a right-aligned label keeps its right edge.
void TCustomLabel::AdjustBounds() {
  if (!auto_size_ || adjusting_ || ComponentState().Contains(csLoading)) return;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // An empty caption keeps the height of one line.
  const std::string text = Caption().empty() ? std::string(" ") : Caption();
  const TSize s = theme::CaptionExtent(c, text, Format(), Width());
  // The side an alignment stretches stays as the alignment made it.
  const TAlign a = Align();
  const int w = word_wrap_ || a == alTop || a == alBottom || a == alClient ? Width() : s.cx;
  const int h = a == alLeft || a == alRight || a == alClient ? Height() : s.cy;
  int l = Left();
  if (!word_wrap_ && alignment_ == taRightJustify) l = Left() + Width() - w;
  const TFlagScope adjusting(adjusting_);
  SetBounds(l, Top(), w, h);
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  if (!transparent_) theme::FillSolid(c, r, Color());
  c->Font()->Assign(Font());
  theme::DrawCaption(c, r, Caption(), Format(), Enabled());
}

// Alt+x for the "&x" of the caption focuses FocusControl.
void TCustomLabel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && show_accel_char_ && focus_control_ != nullptr) {
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && focus_control_->CanFocus()) {
      focus_control_->SetFocus();
      Message.Result = 1;
      return;
    }
  }
  TGraphicControl::WndProc(Message);
}

}  // namespace quor
