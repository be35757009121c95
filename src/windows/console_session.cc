#include "windows/console_session.h"

#include <atomic>

#include "windows/console_calls.h"
#include "windows/standard_streams.h"

namespace windows {

namespace {

// What the control handler uses: set before it is installed, or read
// through the atomic flag.
struct HeldConsole {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  bool inputModeSet = false;
  bool outputModeSet = false;
  DWORD inputMode = 0;   // as found
  DWORD outputMode = 0;  // as found
  bool cursorSaved = false;
  CONSOLE_CURSOR_INFO cursor{};  // as found
  HANDLE wake = nullptr;
};
HeldConsole held;
std::atomic<bool> consoleHeld{false};
std::atomic<bool> breakPending{false};

// Keys, not lines: every key an input event, Ctrl+C among them (the line
// editor's break), window-size changes as events, no mouse, no terminal
// sequences for the keys.
DWORD keysModeOf(DWORD mode) {
  mode &= ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                              ENABLE_VIRTUAL_TERMINAL_INPUT);
  return mode | ENABLE_WINDOW_INPUT;
}

// The program scrolls the console with line feeds and rings its bell.
DWORD outputModeOf(DWORD mode) { return mode | ENABLE_PROCESSED_OUTPUT; }

// The modes and the cursor as found; the error of the first call that
// failed, or 0.
DWORD giveBack() {
  if (!consoleHeld.exchange(false)) return 0;
  DWORD error = 0;
  auto note = [&](BOOL done) {
    if (!done && error == 0) error = consoleCalls().getLastError();
  };
  if (held.inputModeSet) note(consoleCalls().setConsoleMode(held.input, held.inputMode));
  if (held.outputModeSet) note(consoleCalls().setConsoleMode(held.output, held.outputMode));
  if (held.cursorSaved) consoleCalls().setConsoleCursorInfo(held.output, &held.cursor);
  return error;
}

BOOL WINAPI onControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakPending = true;
      consoleCalls().setEvent(held.wake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
      giveBack();
      consoleCalls().endProcess(closeEventStatus);
      return TRUE;
    case CTRL_SHUTDOWN_EVENT:
      giveBack();
      consoleCalls().endProcess(shutdownEventStatus);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

ConsoleSession::ConsoleSession(HANDLE input, HANDLE output)
    : input_(input),
      output_(output),
      inputIsConsole_(isConsole(input)),
      outputIsConsole_(isConsole(output)),
      wake_(consoleCalls().createEvent(nullptr, FALSE, FALSE, nullptr)) {}

ConsoleSession::~ConsoleSession() {
  restore();
  if (wake_ != nullptr) consoleCalls().closeHandle(wake_);
}

bool ConsoleSession::enter() {
  if (consoleHeld.load()) return true;
  held.input = input_;
  held.output = output_;
  held.wake = wake_;
  held.inputModeSet = inputIsConsole_ && consoleCalls().getConsoleMode(input_, &held.inputMode);
  held.outputModeSet = outputIsConsole_ && consoleCalls().getConsoleMode(output_, &held.outputMode);
  if (inputIsConsole_ != held.inputModeSet || outputIsConsole_ != held.outputModeSet) return false;
  held.cursorSaved = outputIsConsole_ && consoleCalls().getConsoleCursorInfo(output_, &held.cursor);
  if (held.inputModeSet && !consoleCalls().setConsoleMode(input_, keysModeOf(held.inputMode))) return false;
  if (held.outputModeSet && !consoleCalls().setConsoleMode(output_, outputModeOf(held.outputMode))) {
    consoleCalls().setConsoleMode(input_, held.inputMode);
    return false;
  }
  breakPending = false;
  consoleHeld = true;
  consoleCalls().setConsoleCtrlHandler(onControlEvent, TRUE);
  return true;
}

void ConsoleSession::restore() {
  const bool wasHeld = consoleHeld.load();
  if (const DWORD error = giveBack()) restoreError_ = error;
  if (wasHeld) consoleCalls().setConsoleCtrlHandler(onControlEvent, FALSE);
}

bool ConsoleSession::takeBreak() { return breakPending.exchange(false); }

void giveConsoleBackAtOnce() { giveBack(); }

}  // namespace windows
