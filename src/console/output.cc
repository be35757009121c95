/*
 * Drains the stream's buffer into its sink, if any.
 */
#include "console/output.h"

namespace console {

void StreamOutput::flush() {
  if (!sink_) return;
  sink_->write(buffer_.view());
  // Cleared only after the write, which reads the buffer's bytes.
  buffer_.clear();
}

}  // namespace console
