// The terminal as powermod leaves it: its modes exactly as they were found
// and the cursor shown again, however the program ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

class TerminalModesTest : public testing::Test {
 protected:
  // At the x prompt the terminal is in raw mode, so the checks after the end
  // compare two different states, not one that was never changed.
  void expectRawModeAtTheFirstPrompt() {
    ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
    const termios modes = session.currentModes();
    EXPECT_EQ(modes.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(modes.c_iflag & (IXON | ICRNL), 0u);
  }

  // x = 2, q = 10, all digits at once, then the repeat question waits.
  void answerUpToTheRepeatQuestion() {
    session.type("2\r");
    ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
    session.type("10\r");
    ASSERT_TRUE(session.waitForEntry(choiceEntryRow, choiceEntryColumn));
    session.type("\r");
    ASSERT_TRUE(session.waitForEntry(repeatEntryRow, repeatEntryColumn));
  }

  void expectTerminalRestored() {
    EXPECT_TRUE(session.modesUnchanged());
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.cursorShape(), EmulatedCursorShape::block);  // this emulator's own shape
  }

  PtySession session{powermodCommand()};
};

TEST_F(TerminalModesTest, RestoredAfterTheNormalEnd) {
  ASSERT_NO_FATAL_FAILURE(expectRawModeAtTheFirstPrompt());
  ASSERT_NO_FATAL_FAILURE(answerUpToTheRepeatQuestion());
  session.type("\r");
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  expectTerminalRestored();
  // The last screen stays, one row further up: the line end after the answer scrolled it.
  EXPECT_EQ(session.rowText(12), "    1024");
}

// Keys typed after the program's last read are its own, not the shell's:
// they are dropped when the modes are given back. The terminal's output is
// held before the last answer, so the program, which writes its last screen
// after reading it and before it gives the terminal back, waits in that
// write when they arrive.
TEST_F(TerminalModesTest, KeysTypedAfterTheLastReadAreNotLeftForTheShell) {
  ASSERT_NO_FATAL_FAILURE(expectRawModeAtTheFirstPrompt());
  ASSERT_NO_FATAL_FAILURE(answerUpToTheRepeatQuestion());
  session.holdOutput();
  session.type("\r");
  ASSERT_TRUE(session.waitUntil([&] { return session.programBlockedInWrite(); }, "the last answer read"));
  session.type("ls\r");
  // Typed bytes reach the terminal's input a moment later.
  ASSERT_TRUE(session.waitUntil([&] { return session.unreadByteCount() == 3; }, "the keys in the terminal's input"));
  session.releaseOutput();
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  EXPECT_EQ(session.inputLeftForTheShell(), "");
  expectTerminalRestored();
}

TEST_F(TerminalModesTest, RestoredWhenSigtermEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(expectRawModeAtTheFirstPrompt());
  session.sendSignal(SIGTERM);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.describe();
  EXPECT_EQ(status->shellStatus(), 128 + SIGTERM) << *status;
  expectTerminalRestored();
}

// A signal that ends the run drops the keys the program had not read yet,
// as the normal end does. The echo of a key waits in the held output, so
// the keys typed after it stay in the terminal's input until the signal.
TEST_F(TerminalModesTest, KeysUnreadWhenSigtermEndsTheProgramAreNotLeftForTheShell) {
  ASSERT_NO_FATAL_FAILURE(expectRawModeAtTheFirstPrompt());
  session.holdOutput();
  session.type("2");
  ASSERT_TRUE(session.waitUntil([&] { return session.programBlockedInWrite(); }, "the echo of the key"));
  session.type("ls\r");
  ASSERT_TRUE(session.waitUntil([&] { return session.unreadByteCount() == 3; }, "the keys in the terminal's input"));
  session.sendSignal(SIGTERM);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.describe();
  EXPECT_EQ(status->shellStatus(), 128 + SIGTERM) << *status;
  EXPECT_EQ(session.inputLeftForTheShell(), "");
  EXPECT_TRUE(session.modesUnchanged());
  session.releaseOutput();
}

}  // namespace
}  // namespace e2e
