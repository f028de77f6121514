// Clipboard text comes from any program: the table editor's number scanner must read any bytes
// in one pass, never crash or read past the text, and report rows and positions in order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "controls/Quor_NTabEd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  int last_line = 0, next_k = 0;
  size_t count = 0;
  quor::ScanClipboardNumbers(text, [&](int Line, int K, double Value) {
    // Rows only grow; positions count from 0 within a row.
    if (Line < last_line) __builtin_trap();
    if (Line > last_line) last_line = Line, next_k = 0;
    if (K != next_k++) __builtin_trap();
    if (!std::isfinite(Value)) __builtin_trap();
    if (++count > Size) __builtin_trap();  // every number needs at least one byte
  });
  return 0;
}
