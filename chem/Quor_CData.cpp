// Element tables, CAS registry numbers and chemical name packing.
//
// Masses of the isotopes are from the atomic mass evaluation (AME) tables, rounded to six
// decimals; a few rows keep the older values this library has always quoted (Cl, Br, I, Tc).
// Chemical weights are the 1961 IUPAC values on the carbon-12 scale, left 0 for elements whose
// isotopic composition is not fixed.
#include "chem/Quor_CData.h"

#include <array>
#include <charconv>
#include <string_view>

namespace quor {
namespace {

// Rows are indexed by atomic number. A 0 in Chem or Vdw means that no value is held.
// OuterElectrons parses Config, so its subshells must be written as level digit, letter and count,
// and a core in brackets must be listed in kCores to be written out.
struct TElement {
  const char* Symbol;
  const char* Name;
  int Nominal;
  double Exact;
  double Chem;
  int Vdw;  // hundredths of an Angstrom
  const char* Config;
};

// Index 0 holds no element.
constexpr std::array<TElement, MaxAtomicNumber + 1> kElements = {{
    {"", "", 0, 0.0, 0.0, 0, ""},
    {"H", "hydrogen", 1, 1.007825, 1.00797, 120, "1s1"},
    {"He", "helium", 4, 4.002603, 4.0026, 0, "1s2"},
    {"Li", "litium", 7, 7.016004, 6.939, 0, "[He] 2s1"},
    {"Be", "beryllium", 9, 9.012182, 9.0122, 0, "[He] 2s2"},
    {"B", "boron", 11, 11.009305, 10.811, 98, "[He] 2s2 2p1"},
    {"C", "carbon", 12, 12.0, 12.01115, 180, "[He] 2s2 2p2"},
    {"N", "nitrogen", 14, 14.003074, 14.0067, 150, "[He] 2s2 2p3"},
    {"O", "oxygen", 16, 15.994915, 15.9994, 140, "[He] 2s2 2p4"},
    {"F", "flourine", 19, 18.998403, 18.9984, 135, "[He] 2s2 2p5"},
    {"Ne", "neon", 20, 19.992440, 20.183, 0, "[He] 2s2 2p6"},
    {"Na", "sodium", 23, 22.989770, 22.9898, 0, "[Ne] 3s1"},
    {"Mg", "magnesium", 24, 23.985042, 24.312, 0, "[Ne] 3s2"},
    {"Al", "aluminum", 27, 26.981538, 26.9815, 0, "[Ne] 3s2 3p1"},
    {"Si", "silicon", 28, 27.976927, 28.086, 138, "[Ne] 3s2 3p2"},
    {"P", "phosphorus", 31, 30.973762, 30.9738, 190, "[Ne] 3s2 3p3"},
    {"S", "sulfur", 32, 31.972071, 32.064, 185, "[Ne] 3s2 3p4"},
    {"Cl", "chlorine", 35, 34.968854, 35.453, 180, "[Ne] 3s2 3p5"},
    {"Ar", "argon", 40, 39.962383, 39.948, 0, "[Ne] 3s2 3p6"},
    {"K", "potassium", 39, 38.963707, 39.102, 0, "[Ar] 4s1"},
    {"Ca", "calcium", 40, 39.962591, 40.08, 0, "[Ar] 4s2"},
    {"Sc", "scandium", 45, 44.955910, 44.956, 0, "[Ar] 3d1 4s2"},
    {"Ti", "titanium", 48, 47.947947, 47.90, 0, "[Ar] 3d2 4s2"},
    {"V", "vanadin", 51, 50.943964, 50.942, 0, "[Ar] 3d3 4s2"},
    {"Cr", "chromium", 52, 51.940512, 51.996, 0, "[Ar] 3d5 4s1"},
    {"Mn", "manganese", 55, 54.938050, 54.9380, 0, "[Ar] 3d5 4s2"},
    {"Fe", "iron", 56, 55.934942, 55.847, 0, "[Ar] 3d6 4s2"},
    {"Co", "cobalt", 59, 58.933200, 58.9332, 0, "[Ar] 3d7 4s2"},
    {"Ni", "nickel", 58, 57.935348, 58.71, 0, "[Ar] 3d8 4s2"},
    {"Cu", "copper", 63, 62.929601, 63.54, 0, "[Ar] 3d10 4s1"},
    {"Zn", "zinc", 64, 63.929147, 65.37, 0, "[Ar] 3d10 4s2"},
    {"Ga", "gallium", 69, 68.925581, 69.72, 0, "[Ar] 3d10 4s2 4p1"},
    {"Ge", "germanium", 74, 73.921178, 72.59, 0, "[Ar] 3d10 4s2 4p2"},
    {"As", "arsenic", 75, 74.921596, 74.9216, 200, "[Ar] 3d10 4s2 4p3"},
    {"Se", "selenium", 80, 79.916522, 78.96, 200, "[Ar] 3d10 4s2 4p4"},
    {"Br", "bromine", 79, 78.918332, 79.909, 195, "[Ar] 3d10 4s2 4p5"},
    {"Kr", "krypton", 84, 83.911507, 83.80, 0, "[Ar] 3d10 4s2 4p6"},
    {"Rb", "rubidium", 85, 84.911789, 85.47, 0, "[Kr] 5s1"},
    {"Sr", "strontium", 88, 87.905614, 87.62, 0, "[Kr] 5s2"},
    {"Y", "yttrium", 89, 88.905848, 88.905, 0, "[Kr] 4d1 5s2"},
    {"Zr", "zirconium", 90, 89.904704, 91.22, 0, "[Kr] 4d2 5s2"},
    {"Nb", "niobium", 93, 92.906378, 92.906, 0, "[Kr] 4d4 5s1"},
    {"Mo", "molybdenum", 98, 97.905408, 95.94, 0, "[Kr] 4d5 5s1"},
    {"Tc", "technetium", 97, 96.905, 0.0, 0, "[Kr] 4d5 5s2"},
    {"Ru", "ruthenium", 102, 101.904350, 101.07, 0, "[Kr] 4d7 5s1"},
    {"Rh", "rhodium", 103, 102.905504, 102.905, 0, "[Kr] 4d8 5s1"},
    {"Pd", "palladium", 106, 105.903483, 106.4, 0, "[Kr] 4d10"},
    {"Ag", "silver", 107, 106.905093, 107.870, 0, "[Kr] 4d10 5s1"},
    {"Cd", "cadmium", 114, 113.903358, 112.40, 0, "[Kr] 4d10 5s2"},
    {"In", "indium", 115, 114.903878, 114.82, 0, "[Kr] 4d10 5s2 5p1"},
    {"Sn", "tin", 120, 119.902197, 118.69, 0, "[Kr] 4d10 5s2 5p2"},
    {"Sb", "antimony", 121, 120.903818, 121.75, 220, "[Kr] 4d10 5s2 5p3"},
    {"Te", "tellurium", 130, 129.906223, 127.60, 220, "[Kr] 4d10 5s2 5p4"},
    {"I", "iodine", 127, 126.904476, 126.9044, 215, "[Kr] 4d10 5s2 5p5"},
    {"Xe", "xenon", 132, 131.904154, 131.30, 0, "[Kr] 4d10 5s2 5p6"},
    {"Cs", "cesium", 133, 132.905447, 132.905, 0, "[Xe] 6s1"},
    {"Ba", "barium", 138, 137.905241, 137.34, 0, "[Xe] 6s2"},
    {"La", "lanthanum", 139, 138.906348, 138.91, 0, "[Xe] 5d1 6s2"},
    {"Ce", "cerium", 140, 139.905434, 140.12, 0, "[Xe] 4f1 5d1 6s2"},
    {"Pr", "praseodymium", 141, 140.907648, 140.907, 0, "[Xe] 4f3 6s2"},
    {"Nd", "neodymium", 142, 141.907719, 144.24, 0, "[Xe] 4f4 6s2"},
    {"Pm", "prometium", 145, 144.912744, 0.0, 0, "[Xe] 4f5 6s2"},
    {"Sm", "samarium", 152, 151.919728, 150.35, 0, "[Xe] 4f6 6s2"},
    {"Eu", "europium", 153, 152.921226, 151.96, 0, "[Xe] 4f7 6s2"},
    {"Gd", "gadolinium", 158, 157.924101, 157.25, 0, "[Xe] 4f7 5d1 6s2"},
    {"Tb", "terbium", 159, 158.925343, 158.924, 0, "[Xe] 4f9 6s2"},
    {"Dy", "dysprosium", 164, 163.929171, 162.50, 0, "[Xe] 4f10 6s2"},
    {"Ho", "holmium", 165, 164.930319, 164.930, 0, "[Xe] 4f11 6s2"},
    {"Er", "erbium", 166, 165.930290, 167.26, 0, "[Xe] 4f12 6s2"},
    {"Tm", "thulium", 169, 168.934211, 168.934, 0, "[Xe] 4f13 6s2"},
    {"Yb", "ytterbium", 174, 173.938858, 173.04, 0, "[Xe] 4f14 6s2"},
    {"Lu", "lutetium", 175, 174.940768, 174.97, 0, "[Xe] 4f14 5d1 6s2"},
    {"Hf", "hafnium", 180, 179.946549, 178.49, 0, "[Xe] 4f14 5d2 6s2"},
    {"Ta", "tantalum", 181, 180.947996, 180.948, 0, "[Xe] 4f14 5d3 6s2"},
    {"W", "tungsten", 184, 183.950933, 183.85, 0, "[Xe] 4f14 5d4 6s2"},
    {"Re", "rhenium", 187, 186.955751, 186.2, 0, "[Xe] 4f14 5d5 6s2"},
    {"Os", "osmium", 192, 191.961479, 190.2, 0, "[Xe] 4f14 5d6 6s2"},
    {"Ir", "iridium", 193, 192.962924, 192.2, 0, "[Xe] 4f14 5d7 6s2"},
    {"Pt", "platinum", 195, 194.964774, 195.09, 0, "[Xe] 4f14 5d9 6s1"},
    {"Au", "gold", 197, 196.966552, 196.967, 0, "[Xe] 4f14 5d10 6s1"},
    {"Hg", "mercury", 202, 201.970626, 200.59, 0, "[Xe] 4f14 5d10 6s2"},
    {"Tl", "thallium", 205, 204.974412, 204.37, 0, "[Xe] 4f14 5d10 6s2 6p1"},
    {"Pb", "lead", 208, 207.976636, 207.19, 0, "[Xe] 4f14 5d10 6s2 6p2"},
    {"Bi", "bismuth", 209, 208.980383, 208.980, 0, "[Xe] 4f14 5d10 6s2 6p3"},
    {"Po", "polonium", 209, 208.982416, 0.0, 0, "[Xe] 4f14 5d10 6s2 6p4"},
    {"At", "astatine", 210, 209.987131, 0.0, 0, "[Xe] 4f14 5d10 6s2 6p5"},
    {"Rn", "radon", 222, 222.017570, 0.0, 0, "[Xe] 4f14 5d10 6s2 6p6"},
    {"Fr", "francium", 223, 223.019731, 0.0, 0, "[Rn] 7s1"},
    {"Ra", "radium", 226, 226.025403, 0.0, 0, "[Rn] 7s2"},
    {"Ac", "actinum", 227, 227.027747, 0.0, 0, "[Rn] 6d1 7s2"},
    {"Th", "thorium", 232, 232.038050, 232.038, 0, "[Rn] 6d2 7s2"},
    {"Pa", "protactinium", 231, 231.035879, 0.0, 0, "[Rn] 5f2 6d1 7s2"},
    {"U", "uranium", 238, 238.050783, 238.03, 0, "[Rn] 5f3 6d1 7s2"},
    {"Np", "neptunium", 237, 237.048167, 0.0, 0, "[Rn] 5f4 6d1 7s2"},
    {"Pu", "plutonium", 244, 244.064198, 0.0, 0, "[Rn] 5f6 7s2"},
    {"Am", "americium", 243, 243.061373, 0.0, 0, "[Rn] 5f7 7s2"},
    {"Cm", "curium", 247, 247.070347, 0.0, 0, "[Rn] 5f7 6d1 7s2"},
    {"Bk", "berkelium", 247, 247.070299, 0.0, 0, "[Rn] 5f9 7s2"},
    {"Cf", "californium", 251, 251.079580, 0.0, 0, "[Rn] 5f10 7s2"},
    {"Es", "einsteinium", 252, 252.082970, 0.0, 0, "[Rn] 5f11 7s2"},
    {"Fm", "fermium", 257, 257.095099, 0.0, 0, "[Rn] 5f12 7s2"},
    {"Md", "mendelevium", 258, 258.098425, 0.0, 0, "[Rn] 5f13 7s2"},
    {"No", "nobelium", 259, 259.101024, 0.0, 0, "[Rn] 5f14 7s2"},
    {"Lr", "lawrencium", 256, 256.098760, 0.0, 0, "[Rn] 5f14 6d1 7s2"},
}};

constexpr bool Valid(int AtNum) { return AtNum >= 1 && AtNum <= MaxAtomicNumber; }

// std::strlen cannot be relied on in constant expressions, and the tables below are computed and
// checked while compiling. S must not be null.
constexpr size_t Length(const char* S) {
  size_t n = 0;
  while (S[n] != 0) ++n;
  return n;
}

// The rows of the periodic table as atomic numbers, 18 per row, 0 for an empty cell.
constexpr std::array<uint8_t, 18 * 9> MakeGrid() {
  // Zero-filled first, so cells that no put reaches stay empty; PerSysCoord never searches for 0.
  std::array<uint8_t, 18 * 9> g{};
  auto put = [&g](int row, int col, int z) { g[static_cast<size_t>(row * 18 + col)] = static_cast<uint8_t>(z); };
  put(0, 0, 1);
  put(0, 17, 2);
  for (int p = 0; p < 2; ++p) {
    // Rows 1 and 2 have two cells on the left and six on the right. For p = 0 they take 3, 4 and
    // then 5 (column 12) to 10 (column 17); for p = 1, 11, 12 and then 13 to 18.
    const int first = p == 0 ? 3 : 11;
    put(1 + p, 0, first);
    put(1 + p, 1, first + 1);
    for (int c = 12; c < 18; ++c) put(1 + p, c, first + 2 + (c - 12));
  }
  for (int c = 0; c < 18; ++c) {
    put(3, c, 19 + c);
    put(4, c, 37 + c);
  }
  put(5, 0, 55);
  put(5, 1, 56);
  put(5, 2, 57);
  // After 57 in column 2 the row goes on with 72, as 58 to 71 stand in row 7; column 17 ends at 72
  // + 14 = 86.
  for (int c = 3; c < 18; ++c) put(5, c, 72 + (c - 3));
  put(6, 0, 87);
  put(6, 1, 88);
  put(6, 2, 89);
  // Columns 4 to 17 take 58 to 71 and 90 to 103. The last put reaches MaxAtomicNumber, so a larger
  // maximum needs further cells here.
  for (int c = 4; c < 18; ++c) {
    put(7, c, 58 + (c - 4));
    put(8, c, 90 + (c - 4));
  }
  return g;
}
// Holds each atomic number from 1 to 103 exactly once, so the first hit of a search is the only
// one.
constexpr std::array<uint8_t, 18 * 9> kGrid = MakeGrid();

// Core must be exactly four characters, brackets included, since FullElectronConfig compares and
// cuts off that many.
struct TCore {
  const char* Core;
  const char* Expansion;
};
constexpr std::array<TCore, 6> kCores = {{
    {"[He]", "1s2"},
    {"[Ne]", "1s2 2s2 2p6"},
    {"[Ar]", "1s2 2s2 2p6 3s2 3p6"},
    {"[Kr]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6"},
    {"[Xe]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6"},
    {"[Rn]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6"},
}};

// Sums the electrons of the s and p subshells written in a configuration ("[Ar] 3d10 4s2 4p1"
// gives 3); the core in brackets is not counted.
constexpr uint8_t OuterElectrons(const char* Config) {
  int sum = 0;
  size_t i = 0;
  const size_t n = Length(Config);
  while (i < n) {
    if (Config[i] == '[') {
      while (i < n && Config[i] != ']') ++i;
      ++i;
      continue;
    }
    if (Config[i] >= '1' && Config[i] <= '9' && i + 1 < n &&
        (Config[i + 1] == 's' || Config[i + 1] == 'p' || Config[i + 1] == 'd' || Config[i + 1] == 'f')) {
      const bool counted = Config[i + 1] == 's' || Config[i + 1] == 'p';
      i += 2;
      // The count is read to its last digit for d and f as well, though it is not added, so that i
      // stands behind the whole subshell. In "[Xe] 4f14 5d10 6s2" the 14 and the 10 are read and
      // dropped, and only the 2 is summed.
      int count = 0;
      while (i < n && Config[i] >= '0' && Config[i] <= '9') count = count * 10 + (Config[i++] - '0');
      if (counted) sum += count;
      continue;
    }
    ++i;
  }
  return static_cast<uint8_t>(sum);
}

constexpr std::array<uint8_t, MaxAtomicNumber + 1> MakeOuter() {
  std::array<uint8_t, MaxAtomicNumber + 1> t{};
  for (int z = 1; z <= MaxAtomicNumber; ++z)
    t[static_cast<size_t>(z)] = OuterElectrons(kElements[static_cast<size_t>(z)].Config);
  return t;
}
constexpr std::array<uint8_t, MaxAtomicNumber + 1> kOuter = MakeOuter();
// Spot checks of the parser: 10 adds s and p (2 + 6), 21 and 58 must ignore d and f electrons, and
// 46 has d electrons only, which gives 0. An edit that shifts one of these results stops the
// build.
static_assert(kOuter[1] == 1 && kOuter[6] == 4 && kOuter[10] == 8 && kOuter[21] == 2 &&
              kOuter[24] == 1 && kOuter[46] == 0 && kOuter[31] == 3 && kOuter[58] == 2);

// Frequent fragments of chemical names, longest first; entry i is written as byte 128 + i.
constexpr std::array<const char*, 128> kFragments = {
    // seven letters
    "hydroxy", "methoxy", "benzene", "phenoxy", "carboxy", "acetate", "sulfate", "nitrate",
    "bromide", "chlorid", "pyridin", "propion", "naphtha", "cyclohe", "thiophe", "anthrac",
    // six
    "methyl", "phenyl", "chloro", "fluoro", "propyl", "benzyl", "acetyl", "sulfon", "phosph",
    "nitril", "ethoxy", "pentyl", "pyrrol", "indole", "purine", "glycol", "acetic", "formyl",
    "alanin", "cyanid", "carbon", "oxazol", "thiazo", "triazo",
    // five
    "ethyl", "butyl", "amino", "amine", "amide", "oxide", "nitro", "cyclo", "bromo", "hydro",
    "ethan", "propa", "butan", "octyl", "nonyl", "decyl", "hexyl", "ester", "ether", "ylene",
    "imide", "imino", "azole", "azine", "dione", "thiol", "sulfo", "amido", "oxime", "quino",
    // four
    "meth", "prop", "pent", "hept", "iodo", "hexa", "tetr", "octa", "nona", "deca", "chlo",
    "fluo", "brom", "phen", "benz", "acet", "acid", "carb", "oxyl", "enyl", "ynyl", "anol",
    "anal", "thio", "sulf", "phos", "nitr", "tert",
    // three
    "eth", "but", "ane", "ene", "yne", "one", "ate", "ide", "ine", "ium", "oxy", "tri", "bis",
    "iso", "neo", "cis", "yl)", "ol)", "ano", "ino",
    // two
    "yl", "di", "al", "ol", "an", "en", "in", "on", "er", "ic"};

// Checks what the packing relies on. Lengths may not grow from entry to entry, so that methyl is
// tried before meth, eth and yl, which it contains. The start value 7 is also the longest length
// allowed.
constexpr bool FragmentsWellFormed() {
  size_t last = 7;
  for (const char* f : kFragments) {
    // With fewer than 128 entries the rest of the table would be null pointers, and reading one
    // here would stop the compilation. Two letters are the minimum, as replacing a single one
    // would save nothing.
    const size_t n = Length(f);
    if (n < 2 || n > last) return false;
    for (size_t i = 0; i < n; ++i)
      if (static_cast<unsigned char>(f[i]) >= 127 || (f[i] >= 'A' && f[i] <= 'Z')) return false;
    last = n;
  }
  return true;
}
static_assert(FragmentsWellFormed(), "fragments must be lower-case ASCII, longest first");

// Lies directly below the first fragment code, 128, so it cannot be mistaken for one, and it is
// positive even where char is signed.
constexpr char kEscape = 0x7F;

}  // namespace

std::string CElemSymb(int AtNum) { return Valid(AtNum) ? kElements[static_cast<size_t>(AtNum)].Symbol : ""; }

std::string CElemName(int AtNum) { return Valid(AtNum) ? kElements[static_cast<size_t>(AtNum)].Name : ""; }

int AtomicNumber(const std::string& Symbol) {
  if (Symbol.empty() || Symbol.size() > 3) return 0;
  for (int z = 1; z <= MaxAtomicNumber; ++z)
    if (Symbol == kElements[static_cast<size_t>(z)].Symbol) return z;
  return 0;
}

int IntAtWeight(int AtNum) { return Valid(AtNum) ? kElements[static_cast<size_t>(AtNum)].Nominal : 0; }

double ExactAtWeight(int AtNum) { return Valid(AtNum) ? kElements[static_cast<size_t>(AtNum)].Exact : 0; }

double ChemAtWeight(int AtNum) { return Valid(AtNum) ? kElements[static_cast<size_t>(AtNum)].Chem : 0; }

double VDWRadius(int AtNum) {
  // Iodine, 53, is the last row with a radius, so a radius entered for a heavier element stays
  // hidden until this limit is raised.
  if (AtNum < 1 || AtNum > 53) return 0;
  return kElements[static_cast<size_t>(AtNum)].Vdw * 0.01;
}

uint8_t NumOuterElectrons(int AtNum) { return Valid(AtNum) ? kOuter[static_cast<size_t>(AtNum)] : 0; }

std::string ShortElectronConfig(int AtNum) {
  return Valid(AtNum) ? kElements[static_cast<size_t>(AtNum)].Config : "";
}

std::string FullElectronConfig(int AtNum) {
  std::string s = ShortElectronConfig(AtNum);
  // "[He] 2s1" matches the first core and becomes "1s2" plus " 2s1"; the blank behind the bracket
  // is kept as the separator. Hydrogen, helium and the empty text of an invalid number match no
  // core and are returned as they are.
  for (const TCore& c : kCores)
    if (s.compare(0, 4, c.Core) == 0) return c.Expansion + s.substr(4);
  return s;
}

void PerSysCoord(int AtNum, int& Column, int& Row) {
  // Set before the check so that the caller gets defined values in every case. Hydrogen's own
  // place is 0, 0 too, so the result alone does not tell it from an unknown number.
  Column = 0;
  Row = 0;
  if (!Valid(AtNum)) return;
  // The cell index holds both coordinates: iron, 26, is found at 61, which is column 61 % 18 = 7
  // and row 61 / 18 = 3.
  for (size_t i = 0; i < kGrid.size(); ++i)
    if (kGrid[i] == AtNum) {
      Column = static_cast<int>(i % 18);
      Row = static_cast<int>(i / 18);
      return;
    }
}

bool CheckCASNr(int64_t Number) {
  if (Number < 0) return false;
  // The digits before the check digit are weighted 1, 2, 3 and so on from right to left. For
  // 7732185 the sum is 8*1 + 1*2 + 2*3 + 3*4 + 7*5 + 7*6 = 105, and 105 % 10 = 5 agrees. Zero
  // passes, with an empty sum.
  const int64_t check = Number % 10;
  int64_t rest = Number / 10;
  int64_t sum = 0;
  for (int64_t weight = 1; rest > 0; ++weight, rest /= 10) sum += weight * (rest % 10);
  return sum % 10 == check;
}

std::string FormatCASNr(int64_t Number) {
  if (Number < 0) return "";
  std::string s = std::to_string(Number);
  // Four digits are the least that leave one in front of the first dash: 0 becomes 0000 and then
  // 0-00-0. This also keeps both insert positions below from running under zero.
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  // The dash before the check digit goes in first, and the second position counts that dash:
  // 7732185 becomes 773218-5, now eight characters, and the insert at 8 - 4 gives 7732-18-5.
  s.insert(s.size() - 1, "-");
  s.insert(s.size() - 4, "-");
  return s;
}

bool ConvertStrToCASNr(const std::string& Text, int64_t& Number) {
  size_t b = 0, e = Text.size();
  while (b < e && Text[b] == ' ') ++b;
  while (e > b && Text[e - 1] == ' ') --e;
  const std::string_view s(Text.data() + b, e - b);
  size_t dashes = 0, first = 0, second = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '-') {
      if (dashes == 0) first = i;
      if (dashes == 1) second = i;
      ++dashes;
    }
  // Demands exactly two characters between the dashes and one after the second. For 7732-18-5 the
  // dashes are at 4 and 7 and the size is 9, so 7 = 4 + 3 and 7 + 2 = 9.
  if (dashes != 2 || second != first + 3 || second + 2 != s.size()) return false;
  std::string digits;
  digits.reserve(s.size());
  for (char c : s)
    if (c != '-') digits += c;
  // Digits only: a sign or blank inside is no registry number; 18 digits always fit.
  if (digits.size() > 18) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  int64_t v = 0;
  // The result code can be ignored: there are at least three characters, all of them digits, and
  // eighteen digits stay below the 64-bit limit.
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // Assigned before the check digit is tested, so a well-formed text with a wrong check digit
  // changes Number and still returns false.
  Number = v;
  return CheckCASNr(v);
}

std::string CompressChemName(const std::string& Name) {
  // Plain ASCII runs are packed; other bytes are escaped so no fragment can match across them.
  std::string s;
  s.reserve(Name.size() * 2);
  for (char c : Name) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 127) {
      s += kEscape;
      s += c;
    } else {
      s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  // One pass over the whole text per fragment, in table order. For methylamine entry 16, methyl,
  // gives byte 144 plus amine, and entry 43, amine, leaves the two bytes 144 and 171. Reordering
  // the table changes the codes, so names packed earlier would unpack differently.
  for (size_t i = 0; i < kFragments.size(); ++i) {
    const std::string_view f = kFragments[i];
    const char code = static_cast<char>(128 + i);
    std::string out;
    out.reserve(s.size());
    size_t p = 0;
    while (p < s.size()) {
      // An escaped pair is copied whole, as its second byte belongs to the name and may look like
      // a code or another escape.
      if (s[p] == kEscape && p + 1 < s.size()) {
        out.append(s, p, 2);
        p += 2;
      } else if (s.compare(p, f.size(), f) == 0) {
        out += code;
        p += f.size();
      } else {
        out += s[p++];
      }
    }
    s.swap(out);
  }
  return s;
}

std::string DeCompressChemName(const std::string& Packed) {
  std::string out;
  out.reserve(Packed.size() * 3);
  for (size_t p = 0; p < Packed.size(); ++p) {
    const auto u = static_cast<unsigned char>(Packed[p]);
    // Tested before the code range, and the next byte is taken over as it is, so escaped bytes
    // from 128 up are not expanded as fragments. An escape at the very end is dropped.
    if (Packed[p] == kEscape) {
      if (p + 1 < Packed.size()) out += Packed[++p];
    } else if (u >= 128) {
      // u is 128 to 255 here, so the index is 0 to 127 and stays inside the table for any input.
      out += kFragments[u - 128];
    } else {
      out += Packed[p];
    }
  }
  return out;
}

}  // namespace quor
