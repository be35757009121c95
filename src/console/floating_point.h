// Floating-point work under the program's traps: the platform makes the
// invalid-operation, division-by-zero and overflow exceptions trap, so such a
// result ends the program instead of becoming an infinity. Library calls
// that may raise these flags internally run with the traps suspended.
#pragma once

#include <cfenv>

#include "console/failure.h"

namespace console {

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

// The natural logarithm in extended precision; "Illegal function call" for
// zero, a negative number or NaN. Every logarithm of the dialogue goes
// through here.
long double naturalLog(long double x);

}  // namespace console
