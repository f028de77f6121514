// Calibration, landmark and symbol files come from anywhere: a read must end in true, false or
// the map's own error, never crash or hang, and keep every count within its array; a record
// read once must write and read back to the same counts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "geo/Quor_geomap.h"
#include "platform/core/Streams.h"
#include "platform/core/TextFile.h"
#include "tests/ScratchFile.h"

namespace {

const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-geomap-calib-fuzz");
  return file;
}

bool CountsInBounds(const quor::TCalibData& D) {
  if (D.NumCalLines < 0 || D.NumCalLines > quor::MaxCalLines) return false;
  if (D.NumCalQuads < 0 || D.NumCalQuads > quor::MaxCalQuads) return false;
  for (int i = 0; i < D.NumCalLines; ++i) {
    const int n = D.CalLines[size_t(i)].NumPoints;
    if (n < 0 || n > quor::MaxCalLinePoints) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  quor::TMemoryStream s;
  s.Write(Data, int64_t(Size));
  quor::TCalibData d;
  quor::TCalibModel model = quor::cmUndefined;
  bool found = false;
  try {
    found = quor::ParseCalibData(&s, "", d, model);
  } catch (const quor::EQuorGeoMapError&) {
  }
  if (!CountsInBounds(d)) __builtin_trap();
  if (found) {
    const std::string out = Input().Name() + ".cal";
    {
      quor::TTextFile F;
      quor::AssignFile(F, out);
      quor::Rewrite(F);
      quor::WriteRawCalDataToOpenXMLFile(F, true, "f", d, model);
      quor::CloseFile(F);
    }
    quor::TCalibData e;
    quor::TCalibModel m2 = quor::cmUndefined;
    if (!quor::ParseCalibData(out, "f", e, m2) || e.NumCalLines != d.NumCalLines ||
        e.NumCalQuads != d.NumCalQuads || m2 != model)
      __builtin_trap();
    std::remove(out.c_str());
  }

  Input().Write(Data, Size);
  quor::TGeoMap map(nullptr);
  try {
    map.LoadLandMarks(Input().Name(), "");
  } catch (const quor::EQuorGeoMapError&) {
  }
  if (map.NumLandMarks() < 0 || map.NumLandMarks() > map.LandMarkCapacity()) __builtin_trap();
  quor::TSymbolRepository rep(nullptr);
  rep.LoadFromFile(Input().Name(), "");
  if (rep.NumEntries() < 0) __builtin_trap();
  return 0;
}
