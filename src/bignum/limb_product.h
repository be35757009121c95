// Exact products of limb numbers for the engine: the schoolbook kernels for
// short operands, the transform product from the measured crossover on, and
// the schoolbook product again for a transform product that fails its
// rounding check. Either way every limb of the product is written, the top
// one too even when it is 0.
#pragma once

#include <span>

#include "bignum/column_carries.h"
#include "bignum/kernel_levels.h"
#include "bignum/transform_product.h"

namespace bignum {

// The method whose limbs a product holds.
enum class ProductMethod { schoolbook, transform };

// When to take the transform: a square of at least squareCrossover limbs, a
// product whose shorter operand has at least productCrossover limbs; and the
// tolerance of the transform's rounding check.
struct ProductRule {
  int squareCrossover;
  int productCrossover;
  double tolerance;
};

// Measured with powermod_bench (square/… and multiply/…, the README's
// Performance section). With the kernels of the wider levels, the chain's
// square in small digits wins over the schoolbook square from 224 limbs on
// (10 to 25 % from 224 to 256 limbs, a transform of 512 points; less above,
// up to 1024 points from 320 limbs) and loses between 160 and 223; a square
// by transform from limbs, which only the chain from the bottom takes, is
// about even there and wins from 384. The plain kernels keep 384, where
// their schoolbook square is still the faster one (the transform wins there
// only between 512 and 1000 limbs): a lower crossover would slow them, so
// the crossover follows the kernels' level. A product of a
// shorter operand by 1000 limbs wins from about 400.
inline const ProductRule measuredRule{kernelLevel() != KernelLevel::plain ? 224 : 384, 400, roundingTolerance};

// Writes the a.size() + b.size() limbs of a × b into the front of `product`
// and tells how they were formed. Preconditions: a and b are non-empty and
// hold limbs; a.size() + b.size() is at most maxColumnSums and at most
// product.size(); `product` overlaps neither operand.
ProductMethod multiplyLimbs(std::span<const double> a, std::span<const double> b, std::span<double> product,
                            const ProductRule& rule = measuredRule);

// The same for a × a, into the front of `square`.
ProductMethod squareLimbs(std::span<const double> a, std::span<double> square, const ProductRule& rule = measuredRule);

}  // namespace bignum
