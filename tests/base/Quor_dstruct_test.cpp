// Tests of the checksums against the standard check values, SHA-1 against the FIPS test
// vectors, the ASCII85 coder's own group rules, and the combination and permutation steppers.
#include "base/Quor_dstruct.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tests/base/EndlessInput.h"

namespace quor {
namespace {

const std::string Digits = "123456789";

TBytes Bytes(const std::string& S) { return TBytes(S.begin(), S.end()); }

TBytes PseudoRandomBytes(std::size_t n, uint32_t Seed) {
  TBytes B(n);
  for (auto& b : B) {
    Seed = Seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(Seed >> 24);
  }
  return B;
}

// A folder of its own below the system's temporary folder, removed afterwards.
class TempDir : public test::TempFolderTest {
 protected:
  TempDir() : TempFolderTest("quor-dstruct") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    Dir = std::filesystem::path(dir_).parent_path();
  }
  std::string WriteFile(const std::string& Name, const TBytes& Data) {
    const auto name = (Dir / Name).string();
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    return name;
  }
  std::filesystem::path Dir;
};

// ---- CRC

TEST(Quor_dstruct, CRC16CheckValues) {
  EXPECT_EQ(CRC16ofBuffer(Digits.data(), Digits.size(), crcZModem), 0x31C3);
  EXPECT_EQ(CRC16ofBuffer(Digits.data(), Digits.size(), crcCCITT), 0x29B1);
  EXPECT_EQ(CRC16ofBuffer(Digits.data(), 0, crcZModem), 0x0000);
  EXPECT_EQ(CRC16ofBuffer(Digits.data(), 0, crcCCITT), 0xFFFF);
}

TEST(Quor_dstruct, CRC32CheckValues) {
  EXPECT_EQ(CRC32ofBuffer(Digits.data(), Digits.size()), 0xCBF43926u);
  EXPECT_EQ(CRC32ofBuffer(Digits.data(), 0), 0u);
  const std::string Fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(CRC32ofBuffer(Fox.data(), Fox.size()), 0x414FA339u);
}

// The buffer overloads take the first NumBytes bytes and never read past the buffer.
TEST(Quor_dstruct, BufferCountIsClamped) {
  const TBytes B = Bytes(Digits + "extra");
  EXPECT_EQ(CRC32ofBuffer(B, 9), 0xCBF43926u);
  EXPECT_EQ(CRC16ofBuffer(B, 9, crcZModem), 0x31C3);
  EXPECT_EQ(CRC32ofBuffer(B, 1000), CRC32ofBuffer(B.data(), B.size()));
  EXPECT_EQ(CRC32ofBuffer(B, -3), 0u);
  EXPECT_EQ(CRC16ofBuffer(B, -3, crcCCITT), 0xFFFF);
  EXPECT_EQ(CRC32ofBuffer(TBytes{}, 5), 0u);
}

// Runs a check once with the processor's CRC and SHA instructions allowed (where present) and
// once with the portable code only.
template <typename F>
void WithAndWithoutExtensions(F&& Check) {
  for (bool On : {true, false}) {
    SCOPED_TRACE(On ? "processor extensions" : "portable code");
    const bool Before = detail::UseProcessorExtensions(On);
    Check();
    detail::UseProcessorExtensions(Before);
  }
}

uint32_t BytewiseCRC32(const uint8_t* p, std::size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) crc = CalcNextCRC32(p[i], crc);
  return ~crc;
}

// The multi-byte paths give the byte-wise register at every length and alignment: the block
// boundaries of the folding (16, 64), of the interleaved words (40, 80) and of the slices, and
// random lengths and offsets.
TEST(Quor_dstruct, CRC32EqualsTheBytewiseDefinition) {
  const TBytes B = PseudoRandomBytes(20000, 7);
  std::vector<std::pair<std::size_t, std::size_t>> Cases;  // offset, length
  for (std::size_t Offset : {0u, 1u, 3u, 7u, 8u, 15u})
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 33u, 63u, 64u, 65u, 79u, 80u, 119u, 120u, 127u,
                          128u, 129u, 200u, 4096u, 4097u})
      Cases.push_back({Offset, n});
  std::mt19937 Gen(2024);
  for (int i = 0; i < 400; ++i) {
    const std::size_t n = Gen() % (i < 300 ? 600 : 19000);
    Cases.push_back({Gen() % (B.size() - n), n});
  }
  EXPECT_EQ(BytewiseCRC32(reinterpret_cast<const uint8_t*>(Digits.data()), 9), 0xCBF43926u);
  WithAndWithoutExtensions([&] {
    for (const auto& [Offset, n] : Cases)
      ASSERT_EQ(CRC32ofBuffer(B.data() + Offset, n), BytewiseCRC32(B.data() + Offset, n))
          << "offset " << Offset << ", length " << n;
  });
}

TEST(Quor_dstruct, CalcNextCRC16ChainsToTheBufferResult) {
  uint16_t crc = 0xFFFF;
  for (char c : Digits) crc = CalcNextCRC16(static_cast<uint8_t>(c), crc);
  EXPECT_EQ(crc, 0x29B1);
}

TEST_F(TempDir, CRC32ofFile) {
  const TBytes Data = PseudoRandomBytes(10000, 3);  // more than two 4096-byte blocks
  EXPECT_EQ(CalcCRC32ofFile(WriteFile("data.bin", Data)), CRC32ofBuffer(Data.data(), Data.size()));
  EXPECT_EQ(CalcCRC32ofFile(WriteFile("digits.txt", Bytes(Digits))), 0xCBF43926u);
  EXPECT_EQ(CalcCRC32ofFile(WriteFile("empty", {})), 0u);
  EXPECT_EQ(CalcCRC32ofFile((Dir / "missing.bin").string()), 0u);
  EXPECT_EQ(CalcCRC32ofFile(Dir.string()), 0u);
}

// ---- SHA-1

TEST(Quor_dstruct, SHA1TestVectors) {
  const struct {
    std::string Message;
    const char* Digest;
  } Cases[] = {
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
  };
  WithAndWithoutExtensions([&] {
    for (const auto& c : Cases)
      EXPECT_EQ(SHA1DigestToHex(SHA1FromString(c.Message)), c.Digest) << c.Message.size();
  });
}

TEST(Quor_dstruct, SHA1OfAnEmptyStream) {
  TMemoryStream Empty;
  EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(&Empty)), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

TEST(Quor_dstruct, SHA1FromStreamStartsAtThePosition) {
  TStringStream S("xxabc");
  S.SetPosition(2);
  EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(&S)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

// A stream that hands out at most 7 bytes per read, so blocks fill across many reads.
class TTrickleStream : public TStringStream {
 public:
  using TStringStream::TStringStream;
  int64_t Read(void* Buffer, int64_t Count) override {
    return TStringStream::Read(Buffer, std::min<int64_t>(Count, 7));
  }
};

std::vector<TSHACode> DigestsOfPrefixes(const TBytes& B, bool Extensions) {
  const bool Before = detail::UseProcessorExtensions(Extensions);
  std::vector<TSHACode> D;
  for (std::size_t n = 0; n <= B.size(); ++n)
    D.push_back(SHA1FromString(std::string(B.begin(), B.begin() + static_cast<std::ptrdiff_t>(n))));
  detail::UseProcessorExtensions(Before);
  return D;
}

// Every length across the padding boundaries (55, 56, 63, 64 bytes in the last block) gives the
// same digest on both code paths, and fed in small pieces the same as in one string.
TEST(Quor_dstruct, SHA1IsTheSameInPieces) {
  const TBytes B = PseudoRandomBytes(200, 11);
  const std::vector<TSHACode> Portable = DigestsOfPrefixes(B, false);
  EXPECT_EQ(DigestsOfPrefixes(B, true), Portable);
  WithAndWithoutExtensions([&] {
    for (std::size_t n = 0; n <= B.size(); ++n) {
      TTrickleStream T(std::string(B.begin(), B.begin() + static_cast<std::ptrdiff_t>(n)));
      EXPECT_EQ(SHA1FromStream(&T), Portable[n]) << n;
    }
  });
}

TEST_F(TempDir, SHA1FromFile) {
  const std::string Path = WriteFile("abc.txt", Bytes("abc"));
  EXPECT_EQ(SHA1DigestToHex(SHA1FromFile(Path)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_THROW(SHA1FromFile((Dir / "missing").string()), EFOpenError);
}

// ---- ASCII85

std::string Encode(const TBytes& In) {
  TStringStream Src(std::string(In.begin(), In.end()));
  TStringStream Dst;
  EncodeASCII85(&Src, &Dst);
  return Dst.DataString();
}

TBytes Decode(const std::string& Text, int* Result = nullptr) {
  TStringStream Src(Text);
  TStringStream Dst;
  const int r = DecodeASCII85(&Src, &Dst);
  if (Result) *Result = r;
  return Bytes(Dst.DataString());
}

TEST(Quor_dstruct, ASCII85Encoding) {
  const struct {
    TBytes In;
    const char* Text;
  } Cases[] = {
      {{}, "~>"},
      {{0, 0, 0, 0}, "z~>"},
      {{0x41}, "!b~>"},
      {Bytes("Man "), "9jqo^~>"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "s8W-!~>"},
      // Only a full group of zeros is "z"; a final group is not padded.
      {{0, 0, 0, 0, 0}, "z!!~>"},
      {{0, 0, 0}, "!!!!~>"},
      {Bytes("Man is"), "9jqo^$_S~>"},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(Encode(c.In), c.Text);
    int r = 99;
    EXPECT_EQ(Decode(c.Text, &r), c.In) << c.Text;
    EXPECT_EQ(r, 0) << c.Text;
  }
}

TEST(Quor_dstruct, ASCII85RoundTripsEveryLength) {
  for (std::size_t n = 0; n <= 41; ++n) {
    TBytes B = PseudoRandomBytes(n, static_cast<uint32_t>(n));
    if (n >= 8) B[4] = B[5] = B[6] = B[7] = 0;  // a zero group inside
    int r = 99;
    EXPECT_EQ(Decode(Encode(B), &r), B) << n;
    EXPECT_EQ(r, 0);
  }
}

TEST(Quor_dstruct, ASCII85DecodingSkipsLineBreaks) {
  const TBytes B = PseudoRandomBytes(23, 5);
  const std::string Text = Encode(B);
  std::string Broken;
  for (char c : Text) (Broken += c) += (c == '~' ? "" : "\r\n");
  EXPECT_EQ(Decode(Broken), B);
  EXPECT_EQ(Decode("9jq\no^"), Bytes("Man "));  // no end mark: stops at the end
}

TEST(Quor_dstruct, ASCII85DecodingFlagsForeignCharacters) {
  int r = 0;
  Decode("9jqv^~>", &r);
  EXPECT_EQ(r, -1);
  Decode("9z!!!~>", &r);
  EXPECT_EQ(r, -2);
  // A "z" that starts a group is four zero bytes, not an error.
  EXPECT_EQ(Decode("z9jqo^~>", &r), (TBytes{0, 0, 0, 0, 'M', 'a', 'n', ' '}));
  EXPECT_EQ(r, 0);
  // Decoding stops at the end mark; what follows is not read.
  EXPECT_EQ(Decode("!b~>9jqo^", &r), TBytes{0x41});
  EXPECT_EQ(r, 0);
}

// Endless foreign bytes, as a device gives, stop the decoder after 1 Mi of them rather than
// fill the output for ever; foreign characters spread over a real text do not.
TEST(Quor_dstruct, ASCII85DecodingStopsOnEndlessForeignInput) {
  test::ExpectBounded([] {
    test::TEndlessStream Src(0);
    TStringStream Dst;
    const bool Stopped = DecodeASCII85(&Src, &Dst) == -1;
    return Stopped && Src.BytesRead() <= (int64_t{1} << 20) + 65536 &&
                   Dst.Size() <= int64_t{1} << 20
               ? 0
               : 1;
  }, 0);
  std::string Text;
  for (int i = 0; i < 300000; ++i) Text += "9jqv^";  // one foreign character a group
  int r = 0;
  EXPECT_EQ(Decode(Text + "~>", &r).size(), size_t{1200000});
  EXPECT_EQ(r, -1);
}

TEST(Quor_dstruct, ASCII85StreamsFromThePosition) {
  TStringStream Src("skip" "Man ");
  Src.SetPosition(4);
  TStringStream Dst;
  EncodeASCII85(&Src, &Dst);
  EXPECT_EQ(Dst.DataString(), "9jqo^~>");
}

// ---- Combinations and permutations

std::vector<int> Used(const TCombination& C) { return std::vector<int>(C.begin() + 1, C.begin() + 1 + C[0]); }

TCombination Start(int k) {
  TCombination C{};
  C[0] = static_cast<uint8_t>(k);
  for (int i = 1; i <= k; ++i) C[i] = static_cast<uint8_t>(i);
  return C;
}

TEST(Quor_dstruct, NextCombinationInLexicographicOrder) {
  TCombination C = Start(2);
  std::vector<std::vector<int>> Seen{Used(C)};
  while (NextCombination(C, 4)) Seen.push_back(Used(C));
  EXPECT_EQ(Seen, (std::vector<std::vector<int>>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
  EXPECT_EQ(Used(C), (std::vector<int>{3, 4}));  // unchanged by the failing call
}

TEST(Quor_dstruct, NextCombinationCountsBinomials) {
  const struct {
    int k, n, Count;
  } Cases[] = {{3, 3, 1}, {1, 5, 5}, {3, 7, 35}, {5, 10, 252}, {0, 4, 1}};
  for (const auto& c : Cases) {
    TCombination C = Start(c.k);
    int Count = 1;
    while (NextCombination(C, c.n)) ++Count;
    EXPECT_EQ(Count, c.Count) << c.k << " of " << c.n;
  }
}

// Element numbers are bytes, so the last selection ends at 255 even for a larger NElems.
TEST(Quor_dstruct, NextCombinationNeverWrapsPastByteRange) {
  TCombination C = Start(1);
  C[1] = 254;
  EXPECT_TRUE(NextCombination(C, 300));
  EXPECT_EQ(C[1], 255);
  EXPECT_FALSE(NextCombination(C, 300));
  EXPECT_EQ(C[1], 255);
}

TEST(Quor_dstruct, NextPermutationOrder) {
  TCombination P = Start(3);
  std::vector<std::vector<int>> Seen;
  while (NextPermutation(P)) Seen.push_back(Used(P));
  EXPECT_EQ(Seen, (std::vector<std::vector<int>>{
                      {2, 1, 3}, {2, 3, 1}, {1, 3, 2}, {3, 1, 2}, {3, 2, 1}}));
  EXPECT_EQ(Used(P), (std::vector<int>{3, 2, 1}));
  TCombination One = Start(1);
  EXPECT_FALSE(NextPermutation(One));
  EXPECT_EQ(One[1], 1);
}

TEST(Quor_dstruct, NextPermutationVisitsAllOnce) {
  for (int n = 2; n <= 7; ++n) {
    TCombination P = Start(n);
    std::set<std::vector<int>> Seen{Used(P)};
    int Calls = 1;
    while (NextPermutation(P)) {
      Seen.insert(Used(P));
      ++Calls;
    }
    EXPECT_EQ(Calls, static_cast<int>(std::tgamma(n + 1.0) + 0.5)) << n;
    EXPECT_EQ(Seen.size(), static_cast<std::size_t>(Calls)) << n;
  }
}

// ---- Nearest value

TEST(Quor_dstruct, IndexOfNearestDouble) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double x;
    TDoubleArray Data;
    int Index;
  } Cases[] = {
      {2.5, {1, 2, 3}, 1},  // equal distances: the lowest index
      {10, {4, 9, 11}, 1},
      {-7, {3}, 0},
      {5, {9, 1, 6, 4}, 2},  // unsorted: a plain scan, the first of the two at distance 1
      {0, {-2, 3, 2, -0.5, 0.5}, 3},
      {0, {}, -1},
      // Distances that overflow to infinity still name an element.
      {1e308, {-1e308, -1.5e308}, 0},
      {1, {NaN, 5, 2}, 2},
  };
  for (const auto& c : Cases) EXPECT_EQ(IndexOfNearestArrayValue(c.x, c.Data), c.Index) << c.x;
}

TEST(Quor_dstruct, IndexOfNearestInteger) {
  const struct {
    int x;
    TIntArray Data;
    int Index;
  } Cases[] = {
      {2, {1, 3}, 0},
      {10, {4, 9, 11}, 1},
      {5, {}, -1},
      // The difference does not fit an int: it must not wrap.
      {INT_MAX, {INT_MIN, 0}, 1},
      {INT_MIN, {INT_MAX, -1}, 1},
  };
  for (const auto& c : Cases) EXPECT_EQ(IndexOfNearestArrayValue(c.x, c.Data), c.Index) << c.x;
}

}  // namespace
}  // namespace quor
