// Image files come from anywhere: every decoder must refuse bad input with an exception,
// never crash, hang or allocate beyond its limits.
#include <cstddef>
#include <cstdint>

#include "platform/core/Exceptions.h"
#include "platform/graphics/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    quor::DecodeImage(Data, Size);
  } catch (const quor::Exception&) {
  }
  return 0;
}
