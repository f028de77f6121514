// The axis engine: laying out and drawing one horizontal axis with 16 labels and 75 short ticks,
// and a full 1920 x 1080 redraw with four axes painted the way a chart paints its axes
// (transparent, embedded, onto an external canvas). The reference draws the same lines and
// texts straight onto the canvas with no layout, so the ratio shows what the layout costs.
// Target: under 0.2 ms per axis, so 32 axes fit well inside a 16 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "chart/Quor_Scale.h"

namespace {

using namespace quor;
using bench::ReportRatio;

constexpr int kW = 1920, kH = 1080;

// A canvas that notes every line and text it draws, so the reference can draw them again.
class TRecordingCanvas : public TCanvas {
 public:
  struct TOp {
    enum { kMove, kLine, kText } Kind;
    int X, Y;
    std::string Text;
  };
  std::vector<TOp> Ops;

  void MoveTo(int X, int Y) override {
    Ops.push_back({TOp::kMove, X, Y, {}});
    TCanvas::MoveTo(X, Y);
  }
  void LineTo(int X, int Y) override {
    Ops.push_back({TOp::kLine, X, Y, {}});
    TCanvas::LineTo(X, Y);
  }
  void TextOut(int X, int Y, const std::string& Text) override {
    Ops.push_back({TOp::kText, X, Y, Text});
    TCanvas::TextOut(X, Y, Text);
  }
};

void Replay(TCanvas* C, const std::vector<TRecordingCanvas::TOp>& Ops) {
  for (const auto& op : Ops) {
    switch (op.Kind) {
      case TRecordingCanvas::TOp::kMove: C->MoveTo(op.X, op.Y); break;
      case TRecordingCanvas::TOp::kLine: C->LineTo(op.X, op.Y); break;
      case TRecordingCanvas::TOp::kText: C->TextOut(op.X, op.Y, op.Text); break;
    }
  }
}

// An axis as a chart holds it: the chart's size and margins, transparent, embedded, painting
// suppressed, drawing onto the chart's image.
std::unique_ptr<TScale> ChartAxis(TScaleType Type, double Lo, double Hi, TCanvas* Target) {
  auto s = std::make_unique<TScale>(nullptr);
  s->SetBounds(0, 0, kW, kH);
  s->SetMarginLeft(60);
  s->SetMarginRight(60);
  s->SetMarginTop(40);
  s->SetMarginBottom(40);
  s->SetScaleType(Type);
  s->SetRange(Lo, Hi);
  s->SetMinTicks(10);
  s->SetCaption("axis");
  s->SetTransparent(true);
  s->SetEmbedded(true);
  s->SetExternalCanvas(Target, 0, 0);
  return s;
}

void Clear(TCanvas* C) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(clWhite);
  C->FillRect(Rect(0, 0, kW, kH));
  C->Brush()->SetStyle(bsClear);
}

// One axis: 0..15 with at least 10 intervals gives unit steps, 16 labels and 75 short ticks.
void BM_OneAxisLayoutAndDraw(benchmark::State& state) {
  TBitmap bmp(kW, 200);
  auto axis = ChartAxis(sctXT, 0, 15, bmp.Canvas());
  axis->SetBounds(0, 0, kW, 200);
  TRecordingCanvas rec;
  rec.SetTarget(bmp.Surface());
  rec.SetFont(axis->Font());
  axis->DrawHorizScale(&rec, 100);
  bmp.Canvas()->SetFont(axis->Font());
  bmp.Canvas()->Brush()->SetStyle(bsClear);
  auto ours = [&] {
    axis->CalcScaleFactors();
    axis->DrawHorizScale(bmp.Canvas(), 100);
  };
  auto ref = [&] { Replay(bmp.Canvas(), rec.Ops); };
  ReportRatio(state, {{}, ours}, {{}, ref}, 7, 0.05);
  state.counters["labels"] = 16;
  state.counters["ticks"] = axis->NumTicks();
}
BENCHMARK(BM_OneAxisLayoutAndDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

// A full redraw: the image cleared, then four axes around the plot area painted as a chart
// paints them (base line, ticks, labels, caption).
void BM_FullRedrawFourAxes(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas* c = bmp.Canvas();
  std::vector<std::unique_ptr<TScale>> axes;
  axes.push_back(ChartAxis(sctXT, 0, 15, c));
  axes.push_back(ChartAxis(sctXB, -1, 1, c));
  axes.push_back(ChartAxis(sctYR, 1e-9, 1e-8, c));
  axes.push_back(ChartAxis(sctYL, 100, 0, c));
  axes[0]->SetMarginTop(kH - 40);  // the bottom axis hangs below the plot area
  axes[1]->SetMarginBottom(kH - 41);
  axes[2]->SetMarginRight(kW - 61);
  axes[3]->SetMarginLeft(kW - 60);
  TRecordingCanvas rec;
  rec.SetTarget(bmp.Surface());
  for (auto& a : axes) {
    a->SetExternalCanvas(&rec, 0, 0);
    a->ForcePaint();
    a->SetExternalCanvas(c, 0, 0);
  }
  auto ours = [&] {
    Clear(c);
    for (auto& a : axes) a->ForcePaint();
  };
  auto ref = [&] {
    Clear(c);
    c->SetFont(axes[0]->Font());
    Replay(c, rec.Ops);
  };
  ReportRatio(state, {{}, ours}, {{}, ref}, 7, 0.1);
}
BENCHMARK(BM_FullRedrawFourAxes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
