/*
 * Checks the closing summary on the emulated screen and as the bytes of a redirected stream, and
 * the time difference on its own. Results are written from their top limb down and reversed by
 * limbsFromTop before showSummary gets them.
 */
#include "display/closing_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/console_fixture.h"
#include "display/testing/limbs_from_top.h"

namespace display {
namespace {

using console::Text;
using fixtures::limbsFromTop;

class ClosingSummaryTest : public console::fixtures::ConsoleFixture {};

TEST_F(ClosingSummaryTest, CountAndTimeFollowTheResultLine) {
  console::printText("     126 7650600 2282294 0149670 3205376");
  // This blank puts the cursor where the result display leaves it, after the last group on a line
  // that is still open.
  console::printBlanks(1);
  // The count to expect is 3 digits for 126 and 7 for each of the four lower limbs, 3 + 28 = 31.
  showSummary(limbsFromTop({126, 7650600, 2282294, 149670, 3205376}), Text("2"), 100, 0);

  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), " cifre di 2 ^ 100 : 31");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "tempo effettivo di calcolo: 0 secondi");
  EXPECT_EQ(colour(3, 2), 13);
  EXPECT_EQ(colour(5, 1), 15);
  EXPECT_EQ(screen_.cursorRow(), 6);
  EXPECT_EQ(screen_.cursorColumn(), 1);
}

TEST_F(ClosingSummaryTest, CountLineShowsXAsTypedAndTimeInTheNumberForm) {
  useStream();
  // Floats of this size lie 1/256 apart, so the readings are 525 steps from each other and the
  // difference is exactly 2.05078125, not 2.05.
  showSummary(limbsFromTop({126, 7650600, 2282294, 149670, 3205376}), Text("0002"), 100,
              secondsBetween(45296.55f, 45298.60f));
  EXPECT_EQ(stream_.pending(),
            "\r\n\r\n cifre di 0002 ^ 100 : 31 \r\n\r\n"
            "tempo effettivo di calcolo: 2.05078125 secondi\r\n");
}

// The count is the digits the result has, whatever the estimate predicted
// and however many zero limbs the text of x left at the top.
TEST_F(ClosingSummaryTest, CountIsTheNumberOfDigitsOfTheResult) {
  struct Case {
    const char* baseText;
    double exponent;
    std::vector<double> limbsFromTop;
    const char* countLine;
  };
  const Case cases[] = {
      {"99999999999999999", 1, {999, 9999999, 9999999}, " cifre di 99999999999999999 ^ 1 : 17 "},
      {"00000002", 1, {0, 2}, " cifre di 00000002 ^ 1 : 1 "},
      {"000000000000002", 3, {0, 0, 8}, " cifre di 000000000000002 ^ 3 : 1 "},
      {"10", 7, {1, 0}, " cifre di 10 ^ 7 : 8 "},
  };
  useStream();
  for (const Case& c : cases) {
    // The stream keeps the output of the earlier cases, so each case looks only at what comes
    // after this position.
    const std::size_t start = stream_.pending().size();
    showSummary(limbsFromTop(c.limbsFromTop), Text(c.baseText), c.exponent, 0);
    const std::string output = stream_.pending().substr(start);
    // The comparison stops before the time line; the blank that ends each expected count line
    // belongs to the printed number.
    EXPECT_EQ(output.substr(0, output.find("tempo")), std::string("\r\n\r\n") + c.countLine + "\r\n\r\n") << c.baseText;
  }
}

TEST(SecondsBetweenTest, SinglePrecisionReadingsAndMidnight) {
  struct Case {
    float start, stop;
    double seconds;
  };
  const Case cases[] = {
      {45296.55f, 45298.60f, 2.05078125},  // the readings' base-2 fractions in full
      {100.0f, 100.0f, 0},
      {10.0f, 10.0546875f, 0.0546875},
      {86399.5f, 0.5f, 1.0},  // across midnight: one day added
      {86399.99f, 0.0f, 86400.0 - static_cast<double>(86399.99f)},
  };
  // Exact equality holds here because float readings widen to double without loss and these
  // differences need no rounding.
  for (const Case& c : cases) EXPECT_EQ(secondsBetween(c.start, c.stop), c.seconds) << c.start << " " << c.stop;
}

}  // namespace
}  // namespace display
