#include "bignum/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "bignum/column_carries.h"
#include "bignum/decimal_conversion.h"
#include "bignum/digit_groups.h"
#include "bignum/kernel_levels.h"
#include "bignum/limb_product.h"
#include "bignum/limb_stores.h"
#include "bignum/short_power.h"
#include "bignum/small_digits.h"

namespace bignum {
namespace {

static_assert(powerCapacity == squareCapacity && resultCapacity == productCapacity,
              "a product is copied whole from its scratch store");

// The result of the chain from the top in small digits, from the square
// crossover on (with room for the whole groups that a conversion writes).
double resultDigits[maxSmallDigits + digitsPerGroup];

// The last square of a result of at most 14,001 digits (3501 small digits)
// takes at most half of them and one digit of headroom.
static_assert(maxSquareDigits >= 3501 / 2 + 2, "the small-digit squares take every admitted pair");

std::span<const double> limbsUpTo(const double* limbs, int top) { return {limbs, static_cast<std::size_t>(top) + 1}; }

// The top index of a product whose highest possible index is `candidate`:
// one less when the limb there is 0, once only.
int adjustedTop(const double* product, int candidate) { return product[candidate] == 0 ? candidate - 1 : candidate; }

// powerLimbs = powerLimbs², by the chain from the bottom.
void squarePower() {
  if (2 * powerTop + 1 >= squareCapacity) powerTop = topWithoutZeroLimbs(powerLimbs, powerTop);
  assert(2 * powerTop + 1 < squareCapacity);
  squareLimbs(limbsUpTo(powerLimbs, powerTop), squareScratch);
  powerTop = adjustedTop(squareScratch, 2 * powerTop + 1);
  std::copy_n(squareScratch, powerTop + 1, powerLimbs);
}

// resultLimbs = resultLimbs × powerLimbs, by the chain from the bottom.
void multiplyResult() {
  if (powerTop + resultTop + 1 >= productCapacity) {
    resultTop = topWithoutZeroLimbs(resultLimbs, resultTop);
    powerTop = topWithoutZeroLimbs(powerLimbs, powerTop);
  }
  assert(powerTop + resultTop + 1 < productCapacity);
  multiplyLimbs(limbsUpTo(resultLimbs, resultTop), limbsUpTo(powerLimbs, powerTop), productScratch);
  resultTop = adjustedTop(productScratch, powerTop + resultTop + 1);
  std::copy_n(productScratch, resultTop + 1, resultLimbs);
}

// resultLimbs = resultLimbs², by the chain from the top.
void squareResult() {
  squareLimbs(limbsUpTo(resultLimbs, resultTop), squareScratch);
  resultTop = adjustedTop(squareScratch, 2 * resultTop + 1);
  std::copy_n(squareScratch, resultTop + 1, resultLimbs);
}

// resultLimbs = resultLimbs × x, by the chain from the top.
void multiplyResultByBase() {
  multiplyLimbs(limbsUpTo(resultLimbs, resultTop), limbsUpTo(baseLimbs, baseTop), productScratch);
  resultTop = adjustedTop(productScratch, resultTop + baseTop + 1);
  std::copy_n(productScratch, resultTop + 1, resultLimbs);
}

// The most limbs a power squares by the short steps: measured
// (powermod/…, 500 to 1000 digits), squares of up to 24 limbs take as long
// by the schoolbook kernel; from about 48 limbs on, the kernel is faster.
constexpr int shortSquareLimbs = 24;
static_assert(shortSquareLimbs <= maxShortSquareLimbs && maxShortPowerLimbs <= resultCapacity);

// The steps of the chain from the top for a base of up to maxShortBaseLimbs
// limbs, from the digit given down: first, for a base below 10^14, for as
// long as the power stays below 2^53, where a double holds it exactly and
// one product of doubles takes the place of a limb product (a product that
// reaches 2^53 is rounded to 2^53 or above, never below, so the test stops
// at the right step); then the short steps, while the power is short.
// Leaves the power in resultLimbs/resultTop and returns the digit of the
// first step left.
int raiseShortBase(int digit) {
  const std::span<const double> x = limbsUpTo(baseLimbs, baseTop);
  std::span<const double> start = x;
  double power = 0;
  if (baseTop <= 1) {
    const double value = baseTop == 0 ? x[0] : x[1] * limbBase + x[0];  // exact: below 10^14
    power = value;
    for (; digit >= 0; --digit) {
      double next = power * power;
      if (exponentBits[digit] != 0) next *= value;
      if (!(next < largestExactWhole)) break;
      power = next;
    }
    start = {&power, 1};
  }
  const ShortPower shortPower = raiseShortPower(start, x, exponentBits, digit, resultLimbs, shortSquareLimbs);
  resultTop = shortPower.top;
  return shortPower.digit;
}

// The highest index of a non-zero limb of x^e, x the base without the zero
// limbs at its top: ⌊⌊e·log10 x⌋ / 7⌋, or −1 when e·log10 x lies too near a
// whole number to be sure of its floor. For x a power of ten, e·log10 x is
// a whole number and exact; otherwise x^e is no power of ten, and e·log10 x
// (at most about 14,001, as x^e has at most 14,001 digits for every e the
// chains take but for x = 1) is computed within 10^-10, so a floor more
// than 10^-8 from it is that of the exact value.
class PowerTops {
 public:
  explicit PowerTops(int top) : top_(top) {}

  int of(double e) const {
    if (!known_) learnTheLogarithm();
    const long double digitsLess1 = e * logarithm_;
    const long double floor = std::floor(digitsLess1);
    if (!powerOfTen_ && (digitsLess1 - floor < 1e-8L || floor + 1 - digitsLess1 < 1e-8L)) return -1;
    return static_cast<int>(std::floor(floor / digitsPerLimb));
  }

 private:
  // At the first top asked for, which most short powers never ask.
  void learnTheLogarithm() const {
    const double topLimb = baseLimbs[top_];
    powerOfTen_ = topLimb == 1 || topLimb == 10 || topLimb == 100 || topLimb == 1000 || topLimb == 1e4 ||
                  topLimb == 1e5 || topLimb == 1e6;
    for (int k = 0; k < top_ && powerOfTen_; ++k) powerOfTen_ = baseLimbs[k] == 0;
    const long double leading =
        topLimb + (top_ > 0 ? baseLimbs[top_ - 1] / 1e7L : 0) + (top_ > 1 ? baseLimbs[top_ - 2] / 1e14L : 0);
    logarithm_ = digitsPerLimb * top_ + (powerOfTen_ ? std::round(std::log10(topLimb)) : std::log10(leading));
    known_ = true;
  }

  int top_;
  mutable bool known_ = false;
  mutable bool powerOfTen_ = false;
  mutable long double logarithm_ = 0;
};

// A number's top index as the chain from the bottom keeps it, and whether
// the number has zero limbs at its top there.
struct KeptTop {
  int top;
  bool zerosAtTheTop;
};

// The top index of x^q that the chain from the bottom leaves for a base with
// zero limbs at its top, from the rules of its steps: a product with a
// factor that has zero limbs at its top has its candidate top lowered once
// (the limb there is 0, and the one below it too), so it keeps zero limbs
// at its top; a product of numbers without them has the top of its
// highest non-zero limb; and a product that would not fit its store first
// drops the zero limbs at its factors' tops. Returns −1 when a top index
// of a number without zero limbs at its top is not sure (PowerTops).
int topOfTheChainFromTheBottom() {
  // While no product reaches a store's capacity, every one keeps the zero
  // limbs (a square doubles the power's top, a product adds the tops), so
  // the result's top is baseTop·q, and no candidate top along the chain is
  // above baseTop·q + 1: then no digit count is needed.
  if (bitCount < 12) {
    double q = 0;
    for (int digit = bitCount - 1; digit >= 0; --digit) q = 2 * q + exponentBits[digit];
    if (baseTop * q + 1 < std::min(squareCapacity, productCapacity)) return baseTop * static_cast<int>(q);
  }
  const PowerTops tops(topWithoutZeroLimbs(baseLimbs, baseTop));
  KeptTop power{baseTop, true};
  KeptTop result = exponentBits[0] != 0 ? power : KeptTop{0, false};
  double powerExponent = 1, resultExponent = exponentBits[0];
  for (int digit = 1; digit < bitCount; ++digit) {
    powerExponent *= 2;
    if (2 * power.top + 1 >= squareCapacity) power = {tops.of(powerExponent / 2), false};
    power = power.zerosAtTheTop ? KeptTop{2 * power.top, true} : KeptTop{tops.of(powerExponent), false};
    if (power.top < 0) return -1;
    if (exponentBits[digit] == 0) continue;
    resultExponent += powerExponent;
    if (power.top + result.top + 1 >= productCapacity) {
      result = {tops.of(resultExponent - powerExponent), false};
      power = {tops.of(powerExponent), false};
    }
    const bool zeros = power.zerosAtTheTop || result.zerosAtTheTop;
    result = zeros ? KeptTop{power.top + result.top, true} : KeptTop{tops.of(resultExponent), false};
    if (power.top < 0 || result.top < 0) return -1;
  }
  return result.top;
}

}  // namespace

bool exponentiateWithZeroTopLimbs() {
  const int top = topOfTheChainFromTheBottom();
  if (top < 0) return false;
  const int keptBaseTop = baseTop;
  baseTop = topWithoutZeroLimbs(baseLimbs, baseTop);
  exponentiateFromTheTop();
  baseTop = keptBaseTop;
  std::fill(resultLimbs + resultTop + 1, resultLimbs + top + 1, 0.0);
  resultTop = top;
  return true;
}

std::span<const double> computePower(std::string_view xDigits, double q) {
  baseTop = textToLimbs(xDigits, baseLimbs);
  binaryDigitsOfExponent(q);
  exponentiate();
  return limbsUpTo(resultLimbs, resultTop);
}

// A q below 2^63 gives its digits as a whole number of 64 bits does; a
// larger one by halving, a kernel for the floor (one instruction from SSE4.1
// on, a library call before it). The bound is 2^63, not 2^64: the signed
// conversion is one instruction that raises no flag below it, where an
// unsigned one may convert through a signed one that overflows and raises
// the invalid-operation flag for q from 2^63 on.
KERNEL_BODY static int binaryDigitsOfExponentBody(double q) {
  bitCount = 0;
  if (q < 9223372036854775808.0) {  // 2^63: the conversion is exact
    for (auto digits = static_cast<std::uint64_t>(static_cast<std::int64_t>(q)); digits != 0; digits >>= 1) {
      exponentBits[bitCount] = static_cast<double>(digits & 1);
      ++bitCount;
    }
    return bitCount;
  }
  // Halving a whole double is exact, and so is the floor of the half.
  for (double t = q; t >= 1; t = std::floor(t / 2)) {
    exponentBits[bitCount] = t - 2 * std::floor(t / 2);
    ++bitCount;
  }
  return bitCount;
}

int binaryDigitsOfExponent(double q) { return Kernel<binaryDigitsOfExponentBody>{}(q); }

void exponentiate() {
  if (baseTop == 0 || baseLimbs[baseTop] != 0) {
    exponentiateFromTheTop();
  } else if (!exponentiateWithZeroTopLimbs()) {
    exponentiateFromTheBottom();
  }
}

// With a non-zero top limb, a product of numbers with top indices a and b
// has its highest non-zero limb at a + b or a + b + 1, so lowering the
// candidate top once gives that limb, and each top index stays within the
// capacities: x^q has at most 2001 limbs (3501 small digits), and so has
// every partial power. From the square crossover on, the result is held in
// small digits until the last step.
void exponentiateFromTheTop() {
  int digit = bitCount - 2;
  if (baseTop < maxShortBaseLimbs) {
    digit = raiseShortBase(digit);
  } else {
    std::copy_n(baseLimbs, baseTop + 1, resultLimbs);
    resultTop = baseTop;
  }
  for (; digit >= 0 && resultTop + 1 < measuredRule().squareCrossover; --digit) {
    squareResult();
    if (exponentBits[digit] != 0) multiplyResultByBase();
  }
  if (digit < 0) return;
  const std::span<const double> base = limbsUpTo(baseLimbs, baseTop);
  int count = toSmallDigits(limbsUpTo(resultLimbs, resultTop), resultDigits);
  for (; digit > 0; --digit) {
    count = squareSmallDigits(resultDigits, count);
    if (exponentBits[digit] != 0) count = multiplySmallDigits(resultDigits, count, base);
  }
  // The last step, straight into the limbs.
  if (exponentBits[0] != 0) {
    count = squareSmallDigits(resultDigits, count);
    resultTop = multiplySmallDigitsToLimbs(resultDigits, count, base, resultLimbs) - 1;
  } else {
    resultTop = squareSmallDigitsToLimbs(resultDigits, count, resultLimbs) - 1;
  }
}

void exponentiateFromTheBottom() {
  std::copy_n(baseLimbs, baseTop + 1, powerLimbs);
  std::copy_n(baseLimbs, baseTop + 1, resultLimbs);
  powerTop = baseTop;
  resultTop = baseTop;
  if (exponentBits[0] == 0) {
    resultLimbs[0] = 1;
    resultTop = 0;
  }
  for (int digit = 1; digit < bitCount; ++digit) {
    squarePower();
    if (exponentBits[digit] != 0) multiplyResult();
  }
}

}  // namespace bignum
