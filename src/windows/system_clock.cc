/*
 * Turns local time into microseconds since midnight, then into ticks and a time of day.
 */
#include "windows/system_clock.h"

#include "windows/console_calls.h"

namespace windows {

float SystemClock::timeOfDay() {
  SYSTEMTIME now{};
  consoleCalls().getLocalTime(&now);
  // 04:12:00 gives 15,120 seconds; its microseconds exceed 32 bits.
  const long long secondsToday = (now.wHour * 60LL + now.wMinute) * 60 + now.wSecond;
  return console::timeOfDayAtTick(console::ticksSinceMidnight(secondsToday * 1'000'000 + now.wMilliseconds * 1000LL));
}

}  // namespace windows
