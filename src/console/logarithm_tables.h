// The logarithms that the extended logarithm reduces its argument by:
// ln(1 + j/64) for the 64 values of j, 1 / ln 2, and ln 2 rounded on 64 bits
// as the processor holds it, in both widths the logarithm computes in.
// logarithm_table_values.cc holds them as precomputed words, so that no run
// spends its start-up on their series; computeLogarithmTables is the
// computation they were written from.
#pragma once

#include <array>
#include <cstddef>

#include "console/fixed_point.h"

namespace console {

// m in [1, 2) is reduced by the nearest c = 1 + j/64 below it, whose
// logarithm is in the table; the series then gains 14 bits a term.
constexpr int logarithmTableBits = 6;
constexpr std::size_t logarithmTableSize = std::size_t{1} << logarithmTableBits;

// 128 fraction bits decide nearly every rounding; 256 the rest, which lie
// within 2^−116 of a tie (the closest that a double's logarithm comes is
// far wider than 2^−244).
constexpr std::size_t quickWords = 4;
constexpr std::size_t carefulWords = 8;

// 1 + j/64.
template <std::size_t N>
Fixed<N> logarithmTableEntry(std::size_t j) {
  return Fixed<N>::whole(1) + Fixed<N>::shifted(j, Fixed<N>::fractionBits - logarithmTableBits);
}

template <std::size_t N>
struct LogarithmTables {
  std::array<Fixed<N>, logarithmTableSize> lnOfTableEntry;  // ln(1 + j/64)
  Fixed<N> inverseLn2;                                      // 1 / ln 2
  Fixed<N> processorLn2;                                    // ln 2 rounded to nearest on 64 bits
};

// The tables by their series; defined for quickWords and carefulWords.
template <std::size_t N>
LogarithmTables<N> computeLogarithmTables();

// The precomputed tables, equal bit for bit to computeLogarithmTables().
extern const LogarithmTables<quickWords> quickLogarithmTables;
extern const LogarithmTables<carefulWords> carefulLogarithmTables;

template <std::size_t N>
const LogarithmTables<N>& logarithmTables() {
  static_assert(N == quickWords || N == carefulWords);
  if constexpr (N == quickWords) {
    return quickLogarithmTables;
  } else {
    return carefulLogarithmTables;
  }
}

}  // namespace console
