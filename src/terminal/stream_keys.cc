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
    if (std::optional<KeyEvent> key = takeBuffered()) return key;
    if (ended_) return KeyEvent::endOfInput();
    if (terminal_.waitForInput(wait == Wait::untilEvent ? -1 : 0)) {
      std::optional<std::string> bytes = terminal_.readInput();
      ended_ = !bytes;
      buffer_ = bytes.value_or(std::string());
      position_ = 0;
    } else if (wait == Wait::never) {
      return std::nullopt;
    }
  }
}

std::optional<KeyEvent> StreamKeySource::takeBuffered() {
  while (position_ < buffer_.size()) {
    const auto byte = static_cast<std::uint8_t>(buffer_[position_++]);
    const bool swallowed = byte == '\n' && afterCarriageReturn_;
    afterCarriageReturn_ = byte == '\r';
    if (swallowed) continue;
    return KeyEvent::character(byte == '\n' ? '\r' : byte);
  }
  return std::nullopt;
}

}  // namespace terminal
