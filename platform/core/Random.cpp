// The classic linear congruential generator behind Random and Randomize.
#include "platform/core/Random.h"

#include <chrono>

namespace quor {

namespace {

// Draws of both kinds advance one shared RandSeed, so their order determines the sequence. The
// step is computed unsigned, where overflow wraps modulo 2^32 instead of being undefined.
uint32_t NextSeed() {
  const uint32_t s = static_cast<uint32_t>(RandSeed) * 134775813u + 1u;
  RandSeed = static_cast<int32_t>(s);
  return s;
}

}  // namespace

double Random() { return NextSeed() / 4294967296.0; }

int Random(int Range) {
  const uint32_t s = NextSeed();
  if (Range <= 0) return 0;
  // Widening keeps the product from overflowing: s = 2147483648 with Range 6 gives 3.
  return static_cast<int>((static_cast<uint64_t>(s) * static_cast<uint32_t>(Range)) >> 32);
}

void Randomize() {
  const auto ns = std::chrono::system_clock::now().time_since_epoch().count() ^
                  std::chrono::steady_clock::now().time_since_epoch().count();
  const auto u = static_cast<uint64_t>(ns);
  RandSeed = static_cast<int32_t>(static_cast<uint32_t>(u ^ (u >> 32)));
}

}  // namespace quor
