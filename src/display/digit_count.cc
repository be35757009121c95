/*
 * Finds the highest limb that is not zero and counts seven digits for each limb below it.
 */
#include "display/digit_count.h"

#include <cstdint>

#include "bignum/limb_stores.h"
#include "console/padded_number.h"

namespace display {

int digitCount(std::span<const double> limbs) {
  // The scan stops at index 0, so a number made of zero limbs still has one digit.
  std::size_t top = limbs.size() - 1;
  while (top > 0 && limbs[top] == 0) --top;
  return static_cast<int>(top) * bignum::digitsPerLimb + console::decimalDigits(static_cast<std::uint32_t>(limbs[top]));
}

}  // namespace display
