// Text with FreeType and fontconfig: finds a face for a font name, measures and draws UTF-8 text
// into a pixel surface with grey-scale anti-aliasing, optionally rotated. Stands on Surface.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Surface.h"

namespace quor {

struct TFontSpec {
  std::string Name = "Tahoma";
  int Height = -11;        // pixels; negative = character height (em), positive = cell height
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int Escapement = 0;      // tenths of a degree, counter-clockwise
};

struct TFontMetrics {
  int Height = 0;          // ascent + descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0; // Height - em size
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  bool TrueType = true;
};

namespace fontengine {

// The font file fontconfig chose for Name after the suite's substitutions
// (Arial, Tahoma, MS Sans Serif, ... -> Liberation Sans; Times New Roman -> Liberation Serif;
// Courier New -> Liberation Mono; anything unknown -> DejaVu Sans).
std::string ResolveFontFile(const std::string& Name, bool Bold, bool Italic);
// The installed family that file belongs to, as fontconfig names it ("Liberation Sans" for
// "Tahoma"), so a font can be shown by the name the list of families holds.
std::string ResolveFontFamily(const std::string& Name);

// Installed font families, sorted, without duplicates.
std::vector<std::string> InstalledFamilies();

TFontMetrics Metrics(const TFontSpec& Font);

// Advance width and cell height of unrotated text.
int TextWidth(const TFontSpec& Font, const std::string& Utf8);
int TextHeight(const TFontSpec& Font, const std::string& Utf8);

// Draws Utf8 with its top-left reference point (the cell's top-left corner before rotation)
// at (X, Y), rotated by Font.Escapement about that point. Color is 0x00RRGGBB. Pixels outside
// Clip are left alone. Underline and strike-out lines are drawn too.
void DrawText(TPixelSurface& Target, const TClipBox& Clip, int X, int Y, const TFontSpec& Font,
              const std::string& Utf8, uint32_t Color);

// Bounding box, relative to the reference point, of the pixels DrawText may touch (rotation
// included). Used to fill the opaque background behind rotated text.
TClipBox TextBounds(const TFontSpec& Font, const std::string& Utf8);

// A text laid out once for one font, to be drawn again and again without measuring or laying
// it out anew (labels repainted at many places). It holds its glyphs, whatever the glyph cache
// drops meanwhile.
struct TTextRun;
using TTextRunPtr = std::shared_ptr<const TTextRun>;
// Null for a font so large that its glyphs are only rendered where they will be seen.
TTextRunPtr LayoutTextRun(const TFontSpec& Font, const std::string& Utf8);
const TFontSpec& TextRunFont(const TTextRun& Run);
const std::string& TextRunText(const TTextRun& Run);
int TextRunWidth(const TTextRun& Run);   // TextWidth of its font and text
int TextRunHeight(const TTextRun& Run);  // TextHeight of its font and text
// Asks the processor to fetch what drawing the run reads, ahead of drawing many runs in turn.
void PrefetchTextRun(const TTextRun& Run);
// The pixels DrawText gives for the run's font and text.
void DrawTextRun(TPixelSurface& Target, const TClipBox& Clip, int X, int Y, const TTextRun& Run,
                 uint32_t Color);

// The glyph cache shared by all text: the bytes it holds, and the most it may hold (64 MB unless
// set); past that the least recently used glyphs are dropped and rendered again when needed.
size_t GlyphCacheBytes();
size_t GlyphCacheBudget();
void SetGlyphCacheBudget(size_t Bytes);

}  // namespace fontengine
}  // namespace quor
