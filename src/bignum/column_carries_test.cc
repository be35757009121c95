#include "bignum/column_carries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bignum/balanced_carries.h"
#include "bignum/testing/gmp_digits.h"

namespace bignum {
namespace {

// Sums as large as each carry allows (all at the bound, at random below
// it, and small), with enough sums 0 at the top that the number fits the
// digits: a sum of 2^53 takes three limbs, one of 10^12 four small digits.
std::vector<double> sumsUpTo(double largest, int count, int zeroTop, int fill, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> fraction(0, 1);
  std::vector<double> sums(count + 1, 0.0);
  for (int k = 0; k < count - zeroTop; ++k) {
    sums[k] = fill == 0 ? largest : fill == 1 ? std::floor(largest * fraction(generator)) : k % 10;
  }
  return sums;
}

// Each bound of the sums: the most for two carry steps and for one.
TEST(SumsToLimbs, GivesTheLimbsOfTheNumber) {
  for (double largest : {std::ldexp(1.0, 53), 1e14 - 1e7}) {
    for (int count : {3, 4, 5, 6, 7, 64, 2151}) {
      for (int fill = 0; fill < 3; ++fill) {
        SCOPED_TRACE(testing::Message() << count << " sums up to " << largest << ", fill " << fill);
        std::vector<double> sums = sumsUpTo(largest, count, 2, fill, count);
        const std::string expected = weightedSumDigits(std::span(sums).first(count), 7);
        std::vector<double> limbs(count, -1.0);
        sumsToLimbs(sums.data(), count, limbs.data(), largest);
        EXPECT_EQ(decimalString(limbs), expected);
        EXPECT_TRUE(std::all_of(limbs.begin(), limbs.end(), [](double l) { return l >= 0 && l < limbBase; }));
      }
    }
  }
}

// A limb that one step leaves at 10^7 (a remainder of 1 under a quotient of
// 9,999,999), which the ripple settles: among the sums taken four at a time
// and among the last ones after them.
TEST(SumsToLimbs, RipplesALimbOfTheBase) {
  const struct {
    std::vector<double> sums;
    std::vector<double> limbs;
  } cases[] = {
      {{1e14 - 1e7, 1, 0, 0, 0}, {0, 0, 1, 0, 0}},
      {{0, 0, 0, 1e14 - 1e7, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    const int count = static_cast<int>(c.sums.size());
    std::vector<double> sums = c.sums;
    sums.push_back(0);
    std::vector<double> limbs(count, -1.0);
    sumsToLimbs(sums.data(), count, limbs.data(), 1e14 - 1e7);
    EXPECT_EQ(limbs, c.limbs) << weightedSumDigits(c.sums, 7);
  }
}

// Each bound of the sums, one step's and two steps', at every count of
// blocks the short products give; the sums are left as they were, and no
// limb beyond the count is written.
TEST(FewSumsToLimbs, GivesTheLimbsOfTheNumber) {
  for (double largest : {std::ldexp(1.0, 53), 1e14 - 1e7}) {
    for (int count : {3, 4, 5, 8, 17, 31, 32}) {
      for (int fill = 0; fill < 3; ++fill) {
        SCOPED_TRACE(testing::Message() << count << " sums up to " << largest << ", fill " << fill);
        const std::vector<double> sums = sumsUpTo(largest, count, 2, fill, count);
        const std::string expected = weightedSumDigits(std::span(sums).first(count), 7);
        std::vector<double> limbs(count + 1, -1.0);
        fewSumsToLimbs(sums.data(), count, limbs.data(), largest);
        EXPECT_EQ(limbs[count], -1.0);
        limbs.pop_back();
        EXPECT_EQ(decimalString(limbs), expected);
        EXPECT_TRUE(std::all_of(limbs.begin(), limbs.end(), [](double l) { return l >= 0 && l < limbBase; }));
        EXPECT_EQ(sums, sumsUpTo(largest, count, 2, fill, count));
      }
    }
  }
}

// Limbs that the carry steps leave at 10^7 or above, which the ripple
// settles: 10^14 − 10^7 passes 9,999,999 to a remainder of 1 (one step, or
// the second of two), or to a remainder of 9,999,999, the most one step
// leaves (2 × 10^7 − 2); and a sum of 9,999,999 below it, which stays.
TEST(FewSumsToLimbs, RipplesALimbOfTheBase) {
  const struct {
    std::vector<double> sums;
    double largest;
    std::vector<double> limbs;
  } cases[] = {
      {{1e14 - 1e7, 1, 0, 0}, 1e14 - 1e7, {0, 0, 1, 0}},
      {{1e14 - 1e7, 1, 0, 0}, std::ldexp(1.0, 53), {0, 0, 1, 0}},
      {{1e14 - 1e7, 9999999, 1, 0, 0}, 1e14 - 1e7, {0, 9999998, 2, 0, 0}},
      {{9999999, 1e14 - 1e7, 1, 0}, std::ldexp(1.0, 53), {9999999, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const int count = static_cast<int>(c.sums.size());
    std::vector<double> limbs(count, -1.0);
    fewSumsToLimbs(c.sums.data(), count, limbs.data(), c.largest);
    EXPECT_EQ(limbs, c.limbs) << weightedSumDigits(c.sums, 7) << " up to " << c.largest;
    EXPECT_EQ(decimalString(limbs), weightedSumDigits(c.sums, 7));
  }
}

// Sums of either sign up to the bound (all at it, at random, and small),
// with the two 0s at the top that the carries need: balanced digits of the
// same number, each within the bound the transform products take.
TEST(CarrySmallDigits, LeavesBalancedDigitsOfTheSameNumber) {
  for (int count : {3, 4, 5, 6, 7, 9, 64, 4303}) {
    for (int fill = 0; fill < 3; ++fill) {
      for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(testing::Message() << count << " sums, fill " << fill << ", sign " << sign);
        std::vector<double> sums = sumsUpTo(largestSmallSum, count, 2, fill, count);
        // Alternate signs below a positive top sum keep the number positive.
        for (int k = 0; k + 3 < count; ++k) sums[k] *= k % 2 == 0 ? sign : -sign;
        const std::string expected = weightedSumDigits(std::span(sums).first(count), 4);
        std::vector<double> digits(count, -1e9);
        carrySmallDigits(sums.data(), count, digits.data());
        EXPECT_EQ(weightedSumDigits(digits, 4), expected);
        EXPECT_TRUE(
            std::all_of(digits.begin(), digits.end(), [](double d) { return std::fabs(d) <= largestBalancedDigit; }));
      }
    }
  }
}

// Column sums of either sign up to each bound (two steps, one step), with
// the 0s at the top that the steps need: the limbs of the same positive
// number, each below the base.
TEST(BalancedSumsToLimbs, GivesTheLimbsOfThePositiveNumber) {
  for (double largest : {largestLimbSum, largestSumForOneBalancedStep}) {
    for (int count : {3, 4, 5, 6, 7, 9, 64, 2150}) {
      for (int fill = 0; fill < 3; ++fill) {
        SCOPED_TRACE(testing::Message() << count << " sums up to " << largest << ", fill " << fill);
        std::vector<double> sums = sumsUpTo(largest, count, 2, fill, count);
        for (int k = 0; k + 3 < count; k += 2) sums[k] = -sums[k];  // the top sum stays positive
        const std::string expected = weightedSumDigits(std::span(sums).first(count), 7);
        std::vector<double> limbs(count, -1.0);
        const int limbCount = balancedSumsToLimbs(sums.data(), count, limbs.data(), largest);
        EXPECT_EQ(decimalString(std::span(limbs).first(limbCount)), expected);
        EXPECT_TRUE(limbCount == 1 || limbs[limbCount - 1] != 0);
        EXPECT_TRUE(
            std::all_of(limbs.begin(), limbs.begin() + limbCount, [](double l) { return l >= 0 && l < limbBase; }));
      }
    }
  }
}

// Balanced limbs turned into limbs one by one in 64-bit integers.
std::vector<double> limbsOneByOne(const std::vector<double>& balanced) {
  std::vector<double> limbs;
  std::int64_t carry = 0;
  for (double limb : balanced) {
    const std::int64_t value = static_cast<std::int64_t>(limb) + carry;
    carry = value < 0 ? -1 : value / 10'000'000;
    limbs.push_back(static_cast<double>(value - carry * 10'000'000));
  }
  while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
  return limbs;
}

// Borrows across zeros, every limb at the edge of the precondition, and
// random limbs under a positive top.
TEST(BalancedToLimbs, BorrowsAcrossZerosAndLowersTheTop) {
  const double most = 9'999'999;
  std::vector<std::vector<double>> cases = {{5},
                                            {most, 0, 7},
                                            {-1, 0, 0, 1},            // 10^21 − 1: every limb borrows, the top is 0
                                            {-1, 0, 5, 0, 0, -3, 1},  // borrows that stop and start again
                                            {-most, most, -most, most},  // every limb at the edge
                                            {0, -most, 0, 0, 1}};
  std::mt19937_64 generator(18);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<double> balanced(1 + generator() % 40);
    for (double& limb : balanced) limb = static_cast<double>(generator() % (2 * 10'000'000 - 1)) - most;
    for (int k = 0; k < 4 && k < static_cast<int>(balanced.size()); ++k) balanced[generator() % balanced.size()] = 0;
    balanced.back() = 1 + static_cast<double>(generator() % 9'999'999);
    cases.push_back(balanced);
  }
  for (const std::vector<double>& balanced : cases) {
    SCOPED_TRACE(testing::Message() << "balanced limbs " << testing::PrintToString(balanced));
    std::vector<double> limbs(balanced.size(), -2.0);
    const int top = balancedToLimbs(balanced.data(), static_cast<int>(balanced.size()), limbs.data());
    limbs.resize(top + 1);
    EXPECT_EQ(limbs, limbsOneByOne(balanced));
  }
}

}  // namespace
}  // namespace bignum
