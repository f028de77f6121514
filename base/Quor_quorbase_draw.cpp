// The mark symbols, frames and the small canvas, printer and font helpers of the base unit.
// Marks are drawn with the canvas's raster rules: a line leaves out its end point, a shape given
// by corners (x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1.
#include "base/Quor_quorbase_draw.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "platform/core/Codepage.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Printer.h"
#include "platform/graphics/Screen.h"

namespace quor {
namespace {

// Draws one mark symbol; shared state of the steps below.
class MarkPainter {
 public:
  MarkPainter(TCanvas* Canvas, int X, int Y)
      : c_(Canvas), x_(X), y_(Y), pen_(Canvas->Pen()->Color()),
        printer_(Canvas->Kind() == ckPrinter) {}

  void Draw(int Code);

 private:
  void Line(int x1, int y1, int x2, int y2) {
    c_->MoveTo(x_ + x1, y_ + y1);
    c_->LineTo(x_ + x2, y_ + y2);
  }
  // A path through points relative to the centre; its last point is left out.
  void Path(std::initializer_list<TPoint> Points) {
    bool First = true;
    for (TPoint p : Points) {
      if (First)
        c_->MoveTo(x_ + p.X, y_ + p.Y);
      else
        c_->LineTo(x_ + p.X, y_ + p.Y);
      First = false;
    }
  }
  void Pixel(int dx, int dy) { c_->SetPixels(x_ + dx, y_ + dy, pen_); }

  // "Filled" shapes take the pen colour as a solid brush; "open" ones a clear brush, which is
  // made solid again afterwards.
  void Filled() {
    c_->Brush()->SetStyle(bsSolid);
    c_->Brush()->SetColor(pen_);
  }
  void Open() { c_->Brush()->SetStyle(bsClear); }
  void EndOpen() { c_->Brush()->SetStyle(bsSolid); }

  void Polygon(std::initializer_list<TPoint> Points, bool Fill) {
    std::vector<TPoint> P;
    for (TPoint p : Points) P.push_back({x_ + p.X, y_ + p.Y});
    Fill ? Filled() : Open();
    c_->Polygon(P);
    if (!Fill) EndOpen();
  }
  void Ellipse(int x1, int y1, int x2, int y2, bool Fill) {
    Fill ? Filled() : Open();
    c_->Ellipse(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
    if (!Fill) EndOpen();
  }
  void Rectangle(int x1, int y1, int x2, int y2, bool Fill) {
    Fill ? Filled() : Open();
    c_->Rectangle(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
    if (!Fill) EndOpen();
  }

  void Plus(int a);
  void Cross(int a);
  void Checkerboard();
  void Diamond();
  void BoldCross();

  TCanvas* c_;
  int x_, y_;
  TColor pen_;
  bool printer_;
};

// On screen and bitmaps the small crosses are 7 x 7 pixel patterns; a printer draws lines.
void MarkPainter::Plus(int a) {
  if (printer_) {
    Line(-a, 0, a, 0);
    Line(0, -a, 0, a);
    return;
  }
  for (int d = -(a - 1); d <= a - 1; ++d) {
    Pixel(0, d);
    Pixel(d, 0);
  }
}

void MarkPainter::Cross(int a) {
  if (printer_) {
    Line(-a, -a, a, a);
    Line(-a, a, a, -a);
    return;
  }
  for (int d = -(a - 1); d <= a - 1; ++d) {
    Pixel(d, d);
    Pixel(d, -d);
  }
}

// A printer gets each dot as a line one pixel long: a line from a point to itself paints
// nothing, which would leave the mark blank on paper.
void MarkPainter::Checkerboard() {
  for (int r = -3; r <= 3; ++r)
    for (int col = -3; col <= 3; ++col) {
      if ((col + r) % 2 != 0) continue;
      if (printer_)
        Line(col, r, col + 1, r);
      else
        Pixel(col, r);
    }
}

void MarkPainter::Diamond() { Path({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}}); }

// The printer's lines end on their last pixel; elsewhere they run one pixel further, since the
// end point is not painted.
void MarkPainter::BoldCross() {
  const int e = printer_ ? 0 : 1;
  Line(-3, -3, 3 + e, 3 + e);
  Line(-3, -2, 2 + e, 3 + e);
  Line(-2, -3, 3 + e, 2 + e);
  Line(-3, 3, 3 + e, -3 - e);
  Line(-3, 2, 2 + e, -3 - e);
  Line(-2, 3, 3 + e, -2 - e);
}

void MarkPainter::Draw(int Code) {
  switch (Code) {
    case 0: Pixel(0, 0); break;
    case 1: case 2: case 3: Plus(Code + 1); break;
    case 4: case 5: case 6: Cross(Code - 2); break;
    case 7: case 8: case 9: {
      const int a = Code - 6;
      Rectangle(-a, -a, a + 1, a + 1, true);
      break;
    }
    case 10: case 11: case 12: {
      const int a = Code - 9;
      Path({{-a, -a}, {-a, a}, {a, a}, {a, -a}, {-a, -a}});
      break;
    }
    case 13: Diamond(); Pixel(0, 0); break;
    case 14: case 15: {
      const int a = Code - 12;
      Polygon({{-a, 0}, {0, a}, {a, 0}, {0, -a}}, true);
      break;
    }
    case 16: case 17: {
      const int a = Code - 14;
      Ellipse(-a, -a, a + 1, a + 1, false);
      break;
    }
    case 18: Checkerboard(); break;
    case 19: Diamond(); break;
    case 20: case 21: {
      const int a = Code - 17;
      Line(0, 0, -a, a);
      Line(0, 0, a, a);
      break;
    }
    case 22: case 23: {
      const int a = Code - 19;
      Line(0, 0, -a, -a);
      Line(0, 0, a, -a);
      break;
    }
    case 24: Ellipse(-3, -3, 4, 4, true); break;
    case 25: BoldCross(); break;
    case 26: Ellipse(-2, -2, 3, 3, true); break;
    case 27: Ellipse(-2, -2, 2, 2, false); break;
    case 28: Ellipse(-2, -2, 2, 2, true); break;
    case 29: case 30: case 31: case 32: {
      const int a = (Code == 29 || Code == 31) ? 2 : 3;
      Polygon({{-a, 0}, {0, a}, {a, 0}}, Code <= 30);
      break;
    }
    case 33: case 34: Polygon({{-4, -3}, {0, 4}, {4, -3}}, Code == 34); break;
    case 35: case 36: Polygon({{-4, 3}, {0, -4}, {4, 3}}, Code == 36); break;
    case 37:
      Line(-3, 0, 4, 0);
      Line(0, 0, 0, -8);
      break;
    case 38:
      Line(-3, -2, 4, -2);
      Line(-3, 2, 4, 2);
      Line(0, -2, 0, 2);
      break;
    case 39:
      Ellipse(-3, -3, 4, 4, false);
      Line(-3, 0, 4, 0);
      Line(0, -3, 0, 4);
      break;
    case 40: case 41: Polygon({{3, -2}, {-2, 0}, {3, 2}}, Code == 41); break;
    case 42: case 43: Polygon({{4, -3}, {-3, 0}, {4, 3}}, Code == 43); break;
    case 44: case 45: Polygon({{-3, -2}, {2, 0}, {-3, 2}}, Code == 45); break;
    case 46: case 47: Polygon({{-4, -3}, {3, 0}, {-4, 3}}, Code == 47); break;
    case 48:
      Rectangle(-3, -3, 4, 4, false);
      Line(-3, 0, 4, 0);
      Line(0, -3, 0, 4);
      break;
    case 49:
      Rectangle(-2, -2, 3, 3, false);
      Line(-4, 0, 5, 0);
      Line(0, -4, 0, 5);
      break;
    case 50:
      c_->Brush()->SetStyle(bsSolid);
      Line(-4, 0, 5, 0);
      Line(0, -4, 0, 5);
      Line(-3, -3, 4, 4);
      Line(-3, 3, 4, -4);
      break;
    case 51:
      c_->Brush()->SetStyle(bsSolid);
      Line(-4, 0, 5, 0);
      Line(0, -4, 0, 5);
      Line(-1, -3, 2, -3);
      Line(-1, 3, 2, 3);
      Line(-3, -1, -3, 2);
      Line(3, -1, 3, 2);
      break;
    default: break;
  }
}

// Characters and digits: centred in the canvas font, in the pen colour, on a clear brush.
void DrawMarkCharacter(TCanvas* Canvas, uint8_t Code, int X, int Y) {
  std::string Text;
  if (Code >= 200 && Code <= 209)
    Text = std::string(1, static_cast<char>('0' + (Code - 200)));
  else
    Text = Cp1252ToUtf8(std::string(1, static_cast<char>(Code)));
  Canvas->Font()->SetColor(Canvas->Pen()->Color());
  Canvas->Brush()->SetStyle(bsClear);
  const int w = Canvas->TextWidth(Text);
  const int h = Canvas->TextHeight(Text);
  Canvas->TextOut(X - w / 2, Y - h / 2, Text);
}

bool SameFamily(const std::string& A, const std::string& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

void DrawMarkOnCanvas(TCanvas* Canvas, uint8_t MarkType, int X, int Y) {
  if (Canvas == nullptr) return;
  if (MarkType > 51) {
    DrawMarkCharacter(Canvas, MarkType, X, Y);
    return;
  }
  const TColor BrushColor = Canvas->Brush()->Color();
  MarkPainter(Canvas, X, Y).Draw(MarkType);
  // Setting the same colour again would turn a clear brush solid.
  if (Canvas->Brush()->Color() != BrushColor) Canvas->Brush()->SetColor(BrushColor);
}

std::unique_ptr<TBitmap> CreateMarkAsBitmap(uint8_t MarkType, TColor MarkColor, TColor BkColor,
                                            int Margin) {
  const int m = std::clamp(Margin, 0, 255);
  const int Side = 2 * m + 7;
  auto Bitmap = std::make_unique<TBitmap>(Side, Side);
  TCanvas* C = Bitmap->Canvas();
  C->Pen()->SetColor(BkColor);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(BkColor);
  C->Rectangle(0, 0, Side, Side);
  C->Pen()->SetColor(MarkColor);
  DrawMarkOnCanvas(C, MarkType, m + 3, m + 3);
  return Bitmap;
}

void DrawRectangle(TCanvas* Canvas, int left, int top, int right, int bottom) {
  if (Canvas == nullptr) return;
  Canvas->MoveTo(left, top);
  Canvas->LineTo(left, bottom);
  Canvas->LineTo(right, bottom);
  Canvas->LineTo(right, top);
  Canvas->LineTo(left, top);
}

void DrawFrame(TCanvas* Canvas, TFrameStyle FrameStyle, int left, int top, int right, int bottom,
               TColor ColLight1, TColor ColLight2, TColor ColDark1, TColor ColDark2,
               TColor ColFrame) {
  const int Style = FrameStyle % 128;
  if (Canvas == nullptr || Style == fsNone || Style > fsEngraved) return;
  if (Style == fsSimple) {
    Canvas->Pen()->SetColor(ColFrame);
    DrawRectangle(Canvas, left, top, right, bottom);
    return;
  }
  struct Bevel { TColor A, B, C, D; };
  Bevel b{};
  switch (Style) {
    case fsLowered: b = {ColLight1, ColDark2, ColLight2, ColDark1}; break;
    case fsRaised: b = {ColDark1, ColLight1, ColDark2, ColLight2}; break;
    case fsEmbossed: b = {ColLight1, ColDark1, ColDark1, ColLight1}; break;
    default: b = {ColDark1, ColLight1, ColLight1, ColDark1}; break;  // fsEngraved
  }
  auto Corner = [Canvas](TColor Color, TPoint From, TPoint Via, TPoint To) {
    Canvas->Pen()->SetColor(Color);
    Canvas->Polyline({From, Via, To});
  };
  Corner(b.A, {left, bottom}, {left, top}, {right + 1, top});
  Corner(b.B, {right, top + 1}, {right, bottom}, {left - 1, bottom});
  Corner(b.C, {left + 1, bottom - 1}, {left + 1, top + 1}, {right, top + 1});
  Corner(b.D, {right - 1, top + 2}, {right - 1, bottom - 1}, {left, bottom - 1});
}

void PrintBitmap(TBitmap* Bitmap, int X, int Y) {
  TCanvas* PrinterCanvas = Printer().Canvas();
  if (PrinterCanvas == nullptr || Bitmap == nullptr || Bitmap->Empty()) return;
  const int W = Bitmap->Width();
  const int H = Bitmap->Height();
  // A plain copy whatever copy mode the canvas was left in.
  const TCopyMode Saved = PrinterCanvas->CopyMode();
  PrinterCanvas->SetCopyMode(cmSrcCopy);
  try {
    PrinterCanvas->DrawSurface(Rect(X, Y, X + W, Y + H), Bitmap->Surface(), Rect(0, 0, W, H));
  } catch (...) {
    PrinterCanvas->SetCopyMode(Saved);
    throw;
  }
  PrinterCanvas->SetCopyMode(Saved);
}

void SetCanvasFontSizeScaled(TCanvas* Canvas, int Size) {
  if (Canvas == nullptr) return;
  TFont* Font = Canvas->Font();
  const int ScreenPPI = Screen().PixelsPerInch();
  if (Font->PixelsPerInch() == ScreenPPI) {
    Font->SetSize(Size);
    return;
  }
  // The pixel height is fixed at the screen's resolution; restoring the font's own resolution
  // keeps that height.
  const int OwnPPI = Font->PixelsPerInch();
  Font->SetPixelsPerInch(ScreenPPI);
  Font->SetSize(Size);
  Font->SetPixelsPerInch(OwnPPI);
}

bool FontIsTrueType(const std::string& FontName) {
  const auto& Fonts = Screen().Fonts();
  const bool Installed = std::any_of(Fonts.begin(), Fonts.end(), [&](const std::string& F) {
    return SameFamily(F, FontName);
  });
  if (!Installed) throw EQuorError("FontIsTrueType: font \"" + FontName + "\" is not installed");
  TFontSpec Font;
  Font.Name = FontName;
  return fontengine::Metrics(Font).TrueType;
}

}  // namespace quor
