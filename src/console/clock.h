// The time-of-day clock: seconds since local midnight with hundredths, in
// single precision, as the PC's time service gives them to the program. The
// platform tells the time through the installed Clock.
#pragma once

namespace console {

// ((h × 60 + m) × 60 + s) × 100 + c, divided by 100 in double precision and
// rounded to the nearest float. The count (below 8,640,000) and the
// quotient are exact or correctly rounded in double, so only the final
// rounding to float loses.
float timeOfDayFrom(int hours, int minutes, int seconds, int hundredths);

class Clock {
 public:
  virtual ~Clock() = default;
  // The local time of day now, as timeOfDayFrom forms it.
  virtual float timeOfDay() = 0;
};

// A clock that always shows the same time, for tests and fuzzing.
class StoppedClock : public Clock {
 public:
  explicit StoppedClock(float time = 0) : time_(time) {}
  float timeOfDay() override { return time_; }

 private:
  float time_;
};

void installClock(Clock* clock);

// The time of day of the installed clock.
float timeOfDay();

}  // namespace console
