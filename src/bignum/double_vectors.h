// Vectors of doubles as values, for the kernels written on vectors: GNU
// vector types of four doubles (held in AVX registers in the x86-64-v3 and
// v4 variants of kernel_levels.h, in pairs of SSE2 registers in the plain
// one, and in the processor's own vectors elsewhere) and of eight (one
// AVX-512 register; used in the x86-64-v4 variants only, as the narrower
// ones would take each in several registers and run slower). The functions
// that take and give them are always inlined into the kernels, so the
// calling convention for such values, about which GCC and clang warn when
// AVX is not enabled for a whole file, never comes into play.
#pragma once

#pragma GCC diagnostic ignored "-Wpsabi"

namespace bignum {

typedef double Four __attribute__((vector_size(32)));
typedef double Eight __attribute__((vector_size(64)));

// The Kernel (kernel_levels.h) of a body written for a type of vector: on
// four doubles in the plain and x86-64-v3 variants, on eight in the v4 one.
#define KERNEL_ON_VECTORS(body) Kernel<body<Four>, body<Four>, body<Eight>>

// The doubles a vector holds.
template <typename Vector>
inline constexpr int lanes = sizeof(Vector) / sizeof(double);

template <typename Vector>
[[gnu::always_inline]] inline Vector loadLanes(const double* at) {
  Vector v;
  __builtin_memcpy(&v, at, sizeof v);
  return v;
}

template <typename Vector>
[[gnu::always_inline]] inline void storeLanes(double* at, Vector v) {
  __builtin_memcpy(at, &v, sizeof v);
}

// The last lane of `below` followed by every lane of `current` but its
// last: how a carry step passes each quotient to the lane above (for one
// double, `below` itself).
[[gnu::always_inline]] inline double shiftedIn(double below, double) { return below; }
[[gnu::always_inline]] inline Four shiftedIn(Four below, Four current) {
  return __builtin_shufflevector(below, current, 3, 4, 5, 6);
}
[[gnu::always_inline]] inline Eight shiftedIn(Eight below, Eight current) {
  return __builtin_shufflevector(below, current, 7, 8, 9, 10, 11, 12, 13, 14);
}

// The last lane (for one double, the double).
template <typename Vector>
[[gnu::always_inline]] inline double lastLane(Vector v) {
  if constexpr (lanes<Vector> == 1) {
    return v;
  } else {
    return v[lanes<Vector> - 1];
  }
}

// The sum of the lanes.
template <typename Vector>
[[gnu::always_inline]] inline double laneSum(Vector v) {
  double sum = 0;
  for (int k = 0; k < lanes<Vector>; ++k) sum += v[k];
  return sum;
}

}  // namespace bignum
