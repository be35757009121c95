/*
 * Sends bytes to the descriptor, converted first if a terminal set is given, and turns a failed
 * write into an exception.
 */
#include "terminal/descriptor_sink.h"

#include "terminal/descriptor_writes.h"
#include "terminal/standard_streams.h"

namespace terminal {

void DescriptorSink::write(std::string_view bytes) {
  if (terminalCharset_) {
    writeAll(glyphsForTerminal(*terminalCharset_, bytes));
  } else {
    writeAll(bytes);
  }
}

void DescriptorSink::writeAll(std::string_view bytes) {
  if (failed_) return;
  if (const int error = writeWhole(fd_, bytes)) {
    // Set before the throw, so later calls return early.
    failed_ = true;
    throw StreamError{StandardStream::output, error};
  }
}

}  // namespace terminal
