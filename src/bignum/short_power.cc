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
// - The start's elements, each below 2^53, go through a first and a last
//   step: the first leaves remainders of at most 5,000,002 and nearest
//   quotients of at most 900,719,925 (that times 10^7 is below 2^53), so the
//   last takes sums of at most 905,719,927 and leaves balanced limbs.
// - A square of c balanced limbs adds at most c products of at most
//   5,000,091² < 2.5001·10^13 per column: below 9·10^15 for c ≤ 359.
//   Partial sums of a column are bounded the same way, in any order.
// - A square times x of b ≤ maxShortBaseLimbs = 3 limbs takes x after the
//   first step: for c ≤ maxShortSquareLimbs = 90 each output of that step
//   is at most 5,000,003 + 90 · 2.5001·10^13 / 10^7 < 2.31·10^8, and a
//   column of its product by x adds at most b of them times a limb: below
//   3 · 9,999,999 · 2.31·10^8 < 6.93·10^15. Two more steps make the limbs
//   balanced.
// - A step keeps the value when the last sum it passes over is 0 (the
//   quotient out of the top is then 0), and leaves one 0 fewer at the top
//   than it was given: two steps need two 0s, three need three, and the
//   product by a base of b limbs b − 1 more.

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
// `sums`): one step, then when `multiply` is set the product by x (its
// factorLimbs limbs) and one more step, then a last step. Each output is
// formed as soon as its sum is read, and the once-carried sums that the
// product takes and the quotients passed up wait in registers, not in
// memory. Preconditions: every sum is at most 9·10^15 in magnitude, and so
// is each column of the once-carried ones times x (see above); the last
// factorLimbs + 2 sums are 0 (the last two without the product).
template <int factorLimbs>
inline void carrySums(const double* sums, int count, double* out, const double* x, bool multiply) {
  CarryStep first, scaled, last;
  double factor[factorLimbs];     // in registers: `out` may be where `x` is
  double once[factorLimbs] = {};  // once[j]: sums[k − j] after the first step
  std::copy_n(x, factorLimbs, factor);
  for (int k = 0; k < count; ++k) {
    for (int j = factorLimbs - 1; j > 0; --j) once[j] = once[j - 1];
    once[0] = first.pass(sums[k]);
    double carried = once[0];
    if (multiply) {
      double column = factor[0] * once[0];
      for (int j = 1; j < factorLimbs; ++j) column += factor[j] * once[j];
      carried = scaled.pass(column);
    }
    out[k] = last.pass(carried);
  }
}

// The first `columns` column sums of the square of a power of `count` limbs
// (those above the square's are 0), one column at a time, each cross product formed once and doubled. For the shortest
// powers: the carries have just stored their limbs one by one, and a
// vector load of two of them would wait until those stores have left (the
// processor forwards one store to a load, not two), while these loads
// are scalar and the sums are not vectorised.
inline void squareByColumns(int count, int columns) {
  for (int column = 0; column < columns; ++column) {
    double cross = 0;
    int low = std::max(0, column - count + 1), high = column - low;
    for (; low < high; ++low, --high) cross += power[low] * power[high];
    columnSums[column] = 2 * cross + (low == high ? power[low] * power[low] : 0);
  }
}

// The same blockColumns columns at a time (up to the end of the block that
// holds the last column), each block summing every row that reaches it in
// registers.
inline void squareByBlocks(int count, int columns) {
  for (int first = 0; first < columns; first += blockColumns) {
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

// power = power², times x when `multiply` is set, for a power of `count`
// limbs and x of factorLimbs limbs; returns the new count.
template <int factorLimbs>
inline int squarePower(int count, const double* x, bool multiply) {
  // The square's 2·count − 1 columns and the 0s that the carries take.
  const int columns = 2 * count + 1 + factorLimbs;
  if (count <= columnSquareLimbs) {
    squareByColumns(count, columns);
  } else {
    squareByBlocks(count, columns);
  }
  carrySums<factorLimbs>(columnSums, columns, power, x, multiply);
  return topWithoutZeroLimbs(power, columns - 1) + 1;
}

// The steps from bits[digit] down while the power to square has at most
// squareLimbs limbs, for x of factorLimbs limbs; returns the new count and
// leaves `digit` at the first step left.
template <int factorLimbs>
int raisePower(int count, const double* x, const double* bits, int& digit, int squareLimbs) {
  for (; digit >= 0 && count <= squareLimbs; --digit) count = squarePower<factorLimbs>(count, x, bits[digit] != 0);
  return count;
}

}  // namespace

// Not a kernel of wider levels: measured, a variant for x86-64-v3 is no
// faster at these lengths, and it makes a power of 30 digits twice as slow.
ShortPower raiseShortPower(std::span<const double> start, std::span<const double> x, const double* bits, int digit,
                           double* limbs, int squareLimbs) {
  assert(!x.empty() && x.size() <= maxShortBaseLimbs && start.size() <= maxShortBaseLimbs);
  assert(squareLimbs <= maxShortSquareLimbs);
  // The start's balanced limbs: its elements and two 0s, carried twice (a
  // remainder of the first step with nothing from below is balanced
  // already, and that step passes nothing out of the second 0).
  CarryStep first, last;
  const int elements = static_cast<int>(start.size());
  power[0] = first.pass(start[0]);
  for (int k = 1; k < elements; ++k) power[k] = last.pass(first.pass(start[k]));
  power[elements] = last.pass(first.pass(0));
  power[elements + 1] = last.pass(0);
  int count = topWithoutZeroLimbs(power, elements + 1) + 1;
  switch (x.size()) {
    case 1: count = raisePower<1>(count, x.data(), bits, digit, squareLimbs); break;
    case 2: count = raisePower<2>(count, x.data(), bits, digit, squareLimbs); break;
    default: count = raisePower<3>(count, x.data(), bits, digit, squareLimbs); break;
  }
  const int top = balancedToLimbs(power, count, limbs);
  std::fill_n(power, count, 0.0);
  return {digit, top};
}

}  // namespace bignum
