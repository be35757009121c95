/*
 * Computes the logarithm tables from their series in fixed-point arithmetic, for the two widths
 * instantiated at the end.
 */
#include "console/logarithm_tables.h"

namespace console {

template <std::size_t N>
LogarithmTables<N> computeLogarithmTables() {
  LogarithmTables<N> tables;
  const Fixed<N> one = Fixed<N>::whole(1);
  for (std::size_t j = 0; j < logarithmTableSize; ++j) {
    tables.lnOfTableEntry[j] = logarithmOfRatio(logarithmTableEntry<N>(j), one);
  }
  const Fixed<N> ln2 = logarithmOfRatio(Fixed<N>::whole(2), one);
  tables.inverseLn2 = reciprocal(ln2);
  // ln 2 lies in [1/2, 1): its 64 bits end 64 places below the point.
  tables.processorLn2 = Fixed<N>::shifted(rounded(false, ln2).significand(), Fixed<N>::fractionBits - 64);
  return tables;
}

// The template's body is visible only here, so another width needs its own instantiation.
template LogarithmTables<quickWords> computeLogarithmTables<quickWords>();
template LogarithmTables<carefulWords> computeLogarithmTables<carefulWords>();

}  // namespace console
