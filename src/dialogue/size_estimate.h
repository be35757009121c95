// The result-size estimate and the 14000-digit limit: before any arithmetic
// the number of digits of x^q is predicted as floor(log10(x) × q) + 1, and a
// pair whose unrounded product exceeds 14000 is refused.
#pragma once

namespace dialogue {

inline constexpr double maxResultDigits = 14000;

// The estimate of one pair. P = ln(x) / ln(10) × q is formed in the x87
// 80-bit extended format; digits = floor(P) + 1 and raw = P, each rounded to
// a double. At x = 10^k (x the double that "1Ek" reads as, k ≥ 1) the
// quotient is taken as exactly k, so the estimate is the true k × q + 1.
struct SizeEstimate {
  double digits;
  double raw;
};

// Fails with "Illegal function call" for x ≤ 0 and with "Overflow" when P
// lies beyond the range of a double. The closing summary's digit count is
// this same estimate.
SizeEstimate estimateResultSize(double x, double q);

// The estimate of the last pair checked.
extern double digitEstimate;
extern double rawEstimate;

enum class SizeVerdict { accepted, refused };

// Ends the q prompt line, prints the estimate line of baseValue and
// exponentValue, and applies the limit: a refused pair gets the size
// warning. Both outcomes end with the colour the next step expects.
SizeVerdict checkResultSize();

}  // namespace dialogue
