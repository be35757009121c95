/*
 * Wraps the signal calls of the system-call table, so that handlers are installed with one fixed
 * policy on masking and restarting.
 */
#include "terminal/signal_actions.h"

#include "terminal/system_calls.h"

namespace terminal {

bool setHandler(int signal, void (*handler)(int), struct sigaction* replaced, Interrupted interrupted) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = interrupted == Interrupted::goesOn ? SA_RESTART : 0;
  return systemCalls().sigaction(signal, &action, replaced) == 0;
}

struct sigaction currentAction(int signal) {
  struct sigaction current {};
  // The result is not checked: if the call fails, the caller gets the zeroed action from above.
  systemCalls().sigaction(signal, nullptr, &current);
  return current;
}

void changeSignalMask(int how, std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : signals) sigaddset(&set, signal);
  systemCalls().sigprocmask(how, &set, nullptr);
}

}  // namespace terminal
