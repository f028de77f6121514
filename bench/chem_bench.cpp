// The structure readers against RDKit's C++ SD reader on the same SD file of 10,000 records,
// as median speed ratios (reference time / our time) over interleaved rounds (target: at least
// 1), and the formula parser on 10^6 formula texts (reported as time per text).
//
// The file repeats the 28 records of tests/chem/data/rdkit_set.sdf, written by RDKit: molfiles
// with charges in "M  CHG", isotopes in "M  ISO" and two data items each. Ours reads every
// record with ReadFromMDLSDFile (atoms, bonds, charges, isotopes, data items, symmetric bonds and
// the coordinate scaling). RDKit's SDMolSupplier is timed twice: without sanitising (it parses
// the same text into its molecule, with the data items as properties), and as it reads by
// default (with sanitising: valences, rings, aromaticity). Without RDKit (librdkit-dev) only
// our times are reported.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "chem/Quor_cform.h"
#include "chem/Quor_cstruct.h"
#include "platform/core/TextFile.h"
#include "tests/ScratchFile.h"

#ifdef QUOR_HAVE_RDKIT
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/ROMol.h>
#include <RDGeneral/RDLog.h>
#endif

namespace {

using namespace quor;
using bench::ReportRatio;
using bench::TTimed;

constexpr int kRecords = 10000;

// The SD file of 10,000 records, written once per run.
const std::string& SDFile() {
  static const quor::test::TScratchFile file("quor-chem-bench");
  static const bool written = [] {
    std::ifstream in(QUOR_SOURCE_DIR "/tests/chem/data/rdkit_set.sdf", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> records;
    const std::string s = all.str();
    for (size_t p = 0; p < s.size();) {
      const size_t e = s.find("$$$$\n", p);
      if (e == std::string::npos) break;
      records.push_back(s.substr(p, e + 5 - p));
      p = e + 5;
    }
    std::string out;
    for (int i = 0; i < kRecords && !records.empty(); ++i) out += records[static_cast<size_t>(i) % records.size()];
    file.Write(out.data(), out.size());
    return !records.empty();
  }();
  if (!written) std::abort();
  return file.Name();
}

int ReadOurs() {
  TTextFile f;
  AssignFile(f, SDFile());
  Reset(f);
  TCTab t(nullptr);
  TPropArray props;
  int n = 0;
  while (!Eof(f)) n += t.ReadFromMDLSDFile(f, props);
  CloseFile(f);
  if (n != kRecords) std::abort();
  return n;
}

#ifdef QUOR_HAVE_RDKIT
int ReadRDKit(bool Sanitize) {
  RDKit::SDMolSupplier supplier(SDFile(), Sanitize, false);
  int n = 0;
  while (!supplier.atEnd()) {
    std::unique_ptr<RDKit::ROMol> m(supplier.next());
    n += m != nullptr;
  }
  if (n != kRecords) std::abort();
  return n;
}
#endif

void BM_ReadSDFile(benchmark::State& state) {
  const bool sanitize = state.range(0) != 0;
  const TTimed ours{{}, [] { benchmark::DoNotOptimize(ReadOurs()); }};
#ifdef QUOR_HAVE_RDKIT
  RDLog::LogStateSetter silence;  // RDKit's warnings would drown the report
  const TTimed reference{{}, [sanitize] { benchmark::DoNotOptimize(ReadRDKit(sanitize)); }};
  ReportRatio(state, ours, reference, 5, 0.2);
#else
  (void)sanitize;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ReadOurs();
    state.counters["ours_ms"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3;
  }
#endif
}
BENCHMARK(BM_ReadSDFile)->ArgName("rdkit_sanitize")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// 10^6 formula texts of 1 to 9 parts, with blanks, mass numbers and brackets.
const std::vector<std::string>& FormulaTexts() {
  static const std::vector<std::string> texts = [] {
    const char* base[] = {"C6H6", "C2 H6 O", "C H3 (C H2)4 C H3", "13C6 H12 O6", "Na Cl", "C8H10N4O2",
                          "D2O", "C H3 C O O H", "(C H2)12", "C17 H19 N O3", "Fe2 (S O4)3", "C H4"};
    std::vector<std::string> v;
    v.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) v.push_back(base[i % 12]);
    return v;
  }();
  return texts;
}

void BM_ScanMolFormula(benchmark::State& state) {
  const auto& texts = FormulaTexts();
  TMolForm f(nullptr);
  f.SetVisible(false);  // parsing only: the invisible label paints nothing
  int64_t parts = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& t : texts) {
      f.ScanMolFormula(t);
      parts += f.NumAtoms();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_text"] = s / static_cast<double>(texts.size()) * 1e9;
  }
  benchmark::DoNotOptimize(parts);
}
BENCHMARK(BM_ScanMolFormula)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
