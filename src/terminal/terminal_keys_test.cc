#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "terminal/testing/pipe_input.h"

namespace terminal {
namespace {

using console::KeyEvent;
namespace scan = console::scan;
using console::Wait;

using namespace std::chrono_literals;

// The key source over a pipe standing in for the terminal's input.
class TerminalKeysTest : public fixtures::PipeInput {};

TEST_F(TerminalKeysTest, KeysTypedAheadWaitInOrder) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  send("a\x1b[A\xc3\xa8");
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('a'));
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::scan(scan::up));
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character(0x8A));
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
}

// A sequence that arrives in two reads is still one key.
TEST_F(TerminalKeysTest, ASequenceSplitAcrossReadsIsOneKey) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal, Charset::utf8, 10s);
  send("\x1b[1;");
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
  send("5D");
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::scan(scan::ctrlLeft));
}

TEST_F(TerminalKeysTest, ALoneEscIsTheEscKeyAfterThePause) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal, Charset::utf8, 20ms);
  send("\x1b");
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character(27));
}

TEST_F(TerminalKeysTest, DiscardDropsWhatWasTypedAhead) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  send("abc");
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('a'));
  keys.discardTypeAhead();
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
}

TEST_F(TerminalKeysTest, AnInputThatEndsReportsItsEndEachTime) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  send("x");
  endInput();
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character('x'));
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::endOfInput());
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::endOfInput());
}

// SIGINT is Ctrl+Break, behind the keys that came before it.
TEST_F(TerminalKeysTest, SigintIsABreakKeyInItsPlace) {
  Terminal terminal(input(), output());
  ASSERT_TRUE(terminal.enter());  // a pipe: only the signal handlers
  TerminalKeySource keys(terminal);
  send("ab");
  raise(SIGINT);
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character('a'));
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character('b'));
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::breakKey());
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
  raise(SIGINT);
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::breakKey());  // wakes a wait
  terminal.restore();
}

// An Esc still waiting for its pause was typed before the break that comes
// in: it is the Esc key, and it comes first.
TEST_F(TerminalKeysTest, AnEscWaitingForItsPauseComesBeforeABreak) {
  Terminal terminal(input(), output());
  ASSERT_TRUE(terminal.enter());  // a pipe: only the signal handlers
  TerminalKeySource keys(terminal, Charset::utf8, 10s);
  send("\x1b");
  raise(SIGINT);
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character(27));
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::breakKey());
  terminal.restore();
}

// The answer to a question is taken apart from the keys typed around it,
// which keep their order; an answer that comes after the wait is still no
// key, and questions may be asked again once it has come.
TEST_F(TerminalKeysTest, ACursorReportComesApartFromTheKeysAroundIt) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  EXPECT_TRUE(keys.mayAsk());
  send("a\x1b[12;3Rb");
  EXPECT_EQ(keys.awaitReport(1000ms), (CursorPosition{12, 3}));
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('a'));
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('b'));

  EXPECT_EQ(keys.awaitReport(20ms), std::nullopt);
  EXPECT_FALSE(keys.mayAsk());
  send("c\x1b[5;1R");
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('c'));
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
  EXPECT_TRUE(keys.mayAsk());
  send("\x1b[1;2R");
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::scan(scan::shiftF1 + 2)) << "no question: Shift+F3";
  EXPECT_EQ(keys.awaitReport(20ms), std::nullopt) << "the late answer is not the next question's";
}

// The pause waits on the terminal: the keys typed meanwhile are in the
// queue after it, and an input that has ended still pauses the whole time.
TEST_F(TerminalKeysTest, APauseTakesTheKeysTypedMeanwhile) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  send("a");
  const auto start = std::chrono::steady_clock::now();
  keys.pause(30ms);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('a'));
  endInput();
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::endOfInput());
  const auto ended = std::chrono::steady_clock::now();
  keys.pause(30ms);
  EXPECT_GE(std::chrono::steady_clock::now() - ended, 30ms);
}

}  // namespace
}  // namespace terminal
