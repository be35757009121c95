// The limb stores: every multi-precision number of the program is a store of
// limbs of base 10^7 (seven decimal digits, a whole number 0..9,999,999 held
// in a double), least significant first, with a separately kept top index.
// Elements above the top index are not part of the number.
//
// The stores are static and sized so that every pair the 14000-digit limit
// admits fits: a result of at most 14,001 digits has at most 2001 limbs, no
// product of the engine reaches beyond index 2001, and an x written with an
// exponent (up to 14,001 digits) fits baseLimbs too.
#pragma once

#include <span>

namespace bignum {

// The decimal digits of a limb; not digitsPerGroup (digit_groups.h), the
// small digits of base 10^4 in a group of four limbs, which is 7 as well.
inline constexpr int digitsPerLimb = 7;
inline constexpr double limbBase = 10'000'000.0;

inline constexpr int baseCapacity = 2151;
inline constexpr int resultCapacity = 2151;
inline constexpr int squareCapacity = 2151;
inline constexpr int exponentBitsCapacity = 1025;  // any q a double holds
inline constexpr int powerCapacity = 2151;
inline constexpr int productCapacity = 2151;

extern double baseLimbs[baseCapacity];
extern double resultLimbs[resultCapacity];
extern double squareScratch[squareCapacity];
extern double exponentBits[exponentBitsCapacity];
extern double powerLimbs[powerCapacity];
extern double productScratch[productCapacity];

extern int baseTop;
extern int powerTop;
extern int resultTop;
extern int bitCount;

// The top index of the number in limbs[0 .. top] less the zero limbs at its
// top, never below 0 (for digits of any base as for limbs).
inline int topWithoutZeroLimbs(const double* limbs, int top) {
  while (top > 0 && limbs[top] == 0) --top;
  return top;
}

// Sets every element of the store, over its whole capacity, to 0.
void clearLimbStore(std::span<double> store);

// Clears all six stores, in the order of a new calculation cycle.
void clearLimbStores();

}  // namespace bignum
