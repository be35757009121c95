// HandleSink: the bytes of a redirected output written to its handle as
// they are (code page 437, line ends CR LF as the console's stream output
// makes them): no text mode of a C library stands between, so a transcript
// is byte for byte the one a POSIX system writes.
#pragma once

#include <windows.h>

#include <string_view>

#include "console/output.h"

namespace windows {

class HandleSink : public console::ByteSink {
 public:
  explicit HandleSink(HANDLE handle) : handle_(handle) {}

  // All of `bytes`, or a StreamError (standard output) with the error of
  // the write that failed: no byte is lost without a word. After a failure
  // the sink takes nothing more, so that the bytes still held while the
  // program ends are dropped rather than reported twice.
  void write(std::string_view bytes) override;

 private:
  HANDLE handle_;
  bool failed_ = false;
};

}  // namespace windows
