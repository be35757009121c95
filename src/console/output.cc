#include "console/output.h"

#include <cerrno>
#include <unistd.h>

namespace console {

namespace {
// A long result is written in pieces rather than held whole.
constexpr std::size_t flushThreshold = 1 << 16;
}  // namespace

void StreamOutput::placeCharacter(std::uint8_t character) {
  buffer_.push_back(static_cast<char>(character));
  ++column_;
  if (buffer_.size() >= flushThreshold) flush();
}

void StreamOutput::lineEnd() {
  buffer_ += "\r\n";
  column_ = 1;
}

void StreamOutput::flush() {
  if (fd_ < 0) return;
  std::size_t written = 0;
  while (written < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nowhere left to write: the bytes are lost, as on a closed pipe
    written += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

}  // namespace console
