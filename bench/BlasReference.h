// What the benchmarks measured beside OpenBLAS and LAPACK share: the matrix as the references
// take it, and a main that lets OpenBLAS pick its own kernels.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "math/Quor_matrix.h"

namespace quor::bench {

// The matrix's values in one column-major array, as the reference libraries take them.
inline std::vector<double> Dense(const TMatrix* m) {
  std::vector<double> d;
  for (int c = 0; c < m->NrOfColumns(); ++c)
    d.insert(d.end(), m->Mat[static_cast<size_t>(c)].begin(),
             m->Mat[static_cast<size_t>(c)].begin() + m->NrOfRows());
  return d;
}

// OpenBLAS's idle threads spin (yielding) long after each call unless told otherwise, and would
// take the cores from our workers between the reference's runs; and a core type or cache size
// forced from the environment (OPENBLAS_CORETYPE, OPENBLAS_L2_SIZE) would hold it to kernels
// slower than the ones it picks for this processor. The settings are read when the library
// loads, so the program starts itself again with them changed, and says so in its context.
inline int RunWithOpenBlasDefaults(int argc, char** argv) {
  if (std::getenv("QUOR_BENCH_OPENBLAS_UNSET") == nullptr) {
    std::string dropped;
    for (const char* name : {"OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE"})
      if (const char* v = std::getenv(name)) {
        dropped += std::string(dropped.empty() ? "" : ", ") + name + "=" + v;
        unsetenv(name);
      }
    setenv("QUOR_BENCH_OPENBLAS_UNSET", dropped.empty() ? "(none were set)" : dropped.c_str(), 1);
    setenv("OPENBLAS_THREAD_TIMEOUT", "4", 0);
    execv("/proc/self/exe", argv);
  }
  if (const char* dropped = std::getenv("QUOR_BENCH_OPENBLAS_UNSET"))
    benchmark::AddCustomContext("openblas_env_unset", dropped);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quor::bench
