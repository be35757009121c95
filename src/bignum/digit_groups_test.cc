#include "bignum/digit_groups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bignum/testing/gmp_digits.h"

namespace bignum {
namespace {

using ::testing::ElementsAreArray;

TEST(SmallDigitCount, IsSevenQuartersOfTheLimbsRoundedUp) {
  EXPECT_EQ(smallDigitCount(1), 2);
  EXPECT_EQ(smallDigitCount(2), 4);
  EXPECT_EQ(smallDigitCount(3), 6);
  EXPECT_EQ(smallDigitCount(4), 7);
  EXPECT_EQ(smallDigitCount(2151), 3765);
}

// Each limb's digits land where the table in digit_groups.cc puts them.
TEST(LimbsToDigits, CutsEveryGroupOfFourLimbsIntoSevenDigits) {
  std::vector<double> digits(14, -1.0);
  limbsToDigits(std::vector<double>{9876543, 2109876, 5432109, 8765432, 1234567}, digits.data());
  EXPECT_THAT(digits, ElementsAreArray({6543, 6987, 987, 921, 4321, 4325, 8765, 4567, 123, 0, 0, 0, 0, 0}));
}

// Random limbs, limbs of 9,999,999 and of 0, and every length modulo 4:
// the digits spell the same number, and none is beyond those counted.
TEST(LimbsToDigits, KeepsTheNumber) {
  std::mt19937_64 generator(7);
  for (int count = 1; count <= 13; ++count) {
    for (double fixed : {-1.0, 9999999.0, 0.0}) {
      std::vector<double> limbs(count);
      for (double& limb : limbs) limb = fixed >= 0 ? fixed : static_cast<double>(generator() % 10'000'000);
      std::vector<double> digits(digitsPerGroup * ((count + 3) / 4));
      limbsToDigits(limbs, digits.data());
      SCOPED_TRACE(testing::Message() << count << " limbs of " << fixed);
      EXPECT_EQ(weightedSumDigits(digits, 4), decimalString(limbs));
      EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](double d) { return d >= 0 && d <= 9999; }));
      for (std::size_t k = smallDigitCount(count); k < digits.size(); ++k) EXPECT_EQ(digits[k], 0) << k;
    }
  }
}

// Coefficients of either sign up to the largest magnitude allowed, 2^38
// (random, all at the bound either way, with alternating signs, and 0): the
// column sums add up to the same number and stay below 2^52 in magnitude.
TEST(DigitSumsToColumnSums, KeepsTheNumberOfLargeCoefficients) {
  std::mt19937_64 generator(8);
  const double largest = std::ldexp(1.0, 38);
  enum class Fill { random, largest, smallest, alternating, zero };
  for (int limbCount : {1, 4, 5, 8, 11}) {
    for (Fill fill : {Fill::random, Fill::largest, Fill::smallest, Fill::alternating, Fill::zero}) {
      std::vector<double> coefficients(digitsPerGroup * ((limbCount + 3) / 4));
      for (std::size_t k = 0; k < coefficients.size(); ++k) {
        const double random = static_cast<double>(generator() % ((std::uint64_t{1} << 39) + 1)) - largest;
        coefficients[k] = fill == Fill::random        ? random
                          : fill == Fill::largest     ? largest
                          : fill == Fill::smallest    ? -largest
                          : fill == Fill::alternating ? (k % 2 == 0 ? largest : -largest)
                                                      : 0;
      }
      std::vector<double> sums(4 * ((limbCount + 3) / 4));
      digitSumsToColumnSums(coefficients.data(), sums.data(), limbCount);
      SCOPED_TRACE(testing::Message() << limbCount << " limbs, fill " << int(fill));
      EXPECT_EQ(weightedSumDigits(sums, 7), weightedSumDigits(coefficients, 4));
      EXPECT_TRUE(std::all_of(sums.begin(), sums.end(), [](double s) { return std::fabs(s) < std::ldexp(1.0, 52); }));
    }
  }
}

}  // namespace
}  // namespace bignum
