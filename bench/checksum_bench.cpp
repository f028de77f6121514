// Checksum throughput against the reference implementations on this machine: CRC-32 against
// zlib's crc32, SHA-1 of a 512 MiB file against coreutils' sha1sum.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "base/Quor_dstruct.h"
#include "platform/core/System.h"

extern char** environ;

namespace {

const std::vector<uint8_t>& Buffer() {
  static std::vector<uint8_t> b = [] {
    std::vector<uint8_t> v(64 << 20);
    std::mt19937 g(1);
    for (auto& x : v) x = static_cast<uint8_t>(g());
    return v;
  }();
  return b;
}

void BM_CRC32ofBuffer(benchmark::State& state) {
  const auto& b = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(quor::CRC32ofBuffer(b.data(), b.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_CRC32ofBuffer)->Unit(benchmark::kMillisecond);

void BM_ZlibCrc32(benchmark::State& state) {
  const auto& b = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, b.data(), static_cast<uInt>(b.size())));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

// One 512 MiB file shared by both SHA-1 runs, removed at exit.
const std::string& BigFile() {
  static std::string name = [] {
    std::string n = quor::GetTempDir() + "quor_sha1_bench.bin";
    FILE* f = std::fopen(n.c_str(), "wb");
    const auto& b = Buffer();
    for (int i = 0; i < 8; ++i) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    std::atexit([] { std::remove(BigFile().c_str()); });
    return n;
  }();
  return name;
}
constexpr int64_t kBigFileBytes = int64_t(8) * (64 << 20);

void BM_SHA1FromFile(benchmark::State& state) {
  const std::string& f = BigFile();
  for (auto _ : state) benchmark::DoNotOptimize(quor::SHA1FromFile(f));
  state.SetBytesProcessed(int64_t(state.iterations()) * kBigFileBytes);
}
BENCHMARK(BM_SHA1FromFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sha1sumTool(benchmark::State& state) {
  const std::string& f = BigFile();
  for (auto _ : state) {
    pid_t pid;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 0x1 /*O_WRONLY*/, 0);
    char* argv[] = {const_cast<char*>("sha1sum"), const_cast<char*>(f.c_str()), nullptr};
    if (posix_spawnp(&pid, "sha1sum", &fa, nullptr, argv, environ) != 0) {
      state.SkipWithError("sha1sum not found");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBigFileBytes);
}
BENCHMARK(BM_Sha1sumTool)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
