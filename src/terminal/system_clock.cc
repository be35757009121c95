#include "terminal/system_clock.h"

#include <ctime>

namespace terminal {

float SystemClock::timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  // tm_sec can be 60 in a leap second; the PC's clock never shows it.
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  return console::timeOfDayFrom(local.tm_hour, local.tm_min, seconds, hundredths);
}

}  // namespace terminal
