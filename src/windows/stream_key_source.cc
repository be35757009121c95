#include "windows/stream_key_source.h"

#include "windows/console_calls.h"
#include "windows/standard_streams.h"

namespace windows {

using console::KeyEvent;
using console::Wait;

namespace {

constexpr DWORD blockSize = 4096;
// How long a wait on a pipe that holds nothing sleeps before it looks
// again; a break ends it at once.
constexpr DWORD pipeLookIntervalMs = 20;

bool isEnd(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF; }

}  // namespace

std::optional<KeyEvent> StreamKeySource::next(Wait wait) {
  for (;;) {
    if (session_.takeBreak()) return KeyEvent::breakKey();
    if (std::optional<KeyEvent> key = bytes_.take()) return key;
    if (ended_) return KeyEvent::endOfInput();
    std::optional<std::string> bytes = read(wait);
    ended_ = !bytes;
    if (bytes && bytes->empty() && wait == Wait::never) return std::nullopt;
    bytes_.add(bytes.value_or(std::string()));
  }
}

// The bytes the input holds now: nothing at its end, an empty text when a
// pipe holds none yet (after a wait that a break ended, or at once with
// Wait::never). A file is read at once; a pipe only as far as it holds
// bytes, so that the wait for more can see a break.
std::optional<std::string> StreamKeySource::read(Wait wait) {
  if (consoleCalls().getFileType(session_.input()) != FILE_TYPE_PIPE) return readFile(blockSize);
  for (;;) {
    DWORD available = 0;
    if (!consoleCalls().peekNamedPipe(session_.input(), nullptr, 0, nullptr, &available, nullptr)) {
      const DWORD error = consoleCalls().getLastError();
      if (isEnd(error)) return std::nullopt;
      // A pipe that cannot tell what it holds (wine's stand-in for a POSIX
      // one) is read as a file: the read waits for its bytes.
      if (error == ERROR_NOT_SUPPORTED) return readFile(blockSize);
      throw StreamError{StandardStream::input, error};
    }
    if (available > 0) return readFile(available < blockSize ? available : blockSize);
    if (wait == Wait::never) return std::string();
    const HANDLE wake = session_.wakeEvent();
    if (consoleCalls().waitForMultipleObjects(1, &wake, FALSE, pipeLookIntervalMs) == WAIT_OBJECT_0) {
      return std::string();  // a break, which next() takes
    }
  }
}

std::optional<std::string> StreamKeySource::readFile(DWORD size) {
  std::string bytes(size, '\0');
  DWORD read = 0;
  if (!consoleCalls().readFile(session_.input(), bytes.data(), size, &read, nullptr)) {
    const DWORD error = consoleCalls().getLastError();
    if (isEnd(error)) return std::nullopt;
    throw StreamError{StandardStream::input, error};
  }
  if (read == 0) return std::nullopt;
  bytes.resize(read);
  return bytes;
}

}  // namespace windows
