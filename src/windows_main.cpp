// powermod: x^q exactly, every digit, on the Windows console.
#include "dialogue/driver.h"
#include "dialogue/one_line.h"
#include "windows/program.h"

int wmain(int argc, wchar_t** argv) {
  return windows::runProgram(argc, argv, {dialogue::runCalculator, dialogue::computeOnOneLine});
}
