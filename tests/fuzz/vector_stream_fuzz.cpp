// Vector stream records come from anywhere: every load must end in true or false, never crash,
// hang or grow a vector beyond what the stream can justify.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "math/Quor_vector.h"
#include "platform/core/Streams.h"

namespace {

// A load may zero-fill up to 2^20 elements before the values a record holds, no more.
template <typename V>
void CheckSize(const V& Vec, size_t Size, size_t RecSize) {
  if (static_cast<size_t>(Vec.NrOfElem()) > 8 + Size / RecSize + (size_t{1} << 20)) abort();
}

template <typename V>
void Load(quor::TMemoryStream& S, bool Adjust, size_t RecSize) {
  V v(nullptr);
  v.Resize(8);
  S.SetPosition(0);
  v.LoadFromStream(&S, Adjust);
  CheckSize(v, static_cast<size_t>(S.Size()), RecSize);
  if (S.Position() > S.Size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  quor::TMemoryStream s;
  if (Size > 0) s.WriteBuffer(Data, static_cast<int64_t>(Size));
  for (bool adjust : {false, true}) {
    Load<quor::TVector>(s, adjust, 10);
    Load<quor::TIntVector>(s, adjust, 4);
  }
  return 0;
}
