// The default driver: the window backend when a display is there and opens, headless otherwise.
// Installed into the toolkit's hook when the library loads.
#include <exception>
#include <memory>

#include "platform/backend/Headless.h"
#include "platform/backend/SdlBackend.h"
#include "platform/ui/Driver.h"

namespace quor {

namespace {

std::unique_ptr<TDriver> CreateBackendDriver(bool ForceHeadless) {
  if (!ForceHeadless && !HeadlessRequested() && TSdlDriver::Available()) {
    try {
      return std::make_unique<TSdlDriver>();
    } catch (const std::exception&) {
    }
  }
  return std::make_unique<THeadlessDriver>();
}

// Runs as the platform library loads; its objects are linked in whole, so no linker drops it.
[[maybe_unused]] const bool Registered = (SetDefaultDriverFactory(&CreateBackendDriver), true);

}  // namespace

}  // namespace quor
