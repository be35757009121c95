#include "terminal/scrolling_frames.h"

#include <algorithm>

namespace terminal {

using console::Cell;
using console::Screen;
using console::ScreenRow;

// Default colours, nothing on the terminal known but where its cursor
// stands: from there every move is made, and every cell is drawn again.
std::uint64_t ScrollingFrames::startOver(TerminalSize size, std::uint64_t oldTop, bool, std::string& out) {
  writer_.startOver(size, out);
  return oldTop;
}

// A repaint writes the screen's rows one below the other from the start of
// the cursor's row, as a program's output runs, beginning with the rows
// that leave the screen in this frame; what the terminal showed above the
// cursor goes up into its scrollback above them, a screenful at most
// twice, and the row the cursor was on, maybe not yet complete there, is
// written over. Line feeds at the bottom then lift the screen to the top
// of a terminal taller than it, and what lies below is erased. Nothing is
// drawn at a fixed place: whatever size the terminal has by the time these
// bytes arrive, and whatever a grow pulled back out of its scrollback above
// the cursor, they write over none of it. The very first time they begin
// below the shell's last row, and scroll the shell's lines up the same way.
// The rows written bring the cursor to the terminal's bottom row from any
// row it stood on.
void ScrollingFrames::repaint(const Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, bool shellScrolledAway,
                              std::string& out) {
  if (shellScrolledAway) writer_.carriageReturn(out);
  std::vector<Cell> written = writeTapeRows(screen, oldTop, newTop, shellScrolledAway, out);
  const int lift = shown_.terminal().rows - shown_.rows();
  if (lift > 0) {
    writer_.resetPen(out);
    writer_.newLine(out);
    writer_.eraseBelow(out);
    writer_.lineFeeds(lift - 1, out);
  }
  shown_.showAll(std::move(written));
}

// Nothing above the cursor is written over, and every row that goes up
// into the scrollback is one the terminal showed or that is written here
// once, so none stands there twice. Erasing from the top-left corner would
// make tmux save the screen into its scrollback first: on the top row the
// erasing starts at its second column, and the row written there covers
// the first.
void ScrollingFrames::repaintFrom(const Screen& screen, std::uint64_t first, std::uint64_t newTop, std::string& out) {
  writer_.moveTo(writer_.row(), writer_.row() == 1 ? 2 : 1, out);
  writer_.eraseBelow(out);
  writer_.carriageReturn(out);
  const std::vector<Cell> written = writeTapeRows(screen, first, newTop, true, out);
  const int shift = writer_.row() - shown_.rows();
  if (shift > 0) {
    writer_.resetPen(out);
    writer_.moveTo(shown_.terminal().rows, 1, out);
    writer_.lineFeeds(shift, out);
  }
  shown_.showFrom(shown_.rows() - static_cast<int>(written.size() / Screen::columnCount) + 1, written);
}

// The rows on the terminal that already show what they should are left as
// they are; from the first that does not, every tape row is written one
// below the other, as a program's output runs, over the rest of the screen
// and on below its last row, and the terminal scrolls them up; on a
// terminal taller than the screen, line feeds at its bottom row then lift
// the screen back to its top. Every move goes from the cursor and none goes
// down but by line feeds, so a resize that meets the frame on its way
// shifts it as a whole: a row the terminal has put into its scrollback
// already is written again below, never drawn in place above the
// terminal's top, where the move would stop at its first row and write
// over the rows below.
void ScrollingFrames::scrollAway(const Screen& screen, std::uint64_t oldTop, std::uint64_t newTop, std::string& out) {
  const int rows = shown_.rows();
  const std::uint64_t leaving = newTop - oldTop;
  const int leavingShown = static_cast<int>(std::min<std::uint64_t>(leaving, static_cast<std::uint64_t>(rows)));
  int firstRewritten = 1;
  while (firstRewritten <= rows &&
         shown_.rowShows(firstRewritten, tapeRow(screen, oldTop + static_cast<std::uint64_t>(firstRewritten) - 1)))
    ++firstRewritten;
  writer_.hideCursor(out);
  const std::uint64_t first = oldTop + static_cast<std::uint64_t>(firstRewritten) - 1;
  writer_.moveTo(std::min(firstRewritten, rows), 1, out);
  const std::vector<Cell> written = writeTapeRows(screen, first, newTop, firstRewritten <= rows, out);
  const int terminalRows = shown_.terminal().rows;
  const int lift = static_cast<int>(std::min<std::uint64_t>(leaving, static_cast<std::uint64_t>(terminalRows - rows)));
  if (lift > 0) {
    writer_.resetPen(out);
    writer_.moveTo(terminalRows, 1, out);
    writer_.lineFeeds(lift, out);
  }
  shown_.scrollUp(leavingShown, written);
}

// Writes the tape rows from `first` to the last one shown, one below the
// other: the first from column 1 of the cursor's row when `firstInPlace`,
// else on a new line as every one after it. Returns the cells of the rows
// from `newTop` on, the ones that stay on the terminal.
std::vector<Cell> ScrollingFrames::writeTapeRows(const Screen& screen, std::uint64_t first, std::uint64_t newTop,
                                                 bool firstInPlace, std::string& out) {
  std::vector<Cell> written;
  for (std::uint64_t number = first; number < newTop + static_cast<std::uint64_t>(shown_.rows()); ++number) {
    const ScreenRow& cells = tapeRow(screen, number);
    if (number == first && firstInPlace) {
      writeRow(cells, out);
    } else {
      appendRow(cells, out);
    }
    if (number >= newTop) written.insert(written.end(), cells.begin(), cells.end());
  }
  return written;
}

// Writes `cells` on a new line below the cursor's. Beside the screen the
// line keeps the terminal's own colours.
void ScrollingFrames::appendRow(const ScreenRow& cells, std::string& out) {
  if (shown_.terminal().columns > Screen::columnCount) writer_.resetPen(out);
  writer_.newLine(out);
  writeRow(cells, out);
}

// Writes `cells` from column 1 of the cursor's row and erases what lies
// beside them.
void ScrollingFrames::writeRow(const ScreenRow& cells, std::string& out) {
  if (shown_.terminal().columns > Screen::columnCount) {
    writer_.resetPen(out);
    writer_.eraseRight(out);
  }
  for (const Cell& cell : cells) writer_.write(cell, out);
}

}  // namespace terminal
