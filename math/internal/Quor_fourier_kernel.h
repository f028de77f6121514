// The radix-2 butterflies of TFastFourier and their twiddle factors, apart from the component so
// that tests can hold every instruction path to a plain loop over the same factors.
#pragma once

#include <cstddef>
#include <vector>

namespace quor::detail {

// Twiddle factors of a transform of n complex samples, stage by stage: the stage whose
// butterflies span L samples (L = 1, 2, 4, ..., n/2) holds cos and sin of pi*m/L for
// m = 0..L-1, interleaved, from position 2*(L-1). Each is within an ulp of the exact value.
std::vector<double> FourierTwiddles(size_t n);

// Bit-reversal reordering and all butterfly stages on n interleaved complex samples, with the
// factors above (sine negated for isign < 0). No scaling.
void FourierButterflies(double* x, size_t n, const std::vector<double>& twiddles, int isign);

}  // namespace quor::detail
