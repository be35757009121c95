// powermod: x^q exactly, every digit, on a PC-style text screen.
#include "console/program.h"
#include "dialogue/driver.h"

int main() { return console::runProgram(dialogue::runCalculator); }
