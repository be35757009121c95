#include "bignum/small_digits.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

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

// The count for digits that the carries left at most 10^4 and whose number
// is below 10^(4·count): with c the count up to the highest non-zero digit,
// the number is at most 10^4·(10^(4c) − 1) / 9999 < 10^(4(c + 1)), so one
// digit more than c is enough (the digit there is 0), and never more than
// count.
int looseCount(const double* digits, int count) { return std::min(topWithoutZeroLimbs(digits, count - 1) + 2, count); }

// sums[k] = digits[k] · factor: each at most 9999 · 9,999,999 < 10^11.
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
// factor. Each product is at most 10^4 · 9999 < 10^8.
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
  // Digits of at most 9999 are below 10^(4c) for the count c up to the
  // highest non-zero one.
  return topWithoutZeroLimbs(digits, smallDigitCount(static_cast<int>(limbNumber.size())) - 1) + 1;
}

// The digits are at most 10^4, far under the 2^38 that the regrouping
// allows; the column sums it forms are then at most 10^4 + 10^4·10^4 (limb
// 0 of a group; the others take less), under the bound of one carry step.
int toLimbs(const double* digits, int count, double* limbNumber) {
  const int limbCount = (count + digitsPerGroup - 1) / digitsPerGroup * limbsPerGroup;
  assert(limbCount + 1 <= maxColumnSums + limbsPerGroup);
  std::copy_n(digits, count, columnSums);
  std::fill_n(columnSums + count, digitsPerGroup, 0.0);
  double* sums = productLimbs;
  digitSumsToColumnSums(columnSums, sums, limbCount);
  sums[limbCount] = 0;
  sumsToLimbs(sums, limbCount, limbNumber, 1e4 + 1e8);
  return topWithoutZeroLimbs(limbNumber, limbCount - 1) + 1;
}

int squareSmallDigits(double* digits, int count, const ProductRule& rule) {
  assert(count <= maxSquareDigits);
  const bool transform = count >= smallDigitCount(rule.squareCrossover);
  if (transform && transformSquareDigits(digits, count, rule.tolerance)) {
    return looseCount(digits, 2 * count);
  }
  const int limbCount = toLimbs(digits, count, limbs);
  schoolbookSquare({limbs, static_cast<std::size_t>(limbCount)}, productLimbs);
  return toSmallDigits({productLimbs, 2 * static_cast<std::size_t>(limbCount)}, digits);
}

// One limb: sums of at most 10^4 · 9,999,999 < 10^12 − 10^8 (at most 10^8
// for a factor below 10^4), two digits above the number's for the factor's
// at most 10^7 < 10^8. A few limbs: the factor's small digits, one more
// digit of the product for each.
int multiplySmallDigits(double* digits, int count, std::span<const double> factor) {
  if (factor.size() == 1) {
    const int productCount = count + 2;
    assert(productCount <= maxSmallDigits);
    scaleDigits(digits, count, factor[0], columnSums);
    std::fill_n(columnSums + count, 3, 0.0);
    carrySmallDigits(columnSums, productCount, digits, 1e4 * factor[0]);
    return looseCount(digits, productCount);
  }
  if (factor.size() <= rowFactorLimbs) {
    // Sums of at most maxRowFactorDigits = 7 products below 10^8 each.
    double factorDigits[maxRowFactorDigits];
    limbsToDigits(factor, factorDigits);
    const int factorCount = smallDigitCount(static_cast<int>(factor.size()));
    const int productCount = count + factorCount;
    assert(productCount <= maxSmallDigits);
    multiplyDigitRows(digits, count, factorDigits, factorCount, columnSums);
    carrySmallDigits(columnSums, productCount, digits, maxRowFactorDigits * 1e8);
    return looseCount(digits, productCount);
  }
  const int limbCount = toLimbs(digits, count, limbs);
  multiplyLimbs({limbs, static_cast<std::size_t>(limbCount)}, factor, productLimbs);
  return toSmallDigits({productLimbs, limbCount + factor.size()}, digits);
}

}  // namespace bignum
