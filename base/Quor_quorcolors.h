// Colours for the visual components: blending, the HSI, CMY, CMYK and grey models, distances,
// hexadecimal texts, random colours, light wavelengths, constant support-colour tables, and
// TColorArray, a 1-based colour map that stores ranges of itself in a small text file.
// Stands on the base unit, the platform's colours, generator and text files.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "base/Quor_quorbase.h"
#include "platform/core/TextFile.h"
#include "platform/graphics/Graphics.h"

namespace quor {

// ---------------------------------------------------------------------------------------------
// Blending. These read only the three low bytes of their arguments and return plain RGB colours.

// x is clamped to 0..1; each channel is truncated toward zero.
TColor InterpolateColor(TColor c1, TColor c2, double x);
// x in 0..0.5 blends c1 toward c2, x in 0.5..1 blends c2 toward c3.
TColor Interpolate3Colors(TColor c1, TColor c2, TColor c3, double x);
TColor MeanColor(TColor c1, TColor c2);
// Red and blue exchanged.
TColor ReverseRGBColor(TColor c);
// Each channel replaced by 255 minus it.
TColor InvertColor(TColor c);

// ---------------------------------------------------------------------------------------------
// Text forms

// 8 upper-case hexadecimal digits of all 32 bits, no prefix.
std::string ColorToHexStr(TColor c);
// Blanks trimmed, an optional "$", then hexadecimal digits up to the first other character;
// no digits give 0.
TColor HexStrToColor(const std::string& s);

// ---------------------------------------------------------------------------------------------
// Colour models. Channels are 0..255; saturation, intensity and CMY(K) components 0..1; hue in
// degrees 0 <= H < 360, and -1 for greys.

// Hexcone model: the intensity is the largest channel.
void RGBtoHSI(int R, int G, int B, double& H, double& S, double& I);
// S and I are clamped to 0..1; a hue outside 0..360 is taken as 0.
void HSItoRGB(double H, double S, double I, int& R, int& G, int& B);
void RGBtoCMY(uint8_t R, uint8_t G, uint8_t B, double& C, double& M, double& Y);
// Components are clamped to 0..1.
void CMYtoRGB(double C, double M, double Y, uint8_t& R, uint8_t& G, uint8_t& B);
// Moves the common part of C, M and Y (after clamping) into K.
void CMYtoCMYK(double& C, double& M, double& Y, double& K);
void CMYKtoCMY(double& C, double& M, double& Y, double K);

// Grey values: Round(0.3 R + 0.59 G + 0.11 B).
int RGBtoGray(int R, int G, int B);
TColor RGBtoGrayColor(int R, int G, int B);
int ColorToGray(TColor c);
TColor ColorToGrayColor(TColor c);

// Euclidean RGB distance scaled to 0 (equal) .. 1 (black against white).
double RGBColorDistance(TColor c1, TColor c2);

// Drawn from the process-wide generator, red first. The ranged form expects low <= high.
TColor RandomColor();
TColor RandomColor(uint8_t RLow, uint8_t RHigh, uint8_t GLow, uint8_t GHigh, uint8_t BLow,
                   uint8_t BHigh);

// The colour of visible light of wavelength wl nanometres (black outside 380..779).
TColor WavelengthToColor(int wl, double gamma);

// ---------------------------------------------------------------------------------------------
// Constant colour tables, zero-based, in the order of their support colours.

namespace detail {
// Tables are written as RRGGBB, as colour pickers show them; TColor keeps BBGGRR.
constexpr TColor FromRRGGBB(uint32_t v) {
  return static_cast<TColor>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}
template <std::size_t N>
constexpr std::array<TColor, N> Table(const uint32_t (&rrggbb)[N]) {
  std::array<TColor, N> t{};
  for (std::size_t i = 0; i < N; ++i) t[i] = FromRRGGBB(rrggbb[i]);
  return t;
}
}  // namespace detail

inline constexpr std::array<TColor, 11> ColorArray_Rainbow = detail::Table(
    {0x200040, 0x600080, 0x0012EF, 0x006EF5, 0x00F4FF, 0x18FF00, 0xFFF600, 0xFFC100, 0xFF1300,
     0x8D0000, 0x400000});
inline constexpr std::array<TColor, 11> ColorArray_Geo1 = detail::Table(
    {0xBDD2DE, 0x639F63, 0x88BA89, 0xADCFA7, 0xD2E5C5, 0xF5F1CB, 0xEACE96, 0xD8AE6C, 0xBD8635,
     0x946542, 0xFCFAF0});
inline constexpr std::array<TColor, 11> ColorArray_Geo2 = detail::Table(
    {0x7FAEDF, 0x8CB6DE, 0x9BBEE3, 0xADC9E2, 0xBBCCDC, 0xACBB90, 0xC6C999, 0xDAD7A4, 0xDAC8A1,
     0xC5B69A, 0xC8AC96});
inline constexpr std::array<TColor, 11> ColorArray_Geo3 = detail::Table(
    {0x2B8AFF, 0x439CFF, 0x61AFFF, 0x89CAFF, 0xA8D1F9, 0x85A84A, 0xC2CA5D, 0xF4ED74, 0xF4C76D,
     0xC09C5F, 0xC78556});
inline constexpr std::array<TColor, 7> ColorArray_Circle = detail::Table(
    {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFF0000});
inline constexpr std::array<TColor, 7> ColorArray_MorgenStemning = detail::Table(
    {0x000000, 0x0E2F4E, 0x802874, 0xC21B71, 0xEF614C, 0xFFFB2A, 0xFFFFFF});
inline constexpr std::array<TColor, 16> ColorArray_Contrast = detail::Table(
    {0x000000, 0x0000FF, 0x008000, 0xFF0000, 0xFF8000, 0x808080, 0x804040, 0xFF00FF, 0x000080,
     0x00FF00, 0x18CDC5, 0x008080, 0x8000FF, 0xEEE141, 0x800080, 0xFF0080});

// The platform's named colours: 20 plain RGB colours, then system-colour references and the
// clDefault and clNone markers.
inline constexpr std::array<TColor, 47> PredefinedColors{
    clBlack,          clMaroon,         clGreen,           clOlive,
    clNavy,           clPurple,         clTeal,            clGray,
    clSilver,         clRed,            clLime,            clYellow,
    clBlue,           clFuchsia,        clAqua,            clWhite,
    clMoneyGreen,     clSkyBlue,        clCream,           clMedGray,
    clActiveBorder,   clActiveCaption,  clAppWorkSpace,    clBackground,
    clBtnFace,        clBtnHighlight,   clBtnShadow,       clBtnText,
    clCaptionText,    clDefault,        clGrayText,        clHighlight,
    clHighlightText,  clInactiveBorder, clInactiveCaption, clInactiveCaptionText,
    clInfoBk,         clInfoText,       clMenu,            clMenuText,
    clNone,           clScrollBar,      cl3DDkShadow,      cl3DLight,
    clWindow,         clWindowFrame,    clWindowText};

// The X11 named colours in alphabetical order of their names, AliceBlue to YellowGreen, with
// the web variants of grey, green, maroon and purple after Violet.
inline constexpr std::array<TColor, 145> X11Colors = detail::Table({
    0xF0F8FF, 0xFAEBD7, 0x00FFFF, 0x7FFFD4, 0xF0FFFF, 0xF5F5DC, 0xFFE4C4, 0x000000,
    0xFFEBCD, 0x0000FF, 0x8A2BE2, 0xA52A2A, 0xDEB887, 0x5F9EA0, 0x7FFF00, 0xD2691E,
    0xFF7F50, 0x6495ED, 0xFFF8DC, 0xDC143C, 0x00FFFF, 0x00008B, 0x008B8B, 0xB8860B,
    0xA9A9A9, 0x006400, 0xBDB76B, 0x8B008B, 0x556B2F, 0xFF8C00, 0x9932CC, 0x8B0000,
    0xE9967A, 0x8FBC8F, 0x483D8B, 0x2F4F4F, 0x00CED1, 0x9400D3, 0xFF1493, 0x00BFFF,
    0x696969, 0x1E90FF, 0xB22222, 0xFFFAF0, 0x228B22, 0xFF00FF, 0xDCDCDC, 0xF8F8FF,
    0xFFD700, 0xDAA520, 0x808080, 0x008000, 0xADFF2F, 0xF0FFF0, 0xFF69B4, 0xCD5C5C,
    0x4B0082, 0xFFFFF0, 0xF0E68C, 0xE6E6FA, 0xFFF0F5, 0x7CFC00, 0xFFFACD, 0xADD8E6,
    0xF08080, 0xE0FFFF, 0xEEDD82, 0xD3D3D3, 0x90EE90, 0xFFB6C1, 0xFFA07A, 0x20B2AA,
    0x87CEFA, 0x8470FF, 0x778899, 0xB0C4DE, 0xFFFFE0, 0x00FF00, 0x32CD32, 0xFAF0E6,
    0xFF00FF, 0x800000, 0x66CDAA, 0x0000CD, 0xBA55D3, 0x9370DB, 0x3CB371, 0x7B68EE,
    0x00FA9A, 0x48D1CC, 0xC71585, 0x191970, 0xF5FFFA, 0xFFE4E1, 0xFFE4B5, 0xFFDEAD,
    0x000080, 0xFDF5E6, 0x808000, 0x6B8E23, 0xFFA500, 0xFF4500, 0xDA70D6, 0xEEE8AA,
    0x98FB98, 0xAFEEEE, 0xDB7093, 0xFFEFD5, 0xFFDAB9, 0xCD853F, 0xFFC0CB, 0xDDA0DD,
    0xB0E0E6, 0x800080, 0x663399, 0xFF0000, 0xBC8F8F, 0x4169E1, 0x8B4513, 0xFA8072,
    0xF4A460, 0x2E8B57, 0xFFF5EE, 0xA0522D, 0xC0C0C0, 0xA6CAF0, 0x6A5ACD, 0x708090,
    0xFFFAFA, 0x00FF7F, 0x4682B4, 0xD2B48C, 0xD8BFD8, 0xFF6347, 0x40E0D0, 0xEE82EE,
    0x808080, 0x008000, 0x800000, 0x800080, 0xF5DEB3, 0xFFFFFF, 0xF5F5F5, 0xFFFF00,
    0x9ACD32});

// ---------------------------------------------------------------------------------------------
// Colour arrays

class EQuorColArrayError : public EQuorError {
 public:
  using EQuorError::EQuorError;
};

// A colour map of Size entries numbered from 1. Indexes outside 1..Size are clamped on reading
// and ignored on writing. Every change raises OnChange, except Assign.
//
// File layout (one table, at the current position of a text file, CR LF line ends): a line
// "first last" in decimal, then one line per entry with its 32-bit value as 8 upper-case
// hexadecimal digits.
class TColorArray : public TComponent {
 public:
  // 1000 entries filled from ColorArray_Rainbow.
  explicit TColorArray(TComponent* AOwner);
  ~TColorArray() override;

  // Copies size and entries of another colour array without raising OnChange.
  void Assign(TPersistent* Source) override;
  // Same size and the same 32-bit entries; a missing table is never equal.
  bool IsEqual(const TColorArray* OtherColorArray) const;
  void Changed();

  int Size() const { return FNColors; }
  // Values below 1 are ignored; entries 1..min(old, new) keep their colours, new ones are black.
  void SetSize(int Value);

  TColor ColorElem(int ix) const { return GetColorElem(ix); }
  void SetColorElem(int ix, TColor Value);
  TColor GetColorElem(int ix) const;

  void Fill(TColor Color);
  // Interpolates linearly between the support colours Colors[0..]; DiscreteLevels > 0 snaps
  // the entries to that many steps.
  void FillByInterpolation(int DiscreteLevels, std::span<const TColor> Colors);
  void FillByInterpolation(int DiscreteLevels, std::initializer_list<TColor> Colors) {
    FillByInterpolation(DiscreteLevels, std::span<const TColor>(Colors.begin(), Colors.size()));
  }
  // The first entry nearest to cl by RGBColorDistance; distance receives that distance.
  int ColorToIndex(TColor cl, double& distance) const;
  // Copies source entries SourceElemLo..SourceElemHi (clamped, swapped when reversed) to this
  // table from DestElem on; destinations outside 1..Size are skipped.
  void CopyFrom(const TColorArray* ColArraySource, int SourceElemLo, int SourceElemHi,
                int DestElem);
  void InvertColors();
  void MirrorColors();

  // File operations report failure by their result and never raise. StoreOnFile writes the
  // whole file or keeps the old one.
  bool LoadFromFile(const std::string& FileName, bool AdjustSize);
  bool StoreOnFile(int FirstElem, int LastElem, const std::string& FileName);
  // One table at the current position of an open text file, so that a file can hold several
  // tables or a table among other data. A table that does not fit (Size < last without
  // AdjustSize) or whose file ends early is refused and leaves this one as it was. So is one
  // with a line over 64 Ki characters, more than 16 Mi colours, or a size more than 64 Ki
  // entries beyond the colours its file holds.
  bool ReadFromOpenTextFile(TTextFile& f, bool AdjustSize);
  bool WriteToOpenTextFile(TTextFile& f, int FirstElem, int LastElem);

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;
  // False for n < 1; raises EQuorColArrayError when memory runs out, keeping the table.
  bool Resize(int n);

 private:
  std::string MessagePrefix() const;

  int FNColors = 0;
  std::vector<TColor> FColArray;
};

}  // namespace quor
