// The closing summary: after the result, states again how many digits x^q
// has and how many seconds the computation took.
#pragma once

#include <span>

#include "console/text.h"

namespace display {

inline constexpr double secondsPerDay = 86400;

// The seconds between two timeOfDay readings, each widened exactly to
// double: stop − start in double precision; a computation across midnight,
// where the clock falls back to 0, gets one day added to its negative
// difference.
double secondsBetween(double start, double stop);

// Ends the last line of groups, then the count line (x as typed, q and the
// number of digits of `result`, the limbs of x^q least significant first,
// as numbers) and the time line of `elapsedSeconds`.
void showSummary(std::span<const double> result, const console::Text& baseText, double exponentValue,
                 double elapsedSeconds);

}  // namespace display
