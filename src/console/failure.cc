#include "console/failure.h"

#include <cstdint>

// The first byte of the program image, placed by the linker. Code locations
// are measured from it, so they do not depend on where the system loads the
// program.
extern "C" char __executable_start;

namespace console {

CodeLocation CodeLocation::fromAddress(const void* address) {
  const auto distance = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(&__executable_start);
  return CodeLocation{static_cast<std::uint16_t>(distance >> 16), static_cast<std::uint16_t>(distance)};
}

std::string_view failureMessage(int code) {
  switch (code) {
    case 5: return "Illegal function call";
    case 6: return "Overflow";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 62: return "Input past end of file";
    default: return "Unprintable error";
  }
}

[[gnu::noinline]] void raiseFailure(FailureCode code) { raiseFailureAt(code, __builtin_return_address(0)); }

void raiseFailureAt(FailureCode code, const void* returnAddress) {
  throw Failure{code, CodeLocation::fromAddress(returnAddress)};
}

}  // namespace console
