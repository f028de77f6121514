// The backend a program gets when it chooses none.
#include "platform/backend/Driver.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/Headless.h"
#include "platform/backend/SdlBackend.h"

namespace quor {

bool HeadlessRequested() {
  const char* h = std::getenv("QUOR_HEADLESS");
  if (h != nullptr && std::strcmp(h, "1") == 0) return true;
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d == nullptr || *d == 0) && (w == nullptr || *w == 0);
}

std::unique_ptr<TDriver> CreateDefaultDriver(bool ForceHeadless) {
  if (!ForceHeadless && !HeadlessRequested() && TSdlDriver::Available()) {
    try {
      return std::make_unique<TSdlDriver>();
    } catch (const std::exception&) {
    }
  }
  return std::make_unique<THeadlessDriver>();
}

}  // namespace quor
