// TerminalMonitor: the screen model drawn on the terminal. Each present()
// sends what changed since the last one in a single write; finish() draws
// the last frame and gives the terminal back so that the shell continues
// below the program's last screen.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "console/monitor.h"
#include "console/screen.h"
#include "terminal/cursor_report.h"
#include "terminal/renderer.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalMonitor : public console::Monitor {
 public:
  // How long a repaint waits for the terminal to say where its cursor
  // stands: a terminal on this machine answers within a millisecond, one
  // across the world over ssh within about a fifth of a second. One that
  // never answers costs the wait once: no question is asked again until
  // the answer to the last one has come.
  static constexpr std::chrono::milliseconds reportWait{250};

  // Draws on `terminal`, whose output is a terminal, as `profile` says;
  // `terminal` must have been entered and outlive this. `reports`, when
  // given, reads the terminal's answers (the key source of the same
  // terminal) and must outlive this too.
  explicit TerminalMonitor(Terminal& terminal, TerminalProfile profile = {}, CursorReports* reports = nullptr);

  // Draws the changes of `screen`, with any bell rung since, in one write;
  // a repaint after a resize first asks where the terminal's cursor is.
  void present(const console::Screen& screen) override;

  // The terminal's content is unknown (resize, resume): the next present()
  // repaints it all.
  void invalidate() override { renderer_.invalidate(); }

  // The bell sounds with the next present(); the bells of one frame sound
  // as one.
  void bell() override { bellRung_ = true; }

  // The last frame, colours reset, the cursor shown in the terminal's own
  // shape below the last row in use, then the terminal's modes given back.
  void finish(const console::Screen& screen) override;

 private:
  std::optional<CursorPosition> askCursorPosition(TerminalSize& size);

  Terminal& terminal_;
  CursorReports* reports_;
  Renderer renderer_;
  std::string pending_;  // bytes for the next write
  unsigned stopsAtLastFrame_ = 0;
  bool bellRung_ = false;
};

}  // namespace terminal
