// Tests of the machine and process queries: counters move with time, the processor count, the
// temporary folder from TMPDIR, environment look-ups and best-effort priorities.
#include "platform/core/System.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

using namespace quor;

TEST(System, CountersFollowTheClock) {
  const uint64_t t0 = GetTickCount64();
  const uint32_t s0 = GetTickCount();
  int64_t c0, c1, freq;
  ASSERT_TRUE(QueryPerformanceCounter(c0));
  Sleep(30);
  ASSERT_TRUE(QueryPerformanceCounter(c1));
  ASSERT_TRUE(QueryPerformanceFrequency(freq));
  EXPECT_GE(GetTickCount64() - t0, 30u);
  EXPECT_GE(static_cast<uint32_t>(GetTickCount() - s0), 30u);
  EXPECT_GT(freq, 0);
  EXPECT_GE(static_cast<double>(c1 - c0) / static_cast<double>(freq), 0.030);
}

TEST(System, ProcessorCount) {
  const int n = CPUCount;
  EXPECT_GE(n, 1);
  EXPECT_EQ(CPUCount(), n);
}

TEST(System, TempDirAndEnvironment) {
  const char* old = getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(GetTempDir(), "/var/tmp/");
  setenv("TMPDIR", "/var/tmp/", 1);
  EXPECT_EQ(GetTempDir(), "/var/tmp/");
  unsetenv("TMPDIR");
  EXPECT_EQ(GetTempDir(), "/tmp/");
  if (old) setenv("TMPDIR", saved.c_str(), 1);

  setenv("QUOR_SYSTEM_TEST_VAR", "a b=c", 1);
  EXPECT_EQ(GetEnvironmentVariable("QUOR_SYSTEM_TEST_VAR"), "a b=c");
  unsetenv("QUOR_SYSTEM_TEST_VAR");
  EXPECT_EQ(GetEnvironmentVariable("QUOR_SYSTEM_TEST_VAR"), "");
}

TEST(System, PrioritiesAreBestEffort) {
  // Lowering is always allowed; done on a thread of its own so the test process keeps its own.
  bool lowered = false;
  std::thread([&] { lowered = SetThreadPriority(tpLowest); }).join();
  EXPECT_TRUE(lowered);
  EXPECT_TRUE(SetProcessPriority(ppNormal));
  EXPECT_NO_THROW(SetThreadPriority(tpTimeCritical));  // may be refused without privileges
  EXPECT_FALSE(SetThreadPriority(static_cast<TThreadPriority>(42)));
  SetThreadPriority(tpNormal);
}
