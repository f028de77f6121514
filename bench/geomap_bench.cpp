// Repaints of the map control at 1024 x 768 over a 3-megapixel map: a reduced view served from
// the cache, an enlarged one stretched from the map, the first paint after a zoom (which builds
// the cache), 20,000 landmarks with captions, 10^6 landmarks sampled (repainted in place and
// while panning), and one pan step. Each beside the platform's stretch of the same window alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "geo/Quor_geomap.h"
#include "platform/graphics/Graphics.h"

namespace {

using namespace quor;
using bench::ReportRatio;

constexpr int kW = 1024, kH = 768;
constexpr int kMapW = 2000, kMapH = 1500;

// An equirectangular map of bands of colour over latitudes 40..50 and longitudes 0..20.
std::unique_ptr<TGeoMap> MakeMap(double Magnification) {
  auto m = std::make_unique<TGeoMap>(nullptr);
  m->SetBounds(0, 0, kW, kH);
  m->CreateEmptyMapInMemory(40, 0, 50, 20, 1, 1, kMapW, kMapH, false,
                            [](TObject*, TCanvas* C, double, double, double, double, int W, int H) {
                              for (int i = 0; i < 16; ++i) {
                                C->Brush()->SetColor(TColor(0x102030 * (i + 1) & 0xFFFFFF));
                                C->FillRect(Rect(i * W / 16, 0, (i + 1) * W / 16, H));
                              }
                            });
  m->SetMagnification(Magnification);
  m->SetTopLeft({100, 100});
  return m;
}

// The platform alone: the map window stretched onto a bitmap of the control's size.
bench::TTimed StretchAlone(TGeoMap& m, TBitmap& Dest) {
  return {nullptr, [&m, &Dest] {
            const double mag = m.Magnification();
            const TPoint tl = m.TopLeft();
            Dest.Canvas()->SetStretchBltMode(sbmHalftone);
            Dest.Canvas()->CopyRect(Rect(0, 0, kW, kH), m.MapBitmap()->Canvas(),
                                    Rect(tl.X, tl.Y, tl.X + int(kW / mag), tl.Y + int(kH / mag)));
          }};
}

void BM_RepaintReducedCached(benchmark::State& state) {
  auto m = MakeMap(0.4);
  m->ConstructInternalMapImg();  // the cache is built once
  TBitmap dest(kW, kH);
  ReportRatio(state, {nullptr, [&] { m->ConstructInternalMapImg(); }}, StretchAlone(*m, dest));
}
BENCHMARK(BM_RepaintReducedCached)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RepaintEnlarged(benchmark::State& state) {
  auto m = MakeMap(2.0);
  TBitmap dest(kW, kH);
  ReportRatio(state, {nullptr, [&] { m->ConstructInternalMapImg(); }}, StretchAlone(*m, dest));
}
BENCHMARK(BM_RepaintEnlarged)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each paint follows a zoom, so each builds the cache anew.
void BM_FirstPaintAfterZoom(benchmark::State& state) {
  auto m = MakeMap(0.4);
  TBitmap dest(kW, kH);
  bool flip = false;
  ReportRatio(state,
              {nullptr,
               [&] {
                 flip = !flip;
                 m->SetMagnification(flip ? 0.41 : 0.4);
                 m->ConstructInternalMapImg();
               }},
              StretchAlone(*m, dest));
}
BENCHMARK(BM_FirstPaintAfterZoom)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LandMarksWithCaptions(benchmark::State& state) {
  auto m = MakeMap(0.4);
  for (int i = 0; i < 20000; ++i)
    m->AddLandMark(40 + 10.0 * (i % 200) / 200, 20.0 * (i / 200) / 100, 0, "P" + std::to_string(i),
                   8, clBlack);
  TBitmap dest(kW, kH);
  ReportRatio(state, {nullptr, [&] { m->ConstructInternalMapImg(); }}, StretchAlone(*m, dest), 5);
}
BENCHMARK(BM_LandMarksWithCaptions)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MillionLandMarksSampled(benchmark::State& state) {
  auto m = MakeMap(0.4);
  for (int i = 0; i < 1000000; ++i)
    m->AddLandMark(40 + 10.0 * (i % 1000) / 1000, 20.0 * (i / 1000) / 1000, 0);
  TBitmap dest(kW, kH);
  ReportRatio(state, {nullptr, [&] { m->ConstructInternalMapImg(); }}, StretchAlone(*m, dest), 5);
}
BENCHMARK(BM_MillionLandMarksSampled)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same, each paint a pixel further: the window moves, so every paint counts the landmarks
// inside it anew.
void BM_MillionLandMarksSampledPanning(benchmark::State& state) {
  auto m = MakeMap(0.4);
  for (int i = 0; i < 1000000; ++i)
    m->AddLandMark(40 + 10.0 * (i % 1000) / 1000, 20.0 * (i / 1000) / 1000, 0);
  TBitmap dest(kW, kH);
  int step = 0;
  ReportRatio(state,
              {nullptr,
               [&] {
                 step = (step + 1) % 50;
                 m->SetTopLeft({100 + step, 100});
                 m->ConstructInternalMapImg();
               }},
              StretchAlone(*m, dest), 5);
}
BENCHMARK(BM_MillionLandMarksSampledPanning)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PanStep(benchmark::State& state) {
  auto m = MakeMap(1.0);
  TBitmap dest(kW, kH);
  int step = 0;
  ReportRatio(state,
              {nullptr,
               [&] {
                 step = (step + 1) % 50;
                 m->SetTopLeft({100 + step * 4, 100 + step * 3});
                 m->ConstructInternalMapImg();
               }},
              StretchAlone(*m, dest));
}
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
