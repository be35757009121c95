// ConsoleKeySource: the keys of the Windows console: its input events read
// with ReadConsoleInputW, each key-down event one PC key (console_keys.h),
// as many times as it repeats; a change of the buffer's size a redraw; a
// break from the control handler Ctrl+Break. The console keeps the keys
// typed ahead; a wait sleeps until an event or a break arrives.
#pragma once

#include <deque>
#include <optional>

#include "console/key_source.h"
#include "windows/console_session.h"

namespace windows {

class ConsoleKeySource : public console::KeySource {
 public:
  // Reads the input of `session`, a console, which must outlive this.
  explicit ConsoleKeySource(ConsoleSession& session) : session_(session) {}

  std::optional<console::KeyEvent> next(console::Wait wait) override;
  void discardTypeAhead() override;

 private:
  bool readWaitingEvents();
  void waitForEvents();

  ConsoleSession& session_;
  std::deque<console::KeyEvent> events_;  // read from the console, not yet taken
};

}  // namespace windows
