// Tests of TMatrix's core: forgiving access, resizing, transposing, mirroring, copying between
// matrices, vectors and arrays, filling, elementwise arithmetic, Assign, Clone and the fingerprint.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "VectorFixture.h"
#include "math/Quor_matrix.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

using test::Cols;

// Builds small matrices, calls one TMatrix operation at a time, and compares both the elements and
// the number of change events. Cols lists columns first and counts from 0, while matrix elements
// are addressed as (column, row) from 1. Numbered makes each value tell where it came from, so a
// moved element can be read off the expected lists, and Values turns a matrix back into Cols for
// the comparison. The counter `changes` is shared by the matrices of one test, so the order of
// calls and resets matters when an event count is checked.
class MatrixTest : public test::ComponentTest {
 protected:
  TMatrix* Make(const Cols& cols) { return MakeMatrix(cols, ""); }
  // Numbered elements: (c, r) holds 10 c + r.
  TMatrix* Numbered(int nc, int nr) {
    Cols cols(static_cast<size_t>(nc), std::vector<double>(static_cast<size_t>(nr)));
    // The indices run from 0 but the value uses the 1-based position: c = 1, r = 2 stores 23,
    // which is read back as Elem(2, 3). Values stay unique only up to ten rows; with more, (1, 11)
    // and (2, 1) both hold 21.
    for (int c = 0; c < nc; ++c)
      for (int r = 0; r < nr; ++r) cols[static_cast<size_t>(c)][static_cast<size_t>(r)] = 10 * (c + 1) + r + 1;
    return Make(cols);
  }
  static Cols Values(const TMatrix* m) { return test::ColumnsOf(m); }
  TVector* MakeVec(std::vector<double> values) {
    auto* v = new TVector(&owner_);
    v->Resize(static_cast<int>(values.size()));
    // Shifts from the 0-based std::vector to the 1-based TVector, so values[0] becomes Elem(1).
    for (size_t i = 0; i < values.size(); ++i) v->SetVal(static_cast<int>(i) + 1, values[i]);
    return v;
  }
};

TEST_F(MatrixTest, NewMatrixIsOneByOneZero) {
  auto* m = new TMatrix(&owner_);
  EXPECT_EQ(m->NrOfColumns(), 1);
  EXPECT_EQ(m->NrOfRows(), 1);
  EXPECT_EQ(m->Elem(1, 1), 0);
  EXPECT_EQ(m->DataID(), "");
  EXPECT_EQ(m->Precision(1), 15);
  EXPECT_EQ(m->Precision(2), -1);
}

TEST_F(MatrixTest, AccessOutsideTheMatrixIsSilent) {
  auto* m = Numbered(2, 3);
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  // Steps just past each edge first, then to the limits of int, where computing an offset before
  // checking the range would overflow.
  const int bad[][2] = {{0, 1}, {3, 1}, {1, 0}, {1, 4}, {small, 1}, {1, big}, {-1, -1}};
  for (const auto& ix : bad) {
    EXPECT_EQ(m->GetVal(ix[0], ix[1]), 0) << ix[0] << "," << ix[1];
    m->SetVal(ix[0], ix[1], 99);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Values(m), Cols({{11, 12, 13}, {21, 22, 23}}));
  // An inside write must raise exactly one event, which also proves that the zero count above came
  // from a live counter.
  m->SetElem(2, 3, 5);
  EXPECT_EQ(m->Elem(2, 3), 5);
  EXPECT_EQ(changes, 1);
}

TEST_F(MatrixTest, ResizeKeepsTheOverlappingBlock) {
  auto* m = Numbered(2, 3);
  // Grows the columns and cuts the rows in one call, so the kept elements have to move to a new
  // layout: 13 and 23 go, and the new column starts at 0.
  EXPECT_TRUE(m->Resize(3, 2));
  EXPECT_EQ(Values(m), Cols({{11, 12}, {21, 22}, {0, 0}}));
  EXPECT_EQ(changes, 1);
  // Asking for the current dimensions succeeds without an event.
  EXPECT_TRUE(m->Resize(3, 2));
  EXPECT_EQ(changes, 1);
  // Dropped elements do not come back when the matrix grows again.
  EXPECT_TRUE(m->Resize(4, 3));
  EXPECT_EQ(Values(m), Cols({{11, 12, 0}, {21, 22, 0}, {0, 0, 0}, {0, 0, 0}}));
  EXPECT_TRUE(m->Resize(1, 3));
  EXPECT_EQ(Values(m), Cols({{11, 12, 0}}));
}

TEST_F(MatrixTest, DimensionsOfZero) {
  auto* m = Numbered(2, 2);
  // A negative count is taken as 0, while the other dimension is kept as given.
  EXPECT_TRUE(m->Resize(-1, 4));
  EXPECT_EQ(m->NrOfColumns(), 0);
  EXPECT_EQ(m->NrOfRows(), 4);
  EXPECT_EQ(m->GetVal(1, 1), 0);
  changes = 0;
  EXPECT_TRUE(m->Resize(-3, 4));  // the same dimensions once -3 counts as 0: no event
  EXPECT_EQ(changes, 0);
  // None of these calls may touch storage when there are no columns; Transpose still swaps the
  // counts, turning 0 x 4 into 4 x 0.
  m->SetVal(1, 1, 5);
  m->Fill(3);
  m->SMult(2);
  m->MirrorColumns();
  m->MirrorRows();
  EXPECT_TRUE(m->Transpose());
  EXPECT_EQ(m->NrOfColumns(), 4);
  EXPECT_EQ(m->NrOfRows(), 0);
  // The element kept in the hidden storage is not resurrected.
  EXPECT_TRUE(m->Resize(1, 1));
  EXPECT_EQ(m->GetVal(1, 1), 0);
  auto* n = Numbered(2, 2);
  n->SetNrOfColumns(-5);
  EXPECT_EQ(n->NrOfColumns(), 0);
  n->SetNrOfColumns(2);
  n->SetNrOfRows(-1);
  EXPECT_EQ(n->NrOfRows(), 0);
  // Two columns without rows read as two empty lists, not as an empty Cols: the column count
  // survives when the rows go to 0.
  EXPECT_EQ(Values(n), Cols({{}, {}}));
  n->SetNrOfRows(1);
  EXPECT_EQ(Values(n), Cols({{0}, {0}}));
}

TEST_F(MatrixTest, FailedResizeKeepsDimensionsAndElements) {
  auto* m = Numbered(2, 3);
  m->SetName("big");
  const int huge = std::numeric_limits<int>::max();
  try {
    // About 2^62 elements, or 2^65 bytes as doubles, is more than a 64-bit size can hold, so a
    // plain multiplication would wrap around to a small request.
    m->Resize(huge, huge);
    FAIL() << "nothing raised";
  } catch (const EQuorMatrixError& e) {
    EXPECT_EQ(e.Message(), "Component \"big\": not enough memory on heap");
  }
  EXPECT_EQ(m->NrOfColumns(), 2);
  EXPECT_EQ(m->NrOfRows(), 3);
  EXPECT_EQ(Values(m), Values(Numbered(2, 3)));
  EXPECT_EQ(changes, 0);
}

TEST_F(MatrixTest, ResizeAndClearAlwaysClears) {
  auto* m = Numbered(2, 2);
  // Equal dimensions are the important case: Resize would leave the elements alone here, but this
  // call must still zero them.
  EXPECT_TRUE(m->ResizeAndClear(2, 2));
  EXPECT_EQ(Values(m), Cols({{0, 0}, {0, 0}}));
  EXPECT_TRUE(m->ResizeAndClear(3, 1));
  EXPECT_EQ(Values(m), Cols({{0}, {0}, {0}}));
}

TEST_F(MatrixTest, TransposeExchangesColumnsAndRows) {
  auto* m = Numbered(2, 3);
  EXPECT_TRUE(m->Transpose());
  EXPECT_EQ(Values(m), Cols({{11, 21}, {12, 22}, {13, 23}}));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(m->Transpose());
  EXPECT_EQ(Values(m), Values(Numbered(2, 3)));
  // Large enough to cross the blocks of the copy.
  auto* big = Numbered(70, 130);
  big->Transpose();
  EXPECT_EQ(big->NrOfColumns(), 130);
  // Element (130, 70) must be the former (70, 130), that is 700 + 130 = 830.
  EXPECT_EQ(big->GetVal(130, 70), 10 * 70 + 130);
  EXPECT_EQ(big->GetVal(65, 3), 10 * 3 + 65);
}

TEST_F(MatrixTest, MirrorAndExchange) {
  auto* m = Numbered(3, 2);
  m->MirrorColumns();
  EXPECT_EQ(Values(m), Cols({{31, 32}, {21, 22}, {11, 12}}));
  m->MirrorRows();
  EXPECT_EQ(Values(m), Cols({{32, 31}, {22, 21}, {12, 11}}));
  m->ExchangeColumns(1, 2);
  EXPECT_EQ(Values(m), Cols({{22, 21}, {32, 31}, {12, 11}}));
  m->ExchangeRows(2, 1);
  EXPECT_EQ(Values(m), Cols({{21, 22}, {31, 32}, {11, 12}}));
  // One event per operation, however many elements it moved.
  EXPECT_EQ(changes, 4);
  // Indices outside the matrix exchange nothing.
  m->ExchangeColumns(0, 2);
  m->ExchangeColumns(1, 4);
  m->ExchangeRows(3, 1);
  m->ExchangeRows(-1, 1);
  EXPECT_EQ(Values(m), Cols({{21, 22}, {31, 32}, {11, 12}}));
  EXPECT_EQ(changes, 4);
}

TEST_F(MatrixTest, RangeNormalisation) {
  struct Case { int lo, hi, wantLo, wantHi; };
  const Case cases[] = {{0, 0, 1, 4}, {3, 1, 1, 3}, {-2, 9, 1, 4}, {9, 2, 2, 4},
                        {0, 3, 1, 3}, {5, 0, 1, 4}, {2, 2, 2, 2}};
  // Different column and row counts, so that a range clamped against the wrong dimension shows up.
  auto* m = Numbered(4, 7);
  // The results fit one rule: order the bounds first, then turn a low bound below 1 into 1 and a
  // high bound of 0 or past the end into the last index. {5, 0} depends on that order: it becomes
  // 0..5 and then 1..4, whereas replacing the 0 first would lose the lower columns.
  for (const Case& c : cases) {
    int lo = c.lo, hi = c.hi;
    m->MakeValidColRange(lo, hi);
    EXPECT_EQ(lo, c.wantLo) << c.lo << ".." << c.hi;
    EXPECT_EQ(hi, c.wantHi) << c.lo << ".." << c.hi;
  }
  int lo = 0, hi = 0;
  m->MakeValidRowRange(lo, hi);
  EXPECT_EQ(hi, 7);
  lo = 9;
  hi = -3;
  m->MakeValidRowRange(lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 7);
}

TEST_F(MatrixTest, CopyFromMatrixBlocks) {
  auto* src = Numbered(3, 3);
  struct Case { int cLo, rLo, cHi, rHi, dc, dr; Cols want; };
  const Case cases[] = {
      // All bounds 0 mean the single element (1, 1), not the whole matrix.
      {0, 0, 0, 0, 1, 1, {{11, 0}, {0, 0}}},
      {2, 2, 3, 3, 1, 1, {{22, 23}, {32, 33}}},
      {3, 3, 2, 2, 1, 1, {{22, 23}, {32, 33}}},  // reversed
      {1, 1, 9, 9, 2, 2, {{0, 0}, {0, 11}}},     // clamped; targets outside skipped
      {1, 1, 3, 3, -1, 0, {{32, 33}, {0, 0}}},
  };
  for (const Case& c : cases) {
    auto* dst = Make({{0, 0}, {0, 0}});
    // The low corner of the block lands on (dc, dr), even when that lies outside. With dc = -1 and
    // dr = 0, source (3, 2) goes to (-1 + 2, 0 + 1) = (1, 1), giving 32, and the elements before
    // it are dropped.
    dst->CopyFrom(src, c.cLo, c.rLo, c.cHi, c.rHi, c.dc, c.dr);
    EXPECT_EQ(Values(dst), c.want) << c.cLo << "," << c.rLo << " " << c.cHi << "," << c.rHi;
    // The target never grows to fit the block.
    EXPECT_EQ(dst->NrOfColumns(), 2);
  }
  // The count below covers this copy alone although the loop raised events too, so it relies on
  // Make starting the counter afresh.
  auto* dst = Make({{0, 0}, {0, 0}});
  dst->CopyFrom(src, 1, 1, 2, 2, 1, 1);
  EXPECT_EQ(changes, 4 + 1);  // one per element written, one at the end
  dst->CopyFrom(nullptr, 1, 1, 2, 2, 1, 1);
  EXPECT_EQ(changes, 5);
}

TEST_F(MatrixTest, CopyFromItselfMovesOverlappingBlocksIntact) {
  auto* m = Numbered(3, 3);
  // Source (2, 2) is also a target. Copied in ascending order without a buffer, it would be
  // overwritten by 11 before being read, and (3, 3) would get 11 instead of 22.
  m->CopyFrom(m, 1, 1, 2, 2, 2, 2);
  EXPECT_EQ(Values(m), Cols({{11, 12, 13}, {21, 11, 12}, {31, 21, 22}}));
}

TEST_F(MatrixTest, CopyFromVectors) {
  auto* v = MakeVec({1, 2, 3});
  auto* m = Make({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  m->CopyFromVec(dimX, v, 2, 3, 2, 1);  // along row 1 from column 2
  EXPECT_EQ(Values(m), Cols({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  // Bounds 0, 0 select the whole vector here, unlike the matrix CopyFrom, where zeros select a
  // single element.
  m->CopyFromVec(v, 0, 0, 1, 2);  // down column 1 from row 2; element 3 falls outside
  EXPECT_EQ(Values(m), Cols({{0, 1, 2}, {2, 0, 0}, {3, 0, 0}}));
  changes = 0;
  m->CopyFromVec(dimL, v, 0, 0, 1, 1);  // copies nothing but still reports a change
  EXPECT_EQ(changes, 1);
  m->CopyFromVec(dimY, nullptr, 0, 0, 1, 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(MatrixTest, CopyRowsAndColumnsToVectors) {
  auto* m = Numbered(5, 4);
  auto* v = MakeVec({9, 9});
  m->CopyRowToVec(v, 3, 0, 0);  // a short vector takes the first columns of the range
  EXPECT_EQ(v->NrOfElem(), 2);
  EXPECT_EQ(v->Elem(1), 13);
  EXPECT_EQ(v->Elem(2), 23);
  auto* w = MakeVec({9, 9, 9, 9, 9, 9});
  m->CopyRowToVec(w, 99, 4, 2);  // row clamped to 4, columns 2..4, the rest zeroed
  EXPECT_EQ(w->NrOfElem(), 6);
  const double wantRow[] = {24, 34, 44, 0, 0, 0};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(w->Elem(i), wantRow[i - 1]) << i;
  m->CopyColToVec(w, -3, 2, 3);  // column clamped to 1
  // Element 3 still held 44 from the row copy, so its 0 shows that the tail is really cleared.
  const double wantCol[] = {12, 13, 0, 0, 0, 0};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(w->Elem(i), wantCol[i - 1]) << i;
  m->CopyColToVec(nullptr, 1, 0, 0);
  m->CopyRowToVec(nullptr, 1, 0, 0);
}

TEST_F(MatrixTest, CopyToAndFromArrays) {
  auto* m = Numbered(3, 4);
  TDouble2DArray a;
  // The arguments are the column pair, then the row pair, whereas CopyFrom takes the low corner
  // and then the high corner. Bounds are normalised: 3, 2 is reversed and 0, 0 means all rows.
  m->CopyToArray(a, 3, 2, 0, 0);  // columns 2..3, all rows
  EXPECT_EQ(a, TDouble2DArray({{21, 22, 23, 24}, {31, 32, 33, 34}}));
  CopyMatrixToArray(m, a, 3, 4, 4, 5);  // bounds used as given: outside reads 0
  EXPECT_EQ(a, TDouble2DArray({{34, 0}, {0, 0}}));
  CopyMatrixToArray(m, a, 2, 1, 1, 1);  // reversed: an empty array
  EXPECT_TRUE(a.empty());
  auto* d = Make({{0, 0, 0}, {0, 0, 0}});
  d->CopyFromArray({{1, 2}, {3, 4}, {5, 6}}, 1, 2);  // the third column falls outside
  EXPECT_EQ(Values(d), Cols({{0, 1, 2}, {0, 3, 4}}));
  EXPECT_EQ(changes, 4);  // only SetVal's events
  // A ragged array is copied as far as each column goes.
  d->CopyFromArray({{7, 7, 7}, {8}}, 1, 1);
  EXPECT_EQ(Values(d), Cols({{7, 7, 7}, {8, 3, 4}}));
  d->CopyFromArray({}, 1, 1);
}

TEST_F(MatrixTest, Filling) {
  auto* m = Numbered(2, 3);
  // On a matrix that is not square the diagonal ends with the shorter dimension, here at (2, 2).
  m->FillDiag(-1);
  EXPECT_EQ(Values(m), Cols({{-1, 12, 13}, {21, -1, 23}}));
  m->Fill(4);
  EXPECT_EQ(Values(m), Cols({{4, 4, 4}, {4, 4, 4}}));
  m->SMult(0.5);
  m->SAdd(1);
  EXPECT_EQ(Values(m), Cols({{3, 3, 3}, {3, 3, 3}}));
  EXPECT_EQ(changes, 4);
  // Column by column, one draw per element.
  RandSeed = 99;
  m->FillRandomUniform(10, 20);
  // Restoring the seed replays the same draws, so the loop can predict each element exactly; a
  // different visiting order or an extra draw would break the match.
  RandSeed = 99;
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(m->GetVal(c, r), 10 + Random() * 10);
  auto* g = Make(Cols(50, std::vector<double>(100, 0)));
  g->FillRandomGauss(-3, 0.5);
  double sum = 0;
  for (int c = 1; c <= 50; ++c)
    for (int r = 1; r <= 100; ++r) sum += g->GetVal(c, r);
  // The mean of 5000 draws has a standard error of 0.5 / sqrt(5000), about 0.007, so the tolerance
  // is some seven standard errors wide.
  EXPECT_NEAR(sum / 5000, -3, 0.05);
}

TEST_F(MatrixTest, ElementwiseArithmeticNeedsEqualDimensions) {
  auto* a = Numbered(2, 2);
  auto* b = Make({{1, 1}, {1, 1}});
  auto* wrong = Make({{1, 1, 1}, {1, 1, 1}});
  changes = 0;
  // A mismatch or a null operand returns false before anything is written, leaving elements and
  // event count as they were.
  EXPECT_FALSE(a->Add(wrong));
  EXPECT_FALSE(a->Subtract(wrong));
  EXPECT_FALSE(a->Add(nullptr));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Values(a), Values(Numbered(2, 2)));
  changes = 0;
  EXPECT_TRUE(a->Add(b));
  EXPECT_TRUE(a->Add(b));
  EXPECT_TRUE(a->Subtract(b));
  EXPECT_EQ(Values(a), Cols({{12, 13}, {22, 23}}));
  EXPECT_EQ(changes, 3);
}

TEST_F(MatrixTest, EMultResizesTheResult) {
  auto* a = Numbered(2, 2);
  auto* b = Make({{2, 0}, {-1, 1}});
  auto* res = Make({{5}});
  int resChanges = 0;
  // Replaces the handler on the result, so its events are counted apart from those of the
  // receiver.
  res->OnChange = [&](TObject*) { ++resChanges; };
  changes = 0;
  EXPECT_TRUE(a->EMult(b, res));
  EXPECT_EQ(Values(res), Cols({{22, 0}, {-21, 22}}));
  EXPECT_EQ(resChanges, 1 + 4);  // resize, then one per element
  EXPECT_EQ(changes, 1);         // the receiver, once
  EXPECT_FALSE(a->EMult(Make({{1}}), res));
  EXPECT_FALSE(a->EMult(b, nullptr));
  EXPECT_FALSE(a->EMult(nullptr, res));
  // The receiver itself may take the result.
  EXPECT_TRUE(a->EMult(a, a));
  EXPECT_EQ(Values(a), Cols({{121, 144}, {441, 484}}));
}

TEST_F(MatrixTest, AssignCopiesEverythingWithoutEvent) {
  auto* src = Numbered(2, 3);
  src->SetDataID("run 7");
  src->SetPrecision(1, 8);
  src->SetPrecision(2, 3);
  int distances = 0;
  src->OnCalcDistance = [&](TObject*, int, int, double& d) { d = 1; ++distances; };
  auto* dst = new TMatrix(&owner_);
  changes = 0;
  dst->Assign(src);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Values(dst), Values(src));
  EXPECT_EQ(dst->DataID(), "run 7");
  EXPECT_EQ(dst->Precision(1), 8);
  EXPECT_EQ(dst->Precision(2), 3);
  dst->SetVal(1, 1, 0);
  EXPECT_EQ(changes, 1);  // the shared handler
  double d = 0;
  // Calls the handler through the copy; the count rises because Assign took over src's handler.
  dst->OnCalcDistance(dst, 1, 2, d);
  EXPECT_EQ(distances, 1);
  // Matrices and vectors cannot be assigned to each other in either direction.
  EXPECT_THROW(dst->Assign(MakeVec({1})), EConvertError);
  EXPECT_THROW(MakeVec({1})->Assign(dst), EConvertError);
}

TEST_F(MatrixTest, CloneCopiesOnlyTheElements) {
  auto* src = Numbered(3, 2);
  src->SetDataID("src");
  int srcChanges = 0;
  src->OnChange = [&](TObject*) { ++srcChanges; };
  auto* dst = Make({{0}});
  dst->Clone(src);
  EXPECT_EQ(Values(dst), Values(src));
  EXPECT_EQ(dst->DataID(), "");
  EXPECT_EQ(changes, 1 + 6 + 1);  // resize, one per element, one at the end
  dst->SetVal(1, 1, 0);           // dst keeps its own handler
  EXPECT_EQ(changes, 9);
  EXPECT_EQ(srcChanges, 0);
  // A null source leaves the matrix alone and raises no event.
  dst->Clone(nullptr);
  EXPECT_EQ(changes, 9);
}

TEST_F(MatrixTest, PrecisionIsClamped) {
  struct Case { int ix, value, first, second; };
  // The index is clamped to 1..2 and the value to -1..25: index 0 sets the first precision, index
  // 3 the second, and 40 becomes 25.
  const Case cases[] = {{1, 40, 25, -1}, {3, -7, 15, -1}, {0, 4, 4, -1}, {2, 25, 15, 25}, {-5, -1, -1, -1}};
  for (const Case& c : cases) {
    auto* m = new TMatrix(&owner_);
    m->SetPrecision(c.ix, c.value);
    EXPECT_EQ(m->Precision(1), c.first) << c.ix << " := " << c.value;
    EXPECT_EQ(m->Precision(2), c.second) << c.ix << " := " << c.value;
    // Reading clamps the index as well, so 7 returns the second precision.
    EXPECT_EQ(m->GetFPrecis(7), c.second);
  }
}

TEST_F(MatrixTest, CRCofDataVisitsColumnByColumn) {
  // Registers fed byte j of each element; the values' CRC-32s are known.
  const std::string oneTwo = "41D912FF41D912FF41D912FF41D912FF41D912FF41D912FF5565F3426FDB7953";
  EXPECT_EQ(Make({{1, 2}})->CRCofData(), oneTwo);
  // One column of two rows and two columns of one row feed the same sequence 1, 2, so the
  // fingerprint depends on element order and not on the dimensions.
  EXPECT_EQ(Make({{1}, {2}})->CRCofData(), oneTwo);
  EXPECT_NE(Make({{2}, {1}})->CRCofData(), oneTwo);
  auto* empty = Numbered(2, 2);
  // Without elements nothing is fed in, yet the result keeps its full length of 64 digits.
  empty->Resize(0, 2);
  EXPECT_EQ(empty->CRCofData(), std::string(64, '0'));
}

}  // namespace
}  // namespace quor
