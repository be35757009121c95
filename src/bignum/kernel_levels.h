// The instruction sets the kernels are built for, and the one they run.
// Every loop-heavy function is written once, as a KERNEL_BODY, and a Kernel
// compiles it into one variant for each level: x86-64-v4 (AVX-512: vectors
// of eight doubles), x86-64-v3 (AVX2 with fused multiply-add) and any
// x86-64. A call runs the variant of the level chosen at the first call:
// the widest one that the processor supports, read from the features that
// the C library recorded when the process started, so that the choice runs
// no CPUID instruction (a virtual machine may trap each one) and no
// resolver runs at start-up. So the default build runs on any x86-64 and
// still uses the wider instructions where they exist.
//
// Where the C library keeps no such record, with other compilers and on
// other processors (Windows, clang, ARM, where no wider path has been
// measured faster), and in a build with POWERMOD_PLAIN_KERNELS defined,
// which times the plain path on a processor that has the wider one, the
// kernels are built for the plain level only.
#pragma once

#include <atomic>  // also defines __GLIBC__ where the C library is glibc
#include <optional>
#include <string_view>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__GLIBC__) && \
    !defined(POWERMOD_PLAIN_KERNELS)
#define POWERMOD_KERNEL_LEVELS 1
#endif

// A function whose body is compiled into each variant of the kernels that
// call it: always inlined, so that it takes their instruction set.
#define KERNEL_BODY [[gnu::always_inline]] inline

namespace bignum {

enum class KernelLevel { plain, avx2, avx512 };

// The widest level that this processor and this build run.
KernelLevel processorKernelLevel();

// From now on every kernel runs the variant of `level`, for the tests and
// the benchmarks of the narrower levels. Precondition: level is at most
// processorKernelLevel().
void useKernelLevel(KernelLevel level);

// The level of a name, "plain", "avx2" or "avx512" (as the tests and the
// benchmarks take it from BIGNUM_KERNEL_LEVEL); none for another name.
std::optional<KernelLevel> kernelLevelNamed(std::string_view name);

namespace detail {
// The level in use, or −1 before the first call; atomic only so that a
// test's threads would read it safely (the program has one thread).
extern constinit std::atomic<int> chosenKernelLevel;
int chooseKernelLevel();
}  // namespace detail

// The level the kernels run: processorKernelLevel() from the first call on,
// unless a test chose another.
inline KernelLevel kernelLevel() {
  int level = detail::chosenKernelLevel.load(std::memory_order_relaxed);
  if (level < 0) [[unlikely]]
    level = detail::chooseKernelLevel();
  return static_cast<KernelLevel>(level);
}

// A kernel callable as a function: each call runs the body of the level in
// use, compiled for that level's instruction set. The wider levels may have
// bodies of their own (written on wider vectors); by default each takes the
// body of the level below.
template <auto plainBody, auto avx2Body = plainBody, auto avx512Body = avx2Body>
struct Kernel;

template <typename Result, typename... Args, Result (*plainBody)(Args...), Result (*avx2Body)(Args...),
          Result (*avx512Body)(Args...)>
struct Kernel<plainBody, avx2Body, avx512Body> {
  Result operator()(Args... args) const {
#ifdef POWERMOD_KERNEL_LEVELS
    switch (kernelLevel()) {
      case KernelLevel::avx512: return avx512(args...);
      case KernelLevel::avx2: return avx2(args...);
      case KernelLevel::plain: break;
    }
#endif
    return plain(args...);
  }

 private:
  [[gnu::noinline]] static Result plain(Args... args) { return plainBody(args...); }
#ifdef POWERMOD_KERNEL_LEVELS
  [[gnu::target("arch=x86-64-v3"), gnu::noinline]] static Result avx2(Args... args) { return avx2Body(args...); }
  [[gnu::target("arch=x86-64-v4"), gnu::noinline]] static Result avx512(Args... args) { return avx512Body(args...); }
#endif
};

}  // namespace bignum
