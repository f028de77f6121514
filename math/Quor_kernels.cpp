// Run-time choice of the numeric kernels' instruction set: the widest one the processor has,
// capped by LimitKernelPath.
#include "math/internal/Quor_kernels.h"

#include <atomic>

namespace quor::detail {

namespace {

// The feature query may run before the run-time library's own constructors, hence the init.
TKernelPath Detect() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return TKernelPath::avx512;
  if (__builtin_cpu_supports("avx2")) return TKernelPath::avx2;
#endif
  return TKernelPath::portable;
}

const TKernelPath Widest = Detect();
std::atomic<int> Limit{static_cast<int>(TKernelPath::avx512)};

}  // namespace

TKernelPath WidestKernelPath() { return Widest; }

TKernelPath KernelPath() {
  const int l = Limit.load(std::memory_order_relaxed);
  return static_cast<int>(Widest) < l ? Widest : static_cast<TKernelPath>(l);
}

TKernelPath LimitKernelPath(TKernelPath NewLimit) {
  return static_cast<TKernelPath>(Limit.exchange(static_cast<int>(NewLimit)));
}

}  // namespace quor::detail
