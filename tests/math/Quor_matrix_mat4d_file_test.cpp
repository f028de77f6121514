// Tests of the binary file of TMat4D: the layout byte for byte, record counts, round trips of
// whole files, time slot ranges, appending, single layers and streaming, offsets beyond 2 GiB
// (in a sparse file), and every failure on missing, truncated, oversized and garbage files,
// each of which leaves the matrix as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "FreshChild.h"
#include "TestSupport.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"
#include "platform/core/SafeSave.h"
#include "platform/core/TextFile.h"

namespace quor {
namespace {

// Little-endian images of the values the file holds, built without the code under test.
std::string Int32Bytes(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string DoubleBytes(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }

std::string HeaderBytes(int32_t x, int32_t y, int32_t z, int32_t t, const std::string& id) {
  std::string h = Int32Bytes(x) + Int32Bytes(y) + Int32Bytes(z) + Int32Bytes(t);
  h += static_cast<char>(id.size());
  h += id;
  h.resize(4096, '\0');
  return h;
}

class Mat4DFileTest : public test::TempFolderTest {
 protected:
  TMat4D* Make(int nx, int ny, int nz, int nt, uint32_t seed = 1) {
    auto* m = new TMat4D(&owner_);
    m->Resize(nx, ny, nz, nt);
    RandSeed = seed;
    m->FillRandomUniform(-1, 1);
    return m;
  }
  // Expects Call to raise E whose message ends with Tail, leaving m's shape and data as they were.
  template <typename E>
  void ExpectRefused(TMat4D* m, const std::function<void()>& Call, const std::string& Tail) {
    const std::vector<double> before = m->Data();
    const int shape =
        m->NrOfColumns() * 1000 + m->NrOfRows() * 100 + m->NrOfLayers() * 10 + m->NrOfTimeSlots();
    try {
      Call();
      ADD_FAILURE() << "no exception, expected one ending in " << Tail;
    } catch (const E& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.substr(msg.size() - std::min(msg.size(), Tail.size())), Tail);
    }
    EXPECT_EQ(
        m->NrOfColumns() * 1000 + m->NrOfRows() * 100 + m->NrOfLayers() * 10 + m->NrOfTimeSlots(),
        shape);
    EXPECT_EQ(m->Data(), before);
  }
  static int IoCode(const std::function<void()>& Call) {
    try {
      Call();
    } catch (const EInOutError& e) {
      return e.ErrorCode;
    }
    return 0;
  }
  TComponent owner_{nullptr};
};

TEST_F(Mat4DFileTest, LayoutByteForByte) {
  auto* m = new TMat4D(&owner_);
  m->Resize(2, 2, 1, 1);
  m->SetVal(1, 1, 1, 1, 1);
  m->SetVal(2, 1, 1, 1, 2);
  m->SetVal(1, 2, 1, 1, 3);
  m->SetVal(2, 2, 1, 1, 4);
  m->SetDataID("Probe \xC3\xA9");  // "é" is 0xE9 in Windows-1252
  m->SaveBinary(Path("a.m4d"), 0, 0);
  std::string want = HeaderBytes(2, 2, 1, 1, "Probe \xE9");
  want += DoubleBytes(1) + DoubleBytes(2) + DoubleBytes(3) + DoubleBytes(4);
  want.resize(8192, '\0');
  EXPECT_EQ(Contents(Path("a.m4d")), want);
  // Nothing else is left in the folder: the temporary file was renamed over the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  m->SetDataID(std::string(300, 'x'));
  m->SaveBinary(Path("a.m4d"), 0, 0);
  EXPECT_EQ(Contents(Path("a.m4d")).substr(16, 257), "\xFF" + std::string(255, 'x') + '\0');
}

TEST_F(Mat4DFileTest, WholeRecordsOnly) {
  struct Case {
    int nx, ny, nz, nt;
    size_t bytes;
  };
  for (const Case& c : std::vector<Case>{{512, 1, 1, 1, 8192},
                                         {513, 1, 1, 1, 12288},
                                         {8, 8, 8, 2, 4096 * 3},
                                         {1, 1, 1, 1, 8192}}) {
    Make(c.nx, c.ny, c.nz, c.nt)->SaveBinary(Path("r.m4d"), 0, 0);
    EXPECT_EQ(Contents(Path("r.m4d")).size(), c.bytes) << c.nx;
  }
}

TEST_F(Mat4DFileTest, RoundTripsAndTimeSlotRanges) {
  auto* m = Make(7, 5, 3, 3);
  m->SetDataID("series");
  m->SaveBinary(Path("all.m4d"), 0, 2);  // a bound below 1: all time slots
  auto* back = new TMat4D(&owner_);
  int events = 0;
  back->OnChange = [&](TObject*) { ++events; };
  back->LoadBinary(Path("all.m4d"), 0, 0);
  EXPECT_EQ(back->Data(), m->Data());
  EXPECT_EQ(back->DataID(), "series");
  EXPECT_EQ(events, 1);
  back->LoadBinary(Path("all.m4d"), 2, 2);
  ASSERT_EQ(back->NrOfTimeSlots(), 1);
  for (int z = 1; z <= 3; ++z) EXPECT_EQ(back->GetVal(7, 5, z, 1), m->GetVal(7, 5, z, 2));
  back->LoadBinary(Path("all.m4d"), 2, 99);  // the end is clamped
  EXPECT_EQ(back->NrOfTimeSlots(), 2);
  EXPECT_EQ(back->GetVal(3, 4, 2, 2), m->GetVal(3, 4, 2, 3));
  m->SaveBinary(Path("two.m4d"), 2, 3);
  int nx, ny, nz, nt;
  std::string id;
  EXPECT_TRUE(back->ReadBinaryHeader(Path("two.m4d"), nx, ny, nz, nt, id));
  EXPECT_EQ(nx * 1000 + ny * 100 + nz * 10 + nt, 7532);
  EXPECT_EQ(id, "series");
}

// Saving time slots 1..2 and appending slot 3 gives the file of all three at once, also when
// the stored elements end inside a record.
TEST_F(Mat4DFileTest, AppendEqualsSavingAtOnce) {
  auto* m = Make(5, 3, 7, 3);  // 105 elements a time slot: records end mid-way
  m->SaveBinary(Path("once.m4d"), 1, 3);
  m->SaveBinary(Path("parts.m4d"), 1, 2);
  m->AppendToBinaryFile(Path("parts.m4d"), 3, 3);
  EXPECT_EQ(Contents(Path("parts.m4d")), Contents(Path("once.m4d")));
  auto* other = Make(5, 4, 7, 1);
  ExpectRefused<EQuorMatrixError>(
      other, [&] { other->AppendToBinaryFile(Path("parts.m4d"), 0, 0); },
      ": X,Y,Z of matrices do not match");
}

TEST_F(Mat4DFileTest, LayersAndStreaming) {
  auto* m = Make(4, 3, 3, 2);
  m->SaveBinary(Path("l.m4d"), 0, 0);
  auto* into = new TMat4D(&owner_);
  into->Resize(5, 3, 3, 2);
  int events = 0;
  into->OnChange = [&](TObject*) { ++events; };
  into->ReadLayer(Path("l.m4d"), 2, 1);
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(into->GetVal(x, y, 2, 1), m->GetVal(x, y, 2, 1));
  EXPECT_EQ(into->GetVal(1, 1, 1, 1), 0);
  EXPECT_EQ(events, 0);
  TDouble2DArray data;
  m->ReadLayer(Path("l.m4d"), 3, 2, data);
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data[3][2], m->GetVal(4, 3, 3, 2));
  std::vector<double> streamed;
  int last = 0;
  m->OnReadElement = [&](TObject*, int x, int y, int z, int t, double v) {
    EXPECT_EQ(v, m->GetVal(x, y, z, t + 1));  // t counts the slots read, from 1
    streamed.push_back(v);
    last = x * 1000 + y * 100 + z * 10 + t;
  };
  m->ReadBinary(Path("l.m4d"), 2, 2);
  EXPECT_EQ(streamed.size(), 36u);
  EXPECT_EQ(last, 4331);
  auto* small = Make(3, 3, 3, 2);
  ExpectRefused<EQuorMatrixError>(
      small, [&] { small->ReadLayer(Path("l.m4d"), 1, 1); }, ": X,Y,Z of matrices do not match");
  ExpectRefused<EQuorMatrixError>(
      into, [&] { into->ReadLayer(Path("l.m4d"), 4, 1); }, ": specified layer beyond data range");
  ExpectRefused<EQuorMatrixError>(
      into, [&] { into->ReadLayer(Path("l.m4d"), 1, 3); },
      ": specified time slot beyond data range");
}

TEST_F(Mat4DFileTest, ProgressInPercent) {
  auto* m = Make(64, 64, 4, 2);
  std::vector<int> percent;
  m->OnPercentDone = [&](TObject*, int p) { percent.push_back(p); };
  m->SaveBinary(Path("p.m4d"), 0, 0);
  ASSERT_FALSE(percent.empty());
  EXPECT_EQ(percent.back(), 100);
  EXPECT_TRUE(std::is_sorted(percent.begin(), percent.end()));
  percent.clear();
  m->LoadBinary(Path("p.m4d"), 0, 0);
  EXPECT_EQ(percent.back(), 100);
}

// A save outside the time slots touches no file; a failed one keeps the old file.
TEST_F(Mat4DFileTest, FailedSavesKeepTheOldFile) {
  auto* m = Make(2, 2, 1, 2);
  EXPECT_THROW(m->SaveBinary(Path("none.m4d"), 3, 3), EQuorMatrixError);
  EXPECT_FALSE(std::filesystem::exists(Path("none.m4d")));
  m->SaveBinary(Path("keep.m4d"), 0, 0);
  const std::string kept = Contents(Path("keep.m4d"));
  EXPECT_THROW(m->SaveBinary(Path("keep.m4d"), 5, 0), EQuorMatrixError);
  EXPECT_EQ(Contents(Path("keep.m4d")), kept);
  m->SetVal(1, 1, 1, 1, 42);
  {
    TSaveByteLimit fullDisk(5000);  // the disk fills up within the data records
    EXPECT_THROW(m->SaveBinary(Path("keep.m4d"), 0, 0), EStreamError);
  }
  EXPECT_EQ(Contents(Path("keep.m4d")), kept);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  EXPECT_THROW(m->SaveBinary(Path("no/such/folder.m4d"), 0, 0), EStreamError);
}

// Every failure of reading: the error, and the matrix left as it was. A header announcing more
// data than the file holds once led to a huge allocation, a read error was reported as low
// memory, and both left a resized matrix behind.
TEST_F(Mat4DFileTest, BrokenFilesAreRefused) {
  auto* m = Make(3, 2, 2, 2);
  m->SaveBinary(Path("good.m4d"), 0, 0);
  const std::string good = Contents(Path("good.m4d"));
  test::WriteFileBytes(Path("short-header.m4d"), good.substr(0, 100));
  test::WriteFileBytes(Path("short-data.m4d"), good.substr(0, 4096 + 23 * 8));
  test::WriteFileBytes(
      Path("oversized.m4d"),
      HeaderBytes(2147483647, 2147483647, 2147483647, 2147483647, "") + good.substr(4096));
  test::WriteFileBytes(Path("negative.m4d"), HeaderBytes(-3, 2, 2, 1, "") + good.substr(4096));
  test::WriteFileBytes(Path("zero.m4d"), HeaderBytes(3, 0, 2, 1, ""));
  test::WriteFileBytes(Path("no-slots.m4d"), HeaderBytes(3, 2, 2, 0, "empty"));
  auto* target = Make(4, 4, 1, 1, 7);
  for (const char* name : {"short-header.m4d", "short-data.m4d", "oversized.m4d", "missing.m4d"}) {
    SCOPED_TRACE(name);
    ExpectRefused<EInOutError>(
        target, [&] { target->LoadBinary(Path(name), 0, 0); }, "");
    ExpectRefused<EInOutError>(
        target, [&] { target->ReadBinary(Path(name), 0, 0); }, "");
  }
  EXPECT_EQ(IoCode([&] { target->LoadBinary(Path("missing.m4d"), 0, 0); }), ioFileNotFound);
  EXPECT_EQ(IoCode([&] { target->LoadBinary(Path("short-header.m4d"), 0, 0); }), ioReadBeyondEnd);
  EXPECT_EQ(IoCode([&] { target->LoadBinary(Path("short-data.m4d"), 0, 0); }), ioReadBeyondEnd);
  EXPECT_EQ(IoCode([&] { target->LoadBinary(Path("oversized.m4d"), 1, 1); }), ioReadBeyondEnd);
  TDouble2DArray data;
  EXPECT_EQ(IoCode([&] { target->ReadLayer(Path("oversized.m4d"), 1, 1, data); }), ioReadBeyondEnd);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(IoCode([&] { target->AppendToBinaryFile(Path("missing.m4d"), 0, 0); }), ioFileNotFound);
  for (const char* name : {"negative.m4d", "zero.m4d"})
    ExpectRefused<EQuorMatrixError>(
        target, [&] { target->LoadBinary(Path(name), 0, 0); },
        ": invalid dimensions in file header");
  ExpectRefused<EQuorMatrixError>(
      target, [&] { target->LoadBinary(Path("no-slots.m4d"), 0, 0); },
      ": specified time slot beyond data range");
  ExpectRefused<EQuorMatrixError>(
      target, [&] { target->LoadBinary(Path("good.m4d"), 3, 3); },
      ": specified time slot beyond data range");
  int nx, ny, nz, nt;
  std::string id;
  EXPECT_FALSE(target->ReadBinaryHeader(Path("no-slots.m4d"), nx, ny, nz, nt, id));
  EXPECT_EQ(nx * 1000 + ny * 100 + nz * 10 + nt, 3220);
  EXPECT_EQ(id, "empty");
  EXPECT_EQ(IoCode([&] { target->ReadBinaryHeader(Path("short-header.m4d"), nx, ny, nz, nt, id); }),
            ioReadBeyondEnd);
  // Appending to a file whose data is short would leave a hole: refused, the file unchanged.
  auto* like = Make(3, 2, 2, 1);
  EXPECT_EQ(IoCode([&] { like->AppendToBinaryFile(Path("short-data.m4d"), 0, 0); }),
            ioReadBeyondEnd);
  EXPECT_EQ(Contents(Path("short-data.m4d")).size(), 4096u + 23 * 8);
}

// The header counts time slots in 32 bits: an append beyond that is refused with a clear error.
TEST_F(Mat4DFileTest, AppendBeyondTheHeadersCountIsRefused) {
  test::WriteFileBytes(Path("full.m4d"), HeaderBytes(1, 1, 1, 2147483647, ""));
  auto* m = Make(1, 1, 1, 1);
  ExpectRefused<EQuorMatrixError>(
      m, [&] { m->AppendToBinaryFile(Path("full.m4d"), 0, 0); },
      ": too many time slots for the file format");
  EXPECT_EQ(Contents(Path("full.m4d")).size(), 4096u);
}

// Offsets beyond 2 GiB, in a sparse file: 300 time slots of 1024 x 1024 doubles (2.4 GiB) of
// which only the last slot's first row and the header are written.
TEST_F(Mat4DFileTest, OffsetsBeyondTwoGiB) {
  const std::string name = Path("big.m4d");
  constexpr int64_t kSlot = 1024 * 1024, kSlots = 300;
  {
    std::ofstream f(name, std::ios::binary);
    f << HeaderBytes(1024, 1024, 1, kSlots, "big");
    f.seekp(4096 + (kSlots - 1) * kSlot * 8);
    for (int x = 1; x <= 1024; ++x) f << DoubleBytes(x + 0.5);
  }
  std::filesystem::resize_file(name, 4096 + kSlots * kSlot * 8);
  auto* m = new TMat4D(&owner_);
  TDouble2DArray data;
  m->ReadLayer(name, 1, kSlots, data);
  EXPECT_EQ(data[0][0], 1.5);
  EXPECT_EQ(data[1023][0], 1024.5);
  EXPECT_EQ(data[5][1], 0);
  m->LoadBinary(name, kSlots, kSlots);
  ASSERT_EQ(m->NrOfColumns(), 1024);
  EXPECT_EQ(m->GetVal(7, 1, 1, 1), 7.5);
  m->SetVal(1, 2, 1, 1, -9);
  m->AppendToBinaryFile(name, 0, 0);  // writes at 2.4 GiB
  int nx, ny, nz, nt;
  std::string id;
  m->ReadBinaryHeader(name, nx, ny, nz, nt, id);
  EXPECT_EQ(nt, kSlots + 1);
  m->ReadLayer(name, 1, kSlots + 1, data);
  EXPECT_EQ(data[0][1], -9);
  EXPECT_EQ(data[6][0], 7.5);
}

// A layer of 2^31 elements (in a sparse file) that memory cannot hold: reading it into an array
// raises the matrix's memory error, as LoadBinary does, and neither touches the matrix.
TEST_F(Mat4DFileTest, LayersBeyondMemoryRaiseTheMatrixError) {
  if (!test::kLimitsWork) GTEST_SKIP() << "address-space limits do not work beside the sanitizers";
  QUOR_RUN_IN_FRESH_CHILD();
  const std::string name = Path("huge.m4d");
  {
    std::ofstream f(name, std::ios::binary);
    f << HeaderBytes(65536, 32768, 1, 1, "huge");
  }
  std::filesystem::resize_file(name, 4096 + (int64_t{1} << 31) * 8);
  auto* m = Make(2, 3, 1, 1);
  TDouble2DArray data(1, TDoubleArray(1, 7.0));
  test::LimitAddressSpace(1024);
  ExpectRefused<EQuorMatrixError>(m, [&] { m->ReadLayer(name, 1, 1, data); },
                                  ": cannot resize, memory low");
  ExpectRefused<EQuorMatrixError>(m, [&] { m->LoadBinary(name, 0, 0); },
                                  ": cannot resize, memory low");
  test::LiftAddressSpaceLimit();
  EXPECT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0][0], 7.0);
}

// A write that fails half-way (the file-size limit stands in for a full disk): the file is cut
// back to its old length and the padding the new data overwrote is put back, so it reads as
// before, byte for byte.
TEST_F(Mat4DFileTest, FailedAppendLeavesTheFileAsItWas) {
  QUOR_RUN_IN_FRESH_CHILD();
  auto* m = Make(10, 10, 5, 2);  // 500 values a slot: two slots end 192 bytes into a record
  const std::string name = Path("a.m4d");
  m->SaveBinary(name, 0, 0);
  const std::string before = Contents(name);
  ASSERT_EQ(before.size(), 12288u);
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim {};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  const rlim_t old = lim.rlim_cur;
  lim.rlim_cur = 14000;
  ::setrlimit(RLIMIT_FSIZE, &lim);
  EXPECT_NE(IoCode([&] { m->AppendToBinaryFile(name, 1, 1); }), 0);
  lim.rlim_cur = old;
  ::setrlimit(RLIMIT_FSIZE, &lim);
  EXPECT_EQ(Contents(name), before);
  auto* back = Make(1, 1, 1, 1);
  back->LoadBinary(name, 0, 0);
  EXPECT_EQ(back->NrOfTimeSlots(), 2);
}

}  // namespace
}  // namespace quor
