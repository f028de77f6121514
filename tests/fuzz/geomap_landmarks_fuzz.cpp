// Landmark files come from anywhere: a read must end in true or false, never crash or hang, keep
// the count within the room it grew and every text within its field; landmarks read once must
// save and read back to the same count, and what the writer wrote must write the same again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "geo/Quor_geomap.h"
#include "platform/core/TextFile.h"
#include "tests/ScratchFile.h"

namespace {

using quor::test::TScratchFile;

const TScratchFile& Input() {
  static const TScratchFile file("quor-geomap-landmarks-fuzz");
  return file;
}

bool FieldsInBounds(const quor::TGeoMap& M) {
  if (M.NumLandMarks() < 0 || M.NumLandMarks() > M.LandMarkCapacity()) return false;
  for (int i = 1; i <= M.NumLandMarks(); ++i) {
    const quor::TLandMark L = M.GetLandMarkData(i);
    if (L.Identifier.size() > 15 || L.Caption.Text.size() > 80) return false;
    if (L.Caption.HAlignment > 2 || L.Caption.VAlignment > 2) return false;
    if (L.SymbolProps.Kind >= quor::LMTypeNames.size()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  quor::TGeoMap map(nullptr);
  const bool found = map.LoadLandMarks(Input().Name(), "");
  if (!FieldsInBounds(map)) __builtin_trap();
  // The open-file reader with an identifier takes the same path up to the root line.
  {
    quor::TGeoMap other(nullptr);
    quor::TTextFile F;
    quor::AssignFile(F, Input().Name());
    quor::Reset(F);
    other.ReadLandMarksFromOpenXMLFile(F, "x");
    quor::CloseFile(F);
    if (!FieldsInBounds(other)) __builtin_trap();
  }
  if (!found || map.NumLandMarks() > 20000) return 0;  // large legal files are slow, not wrong
  const std::string a = Input().Name() + ".a", b = Input().Name() + ".b";
  map.SaveLandmarks(a, "r");
  quor::TGeoMap back(nullptr);
  if (!back.LoadLandMarks(a, "r") || back.NumLandMarks() != map.NumLandMarks()) __builtin_trap();
  back.SaveLandmarks(b, "r");
  quor::TGeoMap again(nullptr);
  if (!again.LoadLandMarks(b, "r") || again.NumLandMarks() != map.NumLandMarks()) __builtin_trap();
  if (TScratchFile::Contents(a) != TScratchFile::Contents(b)) __builtin_trap();
  std::remove(a.c_str());
  std::remove(b.c_str());
  return 0;
}
