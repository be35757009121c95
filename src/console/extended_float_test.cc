#include "console/extended_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

#include "exception_flags.h"

namespace console {
namespace {}  // namespace

void PrintTo(const ExtendedFloat& v, std::ostream* out) {
  *out << (v.negative() ? "-" : "+") << std::hex << "0x" << v.significand() << std::dec << " × 2^(" << v.exponent()
       << " − 63)";
}

namespace {

ExtendedFloat parts(bool negative, std::int32_t exponent, std::uint64_t significand) {
  return ExtendedFloat::fromParts(negative, exponent, significand);
}

// Cases whose rounding the x87 decides at its 64th bit, on every processor.
TEST(ExtendedFloat, RoundsToNearestTiesToEvenOnSixtyFourBits) {
  const ExtendedFloat allOnes = parts(false, 0, ~std::uint64_t{0});  // 2 − 2^−63
  const ExtendedFloat one(1.0);
  const ExtendedFloat three(3.0);
  // (2 − 2^−63)² = 4 − 2^−61 + 2^−126: the last term is far below half a unit.
  EXPECT_EQ(allOnes * allOnes, parts(false, 1, 0xfffffffffffffffe));
  // 1/3: the bits after the 64th, 1010…, are more than half a unit.
  EXPECT_EQ(one / three, parts(false, -2, 0xaaaaaaaaaaaaaaab));
  EXPECT_EQ(three / three, one);
  // 1 + 2^−64 is a tie between 1 and 1 + 2^−63: to the even 1; 1 + 3 × 2^−64 to 1 + 2^−62.
  EXPECT_EQ(one + parts(false, -64, std::uint64_t{1} << 63), one);
  EXPECT_EQ(one + parts(false, -63, 0xc000000000000000), parts(false, 0, 0x8000000000000002));
  // 2^64 + 1 is a tie: to 2^64; the floor of a value below 2^63 keeps its whole part.
  EXPECT_EQ(ExtendedFloat(0x1p64) + one, ExtendedFloat(0x1p64));
  EXPECT_EQ(floor(parts(false, 62, 0xffffffffffffffff)), parts(false, 62, 0xfffffffffffffffe));
  // A difference far below the point: 1 − 2^−200 is 1 at 64 bits, 1 − 2^−64 is exact.
  EXPECT_EQ(one + parts(true, -200, std::uint64_t{1} << 63), one);
  EXPECT_EQ(one + parts(true, -64, std::uint64_t{1} << 63), parts(false, -1, 0xffffffffffffffff));
  // 1 − 2^−65 − 2^−128 lies just below the tie 1 − 2^−65, by bits that the
  // difference holds only as a sticky bit: down to 1 − 2^−64.
  EXPECT_EQ(one + parts(true, -65, 0x8000000000000001), parts(false, -1, 0xffffffffffffffff));
}

TEST(ExtendedFloat, FloorGoesDownAndKeepsTheSignOfZero) {
  const struct {
    double value, floor;
  } cases[] = {{2.5, 2},           {-2.5, -3},       {0.25, 0},
               {-0.25, -1},        {-1, -1},         {-0.0, -0.0},
               {14000.999, 14000}, {0x1p70, 0x1p70}, {-0x1p62 - 0.5, -0x1p62 - 1}};
  for (const auto& c : cases) {
    const ExtendedFloat result = floor(ExtendedFloat(c.value));
    EXPECT_EQ(result, ExtendedFloat(c.floor)) << c.value;
    EXPECT_EQ(std::signbit(result.toDouble()), std::signbit(c.floor)) << c.value;
  }
}

TEST(ExtendedFloat, StoredAsDoubleRoundsSubnormalsAndOverflowsToInfinity) {
  const struct {
    ExtendedFloat value;
    double stored;
  } cases[] = {
      {parts(false, 0, 0x8000000000000400), 1.0},            // a tie: to the even 1
      {parts(false, 0, 0x8000000000000c00), 1 + 0x1p-51},    // a tie: to the even neighbour above
      {parts(false, 0, 0x8000000000000401), 1 + 0x1p-52},    // past the tie
      {parts(false, -1075, std::uint64_t{1} << 63), 0.0},    // half the smallest subnormal: to 0
      {parts(false, -1075, 0x8000000000000001), 0x1p-1074},  // past that half
      {parts(true, -1074, 0xc000000000000000), -0x1p-1073},  // 1.5 subnormal units: to 2
      {parts(false, -1200, std::uint64_t{1} << 63), 0.0},   {parts(false, 1023, 0xfffffffffffff800), DBL_MAX},
      {parts(false, 1023, 0xfffffffffffffc00), INFINITY},   {parts(true, 1024, std::uint64_t{1} << 63), -INFINITY},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.toDouble(), c.stored) << c.value.exponent() << " " << c.value.significand();
  }
}

// The failure checks stand in for traps, and a fuzz target runs the
// dialogue with the invalid-operation, division-by-zero and overflow traps
// on: the estimate's arithmetic raises none of their flags, also where a
// value rounds to an infinity (the caller then fails).
TEST(ExtendedFloat, RaisesNoCheckedFloatingPointFlag) {
  const fixtures::ExceptionFlagsWatch flags;
  const ExtendedFloat large(0x1.fffffffffffffp1023);
  volatile double sink = 0;
  for (double x : {1.0, 3.0, 0x1p-1074, 0x1.fffffffffffffp1023, 1e15}) {
    const ExtendedFloat v(x);
    sink = (floor(v * large / v) + v).toDouble();
  }
  sink = (large * large).toDouble();                         // an infinity
  sink = parts(false, 1023, 0xfffffffffffffc00).toDouble();  // an infinity by the carry of its rounding
  EXPECT_EQ(flags.raised(), 0);
  (void)sink;
}

#if LDBL_MANT_DIG == 64 && defined(__x86_64__)

// The x87 with its precision at 64 bits and rounding to nearest (the x86-64
// setting) is the reference of every operation.
long double hardware(ExtendedFloat v) {
  const long double magnitude = std::ldexp(static_cast<long double>(v.significand()), v.exponent() - 63);
  return v.negative() ? -magnitude : magnitude;
}

::testing::AssertionResult sameBits(ExtendedFloat software, long double x87) {
  const long double mine = hardware(software);
  if (mine == x87 && std::signbit(mine) == std::signbit(x87)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << mine << " instead of " << x87;
}

// Operands that reach the roundings' edges: random bits, runs of ones and
// zeros, and exponents from far apart to equal.
class RandomOperands {
 public:
  ExtendedFloat next(int exponentSpread) {
    std::uint64_t significand = generator_();
    switch (generator_() % 4) {
      case 0: significand |= 0xfffff; break;
      case 1: significand &= ~std::uint64_t{0xfffff}; break;
      default: break;
    }
    const std::int32_t exponent = static_cast<std::int32_t>(generator_() % (2 * exponentSpread + 1)) - exponentSpread;
    return ExtendedFloat::fromParts((generator_() & 1) != 0, exponent, significand | std::uint64_t{1} << 63);
  }

  // An operand `distance` binary places below a, where sums cancel or lose bits.
  ExtendedFloat below(ExtendedFloat a, int distance) {
    const ExtendedFloat b = next(0);
    return ExtendedFloat::fromParts(b.negative(), a.exponent() - distance, b.significand());
  }

 private:
  std::mt19937_64 generator_{20261224};
};

TEST(ExtendedFloatOnX87, EveryOperationEqualsTheHardwareOnAMillionPairs) {
  RandomOperands operands;
  for (int i = 0; i < 1'000'000; ++i) {
    const ExtendedFloat a = operands.next(1100);
    const ExtendedFloat b = i % 2 == 0 ? operands.next(1100) : operands.below(a, i % 130);
    ASSERT_TRUE(sameBits(a * b, hardware(a) * hardware(b))) << i;
    ASSERT_TRUE(sameBits(a / b, hardware(a) / hardware(b))) << i;
    ASSERT_TRUE(sameBits(a + b, hardware(a) + hardware(b))) << i;
    ASSERT_EQ(a.toDouble(), static_cast<double>(hardware(a))) << i;
    const ExtendedFloat whole = operands.next(70);
    ASSERT_TRUE(sameBits(floor(whole), std::floor(hardware(whole)))) << i;
  }
}

#else

TEST(ExtendedFloatOnX87, EveryOperationEqualsTheHardwareOnAMillionPairs) {
  GTEST_SKIP() << "no x87 80-bit long double on this processor to compare with";
}

#endif

}  // namespace
}  // namespace console
