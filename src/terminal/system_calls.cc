/*
 * Fills one mutable table of function pointers with the real system calls and hands it out by
 * reference, so an entry assigned through systemCalls() changes what later callers through the
 * table reach.
 */
#include "terminal/system_calls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#ifdef __linux__
#include <sys/signalfd.h>
#endif

namespace terminal {

namespace {

// The calls whose C declaration takes variable arguments, with the one form
// the program uses.
int openPath(const char* path, int flags) { return ::open(path, flags); }
int statusFlagsOf(int fd) { return ::fcntl(fd, F_GETFL); }
int setStatusFlagsOf(int fd, int flags) { return ::fcntl(fd, F_SETFL, flags); }
int setDescriptorFlagsOf(int fd, int flags) { return ::fcntl(fd, F_SETFD, flags); }
int windowSizeOf(int fd, winsize* size) { return ::ioctl(fd, TIOCGWINSZ, size); }

// Passing -1 asks signalfd for a new descriptor; off Linux the result is an ordinary failed call,
// -1 with errno set.
int pendingSignalsFdOf(const sigset_t* signals) {
#ifdef __linux__
  return ::signalfd(-1, signals, SFD_NONBLOCK | SFD_CLOEXEC);
#else
  (void)signals;
  errno = ENOSYS;
  return -1;
#endif
}

// The entries must keep the order of the struct's fields, as C++ designated initialisers require,
// and one left out would be a null pointer.
SystemCalls table = {
    .read = ::read,
    .write = ::write,
    .poll = ::poll,
    .open = openPath,
    .close = ::close,
    .pipe = ::pipe,
    .statusFlags = statusFlagsOf,
    .setStatusFlags = setStatusFlagsOf,
    .setDescriptorFlags = setDescriptorFlagsOf,
    .fstat = ::fstat,
    .isatty = ::isatty,
    .windowSize = windowSizeOf,
    .tcgetattr = ::tcgetattr,
    .tcsetattr = ::tcsetattr,
    .tcflush = ::tcflush,
    .tcgetpgrp = ::tcgetpgrp,
    .getpgrp = ::getpgrp,
    .sigaction = ::sigaction,
    .sigprocmask = ::sigprocmask,
    .sigpending = ::sigpending,
    .raise = ::raise,
    .pendingSignalsFd = pendingSignalsFdOf,
};

}  // namespace

SystemCalls& systemCalls() { return table; }

}  // namespace terminal
