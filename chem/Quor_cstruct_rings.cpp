// Graph analysis of a connection table: rings, attributes, environment codes, fragment counts,
// chain stripping, atom templates and the substructure search.
#include <algorithm>
#include <fstream>
#include <ostream>
#include <vector>

#include "chem/Quor_cstruct.h"

namespace quor {

namespace {

// Elements of the environment codes by index 1..14; index 15 prints as "RR".
constexpr std::array<int, 15> kCodeElements = {0, 1, 5, 6, 7, 8, 9, 14, 15, 16, 17, 33, 35, 50, 53};
// Entry i is the symbol of kCodeElements[i], so the two tables must change together. Sixteen
// entries keep every four-bit index in range.
constexpr std::array<const char*, 16> kCodeSymbols = {"RR", "H",  "B",  "C",  "N",  "O",  "F",  "Si",
                                                      "P",  "S",  "Cl", "As", "Br", "Sn", "I",  "RR"};

// The search starts at 1, which leaves 0 free to mean that the element has no code.
int CodeIndex(int AtNum) {
  for (int i = 1; i < static_cast<int>(kCodeElements.size()); ++i)
    if (kCodeElements[static_cast<size_t>(i)] == AtNum) return i;
  return 0;
}

// Slot 0 of RList stays unused: the count is raised first and then used as the index. A full list
// is left as it is and reported by false.
bool AddRing(RingListType& List, const RingType& Ring) {
  if (List.NrOfRings >= MaxRings) return false;
  List.RList[static_cast<size_t>(++List.NrOfRings)] = Ring;
  return true;
}

}  // namespace

// Asks whether all atoms of Ring lie in one listed ring, whatever their order or starting point.
// It is a subset test, so a larger listed ring that holds the same atoms also counts as a hit.
bool RingInRingList(const RingType& Ring, const RingListType& RingList) {
  for (int r = 1; r <= RingList.NrOfRings; ++r) {
    const RingType& other = RingList.RList[static_cast<size_t>(r)];
    bool all = true;
    for (int a = 1; a <= Ring.RingSize && all; ++a) {
      const uint8_t at = Ring.AtList[static_cast<size_t>(a)];
      all = std::find(other.AtList.begin() + 1, other.AtList.begin() + 1 + other.RingSize, at) !=
            other.AtList.begin() + 1 + other.RingSize;
    }
    if (all) return true;
  }
  return false;
}

// Reverses FragmentCode: the low four bits are the centre, then come groups of six bits, each four
// bits of element index above two bits of bond type. For 17763 the centre is 3 (C), the first
// group is 22 (type 2, index 5) and the second is 17 (type 1, index 4), which gives "C2O1N".
std::string FragmentStr(int Code) {
  // FragmentCode reports its failures as negative numbers.
  if (Code < 0) return "ERROR";
  std::string s = kCodeSymbols[static_cast<size_t>(Code & 15)];
  unsigned rest = static_cast<unsigned>(Code) >> 4;
  for (int k = 0; k < 4 && rest != 0; ++k, rest >>= 6) {
    const unsigned g = rest & 63;
    const unsigned bt = g & 3;
    // Type 4 does not fit in two bits and is stored as 0, so 0 prints as '4' again.
    s += bt == 0 ? '4' : static_cast<char>('0' + bt);
    s += kCodeSymbols[g >> 2];
  }
  return s;
}

// Bonds minus atoms plus one, with the sum halved because each bond is listed at both of its
// atoms. Six atoms in a ring give 12 / 2 - 6 + 1 = 1. The formula is that of one connected
// molecule; each further separate part lowers the result by one.
int TCTab::RingsInMolecule() const {
  int sum = 0;
  for (int i = 1; i <= FNumValidAtoms; ++i) sum += GetNBonds(i);
  return sum / 2 - FNumValidAtoms + 1;
}

// Fills RingList with the shortest rings through AtomIx, all of one size, and returns their
// number. The result is 0 for an index out of range, for an atom in no ring, and when the shortest
// ring exceeds MaxRingSize.
int TCTab::FindShortestRings(int AtomIx, RingListType& RingList) const {
  RingList.NrOfRings = 0;
  if (AtomIx < 1 || AtomIx > FNumValidAtoms) return 0;
  // The girth through the start atom, by a breadth-first search, bounds the depth-first walk
  // from the start; without it the walk enumerates every long path of a fused system first.
  std::array<int, MaxAtoms + 1> depth{}, branch{};
  // A depth of -1 marks an atom the search has not reached yet.
  depth.fill(-1);
  std::vector<int> queue{AtomIx};
  depth[static_cast<size_t>(AtomIx)] = 0;
  int girth = 0;
  for (size_t q = 0; q < queue.size(); ++q) {
    const int a = queue[q];
    for (uint8_t n : Atom(a).ConnTo) {
      if (n == 0) break;
      if (depth[n] < 0) {
        depth[n] = depth[static_cast<size_t>(a)] + 1;
        // The branch is the neighbour of the start through which an atom was first reached, and it
        // is inherited along the search tree.
        branch[n] = a == AtomIx ? n : branch[static_cast<size_t>(a)];
        queue.push_back(n);
      } else if (a != AtomIx && n != AtomIx && branch[n] != branch[static_cast<size_t>(a)]) {
        // Two atoms of different branches that are bonded close a ring through the start; within
        // one branch the ring would miss the start. In a six-ring from atom 1, atom 5 (depth 2,
        // branch 6) meets atom 4 (depth 3, branch 2): 2 + 3 + 1 = 6.
        const int len = depth[static_cast<size_t>(a)] + depth[n] + 1;
        if (girth == 0 || len < girth) girth = len;
      }
    }
  }
  if (girth == 0 || girth > MaxRingSize) return 0;

  // Own visited marks: AtFlag belongs to the fragment joiners.
  std::array<bool, MaxAtoms + 1> marked{};
  std::vector<int> path;
  int best = girth;
  // Depth-first walk in which path holds the atoms from the start to cur. The lambda gets itself
  // as an argument because it cannot name itself while it is being defined.
  auto visit = [&](auto& self, int prev, int cur) -> void {
    path.push_back(cur);
    bool closed = false;
    for (int s = 0; s < MaxConn; ++s) {
      const int n = Atom(cur).ConnTo[static_cast<size_t>(s)];
      if (n == 0) break;
      // The bond back to the start closes a ring unless it is the one just walked. Walking on from
      // here could only give longer rings, hence the break.
      if (n == AtomIx && n != prev) {
        closed = true;
        break;
      }
      // Atoms on the path are marked so that it cannot cross itself, and the length test stops it
      // once it holds more than best atoms.
      if (n != prev && !marked[static_cast<size_t>(n)] && static_cast<int>(path.size()) <= best) {
        marked[static_cast<size_t>(cur)] = true;
        self(self, cur, n);
      }
    }
    // A ring is met once in each direction. Both walks hold the same atoms, so RingInRingList
    // drops the second.
    if (closed && static_cast<int>(path.size()) <= best) {
      RingType ring;
      ring.RingSize = static_cast<uint8_t>(path.size());
      for (size_t k = 0; k < path.size(); ++k) ring.AtList[k + 1] = static_cast<uint8_t>(path[k]);
      if (static_cast<int>(path.size()) < best) {
        best = static_cast<int>(path.size());
        RingList.NrOfRings = 0;
        AddRing(RingList, ring);
      } else if (!RingInRingList(ring, RingList)) {
        AddRing(RingList, ring);
      }
    }
    // Leaving cur takes it off the path and clears its mark, so that other paths may pass through
    // it.
    path.pop_back();
    marked[static_cast<size_t>(cur)] = false;
  };
  visit(visit, 0, AtomIx);
  return RingList.NrOfRings;
}

// Collects the shortest rings of each atom in turn and keeps those not yet in RingList. In two
// fused six-rings the first atom gives one ring, and a later atom that is not yet done gives the
// other.
int TCTab::FindSSSR(RingListType& RingList) const {
  RingList.NrOfRings = 0;
  std::array<bool, MaxAtoms + 1> done{};
  RingListType rings;
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    if (done[static_cast<size_t>(i)]) continue;
    FindShortestRings(i, rings);
    for (int r = 1; r <= rings.NrOfRings; ++r) {
      const RingType& ring = rings.RList[static_cast<size_t>(r)];
      // The same ring comes back from several of its atoms, in another order each time.
      if (RingInRingList(ring, RingList)) continue;
      if (!AddRing(RingList, ring)) break;
      for (int a = 1; a <= ring.RingSize; ++a) {
        const int at = ring.AtList[static_cast<size_t>(a)];
        // An atom with two bonds uses both of them in any ring it belongs to, so it needs no
        // search of its own. Atoms with three or more bonds stay open, since they may be shared
        // with another ring.
        if (GetNBonds(at) <= 2) done[static_cast<size_t>(at)] = true;
      }
    }
  }
  return RingList.NrOfRings;
}

// Rebuilds Attrib of all atoms from the rings and bond counts and returns the number of rings.
// Slots beyond the valid atoms are cleared too. Bond or atom changes make the flags stale until
// the next call.
int TCTab::CalcAttributes() {
  for (int i = 1; i <= MaxAtoms; ++i) Atom(i).Attrib = 0;
  RingListType rings;
  const int n = FindSSSR(rings);
  for (int r = 1; r <= n; ++r) {
    const RingType& ring = rings.RList[static_cast<size_t>(r)];
    const uint8_t bits = ring.RingSize == 5   ? (atRing | atRing5)
                         : ring.RingSize == 6 ? (atRing | atRing6)
                                              : (atRing | atOtherRing);
    for (int a = 1; a <= ring.RingSize; ++a) {
      CTElem& e = Atom(ring.AtList[static_cast<size_t>(a)]);
      // All flags were cleared above, so a ring bit found here comes from an earlier ring of this
      // loop, and the atom is shared. An atom common to a five- and a six-ring ends with atRing5,
      // atRing6 and atMultiRing.
      if (e.Attrib & (atOtherRing | atRing5 | atRing6 | atRing))
        e.Attrib |= bits | atMultiRing;
      else
        e.Attrib |= bits;
    }
  }
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    CTElem& e = Atom(i);
    const int nb = GetNBonds(i);
    // No bits at this point means that the atom is in no ring. The branch flag must therefore be
    // set after this test, or a branched chain atom would miss atChain.
    if (e.Attrib == 0) e.Attrib = nb == 1 ? (atChainEnd | atChain) : atChain;
    if (nb > 2) e.Attrib |= atBranch;
  }
  return n;
}

// Packs an atom and its neighbours into one number that FragmentStr can print. It returns -1 for
// an invalid atom or an element outside the code table and -2 for more than four bonds.
// NOuterBonds gets the bonds of the neighbours that do not lead back to the atom; after an error
// it may hold a partial sum.
int TCTab::FragmentCode(int AtIx, int& NOuterBonds) const {
  NOuterBonds = 0;
  if (!ValidAtom(AtIx)) return -1;
  const int own = CodeIndex(Atom(AtIx).AtNum);
  if (own == 0) return -1;
  const int nb = GetNBonds(AtIx);
  // Checked before the values are gathered: the code has room for four neighbours only.
  if (nb > 4) return -2;
  std::array<int, 4> vals{};
  for (int s = 0; s < nb; ++s) {
    const int p = Atom(AtIx).ConnTo[static_cast<size_t>(s)];
    NOuterBonds += GetNBonds(p) - 1;
    const int ix = CodeIndex(Atom(p).AtNum);
    if (ix == 0) return -1;
    // Index times four plus type fills six bits. A double bond to O gives 5 * 4 + 2 = 22, and type
    // 4 becomes 0. The index is at least 1, so a used slot is never 0.
    vals[static_cast<size_t>(s)] = ix * 4 + (Atom(AtIx).TypConn[static_cast<size_t>(s)] & 3);
  }
  // Sorting makes the code independent of the order in which the bonds are stored.
  std::sort(vals.begin(), vals.end(), std::greater<int>());  // empty slots stay 0, at the end
  int code = own;
  // The shifts are 4, 10, 16 and 22, largest value first. C with =O and -N gives 3 + (22 << 4) +
  // (17 << 10) = 17763. Four groups take 28 bits, which leaves the sign free for errors.
  for (int k = 1; k <= nb; ++k) code += vals[static_cast<size_t>(k - 1)] << (6 * k - 2);
  return code;
}

// Counts one kind of group. Bond kinds are answered straight from bondKind; for the rest each atom
// is tested as the centre of the group. The bond counts treat hydrogens as left out of the table:
// an H stored as an atom takes up a bond, and a nitrogen with two such H and one C counts as NR2,
// not NH2.
int TCTab::FragmentCount(FrgType FrgCode) const {
  auto nbonds = [&](int a) { return GetNBonds(a); };
  auto el = [&](int a) { return static_cast<int>(Atom(a).AtNum); };
  auto partner = [&](int a, int s) { return static_cast<int>(Atom(a).ConnTo[static_cast<size_t>(s)]); };
  auto type = [&](int a, int s) { return static_cast<int>(Atom(a).TypConn[static_cast<size_t>(s)]); };
  auto dblO = [&](int a, int s) { return el(partner(a, s)) == 8 && type(a, s) == 2; };
  auto nDblO = [&](int a) {
    int c = 0;
    for (int s = 0; s < nbonds(a); ++s) c += dblO(a, s);
    return c;
  };
  auto hasArom = [&](int a) {
    for (int s = 0; s < nbonds(a); ++s)
      if (type(a, s) == 4) return true;
    return false;
  };
  // Any carbon with a double bond to O passes, so a nitrogen next to a ketone or ester carbon is
  // no amine here either.
  auto isAmideC = [&](int a) { return el(a) == 6 && nDblO(a) > 0; };
  // Bonds counted from both ends.
  auto bondKind = [&](int t, bool cc) {
    int c = 0;
    for (int a = 1; a <= FNumValidAtoms; ++a)
      for (int s = 0; s < nbonds(a); ++s)
        if (type(a, s) == t && (!cc || (el(a) == 6 && el(partner(a, s)) == 6))) ++c;
    return c / 2;
  };
  // Nitrogens whose bonds are all single ones to atoms other than N and amide carbons.
  auto amine = [&](int a, int n) {
    if (el(a) != 7 || nbonds(a) != n) return false;
    for (int s = 0; s < n; ++s)
      if (type(a, s) != 1 || el(partner(a, s)) == 7 || isAmideC(partner(a, s))) return false;
    return true;
  };

  // Codes that are not bond kinds leave the switch and go on to the atom loop.
  switch (FrgCode) {
    case NSglBnd: return bondKind(1, false);
    case NCCSgl: return bondKind(1, true);
    case NDblBnd: return bondKind(2, false);
    case NCCDbl: return bondKind(2, true);
    case NTrplBnd: return bondKind(3, false);
    case NCCTrpl: return bondKind(3, true);
    case NAroBnd: return bondKind(4, false);
    default: break;
  }
  int count = 0;
  for (int a = 1; a <= FNumValidAtoms; ++a) {
    const int e = el(a), nb = nbonds(a);
    switch (FrgCode) {
      case NBranch: count += nb > 2; break;
      case XCnt: count += e == 17 || e == 35; break;
      // Both need a carbon with three bonds and a double-bonded O. The single-bonded O decides: it
      // ends there for COOH and is bonded further for COO. A carbon counts once, however many of
      // its oxygens fit.
      case COOH:
      case COO: {
        if (e != 6 || nb != 3 || nDblO(a) == 0) break;
        bool hit = false;
        for (int s = 0; s < nb; ++s) {
          const int p = partner(a, s);
          if (el(p) == 8 && type(a, s) == 1 && (FrgCode == COOH ? nbonds(p) == 1 : nbonds(p) > 1))
            hit = true;
        }
        count += hit;
        break;
      }
      // The form with two double bonds counts whatever the charge. In the charged form more than
      // one single-bonded O is allowed, so a nitrate group counts as well.
      case NO2: {
        if (e != 7 || nb != 3) break;
        int sgl = 0;
        for (int s = 0; s < nb; ++s) sgl += el(partner(a, s)) == 8 && type(a, s) == 1;
        const int dbl = nDblO(a);
        // The charged form as the readers store it: N+ with one double and one single bond to O.
        count += dbl == 2 || (dbl == 1 && sgl >= 1 && Atom(a).Charge == 1);
        break;
      }
      case AnyCO: count += e == 6 && nb <= 3 && nDblO(a) > 0; break;
      case AroCl:
      case AroBr:
        // The halogen is the centre and its first neighbour must have an aromatic bond. Without
        // the bond count test a lone atom would be asked for a neighbour it does not have.
        if (e == (FrgCode == AroCl ? 17 : 35) && nb > 0) count += hasArom(partner(a, 0));
        break;
      // The OH of an acid passes too, so this count overlaps with COOH.
      case AnyOH: count += e == 8 && nb == 1 && type(a, 0) == 1; break;
      case PhOH:
        count += e == 8 && nb == 1 && type(a, 0) == 1 && el(partner(a, 0)) == 6 && hasArom(partner(a, 0));
        break;
      case NH2: count += amine(a, 1); break;
      case NHR: count += amine(a, 2); break;
      case NR2: count += amine(a, 3); break;
      case NCON:
      case CONR2: {
        // Exactly one double-bonded O and a fixed number of single-bonded N: two for NCON, one for
        // CONR2. A urea carbon is therefore not counted as an amide.
        if (e != 6 || nb != 3 || nDblO(a) != 1) break;
        int n = 0;
        for (int s = 0; s < nb; ++s) n += el(partner(a, s)) == 7 && type(a, s) == 1;
        count += n == (FrgCode == NCON ? 2 : 1);
        break;
      }
      case CN:
        // Two bonds are required, so the carbon must have a neighbour besides the nitrogen.
        if (e == 6 && nb == 2)
          count += (el(partner(a, 0)) == 7 && type(a, 0) == 3) || (el(partner(a, 1)) == 7 && type(a, 1) == 3);
        break;
      case CHO:
        // At most two listed bonds leave room for the unlisted hydrogen. Two double bonds fill the
        // carbon, as in O=C=O, and are ruled out.
        count += e == 6 && nb <= 2 && !(nb == 2 && type(a, 0) == 2 && type(a, 1) == 2) && nDblO(a) > 0;
        break;
      case COX: {
        if (e != 6 || nb > 3 || nDblO(a) == 0) break;
        bool hal = false;
        for (int s = 0; s < nb; ++s) {
          const int pe = el(partner(a, s));
          hal = hal || pe == 17 || pe == 35 || pe == 53;
        }
        count += hal;
        break;
      }
      // The limit of three bonds keeps out sulfones, whose sulfur has four.
      case AnySO: count += e == 16 && nb <= 3 && nDblO(a) > 0; break;
      // The methyl is a carbon whose one listed bond goes to this oxygen. With a methyl on both
      // sides the oxygen still counts once.
      case OCH3:
        if (e == 8 && nb == 2)
          count += (el(partner(a, 0)) == 6 && nbonds(partner(a, 0)) == 1) ||
                   (el(partner(a, 1)) == 6 && nbonds(partner(a, 1)) == 1);
        break;
      case NO: count += e == 7 && nb == 2 && nDblO(a) > 0; break;
      // The centre is the inner nitrogen, tried in both directions. A chain of three singly bonded
      // N therefore adds two.
      case NNH2: {
        if (e != 7 || nb != 2) break;
        auto terminalN = [&](int p) { return el(p) == 7 && nbonds(p) == 1 && type(p, 0) < 3; };
        count += type(a, 0) == 1 && terminalN(partner(a, 1));
        count += type(a, 1) == 1 && terminalN(partner(a, 0));
        break;
      }
      default: return 0;
    }
  }
  return count;
}

// Removes atoms with a single bond, pass after pass, until none is left; rings and the links
// between them remain. Returns the number of atoms left.
int TCTab::StripfromChains() {
  bool deleted = true;
  while (deleted) {
    deleted = false;
    for (int i = 1; i <= FNumValidAtoms; ++i)
      if (GetNBonds(i) == 1) {
        DeleteAtom(i);  // the atom moved into the gap waits for the next pass
        deleted = true;
      }
  }
  // A connected molecule without rings shrinks to one atom with no bonds, which the loop cannot
  // remove.
  if (FNumValidAtoms == 1) ClearTable();
  return FNumValidAtoms;
}

// The search includes AtIx itself, so going on from a hit takes the hit plus one. Returns 0 when
// there is no further end atom.
int TCTab::FindNextEndAtom(int AtIx) const {
  for (int i = std::max(AtIx, 1); i <= FNumValidAtoms; ++i)
    if (GetNBonds(i) == 1) return i;
  return 0;
}

// Compares element counts only: true means that the small table could fit, not that it does.
bool TCTab::SumForContained(const TCTab* CTabSmall) const {
  if (CTabSmall == nullptr) return false;
  if (CTabSmall->NAtoms() > FNumValidAtoms) return false;
  std::array<int, 256> cnt{};
  for (int i = 1; i <= FNumValidAtoms; ++i) ++cnt[Atom(i).AtNum];
  for (int i = 1; i <= CTabSmall->NAtoms(); ++i) --cnt[CTabSmall->Atom(i).AtNum];
  return std::all_of(cnt.begin(), cnt.end(), [](int c) { return c >= 0; });
}

// A positive An or Nb must be equal, a negative one must differ, and 0 accepts anything. Each
// nonzero entry of TypB must occur among the bonds, but equal entries may be met by the same bond.
// An = -6, Nb = 2 and one entry 1 select non-carbon atoms with two bonds, at least one of them
// single.
void TCTab::MatchAtomTemplate(int An, int Nb, const std::array<int, MaxConn>& TypB,
                              AtListType& AtomsMatched) const {
  AtomsMatched.NrAtoms = 0;
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    const int e = Atom(i).AtNum, nb = GetNBonds(i);
    if (An > 0 && e != An) continue;
    if (An < 0 && e == -An) continue;
    if (Nb > 0 && nb != Nb) continue;
    if (Nb < 0 && nb == -Nb) continue;
    bool all = true;
    for (int t : TypB) {
      if (t == 0) continue;
      bool found = false;
      for (int s = 0; s < nb && !found; ++s) found = Atom(i).TypConn[static_cast<size_t>(s)] == t;
      all = all && found;
    }
    if (all) AtomsMatched.AtList[static_cast<size_t>(++AtomsMatched.NrAtoms)] = i;
  }
}

namespace {

// Backtracking state of one substructure search. Small atoms waiting for their match sit on a
// stack, each with the target atom chosen for it and the pair it was reached from; the search
// takes them depth first, so a failure deep in one branch can still revise an earlier choice.
struct SubSearch {
  const TCTab& Big;
  const TCTab& Small;
  bool CompareBonds;
  std::ostream* Trace;
  // This is the caller's own array, so a successful search leaves its answer there.
  AtFlagType& Marked;                  // target atoms in use
  std::array<int, MaxAtoms + 1> Map{};  // small atom -> target atom, 0 unmatched

  // Small atom s is to be matched with target atom t; ps and pt are the matched pair they were
  // reached from, 0 for the anchor.
  struct Pending {
    int s, t, ps, pt;
  };

  // The result 0 means that a and b are not bonded, which RingClosuresFit relies on.
  int BondType(const TCTab& T, int a, int b) const {
    for (int k = 1; k <= MaxConn; ++k)
      if (T.GetConnTo(a, k) == b) return T.GetTypConn(a, k);
    return 0;
  }

  bool Compatible(const Pending& p) const {
    if (Big.GetAtNum(p.t) != Small.GetAtNum(p.s) || Marked[static_cast<size_t>(p.t)]) return false;
    const int attr = Small.GetAtAttrib(p.s);
    // The target must have all flags of the small atom and may have more. After CalcAttributes on
    // both tables a chain atom of the fragment cannot match a ring atom; flags of 0 demand
    // nothing.
    if ((Big.GetAtAttrib(p.t) & attr) != attr) return false;
    if (Big.GetNBonds(p.t) < Small.GetNBonds(p.s)) return false;
    if (CompareBonds && p.ps != 0 && BondType(Small, p.ps, p.s) != BondType(Big, p.pt, p.t)) return false;
    return true;
  }

  // Matched neighbours of s other than the one it came from must be neighbours of t, by the
  // same bond type when bonds count.
  bool RingClosuresFit(const Pending& p) const {
    for (int k = 1; k <= MaxConn; ++k) {
      const int n = Small.GetConnTo(p.s, k);
      if (n == 0) break;
      if (n == p.ps || Map[static_cast<size_t>(n)] == 0) continue;
      // A three-ring laid on an open chain of three fails here: each step along the chain fits,
      // but the closing bond is missing.
      const int bt = BondType(Big, p.t, Map[static_cast<size_t>(n)]);
      if (bt == 0) return false;
      if (CompareBonds && bt != Small.GetTypConn(p.s, k)) return false;
    }
    return true;
  }

  // Takes the top entry and returns true once the stack is empty, when all atoms reached from the
  // anchor are matched. On failure the entry goes back, so the caller finds the stack as it was.
  // The level is used by the trace alone.
  bool Run(std::vector<Pending>& stack, int level) {
    if (stack.empty()) return true;
    const Pending p = stack.back();
    stack.pop_back();
    bool result;
    if (Map[static_cast<size_t>(p.s)] != 0) {
      // Reached meanwhile along another path of a ring: only the same choice is consistent.
      result = Map[static_cast<size_t>(p.s)] == p.t && Run(stack, level);
    } else {
      const bool comp = Compatible(p);
      const bool closes = comp && RingClosuresFit(p);
      if (Trace) {
        *Trace << "level=" << level << " " << p.s << " " << p.t << " " << p.ps << " " << p.pt << "\n"
               << (comp ? "TRUE" : "FALSE") << " " << (closes ? "TRUE" : "FALSE") << "\n";
      }
      result = comp && closes && Expand(p, stack, level);
      if (Trace) *Trace << "final: " << (result ? "TRUE" : "FALSE") << "\n--------------\n";
    }
    if (!result) stack.push_back(p);
    return result;
  }

  // Matches p provisionally, then tries the ways to place its open neighbours, each followed by
  // the rest of the search. A failure undoes the match.
  bool Expand(const Pending& p, std::vector<Pending>& stack, int level) {
    Map[static_cast<size_t>(p.s)] = p.t;
    Marked[static_cast<size_t>(p.t)] = 1;
    std::vector<int> sn, tn;
    for (int k = 1; k <= MaxConn; ++k) {
      const int n = Small.GetConnTo(p.s, k);
      if (n == 0) break;
      // A neighbour may already wait on the stack from another atom of a ring; it is then pushed
      // again, and Run checks that both entries agree.
      if (n != p.ps && Map[static_cast<size_t>(n)] == 0) sn.push_back(n);
    }
    for (int k = 1; k <= MaxConn; ++k) {
      const int n = Big.GetConnTo(p.t, k);
      if (n == 0) break;
      if (!Marked[static_cast<size_t>(n)]) tn.push_back(n);
    }
    bool ok = false;
    if (sn.size() <= tn.size()) {
      // Ordered choices of distinct target neighbours, in lexicographic order.
      std::vector<int> pick(sn.size());
      std::vector<bool> used(tn.size());
      auto choose = [&](auto& self, size_t i) -> bool {
        if (i == sn.size()) {
          const size_t base = stack.size();
          // Pushed in reverse, so that sn[0] is on top and is taken first.
          for (size_t k = sn.size(); k-- > 0;)
            stack.push_back({sn[k], tn[static_cast<size_t>(pick[k])], p.s, p.t});
          if (Run(stack, level + 1)) return true;
          // A failed Run has restored the entries, so cutting back to base drops just those pushed
          // here.
          stack.resize(base);
          return false;
        }
        // Two small neighbours and three target neighbours give up to six choices: 01, 02, 10, 12,
        // 20, 21.
        for (size_t j = 0; j < tn.size(); ++j) {
          if (used[j]) continue;
          used[j] = true;
          pick[i] = static_cast<int>(j);
          const bool r = self(self, i + 1);
          used[j] = false;
          if (r) return true;
        }
        return false;
      };
      ok = choose(choose, 0);
    }
    if (!ok) {
      Map[static_cast<size_t>(p.s)] = 0;
      Marked[static_cast<size_t>(p.t)] = 0;
    }
    return ok;
  }
};

}  // namespace

// Looks for CTabSmall in this table and flags the matched atoms of the first hit. On false all
// flags are 0.
bool TCTab::SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds,
                           std::ostream* Trace) const {
  MatchedAtoms.fill(0);
  if (CTabSmall == nullptr || CTabSmall->NAtoms() == 0) return false;
  if (!SumForContained(CTabSmall) || RingsInMolecule() < CTabSmall->RingsInMolecule()) return false;
  // The start is the first atom that is not carbon, as such atoms are usually rarer and leave
  // fewer places to try. A fragment of carbons alone starts at atom 1.
  int anchor = 1;
  for (int i = 1; i <= CTabSmall->NAtoms(); ++i)
    if (CTabSmall->GetAtNum(i) != 6) {
      anchor = i;
      break;
    }
  // One state serves all starting points, since a failed Run takes back its own matches.
  SubSearch search{*this, *CTabSmall, CompareBonds, Trace, MatchedAtoms};
  for (int t = 1; t <= FNumValidAtoms; ++t) {
    if (GetAtNum(t) != CTabSmall->GetAtNum(anchor)) continue;
    std::vector<SubSearch::Pending> stack{{anchor, t, 0, 0}};
    if (search.Run(stack, 1)) return true;
  }
  MatchedAtoms.fill(0);
  return false;
}

bool TCTab::SearchSubStruc(const TCTab* CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds,
                           const std::string& TraceFileName) const {
  std::ofstream out(TraceFileName, std::ios::out | std::ios::trunc);
  // If the trace file cannot be opened, no search is made, and false does not mean that the
  // fragment is absent.
  if (!out) {
    MatchedAtoms.fill(0);
    return false;
  }
  return SearchSubStruc(CTabSmall, MatchedAtoms, CompareBonds, &out);
}

}  // namespace quor
