// The two digit counts of a calculation run by a script: the estimate line
// predicts them from the logarithm of x as a double, the closing line counts
// the digits that the result has. They part just below a power of ten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "powermod_dialogue.h"
#include "redirected_run.h"

namespace e2e {
namespace {

struct Counts {
  std::string x, q;
  std::string estimateLine, countLine;
};

const std::string seventeenNines(17, '9');
const std::string twentyThreeNines(23, '9');
const std::string fiftyNines(50, '9');

const std::vector<Counts> calculations = {
    // 17 nines read as the double 10^17, whose logarithm is 17.
    {seventeenNines, "1", " cifre di 1D+17  ^  1 : 18 ", " cifre di " + seventeenNines + " ^ 1 : 17 "},
    // 23 nines and 1E23 read as the same double, just below 10^23; only the
    // latter is 10^23.
    {twentyThreeNines, "1", " cifre di 9.999999999999999D+22  ^  1 : 23 ",
     " cifre di " + twentyThreeNines + " ^ 1 : 23 "},
    {"1E23", "1", " cifre di 9.999999999999999D+22  ^  1 : 24 ", " cifre di 1E23 ^ 1 : 24 "},
    {fiftyNines, "2", " cifre di 1D+50  ^  2 : 101 ", " cifre di " + fiftyNines + " ^ 2 : 100 "},
};

TEST(RedirectedCountsTest, EstimateLinePredictsAndClosingLineCountsTheResult) {
  // x, q, the display choice (all at once) and the repeat answer: "s" for
  // another calculation, empty after the last.
  std::string input;
  for (const Counts& c : calculations) {
    input += c.x + "\n" + c.q + "\n\n" + (&c == &calculations.back() ? "\n" : "s\n");
  }
  const RedirectedResult result = runRedirected(powermodCommand(), input);
  EXPECT_EQ(result.status, ExitStatus::exited(0));
  EXPECT_EQ(result.errors, "");

  std::vector<std::string> countLines;
  for (const std::string& line : outputLines(result.output)) {
    if (line.starts_with(" cifre di")) countLines.push_back(line);
  }
  std::vector<std::string> expected;
  for (const Counts& c : calculations) {
    expected.push_back(c.estimateLine);
    expected.push_back(c.countLine);
  }
  EXPECT_EQ(countLines, expected) << result.output;
}

}  // namespace
}  // namespace e2e
