// Colour-table files come from anywhere: the reader must answer any bytes with true or false,
// never crash or hang, never grow a table far beyond the colours its file holds, and refuse a
// table with the old one kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Quor_quorcolors.h"
#include "tests/ScratchFile.h"

namespace {

const quor::test::TScratchFile& ScratchFile() {
  static const quor::test::TScratchFile file("quor-colortable-fuzz");
  return file;
}

void Require(bool Ok) {
  if (!Ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const quor::test::TScratchFile& file = ScratchFile();
  file.Write(Data, Size);
  for (const bool adjust : {false, true}) {
    quor::TColorArray table(nullptr);
    quor::TColorArray before(nullptr);
    before.Assign(&table);
    const bool ok = table.LoadFromFile(file.Name(), adjust);
    if (!ok) Require(table.IsEqual(&before));
    // Every line is at least its end, and the table grows at most 64 Ki beyond them.
    Require(table.Size() <= 1000 || table.Size() <= static_cast<int64_t>(Size) + 65536);
  }
  return 0;
}
