// Several cycles run by a script. Clearing the screen writes nothing to a
// redirected output, so each cycle follows the line end of the previous
// repeat answer with its title block; a pair refused by the size limit goes
// on below the warning without a title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "powermod_dialogue.h"
#include "redirected_run.h"

namespace e2e {
namespace {

struct Cycle {
  std::string input;
  std::vector<std::string> opening;  // the lines right after the title
  std::string resultLine;
};

const std::vector<Cycle> cycles = {
    {"2\n10\n\ns\n", {"", basePrompt + "2", "", exponentPrompt + "10", "", " cifre di 2  ^  10 : 4 "}, "    1024 "},
    {"2\n50000\n3\n5\n\ns\n",
     {"", basePrompt + "2",
      "", exponentPrompt + "50000",
      "", " cifre di 2  ^  50000 : 15052 ",
      "", " ATTENZIONE !",
      "", " il valore 2 ^ 50000  \x8A troppo grande",
      "", " il valore x ^ q da introdurre deve avere al massimo 14000 cifre",
      "", " introdurre pertanto valori pi\x97 piccoli o di x o di q",
      "", basePrompt + "3",
      "", exponentPrompt + "5",
      "", " cifre di 3  ^  5 : 3 "},
     "     243 "},
    {"7\n3\n\ns\n", {"", basePrompt + "7", "", exponentPrompt + "3", "", " cifre di 7  ^  3 : 3 "}, "     343 "},
    {"10\n2\n\n\n", {"", basePrompt + "10", "", exponentPrompt + "2", "", " cifre di 10  ^  2 : 3 "}, "     100 "},
};

TEST(RedirectedCyclesTest, EachCycleBeginsWithTheTitleBelowTheLastAnswer) {
  std::string input;
  for (const Cycle& cycle : cycles) input += cycle.input;
  const RedirectedResult result = runRedirected(powermodCommand(), input);
  EXPECT_EQ(result.status, ExitStatus::exited(0));
  EXPECT_EQ(result.errors, "");

  const std::vector<std::string> lines = outputLines(result.output);
  std::vector<size_t> titles;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == titleLine) titles.push_back(i);
  }
  ASSERT_EQ(titles.size(), cycles.size()) << result.output;
  ASSERT_EQ(titles[0], 1u) << result.output;
  EXPECT_EQ(lines[0], "");
  titles.push_back(lines.size());

  for (size_t k = 0; k < cycles.size(); ++k) {
    SCOPED_TRACE("cycle " + std::to_string(k + 1));
    const auto title = lines.begin() + static_cast<long>(titles[k]);
    const auto next = lines.begin() + static_cast<long>(titles[k + 1]);
    if (k > 0) {
      EXPECT_EQ(*(title - 2), " ? s");
      EXPECT_EQ(*(title - 1), "");
    }
    const std::vector<std::string>& opening = cycles[k].opening;
    ASSERT_GE(next - title - 1, static_cast<long>(opening.size()));
    EXPECT_EQ(std::vector<std::string>(title + 1, title + 1 + static_cast<long>(opening.size())), opening);
    EXPECT_NE(std::find(title, next, cycles[k].resultLine), next);
  }
  EXPECT_EQ(lines[lines.size() - 2], " ? ");
  EXPECT_EQ(lines.back(), "");
}

}  // namespace
}  // namespace e2e
