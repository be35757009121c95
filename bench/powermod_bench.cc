// Times one calculation of the program (the conversion of x into limbs and
// the exponentiation, what the closing summary reports as computing time)
// for the largest pairs the 14000-digit limit admits and two smaller ones,
// side by side with GMP computing the same power and its decimal digits, and
// with the plain reference steps. After the run a table gives each time and
// its ratio to GMP's.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "bignum/decimal_conversion.h"
#include "bignum/engine.h"
#include "bignum/limb_stores.h"
#include "bignum/testing/gmp_digits.h"
#include "bignum/testing/reference_engine.h"

namespace {

struct Pair {
  unsigned long x;
  unsigned long q;
  std::string name() const { return std::to_string(x) + "^" + std::to_string(q); }
};

const Pair pairs[] = {{2, 3321},   {7, 5916},  // about 1000 and 5000 digits
                      {2, 46506},  {3, 29342}, {7, 16566},
                      {99, 7015},  {5, 20029}, {12345, 3421}};

void computePower(const std::string& digits, double q) {
  bignum::baseTop = bignum::textToLimbs(digits, bignum::baseLimbs);
  bignum::binaryDigitsOfExponent(q);
  bignum::exponentiate();
}

void timePowermod(benchmark::State& state, Pair pair) {
  const std::string digits = std::to_string(pair.x);
  bignum::clearLimbStores();
  computePower(digits, pair.q);
  const std::span<const double> result(bignum::resultLimbs, bignum::resultTop + 1);
  if (bignum::limbDigits(result) != bignum::gmpPowerDigits(digits, pair.q)) {
    state.SkipWithError("digits differ from GMP's");
    return;
  }
  for (auto _ : state) {
    computePower(digits, pair.q);
    benchmark::DoNotOptimize(bignum::resultLimbs);
    benchmark::ClobberMemory();
  }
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

// The console reporter, which also keeps the fastest time of each run for
// the closing table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved run is plain text.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const double micros = run.GetAdjustedRealTime();
      auto [entry, added] = fastest_.try_emplace(name, micros);
      if (!added) entry->second = std::min(entry->second, micros);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of a method for a pair in microseconds, 0 when it did not run.
  double micros(const std::string& method, const Pair& pair) const {
    const auto entry = fastest_.find(method + "/" + pair.name());
    return entry == fastest_.end() ? 0 : entry->second;
  }

 private:
  std::map<std::string, double> fastest_;
};

// A time in microseconds, or "-" for a benchmark that did not run.
std::string timeText(double micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", micros);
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
  std::printf("%-12s %7s %14s %10s %15s %13s %14s\n", "pair", "digits", "powermod (us)", "gmp (us)",
              "reference (us)", "powermod/gmp", "reference/gmp");
  for (const Pair& pair : pairs) {
    const double powermod = reporter.micros("powermod", pair);
    const double gmp = reporter.micros("gmp", pair);
    const double reference = reporter.micros("reference", pair);
    if (powermod == 0 && gmp == 0 && reference == 0) continue;  // filtered out
    const std::size_t digits = bignum::gmpPowerDigits(std::to_string(pair.x), pair.q).size();
    std::printf("%-12s %7zu %14s %10s %15s %13s %14s\n", pair.name().c_str(), digits,
                timeText(powermod).c_str(), timeText(gmp).c_str(), timeText(reference).c_str(),
                ratioText(powermod, gmp).c_str(), ratioText(reference, gmp).c_str());
  }
}

void registerBenchmarks() {
  for (const Pair& pair : pairs) {
    benchmark::RegisterBenchmark(("powermod/" + pair.name()).c_str(), timePowermod, pair)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("gmp/" + pair.name()).c_str(), timeGmp, pair)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("reference/" + pair.name()).c_str(), timeReference, pair)
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRatios(reporter);
  return 0;
}
