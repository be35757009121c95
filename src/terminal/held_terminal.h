// HeldTerminal: what the signal handlers share with the program about its
// terminal: the descriptors, the modes found and the raw ones that stand
// for them while the program holds the terminal, the leave bytes, the
// arrivals a handler notes (a break, a redraw asked) and the self-pipe
// through which it wakes a wait. Everything a handler reads is set before
// the handlers go in, or is an atomic; every call it makes is
// async-signal-safe and goes through the system-call table.
#pragma once

#include <termios.h>

#include <atomic>
#include <cstddef>
#include <string_view>

namespace terminal {

class HeldTerminal {
 public:
  // The terminal on these descriptors; opens the self-pipe.
  HeldTerminal(int inputFd, int outputFd);
  ~HeldTerminal();
  HeldTerminal(const HeldTerminal&) = delete;
  HeldTerminal& operator=(const HeldTerminal&) = delete;

  int inputFd() const { return inputFd_; }
  int outputFd() const { return outputFd_; }

  // The keys are read in raw mode: `found` goes back when the terminal is
  // given back, `raw` when it is held again after a stop.
  void keepModes(const termios& found, const termios& raw);
  bool modesChanged() const { return modesChanged_; }

  // The bytes that leave the screen tidy when a signal stops or ends the
  // program (cursor shown, colours reset, ...); at most 63 bytes. Written in
  // the unused half of a double buffer, then switched to, so that a handler
  // always sees a whole text.
  void setLeaveBytes(std::string_view bytes);

  // The terminal given back for a signal, which must not hang on a
  // terminal that has stopped reading: the leave bytes as far as they go at
  // once, then the found modes without waiting for the output to drain (it
  // was processed as it was written, so nothing of it changes). The keys
  // left unread are dropped, so that they do not spill into the shell as
  // stray escape sequences.
  void giveBackAtOnce() const;
  // The terminal given back at the end of the run: the leave bytes whole,
  // then the found modes once the output has drained (TCSAFLUSH), the unread
  // keys dropped; a drain that signals interrupt again and again is given
  // up after a few tries for the modes at once (TCSANOW). The errno of
  // modes that could not be set, or 0.
  int giveBackWhenDrained() const;
  // Raw mode again after a stop.
  void holdAgain() const;

  // A handler notes a SIGINT, or asks for a redraw (SIGWINCH, SIGCONT), and
  // wakes the wait; the program takes each note once.
  void noteBreak();
  void askRedraw();
  bool breakArrived() { return breakNoted_.exchange(false); }
  // Set at the first break noted, and kept.
  const std::atomic<bool>& breakCame() const { return breakCame_; }
  bool redrawAsked() { return redrawAsked_.exchange(false); }

  // The read end of the self-pipe, -1 when it could not be made (waits
  // then wake on input and timeouts only), and its bytes read away.
  int wakeFd() const { return wakeRead_; }
  void drainWakes() const;

 private:
  std::string_view leaveBytes() const;
  void wake() const;

  static constexpr std::size_t leaveCapacity = 64;

  const int inputFd_;
  const int outputFd_;
  bool modesChanged_ = false;  // raw mode set on the input terminal
  termios found_{};
  termios raw_{};
  char leaveBytes_[2][leaveCapacity] = {};
  std::size_t leaveLength_[2] = {0, 0};
  std::atomic<int> leaveIndex_{0};
  std::atomic<bool> breakNoted_{false};
  std::atomic<bool> breakCame_{false};
  std::atomic<bool> redrawAsked_{false};
  int wakeRead_ = -1;
  int wakeWrite_ = -1;

  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
                "signal handlers need lock-free atomics");
};

}  // namespace terminal
