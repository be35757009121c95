// Exact products of limb numbers (base 10^7, each limb a whole number
// 0..9,999,999 held in a double): the kernels of the exponentiation engine.
// Both write every limb of the product, the top one too even when it is 0,
// so their limbs equal those of the schoolbook product over the same limbs.
#pragma once

#include <span>

#include "bignum/limb_stores.h"

namespace bignum {

// The most limbs a product may have: as many as a product store holds.
inline constexpr int maxProductLimbs = productCapacity;

// Writes the a.size() + b.size() limbs of a × b into the front of `product`.
// Preconditions: a and b are non-empty and hold limbs; a.size() + b.size()
// is at most maxProductLimbs and at most product.size(); `product` overlaps
// neither operand.
void multiplyLimbs(std::span<const double> a, std::span<const double> b,
                   std::span<double> product);

// Writes the 2 × a.size() limbs of a × a into the front of `square`, forming
// each cross product once. Preconditions as for multiplyLimbs with b = a.
void squareLimbs(std::span<const double> a, std::span<double> square);

}  // namespace bignum
