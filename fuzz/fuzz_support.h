// What the fuzz targets share: the program's floating-point traps around
// the code under test, and the one way a broken property is reported (a
// message and abort(), which libFuzzer reports as a crash and saves the
// input for).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "terminal/testing/floating_point_traps_on.h"

namespace fuzz {

// The program's floating-point traps around the code under test: any such
// result there is a SIGFPE that libFuzzer reports. The reference
// computations of a target run outside it: the C library may raise those
// flags on purpose.
using ProgramTraps = terminal::fixtures::FloatingPointTrapsOn;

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
