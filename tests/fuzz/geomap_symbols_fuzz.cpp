// Symbol tables come from anywhere: a read must end in true or false, never crash or hang, and
// keep every name within its field; a table read once must store and read back to the same
// entries, and what the writer wrote must write the same again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "geo/Quor_geomap.h"
#include "tests/ScratchFile.h"

namespace {

using quor::test::TScratchFile;

const TScratchFile& Input() {
  static const TScratchFile file("quor-geomap-symbols-fuzz");
  return file;
}

bool InBounds(const quor::TSymbolRepository& R) {
  if (R.NumEntries() < 0) return false;
  for (int i = 1; i <= R.NumEntries(); ++i) {
    const quor::TSymbol S = R.GetValues(i);
    if (S.Name.size() > 40 || S.Properties.Kind >= quor::LMTypeNames.size()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  quor::TSymbolRepository rep(nullptr);
  const bool found = rep.LoadFromFile(Input().Name(), "");
  if (!InBounds(rep)) __builtin_trap();
  if (!found || rep.NumEntries() > 20000) return 0;  // large legal tables are slow, not wrong
  const std::string a = Input().Name() + ".a", b = Input().Name() + ".b";
  rep.StoreOnFile(a, "r");
  quor::TSymbolRepository back(nullptr);
  if (!back.LoadFromFile(a, "r") || back.NumEntries() != rep.NumEntries()) __builtin_trap();
  back.StoreOnFile(b, "r");
  if (TScratchFile::Contents(a) != TScratchFile::Contents(b)) __builtin_trap();
  std::remove(a.c_str());
  std::remove(b.c_str());
  return 0;
}
