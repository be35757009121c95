#include "terminal/whole_row_frames.h"

#include <algorithm>

namespace terminal {

using console::Cell;
using console::Screen;
using console::ScreenRow;

// The very first time, as many line feeds as the terminal has rows, given
// where the shell left the cursor, scroll the shell's lines and the
// cursor's row up into the scrollback and leave blank rows; what lies below
// the 25 rows is erased. Erasing from the top-left corner would make some
// terminals (tmux) save the screen into the scrollback first, so the
// erasing starts below it.
std::uint64_t WholeRowFrames::startOver(TerminalSize size, std::uint64_t oldTop, bool shellScrolledAway,
                                        std::string& out) {
  const std::uint64_t first = shellScrolledAway ? earliestRowAfterResize(size.rows, oldTop) : oldTop;
  writer_.resetColours(out);
  if (!shellScrolledAway) writer_.lineFeeds(size.rows, out);
  writer_.startOver(size, out);
  writer_.forgetPosition();
  if (size.rows > Screen::rowCount) {
    writer_.moveTo(Screen::rowCount + 1, 1, out);
    writer_.eraseBelow(out);
  }
  return first;
}

// A terminal that grows may pull its newest scrollback rows back onto its
// top, above the row that holds the cursor, as xterm, tmux and libvterm
// do, and the rows and the cursor move down together; the repaint from the
// top-left corner would write over them. No more can come back than the
// rows the cursor can move down, counted from the highest row it took
// during the last frame (which the resize may have met anywhere). Written
// again from the log and scrolled off once more, they are in the
// scrollback whatever the terminal did; where it pulled nothing back, they
// stand there twice. A repaint asked for without a new size counts the
// same: resizes that end at the size of the last frame (shorter, then
// taller again) show only as the repaint, and may have pulled rows back
// all the same.
std::uint64_t WholeRowFrames::earliestRowAfterResize(int rows, std::uint64_t oldTop) const {
  const auto back = static_cast<std::uint64_t>(std::max(0, rows - writer_.highestRow()));
  return oldTop > back ? oldTop - back : 1;
}

// The part shown is drawn in place once the rows that left are written.
void WholeRowFrames::repaint(const Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, bool, std::string& out) {
  if (oldTop < newTop) scrollAway(screen, oldTop, newTop, out);
}

void WholeRowFrames::scrollAway(const Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, std::string& out) {
  writeRowsWhole(screen, oldTop, newTop, out);
  const int row = writer_.row();
  writer_.moveTo(shown_.terminal().rows, 1, out);
  writer_.lineFeeds(row - 1, out);
  shown_.forget();
}

// A narrow terminal shows only part of each row: the rows still in use
// are written whole, so that the shell continues below all of them.
bool WholeRowFrames::writeRowsInUseWhole(const Screen& screen, std::uint64_t top, std::string& out) {
  int last = screen.cursorColumn() > 1 ? screen.cursorRow() : screen.cursorRow() - 1;
  for (int row = last + 1; row <= Screen::rowCount; ++row) {
    if (lengthShown(screen.row(row)) > 0) last = row;
  }
  writeRowsWhole(screen, top, top + static_cast<std::uint64_t>(std::max(0, last - shown_.top() + 1)), out);
  return true;
}

// Blanks the terminal and writes the tape rows from `first` up to `end`
// whole from its first row, the cursor then at column 1 of the row below.
void WholeRowFrames::writeRowsWhole(const Screen& screen, std::uint64_t first, std::uint64_t end, std::string& out) {
  writer_.hideCursor(out);
  writer_.resetPen(out);
  // Erasing from the top-left corner would make tmux save the screen first.
  writer_.moveTo(1, 2, out);
  writer_.eraseBelow(out);
  writer_.moveTo(1, 1, out);
  writer_.eraseRight(out);
  for (std::uint64_t number = first; number < end; ++number) {
    const ScreenRow& cells = tapeRow(screen, number);
    const int length = lengthShown(cells);
    for (int column = 0; column < length; ++column) writer_.write(cells[static_cast<std::size_t>(column)], out);
    writer_.resetPen(out);  // the rows a line feed brings in take the terminal's own colours
    writer_.newLine(out);
  }
}

}  // namespace terminal
