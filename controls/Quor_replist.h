// The report list: TRLData keeps a table of short texts with named columns, check-box and radio
// columns and an XML-like file; TReportListView shows one on the toolkit's owner-drawn grid with
// headers, shading, row selection, header sorting and a modal row editor built from column
// formats. Stands on the base library's string array, tag reader and entities.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_dstruct.h"
#include "base/Quor_quorbase.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EQuorRLDataError, EQuorError);
QUOR_DECLARE_EXCEPTION(EQuorRepListError, EQuorError);

// A column carries one mode at a time. The zero value cmNone is a plain text column, whose cells
// have no state character to hide.
enum TCheckMode : uint8_t { cmNone, cmBox, cmRadio };

using TBeforeHTMLExportEvent =
    std::function<void(TObject* Sender, std::string& Text, int Col, int Row)>;
using TCheckStateChangeEvent =
    std::function<void(TObject* Sender, bool& State, int Col, int Row)>;
using TBeforeFilterEvent = std::function<void(TObject* Sender, int Row, bool& Found,
                                              TLogicOp& CombineWithInternalSearch)>;
using TRequestEditFormatEvent =
    std::function<void(TObject* Sender, int Col, int Row, std::string& Format)>;
using TRenderCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TColor& PenColor, TColor& BrushColor,
                       TColor& FontColor, TFontStyles& FontStyles, std::string& Text)>;

// Bounds a file may claim: beyond them a read fails before anything is allocated.
inline constexpr int kRLMaxColumns = 1024;
// A one-column list can reach this bound: 2 x 10000000 cells is just the 20000000 that kRLMaxCells
// allows. From two columns on, the cell bound is the tighter one, since 3 x 10000000 already
// exceeds it.
inline constexpr int kRLMaxRows = 10000000;
// Kept in 64 bits because the product can outgrow an int: 1025 x 10000000 is 10250000000. At the
// full 1024 columns the bound leaves room for 19512 rows. Compute the product in 64 bits as well
// before comparing.
inline constexpr int64_t kRLMaxCells = 20000000;  // (columns + 1) x rows
// Longest line looked at while searching for a list's header line.
inline constexpr size_t kRLMaxHeaderLine = 65536;

inline constexpr int kRLNameLength = 50;
inline constexpr int kRLFormatLength = 80;
// The two flags share the row's attribute byte with distinct bits, so a row can be selected and
// disabled at once (0xC0). A new flag must take one of the other six bits.
inline constexpr uint8_t kRLSelectedBit = 0x80;
inline constexpr uint8_t kRLDisabledBit = 0x40;

// The data side works without a grid. The cell texts and the row and column attributes sit in one
// owned TStringArray, while names, formats and check modes sit in vectors beside it. A change to
// the number of columns therefore concerns several containers, which have to stay in step.
class TRLData : public TComponent {
 public:
  explicit TRLData(TComponent* AOwner);
  ~TRLData() override;

  int NrOfColumns() const { return FNrOfColumns; }
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FNrOfRows; }
  void SetNrOfRows(int Value);
  const std::string& CommonHeader() const { return FCommonHeader; }
  void SetCommonHeader(const std::string& Value);
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }

  std::string ColumnName(int Col) const;
  void SetColumnName(int Col, const std::string& Value);
  std::string ColumnFormat(int Col) const;
  void SetColumnFormat(int Col, const std::string& Value);
  TCheckMode CheckMode(int Col) const;
  void SetCheckMode(int Col, TCheckMode Value);
  // True for cmBox alone: a radio column answers false here although its cells also carry a state.
  // Ask CheckMode when both kinds matter.
  bool CheckedColumn(int Col) const { return CheckMode(Col) == cmBox; }
  // Passing false stores cmNone whatever the column was before, so it also ends radio mode.
  // Passing true turns a radio column into a box column.
  void SetCheckedColumn(int Col, bool Value) { SetCheckMode(Col, Value ? cmBox : cmNone); }

  // The visible text: check columns hide their state character.
  std::string Elem(int Col, int Row) const;
  void SetElem(int Col, int Row, const std::string& Value);
  bool Checked(int Col, int Row) const;
  void SetChecked(int Col, int Row, bool Value);
  void SetColumnChecks(int Col, bool State);
  // The cell as stored, state character included.
  std::string StoredCell(int Col, int Row) const { return FCells->GetString(Col, Row); }
  // Goes straight to the array and past SetElem, so in a check column Value has to bring its own
  // state character. Pair it with StoredCell when copying cells; a text taken from Elem lacks that
  // character.
  void SetStoredCell(int Col, int Row, const std::string& Value) { FCells->SetString(Col, Row, Value); }

  uint8_t RowAttrib(int Row) const { return FCells->RowAttrib(Row); }
  // Value is the whole byte, not a bit to add. To select a disabled row, pass the old value
  // combined with the new bit, 0x40 | 0x80 = 0xC0; passing 0x80 alone asks for a row that is no
  // longer disabled.
  void SetRowAttrib(int Row, uint8_t Value) { FCells->SetRowAttrib(Row, Value); }
  uint8_t ColAttrib(int Col) const { return FCells->ColAttrib(Col); }
  void SetColAttrib(int Col, uint8_t Value) { FCells->SetColAttrib(Col, Value); }
  // The array stays owned by this object: don't delete the pointer or keep it beyond the object's
  // life. Writes through it skip the check-column handling of SetElem and SetChecked.
  TStringArray* Cells() const { return FCells.get(); }

  int SortColumn() const { return FSortColumn; }
  // This setter and the ones for the second column and the direction only record how the list is
  // sorted. No row moves when they are called.
  void SetSortColumn(int Value) { FSortColumn = Value; }
  int SortColumnSec() const { return FSortColumnSec; }
  void SetSortColumnSec(int Value) { FSortColumnSec = Value; }
  bool SortAscending() const { return FSortAscending; }
  void SetSortAscending(bool Value) { FSortAscending = Value; }
  bool HeaderSortDirection() const { return FHeaderSortDir; }
  // Held apart from SortAscending, so the two can differ; setting one leaves the other as it is.
  void SetHeaderSortDirection(bool Value) { FHeaderSortDir = Value; }
  void UnSort();

  // Total and step both start at 1 rather than 0, so dividing by either is defined even before
  // UpdateProgress has run.
  int ProgressTotal() const { return FProgTotal; }
  int ProgressStep() const { return FProgStep; }

  void Assign(TPersistent* Source) override;

  // One list from a text file open for reading; DataID empty takes the first list found.
  bool ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID);
  bool LoadFromXMLFile(const std::string& FileName, const std::string& DataID);
  void WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const std::string& DataID);
  // Written whole or not at all; failures raise.
  void SaveAsXMLFile(const std::string& FileName, const std::string& DataID);

  TBeforeSortExchgEvent OnBeforeSortExchange;
  TBeforeHTMLExportEvent OnBeforeHTMLExport;
  TOnPercentDoneEvent OnPercentDone;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  // Lets the view reach the private helpers and fields here, so a change to a private member of
  // this class can affect the view as well.
  friend class TReportListView;
  void WireCells();
  void ForgetSort();
  void UpdateProgress(int Rows);
  // The handler is tested first because calling an empty std::function throws
  // std::bad_function_call. The same test is needed wherever one of these events is raised.
  void Percent(int p) {
    if (OnPercentDone) OnPercentDone(this, p);
  }
  // The text leaves through the Line callback, one string per call, so the code producing it is
  // not tied to a particular kind of file.
  void WriteLines(const std::function<void(const std::string&)>& Line, bool CreateHeader,
                  const std::string& DataID);
  bool ReadBody(TTextFile& F);
  // Has to leave by an exception: returning from a [[noreturn]] function is undefined behaviour.
  // In exchange, callers need no return statement after it.
  [[noreturn]] void Fail(const std::string& Text) const;

  std::string FComment;
  std::vector<std::string> FColNames;
  std::vector<std::string> FColFormats;
  std::string FCommonHeader = "Quor Report Listview";
  // Like the name and format vectors, this one describes columns, so its size has to follow
  // FNrOfColumns.
  std::vector<TCheckMode> FCheckModes;
  int FNrOfColumns = 1;
  int FNrOfRows = 0;
  // Columns are counted from 1, so the initial -1 in both sort fields matches no column of the
  // list.
  int FSortColumn = -1;
  int FSortColumnSec = -1;
  bool FSortAscending = true;
  std::string FDataID;
  bool FHeaderSortDir = true;
  int FProgTotal = 1;
  int FProgStep = 1;
  // The inline accessors dereference this without a test, so the array must exist before any of
  // them is called. Being declared last, it is destroyed before the other fields, which are thus
  // still alive while it goes.
  std::unique_ptr<TStringArray> FCells;
};

// The view. Grid column g shows data column g + 1; grid rows below the header rows show the data
// rows from 1 on.
class TReportListView : public TCustomDrawGrid {
 public:
  explicit TReportListView(TComponent* AOwner);
  ~TReportListView() override;

  // The view keeps ownership, so the pointer is valid only as long as the view. The names, formats
  // and texts the view reports are read from this object on each call rather than from copies.
  TRLData* Data() const { return FData.get(); }

  int NrOfColumns() const { return FData->NrOfColumns(); }
  // Apart from the data, the view holds three arrays of its own per column, for alignment,
  // editability and password display. These must match the new count too, which is why the view
  // has its own setter instead of forwarding inline.
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FData->NrOfRows(); }
  void SetNrOfRows(int Value);
  // The result is 0, 1 or 2, and it is the offset between grid rows and data rows. With both
  // headers visible, data row 1 sits in grid row 2; with none it sits in grid row 0. Showing or
  // hiding a header therefore shifts each data row's grid position.
  int HeaderRows() const { return (FCommonHdVisible ? 1 : 0) + (FColumnHdVisible ? 1 : 0); }

  std::string Elem(int Col, int Row) const { return FData->Elem(Col, Row); }
  void SetElem(int Col, int Row, const std::string& Value) { FData->SetElem(Col, Row, Value); }
  std::string ColumnName(int Col) const { return FData->ColumnName(Col); }
  void SetColumnName(int Col, const std::string& Value);
  std::string ColumnFormat(int Col) const { return FData->ColumnFormat(Col); }
  void SetColumnFormat(int Col, const std::string& Value);
  bool CheckedColumn(int Col) const { return FData->CheckedColumn(Col); }
  void SetCheckedColumn(int Col, bool Value);
  TCheckMode CheckMode(int Col) const { return FData->CheckMode(Col); }
  void SetCheckMode(int Col, TCheckMode Value);
  bool Checked(int Col, int Row) const { return FData->Checked(Col, Row); }
  void SetChecked(int Col, int Row, bool Value) { FData->SetChecked(Col, Row, Value); }
  uint8_t ColumnAlignment(int Col) const;
  void SetColumnAlignment(int Col, uint8_t Value);
  bool ColumnEditable(int Col) const;
  void SetColumnEditable(int Col, bool Value);
  bool ColumnPassword(int Col) const;
  void SetColumnPassword(int Col, bool Value);
  // Data column 1 is grid column 0. The test keeps a Col of 0 or below from becoming a negative
  // grid index and answers 0 instead; there is no upper check here, so Col must not exceed the
  // number of columns.
  int ColumnWidth(int Col) const { return Col <= 0 ? 0 : ColWidths(Col - 1); }
  void SetColumnWidth(int Col, int Value);
  void AutoColWidth(int Col, bool IncludeHeader, int Extra);
  int FittedWidth(int Col, bool IncludeHeader);
  // Text as a cell of column Col shows it: shortened with "..." when it does not fit.
  std::string FitText(const std::string& Text, int Col);

  // Reads the mark stored with the row, which is separate from the grid's own selection that
  // SelectedDataRow reports. Several rows can carry this mark at the same time.
  bool RowSelected(int Row) const { return (FData->RowAttrib(Row) & kRLSelectedBit) != 0; }
  void SetRowSelected(int Row, bool Value);
  bool RowDisabled(int Row) const { return (FData->RowAttrib(Row) & kRLDisabledBit) != 0; }
  void SetRowDisabled(int Row, bool Value);
  // False while RowSelectMode 0 keeps the grid without a selected cell.
  bool HasGridSelection() const { return FRowSelectMode != 0; }

  void Sort(int Col, int ColSec, bool Ascending);
  void UnSort();
  int AddRow();
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);
  int InterRowIndicatorPos() const { return FIndicatorPos; }
  void SetInterRowIndicatorPos(int Value);
  bool LoadFromXMLFile(const std::string& FileName, const std::string& DataID);
  // Saving needs nothing from the view beyond the file name and the list's ID, so the call goes
  // straight to the data object.
  void SaveAsXMLFile(const std::string& FileName, const std::string& DataID) {
    FData->SaveAsXMLFile(FileName, DataID);
  }

  // The row editor: a modal dialog with one control per column built from its format.
  int EditRow(int Row, int PosX, int PosY);
  // PosX and PosY change their meaning with Form. When Form is null they place a new dialog;
  // otherwise they are the offset of the first row of controls inside the caller's form. OKText
  // and CancelText are used only for the new dialog, while Caption is set on either. The result is
  // what ShowModal returned.
  int EditRowOnForm(int Row, TCustomForm* Form, int PosX, int PosY, const std::string& Caption,
                    const std::string& OKText, const std::string& CancelText);
  // The dialog while EditRow shows it.
  TCustomForm* EditForm() const { return FEditForm; }

  // --- look
  bool AutoAdvance() const { return FAutoAdvance; }
  // Only stores the flag: unlike the look settings below, it neither repaints nor raises
  // OnChangeSetup.
  void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }
// Each use makes a getter and a setter, so ColorText yields ColorText() and SetColorText(). The
// setters run through SetSetup and so repaint and raise OnChangeSetup. The macro is undefined
// again after the list to keep it out of files that include this header.
#define QUOR_RL_COLOR(Name, Field)              \
  TColor Name() const { return Field; }         \
  void Set##Name(TColor Value) { SetSetup(Field, Value); }
  QUOR_RL_COLOR(ColorText, FColorText)
  QUOR_RL_COLOR(ColorBkgdNormal, FColorBkgdNormal)
  QUOR_RL_COLOR(ColorBkgdShaded, FColorBkgdShaded)
  QUOR_RL_COLOR(ColorHigh, FColorHigh)
  QUOR_RL_COLOR(ColorHighText, FColorHighText)
  QUOR_RL_COLOR(ColorSelectedRow, FColorSelRow)
  QUOR_RL_COLOR(ColorSelectedRowText, FColorSelRowText)
  QUOR_RL_COLOR(ColorSelectedCol, FColorSelCol)
  QUOR_RL_COLOR(ColorSelectedColText, FColorSelColText)
  QUOR_RL_COLOR(ColorSelectedBoth, FColorSelBoth)
  QUOR_RL_COLOR(ColorSelectedBothText, FColorSelBothText)
  QUOR_RL_COLOR(ColorDisabledText, FColorDisText)
  QUOR_RL_COLOR(ColorDisabledBkgd, FColorDisBkgd)
  QUOR_RL_COLOR(ColorCommonHd, FColorCommonHd)
  QUOR_RL_COLOR(ColorCommonHdText, FColorCommonHdText)
  QUOR_RL_COLOR(ColorColumnHdText, FColorColumnHdText)
  QUOR_RL_COLOR(InterRowIndicatorColor, FIndicatorColor)
#undef QUOR_RL_COLOR
  TColor ColorColumnHd() const { return FixedColor(); }
  // The header background has no field here; the getter reads the grid's FixedColor. That is why
  // this pair stands outside the macro list.
  void SetColorColumnHd(TColor Value);
  int RowColPattern() const { return FRowColPattern; }
  void SetRowColPattern(int Value) { SetSetup(FRowColPattern, Value); }
  int HighLightRow() const { return FHighLightRow; }
  void SetHighLightRow(int Value) { SetSetup(FHighLightRow, Value); }
  int HighLightColumn() const { return FHighLightCol; }
  void SetHighLightColumn(int Value) { SetSetup(FHighLightCol, Value); }
  bool HighLightBold() const { return FHighLightBold; }
  void SetHighLightBold(bool Value) { SetSetup(FHighLightBold, Value); }
  int InterRowIndicatorWidth() const { return FIndicatorWidth; }
  void SetInterRowIndicatorWidth(int Value) { SetSetup(FIndicatorWidth, Value); }
  const std::string& CommonHeader() const { return FData->CommonHeader(); }
  void SetCommonHeader(const std::string& Value);
  TAlignment CommonHeaderAlignment() const { return FCommonHdAlign; }
  void SetCommonHeaderAlignment(TAlignment Value);
  bool CommonHeaderVisible() const { return FCommonHdVisible; }
  void SetCommonHeaderVisible(bool Value);
  bool ColumnHeadersVisible() const { return FColumnHdVisible; }
  void SetColumnHeadersVisible(bool Value);
  int CommonHeaderHeight() const { return FCommonHdHeight; }
  void SetCommonHeaderHeight(int Value);
  int ColumnHeadersHeight() const { return FColumnHdHeight; }
  void SetColumnHeadersHeight(int Value);
  void SetDefaultColWidth(int Value);
  void SetDefaultRowHeight(int Value);
  const std::string& EmptyMessage() const { return FEmptyMessage; }
  void SetEmptyMessage(const std::string& Value);
  TColor ColorEmptyMsg() const { return FColorEmptyMsg; }
  void SetColorEmptyMsg(TColor Value);
  // Also kept in an own flag the drawing looks at.
  void SetEnabled(bool Value) override;
  bool FixedFirstColumn() const { return FixedCols() > 0; }
  // The getter counts any number of fixed columns above 0 as true.
  void SetFixedFirstColumn(bool Value);
  // Grid columns start at 0 and data columns at 1, so a grid scrolled fully to the left reports 1.
  int DataLeftCol() const { return LeftCol() + 1; }
  void SetDataLeftCol(int Value);
  // Takes the header rows off and adds 1 for the data's counting. With two header rows, a TopRow
  // of 2 gives data row 1 and a TopRow of 9 gives 8.
  int DataTopRow() const { return TopRow() - HeaderRows() + 1; }
  void SetDataTopRow(int Value);
  int RowSelectMode() const { return FRowSelectMode; }
  void SetRowSelectMode(int Value);
  bool ShowEmptyCheckBoxes() const { return FShowEmptyCheckBoxes; }
  void SetShowEmptyCheckBoxes(bool Value);
  bool SortEnabled() const { return FSortEnabled; }
  void SetSortEnabled(bool Value) { FSortEnabled = Value; }
  bool UseCtrlForMultiSel() const { return FUseCtrlForMultiSel; }
  void SetUseCtrlForMultiSel(bool Value) { FUseCtrlForMultiSel = Value; }
  int AnchorRow() const { return FAnchorRow; }
  // The data row at the top of the grid selection.
  int SelectedDataRow() const { return Selection().Top - HeaderRows() + 1; }

  void Assign(TPersistent* Source) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChangeSetup;
  TNotifyEvent OnSelectedChange;
  TCheckStateChangeEvent OnCheckedChange;
  // Shares its type with OnCheckedChange. State is passed by reference, so a handler can write to
  // it as well as read it.
  TCheckStateChangeEvent OnBeforeCheckedChange;
  TBeforeFilterEvent OnBeforeFilter;
  TRequestEditFormatEvent OnRequestEditFormat;
  // Colours, font styles and text are all references, so a handler can replace them for the cell
  // in question.
  TRenderCellEvent OnBeforeRenderCell;
  // This event and the next two also exist in TRLData under the same names. They are separate
  // objects: assigning a handler to one does not by itself assign the other.
  TBeforeSortExchgEvent OnBeforeSortExchange;
  TBeforeHTMLExportEvent OnBeforeHTMLExport;
  TOnPercentDoneEvent OnPercentDone;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Paint() override;
  void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  void TopLeftChanged() override;
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DblClick() override;

 private:
  // The field is stored before the repaint and the event, so a handler of OnChangeSetup already
  // reads the new value. Nothing compares old and new, so setting an equal value also repaints and
  // raises the event. A handler that sets another look value re-enters this function.
  template <class T>
  void SetSetup(T& Field, const T& Value) {
    Field = Value;
    Redraw();
    if (OnChangeSetup) OnChangeSetup(this);
  }
  void WireData();
  void DataChanged();
  void Changed() {
    if (OnChange) OnChange(this);
  }
  void Redraw();
  void ApplyGeometry();
  void ApplyRowHeights();
  // The column headers take the last header row: 1 when the common header is above them, 0 when
  // they stand alone. When hidden the result is -1, which equals no grid row, so comparisons with
  // it simply fail.
  int ColumnHeaderRow() const { return FColumnHdVisible ? HeaderRows() - 1 : -1; }
  void DeselectAll();
  void DrawDataCell(int c, int r, int y, TRect R);
  void DrawCommonHeader(TRect R);
  void DrawColumnHeader(int c, TRect R);
  void DrawSortArrow(int c, TRect R, int TextX, int TextW, int TextH, uint8_t Align);
  void PaintEmptyMessage();
  void PaintIndicator();
  void HeaderClick(int c);
  void ToggleCheck(int c, int r);
  void SelectByClick(int r, TShiftState Shift);
  std::string Shorten(const std::string& t, int Room, int Allowance, int Slack, uint8_t Align);
  void ResizeColumnArrays(int n);

  std::unique_ptr<TRLData> FData;
  // These three are indexed by column and belong to the view, not to TRLData. An element of
  // std::vector<bool> is a proxy for a packed bit and cannot bind to a bool reference, so the two
  // flag arrays can't be passed to SetSetup.
  std::vector<uint8_t> FColAlign;
  std::vector<bool> FColEditable;
  std::vector<bool> FColPassword;
  // Starts at data row 1 even though a new list has no rows, so it must be checked against
  // NrOfRows before it is used as an index.
  int FAnchorRow = 1;
  TPoint FLastMouse{0, 0};
  // EditRowOnForm sets this directly, saves the earlier value and gives it back through
  // SetSuppressPaint. Nested use depends on that restoring, as the flag keeps no count.
  bool FSuppressPaint = false;
  int FIndicatorPos = 0;
  // Not an owning pointer. It is set just before ShowModal and cleared right after, so code
  // reached through EditForm outside that span must expect null.
  TCustomForm* FEditForm = nullptr;

  bool FAutoAdvance = false;
  TColor FColorText = TColor(0x002000);
  TColor FColorBkgdNormal = clWhite;
  TColor FColorBkgdShaded = TColor(0xF0EFE8);
  int FRowColPattern = 1;
  TColor FColorHigh = TColor(0xCC9966), FColorHighText = clWhite;
  int FHighLightRow = 0, FHighLightCol = 0;
  bool FHighLightBold = false;
  TColor FColorSelRow = TColor(0x94BAED), FColorSelRowText = TColor(0x800000);
  TColor FColorSelCol = TColor(0), FColorSelColText = TColor(0);
  TColor FColorSelBoth = TColor(0), FColorSelBothText = TColor(0);
  TColor FColorDisText = TColor(0xC0C0C0), FColorDisBkgd = TColor(0xF0F0F0);
  TColor FColorCommonHd = clBtnFace, FColorCommonHdText = clBlack;
  TColor FColorColumnHdText = clBlack;
  TAlignment FCommonHdAlign = taCenter;
  // With these starting values HeaderRows() is 1 and ColumnHeaderRow() is 0, so data row 1 is grid
  // row 1.
  bool FCommonHdVisible = false, FColumnHdVisible = true;
  int FCommonHdHeight = 20, FColumnHdHeight = 20;
  std::string FEmptyMessage;
  TColor FColorEmptyMsg = TColor(0);
  bool FEnabled = true;
  TColor FIndicatorColor = clRed;
  int FIndicatorWidth = 3;
  // Any value other than 0 makes HasGridSelection true, as this initial 1 does.
  int FRowSelectMode = 1;
  bool FShowEmptyCheckBoxes = true;
  bool FSortEnabled = true;
  bool FUseCtrlForMultiSel = true;
};

// One column format of the row editor taken apart: "[" type "]" "[" width "]" rest.
struct TRLColumnFormat {
  // These defaults are also the result for a format without brackets: an edit field 200 wide whose
  // default text is the entire format.
  char Type = 's';            // s c l d e f h i, or another letter that makes no control
  bool ReadOnly = false;      // a "#" before the type
  // At 0 the combo box keeps its own drop-down count.
  int DropDownCount = 0;      // "c:n" / "l:n", 0 when not given
  // Keeps the letter case of the format, and serves both to read the cell's text and to write the
  // picked date back.
  std::string DisplayFormat;  // the characters after "d"
  int Width = 200;
  // What this means depends on the type: the entries separated by "|" for c and l, a date text for
  // d, and the default text or a request for one for the other controls.
  std::string Rest;
};
// Accepts any string without raising. "[#l:5][120]red|green" gives type l, read-only, 5 drop-down
// lines, width 120 and the rest "red|green".
TRLColumnFormat ParseRLColumnFormat(const std::string& Format);
// The text a control shows for an empty cell of data row Row: the rest, or the row number
// ("rix" n) or a new password ("$pwd$" n) it asks for.
std::string RLDefaultText(const TRLColumnFormat& Format, int Row);

}  // namespace quor
