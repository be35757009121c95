// What the fuzz targets share: the program's floating-point traps around
// the code under test, and the one way a broken property is reported (a
// message and abort(), which libFuzzer reports as a crash and saves the
// input for).
#pragma once

#include <cfenv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "console/floating_point.h"

namespace fuzz {

// While it lives, invalid operation, division by zero and overflow trap as
// they do in the program, so any such result in the code under test is a
// SIGFPE that libFuzzer reports. The reference computations of a target
// run outside it: the C library may raise those flags on purpose.
class ProgramTraps {
 public:
  ProgramTraps() {
    std::fegetenv(&saved_);
    std::feclearexcept(FE_ALL_EXCEPT);
    console::enableFloatingPointTraps();
  }
  ~ProgramTraps() { std::fesetenv(&saved_); }
  ProgramTraps(const ProgramTraps&) = delete;
  ProgramTraps& operator=(const ProgramTraps&) = delete;

 private:
  std::fenv_t saved_;
};

[[noreturn]] [[gnu::format(printf, 1, 2)]] inline void fault(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::fputs("property broken: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  va_end(arguments);
  std::abort();
}

}  // namespace fuzz
