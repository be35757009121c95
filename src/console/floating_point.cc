#include "console/floating_point.h"

#include <cmath>

namespace console {

namespace {

// A long double at or beyond this magnitude rounds to an infinity when
// stored as a double: 2^1024 − 2^970, halfway between the largest double
// (2^1024 − 2^971) and 2^1024; the tie goes to the even 2^1024.
constexpr long double doubleOverflow = 0x1.fffffffffffff8p+1023L;

constexpr double lowestCount = -32768;
constexpr double highestCount = 32767;

// Zero, a negative number or NaN.
bool hasNoLogarithm(long double x) { return !(x > 0); }

}  // namespace

// The failures below name the place that called these functions.

[[gnu::noinline]] long double naturalLog(long double x) {
  if (hasNoLogarithm(x)) raiseFailureAt(FailureCode::illegalFunctionCall, __builtin_return_address(0));
  return logl(x);
}

[[gnu::noinline]] void checkLogarithmArgument(long double x) {
  if (hasNoLogarithm(x)) raiseFailureAt(FailureCode::illegalFunctionCall, __builtin_return_address(0));
}

[[gnu::noinline]] double storedAsDouble(long double value) {
  if (!(std::fabs(value) < doubleOverflow)) raiseFailureAt(FailureCode::overflow, __builtin_return_address(0));
  return static_cast<double>(value);
}

[[gnu::noinline]] int toCount(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= lowestCount && rounded <= highestCount)) raiseFailureAt(FailureCode::overflow, __builtin_return_address(0));
  return static_cast<int>(rounded);
}

}  // namespace console
