// The peak is measured with fused multiply-adds where the processor has them.
#ifdef __clang__
#pragma clang fp contract(fast)
#else
#pragma GCC optimize("fp-contract=fast")
#endif

#include "fma_peak.h"

#include <chrono>

#include "bignum/kernel_levels.h"

namespace bench {
namespace {

constexpr int accumulators = 64;  // 16 chains of four lanes: more than latency × units
constexpr long rounds = 200'000;

// accumulators × rounds multiply-adds, each chain independent of the others,
// at the kernels' level.
KERNEL_BODY double multiplyAddChainsBody(double factor, double addend) {
  double sums[accumulators];
  for (int k = 0; k < accumulators; ++k) sums[k] = k;
  for (long round = 0; round < rounds; ++round) {
    for (int k = 0; k < accumulators; ++k) sums[k] = sums[k] * factor + addend;
  }
  double total = 0;
  for (double sum : sums) total += sum;
  return total;
}
constexpr bignum::Kernel<multiplyAddChainsBody> multiplyAddChains;

}  // namespace

double multiplyAddPeak() {
  // Volatile, so the chains cannot be computed at compile time; just below 1, it takes a sum from
  // 63 to about 52, far from overflow and subnormals.
  volatile double factor = 0.999999;
  volatile double sink = 0;
  double best = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    sink = multiplyAddChains(factor, 1e-9);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    best = std::max(best, accumulators * rounds / seconds.count());
  }
  static_cast<void>(sink);
  return best;
}

}  // namespace bench
