// ASCII85 text comes from anywhere: the decoder must take any bytes with 0, -1 or -2, never
// crash, and write no more than four bytes for each character it read; whatever the encoder
// writes must decode to the same bytes with 0.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Quor_dstruct.h"
#include "platform/core/Streams.h"

namespace {

void Require(bool Ok) {
  if (!Ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  {
    quor::TStringStream in(bytes);
    quor::TStringStream out;
    const int r = quor::DecodeASCII85(&in, &out);
    Require(r == 0 || r == -1 || r == -2);
    Require(out.Size() <= 4 * static_cast<int64_t>(Size));
  }
  quor::TStringStream raw(bytes);
  quor::TStringStream text;
  quor::EncodeASCII85(&raw, &text);
  quor::TStringStream back(text.DataString());
  quor::TStringStream decoded;
  Require(quor::DecodeASCII85(&back, &decoded) == 0);
  Require(decoded.DataString() == bytes);
  return 0;
}
