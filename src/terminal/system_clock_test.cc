#include "terminal/system_clock.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(SystemClock, NowLiesWithinTheDay) {
  const float now = SystemClock().timeOfDay();
  EXPECT_GE(now, 0.0f);
  EXPECT_LT(now, 86400.0f);
}

}  // namespace
}  // namespace terminal
