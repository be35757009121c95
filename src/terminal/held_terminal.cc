#include "terminal/held_terminal.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "terminal/descriptor_writes.h"
#include "terminal/system_calls.h"

namespace terminal {

HeldTerminal::HeldTerminal(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {
  int fds[2];
  if (systemCalls().pipe(fds) != 0) return;
  for (int fd : fds) {
    systemCalls().setStatusFlags(fd, systemCalls().statusFlags(fd) | O_NONBLOCK);
    systemCalls().setDescriptorFlags(fd, FD_CLOEXEC);
  }
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
}

HeldTerminal::~HeldTerminal() {
  if (wakeRead_ < 0) return;
  systemCalls().close(wakeRead_);
  systemCalls().close(wakeWrite_);
}

void HeldTerminal::keepModes(const termios& found, const termios& raw) {
  found_ = found;
  raw_ = raw;
  modesChanged_ = true;
}

void HeldTerminal::setLeaveBytes(std::string_view bytes) {
  const int next = 1 - leaveIndex_.load();
  const std::size_t size = std::min(bytes.size(), leaveCapacity - 1);
  std::copy_n(bytes.data(), size, leaveBytes_[next]);
  leaveLength_[next] = size;
  leaveIndex_ = next;
}

std::string_view HeldTerminal::leaveBytes() const {
  const int index = leaveIndex_.load();
  return {leaveBytes_[index], leaveLength_[index]};
}

void HeldTerminal::giveBackAtOnce() const {
  writeWithoutWaiting(outputFd_, leaveBytes());
  if (!modesChanged_) return;
  systemCalls().tcflush(inputFd_, TCIFLUSH);
  systemCalls().tcsetattr(inputFd_, TCSANOW, &found_);
}

namespace {

// A call that signals interrupt again and again is made this many times.
constexpr int interruptedTries = 5;

// The modes set `when`, made again while a signal interrupts them: 0, or
// the errno of the last try.
int setModes(int fd, int when, const termios& modes) {
  for (int tries = 0; tries < interruptedTries; ++tries) {
    if (systemCalls().tcsetattr(fd, when, &modes) == 0) return 0;
    if (errno != EINTR) return errno;
  }
  return EINTR;
}

}  // namespace

// A drain interrupted every time still ends: the modes then go back at once.
int HeldTerminal::giveBackWhenDrained() const {
  writeWhole(outputFd_, leaveBytes());  // a terminal gone: the modes still go back
  if (!modesChanged_) return 0;
  const int error = setModes(inputFd_, TCSAFLUSH, found_);
  return error == EINTR ? setModes(inputFd_, TCSANOW, found_) : error;
}

void HeldTerminal::holdAgain() const {
  if (modesChanged_) systemCalls().tcsetattr(inputFd_, TCSANOW, &raw_);
}

void HeldTerminal::noteBreak() {
  breakNoted_ = true;
  breakCame_ = true;
  wake();
}

void HeldTerminal::askRedraw() {
  redrawAsked_ = true;
  wake();
}

void HeldTerminal::wake() const {
  if (wakeWrite_ < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = systemCalls().write(wakeWrite_, &byte, 1);  // a full pipe wakes as well
}

void HeldTerminal::drainWakes() const {
  char bytes[64];
  while (systemCalls().read(wakeRead_, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace terminal
