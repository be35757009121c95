// Floating-point work that can fail: the few operations of the dialogue
// whose result could be an infinity, a NaN or a value out of range check
// their operands here and raise the failure instead (no floating-point
// exception traps; the checks are the failure path).
#pragma once

#include "console/failure.h"

namespace console {

// The natural logarithm in extended precision; "Illegal function call" for
// zero, a negative number or NaN. Every logarithm of the dialogue goes
// through here.
long double naturalLog(long double x);
// The failure of naturalLog(x) without the logarithm, naming the caller's
// call: for a value whose logarithm is taken only to see whether it fails.
void checkLogarithmArgument(long double x);

// A value stored as a double, as the 80-bit arithmetic of the estimate
// hands it on: "Overflow" when its magnitude rounds beyond the largest
// double (an infinity, or a NaN).
double storedAsDouble(long double value);

// A value held as a double, used as a 16-bit count or index: rounded to the
// nearest whole number (halves to even), "Overflow" outside -32768..32767.
int toCount(double value);

}  // namespace console
