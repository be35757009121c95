// ShownPart: what a terminal shows of the screen: the part it has room for
// (at most 25 rows by 80 columns, from a first screen row and column that
// follow the cursor), and the cells the renderer drew there, row by row, or
// that a row's cells are not known.
#pragma once

#include <vector>

#include "console/cell.h"
#include "terminal/terminal_size.h"

namespace terminal {

class ShownPart {
 public:
  // A terminal of `size`, showing the part from the screen's top-left
  // corner; no row's cells known.
  void reset(TerminalSize size);

  TerminalSize terminal() const { return terminal_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // The screen row and column shown on the terminal's first row and column.
  int top() const { return top_; }
  int left() const { return left_; }

  // Moves the part as little as possible so that it holds the screen cell
  // at `row` and `column` (1..81, as the screen's cursor).
  void follow(int row, int column);

  // The terminal's cell at `row`, `column` is known to show `cell`.
  bool shows(int row, int column, const console::Cell& cell) const;
  // The terminal's row `row` is known to show the shown part of `cells`.
  bool rowShows(int row, const console::ScreenRow& cells) const;

  // What was drawn: one cell, a row drawn whole or checked, every row from
  // `cells`, the rows that stayed after the terminal scrolled up by
  // `rowsUp` with `written` below them, or nothing known any more.
  void draw(int row, int column, const console::Cell& cell);
  void know(int row);
  void showAll(std::vector<console::Cell> cells);
  void scrollUp(int rowsUp, const std::vector<console::Cell>& written);
  void forget();

  // The last terminal row that shows something, or holds the cursor at
  // `cursorRow` behind text (`cursorColumn` > 1); 0 when all is empty.
  int lastRowInUse(int cursorRow, int cursorColumn) const;

 private:
  std::vector<console::Cell>::const_iterator rowBegin(int row) const;

  TerminalSize terminal_;
  int rows_ = 0, columns_ = 0;
  int top_ = 1, left_ = 1;
  std::vector<console::Cell> drawn_;  // row by row
  std::vector<bool> known_;           // false: the row's cells are not known
};

}  // namespace terminal
