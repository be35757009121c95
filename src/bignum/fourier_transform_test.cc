#include "bignum/fourier_transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace bignum {
namespace {

using Complex = std::complex<long double>;

// k with its log2(n) binary digits reversed.
int bitReversed(int k, int n) {
  int reversed = 0;
  for (int bit = 1; bit < n; bit <<= 1) reversed = (reversed << 1) | ((k & bit) != 0);
  return reversed;
}

// Where the forward transform leaves frequency k: bit-reversed for a power
// of two; for n = 3m, frequency 3k' + r at r·m plus k' bit-reversed among m.
int frequencyIndex(int k, int n) {
  if (n % 3 != 0) return bitReversed(k, n);
  const int third = n / 3;
  return k % 3 * third + bitReversed(k / 3, third);
}

// Every length the transforms take: the powers of two and three times them.
std::vector<int> transformLengths() {
  std::vector<int> lengths;
  for (int n = 1; n <= maxTransformLength; ++n) {
    if (isTransformLength(n)) lengths.push_back(n);
  }
  return lengths;
}

TEST(IsTransformLength, TakesThePowersOfTwoAndThreeTimesThemUpToTheLargest) {
  EXPECT_EQ(transformLengths(), (std::vector<int>{1,  2,  3,   4,   6,   8,   12,  16,  24,   32,   48,
                                                  64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048}));
}

// The transform by its definition, in extended precision.
std::vector<Complex> definedTransform(const std::vector<double>& re, const std::vector<double>& im) {
  const int n = static_cast<int>(re.size());
  std::vector<Complex> transform(n);
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) {
      const long double angle = -2 * std::numbers::pi_v<long double> * ((static_cast<long>(j) * k) % n) / n;
      transform[k] += Complex(re[j], im[j]) * Complex(std::cos(angle), std::sin(angle));
    }
  }
  return transform;
}

std::vector<double> randomParts(int n, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> part(-10000, 10000);
  std::vector<double> parts(n);
  for (double& p : parts) p = part(generator);
  return parts;
}

// Every length, odd and even powers of two and three times them: the
// frequencies by their definition, in the transform's order, to far better
// than the error bound the products rely on; and the inverse gives n times
// the input back.
TEST(FourierTransform, GivesTheDefinedFrequenciesInItsOrderAndBack) {
  for (int n : transformLengths()) {
    SCOPED_TRACE(testing::Message() << "length " << n);
    const std::vector<double> re = randomParts(n, n), im = randomParts(n, n + 1);
    const std::vector<Complex> expected = definedTransform(re, im);
    std::vector<double> transformRe = re, transformIm = im;
    forwardTransform(transformRe.data(), transformIm.data(), n);
    const double scale = 10000.0 * n;  // bound of every frequency
    for (int k = 0; k < n; ++k) {
      const int at = frequencyIndex(k, n);
      ASSERT_NEAR(transformRe[at], static_cast<double>(expected[k].real()), 1e-13 * scale) << "frequency " << k;
      ASSERT_NEAR(transformIm[at], static_cast<double>(expected[k].imag()), 1e-13 * scale) << "frequency " << k;
    }
    inverseTransform(transformRe.data(), transformIm.data(), n);
    for (int j = 0; j < n; ++j) {
      ASSERT_NEAR(transformRe[j], n * re[j], 1e-13 * scale) << "point " << j;
      ASSERT_NEAR(transformIm[j], n * im[j], 1e-13 * scale) << "point " << j;
    }
  }
}

// n times the cyclic convolution of x with itself, by its definition.
TEST(SquareThroughTransform, GivesTheCyclicConvolutionOfThePointsWithThemselves) {
  for (int n : transformLengths()) {
    SCOPED_TRACE(testing::Message() << "length " << n);
    const std::vector<double> re = randomParts(n, 3 * n), im = randomParts(n, 3 * n + 1);
    std::vector<double> squareRe = re, squareIm = im;
    squareThroughTransform(squareRe.data(), squareIm.data(), n);
    const double scale = 1e8 * n * n;  // bound of every convolution point, times n
    for (int k = 0; k < n; k += std::max(1, n / 64)) {
      Complex expected = 0;
      for (int j = 0; j < n; ++j) expected += Complex(re[j], im[j]) * Complex(re[(n + k - j) % n], im[(n + k - j) % n]);
      ASSERT_NEAR(squareRe[k], static_cast<double>(n * expected.real()), 1e-13 * scale) << "point " << k;
      ASSERT_NEAR(squareIm[k], static_cast<double>(n * expected.imag()), 1e-13 * scale) << "point " << k;
    }
  }
}

}  // namespace
}  // namespace bignum
