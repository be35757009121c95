// The first steps of the chain from the top for a base of up to three
// limbs, while the power is short: the power is held in balanced limbs
// (whole numbers of either sign, at most 10^7 in magnitude, base 10^7),
// which two carry steps by rounding to the nearest quotient keep balanced
// without any correction or ripple, and each square is formed by columns in
// registers. Only the power that leaves is turned into limbs of
// 0..9,999,999. A short step thus costs two passes over a few limbs, with
// no call.
#pragma once

#include <span>

namespace bignum {

// The most limbs the short steps square: every column of such a square adds
// at most 90 products of at most 10^14, below 2^53 (see the .cc).
inline constexpr int maxShortSquareLimbs = 90;

// The most limbs of a base that the short steps multiply by.
inline constexpr int maxShortBaseLimbs = 3;

// The most limbs of the power by the short steps, with those at its top that
// may be 0: a square of maxShortSquareLimbs limbs, multiplied by a base of
// maxShortBaseLimbs, and one limb that the carries write above them.
inline constexpr int maxShortPowerLimbs = 2 * maxShortSquareLimbs + maxShortBaseLimbs + 1;

struct ShortPower {
  int digit;  // the binary digit of the first step left, −1 when none is
  int top;    // the index of the highest non-zero limb
};

// From start = x^e, given as Σ start[k]·10^(7k) with each start[k] a whole
// number below 2^53 (x^e itself in one element, or the limbs of x),
// continues the chain from the top over bits[digit], bits[digit − 1], …, 0
// (square, then multiply by x for a 1), for as long as the power to square
// has at most `squareLimbs` limbs; writes its limbs into limbs[0 .. top] and
// returns the digit of the first step left and that top. Preconditions: x
// is given by 1 to maxShortBaseLimbs limbs, and start by at most as many
// elements; squareLimbs is at most maxShortSquareLimbs; `limbs` has room for
// maxShortPowerLimbs of them.
ShortPower raiseShortPower(std::span<const double> start, std::span<const double> x, const double* bits, int digit,
                           double* limbs, int squareLimbs = maxShortSquareLimbs);

}  // namespace bignum
