// Tests of TVariant: the kind each value takes, the Var... queries, text, and the conversions
// with their classic quirks and their errors.
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"

using namespace quor;

namespace {

// Returns an empty string when the action raises nothing, so a comparison with an expected message
// also fails if the conversion succeeds. Exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EVariantError& e) {
    return e.Message();
  }
  return "";
}

}  // namespace

// The C++ type of the value picks the kind, and widening keeps the value intact: uint8_t becomes
// varInteger, float becomes varDouble, and the unsigned 4000000000 becomes varInt64 because it
// exceeds the 32-bit signed maximum of 2147483647. A date counts as neither numeric nor ordinal
// although it converts to a number.
TEST(Variant, KindsAndQueries) {
  struct Case { TVariant v; TVarType type; bool numeric, ordinal, str; };
  const Case cases[] = {
      {TVariant(), varEmpty, false, false, false},
      {Null(), varNull, false, false, false},
      {TVariant(true), varBoolean, true, true, false},
      {TVariant(int16_t{7}), varSmallint, true, true, false},
      {TVariant(7), varInteger, true, true, false},
      {TVariant(uint8_t{7}), varInteger, true, true, false},
      {TVariant(int64_t{1} << 40), varInt64, true, true, false},
      {TVariant(4000000000u), varInt64, true, true, false},
      {TVariant(2.5), varDouble, true, false, false},
      {TVariant(2.5f), varDouble, true, false, false},
      {TVariant("x"), varString, false, false, true},
      {TVariant('c'), varString, false, false, true},
      {TVariant::FromDate(36526), varDate, false, false, false},
  };
  for (const Case& c : cases) {
    // Names the kind in a failure message, since the checks below are shared by the whole table.
    SCOPED_TRACE(VarTypeAsText(c.type));
    EXPECT_EQ(VarType(c.v), c.type);
    EXPECT_EQ(VarIsNumeric(c.v), c.numeric);
    EXPECT_EQ(VarIsOrdinal(c.v), c.ordinal);
    EXPECT_EQ(VarIsStr(c.v), c.str);
    EXPECT_EQ(VarIsEmpty(c.v), c.type == varEmpty);
    EXPECT_EQ(VarIsNull(c.v), c.type == varNull);
  }
  EXPECT_EQ(VarTypeAsText(varInt64), "Int64");
  // A type code without a name comes out as a dollar sign and four hex digits.
  EXPECT_EQ(VarTypeAsText(0x0FFE), "$0FFE");
}

TEST(Variant, Text) {
  struct Case { TVariant v; const char* text; };
  // The expected texts rely on the default FormatSettings. In the date case 36526 is the day 1
  // January 2000 and the fraction .5 is noon.
  const Case cases[] = {
      {TVariant(), ""},          {Null(), ""},         {TVariant(true), "True"},
      {TVariant(false), "False"}, {TVariant(-42), "-42"}, {TVariant(2.5), "2.5"},
      {TVariant(0.1), "0.1"},    {TVariant("abc"), "abc"},
      {TVariant::FromDate(36526.5), "1/1/2000 12:00:00 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(VarToStr(c.v), c.text);
  // The default replaces Null; a real value such as 1 keeps its own text.
  EXPECT_EQ(VarToStrDef(Null(), "n/a"), "n/a");
  EXPECT_EQ(VarToStrDef(TVariant(1), "n/a"), "1");
}

TEST(Variant, NumberConversions) {
  EXPECT_DOUBLE_EQ(TVariant("3.25").AsDouble(), 3.25);
  EXPECT_EQ(TVariant(" 12").AsInteger(), 12);
  EXPECT_EQ(TVariant("2.5").AsInteger(), 2);  // halves to even
  EXPECT_EQ(TVariant(2.5).AsInteger(), 2);
  // Together with 2.5 giving 2, this tells halves-to-even from halves-up, which would give 3 and
  // 4.
  EXPECT_EQ(TVariant(3.5).AsInteger(), 4);
  EXPECT_EQ(TVariant(-2.5).AsInt64(), -2);
  EXPECT_EQ(TVariant(true).AsInteger(), -1);  // the classic true
  // An empty variant converts quietly to 0 or an empty string, whereas Null raises in the same
  // conversions, as ConversionErrors checks.
  EXPECT_DOUBLE_EQ(TVariant().AsDouble(), 0);
  EXPECT_EQ(TVariant().AsString(), "");
  EXPECT_TRUE(TVariant("TRUE").AsBoolean());
  EXPECT_FALSE(TVariant("0").AsBoolean());
  // The test is against zero without rounding first; 0.5 rounded to even would be 0 and so false.
  EXPECT_TRUE(TVariant(0.5).AsBoolean());
  EXPECT_DOUBLE_EQ(TVariant::FromDate(36526.25).AsDouble(), 36526.25);
  EXPECT_EQ(TVariant(int64_t{1} << 40).AsInt64(), int64_t{1} << 40);

  // FormatSettings is shared by the whole program, so it is put back below. The checks in between
  // are EXPECT, not ASSERT, so a failed comparison still reaches the restore.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(TVariant("3,5").AsDouble(), 3.5);
  EXPECT_EQ(TVariant(1.5).AsString(), "1,5");
  FormatSettings = saved;

  const TVariant d = VarAsType(TVariant("7"), varDouble);
  EXPECT_EQ(VarType(d), varDouble);
  EXPECT_EQ(VarType(VarAsType(TVariant(7.0), varString)), varString);
  EXPECT_EQ(VarAsType(TVariant(300), varSmallint).AsInteger(), 300);
  EXPECT_EQ(VarType(VarAsType(TVariant("1/2/2000"), varDate)), varDate);
  // The text is read month first: 1/2/2000 is 2 January, one day after 36526. Day first would give
  // 1 February.
  EXPECT_DOUBLE_EQ(VarAsType(TVariant("1/2/2000"), varDate).AsDouble(), 36527);
}

TEST(Variant, ConversionErrors) {
  EXPECT_EQ(ErrorOf([] { Null().AsDouble(); }),
            "Could not convert variant of type (Null) into type (Double)");
  EXPECT_EQ(ErrorOf([] { TVariant("abc").AsInteger(); }),
            "Could not convert variant of type (String) into type (Integer)");
  EXPECT_EQ(ErrorOf([] { TVariant(1e20).AsInteger(); }),
            "Could not convert variant of type (Double) into type (Integer)");
  // 2 to the 40th fits Int64 but not 32 bits, and the conversion must raise rather than drop the
  // high bits, which would leave 0.
  EXPECT_EQ(ErrorOf([] { TVariant(int64_t{1} << 40).AsInteger(); }),
            "Could not convert variant of type (Int64) into type (Integer)");
  EXPECT_EQ(ErrorOf([] { Null().AsString(); }),
            "Could not convert variant of type (Null) into type (String)");
  EXPECT_EQ(ErrorOf([] { VarAsType(TVariant("maybe"), varBoolean); }),
            "Could not convert variant of type (String) into type (Boolean)");
  // 70000 is above the Smallint maximum of 32767; the 300 in NumberConversions is the case that
  // fits.
  EXPECT_EQ(ErrorOf([] { VarAsType(TVariant(70000), varSmallint); }),
            "Could not convert variant of type (Integer) into type (Smallint)");
  // Checks that an EVariantError with some message is raised, without fixing its wording.
  EXPECT_NE(ErrorOf([] { TVariant("x").AsDate(); }), "");
}

TEST(Variant, Equality) {
  EXPECT_EQ(TVariant(), TVariant());
  EXPECT_EQ(Null(), Null());
  // Empty and Null are distinct kinds: each equals itself, but they do not equal one another.
  EXPECT_FALSE(TVariant() == Null());
  EXPECT_EQ(TVariant(2), TVariant(2.0));  // numbers compare by value across kinds
  EXPECT_EQ(TVariant(int16_t{5}), TVariant(int64_t{5}));
  // Comparing by value stops at numbers. Text is not converted for a comparison, although
  // AsInteger would accept it.
  EXPECT_FALSE(TVariant(2) == TVariant("2"));
  EXPECT_EQ(TVariant("a"), TVariant(std::string("a")));
}
