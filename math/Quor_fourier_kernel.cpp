// Radix-2 decimation-in-time butterflies on interleaved complex samples, with twiddle factors
// from a table. The stages of small span run block by block while the block stays in cache,
// and two stages at a time are fused where the span allows; every butterfly still gets the
// same two inputs and factor, so the results are those of one stage after another.
#include "math/internal/Quor_fourier_kernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "math/internal/Quor_kernels.h"

namespace quor::detail {

namespace {

// cos and sin of 2*pi*k/m for 0 <= k <= m/8. The angle is formed in extended precision and
// its rounding error corrected to first order, so only the library's own error remains.
std::pair<double, double> CosSinOctant(size_t k, size_t m) {
  const long double exact =
      2 * std::numbers::pi_v<long double> * static_cast<long double>(k) / static_cast<long double>(m);
  const double a = static_cast<double>(exact);
  const double da = static_cast<double>(exact - a);
  const double c = std::cos(a), s = std::sin(a);
  return {c - s * da, s + c * da};
}

// cos and sin of 2*pi*k/m for 0 <= k < m/2, reduced to the first octant, so the factors at
// multiples of pi/4 come out exact and the others within an ulp.
std::pair<double, double> CosSin(size_t k, size_t m) {
  if (4 * k > m) {
    const auto [c, s] = CosSin(k - m / 4, m);
    return {-s, c};
  }
  if (8 * k > m) {
    const auto [c, s] = CosSinOctant(m / 4 - k, m);
    return {s, c};
  }
  if (8 * k == m) return {std::sqrt(0.5), std::sqrt(0.5)};  // both the same, correctly rounded
  return CosSinOctant(k, m);
}

template <typename V>
__attribute__((always_inline)) inline V DupEven(V v) {
  if constexpr (kLanes<V> == 2) return __builtin_shufflevector(v, v, 0, 0);
  else if constexpr (kLanes<V> == 4) return __builtin_shufflevector(v, v, 0, 0, 2, 2);
  else return __builtin_shufflevector(v, v, 0, 0, 2, 2, 4, 4, 6, 6);
}

template <typename V>
__attribute__((always_inline)) inline V DupOdd(V v) {
  if constexpr (kLanes<V> == 2) return __builtin_shufflevector(v, v, 1, 1);
  else if constexpr (kLanes<V> == 4) return __builtin_shufflevector(v, v, 1, 1, 3, 3);
  else return __builtin_shufflevector(v, v, 1, 1, 3, 3, 5, 5, 7, 7);
}

template <typename V>
__attribute__((always_inline)) inline V SwapPairs(V v) {
  if constexpr (kLanes<V> == 2) return __builtin_shufflevector(v, v, 1, 0);
  else if constexpr (kLanes<V> == 4) return __builtin_shufflevector(v, v, 1, 0, 3, 2);
  else return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
}

// (-1, +1, ...) forward, (+1, -1, ...) inverse: w*x as (wr*xr - wi*xi, wr*xi + wi*xr) with the
// sine's sign applied by an exact multiplication.
template <typename V>
__attribute__((always_inline)) inline V SignPattern(int isign) {
  V s;
  for (int i = 0; i < kLanes<V>; ++i) s[i] = (i % 2 == 0) == (isign > 0) ? -1.0 : 1.0;
  return s;
}

template <typename V>
__attribute__((always_inline)) inline V CMul(V w, V x, V sgn) {
  return DupEven(w) * x + (DupOdd(w) * SwapPairs(x)) * sgn;
}

// One stage of span L >= the complex numbers per vector, over len samples.
template <typename V>
__attribute__((always_inline)) inline void Stage(double* x, size_t len, size_t L,
                                                 const double* tw, V sgn) {
  constexpr size_t c = kLanes<V> / 2;
  for (size_t b = 0; b < len; b += 2 * L)
    for (size_t i = 0; i < L; i += c) {
      double* p = x + 2 * (b + i);
      double* q = p + 2 * L;
      const V a = LoadU<V>(p);
      const V t = CMul(LoadU<V>(tw + 2 * i), LoadU<V>(q), sgn);
      StoreU(q, a - t);
      StoreU(p, a + t);
    }
}

// The stages of span L and 2L in one sweep over the data.
template <typename V>
__attribute__((always_inline)) inline void StagePair(double* x, size_t len, size_t L,
                                                     const double* tw1, const double* tw2,
                                                     V sgn) {
  constexpr size_t c = kLanes<V> / 2;
  for (size_t b = 0; b < len; b += 4 * L)
    for (size_t i = 0; i < L; i += c) {
      double* p = x + 2 * (b + i);
      V a0 = LoadU<V>(p), a1 = LoadU<V>(p + 2 * L), a2 = LoadU<V>(p + 4 * L),
        a3 = LoadU<V>(p + 6 * L);
      const V w = LoadU<V>(tw1 + 2 * i);
      V t = CMul(w, a1, sgn);
      a1 = a0 - t;
      a0 = a0 + t;
      t = CMul(w, a3, sgn);
      a3 = a2 - t;
      a2 = a2 + t;
      t = CMul(LoadU<V>(tw2 + 2 * i), a2, sgn);
      a2 = a0 - t;
      a0 = a0 + t;
      t = CMul(LoadU<V>(tw2 + 2 * (i + L)), a3, sgn);
      a3 = a1 - t;
      a1 = a1 + t;
      StoreU(p, a0);
      StoreU(p + 2 * L, a1);
      StoreU(p + 4 * L, a2);
      StoreU(p + 6 * L, a3);
    }
}

// The stages of span Lbegin up to below Lend on len samples.
template <typename V>
__attribute__((always_inline)) inline void Stages(double* x, size_t len, size_t Lbegin,
                                                  size_t Lend, const double* tw, int isign) {
  constexpr size_t c = kLanes<V> / 2;
  const V sgn = SignPattern<V>(isign);
  size_t L = Lbegin;
  while (L < Lend) {
    const double* t1 = tw + 2 * (L - 1);
    if (L < c) {
      Stage<V2d>(x, len, L, t1, SignPattern<V2d>(isign));
      L *= 2;
    } else if (2 * L < Lend) {
      StagePair<V>(x, len, L, t1, tw + 2 * (2 * L - 1), sgn);
      L *= 4;
    } else {
      Stage<V>(x, len, L, t1, sgn);
      L *= 2;
    }
  }
}

constexpr size_t kCacheBlock = 4096;  // complex samples: 64 KiB

template <typename V>
__attribute__((always_inline)) inline void AllStages(double* x, size_t n, const double* tw,
                                                     int isign) {
  const size_t block = std::min(n, kCacheBlock);
  for (size_t b = 0; b < n; b += block) Stages<V>(x + 2 * b, block, 1, block, tw, isign);
  Stages<V>(x, n, block, n, tw, isign);
}

void AllStagesPortable(double* x, size_t n, const double* tw, int isign) {
  AllStages<V2d>(x, n, tw, isign);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void AllStagesAvx2(double* x, size_t n, const double* tw,
                                                   int isign) {
  AllStages<V4d>(x, n, tw, isign);
}

__attribute__((target("avx512f"))) void AllStagesAvx512(double* x, size_t n, const double* tw,
                                                       int isign) {
  AllStages<V8d>(x, n, tw, isign);
}
#endif

// Exchanges sample i with sample bitreverse(i), counting the reversed index along.
void BitReverse(double* x, size_t n) {
  size_t j = 0;
  for (size_t i = 0; i < n; ++i) {
    if (j > i) {
      std::swap(x[2 * i], x[2 * j]);
      std::swap(x[2 * i + 1], x[2 * j + 1]);
    }
    size_t m = n / 2;
    while (m >= 1 && (j & m)) {
      j ^= m;
      m /= 2;
    }
    j |= m;
  }
}

}  // namespace

std::vector<double> FourierTwiddles(size_t n) {
  std::vector<double> w(n == 0 ? 0 : 2 * (n - 1));
  for (size_t L = 1; L < n; L *= 2)
    for (size_t m = 0; m < L; ++m) {
      const auto [c, s] = CosSin(m, 2 * L);
      w[2 * (L - 1 + m)] = c;
      w[2 * (L - 1 + m) + 1] = s;
    }
  return w;
}

void FourierButterflies(double* x, size_t n, const std::vector<double>& twiddles, int isign) {
  BitReverse(x, n);
  if (n < 2) return;
#if defined(__x86_64__)
  switch (KernelPath()) {
    case TKernelPath::avx512: return AllStagesAvx512(x, n, twiddles.data(), isign);
    case TKernelPath::avx2: return AllStagesAvx2(x, n, twiddles.data(), isign);
    default: break;
  }
#endif
  AllStagesPortable(x, n, twiddles.data(), isign);
}

}  // namespace quor::detail
