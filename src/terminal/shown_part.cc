#include "terminal/shown_part.h"

#include <algorithm>

#include "console/screen.h"

namespace terminal {

using console::Cell;
using console::Screen;
using console::ScreenRow;

namespace {

// The part of a line of `length` cells that `size` cells can show, moved
// as little as possible so that it holds `position`.
int followWindow(int first, int size, int position, int length) {
  if (position < first) first = position;
  if (position > first + size - 1) first = position - size + 1;
  return std::clamp(first, 1, length - size + 1);
}

}  // namespace

void ShownPart::reset(TerminalSize size) {
  terminal_ = size;
  rows_ = std::clamp(size.rows, 1, Screen::rowCount);
  columns_ = std::clamp(size.columns, 1, Screen::columnCount);
  top_ = left_ = 1;
  drawn_.assign(static_cast<std::size_t>(rows_ * columns_), Cell{});
  known_.assign(static_cast<std::size_t>(rows_), false);
}

void ShownPart::follow(int row, int column) {
  top_ = followWindow(top_, rows_, row, Screen::rowCount);
  left_ = followWindow(left_, columns_, std::min(column, Screen::columnCount), Screen::columnCount);
}

bool ShownPart::shows(int row, int column, const Cell& cell) const {
  return known_[static_cast<std::size_t>(row - 1)] && rowBegin(row)[column - 1] == cell;
}

bool ShownPart::rowShows(int row, const ScreenRow& cells) const {
  if (!known_[static_cast<std::size_t>(row - 1)]) return false;
  return std::equal(rowBegin(row), rowBegin(row) + columns_, cells.begin() + (left_ - 1));
}

void ShownPart::draw(int row, int column, const Cell& cell) {
  drawn_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)] = cell;
}

void ShownPart::know(int row) { known_[static_cast<std::size_t>(row - 1)] = true; }

void ShownPart::showAll(std::vector<Cell> cells) {
  drawn_ = std::move(cells);
  std::fill(known_.begin(), known_.end(), true);
}

void ShownPart::scrollUp(int rowsUp, const std::vector<Cell>& written) {
  const auto cellsLeaving = static_cast<std::ptrdiff_t>(rowsUp) * columns_;
  std::copy(drawn_.begin() + cellsLeaving, drawn_.end(), drawn_.begin());
  std::copy(known_.begin() + rowsUp, known_.end(), known_.begin());
  std::copy(written.begin(), written.end(), drawn_.end() - static_cast<std::ptrdiff_t>(written.size()));
  std::fill(known_.end() - static_cast<std::ptrdiff_t>(written.size()) / columns_, known_.end(), true);
}

void ShownPart::forget() { std::fill(known_.begin(), known_.end(), false); }

int ShownPart::lastRowInUse(int cursorRow, int cursorColumn) const {
  int last = cursorColumn > 1 ? cursorRow : cursorRow - 1;
  for (int row = last + 1; row <= rows_; ++row) {
    if (!std::all_of(rowBegin(row), rowBegin(row) + columns_, [](const Cell& cell) { return cell.showsNothing(); }))
      last = row;
  }
  return std::clamp(last, 0, rows_);
}

std::vector<Cell>::const_iterator ShownPart::rowBegin(int row) const {
  return drawn_.begin() + static_cast<std::ptrdiff_t>(row - 1) * columns_;
}

}  // namespace terminal
