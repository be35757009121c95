#include "bignum/column_carries.h"

#include <cmath>

#include "bignum/kernel_clones.h"

// This file is built with -ffp-contract=fast and -fno-trapping-math: every
// value is a whole number below 2^53, on which a fused multiply-add is exact
// and no operation can raise a floating-point exception, so the compiler may
// fuse and vectorise the rounding and the comparisons.

namespace bignum {
namespace {

constexpr double inverseBase = 1 / limbBase;  // the double nearest 10^-7

alignas(64) double quotients[maxColumnSums + 1];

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

// The floor of the product with 10^-7 is the true quotient or one off (the
// product's relative error is below 2^-52, the quotient below 10^9), so the
// remainder formed from it lies in [−10^7, 2 × 10^7) and one correction
// either way makes it exact.
KERNEL_CLONES void carryStep(double* sums, int count) {
  for (int k = 0; k < count; ++k) {
    const double quotient = std::floor(sums[k] * inverseBase);
    const double remainder = sums[k] - quotient * limbBase;
    const double correction = (remainder < 0 ? -1.0 : 0.0) + (remainder >= limbBase ? 1.0 : 0.0);
    quotients[k] = quotient + correction;
    sums[k] = remainder - correction * limbBase;
  }
  for (int k = 0; k < count; ++k) sums[k + 1] += quotients[k];
}

// Two carry steps take sums of at most 2^53 to at most 9,999,999 + 91:
// after the first a sum is at most 9,999,999 + 900,719,925 (its remainder
// and the quotient from below; the sum above the last is 0 and receives a
// quotient only). The rare sums then at 10^7 or above (a carry arriving
// under a limb of 9,999,999) are settled by one ripple, whose carry is 0 or 1.
void sumsToLimbs(double* sums, int count, double* limbs) {
  carryStep(sums, count);
  carryStep(sums, count);
  if (copyLimbs(sums, count, limbs)) rippleCarries(limbs, count);
}

}  // namespace bignum
