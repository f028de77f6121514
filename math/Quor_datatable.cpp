// TDataTable core: creation and resizing with every per-column and per-row array in step with the
// matrix, cell access with its events, nominal coding of categorical columns, names, attributes
// and bulk operations on cell states.
#include "math/Quor_datatable.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "base/Quor_stringl.h"
#include "math/Quor_math1.h"
#include "platform/core/SysUtils.h"

namespace quor {

namespace {

// Highest usable ordinal of a nominal ID. Slots are numbered from 1, and an ordinal of 0 means
// that no ID was found.
constexpr int kMaxNominal = 150;
constexpr size_t kNameLen = 50;
constexpr size_t kIDLen = 10;

std::string Numbered(const char* Prefix, int k) { return Prefix + strff(k, 1, 0); }

// The value of a categorical cell: the nearest integer, halves to the even neighbour (the default
// rounding mode); never raises, whatever the value.
double RoundedCategory(double x) { return std::nearbyint(x); }

// Forces a range into 1..Count, with 0,0 standing for the whole range. With Count = 10, (0,0)
// gives (1,10), (0,5) gives (1,5), and (12,3) is clamped to (10,3) and then swapped to (3,10).
void MakeValidRange(int& Low, int& High, int Count) {
  if (Low == 0 && High == 0) {
    Low = 1;
    High = Count;
    return;
  }
  if (Low <= 0) Low = 1;
  if (Low > Count) Low = Count;
  if (High <= 0) High = 1;
  if (High > Count) High = Count;
  if (High < Low) ExChange(Low, High);
}

}  // namespace

namespace detail {

// Counts UTF-8 characters, not bytes, and cuts only in front of a lead byte, so that no multi-byte
// character is split. "aéb" cut to 2 characters keeps 3 bytes, "aé".
std::string CutToChars(const std::string& s, size_t Count) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars == Count) return s.substr(0, i);
    ++chars;
  }
  return s;
}

}  // namespace detail

TDataTable::TDataTable(TComponent* AOwner) : TComponent(AOwner) {
  try {
    NumericData = new TMatrix(nullptr);
    FRowAtt.assign(1, 0);
    FColAtt.assign(1, 0);
    FVType.assign(1, TVTypeSpec{});
    FCState.assign(1, std::vector<uint8_t>(1, 0));
    FColName.assign(1, Numbered("C-", 1));
    FRowName.assign(1, Numbered("R-", 1));
  } catch (const std::exception&) {
    // The destructor does not run for an object whose constructor throws, so the matrix has to be
    // released here before Error raises.
    delete NumericData;
    NumericData = nullptr;
    Error(": failed to initialize (out of memory)");
  }
  AttachMatrixHandlers();
}

TDataTable::~TDataTable() {
  if (NumericData == nullptr) return;
  // A matrix assigned from outside belongs to the caller and is not deleted. Its handlers capture
  // this table, though, and must be cleared or they would call into a destroyed object.
  if (FExtMatAssigned) {
    NumericData->OnChange = nullptr;
    NumericData->OnSortExchange = nullptr;
  } else {
    delete NumericData;
  }
}

// Reacts only to the removal of the external matrix in use. The table then switches to a matrix of
// its own, so NumericData does not keep pointing at the removed one.
void TDataTable::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || !FExtMatAssigned || AComponent != NumericData) return;
  // The values went with the matrix: the table keeps its shape with zeros of its own.
  auto own = std::make_unique<TMatrix>(nullptr);
  own->Resize(FNrOfCols, FNrOfRows);
  own->Fill(0);
  NumericData = own.release();
  FExtMatAssigned = false;
  AttachMatrixHandlers();
  ChangedData();
}

// Throws on every path, which is why AddNominalID can end with this call and no return value.
void TDataTable::Error(const std::string& Tail) const {
  throw EQuorDataTableError(detail::ComponentMessage(*this, Tail));
}

// Has to run again whenever NumericData points to another matrix, since the handlers live in the
// matrix and not in the table.
void TDataTable::AttachMatrixHandlers() {
  NumericData->OnChange = [this](TObject*) { ChangedData(); };
  NumericData->OnSortExchange = [this](TObject* Sender, uint8_t What, int i1, int i2, int first,
                                       int last) {
    ExchangeDuringSort(Sender, What, i1, i2, first, last);
  };
}

void TDataTable::DetachMatrixChange() { NumericData->OnChange = nullptr; }

// Reads the new counts from the fields, so it must be called after FNrOfCols and FNrOfRows are
// updated; the caller passes the old ones.
void TDataTable::FireResize(int OldCols, int OldRows) {
  if (OnResize) OnResize(this, OldCols, OldRows, FNrOfCols, FNrOfRows);
}

// Makes no range check of its own, unlike SetElem, so the caller has to pass a cell inside the
// table.
void TDataTable::PutValue(int c, int r, double v) {
  Value(c, r) = v;
  ChangedData();
}

// The column is not checked: c must lie in 1..FNrOfCols, because c = 0 would wrap to a huge index.
// The public methods test ValidCol or InTable first.
bool TDataTable::IsCategorical(int c) const {
  const TMScaleType s = FVType[static_cast<size_t>(c) - 1].MScaleType;
  return s == stNominal || s == stOrdinal;
}

bool TDataTable::IsNumeric(int c) const {
  const TMScaleType s = FVType[static_cast<size_t>(c) - 1].MScaleType;
  return s == stInterval || s == stRatio;
}

// ---- shape

void TDataTable::SetComment(const std::string& Value) {
  FComment = RemoveControlChars(Value);
  ChangedSetup();
}

// Keeps names, attributes, scales and cell states in the overlap of old and new shape. Going from
// 2 to 4 columns keeps the first two and adds default names for columns 3 and 4; dropped rows or
// columns lose their entries for good. Counts below 1 become 1, and an unchanged shape returns
// without an event.
void TDataTable::Resize(int NrCols, int NrRows) {
  NrCols = std::max(NrCols, 1);
  NrRows = std::max(NrRows, 1);
  if (NrCols == FNrOfCols && NrRows == FNrOfRows) return;
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  const size_t nc = static_cast<size_t>(NrCols), nr = static_cast<size_t>(NrRows);
  // Everything is built aside first and the matrix resized last, so that a failed allocation
  // leaves counts, arrays and matrix as they were.
  std::vector<TDTNameStr> rowName;
  std::vector<int> rowAtt;
  std::vector<TDTNameStr> colName;
  std::vector<int> colAtt;
  std::vector<TVTypeSpec> vType;
  std::vector<std::vector<uint8_t>> cState;
  try {
    rowName.reserve(nr);
    rowAtt.reserve(nr);
    cState.reserve(nc);
    vType.reserve(nc);
    for (size_t r = 0; r < nr; ++r)
      rowName.push_back(r < FRowName.size() ? FRowName[r] : Numbered("R-", static_cast<int>(r) + 1));
    rowAtt.assign(nr, 0);
    std::copy_n(FRowAtt.begin(), std::min(nr, FRowAtt.size()), rowAtt.begin());
    for (size_t c = 0; c < nc; ++c) {
      colName.push_back(c < FColName.size() ? FColName[c] : Numbered("C-", static_cast<int>(c) + 1));
      colAtt.push_back(c < FColAtt.size() ? FColAtt[c] : 0);
      vType.push_back(c < FVType.size() ? FVType[c] : TVTypeSpec{});
      cState.emplace_back(nr, 0);
      if (c < FCState.size())
        std::copy_n(FCState[c].begin(), std::min(nr, FCState[c].size()), cState[c].begin());
    }
  } catch (const std::bad_alloc&) {
    Error(": not enough memory on heap");
  } catch (const std::length_error&) {
    Error(": not enough memory on heap");
  }
  // While the matrix is resized the counts and arrays still describe the old shape, so its change
  // event must not reach the table's listeners.
  DetachMatrixChange();
  try {
    NumericData->Resize(NrCols, NrRows);
  } catch (const EQuorMatrixError&) {
    AttachMatrixHandlers();
    Error(": not enough memory on heap");
  }
  // Swapping vectors allocates nothing, so no step from here to the new counts can fail and leave
  // the arrays out of step with the matrix.
  FRowName.swap(rowName);
  FRowAtt.swap(rowAtt);
  FColName.swap(colName);
  FColAtt.swap(colAtt);
  FVType.swap(vType);
  FCState.swap(cState);
  FNrOfCols = NrCols;
  FNrOfRows = NrRows;
  AttachMatrixHandlers();
  FireResize(oldCols, oldRows);
}

// Puts a caller's matrix in place of the current one without copying its cells. Null and the
// matrix already in use are ignored. Names and attributes of the overlapping part survive, while
// the scale of every column becomes interval.
void TDataTable::AssignAnotherDataMatrix(TMatrix* NewDMat) {
  if (NewDMat == nullptr || NewDMat == NumericData) return;
  const int oldCols = FNrOfCols, oldRows = FNrOfRows;
  // Both handlers are set aside so that listeners are not told of changes while the exchange is
  // under way; they come back on success and on failure.
  TNotifyEvent saveChange = std::move(OnChange), saveSetup = std::move(OnChangeSetup);
  OnChange = nullptr;
  OnChangeSetup = nullptr;
  // The new matrix is put in place before the table takes its shape, so that the old one (maybe
  // a caller's) is never resized on the way out.
  TMatrix* old = NumericData;
  old->OnChange = nullptr;
  old->OnSortExchange = nullptr;
  NumericData = NewDMat;
  try {
    Resize(NewDMat->NrOfColumns(), NewDMat->NrOfRows());
    // A matrix reporting no columns or rows gets the table's least shape of one cell.
    if (NumericData->NrOfColumns() != FNrOfCols || NumericData->NrOfRows() != FNrOfRows)
      NumericData->Resize(FNrOfCols, FNrOfRows);
  } catch (...) {
    NumericData = old;
    AttachMatrixHandlers();
    OnChange = std::move(saveChange);
    OnChangeSetup = std::move(saveSetup);
    throw;
  }
  // FExtMatAssigned still describes the old matrix at this point, so this test has to come before
  // the flag is set below. An own matrix is deleted, a caller's is only released from
  // notification.
  if (!FExtMatAssigned) delete old;
  else RemoveFreeNotification(old);
  // A caller's matrix may be freed before the table: it tells the table when it goes.
  FreeNotification(NewDMat);
  AttachMatrixHandlers();
  for (auto& vt : FVType) vt.MScaleType = stInterval;
  FExtMatAssigned = true;
  FireResize(oldCols, oldRows);
  OnChange = std::move(saveChange);
  OnChangeSetup = std::move(saveSetup);
  ChangedData();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
}

// ---- cells

double TDataTable::GetElem(int ACol, int ARow) const {
  if (!InTable(ACol, ARow)) return 0;
  const double v = Value(ACol, ARow);
  return IsCategorical(ACol) ? RoundedCategory(v) : v;
}

void TDataTable::SetElem(int ACol, int ARow, double Value) {
  if (!InTable(ACol, ARow)) return;
  NumericData->SetVal(ACol, ARow, Value);
  ChangedData();
}

TNominalIDStr TDataTable::GetElemNominal(int ACol, int ARow) const {
  if (!InTable(ACol, ARow) || !IsCategorical(ACol)) return {};
  const double k = RoundedCategory(Value(ACol, ARow));
  // The range test comes before the cast to int, so NaN and huge values never reach the cast; they
  // are returned as text instead. A value in range whose slot has no ID gives an empty string.
  if (k >= 1 && k <= kMaxNominal) return FVType[static_cast<size_t>(ACol) - 1].IDs[static_cast<int>(k)];
  return detail::CutToChars(strff(k, 1, 0), kIDLen);
}

// Stores an ID as its ordinal and registers it if it is new. In a nominal column with the IDs
// "red" and "blue" in slots 1 and 2, "RED" stores 1, while "green" takes slot 3 and stores 3. With
// all slots taken the error is raised before the cell changes.
void TDataTable::SetElemNominal(int ACol, int ARow, const TNominalIDStr& ID) {
  if (!InTable(ACol, ARow)) return;
  int k = OrdinalOfNominalID(ACol, ID, true);
  if (k < 1) {
    auto& ids = FVType[static_cast<size_t>(ACol) - 1].IDs;
    for (int s = 1; s <= kMaxNominal && k < 1; ++s)
      if (ids[s].empty()) k = s;
    if (k < 1) Error(": number of available nominal values exceeded");
    ids[k] = detail::CutToChars(ID, kIDLen);
  }
  SetElem(ACol, ARow, k);
}

uint8_t TDataTable::GetCellState(int ACol, int ARow) const {
  return InTable(ACol, ARow) ? State(ACol, ARow) : 0;
}

// Writing the state a cell already has fires no event.
void TDataTable::SetCellState(int ACol, int ARow, uint8_t Value) {
  if (!InTable(ACol, ARow) || State(ACol, ARow) == Value) return;
  State(ACol, ARow) = Value;
  ChangedCellStates();
}

// A cell counts as a number only if neither kNotANumber nor kEmpty is set; outside the table the
// answer is false.
bool TDataTable::GetIsNumber(int ACol, int ARow) const {
  return InTable(ACol, ARow) && (State(ACol, ARow) & (kNotANumber | kEmpty)) == 0;
}

bool TDataTable::GetIsEmpty(int ACol, int ARow) const {
  return (GetCellState(ACol, ARow) & kEmpty) != 0;
}

// Changes only the flag; the number in the cell stays and is there again once the flag is cleared.
// OnChangeCellState fires only if the state really changes, OnChange on every call inside the
// table.
void TDataTable::SetIsEmpty(int ACol, int ARow, bool Value) {
  if (!InTable(ACol, ARow)) return;
  const uint8_t s = State(ACol, ARow);
  SetCellState(ACol, ARow, Value ? s | kEmpty : s & ~kEmpty);
  ChangedData();
}

bool TDataTable::GetIsImputed(int ACol, int ARow) const {
  return (GetCellState(ACol, ARow) & kImputed) != 0;
}

void TDataTable::SetIsImputed(int ACol, int ARow, bool Value) {
  if (!InTable(ACol, ARow)) return;
  const uint8_t s = State(ACol, ARow);
  SetCellState(ACol, ARow, Value ? s | kImputed : s & ~kImputed);
  ChangedData();
}

// ---- names, attributes and scales

int TDataTable::GetRowAttrib(int ARow) const {
  return ValidRow(ARow) ? FRowAtt[static_cast<size_t>(ARow) - 1] : 0;
}

void TDataTable::SetRowAttrib(int ARow, int Value) {
  if (!ValidRow(ARow)) return;
  FRowAtt[static_cast<size_t>(ARow) - 1] = Value;
  ChangedAttrib();
}

int TDataTable::GetColAttrib(int ACol) const {
  return ValidCol(ACol) ? FColAtt[static_cast<size_t>(ACol) - 1] : 0;
}

void TDataTable::SetColAttrib(int ACol, int Value) {
  if (!ValidCol(ACol)) return;
  FColAtt[static_cast<size_t>(ACol) - 1] = Value;
  ChangedAttrib();
}

TDTNameStr TDataTable::GetColName(int ACol) const {
  return ValidCol(ACol) ? FColName[static_cast<size_t>(ACol) - 1] : TDTNameStr{};
}

// Longer names are shortened to kNameLen characters without an error, so reading a name back may
// not return what was set.
void TDataTable::SetColName(int ACol, const TDTNameStr& Value) {
  if (!ValidCol(ACol)) return;
  FColName[static_cast<size_t>(ACol) - 1] = detail::CutToChars(Value, kNameLen);
  ChangedNames();
}

TDTNameStr TDataTable::GetRowName(int ARow) const {
  return ValidRow(ARow) ? FRowName[static_cast<size_t>(ARow) - 1] : TDTNameStr{};
}

void TDataTable::SetRowName(int ARow, const TDTNameStr& Value) {
  if (!ValidRow(ARow)) return;
  FRowName[static_cast<size_t>(ARow) - 1] = detail::CutToChars(Value, kNameLen);
  ChangedNames();
}

TMScaleType TDataTable::GetMScaleType(int ACol) const {
  return ValidCol(ACol) ? FVType[static_cast<size_t>(ACol) - 1].MScaleType : stUnknown;
}

// Touches neither cells nor nominal IDs. IDs of a column switched to a numeric scale are hidden
// from GetNominalID and show again when it returns to a categorical one.
void TDataTable::SetMScaleType(int ACol, TMScaleType Value) {
  if (!ValidCol(ACol)) return;
  FVType[static_cast<size_t>(ACol) - 1].MScaleType = Value;
  ChangedSetup();
}

TNominalIDStr TDataTable::GetNominalID(int ColIx, int OrdVal) const {
  if (!ValidCol(ColIx) || OrdVal < 1 || OrdVal > kMaxNominal || !IsCategorical(ColIx)) return {};
  return FVType[static_cast<size_t>(ColIx) - 1].IDs[OrdVal];
}

// An empty ID clears the slot on any scale, but text is stored only in a categorical column.
// Duplicates are not refused; a lookup then finds the lowest slot.
void TDataTable::SetNominalID(int ColIx, int OrdVal, const TNominalIDStr& MScaleID) {
  if (!ValidCol(ColIx) || OrdVal < 1 || OrdVal > kMaxNominal) return;
  auto& slot = FVType[static_cast<size_t>(ColIx) - 1].IDs[OrdVal];
  if (MScaleID.empty())
    slot.clear();
  else if (IsCategorical(ColIx))
    slot = detail::CutToChars(MScaleID, kIDLen);
  ChangedSetup();
}

int TDataTable::OrdinalOfNominalID(int Col, const TNominalIDStr& ID, bool IgnoreCase) const {
  if (!ValidCol(Col) || ID.empty() || !IsCategorical(Col)) return 0;
  // Stored IDs were cut to kIDLen characters, so the key must be cut as well or a long ID would
  // never match. "temperature" is looked up as "temperatur".
  const std::string cut = detail::CutToChars(ID, kIDLen);
  const std::string key = IgnoreCase ? LowerCase(cut) : cut;
  const auto& ids = FVType[static_cast<size_t>(Col) - 1].IDs;
  for (int k = 1; k <= kMaxNominal; ++k)
    if ((IgnoreCase ? LowerCase(ids[k]) : ids[k]) == key) return k;
  return 0;
}

// Returns the ordinal of a known ID, ignoring case, without changing anything. A new ID goes into
// the lowest empty slot, including one freed by SetNominalID, and makes the column nominal
// whatever its scale was.
int TDataTable::AddNominalID(int Col, const TNominalIDStr& MScaleID) {
  if (!ValidCol(Col)) return 0;
  if (const int k = OrdinalOfNominalID(Col, MScaleID, true); k > 0) return k;
  auto& vt = FVType[static_cast<size_t>(Col) - 1];
  for (int k = 1; k <= kMaxNominal; ++k)
    if (vt.IDs[k].empty()) {
      vt.IDs[k] = detail::CutToChars(MScaleID, kIDLen);
      vt.MScaleType = stNominal;
      ChangedSetup();
      return k;
    }
  Error(": number of available nominal values exceeded");
}

// Scale and cell values remain, so cells holding ordinals in range read as empty IDs until new
// ones are set.
void TDataTable::ClearNominalIDs(int Col) {
  if (!ValidCol(Col)) return;
  for (auto& id : FVType[static_cast<size_t>(Col) - 1].IDs.Items) id.clear();
  ChangedSetup();
}

TIntArray TDataTable::ListOfCategorialVars() const {
  TIntArray r;
  for (int c = 1; c <= FNrOfCols; ++c)
    if (IsCategorical(c)) r.push_back(c);
  return r;
}

void TDataTable::SetRowAttributes(int Attrib) {
  std::fill(FRowAtt.begin(), FRowAtt.end(), Attrib);
  ChangedAttrib();
}

// Replaces only the bits set in Mask. An attribute 0x0F with Attrib 0x30 and Mask 0xF0 becomes
// 0x3F; bits of Attrib outside Mask are ignored.
void TDataTable::SetRowAttributes(int Attrib, uint32_t Mask) {
  for (int& a : FRowAtt)
    a = static_cast<int>((static_cast<uint32_t>(a) & ~Mask) | (static_cast<uint32_t>(Attrib) & Mask));
  ChangedAttrib();
}

void TDataTable::SetColAttributes(int Attrib) {
  std::fill(FColAtt.begin(), FColAtt.end(), Attrib);
  ChangedAttrib();
}

void TDataTable::SetColAttributes(int Attrib, uint32_t Mask) {
  for (int& a : FColAtt)
    a = static_cast<int>((static_cast<uint32_t>(a) & ~Mask) | (static_cast<uint32_t>(Attrib) & Mask));
  ChangedAttrib();
}

// ---- cell states in bulk

void TDataTable::SetAllCellStates(uint8_t ACellState) {
  for (auto& col : FCState) std::fill(col.begin(), col.end(), ACellState);
  ChangedCellStates();
}

void TDataTable::UnmarkAllCells() {
  for (auto& col : FCState)
    for (uint8_t& s : col) s &= static_cast<uint8_t>(~(kMark1 | kMark2));
  ChangedCellStates();
}

// Flips the masked bits by exclusive or, so a second call with the same mask restores the states.
void TDataTable::InvertCellStates(uint8_t StateMask) {
  for (auto& col : FCState)
    for (uint8_t& s : col) s ^= StateMask;
  ChangedCellStates();
}

// Swaps the two marks by shifting each into the other's place while 0x3F keeps the six lower bits.
// This relies on kMark1 and kMark2 being the neighbouring bits above that mask, kMark2 the higher
// one.
void TDataTable::ExchangeMarkings() {
  for (auto& col : FCState)
    for (uint8_t& s : col)
      s = static_cast<uint8_t>((s & 0x3F) | ((s & kMark1) << 1) | ((s & kMark2) >> 1));
  ChangedCellStates();
}

// True if at least one cell of the row has at least one bit of ACellState; the bits need not occur
// together in one cell. A mask of 0 gives false.
bool TDataTable::IfRowHasCellState(int row, uint8_t ACellState) const {
  if (!ValidRow(row)) return false;
  uint8_t any = 0;
  for (const auto& col : FCState) any |= col[static_cast<size_t>(row) - 1];
  return (any & ACellState) != 0;
}

bool TDataTable::IfColHasCellState(int col, uint8_t ACellState) const {
  if (!ValidCol(col)) return false;
  uint8_t any = 0;
  for (uint8_t s : FCState[static_cast<size_t>(col) - 1]) any |= s;
  return (any & ACellState) != 0;
}

// ---- ranges and events

void TDataTable::MakeValidColRange(int& Low, int& High) const { MakeValidRange(Low, High, FNrOfCols); }

void TDataTable::MakeValidRowRange(int& Low, int& High) const { MakeValidRange(Low, High, FNrOfRows); }

void TDataTable::ChangedData() {
  if (OnChange) OnChange(this);
}

void TDataTable::ChangedSetup() {
  if (OnChangeSetup) OnChangeSetup(this);
}

void TDataTable::ChangedNames() {
  if (OnChangeNames) OnChangeNames(this);
}

void TDataTable::ChangedAttrib() {
  if (OnChangeAttrib) OnChangeAttrib(this);
}

void TDataTable::ChangedCellStates() {
  if (OnChangeCellState) OnChangeCellState(this);
}

// Passes the table itself on as the sender, not the object that reported the progress.
void TDataTable::PercDone(TObject* Sender, int PercentDone) {
  if (OnPercentDone) OnPercentDone(this, PercentDone);
}

}  // namespace quor
