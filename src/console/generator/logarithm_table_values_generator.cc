// Writes logarithm_table_values.cc to standard output: the tables of
// logarithm_tables.h as computeLogarithmTables gives them, word for word.
// After a change to the tables' layout or computation:
//   build/src/console/logarithm_table_values_generator > src/console/logarithm_table_values.cc
#include <cstddef>
#include <cstdio>

#include "console/logarithm_tables.h"

namespace {

// One magnitude as a braced initializer, its words least significant first.
template <std::size_t N>
void printFixed(const console::Fixed<N>& f) {
  std::printf("  {{{");
  for (std::size_t i = 0; i < f.words.size(); ++i)
    std::printf("%s0x%08x", i == 0 ? "" : ", ", static_cast<unsigned>(f.words[i]));
  std::printf("}}},\n");
}

template <std::size_t N>
void printTables(const char* name) {
  const console::LogarithmTables<N> tables = console::computeLogarithmTables<N>();
  std::printf("\nconst LogarithmTables<%zu> %s = {\n  {{  // lnOfTableEntry\n", N, name);
  for (const auto& entry : tables.lnOfTableEntry) {
    std::printf("  ");
    printFixed(entry);
  }
  std::printf("  }},\n");
  std::printf("  // inverseLn2\n");
  printFixed(tables.inverseLn2);
  std::printf("  // processorLn2\n");
  printFixed(tables.processorLn2);
  std::printf("};\n");
}

}  // namespace

int main() {
  std::printf(
      "// The logarithm tables of logarithm_tables.h, written by\n"
      "// generator/logarithm_table_values_generator.cc from computeLogarithmTables:\n"
      "// do not edit by hand. logarithm_tables_test.cc compares them with it bit\n"
      "// for bit.\n"
      "// clang-format off\n"
      "#include \"console/logarithm_tables.h\"\n\n"
      "namespace console {\n");
  printTables<console::quickWords>("quickLogarithmTables");
  printTables<console::carefulWords>("carefulLogarithmTables");
  std::printf("\n}  // namespace console\n");
}
