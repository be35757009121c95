/*
 * Checks readCommandLine through the value it returns, with no console installed. One table covers
 * the choice of request and how each answer begins; the tests after it pin what a prefix cannot
 * show: the operands' exact text, a whole usage error, the escaping and phrases of the help.
 */
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

using Request = CommandLine::Request;

// An empty answerStart matches any answer, so it proves nothing by itself.
struct CommandLineCase {
  std::vector<std::string_view> arguments;
  Request request;
  std::string answerStart;
};

TEST(CommandLineTest, OptionsAnswerAndEveryOtherArgumentIsAUsageError) {
  const CommandLineCase cases[] = {
      {{}, Request::dialogue, ""},
      {{"--help"}, Request::help, "Usage: powermod [X Q]\n"},
      {{"-h"}, Request::help, "Usage: powermod"},
      {{"--version"}, Request::version, "powermod " POWERMOD_VERSION "\n"},
      {{"-V"}, Request::version, "powermod " POWERMOD_VERSION "\n"},
      {{"--help", "x"}, Request::help, "Usage: powermod"},  // the first answers
      {{"--version", "--help"}, Request::version, "powermod "},
      {{"2", "--help"}, Request::help, "Usage: powermod"},  // also after an operand
      {{"2", "3", "4", "-V"}, Request::version, "powermod "},
      {{"--hel"}, Request::usageError, "powermod: unrecognized option '--hel'\n"},
      {{"-hV"}, Request::usageError, "powermod: unrecognized option '-hV'\n"},
      {{"-x", "--help"}, Request::usageError, "powermod: unrecognized option '-x'\n"},
      {{"2", "-5"}, Request::usageError, "powermod: unrecognized option '-5'\n"},
      {{"--"}, Request::dialogue, ""},
      {{"2"}, Request::usageError, "powermod: missing operand q after '2'\n"},
      {{""}, Request::usageError, "powermod: missing operand q after ''\n"},
      {{"1", "2", "3"}, Request::usageError, "powermod: extra operand '3'\n"},
      {{"2", "10"}, Request::oneLine, ""},
      {{"-", "10"}, Request::oneLine, ""},  // a lone "-" is an operand
      {{"--", "-5", "3"}, Request::oneLine, ""},
      {{"--", "--help", "-V"}, Request::oneLine, ""},  // no option after "--"
  };
  for (const CommandLineCase& c : cases) {
    const CommandLine line = readCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request) << testing::PrintToString(c.arguments);
    EXPECT_TRUE(line.answer.starts_with(c.answerStart)) << line.answer;
    // Makes up for the empty prefixes: the dialogue and the one-line form must carry no answer,
    // the other requests must carry one.
    EXPECT_EQ(line.answer.empty(), c.request == Request::dialogue || c.request == Request::oneLine);
  }
}

// The blanks around 1E3 and its capital E must survive, as reading the command line neither trims
// nor converts an operand.
TEST(CommandLineTest, TheOneLineFormKeepsItsOperandsAsGiven) {
  const CommandLine line = readCommandLine({"--", "-5", " 1E3 "});
  EXPECT_EQ(line.base, "-5");
  EXPECT_EQ(line.exponent, " 1E3 ");
}

TEST(CommandLineTest, AUsageErrorIsOneLineAndTheHint) {
  EXPECT_EQ(readCommandLine({"-x"}).answer,
            "powermod: unrecognized option '-x'\nTry 'powermod --help' for more information.\n");
}

// A terminal would act on them: ESC recolours, CR and BS overwrite.
TEST(CommandLineTest, ControlBytesOfAnArgumentAreShownEscaped) {
  // Cuts the hint off. A line feed inside the argument could not end the line early, since it is
  // shown as \012.
  const auto firstLine = [](std::string_view argument) {
    const std::string answer = readCommandLine({argument}).answer;
    return answer.substr(0, answer.find('\n'));
  };
  EXPECT_EQ(firstLine("\x1b[31m"), "powermod: missing operand q after '\\033[31m'");
  // The length 9 is needed because the text holds a zero byte, at which a view made from the bare
  // literal would end. The leading "-" leads to the option message; the backslash and the two
  // bytes above 0x7F come through unchanged.
  EXPECT_EQ(firstLine(std::string_view("-\r\b\x7f\0\x1f\\\xc3\xa8", 9)),
            "powermod: unrecognized option '-\\015\\010\\177\\000\\037\\\xc3\xa8'");
  EXPECT_EQ(firstLine("1 2"), "powermod: missing operand q after '1 2'");  // a blank is shown as it is
}

// Each phrase lies within one line of the help, so wrapping the text elsewhere can break this test
// though the words stay the same.
TEST(CommandLineTest, TheHelpNamesBothFormsAndWhereTheManualIs) {
  const std::string help = readCommandLine({"--help"}).answer;
  EXPECT_NE(help.find("Without operands, x and q are typed at the prompts"), std::string::npos) << help;
  EXPECT_NE(help.find("only its digits are written"), std::string::npos) << help;
  EXPECT_NE(help.find("man powermod"), std::string::npos) << help;
}

}  // namespace
}  // namespace console
