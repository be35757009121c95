// Every value here is a whole number below 2^53, on which a fused
// multiply-add is exact and no operation raises a floating-point exception:
// the compiler may fuse and vectorise freely. Set before the includes, so
// that the inline functions of the headers share the options.
#ifdef __clang__
#pragma clang fp contract(fast) exceptions(ignore)
#else
#pragma GCC optimize("fp-contract=fast", "no-trapping-math")
#endif

#include "bignum/digit_groups.h"

#include <cstdint>

#include "bignum/kernel_levels.h"
#include "bignum/nearest_whole.h"

// Limbs L0..L3 of a group against its small digits d0..d6:
//   d0 = L0 mod 10^4              d1 = ⌊L0 / 10^4⌋ + (L1 mod 10)·10^3
//   d2 = ⌊L1 / 10⌋ mod 10^4       d3 = ⌊L1 / 10^5⌋ + (L2 mod 100)·100
//   d4 = ⌊L2 / 100⌋ mod 10^4      d5 = ⌊L2 / 10^6⌋ + (L3 mod 1000)·10
//   d6 = ⌊L3 / 1000⌋
// The weights of d0..d6 within the group are 10^0, 10^4, …, 10^24, that is
// 10^r at limb m for 4k = 7m + r: (m, r) = (0,0) (0,4) (1,1) (1,5) (2,2)
// (2,6) (3,3).

namespace bignum {
namespace {

// ⌊c / 10⌋ and ⌊c / 100⌋ for a whole c of magnitude at most 2^38. The
// fraction of c / 10 (c less 10⌊c / 10⌋, over 10, for either sign) is a
// whole number of tenths, of c / 100 of hundredths, and the computed product
// differs from the exact quotient by less than 2^38 · 2^−52 · 0.2 < 10^−4;
// so the product less 0.45 (0.495) lies within 0.46 (0.496) of the floor,
// and rounds to it.
double quotientByTen(double c) { return nearestWhole(c * 0.1 - 0.45); }
double quotientByHundred(double c) { return nearestWhole(c * 0.01 - 0.495); }

}  // namespace

int smallDigitCount(int limbCount) { return (digitsPerGroup * limbCount + limbsPerGroup - 1) / limbsPerGroup; }

KERNEL_BODY static void limbsToDigitsBody(std::span<const double> limbs, double* digits) {
  const int count = static_cast<int>(limbs.size());
  for (int first = 0; first < count; first += limbsPerGroup) {
    std::uint32_t L[limbsPerGroup] = {};
    for (int m = 0; m < limbsPerGroup && first + m < count; ++m) {
      L[m] = static_cast<std::uint32_t>(limbs[first + m]);
    }
    double* d = digits + first / limbsPerGroup * digitsPerGroup;
    d[0] = L[0] % 10000;
    d[1] = L[0] / 10000 + L[1] % 10 * 1000;
    d[2] = L[1] / 10 % 10000;
    d[3] = L[1] / 100000 + L[2] % 100 * 100;
    d[4] = L[2] / 100 % 10000;
    d[5] = L[2] / 1000000 + L[3] % 1000 * 10;
    d[6] = L[3] / 1000;
  }
}

void limbsToDigits(std::span<const double> limbs, double* digits) { return Kernel<limbsToDigitsBody>{}(limbs, digits); }

// With every coefficient c at most 2^38 in magnitude: the largest sum is
// that of limb 0, |c0 + c1·10^4| ≤ 2^38·10001 < 2^52. The digits of weight 10^5 and 10^6 at
// their limb, d3 and d5, are split so that their high parts go to the limb
// above: d3·10^5 = (d3 mod 100)·10^5 + ⌊d3 / 100⌋·10^7 and
// d5·10^6 = (d5 mod 10)·10^6 + ⌊d5 / 10⌋·10^7.
KERNEL_BODY static void digitSumsToColumnSumsBody(const double* __restrict coefficients, double* __restrict sums,
                                                  int limbCount) {
  for (int first = 0; first < limbCount; first += limbsPerGroup) {
    const double* c = coefficients + first / limbsPerGroup * digitsPerGroup;
    const double high3 = quotientByHundred(c[3]);
    const double high5 = quotientByTen(c[5]);
    sums[first] = c[0] + c[1] * 1e4;
    sums[first + 1] = c[2] * 10 + (c[3] - high3 * 100) * 1e5;
    sums[first + 2] = high3 + c[4] * 100 + (c[5] - high5 * 10) * 1e6;
    sums[first + 3] = high5 + c[6] * 1000;
  }
}

void digitSumsToColumnSums(const double* coefficients, double* sums, int limbCount) {
  return Kernel<digitSumsToColumnSumsBody>{}(coefficients, sums, limbCount);
}

}  // namespace bignum
