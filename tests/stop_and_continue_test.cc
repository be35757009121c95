// A stop from outside (SIGTSTP) or from the terminal's job control
// (SIGTTIN, SIGTTOU) gives the terminal back and stops the program; SIGCONT takes the terminal again and redraws the
// screen. Under any burst of the two the program is never left stopped after the last SIGCONT. The program runs as a
// job of the test's session, where a stop really stops it.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class StopAndContinueTest : public testing::Test {
 protected:
  testing::AssertionResult waitUntilRunning(milliseconds timeout = 2000ms) {
    return session.waitUntil([this] { return !session.stopped(); }, "the program running", timeout);
  }

  PtySession session{powermodCommand(), PtyOptions{.asAJob = true}};
};

// A stop asked from outside, and the two of the terminal's job control.
class EveryStopTest : public StopAndContinueTest, public testing::WithParamInterface<int> {};

TEST_P(EveryStopTest, EachStopGivesTheTerminalBackAndEachContinueRedraws) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("12");
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn + 2));
  for (int round = 0; round < 5; ++round) {
    session.sendSignal(GetParam());
    ASSERT_TRUE(session.waitUntil([this] { return session.stopped(); }, "the program stopped"));
    ASSERT_TRUE(session.waitUntil([this] { return session.cursorVisible() && session.cursor().row > baseEntryRow; },
                                  "the cursor shown below the screen"));
    EXPECT_TRUE(session.modesUnchanged()) << "round " << round;
    const std::size_t before = session.output().size();
    session.sendSignal(SIGCONT);
    ASSERT_TRUE(waitUntilRunning());
    ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn + 2));
    // A repaint draws every row again, the title among them.
    EXPECT_NE(session.output().find("CALCOLO DI x^q", before), std::string::npos)
        << "round " << round << ": no repaint";
    EXPECT_FALSE(session.modesUnchanged()) << "round " << round << ": raw mode again";
    EXPECT_EQ(session.rowText(baseEntryRow), basePrompt + "12");
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, EveryStopTest, testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string("SIG") + sigabbrev_np(info.param);
                         });

// Bursts of stops and continues with pauses from a microsecond (the stop
// still pending when the continue comes) to a tenth of a second (the stop
// taken before it), through the moments where the program gives the
// terminal back: after each burst the program runs with raw mode again when
// the last signal was SIGCONT, and is stopped with the terminal's modes
// given back when it was a stop. At the end it takes keys as before.
TEST_F(StopAndContinueTest, NeverLeftStoppedAfterTheLastContinue) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  std::mt19937 random(11);
  std::uniform_int_distribution<int> burstLength(1, 4);
  std::uniform_int_distribution<int> stopSignal(0, 2);
  std::uniform_real_distribution<double> pauseExponent(0.0, 5.0);  // 10^0 to 10^5 µs
  std::bernoulli_distribution endsWithAStop(0.25);
  for (int round = 0; round < 150; ++round) {
    const int length = burstLength(random);
    const bool stopLast = endsWithAStop(random);
    for (int signal = 0; signal < length; ++signal) {
      const bool last = signal == length - 1;
      const bool stop = last ? stopLast : signal % 2 == 0;
      session.sendSignal(stop ? std::array{SIGTSTP, SIGTTIN, SIGTTOU}[stopSignal(random)] : SIGCONT);
      std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(std::pow(10.0, pauseExponent(random))));
    }
    if (stopLast) {
      ASSERT_TRUE(session.waitUntil([this] { return session.stopped() && session.modesUnchanged(); },
                                    "the program stopped with the terminal given back"))
          << "round " << round;
    } else {
      ASSERT_TRUE(session.waitUntil([this] { return !session.stopped() && !session.modesUnchanged(); },
                                    "the program running in raw mode", 2000ms))
          << "left stopped after round " << round;
    }
  }
  session.sendSignal(SIGCONT);
  ASSERT_TRUE(session.waitUntil([this] { return !session.stopped() && !session.modesUnchanged(); },
                                "the program running in raw mode"));
  session.type("2\r");
  EXPECT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  EXPECT_EQ(session.rowText(baseEntryRow), basePrompt + "2");
}

// The pause before the closing prompt takes its key waits on the terminal:
// a stop sent then is taken at once, not when the pause is over (300 ms),
// and after the continue the closing prompt still takes its key.
TEST_F(StopAndContinueTest, AStopInTheClosingPauseIsTakenAtOnce) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("0\r5\r");
  ASSERT_TRUE(session.waitForOutput("Hit"));
  const auto sent = std::chrono::steady_clock::now();
  session.sendSignal(SIGTSTP);
  ASSERT_TRUE(session.waitUntil([this] { return session.stopped(); }, "the program stopped"));
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 200ms);
  session.sendSignal(SIGCONT);
  ASSERT_TRUE(waitUntilRunning());
  std::this_thread::sleep_for(400ms);  // the rest of the pause
  session.type("x");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::exited(5));
}

// With the keys redirected from elsewhere and the screen on the terminal, a
// stop still gives the screen's terminal back (the cursor shown below the
// screen) and the continue draws it again. The keys come from a pipe that
// never ends, opened for reading and writing so that the open does not wait.
TEST(RedirectedInputStopTest, AStopGivesTheScreenBackWhenOnlyTheOutputIsATerminal) {
  const std::string pipe = testing::TempDir() + "powermod-keys-" + std::to_string(getpid());
  PtySession session({"/bin/sh", "-c", "rm -f \"$1\"; mkfifo \"$1\" && exec \"$0\" <> \"$1\"", POWERMOD_PATH,
                      pipe},
                     PtyOptions{.asAJob = true});
  ASSERT_TRUE(session.waitForText(baseEntryRow, basePrompt));
  ASSERT_TRUE(
      session.waitUntil([&session] { return session.cursor().row == baseEntryRow; }, "the cursor at the entry"));
  session.sendSignal(SIGTSTP);
  ASSERT_TRUE(session.waitUntil([&session] { return session.stopped(); }, "the program stopped"));
  EXPECT_TRUE(session.waitUntil([&session] { return session.cursorVisible() && session.cursor().row > baseEntryRow; },
                                "the cursor shown below the screen"));
  const std::size_t before = session.output().size();
  session.sendSignal(SIGCONT);
  EXPECT_TRUE(session.waitForOutput("CALCOLO DI x^q", before)) << "the screen drawn again";
  std::remove(pipe.c_str());
}

// A stop that the parent set to be ignored stays ignored: the program goes
// on, neither giving the terminal back nor drawing the screen anew.
TEST(IgnoredStopTest, ASigtstpThatTheParentIgnoresChangesNothing) {
  PtySession session{powermodCommand(), PtyOptions{.asAJob = true, .ignoredSignals = {SIGTSTP}}};
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  const std::size_t before = session.output().size();
  session.sendSignal(SIGTSTP);
  session.type("2");
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn + 1));
  EXPECT_FALSE(session.stopped());
  EXPECT_FALSE(session.modesUnchanged()) << "raw mode kept";
  EXPECT_EQ(session.output().find("CALCOLO DI x^q", before), std::string::npos) << "a repaint";
}

// Continued in the background (`bg`), the program leaves the terminal to
// the shell; a read there stops it (SIGTTIN) and leaves the keys typed in
// the terminal, and brought to the foreground (`fg`) it takes the terminal
// and those keys again. A shell with job control runs it and says when the
// job has stopped for input.
TEST(BackgroundJobTest, AReadInTheBackgroundStopsTheProgramUntilItIsBroughtBack) {
  const std::string jobs = testing::TempDir() + "powermod-jobs-" + std::to_string(getpid());
  const std::string script =
      "set -m; \"$0\"; echo 'the program stopped'; bg; "
      "until jobs > \"$1\"; grep -q 'tty input' \"$1\"; do sleep 0.05; done; echo 'stopped for input'; fg";
  PtySession session({"/bin/sh", "-c", script, POWERMOD_PATH, jobs});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.signalForeground(SIGTSTP);
  ASSERT_TRUE(session.waitForOutput("the program stopped"));
  session.type("2\r");
  ASSERT_TRUE(session.waitForOutput("stopped for input"));
  EXPECT_TRUE(session.waitForText(baseEntryRow, basePrompt + "2"));
  EXPECT_TRUE(session.waitUntil([&session] { return !session.modesUnchanged(); }, "raw mode again"));
  std::remove(jobs.c_str());
}

// Continued in the background, the program draws the screen anew when the
// window changes (SIGWINCH sent to the job). Under `stty tostop` that write
// stops it as the terminal would (SIGTTOU), the terminal given back, and
// brought to the foreground it draws the screen; without TOSTOP the write
// goes through from the background. The shell says when the job has
// stopped for output, or brings it back once the test has seen the screen
// drawn from the background (a file made by the test).
TEST(BackgroundJobTest, AWriteInTheBackgroundStopsTheProgramOnlyUnderTostop) {
  for (const bool tostop : {true, false}) {
    SCOPED_TRACE(tostop ? "stty tostop" : "stty -tostop");
    const std::string base = testing::TempDir() + "powermod-" + std::to_string(getpid());
    const std::string jobs = base + "-jobs";
    const std::string seen = base + "-seen";
    std::remove(seen.c_str());
    const std::string waitForTheTest = tostop ? "until jobs > \"$1\"; grep -q 'tty output' \"$1\"; do sleep 0.05; done; "
                                                "echo 'stopped for output'; "
                                              : "until [ -e \"$2\" ]; do sleep 0.05; done; ";
    const std::string script = std::string(tostop ? "stty tostop; " : "stty -tostop; ") +
                               "set -m; \"$0\"; echo 'the program stopped'; bg; kill -s WINCH %1; " +
                               waitForTheTest + "fg";
    PtySession session({"/bin/sh", "-c", script, POWERMOD_PATH, jobs, seen});
    ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
    session.signalForeground(SIGTSTP);
    ASSERT_TRUE(session.waitForOutput("the program stopped"));
    const std::size_t stoppedAt = session.output().find("the program stopped");
    if (tostop) {
      ASSERT_TRUE(session.waitForOutput("stopped for output", stoppedAt));
      const std::size_t stoppedForOutputAt = session.output().find("stopped for output", stoppedAt);
      EXPECT_EQ(session.output().substr(stoppedAt, stoppedForOutputAt - stoppedAt).find("CALCOLO DI x^q"),
                std::string::npos)
          << "drawn from the background";
      EXPECT_TRUE(session.waitForOutput("CALCOLO DI x^q", stoppedForOutputAt)) << "not drawn once in the foreground";
    } else {
      ASSERT_TRUE(session.waitForOutput("CALCOLO DI x^q", stoppedAt)) << "not drawn from the background";
      std::FILE* file = std::fopen(seen.c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fclose(file);
    }
    EXPECT_TRUE(session.waitUntil([&session] { return !session.modesUnchanged(); }, "raw mode again"));
    session.type("2");
    EXPECT_TRUE(session.waitForText(baseEntryRow, basePrompt + "2"));
    std::remove(jobs.c_str());
    std::remove(seen.c_str());
  }
}

// In a process group that no shell controls any more (the shell that ran
// it, stopped it and continued it in the background has ended: the group is
// orphaned) a stop would never be continued, so the system does not stop
// it: the read of the terminal from the background fails and the program
// ends at once with the read error, as for any other.
TEST(BackgroundJobTest, AReadInAnOrphanedGroupEndsTheProgramWithTheError) {
  const std::string script = "sh -c 'set -m; \"$0\"; bg' \"$0\"; echo 'its shell ended'; sleep 60";
  PtySession session({"/bin/sh", "-c", script, POWERMOD_PATH});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.signalForeground(SIGTSTP);
  ASSERT_TRUE(session.waitForOutput("its shell ended"));
  session.type("2\r");
  EXPECT_TRUE(session.waitForOutput("powermod: standard input: Input/output error"));
}

}  // namespace
}  // namespace e2e
