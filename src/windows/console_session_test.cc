/*
 * Runs ConsoleSession against a FakeConsole that records modes, cursor, handler and exit status,
 * so each test can compare them with the state found at the start. A control event is a direct
 * call of the installed handler on the test's own thread. The fake is built before the session and
 * so outlives it, which lets the destructor's restore() still reach it. What the handler uses is
 * shared by all sessions, so one session has to end before the next begins.
 */
#include "windows/console_session.h"

#include <gtest/gtest.h>

#include "windows/testing/fake_console.h"

namespace windows {
namespace {

using testing::FakeConsole;

TEST(ConsoleSessionTest, TakesTheModesForKeysAndGivesThemBackAsFound) {
  FakeConsole fake;
  fake.cursorInfo = {37, TRUE};
  {
    ConsoleSession session(FakeConsole::input, FakeConsole::output);
    ASSERT_TRUE(session.enter());
    // enter() adds only ENABLE_WINDOW_INPUT; the other three flags come from the mode as found.
    EXPECT_EQ(fake.inputMode, static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                                                 ENABLE_EXTENDED_FLAGS))
        << "no line editing, no echo, Ctrl+C a key, no mouse; the user's own flags kept";
    EXPECT_EQ(fake.outputMode, static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT));
    EXPECT_NE(fake.handler, nullptr);
    // Stands for the program changing the cursor during its run; without it the checks of 37 and
    // visible would pass with no restore at all.
    fake.cursorInfo = {50, FALSE};
  }  // the destructor restores
  EXPECT_EQ(fake.inputMode, FakeConsole::foundInputMode);
  EXPECT_EQ(fake.outputMode, FakeConsole::foundOutputMode);
  EXPECT_EQ(fake.cursorInfo.dwSize, 37u);
  EXPECT_TRUE(fake.cursorInfo.bVisible);
  EXPECT_EQ(fake.handler, nullptr);
}

TEST(ConsoleSessionTest, RedirectedStreamsKeepTheirHandlesAndOnlyTheConsoleIsTaken) {
  FakeConsole fake({.outputIsConsole = false});
  ConsoleSession session(FakeConsole::input, FakeConsole::output);
  EXPECT_TRUE(session.inputIsConsole());
  EXPECT_FALSE(session.outputIsConsole());
  ASSERT_TRUE(session.enter());
  EXPECT_EQ(fake.outputMode, FakeConsole::foundOutputMode);
  EXPECT_EQ(fake.inputMode & ENABLE_LINE_INPUT, 0u);
}

TEST(ConsoleSessionTest, ModesThatCannotBeSetAreAFailedStartThatChangesNothing) {
  FakeConsole fake;
  fake.failModeSetWith = ERROR_ACCESS_DENIED;
  ConsoleSession session(FakeConsole::input, FakeConsole::output);
  EXPECT_FALSE(session.enter());
  EXPECT_EQ(fake.inputMode, FakeConsole::foundInputMode);
  EXPECT_EQ(fake.handler, nullptr);
}

TEST(ConsoleSessionTest, AnOutputModeThatCannotBeSetGivesTheInputsModeBack) {
  FakeConsole fake;
  // The input's mode is set first, so it is already changed when this fails. enter() must undo it
  // itself: nothing counts as held yet, and a later restore() would do nothing.
  fake.failOutputModeSetWith = ERROR_ACCESS_DENIED;
  ConsoleSession session(FakeConsole::input, FakeConsole::output);
  EXPECT_FALSE(session.enter());
  EXPECT_EQ(fake.inputMode, FakeConsole::foundInputMode);
  EXPECT_EQ(fake.handler, nullptr);
}

TEST(ConsoleSessionTest, ModesThatCannotBeGivenBackAreToldAsTheRestoreError) {
  FakeConsole fake;
  ConsoleSession session(FakeConsole::input, FakeConsole::output);
  ASSERT_TRUE(session.enter());
  // Set only after enter(), so that taking the modes works and just giving them back fails.
  fake.failModeSetWith = ERROR_INVALID_HANDLE;
  session.restore();
  EXPECT_EQ(session.restoreError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ConsoleSessionTest, CtrlBreakAndASignalledCtrlCAreTheBreakAndWakeTheWait) {
  for (DWORD event : {CTRL_BREAK_EVENT, CTRL_C_EVENT}) {
    FakeConsole fake;
    ConsoleSession session(FakeConsole::input, FakeConsole::output);
    ASSERT_TRUE(session.enter());
    // enter() clears the pending flag, so a break left from an earlier session is not seen here.
    EXPECT_FALSE(session.takeBreak());
    EXPECT_TRUE(fake.handler(event));
    EXPECT_TRUE(fake.wakeSet);
    EXPECT_TRUE(session.takeBreak());
    EXPECT_FALSE(session.takeBreak()) << "taken once";
    EXPECT_FALSE(fake.endedWith);
  }
}

TEST(ConsoleSessionTest, CloseLogOffAndShutdownGiveTheConsoleBackAndEndAsTheirSignals) {
  const struct {
    DWORD event;
    UINT status;
  } cases[] = {{CTRL_CLOSE_EVENT, 129}, {CTRL_LOGOFF_EVENT, 129}, {CTRL_SHUTDOWN_EVENT, 143}};
  for (const auto& c : cases) {
    FakeConsole fake;
    ConsoleSession session(FakeConsole::input, FakeConsole::output);
    ASSERT_TRUE(session.enter());
    fake.cursorInfo = {50, FALSE};
    // The fake's endProcess returns here, so the handler runs on to its TRUE and the state it left
    // can be checked.
    EXPECT_TRUE(fake.handler(c.event));
    EXPECT_EQ(fake.endedWith, c.status) << c.event;
    EXPECT_EQ(fake.inputMode, FakeConsole::foundInputMode);
    EXPECT_EQ(fake.outputMode, FakeConsole::foundOutputMode);
    EXPECT_TRUE(fake.cursorInfo.bVisible);
  }
}

}  // namespace
}  // namespace windows
