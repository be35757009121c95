// Writes unit_root_values.cc to standard output: the tables of
// unit_root_tables.h as computeTwiddles and computeWeights give them, each
// double as an exact hexadecimal literal. After a change to the tables'
// layout or computation:
//   build/src/bignum/unit_root_values_generator > src/bignum/unit_root_values.cc
#include <cstdio>
#include <span>

#include "bignum/unit_root_tables.h"

namespace {

// One array as a braced initializer, each double an exact literal.
void printArray(const char* name, std::span<const double> values) {
  std::printf("  {  // %s\n   ", name);
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::printf(" %a,", values[k]);
    if (k % 4 == 3 && k + 1 < values.size()) std::printf("\n   ");
  }
  std::printf("\n  },\n");
}

// The arrays of a radix-4 or radix-3 table.
template <std::size_t rowCount, std::size_t room>
void printRows(const char* name, const double (&rows)[rowCount][room]) {
  std::printf("  {\n");
  for (const auto& row : rows) printArray(name, row);
  std::printf("  },\n");
}

}  // namespace

int main() {
  const bignum::TwiddleTables twiddles = bignum::computeTwiddles();
  const bignum::WeightTables weights = bignum::computeWeights();
  std::printf(
      "// The unit roots of unit_root_tables.h, written by\n"
      "// generator/unit_root_values_generator.cc from the computation there: do not\n"
      "// edit by hand. unit_root_tables_test.cc compares them with it bit for bit.\n"
      "// clang-format off\n"
      "#include \"bignum/unit_root_tables.h\"\n\n"
      "namespace bignum {\n\n"
      "alignas(64) const TwiddleTables twiddles = {\n");
  printRows("radix4Re", twiddles.radix4Re);
  printRows("radix4Im", twiddles.radix4Im);
  printArray("radix2Re", twiddles.radix2Re);
  printArray("radix2Im", twiddles.radix2Im);
  printRows("radix3Re", twiddles.radix3Re);
  printRows("radix3Im", twiddles.radix3Im);
  std::printf("};\n\nalignas(64) const WeightTables weights = {\n");
  printArray("re", weights.re);
  printArray("im", weights.im);
  std::printf("};\n\n}  // namespace bignum\n");
  return 0;
}
