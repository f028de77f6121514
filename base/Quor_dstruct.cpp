// Checksums, SHA-1, the ASCII85 coder and the combinatorial helpers of Quor_dstruct.
// The CRC tables are computed at compile time from their polynomials; long CRC-32 runs use the
// processor's carry-less multiply where present, else interleaved table lanes.
#include "base/Quor_dstruct.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace quor {

namespace {

// Off only while tests compare the processor-specific paths with the portable code.
std::atomic<bool> ExtensionsAllowed{true};

[[maybe_unused]] bool Allowed() { return ExtensionsAllowed.load(std::memory_order_relaxed); }

// ---- CRC tables

constexpr std::array<uint16_t, 256> MakeCRC16Table() {
  std::array<uint16_t, 256> T{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i << 8;
    for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
    T[i] = static_cast<uint16_t>(c);
  }
  return T;
}

// Slice k advances a byte through k further zero bytes, so that 16 bytes can be folded into the
// register per step with the same result as the byte-wise definition.
using TCRC32Slices = std::array<std::array<uint32_t, 256>, 16>;

constexpr TCRC32Slices MakeCRC32Slices() {
  TCRC32Slices T{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    T[0][i] = c;
  }
  for (std::size_t s = 1; s < T.size(); ++s)
    for (std::size_t i = 0; i < 256; ++i)
      T[s][i] = (T[s - 1][i] >> 8) ^ T[0][T[s - 1][i] & 0xFF];
  return T;
}

// Interleaved lanes of 8-byte words: lane j takes words j, j + Lanes, ... Each lane's register
// skips the other lanes' words, so its tables advance a byte through 8 * (Lanes - 1) more zero
// bytes than the slices do; the lanes are independent and run side by side.
constexpr int CRC32Lanes = 5;
using TCRC32Braid = std::array<std::array<uint32_t, 256>, 8>;

constexpr TCRC32Braid MakeCRC32Braid(const TCRC32Slices& T) {
  TCRC32Braid B{};
  for (std::size_t k = 0; k < 8; ++k)
    for (std::size_t i = 0; i < 256; ++i) {
      uint32_t c = T[7 - k][i];  // byte k through the rest of its word
      for (int z = 0; z < 8 * (CRC32Lanes - 1); ++z) c = (c >> 8) ^ T[0][c & 0xFF];
      B[k][i] = c;
    }
  return B;
}

constexpr std::array<uint16_t, 256> CRC16Table = MakeCRC16Table();
constexpr TCRC32Slices CRC32Slices = MakeCRC32Slices();
constexpr const std::array<uint32_t, 256>& CRC32Table = CRC32Slices[0];
constexpr TCRC32Braid CRC32Braid = MakeCRC32Braid(CRC32Slices);

inline uint32_t LoadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint32_t LoadBE32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline uint64_t LoadLE64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// The eight bytes of x, low byte first, each through its table: Tables[k] for byte k.
inline uint32_t FoldWord(const std::array<uint32_t, 256>* Tables, uint64_t x) {
  // In 32-bit halves the top byte of each needs no mask.
  const auto lo = static_cast<uint32_t>(x), hi = static_cast<uint32_t>(x >> 32);
  return Tables[0][lo & 0xFF] ^ Tables[1][(lo >> 8) & 0xFF] ^ Tables[2][(lo >> 16) & 0xFF] ^
         Tables[3][lo >> 24] ^ Tables[4][hi & 0xFF] ^ Tables[5][(hi >> 8) & 0xFF] ^
         Tables[6][(hi >> 16) & 0xFF] ^ Tables[7][hi >> 24];
}

// Slicing by 8 with byte k through slice 7 - k, in the order FoldWord takes.
constexpr TCRC32Braid MakeCRC32Slice8(const TCRC32Slices& T) {
  TCRC32Braid S{};
  for (std::size_t k = 0; k < 8; ++k) S[k] = T[7 - k];
  return S;
}

constexpr TCRC32Braid CRC32Slice8 = MakeCRC32Slice8(CRC32Slices);

// Register update over whole rounds of CRC32Lanes words; the last round is folded in word by
// word, each lane's register joining the data of its own last word.
uint32_t UpdateCRC32Braided(uint32_t crc, const uint8_t*& p, std::size_t& n) {
  constexpr std::size_t Round = 8 * CRC32Lanes;
  const std::size_t Rounds = n / Round;
  if (Rounds < 2) return crc;
  uint32_t L[CRC32Lanes] = {crc};
  for (std::size_t r = 1; r < Rounds; ++r, p += Round) {
#pragma GCC unroll 8
    for (int j = 0; j < CRC32Lanes; ++j) L[j] = FoldWord(CRC32Braid.data(), LoadLE64(p + 8 * j) ^ L[j]);
  }
  crc = 0;
  for (int j = 0; j < CRC32Lanes; ++j)
    crc = FoldWord(CRC32Slice8.data(), LoadLE64(p + 8 * j) ^ L[j] ^ crc);
  p += Round;
  n -= Rounds * Round;
  return crc;
}

// Register update, 16 bytes per step through the slice tables.
uint32_t UpdateCRC32Sliced(uint32_t crc, const uint8_t* p, std::size_t n) {
  const auto& T = CRC32Slices;
  while (n >= 16) {
    const uint32_t a = LoadLE32(p) ^ crc;
    const uint32_t b = LoadLE32(p + 4);
    const uint32_t c = LoadLE32(p + 8);
    const uint32_t d = LoadLE32(p + 12);
    crc = T[15][a & 0xFF] ^ T[14][(a >> 8) & 0xFF] ^ T[13][(a >> 16) & 0xFF] ^ T[12][a >> 24] ^
          T[11][b & 0xFF] ^ T[10][(b >> 8) & 0xFF] ^ T[9][(b >> 16) & 0xFF] ^ T[8][b >> 24] ^
          T[7][c & 0xFF] ^ T[6][(c >> 8) & 0xFF] ^ T[5][(c >> 16) & 0xFF] ^ T[4][c >> 24] ^
          T[3][d & 0xFF] ^ T[2][(d >> 8) & 0xFF] ^ T[1][(d >> 16) & 0xFF] ^ T[0][d >> 24];
    p += 16;
    n -= 16;
  }
  while (n-- > 0) crc = CalcNextCRC32(*p++, crc);
  return crc;
}

#if defined(__x86_64__)
// Carry-less multiplication folds 128-bit blocks forward while keeping the data's remainder
// modulo the polynomial: four blocks in flight 64 bytes ahead (constants x^544 and x^480 mod P,
// bit-reflected), then one block 16 bytes ahead (x^160 and x^96). The last folded block is
// itself a 16-byte message with the same register, finished through the tables.
__attribute__((target("pclmul,sse2"))) inline __m128i FoldBlock(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)),
                       next);
}

__attribute__((target("pclmul,sse2"))) uint32_t UpdateCRC32Folded(uint32_t crc, const uint8_t*& p,
                                                                  std::size_t& n) {
  const auto Load = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  const __m128i K4 = _mm_set_epi64x(0x1C6E41596, 0x154442BD4);
  const __m128i K1 = _mm_set_epi64x(0x0CCAA009E, 0x1751997D0);
  __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
  p += 64;
  n -= 64;
  for (; n >= 64; p += 64, n -= 64) {
    x0 = FoldBlock(x0, K4, Load(p));
    x1 = FoldBlock(x1, K4, Load(p + 16));
    x2 = FoldBlock(x2, K4, Load(p + 32));
    x3 = FoldBlock(x3, K4, Load(p + 48));
  }
  x0 = FoldBlock(FoldBlock(FoldBlock(x0, K1, x1), K1, x2), K1, x3);
  for (; n >= 16; p += 16, n -= 16) x0 = FoldBlock(x0, K1, Load(p));
  alignas(16) uint8_t Rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(Rest), x0);
  return UpdateCRC32Sliced(0, Rest, 16);
}

// The feature query may run before the run-time library's own constructors, hence the init.
bool DetectCarrylessMultiply() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
}

const bool HasCarrylessMultiply = DetectCarrylessMultiply();
#endif

// Register update over a run of bytes, without start value or final inversion.
uint32_t UpdateCRC32(uint32_t crc, const uint8_t* p, std::size_t n) {
#if defined(__x86_64__)
  if (n >= 64 && HasCarrylessMultiply && Allowed()) crc = UpdateCRC32Folded(crc, p, n);
#endif
  crc = UpdateCRC32Braided(crc, p, n);
  return UpdateCRC32Sliced(crc, p, n);
}

std::size_t ClampCount(std::size_t Length, int NumBytes) {
  return NumBytes <= 0 ? 0 : std::min(Length, static_cast<std::size_t>(NumBytes));
}

// ---- SHA-1 (FIPS 180)

#if defined(__x86_64__)
// SHA-1 with the processor's SHA instructions, four rounds per instruction. Group g covers
// rounds 4g..4g+3 and uses message block g (words 4g..4g+3) from a ring of four registers;
// block j is built over groups j-3 (msg1), j-2 (xor) and j-1 (msg2).
template <int g>
__attribute__((target("sha,ssse3,sse4.1"))) inline void SHA1Group(const uint8_t* p, __m128i& ABCD,
                                                                   __m128i (&E)[2], __m128i (&M)[4]) {
  if constexpr (g < 4) {
    const __m128i Reverse = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
    M[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * g)), Reverse);
  }
  if constexpr (g == 0)
    E[0] = _mm_add_epi32(E[0], M[0]);
  else
    E[g % 2] = _mm_sha1nexte_epu32(E[g % 2], M[g % 4]);
  E[(g + 1) % 2] = ABCD;
  if constexpr (g >= 3 && g <= 18) M[(g + 1) % 4] = _mm_sha1msg2_epu32(M[(g + 1) % 4], M[g % 4]);
  ABCD = _mm_sha1rnds4_epu32(ABCD, E[g % 2], g / 5);
  if constexpr (g >= 1 && g <= 16) M[(g + 3) % 4] = _mm_sha1msg1_epu32(M[(g + 3) % 4], M[g % 4]);
  if constexpr (g >= 2 && g <= 17) M[(g + 2) % 4] = _mm_xor_si128(M[(g + 2) % 4], M[g % 4]);
}

__attribute__((target("sha,ssse3,sse4.1"))) void CompressSHANI(uint32_t (&h)[5], const uint8_t* p,
                                                               std::size_t Blocks) {
  __m128i ABCD = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0x1B);
  __m128i E0 = _mm_set_epi32(static_cast<int>(h[4]), 0, 0, 0);
  for (; Blocks > 0; --Blocks, p += 64) {
    const __m128i SavedABCD = ABCD, SavedE = E0;
    __m128i E[2] = {E0, E0};
    __m128i M[4];
    SHA1Group<0>(p, ABCD, E, M);
    SHA1Group<1>(p, ABCD, E, M);
    SHA1Group<2>(p, ABCD, E, M);
    SHA1Group<3>(p, ABCD, E, M);
    SHA1Group<4>(p, ABCD, E, M);
    SHA1Group<5>(p, ABCD, E, M);
    SHA1Group<6>(p, ABCD, E, M);
    SHA1Group<7>(p, ABCD, E, M);
    SHA1Group<8>(p, ABCD, E, M);
    SHA1Group<9>(p, ABCD, E, M);
    SHA1Group<10>(p, ABCD, E, M);
    SHA1Group<11>(p, ABCD, E, M);
    SHA1Group<12>(p, ABCD, E, M);
    SHA1Group<13>(p, ABCD, E, M);
    SHA1Group<14>(p, ABCD, E, M);
    SHA1Group<15>(p, ABCD, E, M);
    SHA1Group<16>(p, ABCD, E, M);
    SHA1Group<17>(p, ABCD, E, M);
    SHA1Group<18>(p, ABCD, E, M);
    SHA1Group<19>(p, ABCD, E, M);
    E0 = _mm_sha1nexte_epu32(E[0], SavedE);
    ABCD = _mm_add_epi32(ABCD, SavedABCD);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_shuffle_epi32(ABCD, 0x1B));
  h[4] = static_cast<uint32_t>(_mm_extract_epi32(E0, 3));
}

// SHA (leaf 7, EBX bit 29) together with SSSE3 and SSE4.1 (leaf 1, ECX bits 9 and 19).
bool DetectShaExtensions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & (1u << 9)) == 0 || (c & (1u << 19)) == 0) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29)) != 0;
}

const bool HasShaExtensions = DetectShaExtensions();
#endif

class TSHA1 {
 public:
  void Update(const uint8_t* p, std::size_t n) {
    total_ += n;
    if (fill_ > 0) {
      const std::size_t take = std::min(n, block_.size() - fill_);
      std::memcpy(block_.data() + fill_, p, take);
      fill_ += take;
      p += take;
      n -= take;
      if (fill_ < block_.size()) return;
      Compress(block_.data(), 1);
      fill_ = 0;
    }
    Compress(p, n / 64);
    p += n / 64 * 64;
    n %= 64;
    std::memcpy(block_.data(), p, n);
    fill_ = n;
  }

  TSHACode Final() {
    const uint64_t bits = total_ * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    const uint8_t zero[64] = {};
    Update(zero, (fill_ <= 56 ? 56 : 120) - fill_);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(length, 8);
    TSHACode D{};
    for (int i = 0; i < 5; ++i)
      for (int k = 0; k < 4; ++k) D[4 * i + k] = static_cast<uint8_t>(h_[i] >> (24 - 8 * k));
    return D;
  }

 private:
  static uint32_t Rol(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

  void Compress(const uint8_t* p, std::size_t Blocks) {
#if defined(__x86_64__)
    if (HasShaExtensions && Allowed()) {
      CompressSHANI(h_, p, Blocks);
      return;
    }
#endif
    for (; Blocks > 0; --Blocks, p += 64) CompressBlock(p);
  }

  // Four runs of 20 rounds with the message schedule kept in a 16-word ring; written out so
  // that the round function needs no branch.
  void CompressBlock(const uint8_t* p) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBE32(p + 4 * i);
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    auto Schedule = [&w](int t) {
      if (t >= 16) w[t & 15] = Rol(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
      return w[t & 15];
    };
    auto Round = [&](uint32_t f, uint32_t k, int t) {
      const uint32_t tmp = Rol(a, 5) + f + e + k + Schedule(t);
      e = d;
      d = c;
      c = Rol(b, 30);
      b = a;
      a = tmp;
    };
#pragma GCC unroll 20
    for (int t = 0; t < 20; ++t) Round(d ^ (b & (c ^ d)), 0x5A827999, t);
#pragma GCC unroll 20
    for (int t = 20; t < 40; ++t) Round(b ^ c ^ d, 0x6ED9EBA1, t);
#pragma GCC unroll 20
    for (int t = 40; t < 60; ++t) Round((b & c) | (d & (b | c)), 0x8F1BBCDC, t);
#pragma GCC unroll 20
    for (int t = 60; t < 80; ++t) Round(b ^ c ^ d, 0xCA62C1D6, t);
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
  }

  uint32_t h_[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::array<uint8_t, 64> block_{};
  std::size_t fill_ = 0;
  uint64_t total_ = 0;
};

// ---- Buffered byte access to streams, so the coders need not call Read per byte.

using TByteReader = TStreamByteReader;

class TByteWriter {
 public:
  explicit TByteWriter(TStream* Stream) : stream_(Stream) {}
  void Put(uint8_t b) {
    buf_.push_back(static_cast<char>(b));
    if (buf_.size() >= 4096) Flush();
  }
  void Put(const char* s) {
    while (*s) Put(static_cast<uint8_t>(*s++));
  }
  void Flush() {
    if (!buf_.empty()) stream_->WriteBuffer(buf_.data(), static_cast<int64_t>(buf_.size()));
    buf_.clear();
  }

 private:
  TStream* stream_;
  std::string buf_;
};

// Next character of ASCII85 text, line breaks skipped.
bool NextASCII85Char(TByteReader& In, uint8_t& c) {
  while (In.Next(c))
    if (c != '\r' && c != '\n') return true;
  return false;
}

}  // namespace

bool detail::UseProcessorExtensions(bool On) { return ExtensionsAllowed.exchange(On); }

// ---------------------------------------------------------------------------------------------
// CRC-16 and CRC-32

uint16_t CalcNextCRC16(uint8_t b, uint16_t crc) {
  return static_cast<uint16_t>(CRC16Table[((crc >> 8) ^ b) & 0xFF] ^ (crc << 8));
}

uint16_t CRC16ofBuffer(const void* Buffer, std::size_t NumBytes, TCRC16Mode Mode) {
  uint16_t crc = Mode == crcCCITT ? 0xFFFF : 0;
  const auto* p = static_cast<const uint8_t*>(Buffer);
  for (std::size_t i = 0; i < NumBytes; ++i) crc = CalcNextCRC16(p[i], crc);
  return crc;
}

uint16_t CRC16ofBuffer(std::span<const uint8_t> Buffer, int NumBytes, TCRC16Mode Mode) {
  return CRC16ofBuffer(Buffer.data(), ClampCount(Buffer.size(), NumBytes), Mode);
}

uint32_t CalcNextCRC32(uint8_t b, uint32_t crc) {
  return CRC32Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

uint32_t CRC32ofBuffer(const void* Buffer, std::size_t NumBytes) {
  return ~UpdateCRC32(0xFFFFFFFFu, static_cast<const uint8_t*>(Buffer), NumBytes);
}

uint32_t CRC32ofBuffer(std::span<const uint8_t> Buffer, int NumBytes) {
  return CRC32ofBuffer(Buffer.data(), ClampCount(Buffer.size(), NumBytes));
}

uint32_t CalcCRC32ofFile(const std::string& FileName) {
  try {
    TFileStream File(FileName, fmOpenRead | fmShareDenyNone);
    TBuf4096 Block;
    uint32_t crc = 0xFFFFFFFFu;
    for (;;) {
      const int64_t n = File.Read(Block.data(), static_cast<int64_t>(Block.size()));
      if (n < 0) return 0;
      if (n == 0) break;
      crc = UpdateCRC32(crc, Block.data(), static_cast<std::size_t>(n));
    }
    return ~crc;
  } catch (const Exception&) {
    return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// SHA-1

TSHACode SHA1FromString(const std::string& S) {
  TSHA1 H;
  H.Update(reinterpret_cast<const uint8_t*>(S.data()), S.size());
  return H.Final();
}

TSHACode SHA1FromStream(TStream* Stream) {
  TSHA1 H;
  // Larger chunks than a file block keep the call overhead small on big files.
  std::unique_ptr<uint8_t[]> Chunk(new uint8_t[65536]);
  for (;;) {
    const int64_t n = Stream->Read(Chunk.get(), 65536);
    if (n <= 0) break;
    H.Update(Chunk.get(), static_cast<std::size_t>(n));
  }
  return H.Final();
}

TSHACode SHA1FromFile(const std::string& FileName) {
  TFileStream File(FileName, fmOpenRead | fmShareDenyNone);
  return SHA1FromStream(&File);
}

std::string SHA1DigestToHex(const TSHACode& Digest) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string S;
  S.reserve(40);
  for (uint8_t b : Digest) {
    S.push_back(Hex[b >> 4]);
    S.push_back(Hex[b & 15]);
  }
  return S;
}

// ---------------------------------------------------------------------------------------------
// ASCII85

void EncodeASCII85(TStream* InStream, TStream* OutStream) {
  TByteReader In(InStream);
  TByteWriter Out(OutStream);
  int n;
  do {
    uint32_t v = 0;
    for (n = 0; n < 4; ++n) {
      uint8_t b;
      if (!In.Next(b)) break;
      v = (v << 8) | b;
    }
    if (n == 4 && v == 0) {
      Out.Put('z');
    } else if (n > 0) {
      // n bytes give n + 1 digits, the most significant first.
      char Digits[5];
      for (int i = n; i >= 0; --i) {
        Digits[i] = static_cast<char>(v % 85 + 33);
        v /= 85;
      }
      for (int i = 0; i <= n; ++i) Out.Put(static_cast<uint8_t>(Digits[i]));
    }
  } while (n == 4);
  Out.Put("~>");
  Out.Flush();
}

int DecodeASCII85(TStream* InStream, TStream* OutStream) {
  // Input with this many characters outside the alphabet is no ASCII85 text but endless or
  // foreign bytes, such as a device gives; decoding stops rather than fill the output for ever.
  constexpr int64_t kMaxForeign = int64_t{1} << 20;
  TByteReader In(InStream);
  TByteWriter Out(OutStream);
  int Result = 0;
  int64_t foreign = 0;
  uint8_t c;
  while (foreign <= kMaxForeign && NextASCII85Char(In, c)) {
    if (c == 'z') {
      for (int i = 0; i < 4; ++i) Out.Put(uint8_t{0});
      continue;
    }
    uint8_t g[5];
    g[0] = c;
    int m = 1;
    bool Stop = false;
    while (m < 5 && !Stop) {
      if (NextASCII85Char(In, g[m]))
        ++m;
      else
        Stop = true;
    }
    for (int i = m - 1; i >= 0; --i)
      if (g[i] == '~') {
        m = i;
        Stop = true;
        break;
      }
    // Digits outside the alphabet are flagged but still take part; signed, they may be negative.
    int64_t v = 0;
    for (int i = 0; i < m; ++i) {
      if (g[i] < '!' || g[i] > 'u') {
        Result = g[i] == 'z' ? -2 : -1;
        ++foreign;
      }
      v = v * 85 + (int64_t(g[i]) - 33);
    }
    const auto u = static_cast<uint64_t>(v);
    for (int k = m - 2; k >= 0; --k) Out.Put(static_cast<uint8_t>(u >> (8 * k)));
    if (Stop) break;
  }
  Out.Flush();
  return Result;
}

// ---------------------------------------------------------------------------------------------
// Combinations, permutations and the nearest value

bool NextCombination(TCombination& Comb, int NElems) {
  const int k = Comb[0];
  // Element numbers are bytes: a larger NElems would wrap them.
  const int n = std::min(NElems, 255);
  int p = k;
  while (p >= 1 && Comb[p] >= n - k + p) --p;
  if (p < 1) return false;
  ++Comb[p];
  for (int j = 1; j <= k - p; ++j) Comb[p + j] = static_cast<uint8_t>(Comb[p] + j);
  return true;
}

namespace {

// Level a moves the value n - a + 1 one place to the right per call, within positions 1..a; when
// it has reached position a, the level below steps and the value restarts at position 1.
bool PermutationStep(TCombination& Perm, int n, int a) {
  if (a <= 1) return false;
  const int w = n - a + 1;
  int q = 1;
  while (q <= n && Perm[q] != w) ++q;
  if (q > n) return false;  // not a permutation of 1..n
  if (q < a) {
    std::swap(Perm[q], Perm[q + 1]);
    return true;
  }
  if (!PermutationStep(Perm, n, a - 1)) return false;
  for (int i = a; i >= 2; --i) Perm[i] = Perm[i - 1];
  Perm[1] = static_cast<uint8_t>(w);
  return true;
}

}  // namespace

bool NextPermutation(TCombination& Perm) {
  const int n = Perm[0];
  return PermutationStep(Perm, n, n);
}

int IndexOfNearestArrayValue(double x, std::span<const double> Data) {
  int Best = -1;
  double BestDiff = 1.7E308;
  for (std::size_t i = 0; i < Data.size(); ++i) {
    const double d = std::fabs(x - Data[i]);
    // The first comparable element is taken even when its distance overflows the start value.
    if (d < BestDiff || (Best < 0 && !std::isnan(d))) {
      Best = static_cast<int>(i);
      BestDiff = d;
    }
  }
  return Best;
}

int IndexOfNearestArrayValue(int x, std::span<const int> Data) {
  int Best = -1;
  int64_t BestDiff = 0;
  for (std::size_t i = 0; i < Data.size(); ++i) {
    // In 64 bits: the difference of two integers may not fit an int.
    const int64_t d = std::abs(int64_t(x) - Data[i]);
    if (Best < 0 || d < BestDiff) {
      Best = static_cast<int>(i);
      BestDiff = d;
    }
  }
  return Best;
}

}  // namespace quor
