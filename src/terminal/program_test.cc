#include "terminal/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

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
  EXPECT_EXIT(runProgram(1, argv, {.dialogue = dialogueBeyondMemory}), testing::ExitedWithCode(outOfMemoryStatus),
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
  return runProgram(1, argv, {.dialogue = dialogue});
}

TEST(ProgramDeathTest, AFailedRestoreIsToldAndFailsARunThatWentWell) {
  EXPECT_EXIT(std::exit(runWithTheRestoreFailing(dialogueEndingWell)), testing::ExitedWithCode(modesNotRestoredStatus),
              "^powermod: terminal modes not restored: Input/output error\n$");
  EXPECT_EXIT(std::exit(runWithTheRestoreFailing(dialogueFailing)), testing::ExitedWithCode(6),
              "^powermod: terminal modes not restored: Input/output error\n$");
}

// What the run writes, by descriptor, and the error that closing standard
// output gives (0 for none): no real descriptor is written or closed.
std::map<int, std::string> written;
int closeError = 0;

ssize_t keptWrite(int fd, const void* bytes, size_t size) {
  written[fd].append(static_cast<const char*>(bytes), size);
  return static_cast<ssize_t>(size);
}

int closeWithError(int) {
  if (closeError == 0) return 0;
  errno = closeError;
  return -1;
}

// An error that the system keeps back until standard output is closed (a
// file on a full or a remote disk) fails a run that wrote everything, with
// its message on standard error.
TEST(ProgramTest, AnErrorAtTheCloseOfStandardOutputFailsTheRun) {
  const ReplacedSystemCall write{&SystemCalls::write, keptWrite};
  const ReplacedSystemCall close{&SystemCalls::close, closeWithError};
  char program[] = "powermod";
  char version[] = "--version";
  char* argv[] = {program, version, nullptr};
  const struct {
    int error;
    int status;
    std::string errors;
  } cases[] = {
      {0, 0, ""},
      {EIO, 1, "powermod: standard output: Input/output error\n"},
      {ENOSPC, 1, "powermod: standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    written.clear();
    closeError = c.error;
    EXPECT_EQ(runProgram(2, argv, {}), c.status) << c.errors;
    EXPECT_TRUE(written[STDOUT_FILENO].starts_with("powermod ")) << written[STDOUT_FILENO];
    EXPECT_EQ(written[STDERR_FILENO], c.errors);
  }
}

int flagsWithTheInputClosed(int fd) {
  if (fd != STDIN_FILENO) return O_RDWR;
  errno = EBADF;
  return -1;
}

int openWithoutDevNull(const char*, int) {
  errno = ENOENT;
  return -1;
}

// Standard input closed and no /dev/null to put in its place (a bare
// container): the start fails, with its message, before any dialogue.
TEST(ProgramTest, AClosedStandardInputWithoutDevNullFailsTheStart) {
  const ReplacedSystemCall write{&SystemCalls::write, keptWrite};
  const ReplacedSystemCall statusFlags{&SystemCalls::statusFlags, flagsWithTheInputClosed};
  const ReplacedSystemCall open{&SystemCalls::open, openWithoutDevNull};
  char program[] = "powermod";
  char* argv[] = {program, nullptr};
  written.clear();
  EXPECT_EQ(runProgram(1, argv, {}), startUpFailureStatus);
  EXPECT_EQ(written[STDERR_FILENO], "powermod: /dev/null: No such file or directory\n");
}

}  // namespace
}  // namespace terminal
