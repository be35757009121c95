/*
 * Turns redirected or line-read input into key events: a break, a redraw, decoded keys and the end
 * are looked for in that order before each wait.
 */
#include "terminal/stream_keys.h"

namespace terminal {

using console::KeyEvent;
using console::Wait;

StreamKeySource::StreamKeySource(Terminal& terminal) : terminal_(terminal) {}

std::optional<KeyEvent> StreamKeySource::next(Wait wait) {
  for (;;) {
    if (terminal_.breakArrived()) return KeyEvent::breakKey();
    // The output may still be a terminal that was resized.
    if (terminal_.redrawAsked()) return KeyEvent::redraw();
    if (std::optional<KeyEvent> key = bytes_.take()) return key;
    if (ended_) return KeyEvent::endOfInput();
    if (terminal_.waitForInput(wait == Wait::untilEvent ? -1 : 0)) {
      std::optional<std::string> bytes = terminal_.readInput();
      // The end is only noted here: keys still held in bytes_ go out before endOfInput does.
      ended_ = !bytes;
      bytes_.add(bytes.value_or(std::string()));
    } else if (wait == Wait::never) {
      return std::nullopt;
    }
  }
}

}  // namespace terminal
