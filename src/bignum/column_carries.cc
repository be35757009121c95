#include "bignum/column_carries.h"

#include <algorithm>
#include <cmath>

#include "bignum/kernel_clones.h"

// This file is built with -ffp-contract=fast and -fno-trapping-math: every
// value is a whole number below 2^53, on which a fused multiply-add is exact
// and no operation can raise a floating-point exception, so the compiler may
// fuse and vectorise the rounding and the comparisons.

namespace bignum {
namespace {

alignas(64) double quotients[maxSmallColumnSums + 1];

// Copies the sums into `limbs`, and tells whether one of them is 10^7 or more.
KERNEL_CLONES bool copyLimbs(const double* sums, int count, double* limbs) {
  int full = 0;
  for (int k = 0; k < count; ++k) {
    limbs[k] = sums[k];
    full += sums[k] >= limbBase ? 1 : 0;
  }
  return full != 0;
}

// Passes the carry of every limb of 10^7 or more up the limbs above it.
// Precondition: every limb is at most 2 × 10^7 − 2, so each carry is 0 or 1.
void rippleCarries(double* limbs, int count) {
  double carry = 0;
  for (int k = 0; k < count; ++k) {
    const double t = limbs[k] + carry;
    carry = t >= limbBase ? 1.0 : 0.0;
    limbs[k] = t - carry * limbBase;
  }
}

}  // namespace

// The floor of the product with the inverse is the true quotient or one off
// (the product's relative error is below 2^-52, the quotient below 10^9), so
// the remainder formed from it lies in [−base, 2·base) and one correction
// either way makes it exact.
KERNEL_CLONES void carryStep(double* sums, int count, Radix radix) {
  for (int k = 0; k < count; ++k) {
    const double quotient = std::floor(sums[k] * radix.inverse);
    const double remainder = sums[k] - quotient * radix.base;
    const double correction = (remainder < 0 ? -1.0 : 0.0) + (remainder >= radix.base ? 1.0 : 0.0);
    quotients[k] = quotient + correction;
    sums[k] = remainder - correction * radix.base;
  }
  for (int k = 0; k < count; ++k) sums[k + 1] += quotients[k];
}

// With b the base and every sum at most S: after one carry step a sum is at
// most b − 1 + S / b (its remainder and the quotient from below; the sum
// above the last is 0 and receives a quotient only), after two at most
// b + S / b², after three at most b + S / b³.
//
// Limbs: with S = 2^53 two steps leave at most 9,999,999 + 91, and the rare
// limbs then at 10^7 or above (a carry arriving under a limb of 9,999,999)
// are settled by one ripple, whose carry is 0 or 1.
void sumsToLimbs(double* sums, int count, double* limbs) {
  carryStep(sums, count);
  carryStep(sums, count);
  if (copyLimbs(sums, count, limbs)) rippleCarries(limbs, count);
}

// Small digits: with S ≤ 10^12 − 10^8 the second step leaves at most
// 9999 + ⌊(9999 + 10^8 − 10^4) / 10^4⌋ = 19,998, whose quotient is at most 1,
// so the third leaves at most 10^4.
void carrySmallDigits(double* sums, int count, double* digits) {
  carryStep(sums, count, smallDigitRadix);
  carryStep(sums, count, smallDigitRadix);
  carryStep(sums, count, smallDigitRadix);
  if (digits != sums) std::copy_n(sums, count, digits);
}

}  // namespace bignum
