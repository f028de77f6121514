// The classic 3-D look shared by the standard widgets: bevels and frames, button faces, arrows,
// check and radio marks, and captions with "&" accelerators (drawn embossed when disabled).
// Stands on the canvas only; every widget paints through these helpers so the look stays one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsEnums.h"

namespace quor {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
using TPanelBevel = TBevelCut;
enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

namespace theme {

enum TArrow : uint8_t { arUp, arDown, arLeft, arRight };

// Width times a one-pixel frame, TopColor on the top and left edges, BottomColor on the others;
// Rect shrinks by Width on each side.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width = 1);
// The two-pixel raised edge of buttons and thumbs; Rect shrinks by 2.
void RaisedEdge(TCanvas* Canvas, TRect& Rect);
// The two-pixel sunken edge of fields (edits, check boxes, list boxes); Rect shrinks by 2.
void SunkenEdge(TCanvas* Canvas, TRect& Rect);
// A pressed push button: a dark frame with the shadow inside; Rect shrinks by 2.
void PressedEdge(TCanvas* Canvas, TRect& Rect);
// The etched line pair of group boxes and bevels (shadow, then highlight one pixel further).
void EtchedFrame(TCanvas* Canvas, const TRect& Rect);
// The face of a push button (edge and fill in clBtnFace); Rect becomes the area inside.
void ButtonFace(TCanvas* Canvas, TRect& Rect, bool Pressed);

void FillSolid(TCanvas* Canvas, const TRect& Rect, TColor Color);
// The checkered track of scroll bars (highlight and face).
void FillDither(TCanvas* Canvas, const TRect& Rect, TColor A, TColor B);

// A filled arrow head centred in Rect; a disabled one is grey with a highlight shadow.
void Arrow(TCanvas* Canvas, const TRect& Rect, TArrow Direction, bool Enabled);

// Room between the frame of a field or panel and its text.
constexpr int TextMargin = 3;

constexpr int MarkSize = 13;
// The 13 x 13 check box with its top-left corner at (X, Y).
void CheckMark(TCanvas* Canvas, int X, int Y, TCheckBoxState State, bool Enabled, bool Pressed);
// The 12 x 12 radio circle with its top-left corner at (X, Y).
void RadioMark(TCanvas* Canvas, int X, int Y, bool Checked, bool Enabled, bool Pressed);

// Caption layout: where the text sits inside a rectangle.
struct TCaptionFormat {
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool WordWrap = false;
  bool ShowAccelChar = true;  // "&x" underlines x, "&&" is one "&"
};
// Size of the caption's text (lines of the canvas font; word-wrapped within MaxWidth).
TSize CaptionExtent(TCanvas* Canvas, const std::string& Caption, const TCaptionFormat& Format,
                    int MaxWidth);
// Draws the caption in the canvas font colour, transparently; disabled text is embossed.
void DrawCaption(TCanvas* Canvas, const TRect& Rect, const std::string& Caption,
                 const TCaptionFormat& Format, bool Enabled);
// The character marked by a single "&" in Caption, upper-cased, or 0.
char AccelChar(const std::string& Caption);

}  // namespace theme
}  // namespace quor
