// The analog meter and the scale gauge: a full repaint of a meter at 297 x 209 and 1024 x 768
// and of a gauge at 300 x 75 and 1920 x 200, each beside filling a bitmap of the same size and
// copying it to the screen; and one value change made by a scroll bar, with the meter's repaint
// and the form's composition. Targets: every repaint and the value change under 16 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "controls/Quor_Meter.h"
#include "controls/Quor_ScaleGauge.h"
#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

using namespace quor;

std::unique_ptr<TForm> MakeForm(int W, int H) {
  UseHeadless();
  auto f = std::make_unique<TForm>(nullptr);
  f->SetClientWidth(W);
  f->SetClientHeight(H + 20);
  return f;
}

// A meter showing everything it can draw: band, short ticks, arc, caption, both needles.
TMeter* MakeMeter(TForm* F, int W, int H) {
  auto* m = new TMeter(F);
  m->SetParent(F);
  m->SetBounds(0, 0, W, H);
  m->SetMeterLayout(mlCirc270);
  m->SetMeterMaxValue(15);
  m->SetMeterNrTicks(5);
  m->SetThresholdHigh(12);
  m->SetThresholdLow(3);
  m->SetScaleBkVisible(true);
  m->SetScaleBkWidth(10);
  m->SetCaption("V");
  m->NeedleLayoutSec()->SetVisible(true);
  m->SetValueSec(4);
  m->SetValue(7);
  return m;
}

// What every repaint costs at least: a bitmap of the size, filled, copied to the control.
bench::TTimed FillAndCopy(TControl* C, TCanvas* Target) {
  return {nullptr, [C, Target] {
            TBitmap bmp(C->Width(), C->Height());
            bmp.Canvas()->Brush()->SetColor(clWhite);
            bmp.Canvas()->FillRect(Rect(0, 0, C->Width(), C->Height()));
            Target->Draw(0, 0, &bmp);
          }};
}

void BM_MeterRepaint(benchmark::State& State) {
  const int w = int(State.range(0)), h = int(State.range(1));
  auto f = MakeForm(w, h);
  TMeter* m = MakeMeter(f.get(), w, h);
  f->Show();
  Application().ProcessMessages();
  bool flip = true;  // the first call changes the colour, so it repaints
  const bench::TTimed ours{nullptr, [&] {
                             flip = !flip;
                             m->SetColorBakG(flip ? clWhite : clCream);  // repaints at once
                           }};
  TBitmap target(w, h);
  bench::ReportRatio(State, ours, FillAndCopy(m, target.Canvas()));
}
BENCHMARK(BM_MeterRepaint)->Iterations(1)->Args({297, 209})->Args({1024, 768})->Unit(benchmark::kMillisecond);

void BM_GaugeRepaint(benchmark::State& State) {
  const int w = int(State.range(0)), h = int(State.range(1));
  auto f = MakeForm(w, h);
  auto* g = new TScaleGauge(f.get());
  g->SetParent(f.get());
  g->SetBounds(0, 0, w, h);
  g->SetBackground(gbVertMidBand);
  g->SetShortTicks(true);
  g->SetCaption("Flow");
  g->SetIndexMode(gimBand);
  g->SetValue(4);
  f->Show();
  Application().ProcessMessages();
  bool flip = true;  // the first call changes the colour, so it repaints
  const bench::TTimed ours{nullptr, [&] {
                             flip = !flip;
                             g->SetColorBg2(flip ? clWhite : clCream);
                           }};
  TBitmap target(w, h);
  bench::ReportRatio(State, ours, FillAndCopy(g, target.Canvas()));
}
BENCHMARK(BM_GaugeRepaint)->Iterations(1)->Args({300, 75})->Args({1920, 200})->Unit(benchmark::kMillisecond);

// A scroll bar step moves the needle; the form then composes its picture.
void BM_ValueByScrollBar(benchmark::State& State) {
  auto f = MakeForm(297, 209);
  TMeter* m = MakeMeter(f.get(), 297, 209);
  auto* bar = new TScrollBar(f.get());
  bar->SetParent(f.get());
  bar->SetBounds(0, 209, 297, 17);
  bar->SetParams(0, 0, 150);
  bar->OnChange = [m, bar](TObject*) { m->SetValue(bar->Position() / 10.0); };
  f->Show();
  Application().ProcessMessages();
  int pos = 0;
  for (auto _ : State) {
    pos = (pos + 7) % 151;
    bar->SetPosition(pos);
    f->UpdateNow();
  }
}
BENCHMARK(BM_ValueByScrollBar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
