// The time-of-day clock: seconds since local midnight with hundredths, in
// single precision, as the PC's time service gives them to the program.
#pragma once

namespace console {

// ((h × 60 + m) × 60 + s) × 100 + c, divided by 100 in double precision and
// rounded to the nearest float. Exact inputs: h 0..23, m 0..59, s 0..59,
// c 0..99; the count stays below 2^23, so only the final rounding loses.
float timeOfDayFrom(int hours, int minutes, int seconds, int hundredths);

// The local time of day now.
float timeOfDay();

}  // namespace console
