// Runs a program the way a script does: standard input from given bytes,
// standard output and error captured, no terminal anywhere (the program runs
// in a session of its own, without a controlling terminal). Tests compare the
// captured bytes exactly.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "exit_status.h"

namespace e2e {

enum class InputSource {
  file,       // a temporary file holding the bytes, as with `program < file`
  pipe,       // a pipe that the bytes are written into, as with `printf ... | program`
  closed,     // no standard input at all, as with `program <&-`
  directory,  // a directory, as with `program < /tmp`
};

// The source's name, as test parameters print it: "file", "pipe", ...
void PrintTo(InputSource source, std::ostream* out);

// Where standard output goes; standard error is always captured.
enum class OutputTarget {
  pipe,        // a pipe that the test reads: RedirectedResult::output
  closed,      // no standard output at all, as with `program >&-`
  deviceFull,  // /dev/full, whose every write fails with ENOSPC
  readerGone,  // a pipe whose reader has closed it, as with `program | head -c 0`
};

struct RedirectedOptions {
  InputSource input = InputSource::file;
  OutputTarget output = OutputTarget::pipe;
  bool errorsClosed = false;  // no standard error, as with `program 2>&-`
  std::chrono::milliseconds timeout{10000};
  std::vector<std::string> environment = {};  // "NAME=value" to set, "NAME" to remove
  std::vector<int> ignoredSignals = {};       // set to be ignored, as `trap '' PIPE` does
  // The output pipes set non-blocking, as an event-loop parent leaves them,
  // and read only after this pause, so that they fill up first.
  bool nonBlockingOutputs = false;
  std::chrono::milliseconds readerPause{0};
};

struct RedirectedResult {
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to standard error
  ExitStatus status;
  bool timedOut = false;  // the program was killed when the timeout passed
};

// `command` is the program's path, then its arguments.
RedirectedResult runRedirected(std::vector<std::string> command, std::string_view input,
                               const RedirectedOptions& options = {});

}  // namespace e2e
