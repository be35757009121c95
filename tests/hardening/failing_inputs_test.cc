// The floating-point edges of the dialogue through the built program with
// redirected input: the operands whose logarithm or estimate has no value
// end with their failure report and its number as the exit status, and the
// extreme operands that are valid go through every step to their exact
// result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bignum/testing/gmp_digits.h"
#include "powermod_dialogue.h"
#include "redirected_run.h"
#include "shown_result.h"

namespace e2e {
namespace {

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The output ends with the report line of `message`: a line end, the
// message, " in module POWERMOD at address ", SSSS:OOOO and a line end.
testing::AssertionResult endsWithReport(const std::string& output, const std::string& message) {
  const std::string head = "\r\n" + message + " in module POWERMOD at address ";
  const std::size_t at = output.rfind(head);
  if (at == std::string::npos || output.size() != at + head.size() + 11) {
    return testing::AssertionFailure() << "no report \"" << message << "\" at the end of:\n" << output;
  }
  const std::string location = output.substr(at + head.size());
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    if (!isUpperHex(location[i])) return testing::AssertionFailure() << "location " << location;
  }
  if (location[4] != ':' || !location.ends_with("\r\n")) return testing::AssertionFailure() << "location " << location;
  return testing::AssertionSuccess();
}

TEST(FailingInputs, EndWithTheirReportAndNumber) {
  const struct {
    const char* input;
    int status;
    const char* message;
  } cases[] = {
      {"100\r1E308\r", 6, "Overflow"},          // log10(x) × q beyond the largest double
      {"1E308\r1E306\r", 6, "Overflow"},        // the same with both operands huge
      {"1E400\r", 6, "Overflow"},               // x itself beyond a double
      {"7\r1D309\r", 6, "Overflow"},            // q itself beyond a double
      {"0\r5\r", 5, "Illegal function call"},   // the logarithm of x = 0
      {"-5\r2\r", 5, "Illegal function call"},  // of a negative x
      {"5\r0\r", 5, "Illegal function call"},   // the logarithm of q = 0 in the bit count
      {"5\r-3\r", 5, "Illegal function call"},  // of a negative q
  };
  for (const auto& c : cases) {
    const RedirectedResult result = runRedirected(powermodCommand(), c.input);
    EXPECT_EQ(result.status, ExitStatus::exited(c.status)) << c.input;
    EXPECT_TRUE(endsWithReport(result.output, c.message)) << c.input;
    EXPECT_EQ(result.errors, "") << c.input;
  }
}

TEST(FailingInputs, ExtremeValidOperandsGiveTheirExactResult) {
  const struct {
    const char* input;
    const char* base;
    unsigned long exponent;
  } cases[] = {
      {"1\r1E308\r\r\r", "1", 0},                                        // 1024 binary digits of q; 1^q is 1^0 to GMP
      {"1E308\r1\r\r\r", "1E308", 1},                                    // x with 309 digits
      {"2\r46506\r\r\r", "2", 46506},                                    // 14,000 digits
      {"9999999\r2000\r\r\r", "9999999", 2000},                          // the estimate 13999.9999 just below the limit
      {"000000000000000000000000000000000000002\r600\r\r\r", "2", 600},  // 39 characters, zero limbs on top
  };
  for (const auto& c : cases) {
    const RedirectedResult result = runRedirected(powermodCommand(), c.input);
    EXPECT_EQ(result.status, ExitStatus::exited(0)) << c.input;
    EXPECT_EQ(result.errors, "") << c.input;
    const std::vector<hardening::ShownResult> shown = hardening::shownResults(result.output);
    ASSERT_EQ(shown.size(), 1u) << c.input << "\n" << result.output;
    const std::string digits =
        std::string(c.base) == "1E308" ? "1" + std::string(308, '0') : bignum::gmpPowerDigits(c.base, c.exponent);
    EXPECT_EQ(hardening::groupsProblem(shown[0].groups, digits), "") << c.input;
  }
}

}  // namespace
}  // namespace e2e
