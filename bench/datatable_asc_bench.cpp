// TDataTable's ASC file: export and import of 10,000 rows x 100 columns, in bytes of the file
// per second (target: at least 50 MB/s each way).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "math/Quor_datatable.h"
#include "platform/core/Random.h"
#include "platform/core/System.h"
#include "tests/ScratchFile.h"

namespace {

using namespace quor;

constexpr int kRows = 10'000;
constexpr int kCols = 100;
constexpr int kPrecision = 4;

// One file for the whole run, removed at exit.
const std::string& BenchFile() {
  static const quor::test::TScratchFile file("quor-dtasc-bench");
  return file.Name();
}

// Values of several magnitudes, a few empty and imputed cells, named rows and columns.
TDataTable* MakeTable(TComponent* Owner) {
  auto* t = new TDataTable(Owner);
  t->Resize(kCols, kRows);
  RandSeed = 5;
  for (int c = 1; c <= kCols; ++c) {
    t->SetColName(c, "var " + std::to_string(c));
    for (int r = 1; r <= kRows; ++r) {
      const double scale = (c % 4 == 0) ? 1e5 : (c % 4 == 1 ? 1 : 100);
      t->NumericData->Mat[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1] =
          (Random() * 2 - 1) * scale;
      if ((c * 31 + r) % 97 == 0) t->SetCellState(c, r, 2);
      if ((c * 17 + r) % 89 == 0) t->SetCellState(c, r, 32);
    }
  }
  for (int r = 1; r <= kRows; ++r) t->SetRowAttrib(r, r % 7);
  return t;
}

void BM_ExportAsASC(benchmark::State& state) {
  TComponent owner(nullptr);
  TDataTable* t = MakeTable(&owner);
  for (auto _ : state) {
    const std::string msg = t->ExportAsASC(BenchFile(), kPrecision);
    if (!msg.empty()) state.SkipWithError(msg.c_str());
  }
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(BenchFile()));
  state.SetBytesProcessed(bytes * static_cast<int64_t>(state.iterations()));
  state.SetLabel(std::to_string(bytes) + " bytes, 10,000 rows x 100 columns, target >= 50 MB/s");
}
BENCHMARK(BM_ExportAsASC)->Unit(benchmark::kMillisecond);

void BM_ImportASC(benchmark::State& state) {
  TComponent owner(nullptr);
  TDataTable* t = MakeTable(&owner);
  if (!t->ExportAsASC(BenchFile(), kPrecision).empty()) state.SkipWithError("export failed");
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(BenchFile()));
  auto* u = new TDataTable(&owner);
  for (auto _ : state) {
    if (u->ImportASC(BenchFile()) != 0) state.SkipWithError("import failed");
  }
  state.SetBytesProcessed(bytes * static_cast<int64_t>(state.iterations()));
  state.SetLabel(std::to_string(bytes) + " bytes, 10,000 rows x 100 columns, target >= 50 MB/s");
}
BENCHMARK(BM_ImportASC)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
