#include "bignum/small_digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bignum/testing/gmp_digits.h"

namespace bignum {
namespace {

// Digits as the squares leave them: random ones, every one at the largest
// value 10^4 (the transform's largest coefficients), and 9999s; with a 0 at
// the top, as the counts keep it, so that the number is below 10^(4·count)
// (one digit alone is below 10^4).
std::vector<double> digitsOf(int count, double fixed, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::vector<double> digits(maxSmallDigits + 8, 0.0);
  for (int k = 0; k < count; ++k) digits[k] = fixed >= 0 ? fixed : static_cast<double>(generator() % 10'001);
  digits[count - 1] = count == 1 ? std::min(digits[0], 9999.0) : 0;
  return digits;
}

std::string valueOf(const std::vector<double>& digits, int count) {
  return weightedSumDigits(std::span(digits).first(count), 4);
}

bool allSmall(const std::vector<double>& digits, int count) {
  return std::all_of(digits.begin(), digits.begin() + count, [](double d) { return d >= 0 && d <= 10'000; });
}

TEST(SmallDigits, ComeFromLimbsAndGoBackWithoutZeroLimbsAtTheTop) {
  for (const std::vector<double>& limbs : {std::vector<double>{5},
                                           {0, 0, 1},
                                           {9999999, 9999999, 9999999, 9999999, 9999999},
                                           {1234567, 0, 0, 0, 0, 0, 0, 0, 7},
                                           {3, 0, 0}}) {
    std::vector<double> digits(maxSmallDigits + 8, -1.0);
    const int count = toSmallDigits(limbs, digits.data());
    EXPECT_EQ(valueOf(digits, count), decimalString(limbs));
    std::vector<double> back(2 * limbs.size() + 8, -1.0);
    const int limbCount = toLimbs(digits.data(), count, back.data());
    EXPECT_EQ(decimalString(std::span(back).first(limbCount)), decimalString(limbs));
    EXPECT_TRUE(limbCount == 1 || back[limbCount - 1] != 0);
  }
}

// Each method of the square: the measured rule, the transform from the
// first digit, the schoolbook product throughout, and the transform whose
// check fails every time (a tolerance below 0), which falls back to the
// schoolbook product. About the transform's lengths, up to the largest
// square the engine makes (1752 digits) and the largest these squares take.
TEST(SquareSmallDigits, GivesTheSquareByEveryMethod) {
  const ProductRule rules[] = {
      measuredRule(), {1, 1, roundingTolerance}, {1 << 20, 1 << 20, roundingTolerance}, {1, 1, -1}};
  for (const ProductRule& rule : rules) {
    for (int count : {1, 2, 8, 170, 171, 384, 385, 525, 526, 768, 769, 1536, 1537, 1752, maxSquareDigits}) {
      for (double fixed : {-1.0, 10'000.0, 9'999.0}) {
        SCOPED_TRACE(testing::Message() << count << " digits of " << fixed << ", crossover " << rule.squareCrossover
                                        << ", tolerance " << rule.tolerance);
        std::vector<double> digits = digitsOf(count, fixed, count);
        const std::string value = valueOf(digits, count);
        const int squareCount = squareSmallDigits(digits.data(), count, rule);
        EXPECT_EQ(valueOf(digits, squareCount), gmpProductDigits(value, value));
        EXPECT_TRUE(allSmall(digits, squareCount));
      }
    }
  }
}

// By one limb, by the few limbs taken row by row (the largest of them), and
// by more.
TEST(MultiplySmallDigits, MultipliesByOneLimbOrMore) {
  const std::vector<double> factors[] = {{1},
                                         {2},
                                         {9999999},
                                         {0, 1},
                                         {1234567, 89},
                                         {9999999, 9999999, 9999999},
                                         {9999999, 9999999, 9999999, 9999999},
                                         {1, 0, 0, 0, 1}};
  for (const std::vector<double>& factor : factors) {
    for (int count : {1, 3, 1750, 3500}) {
      SCOPED_TRACE(testing::Message() << count << " digits by " << decimalString(factor));
      std::vector<double> digits = digitsOf(count, -1, count + 1);
      const std::string value = valueOf(digits, count);
      const int productCount = multiplySmallDigits(digits.data(), count, factor);
      EXPECT_EQ(valueOf(digits, productCount), gmpProductDigits(value, decimalString(factor)));
      EXPECT_TRUE(allSmall(digits, productCount));
    }
  }
}

}  // namespace
}  // namespace bignum
