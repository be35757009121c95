#include "console/floating_point.h"

#include <cmath>

namespace console {

// feholdexcept saves the environment, clears the flags and masks every trap;
// fesetenv puts the saved environment back without raising the flags set
// meanwhile (feupdateenv would raise them, and so trap).
FloatingPointTrapsSuspended::FloatingPointTrapsSuspended() { std::feholdexcept(&saved_); }

FloatingPointTrapsSuspended::~FloatingPointTrapsSuspended() { std::fesetenv(&saved_); }

// The failure names the place that took the logarithm, not this function.
[[gnu::noinline]] long double naturalLog(long double x) {
  if (!(x > 0)) raiseFailureAt(FailureCode::illegalFunctionCall, __builtin_return_address(0));
  return logl(x);
}

}  // namespace console
