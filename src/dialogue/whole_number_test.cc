/*
 * Checks wholeNumberDigits with two tables: texts whose number is whole, each beside its exact
 * digit string, and texts whose number has a fraction, which must give no value at all.
 */
#include "dialogue/whole_number.h"

#include <gtest/gtest.h>

#include <string>

namespace dialogue {
namespace {

TEST(WholeNumberDigitsTest, ExactDigitsOfTheWholeNumberTheTextWrites) {
  struct Case {
    const char* text;
    std::string digits;
  };
  const Case cases[] = {
      {"2", "2"},
      {"00000002", "00000002"},  // a plain digit string keeps its leading zeros
      {"12345678901234567890123", "12345678901234567890123"},
      {"1E20", "1" + std::string(20, '0')},  // not rounded to a double
      {"2E300", "2" + std::string(300, '0')},
      {"12345678.", "12345678"},
      {"1 2 3", "123"},
      {"12abc", "12"},
      {"+0007", "7"},
      {"1D3", "1000"},
      {"120E-1", "12"},
      {"0.0E5", "0"},
      {"12#", "12"},
      {"123456789012345678901234567890.", "123456789012345678901234567890"},  // beyond 18 digits
      {"&H10", "16"},
      {"&O17", "15"},
      {"&HFFFFFFFFFFFFFFFF&", "18446744073709551615"},
      {"", "0"},
      {"abc", "0"},
      {".", "0"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> digits = wholeNumberDigits(c.text);
    // The assertion ends the test here on a missing value, because the next check dereferences the
    // optional.
    ASSERT_TRUE(digits.has_value()) << c.text;
    EXPECT_EQ(*digits, c.digits) << c.text;
  }
}

TEST(WholeNumberDigitsTest, NumbersWithAFractionAreNotWhole) {
  // 1E-400 is too small for a double and would round to 0, a whole number; it must still count as
  // a fraction. 1001E-2 is 10.01.
  for (const char* text : {"25E-1", "1E-3", "15E-1", "1001E-2", "1.5", "1E-400"}) {
    EXPECT_FALSE(wholeNumberDigits(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace dialogue
