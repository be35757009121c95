// Terminal: the one place where the program meets its terminal. It tells
// whether standard input and output are terminals, holds the input
// terminal in raw mode for the whole run (or leaves it reading lines as
// found) and gives its modes back exactly as found (also when a signal
// stops or ends the program: signal_handlers.h, job_control.h), writes
// whole frames, reports the size, and waits for input in a way that
// signals wake up. A stop sent meanwhile is taken at the next wait (which
// wakes up for it on Linux, and looks for one every 50 ms elsewhere) or
// write.
//
// A read error on the input and a write error on the output throw
// StreamError; the end of the input is not an error.
//
// One Terminal exists at a time: the signal handlers answer for the last
// one entered.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "terminal/held_terminal.h"
#include "terminal/job_control.h"
#include "terminal/terminal_size.h"

namespace terminal {

// How the keyboard is read: key by key in raw mode, for the line editor;
// or line by line with the terminal's own editing and echo, its modes left
// as they were found.
enum class KeyboardMode { keys, lines };

class Terminal {
 public:
  // The terminal on these descriptors, if they are terminals. Changes
  // nothing until enter().
  explicit Terminal(int inputFd = 0, int outputFd = 1);
  ~Terminal();  // restore(); the signals no longer answered for it
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool inputIsTerminal() const { return inputIsTerminal_; }
  bool outputIsTerminal() const { return outputIsTerminal_; }

  // Installs the signal handlers and, with KeyboardMode::keys, puts the
  // input terminal, when there is one, in raw mode: no echo, no line
  // editing, no signal keys, no flow control, no CR/NL translation, 8-bit
  // characters, reads of one byte or more; its output processing is
  // switched off only when the output goes to a terminal. False when its
  // modes cannot be read or set (nothing is changed then).
  bool enter(KeyboardMode mode = KeyboardMode::keys);

  // Writes the leave bytes still set (a run that did not finish its
  // display) and gives the terminal its saved modes back once the output
  // has drained. Safe to call more than once.
  void restore();

  // The errno of a restore that could not set the saved modes, or 0.
  int restoreError() const { return restoreError_; }

  // The bytes that a signal that stops or ends the program writes before the
  // modes go back (cursor shown, colours reset, ...). Kept up to date by the
  // screen after each frame; at most 63 bytes.
  void setLeaveBytes(std::string_view bytes) { held_.setLeaveBytes(bytes); }

  // Writes all of `bytes` to the output, waiting while a non-blocking
  // output takes nothing; a write error throws StreamError. A stop sent
  // before is taken first. Once a SIGINT has come, an output that takes
  // nothing for a second ends the run with the break's status (throws
  // console::ProgramExit), the terminal given back at once.
  void write(std::string_view bytes);

  // The output terminal's size; 24 × 80 when it cannot be told.
  TerminalSize size() const;

  // Sleeps until the input can be read, a handled signal arrives, or
  // `timeoutMs` milliseconds pass (-1: no limit, 0: just look), taking a
  // stop sent meanwhile. True when the input can be read now.
  bool waitForInput(int timeoutMs);

  // The bytes the input holds now, after waitForInput said it can be read:
  // nothing when the input has ended, an empty text when no byte was there
  // after all or a signal interrupted the read (a stop: the keys may have
  // gone to the shell meanwhile). A read error throws StreamError.
  std::optional<std::string> readInput();

  // Drops what was typed and not read yet.
  void discardInput();

  // How often the terminal was given back for a stop so far.
  unsigned stops() const { return jobs_.stops(); }

  // True when a SIGINT arrived since the last call.
  bool breakArrived() { return held_.breakArrived(); }
  // True when a redraw was asked (SIGWINCH, or SIGCONT in the foreground)
  // since the last call.
  bool redrawAsked() { return held_.redrawAsked(); }

 private:
  std::string typeAheadOfCookedInput(const termios& cooked);

  HeldTerminal held_;
  JobControl jobs_{held_};
  std::string typedBeforeStart_;  // read at enter(), handed out first
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  int restoreError_ = 0;
};

}  // namespace terminal
