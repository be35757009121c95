#include "bignum/unit_root_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <span>

namespace bignum {
namespace {

using Complex = std::complex<long double>;

// The rounding bound that the error bound of the products assumes.
TEST(UnitRoot, IsWithinTheRoundingBoundOfTheExactRoot) {
  const long double bound = std::ldexp(1.0L, -53) * (1 + std::ldexp(1.0L, -9));
  for (long n : {4L, 8192L, 4096L * 3}) {
    for (long k = -n; k <= n; k += std::max(1L, n / 512)) {
      const std::complex<double> root = unitRoot(k, n);
      const long double angle = 2 * std::numbers::pi_v<long double> * k / n;
      ASSERT_LE(std::abs(Complex(root.real(), root.imag()) - Complex(std::cos(angle), std::sin(angle))), bound)
          << k << " / " << n;
    }
  }
}

// The index of the first element where two tables differ in any bit, or -1.
long firstDifference(std::span<const double> table, std::span<const double> computed) {
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (std::bit_cast<std::uint64_t>(table[k]) != std::bit_cast<std::uint64_t>(computed[k])) {
      return static_cast<long>(k);
    }
  }
  return -1;
}

std::span<const double> allOf(const TwiddleTables& tables) {
  return {&tables.radix4Re[0][0], sizeof tables / sizeof(double)};
}
std::span<const double> allOf(const WeightTables& tables) { return {tables.re, sizeof tables / sizeof(double)}; }

// The tables the program reads hold, bit for bit, what the computation they
// replace gives, where that computation is the one they were made with:
// the x87 80-bit long double. (Elsewhere a long double of other precision
// may round an entry the other way; the tables stay those of x86-64.)
TEST(UnitRootTables, HoldWhatTheComputationGivesBitForBit) {
  if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "the tables were made with the 80-bit long double";
#ifdef __MINGW32__
  GTEST_SKIP() << "the tables were made with glibc's long double sine and cosine, which mingw-w64's round otherwise";
#endif
  const TwiddleTables computedTwiddles = computeTwiddles();
  const WeightTables computedWeights = computeWeights();
  EXPECT_EQ(firstDifference(allOf(twiddles), allOf(computedTwiddles)), -1);
  EXPECT_EQ(firstDifference(allOf(weights), allOf(computedWeights)), -1);
}

// A few entries by their meaning, which the layout must keep: the table of
// each span starts with 1, e^(−2πi·j / 4s) at j = s/2 is (1 − i)/√2 and
// e^(−2πi·2j / 3s) at j = s/2 is e^(−2πi/3); the weights of each length
// start with 1, ω^(M/2) is e^(iπ/4) for an even M, and the last is e^(iπ(M − 1)/2M).
TEST(UnitRootTables, PlaceEachSpanAndLengthWhereTheTransformReadsIt) {
  for (int span = 1; span <= maxTransformLength / 4; span *= 4) {
    SCOPED_TRACE(testing::Message() << "span " << span);
    for (int m = 0; m < 3; ++m) {
      EXPECT_EQ(twiddles.radix4Re[m][twiddleOffset(span)], 1.0);
      EXPECT_EQ(twiddles.radix4Im[m][twiddleOffset(span)], 0.0);
    }
    if (span >= 4) {
      EXPECT_NEAR(twiddles.radix4Re[0][twiddleOffset(span) + span / 2], std::numbers::sqrt2 / 2, 1e-16);
      EXPECT_NEAR(twiddles.radix4Im[0][twiddleOffset(span) + span / 2], -std::numbers::sqrt2 / 2, 1e-16);
    }
  }
  for (int span = 1; 3 * span <= maxTransformLength; span *= 2) {
    SCOPED_TRACE(testing::Message() << "radix-3 span " << span);
    for (int m = 0; m < 2; ++m) {
      EXPECT_EQ(twiddles.radix3Re[m][radix3Offset(span)], 1.0);
      EXPECT_EQ(twiddles.radix3Im[m][radix3Offset(span)], 0.0);
    }
    if (span >= 2) {
      EXPECT_NEAR(twiddles.radix3Re[1][radix3Offset(span) + span / 2], -0.5, 1e-16);
      EXPECT_NEAR(twiddles.radix3Im[1][radix3Offset(span) + span / 2], -std::numbers::sqrt3 / 2, 1e-16);
    }
  }
  for (int length = 1; length <= maxTransformLength; ++length) {
    if (!isTransformLength(length)) continue;
    SCOPED_TRACE(testing::Message() << "weights of length " << length);
    const double* re = weights.re + weightOffset(length);
    const double* im = weights.im + weightOffset(length);
    EXPECT_EQ(re[0], 1.0);
    if (length % 2 == 0) {
      EXPECT_NEAR(im[length / 2], std::numbers::sqrt2 / 2, 1e-16);
    }
    // Where long double is only a double (32-bit ARM) the angle and its
    // cosine err by an ulp or two of their own: a placement test, not one
    // of precision (the tables' own test holds them bit for bit).
    const long double last = std::numbers::pi_v<long double> * (length - 1) / (2 * length);
    EXPECT_NEAR(re[length - 1], static_cast<double>(std::cos(last)), 1e-15);
    EXPECT_NEAR(im[length - 1], static_cast<double>(std::sin(last)), 1e-15);
  }
}

}  // namespace
}  // namespace bignum
