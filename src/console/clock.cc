#include "console/clock.h"

namespace console {

namespace {

// The timer's input clock in hertz, and the count it divides it by.
constexpr long long timerInputHertz = 1'193'182;
constexpr long long timerDivisor = 65'536;

constexpr long long microsecondsPerSecond = 1'000'000;
constexpr long long hundredthsPerSecond = 100;

Clock* installed = nullptr;

}  // namespace

float timeOfDayFrom(int hours, int minutes, int seconds, int hundredths) {
  const double count = ((hours * 60.0 + minutes) * 60.0 + seconds) * 100.0 + hundredths;
  return static_cast<float>(count / 100.0);
}

// A day has fewer than 8.7 × 10^10 microseconds, so the products below stay
// far inside a long long.
long long ticksSinceMidnight(long long microseconds) {
  return microseconds * timerInputHertz / (timerDivisor * microsecondsPerSecond);
}

float timeOfDayAtTick(long long tick) {
  const long long hundredths = tick * timerDivisor * hundredthsPerSecond / timerInputHertz;
  const auto seconds = static_cast<int>(hundredths / hundredthsPerSecond);
  return timeOfDayFrom(seconds / 3600, seconds / 60 % 60, seconds % 60,
                       static_cast<int>(hundredths % hundredthsPerSecond));
}

void installClock(Clock* clock) { installed = clock; }

float timeOfDay() { return installed->timeOfDay(); }

}  // namespace console
