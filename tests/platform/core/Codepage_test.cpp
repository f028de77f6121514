// Windows-1252 <-> UTF-8: every byte survives a round trip, unmappable text becomes '?'.
#include "platform/core/Codepage.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

TEST(Codepage, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = Cp1252ToUtf8(one);
    EXPECT_EQ(Utf8ToCp1252(utf8), one) << b;
    EXPECT_EQ(CodePointToCp1252(Cp1252ToCodePoint(static_cast<uint8_t>(b))), b);
  }
}

TEST(Codepage, KnownCharacters) {
  const struct { uint8_t byte; uint32_t cp; const char* utf8; } cases[] = {
      {0x41, 0x41, "A"},          {0x80, 0x20AC, "\xE2\x82\xAC"}, {0x8A, 0x160, "\xC5\xA0"},
      {0x99, 0x2122, "\xE2\x84\xA2"}, {0x9F, 0x178, "\xC5\xB8"},    {0xE9, 0xE9, "\xC3\xA9"},
      {0xA0, 0xA0, "\xC2\xA0"},   {0x81, 0x81, "\xC2\x81"},       {0x9D, 0x9D, "\xC2\x9D"},
      {0xFF, 0xFF, "\xC3\xBF"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToCodePoint(c.byte), c.cp);
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), std::string(1, static_cast<char>(c.byte)));
  }
  EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(Codepage, UnmappableBecomesQuestionMark) {
  // U+0080 and U+009F are C1 controls that the code page has no byte for (0x80 is the euro).
  for (uint32_t cp : {0x80u, 0x9Fu, 0x100u, 0x3B1u, 0x1F600u}) EXPECT_EQ(CodePointToCp1252(cp), -1) << cp;
  EXPECT_EQ(Utf8ToCp1252("a\xCE\xB1" "b"), "a?b");     // Greek alpha
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");    // one '?' per code point
  // Invalid UTF-8: every bad byte is one '?'.
  EXPECT_EQ(Utf8ToCp1252("x\xFF\xC3"), "x??");
  EXPECT_EQ(Utf8ToCp1252("\xC0\x80"), "??");           // overlong NUL
}

}  // namespace
}  // namespace quor
