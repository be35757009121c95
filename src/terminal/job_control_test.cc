#include "terminal/job_control.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "terminal/held_terminal.h"
#include "terminal/testing/fake_job_system.h"

namespace terminal {
namespace {

using fixtures::FakeJobSystem;
using State = JobControl::State;
using Events = std::vector<std::string>;

// The steps of giving the terminal back for a stop, and of holding it again.
const Events givenBackAtOnce = {"keys dropped", "found modes at once"};
const Events heldAgain = {"raw modes at once"};

Events operator+(Events first, const Events& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The program's job control on the fake system's terminal, its output a
// pipe that keeps the leave bytes written.
class JobControlTest : public testing::Test {
 protected:
  JobControlTest() {
    held.keepModes(FakeJobSystem::foundModes(), FakeJobSystem::rawModes());
    held.setLeaveBytes("<leave>");
    system.onContinue = [this] { jobs.continued(); };
  }
  ~JobControlTest() override {
    close(output[0]);
    close(output[1]);
  }

  // Held, its stop signals too, with nothing else done yet.
  void holdTerminal() {
    jobs.hold();
    jobs.holdStopSignals();
    system.events.clear();
  }

  std::string leaveBytesWritten() {
    char bytes[256];
    const ssize_t count = read(output[0], bytes, sizeof bytes);
    return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : std::string();
  }

  FakeJobSystem system;
  int output[2] = {-1, -1};
  const bool piped = pipe2(output, O_NONBLOCK) == 0;
  HeldTerminal held{FakeJobSystem::inputFd, output[1]};
  JobControl jobs{held};
};

// A stop sent while the program holds its terminal stays pending until the
// next wait or write looks for it; then the terminal goes back, the system
// stops the program, and the continue in the foreground holds it again
// once the stop signals are blocked again, whichever stop signal it was.
TEST_F(JobControlTest, AStopGivesTheTerminalBackAndTheContinueHoldsItAgain) {
  ASSERT_TRUE(piped);
  for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    holdTerminal();
    system.whileStopped = [&] {
      EXPECT_EQ(jobs.state(), State::stopped);
      system.continueIn(true);
      EXPECT_EQ(jobs.state(), State::stopped) << "a continue during the stop is only counted";
    };
    system.send(stop);
    EXPECT_EQ(system.pending.count(stop), 1u) << "the stop waits for the program";
    EXPECT_EQ(jobs.state(), State::held);
    jobs.stopIfSent();
    const std::string name = std::string("SIG") + sigabbrev_np(stop);
    EXPECT_EQ(system.events,
              (Events{"sent " + name} + givenBackAtOnce +
               Events{"stops let through", "stopped by " + name, "sent SIGCONT", "stops held"} + heldAgain));
    EXPECT_EQ(jobs.state(), State::held);
    EXPECT_EQ(leaveBytesWritten(), "<leave>");
    EXPECT_TRUE(held.redrawAsked());
  }
}

// A continue that comes while the stop is pending drops it: the program
// holds its terminal again (it may have changed meanwhile) and redraws,
// and the next wait finds no stop.
TEST_F(JobControlTest, AContinueBeforeTheStopIsTakenDropsIt) {
  holdTerminal();
  system.send(SIGTSTP);
  system.continueIn(true);
  jobs.stopIfSent();
  EXPECT_EQ(system.events, (Events{"sent SIGTSTP", "sent SIGCONT"} + heldAgain));
  EXPECT_EQ(jobs.state(), State::held);
  EXPECT_TRUE(held.redrawAsked());
  EXPECT_EQ(leaveBytesWritten(), "") << "the terminal was not given back";
}

// Continued in the background (`bg`), the program leaves the terminal to
// the shell, and a stop then has nothing to give back; brought to the
// foreground (`fg`), it holds the terminal again. A continue of a program
// that runs in the background changes nothing.
TEST_F(JobControlTest, ContinuedInTheBackgroundTheTerminalStaysTheShellsUntilTheForeground) {
  const Events stoppedAndContinued = {"stops let through", "stopped by SIGTSTP", "sent SIGCONT", "stops held"};
  holdTerminal();
  system.continueIn(false);
  EXPECT_EQ(system.events, (Events{"sent SIGCONT"})) << "a continue of a program running in the background";
  system.events.clear();
  system.whileStopped = [&] { system.continueIn(false); };
  system.send(SIGTSTP);
  jobs.stopIfSent();
  EXPECT_EQ(system.events, (Events{"sent SIGTSTP"} + givenBackAtOnce + stoppedAndContinued));
  EXPECT_EQ(jobs.state(), State::background);
  EXPECT_FALSE(held.redrawAsked());
  system.events.clear();
  system.send(SIGTSTP);
  jobs.stopIfSent();
  EXPECT_EQ(system.events, (Events{"sent SIGTSTP"} + stoppedAndContinued)) << "nothing to give back";
  EXPECT_EQ(jobs.state(), State::background);
  system.events.clear();
  system.continueIn(true);
  EXPECT_EQ(system.events, (Events{"sent SIGCONT"} + heldAgain));
  EXPECT_EQ(jobs.state(), State::held);
  EXPECT_TRUE(held.redrawAsked());
}

// A background job's read is refused (EIO, its SIGTTIN blocked): the
// program stops as the terminal would have stopped it, and reads again once
// continued; brought to the foreground before it sends itself the stop,
// it drops the stop and reads at once; in an orphaned group, which the
// system does not stop, the read error stands with the terminal given back.
TEST_F(JobControlTest, AReadRefusedInTheBackgroundStopsTheProgramAsTheTerminalWould) {
  const Events sent = {"sent SIGTTIN"};
  const Events stoppedAndContinued = {"stops let through", "stopped by SIGTTIN", "sent SIGCONT", "stops held"};
  struct ReadCase {
    const char* what;
    bool foregroundBeforeTheStop;
    bool orphaned;
    bool readAgain;
    Events events;
    State next;
  };
  const ReadCase cases[] = {
      {"continued in the foreground", false, false, true, sent + givenBackAtOnce + stoppedAndContinued + heldAgain,
       State::held},
      {"brought to the foreground meanwhile", true, false, true, sent, State::held},
      {"in an orphaned group", false, true, false, sent + givenBackAtOnce + Events{"stops let through", "stops held"},
       State::background},
  };
  for (const ReadCase& c : cases) {
    holdTerminal();
    system.foreground = FakeJobSystem::otherGroup;
    system.orphaned = c.orphaned;
    system.beforeRaise = [&] {
      if (c.foregroundBeforeTheStop) system.foreground = FakeJobSystem::ownGroup;
    };
    system.whileStopped = [&] { system.continueIn(true); };
    EXPECT_EQ(jobs.stoppedForRefusedRead(FakeJobSystem::inputFd), c.readAgain) << c.what;
    EXPECT_EQ(system.events, c.events) << c.what;
    EXPECT_EQ(jobs.state(), c.next) << c.what;
    EXPECT_TRUE(system.pending.empty()) << c.what << ": no stop left pending";
    EXPECT_EQ(system.action(SIGTTIN), SIG_DFL) << c.what << ": a later SIGTTIN stops the program again";
    jobs.release();
  }
}

// Under TOSTOP a background job's write is refused as its read is; without
// TOSTOP, or in an orphaned group, the write goes through.
TEST_F(JobControlTest, AWriteRefusedUnderTostopStopsTheProgramUntilItIsInTheForeground) {
  struct WriteCase {
    const char* what;
    bool tostop;
    bool orphaned;
    Events events;
    State next;
  };
  const WriteCase cases[] = {
      {"under TOSTOP", true, false,
       Events{"sent SIGTTOU"} + givenBackAtOnce +
           Events{"stops let through", "stopped by SIGTTOU", "sent SIGCONT", "stops held"} + heldAgain,
       State::held},
      {"without TOSTOP", false, false, {}, State::held},
      {"in an orphaned group", true, true,
       Events{"sent SIGTTOU"} + givenBackAtOnce + Events{"stops let through", "stops held"}, State::background},
  };
  for (const WriteCase& c : cases) {
    holdTerminal();
    system.foreground = FakeJobSystem::otherGroup;
    system.tostop = c.tostop;
    system.orphaned = c.orphaned;
    system.whileStopped = [&] { system.continueIn(true); };
    jobs.stopWhileWritingIsRefused(FakeJobSystem::inputFd);
    EXPECT_EQ(system.events, c.events) << c.what;
    EXPECT_EQ(jobs.state(), c.next) << c.what;
    jobs.release();
  }
}

bool readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) == 1;
}

// A wait need not look for a stop every so often: the descriptor of the
// held stops tells of one while it is pending, and no more once it is
// taken or a continue dropped it. A stop the parent ignores is not told.
TEST_F(JobControlTest, AStopSentWakesAWaitThroughItsDescriptor) {
  system.actions[SIGTTIN] = SIG_IGN;
  holdTerminal();
  const int fd = jobs.stopSentFd();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(system.told, (std::set<int>{SIGTSTP, SIGTTOU}));
  EXPECT_FALSE(readable(fd));
  system.whileStopped = [&] { system.continueIn(true); };
  system.send(SIGTSTP);
  EXPECT_TRUE(readable(fd));
  jobs.stopIfSent();
  EXPECT_FALSE(readable(fd)) << "taken";
  system.send(SIGTTOU);
  system.continueIn(true);
  EXPECT_FALSE(readable(fd)) << "dropped by the continue";
}

// A signal in the moment the terminal is given back for a stop: a continue
// is only counted, the terminal held again after the stop; a signal that
// ends the program gives the terminal back itself, for the program ends
// there, whatever the interrupted give back had done.
TEST_F(JobControlTest, ASignalWhileTheTerminalIsGivenBackForAStop) {
  holdTerminal();
  system.duringGiveBack = [&] { system.continueIn(true); };
  system.send(SIGTSTP);
  jobs.stopIfSent();
  EXPECT_EQ(system.events, (Events{"sent SIGTSTP", "keys dropped", "sent SIGCONT", "found modes at once",
                                   "stops let through", "stops held"} +
                            heldAgain))
      << "the continue came first: no stop";
  EXPECT_EQ(jobs.state(), State::held);
  system.events.clear();
  system.duringGiveBack = [&] { jobs.giveBackAtOnce(); };
  system.whileStopped = [&] { system.continueIn(true); };
  system.send(SIGTSTP);
  jobs.stopIfSent();
  EXPECT_EQ(system.events,
            (Events{"sent SIGTSTP", "keys dropped"} + givenBackAtOnce +
             Events{"found modes at once", "stops let through", "stopped by SIGTSTP", "sent SIGCONT", "stops held"} +
             heldAgain));
}

// A stop signal that the parent set to be ignored is not held: the system
// drops it, and the program goes on holding its terminal. The other stop
// signals are held as ever.
TEST_F(JobControlTest, AStopThatTheParentIgnoresChangesNothing) {
  system.actions[SIGTSTP] = SIG_IGN;
  system.actions[SIGTTIN] = SIG_IGN;
  holdTerminal();
  EXPECT_EQ(system.blocked, (std::set<int>{SIGTTOU}));
  EXPECT_EQ(system.action(SIGTSTP), SIG_IGN);
  system.send(SIGTSTP);
  jobs.stopIfSent();
  system.foreground = FakeJobSystem::otherGroup;
  EXPECT_FALSE(jobs.stoppedForRefusedRead(FakeJobSystem::inputFd)) << "the read error stands";
  EXPECT_EQ(system.events, (Events{"sent SIGTSTP"}));
  EXPECT_EQ(jobs.state(), State::held);
}

// Keys read line by line (a terminal without control sequences) leave the
// terminal's modes as found: a stop, a continue or an end sets none and
// drops no key; the leave bytes still go out.
TEST(JobControlLinesTest, KeysReadLineByLineLeaveTheModesAsFound) {
  FakeJobSystem system;
  int output[2];
  ASSERT_EQ(pipe2(output, O_NONBLOCK), 0);
  HeldTerminal held(FakeJobSystem::inputFd, output[1]);
  held.setLeaveBytes("<leave>");
  JobControl jobs(held);
  system.onContinue = [&] { jobs.continued(); };
  system.whileStopped = [&] { system.continueIn(true); };
  jobs.hold();
  jobs.holdStopSignals();
  system.events.clear();
  system.send(SIGTSTP);
  jobs.stopIfSent();
  jobs.giveBackAtOnce();
  EXPECT_EQ(jobs.release(), 0);
  EXPECT_EQ(system.events,
            (Events{"sent SIGTSTP", "stops let through", "stopped by SIGTSTP", "sent SIGCONT", "stops held"}));
  char bytes[64];
  EXPECT_EQ(read(output[0], bytes, sizeof bytes), 21) << "the leave bytes, for the stop, the end and the release";
  close(output[0]);
  close(output[1]);
}

// At the end the terminal goes back once the output has drained, if it is
// the program's; a signal that ends the program gives it back at once.
TEST_F(JobControlTest, TheEndGivesBackOnlyATerminalThatIsTheProgramsNow) {
  EXPECT_EQ(jobs.release(), 0);
  jobs.giveBackAtOnce();
  EXPECT_EQ(system.events, (Events{})) << "not held yet";
  holdTerminal();
  jobs.giveBackAtOnce();
  EXPECT_EQ(system.events, givenBackAtOnce);
  EXPECT_EQ(leaveBytesWritten(), "<leave>");
  system.events.clear();
  EXPECT_EQ(jobs.release(), 0);
  EXPECT_EQ(system.events, (Events{"found modes once drained"}));
  EXPECT_EQ(leaveBytesWritten(), "<leave>");
  EXPECT_EQ(jobs.state(), State::free);
  system.events.clear();
  holdTerminal();
  system.whileStopped = [&] {
    jobs.giveBackAtOnce();  // an ending signal while stopped
    system.continueIn(false);
  };
  system.send(SIGTSTP);
  jobs.stopIfSent();
  jobs.giveBackAtOnce();  // and in the background
  EXPECT_EQ(jobs.release(), 0);
  EXPECT_EQ(system.events, (Events{"sent SIGTSTP"} + givenBackAtOnce +
                            Events{"stops let through", "stopped by SIGTSTP", "sent SIGCONT", "stops held"}))
      << "given back once, for the stop";
}

}  // namespace
}  // namespace terminal
