// The rotatable scatter plot's model: defaults and clamps of the settings, the item store and
// its growth, and the rebuild of the display list (centre, scale, palette, entries), with the
// cleared store, segment centres, non-finite settings and far scale factors.
#include "chart/Quor_Rot3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/backend/Headless.h"

namespace quor::test {
namespace {

class Rot3DModel : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless();
    P = std::make_unique<TRot3D>(nullptr);
    P->SetName("Plot");
  }
  TRot3DItem Item(double X, double Y, double Z, uint8_t Kind, uint8_t Style = 0,
                  TColor Color = clBlack) {
    TRot3DItem it;
    it.X = X;
    it.Y = Y;
    it.Z = Z;
    it.Kind = Kind;
    it.Style = Style;
    it.Color = Color;
    return it;
  }
  // Appends a mark and then overwrites it with It, the only way to add other kinds.
  void Add(const TRot3DItem& It) {
    P->PlaceMark(0, 0, 0, 0);
    ASSERT_TRUE(P->SetItemRecord(P->NumItems() - 1, It));
  }
  std::unique_ptr<TRot3D> P;
};

TEST_F(Rot3DModel, Defaults) {
  EXPECT_EQ(P->Width(), 450);
  EXPECT_EQ(P->Height(), 300);
  EXPECT_EQ(P->CentX(), 225);
  EXPECT_EQ(P->CentY(), 150);
  EXPECT_EQ(P->AllocSize(), 1000);
  EXPECT_EQ(P->ColorFrame(), clBlack);
  EXPECT_EQ(P->ColorChart(), TColor(0xFFFFFF));
  EXPECT_EQ(P->ColorScheme(), csSystem);
  EXPECT_EQ(P->ShadeDark(), clBtnShadow);
  EXPECT_EQ(P->ColorCubeFrame(), TColor(0x404040));
  EXPECT_EQ(P->ColorCubeHidLin(), TColor(0xB0B0B0));
  EXPECT_EQ(P->ColorCubeFaceLow(), TColor(0xC0C0C0));
  EXPECT_EQ(P->ColorCubeFaceHigh(), TColor(0xEEEEEE));
  EXPECT_FALSE(P->IsoMetric());
  EXPECT_TRUE(P->AutoOrigin());
  EXPECT_TRUE(P->AutoScale());
  EXPECT_EQ(P->FrameStyle(), fsLowered);
  EXPECT_DOUBLE_EQ(P->Magnification(), 0.8);
  EXPECT_EQ(P->ViewDistance(), 5000);
  EXPECT_EQ(P->MouseAction(), maRotate);
  EXPECT_FALSE(P->MouseRot3Axes());
  EXPECT_EQ(P->BoundBoxStyle(), bbFaces);
  EXPECT_EQ(P->BoundBoxSize(), 800);
  EXPECT_EQ(P->AxDir(), adLeftHanded);
  EXPECT_EQ(P->AxSize(), 700);
  EXPECT_EQ(P->AxNameX(), "X");
  EXPECT_EQ(P->AxNameY(), "Y");
  EXPECT_EQ(P->AxNameZ(), "Z");
  EXPECT_TRUE(P->ShowAxes());
  EXPECT_TRUE(P->TextFontStyle().Empty());
  EXPECT_EQ(P->TextMarkSize(), 8);
  EXPECT_EQ(P->ViewAngleX(), 110);
  EXPECT_EQ(P->ViewAngleY(), 150);
  EXPECT_EQ(P->ViewAngleZ(), 210);
  EXPECT_EQ(P->OriginX(), 0);
  EXPECT_EQ(P->ScaleFactX(), 1);
  EXPECT_EQ(P->NumItems(), 0);
  EXPECT_EQ(P->Capacity(), 0);
  EXPECT_EQ(P->DisplayListLength(), 0);
  // The fixed half of the palette.
  EXPECT_EQ(P->PaletteColor(1), TColor(0x000080));
  EXPECT_EQ(P->PaletteColor(9), TColor(0x0000FF));
  EXPECT_EQ(P->PaletteColor(15), TColor(0xFFFFFF));
  EXPECT_EQ(P->PaletteColor(16), TColor(0));
}

// The magnification is stored as the view distance Round(4000 / v) after clamping.
TEST_F(Rot3DModel, MagnificationReadsBackThroughTheDistance) {
  const struct {
    double Set;
    int Distance;
  } cases[] = {{7, 800}, {5.0, 800}, {0.3, 13333}, {0.05, 40000}, {1, 4000}, {0.8, 5000}};
  for (const auto& k : cases) {
    P->SetMagnification(k.Set);
    EXPECT_EQ(P->ViewDistance(), k.Distance) << k.Set;
    EXPECT_DOUBLE_EQ(P->Magnification(), 4000.0 / k.Distance) << k.Set;
  }
}

TEST_F(Rot3DModel, ClampsAndRefusals) {
  P->SetBoundBoxSize(5001);
  EXPECT_EQ(P->BoundBoxSize(), 4000);
  P->SetBoundBoxSize(7);
  EXPECT_EQ(P->BoundBoxSize(), 6);  // half size 3
  P->SetBoundBoxSize(-10);
  EXPECT_EQ(P->BoundBoxSize(), 0);
  for (int bad : {0, -1, 2000000}) {
    P->SetAllocSize(bad);
    EXPECT_EQ(P->AllocSize(), 1000) << bad;
  }
  P->SetAllocSize(1000000);
  EXPECT_EQ(P->AllocSize(), 1000000);
  P->SetAxSize(5000);
  EXPECT_EQ(P->AxSize(), 4000);
  P->SetAxSize(-3);
  EXPECT_EQ(P->AxSize(), 0);
  P->SetCentX(-5);
  EXPECT_EQ(P->CentX(), 0);
  P->SetCentX(1000);
  EXPECT_EQ(P->CentX(), 450);
  P->SetCentY(301);
  EXPECT_EQ(P->CentY(), 300);
  P->SetColorScheme(csBWG);
  EXPECT_EQ(P->ShadeDark(), TColor(0x808080));
  EXPECT_EQ(P->ShadeLight(), TColor(0xFFFFFF));
}

// NaN and infinities would reach the integer rounding of the matrix, the distance and the
// scaled coordinates; every such setting is refused and the old value stays.
TEST_F(Rot3DModel, NonFiniteSettingsAreRefused) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double v : bad) {
    P->SetMagnification(v);
    P->SetViewAngleX(v);
    P->SetViewAngleY(v);
    P->SetViewAngleZ(v);
    P->SetViewAngles(v, 1, 2);
    P->SetOriginX(v);
    P->SetOriginY(v);
    P->SetOriginZ(v);
    P->SetScaleFactX(v);
    P->SetScaleFactY(v);
    P->SetScaleFactZ(v);
    P->PlaceMark(v, 0, 0, 1);
    P->PlaceMark(0, 0, v, 1);
    EXPECT_EQ(P->ViewDistance(), 5000);
    EXPECT_EQ(P->ViewAngleX(), 110);
    EXPECT_EQ(P->ViewAngleY(), 150);
    EXPECT_EQ(P->ViewAngleZ(), 210);
    EXPECT_EQ(P->OriginX(), 0);
    EXPECT_EQ(P->OriginZ(), 0);
    EXPECT_EQ(P->ScaleFactX(), 1);
    EXPECT_EQ(P->ScaleFactZ(), 1);
    EXPECT_EQ(P->NumItems(), 0);
  }
  P->PlaceMark(1, 2, 3, 1);
  TRot3DItem it;
  ASSERT_TRUE(P->GetItemRecord(0, it));
  it.Y2 = bad[0];
  it.Kind = 3;
  EXPECT_FALSE(P->SetItemRecord(0, it));
  ASSERT_TRUE(P->GetItemRecord(0, it));
  EXPECT_EQ(it.Kind, 1);
}

TEST_F(Rot3DModel, StoreGrowsByAllocSize) {
  P->SetAllocSize(3);
  const int expected[] = {3, 3, 3, 6, 6, 6, 9};
  P->SetDataColor(clRed);
  for (int i = 0; i < 7; ++i) {
    P->PlaceMark(i, 2 * i, 3 * i, uint8_t(i));
    EXPECT_EQ(P->NumItems(), i + 1);
    EXPECT_EQ(P->Capacity(), expected[i]) << i;
  }
  TRot3DItem it;
  ASSERT_TRUE(P->GetItemRecord(5, it));
  EXPECT_EQ(it.X, 5);
  EXPECT_EQ(it.Y, 10);
  EXPECT_EQ(it.Z, 15);
  EXPECT_EQ(it.Kind, 1);
  EXPECT_EQ(it.Style, 5);
  EXPECT_EQ(it.Color, clRed);
  EXPECT_EQ(it.Tag, 0);
  EXPECT_EQ(P->DisplayListLength(), 0);  // nothing shown before ShowItems
}

TEST_F(Rot3DModel, SetItemRecordRefusesKindsZeroAndFive) {
  P->PlaceMark(1, 1, 1, 7);
  for (uint8_t kind : {0, 5}) {
    EXPECT_FALSE(P->SetItemRecord(0, Item(9, 9, 9, kind, 3)));
    TRot3DItem it;
    ASSERT_TRUE(P->GetItemRecord(0, it));
    EXPECT_EQ(it.Kind, 1);
    EXPECT_EQ(it.X, 1);
  }
  TRot3DItem tagged = Item(4, 5, 6, 2, 3);
  tagged.Tag = -77;
  EXPECT_TRUE(P->SetItemRecord(0, tagged));
  TRot3DItem back;
  ASSERT_TRUE(P->GetItemRecord(0, back));
  EXPECT_EQ(back.Tag, -77);
  EXPECT_EQ(back.Kind, 2);
}

TEST_F(Rot3DModel, IndicesOutsideTheStoreAreRefused) {
  P->PlaceMark(1, 1, 1, 7);
  TRot3DItem it = Item(8, 8, 8, 1);
  for (int bad : {-1, 1, 1000}) {
    EXPECT_FALSE(P->GetItemRecord(bad, it)) << bad;
    EXPECT_EQ(it.X, 8);  // left as it was
    EXPECT_FALSE(P->SetItemRecord(bad, it)) << bad;
  }
  // The capacity beyond the count is no item either.
  EXPECT_EQ(P->Capacity(), 1000);
  EXPECT_FALSE(P->GetItemRecord(1, it));
}

// One item, or all at one point: no extent, so scale 1, and the point lands on the origin.
TEST_F(Rot3DModel, SingleItemLandsOnTheOrigin) {
  for (int n : {1, 4}) {
    P->ClearItems();
    for (int i = 0; i < n; ++i) P->PlaceMark(5, -2, 7, 1);
    P->ShowItems();
    ASSERT_EQ(P->DisplayListLength(), n);
    for (int e = 0; e < n; ++e) {
      const TRot3DEntry d = P->DisplayEntry(e);
      EXPECT_EQ(d.X, 0);
      EXPECT_EQ(d.Y, 0);
      EXPECT_EQ(d.Z, 0);
    }
    EXPECT_EQ(P->ScaleFactX(), 1);
    EXPECT_EQ(P->ScaleFactY(), 1);
    EXPECT_EQ(P->ScaleFactZ(), 1);
    EXPECT_EQ(P->OriginX(), 5);
    EXPECT_EQ(P->OriginY(), -2);
    EXPECT_EQ(P->OriginZ(), 7);
  }
}

// Hand values: x = 1, 2, 6 have the mean 3 and the extent 5, so s = 200 and the entries are
// -400, -200, 600; y = 0, 10, 20: mean 10, s = 50; z = 0, 0, 40: mean 40/3, s = 25, entries
// -333.3 -> -333 and 666.7 -> 667.
TEST_F(Rot3DModel, RebuildCentresOnTheMeanAndStretchesEachAxis) {
  P->PlaceMark(1, 0, 0, 1);
  P->PlaceMark(2, 10, 0, 1);
  P->PlaceMark(6, 20, 40, 1);
  P->ShowItems();
  EXPECT_DOUBLE_EQ(P->OriginX(), 3);
  EXPECT_DOUBLE_EQ(P->OriginY(), 10);
  EXPECT_DOUBLE_EQ(P->OriginZ(), 40.0 / 3);
  EXPECT_DOUBLE_EQ(P->ScaleFactX(), 200);
  EXPECT_DOUBLE_EQ(P->ScaleFactY(), 50);
  EXPECT_DOUBLE_EQ(P->ScaleFactZ(), 25);
  const int64_t xs[] = {-400, -200, 600}, ys[] = {-500, 0, 500}, zs[] = {-333, -333, 667};
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(P->DisplayEntry(e).X, xs[e]);
    EXPECT_EQ(P->DisplayEntry(e).Y, ys[e]);
    EXPECT_EQ(P->DisplayEntry(e).Z, zs[e]);
  }
  // Isometric: every axis takes the smallest factor, 25.
  P->SetIsoMetric(true);
  EXPECT_DOUBLE_EQ(P->ScaleFactX(), 25);
  EXPECT_DOUBLE_EQ(P->ScaleFactY(), 25);
  EXPECT_EQ(P->DisplayEntry(2).X, 75);
  // A fixed origin and fixed factors (y and z take x's while isometric).
  P->SetAutoOrigin(false);
  P->SetAutoScale(false);
  P->SetOriginX(2);
  P->SetScaleFactX(3);
  P->ShowItems();
  EXPECT_EQ(P->OriginX(), 2);
  EXPECT_EQ(P->DisplayEntry(2).X, 12);  // (6 - 2) * 3
  EXPECT_EQ(P->DisplayEntry(2).Y, 30);  // (20 - 10) * 3
  EXPECT_EQ(P->ScaleFactY(), 3);
}

TEST_F(Rot3DModel, RoundingOfScaledCoordinatesHalvesToEven) {
  // A fixed factor of 0.5 and origin 0.
  P->SetAutoOrigin(false);
  P->SetAutoScale(false);
  P->SetScaleFactX(0.5);
  const double xs[] = {1.0,
                       3.0,
                       5.0,
                       -1.0,
                       -3.0,
                       -5.0,
                       0.99999999999999989,
                       2.0000000000000004,
                       -7.0000000000000009};
  // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0, -1.5 -> -2, -2.5 -> -2, just below 0.5 -> 0,
  // just above 1 -> 1, just below -3.5 -> -4.
  const int64_t want[] = {0, 2, 2, 0, -2, -2, 0, 1, -4};
  for (double x : xs) P->PlaceMark(x, 0, 0, 1);
  P->ShowItems();
  for (int e = 0; e < 9; ++e) EXPECT_EQ(P->DisplayEntry(e).X, want[e]) << e;
}

// Both ends of a segment count towards the centre: a segment from 10 to 20 is centred at 15
// and spans -500 .. 500 (summing only its first end would put the centre at 5).
TEST_F(Rot3DModel, SegmentsAreCentredOnBothEnds) {
  TRot3DItem seg = Item(10, 0, 0, 3, 2);
  seg.X2 = 20;
  Add(seg);
  P->ShowItems();
  ASSERT_EQ(P->DisplayListLength(), 2);
  EXPECT_DOUBLE_EQ(P->OriginX(), 15);
  EXPECT_EQ(P->DisplayEntry(0).X, -500);
  EXPECT_EQ(P->DisplayEntry(1).X, 500);
}

TEST_F(Rot3DModel, EntriesByKind) {
  Add(Item(0, 0, 0, 1, 16, clRed));
  Add(Item(1, 1, 1, 2, 3, clBlue));
  TRot3DItem seg = Item(2, 2, 2, 3, 4, clRed);
  seg.X2 = seg.Y2 = seg.Z2 = 3;
  Add(seg);
  Add(Item(4, 4, 4, 4));
  Add(Item(5, 5, 5, 9));  // an unknown kind draws nothing
  P->ShowItems();
  ASSERT_EQ(P->DisplayListLength(), 6);
  const struct {
    int Item, Op, Palette, Mark, Width;
  } want[] = {{0, 3, 9, 16, 0}, {1, 2, 12, 0, 3}, {2, 1, 9, 0, 0},
              {2, 2, 9, 0, 4},  {3, 1, 0, 0, 0},  {4, 0, 0, 0, 0}};
  for (int e = 0; e < 6; ++e) {
    const TRot3DEntry d = P->DisplayEntry(e);
    EXPECT_EQ(d.Item, want[e].Item) << e;
    EXPECT_EQ(d.OpColor >> 5, want[e].Op) << e;
    EXPECT_EQ(d.OpColor & 31, want[e].Palette) << e;
    EXPECT_EQ(d.Mark, want[e].Mark) << e;
    EXPECT_EQ(d.Width, want[e].Width) << e;
  }
  // The segment's second point is scaled like the first: x = 3 of 0 .. 5 with mean
  // (0 + 1 + 2 + 3 + 4 + 5) / 6 = 2.5 and s = 200 gives 100.
  EXPECT_EQ(P->DisplayEntry(3).X, 100);
}

// Sixteen palette places take the colours that are not standard; the seventeenth such colour
// gets the last place and is drawn in the sixteenth's colour (kept as it always was).
TEST_F(Rot3DModel, SeventeenthOwnColourSharesTheLastPlace) {
  for (int i = 0; i < 17; ++i) {
    P->SetDataColor(TColor(0x010203 * (i + 1)));
    P->PlaceMark(i, 0, 0, 1);
  }
  P->SetDataColor(TColor(0x010203 * 3));  // a colour seen before reuses its place
  P->PlaceMark(0, 0, 0, 1);
  P->SetDataColor(clLime);
  P->PlaceMark(0, 0, 0, 1);
  P->ShowItems();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(P->DisplayEntry(i).OpColor & 31, 16 + i) << i;
    EXPECT_EQ(P->PaletteColor(16 + i), TColor(0x010203 * (i + 1)));
  }
  EXPECT_EQ(P->DisplayEntry(16).OpColor & 31, 31);
  EXPECT_EQ(P->PaletteColor(31), TColor(0x010203 * 16));
  EXPECT_EQ(P->DisplayEntry(17).OpColor & 31, 18);
  EXPECT_EQ(P->DisplayEntry(18).OpColor & 31, 10);
}

TEST_F(Rot3DModel, ShowItemsWithoutItemsChangesNothing) {
  P->SetOriginX(4);
  P->ShowItems();
  EXPECT_EQ(P->OriginX(), 4);
  EXPECT_EQ(P->DisplayListLength(), 0);
}

// The display list outlives ClearItems: the picture stays, but its entries point at items
// that are gone, so picking gives -1 and the old indices are refused.
TEST_F(Rot3DModel, ClearedItemsArePickedAsNone) {
  P->PlaceMark(0, 0, 0, 9);
  P->PlaceMark(10, 10, 10, 9);
  P->ShowItems();
  int64_t x = 0, y = 0;
  P->ProjectEntry(1, x, y);
  double dist = -1;
  EXPECT_EQ(P->NearestItem(int(x), int(y), 5, dist), 1);
  P->ClearItems();
  EXPECT_EQ(P->NumItems(), 0);
  EXPECT_EQ(P->Capacity(), 0);
  EXPECT_EQ(P->DisplayListLength(), 2);
  EXPECT_EQ(P->NearestItem(int(x), int(y), 5, dist), -1);
  EXPECT_DOUBLE_EQ(dist, 0);
  EXPECT_EQ(P->NearestItem(int(x), int(y), 1, dist), -1);  // no kind to match
  TRot3DItem it;
  EXPECT_FALSE(P->GetItemRecord(1, it));
  EXPECT_FALSE(P->SetItemRecord(1, Item(1, 1, 1, 1)));
  // ClearItems blanked the bitmap; the next frame shows the former entries again.
  const TBitmap* img = P->Image();
  EXPECT_EQ(PixelToColor(img->ScanLine(int(y))[x]), TColor(0xFFFFFF));
  P->SetColorFrame(clRed);  // repaints
  EXPECT_EQ(PixelToColor(img->ScanLine(int(y))[x]), clBlack);
}

// Fixed scale factors may push scaled coordinates beyond 32 bits; they are kept in 64 bits and
// projected without overflow. Hand values: x = 0 and 1, centre 0.5, factor 1e10 gives
// -5e9 and 5e9; the default matrix rows start with -866 and Round(1000 cos 110 sin 210) = 171,
// so the second entry projects to 5e9 * -866 / 5000 + 225 and 5e9 * 171 / 5000 + 150.
TEST_F(Rot3DModel, FarScaleFactorsStayInSixtyFourBits) {
  P->SetAutoScale(false);
  P->SetScaleFactX(1e10);
  P->PlaceMark(0, 0, 0, 1);
  P->PlaceMark(1, 0, 0, 1);
  P->ShowItems();
  EXPECT_EQ(P->DisplayEntry(0).X, -5000000000LL);
  EXPECT_EQ(P->DisplayEntry(1).X, 5000000000LL);
  int64_t x = 0, y = 0;
  P->ProjectEntry(1, x, y);
  EXPECT_EQ(x, -866000000LL + 225);
  EXPECT_EQ(y, 171000000LL + 150);
  double dist = 0;
  EXPECT_EQ(P->NearestItem(225, 150, 5, dist), 0);  // entry 0 lies as far the other way
  EXPECT_NEAR(dist, std::hypot(866000000.0, 171000000.0), 1);
  // Coordinates of a million fit in 32 bits, their products with the matrix do not.
  P->SetScaleFactX(2e6);
  P->ShowItems();
  EXPECT_EQ(P->DisplayEntry(1).X, 1000000);
  P->ProjectEntry(1, x, y);
  EXPECT_EQ(x, -173200 + 225);
  EXPECT_EQ(y, 34200 + 150);
  EXPECT_EQ(P->NearestItem(225, 150, 5, dist), 0);
  EXPECT_NEAR(dist, std::hypot(173200.0, 34200.0), 1e-6);
  EXPECT_EQ(P->NearestItem(int(x), int(y), 1, dist), 1);
  EXPECT_EQ(dist, 0);
  // A factor beyond every screen saturates instead of failing in the rounding.
  P->SetScaleFactX(1e300);
  EXPECT_NO_THROW(P->ShowItems());
  EXPECT_EQ(P->DisplayEntry(1).X, 1000000000000000LL);
  EXPECT_EQ(P->DisplayEntry(0).X, -1000000000000000LL);
}

TEST_F(Rot3DModel, ExtremeCoordinatesDoNotOverflowTheRebuild) {
  P->PlaceMark(1.5e308, -1.5e308, 0, 1);
  P->PlaceMark(-1.5e308, 1.5e308, 0, 1);
  EXPECT_NO_THROW(P->ShowItems());
  EXPECT_EQ(P->DisplayEntry(0).X, 500);
  EXPECT_EQ(P->DisplayEntry(1).X, -500);
  EXPECT_EQ(P->DisplayEntry(0).Y, -500);
}

}  // namespace
}  // namespace quor::test
