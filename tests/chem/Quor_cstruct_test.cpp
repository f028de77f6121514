// The connection table: its limits, bonds, deleting and joining atoms, hydrogens, formula and
// weight, the CAS number, geometry and comparison.
#include "chem/Quor_cstruct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chem/Quor_CData.h"
#include "tests/chem/ChemFixture.h"

namespace quor::test {
namespace {

TEST(CTab, StartsEmpty) {
  TCTab t(nullptr);
  EXPECT_EQ(t.NAtoms(), 0);
  EXPECT_EQ(t.StrucName(), "");
  EXPECT_EQ(t.CoordUnits(), cuUnknown);
  EXPECT_EQ(t.BinCASNr(), 0);
  EXPECT_EQ(t.GetAtomEntries(1).AtDispAtb, EmptyAtDispAtb);
  EXPECT_FALSE(t.CoordinatesPresent());
}

TEST(CTab, HoldsAtMost63Atoms) {
  TCTab t(nullptr);
  CTElem c;
  c.AtNum = 6;
  for (int i = 1; i <= MaxAtoms; ++i) {
    c.Coords[0] = static_cast<float>(i);
    ASSERT_TRUE(t.AddAtom(c));
  }
  TCTab before(nullptr);
  before.CopyFrom(&t);
  EXPECT_FALSE(t.AddAtom(c));
  EXPECT_EQ(t.NAtoms(), MaxAtoms);
  EXPECT_EQ(t.CompareWith(&before), 0);
}

TEST(CTab, AccessorsIgnoreBadIndices) {
  auto t = MakeTable({{6}, {8}});
  int changes = 0;
  t->OnChange = [&](TObject*) { ++changes; };
  for (int ix : {0, 3, -1, 64}) {
    EXPECT_EQ(t->GetAtNum(ix), 0);
    EXPECT_EQ(t->GetCoords(ix, 1), 0);
    EXPECT_EQ(t->GetNBonds(ix), 0);
    t->SetAtNum(ix, 7);
    t->SetAtCharge(ix, 1);
  }
  EXPECT_EQ(changes, 0);
  t->SetAtNum(1, 0);
  t->SetAtNum(1, 104);
  EXPECT_EQ(t->GetAtNum(1), 6);
  EXPECT_EQ(t->GetConnTo(1, 0), 0);
  EXPECT_EQ(t->GetConnTo(1, 11), 0);
  EXPECT_EQ(t->GetCoords(1, 4), 0);
  t->SetConnTo(1, 1, 200);  // no such record: refused
  EXPECT_EQ(t->GetConnTo(1, 1), 0);
  t->SetAtNum(1, 7);
  t->SetCoords(2, 3, 1.5);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(t->GetAtNum(1), 7);
  EXPECT_FLOAT_EQ(t->GetCoords(2, 3), 1.5f);
  EXPECT_TRUE(t->CoordinatesPresent());
  t->SetCoordsPresent(true);
  EXPECT_TRUE(t->CoordinatesPresent());
  t->SetCoordsPresent(false);
  EXPECT_FALSE(t->CoordinatesPresent());
}

// Mended: mass numbers above 255 wrapped in the byte of the atom record (lawrencium's 256 read
// as 0); they are held in 16 bits now.
TEST(CTab, MassNumbersBeyondAByte) {
  auto t = MakeTable({{103}});
  t->SetAtWeight(1, IntAtWeight(103));
  EXPECT_EQ(t->GetAtWeight(1), 256);
  TFormulaRec f;
  ASSERT_TRUE(t->CalcMolecularFormula(f));
  EXPECT_EQ(f.AtWgt[0], 256);
}

TEST(CTab, MakeAndRemoveBonds) {
  auto t = MakeTable({{6}, {6}, {6}, {6}});
  EXPECT_FALSE(t->MakeConnection(1, 2, 0));  // no bond to remove
  EXPECT_FALSE(t->MakeConnection(1, 5, 1));
  EXPECT_TRUE(t->MakeConnection(1, 2, 1));
  EXPECT_TRUE(t->MakeConnection(1, 3, 2));
  EXPECT_TRUE(t->MakeConnection(1, 4, 3));
  EXPECT_EQ(t->CheckConnect(3, 1), 2);
  EXPECT_TRUE(t->MakeConnection(1, 2, 0));
  EXPECT_EQ(Partners(*t, 1), (std::vector<int>{3, 4}));  // later entries moved up
  EXPECT_EQ(t->GetTypConn(1, 1), 2);
  EXPECT_EQ(t->GetTypConn(1, 2), 3);
  EXPECT_EQ(Partners(*t, 2), std::vector<int>{});
  EXPECT_EQ(t->CheckConnect(1, 2), 0);
  EXPECT_TRUE(t->ContainsUnconnectedAtom());
}

TEST(CTab, EnterConnFillsOneSide) {
  auto t = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}});
  for (int p = 2; p <= 11; ++p) t->EnterConn(1, p, 1);
  EXPECT_EQ(t->GetNBonds(1), 10);
  EXPECT_EQ(t->GetNBonds(2), 0);  // one side only
  t->EnterConn(1, 12, 1);          // the list is full
  EXPECT_EQ(t->CheckConnect(1, 12), 0);
  t->EnterConn(1, 5, 2);           // an existing partner changes its type
  EXPECT_EQ(t->CheckConnect(1, 5), 2);
  EXPECT_EQ(t->GetNBonds(1), 10);
  int at = 0;
  EXPECT_EQ(t->MaxNBonds(at), 10);
  EXPECT_EQ(at, 1);
  t->EnterConn(0, 2, 1);
  EXPECT_EQ(t->GetNBonds(2), 0);
  t->MakeSymmetricConnections();
  EXPECT_EQ(t->CheckConnect(5, 1), 2);
  EXPECT_EQ(t->AtomCount(6), 12);
  EXPECT_EQ(t->AtomCount(7), 0);
}

TEST(CTab, DeletingTheMiddleOfAChainJoinsItsEnds) {
  auto t = MakeTable({{6, 0, 1, 0, 0}, {7, 0, 2, 0, 0}, {8, 0, 3, 0, 9}}, {{1, 2, 1}, {2, 3, 2}});
  t->DeleteAtom(2);
  ASSERT_EQ(t->NAtoms(), 2);
  EXPECT_EQ(t->GetAtNum(2), 8);              // the former atom 3
  EXPECT_FLOAT_EQ(t->GetCoords(2, 3), 9.0f);  // with its z coordinate
  EXPECT_EQ(Partners(*t, 1), std::vector<int>{2});
  EXPECT_EQ(Partners(*t, 2), std::vector<int>{1});
  EXPECT_EQ(t->CheckConnect(1, 2), 2);  // the type the deleted atom had to the neighbour
  EXPECT_EQ(t->GetAtomEntries(3).AtNum, 0);
  t->DeleteAtom(0);
  t->DeleteAtom(3);
  EXPECT_EQ(t->NAtoms(), 2);
}

TEST(CTab, DeletingAHubBondsItsNeighbours) {
  // 1 is bonded to 2, 3 and 4; 4 to 5.
  auto t = MakeTable({{6}, {8}, {8}, {7}, {6}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {4, 5, 1}});
  t->DeleteAtom(1);  // 5 moves into slot 1
  ASSERT_EQ(t->NAtoms(), 4);
  EXPECT_EQ(t->GetAtNum(1), 6);
  EXPECT_EQ(Partners(*t, 2), (std::vector<int>{3, 4}));
  EXPECT_EQ(Partners(*t, 4), (std::vector<int>{1, 2, 3}));  // 5 renumbered to 1
  EXPECT_EQ(Partners(*t, 1), std::vector<int>{4});
  for (int i = 1; i <= 4; ++i)
    for (int p : Partners(*t, i)) EXPECT_NE(t->CheckConnect(p, i), 0) << i << "-" << p;
}

TEST(CTab, RemoveHydrogenKeepsTheSkeleton) {
  // Methanol with its four hydrogens drawn.
  auto t = MakeTable({{1}, {6}, {1}, {8}, {1}, {1}}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {4, 5, 1}, {2, 6, 1}});
  EXPECT_EQ(t->CalcMissingH(), 4);
  t->RemoveHydrogen();
  ASSERT_EQ(t->NAtoms(), 2);
  EXPECT_EQ(t->AtomCount(1), 0);
  EXPECT_EQ(t->CalcMissingH(), 4);
}

struct HCase {
  const char* What;
  std::unique_ptr<TCTab> Table;
  int Atom;
  int H;
};

TEST(CTab, HydrogensOfAnAtom) {
  std::vector<HCase> cases;
  cases.push_back({"methane", MakeTable({{6}}), 1, 4});
  cases.push_back({"carbonyl oxygen", MakeTable({{6}, {8}}, {{1, 2, 2}}), 2, 0});
  cases.push_back({"ammonium", MakeTable({{7, 1}}), 1, 4});
  cases.push_back({"water", MakeTable({{8}}), 1, 2});
  cases.push_back({"hydroxide", MakeTable({{8, -1}}), 1, 1});
  cases.push_back({"alkoxide", MakeTable({{6}, {8, -1}}, {{1, 2, 1}}), 2, 0});
  cases.push_back({"chloride", MakeTable({{17, -1}}), 1, 0});
  cases.push_back({"benzene carbon", MakeTable({{6}, {6}, {6}}, {{1, 2, 4}, {1, 3, 4}}), 1, 1});
  cases.push_back({"drawn hydrogen counts", MakeTable({{6}, {1}}, {{1, 2, 1}}), 1, 4});
  cases.push_back({"hydrogen atom", MakeTable({{6}, {1}}, {{1, 2, 1}}), 2, 0});
  cases.push_back({"nitrile", MakeTable({{6}, {6}, {7}}, {{1, 2, 1}, {2, 3, 3}}), 3, 0});
  // Phosphorus with four bond orders (phosphinate H-P(=O)(OR)2) carries one hydrogen.
  cases.push_back({"P with b = 4", MakeTable({{15}, {8}, {8}, {8}}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}}), 1, 1});
  // Isocyanide C-N#C: the terminal carbon is counted one hydrogen, the nitrogen takes it back.
  cases.push_back({"isocyanide N", MakeTable({{6}, {7}, {6}}, {{1, 2, 1}, {2, 3, 3}}), 2, -1});
  cases.push_back({"isocyanide C", MakeTable({{6}, {7}, {6}}, {{1, 2, 1}, {2, 3, 3}}), 3, 1});
  // Aromatic NH (pyrrole) is indistinguishable from pyridine's N here: no hydrogen, on purpose.
  cases.push_back({"aromatic N", MakeTable({{7}, {6}, {6}}, {{1, 2, 4}, {1, 3, 4}}), 1, 0});
  cases.push_back({"unknown element", MakeTable({{26}}), 1, 0});
  cases.push_back({"outside", MakeTable({{6}}), 2, 0});
  for (const HCase& c : cases) EXPECT_EQ(c.Table->NrHAtoms(c.Atom), c.H) << c.What;
}

// Mended: the charge was added after the valence test, so a protonated amine (which the drawing
// labels "NH+") had no hydrogen, carbocations gained one and carbanions, borohydride and cations
// with full valence came out wrong. The test and the count now use the charged valence:
// v + charge for N, P, O, S, v - |charge| for C, Si, Ge, v - charge for B.
TEST(CTab, HydrogensWithChargedValence) {
  std::vector<HCase> cases;
  cases.push_back({"R3NH+", MakeTable({{7, 1}, {6}, {6}, {6}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}), 1, 1});
  cases.push_back({"R-NH3+", MakeTable({{6}, {7, 1}}, {{1, 2, 1}}), 2, 3});
  cases.push_back({"R4N+", MakeTable({{7, 1}, {6}, {6}, {6}, {6}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}), 1, 0});
  cases.push_back({"CH3+", MakeTable({{6, 1}}), 1, 3});
  cases.push_back({"CH3-", MakeTable({{6, -1}}), 1, 3});
  cases.push_back({"BH4-", MakeTable({{5, -1}}), 1, 4});
  cases.push_back({"BH3", MakeTable({{5}}), 1, 3});
  cases.push_back({"H3O+", MakeTable({{8, 1}}), 1, 3});
  cases.push_back({"pyridinium NH+", MakeTable({{7, 1}, {6}, {6}}, {{1, 2, 4}, {1, 3, 4}}), 1, 1});
  cases.push_back({"[N+]#[C-] nitrogen", MakeTable({{6}, {7, 1}, {6, -1}}, {{1, 2, 1}, {2, 3, 3}}), 2, 0});
  cases.push_back({"[N+]#[C-] carbon", MakeTable({{6}, {7, 1}, {6, -1}}, {{1, 2, 1}, {2, 3, 3}}), 3, 0});
  cases.push_back({"SiH3+", MakeTable({{14, 1}}), 1, 3});
  cases.push_back({"PH4+", MakeTable({{15, 1}}), 1, 4});
  // A charge beyond the valence leaves no hydrogen, not a negative number.
  cases.push_back({"Cl(3-)", MakeTable({{17, -3}}), 1, 0});
  for (const HCase& c : cases) EXPECT_EQ(c.Table->NrHAtoms(c.Atom), c.H) << c.What;
}

std::vector<std::tuple<int, int, int>> FormulaParts(const TFormulaRec& F) {
  std::vector<std::tuple<int, int, int>> p;
  for (int i = 0; i < F.FLeng; ++i) p.emplace_back(F.AtNum[i], F.AtWgt[i], F.AtCnt[i]);
  return p;
}

TEST(CTab, MolecularFormula) {
  auto ethanol = MakeTable({{6}, {6}, {8}}, {{1, 2, 1}, {2, 3, 1}});
  TFormulaRec f;
  ASSERT_TRUE(ethanol->CalcMolecularFormula(f));
  EXPECT_EQ(FormulaParts(f), (std::vector<std::tuple<int, int, int>>{{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}));
  EXPECT_NEAR(ethanol->CalcChemMolWeight(), 2 * 12.01115 + 6 * 1.00797 + 15.9994, 1e-9);
  // The element order C, H, N, O, S, P, F, Cl, Br, I, then the rest as found; isotopes apart.
  auto mixed = MakeTable({{35}, {26}, {53}, {17}, {9}, {15, 0, 0, 0, 0, 0, 31}, {16}, {8}, {7},
                          {6, 0, 0, 0, 0, 0, 13}, {6}, {11}});
  ASSERT_TRUE(mixed->CalcMolecularFormula(f));
  std::vector<int> order;
  for (int i = 0; i < f.FLeng; ++i) order.push_back(f.AtNum[i] * 1000 + f.AtWgt[i]);
  EXPECT_EQ(order, (std::vector<int>{6013, 6012, 1001, 7014, 8016, 16032, 15031, 9019, 17035, 35079,
                                     53127, 26056, 11023}));
  TCTab empty(nullptr);
  ASSERT_TRUE(empty.CalcMolecularFormula(f));
  EXPECT_EQ(f.FLeng, 0);
}

TEST(CTab, FormulaOfMoreThan20PairsFails) {
  TCTab t(nullptr);
  CTElem e;
  // Twenty elements that take no hydrogen.
  for (int z = 20; z <= 41; ++z) {
    if (z == 32 || z == 35) continue;
    e.AtNum = static_cast<uint8_t>(z);
    t.AddAtom(e);
  }
  TFormulaRec f;
  EXPECT_TRUE(t.CalcMolecularFormula(f));
  EXPECT_EQ(f.FLeng, 20);
  e.AtNum = 42;
  t.AddAtom(e);
  f.FLeng = 7;
  EXPECT_FALSE(t.CalcMolecularFormula(f));
  EXPECT_EQ(f.FLeng, 7);  // not produced
}

// Mended: hydrogen cyanide drawn without its hydrogen lost it, since its nitrogen was taken for
// an isocyanide's. Only a nitrogen with a bond besides the triple one gives the hydrogen back.
TEST(CTab, HydrogenCyanideKeepsItsHydrogen) {
  auto hcn = MakeTable({{6}, {7}}, {{1, 2, 3}});
  EXPECT_EQ(hcn->NrHAtoms(2), 0);
  EXPECT_EQ(hcn->CalcMissingH(), 1);
  auto isocyanide = MakeTable({{6}, {7}, {6}}, {{1, 2, 1}, {2, 3, 3}});
  EXPECT_EQ(isocyanide->CalcMissingH(), 3);
}

// Mended: drawn hydrogens were counted as hydrogen-1 through their heavy atom only, so CDCl3
// came out as CHCl3 and H2 had no formula. Each drawn hydrogen now counts by its own isotope.
TEST(CTab, FormulaKeepsDrawnHydrogenIsotopes) {
  auto cdcl3 = MakeTable({{1, 0, 0, 0, 0, 0, 2}, {6}, {17}, {17}, {17}}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}});
  TFormulaRec f;
  ASSERT_TRUE(cdcl3->CalcMolecularFormula(f));
  EXPECT_EQ(FormulaParts(f), (std::vector<std::tuple<int, int, int>>{{6, 12, 1}, {1, 2, 1}, {17, 35, 3}}));
  auto h2 = MakeTable({{1}, {1}}, {{1, 2, 1}});
  ASSERT_TRUE(h2->CalcMolecularFormula(f));
  EXPECT_EQ(FormulaParts(f), (std::vector<std::tuple<int, int, int>>{{1, 1, 2}}));
}

TEST(CTab, CASNumber) {
  TCTab t(nullptr);
  int changes = 0;
  t.OnChange = [&](TObject*) { ++changes; };
  t.SetCASNr(" 7732-18-5 ");
  EXPECT_EQ(t.BinCASNr(), 7732185);
  EXPECT_EQ(t.CASNr(), "7732-18-5");
  t.SetCASNr("7732-18-6");  // wrong check digit: kept, but still a change event
  EXPECT_EQ(t.BinCASNr(), 7732185);
  EXPECT_EQ(changes, 2);
  t.SetCASNr("2147485-00-3");
  EXPECT_EQ(t.BinCASNr(), 2147485003);
  EXPECT_TRUE(TCTab::CheckCASNr(64175));
}

TEST(CTab, JoinFragmentByFlags) {
  // Host: C1(flag 5)-C2; fragment: X(flag 5, becomes N)-O(new)-Cl(new).
  auto host = MakeTable({{6, 0, 0, 0, 0, 5}, {6}}, {{1, 2, 1}});
  auto frag = MakeTable({{7, 1, 0, 0, 0, 5}, {8}, {17}}, {{1, 2, 2}, {2, 3, 1}});
  ASSERT_TRUE(host->JoinFragment(frag.get()));
  ASSERT_EQ(host->NAtoms(), 4);
  EXPECT_EQ(host->GetAtNum(1), 7);  // the flagged atom took the fragment's element and charge
  EXPECT_EQ(host->GetAtCharge(1), 1);
  EXPECT_EQ(host->GetAtNum(3), 8);
  EXPECT_EQ(host->GetAtNum(4), 17);
  EXPECT_EQ(host->CheckConnect(1, 3), 2);
  EXPECT_EQ(host->CheckConnect(3, 1), 2);
  EXPECT_EQ(host->CheckConnect(3, 4), 1);
  EXPECT_EQ(host->CheckConnect(1, 2), 1);
}

// Mended: a join that needed more than 63 atoms mapped atoms past the table and left bonds to
// atoms that do not exist; it is refused now and the table stays as it was.
TEST(CTab, JoinThatDoesNotFitIsRefused) {
  TCTab host(nullptr), frag(nullptr);
  CTElem c;
  c.AtNum = 6;
  for (int i = 0; i < 60; ++i) host.AddAtom(c);
  for (int i = 0; i < 5; ++i) frag.AddAtom(c);
  frag.MakeConnection(1, 5, 1);
  TCTab before(nullptr);
  before.CopyFrom(&host);
  EXPECT_FALSE(host.JoinFragment(&frag));
  EXPECT_EQ(host.CompareWith(&before), 0);
  for (int i = 0; i < 2; ++i) frag.DeleteAtom(1);
  EXPECT_TRUE(host.JoinFragment(&frag));
  EXPECT_EQ(host.NAtoms(), 63);
}

TEST(CTab, LinkFragment) {
  auto host = MakeTable({{6, 0, 0, 0, 0, 1}, {6, 0, 0, 0, 0, 2}}, {{1, 2, 1}});
  auto frag = MakeTable({{8, 0, 0, 0, 0, 1}, {7, 0, 0, 0, 0, 2}, {7, 0, 0, 0, 0, 1}}, {{1, 2, 2}});
  host->LinkFragment(frag.get());
  ASSERT_EQ(host->NAtoms(), 5);
  EXPECT_EQ(host->CheckConnect(3, 4), 2);  // the fragment's own bond, shifted
  EXPECT_EQ(host->CheckConnect(1, 3), 1);  // flag 1 to both flag-1 atoms
  EXPECT_EQ(host->CheckConnect(5, 1), 1);
  EXPECT_EQ(host->CheckConnect(2, 4), 1);
  EXPECT_EQ(host->CheckConnect(1, 4), 0);
  EXPECT_EQ(frag->NAtoms(), 3);
  // A fragment that would take the table to 64 atoms is not linked.
  TCTab big(nullptr);
  CTElem c;
  c.AtNum = 6;
  for (int i = 0; i < 61; ++i) big.AddAtom(c);
  big.LinkFragment(frag.get());
  EXPECT_EQ(big.NAtoms(), 61);
}

TEST(CTab, CopyAndCompare) {
  auto a = MakeTable({{6, 0, 1, 2, 3}, {8, -1, 4, 5, 6}}, {{1, 2, 2}});
  a->SetStrucName("Methanolate");
  a->SetCASNr("64-17-5");
  TCTab b(nullptr);
  b.CopyFrom(a.get());
  EXPECT_EQ(a->CompareWith(&b), 0);
  EXPECT_EQ(a->CompareWith(a.get()), 0);
  b.SetStrucName("METHANOLATE");
  EXPECT_EQ(a->CompareWith(&b), 0);  // names compare ignoring case
  struct Change {
    std::function<void(TCTab&)> Do;
    uint16_t Bits;
  };
  const std::vector<Change> changes = {
      {[](TCTab& t) { t.SetStrucName("x"); }, cwName},
      {[](TCTab& t) { t.SetCoordUnits(cuAngstrom); }, cwCoordUnit},
      {[](TCTab& t) { t.SetCASNr("7732-18-5"); }, cwCASNr},
      {[](TCTab& t) { t.SetAtNum(1, 7); }, cwElement},
      {[](TCTab& t) { t.SetAtWeight(1, 13); }, cwIsotope},
      {[](TCTab& t) { t.SetAtFlag(1, 1); }, cwFlag},
      {[](TCTab& t) { t.SetAtAttrib(1, 1); }, cwAttrib},
      {[](TCTab& t) { t.SetAtCharge(2, 0); }, cwCharge},
      {[](TCTab& t) { t.SetCoords(2, 1, 0); }, cwX},
      {[](TCTab& t) { t.SetCoords(2, 2, 0); }, cwY},
      {[](TCTab& t) { t.SetCoords(2, 3, 0); }, cwZ},
      {[](TCTab& t) { t.SetTypConn(1, 1, 1); }, cwTypConn},
      {[](TCTab& t) { t.MakeConnection(1, 2, 0); }, cwConnTo | cwTypConn},
      {[](TCTab& t) { CTElem e; e.AtNum = 6; t.AddAtom(e); }, cwAtomCount | cwElement},
  };
  for (const Change& c : changes) {
    TCTab t(nullptr);
    t.CopyFrom(a.get());
    c.Do(t);
    EXPECT_EQ(a->CompareWith(&t), c.Bits) << c.Bits;
  }
}

TEST(CTab, ClearRaisesOnChange) {
  auto t = MakeTable({{6}});
  int changes = 0;
  t->OnChange = [&](TObject*) { ++changes; };
  t->Clear();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(t->NAtoms(), 0);
  EXPECT_EQ(t->GetAtomEntries(1).AtNum, 0);
}

TEST(CTab, CentreExtentsAndSearches) {
  double x = -1, y = -1, z = -1;
  TCTab none(nullptr);
  none.CalcMolCenter(x, y, z);
  EXPECT_EQ(std::make_tuple(x, y, z), std::make_tuple(0.0, 0.0, 0.0));
  double minX, minY, maxX, maxY, cx, cy;
  EXPECT_EQ(none.CalcMolExtents(minX, minY, maxX, maxY, cx, cy), 0);
  EXPECT_EQ(std::make_tuple(minX, minY, maxX, maxY, cx, cy), std::make_tuple(1.0, 1.0, 10000.0, 7000.0, 5000.0, 3500.0));
  int closest = -1;
  double dist = 0;
  none.FindClosestAtom(0, 0, 0, closest, dist);
  EXPECT_EQ(closest, 0);
  EXPECT_GT(dist, 1e307);
  EXPECT_EQ(none.FindAtomInBox(0, 0, 0, 1, 1, 1), -1);

  // A 3-4-5 triangle's sides: bonds of 3 and 4 from atom 1.
  auto t = MakeTable({{6, 0, 100, 200, 0}, {6, 0, 103, 200, 0}, {6, 0, 100, 204, 6}}, {{1, 2, 1}, {1, 3, 1}});
  t->CalcMolCenter(x, y, z);
  EXPECT_NEAR(x, 101, 1e-9);
  EXPECT_NEAR(y, 604.0 / 3, 1e-9);
  EXPECT_NEAR(z, 2, 1e-9);
  EXPECT_NEAR(t->CalcMolExtents(minX, minY, maxX, maxY, cx, cy), 3.5, 1e-9);  // (3 + 4) * 2 / 4
  EXPECT_EQ(std::make_tuple(minX, minY, maxX, maxY), std::make_tuple(100.0, 200.0, 103.0, 204.0));
  EXPECT_EQ(t->FindAtomInBox(101, 202, 3, 3, 4, 3), 3);  // the highest index inside
  EXPECT_EQ(t->FindAtomInBox(101, 202, 0, 3, 4, 1), 2);
  EXPECT_EQ(t->FindAtomInBox(500, 500, 0, 1, 1, 1), -1);
  t->FindClosestAtom(102.9, 200, 0, closest, dist);
  EXPECT_EQ(closest, 2);
  EXPECT_NEAR(dist, 0.1, 1e-5);
}

// The principal axes of a diagonal chain: afterwards it lies along one axis, with whole-number
// coordinates, its z at 0 and its distances kept.
TEST(CTab, RotateWithPCA) {
  auto t = MakeTable({{6, 0, 0, 0, 5}, {6, 0, 30, 40, 5}, {6, 0, 60, 80, 5}, {6, 0, 90, 120, 5}, {6, 0, 31, 39, 5}});
  t->RotateWithPCA();
  double spread1 = 0, spread2 = 0;
  for (int i = 1; i <= t->NAtoms(); ++i) {
    EXPECT_EQ(t->GetCoords(i, 3), 0);
    for (int d = 1; d <= 2; ++d) EXPECT_EQ(t->GetCoords(i, d), std::round(t->GetCoords(i, d)));
    spread1 += std::fabs(t->GetCoords(i, 1) - t->GetCoords(1, 1));
    spread2 += std::fabs(t->GetCoords(i, 2) - t->GetCoords(1, 2));
  }
  EXPECT_GT(spread1, 10 * spread2);
  auto d = [&](int a, int b) { return std::hypot(t->GetCoords(a, 1) - t->GetCoords(b, 1), t->GetCoords(a, 2) - t->GetCoords(b, 2)); };
  EXPECT_NEAR(d(1, 4), 150, 1.5);
  EXPECT_NEAR(d(1, 2), 50, 1.5);
  // One atom has no principal axes: nothing moves.
  auto one = MakeTable({{6, 0, 7, 8, 9}});
  one->RotateWithPCA();
  EXPECT_EQ(one->GetCoords(1, 1), 7);
}

}  // namespace
}  // namespace quor::test
