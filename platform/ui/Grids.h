// Grids: TCustomGrid lays out rows and columns of cells (fixed headings at the top and left,
// the rest scrolling), paints them in the classic look, keeps the current cell and the selected
// block, answers mouse, keyboard and scroll bars, and edits the current cell in place (a plain
// box or a pick list). TCustomDrawGrid hands each cell to OnDrawCell and its text to events.
#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EInvalidGridOperation, EInvalidOperation);

enum TGridOption : uint8_t {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
  goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
  goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateItem : uint8_t { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

struct TGridCoord {
  int X = 0;  // column
  int Y = 0;  // row
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, corners included.
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect,
                                          TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

class TCustomGrid;

// How a cell is edited: a plain box, or a box with a button that drops a list of choices.
enum TEditStyle : uint8_t { esSimple, esEllipsis, esPickList };

// The edit box over the current cell while the grid is in editor mode. Every change of its
// text goes to the grid's SetEditText; Escape puts back the text it started with.
class TInplaceEdit : public TCustomEdit {
 public:
  TInplaceEdit(TComponent* AOwner, TCustomGrid* AGrid);
  TCustomGrid* Grid() const { return grid_; }
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;

 private:
  friend class TCustomGrid;
  TCustomGrid* grid_;
  bool loading_ = false;  // the grid is filling in the text
  std::string original_;
};

// The in-place editor of pick-list cells: a button at the cell's right drops the list of
// PickList below the cell (also Alt+Down or F4); a click or Enter on an item takes it.
class TInplaceEditList : public TInplaceEdit {
 public:
  TInplaceEditList(TComponent* AOwner, TCustomGrid* AGrid);
  ~TInplaceEditList() override;
  TEditStyle EditStyle() const { return edit_style_; }
  void SetEditStyle(TEditStyle Value);
  TStrings* PickList() const { return pick_list_.get(); }
  int DropDownRows() const { return drop_down_rows_; }
  void SetDropDownRows(int Value) { drop_down_rows_ = std::max(1, Value); }
  bool ListVisible() const { return list_visible_; }
  void DropDown();
  void CloseUp();
  // The button's place in client coordinates (empty for the plain style).
  TRect ButtonRect() const;
  TNotifyEvent OnEditButtonClick;

 protected:
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend class TPickListDrop;
  void Choose(int Index);
  std::unique_ptr<TStrings> pick_list_;
  TEditStyle edit_style_ = esSimple;
  int drop_down_rows_ = 8;
  bool list_visible_ = false;
};

class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* AOwner);

  // --- layout. Fixed counts raise EInvalidGridOperation unless one scrolling row (column)
  // stays; a smaller count makes the fixed part give way instead.
  int ColCount() const { return int(col_widths_.size()); }
  void SetColCount(int Value);
  int RowCount() const { return int(row_heights_.size()); }
  void SetRowCount(int Value);
  int FixedCols() const { return fixed_cols_; }
  void SetFixedCols(int Value);
  int FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int Value);
  TColor FixedColor() const { return fixed_color_; }
  void SetFixedColor(TColor Value);
  // Setting the default width gives it to every column; the height likewise to every row.
  int DefaultColWidth() const { return default_col_width_; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return default_row_height_; }
  void SetDefaultRowHeight(int Value);
  // Sizes are clamped to 0 (a hidden column or row) .. 2^20 pixels; out-of-range indexes read 0
  // and are ignored when written.
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  int GridLineWidth() const { return grid_line_width_; }
  void SetGridLineWidth(int Value);
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions Value);
  bool DefaultDrawing() const { return default_drawing_; }
  void SetDefaultDrawing(bool Value);
  TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle Value);

  // --- the current cell and the selected block
  int Col() const { return current_.X; }
  void SetCol(int Value) { FocusCell(Value, current_.Y, true); }
  int Row() const { return current_.Y; }
  void SetRow(int Value) { FocusCell(current_.X, Value, true); }
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);

  // --- scrolling: the first scrolling column and row shown
  int LeftCol() const { return top_left_.X; }
  void SetLeftCol(int Value) { MoveTopLeft(Value, top_left_.Y); }
  int TopRow() const { return top_left_.Y; }
  void SetTopRow(int Value) { MoveTopLeft(top_left_.X, Value); }
  // Scrolling columns (rows) wholly visible from LeftCol (TopRow); at least 1.
  int VisibleColCount() const;
  int VisibleRowCount() const;

  // --- geometry in client coordinates. CellRect is empty for a cell scrolled out of view;
  // MouseToCell gives -1 where no cell lies.
  TRect CellRect(int ACol, int ARow) const;
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
  TGridCoord MouseCoord(int X, int Y) const;
  // The area the cells occupy: the client area without the scroll bars.
  TRect GridArea() const;

  // --- editing in place (needs goEditing)
  bool EditorMode() const { return editor_mode_; }
  void SetEditorMode(bool Value) { Value ? ShowEditor() : HideEditor(); }
  // Made on the first ShowEditor.
  TInplaceEdit* InplaceEditor() const { return inplace_; }
  void ShowEditor();
  void HideEditor();

  void InvalidateCell(int ACol, int ARow);
  void WndProc(TMessage& Message) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TNotifyEvent OnTopLeftChanged;

 protected:
  // Draws one cell after the default background; the plain grid draws nothing more.
  virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {}
  // May the cell become current? Raises OnSelectCell in derived grids.
  virtual bool SelectCell(int ACol, int ARow) { return true; }
  virtual void TopLeftChanged();
  // The text the editor starts with, and where its changes go; the plain grid keeps none.
  virtual std::string GetEditText(int ACol, int ARow) { return {}; }
  virtual void SetEditText(int ACol, int ARow, const std::string& Value) {}
  virtual TInplaceEdit* CreateEditor() { return new TInplaceEdit(this, this); }
  // The style of a cell's editor; a pick-list editor (TInplaceEditList) follows it.
  virtual TEditStyle GetEditStyle(int ACol, int ARow) { return esSimple; }
  // The editor is about to close on the cell it edited; its last text was already handed over.
  virtual void EditorClosing(int ACol, int ARow) {}
  virtual bool CanEditShow() const;
  virtual void ColWidthsChanged() {}
  virtual void RowHeightsChanged() {}
  // A column (row) went from FromIndex to ToIndex; the ones between shifted by one.
  virtual void ColumnMoved(int FromIndex, int ToIndex) {}
  virtual void RowMoved(int FromIndex, int ToIndex) {}
  // Moves the size, and the current cell and anchor with their column (row); out-of-range
  // indexes do nothing. With goColMoving (goRowMoving) dragging a heading does this.
  void MoveColumn(int FromIndex, int ToIndex);
  void MoveRow(int FromIndex, int ToIndex);

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  // Makes (ACol, ARow) current, clamped to the scrolling cells, unless SelectCell refuses it;
  // the anchor follows when MoveAnchor is set or range selection is off. Scrolls it into view.
  void FocusCell(int ACol, int ARow, bool MoveAnchor);
  void MoveTopLeft(int ALeft, int ATop);

 private:
  friend class TInplaceEdit;
  enum TGridState : uint8_t { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
  // One axis of the layout: the sizes of its cells and how many are fixed.
  struct Axis {
    const std::vector<int>* Sizes;
    int Fixed, First, Line, Extent;  // First: first scrolling index shown
  };
  Axis Horz() const;
  Axis Vert() const;
  static int FixedExtent(const Axis& A);
  static int Start(const Axis& A, int Index);   // -1 when not shown
  static int IndexAt(const Axis& A, int Pos);   // -1 when none
  // Step(Index, Start) for every index shown along A, fixed ones first, while it returns true.
  template <class F>
  static void ForShown(const Axis& A, F&& Step);
  static int FullyVisible(const Axis& A);
  static int MaxFirst(const Axis& A);
  int LineWidth(bool Vertical) const;
  void PaintCell(int ACol, int ARow, const TRect& R);
  void PaintLines(int ACol, int ARow, const TRect& R);
  TGridDrawState CellState(int ACol, int ARow) const;
  void ClampInView(const TGridCoord& Cell);
  void LayoutChanged();
  void UpdateScrollBars();
  void PlaceScrollBars();
  bool NeedsBar(TScrollBarKind Kind) const;
  void BarScrolled(TScrollBarKind Kind, TScrollCode Code, int Pos);
  // The column (row) whose right (bottom) edge lies within a few pixels of X (Y), or -1.
  int SizingIndexAt(const Axis& A, int Pos) const;
  void ResetSizes(std::vector<int>& Sizes, int Count, int Size);
  void SetCount(std::vector<int>& Sizes, int& Fixed, int Value, int Default);
  static int SizeOf(const std::vector<int>& Sizes, int Index);
  // False when nothing changed.
  bool SetSize(std::vector<int>& Sizes, int Index, int Value);
  void SetFixedCount(int& Fixed, int Value, int Count, const char* Kind);
  // Starts dragging a heading when the press lies on one whose moving option is set.
  bool StartMoving(const TGridCoord& Cell);
  // The scrolling column (Cols) or row under the pointer becomes the drop place.
  void TrackMoving(bool Cols, int X, int Y);
  void MoveBy(int DCol, int DRow, TShiftState Shift);
  // Puts the editor over the current cell, or out of sight while that cell is scrolled away.
  void PlaceEditor();

  std::vector<int> col_widths_, row_heights_;
  int fixed_cols_ = 1, fixed_rows_ = 1;
  int default_col_width_ = 64, default_row_height_ = 24, grid_line_width_ = 1;
  TColor fixed_color_ = clBtnFace;
  TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  bool default_drawing_ = true;
  TScrollStyle scroll_bars_ = ssBoth;
  TGridCoord current_{1, 1}, anchor_{1, 1}, top_left_{1, 1};
  TGridState state_ = gsNormal;
  int sizing_index_ = -1, sizing_origin_ = 0;  // the sized line and its cell's start
  int move_from_ = -1, move_to_ = -1;           // the dragged heading and where it would go
  TScrollBar* vbar_ = nullptr;
  TScrollBar* hbar_ = nullptr;
  bool updating_bars_ = false;
  TInplaceEdit* inplace_ = nullptr;
  bool editor_mode_ = false;
};

// A grid whose cells the application draws in OnDrawCell.
class TCustomDrawGrid : public TCustomGrid {
 public:
  explicit TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;

 protected:
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void RowMoved(int FromIndex, int ToIndex) override;
  void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
};

class TDrawGrid : public TCustomDrawGrid {
 public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

}  // namespace quor
