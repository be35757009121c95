// Carry steps that round each quotient to the nearest whole number, so that
// they leave balanced digits (whole numbers of either sign, about half the
// base at most in magnitude) with no correction, in one pass over the sums:
// each sum goes through the steps as soon as it is formed, each step handing
// its quotients to the sums above within the registers. In base 10^4, for
// the small digits of digit_groups.h between the transform squares, and in
// base 10^7, for the limbs the last of those squares leaves. Inline, so that
// each variant of the kernels that use them (kernel_levels.h) takes its
// instruction set.
#pragma once

#include "bignum/double_vectors.h"
#include "bignum/nearest_whole.h"

namespace bignum {

inline constexpr double smallBase = 10'000;

// The largest magnitude of a sum that the carries in base 10^4 take, as
// large as every coefficient of the transform squares (transform_product.cc),
// and the largest magnitude of a digit that their two steps leave (below).
inline constexpr double largestSmallSum = 2048e8;
inline constexpr double largestBalancedDigit = 7049;

// The largest magnitude of a sum that the carries in base 10^7 take, and of
// a limb that their two steps leave (below); and of a sum that one step
// takes to leave limbs of at most 10^7 − 1 in magnitude.
inline constexpr double largestLimbSum = 4503599627370496.0;  // 2^52
inline constexpr double largestBalancedLimb = 5'000'048;
inline constexpr double largestSumForOneBalancedStep = 4.99e13;

// `steps` carry steps in base `base` over a run of sums, from the lowest, a
// vector of them (or one double) at a time: each step leaves each sum's
// remainder plus the quotient that the step took from the sum below (0 below
// the first), the same values, in the same operations, as `steps` passes
// over the whole run one after the other. A step keeps the number when the
// last sum it passes over is 0 (the quotient out of the top is then 0), and
// leaves one 0 fewer at the top than it was given: `steps` steps need as
// many 0s at the top.
//
// The quotient q is the whole number nearest the product s·b̂, b̂ the double
// nearest 1/base. For base 10^4 and |s| ≤ largestSmallSum that product
// differs from s / 10^4 by less than 2.05·10^7 · 2^-52 + 2.05·10^11 · 5·10^-21
// < 10^-8, so the remainder s − q·10^4, a whole number, is at most 5000 in
// magnitude; the first step leaves at most 5000 + 2,048,001, the second
// 5000 + 2049 = largestBalancedDigit. For base 10^7 and |s| ≤ 2^52 it differs
// by less than 4.6·10^8 · 2^-52 + 2^52 · 10^-7 · 2^-53 < 2·10^-7, so the
// remainder is at most 5,000,002 in magnitude, and |q| at most 450,359,963;
// the first step leaves at most 455,359,965, the second 5,000,002 + 46 =
// largestBalancedLimb; one step over sums of at most
// largestSumForOneBalancedStep leaves at most 5,000,002 + 4,990,001 < 10^7.
// (nearestWhole is exact below 2^51; a fused multiply-add makes only the
// remainder's product exact, which it is anyway.)
template <typename Vector, int steps, long base>
class BalancedCarries {
 public:
  BalancedCarries() = default;

  // The carries of another run so far, to go on with vectors of another
  // width (or with doubles): the last lane of each step's quotients is all
  // that passes on.
  template <typename Other>
  explicit BalancedCarries(const BalancedCarries<Other, steps, base>& other) {
    for (int step = 0; step < steps; ++step) below_[step] = Vector{} + other.lastQuotient(step);
  }

  // The digits at the next positions, from their sums.
  [[gnu::always_inline]] Vector pass(Vector sums) {
    constexpr double radix = base;
    for (int step = 0; step < steps; ++step) {
      const Vector quotients = nearestWhole(sums * (1 / radix));
      sums = (sums - quotients * radix) + shiftedIn(below_[step], quotients);
      below_[step] = quotients;
    }
    return sums;
  }

  [[gnu::always_inline]] double lastQuotient(int step) const { return lastLane(below_[step]); }

 private:
  Vector below_[steps] = {};  // the quotients of each step at the positions before
};

// The step that turns balanced digits of base `base` into digits 0 .. base − 1,
// a vector of them (or one double) at a time: each digit below 0 borrows one
// from the digit above, as one carry step whose quotient, −1 or 0, is its
// digit's floor over the base: the whole number nearest d·b̂ − 1/2, which
// for a whole d of magnitude at most base − 1 lies within 1/2 − 1/base of
// it (0 itself gives −1/2, which rounds to the even 0). Every digit it
// leaves is in 0 .. base − 1 but a 0 that lends to the digit below and
// becomes −1, which lowest() shows.
template <typename Vector, long base>
class Borrows {
 public:
  Borrows() = default;

  // The borrows of another run so far, to go on with vectors of another
  // width (or with doubles), the least digit of this one's run from 0.
  template <typename Other>
  explicit Borrows(const Borrows<Other, base>& other) : below_(Vector{} + other.lastQuotient()) {}

  [[gnu::always_inline]] Vector pass(Vector digits) {
    constexpr double radix = base;
    const Vector lends = nearestWhole(digits * (1 / radix) - 0.5);
    const Vector out = (digits - lends * radix) + shiftedIn(below_, lends);
    below_ = lends;
    lowest_ = lowest_ < out ? lowest_ : out;
    return out;
  }

  [[gnu::always_inline]] double lastQuotient() const { return lastLane(below_); }

  // The least digit left, in every lane.
  [[gnu::always_inline]] double lowest() const {
    double least = 0;
    if constexpr (lanes<Vector> == 1) {
      least = lowest_;
    } else {
      for (int k = 0; k < lanes<Vector>; ++k) least = least < lowest_[k] ? least : lowest_[k];
    }
    return least;
  }

 private:
  Vector below_ = {};   // the quotients of the digits before
  Vector lowest_ = {};  // the least digit so far in each lane, 0 at first
};

// Carries sums[0 .. count) by BalancedCarries into out[0 .. count) (which
// may be `sums`, as each sum is read before its place is written), a vector
// of sums at a time, the last ones one by one.
template <typename Vector, int steps, long base>
[[gnu::always_inline]] inline void carryBalanced(const double* sums, int count, double* out) {
  BalancedCarries<Vector, steps, base> carries;
  int k = 0;
  for (; k + lanes<Vector> <= count; k += lanes<Vector>) storeLanes(out + k, carries.pass(loadLanes<Vector>(sums + k)));
  BalancedCarries<double, steps, base> last(carries);
  for (; k < count; ++k) out[k] = last.pass(sums[k]);
}

}  // namespace bignum
