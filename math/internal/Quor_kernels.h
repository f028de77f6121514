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

// Rows r..r+3 of four columns, turned into four vectors each holding one row of the columns.
__attribute__((always_inline)) inline void Transpose4(const double* const* p, int r, V4d out[4]) {
  const V4d q0 = LoadU<V4d>(p[0] + r), q1 = LoadU<V4d>(p[1] + r), q2 = LoadU<V4d>(p[2] + r),
            q3 = LoadU<V4d>(p[3] + r);
  const V4d t0 = __builtin_shufflevector(q0, q1, 0, 4, 2, 6);  // rows r, r+2 of columns 0, 1
  const V4d t1 = __builtin_shufflevector(q0, q1, 1, 5, 3, 7);
  const V4d t2 = __builtin_shufflevector(q2, q3, 0, 4, 2, 6);
  const V4d t3 = __builtin_shufflevector(q2, q3, 1, 5, 3, 7);
  out[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  out[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  out[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  out[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

}  // namespace quor::detail
