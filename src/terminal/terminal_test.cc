#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/standard_streams.h"
#include "terminal/system_calls.h"
#include "terminal/testing/pipe_input.h"

namespace terminal {
namespace {

// Reads of the input that fail once with `firstError`, then give `then`
// (0: the end of the input, -1 with `thenError`, or 1: the byte "k").
int firstError = 0;
ssize_t then = 0;
int thenError = 0;
int readCalls = 0;

ssize_t failingRead(int, void* buffer, size_t) {
  if (readCalls++ == 0 && firstError != 0) {
    errno = firstError;
    return -1;
  }
  if (then == 1) static_cast<char*>(buffer)[0] = 'k';
  errno = thenError;
  return then;
}

class TerminalStreamErrorTest : public fixtures::PipeInput {
 protected:
  const ReplacedSystemCall<ssize_t (*)(int, void*, size_t)> read{&SystemCalls::read, failingRead};
};

TEST_F(TerminalStreamErrorTest, AReadErrorIsNotTheEndOfTheInput) {
  struct ReadCase {
    int firstError;
    ssize_t then;
    int thenError;
    std::optional<std::string> bytes;  // nothing: the end of the input
    int streamError;                   // 0: no StreamError
  };
  const ReadCase cases[] = {
      {EINTR, 1, 0, "", 0},            // interrupted (a stop): back to the wait, which reads again
      {0, 0, 0, std::nullopt, 0},      // the end of the input is no error
      {EAGAIN, 1, 0, "", 0},           // nothing there after all
      {EIO, 1, 0, std::nullopt, EIO},  // a hung-up terminal, a failing disk
      {EISDIR, 1, 0, std::nullopt, EISDIR},
      {EBADF, 1, 0, std::nullopt, EBADF},
  };
  for (const ReadCase& c : cases) {
    firstError = c.firstError;
    then = c.then;
    thenError = c.thenError;
    readCalls = 0;
    Terminal terminal(input(), output());
    try {
      EXPECT_EQ(terminal.readInput(), c.bytes) << std::strerror(c.firstError);
      EXPECT_EQ(c.streamError, 0) << "no StreamError after " << std::strerror(c.firstError);
    } catch (const StreamError& failure) {
      EXPECT_EQ(failure.stream, StandardStream::input);
      EXPECT_EQ(failure.error, c.streamError) << std::strerror(failure.error);
    }
  }
}

ssize_t fullDevice(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(TerminalStreamErrorTest, AWriteErrorIsAStreamErrorOfStandardOutput) {
  const ReplacedSystemCall write(&SystemCalls::write, fullDevice);
  Terminal terminal(input(), output());
  try {
    terminal.write("frame");
    ADD_FAILURE() << "no error";
  } catch (const StreamError& failure) {
    EXPECT_EQ(failure.stream, StandardStream::output);
    EXPECT_EQ(failure.error, ENOSPC);
  }
}

// A pseudo-terminal for the keyboard, its far side held open; output to
// the terminal itself or to /dev/null (redirected).
class PseudoTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    terminal_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal_, 0);
    redirected_ = ::open("/dev/null", O_WRONLY);
    ASSERT_EQ(tcgetattr(terminal_, &found_), 0);
  }
  void TearDown() override {
    ::close(redirected_);
    ::close(terminal_);
    ::close(master_);
  }
  termios modes() const {
    termios now{};
    tcgetattr(terminal_, &now);
    return now;
  }

  int master_ = -1;
  int terminal_ = -1;
  int redirected_ = -1;
  termios found_{};
};

// Other writers to a terminal the program does not write to keep their line
// ends: only the input modes change.
TEST_F(PseudoTerminalTest, OutputProcessingIsSwitchedOffOnlyWhereTheProgramWrites) {
  ASSERT_NE(found_.c_oflag & OPOST, 0u);
  for (const bool outputToTheTerminal : {false, true}) {
    Terminal terminal(terminal_, outputToTheTerminal ? terminal_ : redirected_);
    ASSERT_TRUE(terminal.enter());
    const termios raw = modes();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(raw.c_oflag, outputToTheTerminal ? found_.c_oflag & ~static_cast<tcflag_t>(OPOST) : found_.c_oflag);
    terminal.restore();
    EXPECT_EQ(modes().c_oflag, found_.c_oflag);
  }
}

// Entered twice, the terminal keeps the modes it found the first time: the
// raw ones are not taken for them.
TEST_F(PseudoTerminalTest, ASecondEnterKeepsTheModesFoundAtTheFirst) {
  Terminal terminal(terminal_, terminal_);
  ASSERT_TRUE(terminal.enter());
  ASSERT_TRUE(terminal.enter());
  terminal.restore();
  EXPECT_EQ(modes().c_lflag, found_.c_lflag);
}

int failingSetModes(int, int, const termios*) {
  errno = EIO;
  return -1;
}

TEST_F(PseudoTerminalTest, AFailedRestoreKeepsItsError) {
  Terminal terminal(terminal_, terminal_);
  ASSERT_TRUE(terminal.enter());
  {
    const ReplacedSystemCall setModes(&SystemCalls::tcsetattr, failingSetModes);
    terminal.restore();
  }
  EXPECT_EQ(terminal.restoreError(), EIO);
  terminal.restore();  // nothing more to give back: the error stays
  EXPECT_EQ(terminal.restoreError(), EIO);
  tcsetattr(terminal_, TCSANOW, &found_);
}

int interruptionsLeft = 0;

// A tcsetattr that a signal interrupts `interruptionsLeft` times first.
int interruptedSetModes(int fd, int when, const termios* modes) {
  if (interruptionsLeft > 0) {
    --interruptionsLeft;
    errno = EINTR;
    return -1;
  }
  return ::tcsetattr(fd, when, modes);
}

TEST_F(PseudoTerminalTest, AnInterruptedRestoreIsMadeAgain) {
  Terminal terminal(terminal_, terminal_);
  ASSERT_TRUE(terminal.enter());
  interruptionsLeft = 2;
  {
    const ReplacedSystemCall setModes(&SystemCalls::tcsetattr, interruptedSetModes);
    terminal.restore();
  }
  EXPECT_EQ(terminal.restoreError(), 0);
  EXPECT_EQ(modes().c_lflag, found_.c_lflag);
  tcsetattr(terminal_, TCSANOW, &found_);
}

std::vector<int> setModesWhen;

// A tcsetattr that a signal interrupts every time, as long as it waits for
// the output to drain: the modes at once still go back.
int drainNeverEnds(int fd, int when, const termios* modes) {
  setModesWhen.push_back(when);
  if (when == TCSAFLUSH) {
    errno = EINTR;
    return -1;
  }
  return ::tcsetattr(fd, when, modes);
}

// A tcsetattr that signals interrupt every time: the restore ends all the
// same, and tells why the modes stayed.
int alwaysInterrupted(int, int when, const termios*) {
  setModesWhen.push_back(when);
  errno = EINTR;
  return -1;
}

TEST_F(PseudoTerminalTest, ARestoreInterruptedForEverEnds) {
  for (auto standIn : {drainNeverEnds, alwaysInterrupted}) {
    Terminal terminal(terminal_, terminal_);
    ASSERT_TRUE(terminal.enter());
    setModesWhen.clear();
    {
      const ReplacedSystemCall setModes(&SystemCalls::tcsetattr, standIn);
      terminal.restore();
    }
    ASSERT_FALSE(setModesWhen.empty());
    EXPECT_EQ(setModesWhen.front(), TCSAFLUSH);
    EXPECT_EQ(setModesWhen.back(), TCSANOW) << "the modes at once, after the drain";
    EXPECT_LE(setModesWhen.size(), 10u);
    if (standIn == drainNeverEnds) {
      EXPECT_EQ(terminal.restoreError(), 0);
      EXPECT_EQ(modes().c_lflag, found_.c_lflag);
    } else {
      EXPECT_EQ(terminal.restoreError(), EINTR);
    }
    tcsetattr(terminal_, TCSANOW, &found_);
  }
}

int pollCalls = 0;

int countedPoll(pollfd* fds, nfds_t count, int timeoutMs) {
  ++pollCalls;
  return ::poll(fds, count, timeoutMs);
}

// Idle means asleep: on Linux a wait with nothing happening is one poll for
// its whole time (a stop sent would wake it through the descriptor of the
// held stops); elsewhere it looks for a stop every 50 ms.
TEST_F(PseudoTerminalTest, AWaitWithNothingHappeningSleepsInOnePoll) {
  Terminal terminal(terminal_, terminal_);
  ASSERT_TRUE(terminal.enter());
  pollCalls = 0;
  {
    const ReplacedSystemCall counted(&SystemCalls::poll, countedPoll);
    EXPECT_FALSE(terminal.waitForInput(300));
  }
#ifdef __linux__
  EXPECT_EQ(pollCalls, 1);
#else
  EXPECT_GE(pollCalls, 6);
#endif
  terminal.restore();
}

int refusedSignal = 0;

// sigaction, refusing the action for `refusedSignal` with EINVAL: a handler,
// or for a stop signal its default action.
int refusingInstall(int signal, const struct sigaction* action, struct sigaction* replaced) {
  const bool stop = signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
  if (signal == refusedSignal && action != nullptr && action->sa_handler != SIG_IGN &&
      (stop || action->sa_handler != SIG_DFL)) {
    errno = EINVAL;
    return -1;
  }
  return ::sigaction(signal, action, replaced);
}

// A handler that cannot go in (SIGTERM's, SIGHUP's) would let that signal
// end the run with the terminal raw, and a stop signal whose default action
// cannot be set would not stop it: the set-up fails instead, the modes as
// found. Each case in a process of its own, where no handler went in yet.
TEST_F(PseudoTerminalTest, AHandlerThatCannotGoInFailsTheSetUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGTSTP}) {
    refusedSignal = signal;
    EXPECT_EXIT(
        {
          const ReplacedSystemCall install(&SystemCalls::sigaction, refusingInstall);
          Terminal terminal(terminal_, terminal_);
          const bool entered = terminal.enter();
          std::exit(!entered && modes().c_lflag == found_.c_lflag ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << strsignal(signal);
  }
}

// A terminal that tells no width or no height has no size of its own: the
// screen's 24 by 80 stands in for it.
TEST_F(PseudoTerminalTest, ASizeWithoutRowsOrColumnsIsTheDefault) {
  const struct {
    unsigned short rows;
    unsigned short columns;
  } cases[] = {{30, 0}, {0, 100}};
  for (const auto& c : cases) {
    winsize window{};
    window.ws_row = c.rows;
    window.ws_col = c.columns;
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &window), 0);
    EXPECT_EQ(Terminal(terminal_, terminal_).size(), TerminalSize{}) << c.rows << "x" << c.columns;
  }
}

// Keys that wait in the terminal, not yet read, are dropped too: the
// closing prompt takes only a key typed after it.
TEST_F(PseudoTerminalTest, DiscardedInputDropsTheKeysTheTerminalHolds) {
  Terminal terminal(terminal_, terminal_);
  ASSERT_EQ(::write(master_, "12\r", 3), 3);
  ASSERT_TRUE(terminal.waitForInput(5000));
  terminal.discardInput();
  EXPECT_FALSE(terminal.waitForInput(0));
}

// A signal wakes a wait once: the wait after it sleeps again for its
// whole time, rather than returning at once for the same wake-up.
TEST_F(PseudoTerminalTest, AWaitAfterASignalSleepsAgain) {
  Terminal terminal(terminal_, terminal_);
  ASSERT_TRUE(terminal.enter());
  ASSERT_EQ(raise(SIGWINCH), 0);
  EXPECT_FALSE(terminal.waitForInput(0));
  EXPECT_TRUE(terminal.redrawAsked());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(terminal.waitForInput(100));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
  terminal.restore();
}

}  // namespace
}  // namespace terminal
