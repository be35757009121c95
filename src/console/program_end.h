// The ways the program ends: the failure report, the break report and the
// normal end. Each runs the closing steps (the closing prompt where it
// belongs, the cursor and the terminal given back as they were found) and
// then ends the program by throwing ProgramExit, which the top level turns
// into the process's exit status.
#pragma once

#include "console/failure.h"

namespace console {

// The end of the run as the console hands it to the platform: whoever
// started the dialogue catches it and ends the process with `status`.
struct ProgramExit {
  int status;
};

// Exit statuses: the failure's number after a failure report, 130 after a
// break, 0 after the normal end.
inline constexpr int breakExitStatus = 130;

// The message, " in module POWERMOD at address SSSS:OOOO", the closing
// prompt, the closing steps.
[[noreturn]] void failureReport(const Failure& failure);

// Called by the line editor on Ctrl+C or Ctrl+Break, with the cursor behind
// the typed text: type-ahead discarded, "*Break*", the closing prompt, the
// closing steps.
[[noreturn]] void breakReport();

// The normal end: the closing steps without a prompt, exit status 0.
[[noreturn]] void endProgram();

// Runs `dialogue` on the installed console until the program ends and
// returns the exit status: a failure it raises gets its report first. A
// dialogue that returns ends with status 0.
int runToExitStatus(void (*dialogue)());

}  // namespace console
