// TDataTable's ASC file against a plain std::to_chars writer and std::from_chars reader of the
// same cells, as median speed ratios (reference time / our time) over interleaved rounds, at
// 1,000, 10,000 and 100,000 rows of 100 columns (target: at least 0.7 each way).
// The writer reference formats every value with to_chars in fixed notation with the same
// decimals, padded to the same 12 characters, with the same attributes, names, cell markers and
// line ends, and saves through the same whole-or-nothing save (temporary, fsync, rename). The
// reader reference reads the file ours wrote in one piece, takes each row's attribute and name
// and converts every cell token with from_chars into a column-major array and a state array.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "math/Quor_datatable.h"
#include "platform/core/Random.h"
#include "platform/core/SafeSave.h"
#include "tests/ScratchFile.h"

namespace {

using namespace quor;
using bench::ReportRatio;

constexpr int kCols = 100;
constexpr int kPrecision = 4;
constexpr uint8_t kNaN = 1, kEmpty = 2, kImputed = 32;

// One file for the whole run, removed at exit.
const std::string& BenchFile() {
  static const quor::test::TScratchFile file("quor-dtasc-bench");
  return file.Name();
}

// Values of several magnitudes, a few empty and imputed cells, named rows and columns.
TDataTable* MakeTable(TComponent* Owner, int Rows) {
  auto* t = new TDataTable(Owner);
  t->Resize(kCols, Rows);
  RandSeed = 5;
  for (int c = 1; c <= kCols; ++c) {
    t->SetColName(c, "var " + std::to_string(c));
    for (int r = 1; r <= Rows; ++r) {
      const double scale = (c % 4 == 0) ? 1e5 : (c % 4 == 1 ? 1 : 100);
      t->NumericData->Mat[static_cast<size_t>(c) - 1][static_cast<size_t>(r) - 1] =
          (Random() * 2 - 1) * scale;
      if ((c * 31 + r) % 97 == 0) t->SetCellState(c, r, kEmpty);
      if ((c * 17 + r) % 89 == 0) t->SetCellState(c, r, kImputed);
    }
  }
  for (int r = 1; r <= Rows; ++r) t->SetRowAttrib(r, r % 7);
  return t;
}

// ---- writer reference

struct TPlainTable {
  std::vector<double> Values;  // column-major
  std::vector<uint8_t> States;
  std::vector<int> Attribs;
  std::vector<std::string> RowNames, ColNames;  // as the file writes them
};

TPlainTable PlainCopy(TDataTable* t) {
  TPlainTable p;
  const int nc = t->NrOfColumns(), nr = t->NrOfRows();
  for (int c = 1; c <= nc; ++c) {
    p.ColNames.push_back('"' + t->ColName(c) + '"');
    for (int r = 1; r <= nr; ++r) {
      p.Values.push_back(t->NumericData->GetVal(c, r));
      p.States.push_back(t->CellState(c, r));
    }
  }
  for (int r = 1; r <= nr; ++r) {
    p.Attribs.push_back(t->RowAttrib(r));
    p.RowNames.push_back('"' + t->RowName(r) + '"');
  }
  return p;
}

void AppendFixed(std::string& Out, double x) {
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, kPrecision);
  const size_t n = static_cast<size_t>(res.ptr - buf);
  if (n < 12) Out.append(12 - n, ' ');
  Out.append(buf, n);
}

void PlainWrite(const TPlainTable& p, const std::string& FName) {
  const size_t nr = p.Attribs.size(), nc = p.ColNames.size();
  SaveFileSafely(FName, [&](TStream& S) {
    std::string out = "Exported by Quor DataTable component: " + FName + "\r\n" +
                      std::to_string(nc) + "\t;nr. of columns\r\n" + std::to_string(nr) +
                      "\t;nr. of rows\r\nTRUE TRUE TRUE FALSE\t;row attributes, column names, "
                      "row names, nominal variables\r\n";
    for (const auto& n : p.ColNames) out += '\t' + n;
    out += "\r\n";
    for (size_t r = 0; r < nr; ++r) {
      char buf[16];
      out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + 16, p.Attribs[r]).ptr - buf));
      out += '\t';
      out += p.RowNames[r];
      for (size_t c = 0; c < nc; ++c) {
        out += '\t';
        const uint8_t st = p.States[c * nr + r];
        if ((st & (kNaN | kEmpty)) != 0) {
          out += (st & kEmpty) != 0 ? "###" : "NAN";
        } else if ((st & kImputed) != 0) {
          out += '(';
          AppendFixed(out, p.Values[c * nr + r]);
          out += ')';
        } else {
          AppendFixed(out, p.Values[c * nr + r]);
        }
      }
      out += "\r\n";
      if (out.size() >= (1 << 18)) {
        S.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
        out.clear();
      }
    }
    S.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
  });
}

void BM_ExportAsASC(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TComponent owner(nullptr);
  TDataTable* t = MakeTable(&owner, rows);
  const TPlainTable plain = PlainCopy(t);
  auto ours = [&] {
    if (!t->ExportAsASC(BenchFile(), kPrecision).empty()) state.SkipWithError("export failed");
  };
  ReportRatio(state, {{}, ours}, {{}, [&] { PlainWrite(plain, BenchFile()); }}, 7, 0.0);
}
BENCHMARK(BM_ExportAsASC)
    ->Arg(1'000)->Arg(10'000)->Arg(100'000)
    ->ArgNames({"rows"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- reader reference

const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && static_cast<unsigned char>(*p) <= ' ') ++p;
  return p;
}

const char* TokenEnd(const char* p, const char* end) {
  while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;
  return p;
}

// A name: a quoted part up to its closing quote, else a word.
const char* SkipName(const char* p, const char* end) {
  p = SkipBlanks(p, end);
  if (p < end && *p == '"') {
    const void* q = std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1));
    return q != nullptr ? static_cast<const char*>(q) + 1 : end;
  }
  return TokenEnd(p, end);
}

// The number of cells read; the values and states of a nc x nr table in new arrays, as ours
// builds a new matrix.
size_t PlainRead(const std::string& FName, int nc, int nr, std::vector<double>& OutValues,
                 std::vector<uint8_t>& OutStates, std::vector<int>& OutAttribs) {
  std::string text;
  const int fd = ::open(FName.c_str(), O_RDONLY);
  text.resize(static_cast<size_t>(::lseek(fd, 0, SEEK_END)));
  const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
  ::close(fd);
  if (got != static_cast<ssize_t>(text.size())) return 0;
  std::vector<double> Values(static_cast<size_t>(nc) * nr, 0);
  std::vector<uint8_t> States(static_cast<size_t>(nc) * nr, 0);
  std::vector<int> Attribs(static_cast<size_t>(nr), 0);
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 5; ++i) p = static_cast<const char*>(std::memchr(p, '\n', end - p)) + 1;
  size_t cells = 0;
  for (size_t r = 0; r < static_cast<size_t>(nr); ++r) {
    p = SkipBlanks(p, end);
    p = std::from_chars(p, end, Attribs[r]).ptr;
    p = SkipName(p, end);
    for (size_t c = 0; c < static_cast<size_t>(nc); ++c) {
      p = SkipBlanks(p, end);
      const char* e = TokenEnd(p, end);
      const size_t i = c * static_cast<size_t>(nr) + r;
      if (*p == 'N') {
        States[i] = kNaN;
      } else if (*p == '#') {
        States[i] = kEmpty;
      } else if (*p == '(') {
        p = SkipBlanks(p + 1, end);
        e = TokenEnd(p, end);
        std::from_chars(p, e - 1, Values[i]);
        States[i] = kImputed;
      } else if (std::from_chars(p, e, Values[i]).ec != std::errc()) {
        return cells;
      }
      p = e;
      ++cells;
    }
  }
  OutValues.swap(Values);
  OutStates.swap(States);
  OutAttribs.swap(Attribs);
  return cells;
}

void BM_ImportASC(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TComponent owner(nullptr);
  TDataTable* t = MakeTable(&owner, rows);
  if (!t->ExportAsASC(BenchFile(), kPrecision).empty()) state.SkipWithError("export failed");
  auto* u = new TDataTable(&owner);
  std::vector<double> values;
  std::vector<uint8_t> states;
  std::vector<int> attribs;
  auto ours = [&] {
    if (u->ImportASC(BenchFile()) != 0) state.SkipWithError("import failed");
  };
  auto ref = [&] {
    if (PlainRead(BenchFile(), kCols, rows, values, states, attribs) !=
        static_cast<size_t>(kCols) * rows)
      state.SkipWithError("reference read failed");
  };
  ReportRatio(state, {{}, ours}, {{}, ref}, 7, 0.0);
}
BENCHMARK(BM_ImportASC)
    ->Arg(1'000)->Arg(10'000)->Arg(100'000)
    ->ArgNames({"rows"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
