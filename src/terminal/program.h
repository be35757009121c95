// The run of the program: the start-up (the standard descriptors made
// valid, the command line, the standard streams checked, the terminal taken
// over, the signal handling, the console and its clock installed), the
// dialogue or the one-line form, and the one place where a failure, a
// failed standard stream or the end of the program becomes the process's
// exit status.
#pragma once

#include <string_view>

#include "console/output.h"

namespace terminal {

// Exit status when the terminal cannot be set up at start.
inline constexpr int startUpFailureStatus = 1;
// Exit status of a run that went well but could not give the terminal its
// modes back.
inline constexpr int modesNotRestoredStatus = 1;
// Exit status when memory runs out: the number of BASIC's "Out of memory".
inline constexpr int outOfMemoryStatus = 7;

// What the program does for each form of its command line.
struct Program {
  // The dialogue, on the installed console. It ends the program through
  // endProgram() or a failure; it never returns.
  void (*dialogue)() = nullptr;
  // `powermod X Q`: writes x^q's digits to `digits`, or a message to
  // `messages` (code page 437), and returns the exit status. It needs no
  // console and leaves the terminal alone.
  int (*oneLine)(std::string_view x, std::string_view q, console::ByteSink& digits,
                 console::ByteSink& messages) = nullptr;
};

// Answers the command line (`argc` and `argv` as main() has them), runs the
// one-line form on standard output and error, or runs the dialogue on the
// console of this process's standard input and output, and returns the exit
// status.
int runProgram(int argc, char** argv, const Program& program);

}  // namespace terminal
