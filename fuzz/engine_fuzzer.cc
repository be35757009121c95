// The exponentiation engine on any pair the 14000-digit limit admits: x from
// the input's digits (leading zeros included, so bases with zero limbs at
// their top come too) and q anywhere from 1 to the largest admitted. The
// result must be GMP's x^q digit for digit; its top index must be that of
// the highest non-zero limb for a base without zero limbs at its top, and
// that of the plain reference steps for the others (where their stores hold
// the pair). The engine raises none of the floating-point exceptions that
// the program checks for.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bignum/decimal_conversion.h"
#include "bignum/engine.h"
#include "bignum/limb_stores.h"
#include "bignum/testing/gmp_digits.h"
#include "bignum/testing/reference_engine.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t longestBase = 120;  // digits taken from the input

// The estimate of the dialogue: log(x) / log(10) · q in extended precision.
bool admitted(long double x, double q) { return static_cast<double>(std::log(x) / std::log(10.0L) * q) <= 14000; }

// The largest admitted q, or 10^6 for x = 1 (which any q passes).
double largestAdmitted(long double x) {
  if (x == 1) return 1e6;
  double q = std::max(1.0, std::floor(static_cast<double>(14000 / std::log10(x))));
  while (q > 1 && !admitted(x, q)) --q;
  while (admitted(x, q + 1)) ++q;
  return q;
}

// Whether the text of x leaves a zero limb at the top of its limbs.
bool hasZeroTopLimb(const std::string& digits) {
  std::vector<double> limbs(bignum::baseCapacity);
  const int top = bignum::textToLimbs(digits, limbs);
  return top > 0 && limbs[static_cast<std::size_t>(top)] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Bytes 0 and 1 place q in the admitted range; the rest are x's digits.
  const unsigned fraction = data[0] | data[1] << 8;
  std::string digits;
  for (std::size_t k = 2; k < size && digits.size() < longestBase; ++k) digits += static_cast<char>('0' + data[k] % 10);
  const long double x = std::stold(digits);
  if (x == 0) return 0;
  const double largest = largestAdmitted(x);
  const double q = 1 + std::floor((largest - 1) * fraction / 65535.0);

  std::span<const double> result;
  {
    const console::fixtures::ExceptionFlagsWatch flags;
    bignum::clearLimbStores();
    result = bignum::computePower(digits, q);
    fuzz::checkNoUncheckedException(flags);
  }
  const std::string expected = bignum::gmpPowerDigits(digits, static_cast<unsigned long>(q));
  if (bignum::decimalString(result) != expected) fuzz::fault("%s ^ %.0f: digits differ from GMP's", digits.c_str(), q);

  const int resultTop = static_cast<int>(result.size()) - 1;
  if (!hasZeroTopLimb(digits)) {
    if (result.size() != (expected.size() + 6) / 7) {
      fuzz::fault("%s ^ %.0f: top index %d", digits.c_str(), q, resultTop);
    }
    return 0;
  }
  bignum::ReferenceEngine reference(bignum::programCapacities);
  if (reference.run(digits, q) && (reference.result().size() != result.size() ||
                                   !std::equal(result.begin(), result.end(), reference.result().begin()))) {
    fuzz::fault("%s ^ %.0f: top index %d, the plain steps' %zu", digits.c_str(), q, resultTop,
                reference.result().size() - 1);
  }
  return 0;
}
