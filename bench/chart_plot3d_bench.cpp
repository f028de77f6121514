// The surface plot at 1024 x 768: one whole frame (cube, cells, axes, border) for grids of 40²,
// 200² and 1000² nodes against a plain loop that fills the same projected quads in the same
// colours on the same canvas; one rotation step by mouse on 200²; and the cell hit test on
// 1000² against a plain scan of the same stored node positions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "chart/Quor_plot3d.h"
#include "platform/backend/Headless.h"

namespace {

using namespace quor;

constexpr int kW = 1024, kH = 768;

std::unique_ptr<TPlot3D> MakePlot(int N) {
  UseHeadless();
  auto p = std::make_unique<TPlot3D>(nullptr);
  p->SetSuppressPaint(true);
  p->SetBounds(0, 0, kW, kH);
  p->GridMat()->Resize(N, N);
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) {
      const double x = 6.0 * i / N - 3, y = 6.0 * j / N - 3;
      p->GridMat()->SetVal(i, j, std::exp(-(x * x + y * y) / 2) - 0.3 * std::sin(x));
    }
  p->SetColorScaleLow(-0.5);
  p->SetColorScaleHigh(1);
  p->SetSuppressPaint(false);
  return p;
}

// The quads and colours of the last frame, in its drawing order.
struct TQuads {
  std::vector<TPoint> Points;
  std::vector<TColor> Colors;
};

TQuads Capture(TPlot3D& P) {
  TQuads q;
  P.OnBeforeRenderPolygon = [&](TObject*, TCanvas*, bool&, int, int, TQuad Quad, TColor& C) {
    q.Points.insert(q.Points.end(), Quad.begin(), Quad.end());
    q.Colors.push_back(C);
  };
  P.Repaint();
  P.OnBeforeRenderPolygon = nullptr;
  return q;
}

void BM_Frame(benchmark::State& state) {
  const int n = int(state.range(0));
  auto plot = MakePlot(n);
  const TQuads quads = Capture(*plot);
  TBitmap target;
  target.SetSize(kW, kH);
  TCanvas* c = target.Canvas();
  c->Pen()->SetColor(clBlack);
  quor::bench::TTimed ours{nullptr, [&] { plot->Repaint(); }};
  quor::bench::TTimed reference{nullptr, [&] {
    for (size_t k = 0; k < quads.Colors.size(); ++k) {
      c->Brush()->SetColor(quads.Colors[k]);
      c->Polygon(&quads.Points[4 * k], 4);
    }
  }};
  quor::bench::ReportRatio(state, ours, reference, 5, 0.05);
  state.counters["cells"] = double(quads.Colors.size());
}

// A drag step that turns the view by a few degrees, alternating between two pointer positions.
void BM_RotateStep(benchmark::State& state) {
  auto plot = MakePlot(200);
  plot->InputMouseMove({}, 500, 400);
  int x = 500;
  quor::bench::TTimed ours{nullptr, [&] {
    x = x == 500 ? 520 : 500;
    plot->InputMouseMove({ssLeft}, x, 400);
  }};
  quor::bench::TTimed frame{nullptr, [&] { plot->Repaint(); }};
  quor::bench::ReportRatio(state, ours, frame, 5, 0.05);
  state.counters["under_16ms"] = state.counters["ours_ms"] < 16;
}

// Pointer positions across the surface, some off it.
void BM_CellHitTest(benchmark::State& state) {
  auto plot = MakePlot(1000);
  const TIntMatrix* nx = plot->NodeScreenX();
  const TIntMatrix* ny = plot->NodeScreenY();
  const int points[][2] = {{512, 384}, {300, 500}, {700, 300}, {20, 20}, {600, 600}};
  int k = 0, cx = 0, cy = 0;
  quor::bench::TTimed ours{nullptr, [&] {
    const auto* p = points[k++ % 5];
    benchmark::DoNotOptimize(plot->CellAt(p[0], p[1], cx, cy));
  }};
  // Reads every cell's four corners and keeps those whose box holds the pointer.
  quor::bench::TTimed reference{nullptr, [&] {
    const auto* p = points[k++ % 5];
    int hits = 0;
    for (int i = 1; i < 1000; ++i) {
      const int* x0 = nx->Mat[size_t(i) - 1].data();
      const int* x1 = nx->Mat[size_t(i)].data();
      const int* y0 = ny->Mat[size_t(i) - 1].data();
      const int* y1 = ny->Mat[size_t(i)].data();
      for (int j = 1; j < 1000; ++j) {
        const int lx = std::min({x0[j - 1], x0[j], x1[j], x1[j - 1]});
        const int hx = std::max({x0[j - 1], x0[j], x1[j], x1[j - 1]});
        const int ly = std::min({y0[j - 1], y0[j], y1[j], y1[j - 1]});
        const int hy = std::max({y0[j - 1], y0[j], y1[j], y1[j - 1]});
        hits += p[0] >= lx && p[0] <= hx && p[1] >= ly && p[1] <= hy;
      }
    }
    benchmark::DoNotOptimize(hits);
  }};
  quor::bench::ReportRatio(state, ours, reference, 5, 0.05);
  state.counters["under_5ms"] = state.counters["ours_ms"] < 5;
}

BENCHMARK(BM_Frame)->Arg(40)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RotateStep)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CellHitTest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
