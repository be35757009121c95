// Exact schoolbook products of limb numbers (base 10^7, each limb a whole
// number 0..9,999,999 held in a double): the kernels for the sizes under
// the transform's crossover, and the exact fallback of the transform. Both
// write every limb of the product, the top one too even when it is 0, so
// their limbs equal those of the plain row-by-row product over the same limbs.
#pragma once

#include <span>

#include "bignum/column_carries.h"

namespace bignum {

// Writes the a.size() + b.size() limbs of a × b into the front of `product`.
// Preconditions: a and b are non-empty and hold limbs; a.size() + b.size()
// is at most maxColumnSums and at most product.size(); `product` overlaps
// neither operand.
void schoolbookMultiply(std::span<const double> a, std::span<const double> b, std::span<double> product);

// Writes the 2 × a.size() limbs of a × a into the front of `square`, forming
// each cross product once. Preconditions as for schoolbookMultiply with b = a.
void schoolbookSquare(std::span<const double> a, std::span<double> square);

}  // namespace bignum
