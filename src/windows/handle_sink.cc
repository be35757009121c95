/*
 * Hands bytes to writeBytes; the first failure sets the flag before throwing, so later writes
 * return silently.
 */
#include "windows/handle_sink.h"

#include "windows/standard_streams.h"

namespace windows {

void HandleSink::write(std::string_view bytes) {
  if (failed_) return;
  DWORD error = 0;
  if (!writeBytes(handle_, bytes, error)) {
    failed_ = true;
    throw StreamError{StandardStream::output, error};
  }
}

}  // namespace windows
