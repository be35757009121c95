// StreamKeySource: the keys of a redirected standard input, or of a
// terminal read line by line. Every byte is one character key, read as it
// is (no escape sequences); a line ends at CR, at LF or at CR LF, each one
// Enter (13). At the end of the input it
// reports endOfInput, again at each call. A SIGINT is Ctrl+Break here too.
#pragma once

#include <optional>
#include <string>

#include "console/key_source.h"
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
  std::optional<console::KeyEvent> takeBuffered();

  Terminal& terminal_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool afterCarriageReturn_ = false;  // a LF right behind a CR is not a second Enter
  bool ended_ = false;
};

}  // namespace terminal
