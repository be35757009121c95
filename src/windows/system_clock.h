// SystemClock: the time of day read from the system's local time, in the
// PC timer's ticks.
#pragma once

#include "console/clock.h"

namespace windows {

class SystemClock : public console::Clock {
 public:
  float timeOfDay() override;
};

}  // namespace windows
