// A program running in a pseudo-terminal, watched through a terminal emulator:
// a test types keys as a terminal sends them, waits until the screen shows
// something, reads rows, colours and the cursor, signals the program, waits
// for its end and compares the terminal's modes before and after.
//
// Rows and columns are numbered from 1. Every wait has a timeout and ends
// early when the program has ended; waits return a testing::AssertionResult
// that carries the screen when they fail, so
//
//   PtySession session({POWERMOD_PATH});
//   ASSERT_TRUE(session.waitForEntry(4, 53));
//   session.type("2\r");
//   EXPECT_EQ(session.rowText(4), "  INTRODUCI ... : 2");
//
// The destructor kills the program if it still runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulated_screen.h"
#include "exit_status.h"

namespace e2e {

using std::chrono::milliseconds;

inline constexpr milliseconds defaultTimeout{10000};

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  // Changes to the environment besides TERM=xterm-256color and
  // LC_ALL=C.UTF-8 (which are always set, the terminal being a UTF-8
  // xterm, while COLUMNS and LINES are removed): "NAME=value" or "NAME" to
  // remove.
  std::vector<std::string> environment = {};
  // The program leads a session of its own with the pseudo-terminal as its
  // controlling terminal. As a job instead, it runs in a process group of
  // its own inside the test's session, as a shell's job does: a group whose
  // parent is in the same session is not orphaned, so a SIGTSTP really
  // stops it (the system discards the stops sent to an orphaned group).
  bool asAJob = false;
  // Standard output a pipe whose reader is gone, as in `program | head -c 0`,
  // instead of the pseudo-terminal.
  bool outputReaderGone = false;
  // Signals handed to the program set to be ignored, as `nohup` does.
  std::vector<int> ignoredSignals = {};
  // What the terminal does with the rows it gains when it grows.
  Growing growing = Growing::addsBlankRows;
};

// The differences between two sets of terminal modes (c_iflag, c_oflag,
// c_cflag, c_lflag and every c_cc entry), one per line; empty when equal.
std::string modeDifferences(const termios& before, const termios& after);

class PtySession {
 public:
  // Starts `command` (the program's path, then its arguments) as the session
  // leader of a new pseudo-terminal of the given size, which is its
  // controlling terminal and its standard input, output and error.
  explicit PtySession(std::vector<std::string> command, PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Keyboard: the bytes a terminal sends, e.g. "2\r", "\x1b[D" (Left), "\x03".
  void type(std::string_view bytes);

  // Waits until `row` shows `text` from column 1 (or from `column`). Cells
  // that were never written count as blanks, so trailing blanks may be given.
  testing::AssertionResult waitForText(int row, std::string_view text, milliseconds timeout = defaultTimeout);
  testing::AssertionResult waitForTextAt(int row, int column, std::string_view text,
                                         milliseconds timeout = defaultTimeout);
  // Waits until the cursor stands at (row, column).
  testing::AssertionResult waitForCursor(int row, int column, milliseconds timeout = defaultTimeout);
  // Waits until the cursor stands visible at (row, column): an entry waits there.
  testing::AssertionResult waitForEntry(int row, int column, milliseconds timeout = defaultTimeout);
  // Waits until `condition` holds; `what` names it in the failure message.
  testing::AssertionResult waitUntil(const std::function<bool()>& condition, std::string_view what,
                                     milliseconds timeout = defaultTimeout);
  // Waits until the bytes written from offset `from` of output() on hold `text`.
  testing::AssertionResult waitForOutput(std::string_view text, std::size_t from = 0,
                                         milliseconds timeout = defaultTimeout);
  // Waits for the program's end and takes in all it wrote; nullopt on timeout.
  std::optional<ExitStatus> waitForExit(milliseconds timeout = defaultTimeout);

  // The screen, as of the output taken in by the last wait.
  const EmulatedScreen& screen() const { return screen_; }
  std::string rowText(int row) const { return screen_.rowText(row); }
  std::string textAt(int row, int column, int length) const { return screen_.textAt(row, column, length); }
  EmulatedCell cell(int row, int column) const { return screen_.cell(row, column); }
  int foreground(int row, int column) const { return screen_.cell(row, column).foreground; }
  int background(int row, int column) const { return screen_.cell(row, column).background; }
  CursorPosition cursor() const { return screen_.cursor(); }
  bool cursorVisible() const { return screen_.cursorVisible(); }
  EmulatedCursorShape cursorShape() const { return screen_.cursorShape(); }
  int bellCount() const { return screen_.bellCount(); }
  // Success when every non-blank cell of `row` has the foreground `colour`
  // (and the row is not empty).
  testing::AssertionResult textInColour(int row, int colour) const;
  // Success when every cell of the screen has the background `colour`.
  testing::AssertionResult backgroundEverywhere(int colour) const;
  // Every byte the program wrote to the terminal so far.
  const std::string& output() const { return output_; }
  // The screen, the cursor and the program's state, for failure messages.
  std::string describe() const;

  // The program and its terminal.
  void sendSignal(int signal);
  // A signal to the terminal's foreground process group, as the terminal's
  // own keys send one: to the job that a shell in the session runs there.
  void signalForeground(int signal);
  // True while the program is stopped (by SIGTSTP or SIGSTOP).
  bool stopped() const;
  // A new window size: the emulator's and the pseudo-terminal's (SIGWINCH).
  void resize(int rows, int columns);
  std::optional<ExitStatus> exitStatus() const { return exitStatus_; }
  const termios& initialModes() const { return initialModes_; }
  termios currentModes() const;
  // Success when the terminal's modes are those it had before the start.
  testing::AssertionResult modesUnchanged() const;

  // The terminal's output held back (the program's writes block) or let go
  // again, as a terminal's flow control does.
  void holdOutput();
  void releaseOutput();
  // True while the program waits inside a write, as it does when its
  // output is held.
  bool programBlockedInWrite() const;
  // Bytes typed that have reached the terminal's input and that nobody has
  // read yet, as the terminal counts them in raw mode.
  int unreadByteCount() const;
  // After the end: the bytes typed that are still waiting in the terminal,
  // which a shell reading it next would get. The modes stay as they are.
  std::string inputLeftForTheShell() const;

 private:
  bool receive(milliseconds wait);
  void reap();
  void reply(std::string_view bytes);

  int master_ = -1;
  int slave_ = -1;  // kept open so the modes can be read after the end
  pid_t pid_ = -1;
  termios initialModes_{};
  std::optional<ExitStatus> exitStatus_;
  EmulatedScreen screen_;
  std::string output_;
  std::string pendingReplies_;  // the emulator's answers, typed once its input is taken in
};

}  // namespace e2e
