// Exact products of limb numbers through a floating-point Fourier transform
// of their digits in base 10^4: the kernels for the sizes above the
// crossover. The rounding error of the transform is bounded in the .cc well
// under the 1/2 that lets every coefficient be rounded to the right whole
// number; a run-time check of the distance to the nearest whole number stands
// guard, and a product that fails it is left to the caller to form again.
#pragma once

#include <span>

#include "bignum/column_carries.h"
#include "bignum/fourier_transform.h"

namespace bignum {

// The largest distance from a whole number that a rounded coefficient may
// have: above the proved bound of the error (0.259), below the 1/2 where
// rounding could pick the wrong number.
inline constexpr double roundingTolerance = 0.3;

// Writes the a.size() + b.size() limbs of a × b into the front of `product`
// and returns true; or returns false when a coefficient of the inverse
// transform lay farther than `tolerance` from a whole number, and `product`
// then holds nothing of use. Preconditions: a and b are non-empty and hold
// limbs; a.size() + b.size() is at most maxColumnSums and at most
// product.size(); `product` overlaps neither operand.
bool transformMultiply(std::span<const double> a, std::span<const double> b, std::span<double> product,
                       double tolerance = roundingTolerance);

// The same for a × a with one forward transform, into the front of `square`.
bool transformSquare(std::span<const double> a, std::span<double> square, double tolerance = roundingTolerance);

// Replaces the `count` small digits (base 10^4, 0..9999, least significant
// first) in `digits` by the 2·count digits of their square and returns
// true; or returns false, with the digits unchanged, when the rounding check
// fails. Precondition: count is at most maxTransformLength.
bool transformSquareDigits(double* digits, int count, double tolerance = roundingTolerance);

// The square of the `count` balanced small digits as limbs 0..9,999,999 in
// `limbs` (their groups' column sums carried twice, balanced, then borrowed
// into place): returns their count up to the highest non-zero one, or 0,
// with `limbs` of no use, when the rounding check fails. Preconditions:
// count is at most maxTransformLength; `limbs` has room for
// 4·⌈(2·count − 1) / 7⌉ + 2 limbs.
int transformSquareDigitsToLimbs(const double* digits, int count, double* limbs, double tolerance = roundingTolerance);

}  // namespace bignum
