#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exception_flags.h"
#include "console/text_store.h"

namespace console {
namespace {

// Formatting a finite number never raises a floating-point exception.
class NumberFormatTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(flags_.raised(), 0); }

 private:
  fixtures::ExceptionFlagsWatch flags_;
};

TEST_F(NumberFormatTest, Forms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {7, " 7"},
      {-7, "-7"},
      {0, " 0"},
      {-0.0, " 0"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {1234567, " 1234567"},
      {9999999, " 9999999"},
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {12345678901234567.0, " 1.234567890123457D+16"},
      {std::sqrt(2.0), " 1.414213562373095"},
      {1.0 / 3, " .3333333333333333"},
      {0.0001, " .0001"},
      {1e-16, " .0000000000000001"},
      {1.5e-17, " 1.5D-17"},
      {1e100, " 1D+100"},
      {2.05078125, " 2.05078125"},
      {-1e-100, "-1D-100"},
      {1.25e-5, " .0000125"},
      {123456789012.5, " 123456789012.5"},
      {1e-17, " 1D-17"},
      {1.234567890123456e-9, " 1.234567890123456D-09"},  // an exponent below 10 keeps two digits
      {0.1, " .1"},                   // 0.1000000000000000055…
      {0.30000000000000004, " .3"},  // 0.3000000000000000444…
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
}

// Ties at the 17th digit, decided on the exact binary value: halves go up,
// where printf would round to even.
TEST_F(NumberFormatTest, HalvesRoundUp) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1234567890123456.5, " 1234567890123457"},
      {-1234567890123456.5, "-1234567890123457"},
      {4503599627370494.5, " 4503599627370495"},
      {1234567890123456.25, " 1234567890123456"},
      {99999999999999996.0, " 1D+17"},  // the carry runs through all 16 digits
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
}

TEST_F(NumberFormatTest, NumberToTextIsAStoredText) {
  const Text text = numberToText(-2.5);
  EXPECT_EQ(text.view(), "-2.5");
  EXPECT_EQ(textStore().bytesInUse(), TextStore::footprint(4));
}

}  // namespace
}  // namespace console
