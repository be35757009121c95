#include "terminal/terminal_keys.h"

namespace terminal {

using console::KeyEvent;
using console::Wait;

TerminalKeySource::TerminalKeySource(Terminal& terminal, Charset charset, std::chrono::milliseconds escapePause)
    : terminal_(terminal), escapePause_(escapePause), decoder_(charset) {}

std::optional<KeyEvent> TerminalKeySource::next(Wait wait) {
  for (;;) {
    gatherArrivals();
    if (!queue_.empty()) {
      const KeyEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    // A terminal whose input has ended (hung up) has no more keys.
    if (ended_) return KeyEvent::endOfInput();
    if (wait == Wait::never) return std::nullopt;
    terminal_.waitForInput(msUntilPauseEnds());
  }
}

void TerminalKeySource::discardTypeAhead() {
  terminal_.discardInput();
  decoder_.reset();
  queue_.clear();
}

void TerminalKeySource::gatherArrivals() {
  if (terminal_.waitForInput(0)) readBytes();
  if (decoder_.pending() && msUntilPauseEnds() == 0) decoder_.flush(queue_);
  if (terminal_.redrawAsked()) queue_.push_back(KeyEvent::redraw());
  if (terminal_.breakArrived()) {
    decoder_.flush(queue_);  // what was typed before the break comes first
    queue_.push_back(KeyEvent::breakKey());
  }
}

void TerminalKeySource::readBytes() {
  const std::optional<std::string> bytes = terminal_.readInput();
  if (!bytes) {
    ended_ = true;
    decoder_.flush(queue_);
    return;
  }
  for (char byte : *bytes) decoder_.feed(static_cast<std::uint8_t>(byte), queue_);
  if (!bytes->empty()) lastByte_ = std::chrono::steady_clock::now();
}

int TerminalKeySource::msUntilPauseEnds() const {
  if (!decoder_.pending()) return -1;
  const auto waited = std::chrono::steady_clock::now() - lastByte_;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(escapePause_ - waited);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace terminal
