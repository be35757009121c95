/*
 * Checks what a failure report is built from: the message looked up by number, the address split
 * into two halves, and the call site carried by the thrown Failure.
 */
#include "console/failure.h"

#include <gtest/gtest.h>

// The first byte of the program image, as the linker names it.
#ifdef _WIN32
extern "C" char __ImageBase;
#define POWERMOD_IMAGE_START __ImageBase
#else
extern "C" char __executable_start;
#define POWERMOD_IMAGE_START __executable_start
#endif

namespace console {
namespace {

TEST(FailureMessage, TableAndUnprintable) {
  const struct {
    int code;
    std::string_view message;
  } cases[] = {
      {5, "Illegal function call"}, {6, "Overflow"},
      {11, "Division by zero"},     {13, "Type mismatch"},
      {14, "Out of string space"},  {62, "Input past end of file"},
      {0, "Unprintable error"},     {7, "Unprintable error"},
      {255, "Unprintable error"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureMessage(c.code), c.message) << c.code;
}

TEST(CodeLocation, CountsFromTheProgramStartInTwoHalves) {
  // The address is only computed, not read. Less the origin it leaves 0x12345, whose upper half is
  // 1 and lower half 0x2345.
  const CodeLocation location = CodeLocation::fromAddress(
      reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(&POWERMOD_IMAGE_START) + 0x12345));
  EXPECT_EQ(location.segment, 0x0001);
  EXPECT_EQ(location.offset, 0x2345);
}

// Kept out of line so that every call runs the same two raise instructions; inlined copies could
// give one site several return addresses.
[[gnu::noinline]] CodeLocation locationOfRaise(int site) {
  try {
    if (site == 0) raiseFailure(FailureCode::overflow);
    raiseFailure(FailureCode::typeMismatch);
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, site == 0 ? FailureCode::overflow : FailureCode::typeMismatch);
    return failure.location;
  }
  return {};
}

TEST(RaiseFailure, LocationNamesTheCallSite) {
  const CodeLocation first = locationOfRaise(0);
  const CodeLocation again = locationOfRaise(0);
  const CodeLocation second = locationOfRaise(1);
  EXPECT_EQ(first.segment, again.segment);
  EXPECT_EQ(first.offset, again.offset);
  // The two calls lie far less than 65536 bytes apart, so their lower halves differ even when the
  // segments are equal.
  EXPECT_NE(first.offset, second.offset);
}

}  // namespace
}  // namespace console
