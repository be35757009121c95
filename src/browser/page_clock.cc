/*
 * Reads the page's clock at each call, dropping fractions of a microsecond.
 */
#include "browser/page_clock.h"

namespace browser {

float PageClock::timeOfDay() {
  const auto microseconds = static_cast<long long>(microsecondsSinceMidnight_());
  return console::timeOfDayAtTick(console::ticksSinceMidnight(microseconds));
}

}  // namespace browser
