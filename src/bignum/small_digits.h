// Numbers held as small digits (base 10^4, least significant first) between
// the transform squares of the chain from the top: each square then carries
// once in base 10^4 and regroups nothing, and the limbs are formed again at
// the end. The digits are balanced: whole numbers of either sign, at most
// 9999 in magnitude (those of limbs are 0..9999, and so are those of a
// square by schoolbook; the carries leave at most largestBalancedDigit,
// 7049), which two carry steps that round each quotient to the nearest
// whole number keep so. The number is
// positive, and every count given and returned is that of its digits up to
// the highest non-zero one (positive, as the digits below it add up to less
// than its 10^4 in magnitude).
#pragma once

#include <span>

#include "bignum/column_carries.h"
#include "bignum/digit_groups.h"
#include "bignum/limb_product.h"

namespace bignum {

// Room for the digits of any number these functions form: a square of
// maxTransformLength digits, and one digit for the carries.
inline constexpr int maxSmallDigits = 2 * maxTransformLength + 1;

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

// The last step of a chain: the square, or the product by `factor`, of the
// number, written as limbs into `limbs` (its count of them returned, up to
// the highest non-zero one), where the steps before it leave small digits:
// the square's coefficients or the digits times a limb go to limbs by their
// groups' column sums, not through small digits. Preconditions as for
// squareSmallDigits and multiplySmallDigits; `limbs` has room for the
// square's or the product's limbs and two more.
int squareSmallDigitsToLimbs(const double* digits, int count, double* limbs, const ProductRule& rule = measuredRule());
int multiplySmallDigitsToLimbs(const double* digits, int count, std::span<const double> factor, double* limbs);

}  // namespace bignum
