#include "terminal/renderer.h"

#include <algorithm>

namespace terminal {

using console::Cell;
using console::CursorShape;
using console::Screen;
using console::ScreenRow;

void Renderer::render(const Screen& screen, TerminalSize size, std::string& out,
                      std::optional<CursorPosition> reported) {
  const bool repaint = repaints(size);
  if (repaint && reported && repaintFromReport(screen, size, *reported, out)) {
    drawShownPart(screen, out);
    return;
  }
  const std::uint64_t from = repaint ? startOver(size, reported, out) : topShown_;
  writer_.startTrackingHighestRow();
  shown_.follow(screen);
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
  drawShownPart(screen, out);
}

bool Renderer::repaints(TerminalSize size) const { return !valid_ || size != shown_.terminal(); }

bool Renderer::asksCursorPosition(TerminalSize size) const {
  return repaints(size) && cursorTapeRow_ > 0 && strategy_ == &scrolling_;
}

std::int64_t Renderer::tapeRowAtTerminalTop(CursorPosition reported) const {
  return static_cast<std::int64_t>(cursorTapeRow_) - reported.row + 1;
}

// The terminal's cursor stood on tape row cursorTapeRow_ and stands on its
// row `reported.row` now; terminals move their rows and the cursor
// together, so the rows above it show the tape rows before (rows of the
// shell, below tape row 1, where it pulled back more). The part shown
// starts where the terminal's top row is, as far as the cursor lets it;
// the rows above that top leave by line feeds. False, and nothing
// written, where the report does not fit what the last frame left: the
// repaint is then made as without one.
bool Renderer::repaintFromReport(const Screen& screen, TerminalSize size, CursorPosition reported, std::string& out) {
  if (size.columns < Screen::columnCount || reported.row > size.rows) return false;
  const auto count = static_cast<std::int64_t>(screen.scrolledOff().count());
  const std::int64_t terminalTop = tapeRowAtTerminalTop(reported);
  const ShownPart before = shown_;
  const std::uint64_t topBefore = topShown_;
  shown_.reset(size);
  shown_.startAt(static_cast<int>(std::clamp<std::int64_t>(terminalTop - count, 1, Screen::rowCount)));
  shown_.follow(screen);
  const std::uint64_t top = tapeRowAtTop(screen);
  const std::uint64_t end = top + static_cast<std::uint64_t>(shown_.rows());
  if (terminalTop > static_cast<std::int64_t>(top) || cursorTapeRow_ >= end ||
      cursorTapeRow_ < screen.scrolledOff().firstKept()) {
    return false;
  }
  writer_.startOver(size, out);
  writer_.knowPosition(reported.row, reported.column);
  writer_.startTrackingHighestRow();
  strategy_ = &scrolling_;
  scrolling_.repaintFrom(screen, cursorTapeRow_, top, out);
  // The rows above the cursor show what the last frame drew there.
  for (std::uint64_t row = top; row < cursorTapeRow_; ++row) {
    if (row >= topBefore && row - topBefore < static_cast<std::uint64_t>(before.rows()))
      shown_.keep(static_cast<int>(row - top) + 1, before, static_cast<int>(row - topBefore) + 1);
  }
  valid_ = true;
  topShown_ = top;
  return true;
}

// The part shown, cell by cell where it changed, and the cursor.
void Renderer::drawShownPart(const Screen& screen, std::string& out) {
  for (int line = 1; line <= shown_.rows(); ++line) drawLine(screen, line, out);
  placeCursor(screen, out);
  cursorTapeRow_ = writer_.row() > 0 ? topShown_ + static_cast<std::uint64_t>(writer_.row()) - 1 : 0;
}

// The strategy for the terminal's width begins the repaint; returns the
// first tape row to write again. A narrow terminal that said where its
// cursor went after a wide frame shows the tape rows from
// tapeRowAtTerminalTop() on: those are written again, and no more.
std::uint64_t Renderer::startOver(TerminalSize size, std::optional<CursorPosition> reported, std::string& out) {
  strategy_ = size.columns < Screen::columnCount ? static_cast<FrameStrategy*>(&wholeRows_) : &scrolling_;
  std::uint64_t from = strategy_->startOver(size, topShown_, shellScrolledAway_, out);
  if (reported && strategy_ == &wholeRows_)
    from = static_cast<std::uint64_t>(std::max<std::int64_t>(1, tapeRowAtTerminalTop(*reported)));
  shown_.reset(size);
  valid_ = true;
  return from;
}

// The tape row of the first screen row shown.
std::uint64_t Renderer::tapeRowAtTop(const Screen& screen) const {
  return screen.scrolledOff().count() + static_cast<std::uint64_t>(shown_.top());
}

// The line's screen cells where they changed; what lies beside them, past
// the screen's 80 columns or below its last row on a narrow terminal, is
// erased in the terminal's own colours once.
void Renderer::drawLine(const Screen& screen, int line, std::string& out) {
  const int cells = shown_.screenColumns(line);
  for (int column = 1; column <= cells; ++column) {
    const Cell cell = shown_.cellFor(screen, line, column);
    if (shown_.shows(line, column, cell)) continue;
    writer_.hideCursor(out);  // no cursor flickering across the changes
    writer_.moveTo(line, column, out);
    writer_.write(cell, out);
    shown_.draw(line, column, cell);
  }
  if (cells == shown_.columns()) {
    shown_.erase(line, 0);
  } else if (shown_.erasedFrom(line) != cells + 1) {
    writer_.hideCursor(out);
    writer_.moveTo(line, cells + 1, out);
    writer_.resetPen(out);
    writer_.eraseRight(out);
    shown_.erase(line, cells + 1);
  }
  shown_.know(line);
}

// A hidden cursor still goes to the screen cursor's line, the one the
// output may not have completed yet: a repaint begins there and writes it
// over, and a terminal that shrinks keeps it on its screen.
void Renderer::placeCursor(const Screen& screen, std::string& out) {
  const int column = std::min(screen.cursorColumn(), Screen::columnCount);
  cursorRow_ = shown_.lineOf(screen.cursorRow(), column);
  // Behind a full row the cursor stands behind its last column.
  cursorColumn_ = shown_.columnOf(column) + (screen.cursorColumn() > Screen::columnCount ? 1 : 0);
  const CursorShape shape = screen.cursorShape();
  if (shape == CursorShape::hidden) {
    writer_.hideCursor(out);
    if (writer_.row() != cursorRow_) writer_.moveTo(cursorRow_, 1, out);
    return;
  }
  writer_.moveTo(cursorRow_, shown_.columnOf(column), out);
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
