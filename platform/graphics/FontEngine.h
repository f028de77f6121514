// Text with FreeType and fontconfig: finds a face for a font name, measures and draws UTF-8 text
// into a pixel surface with grey-scale anti-aliasing, optionally rotated. Stands on Surface.h.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The glyph cache shared by all text: the bytes it holds, and the most it may hold (64 MB unless
// set); past that the least recently used glyphs are dropped and rendered again when needed.
size_t GlyphCacheBytes();
size_t GlyphCacheBudget();
void SetGlyphCacheBudget(size_t Bytes);

}  // namespace fontengine
}  // namespace quor
