#include "bignum/limb_product.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bignum/schoolbook_product.h"
#include "bignum/testing/gmp_digits.h"
#include "bignum/transform_product.h"

namespace bignum {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

// Ways of filling an operand: random limbs; every limb 9,999,999, whose
// products carry through long runs and give the transform its largest
// coefficients; random limbs under zero limbs at the top; and limbs that are
// mostly 0 with some 1s and 9,999,999s.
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
  return digitsToLimbs(gmpProductDigits(decimalString(a), decimalString(b)), a.size() + b.size());
}

// Every way of forming a product: each kernel alone and the engine's choice.
using Multiply = std::function<void(std::span<const double>, std::span<const double>, std::span<double>)>;
using Square = std::function<void(std::span<const double>, std::span<double>)>;
struct Kernel {
  std::string name;
  Multiply multiply;
  Square square;
};

void PrintTo(const Kernel& kernel, std::ostream* out) { *out << kernel.name; }

const Kernel kernels[] = {
    {"schoolbook", schoolbookMultiply, schoolbookSquare},
    {"transform", [](auto a, auto b, auto product) { ASSERT_TRUE(transformMultiply(a, b, product)); },
     [](auto a, auto square) { ASSERT_TRUE(transformSquare(a, square)); }},
    {"engine's choice", [](auto a, auto b, auto product) { multiplyLimbs(a, b, product); },
     [](auto a, auto square) { squareLimbs(a, square); }},
};

// Sizes at and around the column-by-column kernels' 16 limbs, the eight-row
// blocks and the 88-row chunks of the schoolbook kernels, the groups of four limbs and the lengths of the
// transform (powers of two and three times them), the crossovers, the shorter operand on either side, up to a
// full product store.
struct Sizes {
  int a;
  int b;
};
constexpr Sizes productSizes[] = {{1, 1},      {1, 9},     {9, 1},     {7, 8},      {8, 8},      {8, 15},
                                  {2, 16},     {16, 16},   {16, 17},   {59, 60},    {60, 61},    {87, 87},
                                  {88, 100},   {100, 88},  {89, 90},   {176, 177},  {300, 41},   {1, 2150},
                                  {2150, 1},   {585, 586}, {586, 586}, {591, 1410}, {1410, 591}, {1075, 1076},
                                  {717, 1434}, {438, 439}, {877, 878}, {400, 1355}};
constexpr int squareSizes[] = {1,   2,   3,   4,   5,   7,   8,   9,   14,  15,   16,   17,  23,  87,
                               88,  89,  90,  91,  95,  96,  97,  146, 147, 175,  176,  177, 219, 220,
                               292, 293, 438, 439, 585, 586, 705, 877, 878, 1000, 1001, 1075};

class Products : public ::testing::TestWithParam<Kernel> {};

TEST_P(Products, WriteEveryLimbOfTheExactProduct) {
  for (Sizes sizes : productSizes) {
    for (Fill fill : fills) {
      SCOPED_TRACE(testing::Message() << sizes.a << " x " << sizes.b << " limbs, fill " << int(fill));
      const std::vector<double> a = operand(sizes.a, fill, 1);
      const std::vector<double> b = operand(sizes.b, fill, 2);
      std::vector<double> product(a.size() + b.size() + 3, -1.0);
      GetParam().multiply(a, b, product);
      EXPECT_THAT(std::vector<double>(product.begin(), product.end() - 3), ElementsAreArray(exactProduct(a, b)));
      EXPECT_THAT(std::vector<double>(product.end() - 3, product.end()), Each(-1.0)) << "written past the product";
    }
  }
}

TEST_P(Products, WriteEveryLimbOfTheExactSquare) {
  for (int size : squareSizes) {
    for (Fill fill : fills) {
      SCOPED_TRACE(testing::Message() << size << " limbs, fill " << int(fill));
      const std::vector<double> a = operand(size, fill, 3);
      std::vector<double> square(2 * a.size() + 3, -1.0);
      GetParam().square(a, square);
      EXPECT_THAT(std::vector<double>(square.begin(), square.end() - 3), ElementsAreArray(exactProduct(a, a)));
      EXPECT_THAT(std::vector<double>(square.end() - 3, square.end()), Each(-1.0)) << "written past the square";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Products, ::testing::ValuesIn(kernels), [](const auto& info) {
  std::string name = info.param.name;
  std::erase(name, '\'');
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// The crossovers choose the kernel; a transform product whose rounding check
// fails (a tolerance below 0 fails every check) is formed again by
// schoolbook, with the same exact limbs.
TEST(ProductRule, ChoosesTheKernelAndFallsBackWhenTheCheckFails) {
  const ProductRule failingCheck{measuredRule().squareCrossover, measuredRule().productCrossover, -1};
  struct Case {
    int a;
    int b;
    ProductRule rule;
    ProductMethod method;
  };
  const int square = measuredRule().squareCrossover;
  const int product = measuredRule().productCrossover;
  const Case cases[] = {
      {square - 1, square - 1, measuredRule(), ProductMethod::schoolbook},
      {square, square, measuredRule(), ProductMethod::transform},
      {square, square, failingCheck, ProductMethod::schoolbook},
      {1000, 1000, failingCheck, ProductMethod::schoolbook},
      {product - 1, 1000, measuredRule(), ProductMethod::schoolbook},
      {product, 1000, measuredRule(), ProductMethod::transform},
      {1000, product, failingCheck, ProductMethod::schoolbook},
      {1000, 1150, failingCheck, ProductMethod::schoolbook},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " limbs, tolerance " << c.rule.tolerance);
    const std::vector<double> a = operand(c.a, Fill::nines, 4);
    const std::vector<double> b = operand(c.b, Fill::random, 5);
    std::vector<double> result(c.a + c.b);
    if (c.a == c.b) {
      EXPECT_EQ(squareLimbs(a, result, c.rule), c.method);
      EXPECT_THAT(result, ElementsAreArray(exactProduct(a, a)));
    } else {
      EXPECT_EQ(multiplyLimbs(a, b, result, c.rule), c.method);
      EXPECT_THAT(result, ElementsAreArray(exactProduct(a, b)));
    }
  }
}

}  // namespace
}  // namespace bignum
