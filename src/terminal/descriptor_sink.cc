#include "terminal/descriptor_sink.h"

#include <cerrno>

#include "terminal/standard_streams.h"
#include "terminal/system_calls.h"

namespace terminal {

void DescriptorSink::write(std::string_view bytes) {
  if (terminalCharset_) {
    writeAll(glyphsForTerminal(*terminalCharset_, bytes));
  } else {
    writeAll(bytes);
  }
}

void DescriptorSink::writeAll(std::string_view bytes) {
  while (!failed_ && !bytes.empty()) {
    const ssize_t n = systemCalls().write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      failed_ = true;
      throw StreamError{StandardStream::output, n == 0 ? EIO : errno};
    }
  }
}

}  // namespace terminal
