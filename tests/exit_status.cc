/*
 * Decodes a wait status word into an ExitStatus and words it for test messages.
 */
#include "exit_status.h"

#include <sys/wait.h>

#include <cstring>

namespace e2e {

ExitStatus ExitStatus::fromWaitStatus(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return signalled(WTERMSIG(waitStatus));
  // WEXITSTATUS means something only after a normal exit; a stopped child's word would also get
  // here and pass its stop signal off as an exit status.
  return exited(WEXITSTATUS(waitStatus));
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  if (status.kind == ExitStatus::Kind::exited) return out << "exit status " << status.number;
  return out << "killed by signal " << status.number << " (" << strsignal(status.number) << ")";
}

}  // namespace e2e
