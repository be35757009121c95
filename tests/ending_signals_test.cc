// Every signal whose default action ends the process, sent while the
// program waits at the terminal: the terminal is given back exactly as it
// was found (modes, cursor shown, colours reset), then the process ends as
// that signal ends it (the shell sees 128 + its number). SIGTERM keeps the
// program's own answer, exit status 143.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <chrono>
#include <string>

#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

struct EndingSignal {
  int number;
  ExitStatus status;
};

// A name that a test's name can hold: SIGHUP, SIGRTMIN, SIGRTMINplus1, SIGRTMAX.
std::string nameOf(int signal) {
  if (signal == SIGRTMAX) return "SIGRTMAX";
  if (signal == SIGRTMIN) return "SIGRTMIN";
  if (signal > SIGRTMIN) return "SIGRTMINplus" + std::to_string(signal - SIGRTMIN);
  return std::string("SIG") + sigabbrev_np(signal);
}

void PrintTo(const EndingSignal& s, std::ostream* out) { *out << nameOf(s.number); }

EndingSignal killedBy(int signal) { return {signal, ExitStatus::signalled(signal)}; }

class EndingSignalTest : public testing::TestWithParam<EndingSignal> {};

TEST_P(EndingSignalTest, GivesTheTerminalBackThenEndsAsTheSignalWould) {
  PtySession session(powermodCommand());
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  ASSERT_FALSE(session.modesUnchanged()) << "raw mode at the prompt";
  const std::size_t before = session.output().size();
  session.sendSignal(GetParam().number);
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.describe();
  EXPECT_EQ(*status, GetParam().status);
  EXPECT_TRUE(session.modesUnchanged());
  EXPECT_TRUE(session.cursorVisible());
  const std::string leaving = session.output().substr(before);
  EXPECT_NE(leaving.find("\x1b[0m"), std::string::npos) << "colours reset";
  EXPECT_NE(leaving.find("\x1b[?25h"), std::string::npos) << "cursor shown";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         testing::Values(killedBy(SIGHUP), killedBy(SIGQUIT), killedBy(SIGILL), killedBy(SIGTRAP),
                                         killedBy(SIGABRT), killedBy(SIGBUS), killedBy(SIGFPE), killedBy(SIGUSR1),
                                         killedBy(SIGSEGV), killedBy(SIGUSR2), killedBy(SIGPIPE), killedBy(SIGALRM),
                                         killedBy(SIGSTKFLT), killedBy(SIGXCPU), killedBy(SIGXFSZ), killedBy(SIGVTALRM),
                                         killedBy(SIGPROF), killedBy(SIGIO), killedBy(SIGPWR), killedBy(SIGSYS),
                                         killedBy(SIGRTMIN), killedBy(SIGRTMIN + 1), killedBy(SIGRTMAX),
                                         EndingSignal{SIGTERM, ExitStatus::exited(128 + SIGTERM)}),
                         [](const testing::TestParamInfo<EndingSignal>& info) { return nameOf(info.param.number); });

// A terminal that has stopped reading (a stalled ssh link, a paused
// multiplexer) while the program writes 2^46506: the program waits inside
// a write, and an ending signal still ends it at once, the modes given back
// without waiting for the held output to drain; the break (SIGINT), whose
// report cannot be shown, within a second.
class StuckTerminalTest : public testing::TestWithParam<EndingSignal> {};

TEST_P(StuckTerminalTest, AnEndingSignalEndsTheProgramWhateverTheTerminalDoes) {
  PtySession session(powermodCommand());
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("2\r");
  ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  session.type("46506\r");
  ASSERT_TRUE(session.waitUntil([&] { return session.cursorVisible() && session.cursor().row > exponentEntryRow; },
                                "the display choice asked"));
  session.holdOutput();
  session.type("\r");
  ASSERT_TRUE(session.waitUntil([&] { return session.programBlockedInWrite(); }, "the program waiting in a write"));
  session.sendSignal(GetParam().number);
  const std::optional<ExitStatus> status = session.waitForExit(std::chrono::milliseconds(3000));
  session.releaseOutput();
  ASSERT_TRUE(status.has_value()) << "still running with the terminal held";
  EXPECT_EQ(*status, GetParam().status);
  EXPECT_TRUE(session.modesUnchanged());
}

INSTANTIATE_TEST_SUITE_P(Signals, StuckTerminalTest,
                         testing::Values(killedBy(SIGHUP), killedBy(SIGQUIT), killedBy(SIGUSR1),
                                         EndingSignal{SIGTERM, ExitStatus::exited(128 + SIGTERM)},
                                         EndingSignal{SIGINT, ExitStatus::exited(130)}),
                         [](const testing::TestParamInfo<EndingSignal>& info) { return nameOf(info.param.number); });

// What `nohup` or a script's `trap ''` ignores stays ignored: the program
// goes on as if nothing had come.
TEST(EndingSignalTest, SignalsIgnoredByTheParentStayIgnored) {
  PtySession session(powermodCommand(), PtyOptions{.ignoredSignals = {SIGHUP, SIGUSR1, SIGPIPE, SIGTERM}});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  for (int signal : {SIGHUP, SIGUSR1, SIGPIPE, SIGTERM}) session.sendSignal(signal);
  session.type("2\r");
  EXPECT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  EXPECT_FALSE(session.exitStatus().has_value());
}

// `powermod | head -c 100` at a terminal: the output's reader goes away,
// the next write raises SIGPIPE, and the keyboard's terminal gets its modes
// back.
TEST(EndingSignalTest, APipeWhoseReaderIsGoneGivesTheKeyboardBack) {
  PtySession session(powermodCommand(), PtyOptions{.outputReaderGone = true});
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.describe();
  EXPECT_EQ(*status, ExitStatus::signalled(SIGPIPE));
  EXPECT_TRUE(session.modesUnchanged());
}

// A fault comes from the program itself, so it is answered even where the
// parent set it to be ignored: the terminal is given back and the process
// ends as the fault ends it. (The shell in front forbids the core file.)
TEST(EndingSignalTest, FaultsIgnoredByTheParentAreAnsweredAllTheSame) {
  for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT}) {
    PtySession session({"/bin/sh", "-c", std::string("ulimit -c 0; exec '") + POWERMOD_PATH + "'"},
                       PtyOptions{.ignoredSignals = {fault}});
    ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn)) << nameOf(fault);
    session.sendSignal(fault);
    EXPECT_EQ(session.waitForExit(), ExitStatus::signalled(fault)) << nameOf(fault) << "\n" << session.describe();
    EXPECT_TRUE(session.modesUnchanged()) << nameOf(fault);
  }
}

}  // namespace
}  // namespace e2e
