// The dot-matrix label: a full repaint of the demo's 731 x 44 display and of a 1920 x 200
// display holding 100 characters at dot sizes 1 and 8, against filling the same lit dots into a
// bitmap of the same size and copying it; one scroll step on the virtual clock; and sampling a
// font, against drawing the same characters without reading them back.
// Targets: repaint under 2 ms (731 x 44) and 16 ms (1920 x 200), a scroll step well under the
// 10 ms interval, sampling under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "controls/Quor_RasterLab.h"
#include "platform/backend/Headless.h"
#include "platform/core/Codepage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

namespace {

using namespace quor;

struct TScene {
  std::unique_ptr<TForm> Form;
  TRasterLab* Lab = nullptr;
};

TScene MakeScene(int W, int H, int DotSize, const std::string& Text) {
  UseHeadless();
  TScene s;
  s.Form = std::make_unique<TForm>(nullptr);
  s.Form->SetClientWidth(W);
  s.Form->SetClientHeight(H);
  s.Lab = new TRasterLab(s.Form.get());
  s.Lab->SetParent(s.Form.get());
  s.Lab->SetBounds(0, 0, W, H);
  s.Lab->SetDotSize(DotSize);
  s.Lab->SetText(Text);
  s.Form->Show();
  Application().ProcessMessages();
  return s;
}

// The lit dots of the label's text as rectangles, laid out as the label lays them out.
std::vector<TRect> LitDots(const TRasterLab* L) {
  const TRDGlyphSet& g = L->GlyphSet();
  const int p = L->DotSize() + L->DotSpacing();
  std::vector<TRect> dots;
  int x = L->PosX();
  for (unsigned char ch : Utf8ToCp1252(L->Text())) {
    for (int row = 0; row < g.Height; ++row)
      for (int col = g.Left[ch]; col <= g.Right[ch]; ++col)
        if (g.Rows[ch][row] >> col & 1) {
          const int dx = x + (col - g.Left[ch]) * p, dy = L->PosY() + row * p;
          dots.push_back(Rect(dx, dy, dx + L->DotSize(), dy + L->DotSize()));
        }
    x += (g.Right[ch] - g.Left[ch] + 2) * p;
  }
  return dots;
}

void BM_Repaint(benchmark::State& State) {
  const int w = int(State.range(0)), h = int(State.range(1)), dot = int(State.range(2));
  std::string text;
  if (w < 1000) {
    text = "75.0000% of the day is gone";
  } else {
    for (int i = 0; i < 100; ++i) text += char('A' + i % 26);
  }
  TScene s = MakeScene(w, h, dot, text);
  const std::vector<TRect> dots = LitDots(s.Lab);
  TBitmap target(w, h);
  bool flip = true;  // the first call changes the colour, so it paints
  bench::TTimed ours{nullptr, [&] {
                       flip = !flip;
                       s.Lab->SetColorDotOn(flip ? clLime : clYellow);  // repaints at once
                     }};
  bench::TTimed reference{nullptr, [&] {
                            TBitmap bmp(w, h);
                            TCanvas* c = bmp.Canvas();
                            c->Brush()->SetColor(clBlack);
                            c->FillRect(Rect(0, 0, w, h));
                            c->Brush()->SetColor(clLime);
                            for (const TRect& r : dots) c->FillRect(r);
                            target.Canvas()->Draw(0, 0, &bmp);
                          }};
  bench::ReportRatio(State, ours, reference);
}
BENCHMARK(BM_Repaint)->Iterations(1)
    ->Args({731, 44, 2})
    ->Args({731, 44, 1})
    ->Args({731, 44, 8})
    ->Args({1920, 200, 1})
    ->Args({1920, 200, 8})
    ->Unit(benchmark::kMillisecond);

// One scroll step at the shortest interval: the tick, the step and the repaint.
void BM_ScrollStep(benchmark::State& State) {
  TScene s = MakeScene(731, 44, 2, "75.0000% of the day is gone");
  THeadlessDriver& h = UseHeadless();
  s.Lab->SetScrollInterval(10);
  s.Lab->SetScrollMode(rdsmLeft);
  for (auto _ : State) h.AdvanceClock(10);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

// Sampling all 224 characters of a font, against drawing them alone.
void BM_SampleFont(benchmark::State& State) {
  TScene s = MakeScene(731, 44, 2, "Text");
  bool flip = false;
  bench::TTimed ours{nullptr, [&] {
                       flip = !flip;
                       s.Lab->Font()->SetName(flip ? "Liberation Sans" : "Liberation Mono");
                     }};
  TBitmap bmp(65, 65);
  bench::TTimed reference{nullptr, [&] {
                            flip = !flip;
                            TCanvas* c = bmp.Canvas();
                            c->Font()->SetName(flip ? "Liberation Sans" : "Liberation Mono");
                            c->Font()->SetSize(8);
                            for (int code = 32; code < 256; ++code) {
                              c->Brush()->SetStyle(bsSolid);
                              c->Brush()->SetColor(clWhite);
                              c->FillRect(Rect(0, 0, 65, 65));
                              c->Brush()->SetStyle(bsClear);
                              c->TextOut(0, 0, Cp1252ToUtf8(std::string(1, char(code))));
                            }
                          }};
  bench::ReportRatio(State, ours, reference, 5);
}
BENCHMARK(BM_SampleFont)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
