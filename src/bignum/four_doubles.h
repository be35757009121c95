// Four doubles as one value, for the kernels written on vectors: a GNU
// vector type, held in AVX registers in the x86-64-v3 and v4 variants of
// kernel_levels.h and in pairs of SSE2 registers in the plain one (and in
// the processor's own vectors elsewhere). The functions that take and give
// them are always inlined into the kernels, so the calling convention for
// such values, about which GCC and clang warn when AVX is not enabled for a
// whole file, never comes into play.
#pragma once

#pragma GCC diagnostic ignored "-Wpsabi"

namespace bignum {

typedef double Four __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Four loadFour(const double* at) {
  Four v;
  __builtin_memcpy(&v, at, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void storeFour(double* at, Four v) { __builtin_memcpy(at, &v, sizeof v); }

}  // namespace bignum
