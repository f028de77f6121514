// The structure drawing: labels and their suffixes, bond lines of each type, the fit of scale and
// font, clipping, atom colours and visibility, the mouse, the ring and chain near a point, and
// the layout search, drawn into bitmaps.
#include "chem/Quor_ChemGrph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/graphics/FontEngine.h"
#include "tests/chem/ChemFixture.h"

namespace quor::test {
namespace {

constexpr TColor kBack = clWhite;
constexpr TColor kMol = 0x000080;

// A white bitmap and the pixels in a box that are not white.
struct Sheet {
  TBitmap bmp{300, 200};
  Sheet() {
    bmp.Canvas()->Brush()->SetColor(kBack);
    bmp.Canvas()->FillRect(Rect(0, 0, 300, 200));
    bmp.Canvas()->Font()->SetName("Courier New");
    bmp.Canvas()->Font()->SetSize(14);
  }
  TColor At(int x, int y) { return bmp.Canvas()->Pixels(x, y); }
  int Ink(int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += At(x, y) != kBack;
    return n;
  }
  // Leftmost and rightmost inked columns in rows t..b-1.
  std::pair<int, int> InkSpan(int l, int t, int r, int b) {
    int lo = r, hi = l - 1;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (At(x, y) != kBack) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return {lo, hi};
  }
};

// A graph whose structure is a copy of T; white background, no painting of its own needed.
std::unique_ptr<TChemGraph> Graph(const TCTab& T) {
  auto g = std::make_unique<TChemGraph>(nullptr);
  g->SetColorBkg(kBack);
  g->SetColorStructure(kMol);
  g->Structure()->CopyFrom(&T);
  return g;
}

TEST(ChemGraph, Defaults) {
  TChemGraph g(nullptr);
  EXPECT_EQ(g.Width(), 300);
  EXPECT_EQ(g.Height(), 200);
  EXPECT_EQ(g.Font()->Name(), "Courier New");
  EXPECT_EQ(g.Font()->Size(), 14);
  EXPECT_EQ(g.ColorStructure(), TColor(128));
  EXPECT_EQ(g.ColorBkg(), clBtnFace);
  EXPECT_EQ(g.FrameStyle(), fsRaised);
  EXPECT_EQ(g.MaxBondLeng(), 30);
  EXPECT_EQ(g.DisplayMode(), dmSkeleton);
  EXPECT_EQ(g.GetClipBoundary(TChemGraph::diRight), 800);
  EXPECT_EQ(g.GetClipBoundary(TChemGraph::diBottom), 600);
  EXPECT_FALSE(g.DrawUnscaled());
  EXPECT_EQ(g.Structure()->NAtoms(), 0);
  EXPECT_EQ(fontengine::ResolveFontFamily(g.Font()->Name()), "Liberation Mono");
}

TEST(ChemGraph, LabelSuffixes) {
  struct Case {
    const char* name;
    std::unique_ptr<TCTab> t;
    int atom;
    std::string label;
  };
  std::vector<Case> cases;
  auto amine = [](int charge) {
    return MakeTable({{7, charge}, {6}, {6}, {6}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}});
  };
  cases.push_back({"ammonium R3NH+", amine(1), 1, "NH+"});
  cases.push_back({"amine R3N", amine(0), 1, "N"});
  cases.push_back({"NH4+", MakeTable({{7, 1}}), 1, "NH4+"});
  cases.push_back({"NH3", MakeTable({{7}}), 1, "NH3"});
  cases.push_back({"primary amine", MakeTable({{7}, {6}}, {{1, 2, 1}}), 1, "NH2"});
  cases.push_back({"amide anion", MakeTable({{7, -1}, {6}}, {{1, 2, 1}}), 1, "NH-"});
  cases.push_back({"quaternary N+", MakeTable({{7, 1}, {6}, {6}, {6}, {6}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}), 1, "N+"});
  cases.push_back({"hydroxyl", MakeTable({{8}, {6}}, {{1, 2, 1}}), 1, "OH"});
  cases.push_back({"carbonyl", MakeTable({{8}, {6}}, {{1, 2, 2}}), 1, "O"});
  cases.push_back({"alkoxide", MakeTable({{8, -1}, {6}}, {{1, 2, 1}}), 1, "O-"});
  cases.push_back({"oxonium", MakeTable({{8, 1}, {6}}, {{1, 2, 1}}), 1, "OH2+"});
  cases.push_back({"water alone", MakeTable({{8}}), 1, "O"});
  cases.push_back({"thiol", MakeTable({{16}, {6}}, {{1, 2, 1}}), 1, "SH"});
  cases.push_back({"phosphine", MakeTable({{15}, {6}}, {{1, 2, 1}}), 1, "PH2"});
  cases.push_back({"sodium ion", MakeTable({{11, 1}}), 1, "Na+"});
  cases.push_back({"chloride", MakeTable({{17, -1}}), 1, "Cl-"});
  cases.push_back({"carbon", MakeTable({{6}, {6}}, {{1, 2, 1}}), 1, "C"});
  cases.push_back({"pyridine N (aromatic bonds add 4)", MakeTable({{7}, {6}, {6}}, {{1, 2, 4}, {1, 3, 4}}), 1, "N"});
  for (const Case& c : cases) {
    auto g = Graph(*c.t);
    EXPECT_EQ(g->ConstructElemSymb(c.atom), c.label) << c.name;
  }
}

// Which atoms each mode labels: an ammonium N+ (atom 1), a neutral amine N (atom 5), a hydroxyl
// O (atom 7) and a carbonyl O (atom 9). Each atom has its own label colour, so that the label's
// pixels stand apart from the bonds'.
TEST(ChemGraph, LabelsByMode) {
  auto t = MakeTable({{7, 1, 40, 40}, {6, 0, 40, 100}, {6, 0, 100, 40}, {6, 0, 100, 100},
                      {7, 0, 160, 40}, {6, 0, 220, 40}, {8, 0, 160, 150}, {6, 0, 220, 150},
                      {8, 0, 270, 100}},
                     {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {5, 6, 1}, {5, 3, 1}, {5, 4, 1}, {7, 8, 1}, {8, 9, 2}});
  auto g = Graph(*t);
  for (int a = 1; a <= t->NAtoms(); ++a) g->SetAtColor(a, clBlue);
  // Label ink, also where glyph edges blend into the white; the bonds are dark red.
  auto blue = [](TColor c) { return GetBValue(c) > GetRValue(c) + 40; };
  struct Case {
    TCGDispMode mode;
    std::vector<std::string> labels;  // per atom, "" for none
  };
  const Case cases[] = {
      {dmSkeleton, {"NH+", "", "", "", "", "", "", "", ""}},
      {dmHeteroOnly, {"NH+", "", "", "", "N", "", "OH", "", "O"}},
      {dmAllAtoms, {"NH+", "C", "C", "C", "N", "C", "OH", "C", "O"}},
      {dmNumbers, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (const Case& c : cases) {
    Sheet s;
    s.bmp.Canvas()->Font()->SetSize(10);
    g->DrawMolRaw(c.mode, 1, 0, 0, false, s.bmp.Canvas());
    for (int a = 1; a <= t->NAtoms(); ++a) {
      const int x = static_cast<int>(t->GetCoords(a, 1)), y = static_cast<int>(t->GetCoords(a, 2));
      const std::string& want = c.labels[static_cast<size_t>(a - 1)];
      SCOPED_TRACE(std::to_string(c.mode) + " atom " + std::to_string(a) + " '" + want + "'");
      int lo = 300, hi = -1;
      for (int yy = y - 10; yy < y + 10; ++yy)
        for (int xx = std::max(0, x - 30); xx < std::min(300, x + 30); ++xx)
          if (blue(s.At(xx, yy))) {
            lo = std::min(lo, xx);
            hi = std::max(hi, xx);
          }
      if (want.empty()) {
        EXPECT_EQ(hi, -1);
        continue;
      }
      // Centred on the atom, as wide as its text.
      const int w = s.bmp.Canvas()->TextWidth(want);
      EXPECT_NEAR(lo, x - w / 2, 3);
      EXPECT_NEAR(hi + 1, x - w / 2 + w, 3);
    }
  }
}

// Bonds of each type between two unlabelled carbons, horizontal, vertical and diagonal: the
// rows (columns) they ink at the middle of the bond.
TEST(ChemGraph, BondLines) {
  struct Case {
    int type;
    std::vector<int> rows;  // offsets from the bond that are inked at its middle
    std::vector<int> clear;
  };
  const Case cases[] = {
      {1, {0}, {-2, -1, 1, 2}},
      {2, {-2, 2}, {0, -4, 4}},       // ±round(1.65)
      {3, {-3, 0, 3}, {-2, -1, 1, 2}},
      {4, {0}, {-2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto h = MakeTable({{6, 0, 20, 50}, {6, 0, 220, 50}}, {{1, 2, c.type}});
    auto v = MakeTable({{6, 0, 150, 20}, {6, 0, 150, 180}}, {{1, 2, c.type}});
    Sheet s;
    Graph(*h)->DrawMolRaw(dmSkeleton, 1, 0, 0, false, s.bmp.Canvas());
    Graph(*v)->DrawMolRaw(dmSkeleton, 1, 0, 0, false, s.bmp.Canvas());
    for (int r : c.rows) {
      EXPECT_NE(s.At(100, 50 + r), kBack) << "row " << r;
      EXPECT_NE(s.At(150 + r, 120), kBack) << "column " << r;
    }
    for (int r : c.clear) {
      EXPECT_EQ(s.At(100, 50 + r), kBack) << "row " << r;
      EXPECT_EQ(s.At(150 + r, 120), kBack) << "column " << r;
    }
    // The dashed bond leaves gaps along its length; the others are solid.
    int gaps = 0;
    for (int x = 30; x < 210; ++x) gaps += s.At(x, 50) == kBack && c.type != 2;
    if (c.type == 4)
      EXPECT_GT(gaps, 20);
    else if (c.type != 2)
      EXPECT_EQ(gaps, 0);
  }
  // Diagonal double bond down-right (dx * dy > 0): normal (-dy, dx) / length, offsets ±(-1, 1).
  auto d = MakeTable({{6, 0, 20, 20}, {6, 0, 180, 180}}, {{1, 2, 2}});
  Sheet s;
  Graph(*d)->DrawMolRaw(dmSkeleton, 1, 0, 0, false, s.bmp.Canvas());
  EXPECT_NE(s.At(99, 101), kBack);
  EXPECT_NE(s.At(101, 99), kBack);
  EXPECT_EQ(s.At(100, 100), kBack);
}

// A labelled end pulls the bond back out of the label's box; the pen and brush come back.
TEST(ChemGraph, BondsStopShortOfLabels) {
  auto t = MakeTable({{8, 0, 50, 50}, {6, 0, 150, 50}}, {{1, 2, 1}});
  auto g = Graph(*t);
  Sheet s;
  TCanvas* c = s.bmp.Canvas();
  c->Font()->SetSize(10);
  c->Pen()->SetColor(clLime);
  c->Brush()->SetColor(clAqua);
  g->DrawMolRaw(dmHeteroOnly, 1, 0, 0, false, c);
  // "OH": half-width 2 * (10 div 2 + 1) = 12, so the line starts at x = 62.
  EXPECT_EQ(s.At(61, 50), kBack);
  EXPECT_NE(s.At(63, 50), kBack);
  EXPECT_NE(s.At(149, 50), kBack);  // the carbon end reaches its atom
  EXPECT_EQ(c->Pen()->Color(), clLime);
  EXPECT_EQ(c->Brush()->Color(), clAqua);
  EXPECT_EQ(c->Brush()->Style(), bsSolid);
}

TEST(ChemGraph, ScaleAndFontSize) {
  // Mean bond length 10; x extent 20, no y extent.
  auto t = MakeTable({{6, 0, 10, 10}, {6, 0, 20, 10}, {6, 0, 30, 10}}, {{1, 2, 1}, {2, 3, 1}});
  struct Case {
    int maxBond;
    double scale;
    int font;
  };
  const Case cases[] = {
      {30, 3.0, 10},                // limited by MaxBondLeng / L, font round(3 * 10 / 5) + 4
      {0, 284.0 / 20, 20},          // (300 - 16) / 20, font capped at 20
      {5, 0.5, 8},                  // round(1) is below 4: 8
      {15, 1.5, 8},                 // round(3) below 4
      {20, 2.0, 8},                 // round(4) reaches 4: 4 + 4
      {25, 2.5, 9},                 // round(5) + 4
  };
  for (const Case& c : cases) {
    auto g = Graph(*t);
    g->SetMaxBondLeng(c.maxBond);
    g->SetSuppressPaint(false);
    SCOPED_TRACE(c.maxBond);
    EXPECT_NEAR(g->TransForm()[0], c.scale, 1e-9);
    EXPECT_EQ(g->LastFontSize(), c.font);
    // Centred: the midpoint of the extents lands on the control's centre.
    EXPECT_NEAR(20 * g->TransForm()[0] + g->TransForm()[1], 150, 1e-9);
    EXPECT_NEAR(10 * g->TransForm()[0] + g->TransForm()[2], 100, 1e-9);
  }
  // The same rule in a box of any canvas, without the margin.
  auto g = Graph(*t);
  Sheet s;
  g->ShowMoleculeInABox(s.bmp.Canvas(), dmAllAtoms, 100, 150, 200, 50, 0);
  EXPECT_NEAR(g->TransForm()[0], 5.0, 1e-9);  // 100 / 20
  EXPECT_EQ(g->LastFontSize(), 14);           // round(5 * 10 / 5) + 4
  EXPECT_NEAR(20 * 5.0 + g->TransForm()[1], 150, 1e-9);
  EXPECT_EQ(s.Ink(0, 0, 95, 200), 0);
  EXPECT_GT(s.Ink(100, 90, 200, 110), 0);
  EXPECT_EQ(s.bmp.Canvas()->Font()->Size(), 14);  // the canvas font is given back
}

// Stored coordinates are screen-like: a larger y is drawn lower, nothing is mirrored.
TEST(ChemGraph, YGrowsDownward) {
  auto t = MakeTable({{8, 0, 10, 10}, {7, 0, 10, 20}}, {{1, 2, 1}});
  auto g = Graph(*t);
  g->SetFrameStyle(fsNone);
  g->SetDisplayMode(dmAllAtoms);
  g->SetAtColor(1, clBlue);  // atom 1 (y = 10) in blue, atom 2 (y = 20) in the molecule colour
  g->SetSuppressPaint(false);
  TCanvas* c = g->Picture()->Canvas();
  int blueAbove = 0, blueBelow = 0, redAbove = 0, redBelow = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const TColor p = c->Pixels(x, y);
      const bool blue = GetBValue(p) > GetRValue(p) + 40, red = GetRValue(p) > GetBValue(p) + 40;
      (y < 100 ? blueAbove : blueBelow) += blue;
      (y < 100 ? redAbove : redBelow) += red;
    }
  EXPECT_GT(blueAbove, 5);
  EXPECT_EQ(blueBelow, 0);
  EXPECT_GT(redBelow, redAbove);  // the bond is split evenly; the N label sits below
}

TEST(ChemGraph, NoStructureLoaded) {
  TChemGraph g(nullptr);
  g.SetColorBkg(kBack);
  g.SetFrameStyle(fsNone);
  g.SetSuppressPaint(false);
  ASSERT_NE(g.Picture(), nullptr);
  TCanvas* c = g.Picture()->Canvas();
  c->SetFont(g.Font());
  const int w = c->TextWidth("no structure loaded"), h = c->TextHeight("no structure loaded");
  int lo = 300, hi = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (c->Pixels(x, y) != kBack) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        EXPECT_NEAR(y, 100, h / 2 + 1);
      }
  EXPECT_NEAR(lo, (300 - w) / 2 + 2, 2);
  EXPECT_NEAR(hi, (300 - w) / 2 + 2 + w, 3);
}

TEST(ChemGraph, Clipping) {
  // A long bond and two labelled atoms, one 30 px inside the left boundary, one 60 px inside.
  auto t = MakeTable({{8, 0, 10, 100}, {6, 0, 290, 100}, {7, 0, 80, 150}, {7, 0, 130, 150}},
                     {{1, 2, 1}, {3, 4, 1}});
  auto g = Graph(*t);
  g->SetClipBoundary(TChemGraph::diLeft, 50);
  g->SetClipBoundary(TChemGraph::diRight, 250);
  g->SetClipBoundary(TChemGraph::diTop, 20);
  g->SetClipBoundary(TChemGraph::diBottom, 195);
  Sheet s;
  s.bmp.Canvas()->Font()->SetSize(10);
  g->DrawMolRaw(dmAllAtoms, 1, 0, 0, true, s.bmp.Canvas());
  EXPECT_EQ(s.Ink(0, 90, 49, 110), 0);     // the bond is cut at the left boundary
  EXPECT_NE(s.At(100, 100), kBack);
  EXPECT_EQ(s.Ink(251, 90, 300, 110), 0);
  EXPECT_EQ(s.Ink(70, 140, 91, 146), 0);   // 30 px in: no label
  EXPECT_GT(s.Ink(120, 140, 141, 160), 0); // 80 px in: label
  // Without clipping both are drawn.
  Sheet u;
  u.bmp.Canvas()->Font()->SetSize(10);
  g->DrawMolRaw(dmAllAtoms, 1, 0, 0, false, u.bmp.Canvas());
  EXPECT_GT(u.Ink(0, 90, 49, 110), 0);
  EXPECT_GT(u.Ink(70, 140, 91, 160), 0);
}

TEST(ChemGraph, AtomColoursAndVisibility) {
  auto t = MakeTable({{8, 0, 60, 60}, {8, 0, 200, 60}, {8, 0, 60, 140}, {8, 0, 200, 140}});
  auto g = Graph(*t);
  int paints = g->PaintCount();
  g->SetVisAttrib(1, 4);
  g->SetAtColor(1, 0x12345678);
  EXPECT_EQ(g->GetAtColor(1), TColor(0x02345678));  // the low 26 bits
  EXPECT_EQ(g->GetVisAttrib(1), 4);                 // untouched by the colour
  g->SetVisAttrib(1, 1);
  EXPECT_EQ(g->GetAtColor(1), TColor(0x02345678));
  EXPECT_GT(g->PaintCount(), paints);
  for (int bad : {0, 5, -1}) {
    g->SetAtColor(bad, clRed);
    g->SetVisAttrib(bad, 2);
    EXPECT_EQ(g->GetAtColor(bad), TColor(0));
    EXPECT_EQ(g->GetVisAttrib(bad), 0);
  }
  // Atom 1 bold red, atom 2 the molecule's colour, atom 3 inverse green, atom 4 plain red.
  g->SetAtColor(1, clRed);
  g->SetVisAttrib(1, 1);
  g->SetAtColor(3, clGreen);
  g->SetVisAttrib(3, 2);
  g->SetAtColor(4, clRed);
  Sheet s;
  g->DrawMolRaw(dmAllAtoms, 1, 0, 0, false, s.bmp.Canvas());
  auto count = [&](int x, int y, TColor c) {
    int n = 0;
    for (int yy = y - 12; yy < y + 12; ++yy)
      for (int xx = x - 12; xx < x + 12; ++xx) n += s.At(xx, yy) == c;
    return n;
  };
  EXPECT_GT(count(60, 60, clRed), 0);
  EXPECT_EQ(count(200, 60, clRed), 0);
  // A new atom is drawn in the molecule's colour: dark red ink, never black.
  int red = 0, black = 0;
  for (int y = 48; y < 72; ++y)
    for (int x = 188; x < 212; ++x) {
      const TColor p = s.At(x, y);
      red += GetRValue(p) > GetBValue(p) + 40;
      black += GetRValue(p) < 0x60 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60;
    }
  EXPECT_GT(red, 5);
  EXPECT_EQ(black, 0);
  EXPECT_GT(count(200, 140, clRed), 0);
  EXPECT_GT(count(60, 60, clRed), count(200, 140, clRed));  // bold inks more
  // Inverse: a block of the atom's colour with the letter in the background colour inside it.
  const int w = s.bmp.Canvas()->TextWidth("O"), h = s.bmp.Canvas()->TextHeight("O");
  EXPECT_EQ(s.At(60 - w / 2 + 1, 140 - h / 2 + 1), clGreen);
  EXPECT_GT(count(60, 140, clGreen), w * h / 2);
  int back = 0;
  for (int y = 140 - h / 2; y < 140 + h / 2; ++y)
    for (int x = 60 - w / 2; x < 60 + w / 2; ++x) back += s.At(x, y) == kBack;
  EXPECT_GT(back, 3);
}

class MouseGraph : public TChemGraph {
 public:
  using TChemGraph::TChemGraph;
  void Move(int X, int Y) { MouseMove({}, X, Y); }
};

TEST(ChemGraph, MouseOverStructure) {
  MouseGraph g(nullptr);
  struct Seen {
    int atom = -1;
    double dist = -1, x = 0, y = 0;
    int raw = 0;
  } seen;
  g.OnMouseMove = [&](TObject*, TShiftState, int, int) { ++seen.raw; };
  g.OnMoveOverStruct = [&](TObject*, int a, double d, TShiftState, double x, double y) {
    EXPECT_EQ(seen.raw, 1);  // after the ordinary event
    seen.raw = 0;
    seen.atom = a;
    seen.dist = d;
    seen.x = x;
    seen.y = y;
  };
  g.Move(10, 10);
  EXPECT_EQ(seen.atom, 0);  // nothing loaded
  auto t = MakeTable({{6, 0, 10, 10}, {8, 0, 20, 10}, {6, 0, 30, 10}}, {{1, 2, 1}, {2, 3, 1}});
  g.Structure()->CopyFrom(t.get());
  g.SetMaxBondLeng(30);
  g.SetSuppressPaint(false);  // scale 3, offsets 90 and 70
  g.Move(90 + 3 * 20 + 6, 70 + 3 * 10 + 8);
  EXPECT_EQ(seen.atom, 2);
  EXPECT_NEAR(seen.x, 22, 1e-9);
  EXPECT_NEAR(seen.y, 10 + 8.0 / 3, 1e-9);
  EXPECT_NEAR(seen.dist, std::hypot(2.0, 8.0 / 3), 1e-5);
}

TEST(ChemGraph, RingAndChainNearPoint) {
  // Naphthalene (1..10, the left ring 1..6) with a propyl chain 11-12-13 on atom 3 and an
  // ethyl 14-15 away from it.
  auto t = MakeTable({{6, 0, 100, 100}, {6, 0, 117, 90}, {6, 0, 134, 100}, {6, 0, 134, 120}, {6, 0, 117, 130},
                      {6, 0, 100, 120}, {6, 0, 83, 130}, {6, 0, 66, 120}, {6, 0, 66, 100}, {6, 0, 83, 90},
                      {6, 0, 151, 90}, {6, 0, 168, 100}, {6, 0, 185, 90}, {6, 0, 20, 20}, {6, 0, 35, 20}},
                     {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2}, {6, 7, 1}, {7, 8, 2},
                      {8, 9, 1}, {9, 10, 2}, {10, 1, 1}, {3, 11, 1}, {11, 12, 1}, {12, 13, 1}, {14, 15, 1}});
  auto g = Graph(*t);
  auto atoms = [](const RingType& r) {
    std::vector<int> v(r.AtList.begin() + 1, r.AtList.begin() + 1 + r.RingSize);
    std::sort(v.begin(), v.end());
    return v;
  };
  RingType r;
  g->FindRingNextToCursor(120, 110, r);  // inside the right-hand ring 1..6
  EXPECT_EQ(atoms(r), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  g->FindRingNextToCursor(80, 110, r);  // inside the left ring
  EXPECT_EQ(atoms(r), (std::vector<int>{1, 6, 7, 8, 9, 10}));
  g->FindRingNextToCursor(101, 101, r);  // on a shared atom: the ring whose atoms lie closer
  EXPECT_EQ(r.RingSize, 6);
  g->FindRingNextToCursor(20, 21, r);  // the ethyl: no ring
  EXPECT_EQ(r.RingSize, 0);
  AtListType c;
  EXPECT_EQ(g->FindChainNexttoCursor(170, 100, c), 4);  // from the ring atom 3 to the end 13
  EXPECT_EQ(std::vector<int>(c.AtList.begin() + 1, c.AtList.begin() + 5), (std::vector<int>{3, 11, 12, 13}));
  EXPECT_EQ(g->FindChainNexttoCursor(36, 20, c), 2);
  EXPECT_EQ(std::vector<int>(c.AtList.begin() + 1, c.AtList.begin() + 3), (std::vector<int>{14, 15}));
  TChemGraph empty(nullptr);
  EXPECT_EQ(empty.FindChainNexttoCursor(0, 0, c), 0);
  empty.FindRingNextToCursor(0, 0, r);
  EXPECT_EQ(r.RingSize, 0);
}

TEST(ChemGraph, OptimizeMolShape) {
  // Hexane squeezed onto a few points: the search spreads it.
  auto t = MakeTable({{6, 0, 100, 100}, {6, 0, 102, 100}, {6, 0, 104, 101}, {6, 0, 100, 102}, {6, 0, 101, 104},
                      {6, 0, 103, 103}},
                     {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}});
  auto run = [&](int32_t seed, std::vector<double>& xy) {
    auto g = Graph(*t);
    g->SetSuppressPaint(false);
    const double before = TChemGraph::ShapeScore(*g->Structure(), 20);
    const int paints = g->PaintCount();
    RandSeed = seed;
    const double after = g->OptimizeMolShape(20);
    EXPECT_EQ(g->PaintCount(), paints + 1);  // one repaint for the whole search
    EXPECT_GT(after, before + 100);
    EXPECT_NEAR(after, TChemGraph::ShapeScore(*g->Structure(), 20), 1e-6 * std::fabs(after));
    xy.clear();
    for (int a = 1; a <= 6; ++a) {
      xy.push_back(g->Structure()->GetCoords(a, 1));
      xy.push_back(g->Structure()->GetCoords(a, 2));
    }
    // Bonds end up near the ideal length: nobody was thrown across the picture.
    for (int a = 1; a < 6; ++a) {
      const double d = std::hypot(xy[2 * a] - xy[2 * a - 2], xy[2 * a + 1] - xy[2 * a - 1]);
      EXPECT_GT(d, 10) << a;
      EXPECT_LT(d, 40) << a;
    }
  };
  std::vector<double> a, b, c;
  run(7, a);
  run(7, b);
  run(8, c);
  EXPECT_EQ(a, b);  // repeatable for a seed
  EXPECT_NE(a, c);
  // The step shrinks over the whole run of 100 steps per atom, also past step 110, where a
  // factor of (110 - i) / 100 would turn negative and grow again.
  for (int steps : {100, 600, 6300}) {
    EXPECT_NEAR(TChemGraph::StepFactor(1, steps), 1.1 - 1.0 / steps, 1e-12);
    EXPECT_NEAR(TChemGraph::StepFactor(steps, steps), 0.1, 1e-12);
    for (int i = 2; i <= steps; ++i) {
      ASSERT_LT(TChemGraph::StepFactor(i, steps), TChemGraph::StepFactor(i - 1, steps)) << i;
      ASSERT_GT(TChemGraph::StepFactor(i, steps), 0) << i;
    }
  }
  // One atom: nothing to score, nothing thrown.
  auto one = Graph(*MakeTable({{6, 0, 5, 5}}));
  RandSeed = 1;
  one->OptimizeMolShape(20);
  EXPECT_TRUE(std::isfinite(one->Structure()->GetCoords(1, 1)));
  EXPECT_LE(std::fabs(one->Structure()->GetCoords(1, 1) - 5), 100 * 20 * 1.1);
}

}  // namespace
}  // namespace quor::test
