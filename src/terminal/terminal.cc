#include "terminal/terminal.h"

#include <poll.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/program_end.h"
#include "terminal/descriptor_writes.h"
#include "terminal/signal_handlers.h"
#include "terminal/standard_streams.h"
#include "terminal/system_calls.h"

namespace terminal {

namespace {

// How long a wait goes at most before it looks for a stop that was sent,
// where no descriptor tells of one.
constexpr int stopLookIntervalMs = 50;

termios rawModeOf(termios modes, bool outputProcessing) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // The renderer writes CR LF itself; where the program writes nothing to
  // this terminal, other writers keep their line ends.
  if (!outputProcessing) modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

Terminal::Terminal(int inputFd, int outputFd)
    : held_(inputFd, outputFd),
      inputIsTerminal_(systemCalls().isatty(inputFd) == 1),
      outputIsTerminal_(systemCalls().isatty(outputFd) == 1) {}

Terminal::~Terminal() {
  restore();
  stopAnsweringSignalsFor(jobs_);
}

// The handlers go in first, and the terminal counts as held before raw
// mode is set: a signal that ends the program finds the terminal given back
// however far the set-up has come. A handler that cannot go in fails the
// set-up before anything is changed.
bool Terminal::enter(KeyboardMode mode) {
  if (jobs_.state() != JobControl::State::free) return true;
  if (!answerSignalsFor(jobs_)) return false;
  if ((inputIsTerminal_ || outputIsTerminal_) && !jobs_.holdStopSignals()) return false;
  jobs_.hold();
  if (inputIsTerminal_ && mode == KeyboardMode::keys) {
    termios found{};
    const bool read = systemCalls().tcgetattr(held_.inputFd(), &found) == 0;
    const termios raw = rawModeOf(found, !outputIsTerminal_);
    if (read) held_.keepModes(found, raw);
    // TCSADRAIN keeps the keys typed before the start: they are type-ahead.
    if (!read || systemCalls().tcsetattr(held_.inputFd(), TCSADRAIN, &raw) != 0) {
      jobs_.release();
      return false;
    }
    typedBeforeStart_ = typeAheadOfCookedInput(found);
  }
  return true;
}

void Terminal::restore() {
  if (const int error = jobs_.release()) restoreError_ = error;
  held_.setLeaveBytes({});
}

// After a break a terminal that takes nothing for a second has stopped
// reading: the run ends as the break ends it, the terminal given back at
// once, where it would wait for ever to show the break's report.
void Terminal::write(std::string_view bytes) {
  jobs_.stopIfSent();
  if (outputIsTerminal_) jobs_.stopWhileWritingIsRefused(held_.outputFd());
  const int error = writeWhole(held_.outputFd(), bytes, &held_.breakCame());
  if (error == ETIMEDOUT) {
    jobs_.releaseAtOnce();
    throw console::ProgramExit{console::breakExitStatus};
  }
  if (error != 0) throw StreamError{StandardStream::output, error};
}

TerminalSize Terminal::size() const {
  winsize window{};
  if (systemCalls().windowSize(held_.outputFd(), &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    return TerminalSize{window.ws_row, window.ws_col};
  }
  return TerminalSize{};
}

// Keys typed before the start went through the terminal's own line
// editing: with ICRNL each Enter arrived as a line feed, which in raw mode
// would read as Ctrl+J. They are read at once, while that is known, and
// each such line feed is taken as the Enter it was.
std::string Terminal::typeAheadOfCookedInput(const termios& cooked) {
  std::string bytes;
  while (waitForInput(0)) {
    const std::optional<std::string> chunk = readInput();
    if (!chunk || chunk->empty()) break;
    bytes += *chunk;
  }
  if ((cooked.c_lflag & ICANON) && (cooked.c_iflag & ICRNL)) std::replace(bytes.begin(), bytes.end(), '\n', '\r');
  return bytes;
}

bool Terminal::waitForInput(int timeoutMs) {
  for (;;) {
    jobs_.stopIfSent();
    if (!typedBeforeStart_.empty()) return true;
    const bool stopsTold = jobs_.stopSentFd() >= 0;
    int slice = timeoutMs;
    if (!stopsTold) slice = timeoutMs < 0 ? stopLookIntervalMs : std::min(timeoutMs, stopLookIntervalMs);
    pollfd fds[3] = {{held_.inputFd(), POLLIN, 0}, {held_.wakeFd(), POLLIN, 0}, {jobs_.stopSentFd(), POLLIN, 0}};
    const int ready = systemCalls().poll(fds, 3, slice);
    if (ready < 0) return false;  // a signal came in
    if (ready == 0) {
      if (timeoutMs >= 0 && (timeoutMs -= slice) <= 0) return false;
      continue;
    }
    if (fds[1].revents & POLLIN) held_.drainWakes();
    if (fds[2].revents & POLLIN) continue;  // a stop: taken at the top
    // An input that hung up or is invalid is read: the read tells its end or
    // its error.
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
}

std::optional<std::string> Terminal::readInput() {
  if (!typedBeforeStart_.empty()) return std::exchange(typedBeforeStart_, {});
  char buffer[4096];
  const ssize_t count = systemCalls().read(held_.inputFd(), buffer, sizeof buffer);
  if (count > 0) return std::string(buffer, static_cast<std::size_t>(count));
  if (count == 0) return std::nullopt;
  const int error = errno;
  if (error == EAGAIN || error == EINTR) return std::string();  // back to the wait
  // A background job's read: the keys belong to the foreground job.
  if (error == EIO && jobs_.stoppedForRefusedRead(held_.inputFd())) return std::string();
  throw StreamError{StandardStream::input, error};
}

void Terminal::discardInput() {
  typedBeforeStart_.clear();
  if (inputIsTerminal_) systemCalls().tcflush(held_.inputFd(), TCIFLUSH);
}

}  // namespace terminal
