/*
 * Checks digitCount from a single limb up to several, with and without zero limbs at the top.
 */
#include "display/digit_count.h"

#include <gtest/gtest.h>

#include <vector>

namespace display {
namespace {

TEST(DigitCountTest, DigitsOfTheNumberWithoutZeroLimbsAtTheTop) {
  struct Case {
    std::vector<double> limbs;  // least significant first
    int digits;
  };
  // In {1234567, 1, 0, 0} the two top zeros are skipped, giving 7 + 1 = 8; in {0, 0, 1000000} the
  // low zeros count, giving 14 + 7 = 21.
  const Case cases[] = {
      {{0}, 1},
      {{1}, 1},
      {{9}, 1},
      {{10}, 2},
      {{999999}, 6},
      {{1000000}, 7},
      {{9999999}, 7},
      {{0, 1}, 8},
      {{3205376, 149670, 2282294, 7650600, 126}, 31},  // 2^100
      {{2, 0}, 1},                                     // 00000002
      {{0, 0, 0}, 1},
      {{1234567, 1, 0, 0}, 8},
      {{9999999, 9999999, 99}, 16},
      {{0, 0, 1000000}, 21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(digitCount(c.limbs), c.digits) << "top limb " << c.limbs.back() << " of " << c.limbs.size();
  }
}

}  // namespace
}  // namespace display
