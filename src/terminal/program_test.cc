#include "terminal/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "console/failure.h"
#include "console/program_end.h"
#include "terminal/system_calls.h"

namespace terminal {
namespace {

// A dialogue whose memory runs out: operator new, finding none, calls the
// new handler (called here directly, as a sanitizer's allocator reports a
// failing allocation itself).
void dialogueBeyondMemory() { std::get_new_handler()(); }

// Memory gone (under `ulimit -v`, perhaps even for the exception): a
// message and its own status, never the runtime's "terminate called".
TEST(ProgramDeathTest, OutOfMemoryEndsWithAMessageAndItsStatus) {
  char name[] = "powermod";
  char* argv[] = {name, nullptr};
  EXPECT_EXIT(runProgram(1, argv, dialogueBeyondMemory), testing::ExitedWithCode(outOfMemoryStatus),
              "^powermod: out of memory\n$");
}

int failingRestore(int fd, int when, const termios* modes) {
  if (when != TCSAFLUSH) return ::tcsetattr(fd, when, modes);
  errno = EIO;
  return -1;
}

void dialogueEndingWell() { console::endProgram(); }
void dialogueFailing() { console::raiseFailure(console::FailureCode::overflow); }

// The keyboard at a pseudo-terminal whose modes cannot be set back at the
// end, the output redirected: a word on standard error, and a status that
// says it unless a failure's status already stands.
int runWithTheRestoreFailing(void (*dialogue)()) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const int keyboard = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  const int nowhere = ::open("/dev/null", O_WRONLY);
  if (keyboard < 0 || nowhere < 0 || dup2(keyboard, STDIN_FILENO) < 0 || dup2(nowhere, STDOUT_FILENO) < 0) return -1;
  setenv("TERM", "xterm", 1);
  const ReplacedSystemCall setModes(&SystemCalls::tcsetattr, failingRestore);
  char name[] = "powermod";
  char* argv[] = {name, nullptr};
  return runProgram(1, argv, dialogue);
}

TEST(ProgramDeathTest, AFailedRestoreIsToldAndFailsARunThatWentWell) {
  EXPECT_EXIT(std::exit(runWithTheRestoreFailing(dialogueEndingWell)), testing::ExitedWithCode(modesNotRestoredStatus),
              "^powermod: terminal modes not restored: Input/output error\n$");
  EXPECT_EXIT(std::exit(runWithTheRestoreFailing(dialogueFailing)), testing::ExitedWithCode(6),
              "^powermod: terminal modes not restored: Input/output error\n$");
}

}  // namespace
}  // namespace terminal
