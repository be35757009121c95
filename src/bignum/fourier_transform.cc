#include "bignum/fourier_transform.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <numbers>

#include "bignum/kernel_clones.h"

// The transform is the radix-2 decimation in frequency, taken two levels at
// a time: a radix-4 stage of span s works on blocks of 4s points and does the
// work of the two radix-2 levels of spans 2s and s, with the same twiddle
// factors and the same additions; its multiplications by −i only swap parts
// and change a sign, which is exact. When log2(n) is odd, one radix-2 level
// of span n/2 comes first. The inverse runs the same levels backwards, each
// level undone by its own transpose with the conjugate twiddles (decimation in
// time), so the rounding of each level is that of one radix-2 level: the
// error bound of the products rests on this (see transform_product.cc).
//
// The twiddle factors of each span are held in their own contiguous arrays,
// so that the loops over a block run over consecutive elements and vectorise.

namespace bignum {
namespace {

// The spans used are powers of 4: radix-4 stages have spans up to
// maxTransformLength / 4, the leading radix-2 level of an odd power up to
// maxTransformLength / 2. Tables of spans 1, 4, 16, … lie one after the
// other, the table of span s from (s − 1) / 3 on, so those of the spans up
// to s take (4s − 1) / 3 elements.
constexpr int twiddleRoom = (2 * maxTransformLength - 1) / 3;

int tableOffset(int span) { return (span - 1) / 3; }

struct Twiddles {
  // radix4[m][j] = e^(−2πi·(m + 1)·j / 4s) for the stage of span s.
  double radix4Re[3][twiddleRoom];
  double radix4Im[3][twiddleRoom];
  // radix2[j] = e^(−2πi·j / 2s) for the level of span s.
  double radix2Re[twiddleRoom];
  double radix2Im[twiddleRoom];

  Twiddles() {
    for (int span = 1; span <= maxTransformLength / 2; span *= 4) {
      double* re2 = radix2Re + tableOffset(span);
      double* im2 = radix2Im + tableOffset(span);
      for (int j = 0; j < span; ++j) {
        const std::complex<double> w = unitRoot(-j, 2 * span);
        re2[j] = w.real();
        im2[j] = w.imag();
      }
      if (span > maxTransformLength / 4) continue;
      for (int m = 0; m < 3; ++m) {
        for (int j = 0; j < span; ++j) {
          const std::complex<double> w = unitRoot(-(m + 1L) * j, 4 * span);
          radix4Re[m][tableOffset(span) + j] = w.real();
          radix4Im[m][tableOffset(span) + j] = w.imag();
        }
      }
    }
  }
};

const Twiddles twiddles;

// (re, im) *= (wr, wi), in place.
inline void rotate(double& re, double& im, double wr, double wi) {
  const double r = re * wr - im * wi;
  im = re * wi + im * wr;
  re = r;
}

// The forward radix-2 level of span s = n / 2:
// (a0, a1) → (a0 + a1, (a0 − a1)·w^j) with w = e^(−2πi/n).
KERNEL_CLONES void forwardRadix2(double* __restrict re, double* __restrict im, int s) {
  const double* __restrict wr = twiddles.radix2Re + tableOffset(s);
  const double* __restrict wi = twiddles.radix2Im + tableOffset(s);
  for (int j = 0; j < s; ++j) {
    const double r0 = re[j], i0 = im[j], r1 = re[j + s], i1 = im[j + s];
    re[j] = r0 + r1;
    im[j] = i0 + i1;
    double dr = r0 - r1, di = i0 - i1;
    rotate(dr, di, wr[j], wi[j]);
    re[j + s] = dr;
    im[j + s] = di;
  }
}

// Its inverse without the halving: (y0, y1) → (y0 + y1·w̄^j, y0 − y1·w̄^j).
KERNEL_CLONES void inverseRadix2(double* __restrict re, double* __restrict im, int s) {
  const double* __restrict wr = twiddles.radix2Re + tableOffset(s);
  const double* __restrict wi = twiddles.radix2Im + tableOffset(s);
  for (int j = 0; j < s; ++j) {
    double r1 = re[j + s], i1 = im[j + s];
    rotate(r1, i1, wr[j], -wi[j]);
    const double r0 = re[j], i0 = im[j];
    re[j] = r0 + r1;
    im[j] = i0 + i1;
    re[j + s] = r0 - r1;
    im[j + s] = i0 - i1;
  }
}

// The forward radix-4 stage of span s over n points. With t0 = a0 + a2,
// t1 = a0 − a2, t2 = a1 + a3, t3 = −i·(a1 − a3) and w = e^(−2πi/4s), the
// block (a0, a1, a2, a3) at offsets (j, j + s, j + 2s, j + 3s) becomes
// (t0 + t2, (t0 − t2)·w^2j, (t1 + t3)·w^j, (t1 − t3)·w^3j).
KERNEL_CLONES void forwardRadix4(double* __restrict re, double* __restrict im, int n, int s) {
  const int offset = tableOffset(s);
  const double* __restrict w1r = twiddles.radix4Re[0] + offset;
  const double* __restrict w1i = twiddles.radix4Im[0] + offset;
  const double* __restrict w2r = twiddles.radix4Re[1] + offset;
  const double* __restrict w2i = twiddles.radix4Im[1] + offset;
  const double* __restrict w3r = twiddles.radix4Re[2] + offset;
  const double* __restrict w3i = twiddles.radix4Im[2] + offset;
  for (int block = 0; block < n; block += 4 * s) {
    double* __restrict r = re + block;
    double* __restrict i = im + block;
    for (int j = 0; j < s; ++j) {
      const double t0r = r[j] + r[j + 2 * s], t0i = i[j] + i[j + 2 * s];
      const double t1r = r[j] - r[j + 2 * s], t1i = i[j] - i[j + 2 * s];
      const double t2r = r[j + s] + r[j + 3 * s], t2i = i[j + s] + i[j + 3 * s];
      const double t3r = i[j + s] - i[j + 3 * s], t3i = r[j + 3 * s] - r[j + s];
      double y1r = t0r - t2r, y1i = t0i - t2i;
      double y2r = t1r + t3r, y2i = t1i + t3i;
      double y3r = t1r - t3r, y3i = t1i - t3i;
      rotate(y1r, y1i, w2r[j], w2i[j]);
      rotate(y2r, y2i, w1r[j], w1i[j]);
      rotate(y3r, y3i, w3r[j], w3i[j]);
      r[j] = t0r + t2r;
      i[j] = t0i + t2i;
      r[j + s] = y1r;
      i[j + s] = y1i;
      r[j + 2 * s] = y2r;
      i[j + 2 * s] = y2i;
      r[j + 3 * s] = y3r;
      i[j + 3 * s] = y3i;
    }
  }
}

// Its inverse without the factor 4, the same steps backwards with the
// conjugate twiddles.
KERNEL_CLONES void inverseRadix4(double* __restrict re, double* __restrict im, int n, int s) {
  const int offset = tableOffset(s);
  const double* __restrict w1r = twiddles.radix4Re[0] + offset;
  const double* __restrict w1i = twiddles.radix4Im[0] + offset;
  const double* __restrict w2r = twiddles.radix4Re[1] + offset;
  const double* __restrict w2i = twiddles.radix4Im[1] + offset;
  const double* __restrict w3r = twiddles.radix4Re[2] + offset;
  const double* __restrict w3i = twiddles.radix4Im[2] + offset;
  for (int block = 0; block < n; block += 4 * s) {
    double* __restrict r = re + block;
    double* __restrict i = im + block;
    for (int j = 0; j < s; ++j) {
      double y1r = r[j + s], y1i = i[j + s];
      double y2r = r[j + 2 * s], y2i = i[j + 2 * s];
      double y3r = r[j + 3 * s], y3i = i[j + 3 * s];
      rotate(y1r, y1i, w2r[j], -w2i[j]);
      rotate(y2r, y2i, w1r[j], -w1i[j]);
      rotate(y3r, y3i, w3r[j], -w3i[j]);
      const double t0r = r[j] + y1r, t0i = i[j] + y1i;
      const double t2r = r[j] - y1r, t2i = i[j] - y1i;
      const double t1r = y2r + y3r, t1i = y2i + y3i;
      const double t3r = y2r - y3r, t3i = y2i - y3i;  // −i·(a1 − a3), doubled
      r[j] = t0r + t1r;
      i[j] = t0i + t1i;
      r[j + 2 * s] = t0r - t1r;
      i[j + 2 * s] = t0i - t1i;
      r[j + s] = t2r - t3i;  // t2 + i·t3
      i[j + s] = t2i + t3r;
      r[j + 3 * s] = t2r + t3i;  // t2 − i·t3
      i[j + 3 * s] = t2i - t3r;
    }
  }
}

bool hasOddLog2(int n) { return (std::countr_zero(static_cast<unsigned>(n)) & 1) != 0; }

}  // namespace

void forwardTransform(double* re, double* im, int n) {
  assert(std::has_single_bit(static_cast<unsigned>(n)) && n <= maxTransformLength);
  int span = n / 4;
  if (hasOddLog2(n)) {
    forwardRadix2(re, im, n / 2);
    span = n / 8;
  }
  for (; span >= 1; span /= 4) forwardRadix4(re, im, n, span);
}

void inverseTransform(double* re, double* im, int n) {
  assert(std::has_single_bit(static_cast<unsigned>(n)) && n <= maxTransformLength);
  for (int span = 1; 4 * span <= n; span *= 4) inverseRadix4(re, im, n, span);
  if (hasOddLog2(n)) inverseRadix2(re, im, n / 2);
}

std::complex<double> unitRoot(long k, long n) {
  const long double angle = 2 * std::numbers::pi_v<long double> * static_cast<long double>(k) /
                            static_cast<long double>(n);
  return {static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle))};
}

}  // namespace bignum
