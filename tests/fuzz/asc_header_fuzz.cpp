// ASC files come from anywhere: both forms of the header reader must answer any bytes with a
// result code, never crash, hang or read far past the header.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Quor_filesys.h"
#include "platform/core/Exceptions.h"
#include "tests/ScratchFile.h"

namespace {

// One scratch file for the whole run, removed at exit.
const std::string& ScratchFile() {
  static const quor::test::TScratchFile file("quor-asc-fuzz");
  return file.Name();
}

void Check(int Code) {
  if (Code > 0 || Code < -4) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string comment;
  int nc = 0, nr = 0;
  bool ra = false, cn = false, rn = false, st = false;

  quor::TMemoryStream m;
  m.WriteBuffer(Data, static_cast<int64_t>(Size));
  m.SetPosition(0);
  const int code = quor::ReadHeaderOfASC(&m, comment, nc, nr, ra, cn, rn, st);
  Check(code);
  if (code == -4 || comment.find('\n') != std::string::npos) __builtin_trap();
  if (m.Position() > m.Size()) __builtin_trap();

  const std::string& file = ScratchFile();
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(Data, 1, Size, f);
    std::fclose(f);
    try {
      Check(quor::ReadHeaderOfASC(file, comment, nc, nr, ra, cn, rn, st));
    } catch (const quor::EInOutError&) {
    }
  }
  return 0;
}
