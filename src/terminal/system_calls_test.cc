/*
 * Checks that a swapped entry answers calls inside the guard's scope and that the original is back
 * after it.
 */
#include "terminal/system_calls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {
namespace {

ssize_t failingWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

TEST(SystemCallsTest, AReplacedCallHoldsForTheGuardsLifetimeOnly) {
  const auto original = systemCalls().write;
  {
    const ReplacedSystemCall guard(&SystemCalls::write, failingWrite);
    EXPECT_EQ(systemCalls().write(-1, "", 0), -1);
    EXPECT_EQ(errno, EIO);
  }
  EXPECT_EQ(systemCalls().write, original);
}

}  // namespace
}  // namespace terminal
