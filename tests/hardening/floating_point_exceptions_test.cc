// The floating-point exceptions that the program checks for instead of
// trapping (invalid operation, division by zero, overflow) never arise
// unchecked on a valid input: the engine, the number format, the size
// estimate and the clock run here over their extreme inputs, and each call
// that returns normally leaves none of their flags raised. The inputs that
// must fail end with their failure, raised as such.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "bignum/decimal_conversion.h"
#include "bignum/engine.h"
#include "bignum/limb_stores.h"
#include "bignum/testing/gmp_digits.h"
#include "console/clock.h"
#include "console/failure.h"
#include "console/number_format.h"
#include "console/number_parse.h"
#include "console/text_store.h"
#include "dialogue/size_estimate.h"
#include "display/closing_summary.h"
#include "exception_flags.h"
#include "terminal/system_clock.h"

namespace hardening {
namespace {

// The checked exceptions that `body` raised, the flags cleared before it.
int exceptionsIn(const std::function<void()>& body) {
  const console::fixtures::ExceptionFlagsWatch flags;
  body();
  return flags.raised();
}

#define EXPECT_NO_EXCEPTION(body) EXPECT_EQ(exceptionsIn([&] { body; }), 0)

std::optional<console::FailureCode> failureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const console::Failure& failure) {
    return failure.code;
  }
  return std::nullopt;
}

// x^q by the engine from x's digits, as the dialogue runs it.
std::string enginePower(const std::string& digits, double q) {
  bignum::clearLimbStores();
  return bignum::decimalString(bignum::computePower(digits, q));
}

TEST(NoUncheckedException, InTheEngineAtTheLimits) {
  const struct {
    const char* x;
    double q;
    unsigned long gmpExponent;  // 1^q is computed by GMP as 1^0
  } cases[] = {
      {"2", 46506, 46506},                                       // 14,000 digits
      {"9999999", 2000, 2000},                                   // the largest limbs, 14,000 digits
      {"10000000", 2000, 2000},                                  // 10^14000: 14,001 digits
      {"9999999999999999999999999999999999999999", 350, 350},    // 40 digits
      {"0000000000000000000000000000000000000002", 1000, 1000},  // zero limbs at the top
      {"3", 8192, 8192},                                         // q a power of two
      {"3", 8191, 8191},                                         // q all ones
      {"1", 1e308, 0},                                           // 1024 binary digits
      {"1", std::numeric_limits<double>::max(), 0},
  };
  for (const auto& c : cases) {
    std::string digits;
    EXPECT_NO_EXCEPTION(digits = enginePower(c.x, c.q)) << c.x << " ^ " << c.q;
    EXPECT_EQ(digits, bignum::gmpPowerDigits(c.x, c.gmpExponent)) << c.x << " ^ " << c.q;
  }
}

TEST(NoUncheckedException, InTheNumberFormatOfAnyFiniteDouble) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                1e15,
                                1e16,
                                1e-16,
                                1.5e-17,
                                1e100,
                                1e-100,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                9999999999999999.0,
                                0.99999999999999995,
                                86399.9921875};
  std::mt19937_64 random(1);
  while (values.size() < 20000) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
  }
  for (double value : values) {
    std::optional<console::FailureCode> failure;
    const int raised = exceptionsIn(
        [&] { failure = failureOf([&] { console::textToNumber(console::Text(console::formatNumber(value))); }); });
    if (!failure) {
      EXPECT_EQ(raised, 0) << value;
    }
    // Only the 16 digits of a value next to the largest double lie beyond it.
    if (failure) {
      EXPECT_EQ(*failure, console::FailureCode::overflow) << value;
      EXPECT_GT(std::fabs(value), 1.7976931348623e308) << value;
    }
  }
  EXPECT_EQ(console::textStore().bytesInUse(), 0);
}

TEST(NoUncheckedException, InTheSizeEstimate) {
  // Digits that write no power of ten: every estimate comes from the logarithms.
  const std::string_view logarithmsOnly = "2";
  const double large = std::numeric_limits<double>::max();
  const double xs[] = {1, 2, 10, 9999999, 1e7, 1e16, 1e300, large, std::numeric_limits<double>::denorm_min(), 0.5};
  const double qs[] = {1, 2, 46506, 1e10, 1e300, 1e306, large};
  for (double x : xs) {
    for (double q : qs) {
      std::optional<console::FailureCode> failure;
      EXPECT_NO_EXCEPTION(failure = failureOf([&] { dialogue::estimateResultSize(x, logarithmsOnly, q); }))
          << x << " ^ " << q;
      // log10(x) × q beyond a double is "Overflow"; below that it is an estimate.
      const long double product = std::log10(static_cast<long double>(x)) * q;
      const bool beyond = std::fabs(product) > static_cast<long double>(large);
      EXPECT_EQ(failure, beyond ? std::optional(console::FailureCode::overflow) : std::nullopt) << x << " ^ " << q;
    }
  }
  for (double x : {0.0, -0.0, -1.0, -large}) {
    std::optional<console::FailureCode> failure;
    EXPECT_NO_EXCEPTION(failure = failureOf([&] { dialogue::estimateResultSize(x, logarithmsOnly, 2); })) << x;
    EXPECT_EQ(failure, console::FailureCode::illegalFunctionCall) << x;
  }
}

TEST(NoUncheckedException, InTheClock) {
  EXPECT_NO_EXCEPTION({
    for (int second = 0; second < 86400; ++second) {
      for (int hundredths = 0; hundredths < 100; hundredths += 11) {
        console::timeOfDayFrom(second / 3600, second / 60 % 60, second % 60, hundredths);
      }
    }
  });
  terminal::SystemClock clock;
  double elapsedSeconds = -1;
  EXPECT_NO_EXCEPTION({
    const double start = clock.timeOfDay();
    elapsedSeconds = display::secondsBetween(start, clock.timeOfDay());
  });
  EXPECT_GE(elapsedSeconds, 0);
  const float lastReading = console::timeOfDayFrom(23, 59, 59, 99);
  double acrossMidnight = 0;
  EXPECT_NO_EXCEPTION(acrossMidnight = display::secondsBetween(lastReading, console::timeOfDayFrom(0, 0, 0, 5)));
  EXPECT_GT(acrossMidnight, 0);
}

}  // namespace
}  // namespace hardening
