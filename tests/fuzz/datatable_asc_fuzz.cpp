// Data table ASC files come from anywhere: an import must end in one of its result codes (or
// the conversion error of a bad scale-type line), never crash, hang or allocate beyond what
// the file can hold, and leave a table whose arrays agree with its counts.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "math/Quor_datatable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/System.h"
#include "tests/ScratchFile.h"

namespace {

// One file per fuzzing process, rewritten for each input.
const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-dtasc-fuzz");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  quor::TComponent owner(nullptr);
  auto* t = new quor::TDataTable(&owner);
  t->Resize(2, 2);
  int code = 0;
  try {
    code = t->ImportASC(Input().Name());
  } catch (const quor::EConvertError&) {
  }
  if (code > 0 || code < -6) __builtin_trap();
  const int nc = t->NrOfColumns(), nr = t->NrOfRows();
  if (nc < 1 || nr < 1) __builtin_trap();
  if (static_cast<size_t>(nc) * static_cast<size_t>(nr) > 4 + Size) __builtin_trap();
  if (t->NumericData->NrOfColumns() != nc || t->NumericData->NrOfRows() != nr) __builtin_trap();
  // Every cell, name and scale is reachable, and a table read once writes and reads again.
  double sum = 0;
  for (int c = 1; c <= nc; ++c) {
    sum += t->ColName(c).size() + t->MScaleType(c);
    for (int r = 1; r <= nr; ++r) sum += t->CellState(c, r) + (t->Elem(c, r) != 0);
  }
  for (int r = 1; r <= nr; ++r) sum += t->RowName(r).size() + (t->RowAttrib(r) != 0);
  if (sum < 0) __builtin_trap();
  if (code == 0) {
    const std::string again = Input().Name() + ".out";
    if (!t->ExportAsASC(again, 6).empty()) __builtin_trap();
    auto* u = new quor::TDataTable(&owner);
    const int back = u->ImportASC(again);
    std::remove(again.c_str());
    if (back != 0 || u->NrOfColumns() != nc || u->NrOfRows() != nr) __builtin_trap();
  }
  return 0;
}
