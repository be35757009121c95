// ShownPart: what a terminal shows of the screen: the part it has room
// for, from a first screen row that follows the cursor, and the cells the
// renderer drew on each of its lines, or that a line's cells are not known.
// A terminal 80 columns wide or more shows a screen row on each line, at
// most 25 of them, down to the screen's last row (fewer when the part was
// made to start lower than a full screen would). A narrower one shows the rows wrapped, each on as many
// lines as its text and the cursor need (a row of 80 characters takes two
// lines at 40 to 79 columns, three at 27 to 39, four at 20 to 26), as the
// terminal wraps the rows that go into its scrollback, so that every
// character of the part shown can be seen.
#pragma once

#include <vector>

#include "console/cell.h"
#include "console/screen.h"
#include "terminal/terminal_size.h"

namespace terminal {

// The cells of a row up to the last that shows something.
int lengthShown(const console::ScreenRow& cells);

class ShownPart {
 public:
  // A terminal of `size`, showing the part from the screen's top row; no
  // line's cells known.
  void reset(TerminalSize size);

  TerminalSize terminal() const { return terminal_; }
  // The terminal lines that show the part, and the cells on each.
  int rows() const { return lines_; }
  int columns() const { return columns_; }
  // The screen row shown on the terminal's first line.
  int top() const { return top_; }

  // The part from screen row `row` (as far as the screen has rows below).
  void startAt(int row);
  // Moves the part as little as possible so that it holds the screen's
  // cursor, and lays it out on the lines.
  void follow(const console::Screen& screen);

  // Where a line's cells come from: screen row `row` (0: none, below the
  // screen's last row) from column `column` on.
  struct Segment {
    int row = 0;
    int column = 1;
  };
  Segment segment(int line) const { return segments_[static_cast<std::size_t>(line - 1)]; }
  // The cell line `line` shows at `column`, up to screenColumns(line).
  console::Cell cellFor(const console::Screen& screen, int line, int column) const;
  // The line's columns that show screen cells; the rest of the line lies
  // outside the screen and keeps the terminal's own colours.
  int screenColumns(int line) const;
  // From which column the line is known to be erased (0: none), and the
  // cells from there not known.
  int erasedFrom(int line) const { return erasedFrom_[static_cast<std::size_t>(line - 1)]; }
  void erase(int line, int column) { erasedFrom_[static_cast<std::size_t>(line - 1)] = column; }
  // The terminal line and column of screen cell `row`, `column` (1..80),
  // which the part holds.
  int lineOf(int row, int column) const;
  int columnOf(int column) const { return (column - 1) % columns_ + 1; }

  // The terminal's cell at `line`, `column` is known to show `cell`.
  bool shows(int line, int column, const console::Cell& cell) const;
  // The terminal's line `line` is known to show `cells` (80 columns or more).
  bool rowShows(int line, const console::ScreenRow& cells) const;

  // What was drawn: one cell, a line drawn whole or checked, every line
  // from `cells`, the lines from `line` on from `cells` (those above not
  // known), the lines that stayed after the terminal scrolled up by
  // `rowsUp` with `written` below them, or nothing known any more.
  void draw(int line, int column, const console::Cell& cell);
  void know(int line);
  void showAll(const std::vector<console::Cell>& cells);
  void showFrom(int line, const std::vector<console::Cell>& cells);
  void scrollUp(int rowsUp, const std::vector<console::Cell>& written);
  void forget();
  // Line `line` shows what line `beforeLine` of `before` showed.
  void keep(int line, const ShownPart& before, int beforeLine);

  // The last terminal line that shows something, or holds the cursor at
  // `cursorLine` behind text (`cursorColumn`, on the line, > 1); 0 when
  // all is empty.
  int lastRowInUse(int cursorLine, int cursorColumn) const;

 private:
  std::vector<console::Cell>::const_iterator lineBegin(int line) const;
  bool wraps() const { return columns_ < console::Screen::columnCount; }
  int heightOf(const console::Screen& screen, int row) const;

  TerminalSize terminal_;
  int mostLines_ = 0;            // the lines the terminal has for the part
  int lines_ = 0, columns_ = 0;  // the lines the part takes
  int top_ = 1;
  std::vector<Segment> segments_;     // line by line
  std::vector<console::Cell> drawn_;  // line by line
  std::vector<bool> known_;           // false: the line's cells are not known
  std::vector<int> erasedFrom_;       // line by line, 0 when not known
};

}  // namespace terminal
