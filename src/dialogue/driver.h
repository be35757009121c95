// The calculator's main procedure: clears the screen, then runs one
// calculation cycle after another (title, operands, size limit,
// computation, result, summary) and asks after each whether to go on.
#pragma once

namespace dialogue {

// Never returns: the program ends through endProgram after a repeat answer
// other than "s" or "S", or through a failure.
[[noreturn]] void runCalculator();

}  // namespace dialogue
