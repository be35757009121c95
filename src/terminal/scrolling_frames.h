// ScrollingFrames: the frames of a terminal of 80 columns or more. Rows
// that leave the top of the screen leave the terminal the same way: the
// whole terminal scrolls with line feeds at its bottom row, so it keeps
// them in its scrollback, in order. Every move goes from the cursor, and
// every move down is a line feed, so a frame that reaches the terminal
// after a further resize shifts as a whole and stays right: rows are
// written anew below what the terminal shows rather than drawn at a fixed
// place that a shrink has taken into the scrollback or a grow has filled
// with rows pulled back out of it. A repaint writes the screen's rows one
// below the other from the cursor's row, so the shell's lines and whatever
// the terminal showed go up into its scrollback, at most a screenful twice.
#pragma once

#include <vector>

#include "terminal/frame_strategy.h"

namespace terminal {

class ScrollingFrames : public FrameStrategy {
 public:
  ScrollingFrames(EscapeWriter& writer, ShownPart& shown) : FrameStrategy(writer, shown) {}

  std::uint64_t startOver(TerminalSize size, std::uint64_t oldTop, bool shellScrolledAway, std::string& out) override;
  void repaint(const console::Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, bool shellScrolledAway,
               std::string& out) override;
  void scrollAway(const console::Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, std::string& out) override;
  bool writeRowsInUseWhole(const console::Screen&, std::uint64_t, std::string&) override { return false; }

  // The repaint of a terminal that has said where its cursor stands, after
  // startOver(): the rows above the cursor show the tape rows before
  // `first`, the cursor's row and those below are written anew from tape
  // row `first` on, and line feeds at the bottom take the rows before
  // `newTop` up into the scrollback, so that `newTop` stands at the top.
  void repaintFrom(const console::Screen& screen, std::uint64_t first, std::uint64_t newTop, std::string& out);

 private:
  std::vector<console::Cell> writeTapeRows(const console::Screen& screen, std::uint64_t first, std::uint64_t newTop,
                                           bool firstInPlace, std::string& out);
  void appendRow(const console::ScreenRow& cells, std::string& out);
  void writeRow(const console::ScreenRow& cells, std::string& out);
};

}  // namespace terminal
