#include "terminal/terminal_monitor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "terminal/standard_streams.h"
#include "terminal/system_calls.h"

namespace terminal {
namespace {

using console::Screen;

// The terminal's output is a pipe that the test reads.
class TerminalMonitorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    // The writing end stays open, so a blocking read of the emptied pipe would hang written().
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    input_ = open("/dev/null", O_RDONLY);
  }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
    close(input_);
  }
  std::string written() {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  int input() const { return input_; }
  int output() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
  int input_ = -1;
};

TEST_F(TerminalMonitorTest, PresentWritesTheFrameAndTheBellGoesWithTheNext) {
  Terminal terminal(input(), output());
  TerminalMonitor view(terminal);
  Screen screen;
  screen.placeCharacter('x', 7);
  view.present(screen);
  std::string frame;
  Renderer().render(screen, TerminalSize{}, frame);
  EXPECT_EQ(written(), frame);  // a pipe has the default size
  view.bell();
  view.bell();  // the bells of one frame sound as one
  EXPECT_EQ(written(), "");
  screen.placeCharacter('y', 7);
  view.present(screen);
  EXPECT_EQ(written(), "\a\x1b[Cy");
  view.present(screen);
  EXPECT_EQ(written(), "");
}

TEST_F(TerminalMonitorTest, FinishDrawsTheLastChangesAndLeavesTheShellBelow) {
  Terminal terminal(input(), output());
  TerminalMonitor view(terminal);
  Screen screen;
  view.present(screen);
  written();
  screen.placeCharacter('n', 7);
  view.finish(screen);
  EXPECT_EQ(written(), "n\x1b[0m\x1b[H\r\n\x1b[0 q\x1b[?25h");
}

// At the end of a run the leave bytes go out once: the restore after the
// last frame does not write them again.
TEST_F(TerminalMonitorTest, TheEndWritesTheLeaveBytesOnce) {
  Terminal terminal(input(), output());
  ASSERT_TRUE(terminal.enter());
  TerminalMonitor view(terminal);
  Screen screen;
  view.present(screen);
  written();
  screen.placeCharacter('n', 7);
  view.finish(screen);
  EXPECT_EQ(written(), "n\x1b[0m\x1b[H\r\n\x1b[0 q\x1b[?25h");
}

int failingWrites = 0;

// write(), failing with `failingError` the next `failingWrites` times.
int failingError = 0;
ssize_t writeFailingAtFirst(int fd, const void* bytes, size_t size) {
  if (failingWrites > 0) {
    --failingWrites;
    errno = failingError;
    return -1;
  }
  return ::write(fd, bytes, size);
}

// A last frame that cannot be written still leaves the terminal's colours
// and cursor as found: the restore writes the leave bytes.
TEST_F(TerminalMonitorTest, TheLeaveBytesGoOutWhenTheLastFrameFails) {
  for (int error : {EIO, ENOSPC}) {
    Terminal terminal(input(), output());
    ASSERT_TRUE(terminal.enter());
    TerminalMonitor view(terminal);
    Screen screen;
    view.present(screen);
    written();
    screen.placeCharacter('n', 0x0E);
    {
      failingWrites = 1;
      failingError = error;
      const ReplacedSystemCall failing(&SystemCalls::write, writeFailingAtFirst);
      EXPECT_THROW(view.finish(screen), StreamError) << error;
    }
    terminal.restore();
    EXPECT_EQ(written(), "\x1b[0m\x1b[H\r\n\x1b[0 q\x1b[?25h") << error;
  }
}

}  // namespace
}  // namespace terminal
