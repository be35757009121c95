// powermod: x^q exactly, every digit, on a PC-style text screen.
#include "dialogue/driver.h"
#include "dialogue/one_line.h"
#include "terminal/program.h"

int main(int argc, char** argv) {
  return terminal::runProgram(argc, argv, {dialogue::runCalculator, dialogue::computeOnOneLine});
}
