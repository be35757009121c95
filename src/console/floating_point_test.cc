#include "console/floating_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "exception_flags.h"

namespace console {
namespace {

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
  const long double smallest = std::numeric_limits<long double>::denorm_min();
  for (long double x : {0.0L, -0.0L, -1.0L, -smallest, std::numeric_limits<long double>::quiet_NaN()}) {
    EXPECT_EQ(failureOf([x] { naturalLog(x); }), FailureCode::illegalFunctionCall) << x;
    EXPECT_EQ(failureOf([x] { checkLogarithmArgument(x); }), FailureCode::illegalFunctionCall) << x;
  }
  for (long double x : {smallest, 1.0L, std::numeric_limits<long double>::infinity()}) {
    EXPECT_EQ(failureOf([x] { naturalLog(x); }), std::nullopt) << x;
    EXPECT_EQ(failureOf([x] { checkLogarithmArgument(x); }), std::nullopt) << x;
  }
}

TEST(NaturalLog, HasExtendedPrecision) {
  const long double ln2 = 0.693147180559945309417232121458176568L;
  EXPECT_NEAR(naturalLog(2.0L), ln2, 2e-19L);  // a double logarithm is off by about 2e-17
  EXPECT_EQ(naturalLog(1.0L), 0.0L);
}

// The overflow bound is the halfway point between the largest double and
// 2^1024: below it a value rounds to a finite double, from it on to an
// infinity.
TEST(StoredAsDouble, OverflowFromTheHalfwayPointToTheLargestDoubleOn) {
  const long double largest = std::numeric_limits<double>::max();
  const long double halfway = 0x1.fffffffffffff8p+1023L;
  const long double belowHalfway = std::nextafter(halfway, 0.0L);
  const struct {
    long double value;
    std::optional<double> stored;  // nullopt: "Overflow"
  } cases[] = {
      {0.0L, 0.0},
      {-2.5L, -2.5},
      {14000.0L, 14000.0},
      {largest, std::numeric_limits<double>::max()},
      {belowHalfway, std::numeric_limits<double>::max()},
      {-belowHalfway, -std::numeric_limits<double>::max()},
      {halfway, std::nullopt},
      {-halfway, std::nullopt},
      {largest * 4, std::nullopt},
      {std::numeric_limits<long double>::infinity(), std::nullopt},
      {std::numeric_limits<long double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    const fixtures::ExceptionFlagsWatch flags;
    double stored = 0;
    const std::optional<FailureCode> failure = failureOf([&] { stored = storedAsDouble(c.value); });
    if (c.stored) {
      EXPECT_EQ(failure, std::nullopt) << static_cast<double>(c.value);
      EXPECT_EQ(stored, *c.stored);
      EXPECT_EQ(flags.raised(), 0) << static_cast<double>(c.value);
    } else {
      EXPECT_EQ(failure, FailureCode::overflow);
    }
  }
}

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
