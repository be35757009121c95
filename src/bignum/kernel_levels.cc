/*
 * Decides which variant the kernels run and keeps the choice in one atomic integer. The first
 * kernelLevel() call finds −1 there and goes through chooseKernelLevel, which stores what
 * processorKernelLevel detects; later calls only load it. useKernelLevel overwrites the same
 * integer, so a level set before the first kernel call stays.
 */
#include "bignum/kernel_levels.h"

#include <cassert>

#ifdef POWERMOD_KERNEL_LEVELS
#include <sys/platform/x86.h>
#endif

namespace bignum {

namespace detail {

// Initialized at compile time, so a kernel called from another file's static constructor already
// finds −1. The enumerators cast to 0, 1 and 2, never negative.
constinit std::atomic<int> chosenKernelLevel{-1};

int chooseKernelLevel() {
  const int level = static_cast<int>(processorKernelLevel());
  chosenKernelLevel.store(level, std::memory_order_relaxed);
  return level;
}

}  // namespace detail

// The features of each level as the compiler's arch=x86-64-v3 and v4 may use
// them (v3 includes v2); "active" means the processor has them and the
// operating system saves their registers.
KernelLevel processorKernelLevel() {
#ifdef POWERMOD_KERNEL_LEVELS
  const bool v2 = CPU_FEATURE_ACTIVE(CMPXCHG16B) && CPU_FEATURE_ACTIVE(LAHF64_SAHF64) && CPU_FEATURE_ACTIVE(POPCNT) &&
                  CPU_FEATURE_ACTIVE(SSE3) && CPU_FEATURE_ACTIVE(SSE4_1) && CPU_FEATURE_ACTIVE(SSE4_2) &&
                  CPU_FEATURE_ACTIVE(SSSE3);
  const bool v3 = v2 && CPU_FEATURE_ACTIVE(AVX) && CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) &&
                  CPU_FEATURE_ACTIVE(BMI2) && CPU_FEATURE_ACTIVE(F16C) && CPU_FEATURE_ACTIVE(FMA) &&
                  CPU_FEATURE_ACTIVE(LZCNT) && CPU_FEATURE_ACTIVE(MOVBE) && CPU_FEATURE_ACTIVE(OSXSAVE);
  // Each level requires the one below: AVX-512 without FMA, say, fails v3 and so gives plain.
  const bool v4 = v3 && CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) && CPU_FEATURE_ACTIVE(AVX512CD) &&
                  CPU_FEATURE_ACTIVE(AVX512DQ) && CPU_FEATURE_ACTIVE(AVX512VL);
  if (v4) return KernelLevel::avx512;
  if (v3) return KernelLevel::avx2;
#endif
  return KernelLevel::plain;
}

// Matches exactly: "AVX2" or an empty name gives nullopt.
std::optional<KernelLevel> kernelLevelNamed(std::string_view name) {
  if (name == "plain") return KernelLevel::plain;
  if (name == "avx2") return KernelLevel::avx2;
  if (name == "avx512") return KernelLevel::avx512;
  return std::nullopt;
}

void useKernelLevel(KernelLevel level) {
  // Relies on the enumerators ascending from plain to avx512; a level above the processor's would
  // run instructions it lacks.
  assert(level <= processorKernelLevel());
  detail::chosenKernelLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

}  // namespace bignum
