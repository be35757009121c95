#include "terminal/descriptor_writes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace terminal {
namespace {

// A pipe whose writing end is full: a blocking write to it would hang.
class FullPipeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    setNonBlocking(true);
    const std::string chunk(4096, 'f');
    while (::write(writer(), chunk.data(), chunk.size()) > 0) filled_ += chunk.size();
    while (::write(writer(), "f", 1) > 0) ++filled_;
  }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }

  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  int writerFlags() const { return fcntl(writer(), F_GETFL); }
  void setNonBlocking(bool on) {
    const int flags = fcntl(writer(), F_GETFL);
    fcntl(writer(), F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
  }

  // Everything in the pipe once the writer is closed.
  std::string readAll() {
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(reader(), buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }

  int fds_[2] = {-1, -1};
  std::size_t filled_ = 0;
};

// An event-loop parent's non-blocking pipe: its EAGAIN is a wait for the
// reader, and every byte arrives after what was there.
TEST_F(FullPipeTest, AWholeWriteWaitsForANonBlockingReader) {
  const std::string text(200000, 'x');
  std::string received;
  std::thread slowReader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    received = readAll();
  });
  EXPECT_EQ(writeWhole(writer(), text), 0);
  close(fds_[1]);
  fds_[1] = -1;
  slowReader.join();
  ASSERT_EQ(received.size(), filled_ + text.size());
  EXPECT_EQ(received.substr(filled_), text);
}

TEST_F(FullPipeTest, AWholeWriteTellsTheErrorOfAReaderGone) {
  close(fds_[0]);
  fds_[0] = -1;
  signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(writeWhole(writer(), "lost"), EPIPE);
  signal(SIGPIPE, SIG_DFL);
}

// A blocking descriptor that takes nothing more: the write comes back at
// once, drops the bytes and leaves the descriptor blocking.
TEST_F(FullPipeTest, AWriteWithoutWaitingDropsWhatDoesNotGoAtOnce) {
  setNonBlocking(false);
  writeWithoutWaiting(writer(), "dropped");
  EXPECT_EQ(writerFlags() & O_NONBLOCK, 0);
  std::string drained(filled_, '\0');
  ASSERT_EQ(::read(reader(), drained.data(), drained.size()), static_cast<ssize_t>(filled_));
  writeWithoutWaiting(writer(), "kept");
  close(fds_[1]);
  fds_[1] = -1;
  EXPECT_EQ(readAll(), "kept");
}

// In a hurry (a break came), a blocking descriptor that takes nothing for a
// second gives up the write, and is left blocking; one with a reader takes
// the bytes as ever.
TEST_F(FullPipeTest, AWholeWriteInAHurryGivesUpOnADescriptorThatTakesNothing) {
  setNonBlocking(false);
  const std::atomic<bool> hurry{true};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(writeWhole(writer(), "held", &hurry), ETIMEDOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(hurriedWaitMs));
  EXPECT_EQ(writerFlags() & O_NONBLOCK, 0);
  const std::string text(200000, 'x');
  std::string received;
  std::thread reader([&] { received = readAll(); });
  EXPECT_EQ(writeWhole(writer(), text, &hurry), 0);
  close(fds_[1]);
  fds_[1] = -1;
  reader.join();
  EXPECT_EQ(received.size(), filled_ + text.size());
}

}  // namespace
}  // namespace terminal
