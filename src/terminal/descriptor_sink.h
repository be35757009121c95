// DescriptorSink: the bytes of a redirected output written to its file
// descriptor, as the console's stream output hands them over.
#pragma once

#include <string_view>

#include "console/output.h"

namespace terminal {

class DescriptorSink : public console::ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}

  // All of `bytes`, unless the descriptor takes no more: the rest is then
  // lost, as on a closed pipe.
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

}  // namespace terminal
