#include "bignum/kernel_levels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace bignum {
namespace {

// The level the environment variable BIGNUM_KERNEL_LEVEL names (plain,
// avx2, avx512) for the whole run of these tests, so that CTest runs every
// test of the arithmetic again at each narrower level than the processor's;
// the run is skipped where the processor lacks the level named.
class KernelLevelOfTheRun : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv("BIGNUM_KERNEL_LEVEL");
    if (name == nullptr || *name == '\0') return;
    const std::optional<KernelLevel> wanted = kernelLevelNamed(name);
    ASSERT_TRUE(wanted.has_value()) << "unknown kernel level " << name;
    if (*wanted > processorKernelLevel()) GTEST_SKIP() << "this processor lacks the kernel level " << name;
    useKernelLevel(*wanted);
  }
};

[[maybe_unused]] ::testing::Environment* const levelOfTheRun =
    ::testing::AddGlobalTestEnvironment(new KernelLevelOfTheRun);

// The level read from the C library's record is the one the compiler's
// own detection (which runs CPUID) finds.
TEST(ProcessorKernelLevel, IsTheWidestLevelTheProcessorSupports) {
#ifdef POWERMOD_KERNEL_LEVELS
  __builtin_cpu_init();
  const KernelLevel detected = __builtin_cpu_supports("x86-64-v4")   ? KernelLevel::avx512
                               : __builtin_cpu_supports("x86-64-v3") ? KernelLevel::avx2
                                                                     : KernelLevel::plain;
  EXPECT_EQ(processorKernelLevel(), detected);
#else
  EXPECT_EQ(processorKernelLevel(), KernelLevel::plain);
#endif
}

int timesTwo(int value) { return 2 * value; }
int timesThree(int value) { return 3 * value; }
int timesFour(int value) { return 4 * value; }

// Each level the processor has runs its own body.
TEST(Kernel, RunsTheBodyOfTheLevelInUse) {
  const KernelLevel before = kernelLevel();
  constexpr Kernel<timesTwo, timesThree, timesFour> kernel;
  useKernelLevel(KernelLevel::plain);
  EXPECT_EQ(kernelLevel(), KernelLevel::plain);
  EXPECT_EQ(kernel(5), 10);
  if (processorKernelLevel() >= KernelLevel::avx2) {
    useKernelLevel(KernelLevel::avx2);
    EXPECT_EQ(kernel(5), 15);
  }
  if (processorKernelLevel() >= KernelLevel::avx512) {
    useKernelLevel(KernelLevel::avx512);
    EXPECT_EQ(kernel(5), 20);
  }
  useKernelLevel(before);
}

}  // namespace
}  // namespace bignum
