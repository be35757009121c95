#include "console/clock.h"

namespace console {

namespace {
Clock* installed = nullptr;
}  // namespace

float timeOfDayFrom(int hours, int minutes, int seconds, int hundredths) {
  const double count = ((hours * 60.0 + minutes) * 60.0 + seconds) * 100.0 + hundredths;
  return static_cast<float>(count / 100.0);
}

void installClock(Clock* clock) { installed = clock; }

float timeOfDay() { return installed->timeOfDay(); }

}  // namespace console
