// PageClock: the time of day from the page's clock, which tells the local
// time as microseconds since midnight, turned into the PC timer's ticks.
#pragma once

#include <functional>

#include "console/clock.h"

namespace browser {

class PageClock : public console::Clock {
 public:
  explicit PageClock(std::function<double()> microsecondsSinceMidnight)
      : microsecondsSinceMidnight_(std::move(microsecondsSinceMidnight)) {}

  float timeOfDay() override;

 private:
  std::function<double()> microsecondsSinceMidnight_;
};

}  // namespace browser
