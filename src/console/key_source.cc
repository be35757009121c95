#include "console/key_source.h"

namespace console {

std::optional<KeyEvent> ScriptedKeySource::next(Wait /*wait*/) {
  if (events_.empty()) return KeyEvent::endOfInput();
  KeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

}  // namespace console
