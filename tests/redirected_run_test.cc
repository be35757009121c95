/*
 * Small shell scripts and cat are run through runRedirected to test the runner itself. Scripts
 * that inspect their own descriptors report on a stream their case leaves open, so the captured
 * text shows how the program was set up. Other tests check how it ended: by exit code, by signal
 * or by the timeout.
 */
#include "redirected_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

namespace e2e {
namespace {

RedirectedResult shell(const std::string& script, std::string_view input = "", RedirectedOptions options = {}) {
  return runRedirected({"/bin/sh", "-c", script}, input, options);
}

TEST(RedirectedRunTest, OutputAndErrorsAreCapturedApart) {
  const RedirectedResult result = shell("printf 'a\\r\\nb'; printf err >&2; exit 4");
  EXPECT_EQ(result.output, "a\r\nb");
  EXPECT_EQ(result.errors, "err");
  EXPECT_EQ(result.status, ExitStatus::exited(4));
  EXPECT_FALSE(result.timedOut);
}

class RedirectedInputTest : public testing::TestWithParam<InputSource> {};

TEST_P(RedirectedInputTest, InputArrivesByteForByte) {
  // The length is given because the bytes include a NUL; without it the string would stop after
  // the 7 bytes before it.
  std::string input("2\r\n100\n\0\xff", 9);
  input += std::string(200000, 'x');  // more than a pipe holds at once
  const RedirectedResult result = runRedirected({"/bin/cat"}, input, RedirectedOptions{.input = GetParam()});
  EXPECT_EQ(result.status, ExitStatus::exited(0));
  // EXPECT_TRUE keeps a mismatch from printing both strings of 200009 bytes.
  EXPECT_TRUE(result.output == input) << "output of " << result.output.size() << " bytes";
}

TEST_P(RedirectedInputTest, NoTerminalAnywhere) {
  // A failed redirection on `:` can end a POSIX shell, so /dev/tty is opened in a subshell, whose
  // failure leads on to the else branch.
  const RedirectedResult result = shell(
      "if [ -t 0 ] || [ -t 1 ] || [ -t 2 ]; then echo tty;"
      " elif (: </dev/tty) 2>/dev/null; then echo controlling; else echo none; fi",
      "", RedirectedOptions{.input = GetParam()});
  EXPECT_EQ(result.output, "none\n");
}

TEST_P(RedirectedInputTest, InputUnreadByTheProgram) {
  const RedirectedResult result = shell("exit 0", std::string(200000, 'x'), RedirectedOptions{.input = GetParam()});
  EXPECT_EQ(result.status, ExitStatus::exited(0));
}

INSTANTIATE_TEST_SUITE_P(FromFileAndPipe, RedirectedInputTest, testing::Values(InputSource::file, InputSource::pipe),
                         [](const testing::TestParamInfo<InputSource>& info) {
                           return info.param == InputSource::file ? "file" : "pipe";
                         });

TEST(RedirectedRunTest, InputKinds) {
  EXPECT_EQ(shell("[ -f /dev/stdin ] && echo file").output, "file\n");
  EXPECT_EQ(shell("[ -p /dev/stdin ] && echo pipe", "", {.input = InputSource::pipe}).output, "pipe\n");
}

TEST(RedirectedRunTest, ClosedAndUnusualStreams) {
  struct StreamCase {
    const char* name;
    RedirectedOptions options;
    std::string script;
    std::string output, errors;
  };
  // Duplicating a descriptor onto 3 fails when it is closed, which tells open from closed. The
  // "errors closed" script must not add 2>/dev/null, since that would open the very descriptor it
  // asks about.
  const StreamCase cases[] = {
      {"input closed",
       {.input = InputSource::closed},
       "if (: 3<&0) 2>/dev/null; then echo open; else echo closed; fi",
       "closed\n",
       ""},
      {"input a directory",
       {.input = InputSource::directory},
       "[ -d /dev/stdin ] && echo directory",
       "directory\n",
       ""},
      {"output closed",
       {.output = OutputTarget::closed},
       "if (: 3>&1) 2>/dev/null; then echo open >&2; else echo closed >&2; fi",
       "",
       "closed\n"},
      {"output /dev/full",
       {.output = OutputTarget::deviceFull},
       "[ -c /dev/stdout ] && { printf x || echo failed >&2; }",
       "",
       "failed\n"},
      {"errors closed", {.errorsClosed = true}, "if (: 3>&2); then echo open; else echo closed; fi", "closed\n", ""},
      {"signal ignored", {.ignoredSignals = {SIGPIPE}}, "kill -PIPE $$; echo alive", "alive\n", ""},
  };
  for (const StreamCase& c : cases) {
    const RedirectedResult result = shell(c.script, "", c.options);
    EXPECT_EQ(result.output, c.output) << c.name;
    // Only the end is compared because the shell may put its own message first, as when printf
    // fails on /dev/full. An empty expectation matches any text.
    EXPECT_TRUE(result.errors.ends_with(c.errors)) << c.name << ": " << result.errors;
  }
}

TEST(RedirectedRunTest, OutputWhoseReaderIsGone) {
  EXPECT_EQ(shell("echo x; echo still", "", {.output = OutputTarget::readerGone}).status,
            ExitStatus::signalled(SIGPIPE));
}

TEST(RedirectedRunTest, EndBySignal) { EXPECT_EQ(shell("kill -TERM $$").status, ExitStatus::signalled(SIGTERM)); }

TEST(RedirectedRunTest, TimeoutKillsTheProgram) {
  // exec puts sleep in the shell's own process, so the kill ends the sleeper itself and no child
  // is left holding the output pipe.
  const RedirectedResult result =
      shell("printf started; exec sleep 30", "", {.timeout = std::chrono::milliseconds{300}});
  EXPECT_TRUE(result.timedOut);
  EXPECT_EQ(result.status, ExitStatus::signalled(SIGKILL));
  EXPECT_EQ(result.output, "started");
}

}  // namespace
}  // namespace e2e
