// Report list files come from anywhere: a read must end in true or false, never crash, hang or
// grow the list past its stated bounds, and a list read once must save and read back to the
// same file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "controls/Quor_replist.h"
#include "tests/ScratchFile.h"

namespace {

const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-replist-fuzz");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  quor::TRLData d(nullptr);
  d.LoadFromXMLFile(Input().Name(), "");
  const int nc = d.NrOfColumns(), nr = d.NrOfRows();
  if (nc < 1 || nc > quor::kRLMaxColumns || nr < 0 || nr > quor::kRLMaxRows) __builtin_trap();
  if (int64_t{nc + 1} * nr > quor::kRLMaxCells) __builtin_trap();
  if (nr > 100000) return 0;  // large but legal lists make the round trip slow, not wrong
  // A damaged file may read as something its writer would put differently (a stray state
  // character, a missing cell); what the writer wrote must then read back and write the same.
  const std::string a = Input().Name() + ".a", b = Input().Name() + ".b", c = Input().Name() + ".c";
  d.SaveAsXMLFile(a, "");
  quor::TRLData e(nullptr);
  if (!e.LoadFromXMLFile(a, "") || e.NrOfColumns() != nc || e.NrOfRows() != nr) __builtin_trap();
  e.SaveAsXMLFile(b, "");
  quor::TRLData f(nullptr);
  if (!f.LoadFromXMLFile(b, "") || f.NrOfColumns() != nc || f.NrOfRows() != nr) __builtin_trap();
  f.SaveAsXMLFile(c, "");
  using quor::test::TScratchFile;
  if (TScratchFile::Contents(b) != TScratchFile::Contents(c)) __builtin_trap();
  for (const std::string* n : {&a, &b, &c}) std::remove(n->c_str());
  return 0;
}
