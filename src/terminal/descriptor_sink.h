// DescriptorSink: the bytes of a redirected output written to its file
// descriptor, as the console's stream output hands them over: code page 437
// as they are into a file or a pipe, the glyphs in the terminal's character
// set on a terminal that takes no control sequences.
#pragma once

#include <optional>
#include <string_view>

#include "console/output.h"
#include "terminal/charset.h"

namespace terminal {

class DescriptorSink : public console::ByteSink {
 public:
  // `terminalCharset`: the descriptor is a terminal showing that set.
  explicit DescriptorSink(int fd, std::optional<Charset> terminalCharset = std::nullopt)
      : fd_(fd), terminalCharset_(terminalCharset) {}

  // All of `bytes` (as glyphs on a terminal), waiting while a non-blocking
  // descriptor takes nothing, or a StreamError (standard output) with the
  // errno of the write that failed: no byte is lost without a word. After a failure
  // the sink takes nothing more, so that the bytes still held while the
  // program ends are dropped rather than reported twice.
  void write(std::string_view bytes) override;

 private:
  void writeAll(std::string_view bytes);

  int fd_;
  std::optional<Charset> terminalCharset_;
  bool failed_ = false;
};

}  // namespace terminal
