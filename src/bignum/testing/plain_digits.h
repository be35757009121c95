// The exact decimal digits that the tests compare with, computed plainly,
// for the builds whose target has no GMP (Windows): whole numbers of any
// size in limbs of nine decimal digits, schoolbook products with column
// sums in two 64-bit parts. Slow beside GMP, but a 14000-digit power takes
// milliseconds. Their test holds them to GMP's digits wherever GMP is
// there; without it, gmp_digits.h answers with them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bignum::plain {

// As gmpPowerDigits, gmpProductDigits and weightedSumDigits of
// gmp_digits.h (whole terms of either sign below 2^63 in magnitude).
std::string powerDigits(std::string_view x, unsigned long q);
std::string productDigits(std::string_view a, std::string_view b);
std::string weightedSumDigits(std::span<const double> terms, int decimals);
// As exactBinaryDigits.
std::vector<double> binaryDigits(double q);

}  // namespace bignum::plain
