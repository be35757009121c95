// ConsoleSession: the one place where the program holds the Windows
// console for its run. It tells whether standard input and output are
// consoles; sets the input's modes for keys (no line editing, no echo,
// Ctrl+C a key, window-size events) and makes sure the output processes
// the program's own line feeds; and gives both back exactly as found, with
// the cursor's size and visibility, at every ending. It answers the
// console's control events: Ctrl+Break, and a Ctrl+C that arrives as a
// signal (another process's, or a console whose input is not the
// program's), are the PC's break; the close, log-off and shutdown events
// give the console back and end the process at once, as a signal ends a
// POSIX one: the close and the log-off with 129 (SIGHUP), the shutdown with
// 143 (SIGTERM). Each break sets the wake event, which ends the key
// sources' waits.
//
// The code page is not changed: the screen's cells and every message go
// to the console as its own characters (UTF-16), and a redirected stream
// gets the bytes of code page 437 whatever the console's code page.
//
// One ConsoleSession exists at a time: the control handler, which the
// system runs on a thread of its own, shares its state.
#pragma once

#include <windows.h>

namespace windows {

// Exit statuses of the control events that end the program.
inline constexpr int closeEventStatus = 129;
inline constexpr int shutdownEventStatus = 143;

class ConsoleSession {
 public:
  // The console on these standard handles, where they are consoles.
  // Changes nothing until enter().
  ConsoleSession(HANDLE input, HANDLE output);
  ~ConsoleSession();  // restore()
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  HANDLE input() const { return input_; }
  HANDLE output() const { return output_; }
  bool inputIsConsole() const { return inputIsConsole_; }
  bool outputIsConsole() const { return outputIsConsole_; }

  // Installs the control handler and sets the consoles' modes. False when
  // they cannot be read or set (nothing is changed then).
  bool enter();

  // Gives the modes and the cursor back as found and removes the handler.
  // Safe to call more than once.
  void restore();

  // The error of a restore that could not set the saved modes, or 0.
  DWORD restoreError() const { return restoreError_; }

  // True when a break arrived since the last call.
  bool takeBreak();

  // Set (and reset by the wait it ends) at each break.
  HANDLE wakeEvent() const { return wake_; }

 private:
  HANDLE input_;
  HANDLE output_;
  bool inputIsConsole_;
  bool outputIsConsole_;
  HANDLE wake_;
  DWORD restoreError_ = 0;
};

// For an end that cannot wait or unwind (memory gone): the console given
// back as the close event gives it back.
void giveConsoleBackAtOnce();

}  // namespace windows
