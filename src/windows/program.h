// The run of the program on Windows: the command line (UTF-16 turned into
// code page 437), the standard handles checked, the console taken over
// (its modes, its control events), the console and its clock installed,
// the dialogue, and the one place where a failure, a failed standard
// stream or the end of the program becomes the process's exit status, with
// the same statuses as on POSIX.
#pragma once

#include <string>

#include "console/command_line.h"

namespace windows {

// Exit status when the console cannot be set up at start.
inline constexpr int startUpFailureStatus = 1;
// Exit status of a run that went well but could not give the console its
// modes back.
inline constexpr int modesNotRestoredStatus = 1;
// Exit status when memory runs out: the number of BASIC's "Out of memory".
inline constexpr int outOfMemoryStatus = 7;

// An argument as the program reads it: each character in code page 437,
// one that code page 437 lacks as "?".
std::string argumentInCodePage437(const wchar_t* argument);

// Answers the command line (`argc` and `argv` as wmain() has them), runs
// the one-line form on standard output and error, or runs the dialogue on
// the console of this process's standard input and output, and returns the
// exit status.
int runProgram(int argc, wchar_t** argv, const console::ProgramForms& program);

}  // namespace windows
