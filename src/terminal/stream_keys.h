// StreamKeySource: the keys of a redirected standard input, or of a
// terminal read line by line: every byte one character key, each line end
// one Enter (console/stream_bytes.h). At the end of the input it reports
// endOfInput, again at each call. A SIGINT is Ctrl+Break here too.
#pragma once

#include <optional>

#include "console/key_source.h"
#include "console/stream_bytes.h"
#include "terminal/terminal.h"

namespace terminal {

class StreamKeySource : public console::KeySource {
 public:
  // Reads the input of `terminal`, which must outlive this.
  explicit StreamKeySource(Terminal& terminal);

  std::optional<console::KeyEvent> next(console::Wait wait) override;

  // A file or a pipe holds no type-ahead: what it holds is the rest of the
  // input, which stays.
  void discardTypeAhead() override {}

  // A terminal read line by line shows each line as it is typed.
  bool showsEntries() const override { return terminal_.inputIsTerminal(); }

 private:
  Terminal& terminal_;
  console::StreamBytes bytes_;
  bool ended_ = false;
};

}  // namespace terminal
