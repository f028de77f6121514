// Decoders and encoders of image files (BMP, PNG, JPEG) on byte buffers. Each reads the header
// first and refuses an image beyond the size limits before any pixel is allocated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

namespace quor {

QUOR_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

struct TImageLimits {
  int MaxWidth = 32768;
  int MaxHeight = 32768;
  int64_t MaxPixels = int64_t(1) << 28;
};
inline TImageLimits ImageLimits;

struct TImageData {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // Width * Height, row 0 = top, 0x00RRGGBB (B, G, R, 0 in memory)
  int SourceBitsPerPixel = 32;   // as the file stored it
  bool HasAlpha = false;         // the file carried alpha; it is dropped from Pixels
};

enum TImageFormat : uint8_t { ifUnknown, ifBMP, ifPNG, ifJPEG };

// Tells the format from the first bytes.
TImageFormat DetectImageFormat(const uint8_t* Data, size_t Size);

// Raise EInvalidGraphic on a malformed, truncated or oversized image.
TImageData DecodeBMP(const uint8_t* Data, size_t Size);
TImageData DecodePNG(const uint8_t* Data, size_t Size);
TImageData DecodeJPEG(const uint8_t* Data, size_t Size);
TImageData DecodeImage(const uint8_t* Data, size_t Size);  // by DetectImageFormat

// BitsPerPixel 24 or 32 for BMP; Quality 1..100 for JPEG.
std::vector<uint8_t> EncodeBMP(const TImageData& Image, int BitsPerPixel = 24);
std::vector<uint8_t> EncodePNG(const TImageData& Image);
std::vector<uint8_t> EncodeJPEG(const TImageData& Image, int Quality = 90);

namespace detail {
// Raises EInvalidGraphic unless a Width x Height image fits ImageLimits; the codecs call it
// with the header's figures before they allocate any pixel.
void CheckImageSize(int64_t Width, int64_t Height, const char* Format);
// Row Y of Image (Width and Height set), given room when the decoder reaches it: memory follows
// the rows the file really holds, not the size its header claims.
uint32_t* DecodedRow(TImageData& Image, int Y);
}  // namespace detail

}  // namespace quor
