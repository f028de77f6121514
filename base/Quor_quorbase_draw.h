// Drawing helpers of the base unit shared by the visual components: the mark symbols of data
// points, a mark as a bitmap of its own, rectangle outlines, flat and 3-D frames, printing a
// bitmap, and two font helpers. Include this header for them (base/Quor_quorbase.h holds the
// base types only). Stands on the platform canvas, screen and printer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Quor_quorbase.h"
#include "platform/graphics/Graphics.h"

namespace quor {

// Mark codes: 0..51 symbols, 200..209 the digits "0".."9", every other code the character of
// that Windows-1252 code in the canvas font.
// Draws mark MarkType centred at (X, Y) in the pen colour. Symbols keep the brush colour they
// found; characters and digits leave a clear brush and a font in the pen colour.
void DrawMarkOnCanvas(TCanvas* Canvas, uint8_t MarkType, int X, int Y);

// A new (2 Margin + 7) pixels square bitmap showing one mark on BkColor; Margin is clamped
// into 0..255.
std::unique_ptr<TBitmap> CreateMarkAsBitmap(uint8_t MarkType, TColor MarkColor, TColor BkColor,
                                            int Margin);

// Outline through the four corners, in the pen colour; the corners themselves are included.
void DrawRectangle(TCanvas* Canvas, int left, int top, int right, int bottom);

// A flat (fsSimple, in ColFrame) or 3-D frame of two nested bevels. The style is taken modulo
// 128; unknown styles draw nothing.
void DrawFrame(TCanvas* Canvas, TFrameStyle FrameStyle, int left, int top, int right, int bottom,
               TColor ColLight1, TColor ColLight2, TColor ColDark1, TColor ColDark2,
               TColor ColFrame);

// Copies the bitmap onto the page the printer is printing, top-left corner at (X, Y), one
// bitmap pixel a printer pixel; outside a document nothing is drawn.
void PrintBitmap(TBitmap* Bitmap, int X, int Y);

// Sets the font's point size so that its pixel height is that of the same size on the screen:
// text on a printer canvas then has as many device pixels as on the screen.
void SetCanvasFontSizeScaled(TCanvas* Canvas, int Size);

// Whether the installed font of that family is a TrueType font; EQuorError for a name that is
// not installed.
bool FontIsTrueType(const std::string& FontName);

}  // namespace quor
