// Vector text files come from anywhere: every load must end in true or false, never crash,
// hang or grow a vector beyond what the file can justify.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "math/Quor_vector.h"
#include "platform/core/System.h"
#include "tests/ScratchFile.h"

namespace {

// One file per fuzzing process, rewritten for each input.
const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-vecfile-fuzz");
  return file;
}

// A load may zero-fill up to 2^20 elements beyond the values a file holds, no more.
template <typename V>
void CheckSize(const V& Vec, size_t Size) {
  if (static_cast<size_t>(Vec.NrOfElem()) > 8 + Size + (size_t{1} << 20)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  const std::string name = Input().Name();
  for (bool adjust : {false, true}) {
    quor::TVector v(nullptr);
    v.Resize(8);
    v.LoadFromFile(name, adjust);
    CheckSize(v, Size);
    v.LoadFromFile(name, adjust, true);
    CheckSize(v, Size);

    quor::TIntVector iv(nullptr);
    iv.Resize(8);
    iv.LoadFromFile(name, adjust);
    CheckSize(iv, Size);
  }
  return 0;
}
