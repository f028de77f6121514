// Runs a test body once on every instruction path this processor has, the widest last.
#pragma once

#include <gtest/gtest.h>

#include "math/internal/Quor_kernels.h"

namespace quor::test {

template <typename F>
void ForEachKernelPath(F f) {
  for (int path = 0; path <= static_cast<int>(detail::WidestKernelPath()); ++path) {
    const auto before = detail::LimitKernelPath(static_cast<detail::TKernelPath>(path));
    SCOPED_TRACE(testing::Message() << "instruction path " << path);
    f();
    detail::LimitKernelPath(before);
  }
}

}  // namespace quor::test
