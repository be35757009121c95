#include "terminal/terminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/standard_streams.h"
#include "terminal/system_calls.h"
#include "terminal/testing/pipe_input.h"

namespace terminal {
namespace {

// Reads of the input that fail once with `firstError`, then give `then`
// (0: the end of the input, -1 with `thenError`, or 1: the byte "k").
int firstError = 0;
ssize_t then = 0;
int thenError = 0;
int readCalls = 0;

ssize_t failingRead(int, void* buffer, size_t) {
  if (readCalls++ == 0) {
    errno = firstError;
    return -1;
  }
  if (then == 1) static_cast<char*>(buffer)[0] = 'k';
  errno = thenError;
  return then;
}

class TerminalStreamErrorTest : public fixtures::PipeInput {
 protected:
  const ReplacedSystemCall<ssize_t (*)(int, void*, size_t)> read{&SystemCalls::read, failingRead};
};

TEST_F(TerminalStreamErrorTest, AReadErrorIsNotTheEndOfTheInput) {
  struct ReadCase {
    int firstError;
    ssize_t then;
    int thenError;
    std::optional<std::string> bytes;  // nothing: the end of the input
    int streamError;                   // 0: no StreamError
  };
  const ReadCase cases[] = {
      {EINTR, 1, 0, "k", 0},             // interrupted: read again
      {EINTR, 0, 0, std::nullopt, 0},    // the end of the input is no error
      {EAGAIN, 1, 0, "", 0},             // nothing there after all
      {EIO, 1, 0, std::nullopt, EIO},    // a hung-up terminal, a failing disk
      {EISDIR, 1, 0, std::nullopt, EISDIR},
      {EBADF, 1, 0, std::nullopt, EBADF},
      {EINTR, -1, EIO, std::nullopt, EIO},
  };
  for (const ReadCase& c : cases) {
    firstError = c.firstError;
    then = c.then;
    thenError = c.thenError;
    readCalls = 0;
    Terminal terminal(input(), output());
    try {
      EXPECT_EQ(terminal.readInput(), c.bytes) << std::strerror(c.firstError);
      EXPECT_EQ(c.streamError, 0) << "no StreamError after " << std::strerror(c.firstError);
    } catch (const StreamError& failure) {
      EXPECT_EQ(failure.stream, StandardStream::input);
      EXPECT_EQ(failure.error, c.streamError) << std::strerror(failure.error);
    }
  }
}

ssize_t fullDevice(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(TerminalStreamErrorTest, AWriteErrorIsAStreamErrorOfStandardOutput) {
  const ReplacedSystemCall write(&SystemCalls::write, fullDevice);
  Terminal terminal(input(), output());
  try {
    terminal.write("frame");
    ADD_FAILURE() << "no error";
  } catch (const StreamError& failure) {
    EXPECT_EQ(failure.stream, StandardStream::output);
    EXPECT_EQ(failure.error, ENOSPC);
  }
}

}  // namespace
}  // namespace terminal
