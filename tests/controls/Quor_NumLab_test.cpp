// The numeric label: the text of every notation and its overflow rules, the event that rewrites
// it, the clamps of its setters, and where its three areas paint on a headless form.
#include "controls/Quor_NumLab.h"

#include <cmath>
#include <limits>

#include "tests/ReferenceImage.h"
#include "tests/TestSupport.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kOverflow = "*********";

struct TextCase {
  double Value;
  TDisplay Type;
  int Precision;
  int LabelWidth;
  std::string Text;
};

class NumLabTest : public UiTest {
 protected:
  TNumLab* Label(TRect R = Bounds(10, 10, 200, 28)) { return Make<TNumLab>(Form.get(), R); }
};

// Expected texts written by hand from the classic format rules: %g, %f and %e count digits as
// precision says (%e: significant digits, a 3-digit exponent), hex is upper case, rounding of
// halves goes to even.
TEST_F(NumLabTest, FormatsEveryNotation) {
  const std::vector<TextCase> cases = {
      {3.14159, dtFixP, 2, 80, "3.14"},
      {1555.25, dtFloat, 4, 80, "1555"},
      {1555.25, dtExp, 3, 80, "1.56E+003"},
      {255, dtHex, 4, 80, "00FF"},
      {-1, dtHex, 4, 80, "FFFF"},
      {4294967295.0, dtHex, 8, 80, "FFFFFFFF"},
      {5e9, dtHex, 4, 80, kOverflow},
      {42, dtZeroInt, 5, 80, "00042"},
      {-42, dtZeroInt, 4, 80, "-0042"},
      {3e9, dtZeroInt, 4, 80, kOverflow},
      {42.7, dtInt, 5, 80, "43"},  // precision has no say
      {2.5, dtInt, 0, 80, "2"},
      {-1234567.0, dtInt, 0, 80, "-1234567"},
      {5, dtBin, 8, 80, "00000101"},
      {-1, dtBin, 4, 80, "1111"},
      {8, dtOct, 20, 80, "00000000010"},  // never more than 11 digits
      {-1, dtOct, 20, 80, "37777777777"},
      // Precision 0 asks for no digit count: the radix types show the digits the value needs,
      // never an empty box.
      {255, dtHex, 0, 80, "FF"},
      {-1, dtHex, 0, 80, "FFFFFFFF"},
      {5, dtBin, 0, 80, "101"},
      {8, dtOct, 0, 80, "10"},
      {0, dtHex, 0, 80, "0"},
      {0, dtBin, 0, 80, "0"},
      {0, dtZeroInt, 0, 80, "0"},
      {0, dtDateTime, 0, 120, "Dec-30, 1899"},
      {-693593, dtDateTime, 0, 120, "Jan-01, 0001"},  // the first and last calendar days
      {2958465.5, dtDateTime, 0, 120, "Dec-31, 9999"},
      {2958466, dtDateTime, 0, 120, kOverflow},
      {12.5, dtDeg, 1, 80, "12.5\xC2\xB0"},
      {12345, dtEEng, 3, 80, "12.3k"},
      {12345, dtEEngNoDP, 3, 80, "12k3"},
      {0.00047, dtEEng, 2, 80, "470u"},
      {123456789.0, dtFixP, 2, 40, kOverflow},  // wider than the box
  };
  TNumLab* n = Label();
  for (const TextCase& c : cases) {
    n->SetDisplayType(c.Type);
    n->SetPrecision(c.Precision);
    n->SetLabelWidth(c.LabelWidth);
    n->SetValue(c.Value);
    EXPECT_EQ(n->DisplayText(), c.Text)
        << c.Value << " type " << int(c.Type) << " P" << c.Precision;
  }
}

// Mended: a value with no nearest integer (beyond 64 bits, infinite or NaN) showed an undefined
// conversion; it now shows the overflow text in every integer notation, as do non-finite
// angles, engineering texts and days outside the calendar.
TEST_F(NumLabTest, ValuesWithoutATextShowOverflow) {
  TNumLab* n = Label();
  n->SetOverflowIndicator("###");
  for (TDisplay t : {dtInt, dtZeroInt, dtHex, dtBin, dtOct})
    for (double v : {1e300, -1e19, kNaN, HUGE_VAL, -HUGE_VAL}) {
      n->SetDisplayType(t);
      n->SetValue(v);
      EXPECT_EQ(n->DisplayText(), "###") << "type " << int(t) << " value " << v;
    }
  // Nor an angle or an engineering text; plain notations name them as the formatter does.
  for (TDisplay t : {dtDeg, dtDegMin, dtDegMinSec, dtEEng, dtEEngNoDP})
    for (double v : {kNaN, HUGE_VAL, -HUGE_VAL}) {
      n->SetDisplayType(t);
      n->SetValue(v);
      EXPECT_EQ(n->DisplayText(), "###") << "type " << int(t) << " value " << v;
    }
  n->SetDisplayType(dtFixP);
  n->SetValue(-HUGE_VAL);
  EXPECT_EQ(n->DisplayText(), "-INF");
  // No calendar date either for such values.
  n->SetDisplayType(dtDateTime);
  for (double v : {1e300, kNaN}) {
    n->SetValue(v);
    EXPECT_EQ(n->DisplayText(), "###") << v;
  }
  n->SetDisplayType(dtInt);
  n->SetLabelWidth(190);
  n->SetValue(9.2e18);  // still inside the 64-bit range
  EXPECT_EQ(n->DisplayText(), "9200000000000000000");
}

TEST_F(NumLabTest, SeparatorAndSignFollowTheNotation) {
  TNumLab* n = Label();
  n->SetValue(3.14);
  n->SetComma(true);
  EXPECT_EQ(n->DisplayText(), "3,14");
  n->SetDisplayType(dtHex);
  n->SetValue(255);
  EXPECT_EQ(n->DisplayText(), "FF");  // hex text keeps no separator to change
  n->SetComma(false);
  n->SetDisplayType(dtFixP);
  n->SetForcePlusSign(true);
  n->SetValue(0.5);
  EXPECT_EQ(n->DisplayText(), "+0.50");
  n->SetValue(0);
  EXPECT_EQ(n->DisplayText(), "0.00");
  n->SetValue(-0.5);
  EXPECT_EQ(n->DisplayText(), "-0.50");
}

TEST_F(NumLabTest, StateTextIsNeverReplacedByTheOverflowText) {
  TNumLab* n = Label();
  n->SetDisplayType(dtState);
  EXPECT_EQ(n->DisplayText(), "undefined");
  const std::string longText = "a state text far wider than the box can hold";
  n->SetStateText(longText);
  EXPECT_EQ(n->DisplayText(), longText);
}

TEST_F(NumLabTest, BeforeDisplayRewritesTheTextBeforeTheWidthCheck) {
  TNumLab* n = Label();
  n->SetValue(3.14159);
  int calls = 0;
  n->OnBeforeDisplay = [&](TObject* Sender, std::string& Text) {
    ++calls;
    EXPECT_EQ(Sender, n);
    Text += " V";
  };
  EXPECT_EQ(n->DisplayText(), "3.14 V");
  n->OnBeforeDisplay = [](TObject*, std::string& Text) { Text = std::string(40, 'W'); };
  EXPECT_EQ(n->DisplayText(), kOverflow);
  n->OnBeforeDisplay = [&](TObject*, std::string&) { ++calls; };
  calls = 0;
  n->SetEmpty(true);
  EXPECT_EQ(n->DisplayText(), "");
  EXPECT_EQ(calls, 0);  // an empty box raises no event, not even when painted
}

TEST_F(NumLabTest, SettersClampOrIgnore) {
  TNumLab* n = Label(Bounds(0, 0, 160, 28));
  n->SetPrecision(20);
  EXPECT_EQ(n->Precision(), 15);
  n->SetPrecision(-1);
  EXPECT_EQ(n->Precision(), 15);
  n->SetLeftSpace(500);
  EXPECT_EQ(n->LeftSpace(), 160);
  n->SetLeftSpace(-4);
  EXPECT_EQ(n->LeftSpace(), 160);
}

TEST_F(NumLabTest, AssignCopiesTheLook) {
  TNumLab* a = Label();
  a->SetValue(7.25);
  a->SetDisplayType(dtExp);
  a->SetLeftText("U");
  a->SetRightText("mV");
  a->SetColorScheme(csSystem);
  a->SetOverflowIndicator("!");
  TNumLab* b = Label(Bounds(10, 50, 200, 28));
  b->Assign(a);
  EXPECT_EQ(b->Value(), 7.25);
  EXPECT_EQ(b->DisplayType(), dtExp);
  EXPECT_EQ(b->LeftText(), "U");
  EXPECT_EQ(b->RightText(), "mV");
  EXPECT_EQ(b->ColorScheme(), csSystem);
  EXPECT_EQ(b->OverflowIndicator(), "!");
  TNumLab* c = Label(Bounds(10, 90, 200, 28));
  a->AssignTo(c);
  EXPECT_EQ(c->DisplayText(), b->DisplayText());
}

// ---- on the form

struct SidePlace {
  TAlignment Align;
  bool Left;    // LeftText or RightText
  int InkEdge;  // expected ink edge: left edge for taLeftJustify, right edge otherwise
};

// Ink of a glyph starts within a pixel or two of its pen position.
TEST_F(NumLabTest, SideTextsSitWhereTheirAlignmentSays) {
  // Control 200 wide, LeftSpace 60, LabelWidth 80: the right area runs from 140 to 200.
  const std::vector<SidePlace> places = {
      {taLeftJustify, true, 7},
      {taRightJustify, true, 60 - 5},
      {taLeftJustify, false, 140 + 7},
      {taRightJustify, false, 200 - 6},
  };
  TNumLab* n = Label();
  n->SetLeftSpace(60);
  n->SetLabelWidth(80);
  n->SetEmpty(true);
  ShowForm();
  for (const SidePlace& p : places) {
    n->SetLeftText(p.Left ? "IH" : "");
    n->SetRightText(p.Left ? "" : "IH");
    n->SetLeftTextAlignment(p.Align);
    n->SetRightTextAlignment(p.Align);
    const TRect area = p.Left ? Rect(0, 0, 60, 28) : Rect(141, 0, 200, 28);
    const TRect ink = PixelBox(n, area, IsInk);
    const int edge = p.Align == taLeftJustify ? ink.Left : ink.Right;
    EXPECT_NEAR(edge, p.InkEdge, 2) << (p.Left ? "left" : "right") << " align " << int(p.Align);
    EXPECT_GE(ink.Top, 4);  // vertically centred in 28 pixels
    EXPECT_LE(ink.Bottom, 24);
  }
}

TEST_F(NumLabTest, NumberSitsInItsBoxByAlignment) {
  TNumLab* n = Label();
  n->SetLeftSpace(40);
  n->SetLabelWidth(100);
  n->SetValue(8);
  n->SetDisplayType(dtInt);
  ShowForm();
  const TRect box = Rect(42, 2, 139, 25);
  n->SetAlignment(taLeftJustify);
  EXPECT_NEAR(PixelBox(n, box, IsInk).Left, 40 + 4, 2);
  n->SetAlignment(taRightJustify);
  EXPECT_NEAR(PixelBox(n, box, IsInk).Right, 40 + 100 - 2, 2);
  n->SetAlignment(taCenter);
  const TRect c = PixelBox(n, box, IsInk);
  EXPECT_NEAR((c.Left + c.Right) / 2, 40 + 100 / 2 + 2, 2);
  // The text's background is the box colour.
  n->SetColorLabBakG(clYellow);
  EXPECT_EQ(PixelAt(n, 45, 12), clYellow);
  EXPECT_EQ(PixelAt(n, 20, 12), ColorToRGB(clBtnFace));  // the outside keeps its own colour
}

TEST_F(NumLabTest, OverflowTextIsWhatIsDrawn) {
  TNumLab* n = Label();
  n->SetLabelWidth(40);
  n->SetOverflowIndicator("||");
  n->SetValue(123456789.0);
  ShowForm();
  // Two bars of ink, nothing else, centred in the box.
  const TRect ink = PixelBox(n, Rect(37, 2, 74, 25), IsInk);
  EXPECT_LE(ink.Width(), 8);
}

TEST_F(NumLabTest, TransparentLabelShowsItsParentOutsideTheBox) {
  Form->SetColor(clAqua);
  TNumLab* n = Label();
  n->SetTransparent(true);
  ShowForm();
  EXPECT_EQ(PixelAt(n, 3, 3), clAqua);
  EXPECT_EQ(PixelAt(n, 190, 20), clAqua);
  EXPECT_EQ(PixelAt(n, 40, 5), ColorToRGB(clBtnFace));  // inside the box
}

TEST_F(NumLabTest, DisabledTextsAreEngraved) {
  TNumLab* n = Label();
  n->SetLeftText("MMM");
  ShowForm();
  n->SetEnabled(false);
  Application().ProcessMessages();
  const TColor shadow = ColorToRGB(clBtnShadow);
  const TRect ink = PixelBox(n, Rect(0, 0, 35, 28), [&](TColor c) { return c == shadow; });
  EXPECT_GT(ink.Width(), 3);
  // The white copy lies one pixel right of and below it; the shadow's edges blend into it.
  auto light = [](TColor c) {
    return GetRValue(c) > 0xF0 && GetGValue(c) > 0xF0 && GetBValue(c) > 0xF0;
  };
  const TRect white = PixelBox(n, Rect(0, 0, 35, 28), light);
  EXPECT_GT(white.Left, ink.Left);
  EXPECT_GT(white.Top, ink.Top);
  int black = 0;  // the enabled colour is gone
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 35; ++x) black += IsInk(PixelAt(n, x, y));
  EXPECT_EQ(black, 0);
}

TEST_F(NumLabTest, MouseAreaFollowsThePointer) {
  TNumLab* n = Label();
  std::vector<int> areas;
  n->OnMouseMove = [&](TObject*, TShiftState, int, int) { areas.push_back(n->MouseArea()); };
  ShowForm();
  for (int x : {10, 35, 36, 115, 116, 190}) H->SimulateMouseMove(n, x, 10);
  EXPECT_EQ(areas, (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

// Labels in several notations, frames and states, against a stored picture.
TEST_F(NumLabTest, FormMatchesReference) {
  struct Look {
    TDisplay Type;
    double Value;
    TFrameStyle Frame;
    TAlignment Align;
    const char* Left;
    const char* Right;
  };
  const std::vector<Look> looks = {
      {dtFixP, 1555.25, fsLowered, taCenter, "U", "mV"},
      {dtHex, 48879, fsRaised, taRightJustify, "hex", ""},
      {dtEEng, 0.00047, fsSimple, taLeftJustify, "C", "F"},
      {dtDegMinSec, 47.2575, fsEmbossed, taCenter, "lat", "N"},
      {dtInt, 1e300, fsEngraved, taCenter, "n", "pcs"},
  };
  for (size_t i = 0; i < looks.size(); ++i) {
    TNumLab* n = Label(Bounds(10, 10 + int(i) * 34, 220, 28));
    n->SetDisplayType(looks[i].Type);
    n->SetPrecision(looks[i].Type == dtHex ? 4 : 2);
    n->SetValue(looks[i].Value);
    n->SetFrameStyle(looks[i].Frame);
    n->SetAlignment(looks[i].Align);
    n->SetLeftText(looks[i].Left);
    n->SetRightText(looks[i].Right);
    n->SetLabelWidth(120);
  }
  Label(Bounds(10, 180, 220, 28))->SetEnabled(false);
  Form->SetClientHeight(215);
  ShowForm();
  const ScopedTempFolder dir;
  const std::string shot = dir.Path("numlab_form.png");
  H->SaveScreenshot(Form.get(), shot);
  ExpectFileMatchesReference(shot, "controls/data/numlab_form.png");
}

}  // namespace
}  // namespace quor::test
