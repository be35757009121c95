// The one-line form, `powermod X Q`, as a script uses it: the digits of x^q
// alone on one line of standard output and status 0; a refused operand, a
// result over the limit and a failure each a line on standard error, with
// nothing on standard output, and a status of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "bignum/testing/gmp_digits.h"
#include "powermod_dialogue.h"
#include "pty_session.h"
#include "redirected_run.h"

namespace e2e {
namespace {

RedirectedResult runOneLine(std::vector<std::string> arguments, const RedirectedOptions& options = {}) {
  std::vector<std::string> command = powermodCommand();
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runRedirected(command, "", options);
}

// Each operand in a form the prompts take; GMP gets the same numbers.
TEST(OneLineTest, WritesTheDigitsOfXToTheQAsGmpComputesThem) {
  const struct {
    std::string x, q;
    std::string gmpX;
    unsigned long gmpQ;
  } cases[] = {
      {"2", "1", "2", 1},
      {"2", "100", "2", 100},
      {"12345", "7", "12345", 7},
      {"7", "5916", "7", 5916},
      {"2", "46506", "2", 46506},  // 14000 digits, the most the limit admits
      {"3", "29342", "3", 29342},
      {"99", "7015", "99", 7015},
      {"12345", "3421", "12345", 3421},
      {"10", "14000", "10", 14000},     // 14001 digits: the estimate is 14000 exactly
      {"00000002", "2048", "2", 2048},  // zeros in front: not digits of x^q
      {"1E3", "4666", "1000", 4666},
      {"&H10", "1E2", "16", 100},
      {"  7  ", "\"3\"", "7", 3},  // blanks around, quotes: as the line input takes them
      {"12.", "10.", "12", 10},    // a point at the end
      {"1", "1E300", "1", 1},
      {std::string(226, '9'), "61", std::string(226, '9'), 61},  // the longest x the text store takes
  };
  for (const auto& c : cases) {
    const RedirectedResult result = runOneLine({c.x, c.q});
    EXPECT_EQ(result.status, ExitStatus::exited(0)) << c.x << " " << c.q << ": " << result.errors;
    EXPECT_EQ(result.output, bignum::gmpPowerDigits(c.gmpX, c.gmpQ) + "\n") << c.x << " " << c.q;
    EXPECT_EQ(result.errors, "");
  }
}

TEST(OneLineTest, EachRefusalAndFailureIsOneLineOnStandardErrorWithItsStatus) {
  const std::string ones226(226, '1');
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
    int status;
  } cases[] = {
      {{"2.5", "3"}, "powermod: x is not a whole number: introdurre x intero\n", 2},
      {{"25E-1", "3"}, "powermod: x is not a whole number: introdurre x intero\n", 2},
      {{"2", "1.5"}, "powermod: q is not a whole number: introdurre q intero\n", 2},
      {{"1,5", "3"},
       "powermod: x is more than one item (a comma, or more after a closing quote): Redo from start\n",
       2},
      {{"2", "\"3\"4"},
       "powermod: q is more than one item (a comma, or more after a closing quote): Redo from start\n",
       2},
      {{std::string(256, '1'), "1"}, "powermod: x is longer than the 255 characters of an entry\n", 2},
      // x holds 228 of the text store's 458 bytes; a q of 250 characters needs 252.
      {{ones226, std::string(250, '1')},
       "powermod: q does not fit in the text store: Out of string space, Redo from start\n",
       2},
      {{"2", "46507"},
       "powermod: il valore 2^46507 \u00e8 troppo grande: il valore x ^ q da introdurre deve avere al massimo 14000 "
       "cifre\n",
       3},
      {{"10", "14001"},
       "powermod: il valore 10^14001 \u00e8 troppo grande: il valore x ^ q da introdurre deve avere al massimo 14000 "
       "cifre\n",
       3},
      {{"0", "5"}, "powermod: Illegal function call\n", 5},
      {{"5", "0"}, "powermod: Illegal function call\n", 5},
      {{"--", "-5", "3"}, "powermod: Illegal function call\n", 5},
      {{"1E400", "2"}, "powermod: Overflow\n", 6},
      {{"100", "1E308"}, "powermod: Overflow\n", 6},  // the estimate beyond a double
      {{"70000%", "2"}, "powermod: Type mismatch\n", 13},
      // x's text and the copy that reading it takes no longer fit together.
      {{std::string(227, '1'), "1"}, "powermod: Out of string space\n", 14},
  };
  for (const auto& c : cases) {
    const RedirectedResult result = runOneLine(c.arguments, {.environment = {"LC_ALL=C.UTF-8"}});
    EXPECT_EQ(result.status, ExitStatus::exited(c.status)) << c.errors;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.output, "");
  }
}

// The size warning's è goes out in the locale's character set, as on the screen.
TEST(OneLineTest, TheWarningIsWrittenInTheLocalesCharacterSet) {
  const RedirectedResult result = runOneLine({"2", "50000"}, {.environment = {"LC_ALL=C"}});
  EXPECT_EQ(result.errors.find("powermod: il valore 2^50000 e troppo grande:"), 0u) << result.errors;
}

TEST(OneLineTest, APipeThatTakesOnlyTheFirstDigits) {
  const RedirectedResult result =
      runRedirected({"/bin/sh", "-c", std::string("\"$0\" 2 46506 | head -c 10"), POWERMOD_PATH}, "");
  EXPECT_EQ(result.status, ExitStatus::exited(0));
  EXPECT_EQ(result.output, bignum::gmpPowerDigits("2", 46506).substr(0, 10));
}

// A reader gone before the digits: SIGPIPE as for any writer, or, where
// the parent ignores it, the write error and status 1.
TEST(OneLineTest, AReaderThatHasGoneEndsTheRunAsAnyWriteErrorDoes) {
  EXPECT_EQ(runOneLine({"2", "100"}, {.output = OutputTarget::readerGone}).status, ExitStatus::signalled(SIGPIPE));
  const RedirectedResult ignored =
      runOneLine({"2", "100"}, {.output = OutputTarget::readerGone, .ignoredSignals = {SIGPIPE}});
  EXPECT_EQ(ignored.status, ExitStatus::exited(1));
  EXPECT_EQ(ignored.errors, "powermod: standard output: Broken pipe\n");
}

// At a terminal the digits are all it writes: no screen, no modes changed.
TEST(OneLineTest, AtATerminalOnlyTheDigitsAreWrittenAndTheModesStayAsTheyWere) {
  PtySession session({POWERMOD_PATH, "2", "100"});
  ASSERT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  EXPECT_EQ(session.output(), bignum::gmpPowerDigits("2", 100) + "\r\n");
  EXPECT_TRUE(session.modesUnchanged());
}

}  // namespace
}  // namespace e2e
