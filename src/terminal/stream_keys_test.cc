/*
 * Sends bytes through pipes and compares the keys that come out with the expected ones, covering
 * line ends, repeated end of input, long input and SIGINT. The tests run in one thread, so each
 * sends its bytes, and closes the write end where it reads to the end, before it asks for keys
 * with a wait.
 */
#include "terminal/stream_keys.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "terminal/testing/pipe_input.h"

namespace terminal {
namespace {

using console::KeyEvent;
using console::Wait;

// A redirected input: the read end of a pipe.
class StreamKeysTest : public fixtures::PipeInput {};

// The characters up to the end of the input.
std::string charactersOf(StreamKeySource& keys) {
  // Waits without limit, so the write end must be closed by now. A break or redraw among the keys
  // fails the expectation on the kind.
  std::string characters;
  for (std::optional<KeyEvent> key = keys.next(Wait::untilEvent); key != KeyEvent::endOfInput();
       key = keys.next(Wait::untilEvent)) {
    EXPECT_EQ(key->kind, KeyEvent::Kind::character);
    characters += static_cast<char>(key->code);
  }
  return characters;
}

TEST_F(StreamKeysTest, LinesEndAtCrAtLfOrAtCrLfEachOneEnter) {
  struct LineCase {
    std::string input, keys;
  };
  const LineCase cases[] = {
      {"12\r", "12\r"},
      {"12\n", "12\r"},
      {"12\r\n34\n", "12\r34\r"},
      {"\r\r\n\n", "\r\r\r"},  // CR, CR LF, LF: three lines
      {"\n\r", "\r\r"},
      {"a\x1b[A\x7f", "a\x1b[A\x7f"},  // no escape decoding
      {"", ""},
  };
  for (const LineCase& c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
    // With the last write end closed, the read after the final byte returns 0, which the source
    // reports as endOfInput; for the empty input that is the very first read.
    close(fds[1]);
    Terminal terminal(fds[0], output());
    StreamKeySource keys(terminal);
    EXPECT_EQ(charactersOf(keys), c.keys) << testing::PrintToString(c.input);
    close(fds[0]);
  }
}

TEST_F(StreamKeysTest, ALfInTheNextReadAfterACrIsStillSwallowed) {
  Terminal terminal(input(), output());
  StreamKeySource keys(terminal);
  send("1\r");
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('1'));
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('\r'));
  // The CR was handed out as Enter without waiting to see what follows it; only the source's flag
  // remembers that a LF may still belong to it.
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);  // nothing waiting yet
  send("\n2");
  endInput();
  EXPECT_EQ(charactersOf(keys), "2");
}

TEST_F(StreamKeysTest, TheEndOfTheInputIsReportedAgainAndAgain) {
  Terminal terminal(input(), output());
  StreamKeySource keys(terminal);
  endInput();
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::endOfInput());
  // The end is remembered and answered before any wait, so even Wait::never gets endOfInput here
  // and not nullopt.
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::endOfInput());
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::endOfInput());
}

TEST_F(StreamKeysTest, ALongInputIsReadInBlocksWithNothingLost) {
  std::string text;
  // 3000 lines of 3 bytes make 9000 bytes, more than the 4096 that one readInput can return.
  for (int i = 0; i < 3000; ++i) text += std::to_string(i % 10) + "\r\n";
  Terminal terminal(input(), output());
  StreamKeySource keys(terminal);
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += std::to_string(i % 10) + "\r";
  // Written piece by piece while being read, so a CR LF falls across blocks.
  std::string got;
  for (std::size_t at = 0; at < text.size(); at += 4095) {
    send(text.substr(at, 4095));
    while (std::optional<KeyEvent> key = keys.next(Wait::never)) got += static_cast<char>(key->code);
  }
  endInput();
  got += charactersOf(keys);
  EXPECT_EQ(got, expected);
}

TEST_F(StreamKeysTest, SigintIsABreakKey) {
  Terminal terminal(input(), output());
  // Must come before the raise: without the handler, SIGINT would end the test process.
  ASSERT_TRUE(terminal.enter());  // a pipe: only the signal handlers
  StreamKeySource keys(terminal);
  send("5");
  raise(SIGINT);
  // The 5 was sent first, but next() looks at the break flag before it reads any bytes, so the
  // break overtakes it.
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::breakKey());
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character('5'));
  terminal.restore();
}

}  // namespace
}  // namespace terminal
