// Every value here is a whole number below 2^53, on which a fused
// multiply-add is exact and no operation raises a floating-point exception
// (see below): the compiler may fuse and vectorise freely. Set before the
// includes, so that the inline functions of the headers share the options.
#ifdef __clang__
#pragma clang fp contract(fast) exceptions(ignore)
#else
#pragma GCC optimize("fp-contract=fast", "no-trapping-math")
#endif

#include "bignum/column_carries.h"

#include <cassert>
#include <cstdint>

#include "bignum/balanced_carries.h"
#include "bignum/double_vectors.h"
#include "bignum/kernel_levels.h"
#include "bignum/nearest_whole.h"

// The options at the top let the compiler fuse and vectorise the rounding
// and the comparisons. No bound here needs a fused multiply-add (one only
// makes smallQuotient's product exact) or more precision than a double's;
// nearestWhole needs each addition rounded to a double, which the
// configuration checks (FLT_EVAL_METHOD 0).

namespace bignum {

alignas(64) double columnSums[columnSumsRoom];

namespace {

// Passes the carry of every limb of 10^7 or more up the limbs above it.
// Precondition: every limb is at most 2 × 10^7 − 2, so each carry is 0 or 1.
void rippleCarries(double* limbs, int count) {
  double carry = 0;
  for (int k = 0; k < count; ++k) {
    const double t = limbs[k] + carry;
    carry = t >= limbBase ? 1.0 : 0.0;
    limbs[k] = t - carry * limbBase;
  }
}

// carrySmallDigits a vector of sums at a time (four, or eight in the
// x86-64-v4 variant: the same operations in each lane).
template <typename Vector>
KERNEL_BODY void carrySmallDigitsBody(const double* sums, int count, double* digits) {
  carryBalanced<Vector, 2, 10'000>(sums, count, digits);
}

// The limbs 0..9,999,999 of balanced limbs (`limbs` may be `sums`: each
// vector of sums is read before its place is written), but for the rare −1
// of a 0 that lends below it (Borrows), whose limb rippleBorrows settles:
// one digit after the other, each −1 turned into 10^7 − 1 and the limb
// above lowered.
template <typename Vector, int steps>
[[gnu::always_inline]] inline bool carryBalancedIntoLimbs(const double* sums, int count, double* limbs) {
  BalancedCarries<Vector, steps, 10'000'000> carries;
  Borrows<Vector, 10'000'000> borrows;
  int k = 0;
  for (; k + lanes<Vector> <= count; k += lanes<Vector>) {
    storeLanes(limbs + k, borrows.pass(carries.pass(loadLanes<Vector>(sums + k))));
  }
  BalancedCarries<double, steps, 10'000'000> lastCarries(carries);
  Borrows<double, 10'000'000> lastBorrows(borrows);
  for (; k < count; ++k) limbs[k] = lastBorrows.pass(lastCarries.pass(sums[k]));
  return borrows.lowest() < 0 || lastBorrows.lowest() < 0;
}

// The carries of balancedSumsToLimbs, a vector of sums at a time; tells
// whether a limb was left at −1.
template <typename Vector>
KERNEL_BODY bool carryBalancedLimbsBody(const double* sums, int count, double* limbs, bool twoSteps) {
  return twoSteps ? carryBalancedIntoLimbs<Vector, 2>(sums, count, limbs)
                  : carryBalancedIntoLimbs<Vector, 1>(sums, count, limbs);
}
constexpr KERNEL_ON_VECTORS(carryBalancedLimbsBody) carryBalancedLimbs;
constexpr KERNEL_ON_VECTORS(carrySmallDigitsBody) carrySmallDigitsKernel;

// ⌊r / 10^7⌋ for a whole r from −10^7 to 2·10^7 − 1 (−1, 0 or 1), in each
// lane of a vector. The fraction of r / 10^7 is a whole number of 10^-7, at
// most 1 − 10^-7, and the computed product and difference err by less than
// 10^-15; so the product less 0.49999995 lies within 0.4999999501 of the
// quotient, and rounds to it. (Formed by rounding, not by comparisons, which
// the plain x86-64 variant would take lane by lane.)
template <typename Vector>
[[gnu::always_inline]] inline Vector floorOfSmallByBase(Vector r) {
  return nearestWhole(r * (1 / limbBase) - 0.49999995);
}

// divideByBase (column_carries.h) in each lane of a vector of sums, its
// correction formed as floorOfSmallByBase of the remainder.
template <typename Vector>
[[gnu::always_inline]] inline void divideLanesByBase(Vector sums, Vector& quotients, Vector& remainders) {
  const Vector quotient = nearestWhole(sums * (1 / limbBase) - 0.49);
  const Vector remainder = sums - quotient * limbBase;
  const Vector correction = floorOfSmallByBase(remainder);
  quotients = quotient + correction;
  remainders = remainder - correction * limbBase;
}

struct StepEnd {
  double topQuotient;  // ⌊in[count − 1] / 10^7⌋, which no output takes
  bool full;           // whether an output is 10^7 or more
};

// out[k] = in[k] mod 10^7 + ⌊in[k − 1] / 10^7⌋ for k < count (in[−1] is 0),
// each sum divided as by divideByBase, a vector at a time (four, or eight in
// the x86-64-v4 variant), and each quotient passed to the sums above within
// the registers; `out` may be `in`, as each sum is read before its place is
// written. Every output is formed from the inputs alone, so no load waits
// on a store just made.
template <typename Vector>
[[gnu::always_inline]] inline StepEnd carryVectors(const double* in, double* out, int count) {
  constexpr int width = lanes<Vector>;
  Vector below = {};  // the quotients of the sums before
  Vector full = {};   // in each lane, the count of outputs that reached 10^7
  int k = 0;
  for (; k + width <= count; k += width) {
    Vector quotients, remainders;
    divideLanesByBase(loadLanes<Vector>(in + k), quotients, remainders);
    const Vector carried = remainders + shiftedIn(below, quotients);
    full += floorOfSmallByBase(carried);  // 1 for a limb of 10^7 or more (below 2·10^7), else 0
    storeLanes(out + k, carried);
    below = quotients;
  }
  // The last sums, fewer than a vector, each read before its place is written.
  double quotientBelow = below[width - 1];
  bool fullAtTheTop = false;
  for (; k < count; ++k) {
    const Division division = divideByBase(in[k]);
    out[k] = division.remainder + quotientBelow;
    fullAtTheTop |= out[k] >= limbBase;
    quotientBelow = division.quotient;
  }
  return {quotientBelow, fullAtTheTop || laneSum(full) != 0};
}

// The last carry step of sumsToLimbs, into the limbs, telling whether one
// of them is 10^7 or more (and so needs the ripple).
template <typename Vector>
KERNEL_BODY bool carryStepIntoLimbsBody(const double* sums, double* limbs, int count) {
  return carryVectors<Vector>(sums, limbs, count).full;
}
constexpr KERNEL_ON_VECTORS(carryStepIntoLimbsBody) carryStepIntoLimbs;

// out[k] = in[k] mod 10^7 + ⌊in[k − 1] / 10^7⌋ for k < count (in[−1] is 0):
// carryStep from one array to another, each output formed from the inputs
// alone in one pass. The quotient out of in[count − 1] is 0 when the number
// is below 10^(7·count). Kept for the few sums of the short products, where
// forming each output from its own two inputs takes less time than
// carryVectors' set-up and its last sums taken one after the other
// (measured at 30 digits).
KERNEL_BODY void carryIntoBody(const double* __restrict in, double* __restrict out, int count) {
  out[0] = divideByBase(in[0]).remainder;
  for (int k = 1; k < count; ++k) out[k] = divideByBase(in[k]).remainder + divideByBase(in[k - 1]).quotient;
}
constexpr Kernel<carryIntoBody> carryInto;

// carryInto whose outputs are the limbs, and which tells whether one of
// them is 10^7 or more: the step and the test in one pass, so that no pass
// waits on the stores of another.
KERNEL_BODY bool carryIntoLimbsBody(const double* __restrict in, double* __restrict limbs, int count) {
  limbs[0] = divideByBase(in[0]).remainder;
  int full = 0;
  for (int k = 1; k < count; ++k) {
    limbs[k] = divideByBase(in[k]).remainder + divideByBase(in[k - 1]).quotient;
    full += limbs[k] >= limbBase ? 1 : 0;
  }
  return full != 0;
}
constexpr Kernel<carryIntoLimbsBody> carryIntoLimbs;

// Settles the −1 limbs that Borrows leaves, one after the other.
void rippleBorrows(double* limbs, int count) {
  for (int k = 0; k < count - 1; ++k) {
    if (limbs[k] < 0) {
      limbs[k] += limbBase;
      limbs[k + 1] -= 1;
    }
  }
}

}  // namespace

template <typename Vector>
KERNEL_BODY static void carryStepBody(double* sums, int count) {
  sums[count] += carryVectors<Vector>(sums, sums, count).topQuotient;
}

void carryStep(double* sums, int count) { return KERNEL_ON_VECTORS(carryStepBody){}(sums, count); }

// With b the base and every sum at most S: after one carry step a sum is at
// most b − 1 + S / b (its remainder and the quotient from below; the sum
// above the last is 0 and receives a quotient only), after two at most
// b + S / b².
//
// Limbs: with S = 2^53 two steps leave at most 9,999,999 + 91, with
// S ≤ 10^14 − 10^7 one step leaves at most 9,999,999 + 10^7 − 1; the rare
// limbs then at 10^7 or above (a carry arriving under a large limb) are
// settled by one ripple, whose carry is 0 or 1.
//
// The last step goes straight into the limbs; the quotient out of the top is
// 0, as the number is below 10^(7·count).
void sumsToLimbs(double* sums, int count, double* limbs, double largestSum) {
  if (largestSum > largestSumForOneStep) carryStep(sums, count);
  if (carryStepIntoLimbs(sums, limbs, count)) rippleCarries(limbs, count);
}

// The same steps as sumsToLimbs, from the sums to a second array and from
// there to the limbs, or straight to the limbs when one step does. (Limb 0
// is a remainder, below 10^7, in either case.)
void fewSumsToLimbs(const double* sums, int count, double* limbs, double largestSum) {
  assert(count <= maxFewSums);
  double once[maxFewSums];
  const double* last = sums;
  if (largestSum > largestSumForOneStep) {
    carryInto(sums, once, count);
    last = once;
  }
  if (carryIntoLimbs(last, limbs, count)) rippleCarries(limbs, count);
}

void carrySmallDigits(const double* sums, int count, double* digits) { carrySmallDigitsKernel(sums, count, digits); }

int balancedToLimbs(const double* balanced, int count, double* limbs) {
  Borrows<double, 10'000'000> borrows;
  for (int k = 0; k < count; ++k) limbs[k] = borrows.pass(balanced[k]);
  if (borrows.lowest() < 0) rippleBorrows(limbs, count);
  return topWithoutZeroLimbs(limbs, count - 1);
}

int balancedSumsToLimbs(const double* sums, int count, double* limbs, double largestSum) {
  if (carryBalancedLimbs(sums, count, limbs, largestSum > largestSumForOneBalancedStep)) rippleBorrows(limbs, count);
  return topWithoutZeroLimbs(limbs, count - 1) + 1;
}

}  // namespace bignum
