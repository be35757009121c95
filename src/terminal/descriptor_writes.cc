#include "terminal/descriptor_writes.h"

#include <fcntl.h>
#include <poll.h>

#include <cerrno>

#include "terminal/system_calls.h"

namespace terminal {

namespace {

bool mustWait(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Sleeps until `fd` takes bytes again (or tells its error to the next write).
void waitForRoom(int fd) {
  pollfd out{fd, POLLOUT, 0};
  while (systemCalls().poll(&out, 1, -1) < 0 && errno == EINTR) {
  }
}

// As much of `bytes` as `fd` takes without waiting; what it took goes. 0
// when all went, EAGAIN when the descriptor takes no more now, or the
// errno of the write that failed.
int writeWhatGoes(int fd, std::string_view& bytes) {
  while (!bytes.empty()) {
    const ssize_t written = systemCalls().write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0) {
      return EIO;
    } else if (errno != EINTR) {
      return mustWait(errno) ? EAGAIN : errno;
    }
  }
  return 0;
}

// Runs `write` with `fd` non-blocking (made so for the time, its status
// flags as before afterwards); nothing when it cannot be made so.
template <typename Write>
void withoutWaiting(int fd, Write&& write) {
  const int flags = systemCalls().statusFlags(fd);
  if (flags == -1) return;
  const bool madeNonBlocking = (flags & O_NONBLOCK) == 0 && systemCalls().setStatusFlags(fd, flags | O_NONBLOCK) == 0;
  if ((flags & O_NONBLOCK) != 0 || madeNonBlocking) write();
  if (madeNonBlocking) systemCalls().setStatusFlags(fd, flags);
}

// `bytes` written without a write that waits, while the descriptor never
// takes nothing for `waitMs`: 0, ETIMEDOUT, or the errno of a failed write.
int writeWithin(int fd, std::string_view bytes, int waitMs) {
  int error = ETIMEDOUT;
  withoutWaiting(fd, [&] {
    pollfd out{fd, POLLOUT, 0};
    while ((error = writeWhatGoes(fd, bytes)) == EAGAIN) {
      if (systemCalls().poll(&out, 1, waitMs) == 0) {
        error = ETIMEDOUT;
        return;
      }
    }
  });
  return error;
}

}  // namespace

int writeWhole(int fd, std::string_view bytes, const std::atomic<bool>* hurry) {
  while (!bytes.empty()) {
    if (hurry != nullptr && hurry->load()) return writeWithin(fd, bytes, hurriedWaitMs);
    const ssize_t written = systemCalls().write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0) {
      return EIO;
    } else if (mustWait(errno)) {
      waitForRoom(fd);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

void writeWithoutWaiting(int fd, std::string_view bytes) {
  withoutWaiting(fd, [&] { writeWhatGoes(fd, bytes); });
}

}  // namespace terminal
