// TDataTable: a table of measured data with named columns (variables with a measurement scale and
// category names) and named rows (objects), a state byte per cell, structural editing, sorting,
// statistics over cells, covariances and checksums. Its values live in a TMatrix.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "math/Quor_matrix.h"
#include "math/Quor_vector.h"
#include "platform/core/Object.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EQuorDataTableError, EQuorError);

// Measurement scale of a column: numeric are interval and ratio, categorical nominal and ordinal.
enum TMScaleType : uint8_t { stUnknown, stNominal, stOrdinal, stInterval, stRatio };

inline constexpr std::array<const char*, 5> MScaleTypeNames{"Unknown", "Nominal", "Ordinal",
                                                            "Interval", "Ratio"};

// Name of one category, at most 10 characters.
using TNominalIDStr = std::string;
// Name of a column or row, at most 50 characters.
using TDTNameStr = std::string;

// Scale and category names of one column; IDs[k] names category k, empty marks a free slot.
struct TVTypeSpec {
  TMScaleType MScaleType = stInterval;
  TRangeArray<TNominalIDStr, 1, 150> IDs;
};

namespace detail {
// The first Count characters of s, a multi-byte character kept whole or dropped whole.
std::string CutToChars(const std::string& s, size_t Count);
}  // namespace detail

using TDataTableResizeEvent = std::function<void(TObject* Sender, int OldColumns, int OldRows,
                                                 int NewColumns, int NewRows)>;

class TDataTable : public TComponent {
 public:
  explicit TDataTable(TComponent* AOwner);
  ~TDataTable() override;
  // A caller's matrix (AssignAnotherDataMatrix) freed first leaves the table zeros of its own.
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- shape and description
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value);
  int NrOfColumns() const { return FNrOfCols; }
  int NrOfRows() const { return FNrOfRows; }
  void SetNrOfColumns(int Value) { Resize(Value, FNrOfRows); }
  void SetNrOfRows(int Value) { Resize(FNrOfCols, Value); }
  // Counts below 1 count as 1: a table always has a cell.
  void Resize(int NrCols, int NrRows);
  void AssignAnotherDataMatrix(TMatrix* NewDMat);

  // ---- cells; indices outside the table read the neutral value and ignore writes silently
  double GetElem(int ACol, int ARow) const;
  void SetElem(int ACol, int ARow, double Value);
  double Elem(int ACol, int ARow) const { return GetElem(ACol, ARow); }
  TNominalIDStr GetElemNominal(int ACol, int ARow) const;
  void SetElemNominal(int ACol, int ARow, const TNominalIDStr& ID);
  TNominalIDStr ElemNominal(int ACol, int ARow) const { return GetElemNominal(ACol, ARow); }
  uint8_t GetCellState(int ACol, int ARow) const;
  void SetCellState(int ACol, int ARow, uint8_t Value);
  uint8_t CellState(int ACol, int ARow) const { return GetCellState(ACol, ARow); }
  bool GetIsNumber(int ACol, int ARow) const;
  bool IsNumber(int ACol, int ARow) const { return GetIsNumber(ACol, ARow); }
  bool GetIsEmpty(int ACol, int ARow) const;
  void SetIsEmpty(int ACol, int ARow, bool Value);
  bool IsEmpty(int ACol, int ARow) const { return GetIsEmpty(ACol, ARow); }
  bool GetIsImputed(int ACol, int ARow) const;
  void SetIsImputed(int ACol, int ARow, bool Value);
  bool IsImputed(int ACol, int ARow) const { return GetIsImputed(ACol, ARow); }

  // ---- names, attributes and scales of rows and columns
  int GetRowAttrib(int ARow) const;
  void SetRowAttrib(int ARow, int Value);
  int RowAttrib(int ARow) const { return GetRowAttrib(ARow); }
  int GetColAttrib(int ACol) const;
  void SetColAttrib(int ACol, int Value);
  int ColAttrib(int ACol) const { return GetColAttrib(ACol); }
  TDTNameStr GetColName(int ACol) const;
  void SetColName(int ACol, const TDTNameStr& Value);
  TDTNameStr ColName(int ACol) const { return GetColName(ACol); }
  TDTNameStr GetRowName(int ARow) const;
  void SetRowName(int ARow, const TDTNameStr& Value);
  TDTNameStr RowName(int ARow) const { return GetRowName(ARow); }
  TMScaleType GetMScaleType(int ACol) const;
  void SetMScaleType(int ACol, TMScaleType Value);
  TMScaleType MScaleType(int ACol) const { return GetMScaleType(ACol); }
  TNominalIDStr GetNominalID(int ColIx, int OrdVal) const;
  void SetNominalID(int ColIx, int OrdVal, const TNominalIDStr& MScaleID);
  TNominalIDStr NominalID(int ColIx, int OrdVal) const { return GetNominalID(ColIx, OrdVal); }

  int AddNominalID(int Col, const TNominalIDStr& MScaleID);
  int OrdinalOfNominalID(int Col, const TNominalIDStr& ID, bool IgnoreCase) const;
  void ClearNominalIDs(int Col);
  TIntArray ListOfCategorialVars() const;
  void SetRowAttributes(int Attrib);
  void SetRowAttributes(int Attrib, uint32_t Mask);
  void SetColAttributes(int Attrib);
  void SetColAttributes(int Attrib, uint32_t Mask);

  // ---- cell states in bulk
  void SetAllCellStates(uint8_t ACellState);
  void UnmarkAllCells();
  void InvertCellStates(uint8_t StateMask);
  void ExchangeMarkings();
  bool IfRowHasCellState(int row, uint8_t ACellState) const;
  bool IfColHasCellState(int col, uint8_t ACellState) const;

  // ---- ranges and events
  void MakeValidColRange(int& Low, int& High) const;
  void MakeValidRowRange(int& Low, int& High) const;
  void ChangedData();
  void ChangedSetup();
  void ChangedNames();
  void ChangedAttrib();
  void ChangedCellStates();
  void PercDone(TObject* Sender, int PercentDone);

  // ---- structural editing, sorting and copying (Quor_datatable_edit.cpp)
  void InsertRow(int ix);
  void RemoveRow(int ix);
  void InsertColumn(int ix);
  void RemoveColumn(int ix);
  void ExchangeColumns(int c1, int c2);
  void ExchangeRows(int r1, int r2);
  void MirrorColumns();
  void MirrorRows();
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);
  void SortRowNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                    int HighRow);
  void SortColNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                    int HighRow);
  void SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void Clear();
  void CopyContentsFrom(TDataTable* ExtTab);
  bool CopyCellStatesFrom(TDataTable* ExtTab);
  void CopyFrom(TDataTable* ExtTab, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);
  int FindColIndex(const TDTNameStr& ColID) const;
  int FindRowIndex(const TDTNameStr& RowID) const;
  int MaxColNameLength() const;
  int MaxRowNameLength() const;
  void Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers);
  void ExchangeDuringSort(TObject* Sender, uint8_t ExchgWhat, int index1, int index2, int first,
                          int last);

  // ---- statistics over cells, covariance and checksums (Quor_datatable_stats.cpp)
  int CountNumCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  int CountValidCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  int CountEmptyCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  int CountImputedCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  int CountMarkedCellsInRow(int Row, uint8_t StateMask) const;
  int CountMarkedCellsInColumn(int Col, uint8_t StateMask) const;
  double SumOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, int& NumData) const;
  double SumOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t ACellState,
                          int& NumData) const;
  int MeanVarOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                        double& Variance) const;
  int MeanVarOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t ACellState,
                           double& Mean, double& Variance) const;
  int MinMaxOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                       double& Maximum) const;
  int MinMaxOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t ACellState,
                          double& Minimum, double& Maximum) const;
  int MinMaxOfValidCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                         double& Maximum) const;
  double GeometricMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                 int& NumData) const;
  double HarmonicMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                int& NumData) const;
  bool QuartilesOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1,
                           double& Q2, double& Q3, int& NumData) const;
  double PercentileOfNumCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                              int& NumData) const;
  double PercentileOfMarkedCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                                 uint8_t ACellState, int& NumData) const;
  int CopyCellsToVector(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t ACellState,
                        TVector* DestVect) const;
  int FillMarkedCells(double Value, uint8_t StateMask);
  void StandardizeNumCellColumns(TVector* Means, TVector* StdDevs);
  void StandardizeNumCellRows(TVector* Means, TVector* StdDevs);
  void MeanCenterNumCellColumns(TVector* Means);
  void MeanCenterNumCellRows(TVector* Means);
  bool CheckDichotomousColumn(int col, double& v1, double& v2) const;
  bool IsConstantColumn(int ColIx) const;
  int MaxRowAttrib(int FirstRow, int LastRow, int& Row) const;
  int MinRowAttrib(int FirstRow, int LastRow, int& Row) const;
  int MaxColAttrib(int FirstCol, int LastCol, int& Col) const;
  int MinColAttrib(int FirstCol, int LastCol, int& Col) const;
  int RowAttribLevels() const;
  int ColAttribLevels() const;
  TMScaleType FindHighestMLevel(int FirstCol, int LastCol) const;
  TMScaleType FindLowestMLevel(int FirstCol, int LastCol) const;
  bool CalcCovar(TMatrix* CovarMat, int LoC, int HiC, int LoR, int HiR, int Mode) const;
  std::string CRCofNamesAndAttributes() const;
  std::string CRCofCellStates() const;

  // ---- the ASC text file (Quor_datatable_asc.cpp)
  // Writes the table with Precision decimals per value; "" on success, else the message of the
  // failure to create the file (later write errors raise EInOutError). Imputed values are
  // written in parentheses, and names that hold both blanks and quotes are quoted part by part
  // so that they read back as written.
  std::string ExportAsASC(const std::string& FName, int Precision);
  // Reads a table written by ExportAsASC. 0 read completely, -8 no such file (nothing changes),
  // -1..-4 header errors as ReadHeaderOfASC reports them (the table stays as it was), -5 a row
  // attribute is not a number that fits an Integer, -6 a cell value is not a number or is
  // missing; after -5 and -6 the table keeps the rows up to the failing one (a scale-type block
  // at the end of the file is still applied). The file is untrusted: a column count below 1,
  // or more columns than the file has bytes to hold, gives -1; a row count below 1, or more
  // cells than the file can hold, gives -2. Imputed values "(x)" come back with state 32, the
  // scale word Unknown as stUnknown. A scale-type line whose column number is not an integer
  // raises EConvertError.
  int ImportASC(const std::string& FName);

  // ---- events
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeSetup;
  TNotifyEvent OnChangeNames;
  TNotifyEvent OnChangeCellState;
  TNotifyEvent OnChangeAttrib;
  TOnPercentDoneEvent OnPercentDone;
  TDataTableResizeEvent OnResize;
  TSortExchgEvent OnSortExchange;

  // The cell values, NrOfColumns by NrOfRows; owned by the table unless given to it by
  // AssignAnotherDataMatrix.
  TMatrix* NumericData = nullptr;

 private:
  // Bits of the cell state byte.
  static constexpr uint8_t kNotANumber = 1;
  static constexpr uint8_t kEmpty = 2;
  static constexpr uint8_t kImputed = 32;
  static constexpr uint8_t kMark1 = 64;
  static constexpr uint8_t kMark2 = 128;

  bool ValidCol(int c) const { return static_cast<uint32_t>(c) - 1u < static_cast<uint32_t>(FNrOfCols); }
  bool ValidRow(int r) const { return static_cast<uint32_t>(r) - 1u < static_cast<uint32_t>(FNrOfRows); }
  bool InTable(int c, int r) const { return ValidCol(c) && ValidRow(r); }
  bool IsCategorical(int c) const;
  bool IsNumeric(int c) const;
  // Cells of the block (made valid) for which Counts(column, state) holds.
  template <typename P>
  int CountCellsIf(int LowCol, int LowRow, int HighCol, int HighRow, P Counts) const;
  // Calls Use(value) for each cell of the block (made valid) in a numeric column whose state
  // passes Pick.
  template <typename P, typename U>
  void ForEachNumCell(int LowCol, int LowRow, int HighCol, int HighRow, P Pick, U Use) const;
  uint8_t& State(int c, int r) { return FCState[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1]; }
  uint8_t State(int c, int r) const { return FCState[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1]; }
  double& Value(int c, int r) { return NumericData->Mat[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1]; }
  double Value(int c, int r) const { return NumericData->Mat[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1]; }
  [[noreturn]] void Error(const std::string& Tail) const;

  // The relay of the matrix's OnChange to the table's, and the sort exchange handler.
  void AttachMatrixHandlers();
  void DetachMatrixChange();
  void FireResize(int OldCols, int OldRows);
  // Writes one value into the matrix without its relay, then fires the table's OnChange: the
  // step of the insert and remove operations.
  void PutValue(int c, int r, double v);
  // Shared by the name and attribute sorts; Less(i, j) says key(i) < key(j). False when the
  // range holds a single row (column) and nothing was done.
  template <typename Less>
  bool CombSortRowsBy(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow, Less less);
  template <typename Less>
  bool CombSortColsBy(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow, Less less);
  void SerializeIntern(bool ColHeadsAsVar, bool IncludeColRowNumbers);
  // The part of ImportASC between suspending and restoring the handlers.
  int ImportASCContents(const std::string& FName);
  void ApplyScaleTypeLine(const std::string& Line);
  void SwapRowsIntern(int r1, int r2, int LowCol, int HighCol);
  void SwapColsIntern(int c1, int c2, int LowRow, int HighRow);
  // Values of the number cells of numeric columns in a block, column by column.
  TDoubleArray NumCellValues(int LowCol, int LowRow, int HighCol, int HighRow, bool Marked,
                             uint8_t ACellState) const;

  std::string FComment;
  std::vector<int> FRowAtt;
  std::vector<int> FColAtt;
  std::vector<TVTypeSpec> FVType;
  std::vector<std::vector<uint8_t>> FCState;  // [column][row]
  std::vector<TDTNameStr> FColName;
  std::vector<TDTNameStr> FRowName;
  int FNrOfCols = 1;
  int FNrOfRows = 1;
  bool FSortIncludeHd = false;
  // The key column (row) of a running SortRows (SortCols), whose states move with it also
  // when it lies outside the sorted range; 0 when no such sort runs.
  int FSortKeyIx = 0;
  bool FExtMatAssigned = false;
};

}  // namespace quor
