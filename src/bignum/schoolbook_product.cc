// Every value here is a whole number below 2^53, on which a fused
// multiply-add is exact and no operation raises a floating-point exception
// (see below): the compiler may fuse and vectorise freely. Set before the
// includes, so that the inline functions of the headers share the options.
#ifdef __clang__
#pragma clang fp contract(fast) exceptions(ignore)
#else
#pragma GCC optimize("fp-contract=fast", "no-trapping-math")
#endif

#include "bignum/schoolbook_product.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "bignum/column_carries.h"
#include "bignum/kernel_levels.h"

// Exactness. Every value below is a whole number, and a double holds whole
// numbers exactly up to 2^53 = 9,007,199,254,740,992. Every product and sum
// formed here stays below that, so no operation rounds, and fusing a multiply
// with the add that follows it changes nothing; no extended precision is
// assumed either.
//
// - A limb product is at most (10^7 - 1)^2 = 99,999,980,000,001.
// - The products are summed per digit position (column) without carrying.
//   A carry step leaves each sum it passes over below
//   10^7 + 2^53 / 10^7 < 10^9: its own remainder plus the quotient passed up
//   from the column below (the sum just above a chunk's columns is still 0
//   when it receives its quotient).
// - Between two carry steps a column receives at most one product per row,
//   and the rows come rowsPerChunk = 88 at a time:
//   10^9 + 88 × 99,999,980,000,001 = 8,799,999,240,000,088 < 2^53.
// - A square doubles its cross sums (below 2 × 10^9) and adds one square of
//   a limb: below 2 × 10^9 + 99,999,980,000,001 < 2^53.
// - The carries that turn the sums into limbs are those of column_carries.h.
// - A product of at most shortLimbs = 16 limbs a side sums each column
//   whole before any carry: at most 16 × 99,999,980,000,001 < 2^53 (for a
//   square, twice its cross products and one limb's square, no more).

// The loops below are built for each level of kernel_levels.h.

namespace bignum {
namespace {

constexpr int rowsPerChunk = 88;  // rows summed between carry steps (bound above)
constexpr int rowsPerBlock = 8;   // rows that addEightRows adds at once
constexpr int padding = 8;        // zero limbs on each side of an operand copy

// Operands up to this many limbs are multiplied column by column (the
// short kernels below): a few hundred multiply-adds, which the set-up of
// the vector loops and their separate carry steps would cost more than.
constexpr int shortLimbs = 16;
static_assert(2 * shortLimbs <= maxFewSums);

static_assert(maxColumnSums + padding <= columnSumsRoom);
alignas(64) double paddedLimbs[padding + maxColumnSums + padding];

// Copies an operand between runs of zero limbs, so that the vector loops may
// read up to `padding` limbs beyond either end. Returns its limb 0.
const double* paddedCopy(std::span<const double> limbs) {
  std::fill_n(paddedLimbs, padding, 0.0);
  double* copy = std::copy(limbs.begin(), limbs.end(), paddedLimbs + padding);
  std::fill_n(copy, padding, 0.0);
  return paddedLimbs + padding;
}

// sums[m] += rows[0]·columns[m] + rows[1]·columns[m−1] + … + rows[7]·columns[m−7]
// for m in [begin, end): eight consecutive rows of a product at once, so that
// each sum is loaded and stored once for eight products. `columns` must be
// readable from begin − 7 to end − 1, and the sums overlap neither operand.
KERNEL_BODY void addEightRowsBody(double* __restrict sums, const double* __restrict rows,
                                  const double* __restrict columns, int begin, int end) {
  const double r0 = rows[0], r1 = rows[1], r2 = rows[2], r3 = rows[3];
  const double r4 = rows[4], r5 = rows[5], r6 = rows[6], r7 = rows[7];
  for (int m = begin; m < end; ++m) {
    sums[m] += r0 * columns[m] + r1 * columns[m - 1] + r2 * columns[m - 2] + r3 * columns[m - 3] + r4 * columns[m - 4] +
               r5 * columns[m - 5] + r6 * columns[m - 6] + r7 * columns[m - 7];
  }
}
constexpr Kernel<addEightRowsBody> addEightRows;

// sums[m] += row · columns[m] for m in [0, count); the sums overlap no column.
KERNEL_BODY void addRowBody(double* __restrict sums, double row, const double* __restrict columns, int count) {
  for (int m = 0; m < count; ++m) sums[m] += row * columns[m];
}
constexpr Kernel<addRowBody> addRow;

// The cross products limbs[i + d] · limbs[j], j > i + d, of the eight rows
// i .. i + 7 of a square of n limbs: from position i + 15 on every row has
// a partner, and addEightRows adds them; the few pairs before that one by one.
void addEightCrossRows(const double* limbs, int i, int n) {
  for (int d = 0; d < rowsPerBlock; ++d) {
    const int lastPartner = std::min(i + 14 - d, n - 1);
    for (int j = i + d + 1; j <= lastPartner; ++j) columnSums[i + d + j] += limbs[i + d] * limbs[j];
  }
  if (i + 15 < n + 7) addEightRows(columnSums + i, limbs + i, limbs, i + 15, n + 7);
}

// a × b column by column into the a.size() + b.size() limbs of `product`.
// Precondition: both operands have at most shortLimbs limbs.
void shortMultiply(std::span<const double> a, std::span<const double> b, double* product) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  double sums[2 * shortLimbs];
  for (int k = 0; k < n + m - 1; ++k) {
    double sum = 0;
    for (int i = std::max(0, k - m + 1); i <= std::min(k, n - 1); ++i) sum += a[i] * b[k - i];
    sums[k] = sum;
  }
  sums[n + m - 1] = 0;
  // Each sum adds at most min(n, m) limb products; one carry step does for
  // a one-limb operand, whose sums are single products below 10^14 − 10^7.
  fewSumsToLimbs(sums, n + m, product, std::min(n, m) * 99'999'980'000'001.0);
}

// a × a the same way, each cross product formed once and doubled.
void shortSquare(std::span<const double> a, double* square) {
  const int n = static_cast<int>(a.size());
  double sums[2 * shortLimbs];
  for (int k = 0; k < 2 * n - 1; ++k) {
    double cross = 0;
    int i = std::max(0, k - n + 1), j = k - i;
    for (; i < j; ++i, --j) cross += a[i] * a[j];
    sums[k] = 2 * cross + (i == j ? a[i] * a[i] : 0);
  }
  sums[2 * n - 1] = 0;
  fewSumsToLimbs(sums, 2 * n, square);
}

}  // namespace

void schoolbookMultiply(std::span<const double> a, std::span<const double> b, std::span<double> product) {
  // The shorter operand gives the rows, so the vector loops run along the
  // longer one.
  const std::span<const double> rows = a.size() <= b.size() ? a : b;
  const std::span<const double> columns = a.size() <= b.size() ? b : a;
  const int rowCount = static_cast<int>(rows.size());
  const int columnCount = static_cast<int>(columns.size());
  const int limbCount = rowCount + columnCount;
  assert(rowCount > 0 && limbCount <= maxColumnSums);
  assert(static_cast<std::size_t>(limbCount) <= product.size());
  if (columnCount <= shortLimbs) return shortMultiply(rows, columns, product.data());

  const double* columnLimbs = paddedCopy(columns);
  std::fill_n(columnSums, limbCount + 1, 0.0);
  for (int first = 0; first < rowCount; first += rowsPerChunk) {
    const int last = std::min(first + rowsPerChunk, rowCount);
    int row = first;
    for (; row + rowsPerBlock <= last; row += rowsPerBlock) {
      addEightRows(columnSums + row, rows.data() + row, columnLimbs, 0, columnCount + 7);
    }
    for (; row < last; ++row) addRow(columnSums + row, rows[row], columnLimbs, columnCount);
    // The last chunk's sums go to the final carries as they are.
    if (last < rowCount) carryStep(columnSums + first, last + columnCount - 1 - first);
  }
  sumsToLimbs(columnSums, limbCount, product.data());
}

void schoolbookSquare(std::span<const double> a, std::span<double> square) {
  const int n = static_cast<int>(a.size());
  const int limbCount = 2 * n;
  assert(n > 0 && limbCount <= maxColumnSums);
  assert(static_cast<std::size_t>(limbCount) <= square.size());
  if (n <= shortLimbs) return shortSquare(a, square.data());

  const double* limbs = paddedCopy(a);
  std::fill_n(columnSums, limbCount + 1, 0.0);
  for (int first = 0; first < n; first += rowsPerChunk) {
    const int last = std::min(first + rowsPerChunk, n);
    int row = first;
    for (; row + rowsPerBlock <= last; row += rowsPerBlock) addEightCrossRows(limbs, row, n);
    for (; row < last; ++row) {
      addRow(columnSums + 2 * row + 1, limbs[row], limbs + row + 1, n - row - 1);
    }
    carryStep(columnSums + 2 * first, last + n - 1 - 2 * first);
  }
  for (int i = 0; i < n; ++i) {
    columnSums[2 * i] = 2 * columnSums[2 * i] + limbs[i] * limbs[i];
    columnSums[2 * i + 1] = 2 * columnSums[2 * i + 1];
  }
  sumsToLimbs(columnSums, limbCount, square.data());
}

}  // namespace bignum
