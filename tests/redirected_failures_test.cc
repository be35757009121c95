// The failures a script's input can reach: each report stands right where
// the dialogue stopped, the exit status is the failure's number, and with
// redirected input and output no closing prompt is shown or waited for.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "powermod_dialogue.h"
#include "redirected_run.h"

namespace e2e {
namespace {

const std::string longBase(227, '1');
const std::string passingBase(226, '1');

struct RedirectedFailure {
  const char* name;
  std::string input;
  std::vector<std::string> before;  // the last lines of the dialogue, ahead of the report
  std::string message;              // the report's message; "" when no report is expected
  int status;
};

void PrintTo(const RedirectedFailure& failure, std::ostream* out) { *out << failure.name; }

const RedirectedFailure failures[] = {
    {"BaseZero", "0\n5\n", {basePrompt + "0", "", exponentPrompt + "5"}, "Illegal function call", 5},
    {"ExponentZero",
     "5\n0\n",
     {exponentPrompt + "0", "", " cifre di 5  ^  0 : 1 ", "", ""},
     "Illegal function call",
     5},
    {"BaseBeyondTheDoubleRange", "1E400\n", {basePrompt + "1E400"}, "Overflow", 6},
    {"ExponentBeyondTheDoubleRange", "5\n1E400\n", {basePrompt + "5", "", exponentPrompt + "1E400"}, "Overflow", 6},
    {"IntegerMarkOutOfRange", "70000%\n", {basePrompt + "70000%"}, "Type mismatch", 13},
    {"EstimateBeyondTheDoubleRange", "100\n1E308\n", {exponentPrompt + "1E308"}, "Overflow", 6},
    {"BaseOfTwoHundredTwentySevenCharacters",
     longBase + "\n5\n",
     {"", basePrompt + longBase},
     "Out of string space",
     14},
    {"InputEndsAtTheXEntry", "", {titleLine, "", basePrompt}, "Input past end of file", 62},
    {"InputEndsAtTheQEntry", "2\n", {basePrompt + "2", "", exponentPrompt}, "Input past end of file", 62},
    {"InputEndsAtTheRepeatAnswer",
     "2\n10\n\n",
     {"", repeatQuestion, "", endQuestion, "", " ? "},
     "Input past end of file",
     62},
    // The wait between groups takes the end of the input as the normal end.
    {"InputEndsWhileTheGroupsWait",
     "2\n100\n123\n",
     {"? 123", "", std::string(31, ' ') + "2 ^ 100 =", "", "     126 "},
     "",
     0},
};

class RedirectedFailureTest : public testing::TestWithParam<std::tuple<RedirectedFailure, InputSource>> {};

TEST_P(RedirectedFailureTest, ReportInItsPlaceAndItsExitStatus) {
  const auto& [failure, source] = GetParam();
  const RedirectedResult result = runRedirected(powermodCommand(), failure.input, RedirectedOptions{.input = source});
  ASSERT_FALSE(result.timedOut) << result.output;
  EXPECT_EQ(result.status, ExitStatus::exited(failure.status));
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output.find(closingPrompt), std::string::npos);

  std::vector<std::string> lines = outputLines(result.output);
  if (!failure.message.empty()) {
    ASSERT_GE(lines.size(), 2u) << result.output;
    EXPECT_EQ(lines.back(), "") << "the report ends with a line end";
    const std::string report = lines[lines.size() - 2];
    EXPECT_TRUE(std::regex_match(report, std::regex(reportPattern(failure.message)))) << report;
    lines.resize(lines.size() - 2);
  }
  ASSERT_GE(lines.size(), failure.before.size()) << result.output;
  const std::vector<std::string> tail(lines.end() - failure.before.size(), lines.end());
  EXPECT_EQ(tail, failure.before) << "the whole output:\n" << result.output;
}

INSTANTIATE_TEST_SUITE_P(Inputs, RedirectedFailureTest,
                         testing::Combine(testing::ValuesIn(failures),
                                          testing::Values(InputSource::file, InputSource::pipe)),
                         [](const testing::TestParamInfo<std::tuple<RedirectedFailure, InputSource>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == InputSource::file ? "_file" : "_pipe");
                         });

// One character less than the failing x fits the text store: the dialogue
// goes on to the estimate and to the end of the cycle.
TEST(RedirectedTextStoreTest, BaseOfTwoHundredTwentySixCharactersPasses) {
  const RedirectedResult result = runRedirected(powermodCommand(), passingBase + "\n1\n\n\n");
  EXPECT_EQ(result.status, ExitStatus::exited(0));
  const std::vector<std::string> lines = outputLines(result.output);
  // The x line is longer than 80 columns, so the line end after it first
  // starts a new line: two empty lines follow it instead of one.
  const std::vector<std::string> entry = {
      basePrompt + passingBase, "", "", exponentPrompt + "1", "", " cifre di 1.111111111111111D+225  ^  1 : 226 "};
  EXPECT_NE(std::search(lines.begin(), lines.end(), entry.begin(), entry.end()), lines.end()) << result.output;
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[lines.size() - 2], " ? ");
}

}  // namespace
}  // namespace e2e
