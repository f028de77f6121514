// The four-dimensional matrix at size: the layer mean and standard deviation of a matrix of
// QUOR_MAT4D_MVALUES million doubles (default 200, 1.6 GB) on one thread, eight and every core,
// against a plain loop on as many threads and against each other (the speed-up); saving its file
// against fwrite and fsync of the same bytes, loading it against fread; and the memory each class
// takes beyond its raw values. Reported as median ratios over interleaved rounds (reference
// time / our time; for the speed-up, one thread's time / all cores' time).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "math/Quor_matrix.h"
#include "platform/core/System.h"
#include "tests/ScratchFile.h"

namespace {

using namespace quor;
using bench::ReportRatio;

// 1000 columns by 1000 rows by 10 layers, and as many time slots as the size asks for.
struct TShape {
  int X = 1000, Y = 1000, Z = 10, T = 20;
};

TShape Shape() {
  TShape s;
  const char* env = std::getenv("QUOR_MAT4D_MVALUES");
  const double millions = env != nullptr ? std::max(1.0, std::atof(env)) : 200.0;
  s.T = std::max(1, static_cast<int>(std::lround(millions * 1e6 / (double(s.X) * s.Y * s.Z))));
  return s;
}

// One matrix for every benchmark of the program: filling 1.6 GB takes a while.
TMat4D& BigMatrix() {
  static TMat4D* m = [] {
    const TShape s = Shape();
    auto* mat = new TMat4D(nullptr);
    mat->Resize(s.X, s.Y, s.Z, s.T);
    uint64_t seed = 88172645463325252ull;  // xorshift, in storage order: fast to fill
    for (int t = 1; t <= s.T; ++t)
      for (int z = 1; z <= s.Z; ++z)
        for (int y = 1; y <= s.Y; ++y)
          for (int x = 1; x <= s.X; ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            mat->SetVal(x, y, z, t, static_cast<double>(seed >> 11) * 0x1p-53 * 10 - 5);
          }
    return mat;
  }();
  return *m;
}

// The plain way: one pass in storage order accumulating every pixel, then the statistic; with
// several threads each takes an equal run of the pixels through every plane.
void PlainLayerStat(const TMat4D& m, bool StdDev, std::vector<double>& Out, int Threads = 1) {
  const size_t plane = static_cast<size_t>(m.NrOfColumns()) * m.NrOfRows();
  const size_t planes = m.Data().size() / plane;
  Out.resize(plane);
  const auto run = [&](size_t b, size_t e) {
    std::vector<double> s(e - b, 0.0), q(StdDev ? e - b : 0, 0.0);
    const double* v = m.Data().data() + b;
    const size_t w = e - b;
    for (size_t p = 0; p < planes; ++p, v += plane)
      if (StdDev)
        for (size_t i = 0; i < w; ++i) {
          s[i] += v[i];
          q[i] += v[i] * v[i];
        }
      else
        for (size_t i = 0; i < w; ++i) s[i] += v[i];
    const double n = static_cast<double>(planes);
    for (size_t i = 0; i < w; ++i)
      Out[b + i] = StdDev ? std::sqrt(std::max(0.0, q[i] / n - (s[i] / n) * (s[i] / n)))
                          : s[i] / n;
  };
  if (Threads <= 1) {
    run(0, plane);
    return;
  }
  std::vector<std::thread> pool;
  const size_t T = static_cast<size_t>(Threads);
  for (size_t t = 0; t < T; ++t) pool.emplace_back(run, plane * t / T, plane * (t + 1) / T);
  for (auto& th : pool) th.join();
}

void Ours(TMat4D& m, TMatrix& d, bool StdDev, int Threads) {
  if (StdDev)
    m.StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, Threads);
  else
    m.MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, Threads);
}

// Our layer statistic against the plain loop on as many threads; threads 0 means every core.
void BM_LayerStatVsPlainLoop(benchmark::State& state) {
  const bool sd = state.range(0) != 0;
  const int threads =
      state.range(1) == 0 ? static_cast<int>(CPUCount()) : static_cast<int>(state.range(1));
  TMat4D& m = BigMatrix();
  TMatrix d(nullptr);
  std::vector<double> plain;
  ReportRatio(state, {{}, [&] { Ours(m, d, sd, threads); }},
              {{}, [&] { PlainLayerStat(m, sd, plain, threads); }}, 5, 0.0);
  state.counters["threads"] = threads;
  state.counters["plain_GB/s"] =
      static_cast<double>(m.Data().size()) * 8 / 1e6 / state.counters["ref_ms"];
  state.counters["GB/s"] =
      static_cast<double>(m.Data().size()) * 8 / 1e6 / state.counters["ours_ms"];
}
BENCHMARK(BM_LayerStatVsPlainLoop)
    ->ArgsProduct({{0, 1}, {1, 8, 0}})
    ->ArgNames({"stddev", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The speed-up of every core over one thread (target: at least 0.6 times the cores).
void BM_LayerStatSpeedUp(benchmark::State& state) {
  const bool sd = state.range(0) != 0;
  const int cores = static_cast<int>(CPUCount());
  TMat4D& m = BigMatrix();
  TMatrix d(nullptr);
  ReportRatio(state, {{}, [&] { Ours(m, d, sd, cores); }}, {{}, [&] { Ours(m, d, sd, 1); }}, 5,
              0.0);
  state.counters["cores"] = cores;
  state.counters["per_core"] = state.counters["ratio"] / cores;
}
BENCHMARK(BM_LayerStatSpeedUp)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("stddev")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- the file against fwrite and fread of the same bytes

const test::TScratchFile& FileOf(const char* Prefix) {
  static const test::TScratchFile ours("quor-mat4d-bench"), plain("quor-mat4d-plain");
  return std::string(Prefix) == "ours" ? ours : plain;
}

// Header and data records, as one plain program would write them, on disk when it returns as
// the matrix's save (a whole-or-nothing save that syncs) leaves them.
void PlainWrite(const std::string& Name, const std::vector<double>& Data) {
  std::FILE* f = std::fopen(Name.c_str(), "wb");
  if (f == nullptr) std::abort();
  static const char header[4096] = {};
  std::fwrite(header, 1, sizeof header, f);
  std::fwrite(Data.data(), 8, Data.size(), f);
  const size_t pad = (512 - Data.size() % 512) % 512;
  const std::vector<double> zeros(pad, 0.0);
  std::fwrite(zeros.data(), 8, pad, f);
  if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0 || std::fclose(f) != 0) std::abort();
}

void PlainRead(const std::string& Name, std::vector<double>& Data, size_t Count) {
  std::FILE* f = std::fopen(Name.c_str(), "rb");
  if (f == nullptr) std::abort();
  std::vector<double> fresh(Count);  // a new matrix's storage each time, as the loader makes
  std::fseek(f, 4096, SEEK_SET);
  if (std::fread(fresh.data(), 8, Count, f) != Count) std::abort();
  std::fclose(f);
  Data.swap(fresh);
}

void BM_SaveVsFwrite(benchmark::State& state) {
  TMat4D& m = BigMatrix();
  const std::string ours = FileOf("ours").Name(), plain = FileOf("plain").Name();
  ReportRatio(state, {{}, [&] { m.SaveBinary(ours, 0, 0); }},
              {{}, [&] { PlainWrite(plain, m.Data()); }}, 5, 0.0);
  state.counters["MB"] = static_cast<double>(m.Data().size()) * 8 / 1e6;
}
BENCHMARK(BM_SaveVsFwrite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadVsFread(benchmark::State& state) {
  TMat4D& m = BigMatrix();
  const std::string ours = FileOf("ours").Name(), plain = FileOf("plain").Name();
  m.SaveBinary(ours, 0, 0);
  PlainWrite(plain, m.Data());
  TMat4D back(nullptr);
  std::vector<double> data;
  ReportRatio(state, {[&] { back.Resize(1, 1, 1, 1); }, [&] { back.LoadBinary(ours, 0, 0); }},
              {[&] { data = {}; }, [&] { PlainRead(plain, data, m.Data().size()); }}, 5, 0.0);
  if (back.Data() != m.Data()) state.SkipWithError("the loaded matrix differs");
}
BENCHMARK(BM_LoadVsFread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- memory beyond the raw values, in percent (target: below 1)

size_t HeapInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

template <typename Make>
void ReportOverhead(benchmark::State& state, double RawBytes, Make make) {
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto m = make();
    const double used = static_cast<double>(HeapInUse() - before);
    state.counters["raw_MB"] = RawBytes / 1e6;
    state.counters["overhead_pct"] = (used - RawBytes) / RawBytes * 100;
    benchmark::DoNotOptimize(m.get());
  }
}

void BM_MemoryOverhead(benchmark::State& state) {
  switch (state.range(0)) {
    case 0:  // 2000 columns of 2000 doubles
      ReportOverhead(state, 2000.0 * 2000 * 8, [] {
        auto m = std::make_unique<TMatrix>(nullptr);
        m->Resize(2000, 2000);
        return m;
      });
      break;
    case 1:  // 2000 columns of 2000 integers
      ReportOverhead(state, 2000.0 * 2000 * 4, [] {
        auto m = std::make_unique<TIntMatrix>(nullptr);
        m->Resize(2000, 2000);
        return m;
      });
      break;
    case 2:  // a million stored elements of 12 bytes (column, row, value)
      ReportOverhead(state, 1e6 * 12, [] {
        std::unique_ptr<TIntMatrix> m(TIntMatrix::CreateSparse(nullptr, 4096));
        for (int c = 1; c <= 1000; ++c)
          for (int r = 1; r <= 1000; ++r) m->SetVal(c, r, c + r);
        return m;
      });
      break;
    case 3:
      ReportOverhead(state, 200.0 * 200 * 200 * 8, [] {
        auto m = std::make_unique<TMat3D>(nullptr);
        m->Resize(200, 200, 200);
        return m;
      });
      break;
    default:
      ReportOverhead(state, 100.0 * 100 * 100 * 10 * 8, [] {
        auto m = std::make_unique<TMat4D>(nullptr);
        m->Resize(100, 100, 100, 10);
        return m;
      });
  }
}
BENCHMARK(BM_MemoryOverhead)
    ->DenseRange(0, 4)
    ->ArgName("Matrix|IntMatrix|Sparse|Mat3D|Mat4D")
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
