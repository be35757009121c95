#include "terminal/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace terminal {

namespace {

// The calls whose C declaration takes variable arguments, with the one form
// the program uses.
int openPath(const char* path, int flags) { return ::open(path, flags); }
int statusFlagsOf(int fd) { return ::fcntl(fd, F_GETFL); }

SystemCalls table = {
    ::read, ::write, ::poll, openPath, ::close, statusFlagsOf, ::fstat, ::tcgetattr, ::tcsetattr,
};

}  // namespace

SystemCalls& systemCalls() { return table; }

}  // namespace terminal
