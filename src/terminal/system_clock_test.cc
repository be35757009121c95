#include "terminal/system_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace terminal {
namespace {

// Readings taken one after another change only when the timer ticks: each
// new reading lies 5 or 6 hundredths after the one before (a reading is a
// whole number of hundredths, which its float keeps within a quarter).
TEST(SystemClock, ReadingsAdvanceByWholeTicks) {
  const auto hundredths = [](float reading) { return std::llround(static_cast<double>(reading) * 100); };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  SystemClock clock;
  long long last = hundredths(clock.timeOfDay());
  int steps = 0;
  while (steps < 4 && std::chrono::steady_clock::now() < deadline) {
    const long long now = hundredths(clock.timeOfDay());
    if (now > last) {
      EXPECT_TRUE(now - last == 5 || now - last == 6) << last << " to " << now;
      ++steps;
    }
    last = now;  // across midnight the reading falls back to 0
  }
  EXPECT_EQ(steps, 4) << "the clock stood still";
}

TEST(SystemClock, NowLiesWithinTheDay) {
  const float now = SystemClock().timeOfDay();
  EXPECT_GE(now, 0.0f);
  EXPECT_LT(now, 86400.0f);
}

}  // namespace
}  // namespace terminal
