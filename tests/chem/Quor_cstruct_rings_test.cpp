// Rings, attributes, environment codes, fragment counts, chain stripping, atom templates and the
// substructure search of the connection table, against RDKit's answers on the same molfiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "chem/Quor_cstruct.h"
#include "tests/chem/ChemFixture.h"

namespace quor::test {
namespace {

const std::string kData = QUOR_SOURCE_DIR "/tests/chem/data/";

// Every record of an SD file in tests/chem/data.
std::vector<std::unique_ptr<TCTab>> LoadSD(const std::string& Name) {
  return test::LoadSDRecords(kData + Name);
}

std::vector<int> Ints(const std::string& s) {
  std::istringstream in(s);
  std::vector<int> v;
  for (int x; in >> x;) v.push_back(x);
  return v;
}

// Lines of a reference file without its comment lines.
std::vector<std::string> RefLines(const std::string& Name) {
  std::ifstream in(kData + Name);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#') lines.push_back(l);
  return lines;
}

std::vector<int> RingSizes(const RingListType& L) {
  std::vector<int> v;
  for (int r = 1; r <= L.NrOfRings; ++r) v.push_back(L.RList[static_cast<size_t>(r)].RingSize);
  std::sort(v.begin(), v.end());
  return v;
}

// Consecutive ring atoms, and the last with the first, are bonded; no atom twice.
void ExpectClosedRing(const TCTab& T, const RingType& R) {
  std::set<int> seen;
  for (int k = 1; k <= R.RingSize; ++k) {
    const int a = R.AtList[static_cast<size_t>(k)];
    const int b = R.AtList[static_cast<size_t>(k % R.RingSize + 1)];
    EXPECT_GT(T.CheckConnect(a, b), 0) << a << "-" << b;
    EXPECT_TRUE(seen.insert(a).second);
  }
}

// The 2-D pictures of RDKit's molfiles: benzene 1..6, then the others as in rings_set.sdf.
TEST(CTabRings, RingSystemsAgainstRDKit) {
  const auto mols = LoadSD("rings_set.sdf");
  const auto refs = RefLines("rings_reference.txt");
  ASSERT_EQ(mols.size(), refs.size());
  // Independent rings (bonds - atoms + 1), counted by hand from the skeletons. Where the cage's
  // rings are all equally small, the smallest rings of every atom are kept, as RDKit's
  // symmetrised set does: bicyclo[2.2.2]octane 3 rings for 2, cubane 6 for 5, adamantane 4 for 3.
  const std::map<std::string, int> independent = {
      {"benzene", 1}, {"naphthalene", 2}, {"steroid", 4}, {"spiro", 2},   {"norbornane", 2},
      {"bicyclooctane", 2}, {"cubane", 5}, {"adamantane", 3}, {"cyclopropane", 1}, {"propane", 0},
      {"biphenyl", 2}, {"indole", 2}};
  for (size_t m = 0; m < mols.size(); ++m) {
    const TCTab& t = *mols[m];
    const std::string line = refs[m];
    const std::string name = line.substr(0, line.find(' '));
    SCOPED_TRACE(name);
    ASSERT_EQ(t.StrucName(), name);
    const size_t b1 = line.find('|'), b2 = line.find('|', b1 + 1), b3 = line.find('|', b2 + 1);
    const std::vector<int> symm = Ints(line.substr(b2 + 1, b3 - b2 - 1));
    const std::vector<int> minSize = Ints(line.substr(b3 + 1));
    EXPECT_EQ(t.RingsInMolecule(), independent.at(name));
    RingListType sssr;
    EXPECT_EQ(t.FindSSSR(sssr), static_cast<int>(symm.size()));
    EXPECT_EQ(RingSizes(sssr), symm);
    for (int r = 1; r <= sssr.NrOfRings; ++r) ExpectClosedRing(t, sssr.RList[static_cast<size_t>(r)]);
    ASSERT_EQ(minSize.size(), static_cast<size_t>(t.NAtoms()));
    for (int a = 1; a <= t.NAtoms(); ++a) {
      RingListType rings;
      const int n = t.FindShortestRings(a, rings);
      if (minSize[static_cast<size_t>(a - 1)] == 0) {
        EXPECT_EQ(n, 0) << a;
        continue;
      }
      ASSERT_GT(n, 0) << a;
      for (int r = 1; r <= n; ++r) {
        const RingType& ring = rings.RList[static_cast<size_t>(r)];
        EXPECT_EQ(ring.RingSize, minSize[static_cast<size_t>(a - 1)]) << a;
        EXPECT_EQ(ring.AtList[1], a);
        ExpectClosedRing(t, ring);
      }
    }
  }
}

TEST(CTabRings, ShortestRingsThroughAnAtom) {
  // Naphthalene by hand: 1..6 one ring, 5,6 shared with 5,6,7,8,9,10.
  auto n = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}},
                     {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2}, {5, 7, 1},
                      {7, 8, 2}, {8, 9, 1}, {9, 10, 2}, {10, 6, 1}});
  RingListType r;
  EXPECT_EQ(n->FindShortestRings(5, r), 2);  // the shared atom lies in both
  EXPECT_EQ(n->FindShortestRings(1, r), 1);
  EXPECT_EQ(std::vector<int>(r.RList[1].AtList.begin() + 1, r.RList[1].AtList.begin() + 7),
            (std::vector<int>{1, 2, 3, 4, 5, 6}));  // path order from the start, first slot first
  for (int bad : {0, -1, 11, 64}) EXPECT_EQ(n->FindShortestRings(bad, r), 0) << bad;
  EXPECT_EQ(r.NrOfRings, 0);
}

// The joiners' matching marks survive ring perception.
TEST(CTabRings, RingSearchKeepsAtomFlags) {
  auto t = MakeTable({{6, 0, 0, 0, 0, 3}, {6, 0, 0, 0, 0, 7}, {6, 0, 0, 0, 0, 1}, {8}},
                     {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 1}});
  RingListType r;
  EXPECT_EQ(t->FindSSSR(r), 1);
  t->CalcAttributes();
  EXPECT_EQ(t->GetAtFlag(1), 3);
  EXPECT_EQ(t->GetAtFlag(2), 7);
  EXPECT_EQ(t->GetAtFlag(3), 1);
  EXPECT_EQ(t->GetAtFlag(4), 0);
}

TEST(CTabRings, RingInRingListComparesAtomsNotSizes) {
  RingListType list;
  list.NrOfRings = 1;
  list.RList[1].RingSize = 4;
  list.RList[1].AtList = {0, 4, 3, 2, 1};
  RingType r;
  r.RingSize = 3;
  r.AtList = {0, 1, 3, 4};
  EXPECT_TRUE(RingInRingList(r, list));  // contained, size ignored
  r.AtList[2] = 5;
  EXPECT_FALSE(RingInRingList(r, list));
  list.NrOfRings = 0;
  r.AtList[2] = 3;
  EXPECT_FALSE(RingInRingList(r, list));
}

TEST(CTabRings, Attributes) {
  struct Case {
    const char* name;
    std::unique_ptr<TCTab> t;
    int rings;
    std::vector<int> attrib;
  };
  std::vector<Case> cases;
  cases.push_back({"benzene",
                   MakeTable({{6}, {6}, {6}, {6}, {6}, {6}},
                             {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2}}),
                   1, std::vector<int>(6, 0x28)});
  cases.push_back({"naphthalene",
                   MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}},
                             {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2},
                              {5, 7, 1}, {7, 8, 2}, {8, 9, 1}, {9, 10, 2}, {10, 6, 1}}),
                   2, {0x28, 0x28, 0x28, 0x28, 0xB8, 0xB8, 0x28, 0x28, 0x28, 0x28}});
  cases.push_back({"propane", MakeTable({{6}, {6}, {6}}, {{1, 2, 1}, {2, 3, 1}}), 0, {0x41, 0x01, 0x41}});
  // Cyclopropyl-methanol: a three-ring, a branch and a chain; the lone atom counts as chain.
  cases.push_back({"cyclopropylmethanol",
                   MakeTable({{6}, {6}, {6}, {6}, {8}, {11}},
                             {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1}}),
                   1, {0x32, 0x22, 0x22, 0x01, 0x41, 0x01}});
  // Cyclopentane fused to cyclohexane: one five, one six ring.
  cases.push_back({"hydrindane",
                   MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}},
                             {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1},
                              {5, 7, 1}, {7, 8, 1}, {8, 9, 1}, {9, 6, 1}}),
                   2, {0x28, 0x28, 0x28, 0x28, 0xBC, 0xBC, 0x24, 0x24, 0x24}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.t->SetAtAttrib(1, 0xFF);  // stale bits are cleared first
    EXPECT_EQ(c.t->CalcAttributes(), c.rings);
    for (int a = 1; a <= c.t->NAtoms(); ++a) EXPECT_EQ(c.t->GetAtAttrib(a), c.attrib[static_cast<size_t>(a - 1)]) << a;
  }
}

TEST(CTabFragments, EnvironmentCodes) {
  // Methanol's carbon; acetic acid's carboxyl carbon C(-C)(=O)(-O); butane's C2; a benzene
  // carbon with aromatic bonds; ions and unknown elements.
  auto methanol = MakeTable({{6}, {8}}, {{1, 2, 1}});
  auto acid = MakeTable({{6}, {6}, {8}, {8}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
  auto butane = MakeTable({{6}, {6}, {6}, {6}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  auto arom = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}},
                        {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}});
  auto pcl5 = MakeTable({{15}, {17}, {17}, {17}, {17}, {17}},
                        {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}});
  auto salt = MakeTable({{11}, {6}, {8}}, {{2, 3, 1}, {1, 3, 1}});
  struct Case {
    const TCTab* t;
    int atom;
    int code;
    int outer;
    const char* text;
  };
  const Case cases[] = {
      {methanol.get(), 1, 339, 0, "C1O"},
      {methanol.get(), 2, 5 + ((3 * 4 + 1) << 4), 0, "O1C"},
      {acid.get(), 2, 3 + (22 << 4) + (21 << 10) + (13 << 16), 0, "C2O1O1C"},
      {butane.get(), 2, 3 + (13 << 4) + (13 << 10), 1, "C1C1C"},
      {arom.get(), 1, 3 + (12 << 4) + (12 << 10), 2, "C4C4C"},
      {pcl5.get(), 1, -2, 0, "ERROR"},   // five bonds: the code has four slots
      {salt.get(), 1, -1, 0, "ERROR"},   // sodium is not in the list
      {salt.get(), 3, -1, 0, "ERROR"},   // nor as a neighbour
      {salt.get(), 9, -1, 0, "ERROR"},
  };
  for (const Case& c : cases) {
    int outer = -5;
    const int code = c.t->FragmentCode(c.atom, outer);
    EXPECT_EQ(code, c.code) << c.text;
    if (code >= 0) EXPECT_EQ(outer, c.outer) << c.text;
    EXPECT_EQ(FragmentStr(code), c.text);
  }
  EXPECT_EQ(FragmentStr(15), "RR");
  EXPECT_EQ(FragmentStr(3), "C");
}

// Ten neighbours: the code is refused before any neighbour is looked at, so nothing is written
// past the four slots (the sanitiser build sees such a write).
TEST(CTabFragments, EnvironmentCodeOfCrowdedAtom) {
  auto t = std::make_unique<TCTab>(nullptr);
  CTElem e;
  e.AtNum = 6;
  for (int i = 0; i < 11; ++i) t->AddAtom(e);
  for (int i = 2; i <= 11; ++i) t->MakeConnection(1, i, 1);
  ASSERT_EQ(t->GetNBonds(1), 10);
  int outer = 0;
  EXPECT_EQ(t->FragmentCode(1, outer), -2);
}

TEST(CTabFragments, CountsAgainstSmarts) {
  const auto mols = LoadSD("frag_set.sdf");
  const auto refs = RefLines("frag_reference.txt");
  // The column order of frag_reference.txt.
  const FrgType kinds[] = {COOH, COO, AnyCO, AnyOH, NH2, NHR, NR2, CN, CHO, COX, AnySO, OCH3, XCnt, NBranch};
  ASSERT_EQ(mols.size(), refs.size());
  for (size_t m = 0; m < mols.size(); ++m) {
    const std::string name = refs[m].substr(0, refs[m].find(' '));
    SCOPED_TRACE(name);
    ASSERT_EQ(mols[m]->StrucName(), name);
    const std::vector<int> want = Ints(refs[m].substr(refs[m].find(' ')));
    ASSERT_EQ(want.size(), std::size(kinds));
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(mols[m]->FragmentCount(kinds[k]), want[k]) << k;
  }
}

TEST(CTabFragments, CountsByHand) {
  // Acetic acid without hydrogens.
  auto acid = MakeTable({{6}, {6}, {8}, {8}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
  // Chlorobenzene and phenol with aromatic bonds, bromine without a neighbour.
  auto aro = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {17}, {8}, {35}},
                       {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7, 1}, {4, 8, 1}});
  // Nitromethane, neutral (two double bonds) and charged as the readers store it.
  auto nitro = MakeTable({{6}, {7}, {8}, {8}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}});
  auto nitroIon = MakeTable({{6}, {7, 1}, {8}, {8, -1}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
  auto nitroIon3 = MakeTable({{6}, {7, 3}, {8}, {8, -1}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
  // Methylhydrazine C-N-N, nitrosomethane C-N=O, urea, acetamide, acetonitrile, ethyne.
  auto hydrazine = MakeTable({{6}, {7}, {7}}, {{1, 2, 1}, {2, 3, 1}});
  auto nitroso = MakeTable({{6}, {7}, {8}}, {{1, 2, 1}, {2, 3, 2}});
  auto urea = MakeTable({{7}, {6}, {7}, {8}}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 2}});
  auto amide = MakeTable({{6}, {6}, {7}, {8}}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 2}});
  auto mix = MakeTable({{6}, {6}, {7}, {6}, {6}}, {{1, 2, 1}, {2, 3, 3}, {4, 5, 3}});
  struct Case {
    const char* name;
    const TCTab* t;
    FrgType kind;
    int count;
  };
  const Case cases[] = {
      {"acid COOH", acid.get(), COOH, 1}, {"acid COO", acid.get(), COO, 0},
      {"acid AnyCO", acid.get(), AnyCO, 1}, {"acid AnyOH", acid.get(), AnyOH, 1},
      {"acid single", acid.get(), NSglBnd, 2}, {"acid CC single", acid.get(), NCCSgl, 1},
      {"acid double", acid.get(), NDblBnd, 1}, {"acid CC double", acid.get(), NCCDbl, 0},
      {"aro bonds", aro.get(), NAroBnd, 6}, {"aro AroCl", aro.get(), AroCl, 1},
      {"lone Br", aro.get(), AroBr, 0}, {"aro XCnt", aro.get(), XCnt, 2},
      {"aro PhOH", aro.get(), PhOH, 1}, {"aro branches", aro.get(), NBranch, 2},
      {"nitro", nitro.get(), NO2, 1}, {"nitro ion", nitroIon.get(), NO2, 1},
      {"nitro ion charge 3", nitroIon3.get(), NO2, 0},
      {"hydrazine NNH2", hydrazine.get(), NNH2, 1}, {"hydrazine NH2", hydrazine.get(), NH2, 0},
      {"hydrazine NHR", hydrazine.get(), NHR, 0}, {"nitroso", nitroso.get(), NO, 1},
      {"urea NCON", urea.get(), NCON, 1}, {"urea CONR2", urea.get(), CONR2, 0},
      {"urea NH2", urea.get(), NH2, 0}, {"amide CONR2", amide.get(), CONR2, 1},
      {"nitrile", mix.get(), CN, 1}, {"triple", mix.get(), NTrplBnd, 2},
      {"CC triple", mix.get(), NCCTrpl, 1},
      {"unknown kind", acid.get(), static_cast<FrgType>(99), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.t->FragmentCount(c.kind), c.count) << c.name;
}

TEST(CTabFragments, StripFromChains) {
  struct Case {
    const char* name;
    std::unique_ptr<TCTab> t;
    int left;
    std::vector<int> elements;  // sorted
  };
  std::vector<Case> cases;
  cases.push_back({"toluene",
                   MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {6}},
                             {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7, 1}}),
                   6, std::vector<int>(6, 6)});
  cases.push_back({"ethanol", MakeTable({{6}, {6}, {8}}, {{1, 2, 1}, {2, 3, 1}}), 0, {}});
  // Two three-rings linked through an oxygen keep the link; the methyl goes.
  cases.push_back({"linked rings",
                   MakeTable({{6}, {6}, {6}, {8}, {6}, {6}, {6}, {6}},
                             {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1}, {5, 6, 1},
                              {6, 7, 1}, {7, 5, 1}, {7, 8, 1}}),
                   7, {6, 6, 6, 6, 6, 6, 8}});
  cases.push_back({"lone atom", MakeTable({{6}}), 0, {}});  // one atom left empties the table
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.t->StripfromChains(), c.left);
    ASSERT_EQ(c.t->NAtoms(), c.left);
    std::vector<int> el;
    for (int a = 1; a <= c.t->NAtoms(); ++a) {
      el.push_back(c.t->GetAtNum(a));
      EXPECT_GE(c.t->GetNBonds(a), c.left > 1 ? 2 : 0);
    }
    std::sort(el.begin(), el.end());
    EXPECT_EQ(el, c.elements);
  }
}

TEST(CTabFragments, NextEndAtomAndTemplates) {
  // Isobutanol: C1-C2(-C3)-C4-O5; C2 three bonds.
  auto t = MakeTable({{6}, {6}, {6}, {6}, {8}, {6}}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {4, 5, 1}, {6, 4, 2}});
  EXPECT_EQ(t->FindNextEndAtom(0), 1);
  EXPECT_EQ(t->FindNextEndAtom(2), 3);
  EXPECT_EQ(t->FindNextEndAtom(4), 5);
  EXPECT_EQ(t->FindNextEndAtom(7), 0);
  struct Case {
    int an, nb;
    std::array<int, MaxConn> typb;
    std::vector<int> atoms;
  };
  const Case cases[] = {
      {0, 0, {}, {1, 2, 3, 4, 5, 6}},
      {6, 0, {}, {1, 2, 3, 4, 6}},
      {-6, 0, {}, {5}},
      {0, 1, {}, {1, 3, 5, 6}},
      {6, -1, {}, {2, 4}},
      {0, 0, {2}, {4, 6}},
      {0, 0, {0, 2, 0, 1}, {4}},   // each non-zero entry must be matched, gaps ignored
      {6, 0, {2}, {4, 6}},          // the same filter for every atom, not worn down
      {0, 0, {3}, {}},
  };
  for (const Case& c : cases) {
    AtListType got;
    got.NrAtoms = 99;
    t->MatchAtomTemplate(c.an, c.nb, c.typb, got);
    EXPECT_EQ(std::vector<int>(got.AtList.begin() + 1, got.AtList.begin() + 1 + got.NrAtoms), c.atoms)
        << c.an << " " << c.nb;
  }
}

TEST(CTabSubstructure, ContainmentByElements) {
  auto big = MakeTable({{6}, {17}, {6}, {8}}, {{1, 2, 1}, {1, 3, 1}, {3, 4, 1}});
  auto twoCl = MakeTable({{17}, {6}, {17}}, {{1, 2, 1}, {2, 3, 1}});
  auto co = MakeTable({{8}, {6}}, {{1, 2, 1}});
  auto large = MakeTable({{6}, {6}, {6}, {6}, {6}});
  EXPECT_TRUE(big->SumForContained(co.get()));
  EXPECT_TRUE(big->SumForContained(big.get()));
  EXPECT_FALSE(big->SumForContained(twoCl.get()));
  EXPECT_FALSE(big->SumForContained(large.get()));
  // More chlorines than the molecule has: refused before any step, so no trace at all.
  AtFlagType m;
  m.fill(1);
  std::ostringstream trace;
  EXPECT_FALSE(big->SearchSubStruc(twoCl.get(), m, false, &trace));
  EXPECT_EQ(trace.str(), "");
  EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](uint8_t f) { return f == 0; }));
}

TEST(CTabSubstructure, HundredPairsAgainstRDKit) {
  const auto targets = LoadSD("subs_targets.sdf");
  const auto queries = LoadSD("subs_queries.sdf");
  ASSERT_EQ(targets.size(), 20u);
  ASSERT_EQ(queries.size(), 20u);
  const auto refs = RefLines("subs_reference.txt");
  ASSERT_EQ(refs.size(), 100u);
  for (const std::string& line : refs) {
    const std::vector<int> v = Ints(line);
    const TCTab& q = *queries[static_cast<size_t>(v[0] - 1)];
    const TCTab& t = *targets[static_cast<size_t>(v[1] - 1)];
    for (int bonds = 0; bonds <= 1; ++bonds) {
      AtFlagType m;
      const bool got = t.SearchSubStruc(&q, m, bonds == 1);
      EXPECT_EQ(got, v[2 + bonds] == 1) << q.StrucName() << " in " << t.StrucName() << " bonds " << bonds;
      // A match covers as many atoms as the query has, each of the query's elements.
      std::vector<int> covered, wanted;
      for (int a = 1; a <= t.NAtoms(); ++a)
        if (m[static_cast<size_t>(a)]) covered.push_back(t.GetAtNum(a));
      if (got)
        for (int a = 1; a <= q.NAtoms(); ++a) wanted.push_back(q.GetAtNum(a));
      std::sort(covered.begin(), covered.end());
      std::sort(wanted.begin(), wanted.end());
      EXPECT_EQ(covered, wanted) << q.StrucName() << " in " << t.StrucName();
    }
  }
}

TEST(CTabSubstructure, RingClosureBondCounts) {
  // The double bond of cyclohexene is the ring-closing bond of the search from atom 1.
  auto hexane = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}},
                          {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
  auto hexene = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}},
                          {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 2}});
  AtFlagType m;
  EXPECT_FALSE(hexane->SearchSubStruc(hexene.get(), m, true));
  EXPECT_TRUE(hexane->SearchSubStruc(hexene.get(), m, false));
  EXPECT_TRUE(hexene->SearchSubStruc(hexene.get(), m, true));
  EXPECT_FALSE(hexene->SearchSubStruc(hexane.get(), m, true));
}

TEST(CTabSubstructure, AttributesAndMarks) {
  // Ethanol's C-O against cyclohexanol: with ring attributes on the query carbon only the ring
  // carbon fits.
  auto ol = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {8}, {6}},
                      {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {1, 7, 1}, {7, 8, 1}});
  auto co = MakeTable({{6}, {8}}, {{1, 2, 1}});
  AtFlagType m;
  ASSERT_TRUE(ol->SearchSubStruc(co.get(), m, true));
  ol->CalcAttributes();
  co->SetAtAttrib(1, atRing);
  ASSERT_TRUE(ol->SearchSubStruc(co.get(), m, true));
  std::vector<int> marked;
  for (int a = 1; a <= MaxAtoms; ++a)
    if (m[static_cast<size_t>(a)]) marked.push_back(a);
  EXPECT_EQ(marked, (std::vector<int>{1, 7}));
  co->SetAtAttrib(1, atRing | atRing5);
  EXPECT_FALSE(ol->SearchSubStruc(co.get(), m, true));
  // More rings in the query than in the molecule.
  auto bicycle = MakeTable({{6}, {6}, {6}, {6}}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 1}, {4, 1, 1}});
  EXPECT_FALSE(ol->SearchSubStruc(bicycle.get(), m, false));
  EXPECT_FALSE(ol->SearchSubStruc(nullptr, m, false));
}

// Where the search's own rules answer otherwise than RDKit's substructure match (answers from
// python3-rdkit: HasSubstructMatch of the SMARTS "[#8]-[#6].[#6]-[#6]" in CC(C)O, "[#8].[#6]=[#6]"
// in CCO and the cyclohexane ring in C1CCCCC1.[Na+].[Cl-]: false, false, true). Only the
// fragment of the anchor is walked, and the ring count assumes one connected molecule.
TEST(CTabSubstructure, DifferencesFromRDKit) {
  auto isopropanol = MakeTable({{6}, {6}, {6}, {8}}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}});
  auto ocPlusCc = MakeTable({{8}, {6}, {6}, {6}}, {{1, 2, 1}, {3, 4, 1}});
  auto ethanol = MakeTable({{6}, {6}, {8}}, {{1, 2, 1}, {2, 3, 1}});
  auto oPlusEthene = MakeTable({{8}, {6}, {6}}, {{2, 3, 2}});
  auto salt = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}, {11, 1}, {17, -1}},
                        {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
  auto ring = MakeTable({{6}, {6}, {6}, {6}, {6}, {6}},
                        {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
  AtFlagType m;
  EXPECT_TRUE(isopropanol->SearchSubStruc(ocPlusCc.get(), m, false));  // RDKit: false
  EXPECT_TRUE(ethanol->SearchSubStruc(oPlusEthene.get(), m, true));    // RDKit: false
  EXPECT_EQ(salt->RingsInMolecule(), -1);
  EXPECT_FALSE(salt->SearchSubStruc(ring.get(), m, false));            // RDKit: true
}

// The trace goes only where the caller asks; by default the working folder stays clean.
TEST(CTabSubstructure, TraceOnlyOnRequest) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quor_subs_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  auto big = MakeTable({{6}, {6}, {8}}, {{1, 2, 1}, {2, 3, 1}});
  auto small = MakeTable({{6}, {8}}, {{1, 2, 1}});
  AtFlagType m;
  EXPECT_TRUE(big->SearchSubStruc(small.get(), m, true));
  EXPECT_FALSE(fs::exists(dir / "substrct.txt"));
  std::ostringstream trace;
  EXPECT_TRUE(big->SearchSubStruc(small.get(), m, true, &trace));
  const std::string s = trace.str();
  EXPECT_EQ(s.rfind("level=1 2 3 0 0\nTRUE TRUE\n", 0), 0u) << s;  // the oxygen anchors
  EXPECT_NE(s.find("level=2 1 2 2 3\n"), std::string::npos) << s;
  EXPECT_NE(s.find("final: TRUE\n--------------\n"), std::string::npos);
  const fs::path file = dir / "trace.txt";
  EXPECT_TRUE(big->SearchSubStruc(small.get(), m, true, file.string()));
  EXPECT_TRUE(big->SearchSubStruc(small.get(), m, true, file.string()));
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, s);  // replaced, not appended
  EXPECT_FALSE(big->SearchSubStruc(small.get(), m, true, (dir / "no" / "such" / "t.txt").string()));
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quor::test
