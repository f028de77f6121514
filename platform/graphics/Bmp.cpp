// BMP files: reads 1-, 4- and 8-bit palette images (also run-length coded), 16-, 24- and 32-bit
// ones (with or without bit-field masks, bottom-up or top-down, any header from the 12-byte core
// one to V5), and writes 24- and 32-bit ones. The header is checked whole before any pixel.
#include <algorithm>
#include <array>
#include <bit>

#include "platform/graphics/ImageCodecs.h"

namespace quor {
namespace {

// Decodes in two stages: ReadHeader reduces the header variants to one THeader, then either the
// plain row decoder or the run-length decoder fills the pixels. Both produce rows top first, with
// red, green and blue in the low 24 bits and no alpha. Plain data has its length checked once
// before decoding, whereas run-length data is checked code by code, because its length is not
// known beforehand. Encoding is separate: it writes the header fields at fixed offsets and then
// the rows from the bottom up.
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

[[noreturn]] void Invalid(const std::string& Why) {
  throw EInvalidGraphic("Bitmap image is not valid: " + Why);
}

// Values are put together byte by byte, low byte first, so neither alignment nor the machine's
// byte order matters: 34 12 reads as 0x1234.
uint16_t U16(const uint8_t* P) { return uint16_t(P[0] | (P[1] << 8)); }
uint32_t U32(const uint8_t* P) {
  return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
}
int32_t I32(const uint8_t* P) { return static_cast<int32_t>(U32(P)); }

// One colour channel of a bit-field mask, scaled to 8 bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint64_t Max = 0;
  explicit TChannel(uint32_t M = 0) : Mask(M) {
    // A zero mask must skip this: countr_zero would give 32, and shifting a 32-bit value that far
    // is undefined. For the mask 0x03E0, Shift is 5 and Max is 31.
    if (M) {
      Shift = std::countr_zero(M);
      Max = M >> Shift;
    }
  }
  uint32_t operator()(uint32_t V) const {
    // Adding half of Max rounds to the nearest value: 16 of 31 gives (4080 + 15) / 31 = 132. A
    // channel without a mask reads as 0, which also avoids dividing by zero.
    return Max ? uint32_t((((V & Mask) >> Shift) * 255 + Max / 2) / Max) : 0;
  }
};

struct THeader {
  int64_t Width = 0, Height = 0;  // Height > 0 here; TopDown tells the row order
  bool TopDown = false;
  int Bpp = 0;
  uint32_t Compression = BI_RGB;
  uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  size_t PaletteOffset = 0;
  int PaletteEntry = 4;              // bytes a palette entry: 3 in the core header
  int PaletteCount = 0;
  size_t DataOffset = 0;
};

void ReadMasks(const uint8_t* Data, size_t Size, size_t At, int Count, THeader& H) {
  if (At + 4 * size_t(Count) > Size) Invalid("truncated colour masks");
  for (int I = 0; I < Count; ++I) H.Masks[I] = U32(Data + At + 4 * I);
}

// Reads and checks the file and info headers; nothing is allocated.
THeader ReadHeader(const uint8_t* Data, size_t Size) {
  if (Size < 14 + 12 || Data[0] != 'B' || Data[1] != 'M') Invalid("no bitmap header");
  THeader H;
  uint32_t Offset = U32(Data + 10);
  uint32_t InfoSize = U32(Data + 14);
  const uint8_t* Info = Data + 14;
  bool Core = InfoSize == 12;
  if (!Core && InfoSize != 40 && InfoSize != 52 && InfoSize != 56 && InfoSize != 64 &&
      InfoSize != 108 && InfoSize != 124)
    Invalid("unknown header size " + std::to_string(InfoSize));
  // Needed before the fields are read: the 12 bytes of a core header cover reads up to Info + 11,
  // and the 40 or more of the others cover those up to Info + 35.
  if (14 + size_t(InfoSize) > Size) Invalid("truncated header");

  uint32_t ColorsUsed = 0;
  if (Core) {
    // Core sizes are unsigned 16-bit values, so such an image cannot be top-down. ColorsUsed stays
    // 0, which later stands for a full palette.
    H.Width = U16(Info + 4);
    H.Height = U16(Info + 6);
    H.Bpp = U16(Info + 10);
    H.PaletteEntry = 3;
  } else {
    H.Width = I32(Info + 4);
    int64_t Height = I32(Info + 8);
    H.TopDown = Height < 0;
    // Height is 64 bits wide, so even -2147483648 can be negated.
    H.Height = Height < 0 ? -Height : Height;
    H.Bpp = U16(Info + 14);
    H.Compression = U32(Info + 16);
    ColorsUsed = U32(Info + 32);
  }
  detail::CheckImageSize(H.Width, H.Height, "Bitmap");

  int B = H.Bpp;
  if (B != 1 && B != 4 && B != 8 && B != 16 && B != 24 && B != 32)
    Invalid(std::to_string(B) + " bits per pixel");
  // OS/2 2.x headers number their compressions differently beyond RLE.
  uint32_t C = H.Compression;
  bool Ok = C == BI_RGB || (C == BI_RLE8 && B == 8) || (C == BI_RLE4 && B == 4) ||
            ((C == BI_BITFIELDS || C == BI_ALPHABITFIELDS) && (B == 16 || B == 32) && InfoSize != 64);
  if (!Ok) Invalid("compression " + std::to_string(C) + " with " + std::to_string(B) + " bits");
  // DecodeRle counts its rows from the bottom and has no other order.
  if (H.TopDown && (C == BI_RLE8 || C == BI_RLE4)) Invalid("top-down run-length image");

  size_t End = 14 + InfoSize;
  if (C == BI_BITFIELDS || C == BI_ALPHABITFIELDS) {
    int Count = C == BI_ALPHABITFIELDS ? 4 : 3;
    // After a 40-byte header the masks follow as extra data and push End forward. Longer headers
    // hold them inside, at the same offset 40, so End stays; from 56 bytes on there is an alpha
    // mask too.
    if (InfoSize == 40) {
      ReadMasks(Data, Size, End, Count, H);
      End += 4 * size_t(Count);
    } else {
      ReadMasks(Data, Size, 14 + 40, InfoSize >= 56 ? 4 : 3, H);
    }
  } else if (B == 16) {
    // Without masks in the file, 16-bit pixels are read as five bits for each colour with the top
    // bit ignored. The alpha mask stays 0.
    H.Masks[0] = 0x7C00; H.Masks[1] = 0x03E0; H.Masks[2] = 0x001F;
  } else if (B == 32) {
    H.Masks[0] = 0xFF0000; H.Masks[1] = 0xFF00; H.Masks[2] = 0xFF;
  }
  if (B == 16 && (H.Masks[0] | H.Masks[1] | H.Masks[2] | H.Masks[3]) > 0xFFFF)
    Invalid("colour masks wider than the pixel");

  H.PaletteOffset = End;
  if (B <= 8) {
    uint32_t Max = 1u << B;
    if (ColorsUsed > Max) Invalid(std::to_string(ColorsUsed) + " palette entries");
    // Zero means a full table, 256 entries at 8 bits. If End is 54 and the pixels start at 454,
    // four-byte entries leave room for 400 / 4 = 100, and the count drops to that.
    H.PaletteCount = static_cast<int>(ColorsUsed ? ColorsUsed : Max);
    // Some writers store fewer entries than they claim; the pixel offset tells.
    if (Offset > End && (Offset - End) / H.PaletteEntry < size_t(H.PaletteCount))
      H.PaletteCount = static_cast<int>((Offset - End) / H.PaletteEntry);
    if (End + size_t(H.PaletteCount) * H.PaletteEntry > Size) Invalid("truncated palette");
    End += size_t(H.PaletteCount) * H.PaletteEntry;
  }
  H.DataOffset = Offset ? Offset : End;
  // This also keeps Size - DataOffset in DecodeBMP from wrapping below zero.
  if (H.DataOffset < 14 + size_t(InfoSize) || H.DataOffset > Size) Invalid("pixel data offset");
  return H;
}

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, 16 bytes.
size_t RowBytes(const THeader& H) { return size_t((H.Width * H.Bpp + 31) / 32) * 4; }

std::array<uint32_t, 256> ReadPalette(const uint8_t* Data, const THeader& H) {
  std::array<uint32_t, 256> Pal{};  // indices past the palette read as black
  for (int I = 0; I < H.PaletteCount; ++I) {
    const uint8_t* E = Data + H.PaletteOffset + size_t(I) * H.PaletteEntry;
    // The file stores blue, green, red; a fourth byte, where present, is ignored.
    Pal[I] = (uint32_t(E[2]) << 16) | (uint32_t(E[1]) << 8) | E[0];
  }
  return Pal;
}

void DecodeRows(const uint8_t* Data, const THeader& H, TImageData& Img) {
  const size_t Stride = RowBytes(H);
  const int W = Img.Width;
  std::array<uint32_t, 256> Pal = ReadPalette(Data, H);
  TChannel R(H.Masks[0]), G(H.Masks[1]), B(H.Masks[2]);
  for (int Y = 0; Y < Img.Height; ++Y) {
    // In a bottom-up image of 3 rows, the top row Y = 0 is file row 2.
    int FileRow = H.TopDown ? Y : Img.Height - 1 - Y;
    const uint8_t* S = Data + H.DataOffset + size_t(FileRow) * Stride;
    uint32_t* D = Img.Pixels.data() + size_t(Y) * W;
    switch (H.Bpp) {
      case 1:
        // The leftmost pixel is the highest bit: X = 10 reads byte 1, shifted right by 5.
        for (int X = 0; X < W; ++X) D[X] = Pal[(S[X >> 3] >> (7 - (X & 7))) & 1];
        break;
      case 4:
        // The even pixel of each pair is in the high half of the byte.
        for (int X = 0; X < W; ++X) D[X] = Pal[(S[X >> 1] >> (X & 1 ? 0 : 4)) & 15];
        break;
      case 8:
        for (int X = 0; X < W; ++X) D[X] = Pal[S[X]];
        break;
      case 16:
        for (int X = 0; X < W; ++X) {
          uint32_t V = U16(S + 2 * X);
          D[X] = (R(V) << 16) | (G(V) << 8) | B(V);
        }
        break;
      case 24:
        for (int X = 0; X < W; ++X, S += 3) D[X] = (uint32_t(S[2]) << 16) | (uint32_t(S[1]) << 8) | S[0];
        break;
      case 32:
        for (int X = 0; X < W; ++X) {
          uint32_t V = U32(S + 4 * X);
          D[X] = (R(V) << 16) | (G(V) << 8) | B(V);
        }
        break;
    }
  }
}

// Run-length coded 4- and 8-bit images. Pixels the runs skip stay palette entry 0's colour.
void DecodeRle(const uint8_t* Data, size_t Size, const THeader& H, TImageData& Img) {
  std::array<uint32_t, 256> Pal = ReadPalette(Data, H);
  const int W = Img.Width, Ht = Img.Height;
  std::fill(Img.Pixels.begin(), Img.Pixels.end(), Pal[0]);
  const bool Four = H.Bpp == 4;
  int64_t X = 0, Row = 0;  // Row counts from the bottom, as the file does
  auto Put = [&](uint8_t Index) {
    // Pixels beyond the right edge are dropped but still counted in X, so a run that is too long
    // is clipped and does not wrap into the next row.
    if (X < W && Row < Ht) Img.Pixels[size_t(Ht - 1 - Row) * W + X] = Pal[Index];
    ++X;
  };
  size_t P = H.DataOffset;
  for (;;) {
    // Tested before each code, so decoding ends once the top row is passed, even if no end marker
    // follows.
    if (Row >= Ht) return;
    if (P + 2 > Size) {
      if (Row == Ht - 1 && X >= W) return;  // last row complete, end marker missing
      Invalid("truncated run-length data");
    }
    uint8_t N = Data[P], V = Data[P + 1];
    P += 2;
    if (N > 0) {
      // A 4-bit run alternates the two halves of V: N = 5 with V = 0x12 gives 1, 2, 1, 2, 1.
      for (int K = 0; K < N; ++K) Put(Four ? (K & 1 ? V & 15 : V >> 4) : V);
    } else if (V == 0) {
      X = 0;
      ++Row;
    } else if (V == 1) {
      return;
    } else if (V == 2) {
      if (P + 2 > Size) Invalid("truncated run-length data");
      // A jump moves right and towards the top, leaving the skipped pixels at their initial
      // colour. Large jumps are harmless to Put, which tests both coordinates.
      X += Data[P];
      Row += Data[P + 1];
      P += 2;
    } else {
      // V is at least 3 here and counts pixels, not bytes: 5 pixels of 4 bits take 3 bytes, and
      // the padding below makes it 4.
      size_t Bytes = Four ? (V + 1) / 2 : V;
      if (P + Bytes > Size) Invalid("truncated run-length data");
      for (int K = 0; K < V; ++K) {
        uint8_t Byte = Data[P + (Four ? K / 2 : K)];
        Put(Four ? (K & 1 ? Byte & 15 : Byte >> 4) : Byte);
      }
      P += Bytes + (Bytes & 1);  // absolute runs are padded to 16 bits
    }
  }
}

void Put16(std::vector<uint8_t>& B, size_t At, uint16_t V) {
  B[At] = uint8_t(V);
  B[At + 1] = uint8_t(V >> 8);
}
void Put32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  for (int I = 0; I < 4; ++I) B[At + I] = uint8_t(V >> (8 * I));
}

}  // namespace

TImageData DecodeBMP(const uint8_t* Data, size_t Size) {
  THeader H = ReadHeader(Data, Size);
  bool Rle = H.Compression == BI_RLE8 || H.Compression == BI_RLE4;
  if (!Rle) {
    // The last row may lack its padding; everything before it must be there.
    size_t Need = RowBytes(H) * size_t(H.Height - 1) + size_t((H.Width * H.Bpp + 7) / 8);
    if (Size - H.DataOffset < Need) Invalid("truncated pixel data");
  }
  TImageData Img;
  Img.Width = static_cast<int>(H.Width);
  Img.Height = static_cast<int>(H.Height);
  Img.SourceBitsPerPixel = H.Bpp;
  // Tells only that the file declares an alpha mask; the decoded pixels do not carry the alpha
  // values.
  Img.HasAlpha = H.Bpp == 32 && H.Masks[3] != 0;
  Img.Pixels.resize(size_t(Img.Width) * Img.Height);
  if (Rle)
    DecodeRle(Data, Size, H, Img);
  else
    DecodeRows(Data, H, Img);
  return Img;
}

std::vector<uint8_t> EncodeBMP(const TImageData& Image, int BitsPerPixel) {
  if (BitsPerPixel != 24 && BitsPerPixel != 32)
    throw EInvalidGraphic("Bitmaps are written with 24 or 32 bits per pixel, not " +
                          std::to_string(BitsPerPixel));
  const int W = Image.Width, Ht = Image.Height;
  if (W < 0 || Ht < 0 || Image.Pixels.size() != size_t(W) * size_t(Ht))
    throw EInvalidGraphic("Image size does not match its pixels");
  // The same rounding as in RowBytes, so what is written here reads back with the same row length.
  const size_t Stride = (size_t(W) * BitsPerPixel + 31) / 32 * 4;
  const size_t Offset = 14 + 40, FileSize = Offset + Stride * Ht;
  // The size field in the file has 32 bits; the test comes before the buffer is allocated.
  if (FileSize > 0xFFFFFFFFu) throw EInvalidGraphic("Image too large for a bitmap file");
  // Zero filling covers the header fields not set below and the padding at the end of each row.
  std::vector<uint8_t> B(FileSize, 0);
  B[0] = 'B';
  B[1] = 'M';
  Put32(B, 2, uint32_t(FileSize));
  Put32(B, 10, uint32_t(Offset));
  Put32(B, 14, 40);
  Put32(B, 18, uint32_t(W));
  Put32(B, 22, uint32_t(Ht));  // bottom-up, as most readers expect
  Put16(B, 26, 1);
  Put16(B, 28, uint16_t(BitsPerPixel));
  Put32(B, 30, BI_RGB);
  Put32(B, 34, uint32_t(Stride * Ht));
  Put32(B, 38, 3780);  // 96 dots per inch
  Put32(B, 42, 3780);
  for (int Y = 0; Y < Ht; ++Y) {
    const uint32_t* S = Image.Pixels.data() + size_t(Y) * W;
    // The top image row goes last in the file, matching the positive height in the header.
    uint8_t* D = B.data() + Offset + size_t(Ht - 1 - Y) * Stride;
    for (int X = 0; X < W; ++X) {
      uint32_t P = S[X];
      *D++ = uint8_t(P);
      *D++ = uint8_t(P >> 8);
      *D++ = uint8_t(P >> 16);
      // The fourth byte is written as 0, so alpha in the source pixels is not saved.
      if (BitsPerPixel == 32) *D++ = 0;
    }
  }
  return B;
}

}  // namespace quor
