// The mark selector: layout of the cells, painting, the nearest-mark hit test and the mouse.
#include "controls/Quor_MarkSel.h"

#include <limits>

#include "base/Quor_quorbase_draw.h"

namespace quor {

// Lays out the marks row by row in a grid derived from the control's size and lets the mouse pick
// one. Render draws the whole picture into buffer_, which Paint and ShowNow copy to the screen.
// Property setters only invalidate, while mouse handling calls ShowNow to redraw at once. Painting
// and hit testing both go through MarkCentre, so they agree on where a mark lies. The starting
// size of 236 by 178 gives 8 columns and 6 rows square cells: 232 / 8 and 174 / 6 are both 29.
TMarkSel::TMarkSel(TComponent* AOwner)
    : TGraphicControl(AOwner), buffer_(std::make_unique<TBitmap>()) {
  SetBounds(Left(), Top(), 236, 178);
}

TMarkSel::~TMarkSel() = default;

void TMarkSel::SetNrOfColumns(int Value) {
  // The lower bound of 1 matters most: CellWidth and MarkCentre divide by cols_.
  if (Value < 1 || Value > 51 || Value == cols_) return;
  cols_ = Value;
  Invalidate();
}

void TMarkSel::SetNrOfRows(int Value) {
  if (Value < 1 || Value > 51 || Value == rows_) return;
  rows_ = Value;
  Invalidate();
}

void TMarkSel::SetSelected(int Value) {
  if (Value < -1 || Value > 51 || Value == selected_) return;
  selected_ = Value;
  Invalidate();
}

void TMarkSel::SetShowZeroAsCross(bool Value) {
  zero_as_cross_ = Value;
  Invalidate();
}

void TMarkSel::SetColour(TColor& Field, TColor Value) {
  if (Value == Field) return;
  Field = Value;
  Invalidate();
}

void TMarkSel::SetFrameStyle(TFrameStyle Value) {
  if (Value == frame_style_) return;
  frame_style_ = Value;
  Invalidate();
}

TPoint TMarkSel::MarkCentre(int Mark) const {
  const int cw = CellWidth(), ch = CellHeight();
  // With 8 columns and cells of 29 by 29, mark 10 falls in column 2, row 1, and its centre is (72,
  // 43).
  return Point((Mark % cols_) * cw + cw / 2, (Mark / cols_) * ch + ch / 2);
}

int TMarkSel::MarkAt(int X, int Y) const {
  int best = 0;
  int64_t bestD = std::numeric_limits<int64_t>::max();
  // All the centres compete, so a point in the margin or outside the grid still yields a mark. The
  // squares are summed in 64 bits to keep large distances from overflowing.
  for (int i = 0; i < NumMarks; ++i) {
    const TPoint c = MarkCentre(i);
    const int64_t dx = X - c.X, dy = Y - c.Y;
    const int64_t d = dx * dx + dy * dy;
    if (d < bestD) {  // strict: a tie keeps the lower number
      bestD = d;
      best = i;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TMarkSel::DrawMark(TCanvas* C, int Mark, TColor Pen, TColor Fill) {
  C->Pen()->SetColor(Pen);
  C->Brush()->SetColor(Fill);
  if (Mark == 0 && zero_as_cross_) {
    // The cross is built from the cell size alone, because mark 0 is always in the top left cell.
    const int cw = CellWidth(), ch = CellHeight();
    C->MoveTo(4, 4);
    C->LineTo(cw + 1, ch + 1);
    C->MoveTo(4, ch);
    C->LineTo(cw + 1, 3);
    return;
  }
  const TPoint p = MarkCentre(Mark);
  // The shift by 2 is half of the 4 pixels that CellWidth and CellHeight leave out, which centres
  // the grid in the control.
  DrawMarkOnCanvas(C, static_cast<uint8_t>(Mark), p.X + 2, p.Y + 2);
}

void TMarkSel::Render() {
  const int w = Width(), h = Height();
  buffer_->SetSize(std::max(w, 1), std::max(h, 1));
  TCanvas* c = buffer_->Canvas();
  const bool on = Enabled();
  const TColor marks = on ? color_marks_ : clGray;
  const TColor selFG = on ? color_sel_fg_ : clGray;
  const TColor bkg = on ? color_bkg_ : clSilver;
  const TColor selBG = on ? color_sel_bg_ : TColor(0xDEDEDE);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(bkg);
  c->FillRect(Rect(0, 0, w, h));
  const int hw = CellWidth() / 2, hh = CellHeight() / 2;
  for (int i = 0; i < NumMarks; ++i) {
    const TPoint p = MarkCentre(i);
    if (i == selected_) {
      c->Pen()->SetColor(selFG);
      c->Brush()->SetColor(selBG);
      c->Rectangle(p.X - hw + 3, p.Y - hh + 3, p.X + hw + 3, p.Y + hh + 3);
      DrawMark(c, i, selFG, selBG);
    } else {
      DrawMark(c, i, marks, bkg);
    }
  }
  // The highlight belongs to an enabled control the pointer has been over.
  if (on && hilite_shown_) {
    const TPoint p = MarkCentre(hilite_);
    c->Pen()->SetColor(color_hi_bg_);
    c->Brush()->SetColor(color_hi_bg_);
    // One pixel smaller on each side than the selection's rectangle, so a selected mark keeps a
    // visible rim under the highlight.
    c->Rectangle(p.X - hw + 4, p.Y - hh + 4, p.X + hw + 2, p.Y + hh + 2);
    DrawMark(c, hilite_, color_hi_sym_, color_hi_bg_);
  }
  // The frame goes last so that no cell paints over it.
  DrawFrame(c, frame_style_, 0, 0, w - 1, h - 1, clWhite, clSilver, clGray, clBlack, clBlack);
}

void TMarkSel::Paint() {
  if (Width() > 0 && Height() > 0) {
    Render();
    Canvas()->Draw(0, 0, buffer_.get());
  }
  if (OnPaint) OnPaint(this);
}

void TMarkSel::ShowNow() {
  // Unlike Paint, this draws outside a paint request and does not raise OnPaint.
  if (Width() <= 0 || Height() <= 0) return;
  Render();
  Canvas()->Draw(0, 0, buffer_.get());
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TMarkSel::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  const int m = MarkAt(X, Y);
  // Avoids a full redraw while the pointer stays with one mark. hilite_shown_ is tested as well
  // because hilite_ starts at 0, and a first move over mark 0 would otherwise show nothing.
  if (m == hilite_ && hilite_shown_) return;
  hilite_ = m;
  hilite_shown_ = true;
  ShowNow();
}

void TMarkSel::Choose(int X, int Y, bool Double) {
  if (X == -1 && Y == -1) return;  // a message without a position
  const int m = MarkAt(X, Y);
  // Set before the event, so the handler reads the new selection. The redraw comes after it and so
  // includes what the handler changed.
  selected_ = m;
  if (Double) {
    if (OnMarkDblClick) OnMarkDblClick(this, X, Y, m);
  } else if (OnMarkClick) {
    OnMarkClick(this, X, Y, m);
  }
  hilite_ = m;
  hilite_shown_ = true;
  ShowNow();
}

void TMarkSel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // The second press of a double click arrives as a press with ssDouble.
  if (Button == mbLeft && Shift.Contains(ssDouble)) Choose(X, Y, true);
}

void TMarkSel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The release position decides the mark, not the press. ssDouble is not looked at, so the
  // release ending a double click raises OnMarkClick as well.
  if (Button == mbLeft) Choose(X, Y, false);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

}  // namespace quor
