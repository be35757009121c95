// Regrouping between limbs of seven decimal digits (base 10^7) and the small
// digits of four (base 10^4) over which the transform product works: four
// limbs hold 28 decimal digits, which are seven small digits.
#pragma once

#include <span>

namespace bignum {

// A group: limbsPerGroup limbs of base 10^7, which are digitsPerGroup small
// digits of base 10^4. That digitsPerGroup is 7 as digitsPerLimb is
// (limb_stores.h) is the arithmetic of 4 · 7 = 7 · 4: one counts small
// digits in a group, the other decimal digits in a limb.
inline constexpr int limbsPerGroup = 4;
inline constexpr int digitsPerGroup = 7;

// The small digits that `limbCount` limbs need: ⌈7·limbCount / 4⌉. The ones
// limbsToDigits writes beyond them are 0.
int smallDigitCount(int limbCount);

// Writes the small digits of the limbs, least significant first, in whole
// groups: 7·⌈limbs.size() / 4⌉ of them. Precondition: every limb is a whole
// number 0..9,999,999.
void limbsToDigits(std::span<const double> limbs, double* digits);

// Sets sums[0 .. 4·⌈limbCount / 4⌉) to column sums of base 10^7 whose number
// is Σ coefficients[k]·10^(4k), k < 7·⌈limbCount / 4⌉: of either sign
// where coefficients are. Precondition: every coefficient is a whole number
// of magnitude at most 2^38 (2.7·10^11), so that every sum stays below 2^52
// in magnitude (see the .cc).
void digitSumsToColumnSums(const double* coefficients, double* sums, int limbCount);

}  // namespace bignum
