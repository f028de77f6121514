// The mark selector: a windowless control showing the 52 chart marks in a grid of cells; the
// mark under the pointer is highlighted and a click selects it. Stands on the mark drawing and
// frames of the base library and the toolkit's windowless control.
#pragma once

#include <functional>
#include <memory>

#include "base/Quor_quorbase.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"

namespace quor {

// X and Y are the pointer's position in the control, Mark the mark chosen.
using TMarkClickEvent = std::function<void(TObject* Sender, int X, int Y, int Mark)>;

class TMarkSel : public TGraphicControl {
 public:
  static constexpr int NumMarks = 52;

  explicit TMarkSel(TComponent* AOwner);
  ~TMarkSel() override;

  // Setters ignore values out of range and repaint on a change.
  int NrOfColumns() const { return cols_; }
  void SetNrOfColumns(int Value);  // 1..51
  int NrOfRows() const { return rows_; }
  void SetNrOfRows(int Value);  // 1..51
  int Selected() const { return selected_; }
  void SetSelected(int Value);  // -1 (none) .. 51
  bool ShowZeroAsCross() const { return zero_as_cross_; }
  void SetShowZeroAsCross(bool Value);
  TColor ColorBackGnd() const { return color_bkg_; }
  void SetColorBackGnd(TColor Value) { SetColour(color_bkg_, Value); }
  TColor ColorMarks() const { return color_marks_; }
  void SetColorMarks(TColor Value) { SetColour(color_marks_, Value); }
  TColor ColorSelFG() const { return color_sel_fg_; }
  void SetColorSelFG(TColor Value) { SetColour(color_sel_fg_, Value); }
  TColor ColorSelBG() const { return color_sel_bg_; }
  void SetColorSelBG(TColor Value) { SetColour(color_sel_bg_, Value); }
  TColor ColorHiLiteBG() const { return color_hi_bg_; }
  void SetColorHiLiteBG(TColor Value) { SetColour(color_hi_bg_, Value); }
  TColor ColorHiLiteSymbol() const { return color_hi_sym_; }
  void SetColorHiLiteSymbol(TColor Value) { SetColour(color_hi_sym_, Value); }
  TFrameStyle FrameStyle() const { return frame_style_; }
  void SetFrameStyle(TFrameStyle Value);

  // Layout: the cell size and the centre of mark Mark's cell (marks past the last row lie
  // below the control).
  int CellWidth() const { return (Width() - 4) / cols_; }
  int CellHeight() const { return (Height() - 4) / rows_; }
  TPoint MarkCentre(int Mark) const;
  // The mark whose cell centre is nearest to (X, Y); on equal distance the lower number.
  int MarkAt(int X, int Y) const;
  // The mark under the pointer (0 until the pointer has moved over the control).
  int HighlightedMark() const { return hilite_; }

  TMarkClickEvent OnMarkClick;
  TMarkClickEvent OnMarkDblClick;
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void SetColour(TColor& Field, TColor Value);
  // The whole picture into the off-screen bitmap, with the highlight once the pointer came.
  void Render();
  void DrawMark(TCanvas* C, int Mark, TColor Pen, TColor Fill);
  void ShowNow();
  void Choose(int X, int Y, bool Double);

  std::unique_ptr<TBitmap> buffer_;
  int cols_ = 8, rows_ = 6;
  int selected_ = -1;
  int hilite_ = 0;
  bool hilite_shown_ = false;
  bool zero_as_cross_ = true;
  TColor color_bkg_ = clBtnFace, color_marks_ = clBlack;
  TColor color_sel_fg_ = clNavy, color_sel_bg_ = clWhite;
  TColor color_hi_bg_ = clRed, color_hi_sym_ = clWhite;
  TFrameStyle frame_style_ = fsEngraved;
};

}  // namespace quor
