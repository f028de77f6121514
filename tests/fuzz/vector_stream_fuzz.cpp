// Vector stream records come from anywhere: every load must end in true or false, never crash,
// hang or grow a vector beyond what the stream can justify.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/Quor_streams.h"
#include "math/Quor_vector.h"
#include "platform/core/Streams.h"

namespace {

// A record (low, high, values) may grow a vector to its high bound when the stream holds all
// its values; loads may grow as far as the machine can hold, which is more than the fuzzer's
// memory limit, so records reaching beyond this are loaded without resizing only.
constexpr int64_t kFuzzMaxElems = int64_t{1} << 22;

// The record's high bound as the loader reads it: 10-byte extended values for TVector,
// 32-bit integers for TIntVector; 0 when the stream is too short.
int64_t ClaimedHigh(quor::TMemoryStream& S, bool Extended) {
  S.SetPosition(0);
  bool failed = false;
  if (Extended) {
    quor::ReadExtendedFromStream(&S, failed);
    const long double hi = quor::ReadExtendedFromStream(&S, failed);
    if (failed || !std::isfinite(hi)) return 0;
    return static_cast<int64_t>(std::ceil(std::fmax(std::fmin(hi, 1e12L), -1e12L)));
  }
  quor::ReadLongintFromStream(&S, failed);
  const int hi = quor::ReadLongintFromStream(&S, failed);
  return failed ? 0 : hi;
}

template <typename V>
void Load(quor::TMemoryStream& S, bool Adjust, bool Extended) {
  const int64_t high = ClaimedHigh(S, Extended);
  if (Adjust && high > kFuzzMaxElems) return;
  V v(nullptr);
  v.Resize(8);
  S.SetPosition(0);
  v.LoadFromStream(&S, Adjust);
  if (v.NrOfElem() > std::max<int64_t>(8, high)) abort();
  if (S.Position() > S.Size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  quor::TMemoryStream s;
  if (Size > 0) s.WriteBuffer(Data, static_cast<int64_t>(Size));
  for (bool adjust : {false, true}) {
    Load<quor::TVector>(s, adjust, true);
    Load<quor::TIntVector>(s, adjust, false);
  }
  return 0;
}
