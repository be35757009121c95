#include "console/clock.h"

#include <ctime>

namespace console {

float timeOfDayFrom(int hours, int minutes, int seconds, int hundredths) {
  const double count = ((hours * 60.0 + minutes) * 60.0 + seconds) * 100.0 + hundredths;
  return static_cast<float>(count / 100.0);
}

float timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  // tm_sec can be 60 in a leap second; the PC's clock never shows it.
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  return timeOfDayFrom(local.tm_hour, local.tm_min, seconds, hundredths);
}

}  // namespace console
