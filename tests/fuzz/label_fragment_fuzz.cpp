// Label fragments come from files anywhere: the reader must take any bytes, end at the end of
// the file and never crash or hang, also when one file is read for several labels in turn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Quor_quorbase_labels.h"
#include "platform/core/TextFile.h"
#include "tests/ScratchFile.h"

namespace {

const quor::test::TScratchFile& ScratchFile() {
  static const quor::test::TScratchFile file("quor-label-fuzz");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The first byte picks the id asked for; the rest is the file.
  if (Size == 0) return 0;
  static const char* const kIDs[] = {"", "lbl1", "LBL2", "x"};
  const std::string id = kIDs[Data[0] % 4];
  const quor::test::TScratchFile& file = ScratchFile();
  file.Write(Data + 1, Size - 1);
  quor::TTextFile f;
  quor::AssignFile(f, file.Name());
  quor::Reset(f);
  quor::TCustomTextLabel label;
  // A fragment read takes at least its header line, so a few reads reach the end.
  for (int i = 0; i < 4 && label.ReadFromOpenXMLFile(f, id); ++i) {
  }
  quor::CloseFile(f);
  return 0;
}
