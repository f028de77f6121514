// Compares a rendered picture with a stored reference PNG below tests/: pixels within a few levels
// per channel count as equal (anti-aliased text may differ between font library versions) and a
// small share may differ beyond that. QUOR_UPDATE_REFERENCES=1 writes the reference instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageCodecs.h"
#include "tests/TestSupport.h"

namespace quor::test {

inline constexpr int kChannelTolerance = 40;
inline constexpr double kPixelShare = 0.005;

// Reference is relative to the source tree's tests/ folder, e.g. "chart/data/axes.png".
inline void ExpectPictureMatches(TBitmap& Got, const std::string& Reference) {
  const std::string path = std::string(QUOR_SOURCE_DIR) + "/tests/" + Reference;
  if (std::getenv("QUOR_UPDATE_REFERENCES") != nullptr) {
    const std::vector<uint8_t> png = EncodePNG(Got.ToImage());
    WriteFileBytes(path, std::string(png.begin(), png.end()));
    GTEST_SKIP() << "reference written to " << path;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  TBitmap want;
  want.LoadFromFile(path);
  ASSERT_EQ(Got.Width(), want.Width());
  ASSERT_EQ(Got.Height(), want.Height());
  int differing = 0;
  for (int y = 0; y < Got.Height(); ++y) {
    const uint32_t* a = Got.ScanLine(y);
    const uint32_t* b = want.ScanLine(y);
    for (int x = 0; x < Got.Width(); ++x) {
      int d = 0;
      for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a[x] >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF)));
      differing += d > kChannelTolerance;
    }
  }
  EXPECT_LE(differing, int(kPixelShare * Got.Width() * Got.Height())) << "against " << path;
}

// The same for a screenshot file just written.
inline void ExpectFileMatchesReference(const std::string& Shot, const std::string& Reference) {
  TBitmap got;
  got.LoadFromFile(Shot);
  ExpectPictureMatches(got, Reference);
}

}  // namespace quor::test
