// The connection table of one molecule: up to 63 atoms, each with its element, isotope, charge,
// flags, up to ten bonds and three coordinates; joining of fragments, hydrogens, formula and
// weight, geometry, comparison, and the readers and writers of MDL V2000 molfiles, SD records
// and the suite's "CONTAB" and "CTABG" text blocks.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "chem/Quor_cform.h"
#include "platform/core/Object.h"
#include "platform/core/Streams.h"
#include "platform/core/TextFile.h"

namespace quor {

inline constexpr int MaxAtoms = 63;
inline constexpr int MaxConn = 10;

// Slot s (1..MaxConn) of a bond list is element s - 1.
using BondListType = std::array<uint8_t, MaxConn>;

// An empty record's display attribute: only bit 31 set.
inline constexpr int32_t EmptyAtDispAtb = INT32_MIN;

struct CTElem {
  uint8_t AtNum = 0;     // atomic number 1..103, 0 in an empty record
  uint16_t AtWeight = 0; // mass number of the isotope, 0 when not given (16 bits: Lr is 256)
  uint8_t AtFlag = 0;    // free mark matching atoms when fragments are joined
  uint8_t Attrib = 0;    // structural attribute bits
  int8_t Charge = 0;     // formal charge
  BondListType ConnTo{}; // bonded atoms, filled from slot 1 without gaps; 0 = empty slot
  BondListType TypConn{}; // 1 single, 2 double, 3 triple, 4 aromatic
  std::array<float, 3> Coords{};
  // Bits 0..25 a colour, 28..30 a visibility attribute (the drawing's), bit 31 set when empty.
  int32_t AtDispAtb = EmptyAtDispAtb;
};

enum CoordUnitType : uint8_t { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

// One numeric data item of an SD record.
struct TPropRec {
  std::string ID;  // at most 15 characters; empty for an unused entry
  double Par = 0;
};
inline constexpr int NumSDProps = 20;
using TPropArray = std::array<TPropRec, NumSDProps>;
// The data items an SD reader keeps, in this order.
extern const std::array<const char*, NumSDProps> SDPropIDs;

// Bits of CompareWith's result.
enum : uint16_t {
  cwAtomCount = 1, cwName = 2, cwCoordUnit = 4, cwCASNr = 8, cwElement = 16, cwIsotope = 32,
  cwFlag = 64, cwAttrib = 128, cwCharge = 256, cwX = 512, cwY = 1024, cwZ = 2048,
  cwConnTo = 4096, cwTypConn = 8192
};

// ---- rings, fragments and substructures (Quor_cstruct_rings.cpp)

inline constexpr int MaxRingSize = 64;
inline constexpr int MaxRings = 100;

struct RingType {
  uint8_t RingSize = 0;
  std::array<uint8_t, MaxRingSize + 1> AtList{};  // 1..RingSize in ring order; 0 unused
};

struct RingListType {
  int32_t NrOfRings = 0;
  std::array<RingType, MaxRings + 1> RList{};  // 1..NrOfRings; further rings are dropped
};

struct AtListType {
  int32_t NrAtoms = 0;
  std::array<int32_t, MaxAtoms + 1> AtList{};  // 1..NrAtoms
};

using AtFlagType = std::array<uint8_t, MaxAtoms + 1>;  // 1 = matched; index 0 unused

// Bits of CTElem::Attrib set by CalcAttributes.
enum : uint8_t {
  atChain = 0x01, atOtherRing = 0x02, atRing5 = 0x04, atRing6 = 0x08, atBranch = 0x10,
  atRing = 0x20, atChainEnd = 0x40, atMultiRing = 0x80
};

enum FrgType : int {
  NSglBnd, NCCSgl, NDblBnd, NCCDbl, NTrplBnd, NCCTrpl, NAroBnd, NBranch, XCnt, COOH, COO, NO2,
  AnyCO, AroCl, AroBr, AnyOH, PhOH, NH2, NHR, NR2, NCON, CN, CONR2, CHO, COX, AnySO, OCH3, NO,
  NNH2
};
inline constexpr int NumFrgTypes = NNH2 + 1;

// True if some ring of the list holds every atom of Ring (sizes are not compared).
bool RingInRingList(const RingType& Ring, const RingListType& RingList);
// An environment code as text, "ERROR" for a negative one.
std::string FragmentStr(int Code);

class TCTab : public TComponent {
 public:
  explicit TCTab(TComponent* AOwner);
  ~TCTab() override;

  TNotifyEvent OnChange;

  // ---- whole table
  int NAtoms() const { return FNumValidAtoms; }
  const std::string& StrucName() const { return FStrucName; }
  void SetStrucName(const std::string& Value);
  // The registry number as "7732-18-5"; setting it keeps the old number unless the text is a
  // well-formed number with a valid check digit (OnChange is raised either way).
  std::string CASNr() const { return GetCASNr(); }
  void SetCASNr(const std::string& Value);
  std::string GetCASNr() const;
  int64_t BinCASNr() const { return FCASNr; }
  void SetBinCASNr(int64_t Value);
  CoordUnitType CoordUnits() const { return FCoordUnit; }
  void SetCoordUnits(CoordUnitType Value);
  bool CoordinatesPresent() const { return GetCoordsPresent(); }
  void SetCoordinatesPresent(bool Value) { SetCoordsPresent(Value); }
  bool GetCoordsPresent() const;
  // false clears all coordinates; true does nothing.
  void SetCoordsPresent(bool Value);

  void Clear();
  void Changed();

  // ---- atoms; indices outside 1..NAtoms read 0 and are not written
  int AtNum(int AtIx) const { return GetAtNum(AtIx); }
  int GetAtNum(int AtIx) const;
  void SetAtNum(int AtIx, int Value);  // 1..103 only
  int AtWeight(int AtIx) const { return GetAtWeight(AtIx); }
  int GetAtWeight(int AtIx) const;
  void SetAtWeight(int AtIx, int Value);
  int AtFlag(int AtIx) const { return GetAtFlag(AtIx); }
  int GetAtFlag(int AtIx) const;
  void SetAtFlag(int AtIx, int Value);
  int AtAttrib(int AtIx) const { return GetAtAttrib(AtIx); }
  int GetAtAttrib(int AtIx) const;
  void SetAtAttrib(int AtIx, int Value);
  int AtCharge(int AtIx) const { return GetAtCharge(AtIx); }
  int GetAtCharge(int AtIx) const;
  void SetAtCharge(int AtIx, int Value);
  // One slot 1..10 of the bond list; the partner's list is not kept in step.
  int AtConnTo(int AtIx, int Slot) const { return GetConnTo(AtIx, Slot); }
  int GetConnTo(int AtIx, int Slot) const;
  void SetConnTo(int AtIx, int Slot, int Value);
  int AtTypConn(int AtIx, int Slot) const { return GetTypConn(AtIx, Slot); }
  int GetTypConn(int AtIx, int Slot) const;
  void SetTypConn(int AtIx, int Slot, int Value);
  // Dimension 1..3 for x, y, z.
  double AtCoords(int AtIx, int Dim) const { return GetCoords(AtIx, Dim); }
  double GetCoords(int AtIx, int Dim) const;
  void SetCoords(int AtIx, int Dim, double Value);
  CTElem AtomEntries(int AtIx) const { return GetAtomEntries(AtIx); }
  CTElem GetAtomEntries(int AtIx) const;
  void SetAtomEntries(int AtIx, const CTElem& Value);
  int32_t AtDispAtb(int AtIx) const;
  void SetAtDispAtb(int AtIx, int32_t Value);
  int NBonds(int AtIx) const { return GetNBonds(AtIx); }
  int GetNBonds(int AtIx) const;
  int AtomCount(int AtNum) const;
  // The largest number of bonds of any atom, and the first atom that has it.
  int MaxNBonds(int& AtIx) const;

  // ---- bonds (none of these raises OnChange)
  // Type 0 removes the bond.
  bool MakeConnection(int At1, int At2, int CType);
  // One side only: replaces the type of an existing entry or fills the first empty slot.
  void EnterConn(int AtIx, int Connto, int TypConn);
  int CheckConnect(int At1, int At2) const;
  void MakeSymmetricConnections();
  bool ContainsUnconnectedAtom() const;

  // ---- atoms added and removed (none of these raises OnChange)
  bool AddAtom(const CTElem& AtomRec);
  void DeleteAtom(int AtomNr);
  void RemoveHydrogen();
  void CopyFrom(const TCTab* CTabSource);
  // Merges a fragment, matching atoms by AtFlag; false, with nothing changed, when the joined
  // table would need more than 63 atoms.
  bool JoinFragment(const TCTab* CTabSource);
  void LinkFragment(const TCTab* CTabSource);
  void ClearAttributes();

  // ---- hydrogens and formula
  int NrHAtoms(int AtIx) const;
  int CalcMissingH() const;
  // False with more than 20 element and isotope pairs, or more hydrogens than a part holds.
  bool CalcMolecularFormula(TFormulaRec& BForm) const;
  double CalcChemMolWeight() const;
  static bool CheckCASNr(int64_t Number);

  // ---- geometry
  void CalcMolCenter(double& spx, double& spy, double& spz) const;
  double CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MaxY, double& CentX,
                        double& CentY) const;
  int FindAtomInBox(double x, double y, double z, double XRange, double YRange, double ZRange) const;
  void FindClosestAtom(double x, double y, double z, int& ClosestAtom, double& Dist) const;
  void RotateWithPCA();

  uint16_t CompareWith(const TCTab* CTabSource) const;

  // ---- rings, fragments and substructures (Quor_cstruct_rings.cpp)
  // Independent rings of one connected molecule: bonds - atoms + 1.
  int RingsInMolecule() const;
  // All rings of the smallest size through the atom, start atom first; leaves AtFlag alone.
  int FindShortestRings(int AtomIx, RingListType& RingList) const;
  int FindSSSR(RingListType& RingList) const;
  // Sets Attrib of every atom; returns the number of rings FindSSSR finds.
  int CalcAttributes();
  // -1 for an element outside the code's list, -2 for more than four bonds.
  int FragmentCode(int AtIx, int& NOuterBonds) const;
  int FragmentCount(FrgType FrgCode) const;
  // Deletes chain atoms pass by pass; returns the atoms left (ring systems and their links).
  int StripfromChains();
  int FindNextEndAtom(int AtIx) const;
  bool SumForContained(const TCTab* CTabSmall) const;
  // An: element (negative: any other), Nb: bond count (negative: any other), 0 = any; an atom
  // is kept when each non-zero entry of TypB is one of its bond types.
  void MatchAtomTemplate(int An, int Nb, const std::array<int, MaxConn>& TypB,
                         AtListType& AtomsMatched) const;
  // MatchedAtoms marks the atoms of this table that the small one covers. A trace of every step
  // goes to Trace when one is given.
  bool SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds,
                      std::ostream* Trace = nullptr) const;
  // The same, writing the trace to the named file (replaced); false also when it cannot be made.
  bool SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds,
                      const std::string& TraceFileName) const;

  // ---- reading (Quor_cstruct_read.cpp). Each leaves the file behind what it consumed.
  bool ReadFromMDLCTabFile(TTextFile& InFile);
  bool ReadFromMDLMolFile(TTextFile& InFile);
  bool ReadFromMDLCTabStream(TStream* InStream);
  bool ReadFromMDLMolStream(TStream* InStream);
  bool ReadFromMDLSDFile(TTextFile& InFile, TPropArray& Props);
  bool ReadFromClearTextFile(TTextFile& InFile);
  bool ReadConnTabBody(TTextFile& InFile);
  bool ReadFromClearTextFileCTABG(TTextFile& InFile);

  // ---- writing (Quor_cstruct_write.cpp), in forms the readers above take back.
  void WriteToMDLCTabFile(TTextFile& OutFile) const;
  void WriteToMDLCTabStream(TStream* OutStream) const;
  void WriteToMDLMolFile(TTextFile& OutFile, const std::string& User, const std::string& ProgName,
                         int RegNum, const std::string& Comment) const;
  void WriteToMDLMolStream(TStream* OutStream, const std::string& User, const std::string& ProgName,
                           int RegNum, const std::string& Comment) const;
  void WriteToClearTextFile(TTextFile& OutFile) const;
  // The texts the writers produce.
  std::string MDLCTabText() const;
  std::string MDLMolText(const std::string& User, const std::string& ProgName, int RegNum,
                         const std::string& Comment) const;
  std::string ClearText() const;

 private:
  CTElem& Atom(int AtIx) { return FAtomEntries[static_cast<size_t>(AtIx)]; }
  const CTElem& Atom(int AtIx) const { return FAtomEntries[static_cast<size_t>(AtIx)]; }
  bool ValidAtom(int AtIx) const { return AtIx >= 1 && AtIx <= FNumValidAtoms; }
  void ClearTable();
  void NormaliseCoordinates();
  // Removes bond entries to atoms beyond NAtoms, left by a block that ended early.
  void DropDanglingBonds();
  bool FinishTextBlock(bool Ok);

  int FNumValidAtoms = 0;
  std::string FStrucName;
  int64_t FCASNr = 0;
  CoordUnitType FCoordUnit = cuUnknown;
  std::array<CTElem, MaxAtoms + 1> FAtomEntries{};  // index 0 unused

  friend class TCTabReader;
};

}  // namespace quor
