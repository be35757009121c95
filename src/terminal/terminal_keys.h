// TerminalKeySource: the type-ahead buffer of a keyboard at the terminal.
// The bytes the terminal sends are decoded into PC key events and queued in
// the order typed; a SIGINT takes its place in the queue as Ctrl+Break, and
// a resize or a resume as a redraw request. The terminal's answers to the
// renderer's questions arrive among the keys: they are taken apart.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "console/key_source.h"
#include "terminal/cursor_report.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalKeySource : public console::KeySource, public CursorReports {
 public:
  // A lone ESC is the Esc key once this long has passed with nothing behind
  // it; the rest of a sequence arrives much sooner.
  static constexpr std::chrono::milliseconds defaultEscapePause{30};

  // Reads the input of `terminal`, which must outlive this, whose keys send
  // their characters in `charset`.
  explicit TerminalKeySource(Terminal& terminal, Charset charset = Charset::utf8,
                             std::chrono::milliseconds escapePause = defaultEscapePause);

  std::optional<console::KeyEvent> next(console::Wait wait) override;
  void discardTypeAhead() override;
  // Waits on the terminal: the keys typed meanwhile join the queue, and a
  // stop sent meanwhile is taken at once.
  void pause(std::chrono::milliseconds duration) override;

  bool mayAsk() const override { return decoder_.reportsExpected() == 0; }
  std::optional<CursorPosition> awaitReport(std::chrono::milliseconds wait) override;

 private:
  // Gathers whatever has arrived into the queue: bytes, signals, the pause
  // after an ESC.
  void gatherArrivals();
  void readBytes();
  // Milliseconds until a pending ESC counts as the Esc key; -1 for none.
  int msUntilPauseEnds() const;

  Terminal& terminal_;
  std::chrono::milliseconds escapePause_;
  KeyDecoder decoder_;
  std::deque<console::KeyEvent> queue_;
  std::chrono::steady_clock::time_point lastByte_{};
  bool ended_ = false;
};

}  // namespace terminal
