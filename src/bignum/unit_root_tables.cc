/*
 * Evaluates unit roots in long double, rounding to double only at the end, and lays them out as
 * twiddle and weight tables. Both builders start from zeroed tables and write through the header's
 * offset functions, so the loops here must visit the same spans and lengths as those offsets
 * assume.
 */
#include "bignum/unit_root_tables.h"

#include <cmath>
#include <numbers>

namespace bignum {

std::complex<double> unitRoot(long k, long n) {
  const long double angle =
      2 * std::numbers::pi_v<long double> * static_cast<long double>(k) / static_cast<long double>(n);
  return {static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle))};
}

TwiddleTables computeTwiddles() {
  TwiddleTables tables{};
  for (int span = 1; span <= maxTransformLength / 2; span *= 4) {
    double* re2 = tables.radix2Re + twiddleOffset(span);
    double* im2 = tables.radix2Im + twiddleOffset(span);
    for (int j = 0; j < span; ++j) {
      const std::complex<double> w = unitRoot(-j, 2 * span);
      re2[j] = w.real();
      im2[j] = w.imag();
    }
    // A span above a quarter of the maximum serves radix-2 only, so its radix-4 entries stay 0.
    if (span > maxTransformLength / 4) continue;
    for (int m = 0; m < 3; ++m) {
      for (int j = 0; j < span; ++j) {
        // For span 4, m = 1 and j = 2 this is unitRoot(-4, 16), which is -i, stored at index 1 + 2
        // = 3.
        const std::complex<double> w = unitRoot(-(m + 1L) * j, 4 * span);
        tables.radix4Re[m][twiddleOffset(span) + j] = w.real();
        tables.radix4Im[m][twiddleOffset(span) + j] = w.imag();
      }
    }
  }
  for (int span = 1; 3 * span <= maxTransformLength; span *= 2) {
    for (int m = 0; m < 2; ++m) {
      for (int j = 0; j < span; ++j) {
        const std::complex<double> w = unitRoot(-(m + 1L) * j, 3 * span);
        tables.radix3Re[m][radix3Offset(span) + j] = w.real();
        tables.radix3Im[m][radix3Offset(span) + j] = w.imag();
      }
    }
  }
  return tables;
}

WeightTables computeWeights() {
  WeightTables tables{};
  for (int power = 1; power <= maxTransformLength; power *= 2) {
    for (int length : {power, 3 * power}) {
      // Only 3 * power can be too long here, as the loop bounds power itself.
      if (length > maxTransformLength) continue;
      for (int j = 0; j < length; ++j) {
        const std::complex<double> w = unitRoot(j, 4L * length);
        tables.re[weightOffset(length) + j] = w.real();
        tables.im[weightOffset(length) + j] = w.imag();
      }
    }
  }
  return tables;
}

}  // namespace bignum
