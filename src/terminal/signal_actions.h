// The signal operations the terminal layer builds on, through the
// system-call table: a handler set so that no handler runs inside another
// and a call that a handler interrupted goes on, and signals blocked or
// let through. Async-signal-safe.
#pragma once

#include <signal.h>

#include <initializer_list>

namespace terminal {

// What a handler does to the call it interrupts: the call goes on, or it
// ends (EINTR, or part of a write done) so that the caller can look at what
// the handler noted.
enum class Interrupted { goesOn, ends };

// `handler` (or SIG_DFL, SIG_IGN) for `signal`, every signal blocked while
// it runs. The action replaced goes to `replaced` when given. False when
// the system refused it.
bool setHandler(int signal, void (*handler)(int), struct sigaction* replaced = nullptr,
                Interrupted interrupted = Interrupted::goesOn);

// The signal's action now.
struct sigaction currentAction(int signal);

// sigprocmask with `how` (SIG_BLOCK, SIG_UNBLOCK) for these signals.
void changeSignalMask(int how, std::initializer_list<int> signals);

}  // namespace terminal
