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

TEST(TimeOfDay, TicksCountWholeTimerPeriodsOf65536Over1193182Seconds) {
  struct Case {
    long long microseconds, tick;
  };
  const Case cases[] = {
      {0, 0},
      {54'925, 0},  // the first tick ends 54925.4 µs after midnight
      {54'926, 1},
      {1'000'000, 18},
      {43'200'000'000, 786'521},    // noon
      {86'399'999'999, 1'573'042},  // the day's last tick
  };
  for (const Case& c : cases) EXPECT_EQ(ticksSinceMidnight(c.microseconds), c.tick) << c.microseconds;
}

TEST(TimeOfDay, ATickReadsAsTheHundredthItHasReached) {
  struct Case {
    long long tick;
    float expected;
  };
  const Case cases[] = {
      {0, 0.0f},
      {1, 0.05f},              // 0.0549 s
      {2, 0.10f},              // 0.1099 s
      {18, 0.98f},             // 0.9886 s
      {19, 1.04f},             // 1.0436 s
      {65'536, 3599.59f},      // 3599.5911 s: 00:59:59.59
      {786'521, 43199.98f},    // 43199.9814 s, the tick under way at noon
      {1'573'042, 86399.96f},  // 86399.9629 s: 23:59:59.96
  };
  for (const Case& c : cases) EXPECT_EQ(timeOfDayAtTick(c.tick), c.expected) << c.tick;
}

}  // namespace
}  // namespace console
