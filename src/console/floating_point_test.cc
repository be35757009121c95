/*
 * Checks the guarded floating-point operations at the edges of their ranges: which inputs fail,
 * with which code, and what the accepted ones give. Each operation runs inside failureOf, which
 * turns a thrown Failure into a value, so the tables can hold successes and failures side by side,
 * with nullopt in a row standing for the overflow.
 */
#include "console/floating_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "exception_flags.h"

namespace console {
namespace {

// Returns the code of the Failure that the operation throws, or nullopt when it returns normally.
// Other exceptions pass through and fail the test.
template <typename Operation>
std::optional<FailureCode> failureOf(Operation operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return std::nullopt;
}

// The check fails exactly where the logarithm does.
TEST(NaturalLog, NotPositiveIsIllegalFunctionCall) {
  // NaN is refused because the check is !(x > 0), and a comparison with NaN is false.
  for (double x : {0.0, -0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(failureOf([&] { naturalLog(x); }), FailureCode::illegalFunctionCall) << x;
    EXPECT_EQ(failureOf([&] { checkLogarithmArgument(x); }), FailureCode::illegalFunctionCall) << x;
  }
  EXPECT_EQ(failureOf([] { checkLogarithmArgument(1e-300); }), std::nullopt);
}

TEST(NaturalLog, HasExtendedPrecision) {
  // ln 2 rounded on 64 bits; a double logarithm would end 11 bits higher.
  EXPECT_EQ(naturalLog(2.0), ExtendedFloat::fromParts(false, -1, 0xb17217f7d1cf79ac));
  EXPECT_EQ(naturalLog(1.0), ExtendedFloat());
}

// The overflow bound is the halfway point between the largest double and
// 2^1024: below it a value rounds to a finite double, from it on to an
// infinity.
TEST(StoredAsDouble, OverflowFromTheHalfwayPointToTheLargestDoubleOn) {
  const ExtendedFloat largest(std::numeric_limits<double>::max());
  // A double keeps 53 of the 64 significand bits, so the low 11 are rounded off. Here they are
  // 0x400, exactly half of the 0x800 unit; one less, 0x3ff, rounds down to the largest double.
  const ExtendedFloat halfway = ExtendedFloat::fromParts(false, 1023, 0xfffffffffffffc00);
  const ExtendedFloat belowHalfway = ExtendedFloat::fromParts(false, 1023, 0xfffffffffffffbff);
  // Sets the sign rather than flipping it, so it negates only positive values.
  const auto negated = [](ExtendedFloat v) { return ExtendedFloat::fromParts(true, v.exponent(), v.significand()); };
  const struct {
    ExtendedFloat value;
    std::optional<double> stored;  // nullopt: "Overflow"
  } cases[] = {
      {ExtendedFloat(0.0), 0.0},
      {ExtendedFloat(-2.5), -2.5},
      {ExtendedFloat(14000.0), 14000.0},
      {largest, std::numeric_limits<double>::max()},
      {belowHalfway, std::numeric_limits<double>::max()},
      {negated(belowHalfway), -std::numeric_limits<double>::max()},
      {halfway, std::nullopt},
      {negated(halfway), std::nullopt},
      {largest * ExtendedFloat(4.0), std::nullopt},
      {ExtendedFloat::fromParts(false, 16000, 1), std::nullopt},
  };
  for (const auto& c : cases) {
    const fixtures::ExceptionFlagsWatch flags;
    double stored = 0;
    const std::optional<FailureCode> failure = failureOf([&] { stored = storedAsDouble(c.value); });
    if (c.stored) {
      EXPECT_EQ(failure, std::nullopt) << c.value.exponent() << " " << c.value.significand();
      EXPECT_EQ(stored, *c.stored);
      EXPECT_EQ(flags.raised(), 0) << c.value.exponent() << " " << c.value.significand();
    } else {
      EXPECT_EQ(failure, FailureCode::overflow);
    }
  }
}

// Rounding comes before the range check: 32767.4 becomes 32767 and passes, while 32767.5 ties to
// the even 32768 and fails. On the negative side -32768.5 ties to -32768 and still fits.
TEST(ToCount, RoundsToNearestAndOverflowsOutsideSixteenBits) {
  const struct {
    double value;
    std::optional<int> count;  // nullopt: "Overflow"
  } cases[] = {
      {0, 0},
      {255, 255},
      {2.5, 2},  // halves to even
      {3.5, 4},
      {-1.4, -1},
      {32767, 32767},
      {32767.4, 32767},
      {32767.5, std::nullopt},
      {-32768, -32768},
      {-32768.5, -32768},
      {-32768.6, std::nullopt},
      {1e300, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    int count = 0;
    const std::optional<FailureCode> failure = failureOf([&] { count = toCount(c.value); });
    if (c.count) {
      EXPECT_EQ(failure, std::nullopt) << c.value;
      EXPECT_EQ(count, *c.count) << c.value;
    } else {
      EXPECT_EQ(failure, FailureCode::overflow) << c.value;
    }
  }
}

}  // namespace
}  // namespace console
