// TDataTable statistics: counts, sums, extremes, means, quartiles and percentiles over the cells
// of a block that respect each column's scale and each cell's state; column and row
// normalisations; covariance and correlation matrices; attribute and scale questions; the
// checksums of names, attributes and cell states.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>

#include "base/Quor_dstruct.h"
#include "base/Quor_stringl.h"
#include "base/Quor_univconst.h"
#include "math/Quor_datatable.h"
#include "math/Quor_math1.h"
#include "math/internal/Quor_statcore.h"
#include "platform/core/Codepage.h"
#include "platform/core/Utf8.h"

namespace quor {

namespace {

constexpr uint8_t kNotNumberBits = 3;  // not a number, empty

// Bits 0 and 1 take a cell out of the numbers; any higher bit leaves it in. State 4 is a number
// cell, state 5 is not.
bool IsNumberState(uint8_t s) { return (s & kNotNumberBits) == 0; }

// Marked for a mask: a number cell sharing one of the bits 2..7 with the mask.
bool IsMarked(uint8_t s, uint8_t mask) { return IsNumberState(s) && ((s >> 2) & (mask >> 2)) != 0; }

// Extremes of the values ForEach(use) hands to use; returns their number. The scan starts
// beyond every value, so that values beyond the documented start values of +-uc_MaxReal are
// still found; with no value those start values are reported.
template <typename ForEach>
int CellExtremes(ForEach forEach, double& Minimum, double& Maximum) {
  detail::Extremes e(std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity());
  int n = 0;
  forEach([&](double x) {
    e.Add(x, 0);
    ++n;
  });
  Minimum = n > 0 ? e.Min : static_cast<double>(uc_MaxReal);
  Maximum = n > 0 ? e.Max : -static_cast<double>(uc_MaxReal);
  return n;
}

// Calls Use(value) for the cells of the block whose state passes Pick, in every column, with
// the value as GetElem gives it.
template <typename P, typename U>
void ForEachCellElem(const TDataTable& t, int LowCol, int LowRow, int HighCol, int HighRow, P Pick,
                     U Use) {
  t.MakeValidColRange(LowCol, HighCol);
  t.MakeValidRowRange(LowRow, HighRow);
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r)
      if (Pick(t.GetCellState(c, r))) Use(t.GetElem(c, r));
}

// Runs of contiguous values gathered in batches; each full batch is read twice by the core and
// the batches' moments are merged, so states are scanned once and memory stays bounded.
class TRunBatches {
 public:
  void Add(const double* p, size_t n) {
    // Only pointer and length are kept, so the values have to stay where they are until Result has
    // read them. Flushing as soon as the array is full keeps k_ a valid index for the next call.
    runs_[k_++] = {p, n};
    if (k_ == runs_.size()) Flush();
  }

  detail::Moments Result() {
    Flush();
    return m_;
  }

 private:
  void Flush() {
    m_.Merge(detail::TwoPassMoments([&](auto& acc) {
      for (size_t i = 0; i < k_; ++i) acc.AddRun(runs_[i].data(), runs_[i].size());
    }));
    k_ = 0;
  }

  std::array<std::span<const double>, 256> runs_;
  size_t k_ = 0;
  detail::Moments m_;
};

// Mean and sample variance of the cells of a block (already put right) in the columns ColOk
// passes whose state CellOk passes; returns their number. A column's values lie one after
// another, so each run of rows goes to the core in one piece. A single value (or none) has no
// spread to measure and gets the stand-in variance 1, as the vector and the matrix give.
template <typename ColOk, typename CellOk>
int CellMeanVar(const TMatrix& Values, int LowCol, int LowRow, int HighCol, int HighRow,
                ColOk colOk, CellOk cellOk, double& Mean, double& Variance) {
  TRunBatches batches;
  for (int c = LowCol; c <= HighCol; ++c) {
    if (!colOk(c)) continue;
    const double* col = Values.Mat[static_cast<size_t>(c) - 1].data();
    // No step in the loop header: the inner loops move r, first past refused cells, then past a
    // run. For rows 1 to 6 with row 3 refused, the runs are rows 1 to 2 and 4 to 6, handed over as
    // offset 0 with 2 values and offset 3 with 3.
    for (int r = LowRow; r <= HighRow;) {
      while (r <= HighRow && !cellOk(c, r)) ++r;
      const int start = r;
      while (r <= HighRow && cellOk(c, r)) ++r;
      if (r > start) batches.Add(col + (start - 1), static_cast<size_t>(r - start));
    }
  }
  const detail::Moments m = batches.Result();
  detail::MeanVarResult(m, 1, Mean, Variance);
  return static_cast<int>(m.n);
}

// Eight CRC-32 registers; a byte at position p goes into register p mod 8.
class TCRC8 {
 public:
  TCRC8() { R_.fill(0xFFFFFFFFu); }
  void Feed(uint8_t b, int64_t pos) {
    // Position 1 goes to register 1, position 8 to register 0, and position 9 to register 1 again.
    uint32_t& r = R_[static_cast<size_t>(pos & 7)];
    r = CalcNextCRC32(b, r);
  }
  // The bytes of a name in its 8-bit form, positions from 1.
  void FeedName(const std::string& s) {
    const std::string b = Utf8ToCp1252(s);
    for (size_t i = 0; i < b.size(); ++i) Feed(static_cast<uint8_t>(b[i]), static_cast<int64_t>(i) + 1);
  }
  std::string Result() const {
    std::string s;
    for (uint32_t r : R_) s += Hex(static_cast<int>(~r), 8);
    return s;
  }

 private:
  std::array<uint32_t, 8> R_;
};

}  // namespace

// ---- counting

template <typename P>
int TDataTable::CountCellsIf(int LowCol, int LowRow, int HighCol, int HighRow, P Counts) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  int n = 0;
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r) n += Counts(c, State(c, r));
  return n;
}

// Needs a numeric column as well as a number state; CountValidCells accepts number cells in
// categorical columns too.
int TDataTable::CountNumCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCellsIf(LowCol, LowRow, HighCol, HighRow,
                      [this](int c, uint8_t s) { return IsNumeric(c) && IsNumberState(s); });
}

int TDataTable::CountValidCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCellsIf(LowCol, LowRow, HighCol, HighRow,
                      [](int, uint8_t s) { return IsNumberState(s); });
}

int TDataTable::CountEmptyCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCellsIf(LowCol, LowRow, HighCol, HighRow,
                      [](int, uint8_t s) { return (s & kEmpty) != 0; });
}

int TDataTable::CountImputedCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCellsIf(LowCol, LowRow, HighCol, HighRow,
                      [](int, uint8_t s) { return (s & kImputed) != 0; });
}

int TDataTable::CountMarkedCellsInRow(int Row, uint8_t StateMask) const {
  if (!ValidRow(Row)) return 0;
  int n = 0;
  // The mask is compared with the raw state here, including bits 0 and 1, so empty cells can be
  // counted as marked. The sums and means go through IsMarked, which leaves such cells out.
  for (int c = 1; c <= FNrOfCols; ++c) n += (State(c, Row) & StateMask) != 0;
  return n;
}

int TDataTable::CountMarkedCellsInColumn(int Col, uint8_t StateMask) const {
  if (!ValidCol(Col)) return 0;
  int n = 0;
  for (int r = 1; r <= FNrOfRows; ++r) n += (State(Col, r) & StateMask) != 0;
  return n;
}

// ---- sums, means and extremes

template <typename P, typename U>
void TDataTable::ForEachNumCell(int LowCol, int LowRow, int HighCol, int HighRow, P Pick,
                                U Use) const {
  // The scale is tested once per column, so a categorical column is skipped whole. Use receives
  // the stored value, not the result of GetElem.
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  for (int c = LowCol; c <= HighCol; ++c)
    if (IsNumeric(c))
      for (int r = LowRow; r <= HighRow; ++r)
        if (Pick(State(c, r))) Use(Value(c, r));
}

double TDataTable::SumOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                 int& NumData) const {
  double s = 0;
  NumData = 0;
  ForEachNumCell(LowCol, LowRow, HighCol, HighRow, IsNumberState, [&](double x) {
    s += x;
    ++NumData;
  });
  return s;
}

double TDataTable::SumOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                    uint8_t ACellState, int& NumData) const {
  // IsMarked decides which cells count: with mask 4, state 12 is taken, state 5 is not a number,
  // and a mask of 3 or less finds nothing because only bits 2 to 7 are compared.
  double s = 0;
  NumData = 0;
  ForEachNumCell(
      LowCol, LowRow, HighCol, HighRow, [&](uint8_t st) { return IsMarked(st, ACellState); },
      [&](double x) {
        s += x;
        ++NumData;
      });
  return s;
}

int TDataTable::MeanVarOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                                  double& Variance) const {
  // CellMeanVar reads the matrix columns directly and does not check its bounds, so the block has
  // to be corrected before the call.
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  return CellMeanVar(
      *NumericData, LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumeric(c); },
      [this](int c, int r) { return IsNumberState(State(c, r)); }, Mean, Variance);
}

int TDataTable::MeanVarOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                     uint8_t ACellState, double& Mean, double& Variance) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  return CellMeanVar(
      *NumericData, LowCol, LowRow, HighCol, HighRow, [this](int c) { return IsNumeric(c); },
      [&](int c, int r) { return IsMarked(State(c, r), ACellState); }, Mean, Variance);
}

int TDataTable::MinMaxOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                 double& Minimum, double& Maximum) const {
  return CellExtremes(
      [&](auto use) { ForEachNumCell(LowCol, LowRow, HighCol, HighRow, IsNumberState, use); },
      Minimum, Maximum);
}

int TDataTable::MinMaxOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                    uint8_t ACellState, double& Minimum, double& Maximum) const {
  // Extremes of marked cells are taken over categorical columns as well, through ForEachCellElem;
  // SumOfMarkedCells looks at numeric columns only.
  auto marked = [&](uint8_t st) { return IsMarked(st, ACellState); };
  return CellExtremes(
      [&](auto use) { ForEachCellElem(*this, LowCol, LowRow, HighCol, HighRow, marked, use); },
      Minimum, Maximum);
}

int TDataTable::MinMaxOfValidCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                   double& Minimum, double& Maximum) const {
  return CellExtremes(
      [&](auto use) {
        ForEachCellElem(*this, LowCol, LowRow, HighCol, HighRow, IsNumberState, use);
      },
      Minimum, Maximum);
}

double TDataTable::GeometricMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                           int& NumData) const {
  // Summing logarithms keeps the product from overflowing. For 2 and 8 the sum is ln 16, half of
  // it is ln 4, and the result is 4.
  double sumLn = 0;
  bool zero = false;
  NumData = 0;
  ForEachNumCell(LowCol, LowRow, HighCol, HighRow, IsNumberState, [&](double x) {
    if (x < 0)
      throw EQuorMatrixError(
          detail::ComponentMessage(*this, ": negative argument passed to GeometricMean"));
    if (x == 0) {
      // A zero makes the result 0 and is left out of NumData, but the scan goes on, so a negative
      // value further on still throws.
      zero = true;
    } else {
      sumLn += std::log(x);
      ++NumData;
    }
  });
  if (zero || NumData == 0) return 0;
  return std::exp(sumLn / NumData);
}

double TDataTable::HarmonicMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                          int& NumData) const {
  double sumInv = 0;
  NumData = 0;
  ForEachNumCell(LowCol, LowRow, HighCol, HighRow, IsNumberState, [&](double x) {
    // Written as a negation so that NaN is refused as well.
    if (!(x > 0))
      throw EQuorMatrixError(
          detail::ComponentMessage(*this, ": negative or zero argument passed to HarmonicMean"));
    sumInv += 1 / x;
    ++NumData;
  });
  // For 2 and 6 the inverses add up to 2/3, and 2 divided by 2/3 gives 3. Without any value the
  // result is 0 and no division takes place.
  return NumData > 0 ? NumData / sumInv : 0;
}

// ---- quartiles and percentiles

TDoubleArray TDataTable::NumCellValues(int LowCol, int LowRow, int HighCol, int HighRow,
                                       bool Marked, uint8_t ACellState) const {
  TDoubleArray x;
  ForEachNumCell(
      LowCol, LowRow, HighCol, HighRow,
      [&](uint8_t st) { return Marked ? IsMarked(st, ACellState) : IsNumberState(st); },
      [&](double v) { x.push_back(v); });
  return x;
}

bool TDataTable::QuartilesOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1,
                                     double& Q2, double& Q3, int& NumData) const {
  TDoubleArray x;
  try {
    x = NumCellValues(LowCol, LowRow, HighCol, HighRow, false, 0);
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  const size_t n = x.size();
  NumData = static_cast<int>(n);
  // With no number cell the quartiles stay 0 and the result is still true; NumData tells the
  // caller that there was nothing to measure.
  Q1 = Q2 = Q3 = 0;
  if (n == 0) return true;
  SortArray(std::span<double>(x), true);
  // Position (n + 1) f among the sorted values, interpolated between its neighbours.
  auto quartile = [&](double f) {
    // Five values 10 to 50 in steps of 10 give p = 6 * 0.25 = 1.5 for Q1: i = 1 and r = 0.5,
    // halfway between the first and second, so 15.
    const double p = static_cast<double>(n + 1) * f;
    const size_t i = static_cast<size_t>(p);
    const double r = p - static_cast<double>(i);
    // Short lists put p before the first or beyond the last value: with two values p is 0.75 for
    // Q1 and 2.25 for Q3. The ends are returned there, and x[i] is not read past the array.
    if (i == 0) return x[0];
    if (i >= n) return x[n - 1];
    return x[i - 1] + (x[i] - x[i - 1]) * r;
  };
  Q1 = quartile(0.25);
  Q2 = quartile(0.5);
  Q3 = quartile(0.75);
  return true;
}

namespace {

// Linear interpolation between order statistics counted from 0; sorts x.
double PercentileOfValues(TDoubleArray& x, double prob) {
  prob = std::clamp(prob, 0.0, 100.0);
  const size_t n = x.size();
  if (n == 0) return 0;
  SortArray(std::span<double>(x), true);
  if (n == 1) return x[0];
  if (prob == 100) return x[n - 1];
  // The rule differs from that of the quartiles: for 10, 20, 30, 40, 50 and prob = 25 the position
  // is 25 * 4 / 100 = 1, which gives 20 where Q1 gives 15.
  const double pos = prob * static_cast<double>(n - 1) / 100;
  const size_t lo = static_cast<size_t>(pos);
  const double f = pos - static_cast<double>(lo);
  // Keeps x[lo + 1] inside the array should rounding bring the position up to the last value.
  if (lo + 1 >= n) return x[n - 1];
  return x[lo] + (x[lo + 1] - x[lo]) * f;
}

}  // namespace

double TDataTable::PercentileOfNumCells(double prob, int LowCol, int LowRow, int HighCol,
                                        int HighRow, int& NumData) const {
  TDoubleArray x;
  try {
    x = NumCellValues(LowCol, LowRow, HighCol, HighRow, false, 0);
  } catch (const std::bad_alloc&) {
    throw EQuorMatrixError(detail::ComponentMessage(*this, ": not enough memory on heap"));
  }
  NumData = static_cast<int>(x.size());
  return PercentileOfValues(x, prob);
}

double TDataTable::PercentileOfMarkedCells(double prob, int LowCol, int LowRow, int HighCol,
                                           int HighRow, uint8_t ACellState, int& NumData) const {
  TDoubleArray x;
  try {
    x = NumCellValues(LowCol, LowRow, HighCol, HighRow, true, ACellState);
  } catch (const std::bad_alloc&) {
    throw EQuorMatrixError(detail::ComponentMessage(*this, ": not enough memory on heap"));
  }
  NumData = static_cast<int>(x.size());
  return PercentileOfValues(x, prob);
}

// ---- copying and filling

int TDataTable::CopyCellsToVector(int LowCol, int LowRow, int HighCol, int HighRow,
                                  uint8_t ACellState, TVector* DestVect) const {
  if (DestVect == nullptr) return 0;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  DestVect->Resize((HighCol - LowCol + 1) * (HighRow - LowRow + 1));
  int n = 0;
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r) {
      const uint8_t s = State(c, r);
      // 255 is a separate case: it takes every number cell, including those with state 0, which no
      // mask could match. Columns are not tested for their scale.
      if (IsNumberState(s) && (ACellState == 255 || (s & ACellState) != 0))
        DestVect->SetVal(++n, Value(c, r));
    }
  // A vector keeps at least one element: with nothing copied it holds a single 0.
  if (n == 0) {
    DestVect->Resize(1);
    DestVect->Fill(0);
  } else {
    DestVect->Resize(n);
  }
  return n;
}

int TDataTable::FillMarkedCells(double Value, uint8_t StateMask) {
  int n = 0;
  for (int c = 1; c <= FNrOfCols; ++c)
    for (int r = 1; r <= FNrOfRows; ++r)
      if ((State(c, r) & StateMask) != 0) {
        // The parameter hides the cell accessor of the same name, hence this->Value. The state is
        // not changed, so a cell marked as empty still counts as empty after being filled.
        this->Value(c, r) = Value;
        ++n;
      }
  if (n > 0) ChangedData();
  return n;
}

// ---- normalisations

void TDataTable::StandardizeNumCellColumns(TVector* Means, TVector* StdDevs) {
  bool rescaled = false;
  for (int c = 1; c <= FNrOfCols; ++c) {
    if (!IsNumeric(c)) continue;
    double mean, var;
    // Mean and variance are taken before any cell of the column is overwritten. A column 2, 4, 6
    // has mean 4 and sample variance 4, so it becomes -1, 0, 1.
    MeanVarOfNumCells(c, 1, c, FNrOfRows, mean, var);
    // A variance slightly below 0 from rounding counts as 0.
    const double sd = std::sqrt(std::max(var, 0.0));
    if (var > 0) {
      for (int r = 1; r <= FNrOfRows; ++r)
        if (IsNumberState(State(c, r))) Value(c, r) = (Value(c, r) - mean) / sd;
      rescaled = true;
    }
    // The vectors are indexed by table column. Entries of categorical columns are not written and
    // keep what the caller had in them.
    if (Means != nullptr) Means->SetVal(c, mean);
    if (StdDevs != nullptr) StdDevs->SetVal(c, sd);
  }
  if (rescaled) ChangedData();
}

void TDataTable::StandardizeNumCellRows(TVector* Means, TVector* StdDevs) {
  // A row runs across all columns, so a single categorical one would mix category numbers into the
  // mean. The check comes before the first change.
  if (!ListOfCategorialVars().empty())
    throw EQuorDataTableError("standardization of rows is not possible with nominal or ordinal variables");
  for (int r = 1; r <= FNrOfRows; ++r) {
    double mean, var;
    MeanVarOfNumCells(1, r, FNrOfCols, r, mean, var);
    const double sd = std::sqrt(std::max(var, 0.0));
    if (var > 0)
      for (int c = 1; c <= FNrOfCols; ++c)
        if (IsNumberState(State(c, r))) Value(c, r) = (Value(c, r) - mean) / sd;
    if (Means != nullptr) Means->SetVal(r, mean);
    if (StdDevs != nullptr) StdDevs->SetVal(r, sd);
  }
  ChangedData();
}

void TDataTable::MeanCenterNumCellColumns(TVector* Means) {
  for (int c = 1; c <= FNrOfCols; ++c) {
    if (!IsNumeric(c)) continue;
    double mean, var;
    MeanVarOfNumCells(c, 1, c, FNrOfRows, mean, var);
    for (int r = 1; r <= FNrOfRows; ++r)
      if (IsNumberState(State(c, r))) Value(c, r) -= mean;
    if (Means != nullptr) Means->SetVal(c, mean);
  }
  ChangedData();
}

void TDataTable::MeanCenterNumCellRows(TVector* Means) {
  if (!ListOfCategorialVars().empty())
    throw EQuorDataTableError("mean centering of rows is not possible with nominal or ordinal variables");
  for (int r = 1; r <= FNrOfRows; ++r) {
    double mean, var;
    MeanVarOfNumCells(1, r, FNrOfCols, r, mean, var);
    for (int c = 1; c <= FNrOfCols; ++c)
      if (IsNumberState(State(c, r))) Value(c, r) -= mean;
    if (Means != nullptr) Means->SetVal(r, mean);
  }
  ChangedData();
}

// ---- questions about columns, attributes and scales

bool TDataTable::CheckDichotomousColumn(int col, double& v1, double& v2) const {
  v1 = v2 = 0;
  if (!ValidCol(col) || FNrOfRows < 2) return false;
  // Cell states play no part; the stored values decide. For 3, 3, 7, 3 the first loop stops at row
  // 3, v2 becomes 7 and the rest is checked against both. A constant column returns false with its
  // value in v1 and 0 in v2.
  v1 = Value(col, 1);
  int r = 2;
  while (r <= FNrOfRows && Value(col, r) == v1) ++r;
  if (r > FNrOfRows) return false;
  v2 = Value(col, r);
  for (; r <= FNrOfRows; ++r)
    if (Value(col, r) != v1 && Value(col, r) != v2) return false;
  return true;
}

bool TDataTable::IsConstantColumn(int ColIx) const {
  if (!ValidCol(ColIx)) return false;
  const double v = Value(ColIx, 1);
  for (int r = 2; r <= FNrOfRows; ++r)
    if (Value(ColIx, r) != v) return false;
  return true;
}

namespace {

// The first extreme of Att over First..Last (already put right), Ix its position.
template <typename Better>
int ExtremeAttrib(const std::vector<int>& Att, int First, int Last, int& Ix, Better better) {
  // better is strict, so among equal extremes the first is kept: the maximum of 4, 9, 9 is 9 with
  // Ix = 2.
  Ix = First;
  int best = Att[static_cast<size_t>(First) - 1];
  for (int i = First + 1; i <= Last; ++i)
    if (better(Att[static_cast<size_t>(i) - 1], best)) {
      best = Att[static_cast<size_t>(i) - 1];
      Ix = i;
    }
  return best;
}

// Distinct values among 0..255; other values are not counted.
int Levels(const std::vector<int>& Att) {
  std::array<bool, 256> seen{};
  int n = 0;
  for (int a : Att)
    if (a >= 0 && a <= 255 && !seen[static_cast<size_t>(a)]) {
      seen[static_cast<size_t>(a)] = true;
      ++n;
    }
  return n;
}

}  // namespace

int TDataTable::MaxRowAttrib(int FirstRow, int LastRow, int& Row) const {
  MakeValidRowRange(FirstRow, LastRow);
  return ExtremeAttrib(FRowAtt, FirstRow, LastRow, Row, [](int a, int b) { return a > b; });
}

int TDataTable::MinRowAttrib(int FirstRow, int LastRow, int& Row) const {
  MakeValidRowRange(FirstRow, LastRow);
  return ExtremeAttrib(FRowAtt, FirstRow, LastRow, Row, [](int a, int b) { return a < b; });
}

int TDataTable::MaxColAttrib(int FirstCol, int LastCol, int& Col) const {
  MakeValidColRange(FirstCol, LastCol);
  return ExtremeAttrib(FColAtt, FirstCol, LastCol, Col, [](int a, int b) { return a > b; });
}

int TDataTable::MinColAttrib(int FirstCol, int LastCol, int& Col) const {
  MakeValidColRange(FirstCol, LastCol);
  return ExtremeAttrib(FColAtt, FirstCol, LastCol, Col, [](int a, int b) { return a < b; });
}

int TDataTable::RowAttribLevels() const { return Levels(FRowAtt); }

int TDataTable::ColAttribLevels() const { return Levels(FColAtt); }

TMScaleType TDataTable::FindHighestMLevel(int FirstCol, int LastCol) const {
  MakeValidColRange(FirstCol, LastCol);
  TMScaleType s = stNominal;
  for (int c = FirstCol; c <= LastCol; ++c) s = std::max(s, FVType[static_cast<size_t>(c) - 1].MScaleType);
  return s;
}

TMScaleType TDataTable::FindLowestMLevel(int FirstCol, int LastCol) const {
  MakeValidColRange(FirstCol, LastCol);
  TMScaleType s = stRatio;
  for (int c = FirstCol; c <= LastCol; ++c) s = std::min(s, FVType[static_cast<size_t>(c) - 1].MScaleType);
  return s;
}

// ---- covariance

namespace {

// One column of the covariance block: its values as the table reads them, the number-cell
// flags, and whether every row holds a number (the common case, summed without tests).
struct TCovarColumn {
  std::vector<double> x;
  std::vector<uint8_t> ok;
  bool full = false;
  double mean = 0;
  double sx = 0, sxx = 0;  // over all rows; used only when full
};

struct TPairSums {
  double sxy = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
  int n = 0;
};

// One entry of the result for a pair of columns, using only rows where both hold numbers. Mode 0
// gives the sum of products over n - 1, Mode 1 the covariance, 2 the correlation, 3 its square,
// and 4 the sum of squared differences over n - 1. Other modes give 0.
double CovarEntry(const TCovarColumn& a, const TCovarColumn& b, int Mode, size_t nr) {
  const double* x = a.x.data();
  const double* y = b.x.data();
  const bool full = a.full && b.full;
  double s = 0;
  int n = 0;
  switch (Mode) {
    case 0:
    case 1:
      // For Mode 1, x and y hold the centred values.
      if (full) {
        for (size_t r = 0; r < nr; ++r) s += x[r] * y[r];
        n = static_cast<int>(nr);
      } else {
        for (size_t r = 0; r < nr; ++r)
          if (a.ok[r] & b.ok[r]) {
            s += x[r] * y[r];
            ++n;
          }
      }
      return n > 1 ? s / (n - 1) : 0;
    case 2:
    case 3: {
      TPairSums p;
      if (full) {
        for (size_t r = 0; r < nr; ++r) p.sxy += x[r] * y[r];
        // When no row drops out, the single sums are the same for each partner, so those CalcCovar
        // made once per column are reused and only the products are new.
        p.sx = a.sx;
        p.sxx = a.sxx;
        p.sy = b.sx;
        p.syy = b.sxx;
        p.n = static_cast<int>(nr);
      } else {
        // With gaps the set of common rows depends on the partner, so all sums are made anew for
        // the pair.
        for (size_t r = 0; r < nr; ++r)
          if (a.ok[r] & b.ok[r]) {
            p.sxy += x[r] * y[r];
            p.sx += x[r];
            p.sy += y[r];
            p.sxx += x[r] * x[r];
            p.syy += y[r] * y[r];
            ++p.n;
          }
      }
      // Two points always fit a line, so a correlation needs at least three. A column of zeros
      // also ends here.
      if (p.n < 3 || !(p.sxx > 0) || !(p.syy > 0)) return 0;
      // For x = 1, 2, 3 and y = 2, 4, 6: sXX = 14 - 36/3 = 2, sYY = 56 - 144/3 = 8, and the mixed
      // sum is 28 - 72/3 = 4, so rho = 4 / sqrt(16) = 1.
      const double sXX = p.sxx - p.sx * p.sx / p.n;
      const double sYY = p.syy - p.sy * p.sy / p.n;
      if (sXX == 0 || sYY == 0) return 0;
      // Rounding can push a corrected sum slightly below 0; fabs keeps the root defined.
      const double rho = (p.sxy - p.sx * p.sy / p.n) / std::sqrt(std::fabs(sXX * sYY));
      return Mode == 2 ? rho : rho * rho;
    }
    case 4:
      for (size_t r = 0; r < nr; ++r)
        if (full || (a.ok[r] & b.ok[r])) {
          const double d = x[r] - y[r];
          s += d * d;
          ++n;
        }
      return n > 1 ? s / (n - 1) : 0;
    default:
      return 0;
  }
}

}  // namespace

bool TDataTable::CalcCovar(TMatrix* CovarMat, int LoC, int HiC, int LoR, int HiR, int Mode) const {
  // A stop asked for during an earlier run must not end this one.
  AbortMathProc = false;
  const int64_t m64 = int64_t{HiC} - LoC + 1;
  // The target may be larger than needed; entries beyond m are left alone. A column range that is
  // empty counts as done, but only with a matrix given.
  if (CovarMat == nullptr || CovarMat->NrOfColumns() < m64 || CovarMat->NrOfRows() < m64)
    return false;
  if (m64 <= 0) return true;
  const int m = static_cast<int>(m64);
  // Only the rows are corrected. Column numbers stay as given, so that LoC + j keeps its place j +
  // 1 in the result even when it lies outside the table.
  MakeValidRowRange(LoR, HiR);
  const size_t nr = static_cast<size_t>(HiR - LoR + 1);

  // Gather the block once, column by column; a column outside the table has no number cells.
  std::vector<TCovarColumn> cols;
  try {
    cols.resize(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
      TCovarColumn& col = cols[static_cast<size_t>(j)];
      const int c = LoC + j;
      col.x.assign(nr, 0);
      col.ok.assign(nr, 0);
      // Zeros and cleared flags remain, and full stays false, so each pairing with this column
      // finds no common row.
      if (!ValidCol(c)) continue;
      const bool cat = IsCategorical(c);
      col.full = true;
      for (size_t r = 0; r < nr; ++r) {
        const int row = LoR + static_cast<int>(r);
        const double v = Value(c, row);
        col.x[r] = cat ? std::nearbyint(v) : v;
        col.ok[r] = IsNumberState(State(c, row));
        col.full = col.full && col.ok[r];
      }
    }
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  }
  if (Mode > 0) {
    for (int j = 0; j < m; ++j) {
      const int c = LoC + j;
      // The mean stays 0 for categorical columns and for those outside the table, so in Mode 1
      // these are not shifted.
      double mean = 0, var;
      if (ValidCol(c) && IsNumeric(c)) MeanVarOfNumCells(c, LoR, c, HiR, mean, var);
      cols[static_cast<size_t>(j)].mean = mean;
      MathProcStep();
    }
  }
  for (TCovarColumn& col : cols) {
    // Centring changes the gathered copy, not the table. Each column uses the mean of its own
    // number cells, also in pairs where further rows drop out.
    if (Mode == 1)
      for (double& v : col.x) v -= col.mean;
    if ((Mode == 2 || Mode == 3) && col.full)
      for (double v : col.x) {
        col.sx += v;
        col.sxx += v * v;
      }
  }

  for (int i = 0; i < m; ++i) {
    // Stopping leaves the target partly filled, and false tells the caller so.
    if (AbortMathProc) return false;
    MathProcStep();
    // The result is symmetric: only pairs with k <= i are computed and then written to both sides,
    // 6 instead of 9 for three columns.
    for (int k = 0; k <= i; ++k) {
      // The diagonal of a correlation is set to 1 outright, also for a constant column, for which
      // CovarEntry would return 0.
      const double e = (k == i && (Mode == 2 || Mode == 3))
                           ? 1.0
                           : CovarEntry(cols[static_cast<size_t>(i)], cols[static_cast<size_t>(k)], Mode, nr);
      CovarMat->SetVal(k + 1, i + 1, e);
      CovarMat->SetVal(i + 1, k + 1, e);
    }
  }
  return true;
}

// ---- checksums

std::string TDataTable::CRCofNamesAndAttributes() const {
  // The feeding order is part of the checksum: comment, column names, column attributes, row
  // names, row attributes, scale types, category names. Changing it would change the result for
  // the same table.
  TCRC8 crc;
  size_t pos = 0;
  int64_t ch = 0;
  while (pos < FComment.size()) {
    // The comment goes in by the low byte of each code point, the names by their 8-bit form. The
    // euro sign, U+20AC, gives AC here and 80 in a name.
    const int cp = Utf8DecodeNext(FComment, pos);
    // An invalid byte counts as itself.
    const uint8_t low = cp >= 0 ? static_cast<uint8_t>(cp & 0xFF)
                                : static_cast<uint8_t>(FComment[pos - 1]);
    crc.Feed(low, ++ch);
  }
  for (const auto& n : FColName) crc.FeedName(n);
  for (int c = 1; c <= FNrOfCols; ++c)
    crc.Feed(static_cast<uint8_t>(FColAtt[static_cast<size_t>(c) - 1] & 0xFF), c);
  for (const auto& n : FRowName) crc.FeedName(n);
  for (int r = 1; r <= FNrOfRows; ++r)
    crc.Feed(static_cast<uint8_t>(FRowAtt[static_cast<size_t>(r) - 1] & 0xFF), r);
  for (int c = 1; c <= FNrOfCols; ++c) crc.Feed(FVType[static_cast<size_t>(c) - 1].MScaleType, c);
  for (const auto& vt : FVType)
    for (const auto& id : vt.IDs.Items) crc.FeedName(id);
  return crc.Result();
}

std::string TDataTable::CRCofCellStates() const {
  TCRC8 crc;
  // The row serves as position and starts over with each column, so rows 1 and 9 of every column
  // share register 1.
  for (const auto& col : FCState)
    for (size_t r = 0; r < col.size(); ++r) crc.Feed(col[r], static_cast<int64_t>(r) + 1);
  return crc.Result();
}

}  // namespace quor
