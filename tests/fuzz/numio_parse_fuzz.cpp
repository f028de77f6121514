// Texts typed or pasted into a numeric field come from anywhere: every notation must answer
// any bytes with valid or not, never crash, and give a finite value within the clamp (integer
// notations within 32 bits), 0 for a refused text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Quor_univconst.h"
#include "controls/Quor_NumIO.h"

namespace {

void Require(bool Ok) {
  if (!Ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  const double max = static_cast<double>(quor::uc_MaxDouble);
  for (int f = quor::itExp; f <= quor::itDynamic; ++f)
    for (int s = quor::dsSystem; s <= quor::dsBoth; ++s) {
      double v = -1;
      const bool ok = quor::ParseNumber(text, quor::TInFormat(f), quor::TDecPSep(s), v);
      Require(std::isfinite(v) && std::fabs(v) <= max);
      if (!ok) Require(v == 0);
      if (f >= quor::itInt && f <= quor::itBin) Require(v >= -2147483648.0 && v <= 2147483647.0);
    }
  return 0;
}
