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

// The rule of the kernels' level in use, measured with powermod_bench
// (square/… and multiply/…, and the size sweep for the chain as a whole,
// whose squares in small digits pay for the regrouping into them and back):
// the chain's square in small digits wins over the schoolbook square from
// 64 limbs on with the x86-64-v4 kernels (0.43 against 0.59 µs at 96 limbs,
// 0.54 against 0.90 at 128), and from 96 with the x86-64-v3 kernels (0.62
// against 0.71 µs, 0.82 against 1.03 at 128; about even at 160, a transform
// of 384 points); the chain wins from 96 with both. The plain kernels keep
// 384, where their schoolbook square is still the faster one (the transform
// wins there only between 512 and 1000 limbs): a lower crossover would slow
// them. A square by transform from limbs, which only the chain from the
// bottom takes, shares the crossover. A product of a shorter operand by
// 1000 limbs wins from about 400.
const ProductRule& measuredRule();

// Writes the a.size() + b.size() limbs of a × b into the front of `product`
// and tells how they were formed. Preconditions: a and b are non-empty and
// hold limbs; a.size() + b.size() is at most maxColumnSums and at most
// product.size(); `product` overlaps neither operand.
ProductMethod multiplyLimbs(std::span<const double> a, std::span<const double> b, std::span<double> product,
                            const ProductRule& rule = measuredRule());

// The same for a × a, into the front of `square`.
ProductMethod squareLimbs(std::span<const double> a, std::span<double> square,
                          const ProductRule& rule = measuredRule());

}  // namespace bignum
