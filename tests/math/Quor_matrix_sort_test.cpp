// Tests of TMatrix's row and column sorting, searching, distances, edge vectors and differences.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VectorFixture.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

using test::Cols;

struct Exchange {
  uint8_t what;
  int i1, i2, first, last;
};

class MatrixSortTest : public test::ComponentTest {
 protected:
  TMatrix* Make(const Cols& cols) { return MakeMatrix(cols, ""); }
  // Records the exchanges of m.
  void Record(TMatrix* m) {
    m->OnSortExchange = [this](TObject*, uint8_t what, int i1, int i2, int first, int last) {
      exchanges.push_back({what, i1, i2, first, last});
    };
  }
  static Cols Values(const TMatrix* m) { return test::ColumnsOf(m); }
  static std::vector<double> Values(const TVector* v) { return test::ValuesOf(v); }

  std::vector<Exchange> exchanges;
};

TEST_F(MatrixSortTest, SortRowsByKeyColumn) {
  // Rows (3, a), (1, b), (2, c) with a, b, c as 10, 20, 30.
  auto* m = Make({{3, 1, 2}, {10, 20, 30}});
  Record(m);
  m->SortRows(1, true, 0, 0, 0, 0);
  EXPECT_EQ(Values(m), Cols({{1, 2, 3}, {20, 30, 10}}));
  ASSERT_FALSE(exchanges.empty());
  // Replaying the reported exchanges on a parallel list orders it the same way.
  std::vector<char> labels = {'a', 'b', 'c'};
  for (const Exchange& e : exchanges) {
    EXPECT_EQ(e.what, 2);
    EXPECT_EQ(e.first, 1);
    EXPECT_EQ(e.last, 2);
    std::swap(labels[static_cast<size_t>(e.i1) - 1], labels[static_cast<size_t>(e.i2) - 1]);
  }
  EXPECT_EQ(labels, std::vector<char>({'b', 'c', 'a'}));
  EXPECT_EQ(changes, 1);
  m->SortRows(2, false, 0, 0, 0, 0);
  EXPECT_EQ(Values(m), Cols({{2, 1, 3}, {30, 20, 10}}));
}

TEST_F(MatrixSortTest, SortRowsRanges) {
  struct Case { int key, lowCol, lowRow, highCol, highRow; Cols want; int events; };
  const Cols start = {{4, 3, 2, 1}, {40, 30, 20, 10}, {0, 1, 2, 3}};
  const Case cases[] = {
      // Only column 2 moves with the key column 1 that lies outside the range.
      {1, 2, 0, 2, 0, {{1, 2, 3, 4}, {10, 20, 30, 40}, {0, 1, 2, 3}}, 1},
      // Rows 2..3 only, reversed bounds.
      {1, 0, 3, 0, 2, {{4, 2, 3, 1}, {40, 20, 30, 10}, {0, 2, 1, 3}}, 1},
      // A single row sorts nothing and raises no event.
      {1, 0, 2, 0, 2, start, 0},
      // A key column outside the matrix: nothing to sort by.
      {4, 0, 0, 0, 0, start, 0},
      {0, 0, 0, 0, 0, start, 0},
  };
  for (const Case& c : cases) {
    auto* m = Make(start);
    m->SortRows(c.key, true, c.lowCol, c.lowRow, c.highCol, c.highRow);
    EXPECT_EQ(Values(m), c.want) << "key " << c.key << " rows " << c.lowRow << ".." << c.highRow;
    EXPECT_EQ(changes, c.events);
  }
}

TEST_F(MatrixSortTest, SortRowsWithAndWithoutHandlerAgree) {
  // The exchanges reported to a handler, the rows moved in step, and the quiet sort without a
  // handler end in the same order, ties included.
  RandSeed = 11;
  Cols cols(4, std::vector<double>(3000));
  for (auto& col : cols)
    for (double& x : col) x = Random(40);
  for (bool asc : {true, false}) {
    auto* quiet = Make(cols);
    auto* loud = Make(cols);
    Record(loud);
    quiet->SortRows(2, asc, 1, 5, 3, 2990);
    loud->SortRows(2, asc, 1, 5, 3, 2990);
    EXPECT_EQ(Values(quiet), Values(loud));
    // The key column is ordered inside the range; rows keep their elements together.
    for (int r = 6; r <= 2990; ++r)
      EXPECT_TRUE(asc ? quiet->GetVal(2, r - 1) <= quiet->GetVal(2, r)
                      : quiet->GetVal(2, r - 1) >= quiet->GetVal(2, r));
    EXPECT_EQ(Values(quiet)[3], cols[3]);  // column 4 lies outside the column range
  }
}

TEST_F(MatrixSortTest, SortCols) {
  auto* m = Make({{3, 30}, {1, 10}, {2, 20}});
  Record(m);
  m->SortCols(1, true, 0, 0, 0, 0);
  EXPECT_EQ(Values(m), Cols({{1, 10}, {2, 20}, {3, 30}}));
  for (const Exchange& e : exchanges) {
    EXPECT_EQ(e.what, 1);
    EXPECT_EQ(e.first, 1);
    EXPECT_EQ(e.last, 2);
  }
  EXPECT_EQ(changes, 1);
  // The key row lies outside the row range 2..2: it moves with its columns; row 3 stays.
  auto* k = Make({{3, 30, 300}, {1, 10, 100}, {2, 20, 200}});
  k->SortCols(1, false, 0, 2, 0, 2);
  EXPECT_EQ(Values(k), Cols({{3, 30, 300}, {2, 20, 100}, {1, 10, 200}}));
  k->SortCols(9, true, 0, 0, 0, 0);  // no such key row
  EXPECT_EQ(Values(k), Cols({{3, 30, 300}, {2, 20, 100}, {1, 10, 200}}));
}

TEST_F(MatrixSortTest, Find) {
  auto* m = Make({{1, 2}, {2, 7}});
  int c = -1, r = -1;
  m->Find(0, 0, 0, 0, 2, c, r);  // the first 2 in column-then-row order
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 2);
  m->Find(2, 2, 0, 0, 100, c, r);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 2);
  m->Find(9, 2, 1, 1, 2, c, r);  // columns 2..2 after clamping, row 1
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);
  auto* empty = Make({{1}});
  empty->Resize(0, 1);
  empty->Find(0, 0, 0, 0, 1, c, r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
}

TEST_F(MatrixSortTest, FindInSortedColumn) {
  auto* m = Make({{1, 3, 5, 7}, {7, 5, 3, 1}});
  struct Case { int col; bool asc; double value; int want; };
  const Case cases[] = {
      {1, true, 5, 3},   {1, true, 4, 3},   // 3 and 5 equally near: the upper row
      {1, true, 3.9, 2}, {1, true, -9, 1},  {1, true, 99, 4},
      {2, false, 5, 2},  {2, false, 4, 3},  {2, false, 0, 4},
      {3, true, 5, 0},   {0, true, 5, 0},   // no such column
  };
  for (const Case& c : cases)
    EXPECT_EQ(m->FindInSortedColumn(c.col, c.asc, c.value), c.want) << c.col << " " << c.value;
  EXPECT_EQ(Make({{42}})->FindInSortedColumn(1, true, 0), 1);
}

TEST_F(MatrixSortTest, DistanceOfObjects) {
  // Rows are objects: row 1 (1, 2, 3), row 2 (2, 0, 3), row 3 zeros.
  auto* m = Make({{1, 2, 0}, {2, 0, 0}, {3, 3, 0}});
  struct Case { TDistMode mode; int a, b; double want; };
  const Case cases[] = {
      {dmManhattan, 1, 2, 3},
      {dmEuclidSqr, 1, 2, 5},
      {dmEuclid, 1, 2, std::sqrt(5.0)},
      {dmJaccard, 1, 2, 11.0 / (14 + 13 - 11)},
      {dmDice, 1, 2, 22.0 / 27},
      {dmJaccard, 1, 1, 1},
      {dmDice, 2, 2, 1},
      // Two rows of zeros are identical.
      {dmJaccard, 3, 3, 1},
      {dmDice, 3, 3, 1},
      // A row outside the matrix reads as zeros.
      {dmEuclidSqr, 1, 9, 14},
      {dmUserDef, 1, 2, 0},  // no handler
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(m->DistanceOfObjects(c.mode, c.a, c.b), c.want) << DistModeId[c.mode];
  m->OnCalcDistance = [m](TObject* s, int r1, int r2, double& d) {
    EXPECT_EQ(s, m);
    d = 100 * r1 + r2;
  };
  EXPECT_EQ(m->DistanceOfObjects(dmUserDef, 2, 3), 203);
  EXPECT_STREQ(DistModeId[dmEuclidSqr], "squared Euclidean");
  EXPECT_STREQ(DistModeId[dmUserDef], "user defined");
}

TEST_F(MatrixSortTest, CalcDistMat) {
  auto* m = Make({{0, 3}, {0, 4}});
  auto* d = Make({{9, 9}, {9, 9}});
  EXPECT_EQ(m->CalcDistMat(dmEuclid, d), 0);
  EXPECT_EQ(Values(d), Cols({{0, 5}, {5, 0}}));
  EXPECT_EQ(changes, 4);  // one per element written
  auto* tall = Make({{1, 1, 1}, {1, 1, 1}});  // 2 columns, 3 rows
  EXPECT_EQ(m->CalcDistMat(dmEuclid, tall), -1);
  EXPECT_EQ(Values(tall), Cols({{1, 1, 1}, {1, 1, 1}}));
  auto* big = Make({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  EXPECT_EQ(m->CalcDistMat(dmEuclid, big), -2);
  EXPECT_EQ(m->CalcDistMat(dmEuclid, Make({{1, 1}, {1, 1}, {1, 1}})), -2);  // both wrong
  EXPECT_EQ(m->CalcDistMat(dmEuclid, nullptr), -1);
  EXPECT_EQ(changes, 0);
}

TEST_F(MatrixSortTest, EdgeVectors) {
  // 2 columns of 3 rows.
  auto* m = Make({{1, 5, -2}, {4, 0, 8}});
  auto* v = new TVector(&owner_);
  struct Case { TOrientation orient; TEdgeOp op; std::vector<double> want; };
  const Case cases[] = {
      {orHoriz, eopMean, {4.0 / 3, 4}},
      {orHoriz, eopSum, {4, 12}},
      {orHoriz, eopMin, {-2, 0}},
      {orHoriz, eopMax, {5, 8}},
      {orVert, eopMin, {1, 0, -2}},
      {orVert, eopMax, {4, 5, 8}},
      {orVert, eopMean, {2.5, 2.5, 3}},
  };
  for (const Case& c : cases) {
    m->EdgeVector(c.orient, c.op, v);
    EXPECT_EQ(Values(v), c.want) << int(c.orient) << " " << int(c.op);
  }
  EXPECT_EQ(changes, 0);
  // Extremes beyond +-1.7E+308 of the start values are found.
  auto* huge = Make({{1.79e308, -1.79e308}});
  huge->EdgeVector(orHoriz, eopMax, v);
  EXPECT_EQ(v->Elem(1), 1.79e308);
  huge->EdgeVector(orHoriz, eopMin, v);
  EXPECT_EQ(v->Elem(1), -1.79e308);
  m->EdgeVector(orVert, eopSum, nullptr);
}

TEST_F(MatrixSortTest, Diff) {
  struct Case { int order; Cols want; int events; };
  const Case cases[] = {
      {1, {{3, 5, 7}, {1, 1, 1}}, 1},
      {2, {{2, 2}, {0, 0}}, 1},
      {3, {{0}, {0}}, 1},
      {4, {{1, 4, 9, 16}, {1, 2, 3, 4}}, 0},  // order not below the number of rows
      {11, {{1, 4, 9, 16}, {1, 2, 3, 4}}, 0},
      {0, {{1, 4, 9, 16}, {1, 2, 3, 4}}, 0},
  };
  for (const Case& c : cases) {
    auto* m = Make({{1, 4, 9, 16}, {1, 2, 3, 4}});
    m->Diff(c.order);
    EXPECT_EQ(Values(m), c.want) << c.order;
    EXPECT_EQ(changes, c.events) << c.order;
  }
}

}  // namespace
}  // namespace quor
