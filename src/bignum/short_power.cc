// Every value here is a whole number below 2^53, on which a fused
// multiply-add is exact and no operation raises a floating-point exception
// (see below): the compiler may fuse and vectorise freely. Set before the
// includes, so that the inline functions of the headers share the options.
#ifdef __clang__
#pragma clang fp contract(fast) exceptions(ignore)
#else
#pragma GCC optimize("fp-contract=fast", "no-trapping-math")
#endif

#include "bignum/short_power.h"

#include <algorithm>
#include <cassert>

#include "bignum/column_carries.h"
#include "bignum/limb_stores.h"
#include "bignum/nearest_whole.h"

// Exactness. Every value is a whole number of magnitude below 2^53, so no
// sum or product of them rounds, and fusing a multiply with the add that
// follows it changes nothing. The only rounding is that of a quotient to
// the nearest whole number, and the bounds below hold for any such
// quotient, from the product s·10^-7 rounded or exact (fused with the
// addition of nearestWhole).
//
// - A carry step splits each sum s, |s| ≤ 9·10^15, as s = q·10^7 + r with q
//   the whole number nearest that product (nearestWhole is exact below
//   2^51). The product lies within |s / 10^7|·2^-52 < 2.1·10^-7 of
//   s / 10^7, so |r| ≤ 10^7 / 2 + 2.1, and r, a whole number, is at most
//   5,000,002 in magnitude; |q| ≤ 9·10^8 + 1 and |q·10^7| < 2^53. Each
//   output adds the quotient from the position below: at most
//   905,000,003.
// - A step over those outputs leaves remainders of at most 5,000,000 (the
//   product is then off by less than 10^-13) and quotients of at most 91,
//   so every limb it leaves is at most 5,000,091 in magnitude: balanced
//   again, whatever the sums were.
// - A power below 2^53 is split once, and its quotient once more: that
//   nearest quotient is at most 900,719,925, and that times 10^7 is below
//   2^53; the three limbs are at most 5,000,002, 5,000,000 and 91.
// - A square of c balanced limbs adds at most c products of at most
//   5,000,091² < 2.5001·10^13 per column: below 9·10^15 for c ≤ 359.
//   Partial sums of a column are bounded the same way, in any order.
// - A square times x ≤ 9,999,999 takes x after the first step: for
//   c ≤ maxShortSquareLimbs = 90 each output of that step is at most
//   5,000,003 + 90 · 2.5001·10^13 / 10^7 < 2.31·10^8, and times x below
//   2.31·10^15; two more steps make the limbs balanced.
// - A step keeps the value when the last sum it passes over is 0 (the
//   quotient out of the top is then 0), and leaves one 0 fewer at the top
//   than it was given: two steps need two 0s, three need three.

namespace bignum {
namespace {

constexpr double inverseLimbBase = 1 / limbBase;  // the double nearest 10^-7

// The most limbs squared column by column (measured, powermod/…: faster
// than by blocks up to about this count).
constexpr int columnSquareLimbs = 12;

// Columns of a square formed together: one vector of eight doubles, two of
// four, or four of two.
constexpr int blockColumns = 8;

// The power's balanced limbs, with blockColumns zeros below limb 0 (never
// written). Every limb above the power's top is 0 too, between calculations
// as well, so that a block of columns reads the limbs outside the number as
// 0: a step writes limbs up to its highest possible one, and a calculation
// sets its limbs back to 0 when it ends.
alignas(64) double paddedPower[blockColumns + maxShortPowerLimbs];
double* const power = paddedPower + blockColumns;

// A block reads limbs up to blockColumns − 2 above the top of a square's
// operand, within the power's limbs.
static_assert(maxShortSquareLimbs + blockColumns - 2 < maxShortPowerLimbs);

// The column sums of a square go to the products' columnSums, in whole blocks.
static_assert(maxShortPowerLimbs + blockColumns <= columnSumsRoom);

// A carry step over sums taken one by one, from the lowest: each keeps its
// remainder, to which the quotient of the sum below is added, and passes
// its own quotient up.
class CarryStep {
 public:
  double pass(double sum) {
    const double quotient = nearestWhole(sum * inverseLimbBase);
    const double carried = (sum - quotient * limbBase) + quotientBelow_;
    quotientBelow_ = quotient;
    return carried;
  }

 private:
  double quotientBelow_ = 0;
};

// Carries sums[0 .. count) into balanced limbs out[0 .. count) (which may be
// `sums`): one step, then for a factor other than 1 the product by it and
// one more step, then a last step. Each output is formed as soon as its sum
// is read, and the quotients passed up wait in registers, not in memory.
// Preconditions: every sum is at most 9·10^15 in magnitude, and so is each
// once-carried one times the factor (see above); the last three sums are 0
// (the last two for a factor of 1).
inline void carrySums(const double* sums, int count, double* out, double factor = 1) {
  CarryStep first, scaled, last;
  for (int k = 0; k < count; ++k) {
    double carried = first.pass(sums[k]);
    if (factor != 1) carried = scaled.pass(carried * factor);
    out[k] = last.pass(carried);
  }
}

// The column sums of the square of a power of `count` limbs, one column at
// a time, each cross product formed once and doubled. For the shortest
// powers: the carries have just stored their limbs one by one, and a
// vector load of two of them would wait until those stores have left (the
// processor forwards one store to a load, not two), while these loads
// are scalar and the sums are not vectorised.
inline void squareByColumns(int count) {
  for (int column = 0; column < 2 * count + 2; ++column) {
    double cross = 0;
    int low = std::max(0, column - count + 1), high = column - low;
    for (; low < high; ++low, --high) cross += power[low] * power[high];
    columnSums[column] = 2 * cross + (low == high ? power[low] * power[low] : 0);
  }
}

// The same blockColumns columns at a time, each block summing every row
// that reaches it in registers.
inline void squareByBlocks(int count) {
  for (int first = 0; first < 2 * count + 2; first += blockColumns) {
    double sums[blockColumns] = {};
    const int lowestRow = std::max(0, first - count + 1), highestRow = std::min(count - 1, first + blockColumns - 1);
    for (int row = lowestRow; row <= highestRow; ++row) {
      const double limb = power[row];
      const double* partners = power + first - row;  // from −(blockColumns − 1) on
      for (int k = 0; k < blockColumns; ++k) sums[k] += limb * partners[k];
    }
    std::copy_n(sums, blockColumns, columnSums + first);
  }
}

// power = power² · factor, for a power of `count` limbs and a factor of 1
// or x; returns the new count.
inline int squarePower(int count, double factor) {
  if (count <= columnSquareLimbs) {
    squareByColumns(count);
  } else {
    squareByBlocks(count);
  }
  const int columns = 2 * count + 2;  // the square's 2·count − 1 and three 0s
  carrySums(columnSums, columns, power, factor);
  return topWithoutZeroLimbs(power, columns - 1) + 1;
}

}  // namespace

// Not a kernel of wider levels: measured, a variant for x86-64-v3 is no
// faster at these lengths, and it makes a power of 30 digits twice as slow.
ShortPower raiseShortPower(double start, double x, const double* bits, int digit, double* limbs, int squareLimbs) {
  assert(squareLimbs <= maxShortSquareLimbs);
  // The start's remainder, and its quotient split into the two limbs above.
  CarryStep low, high;
  power[0] = low.pass(start);
  power[1] = high.pass(low.pass(0));
  power[2] = high.pass(0);
  int count = topWithoutZeroLimbs(power, 2) + 1;
  for (; digit >= 0 && count <= squareLimbs; --digit) {
    count = squarePower(count, bits[digit] != 0 ? x : 1);
  }
  const int top = balancedToLimbs(power, count, limbs);
  std::fill_n(power, count, 0.0);
  return {digit, top};
}

// Each limb below 0 borrows one from the limb above: limb k becomes
// balanced[k] + 10^7 when that is below 0, less 1 when limb k − 1 is below
// 0. From |balanced[k]| ≤ 5,000,091 every result is in 0..9,999,999 except
// a 0 that lends to the limb below and becomes −1; those few borrows go up
// one by one. (The top limb is positive and lends nothing, so the number
// keeps its value in `count` limbs.)
int balancedToLimbs(const double* balanced, int count, double* limbs) {
  bool borrowing = false;
  double borrowBelow = 0;
  for (int k = 0; k < count; ++k) {
    const double borrow = balanced[k] < 0 ? 1.0 : 0.0;
    limbs[k] = balanced[k] + borrow * limbBase - borrowBelow;
    borrowBelow = borrow;
    borrowing |= limbs[k] < 0;
  }
  for (int k = 0; borrowing && k < count - 1; ++k) {
    if (limbs[k] < 0) {
      limbs[k] += limbBase;
      limbs[k + 1] -= 1;
    }
  }
  return topWithoutZeroLimbs(limbs, count - 1);
}

}  // namespace bignum
