// Strict UTF-8 decoding, encoding at the length boundaries, and counting.
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace quor {
namespace {

// A malformed sequence gives -1 and moves the position by one byte, whatever its lead byte
// promised. The truncated E2 82 advances 1, so the next call would start at 82, itself a lone
// continuation byte.
TEST(Utf8, DecodesValidAndRejectsMalformedSequences) {
  const struct { const char* s; int cp; size_t advance; } cases[] = {
      {"A", 0x41, 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", -1, 1},              // lone continuation byte
      {"\xC0\x80", -1, 1},          // overlong
      {"\xE0\x80\xAF", -1, 1},      // overlong
      {"\xED\xA0\x80", -1, 1},      // surrogate
      {"\xF4\x90\x80\x80", -1, 1},  // above U+10FFFF
      {"\xE2\x82", -1, 1},          // truncated
      {"\xC3\x41", -1, 1},          // continuation missing
      {"\xFF", -1, 1},
  };
  for (const auto& c : cases) {
    size_t pos = 0;
    EXPECT_EQ(Utf8DecodeNext(c.s, pos), c.cp) << c.s;
    EXPECT_EQ(pos, c.advance) << c.s;
  }
}

TEST(Utf8, EncodesEveryLengthAndReplacesInvalidCodePoints) {
  // The values sit in pairs on both sides of a length change: 7F takes one byte and 80 two, 7FF
  // two and 800 three, FFFF three and 10000 four.
  for (uint32_t cp : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    const std::string s = Utf8Encode(cp);
    size_t pos = 0;
    EXPECT_EQ(Utf8DecodeNext(s, pos), static_cast<int>(cp));
    EXPECT_EQ(pos, s.size());
  }
  // EF BF BD is U+FFFD, the replacement character. D800 is a surrogate and 110000 is one past the
  // highest code point.
  EXPECT_EQ(Utf8Encode(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8Encode(0x110000), "\xEF\xBF\xBD");
}

TEST(Utf8, CountsCodePoints) {
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
  EXPECT_EQ(Utf8Length("a\xFF\xC3"), 3u);  // each bad byte counts once
  EXPECT_TRUE(IsValidUtf8("\xD0\x96"));
  EXPECT_FALSE(IsValidUtf8("ok\xC3"));
}

}  // namespace
}  // namespace quor
