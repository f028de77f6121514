// Bitmap buttons and speed buttons: glyph placement, the built-in pictures of the standard
// kinds, the embossed look of a disabled glyph, and the grouping rules of speed buttons.
#include "platform/ui/Buttons.h"

#include <algorithm>

#include "platform/ui/Forms.h"

namespace quor {

namespace {

// Paints picture buttons from a glyph strip, a caption and a state, and runs the press and group
// logic of speed buttons. Both paint methods choose a picture index and hand it to
// DrawGlyphAndCaption, which places the parts and calls DrawGlyph. TBitBtn holds an assigned glyph
// and a built-in one, and the assigned one wins. TSpeedButton separates down_, the lasting state,
// from state_, the look on screen: dragging changes only state_, and the release settles down_
// before Click runs. Group members are found through the parent's control list.
constexpr TColor kGlyphKey = clFuchsia;  // the transparent colour of the built-in glyphs

// NumGlyphs follows a strip of square pictures.
int GlyphCount(const TBitmap* Glyph, int Current) {
  if (Glyph->Empty()) return Current;
  const int w = Glyph->Width(), h = Glyph->Height();
  // A 32 x 16 strip gives 2 and an 18 x 18 picture gives 1. A 40 x 16 bitmap is no whole number of
  // squares, so the current count stays.
  if (w % h == 0 && w / h >= 1 && w / h <= 4) return w / h;
  return Current;
}

// The picture of state Index (0 up, 1 disabled, 2 clicked, 3 down) drawn at (X, Y); a missing
// disabled picture is made by embossing the up picture.
void DrawGlyph(TCanvas* C, TBitmap* Glyph, int NumGlyphs, int Index, int X, int Y) {
  const int gw = Glyph->Width() / std::max(1, NumGlyphs), gh = Glyph->Height();
  // The key is read from the bottom row, so the glyph must not be empty; DrawGlyphAndCaption
  // checks that before calling.
  const uint32_t key = Glyph->ScanLine(gh - 1)[0];
  // Worked out before the next line folds a missing picture to 0, which would lose the fact that
  // the disabled one was asked for. A clicked or down picture that is missing simply shows the up
  // picture.
  const bool emboss = Index == 1 && NumGlyphs < 2;
  if (Index >= NumGlyphs) Index = 0;
  const int sx = Index * gw;
  if (!emboss) {
    C->DrawSurface(Bounds(X, Y, gw, gh), Glyph->Surface(), Bounds(sx, 0, gw, gh), true,
                   PixelToColor(key));
    return;
  }
  // Dark pixels become a shadow with a highlight below and to the right; light ones vanish.
  for (int pass = 0; pass < 2; ++pass)
    for (int y = 0; y < gh; ++y) {
      const uint32_t* row = Glyph->ScanLine(y);
      for (int x = 0; x < gw; ++x) {
        const uint32_t p = row[sx + x];
        if (p == key) continue;
        // A weighted brightness from 0 to 255. Pure green gives 255 * 6 / 10 = 153 and is drawn;
        // yellow gives 255 * 9 / 10 = 229 and is left out.
        const int lum = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
        if (lum >= 192) continue;
        // The highlights of the whole picture go down first, so the shadow stays wherever the two
        // fall on the same pixel.
        if (pass == 0)
          C->SetPixels(X + x + 1, Y + y + 1, clBtnHighlight);
        else
          C->SetPixels(X + x, Y + y, clBtnShadow);
      }
    }
}

// Places the glyph and the caption inside R as Layout says and draws both.
void DrawGlyphAndCaption(TCanvas* C, const TRect& R, TBitmap* Glyph, int NumGlyphs, int Index,
                         const std::string& Caption, const TGlyphLayout& L, bool Enabled) {
  // A null glyph is allowed here: a custom bitmap button without a picture has no built-in one to
  // pass either.
  const bool has_glyph = Glyph != nullptr && !Glyph->Empty();
  const int gw = has_glyph ? Glyph->Width() / std::max(1, NumGlyphs) : 0;
  const int gh = has_glyph ? Glyph->Height() : 0;
  theme::TCaptionFormat f;
  // Measured with the font now on the canvas, so callers assign the font before calling.
  const TSize ts = Caption.empty() ? TSize{0, 0} : theme::CaptionExtent(C, Caption, f, R.Width());
  const bool horizontal = L.Layout == blGlyphLeft || L.Layout == blGlyphRight;
  const int gap = has_glyph && !Caption.empty() ? L.Spacing : 0;
  const int total = horizontal ? gw + gap + ts.cx : gh + gap + ts.cy;
  const int room = horizontal ? R.Width() : R.Height();
  // With room 75, glyph 18, gap 4 and text 30, the total is 52 and start is 11, which puts a left
  // glyph at 11 and its text at 33. Content larger than the room gives a negative start and
  // overhangs both sides. A margin of 0 or more counts from the edge the glyph is on.
  const int start = L.Margin < 0 ? (room - total) / 2 : L.Margin;
  int gx, gy, tx, ty;
  if (horizontal) {
    gy = R.Top + (R.Height() - gh) / 2;
    ty = R.Top + (R.Height() - ts.cy) / 2;
    if (L.Layout == blGlyphLeft) {
      gx = R.Left + start;
      tx = gx + gw + gap;
    } else {
      // The mirror image: in the same 75 pixels the glyph sits at 75 - 11 - 18 = 46 and the text
      // at 46 - 4 - 30 = 12.
      gx = R.Right - start - gw;
      tx = gx - gap - ts.cx;
    }
  } else {
    gx = R.Left + (R.Width() - gw) / 2;
    tx = R.Left + (R.Width() - ts.cx) / 2;
    if (L.Layout == blGlyphTop) {
      gy = R.Top + start;
      ty = gy + gh + gap;
    } else {
      gy = R.Bottom - start - gh;
      ty = gy - gap - ts.cy;
    }
  }
  // A disabled button asks for picture 1 whatever index the caller passed.
  if (has_glyph) DrawGlyph(C, Glyph, NumGlyphs, Enabled ? Index : 1, gx, gy);
  if (!Caption.empty())
    theme::DrawCaption(C, Bounds(tx, ty, ts.cx + 1, ts.cy), Caption, f, Enabled);
}

struct KindInfo {
  const char* Caption;
  TModalResult Result;
};

// Indexed directly by TBitBtnKind, so the entries must stay in the order of that enum, and a new
// kind needs its row at the same position.
constexpr KindInfo kKinds[] = {
    {"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
    {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
    {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
};

// The built-in 18 x 18 pictures: ticks for the agreeing kinds, crosses for the refusing ones.
std::unique_ptr<TBitmap> KindGlyph(TBitBtnKind Kind) {
  auto b = std::make_unique<TBitmap>(18, 18);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(kGlyphKey);
  // Everything not drawn later stays transparent. A picture must leave the bottom-left pixel
  // alone, since DrawGlyph takes the key from there.
  c->FillRect(Rect(0, 0, 18, 18));
  c->Pen()->SetWidth(1);
  auto tick = [&](int dx, TColor Color) {
    c->Pen()->SetColor(Color);
    // Three copies one pixel apart give the stroke its thickness. The offset dx lets bkAll set two
    // ticks side by side, at -2 and 2.
    for (int t = 0; t < 3; ++t) {
      c->MoveTo(3 + dx, 8 + t);
      c->LineTo(7 + dx, 12 + t);
      c->LineTo(15 + dx, 4 + t);
    }
  };
  auto cross = [&](TColor Color) {
    c->Pen()->SetColor(Color);
    for (int t = 0; t < 2; ++t) {
      c->MoveTo(4 + t, 4);
      c->LineTo(14 + t, 14);
      c->MoveTo(13 + t, 4);
      c->LineTo(3 + t, 14);
    }
  };
  switch (Kind) {
    case bkOK:
    case bkYes: tick(0, clGreen); break;
    case bkAll:
      tick(-2, clGreen);
      tick(2, clGreen);
      break;
    case bkCancel:
    case bkAbort: cross(clRed); break;
    case bkNo:
      c->Pen()->SetColor(clRed);
      c->Pen()->SetWidth(2);
      c->Brush()->SetStyle(bsClear);
      c->Ellipse(3, 3, 15, 15);
      c->MoveTo(5, 13);
      c->LineTo(13, 5);
      break;
    case bkHelp:
      c->Font()->SetColor(clNavy);
      c->Font()->SetStyle({fsBold});
      c->Font()->SetHeight(-14);
      c->Brush()->SetStyle(bsClear);
      c->TextOut(5, 1, "?");
      break;
    case bkClose:
      c->Brush()->SetColor(clOlive);
      c->Pen()->SetColor(clBlack);
      c->Rectangle(4, 2, 13, 16);
      c->Pen()->SetColor(clYellow);
      c->MoveTo(10, 9);
      c->LineTo(12, 9);
      break;
    case bkRetry:
      c->Pen()->SetColor(clGreen);
      c->Pen()->SetWidth(2);
      c->Arc(3, 3, 15, 15, 15, 9, 9, 3);
      c->MoveTo(9, 1);
      c->LineTo(11, 3);
      c->LineTo(9, 6);
      break;
    case bkIgnore:
      c->Brush()->SetColor(clGreen);
      c->Pen()->SetColor(clGreen);
      c->Rectangle(8, 2, 11, 11);
      c->Rectangle(8, 13, 11, 16);
      break;
    // The custom kind has no built-in picture; SetKind stores the null and painting then shows the
    // caption alone unless a glyph was assigned.
    case bkCustom: return nullptr;
  }
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGlyphButton

template <class TBase>
TGlyphButton<TBase>::TGlyphButton(TComponent* AOwner)
    : TBase(AOwner), glyph_(std::make_unique<TBitmap>()) {}

template <class TBase>
TGlyphButton<TBase>::~TGlyphButton() = default;

template <class TBase>
void TGlyphButton<TBase>::SetGlyph(TBitmap* Value) {
  glyph_->Assign(Value);
  // Must follow the copy, as it reads the new size. An empty bitmap or one that is not a strip
  // keeps the earlier count.
  num_glyphs_ = GlyphCount(glyph_.get(), num_glyphs_);
  GlyphAssigned();
  this->Invalidate();
}

template <class TBase>
void TGlyphButton<TBase>::SetNumGlyphs(int Value) {
  // The same range GlyphCount can yield; 0 or a negative count becomes 1.
  Value = std::clamp(Value, 1, 4);
  if (Value == num_glyphs_) return;
  num_glyphs_ = Value;
  this->Invalidate();
}

template <class TBase>
void TGlyphButton<TBase>::SetLayout(TButtonLayout Value) {
  layout_.Layout = Value;
  this->Invalidate();
}

template <class TBase>
void TGlyphButton<TBase>::SetMargin(int Value) {
  // Any negative margin becomes -1, the value that centres glyph and caption together.
  layout_.Margin = std::max(-1, Value);
  this->Invalidate();
}

template <class TBase>
void TGlyphButton<TBase>::SetSpacing(int Value) {
  layout_.Spacing = Value;
  this->Invalidate();
}

// The member bodies live in this file, so each base in use is instantiated here, matching the
// extern declarations in the header. Another base needs both lines, or its users fail to link.
template class TGlyphButton<TButton>;
template class TGlyphButton<TGraphicControl>;

// ---------------------------------------------------------------------------------------------
// TBitBtn

TBitBtn::TBitBtn(TComponent* AOwner) : TGlyphButton<TButton>(AOwner) {}

TBitBtn::~TBitBtn() = default;

// Runs inside SetGlyph. Only the kind and its picture go; the caption, modal result and Default or
// Cancel set by an earlier kind stay.
void TBitBtn::GlyphAssigned() {
  kind_ = bkCustom;
  kind_glyph_.reset();
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  kind_ = Value;
  kind_glyph_ = KindGlyph(Value);
  // Switching to the custom kind drops the built-in picture but keeps the caption and the result.
  if (Value != bkCustom) {
    SetCaption(kKinds[Value].Caption);
    SetModalResult(kKinds[Value].Result);
    // Both flags are written for each standard kind, so going from OK to Cancel clears Default as
    // it sets Cancel.
    SetDefault(Value == bkOK || Value == bkYes);
    SetCancel(Value == bkCancel || Value == bkNo);
  }
  Invalidate();
}

void TBitBtn::Click() {
  // The inherited click comes first, so the form is asked to close only after it has returned.
  TButton::Click();
  if (kind_ == bkClose)
    if (TCustomForm* form = GetParentForm(this)) form->Close();
}

void TBitBtn::PaintContent(TRect Face) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Font()->SetColor(clBtnText);
  const bool custom = !glyph_->Empty();
  TBitmap* g = custom ? glyph_.get() : kind_glyph_.get();
  // A built-in picture is a single one, so the count set for the assigned glyph must not divide
  // it. Pressed then falls back to the up picture, and disabled is embossed.
  const int n = custom ? num_glyphs_ : 1;
  DrawGlyphAndCaption(c, Face, g, n, Pressed() ? 2 : 0, Caption(), layout_, Enabled());
}

// ---------------------------------------------------------------------------------------------
// TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGlyphButton<TGraphicControl>(AOwner) {
  SetBounds(0, 0, 23, 22);
  SetControlStyle(ControlStyle() - csClickEvents - csDoubleClicks);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetState(TButtonState Value) {
  if (Value == state_) return;
  state_ = Value;
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (Value == group_index_) return;
  group_index_ = Value;
  // A button outside any group cannot stay down, so leaving the group raises it.
  if (group_index_ == 0 && down_) {
    down_ = false;
    SetState(Enabled() ? bsUp : bsDisabled);
  }
  // A button that joins while down raises the others of its new group, and in either case hands
  // them its own AllowAllUp.
  UpdateExclusive();
}

// A button going down takes the others of its group up; AllowAllUp is shared by the group.
void TSpeedButton::UpdateExclusive() {
  TWinControl* p = Parent();
  if (group_index_ == 0 || p == nullptr) return;
  for (int i = 0; i < p->ControlCount(); ++i) {
    auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
    if (b == nullptr || b == this || b->group_index_ != group_index_) continue;
    if (down_ && b->down_) {
      // Written directly rather than through SetDown, which refuses to raise a down button while
      // allow_all_up_ is false.
      b->down_ = false;
      b->SetState(bsUp);
      b->Invalidate();
    }
    b->allow_all_up_ = allow_all_up_;
  }
}

void TSpeedButton::SetDown(bool Value) {
  if (group_index_ == 0) Value = false;
  if (Value == down_) return;
  // Without AllowAllUp a down button rises only when another of its group goes down, or when it
  // leaves the group.
  if (down_ && !allow_all_up_) return;
  down_ = Value;
  SetState(Value ? bsExclusive : bsUp);
  Invalidate();
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  allow_all_up_ = Value;
  UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
  if (Value == flat_) return;
  flat_ = Value;
  Invalidate();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::EnabledChanged() {
  // Disabled wins over down. down_ itself is untouched, so enabling the button again brings back
  // the held look.
  SetState(!Enabled() ? bsDisabled : down_ ? bsExclusive : bsUp);
  TGraphicControl::EnabledChanged();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  if (!down_) SetState(bsDown);
  dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // Only the look follows the pointer; outside the button it returns to the resting look, and
  // down_ waits for the release.
  if (!dragging_) return;
  const bool in = PtInRect(ClientRect(), Point(X, Y));
  if (!down_)
    SetState(in ? bsDown : bsUp);
  else
    SetState(in ? bsDown : bsExclusive);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !dragging_) return;
  dragging_ = false;
  const bool click = PtInRect(ClientRect(), Point(X, Y));
  if (group_index_ == 0) {
    SetState(bsUp);
  } else if (click) {
    SetDown(!down_);
    // Sets the look again because SetDown may refuse the change and return early, which would
    // leave the button looking pressed.
    SetState(down_ ? bsExclusive : bsUp);
  } else {
    SetState(down_ ? bsExclusive : bsUp);
  }
  // Last, so a handler reads the settled Down and group.
  if (click) Click();
}

void TSpeedButton::MouseEnter() {
  mouse_in_ = true;
  if (flat_) Invalidate();
  TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
  mouse_in_ = false;
  if (flat_) Invalidate();
  TGraphicControl::MouseLeave();
}

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  const bool pressed = state_ == bsDown || state_ == bsExclusive;
  if (!flat_) {
    if (pressed) {
      theme::Frame3D(c, r, cl3DDkShadow, clBtnHighlight);
      theme::Frame3D(c, r, clBtnShadow, cl3DLight);
    } else {
      theme::RaisedEdge(c, r);
    }
    theme::FillSolid(c, r, clBtnFace);
  } else {
    theme::FillSolid(c, r, Color());
    if (pressed)
      theme::Frame3D(c, r, clBtnShadow, clBtnHighlight);
    else if (mouse_in_ && Enabled())
      theme::Frame3D(c, r, clBtnHighlight, clBtnShadow);
  }
  // A button held down by its group (not by the mouse) shows the checkered face.
  if (state_ == bsExclusive && (!flat_ || !mouse_in_))
    theme::FillDither(c, r, clBtnHighlight, clBtnFace);
  // Shifts glyph and caption one pixel right and down, so the content moves with the pressed face.
  if (pressed) OffsetRect(r, 1, 1);
  c->Font()->Assign(Font());
  // The order follows the pictures in the strip, with disabled tested first. A hovered or resting
  // button uses picture 0.
  const int index = !Enabled() ? 1 : state_ == bsDown ? 2 : state_ == bsExclusive ? 3 : 0;
  DrawGlyphAndCaption(c, r, glyph_.get(), num_glyphs_, index, Caption(), layout_, Enabled());
}

}  // namespace quor
