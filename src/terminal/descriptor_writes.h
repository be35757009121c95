// The two ways the program writes to a descriptor. A whole write: every
// byte goes out, a call that was interrupted or wrote part is carried on,
// and a descriptor that another process set non-blocking (an event-loop
// parent's pipe, a terminal shared with a shell) is waited for until it
// takes bytes again, instead of taking its EAGAIN for an error. A write
// that never waits: for the signal handlers that end or stop the program,
// which must not hang on a terminal that has stopped reading; what the
// descriptor cannot take at once is dropped.
//
// Both are async-signal-safe: they call only the system-call table.
#pragma once

#include <atomic>
#include <string_view>

namespace terminal {

// All of `bytes` to `fd`: 0, or the errno of the write that failed for good
// (EIO for a write that took nothing). Once `hurry` is set (before the
// write, or by a handler that interrupts it) the descriptor has
// `hurriedWait` to take the rest, without a write that waits; ETIMEDOUT when
// it has not.
int writeWhole(int fd, std::string_view bytes, const std::atomic<bool>* hurry = nullptr);
inline constexpr int hurriedWaitMs = 1000;

// As much of `bytes` as `fd` takes without waiting. The descriptor's status
// flags are as before when it returns.
void writeWithoutWaiting(int fd, std::string_view bytes);

}  // namespace terminal
