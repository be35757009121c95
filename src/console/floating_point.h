// Floating-point work that can fail: the few operations of the dialogue
// whose result could be an infinity, a NaN or a value out of range check
// their operands here and raise the failure instead (no floating-point
// exception traps; the checks are the failure path).
#pragma once

#include "console/extended_float.h"
#include "console/failure.h"

namespace console {

// The natural logarithm in the extended format; "Illegal function call" for
// zero, a negative number or NaN. Every logarithm of the dialogue goes
// through here. x is otherwise finite.
ExtendedFloat naturalLog(double x);

// Fails as naturalLog(x) would, without taking the logarithm: for a caller
// that needs only the failure.
void checkLogarithmArgument(double x);

// A value stored as a double, as the extended arithmetic of the estimate
// hands it on: "Overflow" when its magnitude rounds beyond the largest
// double.
double storedAsDouble(ExtendedFloat value);

// A value held as a double, used as a 16-bit count or index: rounded to the
// nearest whole number (halves to even), "Overflow" outside -32768..32767.
int toCount(double value);

}  // namespace console
