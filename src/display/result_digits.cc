#include "display/result_digits.h"

#include <cstddef>
#include <cstdint>

#include "bignum/limb_stores.h"
#include "display/digit_count.h"

namespace display {

namespace {

// The limb's digits, zeros in front to make digitsPerLimb of them.
void appendLimb(std::string& digits, double limb) {
  char text[bignum::digitsPerLimb];
  auto value = static_cast<std::uint32_t>(limb);
  for (int i = bignum::digitsPerLimb; i-- > 0; value /= 10) text[i] = static_cast<char>('0' + value % 10);
  digits.append(text, sizeof text);
}

}  // namespace

std::string resultDigits(std::span<const double> limbs) {
  std::string digits;
  digits.reserve(limbs.size() * bignum::digitsPerLimb);
  for (std::size_t i = limbs.size(); i-- > 0;) appendLimb(digits, limbs[i]);
  // Every limb written whole, the zeros in front of the number dropped.
  return digits.substr(digits.size() - static_cast<std::size_t>(digitCount(limbs)));
}

}  // namespace display
