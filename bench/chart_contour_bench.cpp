// The contour plot's rendering of a 500 x 500 pivot grid into a 1024 x 768 plot area, one
// benchmark per plot mode, the surface invalidated before every render. The plot samples and
// renders in one pass; the pivot function only reads a precomputed table, and the sampling's
// share is timed apart through the plot's progress reports (its first report of the cells ends
// the sampling) and left out of "render_ms". The reference fills the same number of solid
// rectangles on the same area through the canvas: the 2495 x 2495 sub-cells of the
// interpolated surface, or one rectangle per pivot block or per cell in the other modes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "chart/Quor_contour.h"
#include "platform/backend/Headless.h"

namespace {

using namespace quor;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1024, kH = 768, kPivots = 500;

// z = sin x cos y over -5.2 .. 5.2, by pivot, sampled once.
const std::vector<double>& Table() {
  static const std::vector<double> t = [] {
    std::vector<double> v(size_t(kPivots) * kPivots);
    for (int i = 0; i < kPivots; ++i)
      for (int j = 0; j < kPivots; ++j)
        v[size_t(i) * kPivots + j] = std::sin(-5.2 + 10.4 * i / (kPivots - 1)) *
                                     std::cos(-5.2 + 10.4 * j / (kPivots - 1));
    return v;
  }();
  return t;
}

// A plot whose plot-area image is exactly 1024 x 768, the rendering timed in its parts.
class TTimedPlot {
 public:
  explicit TTimedPlot(TContourPlotMode Mode) {
    UseHeadless();
    plot_ = std::make_unique<TContourPlot>(nullptr);
    plot_->SetMarginLeft(0);
    plot_->SetMarginRight(0);
    plot_->SetMarginTop(0);
    plot_->SetMarginBottom(0);
    plot_->SetShadowWidth(0);
    plot_->SetBounds(0, 0, kW - 1, kH - 1);
    plot_->SetNumPivotsX(kPivots);
    plot_->SetNumPivotsY(kPivots);
    plot_->SetPlotMode(Mode);
    plot_->OnEstimateZVal = [](TObject*, double, double, int i, int j, double& z, uint8_t&) {
      z = Table()[size_t(i - 1) * kPivots + size_t(j - 1)];
    };
    plot_->OnProgress = [this](TObject*, int) {
      if (++reports_ == kPivots + 1) sampled_ = Clock::now();
    };
  }

  // Background and surface, as a paint after an invalidation does.
  void Render() {
    plot_->Recalc();  // no window: only invalidates
    reports_ = 0;
    const auto start = Clock::now();
    TCustomRChart& core = *plot_;
    core.DrawChartArea(core.PlotImage()->Canvas(), 0, 0);
    const auto area = Clock::now();
    core.DrawChartItems(core.PlotImage(), 0, 0, false, false);
    const auto end = Clock::now();
    sample_s_.push_back(std::chrono::duration<double>(sampled_ - area).count());
    render_s_.push_back(std::chrono::duration<double>((area - start) + (end - sampled_)).count());
  }
  TBitmap* Image() { return plot_->PlotImage(); }
  // Median times in milliseconds since the last call.
  double TakeSampleMs() { return Take(sample_s_); }
  double TakeRenderMs() { return Take(render_s_); }

 private:
  static double Take(std::vector<double>& V) {
    const double m = V.empty() ? 0 : quor::bench::Median(V) * 1e3;
    V.clear();
    return m;
  }
  std::unique_ptr<TContourPlot> plot_;
  int reports_ = 0;
  Clock::time_point sampled_;
  std::vector<double> sample_s_, render_s_;
};

// N x N solid rectangles tiling the image, each through the canvas, in the plot's order.
void FillGrid(TBitmap* B, int N) {
  TCanvas* C = B->Canvas();
  C->Brush()->SetStyle(bsSolid);
  for (int i = 0; i < N; ++i) {
    const int x0 = i * kW / N, x1 = (i + 1) * kW / N + 1;
    for (int j = 0; j < N; ++j) {
      C->Brush()->SetColor(TColor((i * 7 + j * 13) & 0xFFFFFF));
      C->FillRect(Rect(x0, kH - (j + 1) * kH / N - 1, x1, kH - j * kH / N));
    }
  }
}

double FillSeconds(TBitmap* B, int N) {
  const auto start = Clock::now();
  FillGrid(B, N);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Plot and reference in turn, the order alternating, over seven rounds after a warm-up; the
// ratio is reference time / render time (sampling left out).
void RunMode(benchmark::State& state, TContourPlotMode Mode, int ReferenceCells) {
  TTimedPlot plot(Mode);
  TBitmap reference;
  reference.SetWidth(kW);
  reference.SetHeight(kH);
  for (auto _ : state) {
    plot.Render();
    FillSeconds(&reference, ReferenceCells);
    plot.TakeRenderMs();
    plot.TakeSampleMs();
    std::vector<double> ratio, render, sample, ref;
    for (int r = 0; r < 7; ++r) {
      double b = 0;
      if (r % 2) b = FillSeconds(&reference, ReferenceCells);
      plot.Render();
      if (r % 2 == 0) b = FillSeconds(&reference, ReferenceCells);
      render.push_back(plot.TakeRenderMs());
      sample.push_back(plot.TakeSampleMs());
      ref.push_back(b * 1e3);
      ratio.push_back(ref.back() / render.back());
    }
    state.counters["ratio"] = quor::bench::Median(ratio);
    state.counters["render_ms"] = quor::bench::Median(render);
    state.counters["sample_ms"] = quor::bench::Median(sample);
    state.counters["ref_ms"] = quor::bench::Median(ref);
    state.counters["under_30ms"] = quor::bench::Median(render) < 30;
  }
}

void BM_ContourColorSurface(benchmark::State& state) {
  RunMode(state, cpmColorSurface, 5 * (kPivots - 1));
}
void BM_ContourColorSurfNoIp(benchmark::State& state) {
  RunMode(state, cpmColorSurfNoIp, kPivots);
}
void BM_ContourDots(benchmark::State& state) { RunMode(state, cpmDots, kPivots - 1); }
void BM_ContourMonoDots(benchmark::State& state) { RunMode(state, cpmMonoDots, kPivots - 1); }

BENCHMARK(BM_ContourColorSurface)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ContourColorSurfNoIp)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ContourDots)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ContourMonoDots)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
