#include "bignum/decimal_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bignum/limb_stores.h"

namespace bignum {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

struct ConversionCase {
  std::string digits;
  std::vector<double> limbs;  // limbs 0 .. top
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << '"' << c.digits << '"'; }

class TextToLimbs : public ::testing::TestWithParam<ConversionCase> {};

// The pieces are cut by character position from the right; the top limb
// takes the 1 to 7 characters left at the front, zeros included.
TEST_P(TextToLimbs, CutsSevenDigitPiecesFromTheRight) {
  const ConversionCase& c = GetParam();
  std::vector<double> store(41, -1.0);
  const int top = textToLimbs(c.digits, store);
  ASSERT_EQ(top + 1, static_cast<int>(c.limbs.size()));
  EXPECT_THAT(std::vector<double>(store.begin(), store.begin() + top + 1), ElementsAreArray(c.limbs));
  EXPECT_THAT(std::vector<double>(store.begin() + top + 1, store.end()), Each(-1.0))
      << "elements above the top keep their content";
}

INSTANTIATE_TEST_SUITE_P(Pieces, TextToLimbs,
                         ::testing::Values(ConversionCase{"7", {7}}, ConversionCase{"9999999", {9999999}},
                                           ConversionCase{"10000000", {0, 1}}, ConversionCase{"12345678", {2345678, 1}},
                                           ConversionCase{"12345678901234", {8901234, 1234567}},
                                           ConversionCase{"123456789012345", {9012345, 2345678, 1}},
                                           ConversionCase{"00000002", {2, 0}}, ConversionCase{"0000002", {2}},
                                           ConversionCase{"000000000000001", {1, 0, 0}}));

// The longest x the limit admits: 10^14000, written with an exponent, has
// 14,001 digits, which take 2001 limbs.
TEST(TextToLimbsStore, HoldsTheLongestAdmittedX) {
  const std::string digits = "1" + std::string(14000, '0');
  const int top = textToLimbs(digits, baseLimbs);
  EXPECT_EQ(top, 2000);
  EXPECT_EQ(baseLimbs[2000], 1);
  EXPECT_THAT(std::vector<double>(baseLimbs, baseLimbs + 2000), Each(0.0));
}

}  // namespace
}  // namespace bignum
