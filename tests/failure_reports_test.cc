// The ways a run at the terminal ends early: a break at an entry and a
// failure of the calculation. Each shows its report where the dialogue
// stood, asks for one key, ends with its own exit status and gives the
// terminal back as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

// Long enough for the program's pause before it takes the closing key, so
// that the key typed next is not discarded as type-ahead.
constexpr milliseconds longerThanTheClosingPause{1000};

// The closing prompt waits for a key, and one key ends the program.
void answerClosingPrompt(PtySession& session, ExitStatus expected) {
  ASSERT_EQ(session.waitForExit(longerThanTheClosingPause), std::nullopt) << "the program did not wait for a key\n"
                                                                          << session.describe();
  session.type("a");
  EXPECT_EQ(session.waitForExit(), expected) << session.describe();
  EXPECT_TRUE(session.modesUnchanged());
  EXPECT_TRUE(session.cursorVisible());
}

struct BreakCase {
  const char* name;
  std::function<void(PtySession&)> press;
};

void PrintTo(const BreakCase& breakCase, std::ostream* out) { *out << breakCase.name; }

const BreakCase breakCases[] = {
    {"CtrlC", [](PtySession& session) { session.type("\x03"); }},
    {"Sigint", [](PtySession& session) { session.sendSignal(SIGINT); }},
};

class BreakReportTest : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakReportTest, AfterTypingTwelveAtTheXPrompt) {
  PtySession session{powermodCommand()};
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("12");
  ASSERT_TRUE(session.waitForCursor(baseEntryRow, baseEntryColumn + 2));
  GetParam().press(session);
  ASSERT_TRUE(session.waitForText(baseEntryRow + 1, closingPrompt));
  EXPECT_EQ(session.rowText(baseEntryRow), basePrompt + "12*Break*");
  EXPECT_EQ(session.rowText(baseEntryRow + 1), closingPrompt);
  EXPECT_EQ(session.rowText(baseEntryRow + 2), "");
  answerClosingPrompt(session, ExitStatus::exited(130));
}

INSTANTIATE_TEST_SUITE_P(Keys, BreakReportTest, testing::ValuesIn(breakCases),
                         [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  const char* base;
  const char* exponent;
  int lastDialogueRow;  // the dialogue row that the report follows
  std::string lastDialogueText;
  int reportRow;
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

const FailureCase failureCases[] = {
    // The logarithm of the estimate fails before the estimate line.
    {"BaseZero", "0", "5", exponentEntryRow, exponentPrompt + "5", 7},
    // The bit count of q fails after the estimate line and its empty line.
    {"ExponentZero", "5", "0", 8, " cifre di 5  ^  0 : 1", 11},
};

class FailureReportTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureReportTest, IllegalFunctionCallThenTheClosingPrompt) {
  const FailureCase& failure = GetParam();
  PtySession session{powermodCommand()};
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type(std::string(failure.base) + "\r");
  ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  session.type(std::string(failure.exponent) + "\r");
  ASSERT_TRUE(session.waitForText(failure.reportRow + 2, closingPrompt));

  EXPECT_EQ(session.rowText(failure.lastDialogueRow), failure.lastDialogueText);
  for (int row = failure.lastDialogueRow + 1; row < failure.reportRow; ++row) {
    EXPECT_EQ(session.rowText(row), "") << "row " << row;
  }
  const std::string report = session.rowText(failure.reportRow);
  EXPECT_TRUE(std::regex_match(report, std::regex(reportPattern("Illegal function call")))) << report;
  EXPECT_EQ(session.rowText(failure.reportRow + 1), "");
  EXPECT_EQ(session.rowText(failure.reportRow + 2), closingPrompt);
  for (int row = failure.reportRow + 3; row <= 25; ++row) {
    EXPECT_EQ(session.rowText(row), "") << "row " << row;
  }
  answerClosingPrompt(session, ExitStatus::exited(5));
}

INSTANTIATE_TEST_SUITE_P(Operands, FailureReportTest, testing::ValuesIn(failureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A SIGFPE sent from outside is a signal like any other, not a failure of
// the calculation: no report, no closing prompt, the default end. (The
// shell in front forbids the core file of that default.)
TEST(OutsideSigfpeTest, EndsTheProgramAsTheSignalDoesWithoutAReport) {
  PtySession session{{"/bin/sh", "-c", std::string("ulimit -c 0; exec '") + POWERMOD_PATH + "'"}};
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.sendSignal(SIGFPE);
  EXPECT_EQ(session.waitForExit(), ExitStatus::signalled(SIGFPE)) << session.describe();
  for (int row = baseEntryRow + 1; row <= 25; ++row) {
    EXPECT_EQ(session.rowText(row), "") << "row " << row << "\n" << session.describe();
  }
}

// `powermod > file` at a terminal: the keys come from the terminal, the
// screen's text goes to the file, and a failure writes its report there and
// ends at once. The closing prompt waits only where the screen is drawn.
TEST(RedirectedOutputAtATerminalTest, AFailureEndsWithoutTheClosingPrompt) {
  const std::string transcript = testing::TempDir() + "powermod_failure_transcript.txt";
  PtySession session{{"/bin/sh", "-c", std::string("exec '") + POWERMOD_PATH + "' > '" + transcript + "'"}};
  session.type("0\r5\r");
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(5)) << session.describe();
  EXPECT_TRUE(session.modesUnchanged());
  std::ifstream file(transcript, std::ios::binary);
  const std::string output{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(std::regex_search(output, std::regex(reportPattern("Illegal function call") + "\r\n$"))) << output;
  EXPECT_EQ(output.find(closingPrompt), std::string::npos) << output;
  std::remove(transcript.c_str());
}

}  // namespace
}  // namespace e2e
