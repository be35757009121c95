#include "bignum/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bignum/decimal_conversion.h"
#include "bignum/limb_stores.h"
#include "bignum/testing/gmp_digits.h"
#include "bignum/testing/reference_engine.h"

namespace bignum {
namespace {

using ::testing::ElementsAreArray;

std::vector<double> limbVector(std::span<const double> limbs) { return {limbs.begin(), limbs.end()}; }

// One calculation as the dialogue runs it, on cleared stores: the result's
// limbs.
std::vector<double> powerOnClearedStores(const std::string& digits, double q) {
  clearLimbStores();
  return limbVector(computePower(digits, q));
}

// The same calculation by the chain given, which leaves its result in the
// stores.
void runChain(const std::string& digits, double q, void (*chain)()) {
  clearLimbStores();
  baseTop = textToLimbs(digits, baseLimbs);
  binaryDigitsOfExponent(q);
  chain();
}

std::vector<double> resultVector() { return limbVector({resultLimbs, std::size_t(resultTop) + 1}); }
std::vector<double> powerVector() { return limbVector({powerLimbs, std::size_t(powerTop) + 1}); }

// Whether the 14000-digit limit admits x^q.
bool admitted(const std::string& digits, double q) { return std::log10(std::stold(digits)) * q <= 14000; }

TEST(BinaryDigitsOfExponent, SmallExponentsLeastSignificantFirst) {
  EXPECT_EQ(binaryDigitsOfExponent(1), 1);
  EXPECT_EQ(exponentBits[0], 1);
  EXPECT_EQ(binaryDigitsOfExponent(8), 4);
  EXPECT_THAT(std::vector<double>(exponentBits, exponentBits + 4), ElementsAreArray({0, 0, 0, 1}));
  EXPECT_EQ(binaryDigitsOfExponent(7), 3);
  EXPECT_THAT(std::vector<double>(exponentBits, exponentBits + 3), ElementsAreArray({1, 1, 1}));
}

// Exact at and beside every power of two a double holds, and for the
// largest doubles, up to 1024 digits; no conversion raises the
// invalid-operation flag (a q from 2^63 on overflows a signed conversion).
TEST(BinaryDigitsOfExponent, ExactForEveryWholeDouble) {
  std::vector<double> exponents = {46506, 1e300, DBL_MAX, 9007199254740993.0 /* 2^53 + 2 */};
  for (int k = 1; k < 1024; ++k) {
    const double power = std::ldexp(1.0, k);
    exponents.insert(exponents.end(), {power, power - 1, power + std::ldexp(1.0, std::max(0, k - 52))});
  }
  for (double q : exponents) {
    SCOPED_TRACE(testing::Message() << "q = " << q);
    const std::vector<double> expected = exactBinaryDigits(q);
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(binaryDigitsOfExponent(q), static_cast<int>(expected.size()));
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
    EXPECT_EQ(bitCount, static_cast<int>(expected.size()));
    EXPECT_THAT(std::vector<double>(exponentBits, exponentBits + bitCount), ElementsAreArray(expected));
  }
}

struct EngineCase {
  std::string digits;
  double q;
  std::vector<double> result;  // least significant limb first, up to the top index
};

void PrintTo(const EngineCase& c, std::ostream* out) { *out << c.digits << " ^ " << c.q; }

class Exponentiate : public ::testing::TestWithParam<EngineCase> {};

TEST_P(Exponentiate, LeavesTheResultLimbsAndTop) {
  const EngineCase& c = GetParam();
  EXPECT_THAT(powerOnClearedStores(c.digits, c.q), ElementsAreArray(c.result));
}

std::vector<double> zeroLimbsAbove(double low, int zeros) {
  std::vector<double> limbs(zeros + 1, 0.0);
  limbs[0] = low;
  return limbs;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Exponentiate,
    ::testing::Values(EngineCase{"12345678", 1, {2345678, 1}},                    // no step at all
                      EngineCase{"9999999", 2, {1, 9999998}},                     // result starts as 1
                      EngineCase{"3", 5, {243}},                                  // a step that only squares
                      EngineCase{"12345678", 3, {8605752, 6026655, 8816759, 1}},  // candidate top held 0
                      EngineCase{"10000000", 2, {0, 0, 1}}, EngineCase{"2", 8, {256}}, EngineCase{"2", 7, {128}},
                      EngineCase{"1", 1e6, {1}},
                      // Each top adjustment removes one zero limb at most, so the zero
                      // limb at the top of the base comes back doubled with every square.
                      EngineCase{"00000002", 16, zeroLimbsAbove(65536, 16)}, EngineCase{"00000002", 1, {2, 0}}));

TEST(Exponentiate, LargestPowerOfTwoFitsWithTheTopsOfTheSteps) {
  const std::vector<double> result = powerOnClearedStores("2", 46506);
  EXPECT_EQ(result.size(), 2000u);
  EXPECT_EQ(decimalString(result), gmpPowerDigits("2", 46506));
  runChain("2", 46506, exponentiateFromTheBottom);
  EXPECT_EQ(resultTop, 1999);
  EXPECT_EQ(powerTop, 1409);
}

// Bases of one and more limbs, with zero limbs at the top, and exponents at
// and beside the powers of two, within the limit.
std::vector<std::pair<std::string, double>> samplePairs() {
  const std::string bases[] = {"2",
                               "3",
                               "5",
                               "7",
                               "10",
                               "50",
                               "99",
                               "1000",
                               "12345",
                               "9999999",
                               "10000000",
                               "12345678",
                               "99999999999999",
                               "31415926535897932384626433",
                               "00000002",
                               "0000000000000003",
                               "000000099999999999999"};
  std::vector<double> exponents = {46506, 29342, 16566, 7015, 20029, 3421};
  for (int k = 0; k <= 15; ++k) {
    const double power = std::ldexp(1.0, k);
    exponents.insert(exponents.end(), {power - 1, power, power + 1});
  }
  std::vector<std::pair<std::string, double>> pairs;
  for (const std::string& base : bases) {
    for (double q : exponents) {
      if (q >= 1 && admitted(base, q)) pairs.emplace_back(base, q);
    }
  }
  return pairs;
}

// The chains of the engine, each with the bases it takes.
struct Chain {
  const char* name;
  void (*run)();
  bool takesZeroTopLimbs;
  bool leavesThePower;  // x^(2^(bitCount − 1)) in powerLimbs, as the plain steps
};
const Chain chains[] = {{"engine's choice", exponentiate, true, false},
                        {"from the top", exponentiateFromTheTop, false, false},
                        {"from the bottom", exponentiateFromTheBottom, true, true}};

bool hasZeroTopLimb(const std::string& digits) { return digits.size() > 7 && digits[0] == '0'; }

// Each chain leaves the same result limbs and top as the plain steps, for
// every sample pair that the reference's stores hold (those as large as the
// program's, which include every pair the original stores hold).
TEST(Exponentiate, EqualsThePlainStepsLimbForLimb) {
  ReferenceEngine reference(programCapacities);
  int compared = 0;
  for (const auto& [digits, q] : samplePairs()) {
    if (!reference.run(digits, q)) continue;
    for (const Chain& chain : chains) {
      if (hasZeroTopLimb(digits) && !chain.takesZeroTopLimbs) continue;
      SCOPED_TRACE(testing::Message() << digits << " ^ " << q << " " << chain.name);
      runChain(digits, q, chain.run);
      EXPECT_EQ(bitCount, reference.bitCount());
      EXPECT_THAT(resultVector(), ElementsAreArray(limbVector(reference.result())));
      if (chain.leavesThePower) {
        EXPECT_THAT(powerVector(), ElementsAreArray(limbVector(reference.power())));
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 600);
}

// A base with zero limbs at its top: the limbs and the top index that the
// chain from the bottom leaves, for bases of one and more limbs under their
// zeros, powers of ten among them, for every q up to 600 and q about the
// steps where the zeros reach the stores' capacity and are dropped (for a
// base of one limb under one zero limb at 2150, of one under two at 1075).
TEST(ExponentiateWithZeroTopLimbs, LeavesTheLimbsAndTopOfTheChainFromTheBottom) {
  const std::string bases[] = {"00000002",
                               "0000000003",
                               "00000007",
                               "000000099",
                               "00000010",
                               "00001000000",
                               "000000010000000",
                               "0000000000000002",
                               "000000012345678",
                               "00000001",
                               "00000000000000000000012345678901234"};
  std::vector<double> exponents;
  for (double q = 1; q <= 600; ++q) exponents.push_back(q);
  for (double q :
       {1023.0, 1024.0, 1025.0, 1074.0, 1075.0, 2047.0, 2048.0, 2049.0, 2150.0, 3000.0, 4096.0, 9999.0, 46506.0}) {
    exponents.push_back(q);
  }
  int taken = 0;
  for (const std::string& digits : bases) {
    for (double q : exponents) {
      if (!admitted(digits, q)) continue;
      SCOPED_TRACE(testing::Message() << digits << " ^ " << q);
      runChain(digits, q, exponentiateFromTheBottom);
      const std::vector<double> expected = resultVector();
      clearLimbStores();
      baseTop = textToLimbs(digits, baseLimbs);
      binaryDigitsOfExponent(q);
      if (!exponentiateWithZeroTopLimbs()) continue;
      ++taken;
      ASSERT_THAT(resultVector(), ElementsAreArray(expected));
    }
  }
  EXPECT_GT(taken, 4000);
}

// The program traps no floating-point exception: its checks are the failure
// path, so an invalid operation, a division by zero or an overflow in the
// engine would go unreported. The engine must raise none of them.
TEST(Exponentiate, RaisesNoFloatingPointException) {
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const auto& [digits, q] :
       {std::pair<std::string, double>{"2", 46506}, {"7", 16566}, {"00000002", 4096}, {"1", 1e300}, {"12345678", 3}}) {
    powerOnClearedStores(digits, q);
  }
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}

struct DigitsCase {
  std::string digits;
  double q;
};

void PrintTo(const DigitsCase& c, std::ostream* out) { *out << c.digits << " ^ " << c.q; }

class ExponentiateDigits : public ::testing::TestWithParam<DigitsCase> {};

// The exact digits for the pairs beyond the original stores: powers whose
// last square passes 5215 digits, an x of 301 digits, bases whose zero top
// limbs grow past the stores, and an exponent of 997 binary digits.
TEST_P(ExponentiateDigits, GivesTheExactDigits) {
  const DigitsCase& c = GetParam();
  const std::vector<double> result = powerOnClearedStores(c.digits, c.q);
  const std::string expected = c.q > 1e9 ? "1" : gmpPowerDigits(c.digits, static_cast<unsigned long>(c.q));
  EXPECT_EQ(decimalString(result), expected);
  if (c.digits[0] != '0') {
    EXPECT_EQ(result.size(), (expected.size() + 6) / 7) << "top limb non-zero";
  }
}

INSTANTIATE_TEST_SUITE_P(
    BeyondTheOriginalStores, ExponentiateDigits,
    ::testing::Values(DigitsCase{"5", 16384}, DigitsCase{"5", 16385}, DigitsCase{"5", 18000}, DigitsCase{"5", 19999},
                      DigitsCase{"5", 20029}, DigitsCase{"7", 16384}, DigitsCase{"7", 16500}, DigitsCase{"7", 16566},
                      DigitsCase{"50", 8192}, DigitsCase{"50", 8200}, DigitsCase{"50", 8240}, DigitsCase{"1000", 4096},
                      DigitsCase{"1000", 4500}, DigitsCase{"1000", 4666}, DigitsCase{"2" + std::string(300, '0'), 46},
                      DigitsCase{"00000002", 2048}, DigitsCase{"00000002", 4096}, DigitsCase{"00000002", 46506},
                      DigitsCase{"0000000000000003", 29342}, DigitsCase{"1", 1e300}, DigitsCase{"00000001", 1e300},
                      // A product that would reach past the scratch store exactly at its capacity
                      DigitsCase{"00000002", 2150}));

// The largest q the 14000-digit limit admits for x (at least 1), or 10^6
// for x = 1, which it admits with any q.
double largestAdmittedExponent(const std::string& digits) {
  const long double logarithm = std::log10(std::stold(digits));
  if (logarithm == 0) return 1e6;
  double q = std::max(1.0, static_cast<double>(std::floor(14000 / logarithm)));
  while (q > 1 && !admitted(digits, q)) --q;
  while (admitted(digits, q + 1)) ++q;
  return q;
}

// x^q against GMP: the digits, and the top index at the highest non-zero
// limb (the plain steps' top for a base without zero limbs at its top).
void expectExactPower(const std::string& digits, double q) {
  SCOPED_TRACE(testing::Message() << digits << " ^ " << q);
  const std::vector<double> result = powerOnClearedStores(digits, q);
  const std::string expected = gmpPowerDigits(digits, static_cast<unsigned long>(q));
  ASSERT_EQ(decimalString(result), expected);
  EXPECT_EQ(result.size(), (expected.size() + 6) / 7);
}

std::string randomDigits(std::mt19937_64& generator, int length) {
  std::string digits(length, '0');
  for (char& digit : digits) digit = static_cast<char>('0' + generator() % 10);
  if (digits[0] == '0') digits[0] = '1';
  return digits;
}

// The digits of `high`, `zeros` zeros, then the digits of `low`.
std::string withZerosInside(const std::string& high, int zeros, const std::string& low) {
  std::string digits = high;
  digits.append(zeros, '0');
  digits.append(low);
  return digits;
}

// The pairs at the limit and one below it, for bases of every kind: one and
// more limbs, powers of ten and the numbers just below them, many zero limbs
// inside, and the prime just above a power of ten.
TEST(Exponentiate, GivesTheExactDigitsAtTheLimit) {
  std::vector<std::string> bases = {"2",
                                    "3",
                                    "5",
                                    "7",
                                    "11",
                                    "99",
                                    "12345",
                                    "9999999",
                                    "10000000",
                                    "10000001",
                                    withZerosInside("1", 200, "1"),
                                    withZerosInside("3", 100, "7"),
                                    withZerosInside(withZerosInside("1", 30, "1"), 30, "1")};
  for (int k = 1; k <= 30; ++k) bases.insert(bases.end(), {withZerosInside("1", k, ""), std::string(k, '9')});
  for (const std::string& base : bases) {
    const double q = largestAdmittedExponent(base);
    expectExactPower(base, q);
    if (q > 1) expectExactPower(base, q - 1);
  }
}

// Bases of one limb and every q whose power, or one of the chain's partial
// powers, lies about 2^53, where the first steps of the chain from the top
// stop being products of doubles: 2^53 itself, fourth powers and cubes just
// below and above it, and the largest limb.
TEST(Exponentiate, GivesTheExactDigitsAboutTheLargestWholeDouble) {
  for (const std::string base : {"2", "3", "7", "10", "99", "9741", "9742", "208063", "208064", "9999999"}) {
    for (double q = 1; q <= 120; ++q) expectExactPower(base, q);
  }
}

// x of every length from 1 to 226 digits at its largest admitted q, and
// random pairs below the limit.
TEST(Exponentiate, GivesTheExactDigitsForBasesOfEveryLengthAndRandomPairs) {
  std::mt19937_64 generator(12);
  for (int length = 1; length <= 226; ++length) {
    const std::string base = randomDigits(generator, length);
    expectExactPower(base, largestAdmittedExponent(base));
  }
  for (int pair = 0; pair < 200; ++pair) {
    const std::string base = randomDigits(generator, 1 + static_cast<int>(generator() % 40));
    const double largest = largestAdmittedExponent(base);
    expectExactPower(base, 1 + static_cast<double>(generator() % static_cast<unsigned long>(largest)));
  }
}

// Every sample pair within the limit, against GMP.
TEST(Exponentiate, GivesTheExactDigitsForEverySamplePair) {
  for (const auto& [digits, q] : samplePairs()) {
    SCOPED_TRACE(testing::Message() << digits << " ^ " << q);
    EXPECT_EQ(decimalString(powerOnClearedStores(digits, q)), gmpPowerDigits(digits, static_cast<unsigned long>(q)));
  }
}

}  // namespace
}  // namespace bignum
