// Map pictures come from anywhere: the map reads their header for its pixel limit before the
// decoder sees them, and must refuse bad input with an exception, never crash or hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "geo/Quor_geomap.h"
#include "platform/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The map takes its reader from the extension; the first input byte picks one.
  if (Size < 1) return 0;
  static const std::string base = "/tmp/quor-geomap-fuzz-" + std::to_string(getpid());
  const std::string name = base + ((Data[0] & 1) ? ".jpg" : ".bmp");
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Data + 1), static_cast<std::streamsize>(Size - 1));
  }
  quor::TGeoMap map(nullptr);
  try {
    map.SetMapImgName(name);
  } catch (const quor::Exception&) {
  }
  std::remove(name.c_str());
  return 0;
}
