// The closing summary: times the conversion of x into limbs and the
// exponentiation, and after the result states again how many digits x^q
// has and how many seconds the computation took.
#pragma once

#include "console/text.h"

namespace display {

inline constexpr double secondsPerDay = 86400;

// The two timeOfDay readings around the computation, widened exactly to
// double, and the seconds between them.
extern double clockStart;
extern double clockStop;
extern double elapsedSeconds;

// stop − start in double precision; a computation across midnight, where
// the clock falls back to 0, gets one day added to its negative difference.
double secondsBetween(double start, double stop);

// Takes clockStart; before the conversion into limbs.
void takeClockStart();
// Takes clockStop and forms elapsedSeconds; right after the exponentiation.
void takeClockStop();

// Ends the last line of groups, then the count line (x as typed, q and the
// number of digits of bignum::resultLimbs(resultTop .. 0) as numbers) and
// the time line.
void showSummary(const console::Text& baseText, double exponentValue);

}  // namespace display
