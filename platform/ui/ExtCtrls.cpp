// Panels, bevels, radio groups, splitters, images and shapes.
#include "platform/ui/ExtCtrls.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/ui/Forms.h"

namespace quor {

namespace {

void BevelColors(TPanelBevel Bevel, TColor Face, TColor& Top, TColor& Bottom) {
  switch (Bevel) {
    case bvLowered:
      Top = clBtnShadow;
      Bottom = clBtnHighlight;
      break;
    case bvRaised:
      Top = clBtnHighlight;
      Bottom = clBtnShadow;
      break;
    default: Top = Bottom = Face; break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(ControlStyle() + csAcceptsControls + csOpaque);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
  if (Value == bevel_outer_) return;
  bevel_outer_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
  if (Value == bevel_inner_) return;
  bevel_inner_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value) {
  Value = std::max(1, Value);
  if (Value == bevel_width_) return;
  bevel_width_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const {
  TCustomControl::AdjustClientRect(Rect);
  int inset = 0;
  if (border_style_ != bsNone) inset += 1;
  if (bevel_outer_ != bvNone) inset += bevel_width_;
  if (bevel_inner_ != bvNone) inset += bevel_width_;
  InflateRect(Rect, -inset, -inset);
}

void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  TColor top, bottom;
  if (border_style_ != bsNone) theme::Frame3D(c, r, cl3DDkShadow, cl3DDkShadow);
  if (bevel_outer_ != bvNone) {
    BevelColors(bevel_outer_, Color(), top, bottom);
    theme::Frame3D(c, r, top, bottom, bevel_width_);
  }
  if (BorderWidth() > 0) theme::Frame3D(c, r, Color(), Color(), BorderWidth());
  if (bevel_inner_ != bvNone) {
    BevelColors(bevel_inner_, Color(), top, bottom);
    theme::Frame3D(c, r, top, bottom, bevel_width_);
  }
  theme::FillSolid(c, r, Color());
  c->Font()->Assign(Font());
  theme::TCaptionFormat f;
  f.Alignment = alignment_;
  f.Layout = tlCenter;
  theme::DrawCaption(c, r, Caption(), f, Enabled());
}

// ---------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + csReplicatable);
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
  if (Value == shape_) return;
  shape_ = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* c = Canvas();
  TColor a = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor b = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
  const int w = Width(), h = Height();
  auto line = [c](TColor Color, int X1, int Y1, int X2, int Y2) {
    c->Pen()->SetColor(Color);
    c->MoveTo(X1, Y1);
    c->LineTo(X2, Y2);
  };
  // A box: the first colour on the top and left edges, the second on the others.
  auto box = [&](TColor TopLeft, TColor BottomRight, int L, int T, int R, int B) {
    c->Pen()->SetColor(TopLeft);
    c->Polyline({Point(L, B), Point(L, T), Point(R, T)});
    c->Pen()->SetColor(BottomRight);
    c->Polyline({Point(R, T), Point(R, B), Point(L - 1, B)});
  };
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psSolid);
  switch (shape_) {
    case bsBox: box(a, b, 0, 0, w - 1, h - 1); break;
    case bsFrame:
      box(b, b, 1, 1, w - 1, h - 1);
      box(a, a, 0, 0, w - 2, h - 2);
      break;
    case bsTopLine:
      line(a, 0, 0, w, 0);
      line(b, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(a, 0, h - 2, w, h - 2);
      line(b, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(a, 0, 0, 0, h);
      line(b, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(a, w - 2, 0, w - 2, h);
      line(b, w - 1, 0, w - 1, h);
      break;
    case bsSpacer: break;
  }
}

// ---------------------------------------------------------------------------------------------
// TCustomRadioGroup

// A radio button of a group: its clicks become the group's.
class TGroupButton : public TRadioButton {
 public:
  TGroupButton(TCustomRadioGroup* Group) : TRadioButton(nullptr), group_(Group) {}

 protected:
  void Click() override {
    const auto& b = group_->buttons_;
    const auto it = std::find(b.begin(), b.end(), this);
    if (it != b.end()) group_->ButtonClicked(static_cast<int>(it - b.begin()));
  }

 private:
  TCustomRadioGroup* group_;
};

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), items_(std::make_unique<TStringList>()) {
  items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
  items_->OnChange = nullptr;
  buttons_.clear();  // the buttons are children: they go with the group
}

TStrings* TCustomRadioGroup::Items() const { return items_.get(); }
void TCustomRadioGroup::SetItems(TStrings* Value) { items_->Assign(Value); }

TRadioButton* TCustomRadioGroup::Buttons(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<size_t>(Index)];
}

void TCustomRadioGroup::SetItemIndex(int Value) {
  // While a form is restored the items may come after the index: Loaded applies it.
  if (ComponentState().Contains(csLoading)) {
    item_index_ = Value;
    return;
  }
  Value = std::clamp(Value, -1, items_->Count() - 1);
  if (Value == item_index_) return;
  item_index_ = Value;
  {
    const TFlagScope updating(updating_);
    for (size_t i = 0; i < buttons_.size(); ++i)
      buttons_[i]->SetChecked(static_cast<int>(i) == Value);
  }
  if (Value < 0 && !buttons_.empty()) buttons_[0]->SetTabStop(true);
  Click();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  const int wanted = std::clamp(item_index_, -1, items_->Count() - 1);
  item_index_ = -2;  // forces the buttons to follow, without a click while restoring
  {
    const TFlagScope updating(updating_);
    for (size_t i = 0; i < buttons_.size(); ++i)
      buttons_[i]->SetChecked(static_cast<int>(i) == wanted);
  }
  item_index_ = wanted;
  if (wanted < 0 && !buttons_.empty()) buttons_[0]->SetTabStop(true);
}

void TCustomRadioGroup::ButtonClicked(int Index) {
  if (updating_ || Index == item_index_) return;
  item_index_ = Index;
  Click();
}

void TCustomRadioGroup::SetColumns(int Value) {
  Value = std::clamp(Value, 1, 16);
  if (Value == columns_) return;
  columns_ = Value;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ItemsChanged() {
  const size_t n = static_cast<size_t>(items_->Count());
  while (buttons_.size() > n) {
    TRadioButton* b = buttons_.back();
    buttons_.pop_back();
    delete b;
  }
  while (buttons_.size() < n) {
    auto* b = new TGroupButton(this);
    b->SetEnabled(Enabled());
    b->SetParent(this);
    buttons_.push_back(b);
  }
  const bool loading = ComponentState().Contains(csLoading);
  if (!loading && item_index_ >= static_cast<int>(n)) item_index_ = -1;
  {
    const TFlagScope updating(updating_);
    for (size_t i = 0; i < n; ++i) {
      buttons_[i]->SetCaption(items_->Strings(static_cast<int>(i)));
      buttons_[i]->SetChecked(static_cast<int>(i) == item_index_);
    }
  }
  // With nothing chosen the first button still lets Tab reach the group.
  if (item_index_ < 0 && n > 0) buttons_[0]->SetTabStop(true);
  ArrangeButtons();
  Invalidate();
}

// Column by column: each column holds ceil(n / Columns) buttons, spread over the height below
// the caption.
void TCustomRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const int n = static_cast<int>(buttons_.size());
  const int per_col = (n + columns_ - 1) / columns_;
  const int bw = std::max(0, (Width() - 10) / columns_);
  const int th = CaptionHeight();
  const int room = std::max(0, Height() - th - 5);
  const int bh = std::max(1, room / per_col);
  const int top = th + 1 + (room % per_col) / 2;
  for (int i = 0; i < n; ++i)
    buttons_[static_cast<size_t>(i)]->SetBounds((i / per_col) * bw + 8, (i % per_col) * bh + top,
                                                bw, bh);
}

void TCustomRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  ArrangeButtons();
}

void TCustomRadioGroup::FontChanged() {
  TCustomGroupBox::FontChanged();
  ArrangeButtons();
}

void TCustomRadioGroup::EnabledChanged() {
  TCustomGroupBox::EnabledChanged();
  for (TRadioButton* b : buttons_) b->SetEnabled(Enabled());
}

// ---------------------------------------------------------------------------------------------
// TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool Value) {
  if (Value == beveled_) return;
  beveled_ = Value;
  Invalidate();
}

TControl* TSplitter::FindControl() const {
  TWinControl* p = Parent();
  if (p == nullptr || Align() == alNone || Align() == alClient) return nullptr;
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    const TRect b = c->BoundsRect();
    const bool touches = (Align() == alLeft && b.Right == Left()) ||
                         (Align() == alRight && b.Left == Left() + Width()) ||
                         (Align() == alTop && b.Bottom == Top()) ||
                         (Align() == alBottom && b.Top == Top() + Height());
    if (touches) return c;
  }
  return nullptr;
}

// The cursor follows the direction the splitter moves in.
void TSplitter::MouseEnter() {
  SetCursor(Horizontal() ? crHSplit : crVSplit);
  TGraphicControl::MouseEnter();
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  control_ = FindControl();
  if (control_ == nullptr) return;
  TWinControl* p = Parent();
  down_ = Horizontal() ? X + Left() : Y + Top();
  start_size_ = Horizontal() ? control_->Width() : control_->Height();
  // The room the other controls on this axis leave, less MinSize for the client control.
  int taken = 0;
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == control_ || !c->Visible()) continue;
    if (Horizontal() && (c->Align() == alLeft || c->Align() == alRight)) taken += c->Width();
    if (!Horizontal() && (c->Align() == alTop || c->Align() == alBottom)) taken += c->Height();
  }
  TRect area = p->ClientRect();
  max_size_ =
      std::max(min_size_, (Horizontal() ? area.Width() : area.Height()) - taken - min_size_);
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (control_ == nullptr || !MouseCapture()) return;
  const int pos = Horizontal() ? X + Left() : Y + Top();
  const int delta = (Align() == alLeft || Align() == alTop) ? pos - down_ : down_ - pos;
  const int size = std::clamp(start_size_ + delta, min_size_, max_size_);
  if (Horizontal())
    control_->SetWidth(size);
  else
    control_->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || control_ == nullptr) return;
  control_ = nullptr;
  if (OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  theme::FillSolid(c, r, Color());
  if (!beveled_) return;
  if (Horizontal())
    InflateRect(r, -1, 0);
  else
    InflateRect(r, 0, -1);
  theme::Frame3D(c, r, clBtnHighlight, clBtnShadow);
}

// ---------------------------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
  SetControlStyle(ControlStyle() + csReplicatable);
  SetBounds(0, 0, 105, 105);
  picture_->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() { picture_->OnChange = nullptr; }

void TImage::SetPicture(TPicture* Value) { picture_->Assign(Value); }

TCanvas* TImage::Canvas() {
  TGraphic* g = picture_->Graphic();
  if (g != nullptr && dynamic_cast<TBitmap*>(g) == nullptr)
    throw EInvalidOperation("Can only modify an image if it contains a bitmap");
  TBitmap* bmp = picture_->Bitmap();
  if (bmp->Empty()) {
    bmp->SetSize(Width(), Height());
    bmp->Canvas()->Brush()->SetColor(clWhite);
    bmp->Canvas()->FillRect(Rect(0, 0, Width(), Height()));
  }
  // Drawing on the picture shows at the next repaint.
  bmp->Canvas()->OnChange = [this](TObject*) { Invalidate(); };
  return bmp->Canvas();
}

void TImage::PictureChanged() {
  if (auto_size_ && picture_->Width() > 0 && picture_->Height() > 0)
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  Invalidate();
}

void TImage::SetStretch(bool Value) {
  if (Value == stretch_) return;
  stretch_ = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  if (Value == center_) return;
  center_ = Value;
  Invalidate();
}

void TImage::SetProportional(bool Value) {
  if (Value == proportional_) return;
  proportional_ = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  Invalidate();
}

void TImage::SetAutoSize(bool Value) {
  auto_size_ = Value;
  if (Value) PictureChanged();
}

TRect TImage::DestRect() const {
  int w = picture_->Width(), h = picture_->Height();
  const int cw = Width(), ch = Height();
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      // The larger ratio decides, so the whole picture fits.
      if (int64_t(cw) * h > int64_t(ch) * w) {
        w = static_cast<int>(int64_t(w) * ch / h);
        h = ch;
      } else {
        h = static_cast<int>(int64_t(h) * cw / w);
        w = cw;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  if (center_) OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  TGraphic* g = picture_->Graphic();
  if (g == nullptr || g->Empty()) return;
  g->SetTransparent(transparent_);
  TGraphicControl::Canvas()->StretchDraw(DestRect(), g);
}

// ---------------------------------------------------------------------------------------------
// TShape

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  SetControlStyle(ControlStyle() + csReplicatable);
  SetBounds(0, 0, 65, 65);
  pen_->OnChange = [this](TObject*) { Invalidate(); };
  brush_->OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape() {
  pen_->OnChange = nullptr;
  brush_->OnChange = nullptr;
}

void TShape::SetShape(TShapeType Value) {
  if (Value == shape_) return;
  shape_ = Value;
  Invalidate();
}

// The pen's width lies inside the control; the square kinds use the shorter side, centred.
void TShape::Paint() {
  TCanvas* c = Canvas();
  c->SetPen(pen_.get());
  c->SetBrush(brush_.get());
  const int pw = pen_->Width();
  int x = pw / 2, y = x;
  int w = Width() - pw + 1, h = Height() - pw + 1;
  if (pw == 0) {
    --w;
    --h;
  }
  const int s = std::min(w, h);
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (shape_) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

}  // namespace quor
