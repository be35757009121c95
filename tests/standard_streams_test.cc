// Standard streams that are closed or fail: a closed or unreadable input is
// told on standard error at once; every write error on the output ends the
// program with a message naming the error and a failure status, so no
// digit is lost without a word; a pipe whose reader is gone ends it through
// SIGPIPE, or with the message when SIGPIPE is ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "powermod_dialogue.h"
#include "redirected_run.h"

namespace e2e {
namespace {

// A whole dialogue: 2^10 shown at once, then the end.
const std::string wholeDialogue = "2\n10\n\n\n";
// One whose output is larger than a pipe holds, so that it fails after
// the first write has been taken.
const std::string longDialogue = "2\n46506\n\n\n";

struct StreamCase {
  const char* name;
  std::vector<std::string> arguments;
  RedirectedOptions options;
  std::string input;
  ExitStatus status;
  std::string errors;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

const StreamCase streamCases[] = {
    {"InputClosed",
     {},
     {.input = InputSource::closed},
     "",
     ExitStatus::exited(1),
     "powermod: standard input: Bad file descriptor\n"},
    {"InputADirectory",
     {},
     {.input = InputSource::directory},
     "",
     ExitStatus::exited(1),
     "powermod: standard input: Is a directory\n"},
    {"OutputClosed",
     {},
     {.output = OutputTarget::closed},
     wholeDialogue,
     ExitStatus::exited(1),
     "powermod: standard output: Bad file descriptor\n"},
    {"OutputFull",
     {},
     {.output = OutputTarget::deviceFull},
     wholeDialogue,
     ExitStatus::exited(1),
     "powermod: standard output: No space left on device\n"},
    {"OutputFullAtALongResult",
     {},
     {.output = OutputTarget::deviceFull},
     longDialogue,
     ExitStatus::exited(1),
     "powermod: standard output: No space left on device\n"},
    {"OutputFullFromAPipe",
     {},
     {.input = InputSource::pipe, .output = OutputTarget::deviceFull},
     wholeDialogue,
     ExitStatus::exited(1),
     "powermod: standard output: No space left on device\n"},
    {"OutputReaderGone", {}, {.output = OutputTarget::readerGone}, wholeDialogue, ExitStatus::signalled(SIGPIPE), ""},
    {"OutputReaderGoneWithSigpipeIgnored",
     {},
     {.output = OutputTarget::readerGone, .ignoredSignals = {SIGPIPE}},
     wholeDialogue,
     ExitStatus::exited(1),
     "powermod: standard output: Broken pipe\n"},
    // Nowhere to tell it: the status alone says it.
    {"OutputAndErrorsClosed",
     {},
     {.output = OutputTarget::closed, .errorsClosed = true},
     wholeDialogue,
     ExitStatus::exited(1),
     ""},
    {"InputClosedAndOutputFull",
     {},
     {.input = InputSource::closed, .output = OutputTarget::deviceFull},
     "",
     ExitStatus::exited(1),
     "powermod: standard input: Bad file descriptor\n"},
    // A usage error keeps its status when there is nowhere to tell it.
    {"UsageErrorWithErrorsClosed", {"-x"}, {.errorsClosed = true}, "", ExitStatus::exited(2), ""},
    // The options check their output too.
    {"HelpToAFullDevice",
     {"--help"},
     {.output = OutputTarget::deviceFull},
     "",
     ExitStatus::exited(1),
     "powermod: standard output: No space left on device\n"},
};

class StandardStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(StandardStreamTest, MessageOnStandardErrorAndAFailureStatusAtOnce) {
  const StreamCase& c = GetParam();
  std::vector<std::string> command = powermodCommand();
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  const RedirectedResult result = runRedirected(command, c.input, c.options);
  ASSERT_FALSE(result.timedOut) << "the program hung";
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Streams, StandardStreamTest, testing::ValuesIn(streamCases),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// A closed standard error must not be taken for the program's own use: a
// dialogue runs as ever, and nothing of it goes astray.
TEST(StandardStreamTest, AClosedStandardErrorLeavesTheDialogueWhole) {
  const RedirectedResult closed =
      runRedirected(powermodCommand(), wholeDialogue, RedirectedOptions{.errorsClosed = true});
  const RedirectedResult open = runRedirected(powermodCommand(), wholeDialogue);
  EXPECT_EQ(closed.status, ExitStatus::exited(0));
  EXPECT_EQ(withoutTimes(closed.output), withoutTimes(open.output));
  EXPECT_NE(closed.output.find("1024"), std::string::npos) << closed.output;
}

// An event-loop parent's non-blocking pipe that fills up (six results of
// 14,000 digits are more than a pipe holds): EAGAIN is a wait for the
// reader, never a write error, and nothing is lost.
TEST(StandardStreamTest, ANonBlockingOutputThatFillsUpLosesNothing) {
  std::string cycles;
  for (int cycle = 0; cycle < 6; ++cycle) cycles += "2\n46506\n\ns\n";
  cycles += "2\n10\n\n\n";
  const RedirectedResult blocking = runRedirected(powermodCommand(), cycles);
  const RedirectedResult nonBlocking =
      runRedirected(powermodCommand(), cycles,
                    RedirectedOptions{.nonBlockingOutputs = true, .readerPause = std::chrono::milliseconds(300)});
  ASSERT_GT(blocking.output.size(), 65536u);
  EXPECT_EQ(nonBlocking.status, ExitStatus::exited(0));
  EXPECT_EQ(nonBlocking.errors, "");
  EXPECT_EQ(withoutTimes(nonBlocking.output), withoutTimes(blocking.output));
}

// The last input line needs no line end; the end of the input after it is
// a true end of file, which keeps its failure report.
TEST(StandardStreamTest, TheEndOfTheInputIsNoStreamError) {
  const RedirectedResult result = runRedirected(powermodCommand(), "2\n10");
  EXPECT_EQ(result.status, ExitStatus::exited(62));
  EXPECT_EQ(result.errors, "");
  EXPECT_NE(result.output.find(exponentPrompt + "10\r\n"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace e2e
