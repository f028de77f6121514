// Readers of the connection table: MDL V2000 connection tables, molfiles and SD records from
// text files and streams, and the suite's "CONTAB" and "CTABG" blocks.
//
// Input is untrusted: lines are cut at kMaxLine bytes (the rest of a longer line is skipped, so
// lines stay lines), tokens at kMaxToken, names at kMaxName, and every count read from the file
// is checked against the table's limits before it is used.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "base/Quor_stringl.h"
#include "chem/Quor_CData.h"
#include "chem/Quor_cstruct.h"
#include "platform/core/Codepage.h"
#include "platform/core/MathRtl.h"

namespace quor {
namespace {

constexpr size_t kMaxLine = 4096;
constexpr size_t kMaxToken = 64;
constexpr size_t kMaxName = 4096;
// Coordinates beyond this are nonsense; holding them back keeps the scaling finite.
constexpr double kMaxCoord = 1e9;

// Lines from a text file or a stream, with one line of look-back so that a reader can stop in
// front of a line it does not own.
class TLineSource {
 public:
  virtual ~TLineSource() = default;
  bool Next(std::string& Line) {
    if (has_back_) {
      Line.swap(back_);
      has_back_ = false;
      return true;
    }
    return Read(Line);
  }
  void PushBack(std::string Line) {
    back_ = std::move(Line);
    has_back_ = true;
  }
  bool AtEnd() { return !has_back_ && Exhausted(); }
  bool HasBack() const { return has_back_; }

 protected:
  virtual bool Read(std::string& Line) = 0;
  virtual bool Exhausted() = 0;

 private:
  std::string back_;
  bool has_back_ = false;
};

// One character read per byte: the file is asked whether a line end follows only behind a CR,
// to take the LF of a CR LF pair. A second CR there is an empty line of its own, handed out by
// the next call (one such line is lost if the reader stops right between the two).
class TFileLines : public TLineSource {
 public:
  explicit TFileLines(TTextFile& F) : f_(F) {}

 protected:
  bool Read(std::string& Line) override {
    Line.clear();
    if (pending_) {
      pending_ = false;
      AfterCR();
      return true;
    }
    if (f_.Eof()) return false;
    char c = 0;
    for (;;) {
      f_.ReadChar(c);
      if (c == '\n') return true;
      if (c == '\r') {
        AfterCR();
        return true;
      }
      if (c == kCtrlZ && f_.Eof()) return true;  // the last line, without a line end
      if (Line.size() < kMaxLine) Line += c;
    }
  }
  bool Exhausted() override { return !pending_ && f_.Eof(); }

 private:
  static constexpr char kCtrlZ = 26;
  void AfterCR() {
    if (!f_.Eoln() || f_.Eof()) return;
    char d = 0;
    f_.ReadChar(d);
    if (d == '\r') pending_ = true;
  }
  TTextFile& f_;
  bool pending_ = false;
};

// Reads the stream in blocks and gives back what it read beyond the last line it handed out
// when it goes, so the stream stands right behind the consumed text. Bytes are Windows-1252.
class TStreamLines : public TLineSource {
 public:
  explicit TStreamLines(TStream* S) : s_(S), start_(S->Position()) {}
  // A line handed back stays unread too.
  ~TStreamLines() override { s_->Seek(start_ + (HasBack() ? line_start_ : consumed_), soBeginning); }

 protected:
  bool Read(std::string& Line) override {
    Line.clear();
    if (!Fill()) return false;
    line_start_ = consumed_;
    bool high = false;
    while (Fill()) {
      const char c = Take();
      if (c == '\n') break;
      if (c == '\r') {
        if (Fill() && buf_[pos_] == '\n') Take();
        break;
      }
      if (static_cast<unsigned char>(c) >= 128) high = true;
      if (Line.size() < kMaxLine) Line += c;
    }
    if (high) Line = Cp1252ToUtf8(Line);
    return true;
  }
  bool Exhausted() override { return !Fill(); }

 private:
  char Take() {
    ++consumed_;
    return buf_[pos_++];
  }
  // True when at least one unread byte is buffered.
  bool Fill() {
    if (pos_ < buf_.size()) return true;
    if (eof_) return false;
    buf_.resize(8192);
    const int64_t n = s_->Read(buf_.data(), static_cast<int64_t>(buf_.size()));
    buf_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    pos_ = 0;
    if (n <= 0) eof_ = true;
    return !buf_.empty();
  }
  TStream* s_;
  int64_t start_;
  int64_t consumed_ = 0, line_start_ = 0;  // bytes handed out, and where the last line began
  std::string buf_;
  size_t pos_ = 0;
  bool eof_ = false;
};

std::string_view TrimField(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) S.remove_suffix(1);
  return S;
}

// Columns From..To (1-based, inclusive) of a line, as far as the line reaches.
std::string_view Columns(const std::string& Line, size_t From, size_t To) {
  if (From > Line.size()) return {};
  return std::string_view(Line).substr(From - 1, std::min(To, Line.size()) - From + 1);
}

// A whole field as an integer; anything else (empty, malformed, out of range) is 0.
int ParseInt(std::string_view S) {
  S = TrimField(S);
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(S.data(), S.data() + S.size(), v);
  if (r.ec != std::errc() || r.ptr != S.data() + S.size()) return 0;
  return v;
}

bool ParseReal(std::string_view S, double& V) {
  S = TrimField(S);
  if (!S.empty() && S.front() == '+') S.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(S.data(), S.data() + S.size(), v);
  if (r.ec != std::errc() || r.ptr != S.data() + S.size() || !std::isfinite(v)) return false;
  V = v;
  return true;
}

double ParseCoord(std::string_view S) {
  double v = 0;
  if (!ParseReal(S, v)) return 0;
  return std::clamp(v, -kMaxCoord, kMaxCoord);
}

int FixedInt(const std::string& Line, size_t From, size_t To) { return ParseInt(Columns(Line, From, To)); }

// Whitespace-separated values of one line.
class TLineCursor {
 public:
  explicit TLineCursor(const std::string& Line) : s_(Line) {}
  std::string_view Token() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
    const size_t b = p_;
    while (p_ < s_.size() && s_[p_] != ' ' && s_[p_] != '\t') ++p_;
    return std::string_view(s_).substr(b, std::min(p_ - b, kMaxToken));
  }
  std::string_view Chars(size_t N) {
    const size_t b = std::min(p_, s_.size());
    p_ = std::min(b + N, s_.size());
    return std::string_view(s_).substr(b, p_ - b);
  }

 private:
  const std::string& s_;
  size_t p_ = 0;
};

int MDLCharge(int Code) {
  switch (Code) {
    case 0: return 0;
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    case 4: return 0;  // a doublet radical, no charge
    case 5: return -1;
    case 6: return -2;
    case 7: return -3;
    default: return Code;
  }
}

int8_t ClampCharge(int C) { return static_cast<int8_t>(std::clamp(C, -128, 127)); }

// Element and isotope of an atom-block symbol and mass difference. "D" and "T" are hydrogen of
// mass 2 and 3. The difference counts from the standard atomic weight rounded, as the format
// has it (Br + 1 is 81); without one the atom has the element's usual isotope.
void SetElement(CTElem& A, std::string_view Sym, int MassDiff) {
  if (Sym == "D" || Sym == "T") {
    A.AtNum = 1;
    A.AtWeight = Sym == "D" ? 2 : 3;
    return;
  }
  const int z = AtomicNumber(std::string(Sym));
  A.AtNum = static_cast<uint8_t>(z);
  int w = IntAtWeight(z);
  if (z != 0 && MassDiff != 0) {
    const double chem = ChemAtWeight(z);
    w = (chem > 0 ? static_cast<int>(Round(chem)) : IntAtWeight(z)) + MassDiff;
  }
  A.AtWeight = static_cast<uint16_t>(std::clamp(w, 0, 65535));
}

bool IsHydrogenSymbolIsotope(const CTElem& A, std::string_view Sym) {
  return A.AtNum == 1 && (Sym == "D" || Sym == "T");
}

}  // namespace

// Shared by every MDL reader: the atom and bond lines in fixed columns (or, for SD records as
// they were always read, in whitespace-separated values), the property lines up to "M  END",
// and the scaling of the coordinates.
class TCTabReader {
 public:
  TCTabReader(TCTab& T, TLineSource& Src) : t_(T), src_(Src) {}

  // The atom and bond blocks after a counts line of na atoms and nb bonds; false when the
  // atom block is cut short or a bond type is unknown. Sets BondsComplete.
  bool ReadBlocks(int na, int nb, bool Free, bool& BondsComplete) {
    std::string line;
    bool ok = true;
    int read = 0;
    symbols_.fill({});
    for (; read < na; ++read) {
      if (!src_.Next(line)) break;
      ReadAtom(read + 1, line, Free);
    }
    BondsComplete = false;
    if (read < na) {
      // Only what was read counts; the rest of the records stay empty.
      t_.FNumValidAtoms = read;
      return false;
    }
    int k = 0;
    for (; k < nb; ++k) {
      if (!src_.Next(line)) break;
      int a1 = 0, a2 = 0, type = 0;
      if (Free) {
        TLineCursor cur(line);
        a1 = ParseInt(cur.Token());
        a2 = ParseInt(cur.Token());
        type = ParseInt(cur.Token());
      } else {
        a1 = FixedInt(line, 1, 3);
        a2 = FixedInt(line, 4, 6);
        type = FixedInt(line, 7, 9);
      }
      if (type < 1 || type > 4) {
        type = 1;
        ok = false;
      }
      if (a1 >= 1 && a1 <= na && a2 >= 1 && a2 <= na && a1 != a2) t_.EnterConn(a1, a2, type);
    }
    BondsComplete = k >= nb;
    return ok;
  }

  // "M  CHG" and "M  ISO" replace the atom block's charges and mass differences; the other
  // property lines are passed over. Stops behind "M  END", or in front of a line that belongs
  // to the SD record ("> ..." or "$$$$").
  void ReadProperties() {
    std::string line;
    bool chg = false, iso = false;
    while (src_.Next(line)) {
      if (line.compare(0, 6, "M  END") == 0) return;
      if (line.compare(0, 4, "$$$$") == 0 || (!line.empty() && line[0] == '>')) {
        src_.PushBack(std::move(line));
        return;
      }
      const bool isChg = line.compare(0, 6, "M  CHG") == 0, isIso = line.compare(0, 6, "M  ISO") == 0;
      if (!isChg && !isIso) continue;
      if (isChg && !chg) {
        chg = true;
        for (int i = 1; i <= t_.FNumValidAtoms; ++i) t_.Atom(i).Charge = 0;
      }
      if (isIso && !iso) {
        iso = true;
        for (int i = 1; i <= t_.FNumValidAtoms; ++i)
          if (!IsHydrogenSymbolIsotope(t_.Atom(i), symbols_[static_cast<size_t>(i)]))
            t_.Atom(i).AtWeight = static_cast<uint16_t>(IntAtWeight(t_.Atom(i).AtNum));
      }
      const std::string rest = line.substr(6);
      TLineCursor cur(rest);
      const int n = std::clamp(ParseInt(cur.Token()), 0, 8);
      for (int e = 0; e < n; ++e) {
        const int atom = ParseInt(cur.Token());
        const int value = ParseInt(cur.Token());
        if (atom < 1 || atom > t_.FNumValidAtoms) continue;
        if (isChg)
          t_.Atom(atom).Charge = ClampCharge(value);
        else if (value > 0 && value <= 65535)
          t_.Atom(atom).AtWeight = static_cast<uint16_t>(value);
      }
    }
  }

  // One whole MDL connection table from its counts line on.
  bool ReadBlock() {
    std::string line;
    if (!src_.Next(line)) return false;
    const int na = FixedInt(line, 1, 3), nb = FixedInt(line, 4, 6);
    if (na < 1 || na > MaxAtoms) return false;
    t_.Clear();
    t_.FNumValidAtoms = na;
    bool complete = false;
    const bool ok = ReadBlocks(na, nb, false, complete);
    if (complete) {
      ReadProperties();
      t_.MakeSymmetricConnections();
      t_.NormaliseCoordinates();
    }
    return ok;
  }

  bool ReadMolfile() {
    std::string name, skip;
    const bool haveName = src_.Next(name);
    src_.Next(skip);
    src_.Next(skip);
    const bool ok = ReadBlock();
    if (haveName) t_.FStrucName = name.substr(0, kMaxName);
    return ok;
  }

  bool ReadSDRecord(TPropArray& Props) {
    std::string name, line;
    src_.Next(name);
    src_.Next(line);
    src_.Next(line);
    bool result = false;
    if (src_.Next(line)) {
      const int na = FixedInt(line, 1, 3), nb = FixedInt(line, 4, 6);
      if (na >= 1 && na <= MaxAtoms) {
        t_.Clear();
        t_.FStrucName = name.substr(0, kMaxName);
        t_.FNumValidAtoms = na;
        bool complete = false;
        result = ReadBlocks(na, nb, true, complete);
        if (complete) {
          ReadProperties();
          t_.MakeSymmetricConnections();
          t_.NormaliseCoordinates();
        }
      }
    }
    for (TPropRec& p : Props) p = TPropRec{};
    while (src_.Next(line)) {
      std::string t = UpperCase(StripLTBlanks(line));
      if (t == "$$$$") break;
      std::string field;
      if (!DataHeaderName(t, field)) continue;
      std::string value;
      if (!src_.Next(value)) break;
      if (UpperCase(StripLTBlanks(value)) == "$$$$") break;
      if (field == "CAS_RN" || field == "CASREGNR") {
        t_.SetCASNr(value);
        continue;
      }
      if (std::find(SDPropIDs.begin(), SDPropIDs.end(), field) == SDPropIDs.end()) continue;
      TLineCursor cur(value);
      double v = 0;
      // A value that is no number is dropped, not stored as 0.
      if (!ParseReal(cur.Token(), v)) continue;
      for (TPropRec& p : Props)
        if (p.ID.empty()) {
          p.ID = field;
          p.Par = v;
          break;
        }
    }
    t_.Changed();
    return result;
  }

 private:
  // "> <ID>", ">  <ID>", "> 25 <ID> (MD-08974)": any line that begins with ">" and holds a
  // name in angle brackets.
  static bool DataHeaderName(const std::string& T, std::string& Field) {
    if (T.empty() || T[0] != '>') return false;
    const size_t open = T.find('<');
    if (open == std::string::npos) return false;
    const size_t close = T.find('>', open + 1);
    if (close == std::string::npos) return false;
    Field = T.substr(open + 1, close - open - 1);
    return true;
  }

  void ReadAtom(int Ix, const std::string& Line, bool Free) {
    CTElem& a = t_.Atom(Ix);
    std::string_view sym;
    int massDiff = 0, code = 0;
    if (Free) {
      TLineCursor cur(Line);
      a.Coords[0] = static_cast<float>(ParseCoord(cur.Token()));
      a.Coords[1] = static_cast<float>(ParseCoord(cur.Token()));
      a.Coords[2] = static_cast<float>(ParseCoord(cur.Token()));
      sym = TrimField(cur.Chars(3));
      massDiff = ParseInt(cur.Token());
      code = ParseInt(cur.Token());
    } else {
      a.Coords[0] = static_cast<float>(ParseCoord(Columns(Line, 1, 10)));
      a.Coords[1] = static_cast<float>(ParseCoord(Columns(Line, 11, 20)));
      a.Coords[2] = static_cast<float>(ParseCoord(Columns(Line, 21, 30)));
      sym = TrimField(Columns(Line, 32, 34));
      massDiff = FixedInt(Line, 35, 36);
      code = FixedInt(Line, 37, 39);
    }
    symbols_[static_cast<size_t>(Ix)] = std::string(sym);
    SetElement(a, sym, massDiff);
    a.Charge = ClampCharge(MDLCharge(code));
    a.AtDispAtb = EmptyAtDispAtb;  // drawn in the molecule colour until one is set
  }

  TCTab& t_;
  TLineSource& src_;
  std::array<std::string, MaxAtoms + 1> symbols_;
};

void TCTab::NormaliseCoordinates() {
  const int n = FNumValidAtoms;
  if (n < 1) return;
  std::array<double, 3> lo{1e10, 1e10, 1e10}, hi{-1e10, -1e10, -1e10};
  for (int i = 1; i <= n; ++i)
    for (size_t d = 0; d < 3; ++d) {
      lo[d] = std::min(lo[d], static_cast<double>(Atom(i).Coords[d]));
      hi[d] = std::max(hi[d], static_cast<double>(Atom(i).Coords[d]));
    }
  const double f = hi[0] - lo[0] > 1e-6 ? 800 / (hi[0] - lo[0]) : 0;
  const double g = hi[1] - lo[1] > 1e-6 ? 600 / (hi[1] - lo[1]) : 0;
  double factor = std::max(f, g);
  for (int i = 1; i <= n; ++i)
    for (size_t d = 0; d < 3; ++d) {
      const double v = Atom(i).Coords[d] - lo[d];
      if (v * factor > 32767) factor = 32767 / v;
    }
  for (int i = 1; i <= n; ++i)
    for (size_t d = 0; d < 3; ++d)
      Atom(i).Coords[d] = static_cast<float>(Round((Atom(i).Coords[d] - lo[d]) * factor));
}

void TCTab::DropDanglingBonds() {
  for (int i = 1; i <= FNumValidAtoms; ++i) {
    CTElem& a = Atom(i);
    int k = 0;
    for (int s = 0; s < MaxConn; ++s)
      if (a.ConnTo[static_cast<size_t>(s)] != 0 && a.ConnTo[static_cast<size_t>(s)] <= FNumValidAtoms) {
        a.ConnTo[static_cast<size_t>(k)] = a.ConnTo[static_cast<size_t>(s)];
        a.TypConn[static_cast<size_t>(k)] = a.TypConn[static_cast<size_t>(s)];
        ++k;
      }
    for (; k < MaxConn; ++k) {
      a.ConnTo[static_cast<size_t>(k)] = 0;
      a.TypConn[static_cast<size_t>(k)] = 0;
    }
  }
}

bool TCTab::ReadFromMDLCTabFile(TTextFile& InFile) {
  TFileLines src(InFile);
  return TCTabReader(*this, src).ReadBlock();
}

bool TCTab::ReadFromMDLMolFile(TTextFile& InFile) {
  TFileLines src(InFile);
  return TCTabReader(*this, src).ReadMolfile();
}

bool TCTab::ReadFromMDLCTabStream(TStream* InStream) {
  if (InStream == nullptr) return false;
  TStreamLines src(InStream);
  return TCTabReader(*this, src).ReadBlock();
}

bool TCTab::ReadFromMDLMolStream(TStream* InStream) {
  if (InStream == nullptr) return false;
  TStreamLines src(InStream);
  return TCTabReader(*this, src).ReadMolfile();
}

bool TCTab::ReadFromMDLSDFile(TTextFile& InFile, TPropArray& Props) {
  TFileLines src(InFile);
  return TCTabReader(*this, src).ReadSDRecord(Props);
}

// ---- the suite's text blocks

namespace {

// Pascal-style reading of values across lines: numbers skip blanks and line ends.
class TTextScanner {
 public:
  explicit TTextScanner(TLineSource& Src) : src_(Src) {}

  // The next character of the current line, '\n' at its end; false at the end of the input.
  bool NextChar(char& C) {
    if (!Load()) return false;
    if (pos_ < line_.size()) {
      C = line_[pos_++];
      return true;
    }
    C = '\n';
    loaded_ = false;
    return true;
  }
  bool Int(int64_t& V) {
    std::string_view t;
    if (!Token(t)) return false;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), V);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
  }
  bool Real(double& V) {
    std::string_view t;
    return Token(t) && ParseReal(t, V);
  }
  // Rest of the current line and the line end.
  void SkipLine() {
    if (Load()) loaded_ = false;
  }
  bool Line(std::string& L) {
    if (!Load()) return false;
    L = line_.substr(std::min(pos_, line_.size()));
    loaded_ = false;
    return true;
  }

 private:
  bool Load() {
    if (loaded_) return true;
    if (!src_.Next(line_)) return false;
    pos_ = 0;
    loaded_ = true;
    return true;
  }
  bool Token(std::string_view& T) {
    for (;;) {
      if (!Load()) return false;
      while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
      if (pos_ < line_.size()) break;
      loaded_ = false;
    }
    const size_t b = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
    T = std::string_view(line_).substr(b, std::min(pos_ - b, kMaxToken));
    return true;
  }
  TLineSource& src_;
  std::string line_;
  size_t pos_ = 0;
  bool loaded_ = false;
};

// Skips to the next "/" whose keyword (up to and including the next blank, first 8 characters)
// contains Key.
bool FindKeyword(TTextScanner& S, const std::string& Key) {
  char c = 0;
  for (;;) {
    do {
      if (!S.NextChar(c)) return false;
    } while (c != '/');
    std::string kw;
    for (;;) {
      if (!S.NextChar(c)) return false;
      if (c == '\n') break;
      if (kw.size() < 8) kw += c;
      if (c == ' ') break;
    }
    if (kw.find(Key) != std::string::npos) return true;
  }
}

bool InRange(int64_t V, int64_t Lo, int64_t Hi) { return V >= Lo && V <= Hi; }

CTElem MakeAtom(int64_t Z, int64_t Iso, int64_t Attr, int64_t Chg, double X, double Y, double Zc,
                const std::array<int64_t, MaxConn>& Partner, const std::array<int64_t, MaxConn>& Type,
                int64_t K) {
  CTElem a;
  a.AtNum = static_cast<uint8_t>(Z);
  a.AtWeight = static_cast<uint16_t>(Iso);
  a.Attrib = static_cast<uint8_t>(Attr);
  a.Charge = static_cast<int8_t>(Chg);
  a.Coords = {static_cast<float>(std::clamp(X, -kMaxCoord, kMaxCoord)),
              static_cast<float>(std::clamp(Y, -kMaxCoord, kMaxCoord)),
              static_cast<float>(std::clamp(Zc, -kMaxCoord, kMaxCoord))};
  for (int64_t b = 0; b < K; ++b) {
    a.ConnTo[static_cast<size_t>(b)] = static_cast<uint8_t>(Partner[static_cast<size_t>(b)]);
    a.TypConn[static_cast<size_t>(b)] = static_cast<uint8_t>(Type[static_cast<size_t>(b)]);
  }
  return a;
}

// The counts and name lines common to both blocks: n lines, c atoms, n - LinesPerAtom * c
// name lines. False when n or c is unusable.
bool ReadHead(TTextScanner& S, TCTab& T, int64_t LinesPerAtom, int64_t& c) {
  int64_t n = 0;
  c = 0;
  if (!S.Int(n) || !S.Int(c)) return false;
  S.SkipLine();
  if (n <= 0 || c < 0) return false;
  T.Clear();
  std::string name, line;
  const int64_t names = c > n / LinesPerAtom ? 0 : n - LinesPerAtom * c;  // no overflow
  for (int64_t k = names; k > 0; --k) {
    if (!S.Line(line)) break;
    if (!line.empty() && name.size() < kMaxName) name += line.substr(1, kMaxName - name.size());
  }
  T.SetStrucName(name);
  return true;
}

// A "CONTAB" body: n lines, c atoms, n - 2c name lines, then per atom its number, element,
// isotope, attribute, charge, x, y, z, k bonds, k partners and k types.
bool ContabBody(TTextScanner& S, TCTab& T) {
  int64_t c = 0;
  if (!ReadHead(S, T, 2, c)) return false;
  bool ok = true;
  for (int64_t i = 0; i < c && ok; ++i) {
    int64_t num = 0, z = 0, iso = 0, attr = 0, chg = 0, k = 0;
    double x = 0, y = 0, zc = 0;
    ok = S.Int(num) && S.Int(z) && S.Int(iso) && S.Int(attr) && S.Int(chg) && S.Real(x) &&
         S.Real(y) && S.Real(zc) && S.Int(k);
    // A record that does not fit the atom record is refused whole: more than ten bonds would
    // overrun the slots, a partner beyond the atoms would be a bond to nothing.
    ok = ok && InRange(z, 0, MaxAtomicNumber) && InRange(iso, 0, 65535) && InRange(attr, 0, 255) &&
         InRange(chg, -128, 127) && InRange(k, 0, MaxConn);
    std::array<int64_t, MaxConn> partner{}, type{};
    const int64_t last = std::min<int64_t>(c, MaxAtoms);
    for (int64_t b = 0; ok && b < k; ++b)
      ok = S.Int(partner[static_cast<size_t>(b)]) && InRange(partner[static_cast<size_t>(b)], 1, last);
    for (int64_t b = 0; ok && b < k; ++b)
      ok = S.Int(type[static_cast<size_t>(b)]) && InRange(type[static_cast<size_t>(b)], 1, 4);
    if (!ok) break;
    ok = T.AddAtom(MakeAtom(z, iso, attr, chg, x, y, zc, partner, type, k));
  }
  return ok;
}

// A "CTABG" body: n lines, c atoms, n - c name lines, then per atom its element, isotope,
// attribute, charge, x, y, and eight partners and eight types (0 where there is no bond).
bool CtabgBody(TTextScanner& S, TCTab& T) {
  int64_t c = 0;
  if (!ReadHead(S, T, 1, c)) return false;
  constexpr int kSlots = 8;
  bool ok = true;
  for (int64_t i = 0; i < c && ok; ++i) {
    int64_t z = 0, iso = 0, attr = 0, chg = 0;
    double x = 0, y = 0;
    ok = S.Int(z) && S.Int(iso) && S.Int(attr) && S.Int(chg) && S.Real(x) && S.Real(y);
    ok = ok && InRange(z, 0, MaxAtomicNumber) && InRange(iso, 0, 65535) && InRange(attr, 0, 255) &&
         InRange(chg, -128, 127);
    std::array<int64_t, MaxConn> partner{}, type{};
    const int64_t last = std::min<int64_t>(c, MaxAtoms);
    for (int b = 0; ok && b < kSlots; ++b)
      ok = S.Int(partner[static_cast<size_t>(b)]) && InRange(partner[static_cast<size_t>(b)], 0, last);
    for (int b = 0; ok && b < kSlots; ++b)
      ok = S.Int(type[static_cast<size_t>(b)]) &&
           (partner[static_cast<size_t>(b)] == 0 || InRange(type[static_cast<size_t>(b)], 1, 4));
    if (!ok) break;
    // Empty slots may stand between used ones; the record keeps its bonds without gaps.
    std::array<int64_t, MaxConn> p{}, t{};
    int64_t k = 0;
    for (int b = 0; b < kSlots; ++b)
      if (partner[static_cast<size_t>(b)] != 0) {
        p[static_cast<size_t>(k)] = partner[static_cast<size_t>(b)];
        t[static_cast<size_t>(k)] = type[static_cast<size_t>(b)];
        ++k;
      }
    ok = T.AddAtom(MakeAtom(z, iso, attr, chg, x, y, 0, p, t, k));
  }
  return ok;
}

}  // namespace

// A block that ended early leaves no bond to an atom it did not read.
bool TCTab::FinishTextBlock(bool Ok) {
  if (!Ok) DropDanglingBonds();
  Changed();
  return Ok;
}

bool TCTab::ReadConnTabBody(TTextFile& InFile) {
  TFileLines src(InFile);
  TTextScanner s(src);
  return FinishTextBlock(ContabBody(s, *this));
}

bool TCTab::ReadFromClearTextFile(TTextFile& InFile) {
  TFileLines src(InFile);
  TTextScanner s(src);
  // The body may begin on the keyword's own line: the scanner goes on from there.
  return FindKeyword(s, "CONTAB") && FinishTextBlock(ContabBody(s, *this));
}

bool TCTab::ReadFromClearTextFileCTABG(TTextFile& InFile) {
  TFileLines src(InFile);
  TTextScanner s(src);
  return FindKeyword(s, "CTABG") && FinishTextBlock(CtabgBody(s, *this));
}

}  // namespace quor
