#include "console/failure.h"

#include <cstdint>

// Code locations are measured from the code's origin, so they do not
// depend on where the system loads the program. Natively that is the first
// byte of the program image, placed by the linker (on Windows the image
// base, which GetModuleHandleW(nullptr) also returns); in WebAssembly a
// return address is already an offset into the module's code.
#ifdef __EMSCRIPTEN__
namespace {
std::uintptr_t codeOrigin() { return 0; }
}  // namespace
#elif defined(_WIN32)
extern "C" char __ImageBase;
namespace {
std::uintptr_t codeOrigin() { return reinterpret_cast<std::uintptr_t>(&__ImageBase); }
}  // namespace
#else
extern "C" char __executable_start;
namespace {
std::uintptr_t codeOrigin() { return reinterpret_cast<std::uintptr_t>(&__executable_start); }
}  // namespace
#endif

namespace console {

CodeLocation CodeLocation::fromAddress(const void* address) {
  const auto distance = reinterpret_cast<std::uintptr_t>(address) - codeOrigin();
  return CodeLocation{static_cast<std::uint16_t>(distance >> 16), static_cast<std::uint16_t>(distance)};
}

namespace {

// Every failure the program raises, with its message: the one place that
// pairs them.
struct FailureEntry {
  FailureCode code;
  std::string_view message;
};

constexpr FailureEntry failureTable[] = {
    {FailureCode::illegalFunctionCall, "Illegal function call"},
    {FailureCode::overflow, "Overflow"},
    {FailureCode::divisionByZero, "Division by zero"},
    {FailureCode::typeMismatch, "Type mismatch"},
    {FailureCode::outOfStringSpace, "Out of string space"},
    {FailureCode::inputPastEndOfFile, "Input past end of file"},
};

}  // namespace

std::string_view failureMessage(int code) {
  for (const FailureEntry& entry : failureTable) {
    if (static_cast<int>(entry.code) == code) return entry.message;
  }
  return "Unprintable error";
}

[[gnu::noinline]] void raiseFailure(FailureCode code) { raiseFailureAt(code, __builtin_return_address(0)); }

void raiseFailureAt(FailureCode code, const void* returnAddress) {
  throw Failure{code, CodeLocation::fromAddress(returnAddress)};
}

}  // namespace console
