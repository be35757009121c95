// Failure: the one way an operation ends the program on an error. Raising a
// failure records its number and the code location behind the failing call;
// the program's top level catches it once and reports it.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

enum class FailureCode : std::uint8_t {
  illegalFunctionCall = 5,
  overflow = 6,
  divisionByZero = 11,
  typeMismatch = 13,
  outOfStringSpace = 14,
  inputPastEndOfFile = 62,
};

// Where a failure was raised: the return address of the failing call (or
// the failing instruction) relative to the program's load address, shown as
// its upper and lower 16 bits. The same place gives the same figures on
// every run of one build.
struct CodeLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  static CodeLocation fromAddress(const void* address);
};

struct Failure {
  FailureCode code;
  CodeLocation location;
};

// "Unprintable error" for a number without a message.
std::string_view failureMessage(int code);

// Throws Failure{code, location of the caller's call}. Never inlined, so the
// return address names the call site.
[[noreturn]] [[gnu::noinline]] void raiseFailure(FailureCode code);

// Throws Failure{code, location of `returnAddress`}: for an operation that
// fails on behalf of its caller, so the report names the caller's call.
[[noreturn]] void raiseFailureAt(FailureCode code, const void* returnAddress);

}  // namespace console
