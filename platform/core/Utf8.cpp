// UTF-8 decoding, encoding and counting.
#include "platform/core/Utf8.h"

namespace quor {

// Steps through UTF-8 with one decoder that counting and validity checking both loop over, relying
// on it to move the position forward on failure too. Encoding goes the other way and has no
// failure result, since a value that cannot be encoded is replaced first. No state is kept between
// calls; the caller owns the position.
int Utf8DecodeNext(std::string_view S, size_t& Pos) {
  const auto b0 = static_cast<uint8_t>(S[Pos]);
  if (b0 < 0x80) {
    ++Pos;
    return b0;
  }
  int need;
  // lowest is the smallest value that needs this many bytes. It exposes overlong forms: C0 80
  // decodes to 0, which is below 0x80, and so gives -1.
  uint32_t cp, lowest;
  if ((b0 & 0xE0) == 0xC0) {
    need = 1, cp = b0 & 0x1Fu, lowest = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 2, cp = b0 & 0x0Fu, lowest = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 3, cp = b0 & 0x07u, lowest = 0x10000;
  } else {
    ++Pos;
    return -1;
  }
  for (int k = 1; k <= need; ++k) {
    // Only the lead byte is skipped on failure, so the byte that broke the sequence is tried as a
    // new start: E2 41 gives -1, then 'A'.
    if (Pos + k >= S.size() || (static_cast<uint8_t>(S[Pos + k]) & 0xC0) != 0x80) {
      ++Pos;
      return -1;
    }
    cp = (cp << 6) | (static_cast<uint8_t>(S[Pos + k]) & 0x3Fu);
  }
  if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++Pos;
    return -1;
  }
  Pos += need + 1;
  return static_cast<int>(cp);
}

void Utf8Append(std::string& Out, uint32_t CodePoint) {
  if (CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)) CodePoint = 0xFFFD;
  if (CodePoint < 0x80) {
    Out += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    Out += static_cast<char>(0xC0 | (CodePoint >> 6));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    Out += static_cast<char>(0xE0 | (CodePoint >> 12));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (CodePoint >> 18));
    Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
}

std::string Utf8Encode(uint32_t CodePoint) {
  std::string s;
  Utf8Append(s, CodePoint);
  return s;
}

size_t Utf8Length(std::string_view S) {
  size_t n = 0;
  for (size_t i = 0; i < S.size(); ++n) Utf8DecodeNext(S, i);
  return n;
}

bool IsValidUtf8(std::string_view S) {
  for (size_t i = 0; i < S.size();)
    if (Utf8DecodeNext(S, i) < 0) return false;
  return true;
}

}  // namespace quor
