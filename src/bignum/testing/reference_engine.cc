/*
 * Raises a limb number to a whole power by scanning the exponent's bits from the lowest up. A
 * running power is squared once per further bit, and a running result is multiplied by it where
 * the bit is 1. Indices and counts are whole numbers held in doubles, and each top is the index of
 * a number's highest limb, not its length. Products are formed in scratch stores and copied back,
 * since the operands are still being read.
 */
#include "bignum/testing/reference_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace bignum {
namespace {

constexpr double limbBase = 10'000'000;
constexpr double digitsPerLimb = 7;

std::size_t at(double index) { return static_cast<std::size_t>(index); }

// The numeric value of a piece of decimal digits.
double numberValue(std::string_view piece) { return std::stod(std::string(piece)); }

void clearLimbStore(std::vector<double>& store) { std::fill(store.begin(), store.end(), 0.0); }

}  // namespace

ReferenceEngine::ReferenceEngine(StoreCapacities capacities)
    : baseLimbs_(at(capacities.base)),
      resultLimbs_(at(capacities.result)),
      squareScratch_(at(capacities.square)),
      exponentBits_(at(capacities.exponentBits)),
      powerLimbs_(at(capacities.power)),
      productScratch_(at(capacities.product)) {}

bool ReferenceEngine::run(std::string_view digits, double q) {
  if (!textToLimbs(digits) || !binaryDigits(q)) return false;
  initialState();
  // Bit 0 is already in the initial state. For q = 5 (bits 1, 0, 1) the result starts as x, the
  // power becomes x^2 and then x^4, and the result ends as x^5.
  for (double digit = 1; digit <= bitCount_ - 1; ++digit) {
    if (!squarePower()) return false;
    if (exponentBits_[at(digit)] != 0 && !multiplyResult()) return false;
  }
  return true;
}

std::span<const double> ReferenceEngine::power() const { return {powerLimbs_.data(), at(powerTop_) + 1}; }

std::span<const double> ReferenceEngine::result() const { return {resultLimbs_.data(), at(resultTop_) + 1}; }

bool ReferenceEngine::textToLimbs(std::string_view digits) {
  const double n = static_cast<double>(digits.size());
  double top = std::floor(n / digitsPerLimb);
  // A length that is a multiple of 7 would otherwise leave an empty top limb: 14 digits give top
  // 1, 15 give top 2.
  if (std::floor(n / digitsPerLimb) == n / digitsPerLimb) top = top - 1;
  if (top >= static_cast<double>(baseLimbs_.size())) return false;
  if (top == 0) {
    baseLimbs_[0] = numberValue(digits);
  } else {
    for (double j = 0; j <= top - 1; ++j) {
      // Positions count from 1: with 15 digits, limb 0 starts at 9 and the top limb is the one
      // digit before position 2.
      const double start = n - digitsPerLimb * (j + 1) + 1;
      baseLimbs_[at(j)] = numberValue(digits.substr(at(start) - 1, 7));
    }
    const double start = n - digitsPerLimb * top + 1;
    baseLimbs_[at(top)] = numberValue(digits.substr(0, at(start) - 1));
  }
  baseTop_ = top;
  return true;
}

bool ReferenceEngine::binaryDigits(double q) {
  // Both logarithms and their quotient in extended precision, the quotient
  // rounded to a double before its integer part is taken.
  const double quotient =
      static_cast<double>(std::log(static_cast<long double>(q)) / std::log(static_cast<long double>(2)));
  bitCount_ = std::floor(quotient) + 1;
  if (bitCount_ > static_cast<double>(exponentBits_.size())) return false;
  double t = q;
  for (double i = 0; i <= bitCount_ - 1; ++i) {
    const double h = std::floor(t / 2);
    exponentBits_[at(i)] = t - 2 * h;
    t = h;
  }
  return true;
}

void ReferenceEngine::initialState() {
  for (double k = baseTop_; k >= 0; --k) {
    powerLimbs_[at(k)] = baseLimbs_[at(k)];
    resultLimbs_[at(k)] = baseLimbs_[at(k)];
  }
  powerTop_ = baseTop_;
  resultTop_ = baseTop_;
  // With an even exponent the result starts as 1; limbs copied above it are ignored because
  // resultTop_ is 0.
  if (exponentBits_[0] == 0) {
    resultLimbs_[0] = 1;
    resultTop_ = 0;
  }
}

bool ReferenceEngine::squarePower() {
  double c = 2 * powerTop_ + 1;
  if (c >= static_cast<double>(squareScratch_.size()) || c >= static_cast<double>(powerLimbs_.size())) {
    return false;
  }
  // limbProduct adds to what the target holds, so old limbs must go first.
  clearLimbStore(squareScratch_);
  limbProduct(powerLimbs_, powerTop_, powerLimbs_, powerTop_, squareScratch_);
  // If the power's top limb is not 0, only the highest limb of the square can be 0, so one step
  // down is enough.
  if (squareScratch_[at(c)] == 0) c = c - 1;
  for (double k = c; k >= 0; --k) powerLimbs_[at(k)] = squareScratch_[at(k)];
  powerTop_ = c;
  return true;
}

bool ReferenceEngine::multiplyResult() {
  double c = powerTop_ + resultTop_ + 1;
  if (c >= static_cast<double>(productScratch_.size()) || c >= static_cast<double>(resultLimbs_.size())) {
    return false;
  }
  clearLimbStore(productScratch_);
  limbProduct(resultLimbs_, resultTop_, powerLimbs_, powerTop_, productScratch_);
  if (productScratch_[at(c)] == 0) c = c - 1;
  resultTop_ = c;
  for (double k = c; k >= 0; --k) resultLimbs_[at(k)] = productScratch_[at(k)];
  return true;
}

void ReferenceEngine::limbProduct(const std::vector<double>& rows, double rowTop, const std::vector<double>& columns,
                                  double columnTop, std::vector<double>& target) {
  for (double m = 0; m <= rowTop; ++m) {
    double carry = 0;
    for (double n = 0; n <= columnTop; ++n) {
      // At most (10^7 − 1)^2 + 2·(10^7 − 1) = 10^14 − 1, below 2^53, so the sum is exact and the
      // carry stays below 10^7.
      const double t = target[at(n + m)] + columns[at(n)] * rows[at(m)] + carry;
      carry = std::floor(t / limbBase);
      target[at(n + m)] = t - carry * limbBase;
    }
    // Assigned, not added: earlier rows reach only index columnTop + m, so this limb is still
    // untouched.
    target[at(columnTop + 1 + m)] = carry;
  }
}

}  // namespace bignum
