// The input controls: ParseNumber over a million decimal texts beside std::from_chars reading
// the same texts (target: at most 3 times its time), the gradient panel's repaint of every
// pattern with 255 steps at three sizes (linear in pixels, under 16 ms at 1920 x 1080), and the
// colour selector's open list of 255 items painted (under 16 ms).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "controls/Quor_ColSel.h"
#include "controls/Quor_NumIO.h"
#include "controls/Quor_Shadefill.h"
#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace {

using namespace quor;

// Decimal texts as people type them: signs, fractions and exponents of every size.
const std::vector<std::string>& Texts() {
  // Built once, on the first call, and shared afterwards. The fixed seed makes the generator's
  // sequence repeat from run to run.
  static const std::vector<std::string> texts = [] {
    std::mt19937 rng(38);
    std::uniform_real_distribution<double> mant(-1000, 1000);
    std::uniform_int_distribution<int> exp(-30, 30), digits(0, 9), shape(0, 3);
    std::vector<std::string> t;
    t.reserve(1000000);
    char buf[64];
    for (int i = 0; i < 1000000; ++i) {
      // Four equally likely shapes. A mantissa of 12.3456789 gives "12345" in the first, and
      // "12.35" in the second with two digits. The last writes 17 significant digits after scaling
      // by up to 30 powers of ten either way; the longest text still fits the buffer easily.
      switch (shape(rng)) {
        case 0: std::snprintf(buf, sizeof buf, "%d", int(mant(rng) * 1000)); break;
        case 1: std::snprintf(buf, sizeof buf, "%.*f", digits(rng), mant(rng)); break;
        case 2: std::snprintf(buf, sizeof buf, "%.*e", digits(rng), mant(rng) * 1e-3); break;
        default: std::snprintf(buf, sizeof buf, "%.17g", mant(rng) * std::pow(10.0, exp(rng))); break;
      }
      t.emplace_back(buf);
    }
    return t;
  }();
  return texts;
}

void BM_ParseNumberAgainstFromChars(benchmark::State& State) {
  // Fetching the texts here keeps their generation out of both timings.
  const std::vector<std::string>& texts = Texts();
  double sink = 0;
  const bench::TTimed ours{nullptr, [&] {
                             for (const std::string& s : texts) {
                               // Starting from 0 means a text that leaves v untouched adds nothing
                               // to the sum.
                               double v = 0;
                               ParseNumber(s, itExp, dsDot, v);
                               sink += v;
                             }
                           }};
  const bench::TTimed reference{nullptr, [&] {
                                  for (const std::string& s : texts) {
                                    double v = 0;
                                    // std::from_chars takes a leading minus but no leading plus;
                                    // the formats above write a plus only inside an exponent.
                                    std::from_chars(s.data(), s.data() + s.size(), v);
                                    sink += v;
                                  }
                                }};
  bench::ReportRatio(State, ours, reference, 5);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ParseNumberAgainstFromChars)->Unit(benchmark::kMillisecond)->Iterations(1);

// A shown form filled by one panel of the given size.
struct TPanelForm {
  std::unique_ptr<TForm> Form;
  // Created with the form as its owner, so it is not deleted separately.
  TShadefill* Panel = nullptr;
  TPanelForm(int W, int H) : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetClientWidth(W);
    Form->SetClientHeight(H);
    Panel = new TShadefill(Form.get());
    Panel->SetBounds(0, 0, W, H);
    Panel->SetNrColors(255);
    Panel->SetParent(Form.get());
    Form->Show();
    // Handles the messages from showing the form now, so that they do not fall into the timed
    // loop.
    Application().ProcessMessages();
  }
  ~TPanelForm() {
    // The form goes first, then the messages left over from its destruction are handled before the
    // next benchmark makes its own form.
    Form.reset();
    Application().ProcessMessages();
  }
};

void BM_ShadefillRepaint(benchmark::State& State) {
  UseHeadless();
  const int w = int(State.range(1)), h = int(State.range(2));
  TPanelForm f(w, h);
  f.Panel->SetFillType(TGradType(State.range(0)));
  for (auto _ : State) {
    // Marks the panel stale so that the following UpdateNow has something to repaint in each
    // iteration.
    f.Panel->Invalidate();
    f.Form->UpdateNow();
    benchmark::DoNotOptimize(f.Form->Surface()->ScanLine(h / 2)[w / 2]);
  }
  // Pixels times iterations over time is a rate; inverted, it is seconds per pixel, which the
  // console prints with a prefix. At 1920 x 1080, 8 ms per repaint gives about 3.9n.
  State.counters["ns_per_pixel"] =
      benchmark::Counter(double(w) * h, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void ShadefillSizes(benchmark::internal::Benchmark* B) {
  // Counts through the pattern enumerators as integers, so they must be consecutive from gtHoriz
  // to gtRect. The order pattern, width, height must match the State.range indices of the
  // benchmark.
  for (int t = gtHoriz; t <= gtRect; ++t)
    for (auto [w, h] : {std::pair{256, 256}, std::pair{1024, 1024}, std::pair{1920, 1080}}) B->Args({t, w, h});
  B->ArgNames({"pattern", "w", "h"});
}
BENCHMARK(BM_ShadefillRepaint)->Apply(ShadefillSizes)->Unit(benchmark::kMillisecond);

// The open list shows all 255 items at once.
void BM_ColSelDropDown255(benchmark::State& State) {
  UseHeadless();
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientWidth(200);
  // Below the control, which ends at y = 32, 4168 pixels remain, about 16 for each of 255 items.
  form->SetClientHeight(4200);
  auto* s = new TColSel(form.get());
  s->SetBounds(10, 10, 160, 22);
  s->SetParent(form.get());
  s->SetNumColors(255);
  s->AllowUserColors();
  s->SetDropDownCount(255);
  form->Show();
  Application().ProcessMessages();
  // Opened once before the loop, so the iterations time only painting; it is closed again before
  // the form is destroyed.
  s->SetDroppedDown(true);
  for (auto _ : State) {
    form->InvalidateAll();
    form->UpdateNow();
    benchmark::DoNotOptimize(form->Surface()->ScanLine(2000)[20]);
  }
  s->SetDroppedDown(false);
  form.reset();
  Application().ProcessMessages();
}
BENCHMARK(BM_ColSelDropDown255)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
