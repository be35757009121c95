#include "terminal/descriptor_sink.h"

#include <cerrno>
#include <unistd.h>

namespace terminal {

void DescriptorSink::write(std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nowhere left to write
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace terminal
