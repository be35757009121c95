// The command line: --help and --version (-h, -V) answer on standard output
// with status 0, an unknown option or a count of operands other than 0 and 2
// is a one-line message and the usage hint on standard error with status 2,
// and none of them starts the dialogue (which would read the input given
// here and write its title). The one-line form has its own tests.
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
    {"Help", {"--help"}, "Usage: powermod \\[X Q\\]\n(.|\n)*Without operands(.|\n)*man powermod\n", "", 0},
    {"ShortHelp", {"-h"}, "Usage: (.|\n)*", "", 0},
    {"Version", {"--version"}, "powermod [0-9]+\\.[0-9]+(\\.[0-9]+)*\n", "", 0},
    {"ShortVersion", {"-V"}, "powermod [0-9]+\\.[0-9]+(\\.[0-9]+)*\n", "", 0},
    {"HelpFirst", {"--help", "--version"}, "Usage: (.|\n)*", "", 0},
    {"HelpAfterOperands", {"2", "10", "--help"}, "Usage: (.|\n)*", "", 0},
    {"MistypedOption", {"--verison"}, "", "powermod: unrecognized option '--verison'\n" + usageHint, 2},
    {"NegativeOperandWithoutTheEndOfOptions", {"-5", "3"}, "", "powermod: unrecognized option '-5'\n" + usageHint, 2},
    {"OneOperand", {"2"}, "", "powermod: missing operand q after '2'\n" + usageHint, 2},
    {"ThreeOperands", {"2", "10", "100"}, "", "powermod: extra operand '100'\n" + usageHint, 2},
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
