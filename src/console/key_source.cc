#include "console/key_source.h"

namespace console {

std::optional<KeyEvent> ScriptedKeySource::next(Wait /*wait*/) {
  if (events_.empty()) return KeyEvent{KeyEvent::Kind::endOfInput, 0};
  KeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

}  // namespace console
