#include "console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

using Request = CommandLine::Request;

struct CommandLineCase {
  std::vector<std::string_view> arguments;
  Request request;
  std::string answerStart;
};

TEST(CommandLineTest, OptionsAnswerAndEveryOtherArgumentIsAUsageError) {
  const CommandLineCase cases[] = {
      {{}, Request::dialogue, ""},
      {{"--help"}, Request::help, "Usage: powermod [--help | --version]\n"},
      {{"--version"}, Request::version, "powermod " POWERMOD_VERSION "\n"},
      {{"--help", "x"}, Request::help, "Usage: powermod"},  // the first answers
      {{"--version", "--help"}, Request::version, "powermod "},
      {{"-h"}, Request::usageError, "powermod: unrecognized option '-h'\n"},
      {{"--hel"}, Request::usageError, "powermod: unrecognized option '--hel'\n"},
      {{"--"}, Request::usageError, "powermod: unrecognized option '--'\n"},
      {{"2"}, Request::usageError, "powermod: unexpected operand '2'\n"},
      {{"-"}, Request::usageError, "powermod: unexpected operand '-'\n"},
      {{""}, Request::usageError, "powermod: unexpected operand ''\n"},
      {{"2", "--help"}, Request::usageError, "powermod: unexpected operand '2'\n"},
  };
  for (const CommandLineCase& c : cases) {
    const CommandLine line = readCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request) << testing::PrintToString(c.arguments);
    EXPECT_TRUE(line.answer.starts_with(c.answerStart)) << line.answer;
    EXPECT_EQ(line.answer.empty(), c.request == Request::dialogue);
  }
}

TEST(CommandLineTest, AUsageErrorIsOneLineAndTheHint) {
  EXPECT_EQ(readCommandLine({"-x"}).answer,
            "powermod: unrecognized option '-x'\nTry 'powermod --help' for more information.\n");
}

// A terminal would act on them: ESC recolours, CR and BS overwrite.
TEST(CommandLineTest, ControlBytesOfAnArgumentAreShownEscaped) {
  const auto firstLine = [](std::string_view argument) {
    const std::string answer = readCommandLine({argument}).answer;
    return answer.substr(0, answer.find('\n'));
  };
  EXPECT_EQ(firstLine("\x1b[31m"), "powermod: unexpected operand '\\033[31m'");
  EXPECT_EQ(firstLine(std::string_view("-\r\b\x7f\0\x1f\\\xc3\xa8", 9)),
            "powermod: unrecognized option '-\\015\\010\\177\\000\\037\\\xc3\xa8'");
  EXPECT_EQ(firstLine("1 2"), "powermod: unexpected operand '1 2'");  // a blank is shown as it is
}

TEST(CommandLineTest, TheHelpSaysThereAreNoOperandsAndWhereTheManualIs) {
  const std::string help = readCommandLine({"--help"}).answer;
  EXPECT_NE(help.find("takes no operands"), std::string::npos) << help;
  EXPECT_NE(help.find("man powermod"), std::string::npos) << help;
}

}  // namespace
}  // namespace console
