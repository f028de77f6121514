// The numeric input field: which texts each notation takes and what they read as (checked
// against strtod), typing by synthetic keys with the refused keys put back, the fixed-point
// rewrite, the range rules and the initial ranges.
#include "controls/Quor_NumIO.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Quor_univconst.h"
#include "platform/core/FormatSettings.h"
#include "tests/platform/ui/UiFixture.h"

namespace quor::test {
namespace {

const double kMax = static_cast<double>(uc_MaxDouble);

struct ParseCase {
  TInFormat Format;
  TDecPSep Sep;
  const char* Text;
  bool Valid;
  // Accepted decimal texts read as strtod reads this text (the C locale's point); nullptr: Value.
  const char* Strtod;
  double Value;
};

TEST(NumIOParse, NotationsSeparatorsAndPartialInput) {
  const std::vector<ParseCase> cases = {
      // Partial input while typing reads as 0 or as the number before the unfinished part.
      {itExp, dsDot, "-", true, nullptr, 0},
      {itExp, dsDot, "+", true, nullptr, 0},
      {itExp, dsDot, ".", true, nullptr, 0},
      {itExp, dsDot, "-.", true, nullptr, 0},
      {itExp, dsDot, "1.", true, "1", 0},
      {itExp, dsDot, "1e", true, "1", 0},
      {itExp, dsDot, "1e-", true, "1", 0},
      {itExp, dsDot, "1E+", true, "1", 0},
      {itExp, dsDot, "+-", false, nullptr, 0},
      {itExp, dsDot, "1-", false, nullptr, 0},
      // Blanks: leading ones go, any other refuses; an empty text is refused, a blank one is 0.
      {itExp, dsDot, "  12", true, "12", 0},
      {itExp, dsDot, "1 2", false, nullptr, 0},
      {itExp, dsDot, "12 ", false, nullptr, 0},
      {itExp, dsDot, "", false, nullptr, 0},
      {itExp, dsDot, "   ", true, nullptr, 0},
      // Exponents.
      {itFloat, dsDot, "1e5", false, nullptr, 0},
      {itExp, dsDot, "1e5", true, "1e5", 0},
      {itExp, dsDot, "-2.5E-3", true, "-2.5e-3", 0},
      {itExp, dsDot, "1e5x", false, nullptr, 0},
      {itExp, dsDot, "1e5e", false, nullptr, 0},
      {itExp, dsDot, "1e99999", true, nullptr, kMax},  // read as 1e999, clamped
      {itExp, dsDot, "-1e4200", true, nullptr, -kMax},
      {itExp, dsDot, "1.7976e308", true, nullptr, kMax},
      {itExp, dsDot, "1e-4201", true, "1e-420", 0},  // below the smallest double: 0
      {itExp, dsDot, "5e-324", true, "5e-324", 0},
      {itExp, dsDot, "0.1000000000000000055511151231257827", true,
       "0.1000000000000000055511151231257827", 0},
      {itFloat, dsDot, "123456789.125", true, "123456789.125", 0},
      {itFixPoint, dsDot, "-0.5", true, "-0.5", 0},
      // Separators.
      {itExp, dsDot, "1,5", false, nullptr, 0},
      {itExp, dsComma, "1,5", true, "1.5", 0},
      {itExp, dsComma, "1.5", false, nullptr, 0},
      {itExp, dsComma, "1,", true, "1", 0},
      {itExp, dsBoth, "1,5", true, "1.5", 0},
      {itExp, dsBoth, "1.5", true, "1.5", 0},
      {itExp, dsBoth, "1.2.3", false, nullptr, 0},
      {itExp, dsBoth, "1.2,3", false, nullptr, 0},
      // Integers: 32-bit signed, anything beyond is refused.
      {itInt, dsDot, "-", true, nullptr, 0},
      {itInt, dsDot, "+42", true, nullptr, 42},
      {itInt, dsDot, "-2147483648", true, nullptr, -2147483648.0},
      {itInt, dsDot, "2147483647", true, nullptr, 2147483647.0},
      {itInt, dsDot, "2147483648", false, nullptr, 0},
      {itInt, dsDot, "-2147483649", false, nullptr, 0},
      {itInt, dsDot, "99999999999999999999", false, nullptr, 0},
      {itInt, dsDot, "1.5", false, nullptr, 0},
      {itInt, dsDot, "1e3", false, nullptr, 0},
      // Digit notations.
      {itHex, dsDot, "ff", true, nullptr, 255},
      {itHex, dsDot, "FF", true, nullptr, 255},
      {itHex, dsDot, "$ff", true, nullptr, 255},
      {itHex, dsDot, "$", true, nullptr, 0},
      {itHex, dsDot, "fg", false, nullptr, 0},
      {itHex, dsDot, "7FFFFFFF", true, nullptr, 2147483647.0},
      {itHex, dsDot, "80000000", false, nullptr, 0},
      {itHex, dsDot, "-1", false, nullptr, 0},
      {itOct, dsDot, "17", true, nullptr, 15},
      {itOct, dsDot, "8", false, nullptr, 0},
      {itOct, dsDot, "17777777777", true, nullptr, 2147483647.0},
      {itOct, dsDot, "20000000000", false, nullptr, 0},
      {itBin, dsDot, "%101", true, nullptr, 5},
      {itBin, dsDot, "2", false, nullptr, 0},
      {itBin, dsDot, "1111111111111111111111111111111", true, nullptr, 2147483647.0},
      {itBin, dsDot, "11111111111111111111111111111111", false, nullptr, 0},
      // The first character picks the notation.
      {itDynamic, dsDot, "$1F", true, nullptr, 31},
      {itDynamic, dsDot, "%101", true, nullptr, 5},
      {itDynamic, dsDot, "&17", true, nullptr, 15},
      {itDynamic, dsDot, "12", true, nullptr, 12},
      {itDynamic, dsDot, "1.5e2", true, "150", 0},
      {itDynamic, dsDot, "&8", false, nullptr, 0},
  };
  for (const ParseCase& c : cases) {
    double v = -1;
    const bool ok = ParseNumber(c.Text, c.Format, c.Sep, v);
    const double expected = c.Strtod ? std::strtod(c.Strtod, nullptr) : c.Value;
    EXPECT_EQ(ok, c.Valid) << '"' << c.Text << "\" in notation " << int(c.Format);
    EXPECT_EQ(v, expected) << '"' << c.Text << "\" in notation " << int(c.Format);
  }
}

TEST(NumIOParse, SystemSeparatorIsTheFormatSettingsOne) {
  const char saved = FormatSettings.DecimalSeparator;
  double v = 0;
  FormatSettings.DecimalSeparator = ',';
  EXPECT_TRUE(ParseNumber("2,5", itFloat, dsSystem, v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(ParseNumber("2.5", itFloat, dsSystem, v));
  FormatSettings.DecimalSeparator = '.';
  EXPECT_TRUE(ParseNumber("2.5", itFloat, dsSystem, v));
  EXPECT_FALSE(ParseNumber("2,5", itFloat, dsSystem, v));
  FormatSettings.DecimalSeparator = saved;
}

class NumIOTest : public UiTest {
 protected:
  // A field as a loaded form leaves it, focused on the shown form.
  TNumIO* Field(TInFormat Format, double Low, double High) {
    auto* n = Make<TNumIO>(Form.get(), Bounds(10, 10, 120, 21));
    n->SetInputFormat(Format);
    n->SetRangeLow(Low);
    n->SetRangeHigh(High);
    n->SetBeep(true);
    n->Loaded();
    n->OnChange = [this, n](TObject*) { Changes.push_back(n->Text()); };
    ShowForm();
    EXPECT_TRUE(n->Focused());
    return n;
  }
  void Type(const std::string& S) { H->SimulateText(S); }
  std::vector<std::string> Changes;
};

TEST_F(NumIOTest, RefusedKeyPutsBackTheLastValidTextAndBeeps) {
  TNumIO* n = Field(itInt, 0, 100);
  Type("50");
  EXPECT_EQ(n->Text(), "50");
  EXPECT_EQ(n->Value(), 50);
  EXPECT_EQ(H->Beeps(), 0);
  Type("x");
  EXPECT_EQ(n->Text(), "50");
  EXPECT_EQ(H->Beeps(), 1);
  Type("0");  // 500 lies outside the range
  EXPECT_EQ(n->Text(), "50");
  EXPECT_EQ(H->Beeps(), 2);
  EXPECT_EQ(n->SelStart(), 2);  // the caret steps back onto the last accepted text
  H->SimulateKey(VK_BACK);
  H->SimulateKey(VK_BACK);  // an emptied field is refused
  EXPECT_EQ(n->Text(), "5");
  EXPECT_EQ(H->Beeps(), 3);
  EXPECT_EQ(Changes, (std::vector<std::string>{"5", "50", "5"}));
}

TEST_F(NumIOTest, ZeroPassesWhateverTheRange) {
  TNumIO* n = Field(itExp, 10, 20);
  for (const char* t : {"0", "-", ".", "-."}) {
    n->SetText(t);
    EXPECT_EQ(n->Text(), t);
    EXPECT_EQ(n->Value(), 0);
  }
  n->SetText("-5");
  EXPECT_EQ(n->Text(), "-.");
  EXPECT_EQ(H->Beeps(), 1);  // a change made in code is validated like a typed one
}

TEST_F(NumIOTest, FixedPointTypingKeepsTheDecimals) {
  TNumIO* n = Field(itFixPoint, 0, 1000);
  Type("1");
  EXPECT_EQ(n->Text(), "1.00");
  EXPECT_EQ(n->LastValidText(), "1.00");
  Type("2");  // the caret stays behind the first digit
  EXPECT_EQ(n->Text(), "12.00");
  H->SimulateKey(VK_RIGHT);
  Type("5");  // directly behind the point: the decimals behind the limit are cut
  EXPECT_EQ(n->Text(), "12.50");
  EXPECT_EQ(n->Value(), 12.5);
  // A refused key brings back the text as it was shown, not the typed "12.500".
  Type("x");
  EXPECT_EQ(n->Text(), "12.50");
  H->SimulateKey(VK_END);
  Type("9");
  EXPECT_EQ(n->Text(), "12.50");
  n->SetSelStart(2);
  Type(".");  // a second point
  EXPECT_EQ(n->Text(), "12.50");
  n->SetSelStart(3);
  H->SimulateKey(VK_BACK);  // deleting the point
  EXPECT_EQ(n->Text(), "12.50");
  EXPECT_EQ(n->SelStart(), 2);
  EXPECT_EQ(Changes, (std::vector<std::string>{"1.00", "12.00", "12.50", "12.50"}));
}

TEST_F(NumIOTest, SetTextUncheckedOfTheShownTextLeavesNextEditChecked) {
  TNumIO* n = Field(itInt, 0, 100);
  Type("7");
  n->SetTextUnchecked("7");
  Type("x");
  EXPECT_EQ(n->Text(), "7");
  Type("1");
  EXPECT_EQ(Changes, (std::vector<std::string>{"7", "71"}));
  n->SetTextUnchecked("999");  // a new text is taken as it stands
  EXPECT_EQ(n->Text(), "999");
  EXPECT_EQ(Changes.size(), 2u);
  Type("9");
  EXPECT_EQ(n->Text(), "71");  // and the next edit is checked again
}

TEST_F(NumIOTest, StoredTextIsTakenUncheckedUntilLoaded) {
  auto* n = Make<TNumIO>(Form.get(), Bounds(10, 10, 120, 21));
  int changes = 0;
  n->OnChange = [&](TObject*) { ++changes; };
  n->SetInputFormat(itInt);
  n->SetRangeHigh(256);
  n->SetText("32");
  EXPECT_EQ(n->Text(), "32");
  EXPECT_EQ(changes, 0);
  n->Loaded();
  EXPECT_EQ(n->LastValidText(), "32");
  n->SetText("3x");
  EXPECT_EQ(n->Text(), "32");
  n->SetText("33");
  EXPECT_EQ(changes, 1);
}

TEST(NumIO, RangeWritesSwapPastTheOtherBound) {
  struct Case {
    double Low0, High0;
    bool WriteLow;
    double X, Low, High;
  };
  const Case cases[] = {
      {0, 5, true, 10, 5, 10},   // low past high: the old high becomes low
      {0, 5, true, 5, 5, 5},     // equal counts as past
      {0, 5, true, -3, -3, 5},
      {5, 8, false, 3, 3, 5},    // high below low: the old low becomes high
      {5, 8, false, 5, 5, 5},
      {5, 8, false, 20, 5, 20},
  };
  for (const Case& c : cases) {
    TNumIO n(nullptr);
    n.SetRangeHigh(c.High0);
    n.SetRangeLow(c.Low0);
    ASSERT_EQ(n.RangeLow(), c.Low0);
    ASSERT_EQ(n.RangeHigh(), c.High0);
    if (c.WriteLow)
      n.SetRangeLow(c.X);
    else
      n.SetRangeHigh(c.X);
    EXPECT_EQ(n.RangeLow(), c.Low);
    EXPECT_EQ(n.RangeHigh(), c.High);
  }
}

TEST(NumIO, InitialRangesDecimalsAndAssign) {
  TNumIO code(nullptr);
  code.Loaded();
  EXPECT_EQ(code.RangeLow(), 0);
  EXPECT_EQ(code.RangeHigh(), 0);
  EXPECT_EQ(code.InputFormat(), itDynamic);
  // Made by code, it takes nothing but 0 until its range is set.
  code.SetText("5");
  EXPECT_EQ(code.Text(), "");
  code.SetText("0");
  EXPECT_EQ(code.Text(), "0");

  TComponent designer(nullptr);
  designer.SetDesigning(true);
  TNumIO* designed = new TNumIO(&designer);
  EXPECT_EQ(designed->RangeLow(), -kMax);
  EXPECT_EQ(designed->RangeHigh(), kMax);

  code.SetFixPointDecPlaces(0);
  EXPECT_EQ(code.FixPointDecPlaces(), 1);
  code.SetFixPointDecPlaces(12);
  EXPECT_EQ(code.FixPointDecPlaces(), 8);

  TNumIO copy(nullptr);
  code.SetInputFormat(itHex);
  code.SetDecPlaceSep(dsComma);
  code.SetRangeHigh(7);
  code.SetBeep(true);
  copy.Assign(&code);
  EXPECT_EQ(copy.InputFormat(), itHex);
  EXPECT_EQ(copy.DecPlaceSep(), dsComma);
  EXPECT_EQ(copy.RangeHigh(), 7);
  EXPECT_TRUE(copy.Beep());
  EXPECT_EQ(copy.FixPointDecPlaces(), 2);
}

}  // namespace
}  // namespace quor::test
