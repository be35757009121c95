/*
 * Checks that enabled traps end a process with SIGFPE and that si_code values map to the right
 * failure.
 */
#include "terminal/floating_point_traps.h"

#include <gtest/gtest.h>

#include <csignal>

namespace terminal {
namespace {

using console::FailureCode;

// Volatile keeps the compiler from working out the results in advance, so the arithmetic happens
// at run time with traps on.
volatile double huge = 1e308;
volatile double zero = 0.0;

// Each statement runs in a child process, which the signal kills while the test lives on. 1e308 *
// 10 exceeds the largest double, about 1.8e308.
TEST(FloatingPointTrapsDeathTest, OverflowAndDivisionRaiseSigfpe) {
  EXPECT_EXIT(
      {
        enableFloatingPointTraps();
        huge = huge * 10;
      },
      testing::KilledBySignal(SIGFPE), "");
  EXPECT_EXIT(
      {
        enableFloatingPointTraps();
        huge = 1 / zero;
      },
      testing::KilledBySignal(SIGFPE), "");
}

TEST(FailureForFloatingPointSignal, MapsSiCodes) {
  const struct {
    int siCode;
    FailureCode failure;
  } cases[] = {
      {FPE_FLTINV, FailureCode::overflow},       {FPE_FLTOVF, FailureCode::overflow},
      {FPE_FLTDIV, FailureCode::divisionByZero}, {FPE_INTDIV, FailureCode::divisionByZero},
      {FPE_FLTUND, FailureCode::overflow},       {0, FailureCode::overflow},
  };
  for (const auto& c : cases) EXPECT_EQ(failureForFloatingPointSignal(c.siCode), c.failure) << c.siCode;
}

}  // namespace
}  // namespace terminal
