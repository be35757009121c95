#include "console/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "console/failure.h"
#include "console/number_format.h"
#include "console/text_store.h"
#include "exception_flags.h"

namespace console {
namespace {

// Every test leaves the text store as it found it (the working copy
// released), and a number read without a failure raised no floating-point
// exception on the way.
class NumberParseTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(textStore().bytesInUse(), 0); }
  void TearDown() override { EXPECT_EQ(textStore().bytesInUse(), 0); }

  static double read(std::string_view text) {
    const fixtures::ExceptionFlagsWatch flags;
    const double value = textToNumber(Text(text));
    EXPECT_EQ(flags.raised(), 0) << text;
    return value;
  }

  static FailureCode failureOf(std::string_view text) {
    try {
      read(text);
    } catch (const Failure& failure) {
      return failure.code;
    }
    ADD_FAILURE() << "no failure for " << text;
    return {};
  }
};

bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(NumberParseTest, Values) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0000123", 123},
      {"  -12", -12},
      {"1 2 3", 123},
      {"12abc", 12},
      {"1E", 1},
      {"", 0},
      {"abc", 0},
      {".", 0},
      {"+", 0},
      {"&H10", 16},
      {"1D2", 100},
      {"1e3", 1000},
      {"1,5", 1},
      {"1.5.3", 1.5},
      {".5", 0.5},
      {"+7", 7},
      {"\t\n 42", 42},
      {"1 e - 2", 0.01},
      {"2.5d+1", 25},
      {"1E+", 1},
      {"\r-3", -3},
      {"1E-400", 0},
      {"0E999999999999", 0},
      {"4.9E-324", 4.9406564584124654e-324},
      {"12#", 12},
      {"12!", 12},
      {"12 %", 12},
      {"32767%", 32767},
      {"-32768%", -32768},
      {"-2147483648&", -2147483648.0},
      {"1.797693134862315D+308", 1.797693134862315e308},
      // Only 18 digits count: 9007199254740993.000 is halfway between two
      // doubles and goes to the even one; all digits would round up.
      {"9007199254740993.00001", 9007199254740992.0},
      {"123456789012345678901234567890", 1.23456789012345678e29},
      {"100000000000000009", 100000000000000016.0},  // the 18th digit rounds up to the next double
      {"1000000000000000065", 1e18},                 // the 19th would round up, but only moves the point
  };
  for (const auto& c : cases) EXPECT_TRUE(sameDouble(read(c.text), c.value)) << c.text << " read " << read(c.text);
}

TEST_F(NumberParseTest, LoneMinusIsNegativeZero) {
  const double value = read("-");
  EXPECT_TRUE(value == 0 && std::signbit(value));
  EXPECT_EQ(formatNumber(value), " 0");
}

TEST_F(NumberParseTest, HexadecimalAndOctal) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"&HFFFF", -1},  {"&H8000", -32768}, {"&H7FFF", 32767},
      {"&hff", 255},   {"&H10000", 65536}, {"&HFFFF&", 65535},
      {"&HFFFF%", -1}, {"&O17", 15},       {"&17", 15},
      {"&o8", 0},      {"&H", 0},          {"&", 0},
      {" &H 10", 0},   {"&H-10", 0},       {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
      {"&H1G", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.value) << c.text;
}

TEST_F(NumberParseTest, Failures) {
  const struct {
    const char* text;
    FailureCode failure;
  } cases[] = {
      {"1E400", FailureCode::overflow},
      {"-1E400", FailureCode::overflow},
      {"1.797693134862316D+308", FailureCode::overflow},  // the printed form of the largest double
      {"&H10000000000000000", FailureCode::overflow},     // beyond 64 bits
      {"70000%", FailureCode::typeMismatch},
      {"32768%", FailureCode::typeMismatch},
      {"1.5%", FailureCode::typeMismatch},
      {"1.%", FailureCode::typeMismatch},
      {"1E2%", FailureCode::typeMismatch},
      {"%", FailureCode::typeMismatch},
      {"-%", FailureCode::typeMismatch},
      {"2147483648&", FailureCode::typeMismatch},
      {"&H%", FailureCode::typeMismatch},
      {"&H10000%", FailureCode::typeMismatch},
      {"&HFFFFFFFF&", FailureCode::typeMismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf(c.text), c.failure) << c.text;
}

// What a caller needs to rebuild the exact number the text writes.
TEST(ScanNumber, KeepsTheWrittenNumber) {
  using Form = NumberScan::Form;
  const struct {
    const char* text;
    Form form;
    bool negative;
    const char* digits;
    long long exponent;
    bool hasPointOrExponent;
    std::uint64_t radixValue;
    char typeMark;
  } cases[] = {
      {"1E20", Form::decimal, false, "1", 20, true, 0, 0},
      {"12345678.", Form::decimal, false, "12345678", 0, true, 0, 0},
      {"1 2 3", Form::decimal, false, "123", 0, false, 0, 0},
      {"12abc", Form::decimal, false, "12", 0, false, 0, 0},
      {"-0012.50e-3", Form::decimal, true, "001250", -5, true, 0, 0},
      {"7%", Form::decimal, false, "7", 0, false, 0, '%'},
      {"&H10", Form::hexadecimal, false, "10", 0, false, 16, 0},
      {"&o777&", Form::octal, false, "777", 0, false, 511, '&'},
      {"-", Form::none, true, "", 0, false, 0, 0},
      {"", Form::none, false, "", 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    const NumberScan scan = scanNumber(c.text);
    EXPECT_EQ(scan.form, c.form) << c.text;
    EXPECT_EQ(scan.negative, c.negative) << c.text;
    EXPECT_EQ(scan.digits, c.digits) << c.text;
    EXPECT_EQ(scan.exponent, c.exponent) << c.text;
    EXPECT_EQ(scan.hasPointOrExponent, c.hasPointOrExponent) << c.text;
    EXPECT_EQ(scan.radixValue, c.radixValue) << c.text;
    EXPECT_EQ(scan.typeMark, c.typeMark) << c.text;
  }
  EXPECT_TRUE(radixReadsNegative(scanNumber("&HFFFF")));
  EXPECT_FALSE(radixReadsNegative(scanNumber("&HFFFF&")));
  EXPECT_FALSE(radixReadsNegative(scanNumber("&H7FFF")));
}

TEST(ScanNumber, LooksAt255CharactersFromTheFirstNonBlank) {
  const std::string text = "  \t" + std::string(254, '1') + "23";
  EXPECT_EQ(scanNumber(text).digits, std::string(254, '1') + "2");
  const std::string spaced = "1" + std::string(253, ' ') + "23";
  EXPECT_EQ(scanNumber(spaced).digits, "12");
}

TEST(ScanNumber, SaturatesAHugeExponent) {
  EXPECT_LT(scanNumber("1E-99999999999999999999").exponent, -1'000'000);
  EXPECT_GT(scanNumber("1E99999999999999999999").exponent, 1'000'000);
}

// The working copy is one character longer than the text: in an empty store
// a text of 226 characters can be read (228 + 230 = 458 bytes), one of 227
// cannot (230 + 230).
TEST_F(NumberParseTest, WorkingCopyTakesRoomInTheStore) {
  {
    const Text fits(std::string(226, '1'));
    EXPECT_GT(textToNumber(fits), 1e225);
    EXPECT_EQ(textStore().bytesInUse(), 228);
  }
  const Text tooLong(std::string(227, '1'));
  try {
    textToNumber(tooLong);
    ADD_FAILURE() << "227 characters were read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::outOfStringSpace);
  }
  EXPECT_EQ(textStore().bytesInUse(), 230);
}

// Printing a number and reading it back keeps 16 significant digits.
TEST_F(NumberParseTest, FormatThenReadRoundTrips) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> power(-330, 307);  // clear of the largest double
  std::uniform_real_distribution<double> mantissa(1, 10);
  for (int i = 0; i < 20000; ++i) {
    const double value = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, power(random));
    const std::string text = formatNumber(value);
    const double back = read(text);
    // 16-digit rounding is within 5e-16 of the value, the read adds half an ulp.
    EXPECT_LE(std::fabs(back - value), std::fabs(value) * 6.2e-16 + 5e-324) << text;
  }
}

}  // namespace
}  // namespace console
