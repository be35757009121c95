// Rounding to the nearest whole number by adding and taking away 1.5·2^52:
// exact for any double of magnitude below 2^51 (ties to even), in any
// instruction set and in vector loops (where SSE4.1 is missing, a floor or a
// rint is a library call or a long scalar sequence).
#pragma once

namespace bignum {

inline constexpr double roundingShift = 6755399441055744.0;

// For a double or, lane by lane, a vector of doubles (double_vectors.h, whose
// note on the calling convention holds here too).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename Value>
[[gnu::always_inline]] inline Value nearestWhole(Value x) {
  return (x + roundingShift) - roundingShift;
}
#pragma GCC diagnostic pop

}  // namespace bignum
