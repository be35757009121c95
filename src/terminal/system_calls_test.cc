/*
 * Checks that a replaced table entry reverts when its guard goes and, on Linux, that the
 * pending-signals descriptor reports a blocked signal without consuming it.
 */
#include "terminal/system_calls.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {
namespace {

ssize_t failingWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

TEST(SystemCallsTest, AReplacedCallHoldsForTheGuardsLifetimeOnly) {
  const auto original = systemCalls().write;
  {
    const ReplacedSystemCall guard(&SystemCalls::write, failingWrite);
    EXPECT_EQ(systemCalls().write(-1, "", 0), -1);
    EXPECT_EQ(errno, EIO);
  }
  EXPECT_EQ(systemCalls().write, original);
}

#ifdef __linux__
// The descriptor of pending signals polls readable while a blocked signal
// is pending, and polling it leaves the signal pending.
TEST(SystemCallsTest, ThePendingSignalsDescriptorTellsWithoutTakingTheSignal) {
  sigset_t signals, before;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR2);
  // Blocked before the raise, since the default action of SIGUSR2 ends the process.
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &signals, &before), 0);
  const int fd = systemCalls().pendingSignalsFd(&signals);
  ASSERT_GE(fd, 0);
  pollfd ready{fd, POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 0), 0);
  raise(SIGUSR2);
  EXPECT_EQ(poll(&ready, 1, 0), 1);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGUSR2), 1) << "still pending";
  const timespec now{};
  // Takes the signal without waiting, so none is left to be delivered when the old mask comes
  // back.
  EXPECT_EQ(sigtimedwait(&signals, nullptr, &now), SIGUSR2);
  EXPECT_EQ(poll(&ready, 1, 0), 0);
  close(fd);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
#endif

}  // namespace
}  // namespace terminal
