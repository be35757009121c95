#include "bignum/small_digits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bignum/limb_stores.h"
#include "bignum/testing/gmp_digits.h"

namespace bignum {
namespace {

// Digits as the squares leave them: random balanced ones, every one at the
// largest magnitude with alternating signs (the transform's largest
// coefficients, and borrows through every digit on the way back to limbs),
// and 9999s as limbs give them; with a positive top digit, as the counts
// keep it.
enum class Fill { random, edges, nines };

std::vector<double> digitsOf(int count, Fill fill, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::vector<double> digits(maxSmallDigits + 8, 0.0);
  for (int k = 0; k < count; ++k) {
    switch (fill) {
      case Fill::random: digits[k] = static_cast<double>(generator() % (2 * 7049 + 1)) - 7049; break;
      case Fill::edges: digits[k] = k % 2 == 0 ? 7049 : -7049; break;
      case Fill::nines: digits[k] = 9999; break;
    }
  }
  digits[count - 1] = std::max(1.0, std::fabs(digits[count - 1]));
  return digits;
}

std::string valueOf(const std::vector<double>& digits, int count) {
  return weightedSumDigits(std::span(digits).first(count), 4);
}

// Balanced digits (at most 9999 in magnitude) up to a positive top one at
// count − 1.
bool balanced(const std::vector<double>& digits, int count) {
  return std::all_of(digits.begin(), digits.begin() + count, [](double d) { return std::fabs(d) <= 9999; }) &&
         digits[count - 1] > 0;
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

// Limbs as the last step of a chain leaves them: room for the largest
// product and two more, and the limbs up to the count given.
std::vector<double> limbs(maxColumnSums + limbsPerGroup + 2, -1.0);

std::vector<double> limbsOf(int count) { return {limbs.begin(), limbs.begin() + count}; }

// The limbs of the number that `digits` spell, up to the highest non-zero
// one, each 0..9,999,999.
auto Limbs(const std::string& digits) {
  return ::testing::ElementsAreArray(digitsToLimbs(digits, (digits.size() + digitsPerLimb - 1) / digitsPerLimb));
}

// Each method of the square (and of a chain's last square, into limbs): the measured rule, the transform from the
// first digit, the schoolbook product throughout, and the transform whose
// check fails every time (a tolerance below 0), which falls back to the
// schoolbook product. About the transform's lengths, up to the largest
// square the engine makes (1752 digits) and the largest these squares take.
TEST(SquareSmallDigits, GivesTheSquareByEveryMethod) {
  const ProductRule rules[] = {
      measuredRule(), {1, 1, roundingTolerance}, {1 << 20, 1 << 20, roundingTolerance}, {1, 1, -1}};
  for (const ProductRule& rule : rules) {
    for (int count : {1, 2, 8, 170, 171, 384, 385, 525, 526, 768, 769, 1536, 1537, 1752, maxSquareDigits}) {
      for (Fill fill : {Fill::random, Fill::edges, Fill::nines}) {
        SCOPED_TRACE(testing::Message() << count << " digits, fill " << int(fill) << ", crossover "
                                        << rule.squareCrossover << ", tolerance " << rule.tolerance);
        std::vector<double> digits = digitsOf(count, fill, count);
        const std::string value = valueOf(digits, count);
        const std::string square = gmpProductDigits(value, value);
        EXPECT_THAT(limbsOf(squareSmallDigitsToLimbs(digits.data(), count, limbs.data(), rule)), Limbs(square));
        const int squareCount = squareSmallDigits(digits.data(), count, rule);
        EXPECT_EQ(valueOf(digits, squareCount), square);
        EXPECT_TRUE(balanced(digits, squareCount));
      }
    }
  }
}

// By one limb, by the few limbs taken row by row (the largest of them), and
// by more; and as a chain's last step, into limbs.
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
      std::vector<double> digits = digitsOf(count, Fill::random, count + 1);
      const std::string value = valueOf(digits, count);
      const std::string product = gmpProductDigits(value, decimalString(factor));
      EXPECT_THAT(limbsOf(multiplySmallDigitsToLimbs(digits.data(), count, factor, limbs.data())), Limbs(product));
      const int productCount = multiplySmallDigits(digits.data(), count, factor);
      EXPECT_EQ(valueOf(digits, productCount), product);
      EXPECT_TRUE(balanced(digits, productCount));
    }
  }
}

}  // namespace
}  // namespace bignum
