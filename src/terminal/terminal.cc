#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <utility>

#include "terminal/standard_streams.h"
#include "terminal/system_calls.h"

namespace terminal {

namespace {

// What the signal handlers use. Everything is set before the handlers are
// installed, or changed with atomics that the handlers read.
struct TakenTerminal {
  int inputFd = -1;
  int outputFd = -1;
  bool modesChanged = false;  // raw mode set on the input terminal
  termios saved{};
  termios raw{};
};
TakenTerminal taken;
std::atomic<bool> terminalTaken{false};  // the saved modes must go back

std::atomic<bool> breakPending{false};
std::atomic<bool> redrawPending{false};

// The bytes that leave the screen tidy; written in the unused half, then
// switched to, so a handler always sees a whole text.
constexpr std::size_t leaveCapacity = 64;
char leaveBytes[2][leaveCapacity];
std::size_t leaveLength[2] = {0, 0};
std::atomic<int> leaveIndex{0};

// The self-pipe: a handler writes a byte so that a wait in poll wakes up.
int wakeRead = -1;
int wakeWrite = -1;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "signal handlers need lock-free atomics");

// The signals whose default action ends the process, besides SIGINT (the
// Ctrl+Break) and SIGTERM (exit status 143): their handler gives the
// terminal back and ends the process with the signal's default action, so
// the shell sees 128 + its number. Faults come from the program itself and
// are answered even when the parent set them to be ignored; the others of a
// parent that ignores them (nohup, a script ignoring SIGPIPE) stay ignored.
// The real-time signals SIGRTMIN..SIGRTMAX, which also end the process,
// are added at run time.
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};
constexpr int endingSignals[] = {SIGHUP,  SIGQUIT, SIGPIPE, SIGALRM,   SIGUSR1, SIGUSR2, SIGVTALRM,
                                 SIGPROF, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGIO,   SIGPWR};

// A stop asked from outside (SIGTSTP) is never taken by a handler: the
// signal stays blocked and pending, watched through this descriptor, until
// a wait for input sees it; the terminal is given back, and only then is it
// unblocked, so that its default action stops the process. A SIGCONT sent
// at any moment after the SIGTSTP makes the system discard the pending
// stop, so the process is never left stopped after the last SIGCONT.
int stopRequests = -1;

// Async-signal-safe: write and poll only. The errno of a write that failed
// for good, or 0.
int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = systemCalls().write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      systemCalls().poll(&out, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      return written == 0 ? EIO : errno;
    }
  }
  return 0;
}

termios rawModeOf(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the renderer writes CR LF itself
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// Async-signal-safe: the leave bytes, then the saved modes. TCSAFLUSH:
// output drained first; keys left unread do not spill into the shell as
// stray escape sequences.
void giveBack() {
  if (!terminalTaken.load()) return;
  const int index = leaveIndex.load();
  writeAll(taken.outputFd, leaveBytes[index], leaveLength[index]);  // a terminal gone: nothing more to do
  if (taken.modesChanged) systemCalls().tcsetattr(taken.inputFd, TCSAFLUSH, &taken.saved);
}

void takeAgain() {
  if (terminalTaken.load() && taken.modesChanged) systemCalls().tcsetattr(taken.inputFd, TCSADRAIN, &taken.raw);
}

void wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = systemCalls().write(wakeWrite, &byte, 1);  // a full pipe wakes as well
}

// No handler runs inside another: each gives the terminal back or touches
// the state whole.
void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// From inside a handler: the signal again, now with its default action.
void raiseWithDefaultAction(int signal) {
  setHandler(signal, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
}

void onBreak(int) {
  const int savedErrno = errno;
  breakPending = true;
  wake();
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  redrawPending = true;
  wake();
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  takeAgain();
  redrawPending = true;
  wake();
  errno = savedErrno;
}

void onEnd(int signal) {
  giveBack();
  _exit(128 + signal);
}

void onEndingSignal(int signal) {
  giveBack();
  raiseWithDefaultAction(signal);
}

void setSignalMask(int how, std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : signals) sigaddset(&set, signal);
  sigprocmask(how, &set, nullptr);
}

// With SIGCONT blocked, its handler does not run while the terminal is
// given back; the continue itself still takes effect when it is sent.
void stopAsAsked() {
  setSignalMask(SIG_BLOCK, {SIGCONT});
  giveBack();
  setSignalMask(SIG_UNBLOCK, {SIGTSTP});  // stops here, unless a SIGCONT came since
  setSignalMask(SIG_BLOCK, {SIGTSTP});
  // Running again, also when the stop was discarded (an orphaned process
  // group does not stop): the terminal is ours once more.
  takeAgain();
  redrawPending = true;
  setSignalMask(SIG_UNBLOCK, {SIGCONT});
}

bool stopRequested() {
  if (stopRequests < 0) return false;
  pollfd request{stopRequests, POLLIN, 0};
  return systemCalls().poll(&request, 1, 0) > 0;
}

// Blocks SIGTSTP and watches it, unless the parent set it to be ignored.
void watchStopRequests() {
  struct sigaction current {};
  sigaction(SIGTSTP, nullptr, &current);
  if (current.sa_handler == SIG_IGN || stopRequests >= 0) return;
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  stopRequests = signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);
  if (stopRequests < 0) sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops then keep the terminal's modes
}

// A signal that the parent set to be ignored (nohup, a background job)
// stays ignored.
void setHandlerUnlessIgnored(int signal, void (*handler)(int)) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  if (current.sa_handler != SIG_IGN) setHandler(signal, handler);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  setHandlerUnlessIgnored(SIGINT, onBreak);
  setHandler(SIGWINCH, onResize);
  setHandler(SIGCONT, onContinue);
  setHandlerUnlessIgnored(SIGTERM, onEnd);
  for (int signal : faultSignals) setHandler(signal, onEndingSignal);
  for (int signal : endingSignals) setHandlerUnlessIgnored(signal, onEndingSignal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) setHandlerUnlessIgnored(signal, onEndingSignal);
}

void makeWakePipe() {
  if (wakeRead >= 0) return;
  int fds[2];
  if (pipe(fds) != 0) return;  // waits then wake on input and timeouts only
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  wakeRead = fds[0];
  wakeWrite = fds[1];
}

void drainWakePipe() {
  char bytes[64];
  while (systemCalls().read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

Terminal::Terminal(int inputFd, int outputFd)
    : inputFd_(inputFd), outputFd_(outputFd), inputIsTerminal_(isatty(inputFd) == 1), outputIsTerminal_(isatty(outputFd) == 1) {
  makeWakePipe();
}

Terminal::~Terminal() { restore(); }

bool Terminal::enter(KeyboardMode mode) {
  if (terminalTaken.load()) return true;
  taken.inputFd = inputFd_;
  taken.outputFd = outputFd_;
  taken.modesChanged = inputIsTerminal_ && mode == KeyboardMode::keys;
  if (taken.modesChanged) {
    if (systemCalls().tcgetattr(inputFd_, &taken.saved) != 0) return false;
    taken.raw = rawModeOf(taken.saved);
    // TCSADRAIN keeps the keys typed before the start: they are type-ahead.
    if (systemCalls().tcsetattr(inputFd_, TCSADRAIN, &taken.raw) != 0) return false;
    typedBeforeStart_ = typeAheadOfCookedInput(taken.saved);
  }
  terminalTaken = true;
  installHandlers();
  if (inputIsTerminal_ || outputIsTerminal_) watchStopRequests();
  return true;
}

void Terminal::restore() {
  giveBack();
  terminalTaken = false;
  setLeaveBytes({});
}

void Terminal::setLeaveBytes(std::string_view bytes) {
  const int next = 1 - leaveIndex.load();
  const std::size_t size = std::min(bytes.size(), leaveCapacity - 1);
  std::copy_n(bytes.data(), size, leaveBytes[next]);
  leaveLength[next] = size;
  leaveIndex = next;
}

void Terminal::write(std::string_view bytes) {
  if (const int error = writeAll(outputFd_, bytes.data(), bytes.size())) throw StreamError{StandardStream::output, error};
}

TerminalSize Terminal::size() const {
  winsize window{};
  if (ioctl(outputFd_, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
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
  if (!typedBeforeStart_.empty()) return true;
  if (stopRequested()) stopAsAsked();
  pollfd fds[3] = {{inputFd_, POLLIN, 0}, {wakeRead, POLLIN, 0}, {stopRequests, POLLIN, 0}};
  if (systemCalls().poll(fds, 3, timeoutMs) <= 0) return false;  // timeout, or a signal came in
  if (fds[1].revents & POLLIN) drainWakePipe();
  if (fds[2].revents & POLLIN) stopAsAsked();
  // An input that hung up or is invalid is read: the read tells its end or
  // its error.
  return (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::optional<std::string> Terminal::readInput() {
  if (!typedBeforeStart_.empty()) return std::exchange(typedBeforeStart_, {});
  char buffer[4096];
  for (;;) {
    const ssize_t count = systemCalls().read(inputFd_, buffer, sizeof buffer);
    if (count > 0) return std::string(buffer, static_cast<std::size_t>(count));
    if (count == 0) return std::nullopt;
    if (errno == EAGAIN) return std::string();
    if (errno != EINTR) throw StreamError{StandardStream::input, errno};
  }
}

void Terminal::discardInput() {
  typedBeforeStart_.clear();
  if (inputIsTerminal_) tcflush(inputFd_, TCIFLUSH);
}

bool Terminal::takeBreak() { return breakPending.exchange(false); }

bool Terminal::takeRedraw() { return redrawPending.exchange(false); }

}  // namespace terminal
