// UTF-8 helpers shared by the text routines: stepping through code points, encoding them and
// counting them. Strict decoding: overlong forms, surrogates and values above U+10FFFF are invalid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

// Code point of the sequence starting at S[Pos], advancing Pos past it. An invalid or truncated
// sequence gives -1 and advances Pos by one byte, so a loop always makes progress.
// Requires Pos < S.size().
int Utf8DecodeNext(std::string_view S, size_t& Pos);

// Appends the UTF-8 form of CodePoint; surrogates and values above U+10FFFF append U+FFFD.
void Utf8Append(std::string& Out, uint32_t CodePoint);
std::string Utf8Encode(uint32_t CodePoint);

// Number of code points; each invalid byte counts as one.
size_t Utf8Length(std::string_view S);
bool IsValidUtf8(std::string_view S);

}  // namespace quor
