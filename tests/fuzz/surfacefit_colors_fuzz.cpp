// The surface-fit demo's colour files come from anywhere: any bytes must give three colours or
// a refusal, never a crash, and a refusal leaves the colours as they were.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../../demos/surfacefit_demo/mainfrm.cpp"

namespace {

void Require(bool Ok) {
  if (!Ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  quor::TColor low = 7, mid = 8, high = 9;
  if (!quor::surfacefit_demo::ParseColorFile(text, low, mid, high))
    Require(low == 7 && mid == 8 && high == 9);
  return 0;
}
