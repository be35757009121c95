#include "bignum/column_carries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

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

// Each bound of the sums: the most for three carry steps and for two, and
// sums just above the two-step bound (10^9 − 1, whose two steps would leave
// digits of 10,008).
TEST(CarrySmallDigits, LeavesDigitsOfAtMostTheBaseForTheSameNumber) {
  for (double largest : {1e12 - 1e8, 1e9 - 1, 1e8}) {
    for (int count : {3, 4, 5, 6, 7, 64, 4302}) {
      for (int fill = 0; fill < 3; ++fill) {
        SCOPED_TRACE(testing::Message() << count << " sums up to " << largest << ", fill " << fill);
        std::vector<double> sums = sumsUpTo(largest, count, 3, fill, count);
        const std::string expected = weightedSumDigits(std::span(sums).first(count), 4);
        std::vector<double> digits(count, -1.0);
        carrySmallDigits(sums.data(), count, digits.data(), largest);
        EXPECT_EQ(weightedSumDigits(digits, 4), expected);
        EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](double d) { return d >= 0 && d <= 10000; }));
      }
    }
  }
}

// A sum that is a whole multiple of 10^4 passes all of it on: in the last
// step a remainder of 10^4 beside a carry of 1 would leave a digit of 10,001.
TEST(CarrySmallDigits, AWholeMultipleOfTheBaseLeavesTheRemainder0) {
  std::vector<double> sums = {20000, 19999, 9999, 0, 0};
  std::vector<double> digits(4, -1.0);
  carrySmallDigits(sums.data(), 4, digits.data(), 20000);
  EXPECT_EQ(digits, (std::vector<double>{0, 1, 1, 1}));
}

}  // namespace
}  // namespace bignum
