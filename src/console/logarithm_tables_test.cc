#include "console/logarithm_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

namespace console {
namespace {

template <std::size_t N>
bool sameWords(const Fixed<N>& a, const Fixed<N>& b) {
  return a.words == b.words;
}

// The index of the first table entry that differs, −1 for none; the two
// single values follow the table as 64 and 65.
template <std::size_t N>
int firstDifference(const LogarithmTables<N>& a, const LogarithmTables<N>& b) {
  for (std::size_t j = 0; j < logarithmTableSize; ++j) {
    if (!sameWords(a.lnOfTableEntry[j], b.lnOfTableEntry[j])) return static_cast<int>(j);
  }
  if (!sameWords(a.inverseLn2, b.inverseLn2)) return static_cast<int>(logarithmTableSize);
  if (!sameWords(a.processorLn2, b.processorLn2)) return static_cast<int>(logarithmTableSize) + 1;
  return -1;
}

// The tables the program reads hold, bit for bit, what the series give:
// integer arithmetic, the same on every processor.
TEST(LogarithmTables, HoldWhatTheComputationGivesBitForBit) {
  EXPECT_EQ(firstDifference(quickLogarithmTables, computeLogarithmTables<quickWords>()), -1);
  EXPECT_EQ(firstDifference(carefulLogarithmTables, computeLogarithmTables<carefulWords>()), -1);
}

template <std::size_t N>
double toDouble(const Fixed<N>& f) {
  double value = 0;
  for (std::size_t i = 0; i < f.words.size(); ++i)
    value += std::ldexp(f.words[i], 32 * static_cast<int>(i) - f.fractionBits);
  return value;
}

// Each value by its meaning, to a double's precision, in both widths.
template <std::size_t N>
void expectMeanings(const LogarithmTables<N>& tables) {
  for (std::size_t j = 0; j < logarithmTableSize; ++j) {
    EXPECT_NEAR(toDouble(tables.lnOfTableEntry[j]), std::log1p(static_cast<double>(j) / 64), 1e-15) << "j = " << j;
  }
  EXPECT_NEAR(toDouble(tables.inverseLn2), 1 / std::log(2.0), 1e-15);
  EXPECT_EQ(tables.processorLn2.words[N - 2], 0xd1cf79acu);  // the x87's ln 2: 0xb17217f7d1cf79ac
  EXPECT_EQ(tables.processorLn2.words[N - 1], 0xb17217f7u);
}

TEST(LogarithmTables, HoldTheLogarithmsTheyName) {
  expectMeanings(quickLogarithmTables);
  expectMeanings(carefulLogarithmTables);
}

}  // namespace
}  // namespace console
