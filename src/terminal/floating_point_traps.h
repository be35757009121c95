// Floating-point traps: the program runs with the invalid-operation,
// division-by-zero and overflow exceptions trapping (SIGFPE), so such a
// result ends the program instead of becoming an infinity. The console
// suspends them around library calls that may raise these flags internally.
#pragma once

#include "console/failure.h"

namespace terminal {

// Traps FE_INVALID, FE_DIVBYZERO and FE_OVERFLOW from now on.
void enableFloatingPointTraps();

// The failure that a SIGFPE with this si_code stands for: an invalid
// operation or an overflow is "Overflow", a division by zero "Division by
// zero"; anything else is taken as "Overflow".
console::FailureCode failureForFloatingPointSignal(int siCode);

}  // namespace terminal
