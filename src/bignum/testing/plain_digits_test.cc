// The plain digits that stand in for GMP's where the target has none, held
// to GMP's here.
#include "bignum/testing/plain_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bignum/testing/gmp_digits.h"

namespace bignum {
namespace {

TEST(PlainDigits, PowersEqualGmpsFromOneDigitTo14000) {
  struct Case {
    const char* x;
    unsigned long q;
  };
  const Case cases[] = {{"0", 0},     {"0", 5},         {"7", 0},          {"000", 3},           {"2", 1},
                        {"2", 64},    {"999999999", 2}, {"1000000000", 3}, {"0000012345", 3421}, {"2", 46506},
                        {"99", 7015}, {"3", 29342}};
  for (const Case& c : cases) EXPECT_EQ(plain::powerDigits(c.x, c.q), gmpPowerDigits(c.x, c.q)) << c.x << "^" << c.q;
}

TEST(PlainDigits, ProductsEqualGmpsForRandomFactorsOfEveryLength) {
  std::mt19937 generator(28);
  auto randomDigits = [&](int length) {
    std::string digits;
    for (int i = 0; i < length; ++i) digits += static_cast<char>('0' + generator() % 10);
    return digits;
  };
  for (int length : {1, 8, 9, 10, 17, 18, 19, 200, 3000}) {
    const std::string a = randomDigits(length), b = randomDigits(length / 2 + 1);
    EXPECT_EQ(plain::productDigits(a, b), gmpProductDigits(a, b)) << a << " × " << b;
  }
}

// Terms of either sign, sums of either sign and 0.
TEST(PlainDigits, WeightedSumsEqualGmpsUpToTermsNear2To63) {
  const std::vector<std::vector<double>> termLists = {
      {0, 9999999, 1e7, 12345678901234, std::ldexp(1.0, 62) * 1.5, 0, 3},
      {-7049, 7049, -1, 0, 1},
      {5, -12345678901234, 0, -std::ldexp(1.0, 62)},
      {-10000, 1}};
  for (const std::vector<double>& terms : termLists) {
    for (int decimals : {1, 4, 7, 12}) {
      EXPECT_EQ(plain::weightedSumDigits(terms, decimals), weightedSumDigits(terms, decimals)) << decimals;
    }
  }
  // Terms of either sign: balanced digits below a positive top one (the
  // borrow running through several limbs), and a negative sum.
  for (const std::vector<double>& signedTerms :
       {std::vector<double>{-9999, 0, -1, 5000, -9999, -9999, -9999, 1}, {7, 0, -std::ldexp(1.0, 38)}}) {
    for (int decimals : {4, 7}) {
      EXPECT_EQ(plain::weightedSumDigits(signedTerms, decimals), weightedSumDigits(signedTerms, decimals)) << decimals;
    }
  }
  EXPECT_EQ(plain::weightedSumDigits({}, 7), "0");
}

TEST(PlainDigits, BinaryDigitsEqualGmpsForWholeDoubles) {
  for (double q : {1.0, 2.0, 3.0, 46506.0, 9007199254740993.0, std::ldexp(1.0, 63), std::ldexp(12345.0, 900),
                   1.7976931348623157e308}) {
    EXPECT_EQ(plain::binaryDigits(q), exactBinaryDigits(q)) << q;
  }
}

}  // namespace
}  // namespace bignum
