/*
 * Writes bytes to a descriptor through the replaceable system-call table, either to the end or
 * only as far as it takes them at once. Both loops drop the written part from the front of the
 * view and go on with the rest.
 */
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

}  // namespace

int writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = systemCalls().write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0) {
      // A write of nothing sets no errno and shortens nothing, so carrying on could loop for ever.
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
  const int flags = systemCalls().statusFlags(fd);
  if (flags == -1) return;
  // Remembers whether this call changed the flag: a descriptor that was already non-blocking must
  // stay so. If the change fails, nothing is written, since a write could block.
  const bool madeNonBlocking = (flags & O_NONBLOCK) == 0 && systemCalls().setStatusFlags(fd, flags | O_NONBLOCK) == 0;
  if ((flags & O_NONBLOCK) != 0 || madeNonBlocking) {
    while (!bytes.empty()) {
      const ssize_t written = systemCalls().write(fd, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
      } else if (written == 0 || errno != EINTR) {
        break;
      }
    }
  }
  if (madeNonBlocking) systemCalls().setStatusFlags(fd, flags);
}

}  // namespace terminal
