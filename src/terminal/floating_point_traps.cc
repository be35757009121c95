#include "terminal/floating_point_traps.h"

#include <cfenv>
#include <csignal>

namespace terminal {

using console::FailureCode;

// The flags are cleared first: an x87 flag left set by earlier masked
// arithmetic would otherwise trap at the next x87 instruction.
void enableFloatingPointTraps() {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

FailureCode failureForFloatingPointSignal(int siCode) {
  switch (siCode) {
    case FPE_FLTDIV:
    case FPE_INTDIV: return FailureCode::divisionByZero;
    default: return FailureCode::overflow;  // FPE_FLTINV, FPE_FLTOVF and the rest
  }
}

}  // namespace terminal
