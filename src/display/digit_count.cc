/*
 * Only the highest nonzero limb needs measuring, since each limb below it counts at full width.
 */
#include "display/digit_count.h"

#include <cstdint>

#include "bignum/limb_stores.h"
#include "console/padded_number.h"

namespace display {

int digitCount(std::span<const double> limbs) {
  const int top = bignum::topWithoutZeroLimbs(limbs.data(), static_cast<int>(limbs.size()) - 1);
  // For limbs {0, 1}, top is 1: 1 × 7 + 1 = 8 digits.
  return top * bignum::digitsPerLimb + console::decimalDigits(static_cast<std::uint32_t>(limbs[top]));
}

}  // namespace display
