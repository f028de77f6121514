// Pictures and pixel comparisons shared by the graphics tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace quor::fixtures {

// Red rising left to right and green top to bottom, each over the full 0..255; blue from Blue.
inline TImageData GradientImage(int W, int H, const std::function<uint32_t(int X, int Y)>& Blue) {
  TImageData I;
  I.Width = W;
  I.Height = H;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      I.Pixels.push_back((uint32_t(X * 255 / std::max(1, W - 1)) << 16) |
                         (uint32_t(Y * 255 / std::max(1, H - 1)) << 8) | (Blue(X, Y) & 255));
  return I;
}

// The bitmap's pixels, row by row from the top.
inline std::vector<uint32_t> PixelsOf(const TBitmap& B) {
  std::vector<uint32_t> p;
  for (int y = 0; y < B.Height(); ++y) p.insert(p.end(), B.ScanLine(y), B.ScanLine(y) + B.Width());
  return p;
}

// How far two pictures of 0x00RRGGBB pixels lie apart, over the three channels. Pictures of
// different sizes are as far apart as can be.
struct TChannelError {
  double Mean = 0;
  int Max = 0;
};

inline TChannelError ChannelError(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
  if (A.size() != B.size()) return {255, 256};
  TChannelError e;
  double sum = 0;
  for (size_t i = 0; i < A.size(); ++i)
    for (int sh : {0, 8, 16}) {
      const int d = std::abs(int((A[i] >> sh) & 255) - int((B[i] >> sh) & 255));
      sum += d;
      e.Max = std::max(e.Max, d);
    }
  if (!A.empty()) e.Mean = sum / (3.0 * double(A.size()));
  return e;
}

}  // namespace quor::fixtures
