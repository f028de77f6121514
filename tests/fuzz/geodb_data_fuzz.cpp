// The geographic database's data file comes from anywhere: see geodb_fuzz_fixture.h.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/geodb_fuzz_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static quor::test::TGeoDBFuzzFixture fixture;
  fixture.Run({".quorgdd"}, Data, Size);
  return 0;
}
