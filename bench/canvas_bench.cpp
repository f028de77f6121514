// Throughput of the canvas rasteriser on a 1920x1080 bitmap: lines, filled rectangles, polygons
// and text, and the two chart workloads (a million-point random-walk polyline, 100,000 tiny filled
// rectangles), drawn also with cairo, anti-aliasing off, for an interleaved median speed ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "platform/graphics/Graphics.h"

#ifdef QUOR_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

using namespace quor;

// Times canvas calls on an in-memory bitmap that is never cleared between iterations, so later
// passes paint over earlier ones. The small-shape benchmarks mostly work out their coordinates
// ahead of the loop and cycle through them, which keeps random number generation out of the
// timing. The two large scenes live in function-local statics, built on first use and then shared
// by our drawing functions, the cairo ones and the item counts. With cairo available, the last
// benchmark hands both engines' versions of a scene to ReportRatio, which does its own timing.
constexpr int kW = 1920, kH = 1080;

struct TRectItem {
  int X, Y, W, H;
  TColor Color;
};

// The reference scenes, the same for every engine: a seeded Gaussian random walk rescaled to
// span 10-90% of the height, x across the full width.
const std::vector<TPoint>& RandomWalk() {
  static const std::vector<TPoint> points = [] {
    std::mt19937 rng(42);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<double> v(1000000);
    double y = 0;
    // Stores the running sum, not the single step: y accumulates and each element receives its
    // value so far.
    for (double& i : v) i = y += step(rng);
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    // Maps the lowest value to 107.9 and the highest to 107.9 + 863.2 = 971.1, which round to rows
    // 108 and 971. The walk therefore stays inside the bitmap whatever its raw range.
    const double scale = 0.8 * (kH - 1) / (*hi - *lo), base = 0.1 * (kH - 1);
    std::vector<TPoint> p(v.size());
    // Point 0 lands on x = 0 and the last point on x = 1919. The integer division keeps about 521
    // consecutive points in one column, so nearly all segments are vertical or a single pixel
    // long.
    for (size_t i = 0; i < p.size(); ++i)
      p[i] = Point(int(int64_t(i) * (kW - 1) / int64_t(p.size() - 1)),
                   int(std::lround(base + (v[i] - *lo) * scale)));
    return p;
  }();
  return points;
}

const std::vector<TRectItem>& TinyRects() {
  static const std::vector<TRectItem> rects = [] {
    std::mt19937 rng(7);
    // The largest corner, 1915, plus the largest side, 4, gives 1919, so no rectangle crosses the
    // right edge; the same holds for the height with 1075 + 4 = 1079.
    std::uniform_int_distribution<int> x(0, kW - 5), y(0, kH - 5), s(1, 4), c(0, 0xFFFFFF);
    std::vector<TRectItem> r(100000);
    // A braced list is evaluated left to right, so the generator's values go to X, Y, W, H and
    // Color in that fixed order and the scene is reproducible.
    for (TRectItem& i : r) i = {x(rng), y(rng), s(rng), s(rng), c(rng)};
    return r;
  }();
  return rects;
}

// The two reference scenes drawn by our canvas.
void DrawWalk(TCanvas* C) { C->Polyline(RandomWalk()); }

// Sets the brush colour before every fill, so the cost of a colour change is part of what is
// measured, as it is in CairoRects.
void DrawRects(TCanvas* C) {
  for (const TRectItem& i : TinyRects()) {
    C->Brush()->SetColor(i.Color);
    C->FillRect(Rect(i.X, i.Y, i.X + i.W, i.Y + i.H));
  }
}

void BM_Lines(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  std::mt19937 rng(1);
  // Starts lie inside the bitmap, but an offset can carry the end outside it: x = 10 with d = -100
  // ends at -90. Clipping is thus part of the work.
  std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1), d(-100, 100);
  std::vector<int> coords(4 * 4096);
  for (size_t i = 0; i < coords.size(); i += 4)
    coords[i] = x(rng), coords[i + 1] = y(rng), coords[i + 2] = d(rng), coords[i + 3] = d(rng);
  size_t i = 0;
  for (auto _ : state) {
    c->MoveTo(coords[i], coords[i + 1]);
    c->LineTo(coords[i] + coords[i + 2], coords[i + 1] + coords[i + 3]);
    // Steps by whole groups of four; the size is a multiple of four, so the index wraps exactly
    // onto the first line's x.
    i = (i + 4) % coords.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("lines of up to 100 px");
}
BENCHMARK(BM_Lines);

void BM_FilledRectangles(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  std::mt19937 rng(2);
  // The farthest corner is 1860 + 50 = 1910 across and 1020 + 50 = 1070 down, so every rectangle
  // lies wholly inside.
  std::uniform_int_distribution<int> x(0, kW - 60), y(0, kH - 60), s(5, 50);
  std::vector<int> v(4 * 4096);
  for (size_t i = 0; i < v.size(); i += 4) v[i] = x(rng), v[i + 1] = y(rng), v[i + 2] = s(rng), v[i + 3] = s(rng);
  c->Brush()->SetColor(clSkyBlue);
  size_t i = 0;
  for (auto _ : state) {
    c->Rectangle(v[i], v[i + 1], v[i] + v[i + 2], v[i + 1] + v[i + 3]);
    i = (i + 4) % v.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("outlined and filled, 5 to 50 px");
}
BENCHMARK(BM_FilledRectangles);

void BM_Polygons(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  std::mt19937 rng(3);
  // Centres keep 50 px from the edges and vertices stray at most 40 from them, so no vertex comes
  // nearer than 10 px to the border. The vertices are in random order, so outlines may cross
  // themselves.
  std::uniform_int_distribution<int> x(50, kW - 50), y(50, kH - 50), d(-40, 40);
  std::vector<TPoint> pts(5 * 1024);
  for (size_t i = 0; i < pts.size(); i += 5) {
    const int cx = x(rng), cy = y(rng);
    for (int k = 0; k < 5; ++k) pts[i + k] = Point(cx + d(rng), cy + d(rng));
  }
  c->Brush()->SetColor(clMoneyGreen);
  size_t i = 0;
  for (auto _ : state) {
    c->Polygon(&pts[i], 5);
    i = (i + 5) % pts.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("5 random vertices within 80 px");
}
BENCHMARK(BM_Polygons);

// Chart marks: small circles and triangles, each outlined and filled.
void BM_SmallMarks(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> x(4, kW - 5), y(4, kH - 5);
  std::vector<TPoint> at(4096);
  for (TPoint& p : at) p = Point(x(rng), y(rng));
  c->Brush()->SetColor(clYellow);
  size_t i = 0;
  for (auto _ : state) {
    const TPoint p = at[i];
    // Odd indices give circles and even ones triangles. The table has 4096 entries, an even
    // number, so the alternation survives the wrap from 4095 to 0.
    if (i & 1) c->Ellipse(p.X - 3, p.Y - 3, p.X + 4, p.Y + 4);
    else c->Polygon({Point(p.X, p.Y - 3), Point(p.X + 3, p.Y + 3), Point(p.X - 3, p.Y + 3)});
    i = (i + 1) % at.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("7 px circles and triangles, alternating");
}
BENCHMARK(BM_SmallMarks);

void BM_Text(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetSize(9);
  c->Brush()->SetStyle(bsClear);
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> x(0, kW - 100), y(0, kH - 20);
  // Positions are drawn from the generator inside the loop, so its small cost counts towards each
  // text call.
  for (auto _ : state) c->TextOut(x(rng), y(rng), "Sample 12.5");
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("11 characters, 9 pt");
}
BENCHMARK(BM_Text);

// Double buffering: a full-size off-screen picture copied onto the screen's bitmap.
void BM_DrawFullBitmap(benchmark::State& state) {
  TBitmap screen(kW, kH), picture(kW, kH);
  picture.Canvas()->Brush()->SetColor(clSkyBlue);
  picture.Canvas()->FillRect(Rect(0, 0, kW, kH));
  for (auto _ : state) screen.Canvas()->Draw(0, 0, &picture);
  // One iteration counts as 1920 * 1080 = 2,073,600 items, which turns the reported item rate into
  // pixels per second.
  state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
  state.SetLabel("1920x1080 copied unscaled, pixels per second");
}
BENCHMARK(BM_DrawFullBitmap)->Unit(benchmark::kMillisecond);

// A background picture stretched over the whole bitmap, nearest neighbour.
void BM_StretchBitmap(benchmark::State& state) {
  TBitmap screen(kW, kH), picture(800, 600);
  // Gives neighbouring source pixels different colours. The stretch factors are 2.4 across and 1.8
  // down, so a source pixel does not map to a whole number of target pixels.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) picture.ScanLine(y)[x] = uint32_t(x * 977 + y * 131) & 0xFFFFFF;
  for (auto _ : state) screen.Canvas()->StretchDraw(Rect(0, 0, kW, kH), &picture);
  state.SetItemsProcessed(state.iterations() * int64_t(kW) * kH);
  state.SetLabel("800x600 onto 1920x1080, pixels per second");
}
BENCHMARK(BM_StretchBitmap)->Unit(benchmark::kMillisecond);

void BM_RandomWalkPolyline(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  c->Pen()->SetColor(clNavy);
  for (auto _ : state) DrawWalk(c);
  state.SetItemsProcessed(state.iterations() * int64_t(RandomWalk().size()));
  state.SetLabel("1,000,000 points, target <= 34 ms");
}
BENCHMARK(BM_RandomWalkPolyline)->Unit(benchmark::kMillisecond);

void BM_TinyFilledRects(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  for (auto _ : state) DrawRects(c);
  state.SetItemsProcessed(state.iterations() * int64_t(TinyRects().size()));
  state.SetLabel("100,000 rectangles of 1 to 4 px, each its own colour, target <= 4.5 ms");
}
BENCHMARK(BM_TinyFilledRects)->Unit(benchmark::kMillisecond);

// The same boxes as a chart draws its bars and square marks: Rectangle with pen and brush.
void BM_TinyRectangles(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  const std::vector<TRectItem>& r = TinyRects();
  for (auto _ : state) {
    for (const TRectItem& i : r) {
      c->Pen()->SetColor(i.Color);
      // Flips the top bit of each channel, so the fill differs from its outline by 128 in all
      // three: 0x102030 becomes 0x90A0B0.
      c->Brush()->SetColor(i.Color ^ 0x808080);
      c->Rectangle(i.X, i.Y, i.X + i.W, i.Y + i.H);
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(r.size()));
  state.SetLabel("100,000 outlined and filled rectangles of 1 to 4 px");
}
BENCHMARK(BM_TinyRectangles)->Unit(benchmark::kMillisecond);

#ifdef QUOR_HAVE_CAIRO

// Owns the surface and its context. Members are initialised in declaration order, so surface must
// stay ahead of cr, which is created from it. Copying would release both handles twice; keep it a
// local object.
struct CairoTarget {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_t* cr = cairo_create(surface);
  CairoTarget() {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  ~CairoTarget() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void CairoWalk(cairo_t* Cr) {
  const std::vector<TPoint>& p = RandomWalk();
  cairo_set_line_width(Cr, 1);
  cairo_set_source_rgb(Cr, 0, 0, 0.5);
  cairo_move_to(Cr, p[0].X + 0.5, p[0].Y + 0.5);  // pixel centres, as our lines run
  // Collects the whole walk into one path that is stroked once, the counterpart of the single
  // Polyline call.
  for (size_t i = 1; i < p.size(); ++i) cairo_line_to(Cr, p[i].X + 0.5, p[i].Y + 0.5);
  cairo_stroke(Cr);
}

// Fills one rectangle at a time because a fill uses one source colour for the whole path.
// cairo_fill also clears the path, so the next rectangle starts afresh.
void CairoRects(cairo_t* Cr) {
  for (const TRectItem& i : TinyRects()) {
    cairo_set_source_rgb(Cr, GetRValue(i.Color) / 255.0, GetGValue(i.Color) / 255.0,
                         GetBValue(i.Color) / 255.0);
    cairo_rectangle(Cr, i.X, i.Y, i.W, i.H);
    cairo_fill(Cr);
  }
}

// Ratio cairo time / our time, each scene drawn in turn by both, anti-aliasing off.
void BM_VsCairo(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  // Matches the dark blue set in CairoWalk; the rectangle scene uses only the brush.
  c->Pen()->SetColor(clNavy);
  CairoTarget t;
  const bool walk = state.range(0) == 0;
  const bench::TTimed ours{{}, [&] { walk ? DrawWalk(c) : DrawRects(c); }};
  const bench::TTimed ref{{}, [&] {
    walk ? CairoWalk(t.cr) : CairoRects(t.cr);
    // Flushing inside the timed function charges cairo for any drawing it still has pending.
    cairo_surface_flush(t.surface);
  }};
  // A minimum time of 0.0 makes the calls per timing max(1, 0) = 1, so each of the seven rounds
  // draws the scene once per engine. The trial call and warm-up inside ReportRatio come first, so
  // building the shared scene falls outside the rounds.
  bench::ReportRatio(state, ours, ref, 7, 0.0);
  state.SetLabel(walk ? "1,000,000-point Gaussian walk polyline"
                      : "100,000 rectangles of 1 to 4 px, each its own colour");
}
// One iteration suffices, since ReportRatio repeats the rounds itself; further iterations would
// redo the whole measurement and overwrite the counters.
BENCHMARK(BM_VsCairo)->Arg(0)->Arg(1)->ArgName("walk|rects")->Iterations(1)
    ->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
