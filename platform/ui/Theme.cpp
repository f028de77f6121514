// The classic 3-D look: every edge is a pair of one-pixel frames in the theme's highlight, light,
// shadow and dark-shadow colours; marks and arrows are drawn pixel by pixel so they stay crisp.
#include "platform/ui/Theme.h"

#include "platform/graphics/internal/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace quor::theme {

namespace {

// Paints the parts of standard widgets straight onto a canvas: edges, fills, arrows, check and
// radio marks, and captions. Edges are nested calls of Frame3D, which shrinks the caller's
// rectangle as it goes, so whatever is drawn next lands inside the edge. Captions are first split
// into lines with their "&" marks still in place; the marks are then stripped for measuring and
// turned into an underline when drawing. Nothing is kept between calls except the state left on
// the canvas: helpers change its pen and brush, and some rely on the pen set up by a helper called
// just before.
void HLine(TCanvas* C, int X1, int X2, int Y, TColor Color) {
  C->Pen()->SetColor(Color);
  C->MoveTo(X1, Y);
  C->LineTo(X2, Y);
}

// The end point is not drawn: Y1 = 0, Y2 = 5 paints rows 0 to 4. The corner arithmetic of the
// frames and the "+ 1" in the arrows count on this.
void VLine(TCanvas* C, int X, int Y1, int Y2, TColor Color) {
  C->Pen()->SetColor(Color);
  C->MoveTo(X, Y1);
  C->LineTo(X, Y2);
}

// Lines of a caption as drawn: split at line ends and, when wrapping, between words, exactly as
// TextRect breaks them.
std::vector<std::string> CaptionLines(TCanvas* Canvas, const std::string& Text, bool WordWrap,
                                      int MaxWidth) {
  // tfNoPrefix keeps every "&" in the returned lines, so that Visible and LineOut can still find
  // the marks line by line.
  const TTextFormat format =
      WordWrap ? TTextFormat{tfNoPrefix, tfWordBreak} : TTextFormat{tfNoPrefix};
  return detail::LayoutTextLines(Canvas->Font()->FontSpec(), Text, format, MaxWidth);
}

std::string Visible(const std::string& Line, bool Accel) {
  return Accel ? detail::StripPrefixes(Line) : Line;
}

// Draws one line at (X, Y), underlining the character after a single "&".
void LineOut(TCanvas* C, int X, int Y, const std::string& Line, bool Accel) {
  C->TextOut(X, Y, Visible(Line, Accel));
  if (!Accel) return;
  // Collects the text as it appears on screen up to the mark, since its width gives the start of
  // the underline. For "Save &As" it holds "Save " when the mark is met.
  std::string before;
  for (size_t i = 0; i + 1 < Line.size(); ++i) {
    if (Line[i] != '&') {
      before += Line[i];
      continue;
    }
    // A doubled "&" shows as one and marks nothing; the extra step keeps its second half from
    // being taken for a mark.
    if (Line[i + 1] == '&') {
      before += '&';
      ++i;
      continue;
    }
    const int x0 = X + C->TextWidth(before);
    const int x1 = x0 + C->TextWidth(Line.substr(i + 1, 1));
    // The underline takes the font's colour, so both passes of an embossed caption underline in
    // their own colour.
    HLine(C, x0, x1, Y + C->TextHeight("Wg") - 1, C->Font()->Color());
    return;
  }
}

}  // namespace

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetMode(pmCopy);
  // Stops early once the rectangle is used up, so a small Rect may get fewer than Width frames.
  for (int i = 0; i < Width && Rect.Width() > 0 && Rect.Height() > 0; ++i) {
    const int l = Rect.Left, t = Rect.Top, r = Rect.Right - 1, b = Rect.Bottom - 1;
    HLine(Canvas, l, r, t, TopColor);
    VLine(Canvas, l, t, b, TopColor);
    HLine(Canvas, l, r + 1, b, BottomColor);
    VLine(Canvas, r, t, b, BottomColor);
    InflateRect(Rect, -1, -1);
  }
}

// The second frame goes inside the first because the first call has already shrunk Rect; swapping
// the calls would swap the rings.
void RaisedEdge(TCanvas* Canvas, TRect& Rect) {
  Frame3D(Canvas, Rect, clBtnHighlight, cl3DDkShadow);
  Frame3D(Canvas, Rect, cl3DLight, clBtnShadow);
}

void SunkenEdge(TCanvas* Canvas, TRect& Rect) {
  Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight);
  Frame3D(Canvas, Rect, cl3DDkShadow, cl3DLight);
}

void PressedEdge(TCanvas* Canvas, TRect& Rect) {
  Frame3D(Canvas, Rect, cl3DDkShadow, cl3DDkShadow);
  Frame3D(Canvas, Rect, clBtnShadow, clBtnShadow);
}

void EtchedFrame(TCanvas* Canvas, const TRect& Rect) {
  TRect outer = Rect;
  outer.Right -= 1;
  outer.Bottom -= 1;
  // Frame3D shrinks what it is given, so it gets a copy; outer is still needed for the size of the
  // highlight.
  TRect shadow = outer;
  Frame3D(Canvas, shadow, clBtnShadow, clBtnShadow);
  // The same size as the shadow frame, moved by one pixel right and down. The lines below use the
  // pen width, style and mode that Frame3D has just set.
  TRect light = Bounds(Rect.Left + 1, Rect.Top + 1, outer.Width(), outer.Height());
  Canvas->Pen()->SetColor(clBtnHighlight);
  Canvas->MoveTo(light.Left, light.Bottom - 2);
  Canvas->LineTo(light.Left, light.Top);
  Canvas->LineTo(light.Right - 2, light.Top);
  HLine(Canvas, light.Left - 1, light.Right, light.Bottom - 1, clBtnHighlight);
  VLine(Canvas, light.Right - 1, light.Top - 1, light.Bottom - 1, clBtnHighlight);
}

void ButtonFace(TCanvas* Canvas, TRect& Rect, bool Pressed) {
  if (Pressed)
    PressedEdge(Canvas, Rect);
  else
    RaisedEdge(Canvas, Rect);
  // Filled after the edge, when Rect is already the inside. Both edges take two pixels, so the
  // inside is the same pressed or not.
  FillSolid(Canvas, Rect, clBtnFace);
}

void FillSolid(TCanvas* Canvas, const TRect& Rect, TColor Color) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(Rect);
}

void FillDither(TCanvas* Canvas, const TRect& Rect, TColor A, TColor B) {
  TBitmap pattern(8, 8);
  const uint32_t pa = ColorToPixel(A), pb = ColorToPixel(B);
  // The tile's even side lets the one-pixel checks continue unbroken from one tile to the next.
  for (int y = 0; y < 8; ++y) {
    uint32_t* row = pattern.ScanLine(y);
    for (int x = 0; x < 8; ++x) row[x] = (x + y) % 2 == 0 ? pa : pb;
  }
  Canvas->Brush()->SetBitmap(&pattern);
  Canvas->FillRect(Rect);
  // The pattern is local to this call, so the brush must drop it before returning.
  Canvas->Brush()->SetBitmap(nullptr);
}

void Arrow(TCanvas* Canvas, const TRect& Rect, TArrow Direction, bool Enabled) {
  // A third of the shorter side, kept within 1 to 4: 9 x 9 gives 3, 16 x 16 gives 4, and 2 x 2
  // gives 1 instead of nothing.
  const int size = std::max(1, std::min(4, std::min(Rect.Width(), Rect.Height()) / 3));
  const TPoint c = CenterPoint(Rect);
  auto draw = [&](int dx, int dy, TColor color) {
    Canvas->Pen()->SetColor(color);
    for (int i = 0; i < size; ++i) {
      // Row i of the head, the tip first: 1, 3, 5, ... pixels.
      switch (Direction) {
        case arUp:
          Canvas->MoveTo(c.X - i + dx, c.Y - size / 2 + i + dy);
          Canvas->LineTo(c.X + i + 1 + dx, c.Y - size / 2 + i + dy);
          break;
        case arDown:
          // The rounding differs from arUp so that both heads fill the same rows: with size 4 each
          // spans c.Y - 2 to c.Y + 1.
          Canvas->MoveTo(c.X - i + dx, c.Y + (size - 1) / 2 - i + dy);
          Canvas->LineTo(c.X + i + 1 + dx, c.Y + (size - 1) / 2 - i + dy);
          break;
        case arLeft:
          Canvas->MoveTo(c.X - size / 2 + i + dx, c.Y - i + dy);
          Canvas->LineTo(c.X - size / 2 + i + dx, c.Y + i + 1 + dy);
          break;
        case arRight:
          Canvas->MoveTo(c.X + (size - 1) / 2 - i + dx, c.Y - i + dy);
          Canvas->LineTo(c.X + (size - 1) / 2 - i + dx, c.Y + i + 1 + dy);
          break;
      }
    }
  };
  if (Enabled) {
    draw(0, 0, clBtnText);
  } else {
    // The highlight goes first, so the grey head covers it and only a rim shows at the lower
    // right.
    draw(1, 1, clBtnHighlight);
    draw(0, 0, clBtnShadow);
  }
}

void CheckMark(TCanvas* Canvas, int X, int Y, TCheckBoxState State, bool Enabled, bool Pressed) {
  TRect r = Bounds(X, Y, MarkSize, MarkSize);
  SunkenEdge(Canvas, r);
  // A pressed box turns grey as feedback, but its tick keeps the normal ink; only a disabled or
  // grayed one dims the tick.
  const bool grey = State == cbGrayed || !Enabled || Pressed;
  FillSolid(Canvas, r, grey ? clBtnFace : clWindow);
  if (State == cbUnchecked) return;
  // The classic tick: seven columns, three pixels high, falling then rising.
  const TColor ink = (!Enabled || State == cbGrayed) ? clBtnShadow : clWindowText;
  // Top of each column, counted from Y + 4. The first column covers Y + 6 to Y + 8 and the lowest,
  // the third, Y + 8 to Y + 10, the last row inside the edge.
  static constexpr int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  Canvas->Pen()->SetColor(ink);
  for (int i = 0; i < 7; ++i) {
    const int x = X + 3 + i, y = Y + 4 + kTop[i];
    Canvas->MoveTo(x, y);
    Canvas->LineTo(x, y + 3);
  }
}

void RadioMark(TCanvas* Canvas, int X, int Y, bool Checked, bool Enabled, bool Pressed) {
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor((!Enabled || Pressed) ? clBtnFace : clWindow);
  Canvas->Pen()->SetColor(clBtnShadow);
  Canvas->Ellipse(X, Y, X + 12, Y + 12);
  // Light falls from the top left: the outer ring's lower-right half is the highlight, the
  // inner ring's upper-left half the dark shadow and its lower-right half the light colour.
  Canvas->Pen()->SetColor(clBtnHighlight);
  // The last two points set where the arc starts and ends, running counterclockwise; exchanging
  // them selects the opposite half, as the two inner arcs do. The upper-left half keeps the shadow
  // colour of the ellipse.
  Canvas->Arc(X, Y, X + 12, Y + 12, X, Y + 12, X + 12, Y);
  Canvas->Pen()->SetColor(cl3DDkShadow);
  Canvas->Arc(X + 1, Y + 1, X + 11, Y + 11, X + 11, Y + 1, X + 1, Y + 11);
  Canvas->Pen()->SetColor(cl3DLight);
  Canvas->Arc(X + 1, Y + 1, X + 11, Y + 11, X + 1, Y + 11, X + 11, Y + 1);
  if (!Checked) return;
  const TColor ink = Enabled ? clWindowText : clBtnShadow;
  Canvas->Brush()->SetColor(ink);
  Canvas->Pen()->SetColor(ink);
  Canvas->Ellipse(X + 4, Y + 4, X + 8, Y + 8);
}

TSize CaptionExtent(TCanvas* Canvas, const std::string& Caption, const TCaptionFormat& Format,
                    int MaxWidth) {
  // Passing false leaves the caption unchanged, so lines break with the "&" marks included, just
  // as in DrawCaption, and the measured size fits what is drawn at the same width.
  const std::vector<std::string> lines =
      CaptionLines(Canvas, Visible(Caption, false), Format.WordWrap, MaxWidth);
  TSize s{0, 0};
  const int lh = Canvas->TextHeight("Wg");
  for (const std::string& l : lines)
    s.cx = std::max(s.cx, Canvas->TextWidth(Visible(l, Format.ShowAccelChar)));
  s.cy = lh * static_cast<int>(lines.size());
  return s;
}

void DrawCaption(TCanvas* Canvas, const TRect& Rect, const std::string& Caption,
                 const TCaptionFormat& Format, bool Enabled) {
  if (Caption.empty()) return;
  const std::vector<std::string> lines =
      CaptionLines(Canvas, Caption, Format.WordWrap, Rect.Width());
  const int lh = Canvas->TextHeight("Wg");
  const int total = lh * static_cast<int>(lines.size());
  int y = Rect.Top;
  if (Format.Layout == tlCenter)
    y = Rect.Top + (Rect.Height() - total) / 2;
  else if (Format.Layout == tlBottom)
    y = Rect.Bottom - total;
  Canvas->Brush()->SetStyle(bsClear);
  // Saved because the embossed passes recolour the font; it is put back after each line, leaving
  // the caller's font as it was.
  const TColor ink = Canvas->Font()->Color();
  for (const std::string& line : lines) {
    const int w = Canvas->TextWidth(Visible(line, Format.ShowAccelChar));
    int x = Rect.Left;
    if (Format.Alignment == taCenter)
      x = Rect.Left + (Rect.Width() - w) / 2;
    else if (Format.Alignment == taRightJustify)
      x = Rect.Right - w;
    if (Enabled) {
      LineOut(Canvas, x, y, line, Format.ShowAccelChar);
    } else {
      Canvas->Font()->SetColor(clBtnHighlight);
      LineOut(Canvas, x + 1, y + 1, line, Format.ShowAccelChar);
      Canvas->Font()->SetColor(clBtnShadow);
      LineOut(Canvas, x, y, line, Format.ShowAccelChar);
      Canvas->Font()->SetColor(ink);
    }
    y += lh;
  }
  Canvas->Brush()->SetStyle(bsSolid);
}

// Follows the same scan as LineOut, so the key agrees with the underline: "Fish && &Chips" gives
// C. A lone "&" at the very end marks nothing.
char AccelChar(const std::string& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // toupper is undefined for negative values, which bytes above 127 can be as plain char, hence
    // the cast.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
  }
  return 0;
}

}  // namespace quor::theme
