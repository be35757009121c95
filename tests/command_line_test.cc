// The command line: --help and --version answer on standard output with
// status 0, any other argument is a one-line message and the usage hint on
// standard error with status 2, and none of them starts the dialogue (which
// would read the input given here and write its title).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "powermod_dialogue.h"
#include "redirected_run.h"

namespace e2e {
namespace {

const std::string usageHint = "Try 'powermod --help' for more information.\n";

struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string outputPattern;
  std::string errors;
  int status;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

const OptionCase optionCases[] = {
    {"Help",
     {"--help"},
     "Usage: powermod \\[--help \\| --version\\]\n(.|\n)*takes no operands(.|\n)*man powermod\n",
     "",
     0},
    {"Version", {"--version"}, "powermod [0-9]+\\.[0-9]+(\\.[0-9]+)*\n", "", 0},
    {"HelpFirst", {"--help", "--version"}, "Usage: (.|\n)*", "", 0},
    {"ShortOption", {"-h"}, "", "powermod: unrecognized option '-h'\n" + usageHint, 2},
    {"MistypedOption", {"--verison"}, "", "powermod: unrecognized option '--verison'\n" + usageHint, 2},
    {"Operand", {"2"}, "", "powermod: unexpected operand '2'\n" + usageHint, 2},
    {"OperandBeforeHelp", {"100", "--help"}, "", "powermod: unexpected operand '100'\n" + usageHint, 2},
};

class CommandLineTest : public testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineTest, AnswersWithoutStartingTheDialogue) {
  const OptionCase& c = GetParam();
  std::vector<std::string> command = powermodCommand();
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  const RedirectedResult result = runRedirected(command, "2\n10\n\n\n");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, ExitStatus::exited(c.status));
  EXPECT_TRUE(std::regex_match(result.output, std::regex(c.outputPattern))) << result.output;
  EXPECT_EQ(result.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest, testing::ValuesIn(optionCases),
                         [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
