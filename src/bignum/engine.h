// The exponentiation engine: x^q by binary square-and-multiply over the
// binary digits of q, on the limb stores. Two chains give the same limbs and
// top index: from the top digit down (square the result, multiply it by x
// for each 1 digit), which does less work, and from the lowest digit up
// (square a running power, multiply it into the result for each 1 digit),
// whose top indices a base with zero limbs at its top depends on.
#pragma once

#include <span>
#include <string_view>

namespace bignum {

// x^q, the one calculation of a cycle: x's decimal digits (leading zeros
// allowed) cut into baseLimbs, q's binary digits into exponentBits, then
// exponentiate. Returns resultLimbs(0 .. resultTop), least significant limb
// first, zero limbs at its top where the base had them; the view holds
// until the next calculation or clearLimbStores. Prints nothing.
// Precondition: q is a whole number of at least 1 and x^q has at most
// 14,001 digits.
std::span<const double> computePower(std::string_view xDigits, double q);

// Writes the binary digits of q into exponentBits, least significant first,
// sets bitCount to their number and returns it. Exact for every whole q a
// double holds (up to 1024 digits). Precondition: q is a whole number of at
// least 1.
int binaryDigitsOfExponent(double q);

// From baseLimbs/baseTop and exponentBits/bitCount, leaves x^q in
// resultLimbs(0..resultTop), by the chain from the top when the base's top
// limb is not 0 (or it has one limb); otherwise with the limbs and the top
// index of the chain from the bottom, by exponentiateWithZeroTopLimbs where
// it can and by that chain where it cannot. Prints nothing. Precondition:
// x^q has at most 14,001 digits.
void exponentiate();

// For a base with zero limbs at its top: x^q by the chain from the top over
// the base without them, with the zero limbs above it up to the top index
// that the chain from the bottom leaves, found from the rules of its steps
// and the digit counts of the powers it forms; so resultLimbs and resultTop
// are those of that chain, for the work of the base without the zeros.
// Returns false, having changed nothing, where a digit count lies too near
// a limb's edge to be sure of (a floor of e·log10 x within 10^-8 of a whole
// number, x no power of ten). powerLimbs is not that chain's. Precondition:
// as for exponentiate, and baseLimbs[baseTop] is 0.
bool exponentiateWithZeroTopLimbs();

// The chain from the top digit down. Every top index it sets is that of the
// highest non-zero limb, as the other chain's are for such a base.
// Precondition: the base's top limb is not 0, or baseTop is 0.
void exponentiateFromTheTop();

// The chain from the lowest digit up, which also leaves x^(2^(bitCount − 1))
// in powerLimbs(0..powerTop). Each product's top index is lowered once when
// its highest limb is 0, so a base with zero limbs at its top keeps zero
// limbs at the top of its powers; only when a product would not fit its
// store are those zero limbs dropped first.
void exponentiateFromTheBottom();

}  // namespace bignum
