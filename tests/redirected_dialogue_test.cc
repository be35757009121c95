// The dialogue run by a script: input from a file or a pipe, output captured
// and compared byte for byte.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "powermod_dialogue.h"
#include "redirected_run.h"

namespace e2e {
namespace {

// The parameter is the source of the input; the same output is expected from each.
class RedirectedDialogueTest : public testing::TestWithParam<InputSource> {};

// The four input lines answer x, q, the display choice and the repeat question; the empty third
// asks for the whole value at once, the empty fourth ends the program.
TEST_P(RedirectedDialogueTest, WholeCycleOfTwoToTheHundred) {
  const RedirectedResult result =
      runRedirected(powermodCommand(), "2\n100\n\n\n", RedirectedOptions{.input = GetParam()});
  EXPECT_EQ(result.status, ExitStatus::exited(0));
  EXPECT_EQ(result.errors, "");

  // Stands for the one line that differs from run to run, which is matched against a pattern
  // instead.
  const std::string timeLine = "(the time line)";
  // 2 ^ 100 has 31 digits, shown as a leading group of 3 and four groups of 7: 3 + 4 * 7 = 31.
  const std::vector<std::string> expected = {
      "",
      titleLine,
      "",
      basePrompt + "2",
      "",
      exponentPrompt + "100",
      "",
      " cifre di 2  ^  100 : 31 ",
      "",
      "",
      " " + std::string(78, '-'),
      " se si vuole vedere tutto in una volta il valore completo di 2 ^ 100 ",
      " battere solo il tasto Invio",
      "",
      " se invece si vuole vedere il valore di 2 ^ 100 a gruppi susseguentisi di",
      " di 7 cifre  alla volta battere sulla tastiera 123 e quindi ripetutamente",
      " il tasto Invio ",
      "",
      "? ",
      "",
      std::string(31, ' ') + "2 ^ 100 =",
      "",
      "     126 7650600 2282294 0149670 3205376 ",
      "",
      " cifre di 2 ^ 100 : 31 ",
      "",
      timeLine,
      "",
      "",
      repeatQuestion,
      "",
      endQuestion,
      "",
      " ? ",
      "",  // the output ends with the line end of the repeat answer
  };
  const std::vector<std::string> lines = outputLines(result.output);
  // Stops at the shorter list, so a missing or extra line cannot cause a read past the end; the
  // size check below reports it.
  for (size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) {
    if (expected[i] == timeLine) {
      EXPECT_TRUE(std::regex_match(lines[i], std::regex(timeLinePattern))) << "line " << i + 1 << ": " << lines[i];
    } else {
      EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
  }
  EXPECT_EQ(lines.size(), expected.size()) << "the whole output:\n" << result.output;
  // Redirected output must carry no escape sequences, bells or tabs.
  EXPECT_EQ(result.output.find_first_of("\x1b\a\t"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FromFileAndPipe, RedirectedDialogueTest, testing::Values(InputSource::file, InputSource::pipe),
                         [](const testing::TestParamInfo<InputSource>& info) {
                           return info.param == InputSource::file ? "file" : "pipe";
                         });

}  // namespace
}  // namespace e2e
