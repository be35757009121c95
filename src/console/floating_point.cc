#include "console/floating_point.h"

#include <cmath>
#include <csignal>

namespace console {

// The flags are cleared first: an x87 flag left set by earlier masked
// arithmetic would otherwise trap at the next x87 instruction.
void enableFloatingPointTraps() {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

// feholdexcept saves the environment, clears the flags and masks every trap;
// fesetenv puts the saved environment back without raising the flags set
// meanwhile (feupdateenv would raise them, and so trap).
FloatingPointTrapsSuspended::FloatingPointTrapsSuspended() { std::feholdexcept(&saved_); }

FloatingPointTrapsSuspended::~FloatingPointTrapsSuspended() { std::fesetenv(&saved_); }

FailureCode failureForFloatingPointSignal(int siCode) {
  switch (siCode) {
    case FPE_FLTDIV:
    case FPE_INTDIV: return FailureCode::divisionByZero;
    default: return FailureCode::overflow;  // FPE_FLTINV, FPE_FLTOVF and the rest
  }
}

// The failure names the place that took the logarithm, not this function.
[[gnu::noinline]] long double naturalLog(long double x) {
  if (!(x > 0)) raiseFailureAt(FailureCode::illegalFunctionCall, __builtin_return_address(0));
  return logl(x);
}

}  // namespace console
