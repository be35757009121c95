// A stop from outside (SIGTSTP) or from the terminal's job control
// (SIGTTIN, SIGTTOU) gives the terminal back and stops the program; SIGCONT takes the terminal again and redraws the
// screen. Under any burst of the two the program is never left stopped after the last SIGCONT. The program runs as a
// job of the test's session, where a stop really stops it.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <chrono>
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

// A SIGCONT right behind each SIGTSTP, some while the terminal is being
// given back: after each pair the program runs, and at the end it takes
// keys as before.
TEST_F(StopAndContinueTest, NeverLeftStoppedAfterTheLastContinue) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  std::mt19937 random(11);
  std::uniform_int_distribution<int> pause(0, 300);
  for (int round = 0; round < 300; ++round) {
    session.sendSignal(SIGTSTP);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    session.sendSignal(SIGCONT);
    ASSERT_TRUE(waitUntilRunning()) << "left stopped after round " << round;
  }
  // Keys typed before the program has its raw mode back would go through
  // the terminal's own line editing, as with any program resumed.
  ASSERT_TRUE(session.waitUntil([this] { return !session.modesUnchanged(); }, "raw mode again"));
  session.type("2\r");
  EXPECT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  EXPECT_EQ(session.rowText(baseEntryRow), basePrompt + "2");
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

}  // namespace
}  // namespace e2e
