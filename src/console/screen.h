// Screen: the in-memory PC text screen that every console operation writes
// to: 25 rows × 80 columns of cells, each a code page 437 byte and an
// attribute byte, with the cursor and the text window of rows 1 to 24 that
// scrolls. Rows and columns count from 1. Every row that leaves the top,
// by scrolling or by a clear, goes into its scroll log. The renderer alone
// turns it into terminal bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/cell.h"
#include "console/scroll_log.h"

namespace console {

enum class CursorShape : std::uint8_t { hidden, underline, block };

class Screen {
 public:
  static constexpr int rowCount = 25;
  static constexpr int columnCount = screenColumns;
  static constexpr int windowBottom = 24;  // the text window is rows 1..24

  Screen();  // blanks in attribute 7, cursor at row 1, column 1, hidden

  const Cell& cell(int row, int column) const;
  const ScreenRow& row(int row) const { return cells_[slot(row)]; }
  void setCell(int row, int column, Cell cell);

  // The cursor column is the print rules' outputColumn: 1..81, where 81
  // means the row is full and the move to the next row waits for the next
  // character.
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  void moveCursor(int row, int column);

  CursorShape cursorShape() const { return cursorShape_; }
  void setCursorShape(CursorShape shape);

  // All 25 rows blank in `attribute`; cursor to row 1, column 1. The rows
  // down to the last that shows something leave through the top, as if the
  // screen had scrolled them away.
  void clear(std::uint8_t attribute);

  // The rows that left the top, by scrolling or by clear().
  const ScrollLog& scrolledOff() const { return scrolledOff_; }
  // The rows that left so far have reached the display (ScrollLog::handOn).
  void handScrolledRowsOn() { scrolledOff_.handOn(); }

  // Text-window output. placeCharacter first moves to the next row when the
  // cursor column is 81, then writes the character in `attribute` and
  // advances. lineEnd moves to column 1 of the next row; on row 24 it
  // scrolls rows 1..24 up by one and blanks row 24 in `attribute`. Row 25 is
  // never touched.
  void placeCharacter(std::uint8_t character, std::uint8_t attribute);
  void lineEnd(std::uint8_t attribute);
  // The characters of `text`, each placed as placeCharacter places it: the
  // part that fits on the cursor's row is written at once.
  void placeText(std::string_view text, std::uint8_t attribute);

  // The operating system's console output, used only by the failure report
  // and the closing prompt: it keeps each cell's attribute, may reach row
  // 25, and a line end on row 25 scrolls the whole screen (the new row 25
  // takes the attribute of the cell under the cursor, as the PC's teletype
  // output does). A character at column 81 first moves to the next row the
  // same way.
  void placeSystemCharacter(std::uint8_t character);
  void systemLineEnd();

 private:
  // Where row `row` is kept: the window's rows go round their 24 places as
  // it scrolls, so that a scroll moves no row; row 25 has the last place.
  std::size_t slot(int row) const {
    return static_cast<std::size_t>(row == rowCount ? windowBottom : (firstRow_ + row - 1) % windowBottom);
  }
  Cell& at(int row, int column) { return cells_[slot(row)][column - 1]; }
  void scrollUp(int bottomRow, std::uint8_t attribute);
  int lastRowShowingSomething() const;

  std::array<ScreenRow, rowCount> cells_{};
  int firstRow_ = 0;  // the place of row 1
  ScrollLog scrolledOff_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  CursorShape cursorShape_ = CursorShape::hidden;
};

}  // namespace console
