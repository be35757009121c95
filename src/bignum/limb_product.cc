/*
 * Compares operand sizes with a rule's crossovers to pick the transform or the schoolbook kernel,
 * and returns the method that formed the limbs.
 */
#include "bignum/limb_product.h"

#include <algorithm>

#include "bignum/schoolbook_product.h"

namespace bignum {

const ProductRule& measuredRule() {
  static constexpr ProductRule rules[] = {
      {384, 400, roundingTolerance}, {96, 400, roundingTolerance}, {96, 400, roundingTolerance}};  // by level
  // The level's value is the index, so levels must run 0..2 in the table's order.
  return rules[static_cast<int>(kernelLevel())];
}

ProductMethod multiplyLimbs(std::span<const double> a, std::span<const double> b, std::span<double> product,
                            const ProductRule& rule) {
  // With productCrossover 400, 1000 × 399 limbs go to schoolbook and 1000 × 400 try the transform.
  const bool transform = static_cast<int>(std::min(a.size(), b.size())) >= rule.productCrossover;
  if (transform && transformMultiply(a, b, product, rule.tolerance)) return ProductMethod::transform;
  schoolbookMultiply(a, b, product);
  return ProductMethod::schoolbook;
}

ProductMethod squareLimbs(std::span<const double> a, std::span<double> square, const ProductRule& rule) {
  const bool transform = static_cast<int>(a.size()) >= rule.squareCrossover;
  if (transform && transformSquare(a, square, rule.tolerance)) return ProductMethod::transform;
  // Also reached after a failed transform, whose limbs it overwrites in full.
  schoolbookSquare(a, square);
  return ProductMethod::schoolbook;
}

}  // namespace bignum
