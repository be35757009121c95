// The run of the program: the start-up (the standard descriptors made
// valid, the command line, the standard streams checked, the terminal taken
// over, the signal handling, the console and its clock installed), the
// dialogue, and the one place where a failure, a failed standard stream or
// the end of the program becomes the process's exit status.
#pragma once

namespace terminal {

// Exit status when the terminal cannot be set up at start.
inline constexpr int startUpFailureStatus = 1;
// Exit status of a run that went well but could not give the terminal its
// modes back.
inline constexpr int modesNotRestoredStatus = 1;
// Exit status when memory runs out: the number of BASIC's "Out of memory".
inline constexpr int outOfMemoryStatus = 7;

// Answers the command line (`argc` and `argv` as main() has them) or runs
// `dialogue` on the console of this process's standard input and output,
// and returns the exit status. The dialogue ends the program through
// endProgram() or a failure; it never returns.
int runProgram(int argc, char** argv, void (*dialogue)());

}  // namespace terminal
