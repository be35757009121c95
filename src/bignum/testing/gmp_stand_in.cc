// gmp_digits.h where GMP is not built for the target: the plain digits.
#include "bignum/testing/gmp_digits.h"
#include "bignum/testing/plain_digits.h"

namespace bignum {

std::string gmpPowerDigits(std::string_view x, unsigned long q) { return plain::powerDigits(x, q); }

std::string gmpProductDigits(std::string_view a, std::string_view b) { return plain::productDigits(a, b); }

std::string weightedSumDigits(std::span<const double> terms, int decimals) {
  return plain::weightedSumDigits(terms, decimals);
}

std::vector<double> exactBinaryDigits(double q) { return plain::binaryDigits(q); }

}  // namespace bignum
