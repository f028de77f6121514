// Line layout of formatted text, shared by every canvas that draws or records TextRect so that
// a recorded picture breaks its lines exactly where direct drawing does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace quor::detail {

// Removes '&' prefix marks ("&&" stays one '&').
std::string StripPrefixes(const std::string& S);

// Tabs become spaces up to the next multiple of eight columns.
std::string ExpandTabs(const std::string& S);

// The lines Text shows in a box Width pixels wide under Format: prefixes and tabs as the flags
// say, one line with tfSingleLine, otherwise split at line ends and, with tfWordBreak, between
// words; with tfEndEllipsis a line too wide is cut at a character and ends in "...".
std::vector<std::string> LayoutTextLines(const TFontSpec& Font, const std::string& Text,
                                         TTextFormat Format, int64_t Width);

// Where laid-out lines go in R: the top of a block Total pixels tall (tfVerticalCenter, tfBottom)
// and the left end of a line LineWidth wide (tfCenter, tfRight). Worked out in 64 bits so that
// boxes near the ends of the int range do not overflow.
int64_t TextBlockTop(const TRect& R, int Total, TTextFormat Format);
int64_t TextLineLeft(const TRect& R, int LineWidth, TTextFormat Format);

}  // namespace quor::detail
