// FakeJobSystem: the system's part in job control, played for a test
// through the system-call table: the signals blocked and pending and their
// actions, the terminal's foreground process group, its TOSTOP mode and
// the modes set on it. A stop signal let through with its default action
// stops the program (unless its process group is orphaned, where the
// system drops it) and runs the test's `whileStopped`; a SIGCONT drops the
// pending stops and runs `onContinue`, as the program's handler would run.
// What the program does to its terminal is kept in `events`, in order. The
// descriptor that tells of pending signals (signalfd) is a pipe that holds
// a byte while one of the signals it was asked for is pending and blocked.
// One at a time.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "terminal/system_calls.h"

namespace terminal::fixtures {

class FakeJobSystem {
 public:
  static constexpr int inputFd = 1000;  // the terminal, known only to this fake
  static constexpr pid_t ownGroup = 4200, otherGroup = 4300;

  // The modes found on the terminal and its raw ones, told apart by c_lflag.
  static termios foundModes() { return modesWith(ICANON | ECHO); }
  static termios rawModes() { return modesWith(0); }

  FakeJobSystem() { current = this; }
  ~FakeJobSystem() {
    current = nullptr;
    if (toldWrite >= 0) close(toldWrite);
  }
  FakeJobSystem(const FakeJobSystem&) = delete;
  FakeJobSystem& operator=(const FakeJobSystem&) = delete;

  // A signal sent to the program from outside, or by itself (raise).
  void send(int signal) {
    events.push_back("sent " + name(signal));
    if (signal == SIGCONT) {
      for (int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) pending.erase(stop);
      tell();
      if (onContinue) onContinue();
      return;
    }
    if (action(signal) == SIG_IGN) return;
    pending.insert(signal);
    deliverUnblocked();
    tell();
  }
  // The shell's fg or bg, then its SIGCONT.
  void continueIn(bool foregroundNow) {
    foreground = foregroundNow ? ownGroup : otherGroup;
    send(SIGCONT);
  }

  void (*action(int signal) const)(int) {
    const auto found = actions.find(signal);
    return found == actions.end() ? SIG_DFL : found->second;
  }

  std::set<int> blocked, pending;
  std::map<int, void (*)(int)> actions;  // SIG_DFL where absent
  pid_t foreground = ownGroup;
  bool orphaned = false;  // the system drops the stops sent to the group
  bool tostop = false;
  std::function<void()> whileStopped;
  std::function<void()> onContinue;
  std::function<void()> beforeRaise;     // the program is about to send itself a signal
  std::function<void()> duringGiveBack;  // once, as the keys are dropped in a give back
  std::vector<std::string> events;
  std::set<int> told;  // the signals the program's descriptor tells of

 private:
  static termios modesWith(tcflag_t localFlags) {
    termios modes{};
    modes.c_lflag = localFlags;
    return modes;
  }

  static std::string name(int signal) { return std::string("SIG") + sigabbrev_np(signal); }

  static bool isStop(int signal) { return signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU; }

  // The pipe readable exactly while a signal told of is pending and blocked.
  void tell() {
    if (toldWrite < 0) return;
    bool pendingTold = false;
    for (int signal : told) pendingTold = pendingTold || (pending.count(signal) != 0 && blocked.count(signal) != 0);
    char byte = 0;
    while (::read(toldRead, &byte, 1) > 0) {
    }
    if (pendingTold) {
      EXPECT_EQ(::write(toldWrite, &byte, 1), 1);
    }
  }

  void deliverUnblocked() {
    for (auto it = pending.begin(); it != pending.end();) {
      const int signal = *it;
      if (blocked.count(signal) != 0) {
        ++it;
        continue;
      }
      it = pending.erase(it);
      if (isStop(signal) && action(signal) == SIG_DFL && !orphaned) {
        events.push_back("stopped by " + name(signal));
        if (whileStopped) whileStopped();
        return;  // the set may have changed while stopped
      }
    }
  }

  static void setOf(const std::set<int>& signals, sigset_t* set) {
    sigemptyset(set);
    for (int signal : signals) sigaddset(set, signal);
  }

  static pid_t getpgrp() { return ownGroup; }
  static pid_t tcgetpgrp(int fd) {
    EXPECT_EQ(fd, inputFd);
    return current->foreground;
  }
  static int tcgetattr(int, termios* modes) {
    *modes = foundModes();
    if (current->tostop) modes->c_lflag |= TOSTOP;
    return 0;
  }
  static int tcsetattr(int fd, int when, const termios* modes) {
    EXPECT_EQ(fd, inputFd);
    const bool found = modes->c_lflag == foundModes().c_lflag;
    current->events.push_back(std::string(found ? "found modes" : "raw modes") +
                              (when == TCSAFLUSH ? " once drained" : " at once"));
    return 0;
  }
  static int tcflush(int, int) {
    current->events.push_back("keys dropped");
    if (const std::function<void()> hook = std::exchange(current->duringGiveBack, nullptr)) hook();
    return 0;
  }
  static int sigaction(int signal, const struct sigaction* action, struct sigaction* replaced) {
    if (replaced != nullptr) {
      *replaced = {};
      replaced->sa_handler = current->action(signal);
    }
    if (action == nullptr) return 0;
    current->actions[signal] = action->sa_handler;
    if (action->sa_handler == SIG_IGN) current->pending.erase(signal);  // an ignored signal is not kept
    return 0;
  }
  static int sigprocmask(int how, const sigset_t* set, sigset_t* before) {
    if (before != nullptr) setOf(current->blocked, before);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(set, signal) != 1) continue;
      if (how == SIG_BLOCK) current->blocked.insert(signal);
      if (how == SIG_UNBLOCK) current->blocked.erase(signal);
    }
    if (sigismember(set, SIGTSTP) == 1 || sigismember(set, SIGTTIN) == 1) {
      current->events.push_back(how == SIG_BLOCK ? "stops held" : "stops let through");
    }
    current->deliverUnblocked();
    current->tell();
    return 0;
  }
  static int sigpending(sigset_t* set) {
    setOf(current->pending, set);
    return 0;
  }
  static int pendingSignalsFd(const sigset_t* signals) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK) != 0) return -1;
    current->toldRead = fds[0];
    current->toldWrite = fds[1];
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(signals, signal) == 1) current->told.insert(signal);
    }
    current->tell();
    return fds[0];  // the program closes it
  }
  static int raise(int signal) {
    if (current->beforeRaise) current->beforeRaise();
    current->send(signal);
    return 0;
  }

  static inline FakeJobSystem* current = nullptr;

  const ReplacedSystemCall<pid_t (*)()> getpgrp_{&SystemCalls::getpgrp, getpgrp};
  const ReplacedSystemCall<pid_t (*)(int)> tcgetpgrp_{&SystemCalls::tcgetpgrp, tcgetpgrp};
  const ReplacedSystemCall<int (*)(int, termios*)> tcgetattr_{&SystemCalls::tcgetattr, tcgetattr};
  const ReplacedSystemCall<int (*)(int, int, const termios*)> tcsetattr_{&SystemCalls::tcsetattr, tcsetattr};
  const ReplacedSystemCall<int (*)(int, int)> tcflush_{&SystemCalls::tcflush, tcflush};
  const ReplacedSystemCall<int (*)(int, const struct sigaction*, struct sigaction*)> sigaction_{&SystemCalls::sigaction,
                                                                                                sigaction};
  const ReplacedSystemCall<int (*)(int, const sigset_t*, sigset_t*)> sigprocmask_{&SystemCalls::sigprocmask,
                                                                                  sigprocmask};
  const ReplacedSystemCall<int (*)(sigset_t*)> sigpending_{&SystemCalls::sigpending, sigpending};
  const ReplacedSystemCall<int (*)(int)> raise_{&SystemCalls::raise, raise};
  const ReplacedSystemCall<int (*)(const sigset_t*)> pendingSignalsFd_{&SystemCalls::pendingSignalsFd,
                                                                       pendingSignalsFd};
  int toldRead = -1, toldWrite = -1;
};

}  // namespace terminal::fixtures
