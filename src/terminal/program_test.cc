#include "terminal/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "terminal/system_calls.h"

namespace terminal {
namespace {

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
    EXPECT_EQ(runProgram(2, argv, nullptr), c.status) << c.errors;
    EXPECT_TRUE(written[STDOUT_FILENO].starts_with("powermod ")) << written[STDOUT_FILENO];
    EXPECT_EQ(written[STDERR_FILENO], c.errors);
  }
}

}  // namespace
}  // namespace terminal
