// Sorting, selection and insertion on plain arrays: the comb sort behind every order statistic
// of the containers, QuickSelect for percentiles, fixed-length sorted lists for the k best
// values, and the ExChange swap. All of it works in the caller's memory.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "math/Quor_math1.h"
#include "math/internal/Quor_kernels.h"

namespace quor {

namespace {

// GCC vector types of T, Bytes wide (attributes do not apply to a dependent type).
template <typename T, int Bytes>
struct VecOf;
#define QUOR_VEC_OF(T, Bytes) \
  template <>                 \
  struct VecOf<T, Bytes> {    \
    typedef T type __attribute__((vector_size(Bytes))); \
  };
QUOR_VEC_OF(double, 16) QUOR_VEC_OF(double, 32) QUOR_VEC_OF(double, 64)
QUOR_VEC_OF(float, 16) QUOR_VEC_OF(float, 32) QUOR_VEC_OF(float, 64)
QUOR_VEC_OF(int, 16) QUOR_VEC_OF(int, 32) QUOR_VEC_OF(int, 64)
#undef QUOR_VEC_OF
template <typename T, int Bytes>
using Vec = typename VecOf<T, Bytes>::type;

// Compares and exchanges the pairs (i, i+gap) for i in [from, to), one after another and
// without branches, so that random data does not stall on mispredicted swaps. Equal elements
// (and pairs with a NaN) never swap.
template <typename T, bool Ascending>
__attribute__((always_inline)) inline bool ScalarPass(T* x, size_t from, size_t to, size_t gap) {
  bool swapped = false;
  for (size_t i = from; i < to; ++i) {
    const T a = x[i];
    const T b = x[i + gap];
    const bool s = Ascending ? a > b : a < b;
    x[i] = s ? b : a;
    x[i + gap] = s ? a : b;
    swapped |= s;
  }
  return swapped;
}

// Gap 1: the element moving up is carried in a register instead of stored and reloaded.
template <typename T, bool Ascending>
__attribute__((always_inline)) inline bool NeighbourPass(T* x, size_t n) {
  bool swapped = false;
  T carry = x[0];
  for (size_t i = 0; i + 1 < n; ++i) {
    const T b = x[i + 1];
    const bool s = Ascending ? carry > b : carry < b;
    x[i] = s ? b : carry;
    carry = s ? carry : b;
    swapped |= s;
  }
  x[n - 1] = carry;
  return swapped;
}

// A block of consecutive pairs at once. With gap >= the block's length its pairs are disjoint
// and every element it reads was last written by an earlier block, so the outcome is that of
// one pair after another.
template <typename T, int Bytes, bool Ascending>
__attribute__((always_inline)) inline bool VectorPass(T* x, size_t n, size_t gap) {
  using V = Vec<T, Bytes>;
  constexpr size_t lanes = Bytes / sizeof(T);
  decltype(V{} > V{}) any{};
  size_t i = 0;
  for (; i + gap + lanes <= n; i += lanes) {
    V a, b;
    std::memcpy(&a, x + i, Bytes);
    std::memcpy(&b, x + i + gap, Bytes);
    const auto s = Ascending ? a > b : a < b;
    const V lo = s ? b : a, hi = s ? a : b;
    std::memcpy(x + i, &lo, Bytes);
    std::memcpy(x + i + gap, &hi, Bytes);
    any |= s;
  }
  bool swapped = false;
  for (size_t l = 0; l < lanes; ++l) swapped |= any[l] != 0;
  return ScalarPass<T, Ascending>(x, i, n - gap, gap) || swapped;
}

// One pass of the comb sort with the widest blocks the gap and MaxBytes allow.
template <typename T, bool Ascending, int MaxBytes>
__attribute__((always_inline)) inline bool CombPass(T* x, size_t n, size_t gap) {
  if (gap == 1) return NeighbourPass<T, Ascending>(x, n);
  if (MaxBytes >= 64 && gap >= 64 / sizeof(T)) return VectorPass<T, 64, Ascending>(x, n, gap);
  if (MaxBytes >= 32 && gap >= 32 / sizeof(T)) return VectorPass<T, 32, Ascending>(x, n, gap);
  if (gap >= 16 / sizeof(T)) return VectorPass<T, 16, Ascending>(x, n, gap);
  return ScalarPass<T, Ascending>(x, 0, n - gap, gap);
}

template <typename T, bool Ascending>
bool CombPassPortable(T* x, size_t n, size_t gap) {
  return CombPass<T, Ascending, 16>(x, n, gap);
}

#if defined(__x86_64__)
template <typename T, bool Ascending>
__attribute__((target("avx2"))) bool CombPassAvx2(T* x, size_t n, size_t gap) {
  return CombPass<T, Ascending, 32>(x, n, gap);
}

template <typename T, bool Ascending>
__attribute__((target("avx512f"))) bool CombPassAvx512(T* x, size_t n, size_t gap) {
  return CombPass<T, Ascending, 64>(x, n, gap);
}
#endif

template <typename T, bool Ascending>
auto ChooseCombPass() {
#if defined(__x86_64__)
  switch (detail::KernelPath()) {
    case detail::TKernelPath::avx512: return &CombPassAvx512<T, Ascending>;
    case detail::TKernelPath::avx2: return &CombPassAvx2<T, Ascending>;
    default: break;
  }
#endif
  return &CombPassPortable<T, Ascending>;
}

template <typename T>
void CombSort(T* x, size_t n, bool Ascending) {
  if (n < 2) return;
  const auto pass = Ascending ? ChooseCombPass<T, true>() : ChooseCombPass<T, false>();
  size_t gap = n;
  bool swapped = true;
  while (gap > 1 || swapped) {
    gap = static_cast<size_t>(static_cast<double>(gap) / 1.3);
    if (gap == 0) gap = 1;
    swapped = pass(x, n, gap);
    MathProcStep();  // progress only: a sort is not abortable
  }
}

// Position where NewValue belongs in a sorted array, or -1 when it is not to be inserted.
template <typename T>
int SortedInsertPos(const T* x, int n, T NewValue, bool Ascending, bool AllowDuplicates) {
  if (n <= 0) return -1;
  int i = 0;
  auto fits = [&](T e) { return Ascending ? e >= NewValue : e <= NewValue; };
  while (i < n - 1 && !fits(x[i])) ++i;
  if (!fits(x[i])) return -1;
  if (!AllowDuplicates && x[i] == NewValue) return -1;
  return i;
}

template <typename T>
void ShiftInsert(T* x, int n, T Value, int Position) {
  if (Position < 0 || Position >= n) return;
  for (int j = n - 1; j > Position; --j) x[j] = x[j - 1];
  x[Position] = Value;
}

template <typename T>
int SortInto(T* x, int n, T NewValue, bool Ascending, bool AllowDuplicates) {
  const int i = SortedInsertPos(x, n, NewValue, Ascending, AllowDuplicates);
  if (i >= 0) ShiftInsert(x, n, NewValue, i);
  return i;
}

// Calls F with the array as a typed pointer, or returns false for kinds that are not numbers.
template <typename F>
bool WithTypedArray(void* Data, TVarKind Kind, F&& f) {
  switch (Kind) {
    case rnum:
    case dnum: f(static_cast<double*>(Data)); return true;
    case snum: f(static_cast<float*>(Data)); return true;
    case inum:
    case lnum: f(static_cast<int32_t*>(Data)); return true;
    default: return false;
  }
}

}  // namespace

void SortArray(std::span<double> Data, bool Ascending) { CombSort(Data.data(), Data.size(), Ascending); }
void SortArray(std::span<float> Data, bool Ascending) { CombSort(Data.data(), Data.size(), Ascending); }
void SortArray(std::span<int> Data, bool Ascending) { CombSort(Data.data(), Data.size(), Ascending); }

void SortArray(void* Data, int Count, TVarKind Kind, bool Ascending) {
  if (Data == nullptr || Count < 2) return;
  WithTypedArray(Data, Kind, [&](auto* x) { CombSort(x, static_cast<size_t>(Count), Ascending); });
}

double QuickSelect(std::span<double> Data, int k, int Low, int High) {
  if (High < Low) return 0;
  const auto n = static_cast<int64_t>(Data.size());
  if (Low < 0 || High >= n) throw EQuorMath1Error("QuickSelect: index out of range");
  if (k < Low || k > High) throw EQuorMath1Error("QuickSelect: rank out of range");
  double* x = Data.data();
  bool allEqual = true;
  for (int i = Low + 1; i <= High && allEqual; ++i) allEqual = x[i] == x[Low];
  if (allEqual) return x[Low];
  // Hoare's partition: both scans stop at values equal to the pivot, so runs of equal values
  // are split evenly and selection stays linear on data with many ties (two-valued data,
  // matrices that are mostly zeros). The first scans stop at the pivot itself and later ones at
  // the values just exchanged, so neither leaves Low..High; each step shrinks the range.
  for (;;) {
    if (Low >= High) return x[k];
    const double pivot = x[Low + (High - Low) / 2];
    int i = Low, j = High;
    while (i <= j) {
      while (x[i] < pivot) ++i;
      while (pivot < x[j]) --j;
      if (i <= j) ExChange(x[i++], x[j--]);
    }
    if (k <= j)
      High = j;
    else if (k >= i)
      Low = i;
    else
      return x[k];  // between the two parts every value equals the pivot
  }
}

int SortIntoArray(std::span<double> Data, double NewValue, bool Ascending, bool AllowDuplicates) {
  return SortInto(Data.data(), static_cast<int>(Data.size()), NewValue, Ascending, AllowDuplicates);
}
int SortIntoArray(std::span<float> Data, float NewValue, bool Ascending, bool AllowDuplicates) {
  return SortInto(Data.data(), static_cast<int>(Data.size()), NewValue, Ascending, AllowDuplicates);
}
int SortIntoArray(std::span<int> Data, int NewValue, bool Ascending, bool AllowDuplicates) {
  return SortInto(Data.data(), static_cast<int>(Data.size()), NewValue, Ascending, AllowDuplicates);
}

int SortIntoArray(void* Data, int Count, TVarKind Kind, const void* NewValue, bool Ascending,
                  bool AllowDuplicates) {
  if (Data == nullptr || NewValue == nullptr) return 0;
  int pos = -1;
  WithTypedArray(Data, Kind, [&](auto* x) {
    using T = std::remove_pointer_t<decltype(x)>;
    T v;
    std::memcpy(&v, NewValue, sizeof v);
    pos = SortInto(x, Count, v, Ascending, AllowDuplicates);
  });
  return pos + 1;
}

void InsertIntoArray(std::span<double> Data, double Value, int Position) {
  ShiftInsert(Data.data(), static_cast<int>(Data.size()), Value, Position);
}
void InsertIntoArray(std::span<float> Data, float Value, int Position) {
  ShiftInsert(Data.data(), static_cast<int>(Data.size()), Value, Position);
}
void InsertIntoArray(std::span<int> Data, int Value, int Position) {
  ShiftInsert(Data.data(), static_cast<int>(Data.size()), Value, Position);
}

void InsertIntoArray(void* Data, int Count, TVarKind Kind, const void* Value, int Position) {
  if (Data == nullptr || Value == nullptr) return;
  WithTypedArray(Data, Kind, [&](auto* x) {
    using T = std::remove_pointer_t<decltype(x)>;
    T v;
    std::memcpy(&v, Value, sizeof v);
    ShiftInsert(x, Count, v, Position - 1);
  });
}

void ExChange(void* A, void* B, uint16_t Count) {
  auto* a = static_cast<unsigned char*>(A);
  auto* b = static_cast<unsigned char*>(B);
  for (uint16_t i = 0; i < Count; ++i) {
    const unsigned char t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

}  // namespace quor
