// SystemClock: the time of day read from the system's real-time clock in
// the local time zone.
#pragma once

#include "console/clock.h"

namespace terminal {

class SystemClock : public console::Clock {
 public:
  float timeOfDay() override;
};

}  // namespace terminal
