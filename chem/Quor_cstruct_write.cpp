// Writers of the connection table: MDL V2000 connection tables and molfiles, and the suite's
// "CONTAB" block, each in the form its reader takes back.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/Quor_streams.h"
#include "chem/Quor_CData.h"
#include "chem/Quor_cstruct.h"
#include <ctime>

namespace quor {
namespace {

// printf's %N.Df without the locale: the decimal point is always ".".
std::string Fixed(double V, int Width, int Decimals) {
  // The buffer bounds the length of the number. Values passed through FitColumns need at most ten
  // characters with four decimals.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::fixed, Decimals);
  std::string s(buf, r.ptr);
  // Pads on the left and never cuts: 1.5 with width 10 and 4 decimals gives four blanks and
  // "1.5000", while a longer number would push the following columns to the right.
  if (static_cast<int>(s.size()) < Width) s.insert(0, static_cast<size_t>(Width) - s.size(), ' ');
  return s;
}

std::string Int(int64_t V, int Width) {
  std::string s = std::to_string(V);
  if (static_cast<int>(s.size()) < Width) s.insert(0, static_cast<size_t>(Width) - s.size(), ' ');
  return s;
}

// The shortest text that reads back as the same float.
std::string Shortest(float V) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::isfinite(V) ? V : 0.0f);
  return std::string(buf, r.ptr);
}

// A header line holds one line of at most 80 characters.
std::string HeaderLine(const std::string& S) {
  // The cut comes first; replacing each line break by one blank then keeps the length.
  std::string r = S.substr(0, 80);
  std::replace(r.begin(), r.end(), '\r', ' ');
  std::replace(r.begin(), r.end(), '\n', ' ');
  return r;
}

// Gives exactly Width characters, cut or filled with blanks, so that the fields after it start in
// fixed columns.
std::string Padded(const std::string& S, size_t Width) {
  std::string r = HeaderLine(S).substr(0, Width);
  r.resize(Width, ' ');
  return r;
}

// Coordinates that fit the ten columns of an atom line.
double FitColumns(float V) {
  if (!std::isfinite(V)) return 0;
  // Both limits take ten characters with four decimals. The clamp works on doubles because
  // 99999.9999 as a float rounds to 100000, which needs eleven.
  return std::clamp(static_cast<double>(V), -9999.9999, 99999.9999);
}

// The code is 4 minus the charge, from 3 down to -3. Neutral atoms and larger charges give 0; the
// CHG lines carry the value itself.
int ChargeCode(int Charge) {
  switch (Charge) {
    case 3: return 1;
    case 2: return 2;
    case 1: return 3;
    case -1: return 5;
    case -2: return 6;
    case -3: return 7;
    default: return 0;
  }
}

// Property lines of up to eight atom-value pairs each.
void PropertyLines(std::vector<std::string>& L, const char* Tag,
                   const std::vector<std::pair<int, int>>& Entries) {
  // Ten entries make two lines, with counts 8 and 2; no entries make no line.
  for (size_t b = 0; b < Entries.size(); b += 8) {
    const size_t n = std::min<size_t>(8, Entries.size() - b);
    std::string s = std::string("M  ") + Tag + Int(static_cast<int64_t>(n), 3);
    for (size_t k = b; k < b + n; ++k) s += " " + Int(Entries[k].first, 3) + " " + Int(Entries[k].second, 3);
    L.push_back(s);
  }
}

// MMDDYYHHmm of the local time, as the second header line has it.
std::string DateStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // Fills a local struct, where localtime would use storage shared between threads.
  localtime_r(&now, &t);
  char buf[64];
  // tm_mon counts from 0 and tm_year from 1900, hence the plus one and the remainder: 124 becomes
  // 24.
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d", t.tm_mon + 1, t.tm_mday, t.tm_year % 100,
                t.tm_hour, t.tm_min);
  return buf;
}

std::string Joined(const std::vector<std::string>& L) {
  std::string s;
  for (const std::string& l : L) {
    s += l;
    s += '\n';
  }
  return s;
}

}  // namespace

namespace {

// Builds the counts line, the atom lines, the bond lines and the properties in the order that
// V2000 fixes. The bonds are gathered first because their number stands in the counts line, ahead
// of the atoms.
std::vector<std::string> CTabLines(const TCTab& T) {
  struct TBond {
    int A, B, Type;
  };
  const int n = T.NAtoms();
  std::vector<TBond> bonds;
  for (int i = 1; i <= n; ++i)
    for (int s = 1; s <= MaxConn; ++s) {
      const int p = T.GetConnTo(i, s);
      // Empty slots, partners outside the table and bonds of an atom to itself are left out, so
      // each bond line names two different atoms of this table.
      if (p < 1 || p > n || p == i) continue;
      // Each bond once: from its lower end, or from the only end that lists it.
      if (p > i || T.CheckConnect(p, i) == 0) {
        const int t = T.GetTypConn(i, s);
        // A type outside 1 to 4 is written as a single bond.
        bonds.push_back({i, p, t >= 1 && t <= 4 ? t : 1});
      }
    }
  std::vector<std::string> L;
  L.push_back(Int(n, 3) + Int(static_cast<int64_t>(bonds.size()), 3) + "  0  0  0  0  0  0  0  0999 V2000");
  std::vector<std::pair<int, int>> charges, isotopes;
  for (int i = 1; i <= n; ++i) {
    const int z = T.GetAtNum(i);
    // An atomic number outside the element table gets the symbol "*", and the atom keeps its line
    // so that the bond numbers still fit.
    std::string sym = z >= 1 && z <= MaxAtomicNumber ? CElemSymb(z) : "*";
    sym.resize(3, ' ');
    // Charges in a CHG line run from -15 to 15.
    const int chg = std::clamp(T.GetAtCharge(i), -15, 15);
    if (chg != 0) charges.push_back({i, chg});
    const int w = T.GetAtWeight(i);
    // A weight is listed only where it differs from IntAtWeight of the element and fits the three
    // columns.
    if (z >= 1 && w != 0 && w != IntAtWeight(z) && w <= 999) isotopes.push_back({i, w});
    L.push_back(Fixed(FitColumns(static_cast<float>(T.GetCoords(i, 1))), 10, 4) +
                Fixed(FitColumns(static_cast<float>(T.GetCoords(i, 2))), 10, 4) +
                Fixed(FitColumns(static_cast<float>(T.GetCoords(i, 3))), 10, 4) + " " + sym + " 0" +
                Int(ChargeCode(chg), 3) + "  0  0  0  0  0  0  0  0  0  0");
  }
  for (const TBond& b : bonds) L.push_back(Int(b.A, 3) + Int(b.B, 3) + Int(b.Type, 3) + "  0  0  0  0");
  // Readers take the charges from the CHG lines over the codes in the atom lines, so a charge of
  // 4, coded as 0 there, is not lost.
  PropertyLines(L, "CHG", charges);
  PropertyLines(L, "ISO", isotopes);
  L.push_back("M  END");
  return L;
}

std::vector<std::string> MolLines(const TCTab& T, const std::string& User, const std::string& ProgName,
                                  int RegNum, const std::string& Comment) {
  std::vector<std::string> L;
  L.push_back(HeaderLine(T.StrucName()));
  // Fixed columns: 2 for the user, 8 for the program, 10 for the date and 2 for the dimension
  // code, 22 in all.
  std::string h = Padded(User, 2) + Padded(ProgName, 8) + DateStamp() + "2D";
  // The 24 blanks stand for the scaling factors and the energy, so the number ends in column 52.
  // It is capped to stay within its six columns.
  if (RegNum > 0) h += std::string(2 + 10 + 12, ' ') + Int(std::min(RegNum, 999999), 6);
  L.push_back(h);
  // Written even when empty, because readers expect the counts in the fourth line.
  L.push_back(HeaderLine(Comment));
  const std::vector<std::string> c = CTabLines(T);
  L.insert(L.end(), c.begin(), c.end());
  return L;
}

void WriteLines(TTextFile& F, const std::vector<std::string>& L) {
  for (const std::string& s : L) WriteLn(F, s);
}

void WriteLines(TStream* S, const std::vector<std::string>& L) {
  for (const std::string& s : L) WriteLnStream(S, s);
}

}  // namespace

std::string TCTab::MDLCTabText() const { return Joined(CTabLines(*this)); }

std::string TCTab::MDLMolText(const std::string& User, const std::string& ProgName, int RegNum,
                              const std::string& Comment) const {
  return Joined(MolLines(*this, User, ProgName, RegNum, Comment));
}

void TCTab::WriteToMDLCTabFile(TTextFile& OutFile) const { WriteLines(OutFile, CTabLines(*this)); }

void TCTab::WriteToMDLCTabStream(TStream* OutStream) const {
  if (OutStream != nullptr) WriteLines(OutStream, CTabLines(*this));
}

void TCTab::WriteToMDLMolFile(TTextFile& OutFile, const std::string& User, const std::string& ProgName,
                              int RegNum, const std::string& Comment) const {
  WriteLines(OutFile, MolLines(*this, User, ProgName, RegNum, Comment));
}

void TCTab::WriteToMDLMolStream(TStream* OutStream, const std::string& User, const std::string& ProgName,
                                int RegNum, const std::string& Comment) const {
  if (OutStream != nullptr) WriteLines(OutStream, MolLines(*this, User, ProgName, RegNum, Comment));
}

// "/CONTAB", the counts (lines, atoms), one name line, then two lines per atom: its values,
// and its bonds (count, partners, types).
std::string TCTab::ClearText() const {
  const int n = NAtoms();
  std::string name = FStrucName;
  // A line break inside the name would add a line and upset the line count written below.
  std::replace(name.begin(), name.end(), '\r', ' ');
  std::replace(name.begin(), name.end(), '\n', ' ');
  // The first count is the name line plus two lines per atom: three atoms give "7 3".
  std::string s = "/CONTAB \n" + std::to_string(1 + 2 * n) + " " + std::to_string(n) + "\n " + name + "\n";
  for (int i = 1; i <= n; ++i) {
    const CTElem& a = Atom(i);
    s += std::to_string(i) + " " + std::to_string(a.AtNum) + " " + std::to_string(a.AtWeight) + " " +
         std::to_string(a.Attrib) + " " + std::to_string(a.Charge) + " " + Shortest(a.Coords[0]) + " " +
         Shortest(a.Coords[1]) + " " + Shortest(a.Coords[2]);
    std::vector<std::pair<int, int>> b;
    for (int k = 0; k < MaxConn; ++k) {
      const int p = a.ConnTo[static_cast<size_t>(k)], t = a.TypConn[static_cast<size_t>(k)];
      // Unlike in the MDL form, a bond appears at each end that lists it. Slots without a valid
      // partner are dropped, so the count comes from b and not from the slots.
      if (p >= 1 && p <= n) b.push_back({p, t >= 1 && t <= 4 ? t : 1});
    }
    s += " " + std::to_string(b.size()) + "\n";
    // Partners first, then types in the same order: " 2 5 1 2" is a single bond to atom 2 and a
    // double bond to atom 5. Without bonds the line is empty but still written, which keeps two
    // lines per atom.
    for (const auto& e : b) s += " " + std::to_string(e.first);
    for (const auto& e : b) s += " " + std::to_string(e.second);
    s += "\n";
  }
  return s;
}

void TCTab::WriteToClearTextFile(TTextFile& OutFile) const {
  const std::string s = ClearText();
  size_t p = 0;
  while (p < s.size()) {
    // ClearText ends each line with a line feed, so the search always finds one. Without a last
    // one, e + 1 would wrap to 0 and the loop would start over.
    const size_t e = s.find('\n', p);
    WriteLn(OutFile, s.substr(p, e - p));
    p = e + 1;
  }
}

}  // namespace quor
