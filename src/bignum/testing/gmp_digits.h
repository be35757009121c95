// Exact results from GMP in decimal digits, and the conversions between
// limbs and digits that compare them with limb numbers. Tests and benchmark
// only. Where GMP is not built for the target (Windows), the same results
// come from the plain digits of plain_digits.h.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bignum {

// The decimal digits of x^q, without leading zeros; x is given by its
// decimal digits, leading zeros allowed.
std::string gmpPowerDigits(std::string_view x, unsigned long q);

// The decimal digits of a × b, without leading zeros.
std::string gmpProductDigits(std::string_view a, std::string_view b);

// The binary digits of a whole double q, least significant first.
std::vector<double> exactBinaryDigits(double q);

// The decimal digits of a limb number, most significant first, without
// leading zeros ("0" for zero).
std::string decimalString(std::span<const double> limbs);

// The decimal digits of Σ terms[k]·10^(decimals·k), without leading zeros,
// for whole terms of either sign below 2^63 in magnitude (digits that are
// not normalised, balanced digits, column sums), a "-" in front of a
// negative sum.
std::string weightedSumDigits(std::span<const double> terms, int decimals);

// The `count` lowest limbs of the number that `digits` spell.
std::vector<double> digitsToLimbs(std::string_view digits, std::size_t count);

}  // namespace bignum
