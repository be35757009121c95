// Turning the decimal digits of x into limbs: the text is cut into pieces of
// seven characters from the right, and each piece becomes one limb.
#pragma once

#include <span>
#include <string_view>

namespace bignum {

// Writes limbs 0..top of `store` from a non-empty string of decimal digits
// and returns top (the number of limbs less one, from the number of
// characters, so leading zeros can give zero limbs at the top). Leaves every
// other element unchanged. Precondition: the digits fit the store.
int textToLimbs(std::string_view digits, std::span<double> store);

}  // namespace bignum
