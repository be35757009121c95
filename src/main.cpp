// powermod: x^q exactly, every digit, on a PC-style text screen.
#include "dialogue/driver.h"
#include "terminal/program.h"

int main() { return terminal::runProgram(dialogue::runCalculator); }
