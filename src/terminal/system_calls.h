// SystemCalls: the operating-system calls through which the terminal layer
// reads, writes, waits, sets up its descriptors and handles its signals,
// gathered in one table. The program runs on the real calls; a test swaps
// one entry for a stand-in (ReplacedSystemCall) to make a read, a write or
// a set-up fail exactly as a disk, a pipe or a terminal can, or to play
// the part of the system in the job control's stops and continues.
//
// The terminal layer keeps to POSIX.1-2008 but for the window size
// (ioctl TIOCGWINSZ and SIGWINCH, which every Unix terminal has), Linux's
// SIGSTKFLT and SIGPWR, handled where the system defines them, and Linux's
// signalfd, which elsewhere fails with ENOSYS.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

namespace terminal {

struct SystemCalls {
  ssize_t (*read)(int fd, void* buffer, size_t size);
  ssize_t (*write)(int fd, const void* bytes, size_t size);
  int (*poll)(pollfd* fds, nfds_t count, int timeoutMs);
  int (*open)(const char* path, int flags);
  int (*close)(int fd);
  int (*pipe)(int fds[2]);
  int (*statusFlags)(int fd);                    // fcntl(F_GETFL)
  int (*setStatusFlags)(int fd, int flags);      // fcntl(F_SETFL)
  int (*setDescriptorFlags)(int fd, int flags);  // fcntl(F_SETFD)
  int (*fstat)(int fd, struct stat* status);
  int (*isatty)(int fd);
  int (*windowSize)(int fd, winsize* size);  // ioctl(TIOCGWINSZ)
  int (*tcgetattr)(int fd, termios* modes);
  int (*tcsetattr)(int fd, int when, const termios* modes);
  int (*tcflush)(int fd, int queue);
  pid_t (*tcgetpgrp)(int fd);
  pid_t (*getpgrp)();
  int (*sigaction)(int signal, const struct sigaction* action, struct sigaction* replaced);
  int (*sigprocmask)(int how, const sigset_t* set, sigset_t* before);
  int (*sigpending)(sigset_t* pending);
  int (*raise)(int signal);
  // A descriptor, non-blocking and closed on exec, that polls readable
  // while one of `signals` (blocked) is pending, and is never read: the
  // signal stays pending for the system (Linux's signalfd).
  int (*pendingSignalsFd)(const sigset_t* signals);
};

// The table in use. The signal handlers call through it too, so a stand-in
// must be async-signal-safe where the real call is.
SystemCalls& systemCalls();

// For tests: one entry of the table replaced for the guard's lifetime.
template <typename Call>
class ReplacedSystemCall {
 public:
  ReplacedSystemCall(Call SystemCalls::*entry, Call standIn) : entry_(entry), original_(systemCalls().*entry) {
    systemCalls().*entry_ = standIn;
  }
  ~ReplacedSystemCall() { systemCalls().*entry_ = original_; }
  ReplacedSystemCall(const ReplacedSystemCall&) = delete;
  ReplacedSystemCall& operator=(const ReplacedSystemCall&) = delete;

 private:
  Call SystemCalls::*entry_;
  Call original_;
};

template <typename Call>
ReplacedSystemCall(Call SystemCalls::*, Call) -> ReplacedSystemCall<Call>;

}  // namespace terminal
