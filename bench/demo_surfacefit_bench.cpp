// The surface-fit demo's recalculation with the repaint of the form, at the default resolution
// 30 (one frame is 16 ms) and at the highest, 250 (target 250 ms), against the neighbour
// estimates of the grid alone as the reference.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"

#include "../demos/surfacefit_demo/mainfrm.cpp"

namespace {

using namespace quor;

void BM_SurfaceFitRecalc(benchmark::State& state) {
  UseHeadless();
  auto f = std::make_unique<surfacefit_demo::TFrmDataVis>(nullptr);
  f->Show();
  Application().ProcessMessages();
  const int R = static_cast<int>(state.range(0));
  f->NIOResol->SetTextUnchecked(std::to_string(R));
  f->BButExecuteClick(nullptr);
  f->UpdateNow();
  TDataTable* t = f->TEData->DataTable();
  const int n = t->NrOfRows();
  TMatrix d(nullptr);
  d.Resize(2, n);
  TVector z(nullptr), q(nullptr);
  z.Resize(n);
  q.Resize(2);
  for (int r = 1; r <= n; ++r) {
    d.SetVal(1, r, t->Elem(1, r));
    d.SetVal(2, r, t->Elem(2, r));
    z.SetVal(r, t->Elem(3, r));
  }
  double sink = 0;
  bench::ReportRatio(state, {nullptr, [&] {
                               f->BButExecuteClick(nullptr);
                               f->UpdateNow();
                             }},
                     {nullptr, [&] {
                        for (int i = 1; i <= R; ++i)
                          for (int j = 1; j <= R; ++j) {
                            q.SetVal(1, i);
                            q.SetVal(2, j);
                            double e = 0, md = 0;
                            EstimateByKNN(&d, &z, 5, kwmGauss, 1.5, &q, e, md);
                            sink += e;
                          }
                      }},
                     5, 0.0);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_SurfaceFitRecalc)->Arg(30)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
