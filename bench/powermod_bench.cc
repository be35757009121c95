// Times one calculation of the program (the conversion of x into limbs and
// the exponentiation, what the closing summary reports as computing time)
// for the largest pairs the 14000-digit limit admits and smaller ones from
// about 30 digits on,
// side by side with GMP computing the same power and its decimal digits, and
// with the plain reference steps. After the run a table gives each time (the
// median of the repetitions when there are several) and its ratio to GMP's,
// and the rate of the largest square as a fraction of the core's peak.
//
// Beside them, the measurements behind the engine's choices: squares and
// products by each kernel around the crossovers (square/KERNEL/N, with the
// chain's square in small digits as square/small-digits/N, and
// multiply/KERNEL/AxB) and the two chains for bases of several limbs
// (chain/top/X^Q, chain/bottom/X^Q).
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bignum/decimal_conversion.h"
#include "bignum/engine.h"
#include "bignum/kernel_levels.h"
#include "bignum/limb_stores.h"
#include "bignum/schoolbook_product.h"
#include "bignum/small_digits.h"
#include "bignum/testing/gmp_digits.h"
#include "bignum/testing/reference_engine.h"
#include "bignum/transform_product.h"
#include "fma_peak.h"

namespace {

struct Pair {
  unsigned long x;
  unsigned long q;
  std::string name() const { return std::to_string(x) + "^" + std::to_string(q); }
};

const Pair pairs[] = {{2, 99},    {12345, 7},  // about 30 digits
                      {2, 332},   {7, 118},    // about 100
                      {2, 995},   {99, 150},   // about 300
                      {2, 1661},  {7, 591},    // about 500
                      {2, 2326},  {3, 1467},   // about 700
                      {2, 3321},  {7, 5916},   // about 1000 and 5000
                      {2, 46506}, {3, 29342}, {7, 16566}, {99, 7015}, {5, 20029}, {12345, 3421}};

void timePowermod(benchmark::State& state, Pair pair) {
  const std::string digits = std::to_string(pair.x);
  bignum::clearLimbStores();
  if (bignum::decimalString(bignum::computePower(digits, pair.q)) != bignum::gmpPowerDigits(digits, pair.q)) {
    state.SkipWithError("digits differ from GMP's");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(bignum::computePower(digits, pair.q).data());
    benchmark::ClobberMemory();
  }
}

// The same with the kernels of a narrower level than the processor's
// (powermod-avx2/…, powermod-plain/…), so that the levels are compared in
// one run.
void timePowermodAtLevel(benchmark::State& state, Pair pair, bignum::KernelLevel level) {
  const bignum::KernelLevel levelOfTheRun = bignum::kernelLevel();
  bignum::useKernelLevel(level);
  timePowermod(state, pair);
  bignum::useKernelLevel(levelOfTheRun);
}

void timeGmp(benchmark::State& state, Pair pair) {
  mpz_t power;
  mpz_init(power);
  mpz_ui_pow_ui(power, pair.x, pair.q);
  std::vector<char> digits(mpz_sizeinbase(power, 10) + 2);
  for (auto _ : state) {
    mpz_ui_pow_ui(power, pair.x, pair.q);
    mpz_get_str(digits.data(), 10, power);
    benchmark::DoNotOptimize(digits.data());
    benchmark::ClobberMemory();
  }
  mpz_clear(power);
}

// The plain steps with the original stores where the pair fits them, with
// stores as large as the program's where it does not.
void timeReference(benchmark::State& state, Pair pair) {
  const std::string digits = std::to_string(pair.x);
  bignum::ReferenceEngine original(bignum::originalCapacities);
  bignum::ReferenceEngine larger(bignum::programCapacities);
  const bool fitsOriginal = original.run(digits, pair.q);
  bignum::ReferenceEngine& engine = fitsOriginal ? original : larger;
  state.SetLabel(fitsOriginal ? "original stores" : "program's stores");
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.run(digits, pair.q));
    benchmark::ClobberMemory();
  }
}

// The console reporter, which also keeps the time of each benchmark for the
// closing table: the median of its repetitions, or its one time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved run is plain text.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
        medians_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of a benchmark in microseconds, 0 when it did not run.
  double micros(const std::string& name) const {
    const auto entry = medians_.find(name);
    return entry == medians_.end() ? 0 : entry->second;
  }
  double micros(const std::string& method, const Pair& pair) const { return micros(method + "/" + pair.name()); }

 private:
  std::map<std::string, double> medians_;
};

// A time in microseconds, or "-" for a benchmark that did not run.
std::string timeText(double micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", micros);
  return micros == 0 ? "-" : text;
}

// A ratio of two times, or "-" when one of them is missing.
std::string ratioText(double micros, double gmpMicros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", micros / gmpMicros);
  return micros == 0 || gmpMicros == 0 ? "-" : text;
}

void printRatios(const RatioReporter& reporter) {
  std::printf("\nOne calculation (conversion + exponentiation) against GMP (mpz_ui_pow_ui + mpz_get_str):\n");
  std::printf("%-12s %7s %14s %10s %15s %13s %14s %11s %12s\n", "pair", "digits", "powermod (us)", "gmp (us)",
              "reference (us)", "powermod/gmp", "reference/gmp", "avx2/gmp", "plain/gmp");
  for (const Pair& pair : pairs) {
    const double powermod = reporter.micros("powermod", pair);
    const double gmp = reporter.micros("gmp", pair);
    const double reference = reporter.micros("reference", pair);
    if (powermod == 0 && gmp == 0 && reference == 0) continue;  // filtered out
    const std::size_t digits = bignum::gmpPowerDigits(std::to_string(pair.x), pair.q).size();
    std::printf("%-12s %7zu %14s %10s %15s %13s %14s %11s %12s\n", pair.name().c_str(), digits,
                timeText(powermod).c_str(), timeText(gmp).c_str(), timeText(reference).c_str(),
                ratioText(powermod, gmp).c_str(), ratioText(reference, gmp).c_str(),
                ratioText(reporter.micros("powermod-avx2", pair), gmp).c_str(),
                ratioText(reporter.micros("powermod-plain", pair), gmp).c_str());
  }
}

// Random limbs, the same for every run.
std::vector<double> randomLimbs(int count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::vector<double> limbs(count);
  for (double& limb : limbs) limb = static_cast<double>(generator() % 10'000'000);
  return limbs;
}

using SquareKernel = void (*)(std::span<const double>, std::span<double>);
using MultiplyKernel = void (*)(std::span<const double>, std::span<const double>, std::span<double>);

void transformSquareKernel(std::span<const double> a, std::span<double> square) {
  if (!bignum::transformSquare(a, square)) std::abort();
}
void transformMultiplyKernel(std::span<const double> a, std::span<const double> b, std::span<double> product) {
  if (!bignum::transformMultiply(a, b, product)) std::abort();
}

void timeSquare(benchmark::State& state, SquareKernel kernel, int size) {
  const std::vector<double> a = randomLimbs(size, 1);
  std::vector<double> square(2 * a.size());
  for (auto _ : state) {
    kernel(a, square);
    benchmark::DoNotOptimize(square.data());
    benchmark::ClobberMemory();
  }
}

// The square of the chain from the top above the crossover: small digits in,
// small digits out.
void timeSmallDigitSquare(benchmark::State& state, int size) {
  const std::vector<double> a = randomLimbs(size, 1);
  std::vector<double> digits(bignum::maxSmallDigits + 8), work(digits.size());
  const int count = bignum::toSmallDigits(a, digits.data());
  const bignum::ProductRule transformAlways{1, 1, bignum::roundingTolerance};
  for (auto _ : state) {
    std::copy_n(digits.begin(), count, work.begin());
    benchmark::DoNotOptimize(bignum::squareSmallDigits(work.data(), count, transformAlways));
    benchmark::ClobberMemory();
  }
}

void timeMultiply(benchmark::State& state, MultiplyKernel kernel, int shorter, int longer) {
  const std::vector<double> a = randomLimbs(shorter, 2);
  const std::vector<double> b = randomLimbs(longer, 3);
  std::vector<double> product(a.size() + b.size());
  for (auto _ : state) {
    kernel(a, b, product);
    benchmark::DoNotOptimize(product.data());
    benchmark::ClobberMemory();
  }
}

// One calculation by the chain given, for a base of many digits.
void timeChain(benchmark::State& state, void (*chain)(), std::string digits, unsigned long q) {
  for (auto _ : state) {
    bignum::baseTop = bignum::textToLimbs(digits, bignum::baseLimbs);
    bignum::binaryDigitsOfExponent(static_cast<double>(q));
    chain();
    benchmark::DoNotOptimize(bignum::resultLimbs);
    benchmark::ClobberMemory();
  }
}

constexpr int squareSizes[] = {32,  48,  64,  80,  96,  112, 128, 160, 192, 208,
                               224, 256, 288, 320, 352, 384, 512, 600, 877, 1000};
constexpr int largestSquare = 1000;  // the last square of a 14000-digit power
constexpr int shorterSizes[] = {32, 64, 128, 256, 384, 512};
constexpr int longerSize = 1000;

struct ChainPair {
  int digits;
  unsigned long q;
};
constexpr ChainPair chainPairs[] = {{14, 1000}, {70, 200}, {287, 48}, {280, 50}, {1000, 14}, {4666, 3}, {7000, 2}};

void registerMeasurements() {
  for (int size : squareSizes) {
    const std::string n = std::to_string(size);
    benchmark::RegisterBenchmark(("square/schoolbook/" + n).c_str(), timeSquare, bignum::schoolbookSquare, size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("square/transform/" + n).c_str(), timeSquare, transformSquareKernel, size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("square/small-digits/" + n).c_str(), timeSmallDigitSquare, size)
        ->Unit(benchmark::kMicrosecond);
  }
  for (int size : shorterSizes) {
    const std::string sizes = std::to_string(size) + "x" + std::to_string(longerSize);
    benchmark::RegisterBenchmark(("multiply/schoolbook/" + sizes).c_str(), timeMultiply, bignum::schoolbookMultiply,
                                 size, longerSize)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("multiply/transform/" + sizes).c_str(), timeMultiply, transformMultiplyKernel, size,
                                 longerSize)
        ->Unit(benchmark::kMicrosecond);
  }
  for (ChainPair pair : chainPairs) {
    std::string digits(pair.digits, '7');
    digits.front() = '9';
    const std::string name = std::to_string(pair.digits) + "digits^" + std::to_string(pair.q);
    benchmark::RegisterBenchmark(("chain/top/" + name).c_str(), timeChain, bignum::exponentiateFromTheTop, digits,
                                 pair.q)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("chain/bottom/" + name).c_str(), timeChain, bignum::exponentiateFromTheBottom, digits,
                                 pair.q)
        ->Unit(benchmark::kMicrosecond);
  }
}

// The largest square's multiply-adds (each cross product once, each limb's
// square once) per second by the schoolbook kernel, against the core's peak;
// and the transform's time for the same square, with the fraction of the
// peak at which the schoolbook kernel would match it.
void printKernelRate(const RatioReporter& reporter) {
  const std::string n = std::to_string(largestSquare);
  const double schoolbook = reporter.micros("square/schoolbook/" + n);
  const double transform = reporter.micros("square/small-digits/" + n);
  if (schoolbook == 0 || transform == 0) return;
  const double multiplyAdds = largestSquare * (largestSquare + 1) / 2.0;
  const double peak = bench::multiplyAddPeak();
  const double rate = multiplyAdds / (schoolbook * 1e-6);
  const double matching = multiplyAdds / (transform * 1e-6);
  std::printf("\nLargest square (%d limbs), against the core's multiply-add peak of %.2f G/s:\n", largestSquare,
              peak * 1e-9);
  std::printf("  schoolbook kernel  %7.1f us  %.2f G multiply-adds/s = %.0f %% of the peak\n", schoolbook, rate * 1e-9,
              100 * rate / peak);
  std::printf("  transform          %7.1f us  as fast as the schoolbook kernel at %.0f %% of the peak\n", transform,
              100 * matching / peak);
}

// The size sweep: every 50 digits from 30 to 14000, for a base of one limb
// (2 and 7), of two and of three limbs, and 2 typed with a zero limb at its
// top: sweep/powermod/X/DIGITS and sweep/gmp/X/DIGITS, x^q with the least q
// that gives at least DIGITS digits. Short runs each (tools/sweep runs them
// all and writes the table of ratios).
const char* const sweepBases[] = {"2", "7", "12345678", "123456789012345", "00000002"};

void timeSweepPowermod(benchmark::State& state, std::string digits, unsigned long q) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(bignum::computePower(digits, q).data());
    benchmark::ClobberMemory();
  }
}

void registerSweep() {
  for (const std::string base : sweepBases) {
    const unsigned long x = std::stoul(base);
    for (int digits = 30; digits <= 14000; digits += 50) {
      const unsigned long q = static_cast<unsigned long>(std::ceil((digits - 1) / std::log10(static_cast<double>(x))));
      const std::string name = base + "/" + std::to_string(digits);
      benchmark::RegisterBenchmark(("sweep/powermod/" + name).c_str(), timeSweepPowermod, base, q)
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.02);
      benchmark::RegisterBenchmark(("sweep/gmp/" + name).c_str(), timeGmp, Pair{x, q})
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.02);
    }
  }
}

void registerBenchmarks() {
  for (const Pair& pair : pairs) {
    benchmark::RegisterBenchmark(("powermod/" + pair.name()).c_str(), timePowermod, pair)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("gmp/" + pair.name()).c_str(), timeGmp, pair)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("reference/" + pair.name()).c_str(), timeReference, pair)
        ->Unit(benchmark::kMicrosecond);
    for (const auto& [level, name] :
         {std::pair{bignum::KernelLevel::avx2, "avx2"}, {bignum::KernelLevel::plain, "plain"}}) {
      if (level >= bignum::kernelLevel()) continue;
      benchmark::RegisterBenchmark(("powermod-" + std::string(name) + "/" + pair.name()).c_str(), timePowermodAtLevel,
                                   pair, level)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Every benchmark at a narrower level than the processor's, when
  // BIGNUM_KERNEL_LEVEL names one (plain, avx2).
  if (const char* name = std::getenv("BIGNUM_KERNEL_LEVEL"); name != nullptr && *name != '\0') {
    const std::optional<bignum::KernelLevel> level = bignum::kernelLevelNamed(name);
    if (!level || *level > bignum::processorKernelLevel()) {
      std::fprintf(stderr, "powermod_bench: no kernel level %s on this processor\n", name);
      return 1;
    }
    bignum::useKernelLevel(*level);
  }
  registerBenchmarks();
  registerMeasurements();
  registerSweep();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRatios(reporter);
  printKernelRate(reporter);
  return 0;
}
