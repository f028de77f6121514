// The geographic database's index files come from anywhere: see geodb_fuzz_fixture.h.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/geodb_fuzz_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static quor::test::TGeoDBFuzzFixture fixture;
  fixture.Run({".quorgi0", ".quorgi1", ".quorgi2", ".quorgi3", ".quorgi4"}, Data, Size);
  return 0;
}
