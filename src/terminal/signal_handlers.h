// The program's answers to signals, installed once for the whole run, for
// the terminal whose job control answerSignalsFor() names: SIGINT is the
// PC's Ctrl+Break (a terminal has no such key) and SIGWINCH asks for a
// redraw, each noted for the program and waking its wait; SIGCONT goes to
// the job control (job_control.h), which holds the stop signals blocked
// itself; SIGTERM gives the terminal back and ends the process with 143.
// Every other signal whose default action ends the process (SIGHUP,
// SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, the faults, the real-time signals,
// ...) gives the terminal back and then ends the process with that default
// action, so the shell sees 128 + its number. Signals that the parent set
// to be ignored stay ignored, the faults excepted: they come from the
// program itself. A signal that ends the program never waits for the
// terminal (HeldTerminal::giveBackAtOnce).
#pragma once

#include "terminal/job_control.h"

namespace terminal {

// The handlers answer for `jobs` from now on, until a later call names
// another; they are installed at the first call. False when one could not
// be installed (tried again at the next call).
bool answerSignalsFor(JobControl& jobs);
// They answer for none, if they answered for `jobs`.
void stopAnsweringSignalsFor(const JobControl& jobs);

// For an end that cannot wait or unwind (memory gone): the terminal given
// back as a signal that ends the program gives it back.
void giveTerminalBackAtOnce();

}  // namespace terminal
