// Metafiles come from anywhere: loading must refuse a bad file with an exception, and playing a
// loaded one, into a bitmap and mirrored past its edges, must never crash, hang or allocate
// without bound. What was loaded saves to a file that loads again and saves the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Metafile.h"

// Text records reach fontconfig, which keeps a few blocks of its configuration unreachable for
// the life of the process (as tests/lsan.supp says for the test suites).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  quor::TMetafile mf;
  try {
    mf.LoadFromBuffer(Data, Size);
  } catch (const quor::EInvalidGraphic&) {
    return 0;
  }
  const std::vector<uint8_t> saved = mf.SaveToBuffer();
  quor::TMetafile back;
  back.LoadFromBuffer(saved.data(), saved.size());
  if (back.SaveToBuffer() != saved) __builtin_trap();

  quor::TBitmap bmp(48, 32);
  bmp.Canvas()->StretchDraw(quor::TRect{0, 0, 48, 32}, &mf);
  bmp.Canvas()->StretchDraw(quor::TRect{40, 30, -500, -300}, &mf);
  return 0;
}
