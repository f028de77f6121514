// Reading and writing structure files: RDKit's molfiles and SD records against what RDKit and
// Open Babel read from them, the fixed-column rules of the V2000 block, the SD data items, the
// suite's CONTAB and CTABG blocks, and our writers read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chem/Quor_CData.h"
#include "chem/Quor_cform.h"
#include "chem/Quor_cstruct.h"
#include "tests/TestSupport.h"
#include "tests/chem/ChemFixture.h"

namespace quor::test {
namespace {

const std::string kData = QUOR_SOURCE_DIR "/tests/chem/data/";

// One row of rdkit_reference.txt (written by data/make_reference.py).
struct Reference {
  std::string Name;
  std::vector<int> AtNum, Charge, Isotope;
  std::set<std::tuple<int, int, int>> Bonds;  // lower atom, higher atom, type
  std::string Formula;                        // RDKit's, isotopes apart
  double Mass = 0;                            // RDKit's monoisotopic mass without isotopes
  std::string BabelFormula;
  int BabelAtoms = 0, BabelBonds = 0;
};

std::vector<std::string> Split(const std::string& S, char D) {
  std::vector<std::string> r;
  std::string f;
  std::istringstream in(S);
  while (std::getline(in, f, D)) r.push_back(f);
  return r;
}

std::string Strip(const std::string& S) {
  const size_t b = S.find_first_not_of(' '), e = S.find_last_not_of(' ');
  return b == std::string::npos ? "" : S.substr(b, e - b + 1);
}

std::vector<int> Ints(const std::string& S) {
  std::vector<int> v;
  std::istringstream in(S);
  int x;
  while (in >> x) v.push_back(x);
  return v;
}

std::vector<Reference> LoadReferences() {
  std::ifstream in(kData + "rdkit_reference.txt");
  std::vector<Reference> refs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = Split(line, '|');
    Reference r;
    r.Name = Strip(f.at(0));
    r.AtNum = Ints(f.at(1));
    r.Charge = Ints(f.at(2));
    r.Isotope = Ints(f.at(3));
    std::istringstream bonds(f.at(4));
    std::string b;
    while (bonds >> b) {
      int x = 0, y = 0, t = 0;
      std::sscanf(b.c_str(), "%d-%d:%d", &x, &y, &t);
      r.Bonds.insert({std::min(x, y), std::max(x, y), t});
    }
    r.Formula = Strip(f.at(5));
    r.Mass = std::stod(f.at(6));
    std::istringstream babel(f.at(7));
    babel >> r.BabelFormula >> r.BabelAtoms >> r.BabelBonds;
    refs.push_back(r);
  }
  return refs;
}

std::set<std::tuple<int, int, int>> Bonds(const TCTab& T) {
  std::set<std::tuple<int, int, int>> s;
  for (int i = 1; i <= T.NAtoms(); ++i)
    for (int k = 1; k <= MaxConn; ++k) {
      const int p = T.GetConnTo(i, k);
      if (p != 0) s.insert({std::min(i, p), std::max(i, p), T.GetTypConn(i, k)});
    }
  return s;
}

int NetCharge(const TCTab& T) {
  int c = 0;
  for (int i = 1; i <= T.NAtoms(); ++i) c += T.GetAtCharge(i);
  return c;
}

std::string ChargeText(int C) {
  if (C == 0) return "";
  const std::string sign = C > 0 ? "+" : "-";
  return std::abs(C) == 1 ? sign : sign + std::to_string(std::abs(C));
}

// RDKit's notation: carbon, then H, D, T, then the rest by symbol; other isotopes as "[13C]".
std::string RDKitFormula(const TFormulaRec& F, int Charge) {
  std::vector<std::pair<std::string, std::string>> items;  // sort key, text
  for (int i = 0; i < F.FLeng; ++i) {
    const int z = F.AtNum[i], w = F.AtWgt[i], n = F.AtCnt[i];
    std::string sym = CElemSymb(z), key;
    if (z == 1 && w == 2) sym = "D";
    if (z == 1 && w == 3) sym = "T";
    const bool iso = z != 1 && w != IntAtWeight(z);
    const std::string text = (iso ? "[" + std::to_string(w) + sym + "]" : sym) + (n > 1 ? std::to_string(n) : "");
    if (z == 6) key = iso ? "01" : "00";
    else if (z == 1) key = "1" + std::to_string(w);
    else key = "2" + sym + (iso ? "1" : "0");
    items.emplace_back(key, text);
  }
  std::sort(items.begin(), items.end());
  std::string s;
  for (const auto& it : items) s += it.second;
  return s + ChargeText(Charge);
}

// Open Babel's: Hill order with isotopes of one element merged, D and T as symbols of their own.
std::string BabelFormula(const TFormulaRec& F, int Charge) {
  std::map<std::string, int> counts;
  bool carbon = false;
  for (int i = 0; i < F.FLeng; ++i) {
    std::string sym = CElemSymb(F.AtNum[i]);
    if (F.AtNum[i] == 1 && F.AtWgt[i] == 2) sym = "D";
    if (F.AtNum[i] == 1 && F.AtWgt[i] == 3) sym = "T";
    counts[sym] += F.AtCnt[i];
    carbon |= F.AtNum[i] == 6;
  }
  std::string s;
  auto take = [&](const std::string& sym) {
    auto it = counts.find(sym);
    if (it == counts.end()) return;
    s += sym + (it->second > 1 ? std::to_string(it->second) : "");
    counts.erase(it);
  };
  if (carbon) {
    take("C");
    take("H");
  }
  while (!counts.empty()) take(counts.begin()->first);
  return s + ChargeText(Charge);
}

constexpr double kElectronMass = 0.00054858;

// Everything RDKit and Open Babel read from one file, checked on our table.
void ExpectLikeReference(const TCTab& T, const Reference& R) {
  SCOPED_TRACE(R.Name);
  ASSERT_EQ(T.NAtoms(), static_cast<int>(R.AtNum.size()));
  for (int i = 1; i <= T.NAtoms(); ++i) {
    const size_t k = static_cast<size_t>(i) - 1;
    EXPECT_EQ(T.GetAtNum(i), R.AtNum[k]) << "atom " << i;
    EXPECT_EQ(T.GetAtCharge(i), R.Charge[k]) << "atom " << i;
    const int iso = R.Isotope[k] != 0 ? R.Isotope[k] : IntAtWeight(R.AtNum[k]);
    EXPECT_EQ(T.GetAtWeight(i), iso) << "atom " << i;
  }
  EXPECT_EQ(Bonds(T), R.Bonds);
  TFormulaRec f;
  ASSERT_TRUE(T.CalcMolecularFormula(f));
  EXPECT_EQ(RDKitFormula(f, NetCharge(T)), R.Formula);
  EXPECT_EQ(BabelFormula(f, NetCharge(T)), R.BabelFormula);
  EXPECT_EQ(T.NAtoms(), R.BabelAtoms);
  EXPECT_EQ(static_cast<int>(Bonds(T).size()), R.BabelBonds);
  // RDKit takes the electrons' mass off for a charge; our formula weighs atoms only.
  TMolForm m(nullptr);
  for (int i = 0; i < f.FLeng; ++i) {
    m.SetNumAtoms(i + 1);
    m.SetAtNum(i + 1, f.AtNum[i]);
    m.SetAtWgt(i + 1, f.AtWgt[i]);
    m.SetAtCnt(i + 1, f.AtCnt[i]);
  }
  EXPECT_NEAR(m.ExactMolWgt() - NetCharge(T) * kElectronMass, R.Mass, 2e-5);
}

bool ReadMolFile(TCTab& T, const std::string& Path) {
  TTextFile f;
  AssignFile(f, Path);
  Reset(f);
  const bool ok = T.ReadFromMDLMolFile(f);
  CloseFile(f);
  return ok;
}

TEST(CTabRead, RDKitMolfiles) {
  const auto refs = LoadReferences();
  ASSERT_GE(refs.size(), 25u);
  for (const Reference& r : refs) {
    TCTab t(nullptr);
    ASSERT_TRUE(ReadMolFile(t, kData + r.Name + ".mol")) << r.Name;
    EXPECT_EQ(t.StrucName(), r.Name);
    ExpectLikeReference(t, r);
  }
}

TEST(CTabRead, RDKitMolfilesFromStreams) {
  for (const Reference& r : LoadReferences()) {
    TFileStream s(kData + r.Name + ".mol", fmOpenRead);
    TCTab t(nullptr);
    ASSERT_TRUE(t.ReadFromMDLMolStream(&s)) << r.Name;
    ExpectLikeReference(t, r);
  }
}

TEST(CTabRead, RDKitSDFile) {
  const auto refs = LoadReferences();
  TTextFile f;
  AssignFile(f, kData + "rdkit_set.sdf");
  Reset(f);
  size_t n = 0;
  while (!Eof(f)) {
    TCTab t(nullptr);
    TPropArray props;
    ASSERT_TRUE(t.ReadFromMDLSDFile(f, props)) << n;
    ASSERT_LT(n, refs.size());
    EXPECT_EQ(t.StrucName(), refs[n].Name);
    ExpectLikeReference(t, refs[n]);
    // The writer put MELTP = record number + 9.5 and water's registry number in each record,
    // under RDKit's ">  <ID>  (n)" headers.
    EXPECT_EQ(props[0].ID, "MELTP");
    EXPECT_DOUBLE_EQ(props[0].Par, static_cast<double>(n) + 10.5);
    EXPECT_EQ(props[1].ID, "");
    EXPECT_EQ(t.BinCASNr(), 7732185);
    ++n;
  }
  CloseFile(f);
  EXPECT_EQ(n, refs.size());
}

// ---- the V2000 block, by hand

std::string AtomLine(double X, double Y, double Z, const std::string& Sym, int MassDiff = 0, int Code = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0", X, Y, Z,
                Sym.c_str(), MassDiff, Code);
  return buf;
}

std::string BondLine(int A, int B, int T) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%3d%3d%3d  0", A, B, T);
  return buf;
}

std::string Counts(int Atoms, int Bonds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", Atoms, Bonds);
  return buf;
}

std::string Mol(const std::string& Name, const std::vector<std::string>& Body) {
  std::string s = Name + "\n  test\n\n";
  for (const std::string& l : Body) s += l + "\n";
  return s;
}

class CTabReadFile : public ::testing::Test {
 protected:
  ScopedTempFolder Dir;
  std::string Write(const std::string& Text, const std::string& Name = "in.mol") {
    const std::string p = Dir.Dir() + Name;
    WriteFileBytes(p, Text);
    return p;
  }
  bool Read(TCTab& T, const std::string& Text) { return ReadMolFile(T, Write(Text)); }
  bool ReadSD(TCTab& T, const std::string& Text, TPropArray& Props) {
    TTextFile f;
    AssignFile(f, Write(Text, "in.sdf"));
    Reset(f);
    const bool ok = T.ReadFromMDLSDFile(f, Props);
    CloseFile(f);
    return ok;
  }
  template <typename Fn>
  bool ReadWith(const std::string& Text, Fn&& Reader) {
    TTextFile f;
    AssignFile(f, Write(Text, "in.txt"));
    Reset(f);
    const bool ok = Reader(f);
    CloseFile(f);
    return ok;
  }
};

TEST_F(CTabReadFile, TooManyAtomsKeepsThePreviousMolecule) {
  TCTab t(nullptr);
  ASSERT_TRUE(Read(t, Mol("first", {Counts(1, 0), AtomLine(0, 0, 0, "C"), "M  END"})));
  std::vector<std::string> big = {Counts(64, 0)};
  for (int i = 0; i < 64; ++i) big.push_back(AtomLine(i, 0, 0, "C"));
  EXPECT_FALSE(Read(t, Mol("second", big)));
  EXPECT_EQ(t.NAtoms(), 1);
  EXPECT_EQ(t.StrucName(), "second");  // the name is set in any case
  EXPECT_FALSE(Read(t, Mol("none", {Counts(0, 0)})));
  EXPECT_EQ(t.NAtoms(), 1);
}

TEST_F(CTabReadFile, UnknownBondTypeIsSingleAndFails) {
  TCTab t(nullptr);
  EXPECT_FALSE(Read(t, Mol("any", {Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"), BondLine(1, 2, 8), "M  END"})));
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.CheckConnect(2, 1), 1);
  // Bonds to atoms outside the table and to the atom itself are passed over.
  EXPECT_TRUE(Read(t, Mol("out", {Counts(2, 3), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"),
                                  BondLine(1, 3, 1), BondLine(0, 1, 1), BondLine(2, 2, 1), "M  END"})));
  EXPECT_EQ(Bonds(t).size(), 0u);
}

TEST_F(CTabReadFile, BondBlockCutShort) {
  TCTab t(nullptr);
  EXPECT_TRUE(Read(t, Mol("cut", {Counts(3, 2), AtomLine(0, 0, 0, "C"), AtomLine(1.5, 0, 0, "C"),
                                  AtomLine(3, 0, 0, "O"), BondLine(1, 2, 1)})));
  EXPECT_EQ(t.NAtoms(), 3);
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.CheckConnect(2, 1), 0);          // one-sided
  EXPECT_FLOAT_EQ(t.GetCoords(2, 1), 1.5f);    // not scaled
}

// Mended: an atom block cut short left empty atoms counted in the table; only the atoms read
// count now, and the result is false.
TEST_F(CTabReadFile, AtomBlockCutShort) {
  TCTab t(nullptr);
  EXPECT_FALSE(Read(t, Mol("cut", {Counts(5, 0), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "N")})));
  EXPECT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(t.GetAtNum(2), 7);
  EXPECT_EQ(t.GetAtomEntries(3).AtNum, 0);
  EXPECT_EQ(t.CalcMissingH(), 4 + 3);
}

TEST_F(CTabReadFile, CoordinatesAreScaled) {
  TCTab t(nullptr);
  // x range 10, y range 100: factors 80 and 6, the larger wins.
  ASSERT_TRUE(Read(t, Mol("s", {Counts(3, 0), AtomLine(-5, 0, 1, "C"), AtomLine(5, 100, 2, "C"), AtomLine(0, 50, 1.5, "C"), "M  END"})));
  EXPECT_EQ(t.GetCoords(1, 1), 0);
  EXPECT_EQ(t.GetCoords(2, 1), 800);
  EXPECT_EQ(t.GetCoords(3, 1), 400);
  EXPECT_EQ(t.GetCoords(1, 2), 0);
  EXPECT_EQ(t.GetCoords(2, 2), 8000);
  EXPECT_EQ(t.GetCoords(3, 3), 40);
  // A factor that would pass 32767 is lowered so the largest value is 32767.
  ASSERT_TRUE(Read(t, Mol("s", {Counts(2, 0), AtomLine(0, 0, 0, "C"), AtomLine(1, 1000, 0, "C"), "M  END"})));
  EXPECT_EQ(t.GetCoords(2, 2), 32767);
  EXPECT_EQ(t.GetCoords(2, 1), 33);  // 1 x 32.767 rounded
  // All atoms on one point: everything at 0.
  ASSERT_TRUE(Read(t, Mol("s", {Counts(2, 0), AtomLine(4, 4, 4, "C"), AtomLine(4, 4, 4, "C"), "M  END"})));
  EXPECT_EQ(t.GetCoords(2, 1), 0);
}

TEST_F(CTabReadFile, ChargeCodes) {
  const std::vector<std::pair<int, int>> codes = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, -1}, {6, -2}, {7, -3}, {9, 9}};
  std::vector<std::string> body = {Counts(static_cast<int>(codes.size()), 0)};
  for (const auto& c : codes) body.push_back(AtomLine(0, 0, 0, "N", 0, c.first));
  body.push_back("M  END");
  TCTab t(nullptr);
  ASSERT_TRUE(Read(t, Mol("c", body)));
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(t.GetAtCharge(static_cast<int>(i) + 1), codes[i].second) << codes[i].first;
}

// Mended: "M  CHG" and "M  ISO" were ignored, so the charges and isotopes that today's writers
// put there (RDKit writes charge code 0 in the atom block) were lost. They now replace the atom
// block's values, up to "M  END".
TEST_F(CTabReadFile, PropertyLinesReplaceTheAtomBlock) {
  TCTab t(nullptr);
  ASSERT_TRUE(Read(t, Mol("p", {Counts(3, 0), AtomLine(0, 0, 0, "N", 0, 3), AtomLine(0, 0, 0, "C", 1),
                                AtomLine(0, 0, 0, "O", 0, 5), "M  CHG  2   1  -1   2   1", "M  ISO  1   3  18",
                                "M  END", "M  CHG  1   3   2"})));
  EXPECT_EQ(t.GetAtCharge(1), -1);  // replaced
  EXPECT_EQ(t.GetAtCharge(2), 1);
  EXPECT_EQ(t.GetAtCharge(3), 0);   // the atom block's -1 is superseded as well
  EXPECT_EQ(t.GetAtWeight(2), 12);  // so is its mass difference
  EXPECT_EQ(t.GetAtWeight(3), 18);
  // Entries naming atoms that do not exist, and counts beyond eight, are bounded.
  ASSERT_TRUE(Read(t, Mol("p", {Counts(1, 0), AtomLine(0, 0, 0, "C"), "M  CHG 99   9   1   1  -2", "M  END"})));
  EXPECT_EQ(t.GetAtCharge(1), -2);
}

// Mended: the mass difference was added to the most abundant isotope's mass number; the format
// counts it from the standard atomic weight rounded (Br 79.909 + 1 gives 81, not 80).
TEST_F(CTabReadFile, MassDifferenceFromTheAtomicWeight) {
  struct Case {
    const char* Sym;
    int Diff;
    int Mass;
  };
  const std::vector<Case> cases = {{"Br", 1, 81}, {"Br", 0, 79}, {"C", 1, 13}, {"Cu", 2, 66},
                                   {"Cl", 2, 37}, {"Tc", 1, 98}, {"H", 1, 2}};
  for (const Case& c : cases) {
    TCTab t(nullptr);
    ASSERT_TRUE(Read(t, Mol("m", {Counts(1, 0), AtomLine(0, 0, 0, c.Sym, c.Diff), "M  END"})));
    EXPECT_EQ(t.GetAtWeight(1), c.Mass) << c.Sym << c.Diff;
  }
}

// Mended: "D" and "T" read as element 0; they are hydrogen of mass 2 and 3 now. Other symbols
// the table does not know stay element 0.
TEST_F(CTabReadFile, DeuteriumAndTritiumSymbols) {
  TCTab t(nullptr);
  ASSERT_TRUE(Read(t, Mol("dt", {Counts(4, 2), AtomLine(0, 0, 0, "D"), AtomLine(1, 0, 0, "O"), AtomLine(2, 0, 0, "T"),
                                 AtomLine(3, 0, 0, "R#"), BondLine(1, 2, 1), BondLine(2, 3, 1), "M  ISO  1   2  18", "M  END"})));
  EXPECT_EQ(std::make_pair(t.GetAtNum(1), t.GetAtWeight(1)), std::make_pair(1, 2));
  EXPECT_EQ(std::make_pair(t.GetAtNum(3), t.GetAtWeight(3)), std::make_pair(1, 3));
  EXPECT_EQ(t.GetAtNum(4), 0);
  EXPECT_EQ(t.GetAtWeight(2), 18);
  TFormulaRec f;
  ASSERT_TRUE(t.CalcMolecularFormula(f));
  EXPECT_EQ(RDKitFormula(f, 0), "DT[18O]");
}

TEST_F(CTabReadFile, LawrenciumKeepsItsMassNumber) {
  TCTab t(nullptr);
  ASSERT_TRUE(Read(t, Mol("lr", {Counts(1, 0), AtomLine(0, 0, 0, "Lr"), "M  END"})));
  EXPECT_EQ(t.GetAtWeight(1), 256);
}

TEST_F(CTabReadFile, LineEnds) {
  const std::string lf = Mol("eth", {Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "O"), BondLine(1, 2, 1), "M  END"});
  for (const std::string& end : {std::string("\r\n"), std::string("\r")}) {
    std::string s;
    for (char c : lf) s += c == '\n' ? end : std::string(1, c);
    TCTab t(nullptr);
    ASSERT_TRUE(Read(t, s));
    EXPECT_EQ(t.NAtoms(), 2);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_EQ(t.StrucName(), "eth");
  }
}

TEST_F(CTabReadFile, BareConnectionTableAndItsPosition) {
  // Two blocks in one file and one stream: each read leaves the input behind its block.
  const std::string two = Counts(1, 0) + "\n" + AtomLine(0, 0, 0, "C") + "\nM  END\n" + Counts(2, 1) + "\n" +
                          AtomLine(0, 0, 0, "N") + "\n" + AtomLine(1, 0, 0, "N") + "\n" + BondLine(1, 2, 3) + "\nM  END\n";
  TTextFile f;
  AssignFile(f, Write(two, "two.ctab"));
  Reset(f);
  TCTab t(nullptr);
  ASSERT_TRUE(t.ReadFromMDLCTabFile(f));
  EXPECT_EQ(t.NAtoms(), 1);
  ASSERT_TRUE(t.ReadFromMDLCTabFile(f));
  EXPECT_EQ(t.CheckConnect(1, 2), 3);
  EXPECT_FALSE(t.ReadFromMDLCTabFile(f));
  CloseFile(f);
  TMemoryStream s;
  s.Write(two.data(), static_cast<int64_t>(two.size()));
  s.SetPosition(0);
  ASSERT_TRUE(t.ReadFromMDLCTabStream(&s));
  EXPECT_EQ(t.NAtoms(), 1);
  ASSERT_TRUE(t.ReadFromMDLCTabStream(&s));
  EXPECT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_FALSE(t.ReadFromMDLCTabStream(nullptr));
}

// A molfile read from a stream stops in front of a data item that follows it without "M  END".
TEST_F(CTabReadFile, StreamStopsInFrontOfDataItems) {
  const std::string mol = Mol("w", {Counts(1, 0), AtomLine(0, 0, 0, "O")});
  const std::string text = mol + "> <MELTP>\n0\n";
  TMemoryStream s;
  s.Write(text.data(), static_cast<int64_t>(text.size()));
  s.SetPosition(0);
  TCTab t(nullptr);
  ASSERT_TRUE(t.ReadFromMDLMolStream(&s));
  EXPECT_EQ(s.Position(), static_cast<int64_t>(mol.size()));
}

TEST_F(CTabReadFile, SDRecordDataItems) {
  const std::string rec = Mol("water", {Counts(1, 0), AtomLine(0, 0, 0, "O"), "M  END"}) +
                          "> <MELTP>\n123.5\n\n"
                          ">  <BOILP>  (7)\n100\n\n"
                          "> 25 <DENSI> (MD-08974)\n0.997 g/ml\n\n"
                          "> <cas_rn>\n7732-18-5\n\n"
                          "> <POLAR>\nnot a number\n\n"
                          "> <UNKNOWN>\n5\n\n"
                          "$$$$\nnext\n";
  TCTab t(nullptr);
  TPropArray props;
  props[5].ID = "stale";
  ASSERT_TRUE(ReadSD(t, rec, props));
  EXPECT_EQ(t.StrucName(), "water");
  EXPECT_EQ(props[0].ID, "MELTP");
  EXPECT_DOUBLE_EQ(props[0].Par, 123.5);
  // Mended: only "> <ID>" headers were taken; ">  <ID>" and "> 25 <ID>" lost their items.
  EXPECT_EQ(props[1].ID, "BOILP");
  EXPECT_DOUBLE_EQ(props[1].Par, 100);
  EXPECT_EQ(props[2].ID, "DENSI");
  EXPECT_DOUBLE_EQ(props[2].Par, 0.997);
  EXPECT_EQ(props[3].ID, "");  // no number, no item; the stale entry is cleared
  EXPECT_EQ(props[5].ID, "");
  EXPECT_EQ(t.BinCASNr(), 7732185);
}

TEST_F(CTabReadFile, SDRecordKeepsTwentyItems) {
  std::string rec = Mol("many", {Counts(1, 0), AtomLine(0, 0, 0, "C"), "M  END"});
  for (int i = 0; i < 25; ++i) rec += "> <" + std::string(SDPropIDs[static_cast<size_t>(i % 20)]) + ">\n" + std::to_string(i) + "\n\n";
  rec += "$$$$\n";
  TCTab t(nullptr);
  TPropArray props;
  ASSERT_TRUE(ReadSD(t, rec, props));
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(props[static_cast<size_t>(i)].ID, SDPropIDs[static_cast<size_t>(i)]);
    EXPECT_EQ(props[static_cast<size_t>(i)].Par, i);
  }
}

TEST_F(CTabReadFile, SDRecordWithTooManyAtomsSkipsToItsEnd) {
  std::vector<std::string> big = {Counts(70, 0)};
  for (int i = 0; i < 70; ++i) big.push_back(AtomLine(i, 0, 0, "C"));
  big.push_back("M  END");
  const std::string file = Mol("big", big) + "$$$$\n" + Mol("small", {Counts(1, 0), AtomLine(0, 0, 0, "N"), "M  END"}) + "$$$$\n";
  TTextFile f;
  AssignFile(f, Write(file, "two.sdf"));
  Reset(f);
  TCTab t(nullptr);
  TPropArray props;
  EXPECT_FALSE(t.ReadFromMDLSDFile(f, props));
  EXPECT_TRUE(t.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(t.StrucName(), "small");
  EXPECT_EQ(t.GetAtNum(1), 7);
  EXPECT_TRUE(Eof(f));
  CloseFile(f);
}

// ---- the suite's text blocks

TEST_F(CTabReadFile, ContabBlock) {
  // Lines: 1 name line + 2 per atom. Methanol's C and O with a single bond.
  const std::string text =
      "some text before\n"
      "/CONTAB 5 2\n"
      " methanol\n"
      "1 6 12 0 0 1.5 2.5 0\n 1 2 1\n"
      "2 8 16 3 -1 2.5 2.5 0.25 1 1\n 1\n"
      "trailing\n";
  TCTab t(nullptr);
  ASSERT_TRUE(ReadWith(text, [&](TTextFile& f) { return t.ReadFromClearTextFile(f); }));
  EXPECT_EQ(t.StrucName(), "methanol");
  ASSERT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(t.GetAtNum(2), 8);
  EXPECT_EQ(t.GetAtAttrib(2), 3);
  EXPECT_EQ(t.GetAtCharge(2), -1);
  EXPECT_FLOAT_EQ(t.GetCoords(1, 2), 2.5f);
  EXPECT_FLOAT_EQ(t.GetCoords(2, 3), 0.25f);
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.CheckConnect(2, 1), 1);
  // No keyword, or n of 0, leaves the table as it is.
  EXPECT_FALSE(ReadWith("/OTHER 1 1\n", [&](TTextFile& f) { return t.ReadFromClearTextFile(f); }));
  EXPECT_FALSE(ReadWith("/CONTAB\n0 0\n", [&](TTextFile& f) { return t.ReadFromClearTextFile(f); }));
  EXPECT_EQ(t.NAtoms(), 2);
  // The body alone.
  ASSERT_TRUE(ReadWith("3 1\n name\n1 7 14 0 1 0 0 0 0\n\n", [&](TTextFile& f) { return t.ReadConnTabBody(f); }));
  EXPECT_EQ(t.NAtoms(), 1);
  EXPECT_EQ(t.GetAtCharge(1), 1);
}

// Mended: a bond count above ten overran the ten bond slots, and partners above 63 entered bonds
// to no atom. Such a record is refused: the result is false and the atoms before it stay.
TEST_F(CTabReadFile, ContabRefusesRecordsThatDoNotFit) {
  const std::vector<std::string> bad = {
      "1 6 12 0 0 0 0 0 11 2 2 2 2 2 2 2 2 2 2 2 1 1 1 1 1 1 1 1 1 1 1",  // 11 bonds
      "1 6 12 0 0 0 0 0 1 64 1",                                          // partner 64
      "1 6 12 0 0 0 0 0 1 3 1",                                           // partner beyond c
      "1 6 12 0 0 0 0 0 1 2 9",                                           // type 9
      "1 6 12 0 0 0 0 0 -1",
      "1 300 12 0 0 0 0 0 0",                                             // no such element
      "1 6 12 0 200 0 0 0 0",                                             // charge beyond a byte
      "1 6 x",
  };
  for (const std::string& rec : bad) {
    const std::string text = "/CONTAB\n5 2\n n\n2 8 16 0 0 0 0 0 1 2 1\n" + rec + "\n";
    TCTab t(nullptr);
    EXPECT_FALSE(ReadWith(text, [&](TTextFile& f) { return t.ReadFromClearTextFile(f); })) << rec;
    EXPECT_EQ(t.NAtoms(), 1) << rec;
    EXPECT_EQ(t.GetNBonds(1), 0) << rec;  // its bond to the refused atom goes too
  }
}

// A block that ends early keeps no bond to an atom it never read.
TEST_F(CTabReadFile, ContabEndingEarlyDropsBondsToMissingAtoms) {
  const std::string text = "/CONTAB\n7 3\n n\n1 6 12 0 0 0 0 0 2 2 3 1 1\n2 6 12 0 0 0 0 0 1 1 1\n3 6 x\n";
  TCTab t(nullptr);
  EXPECT_FALSE(ReadWith(text, [&](TTextFile& f) { return t.ReadFromClearTextFile(f); }));
  ASSERT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(Partners(t, 1), std::vector<int>{2});
}

TEST_F(CTabReadFile, CtabgBlock) {
  // Lines: n - c name lines; atoms with eight partner and eight type slots.
  const std::string text =
      "/CTABG\n"
      "4 2\n"
      " water\n"
      " ion\n"
      "8 16 0 0 10 20 0 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0\n"
      "1 2 0 0 30 40 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n";
  TCTab t(nullptr);
  ASSERT_TRUE(ReadWith(text, [&](TTextFile& f) { return t.ReadFromClearTextFileCTABG(f); }));
  EXPECT_EQ(t.StrucName(), "waterion");
  ASSERT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(t.GetAtWeight(2), 2);
  EXPECT_EQ(Partners(t, 1), std::vector<int>{2});  // the gap before the partner is closed
  EXPECT_EQ(t.CheckConnect(2, 1), 1);
  EXPECT_FLOAT_EQ(t.GetCoords(2, 2), 40);
  EXPECT_FALSE(ReadWith("/CTABG\n2 1\n n\n6 12 0 0 0 0 9 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n",
                        [&](TTextFile& f) { return t.ReadFromClearTextFileCTABG(f); }));
  EXPECT_FALSE(ReadWith("/CONTAB 2 1\n", [&](TTextFile& f) { return t.ReadFromClearTextFileCTABG(f); }));
}

// ---- writers

std::unique_ptr<TCTab> Sample() {
  auto t = MakeTable({{6, 0, 10, 20, 0}, {7, 1, 30, 20, 0}, {8, -1, 50, 25, 1.5f, 0, 18}, {1, 0, 5, 5, 0, 0, 2},
                      {17, 0, 60, 60, 0, 0, 37}},
                     {{1, 2, 1}, {2, 3, 2}, {1, 4, 1}, {3, 5, 4}});
  t->SetStrucName("sample, with a comma");
  return t;
}

TEST_F(CTabReadFile, MolfileWriterReadsBack) {
  auto t = Sample();
  const std::string path = Dir.Dir() + "out.mol";
  TTextFile f;
  AssignFile(f, path);
  Rewrite(f);
  t->WriteToMDLMolFile(f, "QU", "quortest", 42, "a comment");
  CloseFile(f);
  TCTab back(nullptr);
  ASSERT_TRUE(ReadMolFile(back, path));
  EXPECT_EQ(back.StrucName(), t->StrucName());
  for (int i = 1; i <= t->NAtoms(); ++i) {
    EXPECT_EQ(back.GetAtNum(i), t->GetAtNum(i));
    EXPECT_EQ(back.GetAtCharge(i), t->GetAtCharge(i));
    EXPECT_EQ(back.GetAtWeight(i), t->GetAtWeight(i) != 0 ? t->GetAtWeight(i) : IntAtWeight(t->GetAtNum(i)));
  }
  EXPECT_EQ(Bonds(back), Bonds(*t));
  // Coordinates come back scaled by the reader's rule, the shape kept.
  EXPECT_EQ(back.GetCoords(1, 1), 73);  // (10 - 5) x 800 / 55, the x range 5..60 giving the larger factor
  // The stream writer gives the same block.
  TMemoryStream s;
  t->WriteToMDLCTabStream(&s);
  s.SetPosition(0);
  TCTab fromStream(nullptr);
  ASSERT_TRUE(fromStream.ReadFromMDLCTabStream(&s));
  EXPECT_EQ(Bonds(fromStream), Bonds(*t));
  EXPECT_EQ(fromStream.GetAtCharge(3), -1);
}

TEST_F(CTabReadFile, ContabWriterReadsBack) {
  auto t = Sample();
  t->SetAtAttrib(2, 7);
  t->SetCoords(1, 1, 0.1);
  const std::string path = Dir.Dir() + "out.txt";
  TTextFile f;
  AssignFile(f, path);
  Rewrite(f);
  t->WriteToClearTextFile(f);
  CloseFile(f);
  TCTab back(nullptr);
  TTextFile in;
  AssignFile(in, path);
  Reset(in);
  ASSERT_TRUE(back.ReadFromClearTextFile(in));
  CloseFile(in);
  EXPECT_EQ(back.CompareWith(t.get()), 0);
}

// The molfiles we write, read by RDKit, give the molecules of RDKit's own files. Runs where
// Debian's python3-rdkit is installed.
TEST_F(CTabReadFile, RDKitReadsOurMolfiles) {
  if (std::system("/usr/bin/python3 -c 'import rdkit' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3-rdkit is not installed";
  std::string names;
  for (const Reference& r : LoadReferences()) {
    TCTab t(nullptr);
    ASSERT_TRUE(ReadMolFile(t, kData + r.Name + ".mol"));
    WriteFileBytes(Dir.Dir() + r.Name + ".mol", t.MDLMolText("QU", "quortest", 0, ""));
    names += " " + r.Name;
  }
  const std::string script = Dir.Dir() + "check.py";
  WriteFileBytes(script,
                 "import sys\n"
                 "from rdkit import Chem, RDLogger\n"
                 "RDLogger.DisableLog('rdApp.*')\n"
                 "bad = []\n"
                 "for n in sys.argv[3:]:\n"
                 "    a = Chem.MolFromMolFile(sys.argv[1] + n + '.mol', removeHs=False)\n"
                 "    b = Chem.MolFromMolFile(sys.argv[2] + n + '.mol', removeHs=False)\n"
                 "    if b is None or Chem.MolToSmiles(a) != Chem.MolToSmiles(b): bad.append(n)\n"
                 "print(' '.join(bad))\n"
                 "sys.exit(1 if bad else 0)\n");
  const std::string cmd = "/usr/bin/python3 " + script + " " + kData + " " + Dir.Dir() + names + " > " + Dir.Dir() + "bad.txt";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << FileContents(Dir.Dir() + "bad.txt");
}

}  // namespace
}  // namespace quor::test
