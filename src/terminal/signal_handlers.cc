#include "terminal/signal_handlers.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "terminal/signal_actions.h"
#include "terminal/system_calls.h"

namespace terminal {

namespace {

std::atomic<JobControl*> answered{nullptr};

static_assert(std::atomic<JobControl*>::is_always_lock_free, "signal handlers need lock-free atomics");

// The signals whose default action ends the process, besides SIGINT (the
// Ctrl+Break) and SIGTERM (exit status 143). The real-time signals
// SIGRTMIN..SIGRTMAX, which also end the process, are added at run time.
// SIGSTKFLT and SIGPWR are Linux's own.
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};
constexpr int endingSignals[] = {SIGHUP,    SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1,
                                 SIGUSR2,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGSTKFLT
                                 SIGSTKFLT,
#endif
#ifdef SIGPWR
                                 SIGPWR,
#endif
                                 SIGIO};

void onBreak(int) {
  const int savedErrno = errno;
  if (JobControl* jobs = answered.load()) jobs->terminal().noteBreak();
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  if (JobControl* jobs = answered.load()) jobs->terminal().askRedraw();
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  if (JobControl* jobs = answered.load()) jobs->continued();
  errno = savedErrno;
}

void onEnd(int signal) {
  giveTerminalBackAtOnce();
  _exit(128 + signal);
}

// The terminal given back, then the signal again with its default action.
void onEndingSignal(int signal) {
  giveTerminalBackAtOnce();
  setHandler(signal, SIG_DFL);
  changeSignalMask(SIG_UNBLOCK, {signal});
  systemCalls().raise(signal);
}

// A signal that the parent set to be ignored (nohup, a background job)
// stays ignored. One call sets the handler and reads the action it
// replaces, and a second puts that back only where it was SIG_IGN: a system
// call saved for every signal that was not ignored. The caller holds every
// signal meanwhile, so that one arriving between the two calls stays
// pending and is discarded as SIG_IGN comes back.
bool setHandlerUnlessIgnored(int signal, void (*handler)(int), Interrupted interrupted = Interrupted::goesOn) {
  struct sigaction replaced {};
  if (!setHandler(signal, handler, &replaced, interrupted)) return false;
  return replaced.sa_handler != SIG_IGN || systemCalls().sigaction(signal, &replaced, nullptr) == 0;
}

// False when a handler could not go in: that signal would end the program
// with the terminal as the program left it. A real-time signal that the
// system refuses (qemu-user keeps some for itself) is one it never
// delivers.
bool installHandlers() {
  // Every signal held while the handlers go in (see setHandlerUnlessIgnored).
  sigset_t every, heldBefore;
  sigfillset(&every);
  systemCalls().sigprocmask(SIG_BLOCK, &every, &heldBefore);
  // A break ends a write that the terminal holds back (terminal.h).
  bool installed = setHandlerUnlessIgnored(SIGINT, onBreak, Interrupted::ends) && setHandler(SIGWINCH, onResize) &&
                   setHandler(SIGCONT, onContinue) && setHandlerUnlessIgnored(SIGTERM, onEnd);
  for (int signal : faultSignals) installed = installed && setHandler(signal, onEndingSignal);
  for (int signal : endingSignals) installed = installed && setHandlerUnlessIgnored(signal, onEndingSignal);
  for (int signal = SIGRTMIN; installed && signal <= SIGRTMAX; ++signal) {
    installed = setHandlerUnlessIgnored(signal, onEndingSignal) || errno == EINVAL;
  }
  systemCalls().sigprocmask(SIG_SETMASK, &heldBefore, nullptr);
  return installed;
}

}  // namespace

bool answerSignalsFor(JobControl& jobs) {
  answered = &jobs;
  static bool installed = false;
  if (!installed) installed = installHandlers();
  return installed;
}

void stopAnsweringSignalsFor(const JobControl& jobs) {
  JobControl* expected = const_cast<JobControl*>(&jobs);
  answered.compare_exchange_strong(expected, nullptr);
}

void giveTerminalBackAtOnce() {
  if (const JobControl* jobs = answered.load()) jobs->giveBackAtOnce();
}

}  // namespace terminal
