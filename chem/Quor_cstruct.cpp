// The connection table: atoms and bonds, fragments, hydrogens and formula, geometry and
// comparison. Reading and writing files are in Quor_cstruct_read.cpp and Quor_cstruct_write.cpp.
#include "chem/Quor_cstruct.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Quor_stringl.h"
#include "base/Quor_univconst.h"
#include "chem/Quor_CData.h"
#include "math/Quor_math2.h"
#include "math/Quor_matrix.h"
#include "platform/core/MathRtl.h"

namespace quor {

// Keeps a molecule as a table of atom records numbered from 1, each with a short list of partner
// numbers and bond types in which partner 0 marks a free slot. A bond stands twice, once at each
// of its atoms: MakeConnection writes both ends, EnterConn only one. Property setters that store a
// value finish with Changed, while the bond, atom and fragment edits, apart from CopyFrom, raise
// no notice. Hydrogens, formula, weight and geometry are worked out from the records on demand,
// with NrHAtoms as the base of formula and weight.
const std::array<const char*, NumSDProps> SDPropIDs = {
    "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

namespace {

// Removes slot k of a bond list, closing up the later entries.
void RemoveSlot(CTElem& A, int k) {
  // Later entries move one slot down, so a loop that removes several slots has to run from the
  // last slot to the first, or it would skip the entry that slid into the gap.
  for (int s = k; s < MaxConn - 1; ++s) {
    A.ConnTo[static_cast<size_t>(s)] = A.ConnTo[static_cast<size_t>(s) + 1];
    A.TypConn[static_cast<size_t>(s)] = A.TypConn[static_cast<size_t>(s) + 1];
  }
  A.ConnTo[MaxConn - 1] = 0;
  A.TypConn[MaxConn - 1] = 0;
}

// Gives the 0-based slot, unlike the 1-based Slot of the public accessors; -1 means the atom does
// not list Partner.
int SlotOf(const CTElem& A, int Partner) {
  for (int s = 0; s < MaxConn; ++s)
    if (A.ConnTo[static_cast<size_t>(s)] == Partner) return s;
  return -1;
}

// Takes the first free slot without looking for an existing entry, so a partner can end up listed
// twice; EnterConn checks for that first and DeleteAtom cleans up afterwards. With no free slot
// the record stays as it is.
void AppendBond(CTElem& A, int Partner, int Type) {
  for (int s = 0; s < MaxConn; ++s)
    if (A.ConnTo[static_cast<size_t>(s)] == 0) {
      A.ConnTo[static_cast<size_t>(s)] = static_cast<uint8_t>(Partner);
      A.TypConn[static_cast<size_t>(s)] = static_cast<uint8_t>(Type);
      return;
    }
}

// The valence an atom's charge leaves it: a cation of N, P, O or S binds one more, one of C,
// Si or Ge one fewer, as does their anion; boron anions bind one more. Others keep theirs.
int ChargedValence(int AtNum, int Valence, int Charge) {
  switch (AtNum) {
    case 7:
    case 8:
    case 15:
    // N+ gets 3 + 1 = 4 and O- gets 2 - 1 = 1.
    case 16: return Valence + Charge;
    case 6:
    case 14:
    // Either sign costs a bond: C+ and C- both get 4 - 1 = 3.
    case 32: return Valence - std::abs(Charge);
    case 5: return Valence - Charge;
    default: return Valence;
  }
}

// Has to name the same elements as the cases of ChargedValence. NrHAtoms sends the others down a
// branch that adds the charge to the valence directly.
bool ChargeShapesValence(int AtNum) {
  return AtNum == 5 || AtNum == 6 || AtNum == 7 || AtNum == 8 || AtNum == 14 || AtNum == 15 ||
         AtNum == 16 || AtNum == 32;
}

int StandardValence(int AtNum) {
  switch (AtNum) {
    case 1: return 1;
    case 5: return 3;
    case 6: return 4;
    case 7: return 3;
    case 8: return 2;
    case 9: return 1;
    case 14: return 4;
    case 15: return 3;
    case 16: return 2;
    case 17: return 1;
    case 32: return 4;
    case 35: return 1;
    case 53: return 1;
    // A valence of 0 means that no hydrogens are filled in, which is what metals and other
    // unlisted elements get.
    default: return 0;
  }
}

// Folds only A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string AsciiLower(const std::string& S) {
  std::string r = S;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace

TCTab::TCTab(TComponent* AOwner) : TComponent(AOwner) { ClearTable(); }

TCTab::~TCTab() = default;

// Resets the table without a notice, which lets the constructor use it; Clear is the variant that
// reports the change.
void TCTab::ClearTable() {
  FNumValidAtoms = 0;
  FStrucName.clear();
  FCoordUnit = cuUnknown;
  FCASNr = 0;
  FAtomEntries.fill(CTElem{});
}

void TCTab::Clear() {
  ClearTable();
  Changed();
}

void TCTab::Changed() {
  // OnChange may be unset. The handler runs inside the setter that called, after the new value has
  // been stored.
  if (OnChange) OnChange(this);
}

// ---- whole-table properties

void TCTab::SetStrucName(const std::string& Value) {
  FStrucName = Value;
  Changed();
}

std::string TCTab::GetCASNr() const { return FormatCASNr(FCASNr); }

void TCTab::SetCASNr(const std::string& Value) {
  int64_t n = 0;
  // Text that does not convert leaves the old number in place, yet the notice is still sent.
  if (ConvertStrToCASNr(StripLTBlanks(Value), n)) FCASNr = n;
  Changed();
}

void TCTab::SetBinCASNr(int64_t Value) {
  FCASNr = Value;
  Changed();
}

void TCTab::SetCoordUnits(CoordUnitType Value) {
  FCoordUnit = Value;
  Changed();
}

bool TCTab::CheckCASNr(int64_t Number) { return quor::CheckCASNr(Number); }

// There is no stored flag: coordinates count as present once a single value in the table differs
// from 0, so one atom at the origin reads as having none.
bool TCTab::GetCoordsPresent() const {
  for (int i = 1; i <= MaxAtoms; ++i)
    for (float c : Atom(i).Coords)
      if (c != 0) return true;
  return false;
}

void TCTab::SetCoordsPresent(bool Value) {
  // Only false has an effect, wiping the coordinates of every record; true cannot supply any.
  if (Value) return;
  for (int i = 1; i <= MaxAtoms; ++i) Atom(i).Coords.fill(0);
  Changed();
}

// ---- atom accessors

int TCTab::GetAtNum(int AtIx) const { return ValidAtom(AtIx) ? Atom(AtIx).AtNum : 0; }
int TCTab::GetAtWeight(int AtIx) const { return ValidAtom(AtIx) ? Atom(AtIx).AtWeight : 0; }
int TCTab::GetAtFlag(int AtIx) const { return ValidAtom(AtIx) ? Atom(AtIx).AtFlag : 0; }
int TCTab::GetAtAttrib(int AtIx) const { return ValidAtom(AtIx) ? Atom(AtIx).Attrib : 0; }
int TCTab::GetAtCharge(int AtIx) const { return ValidAtom(AtIx) ? Atom(AtIx).Charge : 0; }
int32_t TCTab::AtDispAtb(int AtIx) const { return ValidAtom(AtIx) ? Atom(AtIx).AtDispAtb : 0; }

void TCTab::SetAtNum(int AtIx, int Value) {
  // An element number out of range is ignored, whereas the weight and charge setters clamp theirs:
  // a charge of 200 is stored as 127.
  if (!ValidAtom(AtIx) || Value < 1 || Value > MaxAtomicNumber) return;
  Atom(AtIx).AtNum = static_cast<uint8_t>(Value);
  Changed();
}
void TCTab::SetAtWeight(int AtIx, int Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).AtWeight = static_cast<uint16_t>(std::clamp(Value, 0, 65535));
  Changed();
}
void TCTab::SetAtFlag(int AtIx, int Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).AtFlag = static_cast<uint8_t>(Value);
  Changed();
}
void TCTab::SetAtAttrib(int AtIx, int Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).Attrib = static_cast<uint8_t>(Value);
  Changed();
}
void TCTab::SetAtCharge(int AtIx, int Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).Charge = static_cast<int8_t>(std::clamp(Value, -128, 127));
  Changed();
}
void TCTab::SetAtDispAtb(int AtIx, int32_t Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).AtDispAtb = Value;
  Changed();
}

int TCTab::GetConnTo(int AtIx, int Slot) const {
  if (!ValidAtom(AtIx) || Slot < 1 || Slot > MaxConn) return 0;
  return Atom(AtIx).ConnTo[static_cast<size_t>(Slot) - 1];
}
void TCTab::SetConnTo(int AtIx, int Slot, int Value) {
  // A partner beyond the 63 records would be a bond into nothing.
  if (!ValidAtom(AtIx) || Slot < 1 || Slot > MaxConn || Value < 0 || Value > MaxAtoms) return;
  // Writes this atom's side only; the partner's list has to be set as well, or
  // MakeSymmetricConnections called afterwards.
  Atom(AtIx).ConnTo[static_cast<size_t>(Slot) - 1] = static_cast<uint8_t>(Value);
  Changed();
}
int TCTab::GetTypConn(int AtIx, int Slot) const {
  if (!ValidAtom(AtIx) || Slot < 1 || Slot > MaxConn) return 0;
  return Atom(AtIx).TypConn[static_cast<size_t>(Slot) - 1];
}
void TCTab::SetTypConn(int AtIx, int Slot, int Value) {
  if (!ValidAtom(AtIx) || Slot < 1 || Slot > MaxConn) return;
  Atom(AtIx).TypConn[static_cast<size_t>(Slot) - 1] = static_cast<uint8_t>(Value);
  Changed();
}

double TCTab::GetCoords(int AtIx, int Dim) const {
  if (!ValidAtom(AtIx) || Dim < 1 || Dim > 3) return 0;
  return Atom(AtIx).Coords[static_cast<size_t>(Dim) - 1];
}
void TCTab::SetCoords(int AtIx, int Dim, double Value) {
  if (!ValidAtom(AtIx) || Dim < 1 || Dim > 3) return;
  Atom(AtIx).Coords[static_cast<size_t>(Dim) - 1] = static_cast<float>(Value);
  Changed();
}

CTElem TCTab::GetAtomEntries(int AtIx) const { return ValidAtom(AtIx) ? Atom(AtIx) : CTElem{}; }
void TCTab::SetAtomEntries(int AtIx, const CTElem& Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx) = Value;
  // Partner numbers are used as indices into the atom records, so those beyond the table are
  // turned into free slots.
  for (uint8_t& c : Atom(AtIx).ConnTo)
    if (c > MaxAtoms) c = 0;
  Changed();
}

int TCTab::GetNBonds(int AtIx) const {
  if (AtIx < 1 || AtIx > FNumValidAtoms) return 0;
  int n = 0;
  for (uint8_t c : Atom(AtIx).ConnTo)
    if (c != 0) ++n;
  return n;
}

int TCTab::AtomCount(int AtNum) const {
  int n = 0;
  for (int i = 1; i <= FNumValidAtoms; ++i)
    if (Atom(i).AtNum == AtNum) ++n;
  return n;
}

// Among atoms with equally many bonds the lowest number wins. AtIx is 0 only for an empty table; a
// table of unbonded atoms gives atom 1 with a result of 0.
int TCTab::MaxNBonds(int& AtIx) const {
  int best = 0;
  AtIx = 0;
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    const int n = GetNBonds(i);
    if (AtIx == 0 || n > best) {
      best = n;
      AtIx = i;
    }
  }
  return best;
}

// ---- bonds

void TCTab::EnterConn(int AtIx, int Connto, int TypConn) {
  // The check is against the table size and not the current atom count, because JoinFragment
  // enters bonds to atoms that it adds only later.
  if (AtIx < 1 || Connto < 1 || AtIx > MaxAtoms || Connto > MaxAtoms) return;
  CTElem& a = Atom(AtIx);
  const int s = SlotOf(a, Connto);
  if (s >= 0) {
    // A known partner just gets the new bond type, so entering a bond again never doubles it.
    a.TypConn[static_cast<size_t>(s)] = static_cast<uint8_t>(TypConn);
    return;
  }
  AppendBond(a, Connto, TypConn);
}

// A CType of 0 removes the bond, and the result then tells whether either atom listed it. The two
// ends are looked up separately, so a bond noted on one side only is removed too.
bool TCTab::MakeConnection(int At1, int At2, int CType) {
  if (!ValidAtom(At1) || !ValidAtom(At2)) return false;
  if (CType != 0) {
    EnterConn(At1, At2, CType);
    EnterConn(At2, At1, CType);
    return true;
  }
  bool existed = false;
  const int s1 = SlotOf(Atom(At1), At2);
  if (s1 >= 0) {
    RemoveSlot(Atom(At1), s1);
    existed = true;
  }
  const int s2 = SlotOf(Atom(At2), At1);
  if (s2 >= 0) {
    RemoveSlot(Atom(At2), s2);
    existed = true;
  }
  return existed;
}

int TCTab::CheckConnect(int At1, int At2) const {
  if (!ValidAtom(At1) || At2 < 1) return 0;
  const int s = SlotOf(Atom(At1), At2);
  return s >= 0 ? Atom(At1).TypConn[static_cast<size_t>(s)] : 0;
}

// Copies each bond to the partner's list. Where the two ends disagree on the type, the
// lower-numbered atom prevails: it is handled first and overwrites the partner's entry, which
// later writes the same type back.
void TCTab::MakeSymmetricConnections() {
  for (int i = 1; i <= FNumValidAtoms; ++i)
    for (int s = 0; s < MaxConn; ++s) {
      const int p = Atom(i).ConnTo[static_cast<size_t>(s)];
      if (p != 0 && p <= FNumValidAtoms) EnterConn(p, i, Atom(i).TypConn[static_cast<size_t>(s)]);
    }
}

bool TCTab::ContainsUnconnectedAtom() const {
  for (int i = 1; i <= FNumValidAtoms; ++i)
    if (GetNBonds(i) == 0) return true;
  return false;
}

// ---- atoms added and removed

bool TCTab::AddAtom(const CTElem& AtomRec) {
  if (FNumValidAtoms >= MaxAtoms) return false;
  ++FNumValidAtoms;
  CTElem& a = Atom(FNumValidAtoms);
  a = CTElem{};
  a.AtNum = AtomRec.AtNum;
  a.AtWeight = AtomRec.AtWeight;
  a.AtFlag = AtomRec.AtFlag;
  a.Attrib = AtomRec.Attrib;
  a.Charge = AtomRec.Charge;
  a.Coords = AtomRec.Coords;
  a.AtDispAtb = EmptyAtDispAtb;  // drawn in the molecule colour until one is set
  for (int s = 0; s < MaxConn; ++s)
    if (AtomRec.ConnTo[static_cast<size_t>(s)] != 0)
      EnterConn(FNumValidAtoms, AtomRec.ConnTo[static_cast<size_t>(s)], AtomRec.TypConn[static_cast<size_t>(s)]);
  return true;
}

// In a chain 1-2-3, deleting 2 bonds 1 to 3, then atom 3 moves into record 2 and the table reads
// 1-2. The highest-numbered atom thus changes its number, and indices held by a caller may no
// longer fit.
void TCTab::DeleteAtom(int AtomNr) {
  if (!ValidAtom(AtomNr)) return;
  // A copy is needed because the record is overwritten in step 2. The neighbours must be rewired
  // before that, while AtomNr still means the deleted atom and not the one moved into its place.
  const CTElem gone = Atom(AtomNr);
  // 1. Whoever was bonded to the atom inherits its other neighbours.
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    if (i == AtomNr) continue;
    CTElem& a = Atom(i);
    const int s = SlotOf(a, AtomNr);
    if (s < 0) continue;
    RemoveSlot(a, s);
    for (int k = 0; k < MaxConn; ++k) {
      const int nb = gone.ConnTo[static_cast<size_t>(k)];
      if (nb != 0 && nb != i && nb != AtomNr) AppendBond(a, nb, gone.TypConn[static_cast<size_t>(k)]);
    }
  }
  // 2. The last atom moves into the gap.
  const int last = FNumValidAtoms;
  if (AtomNr != last) {
    Atom(AtomNr) = Atom(last);
    // The range takes in the moved record itself, whose list is renumbered like the others.
    for (int i = 1; i < last; ++i)
      for (uint8_t& c : Atom(i).ConnTo)
        if (c == last) c = static_cast<uint8_t>(AtomNr);
  }
  // 3. The freed record is emptied.
  Atom(last) = CTElem{};
  --FNumValidAtoms;
  // 4. A partner listed twice keeps its first entry.
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    CTElem& a = Atom(i);
    for (int s = 0; s < MaxConn; ++s) {
      const int p = a.ConnTo[static_cast<size_t>(s)];
      if (p == 0) continue;
      // In a ring 1-2-3, deleting 2 gives atom 1 a second entry for 3. The earlier entry is the
      // bond that was there before, so the inherited one goes.
      for (int t = MaxConn - 1; t > s; --t)
        if (a.ConnTo[static_cast<size_t>(t)] == p) RemoveSlot(a, t);
    }
  }
}

void TCTab::RemoveHydrogen() {
  int i = 1;
  while (i <= FNumValidAtoms) {
    if (Atom(i).AtNum == 1)
      DeleteAtom(i);
    else
      ++i;
  }
}

void TCTab::CopyFrom(const TCTab* CTabSource) {
  if (CTabSource == nullptr) return;
  if (CTabSource != this) {
    FNumValidAtoms = CTabSource->FNumValidAtoms;
    FStrucName = CTabSource->FStrucName;
    FCoordUnit = CTabSource->FCoordUnit;
    FCASNr = CTabSource->FCASNr;
    for (int i = 1; i <= MaxAtoms; ++i) {
      const CTElem& s = CTabSource->Atom(i);
      CTElem& d = Atom(i);
      // The fields are copied one by one and AtDispAtb is not among them: the display attribute of
      // each record here stays as it was.
      d.AtNum = s.AtNum;
      d.AtWeight = s.AtWeight;
      d.AtFlag = s.AtFlag;
      d.Attrib = s.Attrib;
      d.Charge = s.Charge;
      d.Coords = s.Coords;
      d.ConnTo = s.ConnTo;
      d.TypConn = s.TypConn;
    }
  }
  Changed();
}

// Merges a fragment by flag: a source atom whose nonzero flag occurs here is laid over that atom,
// the others are appended. With 5 atoms here and a source of 3 whose atom 2 matches atom 4, map
// becomes 6, 4, 7. If several atoms here carry the flag, the highest-numbered one is taken.
bool TCTab::JoinFragment(const TCTab* CTabSource) {
  if (CTabSource == nullptr) return false;
  const int n = CTabSource->FNumValidAtoms;
  std::array<CTElem, MaxAtoms + 1> src = CTabSource->FAtomEntries;
  std::array<int, MaxAtoms + 1> map{};
  int next = FNumValidAtoms;
  for (int i = 1; i <= n; ++i) {
    const int flag = src[static_cast<size_t>(i)].AtFlag;
    int target = 0;
    if (flag != 0)
      for (int k = 1; k <= FNumValidAtoms; ++k)
        if (Atom(k).AtFlag == flag) target = k;
    // A flag with no partner here is a new atom, not a write to atom 0.
    map[static_cast<size_t>(i)] = target != 0 ? target : ++next;
  }
  // Checked before the first write, so a fragment that does not fit leaves the table unchanged.
  if (next > MaxAtoms) return false;
  for (int i = 1; i <= n; ++i)
    for (uint8_t& c : src[static_cast<size_t>(i)].ConnTo)
      if (c != 0) c = static_cast<uint8_t>(c <= n ? map[c] : 0);
  for (int i = 1; i <= n; ++i) {
    CTElem& s = src[static_cast<size_t>(i)];
    // Partners the source named beyond its atoms were renumbered to 0; close the gaps.
    for (int k = MaxConn - 1; k >= 0; --k)
      if (s.ConnTo[static_cast<size_t>(k)] == 0) RemoveSlot(s, k);
    const int t = map[static_cast<size_t>(i)];
    // New atoms got ascending numbers in source order, so each AddAtom lands exactly on the number
    // that map foresaw and the renumbered bonds point to the right atoms.
    if (t > FNumValidAtoms) {
      AddAtom(s);
    } else {
      CTElem& d = Atom(t);
      // The atom already here keeps its coordinates, flag and attribute, and its bonds stay beside
      // those of the fragment.
      d.AtNum = s.AtNum;
      d.AtWeight = s.AtWeight;
      d.Charge = s.Charge;
      for (int k = 0; k < MaxConn; ++k)
        if (s.ConnTo[static_cast<size_t>(k)] != 0)
          EnterConn(t, s.ConnTo[static_cast<size_t>(k)], s.TypConn[static_cast<size_t>(k)]);
    }
  }
  return true;
}

// Appends the whole fragment with its partner numbers shifted by the old atom count, then puts a
// single bond between each old and new atom that share a nonzero flag. Unlike JoinFragment it
// merges no atoms. With 10 atoms here, fragment atom 3 becomes 13.
void TCTab::LinkFragment(const TCTab* CTabSource) {
  if (CTabSource == nullptr) return;
  const int old = FNumValidAtoms;
  const int n = CTabSource->FNumValidAtoms;
  // A fragment that would exceed the table is dropped without any change or result; callers can
  // tell from the atom count.
  if (old + n >= MaxAtoms + 1) return;
  const std::array<CTElem, MaxAtoms + 1> src = CTabSource->FAtomEntries;
  for (int i = 1; i <= n; ++i) {
    CTElem a = src[static_cast<size_t>(i)];
    // Only partners among the fragment's atoms move along; others would land past the table.
    for (int k = MaxConn - 1; k >= 0; --k)
      if (a.ConnTo[static_cast<size_t>(k)] > n) RemoveSlot(a, k);
    for (uint8_t& c : a.ConnTo)
      if (c != 0) c = static_cast<uint8_t>(c + old);
    Atom(old + i) = a;
  }
  FNumValidAtoms = old + n;
  for (int i = 1; i <= old; ++i) {
    const int flag = Atom(i).AtFlag;
    if (flag == 0) continue;
    for (int k = old + 1; k <= FNumValidAtoms; ++k)
      if (Atom(k).AtFlag == flag) MakeConnection(i, k, 1);
  }
}

void TCTab::ClearAttributes() {
  for (int i = 1; i <= MaxAtoms; ++i) Atom(i).Attrib = 0;
}

// ---- hydrogens and formula

int TCTab::NrHAtoms(int AtIx) const {
  if (!ValidAtom(AtIx)) return 0;
  const CTElem& a = Atom(AtIx);
  if (a.AtNum == 1) return 0;
  int h = 0, b = 0, arom = 0;
  for (int s = 0; s < MaxConn; ++s) {
    const int p = a.ConnTo[static_cast<size_t>(s)];
    if (p == 0) continue;
    const int t = a.TypConn[static_cast<size_t>(s)];
    if (p <= FNumValidAtoms && Atom(p).AtNum == 1) ++h;
    // Type 4 is an aromatic bond. Each counts 1, and the atom gives up one more valence for the
    // ring as a whole: a benzene CH has b = 2 and arom = 1, leaving 4 - 2 - 1 = 1 hydrogen.
    if (t == 4) {
      b += 1;
      arom = 1;
    } else {
      b += t;
    }
  }
  const int v = StandardValence(a.AtNum);
  if (ChargeShapesValence(a.AtNum)) {
    const int vc = ChargedValence(a.AtNum, v, a.Charge);
    // Drawn hydrogens are in b as bonds and in h as atoms, so they cancel out of the free valences
    // and are still counted: a carbon with one drawn hydrogen and no other bond gives 4 + 1 - 1 =
    // 4.
    if (b + arom < vc) return vc + h - b - arom;
  } else if (b + arom < v) {
    // A charge beyond the valence leaves no hydrogen, never a negative count.
    return std::max(0, v + h + a.Charge - b - arom);
  }
  // Reached when the valence is used up, leaving only the drawn hydrogens. The correction for
  // isocyanides can bring this to -1, so the result is meant to be summed over the atoms.
  int r = h;
  if (a.AtNum == 7 && b > v) {
    // The terminal carbon of an isocyanide is given a hydrogen it does not have; the nitrogen
    // takes it back. A charged carbon ([N+]#[C-]) gets none, so nothing is taken back, and a
    // nitrogen with no bond besides the triple one is that of HCN, whose carbon keeps its H.
    for (int s = 0; s < MaxConn; ++s) {
      const int p = a.ConnTo[static_cast<size_t>(s)];
      if (p == 0 || p > FNumValidAtoms || a.TypConn[static_cast<size_t>(s)] != 3) continue;
      const CTElem& c = Atom(p);
      if (c.AtNum == 6 && c.Charge == 0 && GetNBonds(p) == 1) {
        r -= 1;
        break;
      }
    }
  } else if (a.AtNum == 15 && b == 4) {
    // A neutral phosphorus with bonds adding up to 4, such as one P=O and two P-O, carries a fifth
    // bond to a hydrogen.
    r += 1;
  }
  return r;
}

int TCTab::CalcMissingH() const {
  int n = 0;
  for (int i = 1; i <= FNumValidAtoms; ++i) n += NrHAtoms(i);
  return n;
}

// Collects one entry per element and mass number, then writes them in a fixed order. BForm is
// assigned only after the limits on parts and counts have been met, so on false it still holds its
// old content.
bool TCTab::CalcMolecularFormula(TFormulaRec& BForm) const {
  struct TEntry {
    int AtNum, Weight, Count;
  };
  std::vector<TEntry> list;
  // Hydrogens bound to heavy atoms and not drawn, then every drawn hydrogen by its isotope, so
  // a deuterium stays deuterium and H2 keeps its two atoms.
  int implicitH = 0;
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    if (Atom(i).AtNum == 1) continue;
    int drawn = 0;
    for (uint8_t p : Atom(i).ConnTo)
      if (p != 0 && p <= FNumValidAtoms && Atom(p).AtNum == 1) ++drawn;
    // NrHAtoms includes the drawn neighbours, which are taken off here because the drawn hydrogens
    // are added below by isotope. In CDCl3 with the D drawn this gives 1 - 1 = 0, and D becomes an
    // entry of its own.
    implicitH += NrHAtoms(i) - drawn;
  }
  int plainH = implicitH;
  for (int i = 1; i <= FNumValidAtoms; ++i)
    if (Atom(i).AtNum == 1 && Atom(i).AtWeight <= 1) ++plainH;
  if (plainH > 0) list.push_back({1, 1, plainH});
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& a = Atom(i);
    // A record of no element (an unknown symbol) has no place in a formula.
    if (a.AtNum == 0 || (a.AtNum == 1 && a.AtWeight <= 1)) continue;
    // An atom without a mass number takes the element's default, so it shares an entry with atoms
    // labelled with that same mass.
    const int w = a.AtWeight != 0 ? a.AtWeight : IntAtWeight(a.AtNum);
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const TEntry& e) { return e.AtNum == a.AtNum && e.Weight == w; });
    if (it != list.end()) {
      ++it->Count;
    } else {
      if (static_cast<int>(list.size()) >= MaxFormulaParts) return false;
      list.push_back({a.AtNum, w, 1});
    }
  }
  for (const TEntry& e : list)
    if (e.Count > 255) return false;
  BForm = TFormulaRec{};
  auto put = [&BForm](const TEntry& e) {
    const size_t k = static_cast<size_t>(BForm.FLeng++);
    BForm.AtNum[k] = static_cast<uint8_t>(e.AtNum);
    BForm.AtWgt[k] = static_cast<uint16_t>(e.Weight);
    BForm.AtCnt[k] = static_cast<uint8_t>(e.Count);
  };
  // Carbon and hydrogen lead, followed by the common hetero atoms; isotopes of one element end up
  // side by side. Other elements follow in the order in which the table first names them.
  static constexpr int kOrder[] = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53};
  for (int z : kOrder)
    for (const TEntry& e : list)
      if (e.AtNum == z) put(e);
  for (const TEntry& e : list)
    if (std::find(std::begin(kOrder), std::end(kOrder), e.AtNum) == std::end(kOrder)) put(e);
  return true;
}

double TCTab::CalcChemMolWeight() const {
  double w = CalcMissingH() * ChemAtWeight(1);
  // Hydrogens are skipped here because CalcMissingH has already counted those drawn on heavy
  // atoms.
  for (int i = 1; i <= FNumValidAtoms; ++i)
    if (Atom(i).AtNum != 1) w += ChemAtWeight(Atom(i).AtNum);
  return w;
}

// ---- geometry

void TCTab::CalcMolCenter(double& spx, double& spy, double& spz) const {
  spx = spy = spz = 0;
  if (FNumValidAtoms == 0) return;
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    spx += Atom(i).Coords[0];
    spy += Atom(i).Coords[1];
    spz += Atom(i).Coords[2];
  }
  spx /= FNumValidAtoms;
  spy /= FNumValidAtoms;
  spz /= FNumValidAtoms;
}

double TCTab::CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MaxY, double& CentX,
                             double& CentY) const {
  // With fewer than two atoms there is no extent to measure, so a default area of 10000 by 7000
  // with its centre is handed out.
  if (FNumValidAtoms < 2) {
    MinX = 1;
    MaxX = 10000;
    MinY = 1;
    MaxY = 7000;
    CentX = 5000;
    CentY = 3500;
    return 0;
  }
  MinX = 10000;
  MinY = 7000;
  MaxX = 0;
  MaxY = 0;
  double sx = 0, sy = 0, len = 0;
  int bonds = 0;
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    const double x = Atom(i).Coords[0], y = Atom(i).Coords[1];
    MinX = std::min(MinX, x);
    MinY = std::min(MinY, y);
    MaxX = std::max(MaxX, x);
    MaxY = std::max(MaxY, y);
    sx += x;
    sy += y;
    for (uint8_t p : Atom(i).ConnTo) {
      if (p == 0) continue;
      const double dx = x - Atom(p).Coords[0], dy = y - Atom(p).Coords[1];
      // A bond listed at both ends is added twice to the sum and to the count, which leaves the
      // mean length unchanged.
      len += std::sqrt(dx * dx + dy * dy);
      ++bonds;
    }
  }
  CentX = sx / FNumValidAtoms;
  CentY = sy / FNumValidAtoms;
  return bonds > 0 ? len / bonds : 0;
}

int TCTab::FindAtomInBox(double x, double y, double z, double XRange, double YRange,
                         double ZRange) const {
  // Runs backwards, so of several atoms in the box the highest-numbered is found. A miss gives -1,
  // whereas FindClosestAtom reports 0 for an empty table.
  for (int i = FNumValidAtoms; i >= 1; --i) {
    const auto& c = Atom(i).Coords;
    if (std::fabs(c[0] - x) <= XRange && std::fabs(c[1] - y) <= YRange && std::fabs(c[2] - z) <= ZRange)
      return i;
  }
  return -1;
}

void TCTab::FindClosestAtom(double x, double y, double z, int& ClosestAtom, double& Dist) const {
  ClosestAtom = 0;
  Dist = static_cast<double>(uc_MaxDouble);
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    const auto& c = Atom(i).Coords;
    const double d = std::sqrt((c[0] - x) * (c[0] - x) + (c[1] - y) * (c[1] - y) + (c[2] - z) * (c[2] - z));
    // The strict comparison keeps the lowest-numbered atom on a tie. In an empty table Dist stays
    // at uc_MaxDouble.
    if (d < Dist) {
      Dist = d;
      ClosestAtom = i;
    }
  }
}

// Projects the atoms on the axes found by the principal component analysis, using x and y only:
// the third row is set to 0, so the former z values have no influence. If the analysis fails the
// coordinates stay as they are.
void TCTab::RotateWithPCA() {
  const int n = FNumValidAtoms;
  if (n < 1) return;
  TMatrix m(nullptr);
  m.Resize(3, n);
  for (int i = 1; i <= n; ++i) {
    m.SetElem(1, i, Atom(i).Coords[0]);
    m.SetElem(2, i, Atom(i).Coords[1]);
    m.SetElem(3, i, 0);
  }
  if (!CalcPrincComp(&m, 1, 3, 1, n, 1)) return;
  for (int i = 1; i <= n; ++i) {
    const double x = m.Elem(1, i), y = m.Elem(2, i);
    for (int k = 1; k <= 3; ++k) {
      const double p = x * GetEigenResult(k, 1) + y * GetEigenResult(k, 2);
      // Results are rounded to whole units, so coordinates on a scale of about 1 would lose their
      // shape. A value that is not finite becomes 0.
      Atom(i).Coords[static_cast<size_t>(k) - 1] = std::isfinite(p) ? static_cast<float>(Round(p)) : 0.0f;
    }
  }
}

// ---- comparison

uint16_t TCTab::CompareWith(const TCTab* CTabSource) const {
  if (CTabSource == nullptr) return 0xFFFF;
  uint16_t r = 0;
  if (FNumValidAtoms != CTabSource->FNumValidAtoms) r |= cwAtomCount;
  if (AsciiLower(FStrucName) != AsciiLower(CTabSource->FStrucName)) r |= cwName;
  if (FCoordUnit != CTabSource->FCoordUnit) r |= cwCoordUnit;
  if (FCASNr != CTabSource->FCASNr) r |= cwCASNr;
  // Records are compared by position, including those past the atom count. The same molecule with
  // its atoms numbered differently, or its bonds entered in another order, therefore counts as
  // different.
  for (int i = 1; i <= MaxAtoms; ++i) {
    const CTElem &a = Atom(i), &b = CTabSource->Atom(i);
    if (a.AtNum != b.AtNum) r |= cwElement;
    if (a.AtWeight != b.AtWeight) r |= cwIsotope;
    if (a.AtFlag != b.AtFlag) r |= cwFlag;
    if (a.Attrib != b.Attrib) r |= cwAttrib;
    if (a.Charge != b.Charge) r |= cwCharge;
    if (a.Coords[0] != b.Coords[0]) r |= cwX;
    if (a.Coords[1] != b.Coords[1]) r |= cwY;
    if (a.Coords[2] != b.Coords[2]) r |= cwZ;
    if (a.ConnTo != b.ConnTo) r |= cwConnTo;
    if (a.TypConn != b.TypConn) r |= cwTypConn;
  }
  return r;
}

}  // namespace quor
