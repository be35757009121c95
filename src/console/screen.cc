/*
 * Draws text into the cell grid, wraps and scrolls it, and hands rows leaving the top to the
 * scroll log. Rows are reached through slot(), so a scroll turns firstRow_ round instead of moving
 * 24 rows. The placing methods wrap first when the cursor waits at column 81, then write and
 * advance. Window and system line ends share scrollUp, which logs row 1 before its place is
 * reused.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstddef>

namespace console {

Screen::Screen() = default;

const Cell& Screen::cell(int row, int column) const { return cells_[slot(row)][column - 1]; }

void Screen::setCell(int row, int column, Cell cell) { at(row, column) = cell; }

void Screen::moveCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Screen::setCursorShape(CursorShape shape) { cursorShape_ = shape; }

void Screen::clear(std::uint8_t attribute) {
  const int leaving = lastRowShowingSomething();
  // Logged top down before the fill erases them.
  for (int row = 1; row <= leaving; ++row) scrolledOff_.add(this->row(row));
  for (auto& row : cells_) row.fill(Cell{' ', attribute});
  moveCursor(1, 1);
}

void Screen::placeCharacter(std::uint8_t character, std::uint8_t attribute) {
  if (cursorColumn_ > columnCount) lineEnd(attribute);
  at(cursorRow_, cursorColumn_) = Cell{character, attribute};
  moveCursor(cursorRow_, cursorColumn_ + 1);
}

void Screen::placeText(std::string_view text, std::uint8_t attribute) {
  while (!text.empty()) {
    if (cursorColumn_ > columnCount) lineEnd(attribute);
    // At least 1, because the wrap above leaves the column within 1..80: five characters at column
    // 79 put 2 here and 3 on the next row.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(columnCount - cursorColumn_ + 1));
    Cell* cells = &at(cursorRow_, cursorColumn_);
    for (std::size_t i = 0; i < count; ++i) cells[i] = Cell{static_cast<std::uint8_t>(text[i]), attribute};
    moveCursor(cursorRow_, cursorColumn_ + static_cast<int>(count));
    text.remove_prefix(count);
  }
}

void Screen::lineEnd(std::uint8_t attribute) {
  // A cursor on row 25 also scrolls the window and returns to row 24.
  if (cursorRow_ >= windowBottom) {
    scrollUp(windowBottom, attribute);
    moveCursor(windowBottom, 1);
  } else {
    moveCursor(cursorRow_ + 1, 1);
  }
}

void Screen::placeSystemCharacter(std::uint8_t character) {
  if (cursorColumn_ > columnCount) systemLineEnd();
  at(cursorRow_, cursorColumn_).character = character;
  moveCursor(cursorRow_, cursorColumn_ + 1);
}

void Screen::systemLineEnd() {
  if (cursorRow_ < rowCount) {
    moveCursor(cursorRow_ + 1, 1);
    return;
  }
  // Column 81 has no cell, so a full row gives the attribute of column 80.
  const std::uint8_t attribute = cell(rowCount, std::min(cursorColumn_, columnCount)).attribute;
  scrollUp(rowCount, attribute);
  moveCursor(rowCount, 1);
}

// Row 1 leaves into the scroll log, rows 2..bottomRow move up by one and
// bottomRow (24 or 25) becomes blank in `attribute`. Row 1's place becomes
// row 24's.
void Screen::scrollUp(int bottomRow, std::uint8_t attribute) {
  scrolledOff_.add(row(1));
  const std::size_t leaving = slot(1);
  // From 23 this goes round to 0, and slot(24) is then the place row 1 had.
  firstRow_ = (firstRow_ + 1) % windowBottom;
  if (bottomRow == rowCount) {
    // Row 25's place never turns, so its cells are copied up before it is blanked.
    cells_[leaving] = cells_[slot(rowCount)];
    cells_[slot(rowCount)].fill(Cell{' ', attribute});
  } else {
    cells_[leaving].fill(Cell{' ', attribute});
  }
}

// 0 when the whole screen shows nothing.
int Screen::lastRowShowingSomething() const {
  for (int row = rowCount; row >= 1; --row) {
    const ScreenRow& cells = this->row(row);
    if (!std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.showsNothing(); })) return row;
  }
  return 0;
}

}  // namespace console
