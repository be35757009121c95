// The exponentiation engine: x^q by binary square-and-multiply over the
// binary digits of q, least significant first, on the limb stores.
#pragma once

namespace bignum {

// Writes the binary digits of q into exponentBits, least significant first,
// and returns bitCount. Precondition: q is a whole number of at least 1.
int binaryDigitsOfExponent(double q);

// From baseLimbs/baseTop and exponentBits/bitCount, leaves x^q in
// resultLimbs(0..resultTop). Prints nothing.
void exponentiate();

}  // namespace bignum
