// What the fuzz targets share: the one way a broken property is reported (a
// message and abort(), which libFuzzer reports as a crash and saves the
// input for), and the check that the code under test let no floating-point
// exception through unchecked.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "exception_flags.h"

namespace fuzz {

[[noreturn]] [[gnu::format(printf, 1, 2)]] inline void fault(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::fputs("property broken: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  va_end(arguments);
  std::abort();
}

// After code under test that returned normally: none of the exceptions that
// the program checks for was raised since `flags` was made.
inline void checkNoUncheckedException(const console::fixtures::ExceptionFlagsWatch& flags) {
  if (flags.raised() != 0) fault("floating-point exceptions %#x raised and not caught", flags.raised());
}

}  // namespace fuzz
