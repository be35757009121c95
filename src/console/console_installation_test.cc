/*
 * Checks that console() and timeOfDay() act on the parts installed at the moment, using two clocks
 * that read different times.
 */
#include "console/console_installation.h"

#include <gtest/gtest.h>

#include "console/key_source.h"
#include "console/screen.h"

namespace console {
namespace {

// The console refers to the screen and keys, so they are declared before it.
struct ConsoleParts {
  explicit ConsoleParts(float time) : clock(time) {}
  Screen screen;
  ScriptedKeySource keys;
  Console console{screen, keys, nullptr, nullptr};
  StoppedClock clock;
};

// One installation after another, each acting on its own console and clock.
TEST(ConsoleInstallation, InstallsTheConsoleAndClockForItsLifetime) {
  ConsoleParts first(100);
  ConsoleParts second(200);
  {
    const ConsoleInstallation installation(first.console, first.clock);
    EXPECT_EQ(&console(), &first.console);
    EXPECT_EQ(timeOfDay(), 100);
  }
  // The first installation has ended with its block; ending later, it would null the pointers set
  // here.
  const ConsoleInstallation installation(second.console, second.clock);
  EXPECT_EQ(&console(), &second.console);
  EXPECT_EQ(timeOfDay(), 200);
}

}  // namespace
}  // namespace console
