/*
 * Keeps a model of what the terminal displays, against which a cell or a row can be compared
 * before it is written. reset() sizes the vectors for a terminal; follow() then picks the top row
 * and maps the lines to pieces of screen rows, which cellFor() and lineOf() read in opposite
 * directions. Cells in drawn_ count for shows() and rowShows() only while known_ is set for their
 * line. Lines and columns count from 1, the vectors from 0.
 */
#include "terminal/shown_part.h"

#include <algorithm>

namespace terminal {

using console::Cell;
using console::Screen;
using console::ScreenRow;

int lengthShown(const ScreenRow& cells) {
  const auto last = std::find_if(cells.rbegin(), cells.rend(), [](const Cell& cell) { return !cell.showsNothing(); });
  return static_cast<int>(cells.rend() - last);
}

void ShownPart::reset(TerminalSize size) {
  terminal_ = size;
  columns_ = std::clamp(size.columns, 1, Screen::columnCount);
  // wraps() reads columns_, so the width has to be set first. Wrapped rows can fill more lines
  // than the screen has rows, so only the unwrapped part is capped at rowCount.
  mostLines_ = wraps() ? std::max(size.rows, 1) : std::clamp(size.rows, 1, Screen::rowCount);
  lines_ = mostLines_;
  top_ = 1;
  segments_.assign(static_cast<std::size_t>(lines_), Segment{});
  for (int line = 1; line <= lines_; ++line) segments_[static_cast<std::size_t>(line - 1)] = {line, 1};
  drawn_.assign(static_cast<std::size_t>(lines_ * columns_), Cell{});
  known_.assign(static_cast<std::size_t>(lines_), false);
  erasedFrom_.assign(static_cast<std::size_t>(lines_), 0);
}

void ShownPart::startAt(int row) { top_ = std::clamp(row, 1, Screen::rowCount); }

// The lines a row takes: its text wrapped, and on the cursor's row the
// cursor's place too.
int ShownPart::heightOf(const Screen& screen, int row) const {
  int length = lengthShown(screen.row(row));
  if (row == screen.cursorRow()) length = std::max(length, std::min(screen.cursorColumn(), Screen::columnCount));
  // Rounds up: at 40 columns, 41 characters give (41 + 39) / 40 = 2 lines. An empty row still
  // takes one.
  return std::max(1, (length + columns_ - 1) / columns_);
}

void ShownPart::follow(const Screen& screen) {
  const int cursorRow = screen.cursorRow();
  if (!wraps()) {
    // The part keeps the whole height it can have, unless it was made to
    // start lower (startAt).
    top_ = std::clamp(top_, std::max(1, cursorRow - mostLines_ + 1), cursorRow);
    lines_ = std::min(mostLines_, Screen::rowCount - top_ + 1);
    for (int line = 1; line <= lines_; ++line) segments_[static_cast<std::size_t>(line - 1)] = {top_ + line - 1, 1};
    return;
  }
  // A cursor above the part pulls top_ up to its row. One below pushes top_ down until the rows
  // through the cursor's fit, or until the cursor's row alone is left.
  top_ = std::min(top_, cursorRow);
  const auto linesUpToCursor = [&] {
    int lines = 0;
    for (int row = top_; row <= cursorRow; ++row) lines += heightOf(screen, row);
    return lines;
  };
  while (top_ < cursorRow && linesUpToCursor() > lines_) ++top_;
  int line = 1;
  for (int row = top_; row <= Screen::rowCount && line <= lines_; ++row) {
    const int height = heightOf(screen, row);
    for (int part = 0; part < height && line <= lines_; ++part, ++line)
      segments_[static_cast<std::size_t>(line - 1)] = {row, 1 + part * columns_};
  }
  for (; line <= lines_; ++line) segments_[static_cast<std::size_t>(line - 1)] = {0, 1};
}

Cell ShownPart::cellFor(const Screen& screen, int line, int column) const {
  const Segment from = segment(line);
  // Both columns count from 1, hence the 2: column 3 of a segment that starts at 41 is index 42.
  // The line must have a row other than 0.
  return screen.row(from.row)[static_cast<std::size_t>(from.column + column - 2)];
}

int ShownPart::screenColumns(int line) const {
  const Segment from = segment(line);
  return from.row == 0 ? 0 : std::min(columns_, Screen::columnCount - from.column + 1);
}

int ShownPart::lineOf(int row, int column) const {
  // The first segment of the row that ends past `column` wins: at 40 columns, column 41 fails 41 <
  // 1 + 40 and falls to the segment starting at 41.
  for (int line = 1; line <= lines_; ++line) {
    const Segment from = segment(line);
    if (from.row == row && column < from.column + columns_) return line;
  }
  return lines_;
}

bool ShownPart::shows(int line, int column, const Cell& cell) const {
  const int erased = erasedFrom(line);
  return known_[static_cast<std::size_t>(line - 1)] && (erased == 0 || column < erased) &&
         lineBegin(line)[column - 1] == cell;
}

bool ShownPart::rowShows(int line, const ScreenRow& cells) const {
  if (!known_[static_cast<std::size_t>(line - 1)]) return false;
  return std::equal(lineBegin(line), lineBegin(line) + columns_, cells.begin());
}

void ShownPart::draw(int line, int column, const Cell& cell) {
  drawn_[static_cast<std::size_t>((line - 1) * columns_ + column - 1)] = cell;
}

void ShownPart::know(int line) { known_[static_cast<std::size_t>(line - 1)] = true; }

void ShownPart::showAll(const std::vector<Cell>& cells) { showFrom(1, cells); }

void ShownPart::showFrom(int line, const std::vector<Cell>& cells) {
  // Lines above `line` stay unknown after this. Those from it on are all marked known, so `cells`
  // has to fill them to the last.
  forget();
  std::copy(cells.begin(), cells.end(), drawn_.begin() + static_cast<std::ptrdiff_t>(line - 1) * columns_);
  std::fill(known_.begin() + (line - 1), known_.begin() + lines_, true);
}

void ShownPart::scrollUp(int rowsUp, const std::vector<Cell>& written) {
  const auto end = drawn_.begin() + static_cast<std::ptrdiff_t>(lines_) * columns_;
  std::copy(drawn_.begin() + static_cast<std::ptrdiff_t>(rowsUp) * columns_, end, drawn_.begin());
  std::copy(known_.begin() + rowsUp, known_.begin() + lines_, known_.begin());
  std::copy(written.begin(), written.end(), end - static_cast<std::ptrdiff_t>(written.size()));
  const auto writtenLines = static_cast<std::ptrdiff_t>(written.size()) / columns_;
  std::fill(known_.begin() + lines_ - writtenLines, known_.begin() + lines_, true);
}

void ShownPart::forget() {
  std::fill(known_.begin(), known_.end(), false);
  std::fill(erasedFrom_.begin(), erasedFrom_.end(), 0);
}

void ShownPart::keep(int line, const ShownPart& before, int beforeLine) {
  // Reads columns_ cells from the other part, so both need the same width.
  std::copy_n(before.lineBegin(beforeLine), columns_,
              drawn_.begin() + static_cast<std::ptrdiff_t>(line - 1) * columns_);
  known_[static_cast<std::size_t>(line - 1)] = before.known_[static_cast<std::size_t>(beforeLine - 1)];
  erasedFrom_[static_cast<std::size_t>(line - 1)] = before.erasedFrom_[static_cast<std::size_t>(beforeLine - 1)];
}

int ShownPart::lastRowInUse(int cursorLine, int cursorColumn) const {
  // With the cursor in column 1, its own line counts only if the loop finds something on it.
  int last = cursorColumn > 1 ? cursorLine : cursorLine - 1;
  for (int line = last + 1; line <= lines_; ++line) {
    if (!std::all_of(lineBegin(line), lineBegin(line) + columns_, [](const Cell& cell) { return cell.showsNothing(); }))
      last = line;
  }
  return std::clamp(last, 0, lines_);
}

std::vector<Cell>::const_iterator ShownPart::lineBegin(int line) const {
  return drawn_.begin() + static_cast<std::ptrdiff_t>(line - 1) * columns_;
}

}  // namespace terminal
