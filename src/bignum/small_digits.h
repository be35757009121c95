// Numbers held as small digits (base 10^4, 0..9999, least significant
// first) between the transform squares of the chain from the top: each
// square then carries once in base 10^4 and regroups nothing, and the limbs
// are formed again at the end. The digits are carried only as far as 10^4
// (not below it). Every count given and returned is at least 1 and has the
// number below 10^(4·count), at most one digit above its highest non-zero
// digit.
#pragma once

#include <span>

#include "bignum/column_carries.h"
#include "bignum/digit_groups.h"
#include "bignum/limb_product.h"

namespace bignum {

// Room for the digits of any number these functions form: a square of
// maxTransformLength digits.
inline constexpr int maxSmallDigits = 2 * maxTransformLength;

// Writes the small digits of the limbs into `digits` and returns their count.
// Precondition: `digits` has room for 7·⌈limbs.size() / 4⌉ of them.
int toSmallDigits(std::span<const double> limbs, double* digits);

// Writes the limbs of the number into `limbs` and returns their count, up to
// the highest non-zero limb. Precondition: `limbs` has room for
// 4·⌈count / 7⌉ + 1 of them, and that is at most maxColumnSums.
int toLimbs(const double* digits, int count, double* limbs);

// The most digits squareSmallDigits takes: their limbs, 4·⌈count / 7⌉, square
// within maxColumnSums limbs by the schoolbook product. (The engine's
// largest square has 1752 digits: half of a result of 14,001 digits, and one
// digit of headroom.)
inline constexpr int maxSquareDigits = digitsPerGroup * (maxColumnSums / (2 * limbsPerGroup));

// Squares the number in place by the rule's method (the transform, or the
// schoolbook product when the rounding check fails or the square is under
// the crossover) and returns the new count. Precondition: count is at most
// maxSquareDigits.
int squareSmallDigits(double* digits, int count, const ProductRule& rule = measuredRule());

// Multiplies the number in place by the limb number `factor` and returns the
// new count: digit by digit for one limb, row by row of the factor's small
// digits for a few, by multiplyLimbs for more.
// Precondition: the product has at most maxSmallDigits small digits and
// maxColumnSums − 4 limbs.
int multiplySmallDigits(double* digits, int count, std::span<const double> factor);

}  // namespace bignum
