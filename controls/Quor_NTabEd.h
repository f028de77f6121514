// The numeric table editor: a grid that shows and edits a TDataTable, with heading cells for the
// column and row names and the optional attribute row and column, per-column decimals, marks,
// two built-in pop-up menus and block exchange through the clipboard as tab-separated text.
// Stands on the toolkit's grid, menus and clipboard and on the data table of the numerics.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Quor_quorbase.h"
#include "math/Quor_datatable.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"

namespace quor {

class TMatrix;
class TMemo;
class TEdit;

QUOR_DECLARE_EXCEPTION(EQuorNTabedError, EQuorError);

using TBeforePopupEvent = std::function<void(TObject* Sender, TPopupMenu* PMenu)>;
using TBeforeRenderCellEvent =
    std::function<void(TObject* Sender, int colix, int rowix, std::string& Text, TColor& ColorText,
                       TColor& ColorBakg, TFontStyles& FontStyles)>;

// Reads the numbers of a clipboard text line by line: Number(line, k, value) for the k-th
// number (from 0) of line `line` (from 0). Numbers have an optional sign, digits with one "."
// or "," and an optional exponent; rows end at LF, CR LF or CR. Values beyond the double range
// become +-1.7e308.
void ScanClipboardNumbers(std::string_view Text,
                          const std::function<void(int Line, int K, double Value)>& Number);

// The shortest text that reads back to the same double ("0.1", "3.3333333333333331e-01" never).
std::string ShortestDoubleText(double Value);

class TNTabEd : public TCustomGrid {
 public:
  explicit TNTabEd(TComponent* AOwner);
  ~TNTabEd() override;

  // ---- the table shown; callers read and change it directly
  TDataTable* DataTable() const { return table_.get(); }

  // ---- published properties
  bool AutoAdvance() const { return auto_advance_; }
  void SetAutoAdvance(bool Value) { auto_advance_ = Value; }
  TOrientation AutoAdvanceDir() const { return auto_advance_dir_; }
  void SetAutoAdvanceDir(TOrientation Value) { auto_advance_dir_ = Value; }
  // The row-attribute column (grid column 1) and the column-attribute row (grid row 1).
  bool AttribRowVisible() const { return attr_cols_ == 1; }
  void SetAttribRowVisible(bool Value);
  bool AttribColVisible() const { return attr_rows_ == 1; }
  void SetAttribColVisible(bool Value);
  bool BlockInternalPopup() const { return block_internal_popup_; }
  void SetBlockInternalPopup(bool Value) { block_internal_popup_ = Value; }
  bool CommentEditingAllowed() const { return comment_editing_allowed_; }
  void SetCommentEditingAllowed(bool Value) { comment_editing_allowed_ = Value; }
  std::string Comment() const { return table_->Comment(); }
  void SetComment(const std::string& Value);
  TColor ColorBackground() const { return color_background_; }
  void SetColorBackground(TColor Value);
  TColor ColorFixed() const { return color_fixed_; }
  void SetColorFixed(TColor Value);
  TColor ColorNormal() const { return color_normal_; }
  void SetColorNormal(TColor Value) { SetLookColor(color_normal_, Value); }
  TColor ColorSelected() const { return color_selected_; }
  void SetColorSelected(TColor Value) { SetLookColor(color_selected_, Value); }
  TColor ColorMarkedA() const { return color_marked_a_; }
  void SetColorMarkedA(TColor Value) { SetLookColor(color_marked_a_, Value); }
  TColor ColorMarkedB() const { return color_marked_b_; }
  void SetColorMarkedB(TColor Value) { SetLookColor(color_marked_b_, Value); }
  TColor ColorMarkedBoth() const { return color_marked_both_; }
  void SetColorMarkedBoth(TColor Value) { SetLookColor(color_marked_both_, Value); }
  TColor ColorRangeSelFG() const { return color_range_sel_fg_; }
  void SetColorRangeSelFG(TColor Value) { SetLookColor(color_range_sel_fg_, Value); }
  TColor ColorRangeSelBG() const { return color_range_sel_bg_; }
  void SetColorRangeSelBG(TColor Value) { SetLookColor(color_range_sel_bg_, Value); }
  // Sets every column's width, then puts the row-name and attribute columns back.
  void SetDefaultColWidth(int Value);
  bool BoldMarks() const { return bold_marks_; }
  void SetBoldMarks(bool Value);
  bool BoldSelHeads() const { return bold_sel_heads_; }
  void SetBoldSelHeads(bool Value);
  bool ClipboardUseFullPrec() const { return clipboard_full_prec_; }
  void SetClipboardUseFullPrec(bool Value) { clipboard_full_prec_ = Value; }
  // First visible data column and row, in data numbering.
  int LeftCol() const { return TCustomGrid::LeftCol() - attr_cols_; }
  void SetLeftCol(int Value);
  int TopRow() const { return TCustomGrid::TopRow() - attr_rows_; }
  void SetTopRow(int Value);
  int NomEditDropDownCount() const { return nom_drop_down_count_; }
  void SetNomEditDropDownCount(int Value);
  int NrOfColumns() const { return table_->NrOfColumns(); }
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return table_->NrOfRows(); }
  void SetNrOfRows(int Value);
  // Minimum field width of the numbers shown, 1 to 20.
  int NumWidth() const { return num_width_; }
  void SetNumWidth(int Value);
  bool DataReadOnly() const { return data_read_only_; }
  void SetDataReadOnly(bool Value);
  bool OptimizeRowHeight() const { return optimize_row_height_; }
  void SetOptimizeRowHeight(bool Value);

  // ---- names, attributes, precision and sizes (data numbering; bad indices are ignored)
  std::string ColName(int c) const { return table_->GetColName(c); }
  void SetColName(int c, const std::string& Value);
  std::string RowName(int r) const { return table_->GetRowName(r); }
  void SetRowName(int r, const std::string& Value);
  uint8_t ColAttrib(int c) const { return uint8_t(table_->GetColAttrib(c)); }
  void SetColAttrib(int c, uint8_t Value);
  uint8_t RowAttrib(int r) const { return uint8_t(table_->GetRowAttrib(r)); }
  void SetRowAttrib(int r, uint8_t Value);
  // Decimals of a column, -1 (exponential) to 10; reads -1 as 255, writes of 128 and more store -1.
  uint8_t ColPrecision(int c) const;
  void SetColPrecision(int c, int Value);
  // c > 0 a data column, 0 the row names, c < 0 the attribute column (0 while it is hidden).
  int ColWidth(int c) const;
  void SetColWidth(int c, int w);
  // r > 0 a data row, 0 the heading row, r < 0 the attribute row (only while it is shown).
  void SetRowHeight(int r, int h);
  int AutoColWidth(int c, bool WithHeading, int Extra);
  int AutoRowHeight(int r, int Extra);
  void InsertRow(int r);
  void RemoveRow(int r);
  void InsertColumn(int c);
  void RemoveColumn(int c);
  void SetElem(int c, int r, double x) { table_->SetElem(c, r, x); }
  // While set, painting and the change events stay off; clearing it repaints once.
  bool PaintSuppressed() const { return paint_suppressed_; }
  void SuppressPaint(bool Value);
  // Bit i enables item i (0 to 11) of the data pop-up menu.
  void SetPopupMaskData(int Value);

  // ---- the built-in pop-up menus and their commands (on the cell last clicked)
  TPopupMenu* DataPopup() const { return popup_dt_; }
  TPopupMenu* HeadingPopup() const { return popup_ht_; }
  void ClearBlock();
  void CopyBlock();
  void PasteBlock();
  void ExtractFromClipboard();
  void ToggleEmptyState();
  void SelectAll();
  // Opens the heading editor on a heading cell (grid coordinates).
  void EditHeading(int ACol, int ARow);
  bool HeadingEditActive() const { return head_edit_active_; }
  bool CommentEditActive() const { return comment_edit_active_; }
  TEdit* HeadingEditor() const { return head_edit_; }
  TMemo* CommentEditor() const { return comment_edit_; }

  void WndProc(TMessage& Message) override;

  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TNotifyEvent OnSelectionChanged;
  TBeforePopupEvent OnBeforePopup;
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeSetup;
  TNotifyEvent OnPaste;
  TOnPercentDoneEvent OnPercentDone;
  TNotifyEvent OnHeadingChanged;
  TNotifyEvent OnAttributeChanged;
  TNotifyEvent OnCellStateChanged;
  TNotifyEvent OnLayoutChanged;
  TBeforeRenderCellEvent OnBeforeRenderCell;

 protected:
  void Paint() override;
  void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
  void TopLeftChanged() override;
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  TInplaceEdit* CreateEditor() override;
  TEditStyle GetEditStyle(int ACol, int ARow) override;
  void EditorClosing(int ACol, int ARow) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

 private:
  class TCellEditor;
  friend class TCellEditor;
  bool Quiet() const { return paint_suppressed_ || busy_; }
  void Fire(const TNotifyEvent& Event) {
    if (!Quiet() && Event) Event(this);
  }
  void SetLookColor(TColor& Field, TColor Value);
  void BindTable();
  void TableResized(int OldCols, int OldRows, int NewCols, int NewRows);
  void BuildMenus();
  void UpdateCheckPicture();
  void CheckSelection();
  void RepaintCorner();
  bool IsNominalColumn(int c) const;
  std::string CellText(int c, int r) const;
  std::string NumberText(int c, double v) const;
  TGridRect DataSelection() const;
  void SelectData(int c1, int r1, int c2, int r2);
  void MarkCells(int Range, uint8_t Bit, bool Set);
  void OnHeadingCommand(int Item);
  void ChangePrecisionCommand();
  void OpenHeadingMenu(int ACol, int ARow);
  void HeadingEditKey(TObject* Sender, char& Key);
  void CommentEditKey(TObject* Sender, char& Key);
  void CloseCommentEditor(bool Store);
  void OpenCommentEditor();
  void Advance();
  void EscapeEdit();
  void InvertCellOutline(int ACol, int ARow);

  bool auto_advance_ = true;
  TOrientation auto_advance_dir_ = orVert;
  TGridRect last_sel_{-1, -1, -1, -1};
  int attr_col_width_ = 32;
  bool optimize_row_height_ = false;
  int attr_cols_ = 1;  // a: the row-attribute column is shown
  int attr_rows_ = 0;  // b: the column-attribute row is shown
  std::vector<int8_t> precision_;
  bool clipboard_full_prec_ = true;
  std::unique_ptr<TDataTable> copy_buffer_;
  bool something_copied_ = false;
  int num_width_ = 1;
  bool paint_suppressed_ = false;
  bool busy_ = true;
  bool block_internal_popup_ = false;
  bool comment_editing_allowed_ = true;
  bool data_read_only_ = false;
  TPopupMenu* popup_dt_ = nullptr;
  int popup_mask_dt_ = 2147483647;
  TPopupMenu* popup_ht_ = nullptr;
  int popup_mask_ht_ = 2147483647;
  TColor color_background_ = clWindow;
  TColor color_fixed_ = clBtnFace;
  TColor color_normal_ = TColor(0x002000);
  TColor color_marked_a_ = clRed;
  TColor color_marked_b_ = clBlue;
  TColor color_marked_both_ = TColor(0xCC00BB);
  TColor color_selected_ = TColor(0x404040);
  TColor color_range_sel_fg_ = TColor(0x80552C);
  TColor color_range_sel_bg_ = TColor(0xF8E8E0);
  bool bold_sel_heads_ = true;
  bool bold_marks_ = true;
  bool head_edit_active_ = false;
  TEdit* head_edit_ = nullptr;
  TGridCoord head_edit_cell_{-1, -1};
  bool comment_edit_active_ = false;
  TMemo* comment_edit_ = nullptr;
  int nom_drop_down_count_ = 8;
  std::unique_ptr<TDataTable> table_;
  // Kept per editor: with two editors a click in one must not decide for the other.
  TGridCoord clicked_{-1, -1}, previous_{-1, -1};
  TPoint last_down_{-1, -1};
  std::unique_ptr<TBitmap> checked_box_, empty_box_;
  // What the cell held when its editor opened, put back by Escape.
  TGridCoord edit_cell_{-1, -1};
  double edit_value_ = 0;
  uint8_t edit_state_ = 0;
  bool restoring_ = false;
};

}  // namespace quor
