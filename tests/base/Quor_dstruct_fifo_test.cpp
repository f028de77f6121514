// Tests of the byte queue: full and empty limits, overwriting, pushing back, peeking and order
// across the wrap-around of the ring.
#include <gtest/gtest.h>

#include <vector>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

TEST(Fifo, NewQueueAndFullLimit) {
  TFifo q(nullptr);
  EXPECT_EQ(q.Size(), 256);
  EXPECT_EQ(q.CountBytes(), 0);
  uint8_t b = 77;
  EXPECT_FALSE(q.GetByte(b));
  EXPECT_EQ(b, 77);

  q.SetSize(4);
  EXPECT_TRUE(q.PutByte(1));
  EXPECT_TRUE(q.PutByte(2));
  EXPECT_TRUE(q.PutByte(3));
  EXPECT_FALSE(q.PutByte(4));
  EXPECT_EQ(q.CountBytes(), 3);
  EXPECT_FALSE(q.LoadBack(5));
  EXPECT_EQ(q.CountBytes(), 3);
}

TEST(Fifo, ForceByteDropsOldestOnlyWhenFull) {
  TFifo q(nullptr);
  q.SetSize(4);
  EXPECT_FALSE(q.ForceByte(1));  // not full: stored, nothing dropped
  q.PutByte(2);
  q.PutByte(3);
  EXPECT_TRUE(q.ForceByte(9));
  EXPECT_EQ(q.CountBytes(), 3);
  std::vector<uint8_t> got;
  uint8_t b;
  while (q.GetByte(b)) got.push_back(b);
  EXPECT_EQ(got, (std::vector<uint8_t>{2, 3, 9}));
}

TEST(Fifo, LoadBackAndSenseByte) {
  TFifo q(nullptr);
  q.SetSize(5);
  // Start at position 0 so that LoadBack must wrap to the ring's end.
  q.PutByte(1);
  q.PutByte(2);
  EXPECT_TRUE(q.LoadBack(7));
  uint8_t b = 0;
  ASSERT_TRUE(q.SenseByte(0, b));
  EXPECT_EQ(b, 7);
  ASSERT_TRUE(q.SenseByte(2, b));
  EXPECT_EQ(b, 2);
  b = 55;
  EXPECT_FALSE(q.SenseByte(q.CountBytes(), b));
  EXPECT_FALSE(q.SenseByte(-1, b));
  EXPECT_EQ(b, 55);
  EXPECT_EQ(q.CountBytes(), 3);
  for (uint8_t want : {7, 1, 2}) {
    ASSERT_TRUE(q.GetByte(b));
    EXPECT_EQ(b, want);
  }
  EXPECT_FALSE(q.GetByte(b));
}

TEST(Fifo, OrderKeptAcrossWrapAround) {
  TFifo q(nullptr);
  q.SetSize(10);
  std::vector<uint8_t> in, out;
  for (int i = 0; i < 1000; ++i) in.push_back(static_cast<uint8_t>(i * 7));
  std::size_t next = 0;
  while (out.size() < in.size()) {
    // Fill in uneven bursts so the positions meet the wrap at different phases.
    for (int k = 0; k < 7 && next < in.size(); ++k)
      if (q.PutByte(in[next])) ++next;
    uint8_t s;
    if (q.CountBytes() > 1) {
      ASSERT_TRUE(q.SenseByte(q.CountBytes() - 1, s));
      EXPECT_EQ(s, in[next - 1]);
    }
    uint8_t b;
    for (int k = 0; k < 5 && q.GetByte(b); ++k) out.push_back(b);
  }
  EXPECT_EQ(out, in);
}

TEST(Fifo, ResizeAndClearEmptyTheQueue) {
  TFifo q(nullptr);
  q.SetSize(8);
  for (uint8_t i = 0; i < 6; ++i) q.PutByte(i);
  uint8_t b;
  q.GetByte(b);
  q.GetByte(b);
  // Shrinking below the positions in use must not leave them outside the ring.
  q.SetSize(3);
  EXPECT_EQ(q.Size(), 3);
  EXPECT_EQ(q.CountBytes(), 0);
  EXPECT_TRUE(q.PutByte(4));
  EXPECT_TRUE(q.PutByte(5));
  EXPECT_FALSE(q.PutByte(6));
  for (int bad : {0, -5, 3}) {
    q.SetSize(bad);
    EXPECT_EQ(q.Size(), 3);
    EXPECT_EQ(q.CountBytes(), 2);
  }
  q.Clear();
  EXPECT_EQ(q.CountBytes(), 0);
  EXPECT_FALSE(q.GetByte(b));
}

TEST(Fifo, RingOfOneHoldsNothing) {
  TFifo q(nullptr);
  q.SetSize(1);
  EXPECT_FALSE(q.PutByte(1));
  EXPECT_FALSE(q.LoadBack(1));
  EXPECT_EQ(q.CountBytes(), 0);
  uint8_t b;
  q.ForceByte(1);
  EXPECT_FALSE(q.GetByte(b));
}

}  // namespace
}  // namespace quor
