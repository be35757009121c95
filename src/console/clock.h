// The time-of-day clock: seconds since local midnight with hundredths, in
// single precision, as the PC's time service gives them to the program. That
// time advances with the PC timer, whose tick is 65536 / 1193182 s (about
// 18.2 ticks a second): the hundredths move in steps of 5 or 6, and two
// readings differ by a whole number of ticks. The platform tells the time
// through the installed Clock.
#pragma once

namespace console {

// ((h × 60 + m) × 60 + s) × 100 + c, divided by 100 in double precision and
// rounded to the nearest float. The count (below 8,640,000) and the
// quotient are exact or correctly rounded in double, so only the final
// rounding to float loses.
float timeOfDayFrom(int hours, int minutes, int seconds, int hundredths);

// The number of timer ticks completed `microseconds` after midnight.
long long ticksSinceMidnight(long long microseconds);

// The time of day at which timer tick `tick` after midnight began, in whole
// hundredths (the hundredth it has reached), through timeOfDayFrom. The
// last tick of a day, 1573042, begins at 23:59:59.96.
float timeOfDayAtTick(long long tick);

class Clock {
 public:
  virtual ~Clock() = default;
  // The local time of day at the last timer tick.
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
