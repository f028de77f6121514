// The process-wide uniform generator: the classic 32-bit linear congruential one, repeatable for
// a given RandSeed. Not thread-safe: callers that share it across threads lock it themselves.
#pragma once

#include <cstdint>

namespace quor {

// Advanced at each draw to RandSeed * 134775813 + 1 modulo 2^32.
inline int32_t RandSeed = 0;

// The new seed as unsigned divided by 2^32, in [0, 1).
double Random();
// (new seed as unsigned * Range) >> 32, in 0..Range-1. A Range of 0 or below gives 0 (the seed
// still advances).
int Random(int Range);
// Seeds the generator from the clock.
void Randomize();

}  // namespace quor
