/*
 * Compares the digit string with hand-written expectations for single limbs, zero limbs inside and
 * on top, and the number 0.
 */
#include "display/result_digits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace display {
namespace {

TEST(ResultDigitsTest, EveryDigitOfTheNumberAndNoZeroInFront) {
  struct Case {
    std::vector<double> limbs;  // least significant first
    std::string digits;
  };
  // In {1, 0, 1000000} the lower limbs keep their zeros: 6 + 7 + 6 = 19 between the two 1s.
  const Case cases[] = {
      {{0}, "0"},
      {{7}, "7"},
      {{9999999}, "9999999"},
      {{0, 1}, "10000000"},
      {{3205376, 149670, 2282294, 7650600, 126}, "1267650600228229401496703205376"},  // 2^100
      {{65536, 0}, "65536"},                                                          // 00000002^16
      {{0, 0, 0}, "0"},
      {{1, 0, 1000000}, "1" + std::string(19, '0') + "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(resultDigits(c.limbs), c.digits);
}

}  // namespace
}  // namespace display
