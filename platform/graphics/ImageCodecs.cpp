// What the image codecs share: telling a format from its first bytes, dispatching a decode,
// and the size check every decoder makes on its header before it allocates pixels.
#include "platform/graphics/ImageCodecs.h"

#include <algorithm>
#include <cstring>

namespace quor {

namespace detail {

void CheckImageSize(int64_t Width, int64_t Height, const char* Format) {
  if (Width <= 0 || Height <= 0)
    throw EInvalidGraphic(std::string(Format) + " image has no pixels (" + std::to_string(Width) +
                          " x " + std::to_string(Height) + ")");
  const TImageLimits& L = ImageLimits;
  // Width and Height are bounded first, so the product cannot overflow.
  if (Width > L.MaxWidth || Height > L.MaxHeight || Width * Height > L.MaxPixels)
    throw EInvalidGraphic(std::string(Format) + " image is too large (" + std::to_string(Width) +
                          " x " + std::to_string(Height) + " pixels)");
}

uint32_t* DecodedRow(TImageData& Image, int Y) {
  std::vector<uint32_t>& P = Image.Pixels;
  const size_t w = size_t(Image.Width), need = (size_t(Y) + 1) * w;
  if (P.size() < need) {
    // Doubling, but never past the whole image, keeps the copies few and the peak near its size.
    if (P.capacity() < need)
      P.reserve(std::min(std::max(need, 2 * P.capacity()), w * size_t(Image.Height)));
    P.resize(need, 0);
  }
  return P.data() + size_t(Y) * w;
}

}  // namespace detail

TImageFormat DetectImageFormat(const uint8_t* Data, size_t Size) {
  static const uint8_t Png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (Size >= 2 && Data[0] == 'B' && Data[1] == 'M') return ifBMP;
  if (Size >= 8 && std::memcmp(Data, Png, 8) == 0) return ifPNG;
  if (Size >= 3 && Data[0] == 0xFF && Data[1] == 0xD8 && Data[2] == 0xFF) return ifJPEG;
  return ifUnknown;
}

TImageData DecodeImage(const uint8_t* Data, size_t Size) {
  switch (DetectImageFormat(Data, Size)) {
    case ifBMP: return DecodeBMP(Data, Size);
    case ifPNG: return DecodePNG(Data, Size);
    case ifJPEG: return DecodeJPEG(Data, Size);
    default: throw EInvalidGraphic("Unknown picture file format");
  }
}

}  // namespace quor
