#include "shown_result.h"

#include <gtest/gtest.h>

namespace hardening {
namespace {

// The redirected output of one cycle from the choice prompt to the count
// line, for x typed as `base` and q = 3.
std::string cycleOutput(const std::string& base, const std::string& groupLines) {
  return " se si vuole vedere tutto in una volta il valore completo di\r\n 1.234567890123457D+19 ^ 3 \r\n"
         " battere solo il tasto Invio\r\n\r\n? \r\n\r\n" +
         std::string(31, ' ') + base + " ^ 3 =\r\n\r\n" + groupLines + "\r\n\r\n cifre di " + base + " ^ 3 : 58 \r\n";
}

TEST(ShownResults, ReadsTheHeaderAndJoinsTheGroupLines) {
  const std::string output =
      cycleOutput("12345678901234567890", "      18 8167637 2353657 7724902 6574942 4677022 1987012 2486089 7069000 ");
  const std::vector<ShownResult> results = shownResults(output + output);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].value, "1.234567890123457D+19");
  EXPECT_EQ(results[1].base, "12345678901234567890");
  EXPECT_EQ(results[1].exponent, "3");
  EXPECT_EQ(groupsProblem(results[1].groups, "1881676372353657772490265749424677022198701224860897069000"), "");
}

TEST(ShownResults, AResultWithoutItsCountLineIsNotTaken) {
  EXPECT_TRUE(shownResults("? \r\n\r\n" + std::string(31, ' ') + "2 ^ 3 =\r\n\r\n       8 ").empty());
}

TEST(GroupsProblem, FindsEachFaultOfForm) {
  const struct {
    const char* groups;
    bool good;
  } cases[] = {
      {"    1024 ", true},          {"       0 0000000 0065536 ", true},  // zero limbs above the number
      {"    1025 ", false},                                               // a wrong digit
      {"    1024", false},                                                // no blank behind the group
      {"   1024  ", false},                                               // top group not 8 characters
      {"    0024 ", false},                                               // a zero in front of the top group
      {"       1 024 ", false},                                           // a lower group of 3 digits
      {"       1 00x0024 ", false},                                       // not a digit
  };
  for (const auto& c : cases) {
    const std::string digits = std::string(c.groups).find("65536") != std::string::npos ? "65536" : "1024";
    EXPECT_EQ(groupsProblem(c.groups, digits).empty(), c.good) << '"' << c.groups << '"';
  }
}

}  // namespace
}  // namespace hardening
