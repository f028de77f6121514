// Runs one test of this program again in a fresh process, where it may lower its own limits
// (address space, file size) without touching the other tests. A fork alone would inherit the
// thread pool's bookkeeping without its threads; exec starts clean.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quor::test {

// Address-space limits cannot work beside the sanitizers' shadow memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kLimitsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kLimitsWork = false;
#else
inline constexpr bool kLimitsWork = true;
#endif
#else
inline constexpr bool kLimitsWork = true;
#endif

inline bool InFreshChild() { return std::getenv("QUOR_TEST_FRESH_CHILD") != nullptr; }

// The exit status of the current test run alone in a new copy of this program, or 128 + the
// signal that ended it.
inline int RunCurrentTestInFreshChild() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("QUOR_TEST_FRESH_CHILD", "1", 1);
    ::execl("/proc/self/exe", "fresh-child", filter.c_str(), "--gtest_brief=1",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Lowers the soft address-space limit to what the process maps now plus ExtraMiB; the hard
// limit stays, so a later call may raise it again.
inline void LimitAddressSpace(long ExtraMiB) {
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  struct rlimit lim {};
  ::getrlimit(RLIMIT_AS, &lim);
  lim.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                 (static_cast<rlim_t>(ExtraMiB) << 20);
  ::setrlimit(RLIMIT_AS, &lim);
}

inline void LiftAddressSpaceLimit() {
  struct rlimit lim {};
  ::getrlimit(RLIMIT_AS, &lim);
  lim.rlim_cur = lim.rlim_max;
  ::setrlimit(RLIMIT_AS, &lim);
}

}  // namespace quor::test

// In the parent: runs the current test again in a fresh child and expects it to pass there,
// then returns. In the child: falls through to the body.
#define QUOR_RUN_IN_FRESH_CHILD()                                                     \
  do {                                                                                \
    if (!::quor::test::InFreshChild()) {                                              \
      EXPECT_EQ(::quor::test::RunCurrentTestInFreshChild(), 0)                        \
          << "the test failed or crashed in its own process (128 + n: signal n)";     \
      return;                                                                         \
    }                                                                                 \
  } while (0)
