// Tests of TMat4D's storage and operations: addressing at the corners and outside, voxel
// addresses, resizing and events, copies to and from matrices, 3-D matrices and arrays, block
// statistics, cuts and resampling against plain loops over the same values, the percentile's
// shortcut against the full computation, transposing (and stopping it), mirrors, fingerprint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "VectorFixture.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

// zlib.crc32 per register over byte j of the doubles 1111, 1112, 2111, 2112.
const std::string kTwoByTwo = "2144DF1C2144DF1C2144DF1C2144DF1C2144DF1CB44C737EA0B8941B4C6F0474";

class Mat4DTest : public test::ComponentTest {
 protected:
  // (x, y, z, t) holds 1000 x + 100 y + 10 z + t.
  TMat4D* Numbered(int nx, int ny, int nz, int nt) {
    auto* m = new TMat4D(&owner_);
    m->Resize(nx, ny, nz, nt);
    for (int x = 1; x <= nx; ++x)
      for (int y = 1; y <= ny; ++y)
        for (int z = 1; z <= nz; ++z)
          for (int t = 1; t <= nt; ++t) m->SetVal(x, y, z, t, Code(x, y, z, t));
    return m;
  }
  static double Code(int x, int y, int z, int t) { return 1000 * x + 100 * y + 10 * z + t; }
  TMat4D* Random4D(int nx, int ny, int nz, int nt, uint32_t seed) {
    RandSeed = seed;
    auto* m = new TMat4D(&owner_);
    m->Resize(nx, ny, nz, nt);
    m->FillRandomUniform(-5, 5);
    return m;
  }
  // Values of a block, visiting column, row, layer, then time slot fastest.
  static std::vector<double> Block(const TMat4D* m, int x0, int x1, int y0, int y1, int z0, int z1,
                                   int t0, int t1) {
    std::vector<double> v;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z)
          for (int t = t0; t <= t1; ++t) v.push_back(m->GetVal(x, y, z, t));
    return v;
  }
};

TEST_F(Mat4DTest, AddressingAtTheCornersAndOutside) {
  auto* m = Numbered(3, 2, 4, 2);
  struct Case {
    int x, y, z, t;
    bool inside;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 1, true},  {3, 2, 4, 2, true},  {3, 1, 1, 1, true},  {1, 2, 1, 2, true},
      {1, 1, 4, 1, true},  {0, 1, 1, 1, false}, {4, 1, 1, 1, false}, {1, 3, 1, 1, false},
      {1, 1, 5, 1, false}, {1, 1, 1, 3, false}, {1, 1, 1, 0, false}, {-1, -1, -1, -1, false}};
  for (const Case& c : cases) {
    const double before = m->GetVal(c.x, c.y, c.z, c.t);
    EXPECT_EQ(before, c.inside ? Code(c.x, c.y, c.z, c.t) : 0);
    m->SetVal(c.x, c.y, c.z, c.t, -1);
    EXPECT_EQ(m->GetVal(c.x, c.y, c.z, c.t), c.inside ? -1 : 0);
  }
  // Writes outside touched nothing inside.
  EXPECT_EQ(m->GetVal(2, 1, 1, 1), Code(2, 1, 1, 1));
}

TEST_F(Mat4DTest, VoxelAddressesAndMemory) {
  auto* m = Numbered(3, 2, 4, 1);
  struct Case {
    int x, y, z, addr;
  };
  for (const Case& c :
       std::vector<Case>{{1, 1, 1, 0}, {1, 1, 2, 1}, {2, 1, 1, 4}, {1, 2, 1, 12}, {3, 2, 4, 23}}) {
    EXPECT_EQ(m->Lin3DAddr(c.x, c.y, c.z), c.addr);
    int x, y, z;
    ASSERT_TRUE(m->ConvertLinTo3DAddr(c.addr, x, y, z));
    EXPECT_EQ(x * 100 + y * 10 + z, c.x * 100 + c.y * 10 + c.z);
  }
  EXPECT_EQ(m->Lin3DAddr(0, 1, 1), -1);
  int x, y, z;
  EXPECT_FALSE(m->ConvertLinTo3DAddr(-1, x, y, z));
  EXPECT_FALSE(m->ConvertLinTo3DAddr(24, x, y, z));
  auto* big = new TMat4D(&owner_);
  big->Resize(1024, 1024, 1, 1);
  EXPECT_EQ(big->MemoryConsumed(), 8);
}

TEST_F(Mat4DTest, ResizeKeepsTheOverlapAndRaisesOnChange) {
  auto* m = Numbered(3, 3, 2, 2);
  int events = 0;
  m->OnChange = [&](TObject*) { ++events; };
  m->SetNrOfTimeSlots(0);  // taken as 1
  EXPECT_EQ(m->NrOfTimeSlots(), 1);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(m->Resize(2, 2, 2, 0));
  EXPECT_EQ(m->NrOfColumns(), 3);
  EXPECT_EQ(events, 1);
  m->Resize(2, 4, 3, 1);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(m->GetVal(2, 3, 2, 1), Code(2, 3, 2, 1));
  EXPECT_EQ(m->GetVal(2, 4, 3, 1), 0);
  m->FillLayer(2, 7);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(m->GetVal(1, 4, 2, 1), 7);
  m->Fill(0);
  m->FillDiag(1);
  EXPECT_EQ(events, 4);
  EXPECT_EQ(m->GetVal(1, 1, 1, 1), 1);
  EXPECT_EQ(m->GetVal(2, 2, 2, 1), 0);  // only one time slot: the diagonal stops at 1
}

TEST_F(Mat4DTest, CopiesOfLayersTimeSlotsAndPixels) {
  auto* m = Numbered(3, 2, 2, 2);
  auto* d = new TMatrix(&owner_);
  m->CopyLayerToMatrix(d, 2, 3, 0, 0, 2, 1);
  EXPECT_EQ(test::ColumnsOf(d), (test::Cols{{2121, 2221}, {3121, 3221}}));
  EXPECT_THROW(m->CopyLayerToMatrix(d, 0, 0, 0, 0, 3, 1), EQuorMatrixError);
  EXPECT_THROW(m->CopyLayerToMatrix(d, 0, 0, 0, 0, 1, 0), EQuorMatrixError);
  TDouble2DArray a;
  m->CopyLayerToArray(a, 1, 1, 0, 0, 1, 2);
  EXPECT_EQ(a, (TDouble2DArray{{1112, 1212}}));
  m->CopyArrayToLayer({{-1, -2}, {-3, -4}}, 3, 2, 1, 1);  // only (3, 2) lies inside
  EXPECT_EQ(m->GetVal(3, 2, 1, 1), -1);
  EXPECT_EQ(m->GetVal(3, 1, 1, 1), Code(3, 1, 1, 1));
  m->CopyMatrixToLayer(d, 1, 2, 1, 2, 2, 2, 2, 1);
  EXPECT_EQ(m->GetVal(2, 1, 2, 2), 2121);
  EXPECT_EQ(m->GetVal(3, 2, 2, 2), 3221);
  auto* m3 = new TMat3D(&owner_);
  m->CopyTimeSlotToMat3D(m3, 2, 3, 1, 1, 0, 0, 2);
  EXPECT_EQ(m3->NrOfColumns() * 100 + m3->NrOfRows() * 10 + m3->NrOfLayers(), 212);
  EXPECT_EQ(m3->GetVal(2, 1, 2), 3121);  // written by the matrix copy above
  m->CopyMat3DToTimeSlot(m3, 1, 2, 1, 1, 1, 2, 1, 1, 2, 1);
  EXPECT_EQ(m->GetVal(2, 2, 2, 1), 3121);
  m->Copy1DArrayToPixel({5, 6, 7}, 1, 1, 2, 1);  // layers 2 only: there are 2
  EXPECT_EQ(m->GetVal(1, 1, 2, 1), 5);
  EXPECT_THROW(m->Copy1DArrayToPixel({1}, 0, 1, 1, 1), EQuorMatrixError);
  EXPECT_THROW(m->Copy1DArrayToPixel({1}, 1, 3, 1, 1), EQuorMatrixError);
  auto* ten = new TMat4D(&owner_);
  ten->Resize(1, 1, 10, 1);
  ten->Copy1DArrayToPixel({1, 2, 3, 4, 5}, 1, 1, 9, 1);
  EXPECT_EQ(Block(ten, 1, 1, 1, 1, 1, 10, 1, 1),
            (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
}

// The source range is a range of the source: rows and columns 6..10 of a 10 x 10 matrix land
// at 1..5 of a 5 x 5 layer, as TMat3D's copy has them, and likewise for a 3-D source.
TEST_F(Mat4DTest, CopiesClampTheSourceRangeToTheSource) {
  auto* src = new TMatrix(&owner_);
  src->Resize(10, 10);
  auto* src3 = new TMat3D(&owner_);
  src3->Resize(10, 10, 10);
  for (int c = 1; c <= 10; ++c)
    for (int r = 1; r <= 10; ++r) {
      src->SetVal(c, r, 100 * c + r);
      for (int z = 1; z <= 10; ++z) src3->SetVal(c, r, z, 10000 * z + 100 * c + r);
    }
  auto* m = new TMat4D(&owner_);
  m->Resize(5, 5, 5, 1);
  m->CopyMatrixToLayer(src, 6, 10, 6, 10, 2, 1, 1, 1);
  auto* m3 = new TMat3D(&owner_);
  m3->Resize(5, 5, 1);
  m3->CopyMatrixToLayer(src, 6, 10, 6, 10, 1, 1, 1);
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 5; ++r) {
      EXPECT_EQ(m->GetVal(c, r, 2, 1), 100 * (c + 5) + r + 5) << c << " " << r;
      EXPECT_EQ(m3->GetVal(c, r, 1), m->GetVal(c, r, 2, 1)) << c << " " << r;
    }
  m->CopyMat3DToTimeSlot(src3, 6, 10, 6, 10, 6, 10, 1, 1, 1, 1);
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 5; ++r)
      for (int z = 1; z <= 5; ++z)
        EXPECT_EQ(m->GetVal(c, r, z, 1), 10000 * (z + 5) + 100 * (c + 5) + r + 5)
            << c << " " << r << " " << z;
}

TEST_F(Mat4DTest, CloneAssignAndCopyFrom) {
  auto* m = Numbered(3, 2, 2, 2);
  m->SetDataID("numbered");
  auto* c = new TMat4D(&owner_);
  c->Clone(m);
  EXPECT_EQ(c->CRCofData(), m->CRCofData());
  EXPECT_EQ(c->DataID(), "");
  auto* a = new TMat4D(&owner_);
  a->Assign(m);
  EXPECT_EQ(a->DataID(), "numbered");
  EXPECT_EQ(a->Data(), m->Data());
  // Within one matrix the block moves intact although source and target overlap.
  m->CopyFrom(m, 1, 2, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1);
  EXPECT_EQ(m->GetVal(2, 1, 1, 1), Code(1, 1, 1, 1));
  EXPECT_EQ(m->GetVal(3, 2, 2, 2), Code(2, 2, 2, 2));
  EXPECT_EQ(m->GetVal(1, 1, 1, 1), Code(1, 1, 1, 1));
}

// Each statistic against a plain loop over the same values of the block.
TEST_F(Mat4DTest, BlockStatisticsMatchPlainLoops) {
  auto* m = Random4D(5, 4, 3, 3, 11);
  const auto v = Block(m, 2, 4, 1, 3, 2, 3, 1, 2);
  double sum = 0, sq = 0;
  for (double x : v) {
    sum += x;
    sq += x * x;
  }
  const double n = static_cast<double>(v.size());
  double dev = 0;
  for (double x : v) dev += (x - sum / n) * (x - sum / n);
  EXPECT_NEAR(m->Sum(4, 2, 1, 3, 2, 3, 1, 2), sum, 1e-12);
  EXPECT_NEAR(m->SquaredSum(2, 4, 1, 3, 2, 3, 1, 2), sq, 1e-11);
  double mean, var, lo, hi;
  m->MeanVar(2, 4, 1, 3, 2, 3, 1, 2, mean, var);
  EXPECT_NEAR(mean, sum / n, 1e-14);
  EXPECT_NEAR(var, dev / (n - 1), 1e-13);
  m->MinMax(2, 4, 1, 3, 2, 3, 1, 2, lo, hi);
  EXPECT_EQ(lo, *std::min_element(v.begin(), v.end()));
  EXPECT_EQ(hi, *std::max_element(v.begin(), v.end()));
  EXPECT_EQ(m->CountValues(2, 4, 1, 3, 2, 3, 1, 2, -1, 2),
            std::count_if(v.begin(), v.end(), [](double x) { return x >= -1 && x <= 2; }));
  int cx, cy, cz, ct;
  m->Find(2, 4, 1, 3, 2, 3, 1, 2, v[7] + 1e-12, cx, cy, cz, ct);
  EXPECT_EQ(m->GetVal(cx, cy, cz, ct), v[7]);
  // Equally near elements: the first in visiting order wins, time slot varying fastest.
  auto* flat = new TMat4D(&owner_);
  flat->Resize(2, 2, 2, 2);
  flat->Fill(1);
  flat->Find(0, 0, 0, 0, 0, 0, 0, 0, 1, cx, cy, cz, ct);
  EXPECT_EQ(cx + cy + cz + ct, 4);
}

// The shortcut answered the candidate value for every rank inside its count, even when smaller
// values came first; now it serves only the ranks the candidate really holds.
TEST_F(Mat4DTest, PercentileEqualsTheFullComputation) {
  auto* m = new TMat4D(&owner_);
  m->Resize(10, 10, 1, 1);
  m->Fill(5);                                               // a background of 5 ...
  for (int x = 1; x <= 10; ++x) m->SetVal(x, 1, 1, 1, -x);  // ... above ten smaller values
  for (int x = 1; x <= 5; ++x) m->SetVal(x, 2, 1, 1, 10 + x);
  std::vector<double> sorted = m->Data();
  std::sort(sorted.begin(), sorted.end());
  for (double p : {0.0, 5.0, 9.0, 10.0, 11.0, 50.0, 94.0, 95.0, 96.0, 99.0, 100.0}) {
    RandSeed = 3;
    const size_t rank = static_cast<size_t>(std::nearbyint(99 * p / 100));  // halves to even
    EXPECT_EQ(m->Percentile(p, 0, 0, 0, 0, 0, 0, 0, 0), sorted[rank]) << p;
  }
  EXPECT_EQ(m->Percentile(100, 0, 0, 0, 0, 0, 0, 0, 0, 100), 15);  // the whole block: exact
  const double sampled = m->Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, 30);
  EXPECT_TRUE(std::count(sorted.begin(), sorted.end(), sampled) > 0);
}

TEST_F(Mat4DTest, CutKeepsTheBlock) {
  auto* m = Numbered(4, 2, 2, 3);
  auto* ref = Numbered(4, 2, 2, 3);
  int events = 0;
  m->OnChange = [&](TObject*) { ++events; };
  m->Cut(2, 3, 0, 0, 2, 2, 3, 2);
  ASSERT_EQ(
      m->NrOfColumns() * 1000 + m->NrOfRows() * 100 + m->NrOfLayers() * 10 + m->NrOfTimeSlots(),
      2212);
  EXPECT_EQ(Block(m, 1, 2, 1, 2, 1, 1, 1, 2), Block(ref, 2, 3, 1, 2, 2, 2, 2, 3));
  EXPECT_GE(events, 1);
}

TEST_F(Mat4DTest, ResampleAgainstAPlainLoop) {
  auto* m = Numbered(5, 4, 1, 1);
  auto* picked = new TMat4D(&owner_);
  picked->Assign(m);
  picked->Resample(2, 0, 2, 0, 1, 0, 1, 0, false);
  ASSERT_EQ(picked->NrOfColumns() * 10 + picked->NrOfRows(), 32);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j)
      EXPECT_EQ(picked->GetVal(i, j, 1, 1), m->GetVal(2 * i - 1, 2 * j - 1, 1, 1));
  auto* avg = new TMat4D(&owner_);
  avg->Assign(m);
  avg->Resample(2, 2, 2, 1, 1, 0, 1, 0, true);  // offsets 2 mod 2 = 0 and 1
  ASSERT_EQ(avg->NrOfColumns() * 10 + avg->NrOfRows(), 32);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) {
      double s = 0;  // elements beyond the edge count as 0 in a block of 4
      for (int x = 2 * i - 1; x <= std::min(2 * i, 5); ++x)
        for (int y = 2 * j; y <= std::min(2 * j + 1, 4); ++y) s += m->GetVal(x, y, 1, 1);
      EXPECT_EQ(avg->GetVal(i, j, 1, 1), s / 4) << i << "," << j;
    }
  // Column 5 alone fills the third column's blocks: (5, 2) + (5, 3), divided by 4.
  EXPECT_EQ(avg->GetVal(3, 1, 1, 1), (5200 + 5300 + 22) / 4.0);
}

TEST_F(Mat4DTest, TransposeAndMirrors) {
  auto* m = Numbered(3, 2, 2, 2);
  EXPECT_TRUE(m->Transpose());
  ASSERT_EQ(m->NrOfColumns() * 10 + m->NrOfRows(), 23);
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 2; ++y) EXPECT_EQ(m->GetVal(y, x, 2, 1), Code(x, y, 2, 1));
  auto* r = Numbered(3, 3, 3, 3);
  r->MirrorColumns();
  r->MirrorRows();
  r->MirrorLayers();
  r->MirrorTimeSlots();
  EXPECT_EQ(r->GetVal(1, 1, 1, 1), Code(3, 3, 3, 3));
  EXPECT_EQ(r->GetVal(2, 2, 2, 2), Code(2, 2, 2, 2));
  EXPECT_EQ(r->GetVal(1, 2, 3, 1), Code(3, 2, 1, 3));
}

// An aborted transpose used to report success with the dimensions exchanged over half-moved
// data; now it reports false and leaves the matrix as it was.
TEST_F(Mat4DTest, StoppedTransposeLeavesTheMatrixUnchanged) {
  auto* m = Random4D(200, 150, 1, 2, 5);
  const std::vector<double> before = m->Data();
  m->OnPercentDone = [](TObject*, int) { AbortMathProc = true; };
  const bool done = m->Transpose();
  AbortMathProc = false;
  EXPECT_FALSE(done);
  EXPECT_EQ(m->NrOfColumns(), 200);
  EXPECT_EQ(m->Data(), before);
}

TEST_F(Mat4DTest, FingerprintSamplesLayers) {
  // Visiting column, row, layer, then time slot fastest.
  EXPECT_EQ(Numbered(2, 1, 1, 2)->CRCofData(), kTwoByTwo);
  auto* m = Random4D(3, 2, 4, 2, 9);
  const std::string every2 = m->CRCofData(5);  // lowered to 2: layers 2 and 4
  m->SetVal(1, 1, 1, 1, 123);
  m->SetVal(3, 2, 3, 2, 123);
  EXPECT_EQ(m->CRCofData(2), every2);
  m->SetVal(2, 1, 4, 1, 123);
  EXPECT_NE(m->CRCofData(2), every2);
  auto* one = Numbered(2, 1, 1, 2);
  EXPECT_EQ(one->CRCofData(7), one->CRCofData());  // one layer: Sample 1
}

}  // namespace
}  // namespace quor
