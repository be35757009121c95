// StreamKeySource: the keys of a redirected standard input on Windows, a
// file or a pipe read as bytes as they are (no text mode): every byte one
// character key, each line end one Enter (console/stream_bytes.h). At the
// end of the input (the file's end, a pipe whose writer has gone) it
// reports endOfInput, again at each call. A break from the console the
// program runs in is Ctrl+Break here too.
#pragma once

#include <optional>
#include <string>

#include "console/key_source.h"
#include "console/stream_bytes.h"
#include "windows/console_session.h"

namespace windows {

class StreamKeySource : public console::KeySource {
 public:
  // Reads the input of `session`, which must outlive this.
  explicit StreamKeySource(ConsoleSession& session) : session_(session) {}

  std::optional<console::KeyEvent> next(console::Wait wait) override;

  // A file or a pipe holds no type-ahead: what it holds is the rest of the
  // input, which stays.
  void discardTypeAhead() override {}

 private:
  std::optional<std::string> read(console::Wait wait);
  std::optional<std::string> readFile(DWORD size);

  ConsoleSession& session_;
  console::StreamBytes bytes_;
  bool ended_ = false;
};

}  // namespace windows
