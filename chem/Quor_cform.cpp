// The molecular formula component: parsing, texts, weights, comparison, the formula search and
// the label drawing.
#include "chem/Quor_cform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "base/Quor_quorbase.h"
#include "chem/Quor_CData.h"
#include "math/Quor_math1.h"
#include "platform/core/MathRtl.h"

namespace quor {
namespace {

// Stores Value and reports whether it differed from the old one, so the setters can leave out the
// repaint when nothing changed.
template <typename T>
bool ChangeField(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// Knows capitals only, so a character has to pass through Upper before it is tested here.
bool IsLetter(char C) { return C >= 'A' && C <= 'Z'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsSeparator(char C) { return C == ' ' || C == ',' || C == '.'; }
char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// Symbols compared ignoring case, as formula texts are upper-cased while read.
int ElementOfUpperSymbol(const std::string& Sym) {
  for (int z = 1; z <= MaxAtomicNumber; ++z) {
    const std::string e = CElemSymb(z);
    if (e.size() != Sym.size()) continue;
    bool same = true;
    for (size_t i = 0; i < e.size() && same; ++i) same = Upper(e[i]) == Sym[i];
    if (same) return z;
  }
  return 0;
}

// True when a decimal digit follows at the 1-based position, blanks skipped.
bool DigitFollows(const std::string& S, int Position) {
  size_t p = static_cast<size_t>(std::max(Position, 1)) - 1;
  while (p < S.size() && S[p] == ' ') ++p;
  return p < S.size() && IsDigit(S[p]);
}

// The largest values the stored parts can hold: counts are kept in uint8_t and masses in uint16_t,
// so anything larger would be cut off by the casts below.
constexpr int kMaxCount = 255;
constexpr int kMaxMass = 65535;

}  // namespace

// A new label starts as water, with the parts and the text set side by side because no scan runs
// here.
TMolForm::TMolForm(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 120, 28);
  FBFLeng = 2;
  FAtNum[0] = 1;
  FAtWgt[0] = 1;
  FAtCnt[0] = 2;
  FAtNum[1] = 8;
  FAtWgt[1] = 16;
  FAtCnt[1] = 1;
  FFormulStr = "H2O";
}

// ---- properties

void TMolForm::RequestPaint() {
  // A transparent label is combined with what is already on the surface, so its old text would
  // stay visible under the new one. Invalidate lets the background be redrawn first; an opaque
  // label covers its old picture by itself.
  if (FTransparent)
    Invalidate();
  else
    Paint();
}

void TMolForm::SetAlignment(TAlignment Value) {
  if (ChangeField(FAlignment, Value)) RequestPaint();
}
void TMolForm::SetColorBkg(TColor Value) {
  if (ChangeField(FColorBkg, Value)) Paint();
}
void TMolForm::SetColorTxt(TColor Value) {
  if (ChangeField(FColorTxt, Value)) Paint();
}
void TMolForm::SetIsotopeVis(TIsotVisib Value) {
  if (ChangeField(FIsotVis, Value)) RequestPaint();
}
void TMolForm::SetShowAsText(bool Value) {
  if (ChangeField(FShowAsText, Value)) RequestPaint();
}
void TMolForm::SetUseDeuterium(bool Value) {
  if (ChangeField(FUseDeuterium, Value)) RequestPaint();
}
void TMolForm::SetTransparent(bool Value) {
  if (!ChangeField(FTransparent, Value)) return;
  if (Value)
    Invalidate();
  else
    Paint();
}

// The text is stored before the scan because the scan ends with a repaint, which shows FFormulStr
// when FShowAsText is set. It is kept as typed even if the scan stops early.
void TMolForm::SetMolFormula(const std::string& Text) {
  FFormulStr = Text;
  ScanMolFormula(Text);
}

// Changes only the number of valid parts. Growing brings back whatever the added slots last held,
// so the caller has to fill them; 0 is refused, and Clear is the way to an empty formula.
void TMolForm::SetNumAtoms(int Value) {
  if (Value >= 1 && Value <= MaxFormulaParts) FBFLeng = Value;
}

int TMolForm::GetAtNum(int Idx) const { return Idx >= 1 && Idx <= FBFLeng ? FAtNum[Idx - 1] : 0; }
int TMolForm::GetAtWgt(int Idx) const { return Idx >= 1 && Idx <= FBFLeng ? FAtWgt[Idx - 1] : 0; }
int TMolForm::GetAtCnt(int Idx) const { return Idx >= 1 && Idx <= FBFLeng ? FAtCnt[Idx - 1] : 0; }

// The part setters ignore a bad index or value and do not repaint, nor do they touch FFormulStr.
// After a run of them, ShowIt brings the label up to date.
void TMolForm::SetAtNum(int Idx, int Value) {
  if (Idx >= 1 && Idx <= FBFLeng && Value >= 1 && Value <= MaxAtomicNumber)
    FAtNum[Idx - 1] = static_cast<uint8_t>(Value);
}
void TMolForm::SetAtWgt(int Idx, int Value) {
  if (Idx >= 1 && Idx <= FBFLeng && Value >= 0 && Value <= kMaxMass)
    FAtWgt[Idx - 1] = static_cast<uint16_t>(Value);
}
void TMolForm::SetAtCnt(int Idx, int Value) {
  if (Idx >= 1 && Idx <= FBFLeng && Value >= 0 && Value <= kMaxCount)
    FAtCnt[Idx - 1] = static_cast<uint8_t>(Value);
}

TFormulaRec TMolForm::Formula() const {
  TFormulaRec f;
  f.FLeng = FBFLeng;
  f.AtNum = FAtNum;
  f.AtWgt = FAtWgt;
  f.AtCnt = FAtCnt;
  return f;
}

// ---- parsing

bool TMolForm::ScanNextFormPart(const std::string& InString, int& Index, int& AtNr, int& AtWt,
                                int& AtCnt) {
  const int len = static_cast<int>(InString.size());
  int state = 0;
  int m = 0, n = 0;
  bool overflow = false;
  std::string sym;
  bool ended = false;
  while (!ended && Index >= 1 && Index <= len) {
    const char c = Upper(InString[static_cast<size_t>(Index) - 1]);
    // A bracket ends the part without being consumed, as ScanMolFormula handles it. If it comes
    // first, no symbol has been read and the result is false, which is where ReadFromString stops.
    if (c == '(' || c == ')') break;
    const bool letter = IsLetter(c), digit = IsDigit(c), sep = IsSeparator(c);
    // Numbers are capped as they grow, so no text can overflow them.
    auto addM = [&] {
      m = m * 10 + (c - '0');
      if (m > kMaxMass) {
        overflow = true;
        m = kMaxMass;
      }
    };
    auto addN = [&] {
      n = n * 10 + (c - '0');
      if (n > kMaxCount) {
        overflow = true;
        n = kMaxCount;
      }
    };
    auto addSym = [&] {
      // One letter more than the longest accepted symbol is kept, so that an overlong one is still
      // recognised by its size after the loop.
      if (sym.size() < 4) sym += c;
    };
    switch (state) {
      case 0:
        if (letter) {
          addSym();
          state = 3;
        } else if (digit) {
          addM();
          state = 1;
        }
        break;
      case 1:
        if (letter) {
          addSym();
          state = 3;
        } else if (digit) {
          addM();
        } else if (sep) {
          state = 2;
        }
        break;
      case 2:
        if (letter) {
          addSym();
          state = 3;
        } else if (digit) {
          // A second number without a symbol between them: the part ends with no symbol and is
          // refused below.
          ended = true;
        }
        break;
      case 3:
        if (letter) {
          // Adjacent letters form one symbol whatever their case, so "CO" is cobalt, while carbon
          // and oxygen need "C O" or "C1O".
          addSym();
        } else if (digit) {
          addN();
          state = 5;
        } else if (sep) {
          state = 4;
        }
        break;
      case 4:
        if (letter) {
          ended = true;
        } else if (digit) {
          // A number behind a blank still belongs to the symbol before it: "C 6" reads like "C6".
          addN();
          state = 5;
        }
        break;
      default:
        if (letter || sep) {
          ended = true;
        } else if (digit) {
          addN();
        }
        break;
    }
    // The character that ended the part is left for the next call: in "H2O" the O ends the
    // hydrogen and then starts the oxygen.
    if (!ended) ++Index;
  }
  if (sym.empty() || sym.size() > 3 || overflow) return false;
  int z = 0, mass = m;
  // D is no element symbol of its own but hydrogen with mass 2, unless a mass was written before
  // it.
  if (sym == "D") {
    z = 1;
    if (mass == 0) mass = 2;
  } else {
    z = ElementOfUpperSymbol(sym);
    if (z == 0) return false;
    if (mass == 0) mass = IntAtWeight(z);
  }
  AtNr = z;
  AtWt = mass;
  // A missing count means one atom.
  AtCnt = n == 0 ? 1 : n;
  return true;
}

// The casts rely on the caller having checked the ranges, as the scanners do. A full formula
// refuses the part and stays as it is.
bool TMolForm::AppendPart(int AtNr, int AtWt, int Count) {
  if (FBFLeng >= MaxFormulaParts) return false;
  FAtNum[static_cast<size_t>(FBFLeng)] = static_cast<uint8_t>(AtNr);
  FAtWgt[static_cast<size_t>(FBFLeng)] = static_cast<uint16_t>(AtWt);
  FAtCnt[static_cast<size_t>(FBFLeng)] = static_cast<uint8_t>(Count);
  ++FBFLeng;
  return true;
}

// Replaces the parts by those read from MForm, multiplying the counts inside a bracket by the
// number behind it. "C H3 (C H2)2" gives C1, H3, C2 and H4; equal elements are not merged. The
// first unreadable part ends the scan, and the parts before it stay.
void TMolForm::ScanMolFormula(const std::string& MForm) {
  FBFLeng = 0;
  int64_t mult = 1;
  int pos = 1;
  const int len = static_cast<int>(MForm.size());
  bool ok = true;
  while (ok && pos <= len) {
    // Blanks between parts are no part: "C H3 (C H2)2" reads on past the blank before "(".
    while (pos <= len && IsSeparator(MForm[static_cast<size_t>(pos) - 1])) ++pos;
    if (pos > len) break;
    const char c = MForm[static_cast<size_t>(pos) - 1];
    if (c == '(') {
      // The factor stands behind the bracket but is needed for the parts inside it, so it is
      // looked up ahead. pos is 1-based, which makes it the 0-based index just after "(".
      const size_t close = MForm.find(')', static_cast<size_t>(pos));
      if (close != std::string::npos) {
        // Two more than the 0-based index of ")" is the 1-based position right behind it.
        int after = static_cast<int>(close) + 2;
        // A bracket without a number behind it counts once.
        mult = DigitFollows(MForm, after) ? ScanDecimal(MForm, after) : 1;
      }
      ++pos;
    } else if (c == ')') {
      mult = 1;
      ++pos;
      // The factor has been applied already; this call only moves pos past it, or its digits would
      // be taken for the mass of the next part.
      if (DigitFollows(MForm, pos)) ScanDecimal(MForm, pos);
    } else {
      int z = 0, wt = 0, cnt = 0;
      ok = ScanNextFormPart(MForm, pos, z, wt, cnt);
      if (ok) {
        const int64_t total = static_cast<int64_t>(cnt) * mult;
        // A count the part cannot hold ends the formula there.
        if (total < 1 || total > kMaxCount)
          ok = false;
        else
          AppendPart(z, wt, static_cast<int>(total));
      }
    }
  }
  RequestPaint();
}

// The plain reader without brackets: it stops at the first bracket or unreadable part and keeps
// what came before.
void TMolForm::ReadFromString(const std::string& InString) {
  FBFLeng = 0;
  FFormulStr = InString;
  int pos = 1;
  int z = 0, wt = 0, cnt = 0;
  while (pos <= static_cast<int>(InString.size()) && ScanNextFormPart(InString, pos, z, wt, cnt))
    AppendPart(z, wt, cnt);
  RequestPaint();
}

// ---- texts, weights, comparison

std::string TMolForm::AsString(int Fmt) const {
  // The blank after each part keeps neighbours apart: carbon and oxygen give "C O ", where "CO"
  // would read back as cobalt. Format 1 puts the mass in front, as in "13C6 ".
  std::string s;
  for (int i = 0; i < FBFLeng; ++i) {
    const int z = FAtNum[static_cast<size_t>(i)], w = FAtWgt[static_cast<size_t>(i)],
              n = FAtCnt[static_cast<size_t>(i)];
    if (z < 1 || z > MaxAtomicNumber || n <= 0) continue;
    const std::string sym = (z == 1 && w == 2) ? "D" : CElemSymb(z);
    if (Fmt == 1) s += std::to_string(w);
    s += sym;
    if (n != 1) s += std::to_string(n);
    s += ' ';
  }
  return s;
}

// Uses the weight of each element by its atomic number; the mass stored with a part plays no role
// here.
double TMolForm::ChemMolWgt() const {
  double sum = 0;
  for (int i = 0; i < FBFLeng; ++i)
    sum += ChemAtWeight(FAtNum[static_cast<size_t>(i)]) * FAtCnt[static_cast<size_t>(i)];
  return sum;
}

double TMolForm::ExactMolWgt() const {
  double sum = 0;
  for (int i = 0; i < FBFLeng; ++i)
    sum += ExactAtWeight(FAtNum[static_cast<size_t>(i)]) * FAtCnt[static_cast<size_t>(i)];
  return sum;
}

// Sums the stored mass numbers, so isotopes count: water gives 2 * 1 + 16 = 18, and with deuterium
// 2 * 2 + 16 = 20.
int TMolForm::NominalMolWgt() const {
  int sum = 0;
  for (int i = 0; i < FBFLeng; ++i)
    sum += FAtWgt[static_cast<size_t>(i)] * FAtCnt[static_cast<size_t>(i)];
  return sum;
}

// Returns 0 for equal, 1 when this formula contains the other and more, 2 when it is contained in
// the other, -1 when each has something the other lacks, and -2 when either is missing or empty.
// CH4 against C2H6 gives 2.
int TMolForm::CompareTo(const TMolForm* OtherFormula) const {
  if (OtherFormula == nullptr || FBFLeng == 0 || OtherFormula->FBFLeng == 0) return -2;
  using TKey = std::pair<int, int>;
  // Summing by element and mass makes order and repetition irrelevant: "C H3 C H3" equals "C2 H6".
  // A key found on one side only has count 0 on the other.
  std::map<TKey, std::pair<int, int>> counts;
  for (int i = 0; i < FBFLeng; ++i)
    counts[{FAtNum[static_cast<size_t>(i)], FAtWgt[static_cast<size_t>(i)]}].first +=
        FAtCnt[static_cast<size_t>(i)];
  for (int i = 0; i < OtherFormula->FBFLeng; ++i)
    counts[{OtherFormula->FAtNum[static_cast<size_t>(i)], OtherFormula->FAtWgt[static_cast<size_t>(i)]}]
        .second += OtherFormula->FAtCnt[static_cast<size_t>(i)];
  bool fewer = false, more = false;
  for (const auto& [key, c] : counts) {
    if (c.first < c.second) fewer = true;
    if (c.first > c.second) more = true;
  }
  if (!fewer && !more) return 0;
  if (!more) return 2;
  if (!fewer) return 1;
  return -1;
}

void TMolForm::Clear() {
  FFormulStr.clear();
  FBFLeng = 0;
  RequestPaint();
}

void TMolForm::ShowIt() { RequestPaint(); }

// ---- formula search

bool TMolForm::InitFindFormula(double Mass, double Tol, const TFormulaRec& LowF,
                               const TFormulaRec& HighF) {
  FMassBForm = Mass;
  FTolBForm = Tol;
  FLowBForm = LowF;
  FHighBForm = HighF;
  FHighBForm.FLeng = std::clamp(HighF.FLeng, 0, MaxFormulaParts);
  FLowBForm.FLeng = std::clamp(LowF.FLeng, 0, MaxFormulaParts);
  FPermutCnt.fill(0);
  // The search starts at the upper bounds and counts down.
  for (int i = 0; i < FHighBForm.FLeng; ++i) FPermutCnt[static_cast<size_t>(i)] = FHighBForm.AtCnt[static_cast<size_t>(i)];
  FSearchDone = FHighBForm.FLeng == 0;
  return true;
}

// Tests candidates from the stored position on and returns at the first hit, whose parts replace
// the formula. False means the bounds are used up or the search was stopped; the formula then
// stays as it was.
bool TMolForm::FindFormula(bool Exact, bool CheckPlausibility) {
  const int n = FHighBForm.FLeng;
  // Positions beyond the end of the lower bounds may go down to 0.
  auto low = [this](int i) { return i < FLowBForm.FLeng ? static_cast<int>(FLowBForm.AtCnt[static_cast<size_t>(i)]) : 0; };
  // The limit keeps the rounded mass well within int64_t. A mass outside it matches no candidate.
  const bool finite = std::isfinite(FMassBForm) && std::fabs(FMassBForm) < 1e15;
  const int64_t target = finite && !Exact ? Round(FMassBForm) : 0;
  bool found = false;
  uint32_t steps = 0;
  while (!FSearchDone && !found) {
    // Wide bounds make an enormous search: let the application stop it.
    if ((++steps & 0xFFF) == 0 && MathProcStep()) break;
    bool hit = false;
    if (finite) {
      if (Exact) {
        double mass = 0;
        for (int i = 0; i < n; ++i)
          mass += ExactAtWeight(FHighBForm.AtNum[static_cast<size_t>(i)]) * FPermutCnt[static_cast<size_t>(i)];
        // The comparison is strict, so a tolerance of 0 finds nothing. The nominal search below
        // ignores the tolerance and compares whole numbers.
        hit = std::fabs(mass - FMassBForm) < FTolBForm;
      } else {
        int64_t mass = 0;
        for (int i = 0; i < n; ++i)
          mass += static_cast<int64_t>(FHighBForm.AtWgt[static_cast<size_t>(i)]) * FPermutCnt[static_cast<size_t>(i)];
        hit = mass == target;
      }
    }
    if (hit && CheckPlausibility) {
      int c = 0, h = 0, nn = 0, hal = 0;
      for (int i = 0; i < n; ++i) {
        const int k = FPermutCnt[static_cast<size_t>(i)];
        switch (FHighBForm.AtNum[static_cast<size_t>(i)]) {
          case 6: c += k; break;
          case 7: nn += k; break;
          case 1: h += k; break;
          case 9:
          case 17:
          case 35:
          case 53: hal += k; break;
          default: break;
        }
      }
      // Hydrogens and halogens can at most saturate the skeleton: 2C + N + 2. CH4 passes with 4 >=
      // 4, CH5 fails, and CH5N passes with 5 >= 5. Other elements, such as oxygen, do not enter
      // the rule.
      hit = nn + 2 * c + 2 >= h + hal;
    }
    if (hit) {
      FBFLeng = n;
      for (int i = 0; i < n; ++i) {
        FAtNum[static_cast<size_t>(i)] = FHighBForm.AtNum[static_cast<size_t>(i)];
        FAtWgt[static_cast<size_t>(i)] = FHighBForm.AtWgt[static_cast<size_t>(i)];
        FAtCnt[static_cast<size_t>(i)] = static_cast<uint8_t>(FPermutCnt[static_cast<size_t>(i)]);
      }
      found = true;
    }
    // Count down like an odometer, so the next call goes on with the next candidate.
    int p = n - 1;
    --FPermutCnt[static_cast<size_t>(p)];
    // With upper bounds (2, 1) and lower bounds (1, 0) the order is 2 1, 2 0, 1 1, 1 0. Passing a
    // lower bound of 0 takes the count to -1 for a moment, so FPermutCnt must be able to hold
    // negative values. An underflow at position 0 ends the search.
    while (FPermutCnt[static_cast<size_t>(p)] < low(p)) {
      FPermutCnt[static_cast<size_t>(p)] = FHighBForm.AtCnt[static_cast<size_t>(p)];
      if (p == 0) {
        FSearchDone = true;
        break;
      }
      --p;
      --FPermutCnt[static_cast<size_t>(p)];
    }
  }
  RequestPaint();
  return found;
}

bool TMolForm::FindFormulaNominalMass(bool CheckPlausibility) { return FindFormula(false, CheckPlausibility); }

bool TMolForm::FindFormulaExactMass(bool CheckPlausibility) { return FindFormula(true, CheckPlausibility); }

// ---- drawing

void TMolForm::Paint() {
  // A hidden label is still drawn in the form designer.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  // Without a parent there is no surface to show the picture on.
  if (Parent() == nullptr) return;
  DrawOn(Canvas());
}

// Composes the label off screen at its own size and puts the result at the origin of Target. It
// may also change the height of the control to suit the font.
void TMolForm::DrawOn(TCanvas* Target) {
  TFont normal;
  normal.Assign(Font());
  TFont small;
  small.Assign(Font());
  const int smallSize = static_cast<int>(Round(0.8L * Font()->Size())) + 1;
  small.SetSize(smallSize);
  {
    TBitmap probe(1, 1);
    probe.Canvas()->SetFont(&small);
    // Twice the height of the small font leaves room for mass numbers at the top and counts at the
    // bottom. The height is set only when it differs, so repeated paints do not keep resizing the
    // control.
    const int h = 2 * probe.Canvas()->TextHeight("M");
    if (h > 0 && h != Height()) SetHeight(h);
  }
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  // Black is needed for the transparent case: the picture is ORed onto the target at the end, and
  // black pixels change nothing there.
  const TColor bkg = FTransparent ? clBlack : FColorBkg;
  // The layout runs twice: first to measure, so that the text bitmaps hold all of a formula
  // wider than twice the label, then to draw.
  TBitmap measure(1, 1);
  TBitmap out(w, h), outMask(w, h), text, mask;
  int x = 1;
  bool drawing = false;
  auto put = [&](const TFont& f, int y, const std::string& s) {
    if (drawing)
      for (TBitmap* b : {&text, &mask}) {
        b->Canvas()->SetFont(const_cast<TFont*>(&f));
        b->Canvas()->Font()->SetColor(b == &text ? FColorTxt : clBlack);
        b->Canvas()->TextOut(x, y, s);
      }
    // The width comes from the separate measuring canvas in both passes, so x advances identically
    // whether or not anything is drawn.
    measure.Canvas()->SetFont(const_cast<TFont*>(&f));
    x += measure.Canvas()->TextWidth(s);
  };
  auto layout = [&] {
    x = 1;
    if (FShowAsText) {
      // Shows the stored text, not one rebuilt from the parts.
      put(normal, h / 5, FFormulStr);
      return;
    }
    for (int i = 0; i < FBFLeng; ++i) {
      const int z = FAtNum[static_cast<size_t>(i)], m = FAtWgt[static_cast<size_t>(i)],
                n = FAtCnt[static_cast<size_t>(i)];
      if (n == 0) continue;
      const bool deut = FUseDeuterium && z == 1 && m == 2;
      // ivSpecial shows a mass only where it differs from the element's usual one. A hydrogen
      // shown as D needs none, as the letter already tells it.
      if (!deut && (FIsotVis == ivAlways || (FIsotVis == ivSpecial && m != IntAtWeight(z))))
        put(small, 0, std::to_string(m));
      put(normal, h / 5, deut ? "D" : CElemSymb(z));
      if (n > 1) put(small, h / 4 + smallSize, std::to_string(n));
    }
  };
  layout();
  // However long a text, the label shows at most its width of it: bound the bitmaps.
  text.SetSize(std::clamp(x + 1, 2 * w, std::max(2 * w, 8192)), h);
  mask.SetSize(text.Width(), h);
  auto fill = [](TBitmap& b, TColor c) {
    b.Canvas()->Brush()->SetStyle(bsSolid);
    b.Canvas()->Brush()->SetColor(c);
    b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
    // With a clear brush the text is drawn without a background box, so overlapping raised and
    // lowered numbers do not wipe out their neighbours.
    b.Canvas()->Brush()->SetStyle(bsClear);
  };
  fill(out, bkg);
  fill(outMask, clWhite);
  fill(text, bkg);
  fill(mask, clWhite);
  // Text and mask receive the same drawing: the mask is black wherever text is.
  drawing = true;
  layout();
  const int strip = x - 1;  // columns 1 .. x - 1 hold the drawing
  // For w = 120 and a strip of 40 columns the strip starts at 1 on the left, 80 on the right and
  // 39 in the centre. A strip wider than the label can get a negative start, which cuts off its
  // beginning.
  int dest = 1;
  if (FAlignment == taRightJustify)
    dest = w - strip;
  else if (FAlignment == taCenter)
    dest = (w - x) / 2;
  if (strip > 0) {
    const TRect src = Rect(1, 0, x, h), dst = Rect(dest, 0, dest + strip, h);
    out.Canvas()->CopyRect(dst, text.Canvas(), src);
    outMask.Canvas()->CopyRect(dst, mask.Canvas(), src);
  }
  if (!FTransparent) {
    Target->SetCopyMode(cmSrcCopy);
    Target->Draw(0, 0, &out);
    return;
  }
  // AND with the mask blackens the target where text will be and keeps the rest; OR then adds the
  // coloured text. The order matters, and the copy mode is set back for later drawing on this
  // canvas.
  Target->SetCopyMode(cmSrcAnd);
  Target->Draw(0, 0, &outMask);
  Target->SetCopyMode(cmSrcPaint);
  Target->Draw(0, 0, &out);
  Target->SetCopyMode(cmSrcCopy);
}

// ---- assignment

void TMolForm::Assign(TPersistent* Source) {
  // Another label is copied field by field, including the state of its formula search, so
  // FindFormula on the copy goes on from where the source stood. Any other source is left to the
  // base class.
  auto* s = dynamic_cast<TMolForm*>(Source);
  if (s == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  FAlignment = s->FAlignment;
  FColorBkg = s->FColorBkg;
  FColorTxt = s->FColorTxt;
  FBFLeng = s->FBFLeng;
  FPermutCnt = s->FPermutCnt;
  FMassBForm = s->FMassBForm;
  FTolBForm = s->FTolBForm;
  FUseDeuterium = s->FUseDeuterium;
  FShowAsText = s->FShowAsText;
  FTransparent = s->FTransparent;
  FFormulStr = s->FFormulStr;
  FAtNum = s->FAtNum;
  FAtWgt = s->FAtWgt;
  FAtCnt = s->FAtCnt;
  FIsotVis = s->FIsotVis;
  FLowBForm = s->FLowBForm;
  FHighBForm = s->FHighBForm;
  FSearchDone = s->FSearchDone;
  RequestPaint();
}

void TMolForm::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TMolForm*>(Dest)) {
    // This cannot loop back: Assign recognises a TMolForm source and copies it directly.
    d->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

}  // namespace quor
