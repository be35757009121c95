// The transform's error bound holds with fused multiply-adds as without, and
// its values are finite, so that no operation raises a floating-point
// exception (see transform_product.cc): the compiler may fuse and vectorise
// freely. Set before the includes, so that the inline functions of the
// headers share the options.
#ifdef __clang__
#pragma clang fp contract(fast) exceptions(ignore)
#else
#pragma GCC optimize("fp-contract=fast", "no-trapping-math")
#endif

#include "bignum/fourier_transform.h"

#include <bit>
#include <cassert>
#include <numbers>

#include "bignum/double_vectors.h"
#include "bignum/kernel_levels.h"
#include "bignum/unit_root_tables.h"

// The transform is the radix-2 decimation in frequency, taken two levels at
// a time: a radix-4 stage of span s works on blocks of 4s points and does the
// work of the two radix-2 levels of spans 2s and s, with the same twiddle
// factors and the same additions; its multiplications by −i only swap parts
// and change a sign, which is exact. When log2(n) is odd, one radix-2 level
// of span n/2 comes first. A length n = 3m starts with a radix-3 level of
// span m, which leaves three independent transforms of length m. The
// inverse runs the same levels backwards, each level undone by its own
// transpose with the conjugate twiddles (decimation in time), so the
// rounding of each level is that of one radix-2 level, or of two for the
// radix-3 level (below): the error bound of the products rests on this (see
// transform_product.cc).
//
// The twiddle factors of each span are held in their own contiguous arrays,
// so that the loops over a block run over consecutive elements and vectorise.

namespace bignum {
namespace {

// (re, im) *= (wr, wi), in place.
inline void rotate(double& re, double& im, double wr, double wi) {
  const double r = re * wr - im * wi;
  im = re * wi + im * wr;
  re = r;
}

// The forward radix-2 level of span s = n / 2:
// (a0, a1) → (a0 + a1, (a0 − a1)·w^j) with w = e^(−2πi/n).
KERNEL_BODY void forwardRadix2Body(double* __restrict re, double* __restrict im, int s) {
  const double* __restrict wr = twiddles.radix2Re + twiddleOffset(s);
  const double* __restrict wi = twiddles.radix2Im + twiddleOffset(s);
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
constexpr Kernel<forwardRadix2Body> forwardRadix2;

// Its inverse without the halving: (y0, y1) → (y0 + y1·w̄^j, y0 − y1·w̄^j).
KERNEL_BODY void inverseRadix2Body(double* __restrict re, double* __restrict im, int s) {
  const double* __restrict wr = twiddles.radix2Re + twiddleOffset(s);
  const double* __restrict wi = twiddles.radix2Im + twiddleOffset(s);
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
constexpr Kernel<inverseRadix2Body> inverseRadix2;

// The radix-3 level of span s = n / 3, forward: with ω = e^(−2πi/3) and
// w = e^(−2πi/n), (a0, a1, a2) → (a0 + a1 + a2, (a0 + ω·a1 + ω²·a2)·w^j,
// (a0 + ω²·a1 + ω·a2)·w^2j), formed as t = a1 + a2, d = a1 − a2,
// u = a0 − t/2 and v = −i·(√3/2)·d: (a0 + t, (u + v)·w^j, (u − v)·w^2j).
//
// Its rounding, as a level of the bound (transform_product.cc): the level
// is √3 times a unitary map, and with ‖a‖ the norm of the three inputs,
// every error below is relative to the norm of the exact outputs, √3·‖a‖.
// A complex addition errs by at most u times its result, the constant
// c = √3/2 (rounded) by u·c, a product by u times its result. So t and d
// err by u·|t| and u·|d|, a0 + t and u by u·|t| and u·|t|/2 more than their
// own roundings, v by 3u·|v|; with P = |u|, Q = |v| (P² + Q² ≤ 3‖a‖²/2 by
// the parallelogram law, as |y1|² + |y2|² = 2(P² + Q²)), |t| ≤ √2·‖a‖ and
// the outputs' own roundings u·‖y‖, the error vector has a norm of at most
// u·(√1.5·|t| + ‖y‖ + √2·(P + 3Q)) ≤ u·‖a‖·(√3 + √3 + √30) < 5.17u·‖y‖,
// to first order. The rotations add μ + √2·γ2·(1 + μ) < 3.9u of their
// results, so the level errs by less than 9.1u times its outputs' norm,
// under the 2η = 13.3u of two radix-2 levels. The inverse does the same
// operations on the transposed level. Fused multiply-adds only leave out
// roundings.
constexpr double halfRootOfThree = std::numbers::sqrt3 / 2;  // the double nearest √3/2: halving is exact

KERNEL_BODY void forwardRadix3Body(double* __restrict re, double* __restrict im, int s) {
  const double* __restrict w1r = twiddles.radix3Re[0] + radix3Offset(s);
  const double* __restrict w1i = twiddles.radix3Im[0] + radix3Offset(s);
  const double* __restrict w2r = twiddles.radix3Re[1] + radix3Offset(s);
  const double* __restrict w2i = twiddles.radix3Im[1] + radix3Offset(s);
  for (int j = 0; j < s; ++j) {
    const double r0 = re[j], i0 = im[j], r1 = re[j + s], i1 = im[j + s], r2 = re[j + 2 * s], i2 = im[j + 2 * s];
    const double tr = r1 + r2, ti = i1 + i2, dr = r1 - r2, di = i1 - i2;
    const double ur = r0 - 0.5 * tr, ui = i0 - 0.5 * ti;
    const double vr = halfRootOfThree * di, vi = -halfRootOfThree * dr;  // −i·(√3/2)·d
    double y1r = ur + vr, y1i = ui + vi, y2r = ur - vr, y2i = ui - vi;
    rotate(y1r, y1i, w1r[j], w1i[j]);
    rotate(y2r, y2i, w2r[j], w2i[j]);
    re[j] = r0 + tr;
    im[j] = i0 + ti;
    re[j + s] = y1r;
    im[j + s] = y1i;
    re[j + 2 * s] = y2r;
    im[j + 2 * s] = y2i;
  }
}
constexpr Kernel<forwardRadix3Body> forwardRadix3;

// Its inverse without the factor 3: the conjugate rotations, then with
// t = y1 + y2, d = y1 − y2, u = y0 − t/2 and v = i·(√3/2)·d,
// (y0 + t, u + v, u − v).
KERNEL_BODY void inverseRadix3Body(double* __restrict re, double* __restrict im, int s) {
  const double* __restrict w1r = twiddles.radix3Re[0] + radix3Offset(s);
  const double* __restrict w1i = twiddles.radix3Im[0] + radix3Offset(s);
  const double* __restrict w2r = twiddles.radix3Re[1] + radix3Offset(s);
  const double* __restrict w2i = twiddles.radix3Im[1] + radix3Offset(s);
  for (int j = 0; j < s; ++j) {
    const double r0 = re[j], i0 = im[j];
    double r1 = re[j + s], i1 = im[j + s], r2 = re[j + 2 * s], i2 = im[j + 2 * s];
    rotate(r1, i1, w1r[j], -w1i[j]);
    rotate(r2, i2, w2r[j], -w2i[j]);
    const double tr = r1 + r2, ti = i1 + i2, dr = r1 - r2, di = i1 - i2;
    const double ur = r0 - 0.5 * tr, ui = i0 - 0.5 * ti;
    const double vr = -halfRootOfThree * di, vi = halfRootOfThree * dr;  // i·(√3/2)·d
    re[j] = r0 + tr;
    im[j] = i0 + ti;
    re[j + s] = ur + vr;
    im[j + s] = ui + vi;
    re[j + 2 * s] = ur - vr;
    im[j + 2 * s] = ui - vi;
  }
}
constexpr Kernel<inverseRadix3Body> inverseRadix3;

// A block of a radix-4 stage: the quarters q0..q3 of 4s points, each of s
// complex points as real and imaginary parts.
struct Quarters {
  double* __restrict r0;
  double* __restrict r1;
  double* __restrict r2;
  double* __restrict r3;
  double* __restrict i0;
  double* __restrict i1;
  double* __restrict i2;
  double* __restrict i3;
};

Quarters quartersOf(double* re, double* im, int block, int s) {
  return {re + block, re + block + s, re + block + 2 * s, re + block + 3 * s,
          im + block, im + block + s, im + block + 2 * s, im + block + 3 * s};
}

// The forward radix-4 butterfly of a block (j runs over its s points).
// With t0 = a0 + a2, t1 = a0 − a2, t2 = a1 + a3, t3 = −i·(a1 − a3) and
// w = e^(−2πi/4s), the quarters (a0, a1, a2, a3) become
// (t0 + t2, (t0 − t2)·w^2j, (t1 + t3)·w^j, (t1 − t3)·w^3j).
inline void forwardBlock(Quarters q, int s, const double* __restrict w1r, const double* __restrict w1i,
                         const double* __restrict w2r, const double* __restrict w2i, const double* __restrict w3r,
                         const double* __restrict w3i) {
  for (int j = 0; j < s; ++j) {
    const double t0r = q.r0[j] + q.r2[j], t0i = q.i0[j] + q.i2[j];
    const double t1r = q.r0[j] - q.r2[j], t1i = q.i0[j] - q.i2[j];
    const double t2r = q.r1[j] + q.r3[j], t2i = q.i1[j] + q.i3[j];
    const double t3r = q.i1[j] - q.i3[j], t3i = q.r3[j] - q.r1[j];
    double y1r = t0r - t2r, y1i = t0i - t2i;
    double y2r = t1r + t3r, y2i = t1i + t3i;
    double y3r = t1r - t3r, y3i = t1i - t3i;
    rotate(y1r, y1i, w2r[j], w2i[j]);
    rotate(y2r, y2i, w1r[j], w1i[j]);
    rotate(y3r, y3i, w3r[j], w3i[j]);
    q.r0[j] = t0r + t2r;
    q.i0[j] = t0i + t2i;
    q.r1[j] = y1r;
    q.i1[j] = y1i;
    q.r2[j] = y2r;
    q.i2[j] = y2i;
    q.r3[j] = y3r;
    q.i3[j] = y3i;
  }
}

// Its inverse without the factor 4: the same steps backwards with the
// conjugate twiddles.
inline void inverseBlock(Quarters q, int s, const double* __restrict w1r, const double* __restrict w1i,
                         const double* __restrict w2r, const double* __restrict w2i, const double* __restrict w3r,
                         const double* __restrict w3i) {
  for (int j = 0; j < s; ++j) {
    double y1r = q.r1[j], y1i = q.i1[j];
    double y2r = q.r2[j], y2i = q.i2[j];
    double y3r = q.r3[j], y3i = q.i3[j];
    rotate(y1r, y1i, w2r[j], -w2i[j]);
    rotate(y2r, y2i, w1r[j], -w1i[j]);
    rotate(y3r, y3i, w3r[j], -w3i[j]);
    const double t0r = q.r0[j] + y1r, t0i = q.i0[j] + y1i;
    const double t2r = q.r0[j] - y1r, t2i = q.i0[j] - y1i;
    const double t1r = y2r + y3r, t1i = y2i + y3i;
    const double t3r = y2r - y3r, t3i = y2i - y3i;  // −i·(a1 − a3), doubled
    q.r0[j] = t0r + t1r;
    q.i0[j] = t0i + t1i;
    q.r2[j] = t0r - t1r;
    q.i2[j] = t0i - t1i;
    q.r1[j] = t2r - t3i;  // t2 + i·t3
    q.i1[j] = t2i + t3r;
    q.r3[j] = t2r + t3i;  // t2 − i·t3
    q.i3[j] = t2i - t3r;
  }
}

// (re, im)² into (re, im).
inline void squareInPlace(double& re, double& im) {
  const double r = re * re - im * im;
  im = 2 * re * im;
  re = r;
}

// (re, im) = (re, im)², pointwise over n points.
KERNEL_BODY void squarePointwiseBody(double* __restrict re, double* __restrict im, int n) {
  for (int k = 0; k < n; ++k) squareInPlace(re[k], im[k]);
}
constexpr Kernel<squarePointwiseBody> squarePointwise;

// The rows of a 4 × 4 matrix become its columns: in a vector of four, or
// in each half of a vector of eight (two matrices side by side).
[[gnu::always_inline]] inline void transpose(Four& a, Four& b, Four& c, Four& d) {
  const Four ab0 = __builtin_shufflevector(a, b, 0, 4, 2, 6);
  const Four ab1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
  const Four cd0 = __builtin_shufflevector(c, d, 0, 4, 2, 6);
  const Four cd1 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
  a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
  b = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
  c = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
  d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}
[[gnu::always_inline]] inline void transpose(Eight& a, Eight& b, Eight& c, Eight& d) {
  const Eight ab0 = __builtin_shufflevector(a, b, 0, 8, 2, 10, 4, 12, 6, 14);
  const Eight ab1 = __builtin_shufflevector(a, b, 1, 9, 3, 11, 5, 13, 7, 15);
  const Eight cd0 = __builtin_shufflevector(c, d, 0, 8, 2, 10, 4, 12, 6, 14);
  const Eight cd1 = __builtin_shufflevector(c, d, 1, 9, 3, 11, 5, 13, 7, 15);
  a = __builtin_shufflevector(ab0, cd0, 0, 1, 8, 9, 4, 5, 12, 13);
  b = __builtin_shufflevector(ab1, cd1, 0, 1, 8, 9, 4, 5, 12, 13);
  c = __builtin_shufflevector(ab0, cd0, 2, 3, 10, 11, 6, 7, 14, 15);
  d = __builtin_shufflevector(ab1, cd1, 2, 3, 10, 11, 6, 7, 14, 15);
}

// (re, im) *= (wr, wi), lane by lane.
template <typename Vector>
[[gnu::always_inline]] inline void rotateLanes(Vector& re, Vector& im, Vector wr, Vector wi) {
  const Vector r = re * wr - im * wi;
  im = re * wi + im * wr;
  re = r;
}

// The forward radix-4 butterfly of forwardBlock on a vector of points of
// each quarter at once, each rotated by its twiddles (none when the
// pointer is null).
template <typename Vector>
[[gnu::always_inline]] inline void forwardLanes(Vector (&r)[4], Vector (&i)[4], const Vector* w) {
  const Vector t0r = r[0] + r[2], t0i = i[0] + i[2];
  const Vector t1r = r[0] - r[2], t1i = i[0] - i[2];
  const Vector t2r = r[1] + r[3], t2i = i[1] + i[3];
  const Vector t3r = i[1] - i[3], t3i = r[3] - r[1];
  r[0] = t0r + t2r, i[0] = t0i + t2i;
  r[1] = t0r - t2r, i[1] = t0i - t2i;
  r[2] = t1r + t3r, i[2] = t1i + t3i;
  r[3] = t1r - t3r, i[3] = t1i - t3i;
  if (w == nullptr) return;
  rotateLanes(r[1], i[1], w[2], w[3]);
  rotateLanes(r[2], i[2], w[0], w[1]);
  rotateLanes(r[3], i[3], w[4], w[5]);
}

// The inverse butterfly of inverseBlock on a vector of points of each
// quarter at once, after the conjugate rotations (none when the pointer is
// null).
template <typename Vector>
[[gnu::always_inline]] inline void inverseLanes(Vector (&r)[4], Vector (&i)[4], const Vector* w) {
  if (w != nullptr) {
    rotateLanes(r[1], i[1], w[2], -w[3]);
    rotateLanes(r[2], i[2], w[0], -w[1]);
    rotateLanes(r[3], i[3], w[4], -w[5]);
  }
  const Vector t0r = r[0] + r[1], t0i = i[0] + i[1];
  const Vector t2r = r[0] - r[1], t2i = i[0] - i[1];
  const Vector t1r = r[2] + r[3], t1i = i[2] + i[3];
  const Vector t3r = r[2] - r[3], t3i = i[2] - i[3];
  r[0] = t0r + t1r, i[0] = t0i + t1i;
  r[2] = t0r - t1r, i[2] = t0i - t1i;
  r[1] = t2r - t3i, i[1] = t2i + t3r;
  r[3] = t2r + t3i, i[3] = t2i - t3r;
}

// Four consecutive points of each block of 16 that a vector spans: one
// block for a vector of four, two blocks side by side for one of eight.
template <typename Vector>
[[gnu::always_inline]] inline Vector loadQuarter(const double* at) {
  if constexpr (lanes<Vector> == 4) {
    return loadLanes<Four>(at);
  } else {
    return __builtin_shufflevector(loadLanes<Four>(at), loadLanes<Four>(at + 16), 0, 1, 2, 3, 4, 5, 6, 7);
  }
}
template <typename Vector>
[[gnu::always_inline]] inline void storeQuarter(double* at, Vector v) {
  if constexpr (lanes<Vector> == 4) {
    storeLanes(at, v);
  } else {
    storeLanes(at, __builtin_shufflevector(v, v, 0, 1, 2, 3));
    storeLanes(at + 16, __builtin_shufflevector(v, v, 4, 5, 6, 7));
  }
}

// The twiddles of span 4, in every group of four lanes.
template <typename Vector>
[[gnu::always_inline]] inline Vector spanFourTwiddles(const double* at) {
  const Four w = loadLanes<Four>(at);
  if constexpr (lanes<Vector> == 4) {
    return w;
  } else {
    return __builtin_shufflevector(w, w, 0, 1, 2, 3, 0, 1, 2, 3);
  }
}

// The stages of spans 4 and 1, the squares and the inverse stages of spans
// 1 and 4 on the blocks of 16 consecutive points from `block` that a vector
// spans (lanes<Vector> / 4 of them): the same operations as radix4Blocks
// and squarePointwise, with the points of a block in four vectors, each
// quarter in four lanes, transposed between the spans.
template <typename Vector>
[[gnu::always_inline]] inline void squareSixteenPointBlocks(double* re, double* im, int block, const Vector (&w)[6]) {
  Vector r[4], i[4];
  for (int q = 0; q < 4; ++q) {
    r[q] = loadQuarter<Vector>(re + block + 4 * q);
    i[q] = loadQuarter<Vector>(im + block + 4 * q);
  }
  forwardLanes(r, i, w);
  transpose(r[0], r[1], r[2], r[3]);
  transpose(i[0], i[1], i[2], i[3]);
  forwardLanes(r, i, static_cast<const Vector*>(nullptr));
  for (int q = 0; q < 4; ++q) {
    const Vector square = r[q] * r[q] - i[q] * i[q];
    i[q] = 2 * r[q] * i[q];
    r[q] = square;
  }
  inverseLanes(r, i, static_cast<const Vector*>(nullptr));
  transpose(r[0], r[1], r[2], r[3]);
  transpose(i[0], i[1], i[2], i[3]);
  inverseLanes(r, i, w);
  for (int q = 0; q < 4; ++q) {
    storeQuarter(re + block + 4 * q, r[q]);
    storeQuarter(im + block + 4 * q, i[q]);
  }
}

// The w^j, w^2j and w^3j of span 4, real and imaginary parts, for vectors.
template <typename Vector>
[[gnu::always_inline]] inline void loadSpanFourTwiddles(Vector (&w)[6]) {
  const int offset = twiddleOffset(4);
  for (int m = 0; m < 3; ++m) {
    w[2 * m] = spanFourTwiddles<Vector>(twiddles.radix4Re[m] + offset);
    w[2 * m + 1] = spanFourTwiddles<Vector>(twiddles.radix4Im[m] + offset);
  }
}

// squareSixteenPointBlocks over n points (a multiple of 16): two blocks a
// step on vectors of eight, and a last block of 16 left over on vectors of
// four.
template <typename Vector>
KERNEL_BODY void squareSpanFourBody(double* __restrict re, double* __restrict im, int n) {
  constexpr int step = 4 * lanes<Vector>;
  Vector w[6];
  loadSpanFourTwiddles(w);
  int block = 0;
  for (; block + step <= n; block += step) squareSixteenPointBlocks(re, im, block, w);
  if constexpr (step > 16) {
    if (block < n) {
      Four narrow[6];
      loadSpanFourTwiddles(narrow);
      squareSixteenPointBlocks(re, im, block, narrow);
    }
  }
}
constexpr KERNEL_ON_VECTORS(squareSpanFourBody) squareSpanFour;

// The radix-4 stage of span s (a multiple of the vector's lanes) over n
// points, forward or inverse: the butterflies of forwardBlock or
// inverseBlock on a vector of consecutive points of each quarter at a time.
// Written on vectors so that the loop keeps its points and twiddles in
// registers and addresses the quarters and the six twiddle tables from a
// few base registers (the loop over the quarters as the compiler vectorises
// it needs a register for every array, and spills). Inlined into each
// variant of radix4Blocks.
template <bool inverse, typename Vector>
[[gnu::always_inline]] inline void radix4Vectors(double* re, double* im, int n, int s) {
  const int offset = twiddleOffset(s);
  for (int block = 0; block < n; block += 4 * s) {
    double* blockRe = re + block;
    double* blockIm = im + block;
    for (int j = 0; j < s; j += lanes<Vector>) {
      Vector w[6];  // w^j, w^2j and w^3j, real and imaginary parts
      for (int m = 0; m < 3; ++m) {
        w[2 * m] = loadLanes<Vector>(twiddles.radix4Re[m] + offset + j);
        w[2 * m + 1] = loadLanes<Vector>(twiddles.radix4Im[m] + offset + j);
      }
      Vector r[4], i[4];
      for (int q = 0; q < 4; ++q) {
        r[q] = loadLanes<Vector>(blockRe + q * s + j);
        i[q] = loadLanes<Vector>(blockIm + q * s + j);
      }
      if constexpr (inverse) {
        inverseLanes(r, i, w);
      } else {
        forwardLanes(r, i, w);
      }
      for (int q = 0; q < 4; ++q) {
        storeLanes(blockRe + q * s + j, r[q]);
        storeLanes(blockIm + q * s + j, i[q]);
      }
    }
  }
}

// radix4Vectors on the widest vectors whose lanes divide the span.
template <bool inverse, typename Vector>
[[gnu::always_inline]] inline void radix4OnVectors(double* re, double* im, int n, int s) {
  if (s % lanes<Vector> == 0) {
    radix4Vectors<inverse, Vector>(re, im, n, s);
  } else {
    radix4Vectors<inverse, Four>(re, im, n, s);
  }
}

// The radix-4 stage of span s over n points, forward or inverse: on vectors
// for a span of 4 or more, point by point for span 1.
template <typename Vector>
KERNEL_BODY void radix4BlocksBody(double* re, double* im, int n, int s, bool inverse) {
  if (s % 4 == 0) {
    if (inverse) {
      radix4OnVectors<true, Vector>(re, im, n, s);
    } else {
      radix4OnVectors<false, Vector>(re, im, n, s);
    }
    return;
  }
  const int offset = twiddleOffset(s);
  const double* w1r = twiddles.radix4Re[0] + offset;
  const double* w1i = twiddles.radix4Im[0] + offset;
  const double* w2r = twiddles.radix4Re[1] + offset;
  const double* w2i = twiddles.radix4Im[1] + offset;
  const double* w3r = twiddles.radix4Re[2] + offset;
  const double* w3i = twiddles.radix4Im[2] + offset;
  for (int block = 0; block < n; block += 4 * s) {
    const Quarters q = quartersOf(re, im, block, s);
    if (inverse) {
      inverseBlock(q, s, w1r, w1i, w2r, w2i, w3r, w3i);
    } else {
      forwardBlock(q, s, w1r, w1i, w2r, w2i, w3r, w3i);
    }
  }
}
constexpr KERNEL_ON_VECTORS(radix4BlocksBody) radix4Blocks;

bool hasOddLog2(int n) { return (std::countr_zero(static_cast<unsigned>(n)) & 1) != 0; }

// The stages of spans `span` down to 1, the squares and the inverse stages
// back up to `span`, on one block of 4·span points that no other point
// enters.
void squareBlock(double* re, double* im, int span) {
  const int n = 4 * span;
  for (int s = span; s > 4; s /= 4) radix4Blocks(re, im, n, s, false);
  squareSpanFour(re, im, n);
  for (int s = 16; s <= span; s *= 4) radix4Blocks(re, im, n, s, true);
}

// The transforms of a power of two n.
void forwardPowerOfTwo(double* re, double* im, int n) {
  int span = n / 4;
  if (hasOddLog2(n)) {
    forwardRadix2(re, im, n / 2);
    span = n / 8;
  }
  for (; span >= 1; span /= 4) radix4Blocks(re, im, n, span, false);
}

void inversePowerOfTwo(double* re, double* im, int n) {
  for (int span = 1; 4 * span <= n; span *= 4) radix4Blocks(re, im, n, span, true);
  if (hasOddLog2(n)) inverseRadix2(re, im, n / 2);
}

// Blocks of up to 1024 points (16 KB of parts) are squared one after the
// other, so that all their stages find the points in the first-level cache.
constexpr int cachedBlockPoints = 1024;

void squarePowerOfTwo(double* re, double* im, int n) {
  if (n < 16) {
    forwardPowerOfTwo(re, im, n);
    squarePointwise(re, im, n);
    inversePowerOfTwo(re, im, n);
    return;
  }
  int span = n / 4;
  if (hasOddLog2(n)) {
    forwardRadix2(re, im, n / 2);
    span = n / 8;
  }
  for (; 4 * span > cachedBlockPoints; span /= 4) radix4Blocks(re, im, n, span, false);
  for (int block = 0; block < n; block += 4 * span) squareBlock(re + block, im + block, span);
  for (span *= 4; 4 * span <= n; span *= 4) radix4Blocks(re, im, n, span, true);
  if (hasOddLog2(n)) inverseRadix2(re, im, n / 2);
}

// A length of three times a power of two, whose radix-3 level leaves three
// transforms of its third.
bool hasFactorThree(int n) { return n % 3 == 0; }

}  // namespace

bool isTransformLength(int n) {
  return n >= 1 && n <= maxTransformLength && std::has_single_bit(static_cast<unsigned>(hasFactorThree(n) ? n / 3 : n));
}

void forwardTransform(double* re, double* im, int n) {
  assert(isTransformLength(n));
  if (!hasFactorThree(n)) return forwardPowerOfTwo(re, im, n);
  const int third = n / 3;
  forwardRadix3(re, im, third);
  for (int r = 0; r < 3; ++r) forwardPowerOfTwo(re + r * third, im + r * third, third);
}

void inverseTransform(double* re, double* im, int n) {
  assert(isTransformLength(n));
  if (!hasFactorThree(n)) return inversePowerOfTwo(re, im, n);
  const int third = n / 3;
  for (int r = 0; r < 3; ++r) inversePowerOfTwo(re + r * third, im + r * third, third);
  inverseRadix3(re, im, third);
}

void squareThroughTransform(double* re, double* im, int n) {
  assert(isTransformLength(n));
  if (!hasFactorThree(n)) return squarePowerOfTwo(re, im, n);
  const int third = n / 3;
  forwardRadix3(re, im, third);
  for (int r = 0; r < 3; ++r) squarePowerOfTwo(re + r * third, im + r * third, third);
  inverseRadix3(re, im, third);
}

}  // namespace bignum
