// TWavelet1D: filters, the single step with its three extension modes and the level driver.
#include "math/Quor_wavelet.h"

#include <cmath>
#include <new>
#include <string>

namespace quor {

TWavelet1D::TWavelet1D(TComponent* AOwner) : TComponent(AOwner) {
  BuildFilters();
  SetNumData(256);
}

TWavelet1D::~TWavelet1D() = default;

void TWavelet1D::Error(const char* Reason) const {
  throw EQuorWaveletError("Component \"" + Name() + "\": " + Reason);
}

void TWavelet1D::BuildFilters() {
  std::vector<long double> h;
  switch (FOrder) {
    case 1: {
      const long double r = 1.0L / std::sqrt(2.0L);
      h = {r, r};
      break;
    }
    case 2: {
      const long double s3 = std::sqrt(3.0L);
      const long double d = 4.0L * std::sqrt(2.0L);
      h = {(1 + s3) / d, (3 + s3) / d, (3 - s3) / d, (1 - s3) / d};
      break;
    }
    default:
      h = {0.33267055295008263L,  0.8068915093110925L,   0.45987750211849154L,
           -0.13501102001025458L, -0.08544127388202666L, 0.03522629188570953L};
      break;
  }
  const size_t K = h.size();
  std::vector<long double> g(K);
  for (size_t k = 0; k < K; ++k) g[k] = (k % 2 == 0 ? 1 : -1) * h[K - 1 - k];
  FCoeffsLP = std::move(h);
  FCoeffsHP = std::move(g);
}

void TWavelet1D::SetOrder(int Value) {
  if (Value < 1 || Value > 3) Error("invalid order of Daubechies wavelet family");
  FOrder = Value;
  BuildFilters();
}

void TWavelet1D::SetNumData(int Value) {
  // Only positive powers of two up to 2^23; anything above 24 bits is refused as well, so a
  // length with a high bit and one low bit cannot pass as a power of two.
  if (Value <= 0 || Value > (1 << 23) || (Value & (Value - 1)) != 0)
    Error("data length must be power of 2");
  try {
    std::vector<long double> NewData(static_cast<size_t>(Value), 0.0L);
    FData = std::move(NewData);
  } catch (const std::bad_alloc&) {
    Error("not enough memory on heap");
  }
  FNumData = Value;
}

double TWavelet1D::GetDataVal(int ix) const {
  if (ix < 1 || ix > FNumData) return 0.0;
  return static_cast<double>(FData[static_cast<size_t>(ix) - 1]);
}

void TWavelet1D::SetDataVal(int ix, double v) {
  if (ix < 1 || ix > FNumData) return;
  FData[static_cast<size_t>(ix) - 1] = v;
}

void TWavelet1D::Clear() {
  for (auto& v : FData) v = 0.0L;
}

void TWavelet1D::Transform(int Level) { DoWLT(Level, false); }

void TWavelet1D::InverseTransform(int Level) { DoWLT(Level, true); }

void TWavelet1D::SingleStep(bool inverse) { PartialWLT(FNumData, 0, inverse); }

void TWavelet1D::PartialWLT(int n, int offset, bool inverse) {
  if (n <= 1) return;
  if ((n & (n - 1)) != 0 || offset < 0 || offset > FNumData - n) return;
  const int K = static_cast<int>(FCoeffsLP.size());
  const int half = n / 2;
  long double* x = FData.data() + offset;
  std::vector<long double> w(static_cast<size_t>(n), 0.0L);
  // Maps an input index before the start; -1 means the tap is skipped. The filter may be
  // longer than the signal, so the periodic and the mirrored index are taken modulo the
  // period rather than by a single shift.
  auto MapIndex = [&](int t) -> int {
    if (t >= 0) return t;
    switch (FWLSigExtMode) {
      case wseWrap:
        return ((t % n) + n) % n;
      case wseZeroPad:
        return -1;
      case wseSymmetric: {
        const int p = ((t % (2 * n)) + 2 * n) % (2 * n);
        return p < n ? p : 2 * n - 1 - p;
      }
    }
    return -1;
  };
  for (int l = 1; l <= half; ++l) {
    for (int m = 1; m <= K; ++m) {
      const int t = MapIndex(2 * l - K + m - 1);
      if (t < 0) continue;
      const long double hm = FCoeffsLP[static_cast<size_t>(m) - 1];
      const long double gm = FCoeffsHP[static_cast<size_t>(m) - 1];
      if (inverse) {
        w[static_cast<size_t>(t)] += hm * x[l - 1] + gm * x[half + l - 1];
      } else {
        w[static_cast<size_t>(l) - 1] += hm * x[t];
        w[static_cast<size_t>(half + l) - 1] += gm * x[t];
      }
    }
  }
  for (int i = 0; i < n; ++i) x[i] = w[static_cast<size_t>(i)];
}

void TWavelet1D::DoWLT(int Level, bool inverse) {
  if (FNumData <= 1) return;
  if (Level <= 0) Level = 1;
  if (inverse) {
    for (int n = 2, steps = 0; n <= FNumData && steps < Level; n *= 2, ++steps)
      PartialWLT(n, 0, true);
  } else {
    for (int n = FNumData, steps = 0; n > 1 && steps < Level; n /= 2, ++steps)
      PartialWLT(n, 0, false);
  }
}

}  // namespace quor
