#include "console/floating_point.h"

#include <cmath>

#include "console/extended_logarithm.h"

namespace console {

namespace {

constexpr double lowestCount = -32768;
constexpr double highestCount = 32767;

// Zero, a negative number or NaN.
bool hasNoLogarithm(double x) { return !(x > 0); }

}  // namespace

// The failures below name the place that called these functions.

[[gnu::noinline]] ExtendedFloat naturalLog(double x) {
  if (hasNoLogarithm(x)) raiseFailureAt(FailureCode::illegalFunctionCall, __builtin_return_address(0));
  return extendedLogarithm(ExtendedFloat(x));
}

[[gnu::noinline]] void checkLogarithmArgument(double x) {
  if (hasNoLogarithm(x)) raiseFailureAt(FailureCode::illegalFunctionCall, __builtin_return_address(0));
}

// From 2^1024 − 2^970 on, halfway between the largest double and 2^1024,
// a value rounds to an infinity (the tie goes to the even 2^1024).
[[gnu::noinline]] double storedAsDouble(ExtendedFloat value) {
  const double stored = value.toDouble();
  if (std::isinf(stored)) raiseFailureAt(FailureCode::overflow, __builtin_return_address(0));
  return stored;
}

[[gnu::noinline]] int toCount(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= lowestCount && rounded <= highestCount))
    raiseFailureAt(FailureCode::overflow, __builtin_return_address(0));
  return static_cast<int>(rounded);
}

}  // namespace console
