// FloatingPointTrapsOn: for tests and fuzz targets, the program's
// floating-point traps (invalid operation, division by zero, overflow) on
// while it lives, and the environment found before put back after. Any such
// result in the code under test is then a SIGFPE, as in the program.
#pragma once

#include <cfenv>

#include "terminal/floating_point_traps.h"

namespace terminal::fixtures {

class FloatingPointTrapsOn {
 public:
  FloatingPointTrapsOn() {
    std::fegetenv(&saved_);
    enableFloatingPointTraps();
  }
  ~FloatingPointTrapsOn() { std::fesetenv(&saved_); }
  FloatingPointTrapsOn(const FloatingPointTrapsOn&) = delete;
  FloatingPointTrapsOn& operator=(const FloatingPointTrapsOn&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace terminal::fixtures
