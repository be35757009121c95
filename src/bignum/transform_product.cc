// The error bound below holds with fused multiply-adds as without, and the
// values are finite, so that no operation raises a floating-point exception:
// the compiler may fuse and vectorise freely. Set before the includes, so
// that the inline functions of the headers share the options.
#ifdef __clang__
#pragma clang fp contract(fast) exceptions(ignore)
#else
#pragma GCC optimize("fp-contract=fast", "no-trapping-math")
#endif

#include "bignum/transform_product.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "bignum/balanced_carries.h"
#include "bignum/digit_groups.h"
#include "bignum/fourier_transform.h"
#include "bignum/kernel_levels.h"
#include "bignum/nearest_whole.h"
#include "bignum/unit_root_tables.h"

// The method. The operands become polynomials x and y in t = 10^4 whose
// coefficients are their small digits, whole numbers of magnitude at most
// D = 10^4 (from limbs 0..9999; between the squares of small_digits.h they
// are balanced, at most 7049 in magnitude): na and nb of them, so the
// product x·y has T = na + nb − 1 coefficients, each the whole number
// Σ x(j)·y(k − j). With M the least transform length (a power of two, or
// three times one) for which T ≤ 2M, x·y is found modulo t^2M + 1, where nothing wraps: modulo t^M − i that is
// r + i·s for the low and high halves r and s of the 2M coefficients. In
// t = ω·u with ω = e^(iπ/2M) (so ω^M = i) the remainder modulo t^M − i is a
// cyclic product of length M in u, which a transform of length M computes:
//
//   z(j) = (x(j) + i·x(j + M))·ω^j, the same for y;   Z = F z, Y = F y;
//   r(j) + i·s(j) = (F* (Z·Y))(j) · ω^−j / M.
//
// The real parts give coefficients 0..M − 1, the imaginary parts M..2M − 1.
// The weighting packs two real coefficients into each complex point, so the
// transform is half as long as a real product of 2M points would need.
//
// The error bound. u = 2^−53 is the unit roundoff, γn = n·u / (1 − n·u).
// Every twiddle factor and weight is a unit root rounded from an extended
// precision value: |ŵ − w| ≤ μ = u·(1 + 2^−9). After Higham (Accuracy and
// Stability of Numerical Algorithms, 2nd ed., Theorem 24.2), a radix-2
// transform of length M = 2^L computed with such twiddles has
// ‖F̂z − Fz‖₂ ≤ εF·‖Fz‖₂ with εF = L·η / (1 − L·η), η = μ + γ4·(√2 + μ):
// each level's rounding, an addition and a rotation by a twiddle, changes
// its output by at most η times its norm. The radix-4 stages of
// fourier_transform.cc round less than two such levels (two additions and
// one rotation by the one rounded factor w^m per output: 2u + μ + √2·γ2 < 2η),
// and so do their inverses and the radix-3 level of a length 3·2^k (less
// than 9.1u, fourier_transform.cc), which thus counts as two levels: such a
// length has L = k + 2; fused multiply-adds, where the compiler forms
// them, keep the bound of each real part of a rotation, γ2·(|a·c| + |b·d|).
//
// A weighting or an unweighting multiplies by a rounded unit root:
// relative error εw = μ + √2·γ2·(1 + μ). With ‖·‖ the Euclidean norm,
// ‖z‖ = ‖x‖ and |Z(k)| ≤ ‖x‖₁, and the same for y. Following the errors
// through the forward transforms (α = εF + εw each, relative to √M·‖x‖),
// the pointwise product (√2·γ2) and the inverse transform (εF), every
// computed coefficient differs from the exact one by at most
//
//   K·(3·εF + 2·εw + √2·γ2)·(1 + 10^−12) + √2·εw·M·D²,
//   K = max(‖x‖·‖y‖₁, ‖x‖₁·‖y‖) ≤ D² · max(√na·nb, na·√nb)
//     ≤ D² · (2 / 3√3) · (na + nb)^(3/2).
//
// The largest transform is M = 2048 (L = 11): a product of at most
// maxColumnSums = 2151 limbs has at most 3765 small digits, and
// na + nb ≤ 2M + 1 = 4097. There η = 7.393e−16, εF = 8.132e−15,
// εw = 4.253e−16, K ≤ 1.0094e13, and the bound is
//
//   1.0094e13 · 2.5561e−14 + 1.3e−4 ≤ 0.259 < 1/2,
//
// so every coefficient rounds to the exact whole number, with a margin of
// 0.24. (For M = 1536, L = 11 and K ≤ 6.557e12, the bound is 0.168; for
// M = 1024 it is 0.084.) In practice the errors are a
// few thousandths; roundingTolerance stands between the bound and 1/2, and a
// coefficient beyond it means that the arithmetic did not behave as assumed
// (another rounding mode, flushed subnormals, a faulty build): the product
// is then refused, and the caller forms it by schoolbook.
//
// No part of the bound relies on fused multiply-adds or on precision beyond
// the double's: each operation is a binary64 one rounded to nearest, and a
// fused one only leaves out a rounding. So it holds for every level of
// kernel_levels.h and for the stages written on vectors, which do the same
// operations on four points at once, or on eight in the x86-64-v4 variant:
// each lane of a vector takes the operations of one point, in the same
// order as the scalar stages, and the squares of span 4 take two blocks of
// 16 points side by side in the two halves of a vector of eight. Only μ
// comes from extended precision: every build, on every processor, reads
// the same tables of unit roots, made with the 80-bit long double before
// the build (unit_root_tables.h), so μ holds wherever the program runs,
// also where long double is only a double (32-bit ARM).
//
// Exactness after the rounding. Each coefficient is a whole number of
// magnitude at most min(na, nb)·9999² < 2048 · 10^8 < 2^38, which the
// carries in base 10^4 require, and from 0 on for the digits of limbs, which
// digitSumsToColumnSums requires; the column sums it forms are below 2^53,
// which the carries in base 10^7 require.

namespace bignum {
namespace {

static_assert(digitsPerGroup * maxColumnSums / limbsPerGroup + 1 <= 2 * maxTransformLength,
              "the longest transform holds the small digits of the largest product");

// Work space: the two transforms, and the small digits of an operand of
// limbs and then the rounded coefficients of its product (the column sums
// go to the products' columnSums). The squares of small digits round into
// columnSums and go from there to the digits or limbs, so that a chain of
// them touches fewer fresh pages.
alignas(64) double firstRe[maxTransformLength];
alignas(64) double firstIm[maxTransformLength];
alignas(64) double secondRe[maxTransformLength];
alignas(64) double secondIm[maxTransformLength];
alignas(64) double smallDigits[2 * maxTransformLength + digitsPerGroup];
static_assert(maxColumnSums + limbsPerGroup + 1 <= columnSumsRoom);
static_assert(2 * maxTransformLength + digitsPerGroup <= columnSumsRoom, "a square's coefficients fit the column sums");

// The least transform length M, a power of two or three times one, with
// 2M ≥ count.
int transformLength(int count) {
  int power = 1;
  while (2 * power < count) power *= 2;
  const int threeQuarters = 3 * power / 4;  // three times a power of two for power ≥ 4
  return power >= 4 && 2 * threeQuarters >= count ? threeQuarters : power;
}

// The weights ω^j of a transform of `length` points.
const double* weightsRe(int length) { return weights.re + weightOffset(length); }
const double* weightsIm(int length) { return weights.im + weightOffset(length); }

// z(j) = (x(j) + i·x(j + M))·ω^j from the small digits x of the limbs.
KERNEL_BODY void weightDigitsBody(const double* __restrict digits, const double* __restrict wr,
                                  const double* __restrict wi, double* __restrict re, double* __restrict im,
                                  int length) {
  for (int j = 0; j < length; ++j) {
    const double low = digits[j], high = digits[j + length];
    re[j] = low * wr[j] - high * wi[j];
    im[j] = low * wi[j] + high * wr[j];
  }
}
constexpr Kernel<weightDigitsBody> weightDigits;

// z(j) = x(j)·ω^j from the `count` small digits x of a square, whose high
// half x(j + M) is 0 (the square's 2·count − 1 coefficients fit 2M, so
// count ≤ M): the same values as weightDigits gives, as a product with 0 adds
// nothing, without reading a high half. Precondition: count ≤ length.
KERNEL_BODY void weightSquareDigitsBody(const double* __restrict digits, int count, const double* __restrict wr,
                                        const double* __restrict wi, double* __restrict re, double* __restrict im,
                                        int length) {
  for (int j = 0; j < count; ++j) {
    re[j] = digits[j] * wr[j];
    im[j] = digits[j] * wi[j];
  }
  std::fill(re + count, re + length, 0.0);
  std::fill(im + count, im + length, 0.0);
}
constexpr Kernel<weightSquareDigitsBody> weightSquareDigits;

// Weights the small digits in smallDigits[0 .. filled), with 0 up to
// 2·length, into (re, im).
void weightSmallDigits(int filled, int length, double* re, double* im) {
  if (filled < 2 * length) std::fill(smallDigits + filled, smallDigits + 2 * length, 0.0);
  weightDigits(smallDigits, weightsRe(length), weightsIm(length), re, im, length);
}

// Weights the small digits of the limbs into (re, im).
void weightLimbs(std::span<const double> limbs, int length, double* re, double* im) {
  limbsToDigits(limbs, smallDigits);
  const int written = digitsPerGroup * ((static_cast<int>(limbs.size()) + limbsPerGroup - 1) / limbsPerGroup);
  weightSmallDigits(written, length, re, im);
}

// (re, im) *= (otherRe, otherIm), pointwise.
KERNEL_BODY void multiplyPointwiseBody(double* __restrict re, double* __restrict im, const double* __restrict otherRe,
                                       const double* __restrict otherIm, int length) {
  for (int k = 0; k < length; ++k) {
    const double r = re[k] * otherRe[k] - im[k] * otherIm[k];
    im[k] = re[k] * otherIm[k] + im[k] * otherRe[k];
    re[k] = r;
  }
}
constexpr Kernel<multiplyPointwiseBody> multiplyPointwise;

// Undoes the weights and the factor M, rounds each coefficient into
// `coefficients` (the real parts first, then the imaginary ones) and tells
// whether every one of them lay within `tolerance` of its rounded value.
KERNEL_BODY bool roundCoefficientsBody(const double* __restrict re, const double* __restrict im,
                                       const double* __restrict wr, const double* __restrict wi,
                                       double* __restrict coefficients, int length, double tolerance) {
  const double scale = 1.0 / length;  // a power of two: exact
  std::int64_t far = 0;               // as wide as a double, so that the vectorised count takes its masks as they are
  for (int j = 0; j < length; ++j) {
    const double low = (re[j] * wr[j] + im[j] * wi[j]) * scale;
    const double high = (im[j] * wr[j] - re[j] * wi[j]) * scale;
    const double roundedLow = nearestWhole(low);
    const double roundedHigh = nearestWhole(high);
    far += !(std::fabs(low - roundedLow) <= tolerance);
    far += !(std::fabs(high - roundedHigh) <= tolerance);
    coefficients[j] = roundedLow;
    coefficients[j + length] = roundedHigh;
  }
  return far == 0;
}
constexpr Kernel<roundCoefficientsBody> roundCoefficients;

// From the product's weighted convolution in (firstRe, firstIm) to its
// coefficients in `coefficients` (and 0 in the elements up to the end of
// the last group), or false when the check fails.
bool roundProduct(int length, double tolerance, double* coefficients) {
  if (!roundCoefficients(firstRe, firstIm, weightsRe(length), weightsIm(length), coefficients, length, tolerance)) {
    return false;
  }
  std::fill_n(coefficients + 2 * length, digitsPerGroup, 0.0);
  return true;
}

// From the product's transform to its limbs, or false when the check fails.
bool finishProduct(int length, int limbCount, double* limbs, double tolerance) {
  if (!roundProduct(length, tolerance, smallDigits)) return false;
  digitSumsToColumnSums(smallDigits, columnSums, limbCount);
  columnSums[limbCount] = 0;  // as every sum above the product's limbs
  sumsToLimbs(columnSums, limbCount, limbs);
  return true;
}

}  // namespace

bool transformMultiply(std::span<const double> a, std::span<const double> b, std::span<double> product,
                       double tolerance) {
  const int limbCount = static_cast<int>(a.size() + b.size());
  assert(!a.empty() && !b.empty() && limbCount <= maxColumnSums);
  assert(static_cast<std::size_t>(limbCount) <= product.size());
  const int coefficientCount =
      smallDigitCount(static_cast<int>(a.size())) + smallDigitCount(static_cast<int>(b.size())) - 1;
  const int length = transformLength(coefficientCount);
  weightLimbs(a, length, firstRe, firstIm);
  weightLimbs(b, length, secondRe, secondIm);
  forwardTransform(firstRe, firstIm, length);
  forwardTransform(secondRe, secondIm, length);
  multiplyPointwise(firstRe, firstIm, secondRe, secondIm, length);
  inverseTransform(firstRe, firstIm, length);
  return finishProduct(length, limbCount, product.data(), tolerance);
}

bool transformSquare(std::span<const double> a, std::span<double> square, double tolerance) {
  const int limbCount = static_cast<int>(2 * a.size());
  assert(!a.empty() && limbCount <= maxColumnSums);
  assert(static_cast<std::size_t>(limbCount) <= square.size());
  const int digitCount = smallDigitCount(static_cast<int>(a.size()));
  const int length = transformLength(2 * digitCount - 1);
  limbsToDigits(a, smallDigits);
  weightSquareDigits(smallDigits, digitCount, weightsRe(length), weightsIm(length), firstRe, firstIm, length);
  squareThroughTransform(firstRe, firstIm, length);
  return finishProduct(length, limbCount, square.data(), tolerance);
}

// Every coefficient is at most 2048 · 10^8 = largestSmallSum in magnitude
// (the .cc's opening comment), and those from 2·count − 1 on are 0: the
// carries take the square's 2·count − 1 coefficients and two 0s.
static_assert(maxTransformLength * 1e8 <= largestSmallSum);

bool transformSquareDigits(double* digits, int count, double tolerance) {
  assert(count > 0 && count <= maxTransformLength);
  const int length = transformLength(2 * count - 1);
  weightSquareDigits(digits, count, weightsRe(length), weightsIm(length), firstRe, firstIm, length);
  squareThroughTransform(firstRe, firstIm, length);
  if (!roundProduct(length, tolerance, columnSums)) return false;
  carrySmallDigits(columnSums, 2 * count + 1, digits);
  return true;
}

// The coefficients' groups' column sums are below 2^38 · 10001 < 2^52 in
// magnitude (digitSumsToColumnSums), whatever their signs.
int transformSquareDigitsToLimbs(const double* digits, int count, double* limbs, double tolerance) {
  assert(count > 0 && count <= maxTransformLength);
  const int length = transformLength(2 * count - 1);
  weightSquareDigits(digits, count, weightsRe(length), weightsIm(length), firstRe, firstIm, length);
  squareThroughTransform(firstRe, firstIm, length);
  if (!roundProduct(length, tolerance, columnSums)) return 0;
  const int limbCount = (2 * count - 1 + digitsPerGroup - 1) / digitsPerGroup * limbsPerGroup;
  digitSumsToColumnSums(columnSums, limbs, limbCount);
  std::fill_n(limbs + limbCount, 2, 0.0);
  return balancedSumsToLimbs(limbs, limbCount + 2, limbs, largestLimbSum);
}

}  // namespace bignum
