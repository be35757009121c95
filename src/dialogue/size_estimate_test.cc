#include "dialogue/size_estimate.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "console/number_format.h"
#include "console/testing/console_fixture.h"
#include "dialogue/operand_entry.h"

namespace dialogue {
namespace {

// The digits of 10^k, and of 10^k − 1.
std::string powerOfTen(int k) {
  std::string digits(static_cast<std::size_t>(k) + 1, '0');
  digits.front() = '1';
  return digits;
}
std::string nines(int k) { return std::string(static_cast<std::size_t>(k), '9'); }

// x's exact digits, and x as the double they read as.
SizeEstimate estimateOf(const std::string& xDigits, double q) {
  return estimateResultSize(std::strtod(xDigits.c_str(), nullptr), xDigits, q);
}

// Pairs at the limit: the predicted digits and whether the limit refuses
// the pair.
struct LimitCase {
  std::string xDigits;
  double q;
  double digits;
  bool refused;
};
const LimitCase limitCases[] = {
    {"1", 1e300, 1, false},  // log10(1) is 0 whatever q is
    {"1", -5, 1, false},
    {"10", 14000, 14001, false},  // raw exactly 14000 is not above the limit
    {"10", 14001, 14002, true},
    {"100", 7000, 14001, false},
    {"100", 7001, 14003, true},
    {"1000", 4666, 13999, false},
    {"1000", 4667, 14002, true},
    {"2", 46506, 14000, false},
    {"2", 46507, 14001, true},
    {"3", 29342, 14000, false},
    {"3", 29343, 14001, true},
    {"7", 16566, 14000, false},
    {"7", 16567, 14001, true},
    {"99", 7015, 14000, false},
    {"99", 7016, 14002, true},
    {"5", 0, 1, false},
    {"5", -3, -2, false},
    // Every power of ten counts exactly: k × q + 1.
    {powerOfTen(4), 3500, 14001, false},
    {powerOfTen(10), 1, 11, false},
    {powerOfTen(10), 1400, 14001, false},
    {powerOfTen(15), 1, 16, false},
    {powerOfTen(20), 700, 14001, false},
    {powerOfTen(22), 1, 23, false},
    {powerOfTen(23), 1, 24, false},  // the double it reads as lies below 10^23
    {powerOfTen(308), 1, 309, false},
    {"000100", 7000, 14001, false},  // leading zeros aside
    {"99999", 1, 5, false},          // near, but not, a power of ten
    {"100001", 1, 6, false},
    // Numbers that read as the double of a power of ten without being one
    // get the logarithms' own estimate of that double.
    {nines(23), 1, 23, false},  // the double lies below 10^23
    {nines(17), 1, 18, false},  // the double is 10^17 itself
    {nines(20), 700, 14001, false},
    {nines(50), 2, 101, false},  // the double lies above 10^50
};

TEST(EstimateResultSizeTest, DigitCountsAtTheLimit) {
  for (const LimitCase& c : limitCases) {
    EXPECT_EQ(estimateOf(c.xDigits, c.q).digits, c.digits) << c.xDigits << "^" << c.q;
  }
}

TEST(EstimateResultSizeTest, ExactProductAtAPowerOfTenIsTheRawEstimate) {
  EXPECT_EQ(estimateOf("100", 7000).raw, 14000);
  EXPECT_EQ(estimateOf("1000", 4667).raw, 14001);
}

#if LDBL_MANT_DIG == 64 && defined(__x86_64__)

// The estimate as the x87 forms it, with glibc's logl (the fyl2x
// instruction) for both logarithms.
SizeEstimate x87Estimate(const std::string& xDigits, double q) {
  const double x = std::strtod(xDigits.c_str(), nullptr);
  const std::string_view significant = std::string_view(xDigits).substr(xDigits.find_first_not_of('0'));
  const bool powerOfTen = significant.size() > 1 && significant.find_first_not_of('0', 1) == std::string_view::npos &&
                          significant[0] == '1';
  const long double quotient = powerOfTen ? static_cast<long double>(significant.size() - 1) : logl(x) / logl(10.0f);
  const long double product = quotient * q;
  return {static_cast<double>(std::floor(product) + 1), static_cast<double>(product)};
}

// The cases the estimate is known by: the limits, powers of ten and their
// neighbours for k = 1 to 22, and q at and around every power of two up to
// 2^41, where the bit count depends on the last bits.
TEST(EstimateResultSizeOnX87, EqualsTheHardwareOnTheNamedCases) {
  std::vector<std::pair<std::string, double>> pairs;
  for (const LimitCase& c : limitCases) pairs.emplace_back(c.xDigits, c.q);
  for (int k = 1; k <= 22; ++k) {
    std::string above = powerOfTen(k);
    above.back() = '1';
    for (const std::string& x : {powerOfTen(k), nines(k), above}) {
      for (double q : {1.0, std::floor(14000.0 / k), std::floor(14000.0 / k) + 1}) pairs.emplace_back(x, q);
    }
  }
  for (int k = 0; k <= 41; ++k) {
    for (const char* x : {"2", "3", "10", "99", "12345678"}) {
      for (double q : {std::ldexp(1.0, k) - 1, std::ldexp(1.0, k), std::ldexp(1.0, k) + 1}) pairs.emplace_back(x, q);
    }
  }
  for (const auto& [x, q] : pairs) {
    const SizeEstimate mine = estimateOf(x, q), x87 = x87Estimate(x, q);
    EXPECT_EQ(mine.digits, x87.digits) << x << "^" << q;
    EXPECT_EQ(mine.raw, x87.raw) << x << "^" << q;
  }
}

#else

TEST(EstimateResultSizeOnX87, EqualsTheHardwareOnTheNamedCases) {
  GTEST_SKIP() << "no x87 80-bit long double on this processor to compare with";
}

#endif

console::FailureCode failureOf(double x, std::string_view xDigits, double q) {
  try {
    estimateResultSize(x, xDigits, q);
  } catch (const console::Failure& failure) {
    return failure.code;
  }
  ADD_FAILURE() << x << "^" << q << " did not fail";
  return {};
}

TEST(EstimateResultSizeTest, NonPositiveXAndProductsBeyondADoubleFail) {
  EXPECT_EQ(failureOf(0, "0", 5), console::FailureCode::illegalFunctionCall);
  EXPECT_EQ(failureOf(-2, "2", 5), console::FailureCode::illegalFunctionCall);
  EXPECT_EQ(failureOf(-100, "100", 5), console::FailureCode::illegalFunctionCall);  // digits carry no sign
  EXPECT_EQ(failureOf(100, "100", 1e308), console::FailureCode::overflow);
  EXPECT_EQ(failureOf(100, "100", -1e308), console::FailureCode::overflow);
  // log10(10) × the largest double is still a double.
  EXPECT_GT(estimateOf("10", std::numeric_limits<double>::max()).raw, maxResultDigits);
}

class CheckResultSizeTest : public console::fixtures::ConsoleFixture {
 protected:
  // The q prompt line as operand entry leaves it: open behind the text.
  void SetUp() override {
    ConsoleFixture::SetUp();
    operands = {};
  }
  SizeVerdict checkAfterEntry(const std::string& xDigits, double q) {
    operands.baseValue = std::strtod(xDigits.c_str(), nullptr);
    operands.baseDigits = xDigits;
    operands.exponentValue = q;
    console::printText("q line");
    return checkResultSize();
  }
};

// The verdicts of the limit itself, as the dialogue meets it.
TEST_F(CheckResultSizeTest, VerdictsAtTheLimit) {
  for (const LimitCase& c : limitCases) {
    const SizeVerdict expected = c.refused ? SizeVerdict::refused : SizeVerdict::accepted;
    console::clearScreen();
    EXPECT_EQ(checkAfterEntry(c.xDigits, c.q), expected) << c.xDigits << "^" << c.q;
    const std::string estimateLine = row(3);
    EXPECT_EQ(estimateLine.substr(estimateLine.rfind(':') + 1), console::formatNumber(c.digits))
        << c.xDigits << "^" << c.q;
  }
}

TEST_F(CheckResultSizeTest, AcceptedPairShowsTheEstimateLineAndOneEmptyLine) {
  EXPECT_EQ(checkAfterEntry("2", 10), SizeVerdict::accepted);
  EXPECT_EQ(row(1), "q line");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), " cifre di 2  ^  10 : 4");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(screen_.cursorRow(), 5);
  EXPECT_EQ(colour(3, 2), 13);
  EXPECT_EQ(console::console().currentAttribute(), 15);
}

TEST_F(CheckResultSizeTest, EstimateLineTellsAPowerOfTenByTheExactDigits) {
  EXPECT_EQ(checkAfterEntry(powerOfTen(23), 1), SizeVerdict::accepted);
  EXPECT_EQ(row(3), " cifre di 9.999999999999999D+22  ^  1 : 24");
  EXPECT_EQ(checkAfterEntry(nines(23), 1), SizeVerdict::accepted);
  EXPECT_EQ(row(7), " cifre di 9.999999999999999D+22  ^  1 : 23");
}

TEST_F(CheckResultSizeTest, RefusedPairShowsTheWarningInYellow) {
  EXPECT_EQ(checkAfterEntry("2", 50000), SizeVerdict::refused);
  const char* expected[] = {
      " cifre di 2  ^  50000 : 15052",
      "",
      " ATTENZIONE !",
      "",
      " il valore 2 ^ 50000  \x8A troppo grande",
      "",
      " il valore x ^ q da introdurre deve avere al massimo 14000 cifre",
      "",
      " introdurre pertanto valori pi\x97 piccoli o di x o di q",
      "",
  };
  for (int r = 3; r <= 12; ++r) EXPECT_EQ(row(r), expected[r - 3]) << "row " << r;
  EXPECT_EQ(screen_.cursorRow(), 13);
  EXPECT_EQ(colour(3, 2), 13);
  for (int r : {5, 7, 9, 11}) EXPECT_EQ(colour(r, 2), 14) << "row " << r;
  EXPECT_EQ(console::console().currentAttribute(), 14);
}

TEST_F(CheckResultSizeTest, FailingEstimatePrintsNothing) {
  EXPECT_THROW(checkAfterEntry("0", 5), console::Failure);
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(screen_.cursorRow(), 1);
}

}  // namespace
}  // namespace dialogue
