// Scoped state: the value before the scope comes back on every way out, an exception included,
// and an inner scope does not lower a flag an outer one still holds.
#include "platform/core/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quor {
namespace {

TEST(ScopeGuard, FlagComesBackOnReturnAndOnException) {
  for (const bool throws : {false, true}) {
    bool busy = false;
    bool seen_inside = false;
    try {
      const TFlagScope scope(busy);
      seen_inside = busy;
      if (throws) throw std::runtime_error("handler failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(seen_inside) << throws;
    EXPECT_FALSE(busy) << throws;
  }
}

TEST(ScopeGuard, NestedScopesRestoreTheOuterValue) {
  bool busy = false;
  {
    const TFlagScope outer(busy);
    {
      const TFlagScope inner(busy);
    }
    EXPECT_TRUE(busy);
    {
      const TFlagScope lowered(busy, false);
      EXPECT_FALSE(busy);
    }
    EXPECT_TRUE(busy);
  }
  EXPECT_FALSE(busy);
}

TEST(ScopeGuard, ValueScopeRestoresAnyTypeAfterAnException) {
  std::string mode = "idle";
  int* borrowed = nullptr;
  int target = 0;
  EXPECT_THROW(
      {
        const TValueScope m(mode, std::string("drawing"));
        const TValueScope b(borrowed, &target);
        EXPECT_EQ(mode, "drawing");
        EXPECT_EQ(borrowed, &target);
        throw std::runtime_error("paint failed");
      },
      std::runtime_error);
  EXPECT_EQ(mode, "idle");
  EXPECT_EQ(borrowed, nullptr);
}

TEST(ScopeGuard, ExitStepRunsOnceOnEveryWayOut) {
  for (const bool throws : {false, true}) {
    int runs = 0;
    try {
      const TScopeExit step([&] { ++runs; });
      if (throws) throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 1) << throws;
  }
}

}  // namespace
}  // namespace quor
