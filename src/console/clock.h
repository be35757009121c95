// The time-of-day clock: seconds since local midnight with hundredths, in
// single precision, as the PC's time service gives them to the program.
#pragma once

namespace console {

// ((h × 60 + m) × 60 + s) × 100 + c, divided by 100 in double precision and
// rounded to the nearest float. The count (below 8,640,000) and the
// quotient are exact or correctly rounded in double, so only the final
// rounding to float loses.
float timeOfDayFrom(int hours, int minutes, int seconds, int hundredths);

// The local time of day now.
float timeOfDay();

}  // namespace console
