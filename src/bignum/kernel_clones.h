// KERNEL_CLONES marks a loop-heavy function to be compiled three times, for
// x86-64-v4 (AVX-512: vectors of eight doubles), for x86-64-v3 (AVX2 with
// fused multiply-add) and for any x86-64; the loader picks the widest clone
// that the processor supports, so the default build runs on
// any x86-64 and still uses the wider instructions where they exist. Other
// compilers and processors (ARM among them, where no wider path has been
// measured faster) get the one plain function, and so does a build
// with POWERMOD_PLAIN_KERNELS defined, which times the plain path on a
// processor that has the wider one.
#pragma once

// Stopgap until the kernels are chosen at first use: Windows has no ifunc,
// which target_clones needs, so it gets the plain kernels.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(POWERMOD_PLAIN_KERNELS) && \
    !defined(_WIN32)
#define KERNEL_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#define POWERMOD_KERNEL_CLONES 1
#else
#define KERNEL_CLONES
#endif

namespace bignum {

// Whether the loader picks one of the wider clones (x86-64-v3 or v4) on this
// processor, as it does for every KERNEL_CLONES function: the crossovers
// measured for the wider kernels hold only then.
inline bool widerClonesChosen() {
#ifdef POWERMOD_KERNEL_CLONES
  __builtin_cpu_init();  // may run before the constructors that would call it
  return __builtin_cpu_supports("x86-64-v3");
#else
  return false;
#endif
}

}  // namespace bignum
