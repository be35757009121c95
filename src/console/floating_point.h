// Floating-point failures: the program runs with the invalid-operation,
// division-by-zero and overflow exceptions trapping (SIGFPE), so such a
// result ends the program instead of becoming an infinity. Library calls
// that may raise these flags internally run with the traps suspended.
#pragma once

#include <cfenv>

#include "console/failure.h"

namespace console {

// Traps FE_INVALID, FE_DIVBYZERO and FE_OVERFLOW from now on.
void enableFloatingPointTraps();

// While it lives, no floating-point exception traps and the flags start
// clear; on exit the environment (traps and flags) is as it was before.
class FloatingPointTrapsSuspended {
 public:
  FloatingPointTrapsSuspended();
  ~FloatingPointTrapsSuspended();
  FloatingPointTrapsSuspended(const FloatingPointTrapsSuspended&) = delete;
  FloatingPointTrapsSuspended& operator=(const FloatingPointTrapsSuspended&) = delete;

 private:
  std::fenv_t saved_;
};

// The failure that a SIGFPE with this si_code stands for: an invalid
// operation or an overflow is "Overflow", a division by zero "Division by
// zero"; anything else is taken as "Overflow".
FailureCode failureForFloatingPointSignal(int siCode);

// The natural logarithm in extended precision; "Illegal function call" for
// zero, a negative number or NaN. Every logarithm of the dialogue goes
// through here.
long double naturalLog(long double x);

}  // namespace console
