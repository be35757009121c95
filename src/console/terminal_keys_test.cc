/*
 * Checks how raw input bytes and SIGINT become key events. Each test builds a Terminal on the
 * fixture's descriptors and a key source on that, writes bytes, then compares what next() returns.
 * next(false) gives nullopt when no key is ready, while next(true) is used where a key or the end
 * of input is due.
 */
#include "console/terminal_keys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace console {
namespace {

using namespace std::chrono_literals;

// The key source over a pipe standing in for the terminal's input.
class TerminalKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    output_ = open("/dev/null", O_WRONLY);
  }
  void TearDown() override {
    close(fds_[0]);
    // hangUp leaves -1 here, so the write end is not closed twice.
    if (fds_[1] >= 0) close(fds_[1]);
    close(output_);
  }
  // Written in full before the test reads, so the bytes must fit in the pipe's buffer.
  void type(const std::string& bytes) { ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void hangUp() {
    // With the only write end closed, a read reports the end once the buffered bytes are used up.
    close(fds_[1]);
    fds_[1] = -1;
  }
  int input() const { return fds_[0]; }
  int output() const { return output_; }

 private:
  int fds_[2] = {-1, -1};
  int output_ = -1;
};

constexpr KeyEvent breakKey{KeyEvent::Kind::breakKey, 0};
constexpr KeyEvent endOfInput{KeyEvent::Kind::endOfInput, 0};

TEST_F(TerminalKeysTest, KeysTypedAheadWaitInOrder) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  // A plain letter, the cursor-up sequence and a two-byte UTF-8 letter that is 0x8A in code page
  // 437.
  type("a\x1b[A\xc3\xa8");
  EXPECT_EQ(keys.next(false), KeyEvent::character('a'));
  EXPECT_EQ(keys.next(false), KeyEvent::scan(72));
  EXPECT_EQ(keys.next(false), KeyEvent::character(0x8A));
  EXPECT_EQ(keys.next(false), std::nullopt);
}

// A sequence that arrives in two reads is still one key.
TEST_F(TerminalKeysTest, ASequenceSplitAcrossReadsIsOneKey) {
  Terminal terminal(input(), output());
  // The long pause keeps a slow test run from taking the unfinished sequence for a lone Esc.
  TerminalKeySource keys(terminal, 10s);
  type("\x1b[1;");
  EXPECT_EQ(keys.next(false), std::nullopt);
  type("5D");
  EXPECT_EQ(keys.next(false), KeyEvent::scan(115));
}

TEST_F(TerminalKeysTest, ALoneEscIsTheEscKeyAfterThePause) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal, 20ms);
  type("\x1b");
  EXPECT_EQ(keys.next(true), KeyEvent::character(27));
}

TEST_F(TerminalKeysTest, DiscardDropsWhatWasTypedAhead) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  type("abc");
  EXPECT_EQ(keys.next(false), KeyEvent::character('a'));
  // The b and c are still waiting at this point.
  keys.discardTypeAhead();
  EXPECT_EQ(keys.next(false), std::nullopt);
}

TEST_F(TerminalKeysTest, AnInputThatEndsReportsItsEndEachTime) {
  Terminal terminal(input(), output());
  TerminalKeySource keys(terminal);
  type("x");
  hangUp();
  EXPECT_EQ(keys.next(true), KeyEvent::character('x'));
  EXPECT_EQ(keys.next(true), endOfInput);
  EXPECT_EQ(keys.next(false), endOfInput);
}

// SIGINT is Ctrl+Break, behind the keys that came before it.
TEST_F(TerminalKeysTest, SigintIsABreakKeyInItsPlace) {
  Terminal terminal(input(), output());
  // Must come before raise(), since SIGINT's default action would end the test process.
  ASSERT_TRUE(terminal.enter());  // a pipe: only the signal handlers
  TerminalKeySource keys(terminal);
  type("ab");
  raise(SIGINT);
  EXPECT_EQ(keys.next(true), KeyEvent::character('a'));
  EXPECT_EQ(keys.next(true), KeyEvent::character('b'));
  EXPECT_EQ(keys.next(true), breakKey);
  // One signal gives one break key, not a lasting state.
  EXPECT_EQ(keys.next(false), std::nullopt);
  raise(SIGINT);
  EXPECT_EQ(keys.next(true), breakKey);  // wakes a wait
  terminal.restore();
}

}  // namespace
}  // namespace console
