// Tests of the colour unit: blending, text forms, the colour models on known values and round
// trips, grey values, distances, random and light colours, the constant tables, and TColorArray
// with its fill, search, copy and colour-table file.
#include "base/Quor_quorcolors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"
#include "platform/core/Random.h"
#include "platform/core/SafeSave.h"
#include "platform/core/System.h"

namespace quor {
namespace {

// ---------------------------------------------------------------------------------------------
// Blending and text forms

TEST(Quor_quorcolors, InterpolateColorClampsAndTruncates) {
  const TColor a = RGB(10, 100, 200);
  const TColor b = RGB(20, 50, 0);
  struct Case { double x; TColor want; };
  const Case cases[] = {
      {0, a},
      {1, b},
      {1.7, b},
      {-3, a},
      {0.5, RGB(15, 75, 100)},
      // 10 + 10 * 0.25 = 12.5 and 200 - 200 * 0.25 = 150; truncation, not rounding
      {0.25, RGB(12, 87, 150)},
      {std::numeric_limits<double>::quiet_NaN(), a},
  };
  // The factor is held to 0..1, so 1.7 gives b and -3 gives a, and NaN falls back to the first
  // colour. At 0.25 green is 100 - 50 * 0.25 = 87.5, which is cut to 87.
  for (const Case& c : cases) EXPECT_EQ(InterpolateColor(a, b, c.x), c.want) << c.x;
  // 127.5 truncated
  EXPECT_EQ(MeanColor(clBlack, clWhite), RGB(127, 127, 127));
  // The high byte of an argument is ignored and never returned.
  EXPECT_EQ(InterpolateColor(clBtnFace, clBtnFace, 0.3), RGB(15, 0, 0));
}

// The range is split at 0.5, and each half is a blend of its own. At 0.75 the colour is halfway
// from c2 to white: 227.5, 127.5 and 177.5, each truncated. Values outside 0..1 give the end
// colours.
TEST(Quor_quorcolors, Interpolate3ColorsPassesThroughTheMiddleColour) {
  const TColor c1 = clBlack, c2 = RGB(200, 0, 100), c3 = clWhite;
  EXPECT_EQ(Interpolate3Colors(c1, c2, c3, -1), c1);
  EXPECT_EQ(Interpolate3Colors(c1, c2, c3, 0.25), RGB(100, 0, 50));
  EXPECT_EQ(Interpolate3Colors(c1, c2, c3, 0.5), c2);
  EXPECT_EQ(Interpolate3Colors(c1, c2, c3, 0.75), RGB(227, 127, 177));
  EXPECT_EQ(Interpolate3Colors(c1, c2, c3, 2), c3);
}

TEST(Quor_quorcolors, ReverseAndInvert) {
  EXPECT_EQ(ReverseRGBColor(RGB(1, 2, 3)), RGB(3, 2, 1));
  // Each channel becomes 255 minus itself, so 55 turns into 200.
  EXPECT_EQ(InvertColor(RGB(0, 55, 255)), RGB(255, 200, 0));
  EXPECT_EQ(InvertColor(clNone), RGB(0, 0, 0));
  // The top byte AB is dropped while the outer two colour bytes change places.
  EXPECT_EQ(ReverseRGBColor(static_cast<TColor>(0xAB112233)), 0x00332211);
}

// The text is the integer value in eight digits, so the byte order is blue, green, red after the
// high byte, and clRed ends in FF.
TEST(Quor_quorcolors, ColorToHexStrWritesAll32Bits) {
  EXPECT_EQ(ColorToHexStr(0x0000FF00), "0000FF00");
  EXPECT_EQ(ColorToHexStr(clRed), "000000FF");
  // The high byte of a system colour is written too; without it the colour could not be read back.
  EXPECT_EQ(ColorToHexStr(clBtnFace), "FF00000F");
  EXPECT_EQ(ColorToHexStr(clNone), "1FFFFFFF");
  EXPECT_EQ(ColorToHexStr(0), "00000000");
}

TEST(Quor_quorcolors, HexStrToColorParsesLeniently) {
  struct Case { const char* text; TColor want; };
  const Case cases[] = {
      {"  $ff8000zz ", 0x00FF8000},
      {"", 0},
      {"   ", 0},
      {"$", 0},
      {"xyz", 0},
      {"FF00000F", clBtnFace},
      {"abC", 0xABC},
      {"12 34", 0x12},
      // only the character 32 is a blank
      {"\t12", 0},
      // accumulated in 32 bits: the leading digit falls off
      {"123456789", 0x23456789},
  };
  // Leading blanks and one $ are passed over, then hex digits are taken up to the first other
  // character. "12 34" therefore gives 0x12, and a text without a leading digit gives 0 instead of
  // an error.
  for (const Case& c : cases) EXPECT_EQ(HexStrToColor(c.text), c.want) << '"' << c.text << '"';
  // Eight digits fill the 32 bits exactly, so even values with a high byte come back unchanged.
  for (TColor c : {clNone, clDefault, clBtnFace, RGB(1, 2, 3), static_cast<TColor>(0xFFFFFFFF)})
    EXPECT_EQ(HexStrToColor(ColorToHexStr(c)), c);
}

// ---------------------------------------------------------------------------------------------
// Colour models

TEST(Quor_quorcolors, RGBtoHSIOnKnownColours) {
  // Hue is in degrees, saturation and intensity are shares of 1. For (100, 50, 75) the largest
  // channel gives i = 100 / 255, the spread gives s = 50 / 100, and the hue is (50 - 75) / 50 * 60
  // = -30, moved up by 360 to 330. Greys have no hue and report -1, except black, which reports 0.
  struct Case { int r, g, b; double h, s, i; };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {128, 128, 128, -1, 0, 128 / 255.0},
      {255, 255, 255, -1, 0, 1},
      {255, 0, 0, 0, 1, 1},
      {0, 255, 0, 120, 1, 1},
      {0, 0, 255, 240, 1, 1},
      // ties: red wins over blue and green, green over blue
      {255, 0, 255, 300, 1, 1},
      {255, 255, 0, 60, 1, 1},
      {0, 255, 255, 180, 1, 1},
      {255, 128, 0, 128 / 255.0 * 60, 1, 1},
      {100, 50, 75, 330, 0.5, 100 / 255.0},
  };
  for (const Case& c : cases) {
    // 99 matches no expected value, so an output left unset shows up as a failure.
    double h = 99, s = 99, i = 99;
    RGBtoHSI(c.r, c.g, c.b, h, s, i);
    EXPECT_NEAR(h, c.h, 1e-12) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(s, c.s, 1e-12) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(i, c.i, 1e-12) << c.r << "," << c.g << "," << c.b;
  }
}

// Hue is clamped and not wrapped: -5 gives the pure red of hue 0, whereas 355 would carry some
// blue. Saturation and intensity are held to 0..1, and a NaN intensity gives black.
TEST(Quor_quorcolors, HSItoRGBOnKnownValuesAndClamps) {
  struct Case { double h, s, i; int r, g, b; };
  const Case cases[] = {
      {0, 1, 1, 255, 0, 0},
      {360, 1, 1, 255, 0, 0},
      {-5, 1, 1, 255, 0, 0},
      {120, 1, 1, 0, 255, 0},
      {240, 1, 1, 0, 0, 255},
      {60, 1, 1, 255, 255, 0},
      {180, 1, 1, 0, 255, 255},
      {300, 1, 1, 255, 0, 255},
      {30, 1, 1, 255, 128, 0},  // 127.5 rounds to the even 128
      {330, 0.5, 100 / 255.0, 100, 50, 75},
      {77, 0, 0.5, 128, 128, 128},
      {0, 2, 7, 255, 0, 0},
      {0, -1, 1, 255, 255, 255},
      {std::numeric_limits<double>::quiet_NaN(), 1, std::numeric_limits<double>::quiet_NaN(), 0,
       0, 0},
  };
  for (const Case& c : cases) {
    // -1 is no channel value, so an output that was not written is noticed.
    int r = -1, g = -1, b = -1;
    HSItoRGB(c.h, c.s, c.i, r, g, b);
    EXPECT_EQ(r, c.r) << c.h << "," << c.s << "," << c.i;
    EXPECT_EQ(g, c.g) << c.h << "," << c.s << "," << c.i;
    EXPECT_EQ(b, c.b) << c.h << "," << c.s << "," << c.i;
  }
}

// The steps 15, 17 and 51 all divide 255, so each channel includes both 0 and 255. That makes 18 *
// 16 * 6 = 1728 colours, among them white, whose hue of -1 must be accepted on the way back.
TEST(Quor_quorcolors, HSIRoundTripIsExactOnAGrid) {
  for (int r = 0; r <= 255; r += 15)
    for (int g = 0; g <= 255; g += 17)
      for (int b = 0; b <= 255; b += 51) {
        double h, s, i;
        RGBtoHSI(r, g, b, h, s, i);
        int r2, g2, b2;
        HSItoRGB(h, s, i, r2, g2, b2);
        // ASSERT ends the test at the first wrong colour, which keeps one fault from printing up
        // to 1728 failures.
        ASSERT_EQ(RGB(uint8_t(r2), uint8_t(g2), uint8_t(b2)), RGB(uint8_t(r), uint8_t(g), uint8_t(b)))
            << r << "," << g << "," << b;
      }
}

TEST(Quor_quorcolors, CMYAndCMYK) {
  double c, m, y;
  // Each share is 1 minus the channel divided by 255, so blue 51 gives 1 - 0.2 = 0.8.
  RGBtoCMY(255, 0, 51, c, m, y);
  EXPECT_DOUBLE_EQ(c, 0);
  EXPECT_DOUBLE_EQ(m, 1);
  EXPECT_DOUBLE_EQ(y, 0.8);

  uint8_t r, g, b;
  CMYtoRGB(c, m, y, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(255, 0, 51));
  // -1 counts as 0 and leaves red full, 2 counts as 1 and leaves no green.
  CMYtoRGB(-1, 2, 0.5, r, g, b);  // clamped; 127.5 rounds to even
  EXPECT_EQ(RGB(r, g, b), RGB(255, 0, 128));

  double k;
  c = 0.2, m = 0.5, y = 0.9;
  // K is the smallest of the three shares and is subtracted from each of them in place, without
  // rescaling: 0.2, 0.5 and 0.9 become 0, 0.3 and 0.7.
  CMYtoCMYK(c, m, y, k);
  EXPECT_DOUBLE_EQ(k, 0.2);
  EXPECT_DOUBLE_EQ(c, 0);
  EXPECT_NEAR(m, 0.3, 1e-15);
  EXPECT_NEAR(y, 0.7, 1e-15);
  // Works on the values the previous call left behind; adding K back restores the start values
  // within rounding error.
  CMYKtoCMY(c, m, y, k);
  EXPECT_NEAR(c, 0.2, 1e-15);
  EXPECT_NEAR(m, 0.5, 1e-15);
  EXPECT_NEAR(y, 0.9, 1e-15);

  c = 1.5, m = 0.7, y = -0.2;  // clamped before K is taken
  // With 1.5 held to 1 and -0.2 to 0, K is 0 and the 0.7 stays. Taking K first would have made it
  // -0.2.
  CMYtoCMYK(c, m, y, k);
  EXPECT_DOUBLE_EQ(k, 0);
  EXPECT_DOUBLE_EQ(c, 1);
  EXPECT_DOUBLE_EQ(m, 0.7);
  EXPECT_DOUBLE_EQ(y, 0);
  c = 0.9, m = 0.1, y = 0.4;
  // The sums are clamped as well: 0.9 + 0.5 ends at 1.
  CMYKtoCMY(c, m, y, 0.5);
  EXPECT_DOUBLE_EQ(c, 1);
  EXPECT_DOUBLE_EQ(m, 0.6);
  EXPECT_DOUBLE_EQ(y, 0.9);
}

// Weights of 0.3, 0.59 and 0.11 account for these numbers: full green gives 150.45 and full blue
// 28.05. The one true half, 76.5, goes down to the even 76.
TEST(Quor_quorcolors, GreyValuesRoundHalvesToEven) {
  EXPECT_EQ(RGBtoGray(0, 0, 0), 0);
  EXPECT_EQ(RGBtoGray(255, 255, 255), 255);
  EXPECT_EQ(RGBtoGray(255, 0, 0), 76);  // 76.5
  EXPECT_EQ(RGBtoGray(0, 255, 0), 150);
  EXPECT_EQ(RGBtoGray(0, 0, 255), 28);
  EXPECT_EQ(RGBtoGrayColor(255, 0, 0), RGB(76, 76, 76));
  EXPECT_EQ(ColorToGray(clRed), 76);
  // 10 * 0.3 + 20 * 0.59 + 30 * 0.11 = 18.1, written to all three channels as 18.
  EXPECT_EQ(ColorToGrayColor(RGB(10, 20, 30)), RGB(18, 18, 18));
  // A system colour is weighed by its low three bytes alone, here red 15.
  EXPECT_EQ(ColorToGray(clBtnFace), RGBtoGray(15, 0, 0));
}

// The straight-line distance in RGB space is divided by the length of the black-white diagonal.
// Red and black differ in one full channel out of three, hence the root of 1/3.
TEST(Quor_quorcolors, RGBColorDistanceRunsFromZeroToOne) {
  EXPECT_DOUBLE_EQ(RGBColorDistance(clBlack, clWhite), 1);
  EXPECT_DOUBLE_EQ(RGBColorDistance(RGB(3, 4, 5), RGB(3, 4, 5)), 0);
  EXPECT_DOUBLE_EQ(RGBColorDistance(clRed, clBlack), std::sqrt(1 / 3.0));
  // Colours that differ only in the high byte count as equal.
  EXPECT_DOUBLE_EQ(RGBColorDistance(clRed, clRed | static_cast<TColor>(0x7F000000)), 0);
}

// ---------------------------------------------------------------------------------------------
// Random colours and light

TEST(Quor_quorcolors, RandomColorDrawsRedGreenBlueFromTheGenerator) {
  // The seed is shared generator state, so it is saved here and put back at the end to leave other
  // tests' draws alone.
  const int32_t saved = RandSeed;
  // A fixed seed makes the three draws predictable. They must be taken in the order red, green,
  // blue, or the same numbers would land in other channels.
  RandSeed = 0;
  // Seeds 1, 134775814 and the next one give 0, 8 and 220 out of 256.
  EXPECT_EQ(RandomColor(), RGB(0, 8, 220));
  RandSeed = 12345;
  for (int n = 0; n < 500; ++n) {
    // The arguments are lower and upper bounds for red, green and blue in turn; equal bounds pin a
    // channel to one value.
    const TColor c = RandomColor(10, 20, 200, 255, 7, 7);
    EXPECT_GE(GetRValue(c), 10);
    EXPECT_LE(GetRValue(c), 20);
    // No upper check is needed, as a byte cannot exceed the bound of 255.
    EXPECT_GE(GetGValue(c), 200);
    EXPECT_EQ(GetBValue(c), 7);
    EXPECT_EQ(c & static_cast<TColor>(0xFF000000), 0);
  }
  std::set<int> seen;
  // With 2000 draws over 256 values nearly all of them turn up, so more than 250 is a comfortable
  // demand, and the seed set above makes the result repeatable.
  for (int n = 0; n < 2000; ++n) seen.insert(GetGValue(RandomColor(0, 255, 0, 255, 0, 255)));
  EXPECT_GT(seen.size(), 250u);
  // The upper bound belongs to the range; a draw that stopped short of it would not produce 255.
  EXPECT_TRUE(seen.count(255));
  RandSeed = saved;
}

// Wavelengths below 380 nm and from 780 nm upwards count as invisible and give black.
TEST(Quor_quorcolors, WavelengthToColor) {
  EXPECT_EQ(WavelengthToColor(379, 1), clBlack);
  EXPECT_EQ(WavelengthToColor(780, 1), clBlack);
  EXPECT_EQ(WavelengthToColor(100, 1), clBlack);
  EXPECT_EQ(WavelengthToColor(700, 1), RGB(255, 0, 0));
  // The mask keeps the blue and green bytes, so red is not checked at this wavelength.
  EXPECT_EQ(WavelengthToColor(550, 1) & 0xFFFF00, RGB(0, 255, 0));
  // factor 0.65 at 400 nm: blue 165.75, red (2/3) * 0.65 * 255 = 110.5
  const TColor c400 = WavelengthToColor(400, 1);
  EXPECT_EQ(GetBValue(c400), 166);
  EXPECT_EQ(GetGValue(c400), 0);
  // The exact value is a half, so the tolerance admits both 110 and 111.
  EXPECT_NEAR(GetRValue(c400), 110.5, 0.5);
  // gamma 0 makes every present channel full
  EXPECT_EQ(WavelengthToColor(400, 0), RGB(255, 0, 255));
  // The factor is 0.65 here too: 255 * 0.65 = 165.75, rounded to 166.
  EXPECT_EQ(WavelengthToColor(740, 1), RGB(166, 0, 0));
  // A negative gamma gives shares above 1; they stay within their channel.
  EXPECT_EQ(WavelengthToColor(400, -1), RGB(255, 0, 255));
}

// ---------------------------------------------------------------------------------------------
// Constant tables

TEST(Quor_quorcolors, TablesHoldTheirColoursAsBBGGRR) {
  // RGB takes red first while the stored number has red in its lowest byte, so this colour reads
  // 0x400020 as a table literal.
  EXPECT_EQ(ColorArray_Rainbow.front(), RGB(0x20, 0x00, 0x40));
  EXPECT_EQ(ColorArray_Rainbow[2], RGB(0x00, 0x12, 0xEF));
  EXPECT_EQ(ColorArray_Rainbow.back(), RGB(0x40, 0x00, 0x00));
  EXPECT_EQ(ColorArray_Geo1[1], RGB(0x63, 0x9F, 0x63));
  EXPECT_EQ(ColorArray_Geo2.back(), RGB(0xC8, 0xAC, 0x96));
  EXPECT_EQ(ColorArray_Geo3[5], RGB(0x85, 0xA8, 0x4A));
  // The circle begins and ends with the same red, so a fill from it closes without a seam.
  EXPECT_EQ(ColorArray_Circle.front(), clRed);
  EXPECT_EQ(ColorArray_Circle.back(), clRed);
  EXPECT_EQ(ColorArray_Circle[4], clBlue);
  EXPECT_EQ(ColorArray_MorgenStemning.front(), clBlack);
  EXPECT_EQ(ColorArray_MorgenStemning.back(), clWhite);
  EXPECT_EQ(ColorArray_Contrast[13], RGB(0xEE, 0xE1, 0x41));
  // A set drops repeated values, so this asks for sixteen different colours.
  EXPECT_EQ(std::set<TColor>(ColorArray_Contrast.begin(), ColorArray_Contrast.end()).size(), 16u);
}

TEST(Quor_quorcolors, PredefinedColorsFollowThePlatformNames) {
  EXPECT_EQ(PredefinedColors[0], clBlack);
  EXPECT_EQ(PredefinedColors[17], RGB(0xA6, 0xCA, 0xF0));  // clSkyBlue
  EXPECT_EQ(PredefinedColors[19], RGB(0xA0, 0xA0, 0xA4));  // clMedGray
  EXPECT_EQ(PredefinedColors[24], static_cast<TColor>(0xFF00000F));  // clBtnFace
  EXPECT_EQ(PredefinedColors[29], 0x20000000);  // clDefault
  EXPECT_EQ(PredefinedColors[40], 0x1FFFFFFF);  // clNone
  EXPECT_EQ(PredefinedColors[46], clWindowText);
  // The first twenty are plain RGB values with an empty high byte. System colours and special
  // values such as clNone, which do use that byte, come later.
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(PredefinedColors[i] >> 24, 0) << i;
}

// Checking colours at fixed positions catches an entry that was dropped or inserted, since it
// would shift all those behind it.
TEST(Quor_quorcolors, X11ColorsInAlphabeticalOrder) {
  EXPECT_EQ(X11Colors.front(), RGB(0xF0, 0xF8, 0xFF));  // AliceBlue
  EXPECT_EQ(X11Colors[7], clBlack);
  EXPECT_EQ(X11Colors[9], clBlue);
  EXPECT_EQ(X11Colors[114], RGB(0x66, 0x33, 0x99));  // RebeccaPurple
  EXPECT_EQ(X11Colors[115], clRed);
  EXPECT_EQ(X11Colors[135], RGB(0xEE, 0x82, 0xEE));  // Violet, then the web variants
  EXPECT_EQ(X11Colors[136], clGray);
  EXPECT_EQ(X11Colors[137], clGreen);
  EXPECT_EQ(X11Colors[138], clMaroon);
  EXPECT_EQ(X11Colors[139], clPurple);
  EXPECT_EQ(X11Colors.back(), RGB(0x9A, 0xCD, 0x32));  // YellowGreen
}

// ---------------------------------------------------------------------------------------------
// TColorArray

// Counts OnChange calls of a table made without an owner.
struct CountedArray {
  // The handler keeps the address of this struct, so an instance must stay where it was built. It
  // is attached after the table exists, so the initial fill is not counted.
  CountedArray() { a.OnChange = [this](TObject*) { ++changes; }; }
  TColorArray a{nullptr};
  int changes = 0;
};

// Eleven support colours make ten stretches of 100 entries. Entry k lies at k / 100 stretches, so
// entry 100 meets support colour 1 and entry 1000 the last. Reads outside 1..1000 return the
// nearest end entry.
TEST(TColorArray, NewTableIsTheRainbowOfThousandEntries) {
  TColorArray a(nullptr);
  EXPECT_EQ(a.Size(), 1000);
  // Entry 1 lies 1 % of the way from the first to the second support colour.
  EXPECT_EQ(a.ColorElem(1), InterpolateColor(ColorArray_Rainbow[0], ColorArray_Rainbow[1], 0.01));
  EXPECT_EQ(a.ColorElem(1000), ColorArray_Rainbow[10]);
  EXPECT_EQ(a.ColorElem(100), ColorArray_Rainbow[1]);
  EXPECT_EQ(a.ColorElem(0), a.ColorElem(1));
  EXPECT_EQ(a.ColorElem(1007), a.ColorElem(1000));
  EXPECT_EQ(a.ColorElem(-50), a.GetColorElem(1));
}

TEST(TColorArray, OwnerFreesTheTable) {
  TComponent owner(nullptr);
  // There is no delete here because the owner destroys the table when it goes out of scope; a
  // second delete would free it twice.
  auto* a = new TColorArray(&owner);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), a);
}

// Unlike reads, which clamp, writes outside the table are dropped and raise no OnChange.
TEST(TColorArray, WritesOutsideTheTableAreIgnored) {
  CountedArray t;
  const TColor first = t.a.ColorElem(1);
  t.a.SetColorElem(0, clRed);
  t.a.SetColorElem(1001, clRed);
  EXPECT_EQ(t.changes, 0);
  EXPECT_EQ(t.a.ColorElem(1), first);
  t.a.SetColorElem(1000, clLime);
  EXPECT_EQ(t.changes, 1);
  EXPECT_EQ(t.a.ColorElem(1000), clLime);
}

TEST(TColorArray, SizeKeepsLeadingEntriesAndIgnoresNonPositive) {
  CountedArray t;
  const TColor e1 = t.a.ColorElem(1), e2 = t.a.ColorElem(2);
  t.a.SetSize(0);
  t.a.SetSize(-5);
  // Setting the size the table already has changes nothing and raises no event either.
  t.a.SetSize(1000);
  EXPECT_EQ(t.a.Size(), 1000);
  EXPECT_EQ(t.changes, 0);
  t.a.SetSize(1);
  EXPECT_EQ(t.a.Size(), 1);
  EXPECT_EQ(t.a.ColorElem(1), e1);
  // Shrinking to 1 gave up the entries behind it, so growing again must supply black ones and not
  // bring old colours back.
  t.a.SetSize(3);
  EXPECT_EQ(t.changes, 2);
  EXPECT_EQ(t.a.ColorElem(1), e1);
  // Makes sure the next check means something: had the old entry 2 been black, the two cases would
  // look alike.
  EXPECT_NE(e2, clBlack);
  EXPECT_EQ(t.a.ColorElem(2), clBlack);  // not the old entry 2
  EXPECT_EQ(t.a.ColorElem(3), clBlack);
}

TEST(TColorArray, FillAndSingleSupportColour) {
  CountedArray t;
  // Filling 1000 entries raises a single OnChange.
  t.a.Fill(clTeal);
  EXPECT_EQ(t.changes, 1);
  EXPECT_EQ(t.a.ColorElem(1), clTeal);
  EXPECT_EQ(t.a.ColorElem(1000), clTeal);
  // With a single support colour there is nothing to blend, and the whole table takes that colour.
  t.a.FillByInterpolation(0, {clMaroon});
  EXPECT_EQ(t.changes, 2);
  for (int k : {1, 500, 1000}) EXPECT_EQ(t.a.ColorElem(k), clMaroon);
  // Nothing to interpolate between: the table stays.
  t.a.FillByInterpolation(3, std::span<const TColor>());
  EXPECT_EQ(t.changes, 2);
  EXPECT_EQ(t.a.ColorElem(7), clMaroon);
}

TEST(TColorArray, FillByInterpolationReachesEachSupportColour) {
  TColorArray a(nullptr);
  a.SetSize(4);
  // h = 2, N = 4: entry 2 straddles the support colour and takes it whole.
  a.FillByInterpolation(0, {clBlack, clWhite, clBlack});
  // Entry k lies at k * 2 / 4 support steps: entry 1 at 0.5 and entry 3 at 1.5 are halfway blends,
  // entry 4 at 2 is the last support colour.
  EXPECT_EQ(a.ColorElem(1), RGB(127, 127, 127));
  EXPECT_EQ(a.ColorElem(2), clWhite);
  EXPECT_EQ(a.ColorElem(3), RGB(127, 127, 127));
  EXPECT_EQ(a.ColorElem(4), clBlack);
}

TEST(TColorArray, DiscreteLevelsMakeBandsRoundedToEven) {
  TColorArray a(nullptr);
  // The first argument asks for four steps, which gives five colours; 0 would mean a continuous
  // blend. Entry k uses step k * 4 / 1000 rounded to even: 125 gives 0.5 and goes to 0, 375 gives
  // 1.5 and goes to 2, so neighbouring bands differ in width.
  a.FillByInterpolation(4, ColorArray_Rainbow);
  // Bands snapped to m = 0, 250, 500, 750, 1000.
  const int bands[][2] = {{1, 125}, {126, 374}, {375, 625}, {626, 874}, {875, 1000}};
  std::set<TColor> bandColours;
  for (const auto& band : bands) {
    const TColor c = a.ColorElem(band[0]);
    bandColours.insert(c);
    for (int k = band[0]; k <= band[1]; ++k) ASSERT_EQ(a.ColorElem(k), c) << k;
  }
  // Five different colours prove that no two bands fell together.
  EXPECT_EQ(bandColours.size(), 5u);
  EXPECT_EQ(a.ColorElem(1), ColorArray_Rainbow[0]);
  EXPECT_EQ(a.ColorElem(1000), ColorArray_Rainbow[10]);
}

TEST(TColorArray, ColorToIndexFindsTheFirstNearest) {
  TColorArray a(nullptr);
  a.SetSize(5);
  for (int k = 1; k <= 5; ++k) a.SetColorElem(k, RGB(uint8_t(k * 40), 0, 0));
  // With the same colour at 2 and 4, the search must settle on the lower number.
  a.SetColorElem(4, RGB(80, 0, 0));  // the colour of entry 2 again
  double d = -1;
  EXPECT_EQ(a.ColorToIndex(RGB(80, 0, 0), d), 2);
  EXPECT_DOUBLE_EQ(d, 0);
  // 190 is 10 away from entry 5 and 70 from entry 3, the next best. The second argument receives
  // the distance of the entry found.
  EXPECT_EQ(a.ColorToIndex(RGB(190, 0, 0), d), 5);
  EXPECT_DOUBLE_EQ(d, RGBColorDistance(RGB(190, 0, 0), RGB(200, 0, 0)));

  // Every entry now lies at the largest possible distance of 1. A search that accepts only
  // distances below 1 would find nothing, yet a valid entry number must come back.
  a.Fill(clWhite);  // nothing nearer than the full distance
  EXPECT_EQ(a.ColorToIndex(clBlack, d), 1);
  EXPECT_DOUBLE_EQ(d, 1.0);
}

TEST(TColorArray, CopyFromClampsSwapsAndSkips) {
  TColorArray src(nullptr);
  src.SetSize(5);
  for (int k = 1; k <= 5; ++k) src.SetColorElem(k, RGB(uint8_t(k), 0, 0));
  CountedArray t;
  t.a.SetSize(6);
  t.a.Fill(clWhite);
  // Resizing and filling raised events of their own, which must not count below.
  t.changes = 0;

  t.a.CopyFrom(nullptr, 1, 5, 1);
  EXPECT_EQ(t.changes, 0);

  // Hi and Lo clamped to 1..5 and swapped; entries past 6 skipped.
  t.a.CopyFrom(&src, 99, 3, 4);
  // The whole copy raises one event, not one for each entry.
  EXPECT_EQ(t.changes, 1);
  const TColor want[] = {clWhite, clWhite, clWhite, RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0)};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(t.a.ColorElem(k), want[k - 1]) << k;

  t.a.Fill(clWhite);
  t.a.CopyFrom(&src, -4, 2, 0);  // entry 1 -> 0 (skipped), entry 2 -> 1
  EXPECT_EQ(t.a.ColorElem(1), RGB(2, 0, 0));
  EXPECT_EQ(t.a.ColorElem(2), clWhite);
}

// A copy within one table onto an overlapping range moves the entries, not a smear of the first.
TEST(TColorArray, CopyFromItselfOverlapping) {
  TColorArray a(nullptr);
  a.SetSize(5);
  for (int k = 1; k <= 5; ++k) a.SetColorElem(k, RGB(uint8_t(k), 0, 0));
  // Copying upwards in place would write entry 1 over entry 2 before reading it, and all five
  // entries would end as 1.
  a.CopyFrom(&a, 1, 4, 2);
  const uint8_t want[] = {1, 1, 2, 3, 4};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(a.ColorElem(k), RGB(want[k - 1], 0, 0)) << k;
}

TEST(TColorArray, InvertAndMirrorUndoThemselves) {
  CountedArray t;
  t.a.SetSize(5);
  for (int k = 1; k <= 5; ++k) t.a.SetColorElem(k, RGB(uint8_t(k), uint8_t(10 * k), 0));
  TColorArray copy(nullptr);
  // An independent copy is needed as reference, because the operations below change the table in
  // place.
  copy.Assign(&t.a);
  t.changes = 0;

  t.a.MirrorColors();
  EXPECT_EQ(t.a.ColorElem(1), copy.ColorElem(5));
  // With an odd number of entries the middle one stays put.
  EXPECT_EQ(t.a.ColorElem(3), copy.ColorElem(3));
  t.a.MirrorColors();
  EXPECT_TRUE(t.a.IsEqual(&copy));

  t.a.InvertColors();
  // Entry 2 was (2, 20, 0), so each channel is 255 minus that.
  EXPECT_EQ(t.a.ColorElem(2), RGB(253, 235, 255));
  t.a.InvertColors();
  EXPECT_TRUE(t.a.IsEqual(&copy));
  // Two mirrorings and two inversions raise one event each.
  EXPECT_EQ(t.changes, 4);

  // Only the RGB bytes come back.
  t.a.SetColorElem(1, clBtnFace);
  t.a.InvertColors();
  t.a.InvertColors();
  EXPECT_EQ(t.a.ColorElem(1), RGB(15, 0, 0));
}

TEST(TColorArray, AssignCopiesWithoutEvents) {
  TColorArray src(nullptr);
  src.SetSize(7);
  src.Fill(clOlive);
  src.SetColorElem(7, clBtnFace);
  CountedArray t;
  t.a.Assign(&src);
  // Assign is silent, unlike Fill and CopyFrom, so a caller that needs the notice must give it
  // itself.
  EXPECT_EQ(t.changes, 0);
  EXPECT_EQ(t.a.Size(), 7);
  EXPECT_TRUE(t.a.IsEqual(&src));
  // All 32 bits are copied, including the high byte of a system colour.
  EXPECT_EQ(t.a.ColorElem(7), clBtnFace);
  // Its own handler stays.
  t.a.SetColorElem(1, clRed);
  EXPECT_EQ(t.changes, 1);
  EXPECT_FALSE(t.a.IsEqual(&src));
  EXPECT_FALSE(t.a.IsEqual(nullptr));
  src.SetSize(8);
  EXPECT_FALSE(src.IsEqual(&t.a));

  TComponent other(nullptr);
  // Assigning between a colour table and another kind of component throws in both directions,
  // since neither side can convert the other.
  EXPECT_THROW(t.a.Assign(&other), EConvertError);
  EXPECT_THROW(other.Assign(&t.a), EConvertError);
}

// ---------------------------------------------------------------------------------------------
// The colour-table file

class ColorTableFiles : public test::TempFolderTest {
 protected:
  ColorTableFiles() : TempFolderTest("quor-colortable") {}
  std::string Write(const std::string& Bytes) {
    // Each call uses the same file name, so a test has one input file at a time and can pass the
    // result straight to LoadFromFile.
    const std::string name = Path("in.txt");
    test::WriteFileBytes(name, Bytes);
    return name;
  }
  // A table of n entries 1, 2, 3, ... in the red byte.
  static void Ramp(TColorArray& a, int n) {
    a.SetSize(n);
    // Red is one byte, so the entries stay distinct up to 255 of them.
    for (int k = 1; k <= n; ++k) a.SetColorElem(k, RGB(uint8_t(k), 0, 0));
  }
};

TEST_F(ColorTableFiles, WritesHeaderAndUpperCaseLines) {
  TColorArray a(nullptr);
  a.SetSize(3);
  a.SetColorElem(1, clRed);
  a.SetColorElem(2, static_cast<TColor>(0xFF00000F));
  a.SetColorElem(3, 0x00ABCDEF);
  const std::string f = Path("t.txt");
  ASSERT_TRUE(a.StoreOnFile(1, 3, f));
  // The header holds the first and last entry number, then each entry has its own line of eight
  // digits, all ended by CR LF.
  EXPECT_EQ(Contents(f), "1 3\r\n000000FF\r\nFF00000F\r\n00ABCDEF\r\n");
}

TEST_F(ColorTableFiles, StoreClampsAndSwapsTheRange) {
  TColorArray a(nullptr);
  const std::string f = Path("t.txt");
  struct Case { int first, last; const char* header; int lines; };
  const Case cases[] = {
      {10, 3, "3 10", 8},
      {0, 5000, "1 1000", 1000},
      {1000, 1000, "1000 1000", 1},
      {2000, 1500, "1500 1000", 0},  // empty after clamping
  };
  for (const Case& c : cases) {
    // The bounds are swapped first, then the lower is raised to 1 and the upper cut to the size.
    // 2000 and 1500 thus become 1500 and 1000: a header without colour lines, which still counts
    // as success.
    ASSERT_TRUE(a.StoreOnFile(c.first, c.last, f));
    const std::string text = Contents(f);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), c.header);
    int lines = 0;
    for (std::size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
    // One line end belongs to the header and is taken off.
    EXPECT_EQ(lines - 1, c.lines) << c.header;
  }
  ASSERT_TRUE(a.StoreOnFile(10, 3, f));
  // The header "3 10" with its CR LF takes six characters, so the eight digits from there on are
  // the first colour, entry 3.
  EXPECT_EQ(Contents(f).substr(6, 8), ColorToHexStr(a.ColorElem(3)));
}

TEST_F(ColorTableFiles, RoundTrip) {
  TColorArray a(nullptr);
  a.SetColorElem(17, clBtnFace);
  a.SetColorElem(18, clNone);
  const std::string f = Path("t.txt");
  ASSERT_TRUE(a.StoreOnFile(1, 1000, f));
  TColorArray b(nullptr);
  // Overwrites the default rainbow, which would otherwise match most of the file before anything
  // was loaded.
  b.Fill(clBlack);
  ASSERT_TRUE(b.LoadFromFile(f, false));
  EXPECT_TRUE(b.IsEqual(&a));

  // A part of a table lands on its own entry numbers.
  ASSERT_TRUE(a.StoreOnFile(40, 42, f));
  TColorArray c(nullptr);
  c.SetSize(50);
  c.Fill(clWhite);
  ASSERT_TRUE(c.LoadFromFile(f, false));
  EXPECT_EQ(c.ColorElem(39), clWhite);
  EXPECT_EQ(c.ColorElem(41), a.ColorElem(41));
  EXPECT_EQ(c.ColorElem(43), clWhite);
}

TEST_F(ColorTableFiles, TableTooSmallUnlessAdjusted) {
  TColorArray src(nullptr);
  Ramp(src, 20);
  const std::string f = Path("t.txt");
  ASSERT_TRUE(src.StoreOnFile(1, 20, f));

  CountedArray t;
  Ramp(t.a, 10);
  TColorArray before(nullptr);
  before.Assign(&t.a);
  t.changes = 0;
  // The file ends at entry 20 and the table has 10, so without adjusting nothing is loaded, not
  // even the part that would fit.
  EXPECT_FALSE(t.a.LoadFromFile(f, false));
  EXPECT_TRUE(t.a.IsEqual(&before));
  EXPECT_EQ(t.changes, 1);  // the closing notice only

  t.changes = 0;
  // The second argument lets the table change its size to the last entry number in the file.
  EXPECT_TRUE(t.a.LoadFromFile(f, true));
  EXPECT_TRUE(t.a.IsEqual(&src));
  // the resize, each of the 20 entries, and the closing notice
  EXPECT_EQ(t.changes, 22);
}

TEST_F(ColorTableFiles, ColourLinesAreReadLeniently) {
  TColorArray a(nullptr);
  a.SetSize(5);
  a.Fill(clWhite);
  // Entry 0 consumes its line and is ignored; the header's rest is skipped.
  const std::string f = Write("0 4 some comment\r\n00000001\r\n  $00ff00\r\nxyz\n\r\n$ABcdef12zz");
  // Five lines serve entries 0 to 4. The first goes to entry 0 and is lost, "  $00ff00" gives
  // entry 1, "xyz" and the empty line give black, and the last line counts although no line end
  // follows it.
  ASSERT_TRUE(a.LoadFromFile(f, false));
  EXPECT_EQ(a.ColorElem(1), 0x0000FF00);
  EXPECT_EQ(a.ColorElem(2), clBlack);
  EXPECT_EQ(a.ColorElem(3), clBlack);
  EXPECT_EQ(a.ColorElem(4), static_cast<TColor>(0xABCDEF12));
  // Entry 5 lies past the range in the header and keeps its colour.
  EXPECT_EQ(a.ColorElem(5), clWhite);
}

// A file that breaks off, or whose header is not two numbers, is refused and the table kept;
// a header that claims a huge table allocates nothing beyond what the file holds.
TEST_F(ColorTableFiles, MalformedFilesLeaveTheTable) {
  const char* files[] = {
      "",
      "\r\n",
      "abc\r\n000000FF\r\n",
      "5\r\n000000FF\r\n",
      "1,2\r\n000000FF\r\n000000FF\r\n",
      "1 99999999999\r\n000000FF\r\n",
      "1 5\r\n000000FF\r\n000000FF\r\n000000FF\r\n",
      "1 2000000000\r\n000000FF\r\n000000FF\r\n",
      "-2000000000 3\r\n000000FF\r\n",
      // 29 bytes asking for 200 million entries, and one asking for 8 GiB.
      "200000000 200000000\r\n000000FF",
      "2147483647 2147483647\r\n000000FF\r\n",
      "70000 70000\r\n000000FF\r\n",
  };
  for (const char* bytes : files) {
    for (bool adjust : {false, true}) {
      // A new table for each run keeps the result of one file from hiding that of the next.
      TColorArray a(nullptr);
      TColorArray before(nullptr);
      before.Assign(&a);
      EXPECT_FALSE(a.LoadFromFile(Write(bytes), adjust)) << '"' << bytes << '"' << adjust;
      // Some files hold valid colours before they break off, such as "1 5" with three lines. None
      // of these may reach the table, so the colours must be complete before the first one is
      // stored.
      EXPECT_TRUE(a.IsEqual(&before)) << '"' << bytes << '"' << adjust;
    }
  }
}

TEST_F(ColorTableFiles, FileFailuresGiveFalse) {
  TColorArray a(nullptr);
  EXPECT_FALSE(a.LoadFromFile(Path("missing.txt"), true));
  // A folder given as file name is a failed read and not an exception.
  EXPECT_FALSE(a.LoadFromFile(dir_, true));
  EXPECT_FALSE(a.StoreOnFile(1, 10, Path("no/such/folder/t.txt")));
  // A save that fails midway, as on a full disk, is no success and keeps the old file whole.
  const std::string kept = Path("kept.txt");
  ASSERT_TRUE(a.StoreOnFile(1, 2, kept));
  const std::string old = test::FileContents(kept);
  // The limits stop the save at the very start, inside the eight-byte header, and among the colour
  // lines of a file of about 10000 bytes.
  for (const int64_t limit : {0, 5, 4096}) {
    TSaveByteLimit full(limit);
    EXPECT_FALSE(a.StoreOnFile(1, 1000, kept)) << limit;
  }
  EXPECT_EQ(test::FileContents(kept), old);
  // One entry in the folder means that the failed saves left no partial file beside the kept one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(a.Size(), 1000);
}

// A table grows only a little beyond the colours its file holds: entries before the first
// stored one are allowed for honest partial tables.
TEST_F(ColorTableFiles, GrowthBeyondTheStoredColoursIsBounded) {
  TColorArray a(nullptr);
  // Two colours suffice to grow the table to 60001 entries, whereas the header 70000 with one
  // colour is refused in the test above.
  ASSERT_TRUE(a.LoadFromFile(Write("60000 60001\r\n000000FF\r\n0000FF00\r\n"), true));
  EXPECT_EQ(a.Size(), 60001);
  EXPECT_EQ(a.ColorElem(60001), 0x0000FF00);
}

// Endless input fails the read within a memory and time limit, and so does a line longer
// than any colour line.
TEST_F(ColorTableFiles, EndlessOrOverlongLinesFailTheRead) {
  // This input has neither an end nor a line break, so a reader that waited for either would fill
  // memory. Systems without the device skip this part.
  if (std::filesystem::exists("/dev/zero"))
    test::ExpectBounded([] { TColorArray a(nullptr); return a.LoadFromFile("/dev/zero", true); },
                        0);
  // Apart from their length both files are well formed, one with an overlong colour line and one
  // with blanks after the header, so only a limit on the line length can refuse them.
  for (const std::string& bytes : {"1 1\r\n" + std::string(70000, 'F') + "\r\n",
                                   "1 1" + std::string(70000, ' ') + "\r\n000000FF\r\n"}) {
    TColorArray a(nullptr);
    EXPECT_FALSE(a.LoadFromFile(Write(bytes), true));
    EXPECT_EQ(a.Size(), 1000);
  }
}

TEST_F(ColorTableFiles, SeveralTablesInOneFile) {
  TColorArray a(nullptr), b(nullptr);
  Ramp(a, 3);
  b.SetSize(2);
  b.Fill(clNavy);
  const std::string f = Path("two.txt");
  {
    TTextFile out;
    AssignFile(out, f);
    Rewrite(out);
    // Text written by the caller may stand before the tables, as long as the reader skips it in
    // the same place.
    WriteLn(out, std::string("header of my own"));
    EXPECT_TRUE(a.WriteToOpenTextFile(out, 1, 3));
    // The bounds are given in reverse and are put in order, so the table is stored as 1 to 2.
    EXPECT_TRUE(b.WriteToOpenTextFile(out, 2, 1));
    CloseFile(out);
  }
  TColorArray a2(nullptr), b2(nullptr);
  TTextFile in;
  AssignFile(in, f);
  Reset(in);
  // Steps over the caller's own line; the first table's header must be the next thing read.
  ReadLn(in);
  // Each call stops right behind its last colour line, so the tables have to be read in the order
  // they were written. Adjusting also shrinks: the new table of 1000 entries ends with 3.
  EXPECT_TRUE(a2.ReadFromOpenTextFile(in, true));
  EXPECT_TRUE(b2.ReadFromOpenTextFile(in, true));
  // Nothing is left over once both tables are read, and closing the file remains the caller's
  // task.
  EXPECT_TRUE(Eof(in));
  CloseFile(in);
  EXPECT_TRUE(a2.IsEqual(&a));
  EXPECT_TRUE(b2.IsEqual(&b));
}

}  // namespace
}  // namespace quor
