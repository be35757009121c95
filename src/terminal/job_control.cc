#include "terminal/job_control.h"

#include <termios.h>

#include "terminal/signal_actions.h"
#include "terminal/system_calls.h"

namespace terminal {

namespace {

// The signals that stop the process: a stop asked from outside (SIGTSTP)
// and the terminal's job control (SIGTTIN, SIGTTOU: a background job that
// reads its terminal, or writes to it or sets its modes under TOSTOP).
constexpr int stopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

}  // namespace

JobControl::~JobControl() {
  if (stopSentFd_ >= 0) systemCalls().close(stopSentFd_);
}

void JobControl::hold() {
  processGroup_ = systemCalls().getpgrp();
  state_ = State::held;
}

int JobControl::release() {
  const int error = state_.load() == State::held ? terminal_.giveBackWhenDrained() : 0;
  state_ = State::free;
  return error;
}

void JobControl::releaseAtOnce() {
  giveBackAtOnce();
  state_ = State::free;
}

bool JobControl::holdStopSignals() {
  if (stopsHeld_) return true;
  sigemptyset(&heldStops_);
  for (int signal : stopSignals) {
    if (currentAction(signal).sa_handler == SIG_IGN) continue;
    if (!setHandler(signal, SIG_DFL)) return false;
    sigaddset(&heldStops_, signal);
  }
  systemCalls().sigprocmask(SIG_BLOCK, &heldStops_, nullptr);
  stopsHeld_ = true;
  stopSentFd_ = systemCalls().pendingSignalsFd(&heldStops_);
  return true;
}

void JobControl::stopIfSent() {
  sigset_t pending;
  if (systemCalls().sigpending(&pending) != 0) return;
  for (int signal : stopSignals) {
    if (stopIsHeld(signal) && sigismember(&pending, signal) == 1) {
      stop();
      return;
    }
  }
}

void JobControl::stopWhileWritingIsRefused(int fd) {
  while (stopIsHeld(SIGTTOU) && refusesWriting(fd)) {
    if (!stopAsTheTerminalWould(SIGTTOU, &JobControl::refusesWriting, fd)) break;  // orphaned: the write goes through
  }
}

bool JobControl::stoppedForRefusedRead(int fd) {
  return stopIsHeld(SIGTTIN) && refusesReading(fd) && stopAsTheTerminalWould(SIGTTIN, &JobControl::refusesReading, fd);
}

void JobControl::continued() {
  ++continues_;
  // During a stop, the terminal is held again once the stop signals are
  // blocked again: one sent before that stops the program as it is.
  const State now = state_.load();
  if (now == State::held || now == State::background) holdAgain();
}

void JobControl::giveBackAtOnce() const {
  const State now = state_.load();
  if (now == State::held || now == State::givingBack) terminal_.giveBackAtOnce();
}

// False when the job was continued in the background (`bg`): the terminal
// then belongs to the shell's foreground job. True also for a terminal that
// is no one's controlling terminal.
bool JobControl::inForeground(int fd) const {
  const pid_t foreground = systemCalls().tcgetpgrp(fd);
  return foreground == -1 || foreground == processGroup_;
}

bool JobControl::refusesReading(int fd) const { return !inForeground(fd); }

// Under TOSTOP a background job that writes to its terminal is stopped.
bool JobControl::refusesWriting(int fd) const {
  termios modes{};
  return !inForeground(fd) && systemCalls().tcgetattr(fd, &modes) == 0 && (modes.c_lflag & TOSTOP) != 0;
}

bool JobControl::stopIsHeld(int signal) const { return stopsHeld_ && sigismember(&heldStops_, signal) == 1; }

// Raw mode again after a stop, and the screen redrawn, once the program is
// in the foreground.
void JobControl::holdAgain() {
  if (!inForeground(terminal_.inputFd())) return;
  state_ = State::held;
  terminal_.holdAgain();
  terminal_.askRedraw();
}

// The terminal given back, the stop taken by the system if it is still
// pending (a process group that no shell controls, orphaned, does not stop
// at all), and after it the terminal held again. True when a SIGCONT came
// meanwhile.
bool JobControl::stop() {
  const unsigned continuesBefore = continues_.load();
  const State before = state_.load();
  if (before == State::held) {
    state_ = State::givingBack;
    terminal_.giveBackAtOnce();
    ++stops_;
  }
  if (before != State::free) state_ = State::stopped;
  systemCalls().sigprocmask(SIG_UNBLOCK, &heldStops_, nullptr);  // stopped here until continued
  systemCalls().sigprocmask(SIG_BLOCK, &heldStops_, nullptr);
  if (before != State::free) {
    state_ = State::background;
    holdAgain();
  }
  return continues_.load() != continuesBefore;
}

// What the terminal's job control does to a background job that it stops
// (a stop signal that the job blocks is never sent: the read fails with EIO
// instead, and the write goes through), done here: the signal sent, then
// the stop taken as any other. A shell brings a job to the foreground
// before it continues it, so a SIGCONT that came between the refused call
// and the signal sent here finds the program in the foreground: the stop is
// dropped then, as that SIGCONT would have dropped the terminal's own. True
// when the call may be made again; false when the program did not stop, in
// an orphaned process group.
bool JobControl::stopAsTheTerminalWould(int signal, bool (JobControl::*refused)(int) const, int fd) {
  systemCalls().raise(signal);
  if (!(this->*refused)(fd)) {
    setHandler(signal, SIG_IGN);  // drops the pending stop
    setHandler(signal, SIG_DFL);  // and stops again
    return true;
  }
  return stop();
}

}  // namespace terminal
