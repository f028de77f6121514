// Run-time choice of the instruction set for the numeric kernels (matrix products, the FFT
// butterflies, the comb sort passes), and the small vector helpers they share. No -march in the
// build: each kernel is compiled once per path and the widest the processor has is used.
#pragma once

#include <cstring>

// The helpers below pass wide vectors by value; they are always inlined into functions compiled
// for the matching instruction set, so the calling convention of a plain build never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quor::detail {

// Ordered by width; a path is used only when the processor has it and the limit allows it.
enum class TKernelPath : int { portable = 0, avx2 = 1, avx512 = 2 };

// The path the kernels take now.
TKernelPath KernelPath();
// The widest path this processor has.
TKernelPath WidestKernelPath();
// Caps the path (tests run every path in turn); returns the previous cap.
TKernelPath LimitKernelPath(TKernelPath Limit);

// GCC vector types; the operations on them compile to the instructions of the function they are
// inlined into. Products and sums stay separate (no fused multiply-add: -ffp-contract=off).
using V2d = double __attribute__((vector_size(16)));
using V4d = double __attribute__((vector_size(32)));
using V8d = double __attribute__((vector_size(64)));

template <typename V>
inline constexpr int kLanes = sizeof(V) / sizeof(double);

template <typename V>
__attribute__((always_inline)) inline V LoadU(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename V>
__attribute__((always_inline)) inline void StoreU(double* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

template <typename V>
__attribute__((always_inline)) inline V Splat(double s) {
  V v;
  for (int i = 0; i < kLanes<V>; ++i) v[i] = s;
  return v;
}

}  // namespace quor::detail
