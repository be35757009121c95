/*
 * Queues input bytes in add() and turns them into keys one at a time in take(), remembering a CR
 * between calls.
 */
#include "console/stream_bytes.h"

#include <utility>

namespace console {

void StreamBytes::add(std::string bytes) {
  buffer_ = position_ < buffer_.size() ? buffer_.substr(position_) + bytes : std::move(bytes);
  position_ = 0;
}

std::optional<KeyEvent> StreamBytes::take() {
  while (position_ < buffer_.size()) {
    const auto byte = static_cast<std::uint8_t>(buffer_[position_++]);
    const bool swallowed = byte == '\n' && afterCarriageReturn_;
    // Updated even for a swallowed LF, so CR LF LF gives two Enters, however add() splits them.
    afterCarriageReturn_ = byte == '\r';
    if (swallowed) continue;
    return KeyEvent::character(byte == '\n' ? '\r' : byte);
  }
  return std::nullopt;
}

}  // namespace console
