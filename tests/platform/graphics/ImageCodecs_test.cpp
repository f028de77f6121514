// Tests of the image codecs on files built here byte by byte: every BMP depth and header kind,
// PNG colour types, JPEG round trips, and the refusal of oversized, inconsistent, truncated and
// corrupted files.
#include "platform/graphics/ImageCodecs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/platform/graphics/MemoryProbe.h"

namespace quor {
namespace {

using TBytes = std::vector<uint8_t>;

void Put16(TBytes& B, uint32_t V) {
  B.push_back(uint8_t(V));
  B.push_back(uint8_t(V >> 8));
}
void Put32(TBytes& B, uint32_t V) {
  for (int I = 0; I < 4; ++I) B.push_back(uint8_t(V >> (8 * I)));
}
void Put32BE(TBytes& B, uint32_t V) {
  for (int I = 3; I >= 0; --I) B.push_back(uint8_t(V >> (8 * I)));
}

// A decoded picture against the pixels and source depth its file was built with.
void ExpectDecoded(const TImageData& I, const std::vector<uint32_t>& Expected, int Bpp,
                   bool HasAlpha) {
  EXPECT_EQ(I.SourceBitsPerPixel, Bpp);
  EXPECT_EQ(I.HasAlpha, HasAlpha);
  ASSERT_EQ(I.Pixels.size(), Expected.size());
  const size_t W = size_t(std::max(1, I.Width));
  for (size_t K = 0; K < Expected.size(); ++K)
    EXPECT_EQ(I.Pixels[K], Expected[K]) << "pixel " << K % W << "," << K / W;
}

// ---- BMP fixtures -------------------------------------------------------------------------

struct TBmpSpec {
  int Width = 0, Height = 0;  // negative Height: top-down
  int Bpp = 24;
  uint32_t Compression = 0;
  int InfoSize = 40;          // 12 (core), 40, 108 (V4) or 124 (V5)
  uint32_t ColorsUsed = 0;
  std::vector<uint32_t> Palette;  // 0x00RRGGBB
  std::array<uint32_t, 4> Masks{};  // written for bit-field images
  TBytes PixelData;                 // as stored in the file
};

TBmpSpec BmpFields(int Width, int Height, int Bpp, uint32_t Compression = 0, int InfoSize = 40) {
  TBmpSpec S;
  S.Width = Width;
  S.Height = Height;
  S.Bpp = Bpp;
  S.Compression = Compression;
  S.InfoSize = InfoSize;
  return S;
}

TBytes MakeBmp(const TBmpSpec& S) {
  bool Fields = S.Compression == 3;
  size_t MaskBytes = Fields && S.InfoSize == 40 ? 12 : 0;
  size_t PalBytes = S.Palette.size() * (S.InfoSize == 12 ? 3 : 4);
  uint32_t Offset = uint32_t(14 + S.InfoSize + MaskBytes + PalBytes);
  TBytes B = {'B', 'M'};
  Put32(B, uint32_t(Offset + S.PixelData.size()));
  Put32(B, 0);
  Put32(B, Offset);
  Put32(B, uint32_t(S.InfoSize));
  if (S.InfoSize == 12) {
    Put16(B, uint32_t(S.Width));
    Put16(B, uint32_t(S.Height));
    Put16(B, 1);
    Put16(B, uint32_t(S.Bpp));
  } else {
    Put32(B, uint32_t(S.Width));
    Put32(B, uint32_t(S.Height));
    Put16(B, 1);
    Put16(B, uint32_t(S.Bpp));
    Put32(B, S.Compression);
    Put32(B, uint32_t(S.PixelData.size()));
    Put32(B, 2835);
    Put32(B, 2835);
    Put32(B, S.ColorsUsed);
    Put32(B, 0);
    if (S.InfoSize > 40) {
      for (uint32_t M : S.Masks) Put32(B, M);
      B.resize(14 + S.InfoSize, 0);  // colour space fields, all zero
    } else if (Fields) {
      for (int I = 0; I < 3; ++I) Put32(B, S.Masks[I]);
    }
  }
  for (uint32_t C : S.Palette) {
    B.push_back(uint8_t(C));
    B.push_back(uint8_t(C >> 8));
    B.push_back(uint8_t(C >> 16));
    if (S.InfoSize != 12) B.push_back(0);
  }
  B.insert(B.end(), S.PixelData.begin(), S.PixelData.end());
  return B;
}

// Rows of palette indices (top row first) packed as a file stores them: padded to 32 bits,
// bottom row first unless TopDown.
TBytes PackIndices(const std::vector<std::vector<int>>& Rows, int Bpp, bool TopDown) {
  TBytes Out;
  for (size_t K = 0; K < Rows.size(); ++K) {
    const std::vector<int>& R = Rows[TopDown ? K : Rows.size() - 1 - K];
    size_t Stride = (R.size() * Bpp + 31) / 32 * 4;
    TBytes Line(Stride, 0);
    for (size_t X = 0; X < R.size(); ++X) {
      size_t Bit = X * Bpp;
      Line[Bit / 8] |= uint8_t(R[X] << (8 - Bpp - Bit % 8));
    }
    Out.insert(Out.end(), Line.begin(), Line.end());
  }
  return Out;
}

// Direct-colour rows, each pixel stored by Store into Bytes bytes.
TBytes PackDirect(const std::vector<std::vector<uint32_t>>& Rows, int Bytes, bool TopDown,
                  const std::function<uint32_t(uint32_t)>& Store) {
  TBytes Out;
  for (size_t K = 0; K < Rows.size(); ++K) {
    const auto& R = Rows[TopDown ? K : Rows.size() - 1 - K];
    size_t Start = Out.size();
    for (uint32_t P : R) {
      uint32_t V = Store(P);
      for (int I = 0; I < Bytes; ++I) Out.push_back(uint8_t(V >> (8 * I)));
    }
    while ((Out.size() - Start) % 4) Out.push_back(0);
  }
  return Out;
}

std::vector<uint32_t> Flatten(const std::vector<std::vector<uint32_t>>& Rows) {
  std::vector<uint32_t> Out;
  for (const auto& R : Rows) Out.insert(Out.end(), R.begin(), R.end());
  return Out;
}

std::vector<uint32_t> Lookup(const std::vector<std::vector<int>>& Rows,
                             const std::vector<uint32_t>& Palette) {
  std::vector<uint32_t> Out;
  for (const auto& R : Rows)
    for (int I : R) Out.push_back(Palette[I]);
  return Out;
}

const std::vector<uint32_t> kPal16 = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Colours whose every channel differs, so that a swapped channel or row shows.
const std::vector<std::vector<uint32_t>> kDirect = {
    {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0},
    {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000},
    {0x123456, 0x654321, 0xABCDEF, 0xFEDCBA, 0x0F1E2D},
};

struct TBmpCase {
  std::string Name;
  TBytes File;
  std::vector<uint32_t> Expected;
  int Width, Height, Bpp;
  bool HasAlpha = false;
};

std::vector<TBmpCase> BmpCases() {
  std::vector<TBmpCase> Cases;
  {  // 1 bit, width not a multiple of 8
    std::vector<std::vector<int>> Ix = {{1, 0, 1, 1, 0, 0, 0, 1, 1, 0},
                                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                        {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}};
    std::vector<uint32_t> Pal = {0x112233, 0xAABBCC};
    TBmpSpec S = BmpFields(10, 3, 1);
    S.Palette = Pal;
    S.PixelData = PackIndices(Ix, 1, false);
    Cases.push_back({"1 bit", MakeBmp(S), Lookup(Ix, Pal), 10, 3, 1});
  }
  {  // 4 bit, odd width
    std::vector<std::vector<int>> Ix = {{0, 1, 2, 3, 4}, {15, 14, 13, 12, 11}, {5, 6, 7, 8, 9},
                                        {10, 10, 0, 15, 3}};
    TBmpSpec S = BmpFields(5, 4, 4);
    S.Palette = kPal16;
    S.PixelData = PackIndices(Ix, 4, false);
    Cases.push_back({"4 bit", MakeBmp(S), Lookup(Ix, kPal16), 5, 4, 4});
  }
  {  // 8 bit with a short palette (ColorsUsed), top-down
    std::vector<std::vector<int>> Ix = {{0, 1, 2}, {3, 2, 1}, {9, 0, 3}};
    std::vector<uint32_t> Pal = {0x010203, 0x405060, 0xFFEEDD, 0x7F7F7F};
    TBmpSpec S = BmpFields(3, -3, 8);
    S.Palette = Pal;
    S.ColorsUsed = 4;
    S.PixelData = PackIndices(Ix, 8, true);
    std::vector<uint32_t> PalBlack = Pal;
    PalBlack.resize(10, 0);  // an index past the palette reads black
    Cases.push_back({"8 bit short palette top-down", MakeBmp(S), Lookup(Ix, PalBlack), 3, 3, 8});
  }
  {  // 8 bit, core header with 3-byte palette entries
    std::vector<std::vector<int>> Ix = {{1, 0}, {0, 1}};
    std::vector<uint32_t> Pal(256, 0x000000);
    Pal[1] = 0x3366CC;
    TBmpSpec S = BmpFields(2, 2, 8);
    S.InfoSize = 12;
    S.Palette = Pal;
    S.PixelData = PackIndices(Ix, 8, false);
    Cases.push_back({"8 bit core header", MakeBmp(S), Lookup(Ix, Pal), 2, 2, 8});
  }
  auto Bgr = [](uint32_t P) { return P; };
  for (bool TopDown : {false, true}) {
    TBmpSpec S = BmpFields(5, TopDown ? -3 : 3, 24);
    S.PixelData = PackDirect(kDirect, 3, TopDown, Bgr);
    Cases.push_back({TopDown ? "24 bit top-down" : "24 bit", MakeBmp(S), Flatten(kDirect), 5, 3, 24});
  }
  {  // 32 bit: the fourth byte is not alpha without a mask for it
    TBmpSpec S = BmpFields(5, 3, 32);
    S.PixelData = PackDirect(kDirect, 4, false, [](uint32_t P) { return P | 0x7F000000; });
    Cases.push_back({"32 bit", MakeBmp(S), Flatten(kDirect), 5, 3, 32});
  }
  {  // 32 bit V5 with bit fields in another order and an alpha mask
    TBmpSpec S = BmpFields(5, 3, 32, 3, 124);
    S.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
    S.PixelData = PackDirect(kDirect, 4, false, [](uint32_t P) {
      uint32_t R = (P >> 16) & 255, G = (P >> 8) & 255, B = P & 255;
      return (R << 8) | (G << 16) | (B << 24) | 0x80;
    });
    Cases.push_back({"32 bit V5 bit fields", MakeBmp(S), Flatten(kDirect), 5, 3, 32, true});
  }
  {  // 16 bit 5-6-5 bit fields after a plain info header; 5-bit and 6-bit values scale to 8
    std::vector<std::vector<uint32_t>> Px = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0, 0x080400}};
    TBmpSpec S = BmpFields(3, 2, 16, 3, 40);
    S.Masks = {0xF800, 0x07E0, 0x001F, 0};
    S.PixelData = PackDirect(Px, 2, false, [](uint32_t P) {
      uint32_t R = (P >> 16) & 255, G = (P >> 8) & 255, B = P & 255;
      return ((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3);
    });
    Cases.push_back({"16 bit 565", MakeBmp(S), Flatten(Px), 3, 2, 16});
  }
  {  // 16 bit without masks: 5-5-5
    TBmpSpec S = BmpFields(2, 1, 16);
    S.PixelData = {0x00, 0x7C, 0xFF, 0x7F};  // pure red, white
    Cases.push_back({"16 bit 555", MakeBmp(S), {0xFF0000, 0xFFFFFF}, 2, 1, 16});
  }
  {  // RLE8: a run, an absolute run (padded), an end of line, a delta and the end marker
    std::vector<uint32_t> Pal = {0x000000, 0x111111, 0x222222, 0x333333};
    TBmpSpec S = BmpFields(6, 3, 8, 1);
    S.Palette = Pal;
    S.ColorsUsed = 4;
    S.PixelData = {3, 1, 0, 3, 2, 3, 2, 0,  // bottom row: 1 1 1 2 3 2
                   0, 0,                    // end of line
                   0, 2, 2, 1,              // skip two pixels right, one row up
                   2, 3, 0, 1};             // top row: 0 0 3 3 then end of bitmap
    std::vector<std::vector<int>> Ix = {{0, 0, 3, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 2}};
    Cases.push_back({"RLE8", MakeBmp(S), Lookup(Ix, Pal), 6, 3, 8});
  }
  {  // RLE4: runs alternate their two nibbles
    TBmpSpec S = BmpFields(5, 2, 4, 2);
    S.Palette = kPal16;
    S.PixelData = {5, 0x9C, 0, 0,                 // bottom row: 9 C 9 C 9
                   0, 3, 0x12, 0x30, 2, 0xFF, 0, 1};  // top row: 1 2 3 F F
    std::vector<std::vector<int>> Ix = {{1, 2, 3, 15, 15}, {9, 12, 9, 12, 9}};
    Cases.push_back({"RLE4", MakeBmp(S), Lookup(Ix, kPal16), 5, 2, 4});
  }
  return Cases;
}

TEST(ImageCodecs, ReadsEveryBmpKind) {
  for (const TBmpCase& C : BmpCases()) {
    SCOPED_TRACE(C.Name);
    ASSERT_EQ(DetectImageFormat(C.File.data(), C.File.size()), ifBMP);
    TImageData I = DecodeBMP(C.File.data(), C.File.size());
    EXPECT_EQ(I.Width, C.Width);
    EXPECT_EQ(I.Height, C.Height);
    ExpectDecoded(I, C.Expected, C.Bpp, C.HasAlpha);
  }
}

TImageData Gradient(int W, int H) {
  return fixtures::GradientImage(W, H, [](int X, int Y) { return uint32_t((X + Y) * 3); });
}

TEST(ImageCodecs, BmpWritesAndReadsBack24And32Bits) {
  for (int Bpp : {24, 32})
    for (int W : {1, 2, 3, 5, 64}) {
      SCOPED_TRACE(std::to_string(Bpp) + " bits, width " + std::to_string(W));
      TImageData I = Gradient(W, 7);
      TBytes F = EncodeBMP(I, Bpp);
      ASSERT_GE(F.size(), 54u);
      EXPECT_EQ(F[28], Bpp);
      int32_t H = int32_t(F[22] | F[23] << 8 | F[24] << 16 | F[25] << 24);
      EXPECT_EQ(H, 7);  // bottom-up
      size_t Stride = (size_t(W) * Bpp + 31) / 32 * 4;
      EXPECT_EQ(F.size(), 54 + Stride * 7);
      TImageData R = DecodeBMP(F.data(), F.size());
      EXPECT_EQ(R.Width, W);
      EXPECT_EQ(R.Height, 7);
      EXPECT_EQ(R.SourceBitsPerPixel, Bpp);
      EXPECT_EQ(R.Pixels, I.Pixels);
    }
  EXPECT_THROW(EncodeBMP(Gradient(2, 2), 8), EInvalidGraphic);
  TImageData Bad = Gradient(2, 2);
  Bad.Pixels.pop_back();
  EXPECT_THROW(EncodeBMP(Bad), EInvalidGraphic);
}

TEST(ImageCodecs, BmpWithInconsistentHeaderIsRefused) {
  auto Base = [] {
    TBmpSpec S = BmpFields(4, 2, 8);
    S.Palette = kPal16;
    S.ColorsUsed = 16;
    S.PixelData = TBytes(8, 1);
    return S;
  };
  struct Case {
    const char* Name;
    std::function<void(TBmpSpec&)> Change;
  };
  const Case Cases[] = {
      {"7 bits per pixel", [](TBmpSpec& S) { S.Bpp = 7; }},
      {"RLE8 with 24 bits", [](TBmpSpec& S) { S.Bpp = 24; S.Compression = 1; }},
      {"RLE4 with 8 bits", [](TBmpSpec& S) { S.Compression = 2; }},
      {"bit fields with 8 bits", [](TBmpSpec& S) { S.Compression = 3; }},
      {"unknown compression", [](TBmpSpec& S) { S.Compression = 9; }},
      {"300 palette entries for 8 bits", [](TBmpSpec& S) { S.ColorsUsed = 300; }},
      {"top-down run-length", [](TBmpSpec& S) { S.Compression = 1; S.Height = -2; }},
      {"zero width", [](TBmpSpec& S) { S.Width = 0; }},
      {"negative width", [](TBmpSpec& S) { S.Width = -4; }},
      {"zero height", [](TBmpSpec& S) { S.Height = 0; }},
      {"header size 20", [](TBmpSpec& S) { S.InfoSize = 20; }},
  };
  for (const Case& C : Cases) {
    TBmpSpec S = Base();
    C.Change(S);
    TBytes F = MakeBmp(S);
    EXPECT_THROW(DecodeBMP(F.data(), F.size()), EInvalidGraphic) << C.Name;
  }
  TBytes F = MakeBmp(Base());
  F[10] = 0xFF;  // pixel offset past the end
  F[11] = 0xFF;
  EXPECT_THROW(DecodeBMP(F.data(), F.size()), EInvalidGraphic);
  F = MakeBmp(Base());
  F[0] = 'X';
  EXPECT_THROW(DecodeBMP(F.data(), F.size()), EInvalidGraphic);
  EXPECT_THROW(DecodeImage(F.data(), F.size()), EInvalidGraphic);
}

long PeakMegabytes() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  return U.ru_maxrss / 1024;
}

// A JPEG of our own with the frame header's size patched.
TBytes JpegClaiming(uint16_t W, uint16_t H) {
  TBytes F = EncodeJPEG(Gradient(16, 16), 80);
  for (size_t I = 2; I + 9 < F.size(); ++I)
    if (F[I] == 0xFF && F[I + 1] == 0xC0) {  // SOF0: length, precision, height, width
      F[I + 5] = uint8_t(H >> 8);
      F[I + 6] = uint8_t(H);
      F[I + 7] = uint8_t(W >> 8);
      F[I + 8] = uint8_t(W);
      return F;
    }
  ADD_FAILURE() << "no SOF0 marker";
  return F;
}

TEST(ImageCodecs, HugeClaimedSizeIsRefusedBeforeAllocating) {
  long Before = PeakMegabytes();
  struct Case {
    int W, H;
  };
  // Too wide, too high, and each side allowed but too many pixels (20000² x 4 bytes = 1.6 GB).
  const Case Cases[] = {{40000, 10}, {10, 40000}, {20000, 20000}, {INT_MAX, INT_MAX}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::to_string(C.W) + " x " + std::to_string(C.H));
    for (int Bpp : {24, 8}) {
      TBmpSpec S = BmpFields(C.W, C.H, Bpp);
      if (Bpp == 8) S.Palette = kPal16;
      S.PixelData = TBytes(64, 0);
      TBytes F = MakeBmp(S);
      EXPECT_THROW(DecodeBMP(F.data(), F.size()), EInvalidGraphic);
      S.Height = -S.Height;  // top-down
      F = MakeBmp(S);
      EXPECT_THROW(DecodeBMP(F.data(), F.size()), EInvalidGraphic);
    }
    if (C.W <= 65535 && C.H <= 65535) {
      TBytes J = JpegClaiming(uint16_t(C.W), uint16_t(C.H));
      EXPECT_THROW(DecodeJPEG(J.data(), J.size()), EInvalidGraphic);
    }
  }
  // A size within the limits whose pixels are missing is refused on the header's figures too.
  TBmpSpec S = BmpFields(8000, 8000, 24);
  S.PixelData = TBytes(100, 0);
  TBytes F = MakeBmp(S);
  EXPECT_THROW(DecodeBMP(F.data(), F.size()), EInvalidGraphic);
  EXPECT_LT(PeakMegabytes() - Before, 150) << "pixel memory was allocated";
}

TEST(ImageCodecs, LimitsAreTheSettableOnes) {
  TImageLimits Saved = ImageLimits;
  TImageData I = Gradient(20, 10);
  TBytes Bmp = EncodeBMP(I), Png = EncodePNG(I), Jpg = EncodeJPEG(I);
  struct Case {
    TImageLimits Limits;
    bool Accepted;
  };
  const Case Cases[] = {{{20, 10, 200}, true}, {{19, 100, 1000}, false}, {{100, 9, 1000}, false},
                        {{100, 100, 199}, false}};
  for (const Case& C : Cases) {
    ImageLimits = C.Limits;
    for (const TBytes* F : {&Bmp, &Png, &Jpg}) {
      if (C.Accepted)
        EXPECT_NO_THROW(DecodeImage(F->data(), F->size()));
      else
        EXPECT_THROW(DecodeImage(F->data(), F->size()), EInvalidGraphic);
    }
  }
  ImageLimits = Saved;
}

// ---- PNG fixtures: chunks with CRC, deflate in stored blocks ------------------------------

uint32_t Crc32(const uint8_t* P, size_t N, uint32_t C = 0) {
  C = ~C;
  for (size_t I = 0; I < N; ++I) {
    C ^= P[I];
    for (int K = 0; K < 8; ++K) C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1)));
  }
  return ~C;
}

void Chunk(TBytes& Png, const char* Type, const TBytes& Data) {
  Put32BE(Png, uint32_t(Data.size()));
  size_t Start = Png.size();
  Png.insert(Png.end(), Type, Type + 4);
  Png.insert(Png.end(), Data.begin(), Data.end());
  Put32BE(Png, Crc32(Png.data() + Start, Png.size() - Start));
}

TBytes ZlibStored(const TBytes& Raw) {
  TBytes Z = {0x78, 0x01};
  size_t Pos = 0;
  do {
    size_t N = std::min<size_t>(65535, Raw.size() - Pos);
    Z.push_back(Pos + N == Raw.size() ? 1 : 0);
    Put16(Z, uint32_t(N));
    Put16(Z, uint32_t(~N & 0xFFFF));
    Z.insert(Z.end(), Raw.begin() + Pos, Raw.begin() + Pos + N);
    Pos += N;
  } while (Pos < Raw.size());
  uint32_t A = 1, B = 0;
  for (uint8_t V : Raw) {
    A = (A + V) % 65521;
    B = (B + A) % 65521;
  }
  Put32BE(Z, (B << 16) | A);
  return Z;
}

// Rows of raw samples (filter byte 0 is added) into a whole PNG file. An interlaced file gives
// the rows of its passes one after the other.
TBytes MakePng(int W, int H, int Depth, int ColorType, const std::vector<TBytes>& Rows,
               const TBytes& Plte = {}, const TBytes& Trns = {}, bool Interlaced = false) {
  TBytes Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBytes Ihdr;
  Put32BE(Ihdr, uint32_t(W));
  Put32BE(Ihdr, uint32_t(H));
  Ihdr.insert(Ihdr.end(), {uint8_t(Depth), uint8_t(ColorType), 0, 0, uint8_t(Interlaced)});
  Chunk(Png, "IHDR", Ihdr);
  if (!Plte.empty()) Chunk(Png, "PLTE", Plte);
  if (!Trns.empty()) Chunk(Png, "tRNS", Trns);
  TBytes Raw;
  for (const TBytes& R : Rows) {
    Raw.push_back(0);
    Raw.insert(Raw.end(), R.begin(), R.end());
  }
  Chunk(Png, "IDAT", ZlibStored(Raw));
  Chunk(Png, "IEND", {});
  return Png;
}

TEST(ImageCodecs, PngColourTypesExpandToRgb) {
  struct Case {
    const char* Name;
    TBytes File;
    std::vector<uint32_t> Expected;
    int Bpp;
    bool HasAlpha;
  };
  const TBytes Plte = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  const Case Cases[] = {
      {"grey 1 bit", MakePng(3, 1, 1, 0, {{0xA0}}), {0xFFFFFF, 0x000000, 0xFFFFFF}, 1, false},
      {"grey 8 bit", MakePng(2, 1, 8, 0, {{0x00, 0x80}}), {0x000000, 0x808080}, 8, false},
      {"grey 16 bit", MakePng(1, 1, 16, 0, {{0x12, 0x34}}), {0x121212}, 16, false},
      {"grey alpha", MakePng(1, 1, 8, 4, {{0x40, 0x00}}), {0x404040}, 16, true},
      {"RGB 8 bit", MakePng(2, 2, 8, 2, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 250, 251, 252}}),
       {0x010203, 0x040506, 0x070809, 0xFAFBFC}, 24, false},
      {"RGB 16 bit", MakePng(1, 1, 16, 2, {{0xAB, 0, 0xCD, 0, 0xEF, 0}}), {0xABCDEF}, 48, false},
      {"RGBA", MakePng(2, 1, 8, 6, {{9, 8, 7, 0, 1, 2, 3, 255}}), {0x090807, 0x010203}, 32, true},
      {"palette 2 bit", MakePng(4, 1, 2, 3, {{0x1B}}, Plte), {0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E},
       2, false},
      {"palette with transparency", MakePng(2, 1, 8, 3, {{0, 3}}, Plte, {0}), {0xFF0000, 0x0A141E},
       8, true},
      // 2 x 2 in Adam7 passes: (0,0) in pass 1, (1,0) in pass 6, the second row in pass 7.
      {"interlaced", MakePng(2, 2, 8, 0, {{0x10}, {0x20}, {0x30, 0x40}}, {}, {}, true),
       {0x101010, 0x202020, 0x303030, 0x404040}, 8, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ASSERT_EQ(DetectImageFormat(C.File.data(), C.File.size()), ifPNG);
    TImageData I = DecodePNG(C.File.data(), C.File.size());
    ExpectDecoded(I, C.Expected, C.Bpp, C.HasAlpha);
  }
}

TEST(ImageCodecs, PngWithHugeHeaderIsRefused) {
  long Before = PeakMegabytes();
  for (auto [W, H] : {std::pair{40000, 1}, {1, 40000}, {20000, 20000}, {0, 5}}) {
    TBytes F = MakePng(W, H, 8, 2, {{1, 2, 3}});
    EXPECT_THROW(DecodePNG(F.data(), F.size()), EInvalidGraphic) << W << " x " << H;
  }
  EXPECT_LT(PeakMegabytes() - Before, 150) << "pixel memory was allocated";
}

TEST(ImageCodecs, PngWritesAndReadsBack) {
  for (auto [W, H] : {std::pair{1, 1}, {3, 5}, {300, 200}}) {
    TImageData I = Gradient(W, H);
    TBytes F = EncodePNG(I);
    ASSERT_EQ(DetectImageFormat(F.data(), F.size()), ifPNG);
    TImageData R = DecodePNG(F.data(), F.size());
    EXPECT_EQ(R.Width, W);
    EXPECT_EQ(R.Height, H);
    EXPECT_EQ(R.SourceBitsPerPixel, 24);
    EXPECT_FALSE(R.HasAlpha);
    EXPECT_EQ(R.Pixels, I.Pixels);
  }
  EXPECT_THROW(EncodePNG(TImageData{}), EInvalidGraphic);
}

// Comment segments of 60000 bytes after the start marker: bulk that the decoder skips.
TBytes WithComments(TBytes Jpeg, int Count) {
  TBytes Com = {0xFF, 0xFE, 0xEA, 0x62};  // length 60002 counts its own two bytes
  Com.resize(60002 + 2, 'c');
  for (int I = 0; I < Count; ++I) Jpeg.insert(Jpeg.begin() + 2, Com.begin(), Com.end());
  return Jpeg;
}

// 16384 x 16384 lies within the limits (1 GB of pixels), so only the data can tell these files
// from real ones: too little of it is refused at once, and data that passes that check but ends
// early has cost only the rows it held.
TEST(ImageCodecs, FilesClaimingMoreThanTheyHoldStaySmall) {
  const int N = 16384;
  std::vector<TBytes> Rows1Bit(20, TBytes(N / 8, 0x55));  // 41 KB of stored rows: plausible
  const std::pair<const char*, TBytes> Files[] = {
      {"PNG of 72 bytes", MakePng(N, N, 8, 2, {{1, 2, 3}})},
      {"interlaced PNG", MakePng(N, N, 8, 2, {{1, 2, 3}}, {}, {}, true)},
      {"1-bit PNG with 20 rows", MakePng(N, N, 1, 0, Rows1Bit)},
      {"JPEG of a few hundred bytes", JpegClaiming(N, N)},
      {"JPEG padded to 180 KB", WithComments(JpegClaiming(N, N), 3)},
  };
  for (const auto& [Name, File] : Files) {
    SCOPED_TRACE(Name);
    const int64_t Grew = fixtures::PeakGrowth(
        [&File = File] { EXPECT_THROW(DecodeImage(File.data(), File.size()), EInvalidGraphic); });
    ASSERT_GE(Grew, 0) << "no peak memory figures";
    EXPECT_LT(Grew, int64_t(64) << 20) << File.size() << " bytes of file";
  }
}

// Smooth in every channel: JPEG keeps it well, whatever its chroma subsampling.
TImageData SmoothGradient(int W, int H) {
  return fixtures::GradientImage(W, H,
                                 [=](int X, int Y) { return uint32_t((X + Y) * 255 / (W + H - 2)); });
}

TEST(ImageCodecs, JpegWritesAndReadsBackWithinTolerance) {
  TImageData I = SmoothGradient(97, 61);  // sizes that are no multiple of the 8 x 8 blocks
  size_t PrevSize = 0;
  for (int Q : {20, 75, 100}) {
    SCOPED_TRACE("quality " + std::to_string(Q));
    TBytes F = EncodeJPEG(I, Q);
    ASSERT_EQ(DetectImageFormat(F.data(), F.size()), ifJPEG);
    EXPECT_GT(F.size(), PrevSize);  // a higher quality keeps more
    PrevSize = F.size();
    TImageData R = DecodeJPEG(F.data(), F.size());
    ASSERT_EQ(R.Width, 97);
    ASSERT_EQ(R.Height, 61);
    EXPECT_EQ(R.SourceBitsPerPixel, 24);
    const fixtures::TChannelError E = fixtures::ChannelError(I.Pixels, R.Pixels);
    EXPECT_LT(E.Mean, Q == 20 ? 6.0 : Q == 75 ? 2.0 : 1.0);
    if (Q >= 75) {
      EXPECT_LE(E.Max, 10);
    }
  }
  // Out-of-range qualities are brought into 1..100.
  EXPECT_EQ(EncodeJPEG(I, 500), EncodeJPEG(I, 100));
  EXPECT_EQ(EncodeJPEG(I, -3), EncodeJPEG(I, 1));
}

TEST(ImageCodecs, TruncatedFilesRaise) {
  TBmpCase Rle = BmpCases().back();
  const std::pair<const char*, TBytes> Files[] = {
      {"BMP", EncodeBMP(Gradient(30, 20))},
      {"BMP RLE", Rle.File},
      {"PNG", EncodePNG(Gradient(30, 20))},
      {"JPEG", EncodeJPEG(Gradient(30, 20))},
  };
  for (const auto& [Name, Whole] : Files) {
    ASSERT_NO_THROW(DecodeImage(Whole.data(), Whole.size())) << Name;
    // Cut inside the header, inside the pixels, and just short of the end. A BMP missing only
    // its last row's padding is whole, so it is cut by one pixel's bytes at least.
    for (size_t Keep : {size_t(0), size_t(1), size_t(10), size_t(40), Whole.size() / 2,
                        Whole.size() - 4}) {
      if (Keep >= Whole.size()) continue;
      TBytes Part(Whole.begin(), Whole.begin() + ptrdiff_t(Keep));
      EXPECT_THROW(DecodeImage(Part.data(), Part.size()), EInvalidGraphic)
          << Name << " cut to " << Keep << " of " << Whole.size();
    }
  }
}

TEST(ImageCodecs, CorruptedFilesRaiseOrDecodeButNeverCrash) {
  const TBytes Files[] = {EncodeBMP(Gradient(9, 7), 24), BmpCases()[1].File, BmpCases().back().File,
                          EncodePNG(Gradient(9, 7)), EncodeJPEG(Gradient(9, 7))};
  for (const TBytes& Whole : Files) {
    size_t Span = std::min<size_t>(Whole.size(), 200);
    for (size_t I = 0; I < Span; ++I)
      for (uint8_t V : {uint8_t(0x00), uint8_t(0xFF), uint8_t(Whole[I] ^ 0x80)}) {
        TBytes F = Whole;
        F[I] = V;
        try {
          TImageData D = DecodeImage(F.data(), F.size());
          EXPECT_EQ(D.Pixels.size(), size_t(D.Width) * size_t(D.Height));
        } catch (const EInvalidGraphic&) {
        }
      }
  }
}

}  // namespace
}  // namespace quor
