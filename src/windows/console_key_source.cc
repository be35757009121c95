/*
 * Turns the console's input records into a queue of key events and hands them out one at a time. A
 * pass looks for a break, then the queue, then the console, and sleeps only when all three have
 * nothing and the caller allows it.
 */
#include "windows/console_key_source.h"

#include "windows/console_calls.h"
#include "windows/console_keys.h"
#include "windows/standard_streams.h"

namespace windows {

using console::KeyEvent;
using console::Wait;

std::optional<KeyEvent> ConsoleKeySource::next(Wait wait) {
  for (;;) {
    // Asked first on each pass, so a break overtakes keys already queued.
    if (session_.takeBreak()) return KeyEvent::breakKey();
    if (!events_.empty()) {
      const KeyEvent event = events_.front();
      events_.pop_front();
      return event;
    }
    // Records that queue nothing, such as key releases, also lead to another pass, so Wait::never
    // gives up only once the console reports none waiting.
    if (readWaitingEvents()) continue;
    if (wait == Wait::never) return std::nullopt;
    waitForEvents();
  }
}

void ConsoleKeySource::discardTypeAhead() {
  events_.clear();
  consoleCalls().flushConsoleInputBuffer(session_.input());
}

// The events the console holds now, as PC keys and redraws; true when any
// was there (a key release or a mouse move too).
bool ConsoleKeySource::readWaitingEvents() {
  DWORD waiting = 0;
  if (!consoleCalls().getNumberOfConsoleInputEvents(session_.input(), &waiting)) {
    throw StreamError{StandardStream::input, consoleCalls().getLastError()};
  }
  if (waiting == 0) return false;
  INPUT_RECORD records[64];
  DWORD read = 0;
  // ReadConsoleInputW would block on an empty buffer, hence the count first. Of 100 waiting
  // records, 64 come now and 36 on a later call.
  if (!consoleCalls().readConsoleInput(session_.input(), records, waiting < 64 ? waiting : 64, &read)) {
    throw StreamError{StandardStream::input, consoleCalls().getLastError()};
  }
  for (DWORD i = 0; i < read; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // Only neighbouring redraws merge: resize, resize, key, resize queues redraw, key, redraw.
      if (events_.empty() || events_.back() != KeyEvent::redraw()) events_.push_back(KeyEvent::redraw());
    } else if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
      const KeyEvent key = pcKeyOf(record.Event.KeyEvent);
      for (WORD n = record.Event.KeyEvent.wRepeatCount; n > 0; --n) events_.push_back(key);
    }
  }
  return read > 0;
}

// Sleeps until the console has an event or a break arrives.
void ConsoleKeySource::waitForEvents() {
  const HANDLE handles[2] = {session_.input(), session_.wakeEvent()};
  if (consoleCalls().waitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_FAILED) {
    throw StreamError{StandardStream::input, consoleCalls().getLastError()};
  }
}

}  // namespace windows
