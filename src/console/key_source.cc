/*
 * Provides the default pause, a thread sleep, and a scripted source that never waits, whatever
 * Wait asks for.
 */
#include "console/key_source.h"

#include <thread>

namespace console {

void KeySource::pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

std::optional<KeyEvent> ScriptedKeySource::next(Wait /*wait*/) {
  if (events_.empty()) return KeyEvent::endOfInput();
  KeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

}  // namespace console
