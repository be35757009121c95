/*
 * Runs the standard-stream functions against a descriptor table held in memory instead of the
 * process's own. The fixture puts fakes in place of the status-flags, fstat, open and close calls;
 * these read and change the shared table, the log of opens and two failure switches. Tests set up
 * the table, call the function and then look at its result, the log or the captured error text. As
 * this state is global, SetUp() resets it before each test, and tests that loop over cases reset
 * or replace it themselves.
 */
#include "terminal/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "terminal/system_calls.h"

namespace terminal {
namespace {

// The three standard descriptors as the system would show them: closed
// (absent), or open with these status flags, on a directory or not.
struct Descriptor {
  int flags;
  bool directory = false;
};
std::map<int, Descriptor> descriptors;
std::vector<std::string> opened;  // "path flags->fd" for each open()
// Only the sign counts: zero or more lets fakeOpen() take the lowest free number, a negative value
// makes it fail with ENOENT.
int nextFree = 0;
int closeError = 0;

// The errno matters as much as the -1: isOpen() takes a descriptor for closed only when it is
// EBADF.
int fakeStatusFlags(int fd) {
  const auto found = descriptors.find(fd);
  if (found == descriptors.end()) {
    errno = EBADF;
    return -1;
  }
  return found->second.flags;
}

// at() would throw for an absent descriptor, but readProblem() returns on failing status flags
// before it gets here.
int fakeFstat(int fd, struct stat* status) {
  status->st_mode = descriptors.at(fd).directory ? S_IFDIR : S_IFREG;
  return 0;
}

// The POSIX rule for open(), on which openNullOn() relies: with 0 and 2 open and 1 closed, the
// result is 1.
int lowestFree() {
  int fd = 0;
  while (descriptors.contains(fd)) ++fd;
  return fd;
}

int fakeOpen(const char* path, int flags) {
  const int fd = nextFree >= 0 ? lowestFree() : -1;
  if (fd < 0) {
    errno = ENOENT;
    return -1;
  }
  // The new entry makes the descriptor count as open, so with all three closed the first open
  // gives 0 and the next one 1.
  descriptors[fd] = Descriptor{flags};
  opened.push_back(std::string(path) + " " + ((flags & O_ACCMODE) == O_RDONLY ? "r" : "w") + "->" + std::to_string(fd));
  return fd;
}

// The entry goes even when an error is returned, as on Linux, where a failed close still frees the
// descriptor.
int fakeClose(int fd) {
  descriptors.erase(fd);
  if (closeError == 0) return 0;
  errno = closeError;
  return -1;
}

class StandardStreamsTest : public testing::Test {
 protected:
  void SetUp() override {
    descriptors = {{0, {O_RDONLY}}, {1, {O_WRONLY}}, {2, {O_WRONLY}}};
    opened.clear();
    nextFree = 0;
    closeError = 0;
  }
  // The template arguments are spelled out because a non-static data member cannot have them
  // deduced, unlike the local variable for write further down.
  const ReplacedSystemCall<int (*)(int)> statusFlags{&SystemCalls::statusFlags, fakeStatusFlags};
  const ReplacedSystemCall<int (*)(int, struct stat*)> fstat{&SystemCalls::fstat, fakeFstat};
  const ReplacedSystemCall<int (*)(const char*, int)> open{&SystemCalls::open, fakeOpen};
  const ReplacedSystemCall<int (*)(int)> close{&SystemCalls::close, fakeClose};
};

// Opened the wrong way round: a closed input stays unreadable, a closed
// output unwritable, and no later descriptor of the program gets 0, 1 or 2.
TEST_F(StandardStreamsTest, EachClosedDescriptorIsOpenedOnDevNullTheWrongWayRound) {
  struct ClosedCase {
    std::vector<int> closed;
    std::vector<std::string> opened;
  };
  const ClosedCase cases[] = {
      {{}, {}},
      {{0}, {"/dev/null w->0"}},
      {{1}, {"/dev/null r->1"}},
      {{2}, {"/dev/null r->2"}},
      {{0, 1, 2}, {"/dev/null w->0", "/dev/null r->1", "/dev/null r->2"}},
  };
  for (const ClosedCase& c : cases) {
    // The framework calls this once per test, not per case; without it the log and table of the
    // previous case would remain.
    SetUp();
    for (int fd : c.closed) descriptors.erase(fd);
    EXPECT_TRUE(openClosedStandardDescriptors());
    EXPECT_EQ(opened, c.opened) << testing::PrintToString(c.closed);
    EXPECT_EQ(lowestFree(), 3);
  }
}

// What reaches standard error, when it is open.
std::string errors;

// A closed descriptor fails before anything is recorded, which leaves `errors` empty when standard
// error is the closed one.
ssize_t fakeWrite(int fd, const void* bytes, size_t size) {
  if (!descriptors.contains(fd)) {
    errno = EBADF;
    return -1;
  }
  if (fd == STDERR_FILENO) errors.append(static_cast<const char*>(bytes), size);
  return static_cast<ssize_t>(size);
}

// Without /dev/null (a bare container, a chroot): the failure is told where
// it can be.
TEST_F(StandardStreamsTest, NoDevNullIsAFailureToldOnStandardErrorWhenItIsOpen) {
  const ReplacedSystemCall write(&SystemCalls::write, fakeWrite);
  for (const int closed : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    SetUp();
    errors.clear();
    descriptors.erase(closed);
    // Has to follow SetUp(), which sets it back to 0 and would let the open succeed.
    nextFree = -1;
    EXPECT_FALSE(openClosedStandardDescriptors());
    EXPECT_EQ(errors, closed == STDERR_FILENO ? "" : "powermod: /dev/null: No such file or directory\n") << closed;
  }
}

TEST_F(StandardStreamsTest, AnInputThatCannotBeReadOrAnOutputThatCannotBeWritten) {
  struct UsableCase {
    const char* name;
    std::map<int, Descriptor> descriptors;
    std::optional<StandardStream> stream;
    int error;
  };
  // O_RDWR passes on both sides because each check rejects only the opposite one-way mode.
  const UsableCase cases[] = {
      {"both usable", {{0, {O_RDONLY}}, {1, {O_WRONLY}}}, std::nullopt, 0},
      {"both open for both", {{0, {O_RDWR}}, {1, {O_RDWR}}}, std::nullopt, 0},
      {"input closed", {{1, {O_WRONLY}}}, StandardStream::input, EBADF},
      {"input open for writing", {{0, {O_WRONLY}}, {1, {O_WRONLY}}}, StandardStream::input, EBADF},
      {"input a directory", {{0, {O_RDONLY, true}}, {1, {O_WRONLY}}}, StandardStream::input, EISDIR},
      {"output closed", {{0, {O_RDONLY}}}, StandardStream::output, EBADF},
      {"output open for reading", {{0, {O_RDONLY}}, {1, {O_RDONLY}}}, StandardStream::output, EBADF},
      {"both closed: the input first", {}, StandardStream::input, EBADF},
  };
  for (const UsableCase& c : cases) {
    descriptors = c.descriptors;
    const std::optional<StreamError> unusable = unusableStandardStream();
    // An assertion that ends the test on a mismatch, so past the next line both optionals hold a
    // value to compare.
    ASSERT_EQ(unusable.has_value(), c.stream.has_value()) << c.name;
    if (!unusable) continue;
    EXPECT_EQ(unusable->stream, *c.stream) << c.name;
    EXPECT_EQ(unusable->error, c.error) << c.name;
  }
}

TEST_F(StandardStreamsTest, TheMessageNamesTheStreamAndTheError) {
  EXPECT_EQ(streamErrorMessage({StandardStream::input, EBADF}), "powermod: standard input: Bad file descriptor\n");
  EXPECT_EQ(streamErrorMessage({StandardStream::input, EISDIR}), "powermod: standard input: Is a directory\n");
  EXPECT_EQ(streamErrorMessage({StandardStream::output, ENOSPC}),
            "powermod: standard output: No space left on device\n");
  EXPECT_EQ(streamErrorMessage({StandardStream::output, EPIPE}), "powermod: standard output: Broken pipe\n");
}

// An error that the system kept back until the close is still an error.
TEST_F(StandardStreamsTest, AnErrorAtTheCloseOfStandardOutput) {
  EXPECT_NO_THROW(closeStandardOutput());
  // Any errno but EINTR would do here, as closeStandardOutput() does not throw for that one.
  closeError = EIO;
  try {
    closeStandardOutput();
    ADD_FAILURE() << "no error";
  } catch (const StreamError& failure) {
    EXPECT_EQ(failure.stream, StandardStream::output);
    EXPECT_EQ(failure.error, EIO);
  }
}

}  // namespace
}  // namespace terminal
