#include "bignum/decimal_conversion.h"

#include <cassert>
#include <cstddef>

#include "bignum/limb_stores.h"

namespace bignum {
namespace {

// The whole number that a piece of at most seven decimal digits spells
// (leading zeros add nothing).
double pieceValue(std::string_view piece) {
  double value = 0;
  for (char digit : piece) value = value * 10 + (digit - '0');
  return value;
}

}  // namespace

int textToLimbs(std::string_view digits, std::span<double> store) {
  const std::size_t n = digits.size();
  assert(n > 0);
  const std::size_t top = (n + digitsPerLimb - 1) / digitsPerLimb - 1;
  assert(top < store.size());
  // Limb j comes from the seven characters ending 7j characters before the
  // end; the top limb takes whatever is left at the front (1 to 7 of them).
  for (std::size_t j = 0; j < top; ++j) {
    store[j] = pieceValue(digits.substr(n - digitsPerLimb * (j + 1), digitsPerLimb));
  }
  store[top] = pieceValue(digits.substr(0, n - digitsPerLimb * top));
  return static_cast<int>(top);
}

}  // namespace bignum
