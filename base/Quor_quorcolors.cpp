// The free colour routines: blending, text forms, colour models, grey values, distance, random
// colours and light wavelengths. All are pure functions of their arguments (the random colours
// aside) and never raise.
#include "base/Quor_quorcolors.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathRtl.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

// NaN counts as 0 so that no rounding below can raise.
double Clamp01(double x) {
  // Written as a negation because each comparison with NaN is false: x <= 0 would let NaN through.
  if (!(x > 0)) return 0;
  return x > 1 ? 1 : x;
}

// A channel value 0..1 scaled to 0..255, rounded halves to even.
int Scale255(double share) { return static_cast<int>(Round(255.0 * Clamp01(share))); }

// The casts keep only the low byte, so callers must deliver 0..255; 256 would wrap to 0.
constexpr TColor MakeColor(int R, int G, int B) {
  return RGB(static_cast<uint8_t>(R), static_cast<uint8_t>(G), static_cast<uint8_t>(B));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Blending

TColor InterpolateColor(TColor c1, TColor c2, double x) {
  x = Clamp01(x);
  // The sum is truncated, not the product, so rising and falling channels agree: 0 to 255 and 255
  // to 0 both give 127 at x = 0.5.
  auto Blend = [x](int a, int b) { return static_cast<int>(a + (b - a) * x); };
  return MakeColor(Blend(GetRValue(c1), GetRValue(c2)), Blend(GetGValue(c1), GetGValue(c2)),
                   Blend(GetBValue(c1), GetBValue(c2)));
}

TColor Interpolate3Colors(TColor c1, TColor c2, TColor c3, double x) {
  x = Clamp01(x);
  // Each half of the range is stretched to 0..1. At x = 0.5 the result is exactly c2, and 0.75
  // lies midway between c2 and c3.
  if (x <= 0.5) return InterpolateColor(c1, c2, 2 * x);
  return InterpolateColor(c2, c3, (x - 0.5) * 2);
}

TColor MeanColor(TColor c1, TColor c2) { return InterpolateColor(c1, c2, 0.5); }

TColor ReverseRGBColor(TColor c) { return MakeColor(GetBValue(c), GetGValue(c), GetRValue(c)); }

TColor InvertColor(TColor c) {
  return MakeColor(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
}

// ---------------------------------------------------------------------------------------------
// Text forms

std::string ColorToHexStr(TColor c) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  const uint32_t v = static_cast<uint32_t>(c);
  std::string s(8, '0');
  // Takes four bits at a time from the low end and fills the text from the right, so the leading
  // zeros stay in place.
  for (int i = 0; i < 8; ++i) s[7 - i] = Digits[(v >> (4 * i)) & 0xF];
  return s;
}

TColor HexStrToColor(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  if (b < e && s[b] == '$') ++b;
  // Unsigned arithmetic drops the high bits when there are more than 8 digits: "123456789" gives
  // 0x23456789.
  uint32_t v = 0;
  for (; b < e; ++b) {
    const int d = HexDigit(s[b]);
    if (d < 0) break;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return static_cast<TColor>(v);
}

// ---------------------------------------------------------------------------------------------
// Colour models

void RGBtoHSI(int R, int G, int B, double& H, double& S, double& I) {
  enum { Red, Green, Blue } top;
  int mx;
  // On a tie red wins over green and green over blue. Yellow (255, 255, 0) therefore counts as red
  // and gets (255 - 0) / 255 * 60 = 60 degrees.
  if (R >= G && R >= B) {
    top = Red;
    mx = R;
  } else if (G >= B) {
    top = Green;
    mx = G;
  } else {
    top = Blue;
    mx = B;
  }
  const int mn = std::min(R, std::min(G, B));
  const double delta = mx - mn;
  I = mx / 255.0;
  // Black leaves before the division by mx. Its hue is 0, while the other greys get -1 below,
  // where delta is 0 and the hue would have no divisor.
  if (mx == 0) {
    S = 0;
    H = 0;
    return;
  }
  S = delta / mx;
  if (S == 0) {
    H = -1;
    return;
  }
  // The offsets 0, 2 and 4 place the largest channel's sector on the colour circle in steps of 60
  // degrees. Pure blue gives 0 + 4, that is 240. Red with more blue than green comes out negative
  // and is lifted by 360: (255, 0, 128) goes from about -30 to 330.
  switch (top) {
    case Red: H = (G - B) / delta; break;
    case Green: H = (B - R) / delta + 2; break;
    case Blue: H = (R - G) / delta + 4; break;
  }
  H *= 60;
  if (H < 0) H += 360;
}

void HSItoRGB(double H, double S, double I, int& R, int& G, int& B) {
  S = Clamp01(S);
  I = Clamp01(I);
  // Also catches NaN and the -1 that RGBtoHSI returns for greys, so k below stays within 0..5.
  if (!(H >= 0 && H < 360)) H = 0;
  if (S == 0) {
    R = G = B = Scale255(I);
    return;
  }
  const double t = H / 60;
  // k is the 60 degree sector and f the position in it; p is the lowest channel, q falls and u
  // rises across the sector. H = 90 with S = I = 1 gives k = 1, f = 0.5, q = 0.5 and p = 0, hence
  // (128, 255, 0).
  const int k = static_cast<int>(t);
  const double f = t - k;
  const double p = I * (1 - S);
  const double q = I * (1 - S * f);
  const double u = I * (1 - S * (1 - f));
  double r, g, b;
  switch (k) {
    case 0: r = I; g = u; b = p; break;
    case 1: r = q; g = I; b = p; break;
    case 2: r = p; g = I; b = u; break;
    case 3: r = p; g = q; b = I; break;
    case 4: r = u; g = p; b = I; break;
    default: r = I; g = p; b = q; break;
  }
  R = Scale255(r);
  G = Scale255(g);
  B = Scale255(b);
}

void RGBtoCMY(uint8_t R, uint8_t G, uint8_t B, double& C, double& M, double& Y) {
  C = 1 - R / 255.0;
  M = 1 - G / 255.0;
  Y = 1 - B / 255.0;
}

void CMYtoRGB(double C, double M, double Y, uint8_t& R, uint8_t& G, uint8_t& B) {
  R = static_cast<uint8_t>(Scale255(1 - Clamp01(C)));
  G = static_cast<uint8_t>(Scale255(1 - Clamp01(M)));
  B = static_cast<uint8_t>(Scale255(1 - Clamp01(Y)));
}

void CMYtoCMYK(double& C, double& M, double& Y, double& K) {
  C = Clamp01(C);
  M = Clamp01(M);
  Y = Clamp01(Y);
  // K becomes the smallest component, so at least one of the three ends at 0: (0.75, 0.5, 0.25)
  // turns into (0.5, 0.25, 0) with K = 0.25.
  K = C;
  if (M < K) K = M;
  if (Y < K) K = Y;
  C -= K;
  M -= K;
  Y -= K;
}

void CMYKtoCMY(double& C, double& M, double& Y, double K) {
  // Only the sums are clamped, not K itself.
  C = Clamp01(C + K);
  M = Clamp01(M + K);
  Y = Clamp01(Y + K);
}

// ---------------------------------------------------------------------------------------------
// Grey values and distance

int RGBtoGray(int R, int G, int B) {
  // The weights add up to 1, so channels in 0..255 give a grey in 0..255; pure green gives 150.
  return static_cast<int>(Round(0.3 * R + 0.59 * G + 0.11 * B));
}

TColor RGBtoGrayColor(int R, int G, int B) {
  const int g = RGBtoGray(R, G, B);
  return MakeColor(g, g, g);
}

int ColorToGray(TColor c) { return RGBtoGray(GetRValue(c), GetGValue(c), GetBValue(c)); }

TColor ColorToGrayColor(TColor c) {
  return RGBtoGrayColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

double RGBColorDistance(TColor c1, TColor c2) {
  const double dr = GetRValue(c1) - GetRValue(c2);
  const double dg = GetGValue(c1) - GetGValue(c2);
  const double db = GetBValue(c1) - GetBValue(c2);
  // 195075 is 3 * 255 * 255, the largest possible sum of squares. Pure red against black gives
  // about 0.577.
  return std::sqrt((dr * dr + dg * dg + db * db) / 195075.0);
}

// ---------------------------------------------------------------------------------------------
// Random colours and light

TColor RandomColor() {
  // Separate statements fix the order of the draws; as arguments of one call they could be
  // evaluated in any order, and the same seed could give other colours.
  const int r = Random(256);
  const int g = Random(256);
  const int b = Random(256);
  return MakeColor(r, g, b);
}

TColor RandomColor(uint8_t RLow, uint8_t RHigh, uint8_t GLow, uint8_t GHigh, uint8_t BLow,
                   uint8_t BHigh) {
  // The + 1 makes the upper bound reachable: 10..12 draws from three values.
  const int r = RLow + Random(RHigh - RLow + 1);
  const int g = GLow + Random(GHigh - GLow + 1);
  const int b = BLow + Random(BHigh - BLow + 1);
  return MakeColor(r, g, b);
}

TColor WavelengthToColor(int wl, double gamma) {
  // Neighbouring bands share a fully lit channel while another ramps linearly: 460 gives green 20
  // / 50 = 0.4 and blue 1.
  double r = 0, g = 0, b = 0;
  if (wl >= 380 && wl < 440) {
    r = (440 - wl) / 60.0;
    b = 1;
  } else if (wl >= 440 && wl < 490) {
    g = (wl - 440) / 50.0;
    b = 1;
  } else if (wl >= 490 && wl < 510) {
    g = 1;
    b = (510 - wl) / 20.0;
  } else if (wl >= 510 && wl < 580) {
    r = (wl - 510) / 70.0;
    g = 1;
  } else if (wl >= 580 && wl < 645) {
    r = 1;
    g = (645 - wl) / 65.0;
  } else if (wl >= 645 && wl < 780) {
    r = 1;
  }
  // Dims both ends of the spectrum, from 1 at 420 down to 0.3 at 380 and from 1 at 700 towards 0.3
  // at 780; 740 gives 0.65. Far outside the range the line drops below zero and is cut off.
  double factor = 1;
  if (wl > 700)
    factor = 0.3 + 0.7 * (780 - wl) / 80.0;
  else if (wl < 420)
    factor = 0.3 + 0.7 * (wl - 380) / 40.0;
  if (factor < 0) factor = 0;
  // A negative gamma would push a channel past 255 into its neighbour; it is held at 255.
  auto Channel = [&](double share) {
    // Zero is handled first because its logarithm is minus infinity, which a gamma of 0 would turn
    // into NaN and a negative one into infinity.
    if (factor == 0 || share == 0) return 0;
    const double v = 255.0 * std::exp(gamma * std::log(share * factor));
    // Catches a NaN gamma as well, before the rounding.
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<int>(Round(v));
  };
  return MakeColor(Channel(r), Channel(g), Channel(b));
}

}  // namespace quor
