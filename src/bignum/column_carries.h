// Column sums: the digit products of a product added up per position
// (column) without carrying, each a whole number held in a double, and the
// carry steps that turn them into digits of a radix: limbs of base 10^7, or
// the small digits of base 10^4 of the transform product.
#pragma once

#include "bignum/limb_stores.h"
#include "bignum/nearest_whole.h"

namespace bignum {

// The most column sums a product may have: as many as a product store holds
// limbs, or twice that in small digits. Arrays of sums need one element
// more, which a carry step writes.
inline constexpr int maxColumnSums = productCapacity;
inline constexpr int maxSmallColumnSums = 2 * productCapacity;

// The work space of the column sums, which all the products share: each
// forms its sums there and carries them before it returns, and calls no
// other product meanwhile, so one array serves them all and a run touches
// fewer fresh pages. Room for the longest product in small digits and a
// block of eight sums beyond it.
inline constexpr int columnSumsRoom = maxSmallColumnSums + 8;
alignas(64) extern double columnSums[columnSumsRoom];

// 2^53: a double holds every whole number up to it exactly, so no sum of
// column products may pass it.
inline constexpr double largestExactWhole = 9007199254740992.0;

// The largest sums from which one carry step leaves limbs below 2·10^7
// (10^7 − 1 remainder and at most 10^7 − 1 passed up; see the .cc): a
// product of limbs by one limb has no sum above (10^7 − 1)² < 10^14 − 10^7.
inline constexpr double largestSumForOneStep = 1e14 - 1e7;

struct Division {
  double quotient;
  double remainder;
};

// ⌊s / 10^7⌋ and s mod 10^7 for a whole s from 0 to 2^53. The product with
// 10^-7 (the double nearest it) differs from the exact quotient s / 10^7 by
// less than 2^-52 · 10^9 < 10^-6; rounded after taking away 0.49 it gives
// the whole part of s / 10^7, or one more when the fraction is above
// 0.99 − 10^-6. So the remainder formed from it lies in [−10^7, 10^7) and
// one correction makes it exact.
inline Division divideByBase(double s) {
  const double quotient = nearestWhole(s * (1 / limbBase) - 0.49);
  const double remainder = s - quotient * limbBase;
  const double correction = (remainder < 0 ? -1.0 : 0.0) + (remainder >= limbBase ? 1.0 : 0.0);
  return {quotient + correction, remainder - correction * limbBase};
}

// One carry step over sums[0 .. count): each sum keeps its remainder modulo
// 10^7 and passes its quotient to the sum above it (sums[count] included).
// Afterwards every sum is below 10^7 + 2^53 / 10^7 < 10^9 plus what it held
// above it before. Precondition: every sum is at most 2^53, count is at most
// maxColumnSums.
void carryStep(double* sums, int count);

// Turns sums[0 .. count), each at most largestSum (at most 2^53), into the
// `count` limbs of the number they add up to, in `limbs` (which may be
// `sums` itself), and may write sums[count]: with one carry step when
// largestSum is at most largestSumForOneStep, with two otherwise.
// Preconditions: that number is below 10^(7·count), and sums[count] is 0.
void sumsToLimbs(double* sums, int count, double* limbs, double largestSum = largestExactWhole);

// The most sums fewSumsToLimbs takes: those of a product of two operands of
// 16 limbs.
inline constexpr int maxFewSums = 32;

// sumsToLimbs for at most maxFewSums sums, each at most largestSum (at most
// 2^53), by steps whose outputs do not wait on each other, the last of them
// straight into `limbs`: one step when largestSum is at most
// largestSumForOneStep, two otherwise. It neither changes the sums nor
// reads or writes sums[count]. Precondition: the number is below
// 10^(7·count).
void fewSumsToLimbs(const double* sums, int count, double* limbs, double largestSum = largestExactWhole);

// Carries sums[0 .. count), whole numbers of magnitude at most
// largestSmallSum (balanced_carries.h), in base 10^4 into balanced
// digits, whole numbers of magnitude at most largestBalancedDigit (7049),
// by two carry steps that round each quotient to the nearest whole number:
// not all below the base, but as small as the transform product needs.
// Preconditions: the last two sums are 0; count is at most
// maxSmallColumnSums; `digits` does not overlap `sums`.
void carrySmallDigits(const double* sums, int count, double* digits);

// Writes the limbs 0..9,999,999 of the positive number that the balanced
// limbs balanced[0 .. count) spell into limbs[0 .. count) and returns the
// index of the highest non-zero one. Preconditions: each balanced limb is a
// whole number of magnitude at most 10^7 − 1, and the highest non-zero one
// is positive; `limbs` is not `balanced`.
int balancedToLimbs(const double* balanced, int count, double* limbs);

// Turns sums[0 .. count), column sums of base 10^7 of a positive number,
// whole numbers of either sign and of magnitude at most largestSum (at most
// largestLimbSum, balanced_carries.h), into its limbs 0..9,999,999 in
// `limbs` and returns their count up to the highest non-zero one: two carry
// steps that round each quotient to the nearest whole number, or one when
// largestSum is at most largestSumForOneBalancedStep, and the borrows of
// balancedToLimbs, in one pass; `limbs` may be `sums`. Precondition: the
// last two sums are 0 (the last one for one step).
int balancedSumsToLimbs(const double* sums, int count, double* limbs, double largestSum);

}  // namespace bignum
