// Checksum throughput against the reference implementations on this machine, as ratios from
// one run: CRC32ofBuffer against zlib's crc32 on 64 MiB in memory (target >= 1), SHA1FromFile
// against coreutils' sha1sum on the same 512 MiB file (target >= 0.8), and both again with the
// portable code alone. The file is written to the temporary folder before the runs and removed
// after them.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/Quor_dstruct.h"
#include "platform/core/System.h"

extern char** environ;

namespace {

constexpr std::size_t kBufferBytes = std::size_t(64) << 20;
constexpr int kFileBuffers = 8;  // 512 MiB
constexpr int64_t kFileBytes = int64_t(kFileBuffers) * int64_t(kBufferBytes);

const std::vector<uint8_t>& Buffer() {
  static const std::vector<uint8_t> b = [] {
    std::vector<uint8_t> v(kBufferBytes);
    std::mt19937 g(1);
    for (auto& x : v) x = static_cast<uint8_t>(g());
    return v;
  }();
  return b;
}

std::string BigFile;  // set by main before the runs

void BM_CRC32ofBuffer(benchmark::State& state) {
  const auto& b = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(quor::CRC32ofBuffer(b.data(), b.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_CRC32ofBuffer)->Unit(benchmark::kMillisecond);

// The same without the processor's carry-less multiply: what a machine without it gets.
void BM_CRC32ofBufferPortable(benchmark::State& state) {
  const bool Before = quor::detail::UseProcessorExtensions(false);
  BM_CRC32ofBuffer(state);
  quor::detail::UseProcessorExtensions(Before);
}
BENCHMARK(BM_CRC32ofBufferPortable)->Unit(benchmark::kMillisecond);

void BM_ZlibCrc32(benchmark::State& state) {
  const auto& b = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, b.data(), static_cast<uInt>(b.size())));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

void BM_SHA1FromFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(quor::SHA1FromFile(BigFile));
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_SHA1FromFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same without the processor's SHA instructions.
void BM_SHA1FromFilePortable(benchmark::State& state) {
  const bool Before = quor::detail::UseProcessorExtensions(false);
  BM_SHA1FromFile(state);
  quor::detail::UseProcessorExtensions(Before);
}
BENCHMARK(BM_SHA1FromFilePortable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The tool runs in a child process, so only wall-clock time is comparable.
void BM_Sha1sumTool(benchmark::State& state) {
  for (auto _ : state) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("sha1sum"), BigFile.data(), nullptr};
    pid_t pid;
    const int rc = posix_spawnp(&pid, "sha1sum", &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("sha1sum failed or not found");
      break;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_Sha1sumTool)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Shows the runs as usual and keeps each one's throughput for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter()
      : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const auto& r : Runs) {
      const auto it = r.counters.find("bytes_per_second");
      if (!r.error_occurred && it != r.counters.end())
        Throughput[r.benchmark_name()] = it->second.value;
    }
  }
  std::map<std::string, double> Throughput;
};

bool WriteBigFile(const std::string& Name) {
  FILE* f = std::fopen(Name.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  for (int i = 0; i < kFileBuffers && ok; ++i)
    ok = std::fwrite(Buffer().data(), 1, Buffer().size(), f) == Buffer().size();
  return std::fclose(f) == 0 && ok;
}

void PrintRatio(const TRatioReporter& R, const std::string& Ours, const std::string& Theirs,
                const char* What, double Target) {
  const auto a = R.Throughput.find(Ours), b = R.Throughput.find(Theirs);
  if (a == R.Throughput.end() || b == R.Throughput.end() || b->second <= 0) {
    std::printf("%s: not measured\n", What);
    return;
  }
  const double Ratio = a->second / b->second;
  const double GiB = 1024.0 * 1024.0 * 1024.0;
  std::printf("%s: %.2f GiB/s vs %.2f GiB/s, ratio %.2f", What, a->second / GiB, b->second / GiB,
              Ratio);
  if (Target > 0)
    std::printf(" (target >= %.1f: %s)", Target, Ratio >= Target ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BigFile = quor::GetTempDir() + "quor_sha1_bench_" + std::to_string(::getpid()) + ".bin";
  if (!WriteBigFile(BigFile)) {
    std::remove(BigFile.c_str());
    std::fprintf(stderr, "cannot write %s\n", BigFile.c_str());
    return 1;
  }
  TRatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  std::remove(BigFile.c_str());
  benchmark::Shutdown();
  std::printf("\n");
  const std::string Tool = "BM_Sha1sumTool/iterations:3/real_time";
  PrintRatio(Reporter, "BM_CRC32ofBuffer", "BM_ZlibCrc32", "CRC32ofBuffer / zlib crc32", 1.0);
  PrintRatio(Reporter, "BM_SHA1FromFile/iterations:3/real_time", Tool, "SHA1FromFile / sha1sum",
             0.8);
  // Without the processor's instructions, for machines that lack them (no target here).
  PrintRatio(Reporter, "BM_CRC32ofBufferPortable", "BM_ZlibCrc32",
             "CRC32ofBuffer portable / zlib crc32", 0);
  PrintRatio(Reporter, "BM_SHA1FromFilePortable/iterations:3/real_time", Tool,
             "SHA1FromFile portable / sha1sum", 0);
  return 0;
}
