// Element data: the rows the tables must hold, the whole tables against RDKit's periodic table,
// the periodic grid, electron configurations, CAS registry numbers and the name packing.
#include "chem/Quor_CData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quor::test {
namespace {

struct ElementRow {
  int Z;
  const char* Symbol;
  const char* Name;
  int Nominal;
  double Exact;   // 0: not quoted
  double Chem;    // -1: not quoted
  double Vdw;     // Angstrom
  int Outer;
  const char* Config;
};

// Rows as the library has always quoted them (older weights on the carbon-12 scale, its own
// spellings of some names).
TEST(CData, QuotedRows) {
  const std::vector<ElementRow> rows = {
      {1, "H", "hydrogen", 1, 1.007825, 1.00797, 1.20, 1, "1s1"},
      {2, "He", "helium", 4, 0, -1, 0, 2, "1s2"},
      {3, "Li", "litium", 7, 0, -1, 0, 1, "[He] 2s1"},
      {6, "C", "carbon", 12, 12.0, 12.01115, 1.80, 4, "[He] 2s2 2p2"},
      {7, "N", "nitrogen", 14, 14.003074, 14.0067, 1.50, 5, "[He] 2s2 2p3"},
      {8, "O", "oxygen", 16, 15.994915, 15.9994, 1.40, 6, "[He] 2s2 2p4"},
      {9, "F", "flourine", 19, 0, -1, 1.35, 7, "[He] 2s2 2p5"},
      {10, "Ne", "neon", 20, 0, -1, 0, 8, "[He] 2s2 2p6"},
      {13, "Al", "aluminum", 27, 0, -1, 0, 3, "[Ne] 3s2 3p1"},
      {16, "S", "sulfur", 32, 0, 32.064, 1.85, 6, "[Ne] 3s2 3p4"},
      {17, "Cl", "chlorine", 35, 34.968854, 35.453, 1.80, 7, "[Ne] 3s2 3p5"},
      {21, "Sc", "scandium", 45, 0, -1, 0, 2, "[Ar] 3d1 4s2"},
      {23, "V", "vanadin", 51, 0, -1, 0, 2, "[Ar] 3d3 4s2"},
      {24, "Cr", "chromium", 52, 0, -1, 0, 1, "[Ar] 3d5 4s1"},
      {28, "Ni", "nickel", 58, 0, -1, 0, 2, "[Ar] 3d8 4s2"},
      {29, "Cu", "copper", 63, 0, -1, 0, 1, "[Ar] 3d10 4s1"},
      {30, "Zn", "zinc", 64, 0, -1, 0, 2, "[Ar] 3d10 4s2"},
      {31, "Ga", "gallium", 69, 0, -1, 0, 3, "[Ar] 3d10 4s2 4p1"},
      {35, "Br", "bromine", 79, 78.918332, 79.909, 1.95, 7, "[Ar] 3d10 4s2 4p5"},
      {42, "Mo", "molybdenum", 98, 0, -1, 0, 1, "[Kr] 4d5 5s1"},
      {43, "Tc", "technetium", 97, 96.905, 0.0, 0, 2, "[Kr] 4d5 5s2"},
      {46, "Pd", "palladium", 106, 0, -1, 0, 0, "[Kr] 4d10"},
      {48, "Cd", "cadmium", 114, 0, -1, 0, 2, "[Kr] 4d10 5s2"},
      {50, "Sn", "tin", 120, 0, -1, 0, 4, "[Kr] 4d10 5s2 5p2"},
      {52, "Te", "tellurium", 130, 0, -1, 2.20, 6, "[Kr] 4d10 5s2 5p4"},
      {53, "I", "iodine", 127, 126.904476, -1, 2.15, 7, "[Kr] 4d10 5s2 5p5"},
      {55, "Cs", "cesium", 133, 0, -1, 0, 1, "[Xe] 6s1"},
      {58, "Ce", "cerium", 140, 0, -1, 0, 2, "[Xe] 4f1 5d1 6s2"},
      {61, "Pm", "prometium", 145, 0, 0.0, 0, 2, "[Xe] 4f5 6s2"},
      {74, "W", "tungsten", 184, 0, -1, 0, 2, "[Xe] 4f14 5d4 6s2"},
      {81, "Tl", "thallium", 205, 0, -1, 0, 3, "[Xe] 4f14 5d10 6s2 6p1"},
      {82, "Pb", "lead", 208, 0, -1, 0, 4, "[Xe] 4f14 5d10 6s2 6p2"},
      {89, "Ac", "actinum", 227, 0, 0.0, 0, 2, "[Rn] 6d1 7s2"},
      {92, "U", "uranium", 238, 0, -1, 0, 2, "[Rn] 5f3 6d1 7s2"},
      {103, "Lr", "lawrencium", 256, 0, 0.0, 0, 2, "[Rn] 5f14 6d1 7s2"},
  };
  for (const ElementRow& r : rows) {
    SCOPED_TRACE(r.Symbol);
    EXPECT_EQ(CElemSymb(r.Z), r.Symbol);
    EXPECT_EQ(CElemName(r.Z), r.Name);
    EXPECT_EQ(AtomicNumber(r.Symbol), r.Z);
    EXPECT_EQ(IntAtWeight(r.Z), r.Nominal);
    if (r.Exact != 0) {
      EXPECT_DOUBLE_EQ(ExactAtWeight(r.Z), r.Exact);
    }
    if (r.Chem >= 0) {
      EXPECT_DOUBLE_EQ(ChemAtWeight(r.Z), r.Chem);
    }
    EXPECT_DOUBLE_EQ(VDWRadius(r.Z), r.Vdw);
    EXPECT_EQ(NumOuterElectrons(r.Z), r.Outer);
    EXPECT_EQ(ShortElectronConfig(r.Z), r.Config);
  }
}

// Symbols, isotope masses and weights of all 103 elements against RDKit's periodic table
// (tests/chem/data/rdkit_elements.txt, written once by make_elements.py). The masses of our
// isotopes agree to 0.1 ppm (technetium keeps its quoted 96.905); the 1961 weights stay within
// 0.1 % of today's.
TEST(CData, WholeTableAgreesWithRDKit) {
  std::ifstream in(QUOR_SOURCE_DIR "/tests/chem/data/rdkit_elements.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    int z = 0, a = 0;
    std::string sym;
    double weight = 0, mass = 0;
    s >> z >> sym >> weight >> a >> mass;
    SCOPED_TRACE(sym);
    ++rows;
    EXPECT_EQ(CElemSymb(z), sym);
    EXPECT_EQ(AtomicNumber(sym), z);
    EXPECT_FALSE(CElemName(z).empty());
    // Our masses come from an older mass evaluation than RDKit's: they may differ by 0.1 ppm,
    // more for the short-lived technetium and lawrencium isotopes.
    const double tol = (z == 43 || z == 103) ? 2e-3 : std::max(1e-5, 1e-7 * mass);
    if (mass > 0) {
      EXPECT_NEAR(ExactAtWeight(z), mass, tol);
    }
    if (ChemAtWeight(z) != 0) {
      EXPECT_NEAR(ChemAtWeight(z), weight, weight * 1e-3);
    }
    int col = -1, row = -1;
    PerSysCoord(z, col, row);
    EXPECT_GE(col, 0);
    EXPECT_LE(col, 17);
  }
  EXPECT_EQ(rows, MaxAtomicNumber);
}

TEST(CData, OutsideTheTablesGivesNothing) {
  for (int z : {0, -1, 104, 1000}) {
    EXPECT_EQ(CElemSymb(z), "");
    EXPECT_EQ(CElemName(z), "");
    EXPECT_EQ(IntAtWeight(z), 0);
    EXPECT_EQ(ExactAtWeight(z), 0);
    EXPECT_EQ(ChemAtWeight(z), 0);
    EXPECT_EQ(NumOuterElectrons(z), 0);
    EXPECT_EQ(ShortElectronConfig(z), "");
    EXPECT_EQ(FullElectronConfig(z), "");
  }
  EXPECT_EQ(VDWRadius(54), 0);  // xenon is an element, but beyond the radius table
  EXPECT_EQ(ChemAtWeight(43), 0.0);
  EXPECT_DOUBLE_EQ(ExactAtWeight(43), 96.905);
}

TEST(CData, SymbolsMatchExactly) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"C", 6}, {"Cl", 17}, {"CL", 0}, {"cl", 0}, {"c", 0}, {"Xx", 0}, {"", 0}, {"Lr", 103},
      {"D", 0}, {"R#", 0}, {"Clx", 0}};
  for (const auto& [sym, z] : cases) EXPECT_EQ(AtomicNumber(sym), z) << sym;
}

TEST(CData, PeriodicGrid) {
  struct Cell {
    int Z, Col, Row;
  };
  const std::vector<Cell> cells = {
      {1, 0, 0},   {2, 17, 0},  {3, 0, 1},   {4, 1, 1},   {5, 12, 1}, {10, 17, 1}, {11, 0, 2},
      {18, 17, 2}, {19, 0, 3},  {36, 17, 3}, {37, 0, 4},  {54, 17, 4}, {55, 0, 5}, {57, 2, 5},
      {72, 3, 5},  {86, 17, 5}, {87, 0, 6},  {89, 2, 6},  {58, 4, 7}, {71, 17, 7}, {90, 4, 8},
      {103, 17, 8}, {0, 0, 0},  {104, 0, 0}};
  for (const Cell& c : cells) {
    int col = -1, row = -1;
    PerSysCoord(c.Z, col, row);
    EXPECT_EQ(col, c.Col) << c.Z;
    EXPECT_EQ(row, c.Row) << c.Z;
  }
  // Every element has a cell of its own.
  std::vector<int> seen(18 * 9, 0);
  for (int z = 1; z <= MaxAtomicNumber; ++z) {
    int col = 0, row = 0;
    PerSysCoord(z, col, row);
    EXPECT_EQ(++seen[static_cast<size_t>(row * 18 + col)], 1) << z;
  }
}

TEST(CData, FullConfigurationWritesTheCoreOut) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "1s1"},
      {2, "1s2"},
      {3, "1s2 2s1"},
      {26, "1s2 2s2 2p6 3s2 3p6 3d6 4s2"},
      {11, "1s2 2s2 2p6 3s1"},
      {46, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10"},
      {103, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6 5f14 6d1 7s2"}};
  for (const auto& [z, full] : cases) EXPECT_EQ(FullElectronConfig(z), full) << z;
  // The electrons written out add up to the atomic number.
  for (int z = 1; z <= MaxAtomicNumber; ++z) {
    const std::string s = FullElectronConfig(z);
    int sum = 0;
    std::istringstream in(s);
    std::string shell;
    while (in >> shell) sum += std::stoi(shell.substr(2));
    EXPECT_EQ(sum, z) << s;
    EXPECT_LE(ShortElectronConfig(z).size(), 22u);
  }
}

// Registry numbers of a published list (the CAS numbers printed on reagent labels); the check
// digit of each is right, and one changed digit makes it wrong.
TEST(CData, CASCheckDigits) {
  const std::vector<std::pair<const char*, int64_t>> known = {
      {"7732-18-5", 7732185},   {"64-17-5", 64175},     {"71-43-2", 71432},
      {"58-08-2", 58082},       {"67-64-1", 67641},     {"7647-14-5", 7647145},
      {"50-78-2", 50782},       {"74-82-8", 74828},     {"50-99-7", 50997},
      {"108-88-3", 108883},     {"67-66-3", 67663},     {"64-19-7", 64197},
      {"50-00-0", 50000},       {"7664-93-9", 7664939}, {"7664-41-7", 7664417},
      {"124-38-9", 124389},     {"7722-84-1", 7722841}, {"1333-74-0", 1333740},
      {"7440-44-0", 7440440},   {"7782-44-7", 7782447}};
  for (const auto& [text, number] : known) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(CheckCASNr(number));
    EXPECT_FALSE(CheckCASNr(number + (number % 10 == 9 ? -1 : 1)));
    EXPECT_EQ(FormatCASNr(number), text);
    int64_t n = -1;
    EXPECT_TRUE(ConvertStrToCASNr(text, n));
    EXPECT_EQ(n, number);
  }
  EXPECT_FALSE(CheckCASNr(7732186));
  EXPECT_TRUE(CheckCASNr(0));   // no digits before the check digit: only 0 is valid
  EXPECT_FALSE(CheckCASNr(5));
  EXPECT_FALSE(CheckCASNr(-7732185));
}

TEST(CData, CASTexts) {
  EXPECT_EQ(FormatCASNr(7732185), "7732-18-5");
  EXPECT_EQ(FormatCASNr(50), "0-05-0");
  EXPECT_EQ(FormatCASNr(123), "0-12-3");
  EXPECT_EQ(FormatCASNr(0), "0-00-0");
  EXPECT_EQ(FormatCASNr(-1), "");
  struct Case {
    const char* Text;
    bool Ok;
    int64_t Number;
  };
  const std::vector<Case> cases = {
      {"7732-18-5", true, 7732185}, {"  7732-18-5  ", true, 7732185}, {"7732185", false, -1},
      {"7732-185", false, -1},      {"7732-18-55", false, -1},        {"7732-18-6", false, 7732186},
      {"-00-0", true, 0},           {"77a2-18-5", false, -1},         {"7732--18-5", false, -1},
      {"", false, -1},              {"7732-1-85", false, -1},         {"+732-18-5", false, -1}};
  for (const Case& c : cases) {
    int64_t n = -1;
    EXPECT_EQ(ConvertStrToCASNr(c.Text, n), c.Ok) << c.Text;
    EXPECT_EQ(n, c.Number) << c.Text;
  }
}

// Mended: registry numbers now run past 2,147,484 in their first part, which overflowed 32 bits.
// Check digit by hand: 2147485-00 weighted from the right 0*1 + 0*2 + 5*3 + 8*4 + 4*5 + 7*6 +
// 4*7 + 1*8 + 2*9 = 163, so 3.
TEST(CData, CASNumbersBeyond32Bits) {
  int64_t n = 0;
  ASSERT_TRUE(ConvertStrToCASNr("2147485-00-3", n));
  EXPECT_EQ(n, 2147485003);
  EXPECT_TRUE(CheckCASNr(n));
  EXPECT_EQ(FormatCASNr(n), "2147485-00-3");
  EXPECT_FALSE(ConvertStrToCASNr("2147485-00-4", n));
  // More digits than 64 bits hold are no number.
  EXPECT_FALSE(ConvertStrToCASNr("99999999999999999999-00-0", n));
}

TEST(CData, NamePackingRoundTrip) {
  const std::vector<std::string> names = {
      "2-methylpropan-1-ol", "n,n-dimethylformamide", "hydroxybenzene", "acetylsalicylic acid",
      "1,3,7-trimethylpurine-2,6-dione", "sodium chloride", "x", "", "tert-butyl methyl ether",
      "4-(2-aminoethyl)benzene-1,2-diol"};
  for (const std::string& n : names) {
    const std::string packed = CompressChemName(n);
    EXPECT_EQ(DeCompressChemName(packed), n);
    EXPECT_LE(packed.size(), n.size());
  }
  // Frequent fragments become single bytes.
  EXPECT_EQ(CompressChemName("methyl").size(), 1u);
  EXPECT_LT(CompressChemName("2-methylpropan-1-ol").size(), 10u);
  // Capitals come back in lower case.
  EXPECT_EQ(DeCompressChemName(CompressChemName("Dimethyl SULFOXIDE")), "dimethyl sulfoxide");
}

// Mended: bytes of 128 and above were taken for fragment codes, so names in UTF-8 came back
// corrupted. They are now kept behind an escape byte and come back unchanged (only A-Z is
// lower-cased).
TEST(CData, NamePackingKeepsUtf8) {
  const std::vector<std::string> names = {"\xCE\xB1-tocopherol", "\xC3\x84thanol",
                                          "N-methyl-\xE2\x80\x93-ethylamine", "\x7F\x7F", "caf\xC3\xA9ine"};
  for (const std::string& n : names) {
    std::string lower = n;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(DeCompressChemName(CompressChemName(n)), lower);
  }
  // A fragment next to a multi-byte character is still packed.
  EXPECT_LT(CompressChemName("\xCE\xB1-methyl").size(), std::string("\xCE\xB1-methyl").size());
}

}  // namespace
}  // namespace quor::test
