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

// The input is read until the answer is in; what else comes meanwhile is
// decoded into the queue behind the keys already there. An answer that
// comes later is still taken apart when it comes.
std::optional<CursorPosition> TerminalKeySource::awaitReport(std::chrono::milliseconds wait) {
  decoder_.takeCursorReport();  // a late answer to an earlier question
  decoder_.expectCursorReport();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (std::optional<CursorPosition> report = decoder_.takeCursorReport()) return report;
    if (ended_) return std::nullopt;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    if (terminal_.waitForInput(static_cast<int>(left.count()))) readBytes();
  }
}

void TerminalKeySource::pause(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    if (ended_) return KeySource::pause(left);  // an input that hung up stays readable
    if (terminal_.waitForInput(static_cast<int>(left.count()))) readBytes();
  }
}

void TerminalKeySource::discardTypeAhead() {
  // Input can sit unread, half decoded or queued, so all three are emptied; a queued break or
  // redraw goes too.
  terminal_.discardInput();
  decoder_.reset();
  queue_.clear();
}

// Arrivals are looked for once the keys already decoded run out: a paste
// is read a buffer at a time, and nothing is asked of the system for each
// of its keys. A break or a redraw request that came meanwhile still goes
// behind the keys read before it.
void TerminalKeySource::gatherArrivals() {
  if (!queue_.empty()) return;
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
  // Rounded up: 0.4 ms left gives 1, where 0 would flush the sequence too early.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(escapePause_ - waited);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace terminal
