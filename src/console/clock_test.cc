#include "console/clock.h"

#include <gtest/gtest.h>

namespace console {
namespace {

struct ClockCase {
  int hours, minutes, seconds, hundredths;
  float expected;
};

TEST(TimeOfDay, FormulaRoundsTheQuotientToSinglePrecision) {
  const ClockCase cases[] = {
      {0, 0, 0, 0, 0.0f},
      {12, 0, 0, 0, 43200.0f},
      {23, 59, 59, 99, 86399.9921875f},  // 86399.99 lies nearest this float
      {0, 0, 1, 5, 1.05f},
      {18, 12, 16, 5, 65536.046875f},  // from 65536 s on, steps of 1/128
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(timeOfDayFrom(c.hours, c.minutes, c.seconds, c.hundredths), c.expected)
        << c.hours << ':' << c.minutes << ':' << c.seconds << '.' << c.hundredths;
  }
}

}  // namespace
}  // namespace console
