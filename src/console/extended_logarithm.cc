#include "console/extended_logarithm.h"

#include <cstddef>
#include <cstdint>

#include "console/fixed_point.h"
#include "console/logarithm_tables.h"

namespace console {

namespace {

// ln 2 on 64 bits × log2 x, in fixed point, for x other than 1: its sign,
// and its magnitude within `errorUnits` units of the last word.
template <std::size_t N>
struct Approximation {
  bool negative;
  Fixed<N> magnitude;
  static constexpr std::uint32_t errorUnits = 1u << 12;
};

template <std::size_t N>
Approximation<N> approximateLogarithm(ExtendedFloat x) {
  const LogarithmTables<N>& tables = logarithmTables<N>();
  // x = m × 2^e with 1 ≤ m < 2: log2 x = e + log2 m, 0 ≤ log2 m < 1.
  const Fixed<N> m = Fixed<N>::shifted(x.significand(), Fixed<N>::fractionBits - 63);
  const std::size_t j = m.words[N - 1] >> (32 - logarithmTableBits);
  const Fixed<N> lnOfM = tables.lnOfTableEntry[j] + logarithmOfRatio(m, logarithmTableEntry<N>(j));
  const Fixed<N> binaryLogOfM = lnOfM * tables.inverseLn2;
  const std::int32_t e = x.exponent();
  const Fixed<N> binaryLog = e >= 0 ? Fixed<N>::whole(static_cast<std::uint32_t>(e)) + binaryLogOfM
                                    : Fixed<N>::whole(static_cast<std::uint32_t>(-e)) - binaryLogOfM;
  return {e < 0, binaryLog * tables.processorLn2};
}

// Whether every value within the approximation's error rounds the same;
// that rounding in `result` when it does.
template <std::size_t N>
bool roundsSurely(const Approximation<N>& a, ExtendedFloat& result) {
  Fixed<N> error;
  error.words[0] = Approximation<N>::errorUnits;
  const ExtendedFloat below = rounded(a.negative, a.magnitude - error);
  if (!(below == rounded(a.negative, a.magnitude + error))) return false;
  result = below;
  return true;
}

}  // namespace

ExtendedFloat extendedLogarithm(ExtendedFloat x) {
  if (x.exponent() == 0 && x.significand() == std::uint64_t{1} << 63) return ExtendedFloat();  // ln 1 = +0
  ExtendedFloat result;
  if (roundsSurely(approximateLogarithm<quickWords>(x), result)) return result;
  const Approximation<carefulWords> careful = approximateLogarithm<carefulWords>(x);
  return rounded(careful.negative, careful.magnitude);
}

}  // namespace console
