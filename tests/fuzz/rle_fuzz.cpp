// Run-length coded bytes come from anywhere: decoding any bytes must stay within its buffers and
// produce at most 255 bytes per coded byte, and encoding then decoding must give the input back.
// The first byte picks the block length.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Quor_dstruct.h"

namespace {

// Every byte the coder hands out, block by block and then the rest.
template <typename Feed>
quor::TBytes Drain(quor::TRLEncoder& C, std::span<const uint8_t> In, Feed F) {
  quor::TBytes all, block;
  for (uint8_t b : In)
    if (F(b)) {
      C.GetResult(block);
      all.insert(all.end(), block.begin(), block.begin() + C.BufLeng());
    }
  for (int n; (n = C.Finish(block)) > 0;) all.insert(all.end(), block.begin(), block.begin() + n);
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const int bufLeng = 1 + Data[0] % 64;
  const std::span<const uint8_t> in(Data + 1, Size - 1);

  quor::TRLEncoder dec(nullptr);
  dec.SetBufLeng(bufLeng);
  const quor::TBytes decoded = Drain(dec, in, [&](uint8_t b) { return dec.Decode(b); });
  if (decoded.size() > 255 * in.size() + 3) __builtin_trap();

  quor::TRLEncoder enc(nullptr);
  enc.SetBufLeng(bufLeng);
  const quor::TBytes coded = Drain(enc, in, [&](uint8_t b) {
    const uint8_t one[1] = {b};
    return enc.Encode(one, 1);
  });
  quor::TRLEncoder back(nullptr);
  back.SetBufLeng(bufLeng);
  const quor::TBytes again = Drain(back, coded, [&](uint8_t b) { return back.Decode(b); });
  if (again.size() != in.size() || !std::equal(in.begin(), in.end(), again.begin())) __builtin_trap();
  return 0;
}
