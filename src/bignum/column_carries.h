// Column sums: the digit products of a product added up per position
// (column) without carrying, each a whole number held in a double, and the
// carry steps that turn them into digits of a radix: limbs of base 10^7, or
// the small digits of base 10^4 of the transform product.
#pragma once

#include "bignum/limb_stores.h"

namespace bignum {

// The most column sums a product may have: as many as a product store holds
// limbs, or twice that in small digits. Arrays of sums need one element
// more, which a carry step writes.
inline constexpr int maxColumnSums = productCapacity;
inline constexpr int maxSmallColumnSums = 2 * productCapacity;

struct Radix {
  double base;
  double inverse;  // the double nearest 1 / base
};
inline constexpr Radix limbRadix{limbBase, 1 / limbBase};
inline constexpr Radix smallDigitRadix{10'000, 1 / 10'000.0};

// One carry step over sums[0 .. count): each sum keeps its remainder modulo
// the base and passes its quotient to the sum above it (sums[count]
// included). Precondition: every sum is at most 2^53 and its quotient below
// 10^9; count is at most maxSmallColumnSums.
void carryStep(double* sums, int count, Radix radix = limbRadix);

// Turns sums[0 .. count), each at most 2^53, into the `count` limbs of the
// number they add up to, in `limbs` (which may be `sums` itself), and writes
// sums[count]. Preconditions: that number is below 10^(7·count), and
// sums[count] is 0.
void sumsToLimbs(double* sums, int count, double* limbs);

// Carries sums[0 .. count), each at most 10^12 − 10^8, in base 10^4 into `digits`
// (which may be `sums` itself) that are at most 10^4: not all below the
// base, but as small as the transform product needs. Writes sums[count].
// Preconditions as for sumsToLimbs, in base 10^4.
void carrySmallDigits(double* sums, int count, double* digits);

}  // namespace bignum
