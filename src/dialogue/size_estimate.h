// The result-size estimate and the 14000-digit limit: before any arithmetic
// the number of digits of x^q is predicted as floor(log10(x) × q) + 1, and a
// pair whose unrounded product exceeds 14000 is refused.
#pragma once

#include <string_view>

namespace dialogue {

inline constexpr double maxResultDigits = 14000;

// The estimate of one pair. P = ln(x) / ln(10) × q is formed in the
// 80-bit extended format (console/extended_float.h); digits = floor(P) + 1 and raw = P, each rounded to
// a double. Where x is 10^k (k ≥ 1) the quotient is taken as exactly k, so
// the estimate is the true k × q + 1. Whether x is 10^k is decided on the
// exact whole number that x's text writes, not on the double it reads as:
// 1E23 is 10^23, while 23 nines, which read as the same double, are not.
struct SizeEstimate {
  double digits;
  double raw;
};

// `x` is x as a double (the argument of the logarithm), `xDigits` its exact
// decimal digits as wholeNumberDigits gives them, leading zeros allowed.
// Fails with "Illegal function call" for x ≤ 0 and with "Overflow" when P
// lies beyond the range of a double.
SizeEstimate estimateResultSize(double x, std::string_view xDigits, double q);

// The estimate of the entered operands (baseValue, baseDigits, exponentValue).
SizeEstimate estimateOperands();

// The limit: true when the unrounded estimate is above maxResultDigits.
bool exceedsLimit(const SizeEstimate& estimate);

enum class SizeVerdict { accepted, refused };

// Ends the q prompt line, prints the estimate line of baseValue (its powers
// of ten told by baseDigits) and exponentValue, and applies the limit: a
// refused pair gets the size warning. Both outcomes end with the colour the
// next step expects.
SizeVerdict checkResultSize();

}  // namespace dialogue
