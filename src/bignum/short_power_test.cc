#include "bignum/short_power.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bignum/limb_stores.h"
#include "bignum/testing/gmp_digits.h"

namespace bignum {
namespace {

using ::testing::ElementsAreArray;

// The binary digits of q, least significant first.
std::vector<double> binaryDigits(unsigned long q) {
  std::vector<double> digits;
  for (; q != 0; q >>= 1) digits.push_back(static_cast<double>(q & 1));
  return digits;
}

// The limbs of x^q up to the highest non-zero one, from GMP.
std::vector<double> exactPower(const std::string& x, unsigned long q) {
  const std::string digits = gmpPowerDigits(x, q);
  return digitsToLimbs(digits, (digits.size() + digitsPerLimb - 1) / digitsPerLimb);
}

struct Raised {
  ShortPower steps;
  std::vector<double> limbs;
};

// The short steps for x^q from x^(first digits of q), where those digits
// are the `leading` highest ones: a start of one element, that power, for
// a start below 2^53, and the limbs of x for leading = 1 (as the engine
// starts a base of three limbs).
Raised raise(const std::string& x, unsigned long q, int leading, int squareLimbs = maxShortSquareLimbs) {
  const std::vector<double> bits = binaryDigits(q);
  const int digit = static_cast<int>(bits.size()) - 1 - leading;
  const std::vector<double> xLimbs = digitsToLimbs(x, (x.size() + digitsPerLimb - 1) / digitsPerLimb);
  std::vector<double> start = xLimbs;
  if (q >> (digit + 1) > 1) {
    start = {1};  // exact: below 2^53
    for (unsigned long e = q >> (digit + 1); e != 0; --e) start[0] *= std::stod(x);
  }
  std::vector<double> limbs(maxShortPowerLimbs, -1.0);
  const ShortPower steps = raiseShortPower(start, xLimbs, bits.data(), digit, limbs.data(), squareLimbs);
  limbs.resize(steps.top + 1);
  return {steps, limbs};
}

// Bases of one limb, small ones, those about half the limb base (whose
// balanced limbs lie at the edge of their range) and the largest; and of
// two and three limbs, the least and the largest among them, with limbs
// about half the base: each to every q whose power the short steps hold,
// from a start of x alone.
TEST(RaiseShortPower, GivesTheExactLimbsOfEveryPowerItHolds) {
  for (const std::string x : {"2",
                              "3",
                              "7",
                              "10",
                              "99",
                              "9741",
                              "4999999",
                              "5000000",
                              "5000001",
                              "1234567",
                              "9999999",
                              "10000000",
                              "12345678",
                              "50000005000000",
                              "49999994999999",
                              "99999999999999",
                              "100000000000000",
                              "123456789012345",
                              "500000049999995000000",
                              "999999999999999999999"}) {
    const double limbsPerStep = static_cast<double>(x.size()) / digitsPerLimb;
    for (unsigned long q = 2; q * limbsPerStep < 2 * maxShortSquareLimbs - 10; q += 1 + q / 16) {
      SCOPED_TRACE(testing::Message() << x << " ^ " << q);
      const Raised raised = raise(x, q, 1);
      EXPECT_EQ(raised.steps.digit, -1);
      EXPECT_THAT(raised.limbs, ElementsAreArray(exactPower(x, q)));
    }
  }
}

// Powers of ten keep every limb but the top one 0, and 10^7 − 1 raised
// gives limbs of 9,999,999 beside small ones: balanced limbs of 0 that
// borrow.
TEST(RaiseShortPower, GivesZeroLimbsAndLargestLimbs) {
  for (const std::string x : {"10", "1000", "9999999", "3162277" /* about 10^6.5 */, "10000000000000", "99999990000000",
                              "1000000000000000000"}) {
    for (unsigned long q : {20ul, 33ul, 64ul, 127ul}) {
      if (q * x.size() > 7 * 2 * maxShortSquareLimbs) continue;
      SCOPED_TRACE(testing::Message() << x << " ^ " << q);
      EXPECT_THAT(raise(x, q, 1).limbs, ElementsAreArray(exactPower(x, q)));
    }
  }
}

// A start just below 2^53 (208063³, and 94906265² of a base of two limbs),
// and the steps left when the power to square passes the limb count given:
// the digit of the next step, and the limbs of the power so far.
TEST(RaiseShortPower, StartsFromAnyPowerBelowTwoTo53AndStopsAtTheLimbsGiven) {
  for (const auto& [x, q] : {std::pair<std::string, unsigned long>{"208063", 3 * 32 + 1}, {"94906265", 2 * 16 + 1}}) {
    SCOPED_TRACE(testing::Message() << x << " ^ " << q);
    const Raised fromPower = raise(x, q, 2);
    EXPECT_EQ(fromPower.steps.digit, -1);
    EXPECT_THAT(fromPower.limbs, ElementsAreArray(exactPower(x, q)));
  }

  for (int squareLimbs : {1, 4, 8}) {
    for (const std::string x : {"2", "123456789012345"}) {
      SCOPED_TRACE(testing::Message() << x << ", squares of at most " << squareLimbs << " limbs");
      const unsigned long q = 0b1011011101;  // 733
      const Raised raised = raise(x, q, 1, squareLimbs);
      ASSERT_GE(raised.steps.digit, 0);
      EXPECT_GT(raised.limbs.size(), static_cast<std::size_t>(squareLimbs));
      EXPECT_THAT(raised.limbs, ElementsAreArray(exactPower(x, q >> (raised.steps.digit + 1))));
    }
  }
}

}  // namespace
}  // namespace bignum
