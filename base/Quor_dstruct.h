// Checksums (CRC-16 in two variants, CRC-32), the SHA-1 digest, the ASCII85 coder between two
// streams, and small combinatorial helpers: next combination, next permutation, nearest value.
// Stands on the base unit and the platform's streams.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/core/Streams.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// CRC-16 and CRC-32

// crcZModem is CRC-16/XMODEM (register starts at 0), crcCCITT is CRC-16/CCITT-FALSE (starts at
// FFFF); both use polynomial 1021, most significant bit first, no final XOR.
enum TCRC16Mode : uint8_t { crcZModem, crcCCITT };

// One byte into the register; neither starts nor finishes the register.
uint16_t CalcNextCRC16(uint8_t b, uint16_t crc);
uint16_t CRC16ofBuffer(const void* Buffer, std::size_t NumBytes, TCRC16Mode Mode);
// NumBytes is clamped to the buffer's length.
uint16_t CRC16ofBuffer(std::span<const uint8_t> Buffer, int NumBytes, TCRC16Mode Mode);

// One byte into the register of the reflected polynomial EDB88320 (as zlib); neither starts nor
// inverts the register. Data fingerprints chain it over their bytes.
uint32_t CalcNextCRC32(uint8_t b, uint32_t crc);
// The standard CRC-32: register started at FFFFFFFF and inverted at the end.
uint32_t CRC32ofBuffer(const void* Buffer, std::size_t NumBytes);
// NumBytes is clamped to the buffer's length.
uint32_t CRC32ofBuffer(std::span<const uint8_t> Buffer, int NumBytes);
// CRC-32 of a file's bytes; 0 when the file cannot be opened or read.
uint32_t CalcCRC32ofFile(const std::string& FileName);

// ---------------------------------------------------------------------------------------------
// SHA-1

// The 20 digest bytes in the standard's byte order.
using TSHACode = std::array<uint8_t, 20>;

// Hashes the bytes of S, that is its UTF-8 text.
TSHACode SHA1FromString(const std::string& S);
// Hashes the bytes from the stream's position to its end.
TSHACode SHA1FromStream(TStream* Stream);
// Raises the platform's EFOpenError when the file cannot be opened.
TSHACode SHA1FromFile(const std::string& FileName);
// 40 upper-case hexadecimal digits.
std::string SHA1DigestToHex(const TSHACode& Digest);

// ---------------------------------------------------------------------------------------------
// ASCII85

// Writes InStream, from its position to the end, as ASCII85 text ending in "~>". Full groups of
// four bytes are written as in standard ASCII85 ("z" for four zero bytes); a final group of
// n < 4 bytes becomes n + 1 characters of its own value, not padded. No line breaks.
void EncodeASCII85(TStream* InStream, TStream* OutStream);
// Inverts EncodeASCII85, skipping carriage returns and line feeds; stops at "~" or at the end.
// Returns 0, or -1 when a character outside "!".."u" was met, or -2 when that character was a
// "z" inside a group (the later such character decides); such characters are still decoded.
int DecodeASCII85(TStream* InStream, TStream* OutStream);

// ---------------------------------------------------------------------------------------------
// Combinations, permutations and the nearest value

// Element 0 is the number of positions in use (k or n); elements 1..k hold the current
// combination or permutation as element numbers 1..255.
using TCombination = std::array<uint8_t, 256>;

// Steps Comb[1..k] to the next k-element selection of 1..NElems in lexicographic order; false,
// leaving Comb unchanged, after the last one. Start with Comb[1..k] = 1, 2, ..., k.
bool NextCombination(TCombination& Comb, int NElems);
// Steps Perm[1..n] to the next permutation of 1..n; starting from 1, 2, ..., n the calls visit
// all n! permutations, then return false and leave Perm unchanged.
bool NextPermutation(TCombination& Perm);

// 0-based index of the element nearest to x, the lowest index on ties; -1 for an empty array.
int IndexOfNearestArrayValue(double x, std::span<const double> Data);
int IndexOfNearestArrayValue(int x, std::span<const int> Data);

// ---------------------------------------------------------------------------------------------

namespace detail {
// Lets the CRC-32 and SHA-1 routines use the processor's carry-less multiply and SHA
// instructions where present (the default), or only the portable code; returns the previous
// setting. Tests use it to hold both paths to the same results.
bool UseProcessorExtensions(bool On);
}  // namespace detail

}  // namespace quor
