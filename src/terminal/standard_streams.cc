#include "terminal/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "terminal/descriptor_writes.h"
#include "terminal/system_calls.h"

namespace terminal {

namespace {

bool isOpen(int fd) { return systemCalls().statusFlags(fd) != -1 || errno != EBADF; }

constexpr const char* nullDevice = "/dev/null";

// Descriptor `fd` on /dev/null, opened the wrong way round for its use. The
// lower descriptors are open, so open() returns `fd` itself. The errno of
// the failure, or 0.
int openNullOn(int fd) {
  const int opened = systemCalls().open(nullDevice, fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  if (opened == fd) return 0;
  const int error = opened < 0 ? errno : EBADF;
  if (opened >= 0) systemCalls().close(opened);
  return error;
}

// The errno that a read of `fd` would give at once, or 0.
int readProblem(int fd) {
  const int flags = systemCalls().statusFlags(fd);
  if (flags == -1) return errno;
  if ((flags & O_ACCMODE) == O_WRONLY) return EBADF;
  struct stat status {};
  if (systemCalls().fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) return EISDIR;
  return 0;
}

// The errno that a write to `fd` would give at once, or 0.
int writeProblem(int fd) {
  const int flags = systemCalls().statusFlags(fd);
  if (flags == -1) return errno;
  return (flags & O_ACCMODE) == O_RDONLY ? EBADF : 0;
}

const char* nameOf(StandardStream stream) {
  return stream == StandardStream::input ? "standard input" : "standard output";
}

}  // namespace

bool openClosedStandardDescriptors() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (isOpen(fd)) continue;
    if (const int error = openNullOn(fd)) {
      writeStandardError(std::string("powermod: ") + nullDevice + ": " + std::strerror(error) + "\n");
      return false;
    }
  }
  return true;
}

std::optional<StreamError> unusableStandardStream() {
  if (const int error = readProblem(STDIN_FILENO)) return StreamError{StandardStream::input, error};
  if (const int error = writeProblem(STDOUT_FILENO)) return StreamError{StandardStream::output, error};
  return std::nullopt;
}

std::string streamErrorMessage(const StreamError& failure) {
  return std::string("powermod: ") + nameOf(failure.stream) + ": " + std::strerror(failure.error) + "\n";
}

void writeStandardError(std::string_view text) {
  [[maybe_unused]] const int error = writeWhole(STDERR_FILENO, text);  // the failing status is all that is left
}

void reportStreamError(const StreamError& failure) { writeStandardError(streamErrorMessage(failure)); }

void closeStandardOutput() {
  if (systemCalls().close(STDOUT_FILENO) != 0 && errno != EINTR) throw StreamError{StandardStream::output, errno};
}

}  // namespace terminal
