#include "terminal/renderer.h"

#include <algorithm>

namespace terminal {

using console::Cell;
using console::CursorShape;
using console::Screen;
using console::ScreenRow;

void Renderer::render(const Screen& screen, TerminalSize size, std::string& out) {
  const bool repaint = !valid_ || size != shown_.terminal();
  const std::uint64_t from = repaint ? startOver(size, out) : topShown_;
  writer_.startTrackingHighestRow();
  shown_.follow(screen.cursorRow(), screen.cursorColumn());
  const std::uint64_t top = tapeRowAtTop(screen);
  // Rows the log no longer keeps are passed over; when the part shown moved
  // back up, it is drawn in place.
  const std::uint64_t oldTop = std::clamp(from, screen.scrolledOff().firstKept(), top);
  if (repaint) {
    strategy_->repaint(screen, oldTop, top, shellScrolledAway_, out);
    shellScrolledAway_ = true;
  } else if (oldTop < top) {
    strategy_->scrollAway(screen, oldTop, top, out);
  }
  topShown_ = top;
  for (int row = 1; row <= shown_.rows(); ++row) drawRow(row, screen.row(shown_.top() + row - 1), out);
  placeCursor(screen, out);
}

// The strategy for the terminal's width begins the repaint; returns the
// first tape row to write again.
std::uint64_t Renderer::startOver(TerminalSize size, std::string& out) {
  strategy_ = size.columns < Screen::columnCount ? static_cast<FrameStrategy*>(&wholeRows_) : &scrolling_;
  const std::uint64_t from = strategy_->startOver(size, topShown_, shellScrolledAway_, out);
  shown_.reset(size);
  valid_ = true;
  return from;
}

// The tape row of the first screen row shown.
std::uint64_t Renderer::tapeRowAtTop(const Screen& screen) const {
  return screen.scrolledOff().count() + static_cast<std::uint64_t>(shown_.top());
}

void Renderer::drawRow(int row, const ScreenRow& cells, std::string& out) {
  for (int column = 1; column <= shown_.columns(); ++column) {
    const Cell& cell = cells[static_cast<std::size_t>(shown_.left() + column - 2)];
    if (shown_.shows(row, column, cell)) continue;
    writer_.hideCursor(out);  // no cursor flickering across the changes
    writer_.moveTo(row, column, out);
    writer_.write(cell, out);
    shown_.draw(row, column, cell);
  }
  shown_.know(row);
}

// A hidden cursor still goes to the screen cursor's row, the one the
// output may not have completed yet: a repaint begins there and writes it
// over, and a terminal that shrinks keeps it on its screen.
void Renderer::placeCursor(const Screen& screen, std::string& out) {
  cursorRow_ = screen.cursorRow() - shown_.top() + 1;
  cursorColumn_ = screen.cursorColumn();
  const CursorShape shape = screen.cursorShape();
  if (shape == CursorShape::hidden) {
    writer_.hideCursor(out);
    if (writer_.row() != cursorRow_) writer_.moveTo(cursorRow_, 1, out);
    return;
  }
  writer_.moveTo(cursorRow_, std::min(cursorColumn_, Screen::columnCount) - shown_.left() + 1, out);
  writer_.showCursor(shape, out);
}

std::string Renderer::leaveBytes() const {
  std::string out(EscapeWriter::ownColours);
  if (valid_) {
    const int last = shown_.lastRowInUse(cursorRow_, cursorColumn_);
    EscapeWriter::appendPosition(std::max(last, 1), 1, out);
    if (last > 0) out += "\r\n";
  }
  out += EscapeWriter::ownCursor;
  return out;
}

std::string Renderer::finish(const Screen& screen) {
  std::string out;
  if (!valid_ || !strategy_->writeRowsInUseWhole(screen, topShown_, out)) return leaveBytes();
  writer_.giveCursorBack(out);
  return out;
}

}  // namespace terminal
