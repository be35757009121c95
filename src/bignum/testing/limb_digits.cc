/*
 * Converts limb numbers to decimal text and back, seven digits to a limb, lowest limb first.
 */
#include <string>

#include "bignum/testing/gmp_digits.h"

namespace bignum {

std::string decimalString(std::span<const double> limbs) { return weightedSumDigits(limbs, 7); }

std::vector<double> digitsToLimbs(std::string_view digits, std::size_t count) {
  std::vector<double> limbs(count, 0.0);
  std::size_t end = digits.size();
  for (std::size_t k = 0; k < count && end > 0; ++k) {
    // Cuts from the text's end: "123456789" gives limbs 3456789 and 12; limbs beyond the text stay
    // 0.
    const std::size_t begin = end >= 7 ? end - 7 : 0;
    limbs[k] = std::stod(std::string(digits.substr(begin, end - begin)));
    end = begin;
  }
  return limbs;
}

}  // namespace bignum
