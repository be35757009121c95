// The calculator's main procedure: clears the screen, then runs one
// calculation cycle after another (title, operands, size limit,
// computation, result, summary) and asks after each whether to go on.
#pragma once

#include "console/text.h"

namespace dialogue {

// What the user typed after the repeat question.
extern console::Text repeatAnswer;

// True for the answers that start a new cycle: exactly "s" or "S".
bool asksForAnotherCycle(console::TextView answer);

// Never returns: the program ends through endProgram after an answer other
// than "s" or "S", or through a failure.
[[noreturn]] void runCalculator();

}  // namespace dialogue
