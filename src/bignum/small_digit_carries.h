// The carries of base 10^4 (the small digits of digit_groups.h) into
// balanced digits, in one pass over the sums: each sum goes through two
// carry steps that round each quotient to the nearest whole number, as soon
// as it is formed, each step handing its quotients to the sums above within
// the registers. Inline, so that each variant of the kernels that use it
// (kernel_levels.h) takes its instruction set.
#pragma once

#include "bignum/double_vectors.h"
#include "bignum/nearest_whole.h"

namespace bignum {

inline constexpr double smallBase = 10'000;

// The largest magnitude of a sum the carries take, as large as every
// coefficient of the transform squares (transform_product.cc), and the
// largest magnitude of a digit they leave (below).
inline constexpr double largestSmallSum = 2048e8;
inline constexpr double largestBalancedDigit = 7049;

// The whole number nearest s / 10^4 for a whole s of magnitude at most
// largestSmallSum, in each lane of a vector or for one double: the computed
// product differs from s / 10^4 by less than 2.05·10^7 · 2^-52 +
// 2.05·10^11 · 5·10^-21 < 10^-8, so the remainder s − q·10^4 is a whole
// number of magnitude at most 5000 (nearestWhole is exact below 2^51).
template <typename Value>
[[gnu::always_inline]] inline Value nearestSmallQuotient(Value s) {
  return nearestWhole(s * (1 / smallBase));
}

// Two carry steps over a run of sums, from the lowest, a vector of them (or
// one double) at a time: each step leaves each sum's remainder (at most
// 5000 in magnitude) plus the quotient that the step took from the sum
// below (0 below the first), the same values, in the same operations, as
// two passes over the whole run one after the other. With sums of magnitude
// at most largestSmallSum, the first step leaves at most 5000 + 2,048,001,
// the second 5000 + 2049 = largestBalancedDigit. A step keeps the number
// when the last sum it passes over is 0 (the quotient out of the top is
// then 0), and leaves one 0 fewer at the top than it was given: the two
// steps need two 0s at the top.
template <typename Vector>
class SmallDigitCarries {
 public:
  static constexpr int steps = 2;

  SmallDigitCarries() = default;

  // The carries of another run so far, to go on with vectors of another
  // width (or with doubles): the last lane of each step's quotients is all
  // that passes on.
  template <typename Other>
  explicit SmallDigitCarries(const SmallDigitCarries<Other>& other) {
    for (int step = 0; step < steps; ++step) below_[step] = Vector{} + other.lastQuotient(step);
  }

  // The digits at the next positions, from their sums.
  [[gnu::always_inline]] Vector pass(Vector sums) {
    for (int step = 0; step < steps; ++step) {
      const Vector quotients = nearestSmallQuotient(sums);
      sums = (sums - quotients * smallBase) + shiftedIn(below_[step], quotients);
      below_[step] = quotients;
    }
    return sums;
  }

  [[gnu::always_inline]] double lastQuotient(int step) const { return lastLane(below_[step]); }

 private:
  Vector below_[steps] = {};  // the quotients of each step at the positions before
};

}  // namespace bignum
