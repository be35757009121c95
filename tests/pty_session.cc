/*
 * Runs a program on a pseudo-terminal and plays both the typist and the terminal: keys are written
 * to the master side, and what the program prints is read back from there into a byte record and
 * an emulated screen. Nothing reads in the background, so output is taken in only while a wait,
 * type() or reap() runs receive(), and the screen queries show the state as of then. The waits
 * alternate between testing their condition, receive() and reap(). reap() records the program's
 * end in exitStatus_, which then tells the waits to give up and the destructor that there is
 * nothing left to kill.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "child_command.h"

namespace e2e {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the terminal must stay quiet after the program's end before all
// that the program wrote counts as taken in: the kernel hands the last bytes
// of a pseudo-terminal on a little after the writer has gone.
constexpr milliseconds quietAfterExit{100};
// The longest single sleep of a wait, so that a program's end is seen soon.
constexpr milliseconds pollSlice{10};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "più" has four bytes, 70 69
// C3 B9; B9 & C0 is 80 and is skipped, which gives 3.
int codepointCount(std::string_view utf8) {
  int count = 0;
  for (unsigned char byte : utf8) count += (byte & 0xC0) != 0x80;
  return count;
}

// Makes terminal output readable in a failure message. ESC, CR and LF must be tested before the
// general control range, which would otherwise take them as hex codes. A line feed also breaks the
// line, BEL becomes \x07, and bytes from 0x80 up pass unchanged so that UTF-8 text stays legible.
std::string escaped(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    if (byte == 0x1b) {
      text += "\\e";
    } else if (byte == '\r') {
      text += "\\r";
    } else if (byte == '\n') {
      text += "\\n\n";
    } else if (byte < 0x20 || byte == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      text += code;
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

// Adds to the flags already set instead of replacing them. Close-on-exec belongs to the one
// descriptor, so the copies that dup2 makes for the child's standard streams do not inherit it and
// survive the exec.
void setDescriptorFlags(int fd, int extraStatusFlags) {
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | extraStatusFlags);
}

// With the read end closed, a write to the returned descriptor raises SIGPIPE or, where that is
// ignored, fails with EPIPE. The caller owns the descriptor and must close it.
int writeEndOfAPipeWithoutReader() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  close(fds[0]);
  return fds[1];
}

struct ControlCharacterName {
  int index;
  const char* name;
};

constexpr ControlCharacterName controlCharacterNames[] = {
    {VINTR, "VINTR"},       {VQUIT, "VQUIT"},     {VERASE, "VERASE"}, {VKILL, "VKILL"},
    {VEOF, "VEOF"},         {VTIME, "VTIME"},     {VMIN, "VMIN"},     {VSTART, "VSTART"},
    {VSTOP, "VSTOP"},       {VSUSP, "VSUSP"},     {VEOL, "VEOL"},     {VREPRINT, "VREPRINT"},
    {VDISCARD, "VDISCARD"}, {VWERASE, "VWERASE"}, {VLNEXT, "VLNEXT"}, {VEOL2, "VEOL2"},
};

// An index without an entry in the table still gets a usable label: 20, if not listed, comes out
// as c_cc[20].
std::string controlCharacterName(int index) {
  for (const ControlCharacterName& entry : controlCharacterNames) {
    if (entry.index == index) return entry.name;
  }
  return "c_cc[" + std::to_string(index) + "]";
}

// Prints the values in octal, as termios flags are usually written, and their exclusive or as the
// changed bits: 05 before and 01 after give "changed bits 04". std::oct stays in force on a
// stream, so std::dec must be restored for the decimal numbers written later.
void compareField(std::ostringstream& out, const char* name, tcflag_t before, tcflag_t after) {
  if (before != after) {
    out << name << ": 0" << std::oct << before << " became 0" << after << std::dec << " (changed bits 0" << std::oct
        << (before ^ after) << std::dec << ")\n";
  }
}

}  // namespace

std::string modeDifferences(const termios& before, const termios& after) {
  std::ostringstream out;
  compareField(out, "c_iflag", before.c_iflag, after.c_iflag);
  compareField(out, "c_oflag", before.c_oflag, after.c_oflag);
  compareField(out, "c_cflag", before.c_cflag, after.c_cflag);
  compareField(out, "c_lflag", before.c_lflag, after.c_lflag);
  for (int i = 0; i < NCCS; ++i) {
    if (before.c_cc[i] != after.c_cc[i]) {
      // The entries are of a character type; without the conversion to int they would be printed
      // as raw characters.
      out << controlCharacterName(i) << ": " << int{before.c_cc[i]} << " became " << int{after.c_cc[i]} << "\n";
    }
  }
  return out.str();
}

// Gives the emulator a callback that only queues its answers, then opens the terminal, forks and
// starts the program. In both modes the child leads its own process group, so pid_ is also a group
// number, and the destructor relies on that.
PtySession::PtySession(std::vector<std::string> command, PtyOptions options)
    : screen_(
          options.rows, options.columns, [this](std::string_view bytes) { reply(bytes); }, options.growing) {
  std::vector<std::string> environment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "COLUMNS", "LINES"};
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  // Prepared before the fork, so the child has only its descriptors and process group to set up
  // before it executes the command.
  const ChildCommand child(std::move(command), environment, options.ignoredSignals);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  // receive() reads until nothing is left and type() writes until the input is full; on a blocking
  // master either would hang there. The slave gets no such flag, because the program shares this
  // open file and would see its own reads and writes fail with EAGAIN.
  setDescriptorFlags(master_, O_NONBLOCK);
  setDescriptorFlags(slave_, 0);
  // Taken before the fork, so the program cannot have changed the modes yet; modesUnchanged()
  // compares with this copy.
  tcgetattr(slave_, &initialModes_);
  const int goneReader = options.outputReaderGone ? writeEndOfAPipeWithoutReader() : -1;

  pid_ = fork();
  if (pid_ < 0) {
    // Saved first because the close calls may overwrite errno.
    const int error = errno;
    close(master_);
    close(slave_);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (pid_ == 0) {
    if (options.asAJob) {
      setpgid(0, 0);
    } else {
      // The order matters: only a session leader without a controlling terminal can acquire one
      // with TIOCSCTTY.
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
    }
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(slave_, STDERR_FILENO);
    // Must follow the dup2 of the slave onto standard output, which it replaces. Input and errors
    // stay on the terminal.
    if (options.outputReaderGone) dup2(goneReader, STDOUT_FILENO);
    // Control must not come back from here, or the child would run on as a second copy of the
    // test.
    child.execute();
  }
  if (goneReader >= 0) close(goneReader);
}

// reap() comes first so that a program that has already ended is not signalled. Both kills come
// before waitpid because the process number cannot be reused until it has been waited for; the
// blocking wait then leaves no zombie.
PtySession::~PtySession() {
  reap();
  if (!exitStatus_) {
    kill(pid_, SIGKILL);
    kill(-pid_, SIGKILL);  // anything it started in its own process group
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

// Writes in as many pieces as the terminal accepts, dropping from the front what each write took.
// When the input is full it takes in output between attempts, since a program blocked on its own
// output would not get round to reading. The deadline covers the whole text, not each piece, and
// passing it is a non-fatal test failure.
void PtySession::type(std::string_view bytes) {
  const auto deadline = SteadyClock::now() + defaultTimeout;
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && errno == EAGAIN && SteadyClock::now() < deadline) {
      receive(pollSlice);  // the program is not reading: keep its output flowing
    } else if (written < 0 && errno != EINTR) {
      ADD_FAILURE() << "typing failed: " << (errno == EAGAIN ? "the program reads nothing" : std::strerror(errno));
      return;
    }
  }
}

// Only queues the answer: it is called while the screen is being fed, and typing at that point
// could re-enter receive() and feed the screen again in the middle of a feed.
void PtySession::reply(std::string_view bytes) { pendingReplies_ += bytes; }

// Waits up to the given time for the first output, then drains what is there. Returns true only if
// bytes arrived; a timeout and a poll error both give false.
bool PtySession::receive(milliseconds wait) {
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
  bool received = false;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      const std::string_view bytes(buffer, static_cast<size_t>(count));
      output_ += bytes;
      screen_.feed(bytes);
      received = true;
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (!pendingReplies_.empty()) {
    // The queue is emptied before typing, because type() may call receive() again, which would
    // otherwise send the same answers twice.
    const std::string replies = std::move(pendingReplies_);
    pendingReplies_.clear();
    type(replies);
  }
  return received;
}

// Checks for the program's end without blocking. The slave is still open here, so the master gives
// no end-of-file and waitpid has to tell. The status is stored once, and later calls return at
// once.
void PtySession::reap() {
  if (exitStatus_) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    exitStatus_ = ExitStatus::fromWaitStatus(status);
    // Each batch of output restarts the quiet period; the loop ends at the first full period
    // without any.
    while (receive(quietAfterExit)) {
    }
  }
}

// Searches the accumulated record, so a text split over two reads is still found. An offset beyond
// the present end simply does not match yet.
testing::AssertionResult PtySession::waitForOutput(std::string_view text, std::size_t from, milliseconds timeout) {
  return waitUntil([&] { return output_.find(text, from) != std::string::npos; }, text, timeout);
}

// The condition is tested before the end and the deadline, so output drained by reap() still
// counts after the program has ended, and a zero timeout still tests once.
testing::AssertionResult PtySession::waitUntil(const std::function<bool()>& condition, std::string_view what,
                                               milliseconds timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    if (condition()) return testing::AssertionSuccess();
    if (exitStatus_) {
      return testing::AssertionFailure() << "the program ended (" << *exitStatus_ << ") before " << what << "\n"
                                         << describe();
    }
    const auto now = SteadyClock::now();
    if (now >= deadline) {
      return testing::AssertionFailure() << "timed out after " << timeout.count() << " ms waiting for " << what << "\n"
                                         << describe();
    }
    // Sleeps no longer than the time left: with 4 ms to go it waits 4 ms, not the full slice.
    receive(std::min(pollSlice, std::chrono::duration_cast<milliseconds>(deadline - now)));
    reap();
  }
}

testing::AssertionResult PtySession::waitForText(int row, std::string_view text, milliseconds timeout) {
  return waitForTextAt(row, 1, text, timeout);
}

testing::AssertionResult PtySession::waitForTextAt(int row, int column, std::string_view text, milliseconds timeout) {
  std::ostringstream what;
  what << "\"" << text << "\" at row " << row << ", column " << column;
  // The comparison takes a length in screen cells, not bytes, and counts one cell for each code
  // point.
  const int length = codepointCount(text);
  return waitUntil([&] { return screen_.textAt(row, column, length) == text; }, what.str(), timeout);
}

testing::AssertionResult PtySession::waitForCursor(int row, int column, milliseconds timeout) {
  const CursorPosition place{row, column};
  std::ostringstream what;
  what << "the cursor at " << place;
  return waitUntil([&] { return screen_.cursor() == place; }, what.str(), timeout);
}

testing::AssertionResult PtySession::waitForEntry(int row, int column, milliseconds timeout) {
  const CursorPosition place{row, column};
  std::ostringstream what;
  what << "the cursor visible at " << place;
  return waitUntil([&] { return screen_.cursor() == place && screen_.cursorVisible(); }, what.str(), timeout);
}

// Keeps reading while it waits, because a program blocked on a full terminal could not reach its
// end.
std::optional<ExitStatus> PtySession::waitForExit(milliseconds timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  reap();
  while (!exitStatus_ && SteadyClock::now() < deadline) {
    receive(pollSlice);
    reap();
  }
  return exitStatus_;
}

testing::AssertionResult PtySession::textInColour(int row, int colour) const {
  bool anyText = false;
  for (int column = 1; column <= screen_.columns(); ++column) {
    const EmulatedCell here = screen_.cell(row, column);
    // A blank shows no foreground, so its colour is not checked. anyText keeps a row of blanks
    // from passing for want of anything to compare.
    if (here.text == " " || here.text.empty()) continue;
    anyText = true;
    if (here.foreground != colour) {
      return testing::AssertionFailure() << "row " << row << ", column " << column << " (\"" << here.text
                                         << "\") has the foreground " << here.foreground << ", not " << colour << "\n"
                                         << describe();
    }
  }
  if (!anyText) return testing::AssertionFailure() << "row " << row << " is empty\n" << describe();
  return testing::AssertionSuccess();
}

testing::AssertionResult PtySession::backgroundEverywhere(int colour) const {
  for (int row = 1; row <= screen_.rows(); ++row) {
    for (int column = 1; column <= screen_.columns(); ++column) {
      const int background = screen_.cell(row, column).background;
      if (background != colour) {
        return testing::AssertionFailure()
               << "row " << row << ", column " << column << " has the background " << background << ", not " << colour;
      }
    }
  }
  return testing::AssertionSuccess();
}

std::string PtySession::describe() const {
  std::ostringstream out;
  out << screen_.dump() << "    program: ";
  if (exitStatus_) {
    out << "ended, " << *exitStatus_;
  } else {
    out << "running";
  }
  constexpr size_t tailLength = 600;
  // Of 1000 bytes the last 600 are shown, from offset 400. The cut counts bytes and may fall
  // inside an escape sequence or a UTF-8 character.
  const size_t start = output_.size() > tailLength ? output_.size() - tailLength : 0;
  out << "\n    its output (" << output_.size() << " bytes";
  if (start > 0) out << ", the last " << tailLength;
  out << "):\n" << escaped(std::string_view(output_).substr(start)) << "\n";
  return out.str();
}

void PtySession::sendSignal(int signal) {
  // Brings exitStatus_ up to date, so that no signal goes to a process number that has been given
  // up and perhaps reused.
  reap();
  if (exitStatus_) {
    ADD_FAILURE() << "cannot send signal " << signal << ": the program has ended (" << *exitStatus_ << ")";
    return;
  }
  kill(pid_, signal);
}

void PtySession::signalForeground(int signal) {
  const pid_t foreground = tcgetpgrp(master_);  // the master side tells the group of its terminal
  // These values must not reach kill: negating 0 would signal the test's own process group, and
  // negating -1 would address process 1.
  if (foreground <= 0) {
    ADD_FAILURE() << "cannot signal the terminal's foreground: " << std::strerror(errno);
    return;
  }
  kill(-foreground, signal);
}

bool PtySession::stopped() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the command's name, which is in parentheses.
  const std::size_t nameEnd = line.rfind(')');
  // In "12 (sh) T" the parenthesis is at index 6 and the state at 8. The last parenthesis is
  // sought because the name may contain one itself. Once the process is gone the line is empty and
  // the result is false.
  return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'T';
}

// Output not yet taken in at this moment is drawn by the emulator at the new size.
void PtySession::resize(int rows, int columns) {
  screen_.resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

termios PtySession::currentModes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

testing::AssertionResult PtySession::modesUnchanged() const {
  const std::string differences = modeDifferences(initialModes_, currentModes());
  if (differences.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the terminal's modes differ from those at the start:\n" << differences;
}

// While output is held, a wait for something the program has yet to write runs into its timeout,
// so releaseOutput() must come first.
void PtySession::holdOutput() { tcflow(slave_, TCOOFF); }

void PtySession::releaseOutput() { tcflow(slave_, TCOON); }

// The number of the system call the process is in, first in its
// /proc/PID/syscall ("running" when it is in none).
bool PtySession::programBlockedInWrite() const {
  std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
  std::string number;
  syscall >> number;
  // A write to any descriptor matches, but other calls such as writev do not. If the file cannot
  // be read, the number is empty and the answer is false.
  return number == std::to_string(SYS_write);
}

int PtySession::unreadByteCount() const {
  // Stays 0 if the ioctl fails, which then looks like an empty input.
  int count = 0;
  ioctl(slave_, FIONREAD, &count);
  return count;
}

// In canonical mode a line without its end cannot be read, so the bytes are
// taken in a non-canonical mode that returns at once.
std::string PtySession::inputLeftForTheShell() const {
  const termios modes = currentModes();
  termios immediate = modes;
  immediate.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  immediate.c_cc[VMIN] = 0;
  immediate.c_cc[VTIME] = 0;
  // TCSANOW keeps the unread input; TCSAFLUSH would discard the very bytes wanted here.
  tcsetattr(slave_, TCSANOW, &immediate);
  std::string bytes;
  char buffer[256];
  // With VMIN and VTIME at 0 a read of an empty input returns 0 and ends the loop. The bytes are
  // consumed, so a second call does not return them again.
  for (ssize_t n; (n = read(slave_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  tcsetattr(slave_, TCSANOW, &modes);
  return bytes;
}

}  // namespace e2e
