#include "display/digit_count.h"

#include "bignum/limb_stores.h"

namespace display {

namespace {

// The digits of one limb, 0 counted as one digit.
int limbDigits(double limb) {
  int digits = 1;
  for (double bound = 10; digits < bignum::digitsPerLimb && limb >= bound; bound *= 10) ++digits;
  return digits;
}

}  // namespace

int digitCount(std::span<const double> limbs) {
  std::size_t top = limbs.size() - 1;
  while (top > 0 && limbs[top] == 0) --top;
  return static_cast<int>(top) * bignum::digitsPerLimb + limbDigits(limbs[top]);
}

}  // namespace display
