// Feature matrix files come from anywhere: a load must end in one of its result codes, never
// crash, hang or allocate beyond its limits, a failed load keeps the matrix, and a matrix read
// once must save (the writer refusing nothing the reader took) and read back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Quor_dstruct.h"
#include "tests/ScratchFile.h"

namespace {

const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-featmat-fuzz");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  quor::TFeatureMatrix m(nullptr);
  m.Resize(1, 1);
  const int code = m.Load(Input().Name());
  if (code != 0 && code != -2 && code != -3) __builtin_trap();
  if (code != 0) {
    if (m.NFeatures() != 1 || m.NObjects() != 1) __builtin_trap();
    return 0;
  }
  const int nf = m.NFeatures(), no = m.NObjects();
  if (nf < 0 || no < 0 || int64_t{nf} * no > (int64_t{1} << 22)) __builtin_trap();
  size_t held = 0;
  for (int f = 1; f <= nf; ++f) {
    const quor::TFeatProps p = m.FeatProps(f);
    held += p.FeatName.size();
    if (p.FeatKind == quor::fkUndefined) continue;
    for (int o = 1; o <= no; ++o) held += m.FeatVal(f, o).size();
  }
  if (held > Size) __builtin_trap();
  {
    const std::string a = Input().Name() + ".a", b = Input().Name() + ".b";
    // What the reader accepts, the writer must not refuse.
    if (m.Save(a) != 0) __builtin_trap();
    quor::TFeatureMatrix n(nullptr);
    if (n.Load(a) != 0 || n.NFeatures() != nf || n.NObjects() != no) __builtin_trap();
    n.Save(b);
    using quor::test::TScratchFile;
    if (TScratchFile::Contents(a) != TScratchFile::Contents(b)) __builtin_trap();
    std::remove(a.c_str());
    std::remove(b.c_str());
  }
  return 0;
}
