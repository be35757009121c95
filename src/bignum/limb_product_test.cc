#include "bignum/limb_product.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bignum/testing/gmp_digits.h"

namespace bignum {
namespace {

using ::testing::ElementsAreArray;
using ::testing::Each;

// Ways of filling an operand: random limbs; every limb 9,999,999, whose
// products carry through long runs; random limbs under zero limbs at the
// top; and limbs that are mostly 0 with some 1s and 9,999,999s.
enum class Fill { random, nines, zeroTop, sparse };

std::vector<double> operand(int size, Fill fill, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::vector<double> limbs(size);
  for (int k = 0; k < size; ++k) {
    const unsigned long draw = generator();
    switch (fill) {
      case Fill::random: limbs[k] = static_cast<double>(draw % 10'000'000); break;
      case Fill::nines: limbs[k] = 9'999'999; break;
      case Fill::zeroTop: limbs[k] = k >= size / 2 + 1 ? 0 : static_cast<double>(draw % 10'000'000); break;
      case Fill::sparse: limbs[k] = draw % 5 == 0 ? 9'999'999 : draw % 5 == 1 ? 1 : 0; break;
    }
  }
  return limbs;
}

constexpr Fill fills[] = {Fill::random, Fill::nines, Fill::zeroTop, Fill::sparse};

// The limbs of a × b from GMP, exactly a.size() + b.size() of them.
std::vector<double> exactProduct(const std::vector<double>& a, const std::vector<double>& b) {
  return digitsToLimbs(gmpProductDigits(limbDigits(a), limbDigits(b)), a.size() + b.size());
}

// Sizes at and around the eight-row blocks and the 88-row chunks of the
// kernels, the shorter operand on either side, up to a full product store.
struct Sizes {
  int a;
  int b;
};
constexpr Sizes productSizes[] = {{1, 1},    {1, 9},     {9, 1},    {7, 8},     {8, 8},
                                  {8, 15},   {16, 17},   {87, 87},  {88, 100},  {100, 88},
                                  {89, 90},  {176, 177}, {300, 41}, {591, 1410}, {1410, 591},
                                  {1075, 1076}};
constexpr int squareSizes[] = {1,  2,  7,  8,   9,   14,  15,  16,  17,  23,
                               87, 88, 89, 95,  96,  97,  175, 176, 177, 705, 1075};

TEST(MultiplyLimbs, WritesEveryLimbOfTheExactProduct) {
  for (Sizes sizes : productSizes) {
    for (Fill fill : fills) {
      SCOPED_TRACE(testing::Message() << sizes.a << " x " << sizes.b << " limbs, fill " << int(fill));
      const std::vector<double> a = operand(sizes.a, fill, 1);
      const std::vector<double> b = operand(sizes.b, fill, 2);
      std::vector<double> product(a.size() + b.size() + 3, -1.0);
      multiplyLimbs(a, b, product);
      EXPECT_THAT(std::vector<double>(product.begin(), product.end() - 3), ElementsAreArray(exactProduct(a, b)));
      EXPECT_THAT(std::vector<double>(product.end() - 3, product.end()), Each(-1.0)) << "written past the product";
    }
  }
}

TEST(SquareLimbs, WritesEveryLimbOfTheExactSquare) {
  for (int size : squareSizes) {
    for (Fill fill : fills) {
      SCOPED_TRACE(testing::Message() << size << " limbs, fill " << int(fill));
      const std::vector<double> a = operand(size, fill, 3);
      std::vector<double> square(2 * a.size() + 3, -1.0);
      squareLimbs(a, square);
      EXPECT_THAT(std::vector<double>(square.begin(), square.end() - 3), ElementsAreArray(exactProduct(a, a)));
      EXPECT_THAT(std::vector<double>(square.end() - 3, square.end()), Each(-1.0)) << "written past the square";
    }
  }
}

}  // namespace
}  // namespace bignum
