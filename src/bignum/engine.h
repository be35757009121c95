// The exponentiation engine: x^q by binary square-and-multiply over the
// binary digits of q, least significant first, on the limb stores.
#pragma once

namespace bignum {

// Writes the binary digits of q into exponentBits, least significant first,
// sets bitCount to their number and returns it. Exact for every whole q a
// double holds (up to 1024 digits). Precondition: q is a whole number of at
// least 1.
int binaryDigitsOfExponent(double q);

// From baseLimbs/baseTop and exponentBits/bitCount, leaves x^q in
// resultLimbs(0..resultTop) and x^(2^(bitCount − 1)) in powerLimbs(0..powerTop).
// Each product's top index is lowered once when its highest limb is 0, so a
// base with zero limbs at its top keeps zero limbs at the top of its powers;
// only when a product would not fit its store are those zero limbs dropped
// first. Prints nothing. Precondition: x^q has at most 14,001 digits.
void exponentiate();

}  // namespace bignum
