#include "console/output.h"

#include <utility>

namespace console {

namespace {
// A long result is written in pieces rather than held whole.
constexpr std::size_t flushThreshold = 1 << 16;
}  // namespace

void StreamOutput::placeCharacter(std::uint8_t character) {
  lineEndMade_ = false;
  buffer_.push_back(static_cast<char>(character));
  ++column_;
  if (buffer_.size() >= flushThreshold) flush();
}

void StreamOutput::placeText(std::string_view text) {
  if (text.empty()) return;
  lineEndMade_ = false;
  buffer_ += text;
  column_ += static_cast<int>(text.size());
  if (buffer_.size() >= flushThreshold) flush();
}

void StreamOutput::lineEnd() {
  if (!std::exchange(lineEndMade_, false)) buffer_ += "\r\n";
  column_ = 1;
}

void StreamOutput::lineEndShown() {
  lineEndMade_ = true;
  column_ = 1;
}

void StreamOutput::flush() {
  if (!sink_) return;
  sink_->write(buffer_);
  buffer_.clear();
}

}  // namespace console
