// The rotatable scatter plot's frame: both rotation matrices and handednesses against a
// projection written here apart from the plot, face shading, axes inside and outside the cube,
// far lines keeping their direction, marks, character marks, labels, the render events and the
// black-and-white flag.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>

#include "base/Quor_quorbase_draw.h"
#include "chart/Quor_Rot3D.h"
#include "platform/backend/Headless.h"
#include "platform/graphics/Screen.h"

namespace quor::test {
namespace {

constexpr TColor kBack = 0xFFFFFF;
constexpr TColor kInk = 0x3060C0;

// The rotation as written down for the plot: entries Round(1000 * ...), halves to even.
struct TMatrix3 {
  int M[3][3];
};
int R1000(double V) { return int(std::nearbyint(1000 * V)); }  // default mode: halves to even

TMatrix3 TwoAxes(double A, double C, bool RightHanded) {
  const double a = A * std::numbers::pi / 180, c = C * std::numbers::pi / 180;
  TMatrix3 m{
      {{R1000(std::cos(c)), R1000(-std::sin(c)), 0},
       {R1000(std::cos(a) * std::sin(c)), R1000(std::cos(a) * std::cos(c)), R1000(-std::sin(a))},
       {R1000(std::sin(a) * std::sin(c)), R1000(std::sin(a) * std::cos(c)), R1000(std::cos(a))}}};
  if (RightHanded)
    for (auto& r : m.M) std::swap(r[0], r[1]);
  return m;
}

TMatrix3 ThreeAxes(double A, double B, double C, bool RightHanded) {
  const double a = A * std::numbers::pi / 180, b = B * std::numbers::pi / 180,
               c = C * std::numbers::pi / 180;
  using std::cos;
  using std::sin;
  TMatrix3 m{{{R1000(cos(b) * cos(c)), R1000(sin(a) * sin(b) * cos(c) - cos(a) * sin(c)),
               R1000(cos(a) * sin(b) * cos(c) + sin(a) * sin(c))},
              {R1000(cos(b) * sin(c)), R1000(sin(a) * sin(b) * sin(c) + cos(a) * cos(c)),
               R1000(cos(a) * sin(b) * sin(c) - sin(a) * cos(c))},
              {R1000(-sin(b)), R1000(sin(a) * cos(b)), R1000(cos(a) * cos(b))}}};
  if (RightHanded)
    for (auto& r : m.M) std::swap(r[0], r[1]);
  return m;
}

// Integer projection: C++ division truncates toward zero, as the plot's div does.
std::pair<int, int> Project(const TMatrix3& m, int x, int y, int z, int D, int CX, int CY) {
  return {(x * m.M[0][0] + y * m.M[0][1] + z * m.M[0][2]) / D + CX,
          (x * m.M[1][0] + y * m.M[1][1] + z * m.M[1][2]) / D + CY};
}

class Rot3DDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    P = std::make_unique<TRot3D>(nullptr);
    P->SetName("Plot");
    P->SetFrameStyle(fsNone);
  }
  // Display units equal data units: fixed origin 0 and factor 1.
  void RawUnits() {
    P->SetAutoOrigin(false);
    P->SetAutoScale(false);
    P->SetOriginX(0);
    P->SetOriginY(0);
    P->SetOriginZ(0);
  }
  // Only the entries are drawn.
  void Bare() {
    P->SetBoundBoxStyle(bbNone);
    P->SetShowAxes(false);
  }
  TColor At(int X, int Y) const { return PixelToColor(P->Image()->ScanLine(Y)[X]); }
  int Count(TColor C) const {
    int n = 0;
    for (int y = 0; y < P->Image()->Height(); ++y)
      for (int x = 0; x < P->Image()->Width(); ++x) n += At(x, y) == C;
    return n;
  }
  std::set<std::pair<int, int>> PixelsOf(TColor C) const {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < P->Image()->Height(); ++y)
      for (int x = 0; x < P->Image()->Width(); ++x)
        if (At(x, y) == C) s.insert({x, y});
    return s;
  }
  void AddItem(const TRot3DItem& It) {
    P->PlaceMark(0, 0, 0, 0);
    ASSERT_TRUE(P->SetItemRecord(P->NumItems() - 1, It));
  }
  std::unique_ptr<TRot3D> P;
};

TEST_F(Rot3DDraw, DefaultMatrixRowOne) {
  EXPECT_EQ(P->RotMat(0, 0), -866);
  EXPECT_EQ(P->RotMat(0, 1), 500);
  EXPECT_EQ(P->RotMat(0, 2), 0);
}

// Every entry of both matrices and handednesses against the formulas computed here.
TEST_F(Rot3DDraw, MatricesMatchTheFormulas) {
  const double angles[][3] = {
      {110, 150, 210}, {0, 0, 0}, {30, 45, 60}, {-75, 200, 395}, {90, 90, 90}};
  for (bool three : {false, true})
    for (bool right : {false, true})
      for (const auto& a : angles) {
        P->SetMouseRot3Axes(three);
        P->SetAxDir(right ? adRightHanded : adLeftHanded);
        P->SetViewAngles(a[0], a[1], a[2]);
        const TMatrix3 m = three ? ThreeAxes(a[0], a[1], a[2], right) : TwoAxes(a[0], a[2], right);
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c)
            EXPECT_EQ(P->RotMat(r, c), m.M[r][c])
                << "three " << three << " right " << right << " angles " << a[0] << " " << a[1]
                << " " << a[2] << " at " << r << "," << c;
      }
}

// With X and Z angles 0: left-handed x runs right and y down; right-handed the other way round.
TEST_F(Rot3DDraw, HandednessOnTheScreen) {
  RawUnits();
  Bare();
  P->SetViewAngles(0, 0, 0);
  P->SetDataColor(kInk);
  P->PlaceMark(500, 0, 0, 0);  // +x: 100 pixels at D = 5000
  P->SetDataColor(clRed);
  P->PlaceMark(0, 250, 0, 0);  // +y: 50 pixels
  P->ShowItems();
  EXPECT_EQ(At(325, 150), kInk);
  EXPECT_EQ(At(225, 200), clRed);
  P->SetAxDir(adRightHanded);
  EXPECT_EQ(At(225, 250), kInk);
  EXPECT_EQ(At(275, 150), clRed);
  EXPECT_EQ(Count(kInk), 1);
  EXPECT_EQ(Count(clRed), 1);
}

// Dots (mark 0, one pixel each) land exactly where the separate projection puts them, for
// several views, both matrices and both handednesses, and a few view distances.
TEST_F(Rot3DDraw, DotsAtTheIntegerProjection) {
  RawUnits();
  Bare();
  const int pts[][3] = {{0, 0, 0},    {400, -300, 250}, {-777, 123, 654}, {999, 999, -999},
                        {-5, 7, -11}, {350, 0, -350},   {-600, -600, 0},  {13, -500, 333}};
  P->SetDataColor(kInk);
  for (const auto& p : pts) P->PlaceMark(p[0], p[1], p[2], 0);
  P->ShowItems();
  const struct {
    double A, B, C;
    bool Three, Right;
    double Mag;
  } views[] = {{110, 150, 210, false, false, 0.8}, {110, 150, 210, false, true, 1.3},
               {33, 71, -48, true, false, 0.8},    {33, 71, -48, true, true, 2.0},
               {200, 10, 95, true, false, 0.37},   {-15, 0, 300, false, false, 4.9}};
  for (const auto& v : views) {
    P->SetMouseRot3Axes(v.Three);
    P->SetAxDir(v.Right ? adRightHanded : adLeftHanded);
    P->SetMagnification(v.Mag);
    P->SetViewAngles(v.A, v.B, v.C);
    const TMatrix3 m = v.Three ? ThreeAxes(v.A, v.B, v.C, v.Right) : TwoAxes(v.A, v.C, v.Right);
    const int D = int(std::nearbyint(4000 / v.Mag));
    std::set<std::pair<int, int>> want;
    for (const auto& p : pts) {
      const auto q = Project(m, p[0], p[1], p[2], D, 225, 150);
      if (q.first >= 0 && q.first < 450 && q.second >= 0 && q.second < 300) want.insert(q);
    }
    EXPECT_GE(want.size(), 2u);
    EXPECT_EQ(PixelsOf(kInk), want) << v.A << " " << v.B << " " << v.C << " three " << v.Three;
  }
}

// A square face seen head-on gets the high colour; tilted faces shade by u = -S div 10.
// View X 60, Z 0: row 3 is (0, 866, 500); the front corner is 0; face 3 (y = -h) sums
// 4 * -866, u = 346, channel 0xC0 + 0x2E * 346 div 400 = 0xE7; face 2 (z = -h) u = 200,
// channel 0xD7; face 5 (x = -h) is edge-on and a line.
TEST_F(Rot3DDraw, FaceShading) {
  P->SetShowAxes(false);
  P->SetViewAngles(0, 0, 0);
  EXPECT_EQ(At(250, 200), TColor(0xEEEEEE));       // face 2, head-on, inside the 160 px square
  EXPECT_EQ(At(225 - 80, 150), TColor(0x404040));  // its outline in ColorCubeFrame
  P->SetViewAngles(60, 0, 0);
  EXPECT_GT(Count(0xE7E7E7), 1000);
  EXPECT_GT(Count(0xD7D7D7), 1000);
  P->SetBoundBoxStyle(bbFrame);  // outlines only
  EXPECT_EQ(Count(0xE7E7E7), 0);
  EXPECT_EQ(Count(0xD7D7D7), 0);
  EXPECT_GT(Count(0x404040), 100);
  EXPECT_GT(Count(0xB0B0B0), 100);  // the hidden edges
}

// Axes inside the cube are drawn in the hidden-line colour, the part beyond it in the frame
// colour; bbNone leaves out faces and edges but keeps axes and their names.
TEST_F(Rot3DDraw, AxesAndTheBoxStyles) {
  P->SetColorCubeFrame(0x00A000);
  P->SetColorCubeHidLin(0xA00000);
  P->SetBoundBoxStyle(bbNone);
  P->SetAxSize(300);  // within the half size 400
  EXPECT_EQ(Count(0x00A000), 0);
  EXPECT_GT(Count(0xA00000), 100);
  EXPECT_EQ(Count(0xC0C0C0) + Count(0xEEEEEE), 0);  // no faces
  P->SetAxSize(700);
  EXPECT_GT(Count(0x00A000), 50);
  // The names, centred 50 units beyond each axis end, in the control font's (dark) colour.
  const TMatrix3 m = TwoAxes(110, 210, false);
  const auto [zx, zy] = Project(m, 0, 0, 750, 5000, 225, 150);
  auto darkAround = [&, zx = zx, zy = zy] {
    int n = 0;
    for (int y = zy - 6; y <= zy + 6; ++y)
      for (int x = zx - 6; x <= zx + 6; ++x) {
        const TColor c = At(x, y);
        n += (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80;
      }
    return n;
  };
  int dark = darkAround();
  EXPECT_GT(dark, 3);
  P->SetShowAxes(false);
  EXPECT_EQ(Count(0xA00000) + Count(0x00A000), 0);
  P->SetShowAxes(true);
  P->SetAxNameX("");
  P->SetAxNameY("");
  P->SetAxNameZ("");
  EXPECT_EQ(darkAround(), 0);
}

// A line towards a point far off the screen keeps its direction: from the centre towards
// (70225, 35150) the slope is 1/2 (a clamp to 30000 would bend it to nearly 1).
TEST_F(Rot3DDraw, FarLinesKeepTheirDirection) {
  RawUnits();
  Bare();
  P->SetViewAngles(0, 0, 0);
  TRot3DItem seg;
  seg.Kind = 3;
  seg.Color = kInk;
  seg.Style = 1;
  seg.X2 = 350000;
  seg.Y2 = 175000;
  AddItem(seg);
  P->ShowItems();
  int64_t x = 0, y = 0;
  P->ProjectEntry(1, x, y);
  EXPECT_EQ(x, 70225);
  EXPECT_EQ(y, 35150);
  for (int px : {265, 325, 365}) {
    EXPECT_EQ(At(px, 150 + (px - 225) / 2), kInk) << px;
    EXPECT_NE(At(px, 150 + (px - 225)), kInk) << px;
  }
  // From the far end back: a move there, then a line to a near point.
  P->ClearItems();
  TRot3DItem mv;
  mv.Kind = 4;
  mv.X = -350000;
  mv.Y = 175000;
  AddItem(mv);
  TRot3DItem ln;
  ln.Kind = 2;
  ln.Color = kInk;
  ln.Style = 1;
  AddItem(ln);
  P->ShowItems();
  for (int px : {125, 185}) EXPECT_EQ(At(px, 150 + (225 - px) / 2), kInk) << px;
}

// A mark projected far outside is drawn at the edge of the drawable range, so it never shows.
TEST_F(Rot3DDraw, FarMarksStayInvisible) {
  RawUnits();
  Bare();
  P->SetViewAngles(0, 0, 0);
  P->SetDataColor(kInk);
  P->PlaceMark(350000, 0, 0, 9);
  P->PlaceMark(-350000, -100000000, 0, 9);
  int labels = 0;
  P->OnLblRequest = [&](TObject*, int, std::string&, int&, int&, TAlignment&, TVerticalAlignment&,
                        TFont*) { ++labels; };
  P->ShowItems();
  EXPECT_EQ(Count(kInk), 0);
  EXPECT_EQ(labels, 2);
}

// Mark 205 writes "5" and 65 writes "A", in the control font's name with TextFontStyle and
// TextMarkSize, centred on the point, in the item's colour.
TEST_F(Rot3DDraw, CharacterMarks) {
  RawUnits();
  Bare();
  P->SetViewAngles(0, 0, 0);
  P->Font()->SetName("Arial");
  P->SetTextFontStyle({fsBold});
  P->SetTextMarkSize(14);
  const struct {
    uint8_t Mark;
    const char* Text;
  } cases[] = {{205, "5"}, {65, "A"}, {200, "0"}};
  for (const auto& k : cases) {
    P->ClearItems();
    P->SetDataColor(kInk);
    P->PlaceMark(0, 0, 0, k.Mark);
    P->ShowItems();
    TBitmap ref(450, 300);
    TCanvas* c = ref.Canvas();
    c->Brush()->SetColor(kBack);
    c->FillRect(Rect(0, 0, 450, 300));
    c->Font()->SetName("Arial");
    c->Font()->SetStyle({fsBold});
    c->Font()->SetSize(14);
    c->Font()->SetColor(kInk);
    c->Brush()->SetStyle(bsClear);
    const TSize e = c->TextExtent(k.Text);
    c->TextOut(225 - e.cx / 2, 150 - e.cy / 2, k.Text);
    int ink = 0, diff = 0;
    for (int y = 120; y < 180; ++y)
      for (int x = 195; x < 255; ++x) {
        const TColor got = At(x, y), want = PixelToColor(ref.ScanLine(y)[x]);
        ink += want != kBack;
        diff += got != want;
      }
    EXPECT_GT(ink, 20) << k.Text;
    EXPECT_EQ(diff, 0) << k.Text;
  }
}

// The label request: obj is the entry's list position; the text is placed by the alignments.
TEST_F(Rot3DDraw, LabelRequestPlacesTheText) {
  RawUnits();
  Bare();
  P->SetViewAngles(0, 0, 0);
  TRot3DItem seg;
  seg.Kind = 3;
  seg.X2 = 5;
  seg.Color = clBlue;
  AddItem(seg);  // two entries before the mark
  P->SetDataColor(kInk);
  P->PlaceMark(0, 0, 0, 0);
  std::vector<int> objs;
  P->OnLblRequest = [&](TObject* S, int obj, std::string& Text, int& dx, int& dy, TAlignment& HA,
                        TVerticalAlignment& VA, TFont* F) {
    EXPECT_EQ(S, P.get());
    EXPECT_EQ(HA, taCenter);
    EXPECT_EQ(VA, vaBottom);
    EXPECT_EQ(dx, 0);
    objs.push_back(obj);
    Text = "MM";
    dx = 20;
    dy = 10;
    HA = taLeftJustify;
    VA = vaTop;
    F->SetColor(clRed);
    F->SetSize(12);
  };
  P->ShowItems();
  EXPECT_EQ(objs, std::vector<int>{2});
  // Red ink starts at (245, 160) or just after it, and nowhere left of or above that.
  TRect box = Rect(450, 300, 0, 0);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 450; ++x)
      if (At(x, y) == clRed)
        box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1));
  EXPECT_GE(box.Left, 245);
  EXPECT_LE(box.Left, 248);
  EXPECT_GE(box.Top, 160);
  EXPECT_LE(box.Top, 166);
  // Right-justified and vaCenter: the text ends at the point and lifts by its full height.
  P->OnLblRequest = [&](TObject*, int, std::string& Text, int&, int&, TAlignment& HA,
                        TVerticalAlignment& VA, TFont* F) {
    Text = "MM";
    HA = taRightJustify;
    VA = vaCenter;
    F->SetColor(clRed);
  };
  P->SetColorFrame(clGray);  // repaint
  box = Rect(450, 300, 0, 0);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 450; ++x)
      if (At(x, y) == clRed)
        box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1));
  EXPECT_LE(box.Right, 225);
  EXPECT_GE(box.Right, 220);
  EXPECT_LE(box.Bottom, 150);
}

TEST_F(Rot3DDraw, LineWidthsAndColours) {
  RawUnits();
  Bare();
  P->SetViewAngles(0, 0, 0);
  TRot3DItem mv;
  mv.Kind = 4;
  mv.X = -500;
  AddItem(mv);
  TRot3DItem ln;
  ln.Kind = 2;
  ln.X = 500;
  ln.Color = kInk;
  ln.Style = 1;
  AddItem(ln);
  P->ShowItems();
  const int thin = Count(kInk);
  EXPECT_EQ(thin, 200);  // 125 .. 324, the end point left out
  ln.Style = 5;
  ASSERT_TRUE(P->SetItemRecord(1, ln));
  P->ShowItems();
  EXPECT_EQ(At(225, 148), kInk);
  EXPECT_EQ(At(225, 152), kInk);
  EXPECT_NE(At(225, 154), kInk);
}

// Both render events run once per frame on the frame's canvas: the first under the cube, the
// second over everything.
TEST_F(Rot3DDraw, RenderEventsFrameTheDrawing) {
  P->SetViewAngles(0, 0, 0);
  int before = 0, after = 0;
  P->OnBeforeRenderData = [&](TObject* S, TCanvas* C) {
    EXPECT_EQ(S, P.get());
    ++before;
    C->Brush()->SetColor(clRed);
    C->FillRect(Rect(0, 0, 450, 300));
  };
  P->OnDataRendered = [&](TObject*, TCanvas* C) {
    ++after;
    C->Brush()->SetColor(clLime);
    C->FillRect(Rect(10, 10, 20, 20));
  };
  P->SetColorChart(0x123456);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(At(15, 15), clLime);
  EXPECT_EQ(At(100, 20), clRed);              // outside the cube the first event's paint stays
  EXPECT_EQ(At(250, 200), TColor(0xEEEEEE));  // the face covers it
}

// The printing flag draws every entry black, on a white background.
TEST_F(Rot3DDraw, BlackAndWhiteFrame) {
  RawUnits();
  Bare();
  P->SetColorChart(0x00FFFF);
  P->SetDataColor(clRed);
  P->PlaceMark(0, 0, 0, 9);
  P->SetDataColor(clBlue);
  P->PlaceMark(300, 0, 0, 9);
  P->ShowItems();
  EXPECT_EQ(Count(clRed), 49);
  TBitmap bw(450, 300);
  bw.Canvas()->Pen()->SetColor(clWhite);
  bw.Canvas()->Brush()->SetColor(clWhite);
  bw.Canvas()->Rectangle(0, 0, 450, 300);
  P->RenderFrame(bw.Canvas(), true);
  int black = 0, other = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 450; ++x) {
      const TColor c = PixelToColor(bw.ScanLine(y)[x]);
      black += c == clBlack;
      other += c != clBlack && c != clWhite;
    }
  EXPECT_EQ(black, 98);
  EXPECT_EQ(other, 0);
}

TEST_F(Rot3DDraw, OuterFrameInFrameStyle) {
  P->SetColorFrame(clRed);
  P->SetFrameStyle(fsSimple);
  EXPECT_EQ(At(0, 100), clRed);
  EXPECT_EQ(At(449, 100), clRed);
  EXPECT_EQ(At(200, 299), clRed);
  P->SetFrameStyle(fsLowered);
  EXPECT_EQ(At(0, 100), clWhite);
  EXPECT_EQ(At(449, 100), clBlack);
  EXPECT_EQ(At(1, 100), TColor(0xC0C0C0));
  EXPECT_EQ(At(448, 100), TColor(0x808080));
}

}  // namespace
}  // namespace quor::test
