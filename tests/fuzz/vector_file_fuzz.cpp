// Vector text files come from anywhere: every load must end in true or false, never crash,
// hang or grow a vector beyond what its file claims (the header's LastElem, or one element a
// line of bare numbers).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "math/Quor_vector.h"
#include "platform/core/SysUtils.h"
#include "platform/core/System.h"
#include "tests/ScratchFile.h"

namespace {

// One file per fuzzing process, rewritten for each input.
const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-vecfile-fuzz");
  return file;
}

// Loads may grow a vector as far as the machine can hold, which is more than the fuzzer's
// memory limit; headers claiming more than this are loaded without resizing only.
constexpr int64_t kFuzzMaxElems = int64_t{1} << 22;

// LastElem as the loader reads it: the second word of the file; 0 when it is no integer.
int64_t ClaimedLast(const std::string& Bytes) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t i = 0;
  std::string words[2];
  for (std::string& w : words) {
    while (i < Bytes.size() && blank(Bytes[i])) ++i;
    while (i < Bytes.size() && !blank(Bytes[i])) w += Bytes[i++];
  }
  int last = 0, code = 0;
  quor::Val(words[1], last, code);
  return code == 0 ? last : 0;
}

template <typename V>
void CheckSize(const V& Vec, int64_t Most) {
  if (Vec.NrOfElem() > std::max<int64_t>(Most, 8)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  const std::string name = Input().Name();
  const int64_t claimed = ClaimedLast(std::string(reinterpret_cast<const char*>(Data), Size));
  for (bool adjust : {false, true}) {
    quor::TVector v(nullptr);
    v.Resize(8);
    v.LoadFromFile(name, adjust, true);  // one element a line at most
    CheckSize(v, static_cast<int64_t>(Size));
    if (adjust && claimed > kFuzzMaxElems) continue;
    v.LoadFromFile(name, adjust);
    CheckSize(v, std::max<int64_t>(claimed, static_cast<int64_t>(Size)));

    quor::TIntVector iv(nullptr);
    iv.Resize(8);
    iv.LoadFromFile(name, adjust);
    CheckSize(iv, claimed);
  }
  return 0;
}
