/*
 * Turns a caption or a paragraph into lines of text that fit a box, and works out where they go.
 * LayoutTextLines is the main path: it first strips prefix marks and expands tabs, then splits or
 * joins the text into lines, and last shortens the lines that are too wide, so every width is
 * measured on text already cleaned. The two placement functions are plain arithmetic on sizes the
 * caller has measured.
 */
#include "platform/graphics/internal/TextLayout.h"

#include <algorithm>

#include "platform/core/Utf8.h"
#include "platform/graphics/FontEngine.h"

namespace quor::detail {

std::string StripPrefixes(const std::string& S) {
  std::string r;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '&') {
      // "a&&b" gives "a&b": the second mark is skipped so that it does not start a pair of its
      // own. A lone mark at the end is dropped.
      if (i + 1 < S.size() && S[i + 1] == '&') r += '&', ++i;
      continue;
    }
    r += S[i];
  }
  return r;
}

std::string ExpandTabs(const std::string& S) {
  std::string r;
  for (char c : S) {
    // The padding is never zero: after "ab" a tab adds six spaces, after eight bytes a full eight.
    if (c == '\t')
      r.append(8 - r.size() % 8, ' ');
    else
      r += c;
  }
  return r;
}

std::vector<std::string> LayoutTextLines(const TFontSpec& Font, const std::string& Text,
                                         TTextFormat Format, int64_t Width) {
  std::string text = Format.Contains(tfNoPrefix) ? Text : StripPrefixes(Text);
  if (Format.Contains(tfExpandTabs)) text = ExpandTabs(text);

  std::vector<std::string> lines;
  if (Format.Contains(tfSingleLine)) {
    std::string one;
    for (char c : text)
      if (c != '\r' && c != '\n') one += c;
    lines.push_back(one);
  } else {
    size_t start = 0;
    while (true) {
      const size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? end : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (Format.Contains(tfWordBreak)) {
        std::string cur;
        // Running up to and including line.size() lets an empty line make one pass, and keeps a
        // trailing space as an empty last word.
        for (size_t i = 0; i <= line.size();) {
          const size_t sp = std::min(line.find(' ', i), line.size());
          const std::string word = line.substr(i, sp - i);
          const std::string trial = cur.empty() ? word : cur + " " + word;
          // A word wider than Width stays whole on its own line; testing cur first avoids an empty
          // line before it.
          if (!cur.empty() && fontengine::TextWidth(Font, trial) > Width) {
            lines.push_back(cur);
            cur = word;
          } else {
            cur = trial;
          }
          i = sp + 1;
        }
        lines.push_back(cur);
      } else {
        lines.push_back(line);
      }
      // Text ending in a line feed yields a last empty line, and empty text yields one empty line.
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if (Format.Contains(tfEndEllipsis)) {
    for (std::string& line : lines) {
      if (fontengine::TextWidth(Font, line) <= Width) continue;
      // Cut only where the font engine starts a character, so no sequence is split.
      std::vector<size_t> starts;
      for (size_t i = 0; i < line.size();) {
        starts.push_back(i);
        Utf8DecodeNext(line, i);
      }
      while (!starts.empty() &&
             fontengine::TextWidth(Font, line.substr(0, starts.back()) + "...") > Width)
        starts.pop_back();
      // When not even the first character fits, the line is just "...", however narrow the box.
      line = line.substr(0, starts.empty() ? 0 : starts.back()) + "...";
    }
  }
  return lines;
}

int64_t TextBlockTop(const TRect& R, int Total, TTextFormat Format) {
  // Centring wins over tfBottom. A block taller than the box starts above it: 15 in a height of 10
  // gives Top - 2, as the division truncates towards zero.
  if (Format.Contains(tfVerticalCenter)) return R.Top + (int64_t(R.Bottom) - R.Top - Total) / 2;
  if (Format.Contains(tfBottom)) return int64_t(R.Bottom) - Total;
  return R.Top;
}

int64_t TextLineLeft(const TRect& R, int LineWidth, TTextFormat Format) {
  if (Format.Contains(tfCenter)) return R.Left + (int64_t(R.Right) - R.Left - LineWidth) / 2;
  if (Format.Contains(tfRight)) return int64_t(R.Right) - LineWidth;
  return R.Left;
}

}  // namespace quor::detail
