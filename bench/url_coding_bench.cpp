// URL coding of 100 MB of text against a plain table-driven loop doing the same work in this
// program (target: ours at most 1.5 times the loop's time, that is a ratio >= 0.67). The text
// is mostly ASCII with about one reserved character in eight and some UTF-8 letters.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "base/Quor_htmlsupport.h"
#include "BenchRatio.h"

namespace {

constexpr std::size_t kBytes = std::size_t(100) << 20;

// Built on the first call and shared by both benchmarks; the fixed seed gives the same text on
// each run.
const std::string& Text() {
  static const std::string t = [] {
    const std::string pieces[] = {"a", "b", "z", "0", "9", "-", ".", "_", "Q", "x", "m", "n",
                                  "t", "e", "s", "o", " ", "/", "?", "&", "=", "%", "\xC3\xA9"};
    std::mt19937 g(3);
    std::string s;
    // The last piece can be the two-byte letter, so the text may end one byte past kBytes.
    s.reserve(kBytes + 4);
    while (s.size() < kBytes) {
      const unsigned k = g() % 64;
      // Of the 64 values of k, 56 pick an unreserved ASCII piece. The other 8 pick one of the last
      // seven, where k = 56 and k = 63 both give the space.
      s += k < 56 ? pieces[k % 16] : pieces[16 + k % 7];
    }
    return s;
  }();
  return t;
}

struct TTables {
  std::array<bool, 256> Reserved{};
  std::array<int8_t, 256> Hex{};
  TTables() {
    for (char c : std::string("!*'();:@&=+$,/?%#[] ")) Reserved[static_cast<uint8_t>(c)] = true;
    // -1 marks a byte that is no hex digit, so the element type must be signed.
    Hex.fill(-1);
    for (int i = 0; i < 10; ++i) Hex['0' + i] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) Hex['a' + i] = Hex['A' + i] = static_cast<int8_t>(10 + i);
  }
};
const TTables kTables;

std::string PlainEncode(const std::string& s) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string r;
  // Room for the worst case, three output bytes for each input byte, so the loop never
  // reallocates.
  r.reserve(s.size() * 3);
  // The unsigned type keeps bytes above 127 valid as table indexes and c >> 4 within 0 to 15. A
  // space, 0x20, becomes %20.
  for (unsigned char c : s) {
    if (kTables.Reserved[c]) {
      r += '%';
      r += kDigits[c >> 4];
      r += kDigits[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string PlainDecode(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both digits must exist: "%2F" passes at i = 0 since 2 < 3, while a cut-off "%2" is copied as
    // it stands.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int h = kTables.Hex[static_cast<uint8_t>(s[i + 1])];
      const int l = kTables.Hex[static_cast<uint8_t>(s[i + 2])];
      if (h >= 0 && l >= 0) {
        r += static_cast<char>(h * 16 + l);
        // With the loop's own increment this skips all three characters.
        i += 2;
        continue;
      }
    }
    r += s[i];
  }
  return r;
}

void BM_URLEncodeVsPlainLoop(benchmark::State& state) {
  // Fetched before the timing, so generating the text is not measured.
  const std::string& t = Text();
  std::string ours, ref;
  quor::bench::ReportRatio(state, {nullptr, [&] { ours = quor::URLEncode(t); }},
                           {nullptr, [&] { ref = PlainEncode(t); }});
  state.counters["same"] = ours == ref;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.size()));
}
BENCHMARK(BM_URLEncodeVsPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_URLDecodeVsPlainLoop(benchmark::State& state) {
  const std::string e = quor::URLEncode(Text());
  std::string ours, ref;
  quor::bench::ReportRatio(state, {nullptr, [&] { ours = quor::URLDecode(e); }},
                           {nullptr, [&] { ref = PlainDecode(e); }});
  // Also checks the round trip, which holds only if '%' itself gets encoded.
  state.counters["same"] = ours == ref && ours == Text();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(e.size()));
}
BENCHMARK(BM_URLDecodeVsPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
