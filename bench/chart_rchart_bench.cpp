// The chart's hot paths: repainting a 1920x1080 chart holding a million-point line (move-to and
// line-to items of a seeded Gaussian random walk spanning 10-90% of the height) against cairo
// drawing the same polyline without anti-aliasing; repainting 100,000 marks against cairo
// filling the same squares; adding a million marks (linear in n); one mouse-pan step of a chart
// with 100,000 items; and the store's memory per item. cairo is loaded at run time, so the
// benchmark builds without its headers; without the library the ratios are skipped.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "chart/Quor_rchart.h"
#include "platform/backend/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace {

using namespace quor;

constexpr int kW = 1920, kH = 1080;

// The random walk: x = 0 .. n-1, y rescaled into 10 .. 90.
const std::vector<double>& Walk() {
  static const std::vector<double> v = [] {
    std::mt19937 rng(42);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> w(1000000);
    double y = 0;
    for (double& i : w) i = y += step(rng);
    const auto [lo, hi] = std::minmax_element(w.begin(), w.end());
    const double a = *lo, s = 80 / (*hi - *lo);
    for (double& i : w) i = 10 + (i - a) * s;
    return w;
  }();
  return v;
}

// A chart filling 1920 x 1080 with its plot area, y 0 .. 100 over the full height.
std::unique_ptr<TRChart> MakeChart() {
  UseHeadless();
  auto c = std::make_unique<TRChart>(nullptr);
  c->SetMarginLeft(0);
  c->SetMarginRight(0);
  c->SetMarginTop(0);
  c->SetMarginBottom(0);
  c->SetBounds(0, 0, kW + 1, kH + 1);
  c->SetRange(1, 0, 0, double(Walk().size() - 1), 100);
  c->SetAllocSize(1000000);
  return c;
}

void AddWalk(TRChart& C) {
  const std::vector<double>& w = Walk();
  C.AddMoveTo(0, w[0]);
  for (size_t i = 1; i < w.size(); ++i) C.AddLineTo(double(i), w[i]);
}

// The plot area's pass: background, then every item.
void Repaint(TRChart& C) {
  C.DrawChartArea(C.PlotImage()->Canvas(), 0, 0);
  C.DrawChartItems(C.PlotImage(), 0, 0, true, false);
}

// The few cairo calls needed, looked up in the shared library.
struct TCairo {
  void* lib = nullptr;
  void* (*image_surface_create)(int, int, int) = nullptr;
  void* (*create)(void*) = nullptr;
  void (*destroy)(void*) = nullptr;
  void (*surface_destroy)(void*) = nullptr;
  void (*surface_flush)(void*) = nullptr;
  void (*set_antialias)(void*, int) = nullptr;
  void (*set_source_rgb)(void*, double, double, double) = nullptr;
  void (*set_line_width)(void*, double) = nullptr;
  void (*paint)(void*) = nullptr;
  void (*move_to)(void*, double, double) = nullptr;
  void (*line_to)(void*, double, double) = nullptr;
  void (*stroke)(void*) = nullptr;
  void (*rectangle)(void*, double, double, double, double) = nullptr;
  void (*fill)(void*) = nullptr;

  static const TCairo& Get() {
    static const TCairo c = [] {
      TCairo t;
      t.lib = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
      if (t.lib == nullptr) return t;
      auto sym = [&t](auto& F, const char* Name) {
        F = reinterpret_cast<std::remove_reference_t<decltype(F)>>(dlsym(t.lib, Name));
      };
      sym(t.image_surface_create, "cairo_image_surface_create");
      sym(t.create, "cairo_create");
      sym(t.destroy, "cairo_destroy");
      sym(t.surface_destroy, "cairo_surface_destroy");
      sym(t.surface_flush, "cairo_surface_flush");
      sym(t.set_antialias, "cairo_set_antialias");
      sym(t.set_source_rgb, "cairo_set_source_rgb");
      sym(t.set_line_width, "cairo_set_line_width");
      sym(t.paint, "cairo_paint");
      sym(t.move_to, "cairo_move_to");
      sym(t.line_to, "cairo_line_to");
      sym(t.stroke, "cairo_stroke");
      sym(t.rectangle, "cairo_rectangle");
      sym(t.fill, "cairo_fill");
      if (t.fill == nullptr) t.lib = nullptr;
      return t;
    }();
    return c;
  }
};

constexpr int kCairoRGB24 = 1, kCairoAntialiasNone = 1;

// A white 1920 x 1080 cairo picture drawn by Scene on every Run.
class TCairoScene {
 public:
  explicit TCairoScene(std::function<void(const TCairo&, void*)> Scene) : scene_(std::move(Scene)) {
    const TCairo& k = TCairo::Get();
    surface_ = k.image_surface_create(kCairoRGB24, kW + 1, kH + 1);
    cr_ = k.create(surface_);
    k.set_antialias(cr_, kCairoAntialiasNone);
  }
  ~TCairoScene() {
    const TCairo& k = TCairo::Get();
    k.destroy(cr_);
    k.surface_destroy(surface_);
  }
  void Run() {
    const TCairo& k = TCairo::Get();
    k.set_source_rgb(cr_, 1, 1, 1);
    k.paint(cr_);
    scene_(k, cr_);
    k.surface_flush(surface_);
  }

 private:
  std::function<void(const TCairo&, void*)> scene_;
  void* surface_ = nullptr;
  void* cr_ = nullptr;
};

// The chart's own pixel positions, so that both draw the same polyline.
std::vector<TPoint> WalkPixels(TRChart& C) {
  std::vector<TPoint> p(Walk().size());
  for (size_t i = 0; i < p.size(); ++i) C.DataToPixel(1, double(i), Walk()[i], p[i].X, p[i].Y);
  return p;
}

void BM_RepaintMillionPointLine(benchmark::State& state) {
  if (TCairo::Get().lib == nullptr) return state.SkipWithError("libcairo.so.2 not found");
  auto chart = MakeChart();
  AddWalk(*chart);
  const std::vector<TPoint> px = WalkPixels(*chart);
  TCairoScene cairo([&px](const TCairo& K, void* Cr) {
    K.set_line_width(Cr, 1);
    K.set_source_rgb(Cr, 0, 0, 0);
    K.move_to(Cr, px[0].X + 0.5, px[0].Y + 0.5);
    for (size_t i = 1; i < px.size(); ++i) K.line_to(Cr, px[i].X + 0.5, px[i].Y + 0.5);
    K.stroke(Cr);
  });
  quor::bench::ReportRatio(state, {nullptr, [&] { Repaint(*chart); }}, {nullptr, [&] { cairo.Run(); }});
}
BENCHMARK(BM_RepaintMillionPointLine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RepaintHundredThousandMarks(benchmark::State& state) {
  if (TCairo::Get().lib == nullptr) return state.SkipWithError("libcairo.so.2 not found");
  auto chart = MakeChart();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(0, 999999), y(0, 100);
  for (int i = 0; i < 100000; ++i) chart->AddMark(x(rng), y(rng), 9);  // 7 x 7 filled squares
  std::vector<TPoint> px(100000);
  TChartItem it;
  for (int i = 0; i < 100000; ++i) {
    chart->GetItem(i, it);
    chart->DataToPixel(1, it.X, it.Y, px[i].X, px[i].Y);
  }
  TCairoScene cairo([&px](const TCairo& K, void* Cr) {
    K.set_source_rgb(Cr, 0, 0, 0);
    for (const TPoint& p : px) {
      K.rectangle(Cr, p.X - 3, p.Y - 3, 7, 7);
      K.fill(Cr);
    }
  });
  quor::bench::ReportRatio(state, {nullptr, [&] { Repaint(*chart); }}, {nullptr, [&] { cairo.Run(); }});
}
BENCHMARK(BM_RepaintHundredThousandMarks)->Unit(benchmark::kMillisecond)->Iterations(1);

double AddMarksSeconds(int N) {
  auto chart = MakeChart();
  chart->SetAllocSize(1000);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < N; ++i) chart->AddMark(i, i % 100, 1);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ten times the items may cost at most 12 times the time: "growth" is t(10n) / (10 t(n)).
void BM_AddMillionMarks(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> small, large;
    for (int r = 0; r < 5; ++r) {
      small.push_back(AddMarksSeconds(100000));
      large.push_back(AddMarksSeconds(1000000));
    }
    const double ts = quor::bench::Median(small), tl = quor::bench::Median(large);
    state.counters["ms_1M"] = tl * 1e3;
    state.counters["growth"] = tl / (10 * ts);
  }
}
BENCHMARK(BM_AddMillionMarks)->Unit(benchmark::kMillisecond)->Iterations(1);

// One pan step by the mouse, repaint included, on a shown headless form.
void BM_PanStepHundredThousandItems(benchmark::State& state) {
  THeadlessDriver& h = UseHeadless();
  TForm form(nullptr);
  form.SetClientWidth(1000);
  form.SetClientHeight(700);
  auto* c = new TRChart(&form);
  c->SetParent(&form);
  c->SetBounds(0, 0, 1000, 700);
  c->SetRange(1, 0, 0, 100000, 100);
  c->AddMoveTo(0, Walk()[0]);
  for (int i = 1; i < 100000; ++i) c->AddLineTo(i, Walk()[i * 10]);
  c->SetMouseAction(maPan);
  form.Show();
  Application().ProcessMessages();
  h.SimulateMouseDown(c, mbLeft, 500, 300);
  h.SimulateMouseMove(c, 500, 300, {ssLeft});
  int x = 500;
  std::vector<double> steps;
  for (auto _ : state) {
    for (int i = 0; i < 21; ++i) {
      x += i % 2 ? 3 : -3;
      const auto start = std::chrono::steady_clock::now();
      h.SimulateMouseMove(c, x, 300, {ssLeft});
      steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  h.SimulateMouseUp(c, mbLeft, x, 300);
  state.counters["step_ms"] = quor::bench::Median(steps) * 1e3;
  state.counters["under_16ms"] = quor::bench::Median(steps) < 0.016;
}
BENCHMARK(BM_PanStepHundredThousandItems)->Unit(benchmark::kMillisecond)->Iterations(1);

// Bytes the store holds per item, against the record's size.
void BM_MemoryPerItem(benchmark::State& state) {
  auto chart = MakeChart();
  chart->SetAllocSize(1000);
  for (auto _ : state)
    for (int i = 0; i < 1000000; ++i) chart->AddMark(i, 1, 1);
  const double per = double(chart->Capacity()) * sizeof(TChartItem) / chart->ItemCount();
  state.counters["bytes_per_item"] = per;
  state.counters["record_bytes"] = sizeof(TChartItem);
  state.counters["overhead"] = per / sizeof(TChartItem) - 1;
}
BENCHMARK(BM_MemoryPerItem)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
