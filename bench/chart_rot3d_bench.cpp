// The rotatable scatter plot's hot routines, each beside a plain reference doing the same work in
// the same program:
// - ShowItems of 10^4, 10^5 and 10^6 marks (the rebuild and its repaint of one-pixel dots); the
//   reference sums, scans and scales the same coordinates into integer arrays and sets the same
//   pixels straight into a bitmap. Linear growth shows as a steady ours_ms per item.
// - One frame of 10^5 filled-square marks at 1024 x 768 (target: under 16 ms); the reference
//   fills the same 7 x 7 squares through the canvas.
// - NearestItem over 10^6 entries (target: under 5 ms); the reference projects with 64-bit
//   integer divisions and keeps the nearest in a plain loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "chart/Quor_Rot3D.h"
#include "platform/backend/Headless.h"
#include "platform/core/Random.h"

namespace {

using namespace quor;

struct TCloud {
  std::vector<double> X, Y, Z;
};

TCloud MakeCloud(int N) {
  RandSeed = 12345;
  TCloud c;
  for (int i = 0; i < N; ++i) {
    c.X.push_back(Random() * 200);
    c.Y.push_back(Random() * 50 - 25);
    c.Z.push_back(Random() * 30 + c.X.back() * c.X.back() / 1400);
  }
  return c;
}

std::unique_ptr<TRot3D> MakePlot(const TCloud& C, int W, int H, uint8_t Mark) {
  UseHeadless();
  auto p = std::make_unique<TRot3D>(nullptr);
  p->SetBounds(0, 0, W, H);
  p->SetCentX(W / 2);
  p->SetCentY(H / 2);
  p->SetAllocSize(1000000);
  p->SetDataColor(clBlue);
  for (size_t i = 0; i < C.X.size(); ++i) p->PlaceMark(C.X[i], C.Y[i], C.Z[i], Mark);
  return p;
}

// The rebuild done plainly: mean, extent and scaled integer coordinates, then one pixel each.
class TPlainRebuild {
 public:
  TPlainRebuild(const TCloud& C, const TRot3D& Plot) : c_(C), bmp_(450, 300) {
    for (int r = 0; r < 2; ++r)
      for (int k = 0; k < 3; ++k) m_[r][k] = Plot.RotMat(r, k);
  }
  void Run() {
    const size_t n = c_.X.size();
    const std::vector<double>* axes[3] = {&c_.X, &c_.Y, &c_.Z};
    for (int a = 0; a < 3; ++a) {
      const std::vector<double>& v = *axes[a];
      double sum = 0, lo = v[0], hi = v[0];
      for (double x : v) {
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
      const double mean = sum / double(n), s = 1000 / (hi - lo);
      out_[a].resize(n);
      for (size_t i = 0; i < n; ++i) out_[a][i] = std::llrint((v[i] - mean) * s);
    }
    for (size_t i = 0; i < n; ++i) {
      const int64_t x =
          (out_[0][i] * m_[0][0] + out_[1][i] * m_[0][1] + out_[2][i] * m_[0][2]) / 5000 + 225;
      const int64_t y =
          (out_[0][i] * m_[1][0] + out_[1][i] * m_[1][1] + out_[2][i] * m_[1][2]) / 5000 + 150;
      if (x >= 0 && x < 450 && y >= 0 && y < 300) bmp_.ScanLine(int(y))[x] = 0xFF;
    }
    benchmark::DoNotOptimize(out_[0].data());
  }

 private:
  const TCloud& c_;
  std::vector<int64_t> out_[3];
  int m_[2][3];
  TBitmap bmp_;
};

void BM_ShowItems(benchmark::State& state) {
  const TCloud cloud = MakeCloud(int(state.range(0)));
  auto plot = MakePlot(cloud, 450, 300, 0);
  TPlainRebuild plain(cloud, *plot);
  bench::ReportRatio(state, {nullptr, [&] { plot->ShowItems(); }}, {nullptr, [&] { plain.Run(); }},
                     5, 0.05);
  state.counters["ns_per_item"] = state.counters["ours_ms"] * 1e6 / double(state.range(0));
}
BENCHMARK(BM_ShowItems)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_Frame100kMarks(benchmark::State& state) {
  const TCloud cloud = MakeCloud(100000);
  auto plot = MakePlot(cloud, 1024, 768, 9);
  plot->ShowItems();
  std::vector<TPoint> at;
  for (int e = 0; e < plot->DisplayListLength(); ++e) {
    int64_t x = 0, y = 0;
    plot->ProjectEntry(e, x, y);
    at.push_back(Point(int(x), int(y)));
  }
  bool flip = false;
  TBitmap bmp(1024, 768);
  TCanvas* c = bmp.Canvas();
  auto frame = [&] {
    flip = !flip;
    plot->SetViewAngles(110, 150, flip ? 210.001 : 210.002);  // always a new view: one frame
  };
  auto plain = [&] {
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 1024, 768));
    c->Brush()->SetColor(clBlue);
    for (const TPoint& p : at) c->FillRect(Rect(p.X - 3, p.Y - 3, p.X + 4, p.Y + 4));
  };
  bench::ReportRatio(state, {nullptr, frame}, {nullptr, plain}, 7, 0.1);
}
BENCHMARK(BM_Frame100kMarks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NearestItem1M(benchmark::State& state) {
  const TCloud cloud = MakeCloud(1000000);
  auto plot = MakePlot(cloud, 450, 300, 0);
  plot->ShowItems();
  std::vector<int64_t> xs, ys, zs;
  for (int e = 0; e < plot->DisplayListLength(); ++e) {
    const TRot3DEntry d = plot->DisplayEntry(e);
    xs.push_back(d.X);
    ys.push_back(d.Y);
    zs.push_back(d.Z);
  }
  int m[2][3];
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) m[r][k] = plot->RotMat(r, k);
  const int D = plot->ViewDistance();
  int found = 0;
  auto ours = [&] {
    double dist = 0;
    found = plot->NearestItem(200, 120, 5, dist);
    benchmark::DoNotOptimize(found);
  };
  auto plain = [&] {
    double best = 1.7e308;
    int hit = -1;
    for (size_t e = 0; e < xs.size(); ++e) {
      const int64_t px = (xs[e] * m[0][0] + ys[e] * m[0][1] + zs[e] * m[0][2]) / D + 225;
      const int64_t py = (xs[e] * m[1][0] + ys[e] * m[1][1] + zs[e] * m[1][2]) / D + 150;
      const double dx = double(px - 200), dy = double(py - 120), d2 = dx * dx + dy * dy;
      if (d2 < best) {
        best = d2;
        hit = int(e);
      }
    }
    benchmark::DoNotOptimize(hit);
  };
  bench::ReportRatio(state, {nullptr, ours}, {nullptr, plain}, 7, 0.05);
}
BENCHMARK(BM_NearestItem1M)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
