/*
 * Runs short shell scripts in a PtySession and checks what the session reports about them: screen,
 * colours, cursor, exit status and terminal modes. The usual path is to start a script, wait for
 * text, a cursor position or the end, and only then read the screen, since its accessors show the
 * output taken in by the last wait. Scripts that must react to typing, a signal or a new size
 * first show that they are ready.
 */
#include "pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

namespace e2e {
namespace {

// PtySession can be neither copied nor moved, so the returned temporary is built directly in the
// caller's variable.
PtySession shell(const std::string& script, PtyOptions options = {}) {
  return PtySession({"/bin/sh", "-c", script}, std::move(options));
}

TEST(PtySessionTest, ProgramRunsInATerminalOfTheGivenSize) {
  // stty prints rows before columns, so the default options give "25 80". Opening /dev/tty
  // succeeds only for a process that has a controlling terminal.
  PtySession session = shell(
      "stty size; echo \"$TERM\"; [ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo tty;"
      " (: </dev/tty) 2>/dev/null && echo controlling");
  ASSERT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  EXPECT_EQ(session.rowText(1), "25 80");
  EXPECT_EQ(session.rowText(2), "xterm-256color");
  EXPECT_EQ(session.rowText(3), "tty");
  EXPECT_EQ(session.rowText(4), "controlling");
}

// A job of the test's session: its own process group, the terminal not its
// controlling one, and a stop that really stops it.
TEST(PtySessionTest, AsAJobTheProgramCanBeStopped) {
  PtySession session = shell(
      "[ \"$(ps -o pgid= -p $$ | tr -d ' ')\" = $$ ] && echo own group;"
      " (: </dev/tty) 2>/dev/null || echo no controlling terminal; kill -TSTP $$; echo continued",
      PtyOptions{.asAJob = true});
  ASSERT_TRUE(session.waitUntil([&] { return session.stopped(); }, "the program stopped")) << session.describe();
  EXPECT_EQ(session.rowText(1), "own group");
  EXPECT_EQ(session.rowText(2), "no controlling terminal");
  // The script stopped itself with SIGTSTP, so its last echo can run only after this signal.
  session.sendSignal(SIGCONT);
  ASSERT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  EXPECT_EQ(session.rowText(3), "continued");
}

TEST(PtySessionTest, OutputToAPipeWhoseReaderIsGone) {
  // Standard input is still the terminal, so the script reaches echo, and that write raises
  // SIGPIPE.
  PtySession session = shell("[ -t 0 ] && echo x", PtyOptions{.outputReaderGone = true});
  EXPECT_EQ(session.waitForExit(), ExitStatus::signalled(SIGPIPE));
}

TEST(PtySessionTest, SmallerTerminal) {
  PtySession session = shell("stty size", PtyOptions{.rows = 24, .columns = 80});
  ASSERT_TRUE(session.waitForText(1, "24 80"));
  EXPECT_EQ(session.screen().rows(), 24);
}

TEST(PtySessionTest, TypedBytesArriveUnchanged) {
  // Raw mode hands over 0x03 as a byte instead of an interrupt and keeps the carriage return as it
  // is; -echo keeps the typed bytes off the screen. The five bytes for head are three for Left,
  // then 0x03 and the return.
  PtySession session = shell("stty raw -echo; printf ready; head -c 5 | od -An -c");
  ASSERT_TRUE(session.waitForText(1, "ready"));
  session.type("\x1b[D\x03\r");
  ASSERT_TRUE(session.waitForText(1, "ready 033   [   D 003  \\r"));
}

TEST(PtySessionTest, ColoursAndCursorOfTheProgram) {
  PtySession session =
      shell("printf '\\033[92;40mG\\033[97mW\\033[4;53H\\033[4 q'; read go; printf '\\033[?25l'; read go");
  ASSERT_TRUE(session.waitForEntry(4, 53));
  // Codes 90 to 97 select the bright colours 8 to 15: 92 gives 92 - 90 + 8 = 10, and 97 gives 15.
  EXPECT_EQ(session.foreground(1, 1), 10);
  EXPECT_EQ(session.background(1, 1), 0);
  EXPECT_EQ(session.foreground(1, 2), 15);
  EXPECT_EQ(session.cursorShape(), EmulatedCursorShape::underline);
  session.type("\r");
  EXPECT_TRUE(session.waitUntil([&] { return !session.cursorVisible(); }, "a hidden cursor"));
}

TEST(PtySessionTest, TerminalAnswersReachTheProgram) {
  // The script asks for the cursor position, and the emulator's answer comes back as typed input:
  // ESC [ 3 ; 7 R, six bytes, hence head -c 6.
  PtySession session = shell("stty raw -echo; printf '\\033[3;7H\\033[6n'; head -c 6 | od -An -c");
  ASSERT_TRUE(session.waitForTextAt(3, 7, " 033   [   3   ;   7   R"));
}

TEST(PtySessionTest, ExitStatusAndSignals) {
  PtySession exiting = shell("exit 3");
  EXPECT_EQ(exiting.waitForExit(), ExitStatus::exited(3));

  // exec puts sleep in the shell's place under the same process ID, so the signal ends sleep
  // itself.
  PtySession waiting = shell("echo ready; exec sleep 30");
  ASSERT_TRUE(waiting.waitForText(1, "ready"));
  waiting.sendSignal(SIGTERM);
  const std::optional<ExitStatus> status = waiting.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::signalled(SIGTERM));
  // A shell reports death by a signal as 128 plus its number: 128 + 15 = 143.
  EXPECT_EQ(status->shellStatus(), 143);
}

TEST(PtySessionTest, WaitsFailWithTheScreenWhenTheProgramEnds) {
  PtySession session = shell("echo partial; exit 2");
  const testing::AssertionResult result = session.waitForText(5, "never");
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("the program ended (exit status 2) before \"never\" at row 5"), std::string::npos) << message;
  EXPECT_NE(message.find("  1 |partial "), std::string::npos) << message;
}

TEST(PtySessionTest, WaitsTimeOutAndTheProgramIsKilledAtTheEnd) {
  PtySession session = shell("echo waiting; exec sleep 30");
  const testing::AssertionResult result = session.waitForText(1, "never", milliseconds{200});
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("timed out after 200 ms"), std::string::npos) << result.message();
  EXPECT_EQ(session.waitForExit(milliseconds{100}), std::nullopt);
}  // the destructor kills sleep; the test would hang otherwise

TEST(PtySessionTest, ModesLeftChangedAreReported) {
  PtySession session = shell("stty raw -echo");
  ASSERT_EQ(session.waitForExit(), ExitStatus::exited(0));
  const testing::AssertionResult result = session.modesUnchanged();
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("c_iflag"), std::string::npos) << message;
  EXPECT_NE(message.find("c_lflag"), std::string::npos) << message;
}

TEST(PtySessionTest, ModesRestoredAreUnchanged) {
  // stty -g prints the modes in a form stty accepts again. Setting min and time makes the test
  // cover control character entries as well as flags.
  PtySession session = shell("saved=$(stty -g); stty raw -echo -ixon min 0 time 3; stty \"$saved\"");
  ASSERT_EQ(session.waitForExit(), ExitStatus::exited(0));
  EXPECT_TRUE(session.modesUnchanged());
}

TEST(PtySessionTest, ControlCharacterChangesAreNamed) {
  termios before{};
  termios after = before;
  after.c_cc[VMIN] = 1;
  after.c_oflag = 1;
  EXPECT_EQ(modeDifferences(before, after), "c_oflag: 00 became 01 (changed bits 01)\nVMIN: 0 became 1\n");
  EXPECT_EQ(modeDifferences(before, before), "");
}

TEST(PtySessionTest, ResizeReachesTheProgram) {
  // A shell runs a trap only after its foreground command ends, so the short sleeps bound the
  // delay. The trap is set before "ready" appears, so the resize cannot come too early.
  PtySession session = shell("trap 'stty size' WINCH; echo ready; while :; do sleep 0.05; done");
  ASSERT_TRUE(session.waitForText(1, "ready"));
  session.resize(30, 100);
  EXPECT_TRUE(session.waitForText(2, "30 100"));
}

}  // namespace
}  // namespace e2e
