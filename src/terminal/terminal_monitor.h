// TerminalMonitor: the screen model drawn on the terminal. Each present()
// sends what changed since the last one in a single write; finish() draws
// the last frame and gives the terminal back so that the shell continues
// below the program's last screen.
#pragma once

#include <string>

#include "console/monitor.h"
#include "console/screen.h"
#include "terminal/renderer.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalMonitor : public console::Monitor {
 public:
  // Draws on `terminal`, whose output is a terminal, as `profile` says;
  // `terminal` must have been entered and outlive this.
  explicit TerminalMonitor(Terminal& terminal, TerminalProfile profile = {});

  // Draws the changes of `screen`, with any bell rung since, in one write.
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
  Terminal& terminal_;
  Renderer renderer_;
  std::string pending_;  // bytes for the next write
  bool bellRung_ = false;
};

}  // namespace terminal
