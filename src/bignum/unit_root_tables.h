// The unit roots of the transform product: the twiddle factors of every
// stage of the transform and the weights that fold a product of 2M
// coefficients into a transform of length M. Every value is the unit root
// rounded to the nearest double in each part from a value computed in
// extended precision (|error| ≤ 2^−53·(1 + 2^−9), which the products' error
// bound takes). The program reads them from tables made before it is built
// (unit_root_values.cc, written by generator/unit_root_values_generator.cc
// from the computation below, and compared with it bit for bit by a test),
// so that a run computes none of them.
#pragma once

#include <complex>

#include "bignum/fourier_transform.h"

namespace bignum {

// The spans of the twiddle tables are powers of 4: radix-4 stages have spans
// up to maxTransformLength / 4, the leading radix-2 level of an odd power up
// to maxTransformLength / 2. Tables of spans 1, 4, 16, … lie one after the
// other, the table of span s from (s − 1) / 3 on, so those of the spans up
// to s take (4s − 1) / 3 elements.
inline constexpr int twiddleRoom = (2 * maxTransformLength - 1) / 3;

constexpr int twiddleOffset(int span) { return (span - 1) / 3; }

// The radix-3 level of a length 3s has the span s, a power of two up to
// maxTransformLength / 4; the table of span s lies from s − 1 on.
inline constexpr int radix3Room = maxTransformLength / 2 - 1;

constexpr int radix3Offset(int span) { return span - 1; }

struct TwiddleTables {
  // radix4[m][j] = e^(−2πi·(m + 1)·j / 4s) for the stage of span s.
  double radix4Re[3][twiddleRoom];
  double radix4Im[3][twiddleRoom];
  // radix2[j] = e^(−2πi·j / 2s) for the level of span s.
  double radix2Re[twiddleRoom];
  double radix2Im[twiddleRoom];
  // radix3[m][j] = e^(−2πi·(m + 1)·j / 3s) for the level of span s.
  double radix3Re[2][radix3Room];
  double radix3Im[2][radix3Room];
};

// The weights ω^j = e^(iπj / 2M), j < M, of every transform length M: for
// the powers of two 1, 2, 4, …, maxTransformLength the table of length M
// from M − 1 on, and after them, for the lengths 3, 6, 12, … below
// maxTransformLength, the table of length M from 2·maxTransformLength + M − 3.
inline constexpr int weightRoom = 2 * maxTransformLength + 3 * (maxTransformLength / 2 - 1);

constexpr int weightOffset(int length) { return length % 3 == 0 ? 2 * maxTransformLength + length - 3 : length - 1; }

struct WeightTables {
  double re[weightRoom];
  double im[weightRoom];
};

extern const TwiddleTables twiddles;
extern const WeightTables weights;

// e^(2πi·k/n), rounded to the nearest double in each part from a value
// computed in extended precision: |error| ≤ 2^−53·(1 + 2^−9).
std::complex<double> unitRoot(long k, long n);

// The tables as unitRoot gives them (what `twiddles` and `weights` hold).
// Elements that no span or length uses are 0.
TwiddleTables computeTwiddles();
WeightTables computeWeights();

}  // namespace bignum
