// TerminalScreen: the screen model drawn on the terminal. Each present()
// sends what changed since the last one in a single write; finish() draws
// the last frame and gives the terminal back so that the shell continues
// below the program's last screen.
#pragma once

#include <string>

#include "console/renderer.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace console {

class TerminalScreen {
 public:
  // Draws on `terminal`, whose output is a terminal; `terminal` must have
  // been entered and outlive this.
  explicit TerminalScreen(Terminal& terminal);

  // Draws the changes of `screen`, with any bell rung since, in one write.
  void present(const Screen& screen);

  // The terminal's content is unknown (resize, resume): the next present()
  // repaints it all.
  void invalidate() { renderer_.invalidate(); }

  // The bell sounds with the next present().
  void bell() { pending_ += Renderer::bell(); }

  // The last frame, colours reset, the cursor shown in the terminal's own
  // shape below the last row in use, then the terminal's modes given back.
  void finish(const Screen& screen);

 private:
  Terminal& terminal_;
  Renderer renderer_;
  std::string pending_;  // bytes for the next write
};

}  // namespace console
