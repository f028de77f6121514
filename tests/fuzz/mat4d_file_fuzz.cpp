// Files of four-dimensional matrices come from anywhere: every read must end normally or with
// the suite's exception, never crash, hang or allocate more than the file can hold; and what
// an append adds must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "math/Quor_matrix.h"
#include "tests/ScratchFile.h"

namespace {

const quor::test::TScratchFile& Input() {
  static const quor::test::TScratchFile file("quor-mat4d-fuzz");
  return file;
}

// A load holds no more elements than the file's data records.
void CheckSize(const quor::TMat4D& m, size_t Size) {
  if (m.Data().size() > 1 && m.Data().size() * 8 > Size) abort();
}

template <typename F>
bool Try(F f) {
  try {
    f();
    return true;
  } catch (const quor::Exception&) {
    return false;
  }
}

// Appends one time slot of known values to a file of small matching dimensions and reads it
// back as the file's last time slot.
void CheckAppend(const std::string& name, int nx, int ny, int nz, int nt) {
  if (nx < 1 || ny < 1 || nz < 1 || nt < 0 || nx > 4096 || ny > 4096 || nz > 4096 ||
      int64_t{nx} * ny * nz > 4096)
    return;
  quor::TMat4D m(nullptr);
  m.Resize(nx, ny, nz, 1);
  for (int x = 1; x <= nx; ++x) m.SetVal(x, ny, nz, 1, x + 0.25);
  if (!Try([&] { m.AppendToBinaryFile(name, 0, 0); })) return;
  quor::TMat4D back(nullptr);
  if (!Try([&] { back.LoadBinary(name, nt + 1, nt + 1); })) abort();
  if (back.Data() != m.Data()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Input().Write(Data, Size);
  const std::string name = Input().Name();
  quor::TMat4D m(nullptr);
  int nx = 0, ny = 0, nz = 0, nt = 0;
  std::string id;
  Try([&] { m.ReadBinaryHeader(name, nx, ny, nz, nt, id); });
  for (int s : {0, 1, 2}) {
    Try([&] { m.LoadBinary(name, s, s); });
    CheckSize(m, Size);
  }
  int64_t streamed = 0;
  m.OnReadElement = [&](quor::TObject*, int, int, int, int, double) { ++streamed; };
  Try([&] { m.ReadBinary(name, 0, 0); });
  if (streamed * 8 > static_cast<int64_t>(Size)) abort();
  quor::TDouble2DArray layer;
  Try([&] { m.ReadLayer(name, 1, 1, layer); });
  if (!layer.empty() && layer.size() * layer[0].size() * 8 > Size) abort();
  quor::TMat4D into(nullptr);
  into.Resize(4, 4, 2, 2);
  Try([&] { into.ReadLayer(name, 2, 2); });
  CheckAppend(name, nx, ny, nz, nt);
  return 0;
}
