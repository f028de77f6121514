// Windows-1252, the 8-bit code page of the suite's binary records and glyph tables, converted to
// and from UTF-8. Stands on the UTF-8 helpers; an unmappable character becomes '?'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

// Code point of one Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so every byte
// survives a round trip.
uint32_t Cp1252ToCodePoint(uint8_t Ch);
// The byte for a code point, or -1 when Windows-1252 has none.
int CodePointToCp1252(uint32_t CodePoint);

std::string Cp1252ToUtf8(std::string_view S);
// Unmappable code points and invalid UTF-8 bytes each become one '?'.
std::string Utf8ToCp1252(std::string_view S);

}  // namespace quor
