// Tests of TMat3D: addressing at the corners and outside, resizing, events, layer copies to and
// from TMatrix, search, extremes and percentiles against plain loops, the fingerprint, the
// plain-array routines and TMatrix.CopyFrom from a layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VectorFixture.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

class Mat3DTest : public test::ComponentTest {
 protected:
  // (x, y, z) holds 100 x + 10 y + z.
  TMat3D* Numbered(int nx, int ny, int nz) {
    auto* m = new TMat3D(&owner_);
    m->Resize(nx, ny, nz);
    for (int x = 1; x <= nx; ++x)
      for (int y = 1; y <= ny; ++y)
        for (int z = 1; z <= nz; ++z) m->SetVal(x, y, z, 100 * x + 10 * y + z);
    return m;
  }
};

TEST_F(Mat3DTest, AddressingAtTheCornersAndOutside) {
  auto* m = Numbered(3, 4, 2);
  struct Case {
    int x, y, z;
    double v;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 1, 111},
                                         {3, 4, 2, 342},
                                         {3, 1, 1, 311},
                                         {1, 4, 2, 142},
                                         {0, 1, 1, 0},
                                         {4, 1, 1, 0},
                                         {1, 5, 1, 0},
                                         {1, 1, 3, 0},
                                         {1, 1, -1, 0}}) {
    EXPECT_EQ(m->GetVal(c.x, c.y, c.z), c.v) << c.x << "," << c.y << "," << c.z;
    m->SetVal(c.x, c.y, c.z, -1);  // outside: ignored
    EXPECT_EQ(m->GetVal(c.x, c.y, c.z), c.v == 0 ? 0 : -1);
  }
}

TEST_F(Mat3DTest, ResizeKeepsTheOverlapAndIgnoresZeroSizes) {
  auto* m = new TMat3D(&owner_);
  int events = 0;
  m->OnChange = [&](TObject*) { ++events; };
  m->SetVal(1, 1, 1, 5);
  m->SetNrOfLayers(0);
  EXPECT_EQ(m->NrOfLayers(), 1);
  EXPECT_TRUE(m->Resize(2, 0, 3));
  EXPECT_EQ(m->NrOfColumns(), 1);
  EXPECT_EQ(events, 0);
  m->Resize(2, 2, 2);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(m->GetVal(1, 1, 1), 5);
  EXPECT_EQ(m->GetVal(2, 2, 2), 0);
  auto* n = Numbered(3, 3, 3);
  n->Resize(2, 4, 2);
  EXPECT_EQ(n->GetVal(2, 3, 2), 232);
  EXPECT_EQ(n->GetVal(2, 4, 2), 0);
  m->Fill(1);
  m->Fill(0);
  EXPECT_EQ(events, 1);
  m->FillDiag(7);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(m->GetVal(2, 2, 2), 7);
}

TEST_F(Mat3DTest, LayerCopiesToAndFromMatrices) {
  auto* m = Numbered(3, 2, 2);
  auto* d = new TMatrix(&owner_);
  EXPECT_THROW(m->CopyLayerToMatrix(d, 0, 0, 0, 0, 0), EQuorMatrixError);
  m->CopyLayerToMatrix(d, 0, 0, 0, 0, 2);
  EXPECT_EQ(test::ColumnsOf(d), (test::Cols{{112, 122}, {212, 222}, {312, 322}}));
  m->CopyLayerToMatrix(d, 3, 2, 2, 2, 1);
  EXPECT_EQ(test::ColumnsOf(d), (test::Cols{{221}, {321}}));
  auto* src = new TMatrix(&owner_);
  src->Resize(2, 2);
  src->Fill(9);
  // LayLowCol 0 sends the source's first column to column 0, which is skipped.
  m->CopyMatrixToLayer(src, 1, 2, 1, 2, 1, 0, 1);
  EXPECT_EQ(m->GetVal(1, 1, 1), 9);
  EXPECT_EQ(m->GetVal(2, 1, 1), 211);
  EXPECT_THROW(m->CopyMatrixToLayer(src, 1, 2, 1, 2, 3, 1, 1), EQuorMatrixError);
  auto* t = new TMatrix(&owner_);
  t->Resize(2, 2);
  t->CopyFrom(m, 2, 1, 3, 2, 9, 1, 1);  // layer 9 is clamped to 2
  EXPECT_EQ(test::ColumnsOf(t), (test::Cols{{212, 222}, {312, 322}}));
}

// Search, extremes and percentiles against plain loops over the same block.
TEST_F(Mat3DTest, BlockStatisticsMatchPlainLoops) {
  RandSeed = 77;
  auto* m = new TMat3D(&owner_);
  m->Resize(4, 3, 5);
  m->FillRandomUniform(-10, 10);
  std::vector<double> block;
  for (int x = 2; x <= 4; ++x)
    for (int y = 1; y <= 2; ++y)
      for (int z = 2; z <= 5; ++z) block.push_back(m->GetVal(x, y, z));
  double lo, hi;
  m->MinMax(4, 2, 2, 1, 2, 5, lo, hi);  // reversed pairs are exchanged
  EXPECT_EQ(lo, *std::min_element(block.begin(), block.end()));
  EXPECT_EQ(hi, *std::max_element(block.begin(), block.end()));
  std::vector<double> sorted = block;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(m->Percentile(0, 2, 4, 1, 2, 2, 5), sorted.front());
  EXPECT_EQ(m->Percentile(100, 2, 4, 1, 2, 2, 5), sorted.back());
  // Rank round((n - 1) * p) of the 24 values: 23 * 0.3 = 6.9 gives rank 7.
  EXPECT_EQ(m->Percentile(30, 2, 4, 1, 2, 2, 5), sorted[7]);
  EXPECT_EQ(m->Percentile(30, 2, 4, 1, 2, 2, 5, 24), sorted[7]);  // sample as large: exact
  const double target = block[5];
  int cx, cy, cz;
  m->Find(2, 4, 1, 2, 2, 5, target + 1e-9, cx, cy, cz);
  EXPECT_EQ(m->GetVal(cx, cy, cz), target);
  auto* same = new TMat3D(&owner_);
  same->Resize(2, 2, 2);
  same->Fill(3);
  same->Find(0, 0, 0, 0, 0, 0, 3, cx, cy, cz);
  EXPECT_EQ(cx * 100 + cy * 10 + cz, 111);
}

TEST_F(Mat3DTest, CloneAndFingerprint) {
  auto* m = Numbered(2, 1, 1);
  // Eight registers, byte j of each double to register j: zlib.crc32 over those byte strings
  // of the doubles 111 and 211 (struct.pack('<d', v)).
  EXPECT_EQ(m->CRCofData(), "41D912FF41D912FF41D912FF41D912FF41D912FFC791A4E9B5F11E26C77C1C6A");
  auto* c = new TMat3D(&owner_);
  int events = 0;
  c->OnChange = [&](TObject*) { ++events; };
  c->Clone(m);
  EXPECT_EQ(c->CRCofData(), m->CRCofData());
  EXPECT_EQ(events, 2);  // the resize and the end of the copy
}

TEST_F(Mat3DTest, PlainArrayLayers) {
  TDouble3DArray a(3, TDouble2DArray(2, TDoubleArray(2)));
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 2; ++j)
      for (size_t k = 0; k < 2; ++k) a[i][j][k] = double(100 * i + 10 * j + k);
  TDouble2DArray b;
  CopyArr3DLayerToArr2D(a, b, 1, 2, 0, 1, 1);
  EXPECT_EQ(b, (TDouble2DArray{{101, 111}, {201, 211}}));
  auto* d = new TMatrix(&owner_);
  CopyArr3DLayerToMatrix(a, d, 0, 0, 1, 1, 0);
  EXPECT_EQ(test::ColumnsOf(d), (test::Cols{{10}}));
  EXPECT_THROW(CopyArr3DLayerToArr2D(a, b, 0, 3, 0, 1, 0), EQuorMatrixError);
  EXPECT_THROW(CopyArr3DLayerToMatrix(a, d, 0, 1, 0, 1, 2), EQuorMatrixError);
}

}  // namespace
}  // namespace quor
