// Shared pieces of the axis tests: a scale drawn onto a white bitmap with its events recorded,
// and pixel probes that find tick marks and label boxes in what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/Quor_Scale.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/core/System.h"
#include "tests/ReferenceImage.h"
#include "tests/TestSupport.h"

namespace quor::test {

// One horizontal run of inked columns: a label's extent along the axis.
struct TInkRun {
  int First = 0;
  int Last = 0;
};

inline bool Inked(const TBitmap& Bmp, int X, int Y) {
  const uint32_t p = Bmp.ScanLine(Y)[X];
  return ((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160;
}

// Inked columns of one row.
inline std::vector<int> InkedColumns(const TBitmap& Bmp, int Y) {
  std::vector<int> cols;
  for (int x = 0; x < Bmp.Width(); ++x)
    if (Inked(Bmp, x, Y)) cols.push_back(x);
  return cols;
}

// Inked rows of one column.
inline std::vector<int> InkedRows(const TBitmap& Bmp, int X) {
  std::vector<int> rows;
  for (int y = 0; y < Bmp.Height(); ++y)
    if (Inked(Bmp, X, y)) rows.push_back(y);
  return rows;
}

// Runs of columns (Along = true) or rows with ink anywhere in the band From..To across them,
// merged across gaps narrower than MinGap (the gaps between the glyphs of one label).
inline std::vector<TInkRun> InkRuns(const TBitmap& Bmp, int From, int To, bool Along = true,
                                    int MinGap = 4) {
  std::vector<TInkRun> runs;
  int gap = MinGap;
  const int n = Along ? Bmp.Width() : Bmp.Height();
  for (int i = 0; i < n; ++i) {
    bool ink = false;
    for (int j = From; j <= To && !ink; ++j) ink = Along ? Inked(Bmp, i, j) : Inked(Bmp, j, i);
    if (!ink) {
      ++gap;
      continue;
    }
    if (gap >= MinGap || runs.empty())
      runs.push_back({i, i});
    else
      runs.back().Last = i;
    gap = 0;
  }
  return runs;
}

// A scale of a known size with its tick and label events recorded while it draws onto a white
// bitmap of the same size.
class ScaleDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    S = std::make_unique<TScale>(nullptr);
    S->SetBounds(0, 0, 420, 120);
    S->OnScaleTickDrawn = [this](TObject*, TCanvas*, TScaleType, double V, int X, int Y) {
      Ticks.push_back(V);
      TickPoints.push_back(Point(X, Y));
    };
    S->OnBeforeTickLabel = [this](TObject*, TScaleType, double V, std::string& Text) {
      if (Replace) Text = Replace(V, Text);
      LabelValues.push_back(V);
      Labels.push_back(Text);
    };
  }

  // Draws the axis with its base line at Base (a row, or a column for vertical types).
  void Draw(int Base) {
    Ticks.clear();
    TickPoints.clear();
    Labels.clear();
    LabelValues.clear();
    Bmp.SetSize(S->Width(), S->Height());
    TCanvas* c = Bmp.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Bmp.Width(), Bmp.Height()));
    c->Pen()->SetColor(clBlack);
    c->SetFont(S->Font());
    c->Font()->SetColor(clBlack);
    if (S->ScaleType() == sctXB || S->ScaleType() == sctXT)
      S->DrawHorizScale(c, Base);
    else
      S->DrawVertScale(c, Base);
  }

  std::vector<double> TickList() const {
    std::vector<double> t;
    for (int i = 1; i <= S->NumTicks(); ++i) t.push_back(S->GetTickPos(i));
    return t;
  }

  std::unique_ptr<TScale> S;
  TBitmap Bmp;
  std::vector<double> Ticks;
  std::vector<TPoint> TickPoints;
  std::vector<std::string> Labels;
  std::vector<double> LabelValues;
  std::function<std::string(double, const std::string&)> Replace;
};

// Compares a picture with its stored reference in tests/chart/data/; QUOR_UPDATE_REFERENCES=1
// writes the reference instead (the test is then skipped).
inline void ExpectMatchesReference(TBitmap& Got, const std::string& Name) {
  ExpectPictureMatches(Got, "chart/data/" + Name);
}

}  // namespace quor::test
