// The molecular formula: parsing with and without brackets, the text forms, weights, comparison,
// the formula search, and the label's pixels (mass numbers above, counts below, alignment and
// the transparent mode).
#include "chem/Quor_cform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/Quor_quorbase.h"
#include "chem/Quor_CData.h"

namespace quor::test {
namespace {

using TPart = std::tuple<int, int, int>;  // element, mass number, count

std::vector<TPart> Parts(const TMolForm& F) {
  std::vector<TPart> p;
  for (int i = 1; i <= F.NumAtoms(); ++i) p.emplace_back(F.AtNum(i), F.AtWgt(i), F.AtCnt(i));
  return p;
}

TFormulaRec Rec(const std::vector<TPart>& P) {
  TFormulaRec r;
  r.FLeng = static_cast<int>(P.size());
  for (size_t i = 0; i < P.size(); ++i) {
    r.AtNum[i] = static_cast<uint8_t>(std::get<0>(P[i]));
    r.AtWgt[i] = static_cast<uint16_t>(std::get<1>(P[i]));
    r.AtCnt[i] = static_cast<uint8_t>(std::get<2>(P[i]));
  }
  return r;
}

class MolFormTest : public ::testing::Test {
 protected:
  std::unique_ptr<TMolForm> F = std::make_unique<TMolForm>(nullptr);
};

TEST_F(MolFormTest, Defaults) {
  EXPECT_EQ(F->Width(), 120);
  EXPECT_EQ(F->Alignment(), taCenter);
  EXPECT_EQ(F->IsotopeVis(), ivSpecial);
  EXPECT_TRUE(F->UseDeuterium());
  EXPECT_FALSE(F->Transparent());
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{1, 1, 2}, {8, 16, 1}}));
  EXPECT_EQ(F->AsString(0), "H2 O ");
  EXPECT_EQ(F->NominalMolWgt(), 18);
}

struct ParseCase {
  const char* Text;
  std::vector<TPart> Parts;
};

TEST_F(MolFormTest, ParsesTexts) {
  std::string p25;
  std::vector<TPart> first20;
  for (int i = 0; i < 25; ++i) {
    p25 += "C" + std::to_string(i + 1) + " ";
    if (i < 20) first20.emplace_back(6, 12, i + 1);
  }
  const std::vector<ParseCase> cases = {
      {"C6H6", {{6, 12, 6}, {1, 1, 6}}},
      {"C2 H6 O", {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}},
      {"CH4", {}},                                   // there is no element CH
      {"CO", {{27, 59, 1}}},                         // cobalt, not carbon monoxide
      {"C O", {{6, 12, 1}, {8, 16, 1}}},
      {"13C6", {{6, 13, 6}}},
      {"13 C6 H6", {{6, 13, 6}, {1, 1, 6}}},
      {"cl2, na.", {{17, 35, 2}, {11, 23, 1}}},
      {"D2O", {{1, 2, 2}, {8, 16, 1}}},
      {"2D2 O", {{1, 2, 2}, {8, 16, 1}}},
      {"3D", {{1, 3, 1}}},                           // a mass number given wins over D's 2
      {"Xy2", {}},
      {"", {}},
      {"C6 H6 Q", {{6, 12, 6}, {1, 1, 6}}},          // parsing stops at the unknown part
      {"(C H2)3", {{6, 12, 3}, {1, 1, 6}}},
      {"C(O H)2", {{6, 12, 1}, {8, 16, 2}, {1, 1, 2}}},
      {"C6 H5 (C H3", {{6, 12, 6}, {1, 1, 5}, {6, 12, 1}, {1, 1, 3}}},  // no ")": counts once
      {p25.c_str(), first20},
  };
  for (const ParseCase& c : cases) {
    F->ScanMolFormula(c.Text);
    EXPECT_EQ(Parts(*F), c.Parts) << c.Text;
  }
}

// Mended: a blank before "(" ended the parse, so the documented example could not be read;
// blanks between parts are now skipped. Equal elements stay apart.
TEST_F(MolFormTest, BlanksBeforeBrackets) {
  F->ScanMolFormula("C H3 (C H2)2 C H3");
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 1}, {1, 1, 3}, {6, 12, 2}, {1, 1, 4}, {6, 12, 1}, {1, 1, 3}}));
  EXPECT_EQ(F->NominalMolWgt(), 58);
}

// Mended: a ")" with no number behind it made the multiplier 0; the bracket now counts once.
TEST_F(MolFormTest, BracketWithoutNumberCountsOnce) {
  F->ScanMolFormula("(C H2) O");
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 1}, {1, 1, 2}, {8, 16, 1}}));
  F->ScanMolFormula("H (C O) H");
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{1, 1, 1}, {6, 12, 1}, {8, 16, 1}, {1, 1, 1}}));
}

// Mended: counts above 255 wrapped in the byte of a part (C300 read as C44). The parse now ends
// at such a part, keeping what came before, as it does for any part that fails.
TEST_F(MolFormTest, CountsBeyondAByteEndTheParse) {
  const std::vector<ParseCase> cases = {
      {"C300", {}},
      {"C6 H300 O", {{6, 12, 6}}},
      {"C255", {{6, 12, 255}}},
      {"(C H2)200", {{6, 12, 200}}},  // H 2 x 200 does not fit
      {"(C H2)99999999999", {}},
      {"C6 H6 (O)0", {{6, 12, 6}, {1, 1, 6}}},
      {"70000C", {}},  // nor does a mass number beyond 16 bits
  };
  for (const ParseCase& c : cases) {
    F->ScanMolFormula(c.Text);
    EXPECT_EQ(Parts(*F), c.Parts) << c.Text;
  }
  F->ReadFromString("C6 H999");
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 6}}));
}

TEST_F(MolFormTest, ReadsWithoutBrackets) {
  F->ReadFromString("C2 H5 (O H)");
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 2}, {1, 1, 5}}));
  F->ReadFromString("C6H12O6");
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 6}, {1, 1, 12}, {8, 16, 6}}));
}

TEST_F(MolFormTest, OnePart) {
  struct Case {
    const char* Text;
    int Start;
    bool Ok;
    int Z, Mass, Count, End;
  };
  const std::vector<Case> cases = {
      {"C6H6", 1, true, 6, 12, 6, 3},  // ends on the H that follows
      {"C6H6", 3, true, 1, 1, 6, 5},
      {"  Br ", 1, true, 35, 79, 1, 6},
      {"13C", 1, true, 6, 13, 1, 4},
      {"13 14", 1, false, 0, 0, 0, 0},  // a second number ends a part without symbol
      {"C(", 1, true, 6, 12, 1, 2},
      {"C6H6", 9, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int ix = c.Start, z = 0, m = 0, n = 0;
    EXPECT_EQ(TMolForm::ScanNextFormPart(c.Text, ix, z, m, n), c.Ok) << c.Text;
    if (!c.Ok) continue;
    EXPECT_EQ(std::make_tuple(z, m, n, ix), std::make_tuple(c.Z, c.Mass, c.Count, c.End)) << c.Text;
  }
}

TEST_F(MolFormTest, TextForms) {
  F->SetMolFormula("C6H6");
  EXPECT_EQ(F->AsString(1), "12C6 1H6 ");
  EXPECT_EQ(F->AsString(0), "C6 H6 ");
  EXPECT_EQ(F->MolFormula(), "12C6 1H6 ");
  EXPECT_EQ(F->FormulaText(), "C6H6");
  F->SetMolFormula("D2O");
  EXPECT_EQ(F->AsString(1), "2D2 16O ");
  EXPECT_EQ(F->AsString(0), "D2 O ");
  // Parts of no element or count 0 write nothing.
  F->SetAtCnt(1, 0);
  EXPECT_EQ(F->AsString(0), "O ");
  // The plain form parses back to the same parts; so does the form with mass numbers where
  // every count is written (a count of 1 is omitted, and "12C 89Y" reads as C89).
  F->SetMolFormula("C H3 (C H2)2 Cl D2");
  auto before = Parts(*F);
  F->SetMolFormula(F->AsString(0));
  EXPECT_EQ(Parts(*F), before);
  F->SetMolFormula("13C2 H4 37Cl2");
  before = Parts(*F);
  F->SetMolFormula(F->AsString(1));
  EXPECT_EQ(Parts(*F), before);
  F->SetMolFormula("C Y");
  EXPECT_EQ(F->AsString(1), "12C 89Y ");
  F->SetMolFormula(F->AsString(1));
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 89}, {39, 89, 1}}));
  F->Clear();
  EXPECT_EQ(F->NumAtoms(), 0);
  EXPECT_EQ(F->AsString(1), "");
}

TEST_F(MolFormTest, Weights) {
  F->SetMolFormula("H2O");
  EXPECT_EQ(F->NominalMolWgt(), 18);
  EXPECT_NEAR(F->ChemMolWgt(), 2 * 1.00797 + 15.9994, 1e-9);
  EXPECT_NEAR(F->ExactMolWgt(), 2 * 1.007825 + 15.994915, 1e-9);
  // Mass numbers count for the nominal weight only.
  F->SetMolFormula("13C6");
  EXPECT_EQ(F->NominalMolWgt(), 78);
  EXPECT_NEAR(F->ExactMolWgt(), 72.0, 1e-9);
}

TEST_F(MolFormTest, IndexedAccess) {
  F->SetMolFormula("C6H6");
  EXPECT_EQ(F->GetAtNum(0), 0);
  EXPECT_EQ(F->GetAtNum(3), 0);
  F->SetAtNum(1, 104);
  F->SetAtNum(1, 0);
  EXPECT_EQ(F->GetAtNum(1), 6);
  F->SetAtNum(2, 7);
  EXPECT_EQ(F->GetAtNum(2), 7);
  F->SetAtWgt(1, 13);
  EXPECT_EQ(F->GetAtWgt(1), 13);
  F->SetNumAtoms(21);
  F->SetNumAtoms(0);
  EXPECT_EQ(F->NumAtoms(), 2);
  F->SetNumAtoms(1);
  EXPECT_EQ(F->NumAtoms(), 1);
}

TEST_F(MolFormTest, CompareTo) {
  TMolForm other(nullptr);
  struct Case {
    const char* A;
    const char* B;
    int Result;
  };
  const std::vector<Case> cases = {
      {"C2 H6 O", "C2 H6 O", 0},  {"C2 H6", "C2 H6 O", 2}, {"C2 H6 O", "C2 H6", 1},
      {"C H4", "O2", -1},         {"", "C2", -2},          {"C2", "", -2},
      {"14C", "14N", -1},         {"C H3 (C H2)2 C H3", "C4 H10", 0},
      {"13C H4", "C H4", -1},
  };
  for (const Case& c : cases) {
    F->ScanMolFormula(c.A);
    other.ScanMolFormula(c.B);
    EXPECT_EQ(F->CompareTo(&other), c.Result) << c.A << " vs " << c.B;
  }
  EXPECT_EQ(F->CompareTo(nullptr), -2);
}

TEST_F(MolFormTest, NominalSearch) {
  ASSERT_TRUE(F->InitFindFormula(18, 0.05, Rec({{1, 1, 0}, {8, 16, 0}}), Rec({{1, 1, 4}, {8, 16, 2}})));
  ASSERT_TRUE(F->FindFormulaNominalMass(false));
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{1, 1, 2}, {8, 16, 1}}));
  // The next call goes on after the hit: nothing else weighs 18 here.
  EXPECT_FALSE(F->FindFormulaNominalMass(false));
}

// The plausibility rule N + 2C + 2 >= H + halogens turns down CH6 and H18, which also weigh 18.
TEST_F(MolFormTest, PlausibilityRule) {
  const TFormulaRec low = Rec({{6, 12, 0}, {1, 1, 0}}), high = Rec({{6, 12, 1}, {1, 1, 18}});
  F->InitFindFormula(18, 0, low, high);
  ASSERT_TRUE(F->FindFormulaNominalMass(false));
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 1}, {1, 1, 6}}));
  ASSERT_TRUE(F->FindFormulaNominalMass(false));
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 0}, {1, 1, 18}}));
  F->InitFindFormula(18, 0, low, high);
  EXPECT_FALSE(F->FindFormulaNominalMass(true));
  F->InitFindFormula(16, 0, low, high);
  ASSERT_TRUE(F->FindFormulaNominalMass(true));
  EXPECT_EQ(Parts(*F), (std::vector<TPart>{{6, 12, 1}, {1, 1, 4}}));
}

// C2H4 (28.0313), N2 (28.0061), CO (27.9949) and CH2N (28.0187) all weigh 28; the exact masses
// tell them apart.
TEST_F(MolFormTest, ExactSearch) {
  const TFormulaRec low = Rec({{6, 12, 0}, {1, 1, 0}, {7, 14, 0}, {8, 16, 0}});
  const TFormulaRec high = Rec({{6, 12, 3}, {1, 1, 8}, {7, 14, 2}, {8, 16, 2}});
  struct Case {
    double Mass;
    std::vector<TPart> Parts;
  };
  const std::vector<Case> cases = {
      {28.0313, {{6, 12, 2}, {1, 1, 4}, {7, 14, 0}, {8, 16, 0}}},
      {28.0061, {{6, 12, 0}, {1, 1, 0}, {7, 14, 2}, {8, 16, 0}}},
      {27.9949, {{6, 12, 1}, {1, 1, 0}, {7, 14, 0}, {8, 16, 1}}},
  };
  for (const Case& c : cases) {
    F->InitFindFormula(c.Mass, 0.002, low, high);
    ASSERT_TRUE(F->FindFormulaExactMass(false)) << c.Mass;
    EXPECT_EQ(Parts(*F), c.Parts) << c.Mass;
  }
  F->InitFindFormula(28.0313, 0.002, low, high);
  EXPECT_TRUE(F->FindFormulaExactMass(true));
  F->InitFindFormula(1000, 0.002, low, high);
  EXPECT_FALSE(F->FindFormulaExactMass(false));
}

// An enormous search stops when the application asks it to.
TEST_F(MolFormTest, SearchHonoursAbort) {
  std::vector<TPart> lo, hi;
  for (int i = 0; i < 8; ++i) {
    lo.emplace_back(6, 12, 0);
    hi.emplace_back(6, 12, 255);
  }
  F->InitFindFormula(-1, 0, Rec(lo), Rec(hi));
  AbortMathProc = true;
  EXPECT_FALSE(F->FindFormulaNominalMass(false));
  AbortMathProc = false;
}

TEST_F(MolFormTest, AssignCopiesTheFormula) {
  F->SetMolFormula("C2 H6 O");
  F->SetIsotopeVis(ivAlways);
  F->SetColorTxt(clRed);
  TMolForm copy(nullptr);
  copy.Assign(F.get());
  EXPECT_EQ(Parts(copy), Parts(*F));
  EXPECT_EQ(copy.IsotopeVis(), ivAlways);
  EXPECT_EQ(copy.ColorTxt(), clRed);
  TMolForm other(nullptr);
  F->AssignTo(&other);
  EXPECT_EQ(other.CompareTo(F.get()), 0);
}

// ---- drawing

// Text pixels (those not of the background) of a rendered label.
struct Picture {
  std::unique_ptr<TBitmap> Bmp;
  TColor Background;
  bool Text(int x, int y) const { return Bmp->Canvas()->Pixels(x, y) != Background; }
  int CountRows(int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < Bmp->Width(); ++x) n += Text(x, y);
    return n;
  }
  // First and last column holding text, -1 when none.
  std::pair<int, int> Columns() const {
    int lo = -1, hi = -1;
    for (int x = 0; x < Bmp->Width(); ++x)
      for (int y = 0; y < Bmp->Height(); ++y)
        if (Text(x, y)) {
          if (lo < 0) lo = x;
          hi = x;
        }
    return {lo, hi};
  }
};

class MolFormDrawTest : public MolFormTest {
 protected:
  void SetUp() override {
    F->Font()->SetName("Arial");
    F->Font()->SetSize(12);
    F->SetColorBkg(clYellow);
    F->SetColorTxt(clBlue);
  }
  Picture Draw(const std::string& Formula, TColor Under = clYellow) {
    F->SetMolFormula(Formula);
    Picture p{std::make_unique<TBitmap>(F->Width(), 60), F->Transparent() ? Under : clYellow};
    p.Bmp->Canvas()->Brush()->SetColor(Under);
    p.Bmp->Canvas()->FillRect(Rect(0, 0, p.Bmp->Width(), p.Bmp->Height()));
    F->DrawOn(p.Bmp->Canvas());
    return p;
  }
  int Top() const { return F->Height() / 5; }  // where the symbols start
};

TEST_F(MolFormDrawTest, HeightFollowsTheSmallFont) {
  Draw("H2O");
  TBitmap probe(1, 1);
  probe.Canvas()->Font()->Assign(F->Font());
  probe.Canvas()->Font()->SetSize(11);  // 0.8 x 12 rounded, plus 1
  EXPECT_EQ(F->Height(), 2 * probe.Canvas()->TextHeight("M"));
}

// Mass numbers stand above the symbols: ivSpecial draws them only where they differ from the
// element's usual isotope, ivAlways everywhere, ivNone nowhere.
TEST_F(MolFormDrawTest, MassNumbersAbove) {
  struct Case {
    const char* Formula;
    TIsotVisib Vis;
    bool Above;
  };
  const std::vector<Case> cases = {
      {"13C1 H4", ivSpecial, true}, {"12C1", ivSpecial, false}, {"12C1", ivAlways, true},
      {"13C1 H4", ivAlways, true},  {"13C1 H4", ivNone, false}, {"C H4", ivSpecial, false}};
  for (const Case& c : cases) {
    F->SetIsotopeVis(c.Vis);
    const Picture p = Draw(c.Formula);
    EXPECT_EQ(p.CountRows(0, Top()) > 0, c.Above) << c.Formula << " " << int(c.Vis);
  }
  // The mass number stands before the symbol: more columns are drawn.
  F->SetAlignment(taLeftJustify);
  F->SetIsotopeVis(ivSpecial);
  const int plain = Draw("12C1").Columns().second;
  F->SetIsotopeVis(ivAlways);
  EXPECT_GT(Draw("12C1").Columns().second, plain);
}

TEST_F(MolFormDrawTest, DeuteriumDrawnAsD) {
  F->SetAlignment(taLeftJustify);
  const Picture d = Draw("D2O");
  EXPECT_EQ(d.CountRows(0, Top()), 0);  // no mass number over D
  EXPECT_EQ(F->AsString(1).substr(0, 3), "2D2");
  F->SetUseDeuterium(false);
  const Picture h = Draw("D2O");
  EXPECT_GT(h.CountRows(0, Top()), 0);  // H with its mass number 2
}

// Counts stand below: the subscript reaches further down than the symbols alone.
TEST_F(MolFormDrawTest, CountsBelow) {
  F->SetAlignment(taLeftJustify);
  auto lowest = [](const Picture& p) {
    int y = -1;
    for (int r = 0; r < p.Bmp->Height(); ++r)
      for (int x = 0; x < p.Bmp->Width(); ++x)
        if (p.Text(x, r)) y = r;
    return y;
  };
  const int withCount = lowest(Draw("C H4"));
  const int without = lowest(Draw("C H"));
  EXPECT_GT(withCount, without);
  EXPECT_GT(Draw("C H4").Columns().second, Draw("C H").Columns().second);
  // A count of 1 is not drawn.
  EXPECT_EQ(Draw("C1 H1").Columns(), Draw("C H").Columns());
}

TEST_F(MolFormDrawTest, Alignment) {
  F->SetAlignment(taLeftJustify);
  const auto left = Draw("C2 H6 O").Columns();
  F->SetAlignment(taRightJustify);
  const auto right = Draw("C2 H6 O").Columns();
  F->SetAlignment(taCenter);
  const auto centre = Draw("C2 H6 O").Columns();
  const int w = F->Width();
  EXPECT_LE(left.first, 3);
  EXPECT_GE(right.second, w - 4);
  EXPECT_EQ(right.second - right.first, left.second - left.first);
  EXPECT_NEAR(centre.first, w - 1 - centre.second, 3);
  // Too wide for the label: right alignment keeps the right end, left alignment the left.
  const std::string wide = "C2 H6 O C2 H6 O C2 H6 O C2 H6 O C2 H6 O";
  F->SetAlignment(taRightJustify);
  EXPECT_GE(Draw(wide).Columns().second, w - 4);
  F->SetAlignment(taLeftJustify);
  EXPECT_LE(Draw(wide).Columns().first, 3);
}

TEST_F(MolFormDrawTest, ShowAsTextDrawsTheText) {
  F->SetAlignment(taLeftJustify);
  F->SetShowAsText(true);
  const Picture p = Draw("C6H6");
  EXPECT_GT(p.Columns().second, 0);
  EXPECT_EQ(p.CountRows(0, Top()), 0);  // no superscripts in the plain text
}

// Transparent: the label leaves the pixels beneath it wherever it draws no text, and its text
// shows in the text colour.
TEST_F(MolFormDrawTest, TransparentKeepsWhatIsBeneath) {
  F->SetTransparent(true);
  const Picture p = Draw("C2 H6 O", clLime);
  int lime = 0, text = 0, black = 0;
  for (int y = 0; y < F->Height(); ++y)
    for (int x = 0; x < p.Bmp->Width(); ++x) {
      const TColor c = p.Bmp->Canvas()->Pixels(x, y);
      lime += c == clLime;
      text += c == clBlue;
      black += c == clBlack;
    }
  EXPECT_GT(text, 10);
  EXPECT_EQ(black, 0);  // the black ground of the composed picture never shows
  EXPECT_GT(lime, F->Height() * p.Bmp->Width() * 3 / 4);
  // Opaque, the label's own background covers it all.
  F->SetTransparent(false);
  const Picture q = Draw("C2 H6 O", clLime);
  EXPECT_EQ(q.Bmp->Canvas()->Pixels(0, 0), clYellow);
  EXPECT_EQ(p.Bmp->Canvas()->Pixels(0, 0), clLime);
}

}  // namespace
}  // namespace quor::test
