// A view of 32-bit pixels (B, G, R, 0 in memory, one uint32_t each as 0x00RRGGBB) that the font
// engine, the image codecs and the canvas share. Owns nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quor {

struct TPixelSurface {
  uint32_t* Bits = nullptr;  // row 0 first
  int Width = 0;
  int Height = 0;
  int Stride = 0;            // in pixels
  uint32_t* Row(int y) const { return Bits + static_cast<std::ptrdiff_t>(y) * Stride; }
};

// Inclusive-exclusive device rectangle used for clipping.
struct TClipBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

}  // namespace quor
