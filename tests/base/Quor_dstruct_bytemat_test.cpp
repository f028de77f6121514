// Tests of the byte matrix (resizing with kept cells, byte and bit bounds, mirroring,
// combination, copying, change notices) and of the string counter.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

using Grid = std::vector<std::vector<int>>;  // [column][row], like the matrix

// Copies the matrix, whose indices start at 1, into nested vectors starting at 0, so one
// comparison checks the size and each cell together.
Grid Cells(const TByteMatrix& m) {
  Grid g(static_cast<std::size_t>(m.NrOfColumns()));
  for (int c = 1; c <= m.NrOfColumns(); ++c)
    for (int r = 1; r <= m.NrOfRows(); ++r)
      g[static_cast<std::size_t>(c - 1)].push_back(m.Byte(c, r));
  return g;
}

// Needs at least one column, since the row count comes from g[0], and columns of equal length.
// SetByte raises OnChange, so tests that count notices reset changes after a Load.
void Load(TByteMatrix& m, const Grid& g) {
  m.Resize(static_cast<int>(g.size()), static_cast<int>(g[0].size()));
  for (std::size_t c = 0; c < g.size(); ++c)
    for (std::size_t r = 0; r < g[c].size(); ++r)
      m.SetByte(static_cast<int>(c + 1), static_cast<int>(r + 1), static_cast<uint8_t>(g[c][r]));
}

class ByteMatrixTest : public ::testing::Test {
 protected:
  // Set in the constructor body, after both members exist. Only notices that name m itself as
  // sender are counted.
  ByteMatrixTest() { m.OnChange = [this](TObject* Sender) { if (Sender == &m) ++changes; }; }
  TByteMatrix m{nullptr};
  int changes = 0;
};

TEST_F(ByteMatrixTest, NewMatrixAndResize) {
  EXPECT_EQ(Cells(m), (Grid{{0}}));
  EXPECT_TRUE(m.Resize(3, 2));
  EXPECT_EQ(changes, 1);
  // A resize to the present size, or to a dimension below 1, returns false and sends no notice.
  EXPECT_FALSE(m.Resize(3, 2));
  EXPECT_FALSE(m.Resize(0, 5));
  EXPECT_FALSE(m.Resize(5, -1));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.NrOfRows(), 2);
}

TEST_F(ByteMatrixTest, ResizeKeepsOverlapAndZeroesNewCells) {
  Load(m, {{1, 2, 3}, {4, 5, 6}});
  // Cells keep their column and row, not their place in memory: row 3 with 3 and 6 is dropped and
  // the new column is zero.
  m.Resize(3, 2);
  EXPECT_EQ(Cells(m), (Grid{{1, 2}, {4, 5}, {0, 0}}));
  // Row 3 comes back as 0, not as the 3 it held before the earlier shrink.
  m.Resize(1, 4);
  EXPECT_EQ(Cells(m), (Grid{{1, 2, 0, 0}}));
  m.SetNrOfColumns(-3);  // taken as 1: no change
  // Unlike Resize, which refuses 0, the single-dimension setters raise it to 1, so one row
  // remains.
  m.SetNrOfRows(0);
  EXPECT_EQ(Cells(m), (Grid{{1}}));
  m.SetNrOfColumns(2);
  EXPECT_EQ(Cells(m), (Grid{{1}, {0}}));
}

TEST_F(ByteMatrixTest, FailedResizeKeepsSizeAndContents) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer aborts on huge allocations instead of throwing";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer aborts on huge allocations instead of throwing";
#endif
#endif
  m.SetName("mask");
  Load(m, {{7, 8}, {9, 10}});
  changes = 0;
  try {
    // The product is near 2^62, and cut to 32 bits it would be 1, so a size computed in int could
    // seem to succeed with a tiny block.
    m.Resize(INT_MAX, INT_MAX);
    FAIL() << "nothing raised";
  } catch (const EQuorDStructError& e) {
    EXPECT_EQ(e.Message(), "Component \"mask\": not enough memory on heap");
  }
  // The old cells must survive the exception, so the new block has to be obtained before the old
  // one is given up.
  EXPECT_EQ(Cells(m), (Grid{{7, 8}, {9, 10}}));
  EXPECT_EQ(changes, 0);
}

TEST_F(ByteMatrixTest, ByteAndBitBounds) {
  m.Resize(2, 3);
  changes = 0;
  // Outside cells read 0 and writes there neither store nor notify.
  for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 1}, {3, 1}, {1, 0}, {1, 4}, {-1, -1}}) {
    m.SetByte(c, r, 9);
    m.SetBit(c, r, 0, true);
    m.ToggleBit(c, r, 0);
    EXPECT_EQ(m.Byte(c, r), 0);
    EXPECT_FALSE(m.Bit(c, r, 0));
  }
  EXPECT_EQ(changes, 0);
  // Bits run from 0, the lowest, to 7, so this gives 128. Bit numbers 8 and -1 are ignored without
  // a notice.
  m.SetBit(1, 1, 7, true);
  EXPECT_EQ(m.GetByte(1, 1), 128);
  m.SetBit(1, 1, 8, true);
  m.SetBit(1, 1, -1, true);
  m.ToggleBit(1, 1, 8);
  EXPECT_EQ(m.GetByte(1, 1), 128);
  EXPECT_FALSE(m.GetBit(1, 1, 8));
  EXPECT_EQ(changes, 1);
  // Toggling bits 0 and 2 gives 1 + 4 = 5, and clearing bit 0 below leaves 4.
  m.ToggleBit(2, 3, 0);
  m.ToggleBit(2, 3, 2);
  EXPECT_EQ(m.Byte(2, 3), 5);
  EXPECT_TRUE(m.Bit(2, 3, 2));
  m.SetBit(2, 3, 0, false);
  EXPECT_EQ(m.Byte(2, 3), 4);
  m.SetByte(2, 2, 0xFF);
  EXPECT_EQ(m.Byte(2, 2), 0xFF);
  // One notice for each write that landed: the first SetBit, two toggles, the cleared bit and the
  // SetByte.
  EXPECT_EQ(changes, 5);
}

TEST_F(ByteMatrixTest, FillAndMirror) {
  Load(m, {{1, 10}, {2, 20}, {3, 30}});
  changes = 0;
  // Reverses the order of the columns, so the middle one of three stays. MirrorRows reverses the
  // cells within each column instead. Each sends a single notice, not one per cell.
  m.MirrorColumns();
  EXPECT_EQ(Cells(m), (Grid{{3, 30}, {2, 20}, {1, 10}}));
  m.MirrorRows();
  EXPECT_EQ(Cells(m), (Grid{{30, 3}, {20, 2}, {10, 1}}));
  EXPECT_EQ(changes, 2);
  Load(m, {{1, 2, 3}, {4, 5, 6}});  // even number of columns: every column moves
  m.MirrorColumns();
  EXPECT_EQ(Cells(m), (Grid{{4, 5, 6}, {1, 2, 3}}));
  m.Fill(0xAB);
  EXPECT_EQ(Cells(m), (Grid{{0xAB, 0xAB, 0xAB}, {0xAB, 0xAB, 0xAB}}));
}

TEST_F(ByteMatrixTest, CombineWith) {
  struct Case { TLogicOp op; int want; };
  // The Not forms invert the other operand, not the result: for loANDNot, 0xF0 and not 0x30 is
  // 0xF0 & 0xCF = 0xC0.
  const Case cases[] = {{loAND, 0x30}, {loOR, 0xF0}, {loXOR, 0xC0},
                        {loANDNot, 0xC0}, {loORNot, 0xFF}, {loXORNot, 0x3F}};
  TByteMatrix other(nullptr);
  Load(other, {{0x30, 0x00}});
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.op));
    Load(m, {{0xF0, 0x5A}});
    changes = 0;
    m.CombineWith(&other, c.op);
    EXPECT_EQ(m.Byte(1, 1), c.want);
    // Combining sends no notice, unlike mirroring, so an owner that redraws on OnChange has to do
    // so itself.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Cells(other), (Grid{{0x30, 0x00}}));
  }
  Load(m, {{0xF0, 0x5A}});
  m.CombineWith(&other, loXORNot);
  // The second cell: 0x5A xor not 0x00 is 0x5A ^ 0xFF = 0xA5.
  EXPECT_EQ(m.Byte(1, 2), 0xA5);
  TByteMatrix wrongSize(nullptr);
  Load(wrongSize, {{0xFF}, {0xFF}});
  m.CombineWith(&wrongSize, loAND);
  m.CombineWith(nullptr, loAND);
  EXPECT_EQ(Cells(m), (Grid{{0x3F, 0xA5}}));
}

TEST_F(ByteMatrixTest, AssignCopiesSizeBytesAndHandler) {
  Load(m, {{1, 2}, {3, 4}, {5, 6}});
  int seen = 0;
  // Replaces the fixture's handler, which would ignore a notice sent by the copy because it
  // accepts only m as sender.
  m.OnChange = [&](TObject*) { ++seen; };
  TByteMatrix copy(nullptr);
  int copyChanges = 0;
  copy.OnChange = [&](TObject*) { ++copyChanges; };
  copy.Assign(&m);
  EXPECT_EQ(Cells(copy), Cells(m));
  // Assign itself is silent on both sides: neither the handler being replaced nor the one taken
  // over is called.
  EXPECT_EQ(copyChanges, 0);
  EXPECT_EQ(seen, 0);
  // The handler came along, and the copy owns its bytes.
  copy.SetByte(1, 1, 99);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(copyChanges, 0);
  EXPECT_EQ(m.Byte(1, 1), 1);
  TComponent other(nullptr);
  EXPECT_THROW(copy.Assign(&other), Exception);
}

TEST(StringAccu, CountsInOrderOfFirstAppearance) {
  TStringAccu a(nullptr);
  EXPECT_EQ(a.Size(), 0);
  // Counting is case-sensitive: "a" is seen twice, while "b" and "A" get entries of their own.
  for (const char* s : {"a", "b", "a", "A"}) a.Add(s);
  EXPECT_EQ(a.Size(), 3);
  const std::vector<std::string> elems{a.Elem(1), a.Elem(2), a.Elem(3)};
  EXPECT_EQ(elems, (std::vector<std::string>{"a", "b", "A"}));
  EXPECT_EQ((std::vector<int>{a.Count(1), a.Count(2), a.Count(3)}), (std::vector<int>{2, 1, 1}));
  for (int ix : {0, 4, -1, INT_MAX}) {
    EXPECT_EQ(a.Elem(ix), "");
    EXPECT_EQ(a.Count(ix), 0);
  }
  // An empty string is counted like any other. Elem alone cannot tell it from an index out of
  // range, but Count can: 2 here against 0 there.
  a.Add("");
  a.Add("");
  EXPECT_EQ(a.Size(), 4);
  EXPECT_EQ(a.Count(4), 2);
  a.Clear();
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.Elem(1), "");
  // Clear drops the counts and the numbering, so "b", formerly element 2, is now element 1 with a
  // count of 1.
  a.Add("b");
  EXPECT_EQ(a.Elem(1), "b");
  EXPECT_EQ(a.Count(1), 1);
}

}  // namespace
}  // namespace quor
