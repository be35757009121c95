// The run of the program: the start-up (the standard descriptors made
// valid, the command line, the standard streams checked, the terminal taken
// over, the signal handling, the console and its clock installed), the
// dialogue or the one-line form, and the one place where a failure, a
// failed standard stream or the end of the program becomes the process's
// exit status.
#pragma once

#include "console/command_line.h"

namespace terminal {

// Exit status when the terminal cannot be set up at start.
inline constexpr int startUpFailureStatus = 1;
// Exit status of a run that went well but could not give the terminal its
// modes back.
inline constexpr int modesNotRestoredStatus = 1;
// Exit status when memory runs out: the number of BASIC's "Out of memory".
inline constexpr int outOfMemoryStatus = 7;

// Answers the command line (`argc` and `argv` as main() has them), runs the
// one-line form on standard output and error, or runs the dialogue on the
// console of this process's standard input and output, and returns the exit
// status.
int runProgram(int argc, char** argv, const console::ProgramForms& program);

}  // namespace terminal
