#include "bignum/small_digits.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "bignum/balanced_carries.h"
#include "bignum/digit_groups.h"
#include "bignum/kernel_levels.h"
#include "bignum/limb_stores.h"
#include "bignum/schoolbook_product.h"

namespace bignum {
namespace {

alignas(64) double limbs[maxColumnSums + limbsPerGroup + 1];
alignas(64) double productLimbs[maxColumnSums + limbsPerGroup + 1];
// The digits regrouped and the one-limb products' sums go to the products'
// columnSums.
static_assert(maxSmallDigits + digitsPerGroup + 1 <= columnSumsRoom);

// The count of a positive number's balanced digits up to the highest
// non-zero one, among the first `count`.
int countOf(const double* digits, int count) { return topWithoutZeroLimbs(digits, count - 1) + 1; }

// sums[k] = digits[k] · factor: each at most 9999 · 9,999,999 < 10^11 in
// magnitude.
KERNEL_BODY void scaleDigitsBody(const double* __restrict digits, int count, double factor, double* __restrict sums) {
  for (int k = 0; k < count; ++k) sums[k] = digits[k] * factor;
}
constexpr Kernel<scaleDigitsBody> scaleDigits;

// The most limbs of a factor that the digits are multiplied by row by row,
// in the factor's own small digits: measured (sweep/…, bases of two and
// three limbs), these rows take less time than the number's regrouping into
// limbs and back that a limb product needs.
constexpr int rowFactorLimbs = 4;
constexpr int maxRowFactorDigits = digitsPerGroup * ((rowFactorLimbs + limbsPerGroup - 1) / limbsPerGroup);

// sums[k] = Σ_j factorDigits[j] · digits[k − j], k < count + factorCount
// (digits outside 0 .. count − 1 are 0): one row for each digit of the
// factor. Each product is at most 9999 · 9999 < 10^8 in magnitude.
KERNEL_BODY void multiplyDigitRowsBody(const double* __restrict digits, int count,
                                       const double* __restrict factorDigits, int factorCount,
                                       double* __restrict sums) {
  std::fill_n(sums, count + factorCount, 0.0);
  for (int j = 0; j < factorCount; ++j) {
    const double factorDigit = factorDigits[j];
    for (int k = 0; k < count; ++k) sums[k + j] += factorDigit * digits[k];
  }
}
constexpr Kernel<multiplyDigitRowsBody> multiplyDigitRows;

}  // namespace

int toSmallDigits(std::span<const double> limbNumber, double* digits) {
  limbsToDigits(limbNumber, digits);
  return countOf(digits, smallDigitCount(static_cast<int>(limbNumber.size())));
}

// The column sums of the digits' groups are at most 9999 + 9999·10^4 in
// magnitude (limb 0 of a group; the others take less): one balanced carry
// step, over one 0 above them.
int toLimbs(const double* digits, int count, double* limbNumber) {
  const int limbCount = (count + digitsPerGroup - 1) / digitsPerGroup * limbsPerGroup;
  assert(limbCount + 1 <= maxColumnSums + limbsPerGroup);
  std::copy_n(digits, count, columnSums);
  std::fill_n(columnSums + count, digitsPerGroup, 0.0);
  digitSumsToColumnSums(columnSums, limbNumber, limbCount);
  limbNumber[limbCount] = 0;
  return balancedSumsToLimbs(limbNumber, limbCount + 1, limbNumber, 9999 + 9999e4);
}

int squareSmallDigits(double* digits, int count, const ProductRule& rule) {
  assert(count <= maxSquareDigits);
  const bool transform = count >= smallDigitCount(rule.squareCrossover);
  if (transform && transformSquareDigits(digits, count, rule.tolerance)) return countOf(digits, 2 * count + 1);
  const int limbCount = toLimbs(digits, count, limbs);
  schoolbookSquare({limbs, static_cast<std::size_t>(limbCount)}, productLimbs);
  return toSmallDigits({productLimbs, 2 * static_cast<std::size_t>(limbCount)}, digits);
}

// Sums of at most 9999 · 9,999,999 < largestSmallSum in magnitude for one
// limb, of at most maxRowFactorDigits = 7 products below 10^8 for a few; the
// product's sums end with two 0s for the carries.
int multiplySmallDigits(double* digits, int count, std::span<const double> factor) {
  if (factor.size() == 1) {
    const int productCount = count + 2;
    assert(productCount <= maxSmallDigits);
    scaleDigits(digits, count, factor[0], columnSums);
    std::fill_n(columnSums + count, 2, 0.0);
    carrySmallDigits(columnSums, productCount, digits);
    return countOf(digits, productCount);
  }
  if (factor.size() <= rowFactorLimbs) {
    double factorDigits[maxRowFactorDigits];
    limbsToDigits(factor, factorDigits);
    const int factorCount = smallDigitCount(static_cast<int>(factor.size()));
    const int productCount = count + factorCount + 1;
    assert(productCount <= maxSmallDigits);
    multiplyDigitRows(digits, count, factorDigits, factorCount, columnSums);
    columnSums[productCount - 1] = 0;
    carrySmallDigits(columnSums, productCount, digits);
    return countOf(digits, productCount);
  }
  const int limbCount = toLimbs(digits, count, limbs);
  multiplyLimbs({limbs, static_cast<std::size_t>(limbCount)}, factor, productLimbs);
  return toSmallDigits({productLimbs, limbCount + factor.size()}, digits);
}

int squareSmallDigitsToLimbs(const double* digits, int count, double* limbNumber, const ProductRule& rule) {
  assert(count <= maxSquareDigits);
  if (count >= smallDigitCount(rule.squareCrossover)) {
    const int limbCount = transformSquareDigitsToLimbs(digits, count, limbNumber, rule.tolerance);
    if (limbCount > 0) return limbCount;
  }
  const int limbCount = toLimbs(digits, count, limbs);
  schoolbookSquare({limbs, static_cast<std::size_t>(limbCount)}, {limbNumber, 2 * static_cast<std::size_t>(limbCount)});
  return topWithoutZeroLimbs(limbNumber, 2 * limbCount - 1) + 1;
}

// The digits times a limb are column sums of at most 9999 · 9,999,999 < 2^38
// in magnitude, so their groups' column sums are below 2^52: two balanced
// carry steps, over two 0s above the product's limbs (a limb factor adds at
// most two digits, within the two limbs of the 0s).
int multiplySmallDigitsToLimbs(const double* digits, int count, std::span<const double> factor, double* limbNumber) {
  if (factor.size() == 1) {
    const int limbCount = (count + digitsPerGroup - 1) / digitsPerGroup * limbsPerGroup;
    assert(limbCount + 2 <= maxColumnSums + limbsPerGroup);
    scaleDigits(digits, count, factor[0], columnSums);
    std::fill_n(columnSums + count, digitsPerGroup, 0.0);
    digitSumsToColumnSums(columnSums, limbNumber, limbCount);
    std::fill_n(limbNumber + limbCount, 2, 0.0);
    return balancedSumsToLimbs(limbNumber, limbCount + 2, limbNumber, largestLimbSum);
  }
  const int limbCount = toLimbs(digits, count, limbs);
  multiplyLimbs({limbs, static_cast<std::size_t>(limbCount)}, factor, {limbNumber, limbCount + factor.size()});
  return topWithoutZeroLimbs(limbNumber, limbCount + static_cast<int>(factor.size()) - 1) + 1;
}

}  // namespace bignum
