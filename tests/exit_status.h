// How a child process of a test ended: with an exit status, or killed by a
// signal. Both harnesses report it; tests compare it or its shell form.
#pragma once

#include <ostream>

namespace e2e {

struct ExitStatus {
  enum class Kind { exited, signalled };
  Kind kind = Kind::exited;
  int number = 0;  // the exit status, or the signal's number

  static ExitStatus exited(int status) { return {Kind::exited, status}; }
  static ExitStatus signalled(int signal) { return {Kind::signalled, signal}; }
  // From the status word that waitpid() gives for an ended child.
  static ExitStatus fromWaitStatus(int waitStatus);

  // The number a shell shows in $?: the exit status, or 128 + the signal.
  int shellStatus() const { return kind == Kind::exited ? number : 128 + number; }

  bool operator==(const ExitStatus&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

}  // namespace e2e
