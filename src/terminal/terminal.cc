#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <utility>

#include "terminal/descriptor_writes.h"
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
  pid_t processGroup = 0;     // this process's, to tell whether it is in the foreground
  termios saved{};
  termios raw{};
};
TakenTerminal taken;
std::atomic<bool> terminalTaken{false};  // the saved modes must go back
// Given back for a stop and not taken again yet (continued in the
// background): the terminal is the shell's then, its keys and modes too.
std::atomic<bool> givenBackForAStop{false};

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
// are added at run time. SIGSTKFLT and SIGPWR are Linux's own.
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT};
constexpr int endingSignals[] = {SIGHUP,    SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1,
                                 SIGUSR2,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGSTKFLT
                                 SIGSTKFLT,
#endif
#ifdef SIGPWR
                                 SIGPWR,
#endif
                                 SIGIO};

// How long a wait goes at most before it looks for a stop that was sent.
constexpr int stopLookIntervalMs = 50;

// The signals that stop the process: a stop asked from outside (SIGTSTP)
// and the terminal's job control (SIGTTIN, SIGTTOU: a background job that
// reads its terminal, or writes to it or sets its modes under TOSTOP).
constexpr int stopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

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

// The leave bytes set for the frame on the terminal now; safe in a signal
// handler.
std::string_view currentLeaveBytes() {
  const int index = leaveIndex.load();
  return {leaveBytes[index], leaveLength[index]};
}

// From the signal handlers, which must not hang on a terminal that has
// stopped reading: the leave bytes as far as they go at once, then the
// saved modes without waiting for the output to drain (it was processed as
// it was written, so nothing of it changes). The keys left unread are
// dropped, so that they do not spill into the shell as stray escape
// sequences.
void giveBackAtOnce() {
  if (!terminalTaken.load() || givenBackForAStop.load()) return;
  writeWithoutWaiting(taken.outputFd, currentLeaveBytes());
  if (!taken.modesChanged) return;
  systemCalls().tcflush(taken.inputFd, TCIFLUSH);
  systemCalls().tcsetattr(taken.inputFd, TCSANOW, &taken.saved);
}

// At the end of the run: the leave bytes whole, then the saved modes once
// the output has drained (TCSAFLUSH), the unread keys dropped. The errno of
// modes that could not be set, or 0.
int giveBackWhenDrained() {
  if (!terminalTaken.load() || givenBackForAStop.load()) return 0;
  writeWhole(taken.outputFd, currentLeaveBytes());  // a terminal gone: the modes still go back
  if (!taken.modesChanged) return 0;
  while (systemCalls().tcsetattr(taken.inputFd, TCSAFLUSH, &taken.saved) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

void wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = systemCalls().write(wakeWrite, &byte, 1);  // a full pipe wakes as well
}

// False when the job was continued in the background (`bg`): the terminal
// then belongs to the shell's foreground job. True also for a terminal that
// is no one's controlling terminal.
bool inForeground(int fd) {
  const pid_t foreground = systemCalls().tcgetpgrp(fd);
  return foreground == -1 || foreground == taken.processGroup;
}

bool inBackground(int fd) { return !inForeground(fd); }

// Raw mode again after a stop, and the screen redrawn, once the program is
// in the foreground.
void takeAgain() {
  if (!terminalTaken.load() || !inForeground(taken.inputFd)) return;
  givenBackForAStop = false;
  if (taken.modesChanged) systemCalls().tcsetattr(taken.inputFd, TCSANOW, &taken.raw);
  redrawPending = true;
  wake();
}

// No handler runs inside another: each gives the terminal back or touches
// the state whole. A call that a handler interrupted goes on. The action
// replaced goes to `replaced` when given.
void setHandler(int signal, void (*handler)(int), struct sigaction* replaced = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, replaced);
}

void setSignalMask(int how, std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : signals) sigaddset(&set, signal);
  sigprocmask(how, &set, nullptr);
}

// From inside a handler: the signal again, now with its default action.
void raiseWithDefaultAction(int signal) {
  setHandler(signal, SIG_DFL);
  setSignalMask(SIG_UNBLOCK, {signal});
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

// A stop is never answered by a handler: the delivery would take the
// signal off the pending set, and the stop the handler then raised itself
// would wipe out a SIGCONT sent in between (sending a stop signal drops a
// pending SIGCONT), leaving the program stopped after the last continue.
// The stop signals stay blocked instead, with their default action: the
// system keeps one that is sent pending and drops it when a SIGCONT
// follows, so it alone knows which came last. The program looks at the
// pending set at each wait (every stopLookIntervalMs while it waits) and
// before each write; for a pending stop it gives the terminal back and
// unblocks the stop signals, and the system takes the stop then, or has
// dropped it already. Under qemu-user the emulator blocks on the host what
// its program blocks, and leaves a blocked stop with its default action to
// the host system, so the same holds there.
sigset_t heldStops;                        // the stop signals the parent did not set to be ignored
bool stopsHeld = false;                    // heldStops filled and blocked
std::atomic<bool> stopBeingTaken{false};   // the terminal given back for a stop
std::atomic<unsigned> continueCount{0};    // the SIGCONTs answered so far

static_assert(std::atomic<unsigned>::is_always_lock_free, "signal handlers need lock-free atomics");

void onContinue(int) {
  const int savedErrno = errno;
  ++continueCount;
  // During a stop, the terminal is taken again once the stop signals are
  // blocked again: one sent before that stops the program as it is.
  if (!stopBeingTaken.load()) takeAgain();
  errno = savedErrno;
}

void onEnd(int signal) {
  giveBackAtOnce();
  _exit(128 + signal);
}

void onEndingSignal(int signal) {
  giveBackAtOnce();
  raiseWithDefaultAction(signal);
}

bool stopIsHeld(int signal) { return stopsHeld && sigismember(&heldStops, signal) == 1; }

// The terminal given back, the stop taken by the system if it is still
// pending (a process group that no shell controls, orphaned, does not stop
// at all), and after it the terminal taken again. True when a SIGCONT came
// meanwhile.
bool takeStop() {
  const unsigned continuesBefore = continueCount.load();
  stopBeingTaken = true;
  giveBackAtOnce();
  givenBackForAStop = true;
  sigprocmask(SIG_UNBLOCK, &heldStops, nullptr);  // stopped here until continued
  sigprocmask(SIG_BLOCK, &heldStops, nullptr);
  stopBeingTaken = false;
  takeAgain();
  return continueCount.load() != continuesBefore;
}

void takePendingStop() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return;
  for (int signal : stopSignals) {
    if (stopIsHeld(signal) && sigismember(&pending, signal) == 1) {
      takeStop();
      return;
    }
  }
}

// What the terminal's job control does to a background job that it stops
// (a stop signal that the job blocks is never sent: the read fails with EIO
// instead, and the write goes through), done here: the signal sent, then
// the stop taken as any other. A shell brings a job to the foreground
// before it continues it, so a SIGCONT that came between the refused call
// and the signal sent here finds the program in the foreground: the stop is
// dropped then, as that SIGCONT would have dropped the terminal's own. True
// when the call may be made again; false when the program did not stop, in
// an orphaned process group.
bool stopAsTheTerminalWould(int signal, bool (*refused)(int fd), int fd) {
  raise(signal);
  if (!refused(fd)) {
    setHandler(signal, SIG_IGN);  // drops the pending stop
    setHandler(signal, SIG_DFL);
    return true;
  }
  return takeStop();
}

// A signal that the parent set to be ignored (nohup, a background job)
// stays ignored. One call sets the handler and reads the action it
// replaces, and a second puts that back only where it was SIG_IGN: a system
// call saved for every signal that was not ignored. The caller holds every
// signal meanwhile, so that one arriving between the two calls stays
// pending and is discarded as SIG_IGN comes back.
void setHandlerUnlessIgnored(int signal, void (*handler)(int)) {
  struct sigaction replaced {};
  setHandler(signal, handler, &replaced);
  if (replaced.sa_handler == SIG_IGN) sigaction(signal, &replaced, nullptr);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Every signal held while the handlers go in (see setHandlerUnlessIgnored).
  sigset_t every, heldBefore;
  sigfillset(&every);
  sigprocmask(SIG_BLOCK, &every, &heldBefore);
  setHandlerUnlessIgnored(SIGINT, onBreak);
  setHandler(SIGWINCH, onResize);
  setHandler(SIGCONT, onContinue);
  setHandlerUnlessIgnored(SIGTERM, onEnd);
  for (int signal : faultSignals) setHandler(signal, onEndingSignal);
  for (int signal : endingSignals) setHandlerUnlessIgnored(signal, onEndingSignal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) setHandlerUnlessIgnored(signal, onEndingSignal);
  sigprocmask(SIG_SETMASK, &heldBefore, nullptr);
}

void holdStopSignals() {
  if (stopsHeld) return;
  sigemptyset(&heldStops);
  for (int signal : stopSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    setHandler(signal, SIG_DFL);
    sigaddset(&heldStops, signal);
  }
  sigprocmask(SIG_BLOCK, &heldStops, nullptr);
  stopsHeld = true;
}

// Under TOSTOP a background job that writes to its terminal is stopped.
bool stoppedForWriting(int fd) {
  termios modes{};
  return !inForeground(fd) && systemCalls().tcgetattr(fd, &modes) == 0 && (modes.c_lflag & TOSTOP) != 0;
}

void makeWakePipe() {
  if (wakeRead >= 0) return;
  int fds[2];
  if (systemCalls().pipe(fds) != 0) return;  // waits then wake on input and timeouts only
  for (int fd : fds) {
    systemCalls().setStatusFlags(fd, systemCalls().statusFlags(fd) | O_NONBLOCK);
    systemCalls().setDescriptorFlags(fd, FD_CLOEXEC);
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
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsTerminal_(systemCalls().isatty(inputFd) == 1),
      outputIsTerminal_(systemCalls().isatty(outputFd) == 1) {
  makeWakePipe();
}

Terminal::~Terminal() { restore(); }

bool Terminal::enter(KeyboardMode mode) {
  if (terminalTaken.load()) return true;
  taken.inputFd = inputFd_;
  taken.outputFd = outputFd_;
  taken.modesChanged = inputIsTerminal_ && mode == KeyboardMode::keys;
  taken.processGroup = getpgrp();
  if (taken.modesChanged) {
    if (systemCalls().tcgetattr(inputFd_, &taken.saved) != 0) return false;
    taken.raw = rawModeOf(taken.saved, !outputIsTerminal_);
    // TCSADRAIN keeps the keys typed before the start: they are type-ahead.
    if (systemCalls().tcsetattr(inputFd_, TCSADRAIN, &taken.raw) != 0) return false;
    typedBeforeStart_ = typeAheadOfCookedInput(taken.saved);
  }
  givenBackForAStop = false;
  terminalTaken = true;
  installHandlers();
  if (inputIsTerminal_ || outputIsTerminal_) holdStopSignals();
  return true;
}

void Terminal::restore() {
  if (const int error = giveBackWhenDrained()) restoreError_ = error;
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
  takePendingStop();
  while (outputIsTerminal_ && stopIsHeld(SIGTTOU) && stoppedForWriting(outputFd_)) {
    if (!stopAsTheTerminalWould(SIGTTOU, stoppedForWriting, outputFd_)) break;  // orphaned: the write goes through
  }
  if (const int error = writeWhole(outputFd_, bytes)) throw StreamError{StandardStream::output, error};
}

TerminalSize Terminal::size() const {
  winsize window{};
  if (systemCalls().windowSize(outputFd_, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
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
    takePendingStop();
    if (!typedBeforeStart_.empty()) return true;
    const int slice = timeoutMs < 0 ? stopLookIntervalMs : std::min(timeoutMs, stopLookIntervalMs);
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    const int ready = systemCalls().poll(fds, 2, slice);
    if (ready < 0) return false;  // a signal came in
    if (ready == 0) {
      if (timeoutMs >= 0 && (timeoutMs -= slice) <= 0) return false;
      continue;
    }
    if (fds[1].revents & POLLIN) drainWakePipe();
    // An input that hung up or is invalid is read: the read tells its end or
    // its error.
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
}

std::optional<std::string> Terminal::readInput() {
  if (!typedBeforeStart_.empty()) return std::exchange(typedBeforeStart_, {});
  char buffer[4096];
  const ssize_t count = systemCalls().read(inputFd_, buffer, sizeof buffer);
  if (count > 0) return std::string(buffer, static_cast<std::size_t>(count));
  if (count == 0) return std::nullopt;
  const int error = errno;
  if (error == EAGAIN || error == EINTR) return std::string();  // back to the wait
  // A background job's read: the keys belong to the foreground job.
  if (error == EIO && stopIsHeld(SIGTTIN) && inBackground(inputFd_) &&
      stopAsTheTerminalWould(SIGTTIN, inBackground, inputFd_)) {
    return std::string();
  }
  throw StreamError{StandardStream::input, error};
}

void Terminal::discardInput() {
  typedBeforeStart_.clear();
  if (inputIsTerminal_) systemCalls().tcflush(inputFd_, TCIFLUSH);
}

void giveTerminalBackAtOnce() { giveBackAtOnce(); }

bool Terminal::takeBreak() { return breakPending.exchange(false); }

bool Terminal::takeRedraw() { return redrawPending.exchange(false); }

}  // namespace terminal
