// The Fourier synthesis and spectrum demos at the largest settings their controls allow: one
// recalculation (transform and chart rebuild) plus the repaint of the whole form, against the
// fast Fourier transform alone at the same size as the reference. One frame is 16 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"

#include "../demos/spectrum_demo/mainfrm.cpp"
#include "../demos/synthesis_demo/umainfrm.cpp"

namespace {

using namespace quor;

template <class T>
std::unique_ptr<T> ShowForm() {
  UseHeadless();
  auto f = std::make_unique<T>(nullptr);
  f->Show();
  Application().ProcessMessages();
  return f;
}

// Every bar at its end: all 15 coefficients at full size.
void BM_SynthesisFullScale(benchmark::State& state) {
  auto f = ShowForm<synthesis_demo::TForm1>();
  for (TScrollBar* b : f->ScrollBar) b->SetPosition(-100);
  TFastFourier ref(nullptr);
  ref.SetSpectrumSize(256);
  bench::ReportRatio(state, {nullptr, [&] {
                               f->ScrollBar8Change(nullptr);
                               f->UpdateNow();
                             }},
                     {nullptr, [&] {
                        ref.Clear();
                        for (int k = 1; k <= 8; ++k) ref.SetRealSpec(k, 256);
                        ref.InverseTransform();
                      }});
}
BENCHMARK(BM_SynthesisFullScale)->Unit(benchmark::kMillisecond)->Iterations(1);

// Full noise, the highest first frequency, the Blackman-Nuttall window and the power spectrum
// on a logarithmic axis.
void BM_SpectrumFullScale(benchmark::State& state) {
  auto f = ShowForm<spectrum_demo::TForm1>();
  f->ScrollBar1->SetPosition(0);
  f->SBFreq1->SetPosition(0);
  f->CBoxWind->SetItemIndex(fwBlkmNuttall);
  f->CBoxWindChange(nullptr);
  f->RGSpecType->SetItemIndex(1);
  f->RGSpecTypeClick(nullptr);
  f->CBLogY->SetChecked(true);
  TFastFourier ref(nullptr);
  ref.SetSpectrumSize(512);
  ref.SetWeightingWindow(fwBlkmNuttall);
  bench::ReportRatio(state, {nullptr, [&] {
                               f->Recompute();
                               f->UpdateNow();
                             }},
                     {nullptr, [&] {
                        ref.ClearImag();
                        for (int i = 1; i <= 512; ++i) ref.SetRealSpec(i, std::sin(0.075 * i));
                        ref.Transform();
                      }});
}
BENCHMARK(BM_SpectrumFullScale)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
