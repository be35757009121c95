// JobControl: the program's part in the shell's job control. While the
// program holds its terminal, a stop (SIGTSTP from outside, SIGTTIN or
// SIGTTOU from the terminal for a background job) gives the terminal back
// before the program stops, and the continue (SIGCONT) holds it again and
// asks for a redraw, or leaves it to the shell when the program was
// continued in the background. Signals that the parent set to be ignored
// stay ignored.
//
// A stop is never answered by a handler: the delivery would take the
// signal off the pending set, and the stop the handler then raised itself
// would wipe out a SIGCONT sent in between (sending a stop signal drops a
// pending SIGCONT), leaving the program stopped after the last continue.
// The stop signals stay blocked instead, with their default action: the
// system keeps one that is sent pending and drops it when a SIGCONT
// follows, so it alone knows which came last. The program looks at the
// pending set at each wait and before each write (stopIfSent()); for a
// pending stop it gives the terminal back and unblocks the stop signals,
// and the system takes the stop then, or has dropped it already. Under
// qemu-user the emulator blocks on the host what its program blocks, and
// leaves a blocked stop with its default action to the host system, so the
// same holds there. A blocked stop signal is never sent for a background
// job's read or write: the read fails with EIO and the write goes through;
// the program then sends itself the stop the terminal would have sent.
//
// Where the system can tell (Linux's signalfd), a descriptor that polls
// readable while a held stop is pending wakes a wait at the stop, and
// nothing is looked at while nothing happens.
//
// The states, and every transition (events in the main flow but for the
// two handlers, SIGCONT and an ending signal):
//
//   state       event                            action                               next
//   ----------  -------------------------------  -----------------------------------  --------------------------
//   free        hold()                           (raw mode set by the caller)         held
//   held        release()                        leave bytes whole, found modes once  free
//                                                the output has drained
//   background  release()                        nothing: the terminal is the shell's free
//   held        a stop pending at a wait or a    leave bytes, found modes at once     givingBack
//               write (stopIfSent)
//   givingBack  (given back)                     the stop signals let through: the    stopped
//                                                system stops the program here
//   background  a stop pending                   nothing to give back                 stopped
//   stopped     SIGCONT                          counted; held again below            stopped
//   stopped     the stop signals blocked again   in the foreground: raw mode again,   held, or
//               (continued; or not stopped: a    a redraw                             background
//               SIGCONT came first, or the
//               group is orphaned)
//   free        a stop pending                   the stop signals let through         free
//   held        SIGCONT (a continue before the   raw mode again, a redraw             held
//               stop drops the stop)
//   background  SIGCONT, in the foreground       raw mode again, a redraw             held
//   background  SIGCONT, still in the            nothing                              background
//               background
//   held,       a read refused (EIO) in the      SIGTTIN sent; in the foreground by   held, or as for
//   background  background                       now: dropped, the read made again;   a pending stop
//                                                else a pending stop, and the read
//                                                made again after the continue; in
//                                                an orphaned group the error stands
//   held,       a write refused under TOSTOP in  SIGTTOU sent, as for a read; in an   held, or as for
//   background  the background                   orphaned group the write goes        a pending stop
//                                                through
//   held,       an ending signal                 leave bytes, found modes at once     (the program ends)
//   givingBack
//   others      an ending signal                 nothing to give back                 (the program ends)
//
// A stop signal that the parent set to be ignored is not held: the system
// drops it when it is sent, and none of these transitions happens.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>

#include "terminal/held_terminal.h"

namespace terminal {

class JobControl {
 public:
  enum class State : std::uint8_t {
    free,        // the terminal as found: before hold(), after release()
    held,        // the program's: raw mode where the keys are read
    givingBack,  // being given back for a stop
    stopped,     // given back, the stop signals let through: the system stops the program
    background,  // continued in the background after a stop: the terminal is the shell's
  };

  explicit JobControl(HeldTerminal& terminal) : terminal_(terminal) {}
  ~JobControl();
  JobControl(const JobControl&) = delete;
  JobControl& operator=(const JobControl&) = delete;

  State state() const { return state_.load(); }
  // How often the terminal was given back for a stop so far: what it shows
  // since is the shell's doing too.
  unsigned stops() const { return stops_; }
  HeldTerminal& terminal() { return terminal_; }

  // The terminal is the program's now.
  void hold();
  // The stop signals the parent did not set to be ignored held blocked from
  // now on (a program with a terminal at either end). False when their
  // default action could not be set.
  bool holdStopSignals();
  // The terminal given back at the end of the run, if it is the program's:
  // the errno of modes that could not be set, or 0.
  int release();
  // The same for a terminal that has stopped reading: given back at once.
  void releaseAtOnce();

  // A stop sent meanwhile stops the program now.
  void stopIfSent();
  // A descriptor that polls readable while a held stop signal is pending,
  // for a wait to wake up at a stop instead of looking for one every so
  // often; -1 where there is none (not Linux, or before holdStopSignals()).
  int stopSentFd() const { return stopSentFd_; }
  // Before a write to the output terminal `fd`: under TOSTOP, in the
  // background, the program stops as the terminal would stop it, until it
  // is in the foreground; in an orphaned group the write goes through.
  void stopWhileWritingIsRefused(int fd);
  // After a read of the input terminal `fd` failed with EIO: true when it
  // was refused in the background and the program stopped for it and was
  // continued (the read can be made again); false for a read error.
  bool stoppedForRefusedRead(int fd);

  // The signal handlers: SIGCONT, and an end that gives the terminal back
  // at once where it is the program's.
  void continued();
  void giveBackAtOnce() const;

 private:
  bool inForeground(int fd) const;
  bool refusesReading(int fd) const;
  bool refusesWriting(int fd) const;
  bool stopIsHeld(int signal) const;
  void holdAgain();
  bool stop();
  bool stopAsTheTerminalWould(int signal, bool (JobControl::*refused)(int) const, int fd);

  HeldTerminal& terminal_;
  pid_t processGroup_ = 0;  // this process's, to tell whether it is in the foreground
  sigset_t heldStops_{};    // the stop signals the parent did not set to be ignored
  bool stopsHeld_ = false;  // heldStops_ filled and blocked
  int stopSentFd_ = -1;
  std::atomic<State> state_{State::free};
  std::atomic<unsigned> continues_{0};  // the SIGCONTs answered so far
  unsigned stops_ = 0;

  static_assert(std::atomic<State>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
                "signal handlers need lock-free atomics");
};

}  // namespace terminal
