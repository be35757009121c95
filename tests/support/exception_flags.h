// ExceptionFlagsWatch: for tests and fuzz targets, the floating-point
// exceptions that the program checks for instead of letting them make an
// infinity or a NaN (invalid operation, division by zero, overflow). An
// operation of the program that returns normally leaves none of their flags
// raised; one that raised such a flag has failed (a library call such as
// strtod raises the overflow flag on the way to the failure).
#pragma once

#include <cfenv>

namespace console::fixtures {

inline constexpr int checkedExceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

class ExceptionFlagsWatch {
 public:
  // Clears every exception flag.
  ExceptionFlagsWatch() { std::feclearexcept(FE_ALL_EXCEPT); }
  // The checked exceptions raised since construction (0 for none).
  int raised() const { return std::fetestexcept(checkedExceptions); }
};

}  // namespace console::fixtures
