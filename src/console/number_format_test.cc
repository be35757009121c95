#include "console/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/text_store.h"
#include "exception_flags.h"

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
      {0.1, " .1"},                                      // 0.1000000000000000055…
      {0.30000000000000004, " .3"},                      // 0.3000000000000000444…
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
      {1234567890123456.5, " 1234567890123457"}, {-1234567890123456.5, "-1234567890123457"},
      {4503599627370494.5, " 4503599627370495"}, {1234567890123456.25, " 1234567890123456"},
      {99999999999999996.0, " 1D+17"},  // the carry runs through all 16 digits
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
}

// The significant digits of a form and the value it reads as, beside those
// of the exact expansion that the C library prints ("%.767e" prints every
// digit of a double), rounded to 16 digits with the half up.
struct FormDigits {
  std::string digits;
  double value = 0;
};

FormDigits digitsOfForm(std::string form) {
  std::replace(form.begin(), form.end(), 'D', 'e');
  std::string digits;
  for (const char c : form.substr(0, form.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, std::strtod(form.c_str(), nullptr)};
}

FormDigits roundedExactDigits(double magnitude) {
  std::array<char, 800> printed{};
  std::snprintf(printed.data(), printed.size(), "%.767e", magnitude);
  const std::string text(printed.data());
  std::string digits = text.substr(0, 1) + text.substr(2, 15);
  int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  if (text[17] >= '5') {
    int at = 15;
    while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9') digits[static_cast<std::size_t>(at--)] = '0';
    if (at >= 0) {
      ++digits[static_cast<std::size_t>(at)];
    } else {
      digits.insert(digits.begin(), '1');
      ++exponent;
    }
  }
  const std::string form = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, std::strtod(form.c_str(), nullptr)};
}

// Across the whole range of doubles, the smallest and largest among them,
// and fractions of the kind a time of a few microseconds is. The reference
// raises floating-point exceptions of its own (the rounded largest double
// reads as an infinity), so only the formatting is watched for the checked
// ones.
TEST(NumberFormat, DigitsAreTheExactExpansionRounded) {
  std::vector<double> values = {std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                1e16,
                                1e22,
                                1e23,
                                0.1,
                                1e-300,
                                5e-324 * 3};
  std::mt19937_64 random(19);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    value = std::abs(value);
    if (std::isfinite(value) && value != 0) values.push_back(value);
    values.push_back(static_cast<double>(random() % 100000000) / 1e8);
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 100));
  }
  for (const double value : values) {
    if (std::trunc(value) == value && value < 1e16) continue;  // whole numbers have their own form
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::string form = formatNumber(value);
    ASSERT_EQ(std::fetestexcept(fixtures::checkedExceptions), 0) << form;
    const FormDigits expected = roundedExactDigits(value);
    const FormDigits shown = digitsOfForm(form);
    ASSERT_EQ(shown.digits, expected.digits) << form;
    ASSERT_EQ(shown.value, expected.value) << form;
  }
}

TEST_F(NumberFormatTest, NumberToTextIsAStoredText) {
  const Text text = numberToText(-2.5);
  EXPECT_EQ(text.view(), "-2.5");
  EXPECT_EQ(textStore().bytesInUse(), TextStore::footprint(4));
}

}  // namespace
}  // namespace console
