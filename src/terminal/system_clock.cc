#include "terminal/system_clock.h"

#include <ctime>

namespace terminal {

float SystemClock::timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm_sec can be 60 in a leap second; the PC's clock never shows it.
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  const long long secondsToday = (local.tm_hour * 60LL + local.tm_min) * 60 + seconds;
  return console::timeOfDayAtTick(console::ticksSinceMidnight(secondsToday * 1'000'000 + now.tv_nsec / 1000));
}

}  // namespace terminal
