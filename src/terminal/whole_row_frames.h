// WholeRowFrames: the frames of a terminal narrower than the screen's 80
// columns, which shows the rows around the cursor wrapped, drawn at fixed
// places from its top-left corner (shown_part.h): lines the terminal did
// not wrap itself, so a row cannot scroll away as it stands. Each row that
// leaves the top is written whole from the terminal's first row and the
// terminal wraps it, so that every character reaches the scrollback; its
// own scrolling and then line feeds at its bottom row take the rows up
// there.
#pragma once

#include "terminal/frame_strategy.h"

namespace terminal {

class WholeRowFrames : public FrameStrategy {
 public:
  WholeRowFrames(EscapeWriter& writer, ShownPart& shown) : FrameStrategy(writer, shown) {}

  std::uint64_t startOver(TerminalSize size, std::uint64_t oldTop, bool shellScrolledAway, std::string& out) override;
  void repaint(const console::Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, bool shellScrolledAway,
               std::string& out) override;
  void scrollAway(const console::Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, std::string& out) override;
  bool writeRowsInUseWhole(const console::Screen& screen, std::uint64_t top, std::string& out) override;

 private:
  std::uint64_t earliestRowAfterResize(int rows, std::uint64_t oldTop) const;
  void writeRowsWhole(const console::Screen& screen, std::uint64_t first, std::uint64_t end, std::string& out);
};

}  // namespace terminal
