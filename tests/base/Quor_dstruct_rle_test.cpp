// Tests of the run-length coder: the exact code of short inputs, runs of the lead-in byte and of
// 255 or more bytes, the block protocol, round trips and hostile decoder input.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/Quor_dstruct.h"

namespace quor {
namespace {

using Bytes = std::vector<uint8_t>;

// Encodes or decodes In with the caller protocol (blocks fetched when announced, at most BufLeng
// bytes per Encode call), then finishes, and returns everything produced.
Bytes Pump(TRLEncoder& c, const Bytes& In, bool Encoding) {
  Bytes Out;
  auto Drain = [&] {
    // A decoded run may leave several blocks waiting.
    while (true) {
      Bytes Block;
      c.GetResult(Block);
      if (Block.empty()) return;
      Out.insert(Out.end(), Block.begin(), Block.begin() + c.BufLeng());
    }
  };
  const std::size_t Step = static_cast<std::size_t>(c.BufLeng());
  for (std::size_t i = 0; i < In.size();) {
    bool Ready;
    if (Encoding) {
      const std::size_t n = std::min(Step, In.size() - i);
      Ready = c.Encode(std::span<const uint8_t>(In).subspan(i, n), static_cast<int>(n));
      i += n;
    } else {
      Ready = c.Decode(In[i++]);
    }
    if (Ready) Drain();
  }
  Bytes Block;
  int n;
  do {
    n = c.Finish(Block);
    Out.insert(Out.end(), Block.begin(), Block.begin() + n);
  } while (n == c.BufLeng());
  return Out;
}

Bytes Encoded(const Bytes& In, int BufLeng = 256) {
  TRLEncoder c(nullptr);
  c.SetBufLeng(BufLeng);
  return Pump(c, In, true);
}

TEST(RLEncoder, CodeOfShortInputs) {
  struct Case {
    Bytes In, Want;
  } cases[] = {
      {{1, 1, 2, 3, 3, 3, 3}, {1, 1, 2, 0xA5, 4, 3}},
      {{7}, {0xA5, 1, 7}},
      {{0xA5, 0}, {0xA5, 1, 0xA5, 0xA5, 1, 0}},
      {{0xA5, 0xA5, 1, 2}, {0xA5, 2, 0xA5, 1, 0xA5, 1, 2}},
      {{4, 5, 5, 6, 6, 6, 7}, {4, 5, 5, 0xA5, 3, 6, 0xA5, 1, 7}},
      {{}, {0xA5, 0, 0}},
  };
  for (const auto& cs : cases) EXPECT_EQ(Encoded(cs.In), cs.Want);
}

TEST(RLEncoder, LongRunsSplitAt255) {
  EXPECT_EQ(Encoded(Bytes(300, 9)), (Bytes{0xA5, 255, 9, 0xA5, 45, 9}));
  // A run of exactly 255 leaves an empty open run behind it.
  EXPECT_EQ(Encoded(Bytes(255, 9)), (Bytes{0xA5, 255, 9, 0xA5, 0, 9}));
  Bytes In(255, 9);
  In.push_back(9);
  In.push_back(8);
  EXPECT_EQ(Encoded(In), (Bytes{0xA5, 255, 9, 9, 0xA5, 1, 8}));
}

TEST(RLEncoder, FinishAfterResetAndBlockProtocol) {
  TRLEncoder c(nullptr);
  EXPECT_EQ(c.BufLeng(), 256);
  Bytes Out{42};
  c.Reset();
  EXPECT_EQ(c.Finish(Out), 3);
  EXPECT_EQ(Bytes(Out.begin(), Out.begin() + 3), (Bytes{0xA5, 0, 0}));

  c.SetBufLeng(4);
  const Bytes In{1, 2, 3};
  EXPECT_FALSE(c.Encode(In, 3));  // 1, 2 written, 3 still open
  Bytes Untouched{9, 9};
  c.GetResult(Untouched);
  EXPECT_EQ(Untouched, (Bytes{9, 9}));
  EXPECT_TRUE(c.Encode(In, 3));  // 3, 1, 2 written: five waiting
  c.GetResult(Out);
  ASSERT_GE(Out.size(), 4u);
  EXPECT_EQ(Bytes(Out.begin(), Out.begin() + 4), (Bytes{1, 2, 3, 1}));
  // The rest (2) and the closing triple (A5, 1, 3) come out as one block and a tail; the second
  // Finish only fetches.
  EXPECT_EQ(c.Finish(Out), 4);
  EXPECT_EQ(Bytes(Out.begin(), Out.begin() + 4), (Bytes{2, 0xA5, 1, 3}));
  EXPECT_EQ(c.Finish(Out), 0);
  EXPECT_EQ(c.Finish(Out), 0);

  // With a block shorter than a triple, repeated Finish calls still come to an end.
  c.SetBufLeng(1);
  c.Encode(In, 1);
  Bytes All;
  for (int k = 0; k < 10; ++k) {
    const int n = c.Finish(Out);
    All.insert(All.end(), Out.begin(), Out.begin() + n);
  }
  EXPECT_EQ(All, (Bytes{0xA5, 1, 1}));
  c.SetBufLeng(4);

  // NumBytes beyond the buffer or negative is clamped.
  c.Reset();
  EXPECT_FALSE(c.Encode(In, 100));
  EXPECT_FALSE(c.Encode(In, -1));
  EXPECT_EQ(c.Finish(Out), 4);
  EXPECT_EQ(Bytes(Out.begin(), Out.begin() + 4), (Bytes{1, 2, 0xA5, 1}));

  // Bad block lengths are ignored; a new one resets the coder.
  c.SetBufLeng(0);
  c.SetBufLeng(-3);
  EXPECT_EQ(c.BufLeng(), 4);
  c.Encode(In, 3);
  c.SetBufLeng(8);
  EXPECT_EQ(c.Finish(Out), 3);
  EXPECT_EQ(Bytes(Out.begin(), Out.begin() + 3), (Bytes{0xA5, 0, 0}));
}

TEST(RLEncoder, DecodesCountZeroAndRuns) {
  TRLEncoder c(nullptr);
  for (uint8_t b : {0xA5, 0, 5, 6}) EXPECT_FALSE(c.Decode(b));
  Bytes Out;
  // Flushing decoded bytes adds nothing to them.
  ASSERT_EQ(c.Finish(Out), 1);
  EXPECT_EQ(Out[0], 6);

  c.Reset();
  c.SetBufLeng(10);
  for (uint8_t b : {0xA5, 25}) EXPECT_FALSE(c.Decode(b));
  EXPECT_TRUE(c.Decode(3));
  for (int k = 0; k < 2; ++k) {
    c.GetResult(Out);
    EXPECT_EQ(Bytes(Out.begin(), Out.begin() + 10), Bytes(10, 3));
  }
  c.GetResult(Out);  // only five left: nothing
  EXPECT_EQ(Bytes(Out.begin(), Out.begin() + 10), Bytes(10, 3));
}

TEST(RLEncoder, RoundTrip) {
  std::mt19937 rng(5);
  Bytes In;
  // Runs of every length class, of the lead-in byte among others, and noise.
  for (int k = 0; k < 400; ++k) {
    const uint8_t v = (k % 5 == 0) ? 0xA5 : static_cast<uint8_t>(rng() % 4);
    const int Len = static_cast<int>(rng() % 600) % ((k % 3) ? 4 : 600) + 1;
    In.insert(In.end(), static_cast<std::size_t>(Len), v);
  }
  for (int BufLeng : {1, 3, 256}) {
    const Bytes Code = Encoded(In, BufLeng);
    TRLEncoder d(nullptr);
    d.SetBufLeng(BufLeng);
    const Bytes Back = Pump(d, Code, false);
    EXPECT_EQ(Back, In) << "BufLeng " << BufLeng;
  }
}

TEST(RLEncoder, HostileCodeStaysInBounds) {
  // Every byte a maximal run with a tiny block length and a caller who never fetches: the buffer
  // must grow, not overrun, and the output is 255 bytes per triple.
  TRLEncoder c(nullptr);
  c.SetBufLeng(1);
  Bytes Code;
  for (int k = 0; k < 200; ++k) Code.insert(Code.end(), {0xA5, 0xFF, static_cast<uint8_t>(k)});
  for (uint8_t b : Code) c.Decode(b);
  Bytes Out;
  std::size_t Total = 0;
  while (true) {
    Bytes Block;
    c.GetResult(Block);
    if (Block.empty()) break;
    EXPECT_EQ(Block[0], static_cast<uint8_t>(Total / 255));
    ++Total;
  }
  EXPECT_EQ(Total, 200u * 255u);
  // Truncated input: a lead-in, or a lead-in and a count, with nothing after; the dangling part
  // stands for nothing.
  for (const Bytes& Tail : {Bytes{1, 0xA5}, Bytes{1, 0xA5, 200}}) {
    c.Reset();
    c.SetBufLeng(64);
    for (uint8_t b : Tail) c.Decode(b);
    EXPECT_EQ(c.Finish(Out), 1);
    EXPECT_EQ(Out[0], 1);
  }
}

}  // namespace
}  // namespace quor
