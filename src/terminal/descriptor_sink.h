// DescriptorSink: the bytes of a redirected output written to its file
// descriptor, as the console's stream output hands them over.
#pragma once

#include <string_view>

#include "console/output.h"

namespace terminal {

class DescriptorSink : public console::ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}

  // All of `bytes`, or a StreamError (standard output) with the errno of
  // the write that failed: no byte is lost without a word. After a failure
  // the sink takes nothing more, so that the bytes still held while the
  // program ends are dropped rather than reported twice.
  void write(std::string_view bytes) override;

 private:
  int fd_;
  bool failed_ = false;
};

}  // namespace terminal
